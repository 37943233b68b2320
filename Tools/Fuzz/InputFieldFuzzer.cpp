// libFuzzer driver for the input field. An even first byte reads the rest as the field's script
// fields as a scene file holds them (its settings, text and events), which write, read back and
// write again to the same bytes. An odd one edits a live field on an overlay canvas: the next
// bytes pick the content type, the line type, the character limit and whether the on-screen
// keyboard is supported, and every byte after that is one step: a typed character, an editing
// key (with shift and control), a keyboard text of the following bytes, the keyboard's done or
// cancel, a pointer-free refocus or a frame. Any input ends without a fault, with the caret
// inside the content and the content within the limit the field keeps.
#include "Tools/Fuzz/FuzzEngineStart.h"
#include "Tools/Fuzz/ScriptFieldsReadWriteRead.h"
#include "Kits/ClassLibrary/System/String.h"
#include "Kits/Host/HostTextInput.h"
#include "Kits/Lintra/LintraCast.h"
#include "Kits/Lintra/LintraHeap.h"
#include "Platform/iOS/EventRecord.h"
#include "Platform/iOS/InputEventQueue.h"
#include "Platform/iOS/InputManager.h"
#include "Runtime/Bindings/InternalCallRegistry.h"
#include "Runtime/Mono/InternalCallRegistration.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/MonoScript.h"
#include "Runtime/Mono/ScriptingObjectWrapper.h"
#include "Runtime/Objects/DelayedCallManager.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/ManagerContext.h"
#include "Runtime/Objects/MessageTables.h"
#include "Runtime/Objects/ObjectRegistry.h"
#include "Runtime/Player/TimeManager.h"
#include "ScriptingAPI/Canvas/Canvas.h"
#include "ScriptingAPI/Canvas/RectTransform.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Text/Font.h"
#include "Tools/Fixtures/FakeKeyboard.h"
#include "Tools/Fixtures/FontFixture.h"
#include "UI/Controls/InputField.h"
#include "UI/Core/CanvasUpdateRegistry.h"
#include "UI/Core/Text.h"
#include "UI/EventSystems/EventSystem.h"
#include "UI/UIAssembly.h"
#include "UI/UIRegistration.h"

#include <cstddef>
#include <cstdlib>
#include <cstdint>
#include <string>
#include <vector>

namespace fuzzinput
{
// A script of no fields of its own: what the file holds of it is the input field's.
struct FuzzInputField : KestoEngine::UI::InputField
{
    LINTRA_OBJECT(FuzzInputField, KestoEngine::UI::InputField)
};

// clang-format off
LINTRA_CLASS(FuzzInputField, "Assembly-CSharp.dll", "Fuzz", "FuzzInputField", KestoEngine::UI::InputField, lintra::kClassPublic)
LINTRA_END()
// clang-format on
} // namespace fuzzinput

