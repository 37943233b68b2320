// A 500-character UI text on a canvas: left unchanged, 100 canvas updates ask the generator
// for no layout and allocate nothing; changed every frame, each update lays it out once, timed
// against the generator's own Populate of the same settings in the same run.
#include "Benchmarks/Support/BenchScriptEngine.h"
#include "Benchmarks/UISystem/BenchBuiltinFont.h"
#include "Kits/Lintra/LintraCast.h"
#include "Kits/Lintra/LintraGCHandle.h"
#include "Kits/Lintra/LintraHeap.h"
#include "Runtime/Foundation/Memory/MemoryHub.h"
#include "Runtime/Mono/ScriptingObjectWrapper.h"
#include "Runtime/Objects/ObjectRegistry.h"
#include "Runtime/Text/Fonts/Font.h"
#include "Runtime/Text/Fonts/FontClasses.h"
#include "Runtime/Text/Fonts/TextGenerator.h"
#include "Runtime/Textures/Texture2D.h"
#include "ScriptingAPI/Canvas/Canvas.h"
#include "ScriptingAPI/Canvas/RectTransform.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Text/Font.h"
#include "ScriptingAPI/Text/TextGenerator.h"
#include "UI/Core/Text.h"
#include "UI/UIRegistration.h"

#include <benchmark/benchmark.h>

#include <gc.h>

#include <string>
#include <vector>

namespace
{
constexpr int kFrames = 100;
constexpr int kCharacters = 500;

size_t s_NativeAllocations = 0;

void CountNativeAllocation(size_t, MemoryLabel)
{
    ++s_NativeAllocations;
}

std::string Paragraph(char last)
{
    const std::string sentence = "The quick brown fox jumps over the lazy dog, and ";
    std::string text;
    while (text.size() < kCharacters)
        text += sentence;
    text.resize(kCharacters - 1);
    return text + last;
}

// One text of the built-in font's bytes on an overlay canvas, kept alive by handles.
struct TextOnCanvas
{
    TextOnCanvas()
    {
        KestoEngine::UI::RegisterUISystem();
        StartBenchScriptEngine();
        builtinFont.Load();
        KestoEngine::Font* font = builtinFont.scriptFont;

        auto* root = lintra::New<KestoEngine::GameObject>(&lintra::ClassStorage<KestoEngine::GameObject>());
        root->ctor(lintra::NewStringUTF8("Canvas"));
        root->AddComponent(lintra::NewStringUTF8("RectTransform"));
        root->AddComponent(lintra::NewStringUTF8("Canvas"));
        auto* object = lintra::New<KestoEngine::GameObject>(&lintra::ClassStorage<KestoEngine::GameObject>());
        object->ctor(lintra::NewStringUTF8("Text"));
        object->AddComponent(lintra::NewStringUTF8("RectTransform"));
        object->get_transform()->SetParent(root->get_transform(), false);
        auto* text = object->AddComponent<KestoEngine::UI::Text>();
        text->get_rectTransform()->set_sizeDelta(KestoEngine::Vector2(600.0f, 400.0f));
        text->set_font(font);
        text->set_text(lintra::NewStringUTF8(Paragraph('.').c_str()));
        rootHandle = lintra::GCHandleNew(root);
        textHandle = lintra::GCHandleNew(text);
        // The first update lays the text out and fills the glyph texture.
        KestoEngine::Canvas::SendWillRenderCanvases();
    }
    ~TextOnCanvas()
    {
        KestoEngine::Object::DestroyImmediate(static_cast<KestoEngine::Object*>(lintra::GCHandleGetTarget(rootHandle)));
        lintra::GCHandleFree(textHandle);
        lintra::GCHandleFree(rootHandle);
        builtinFont.Release();
    }
    KestoEngine::UI::Text* Text() { return static_cast<KestoEngine::UI::Text*>(lintra::GCHandleGetTarget(textHandle)); }
    uint32_t Layouts()
    {
        return reinterpret_cast<const ::TextGenerator*>(Text()->get_cachedTextGenerator()->m_Ptr)->GetPopulateCount();
    }

