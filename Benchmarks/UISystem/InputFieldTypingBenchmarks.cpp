// Typing 1,000 characters, one per frame, on the on-screen keyboard into a multi-line input field
// on a canvas: each frame's LateUpdate reads the keyboard's text and rebuilds the label, which
// lays the whole content out once, and the canvas update draws the window. Reported: the
// layouts of the content per key and the managed bytes per key against the bytes of the strings
// a key must make (the content, its shown copy and the window, each two bytes a character).
// Timed against laying out the same growing content with the text generator alone in the same run.
// Each frame ends with the text layout cache's clean-up, as the player's frame does. Also
// reported: the engine's native allocations per key (its containers and operator new).
#include "Benchmarks/Support/BenchScriptEngine.h"
#include "Benchmarks/UISystem/BenchBuiltinFont.h"
#include "Kits/Host/HostTextInput.h"
#include "Kits/Lintra/LintraCast.h"
#include "Kits/Lintra/LintraGCHandle.h"
#include "Kits/Lintra/LintraHeap.h"
#include "Platform/iOS/InputManager.h"
#include "Platform/iOS/OnScreenKeyboard.h"
#include "Runtime/Foundation/Memory/MemoryHub.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/ManagerContext.h"
#include "Runtime/Player/TimeManager.h"
#include "Runtime/Mono/ScriptingObjectWrapper.h"
#include "Runtime/Objects/ObjectRegistry.h"
#include "Runtime/Text/Fonts/Font.h"
#include "Runtime/Text/Fonts/FontClasses.h"
#include "Runtime/Text/Fonts/TextGenerator.h"
#include "Runtime/Text/TextGeneratorCache.h"
#include "Runtime/Textures/Texture2D.h"
#include "ScriptingAPI/Canvas/Canvas.h"
#include "ScriptingAPI/Canvas/RectTransform.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Text/Font.h"
#include "ScriptingAPI/Text/TextGenerator.h"
#include "UI/Controls/InputField.h"
#include "UI/Core/Text.h"
#include "UI/UIRegistration.h"

#include <benchmark/benchmark.h>

#include <gc.h>

#include <string>
#include <vector>

namespace
{
constexpr int kKeys = 1000;

std::string s_KeyboardText;

// The engine's own allocations (its containers and every operator new) while a key is typed.
size_t s_NativeAllocations = 0;
size_t s_NativeBytes = 0;
void CountNativeAllocation(size_t size, MemoryLabel)
{
    ++s_NativeAllocations;
    s_NativeBytes += size;
}

KestoKeyboardFunctions TypingKeyboard()
{
    KestoKeyboardFunctions functions;
    functions.show = [](int32_t, bool, bool, bool, bool, const char* text, const char*) {
        s_KeyboardText = text != nullptr ? text : "";
    };
    functions.setText = [](const char* text) { s_KeyboardText = text; };
    functions.getText = [](std::string& text) { text = s_KeyboardText; };
    functions.isActive = [] { return true; };
    functions.isDone = [] { return false; };
    functions.wasCanceled = [] { return false; };
    return functions;
}

// The key typed as the n-th: words of five letters, a line break after every eighth word.
char KeyAt(int n)
{
    if (n % 48 == 47)
        return '\n';
    if (n % 6 == 5)
        return ' ';
    return static_cast<char>('a' + n % 26);
}

// A multi-line field of the built-in font on an overlay canvas, focused with its keyboard open.
struct FieldOnCanvas
{
    FieldOnCanvas()
    {
        KestoEngine::UI::RegisterUISystem();
        StartBenchScriptEngine();
        // The managers the field asks (the composition, the blink's clock), as a player has them.
        input = static_cast<InputManager*>(
            ClassRegistry::CreateObject(InputManager::kClassID, 0, kMemManager, ObjectCreationMode::Default));
        SetGlobalManager(kInputManagerSlot, input);
        time = static_cast<TimeManager*>(
            ClassRegistry::CreateObject(TimeManager::kClassID, 0, kMemManager, ObjectCreationMode::Default));
        SetGlobalManager(kTimeManagerSlot, time);
        SetKestoKeyboardFunctions(TypingKeyboard());
        // The player's on-screen keyboard: no desktop window has the machine's keyboard here.
        HostSetHardwareKeyboard(false);
        builtinFont.Load();
        KestoEngine::Font* font = builtinFont.scriptFont;

        auto* root = lintra::New<KestoEngine::GameObject>(&lintra::ClassStorage<KestoEngine::GameObject>());
        root->ctor(lintra::NewStringUTF8("Canvas"));
        root->AddComponent(lintra::NewStringUTF8("RectTransform"));
        root->AddComponent(lintra::NewStringUTF8("Canvas"));
        auto* object = lintra::New<KestoEngine::GameObject>(&lintra::ClassStorage<KestoEngine::GameObject>());
        object->ctor(lintra::NewStringUTF8("Field"));
        object->AddComponent(lintra::NewStringUTF8("RectTransform"));
        object->get_transform()->SetParent(root->get_transform(), false);
        object->SetActive(false);
        auto* textObject = lintra::New<KestoEngine::GameObject>(&lintra::ClassStorage<KestoEngine::GameObject>());
        textObject->ctor(lintra::NewStringUTF8("Text"));
        textObject->AddComponent(lintra::NewStringUTF8("RectTransform"));
        textObject->get_transform()->SetParent(object->get_transform(), false);
        auto* text = textObject->AddComponent<KestoEngine::UI::Text>();
        text->get_rectTransform()->set_sizeDelta(KestoEngine::Vector2(400.0f, 300.0f));
        text->set_font(font);
        auto* field = object->AddComponent<KestoEngine::UI::InputField>();
        field->set_textComponent(text);
        field->set_lineType(KestoEngine::UI::InputField::LineType::MultiLineNewline);
        field->set_caretBlinkRate(0.0f);
        object->SetActive(true);
        field->ActivateInputField();
        field->LateUpdate();
        rootHandle = lintra::GCHandleNew(root);
        fieldHandle = lintra::GCHandleNew(field);
        KestoEngine::Canvas::SendWillRenderCanvases();
    }
    ~FieldOnCanvas()
    {
        Field()->DeactivateInputField();
        KestoEngine::Object::DestroyImmediate(static_cast<KestoEngine::Object*>(lintra::GCHandleGetTarget(rootHandle)));
        lintra::GCHandleFree(fieldHandle);
        lintra::GCHandleFree(rootHandle);
        KestoEngine::UI::InputField::m_Keyboard = nullptr;
        SetKestoKeyboardFunctions(KestoKeyboardFunctions());
        builtinFont.Release();
        SetGlobalManager(kInputManagerSlot, nullptr);
        SetGlobalManager(kTimeManagerSlot, nullptr);
        DeleteObject(input);
        DeleteObject(time);
    }
    KestoEngine::UI::InputField* Field()
    {
        return static_cast<KestoEngine::UI::InputField*>(lintra::GCHandleGetTarget(fieldHandle));
    }
    uint32_t ContentLayouts()
    {
        return reinterpret_cast<const ::TextGenerator*>(Field()->get_cachedInputTextGenerator()->m_Ptr)->GetPopulateCount();
    }