namespace
{
using KestoEngine::UI::InputField;

// The engine's internal calls, registered before the script runtime starts, as the player does.
const bool s_Registered = (AddInternalCallRegistration(&RegisterAllInternalCallsAndModules), true);

FakeKeyboard& Keyboard()
{
    return FakeKeyboard::Instance();
}

// What every edit shares: the class table, the script runtime with the UI, the managers the
// field reads (time, delayed calls for its coroutines, input for the composition), an event
// system and a canvas, and a font whose printable ASCII glyphs are all 10 units wide.
struct Scene
{
    ScriptingClass fieldsClass = nullptr;
    TimeManager* time = nullptr;
    DelayedCallManager* calls = nullptr;
    KestoEngine::EventSystems::EventSystem* events = nullptr;
    KestoEngine::GameObject* canvas = nullptr;
    KestoEngine::Font* font = nullptr;
};

double g_Now = 0.0;
double FuzzNow(void*)
{
    return g_Now;
}

lintra::String* Utf8(const char* text)
{
    return lintra::NewStringUTF8(text);
}

KestoEngine::GameObject* NewObject(const char* name, KestoEngine::GameObject* parent)
{
    auto* object = lintra::New<KestoEngine::GameObject>(&lintra::ClassStorage<KestoEngine::GameObject>());
    object->ctor(Utf8(name));
    object->AddComponent(Utf8("RectTransform"));
    if (parent != nullptr)
        object->get_transform()->SetParent(parent->get_transform(), false);
    return object;
}

Scene& TheScene()
{
    static Scene scene = [] {
        Scene made;
        RegisterAllClasses();
        ClassRegistry::Initialize();
        GameObject::InitializeClass();
        CreateMessageTables();
        InitializeManagerClassIDs();
        ClassRegistry::RunInitializeClassCallbacks();
        BuildMessageTables();
        KestoEngine::UI::RegisterUISystem();
        made.fieldsClass = fuzz_script_fields::StartScriptsAndFindClass("Fuzz", "FuzzInputField");
        if (MonoManager* manager = MonoManagerSingletonIfExists())
        {
            manager->GetAssemblyNames().push_back(KestoEngine::UI::kUIAssembly);
            manager->Awaken(AwakeMode::ManagerFromCode);
        }
        made.time = static_cast<TimeManager*>(
            ClassRegistry::CreateObject(TimeManager::kClassID, 0, kMemBaseObject, ObjectCreationMode::Default));
        made.time->SetRealtimeClock(RealtimeClock{&FuzzNow, nullptr});
        made.time->ResetTime();
        SetGlobalManager(kTimeManagerSlot, made.time);
        made.calls = static_cast<DelayedCallManager*>(
            ClassRegistry::CreateObject(DelayedCallManager::kClassID, 0, kMemBaseObject, ObjectCreationMode::Default));
        SetGlobalManager(kDelayedCallManagerSlot, made.calls);
        SetGlobalManager(kInputManagerSlot, ClassRegistry::CreateObject(InputManager::kClassID, 0, kMemManager,
                                                                        ObjectCreationMode::Default));
        SetKestoKeyboardFunctions(FakeKeyboard::Functions());
        made.events = NewObject("Event System", nullptr)->AddComponent<KestoEngine::EventSystems::EventSystem>();
        made.canvas = NewObject("Canvas", nullptr);
        made.canvas->AddComponent(Utf8("Canvas"));

        static MadeObjects s_Fonts;
        Font* font = MakeEvenFont(s_Fonts, 10);
        made.font = lintra::Cast<KestoEngine::Font>(CreateOrGetScriptingWrapper(font));
        // The script assets that adding the UI's components made for their classes go at exit,
        // as the tests' environments delete theirs.
        std::atexit([] {
            for (lintra::ClassInfo* klass :
                 {&lintra::ClassStorage<KestoEngine::EventSystems::EventSystem>(), &lintra::ClassStorage<KestoEngine::UI::Text>(),
                  &lintra::ClassStorage<InputField>()})
            {
                while (MonoScript* script = FindScriptForClass(klass))
                    DeleteObject(script);
            }
        });
        return made;
    }();
    return scene;
}

void StepFrame(Scene& scene)
{
    g_Now += 0.1;
    scene.time->Update();
    scene.calls->Update(kRunDynamicFrameRate);
    KestoEngine::Canvas::SendWillRenderCanvases();
    // As the player's frame: the native parts of collected text generators go with their finalizers.
    lintra::RunPendingFinalizers();
}

// The editing keys a step byte may press: backspace, delete, home, end, the four arrows, return,
// keypad enter, escape and A, C, V, X (with control they select, copy, paste and cut).
constexpr int32_t kKeys[] = {8, 127, 278, 279, 276, 275, 273, 274, 13, 271, 27, 97, 99, 118, 120};

void Check(InputField* field)
{
    const auto length = static_cast<int32_t>(System::StringMembers::View(field->m_Text).size());
    if (field->m_CaretPosition < 0 || field->m_CaretPosition > length || field->m_CaretSelectPosition < 0 ||
        field->m_CaretSelectPosition > length)
        __builtin_trap();
}

void Edit(const uint8_t* data, size_t size)
{
    Scene& scene = TheScene();
    if (size < 4)
        return;
    // The on-screen keyboard's path, or in place as a desktop window's keyboard edits.
    HostSetHardwareKeyboard((data[3] & 1) == 0);
    Keyboard() = FakeKeyboard();
    GetInputEventQueue().Clear();

    KestoEngine::GameObject* object = NewObject("Field", scene.canvas);
    object->SetActive(false);
    KestoEngine::GameObject* textObject = NewObject("Text", object);
    auto* text = textObject->AddComponent<KestoEngine::UI::Text>();
    text->get_rectTransform()->set_sizeDelta(KestoEngine::Vector2(60.0f, 30.0f));
    text->set_font(scene.font);
    text->set_fontSize(10);
    auto* field = object->AddComponent<InputField>();
    field->set_textComponent(text);
    field->set_contentType(static_cast<InputField::ContentType>(data[0] % 10));
    field->set_lineType(static_cast<InputField::LineType>(data[1] % 3));
    field->set_characterLimit(static_cast<int32_t>(data[2] % 12));
    object->SetActive(true);
    scene.events->SetSelectedGameObject(object);
    field->LateUpdate();

    for (size_t i = 4; i < size; ++i)
    {
        const uint8_t step = data[i];
        if (step >= 32 && step < 127)
        {
            EventRecord key;
            key.type = EventType::KeyDown;
            key.character = step;
            GetInputEventQueue().Push(key);
        }
        else if (step >= 128 && step < 128 + 3 * 15)
        {
            EventRecord key;
            key.type = EventType::KeyDown;
            key.keyCode = kKeys[(step - 128) % 15];
            key.modifiers = (step - 128) / 15; // none, shift, control
            GetInputEventQueue().Push(key);
        }
        else if (step == 0 && i + 1 < size)
        {
            // A keyboard text: the next byte counts the bytes that follow.
            const size_t count = std::min<size_t>(data[i + 1], size - i - 2);
            Keyboard().text.assign(reinterpret_cast<const char*>(data + i + 2), count);
            i += 1 + count;
        }
        else if (step == 1)
            Keyboard().done = true;
        else if (step == 2)
        {
            Keyboard().canceled = true;
            Keyboard().done = true;
            Keyboard().active = false;
        }
        else if (step == 3)
            field->ActivateInputField();
        else
        {
            field->OnUpdateSelected(scene.events->get_baseEventDataCache());
            field->LateUpdate();
            StepFrame(scene);
        }
        Check(field);
    }
    field->OnUpdateSelected(scene.events->get_baseEventDataCache());
    field->LateUpdate();
    StepFrame(scene);
    Check(field);
    if (field->m_CharacterLimit > 0 &&
        static_cast<int32_t>(System::StringMembers::View(field->m_Text).size()) > field->m_CharacterLimit)
        __builtin_trap();
    scene.events->SetSelectedGameObject(nullptr);
    KestoEngine::Object::DestroyImmediate(object);
    InputField::m_Keyboard = nullptr;
    GetInputEventQueue().Clear();
    // The destroyed fields' text generators hold their vertices natively, which the collector
    // does not count: collect now and then, as a game's growing managed heap would.
    static int s_Edits = 0;
    if (++s_Edits % 64 == 0)
    {
        lintra::CollectGarbage();
        lintra::RunPendingFinalizers();
    }
}
} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    StartEngineForFuzzing();
    TheScene();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    if ((data[0] & 1) == 0)
    {
        fuzz_script_fields::ReadWriteRead(TheScene().fieldsClass, data + 1, size - 1);
        return 0;
    }
    Edit(data + 1, size - 1);
    return 0;
}