    BenchBuiltinFont builtinFont;
    uint32_t rootHandle = 0;
    uint32_t textHandle = 0;
};

// 100 canvas updates of the unchanged text per iteration.
void BM_UnchangedTextFor100Frames(benchmark::State& state)
{
    TextOnCanvas scene;
    const uint32_t layoutsBefore = scene.Layouts();
    const size_t managedBefore = GC_get_total_bytes();
    s_NativeAllocations = 0;
    SetAllocationObserver(&CountNativeAllocation);
    int64_t frames = 0;
    for (auto _ : state)
    {
        for (int frame = 0; frame < kFrames; ++frame)
            KestoEngine::Canvas::SendWillRenderCanvases();
        frames += kFrames;
    }
    SetAllocationObserver(nullptr);
    const size_t managed = GC_get_total_bytes() - managedBefore;
    state.counters["layouts"] = static_cast<double>(scene.Layouts() - layoutsBefore);
    state.counters["vertices"] = scene.Text()->get_cachedTextGenerator()->get_vertexCount();
    state.counters["managed_bytes_per_frame"] = static_cast<double>(managed) / static_cast<double>(frames);
    state.counters["native_allocations_per_frame"] = static_cast<double>(s_NativeAllocations) / static_cast<double>(frames);
    if (scene.Layouts() != layoutsBefore || managed != 0 || s_NativeAllocations != 0)
        state.SkipWithError("an unchanged text was laid out again or allocated");
}

// Each frame the text's last character changes between two values: one layout per update.
void BM_ChangedTextEachFrame(benchmark::State& state)
{
    TextOnCanvas scene;
    KestoEngine::UI::Text* text = scene.Text();
    lintra::String* versions[2] = {lintra::NewStringUTF8(Paragraph('!').c_str()), lintra::NewStringUTF8(Paragraph('?').c_str())};
    const uint32_t handles[2] = {lintra::GCHandleNew(versions[0]), lintra::GCHandleNew(versions[1])};
    const uint32_t layoutsBefore = scene.Layouts();
    int64_t frames = 0;
    for (auto _ : state)
    {
        text->set_text(versions[frames % 2]);
        KestoEngine::Canvas::SendWillRenderCanvases();
        ++frames;
    }
    state.counters["vertices"] = text->get_cachedTextGenerator()->get_vertexCount();
    state.counters["layouts_per_frame"] =
        frames > 0 ? static_cast<double>(scene.Layouts() - layoutsBefore) / static_cast<double>(frames) : 0.0;
    for (uint32_t handle : handles)
        lintra::GCHandleFree(handle);
}

// The generator alone on the same string and settings, alternating the same two strings.
void BM_PlainPopulateOfTheSameSettings(benchmark::State& state)
{
    TextOnCanvas scene;
    KestoEngine::UI::Text* text = scene.Text();
    const KestoEngine::TextGenerationSettings settings =
        text->GetGenerationSettings(text->get_rectTransform()->get_rect().get_size());
    KestoEngine::TextGenerator* generator = KestoEngine::TextGenerator::New();
    const uint32_t generatorHandle = lintra::GCHandleNew(generator);
    lintra::String* versions[2] = {lintra::NewStringUTF8(Paragraph('!').c_str()), lintra::NewStringUTF8(Paragraph('?').c_str())};
    const uint32_t handles[2] = {lintra::GCHandleNew(versions[0]), lintra::GCHandleNew(versions[1])};
    int64_t frames = 0;
    for (auto _ : state)
    {
        generator->Populate(versions[frames % 2], settings);
        benchmark::DoNotOptimize(generator->get_verts());
        ++frames;
    }
    state.counters["vertices"] = generator->get_vertexCount();
    generator->Dispose();
    lintra::GCHandleFree(generatorHandle);
    for (uint32_t handle : handles)
        lintra::GCHandleFree(handle);
}
} // namespace

BENCHMARK(BM_UnchangedTextFor100Frames);
BENCHMARK(BM_ChangedTextEachFrame);
BENCHMARK(BM_PlainPopulateOfTheSameSettings);
