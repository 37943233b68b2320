// The GUI kit's render data over a screen of 200 controls (40 panels on a 9-slice sprite, each
// with a sprite, a button with its text and a label): a frame in which nothing changed, a frame
// in which one label's text changed, and a frame that rebuilds everything, in the same run. The
// counters show what each frame rebuilt; the collector's byte count shows that an unchanged
// frame allocates nothing on the managed heap.
#include "Benchmarks/Support/BenchScriptEngine.h"
#include "Kits/ClassLibrary/System/String.h"
#include "Kits/GuiKit/GuiKitRegistration.h"
#include "Kits/GuiKit/dfButton.h"
#include "Kits/GuiKit/dfDynamicFont.h"
#include "Kits/GuiKit/dfGUIManager.h"
#include "Kits/GuiKit/dfLabel.h"
#include "Kits/GuiKit/dfPanel.h"
#include "Kits/GuiKit/dfSprite.h"
#include "Kits/GuiKit/dfTextureSprite.h"
#include "Kits/Lintra/BoehmGC.h"
#include "Kits/Lintra/LintraGCHandle.h"
#include "Kits/Lintra/LintraHeap.h"
#include "Runtime/Bindings/InternalCallRegistry.h"
#include "Runtime/Mono/InternalCallRegistration.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/ScriptingBackend.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/MessageTables.h"
#include "Runtime/Objects/ObjectRegistry.h"
#include "Runtime/Shaders/Assets/BuiltinShaderTexts.h"
#include "Runtime/Shaders/Assets/Shader.h"
#include "Runtime/Text/Fonts/Font.h"
#include "Runtime/Text/Fonts/FontClasses.h"
#include "Runtime/Text/GUIStyleDefaultFont.h"
#include "Runtime/Textures/Texture2D.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"

#include <benchmark/benchmark.h>

#include <gc.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace
{
// 40 groups of five controls.
constexpr int kRenderGroups = 40;

// The script runtime, the engine's GUI shaders and the built-in font's bytes as the default font.
void StartGuiRenderEngine()
{
    static const bool started = [] {
        RegisterGuiKit();
        StartBenchScriptEngine();
        for (const char* file : {"Font.shader", "Internal-GUITextureBlit.shader"})
        {
            Shader* shader = NewUnawakenedEngineObject<Shader>();
            shader->ParseText(*FindBuiltinShaderText(file));
            shader->Awaken(AwakeMode::CreatedFromCode);
        }
        std::ifstream bytesFile(GetBuiltinFontFilePath(), std::ios::binary);
        const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(bytesFile)), std::istreambuf_iterator<char>());
        Font* font = NewUnawakenedEngineObject<Font>();
        font->SetTexture(NewUnawakenedEngineObject<Texture2D>());
        font->SetDynamicFontData(bytes.data(), bytes.size(), 16);
        GUIDefaultFont::SetDefaultFont(font);
        return true;
    }();
    (void)started;
}

KestoEngine::GameObject* NewRenderObject(const char* name, KestoEngine::GameObject* parent)
{
    auto* object = lintra::New<KestoEngine::GameObject>(&lintra::ClassStorage<KestoEngine::GameObject>());
    object->ctor(lintra::NewStringUTF8(name));
    if (parent != nullptr)
        object->get_transform()->SetParent(parent->get_transform(), false);
    return object;
}

template <class T>
T* NewRenderControl(KestoEngine::GameObject* parent, float x, float y, float width, float height)
{
    T* control = NewRenderObject("Control", parent)->AddComponent<T>();
    control->set_Size(KestoEngine::Vector2(width, height));
    control->set_RelativePosition(KestoEngine::Vector3(x, y, 0.0f));
    return control;
}

struct RenderGui
{
    uint32_t manager = 0;
    uint32_t label = 0;
};

