#include "Game/Sample/SampleInputReactor.h"

#include "Game/Sample/SampleGui.h"
#include "Game/Sample/SampleImageEffect.h"
#include "Game/Sample/SampleLog.h"
#include "Kits/ClassLibrary/System/String.h"
#include "Kits/Lintra/LintraCast.h"
#include "Kits/Lintra/LintraHeap.h"
#include "Kits/Lintra/LintraStackTrace.h"
#include "ScriptingAPI/Application/Input.h"
#include "ScriptingAPI/Application/PlayerPrefs.h"
#include "ScriptingAPI/Core/Debug.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Graphics/Light.h"

namespace Sample
{
// clang-format off
LINTRA_CLASS(InputReactor, "Assembly-CSharp.dll", "Sample", "InputReactor", KestoEngine::MonoBehaviour, lintra::kClassPublic)
LINTRA_END()
// clang-format on

namespace
{
using KestoEngine::KeyCode;

struct WatchedKey
{
    KeyCode code;
    const char* name;
};

constexpr WatchedKey kWatchedKeys[] = {
    {KeyCode::Space, "Space"},         {KeyCode::Return, "Return"},       {KeyCode::Escape, "Escape"},
    {KeyCode::UpArrow, "UpArrow"},     {KeyCode::DownArrow, "DownArrow"}, {KeyCode::LeftArrow, "LeftArrow"},
    {KeyCode::RightArrow, "RightArrow"},
};

lintra::String* Text(const char* text)
{
    return lintra::NewStringUTF8(text);
}

void CountKeyDown()
{
    lintra::String* key = Text("Sample.KeysDown");
    KestoEngine::PlayerPrefs::SetInt(key, KestoEngine::PlayerPrefs::GetInt(key, 0) + 1);
}
} // namespace

void InputReactor::Update()
{
    LINTRA_FRAME_AT(&InputReactor::Update, "InputReactor.cs", 20);
    ++updates;
    using System::StringMembers::Format;
    using KestoEngine::Debug;
    using KestoEngine::Input;
    lintra::Object* frame = lintra::BoxValue(updates);

    for (const WatchedKey& key : kWatchedKeys)
    {
        if (Input::GetKeyDown(key.code))
        {
            Debug::Log(SampleLine(this, Format(Text("frame {0} key {1} down"), frame, Text(key.name))));
            CountKeyDown();
        }
    }
    // Letters by their code: KeyCode.A to KeyCode.Z are consecutive.
    for (int32_t letter = 0; letter < 26; ++letter)
    {
        if (Input::GetKeyDown(static_cast<KeyCode>(static_cast<int32_t>(KeyCode::A) + letter)))
        {
            const char name[2] = {static_cast<char>('A' + letter), '\0'};
            Debug::Log(SampleLine(this, Format(Text("frame {0} key {1} down"), frame, Text(name))));
            CountKeyDown();
        }
    }

    using KestoEngine::TouchScreenKeyboard;
    const bool openEmpty = Input::GetKeyDown(KeyCode::K);
    if (openEmpty || Input::GetKeyDown(KeyCode::L))
    {
        keyboard = TouchScreenKeyboard::Open(Text(openEmpty ? "" : "start"), KestoEngine::TouchScreenKeyboardType::Default,
                                             false, false);
        Debug::Log(SampleLine(this, Format(Text("frame {0} keyboard opened"), frame)));
    }
    else if (keyboard != nullptr && keyboard->get_done())
    {
        Debug::Log(SampleLine(this, Format(Text(keyboard->get_wasCanceled() ? "frame {0} keyboard canceled with \"{1}\""
                                                                           : "frame {0} keyboard done with \"{1}\""),
                                           frame, keyboard->get_text())));
        keyboard = nullptr;
    }

    // E switches the camera's image effect.
    if (Input::GetKeyDown(KeyCode::E))
    {
        KestoEngine::GameObject* camera = KestoEngine::GameObject::Find(Text("Main Camera"));
        ImageEffect* effect = camera != nullptr ? camera->GetComponent<ImageEffect>() : nullptr;
        if (effect != nullptr)
        {
            effect->set_enabled(!effect->get_enabled());
            Debug::Log(SampleLine(this, Format(Text(effect->get_enabled() ? "frame {0} image effect on"
                                                                          : "frame {0} image effect off"),
                                               frame)));
        }
    }

    // P switches the two lamps, point lights over the floor.
    if (Input::GetKeyDown(KeyCode::P))
    {
        bool on = false;
        for (const char* name : {"Lamp 0", "Lamp 1"})
        {
            KestoEngine::GameObject* lamp = KestoEngine::GameObject::Find(Text(name));
            KestoEngine::Light* light = lamp != nullptr ? lamp->GetComponent<KestoEngine::Light>() : nullptr;
            if (light == nullptr)
                continue;
            light->set_enabled(!light->get_enabled());
            on = light->get_enabled();
        }
        Debug::Log(SampleLine(this, Format(Text(on ? "frame {0} lamps on" : "frame {0} lamps off"), frame)));
    }

    // H hides the overlays, so that a frame shows the 3D scene whole, and shows them again.
    if (Input::GetKeyDown(KeyCode::H))
    {
        using KestoEngine::GameObject;
        overlaysHidden = !overlaysHidden;
        if (overlaysHidden)
        {
            hiddenKitRoot = GameObject::Find(Text("UI Root"));
            hiddenCanvas = GameObject::Find(Text("UI Canvas"));
        }
        for (GameObject* overlay : {hiddenKitRoot, hiddenCanvas})
            if (overlay != nullptr)
                overlay->SetActive(!overlaysHidden);
        GameObject* gui = GameObject::Find(Text("Gui"));
        if (GuiDemo* demo = gui != nullptr ? gui->GetComponent<GuiDemo>() : nullptr)
            demo->set_enabled(!overlaysHidden);
        Debug::Log(SampleLine(this, Format(Text(overlaysHidden ? "frame {0} overlays hidden" : "frame {0} overlays shown"),
                                           frame)));
    }

    const int32_t count = Input::get_touchCount();
    for (int32_t i = 0; i < count; ++i)
    {
        const KestoEngine::Touch touch = Input::GetTouch(i);
        const KestoEngine::TouchPhase phase = touch.get_phase();
        if (phase != KestoEngine::TouchPhase::Began && phase != KestoEngine::TouchPhase::Ended)
            continue;
        const char* what = phase == KestoEngine::TouchPhase::Began ? "frame {0} touch {1} began at {2}"
                                                                   : "frame {0} touch {1} ended at {2}";
        Debug::Log(SampleLine(this, Format(Text(what), frame, lintra::BoxValue(touch.get_fingerId()),
                                           touch.get_position().ToString())));
    }
}

void LinkSampleInputReactor()
{
}
} // namespace Sample
