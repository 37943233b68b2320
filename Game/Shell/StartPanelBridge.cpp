#include "Game/Shell/StartPanelBridge.h"

#include "Game/Shell/GameLog.h"
#include "Game/Shell/GameManager.h"
#include "Game/Shell/StartAudio.h"
#include "Game/Shell/StartManager.h"
#include "ScriptingAPI/Application/Application.h"


namespace Game
{
// clang-format off
LINTRA_CLASS(StartPanelBridge, "Assembly-CSharp.dll", "", "StartPanelBridge", KestoEngine::MonoBehaviour, lintra::kClassPublic)
    LINTRA_CTOR(ctor)
LINTRA_END()
// clang-format on

namespace
{
using Operation = void (StartManager::*)();

// The deferred switches, in the order the late update compares them.
struct DeferredSwitch
{
    const char* name;
    Operation operation;
};
constexpr DeferredSwitch kSwitches[] = {
    {"open_Accessibility", &StartManager::open_Accessibility},
    {"open_Achievements", &StartManager::open_Achievements},
    {"open_Credits", &StartManager::open_Credits},
    {"open_GameInfo", &StartManager::open_GameInfo},
    {"open_Privacy", &StartManager::open_Privacy},
    {"open_Start", &StartManager::open_Start},
    {"open_MOXA", &StartManager::open_MOXA},
    {"open_TermsAndConditions", &StartManager::open_TermsAndConditions},
};

void OpenAddress(lintra::String* GameManager::*field)
{
    if (GameManager::instance != nullptr)
        KestoEngine::Application::OpenURL(GameManager::instance->*field);
}
} // namespace

void StartPanelBridge::ctor()
{
    MonoBehaviour::ctor();
    toloadString = GameText("");
}

void StartPanelBridge::Start()
{
    startgo = KestoEngine::GameObject::Find(GameText(StartManager::kObjectName));
    if (startgo != nullptr)
        sm = startgo->GetComponent<StartManager>();
}

void StartPanelBridge::Defer(const char* operation)
{
    if (loading != nullptr)
        loading->set_IsVisible(true);
    toloadString = GameText(operation);
}

void StartPanelBridge::open_Accessibility()
{
    Defer("open_Accessibility");
}

void StartPanelBridge::open_Credits()
{
    Defer("open_Credits");
}

void StartPanelBridge::open_Privacy()
{
    Defer("open_Privacy");
}

void StartPanelBridge::open_GameInfo()
{
    Defer("open_GameInfo");
}

void StartPanelBridge::open_Start()
{
    Defer("open_Start");
}

void StartPanelBridge::open_MOXA()
{
    Defer("open_MOXA");
}

void StartPanelBridge::open_TermsAndConditions()
{
    Defer("open_TermsAndConditions");
}

void StartPanelBridge::open_Achievements()
{
    if (sm != nullptr)
        sm->open_Achievements();
}

void StartPanelBridge::open_Options()
{
    if (sm != nullptr)
        sm->open_Options();
}

void StartPanelBridge::LateUpdate()
{
    if (sm == nullptr || toloadString == nullptr)
        return;
    const std::string pending = GameUtf8(toloadString);
    for (const DeferredSwitch& entry : kSwitches)
        if (pending == entry.name)
        {
            // Once: a bridge that outlives the switch (a panel over which another opens) must
            // not open it again every frame.
            toloadString = GameText("");
            (sm->*entry.operation)();
            return;
        }
}

void StartPanelBridge::openURL_termsandconditions()
{
    OpenAddress(&GameManager::termsandconditionsURL);
}

void StartPanelBridge::openURL_privacy()
{
    OpenAddress(&GameManager::privacyURL);
}

void StartPanelBridge::openURL_FAQ()
{
    OpenAddress(&GameManager::FAQURL);
}

void StartPanelBridge::openURL_Moxa()
{
    OpenAddress(&GameManager::MoxaURL);
}

void StartPanelBridge::openURL_info()
{
    OpenAddress(&GameManager::infoURL);
}

void StartPanelBridge::PlayButtonSound()
{
    StartAudio* audio = startgo != nullptr ? startgo->GetComponent<StartAudio>() : nullptr;
    if (audio != nullptr)
        audio->PlayButtonSound();
}

void StartPanelBridge::GoToReversiScene()
{
    if (GameManager::instance != nullptr)
        GameManager::instance->GoToReversiScene();
}
} // namespace Game