RenderGui BuildRenderGui()
{
    KestoEngine::GameObject* root = NewRenderObject("UI Root", nullptr);
    dfGUIManager* manager = root->AddComponent<dfGUIManager>();
    auto* texture = lintra::New<KestoEngine::Texture2D>(&lintra::ClassStorage<KestoEngine::Texture2D>());
    texture->ctor(64, 64);
    dfAtlas* atlas = NewRenderObject("Atlas", root)->AddComponent<dfAtlas>();
    atlas->set_Material(NewGuiTextureMaterial(texture));
    dfAtlasItem* frame = dfAtlasItem::New(lintra::NewStringUTF8("frame"), KestoEngine::Rect(0.0f, 0.5f, 0.5f, 0.5f),
                                          KestoEngine::Vector2(32.0f, 32.0f));
    frame->border = dfPadding{6, 6, 6, 6};
    atlas->AddItem(frame);
    atlas->AddItem(dfAtlasItem::New(lintra::NewStringUTF8("dot"), KestoEngine::Rect(0.5f, 0.5f, 0.25f, 0.25f),
                                    KestoEngine::Vector2(16.0f, 16.0f)));
    manager->defaultAtlas = atlas;
    manager->defaultFont = NewRenderObject("Font", root)->AddComponent<dfDynamicFont>();
    RenderGui gui;
    gui.manager = lintra::GCHandleNew(manager);
    for (int g = 0; g < kRenderGroups; ++g)
    {
        dfPanel* panel = NewRenderControl<dfPanel>(root, static_cast<float>(g % 5) * 128.0f,
                                                   static_cast<float>(g / 5) * 120.0f, 124.0f, 116.0f);
        panel->set_BackgroundSprite(lintra::NewStringUTF8("frame"));
        KestoEngine::GameObject* panelObject = panel->get_gameObject();
        NewRenderControl<dfSprite>(panelObject, 4.0f, 4.0f, 16.0f, 16.0f)->set_SpriteName(lintra::NewStringUTF8("dot"));
        dfButton* button = NewRenderControl<dfButton>(panelObject, 4.0f, 60.0f, 116.0f, 50.0f);
        button->set_BackgroundSprite(lintra::NewStringUTF8("frame"));
        button->set_Text(lintra::NewStringUTF8("Go"));
        dfLabel* label = NewRenderControl<dfLabel>(panelObject, 24.0f, 4.0f, 96.0f, 40.0f);
        label->set_Text(lintra::NewStringUTF8("[color red]Cells[color] 12"));
        if (g == 0)
            gui.label = lintra::GCHandleNew(label);
        NewRenderControl<dfSprite>(panelObject, 100.0f, 4.0f, 16.0f, 16.0f)->set_SpriteName(lintra::NewStringUTF8("dot"));
    }
    return gui;
}

enum class FrameChange
{
    Nothing,
    OneLabel,
    Everything,
};

void RunRenderFrames(benchmark::State& state, FrameChange change)
{
    StartGuiRenderEngine();
    const RenderGui gui = BuildRenderGui();
    auto* manager = static_cast<dfGUIManager*>(lintra::GCHandleGetTarget(gui.manager));
    auto* label = static_cast<dfLabel*>(lintra::GCHandleGetTarget(gui.label));
    lintra::String* texts[2] = {lintra::NewStringUTF8("[color red]Cells[color] 12"), lintra::NewStringUTF8("[color red]Cells[color] 13")};
    const uint32_t textHandles[2] = {lintra::GCHandleNew(texts[0]), lintra::GCHandleNew(texts[1])};
    // The first frames build everything and grow the manager's lists.
    manager->UpdateRenderBatches();
    manager->UpdateRenderBatches();
    const size_t before = GC_get_total_bytes();
    int64_t frames = 0, rebuiltBatches = 0, rebuiltControls = 0;
    lintra::List<dfControl*>* order = manager->GetRenderOrder();
    for (auto _ : state)
    {
        if (change == FrameChange::OneLabel)
            label->set_Text(texts[frames % 2]);
        else if (change == FrameChange::Everything)
            for (int32_t i = 0; i < order->get_Count(); ++i)
                order->get_Item(i)->Invalidate();
        manager->UpdateRenderBatches();
        rebuiltBatches += manager->get_RebuiltBatchCount();
        rebuiltControls += manager->get_RebuiltControlCount();
        ++frames;
    }
    const size_t allocated = GC_get_total_bytes() - before;
    const double perFrame = frames > 0 ? 1.0 / static_cast<double>(frames) : 0.0;
    state.counters["controls"] = static_cast<double>(order->get_Count());
    state.counters["batches"] = static_cast<double>(manager->get_BatchCount());
    state.counters["rebuilt_batches_per_frame"] = static_cast<double>(rebuiltBatches) * perFrame;
    state.counters["rebuilt_controls_per_frame"] = static_cast<double>(rebuiltControls) * perFrame;
    state.counters["managed_bytes_per_frame"] = static_cast<double>(allocated) * perFrame;
    if (change == FrameChange::Nothing && (allocated != 0 || rebuiltBatches != 0))
        state.SkipWithError("an unchanged GUI frame rebuilt or allocated");
    KestoEngine::Object::DestroyImmediate(manager->get_gameObject());
    lintra::GCHandleFree(gui.manager);
    lintra::GCHandleFree(gui.label);
    lintra::GCHandleFree(textHandles[0]);
    lintra::GCHandleFree(textHandles[1]);
}

void BM_GuiRender200ControlsUnchanged(benchmark::State& state)
{
    RunRenderFrames(state, FrameChange::Nothing);
}

void BM_GuiRender200ControlsOneLabelChanged(benchmark::State& state)
{
    RunRenderFrames(state, FrameChange::OneLabel);
}

void BM_GuiRender200ControlsFullRebuild(benchmark::State& state)
{
    RunRenderFrames(state, FrameChange::Everything);
}
} // namespace

BENCHMARK(BM_GuiRender200ControlsUnchanged);
BENCHMARK(BM_GuiRender200ControlsOneLabelChanged);
BENCHMARK(BM_GuiRender200ControlsFullRebuild);