    BenchBuiltinFont builtinFont;
    InputManager* input = nullptr;
    TimeManager* time = nullptr;
    uint32_t rootHandle = 0;
    uint32_t fieldHandle = 0;
};

// 1,000 keys per iteration, one frame each: the keyboard's text grows by the key, the field's
// LateUpdate takes it in, the canvas update redraws.
void BM_TypeOneThousandKeysIntoAMultiLineField(benchmark::State& state)
{
    FieldOnCanvas scene;
    KestoEngine::UI::InputField* field = scene.Field();
    int64_t keys = 0;
    uint32_t layouts = 0;
    size_t managed = 0;
    size_t nativeAllocations = 0;
    size_t nativeBytes = 0;
    double stringBytes = 0.0;
    for (auto _ : state)
    {
        state.PauseTiming();
        s_KeyboardText.clear();
        field->set_text(lintra::NewStringUTF8(""));
        const uint32_t layoutsBefore = scene.ContentLayouts();
        const size_t managedBefore = GC_get_total_bytes();
        s_NativeAllocations = 0;
        s_NativeBytes = 0;
        SetAllocationObserver(&CountNativeAllocation);
        state.ResumeTiming();
        for (int key = 0; key < kKeys; ++key)
        {
            s_KeyboardText += KeyAt(key);
            field->LateUpdate();
            KestoEngine::Canvas::SendWillRenderCanvases();
            CleanupTextGeneratorCache();
            // The content, its shown copy and the window: three strings of up to key + 1 units.
            stringBytes += 3.0 * (2.0 * (key + 1) + 24.0);
        }
        state.PauseTiming();
        SetAllocationObserver(nullptr);
        nativeAllocations += s_NativeAllocations;
        nativeBytes += s_NativeBytes;
        layouts += scene.ContentLayouts() - layoutsBefore;
        managed += GC_get_total_bytes() - managedBefore;
        keys += kKeys;
        state.ResumeTiming();
    }
    state.counters["content_layouts_per_key"] = keys > 0 ? static_cast<double>(layouts) / static_cast<double>(keys) : 0.0;
    state.counters["managed_bytes_per_key"] = keys > 0 ? static_cast<double>(managed) / static_cast<double>(keys) : 0.0;
    state.counters["string_bytes_per_key"] = keys > 0 ? stringBytes / static_cast<double>(keys) : 0.0;
    state.counters["native_allocations_per_key"] =
        keys > 0 ? static_cast<double>(nativeAllocations) / static_cast<double>(keys) : 0.0;
    state.counters["native_bytes_per_key"] = keys > 0 ? static_cast<double>(nativeBytes) / static_cast<double>(keys) : 0.0;
    state.counters["chars"] = static_cast<double>(field->get_text()->length);
}

// The same growing content laid out by a text generator alone, with the field text's settings
// and out-of-bounds generation, one layout per key.
void BM_LayOutTheSameContentWithTheGeneratorAlone(benchmark::State& state)
{
    FieldOnCanvas scene;
    KestoEngine::UI::Text* text = scene.Field()->get_textComponent();
    KestoEngine::TextGenerationSettings settings =
        text->GetGenerationSettings(text->get_rectTransform()->get_rect().get_size());
    settings.generateOutOfBounds = true;
    KestoEngine::TextGenerator* generator = KestoEngine::TextGenerator::New();
    const uint32_t generatorHandle = lintra::GCHandleNew(generator);
    std::string content;
    for (auto _ : state)
    {
        content.clear();
        for (int key = 0; key < kKeys; ++key)
        {
            content += KeyAt(key);
            generator->Populate(lintra::NewStringUTF8(content.c_str()), settings);
            benchmark::DoNotOptimize(generator->get_characters());
            CleanupTextGeneratorCache();
        }
    }
    generator->Dispose();
    lintra::GCHandleFree(generatorHandle);
}
} // namespace

BENCHMARK(BM_TypeOneThousandKeysIntoAMultiLineField)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LayOutTheSameContentWithTheGeneratorAlone)->Unit(benchmark::kMillisecond);
