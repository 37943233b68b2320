#include "Tests/GameShell/GameShellFixture.h"

#include "Game/Analysis/CelManager.h"
#include "Game/Shell/AWSSimple.h"
#include "Game/Shell/GameClock.h"
#include "Game/Shell/KISSmetricsClient.h"
#include "Game/Shell/NotificationsManager.h"
#include "Game/Shell/RegisterGameShell.h"
#include "Kits/ClassLibrary/System/String.h"
#include "Kits/GuiKit/GuiKitRegistration.h"
#include "Kits/Lintra/LintraHeap.h"
#include "Kits/Prefs/Prefs.h"
#include "Runtime/Bindings/InternalCallRegistry.h"
#include "Runtime/Foundation/Log/LogSink.h"
#include "Runtime/Mono/InternalCallRegistration.h"
#include "Runtime/Mono/MonoScript.h"
#include "Runtime/Mono/ScriptingBackend.h"
#include "Runtime/Objects/DelayedCallManager.h"
#include "Runtime/Objects/DestroyObject.h"
#include "Runtime/Objects/ObjectRegistry.h"
#include "Tests/Support/ScriptManagerSetup.h"

#include <fstream>
#include <sstream>

namespace
{
const bool s_Added = (AddInternalCallRegistration(&RegisterAllInternalCallsAndModules), true);

class GameShellEnvironment : public ::testing::Environment
{
public:
    void SetUp() override
    {
        Game::LinkGameShellClasses();
        Kits::LinkPrefsClasses();
        RegisterGuiKit();
        CreateRootScriptingDomain();
    }
    // The script assets that adding the game's components made for their classes.
    void TearDown() override
    {
        for (lintra::ClassInfo* klass :
             {&lintra::ClassStorage<Game::GameManager>(), &lintra::ClassStorage<Game::KISSmetricsClient>(),
              &lintra::ClassStorage<Game::CelManager>(), &lintra::ClassStorage<Game::AWSSimple>()})
        {
            if (MonoScript* script = FindScriptForClass(klass))
                DeleteObject(script);
        }
    }
};

::testing::Environment* const s_Environment = ::testing::AddGlobalTestEnvironment(new GameShellEnvironment());

std::vector<std::string> s_Logged;

void Collect(const std::string& message, const std::string&, LogType)
{
    s_Logged.push_back(message);
}
} // namespace

lintra::String* Text(const char* text)
{
    return System::StringMembers::FromUTF8(text);
}

std::string Utf8(lintra::String* text)
{
    return text != nullptr ? System::StringMembers::ToUTF8(text) : std::string("<null>");
}

std::vector<int32_t> Values(Game::IntArray array)
{
    return std::vector<int32_t>(array->Elements(), array->Elements() + array->Length());
}

void GameShellTest::SetUp()
{
    EnsureScriptManagerOverTestAssemblies();
    folder = std::make_unique<TemporaryDirectory>();
    Kits::ReopenSharedPrefsStore(folder->Path());
    s_Logged.clear();
    SetLogCallback(&Collect, true);
}

void GameShellTest::TearDown()
{
    SetLogCallback(nullptr, true);
    for (auto it = m_Made.rbegin(); it != m_Made.rend(); ++it)
    {
        if (Object* object = FindObjectByInstanceID(*it))
            DestroyObjectChecked(object, true);
    }
    m_Made.clear();
    Game::GameManager::instance = nullptr;
    Game::CelManager::instance = nullptr;
    Game::NotificationsManager::instance = nullptr;
    Game::SetGameClockForTesting(std::nullopt);
    Kits::ReopenSharedPrefsStore(std::string());
    folder.reset();
}

KestoEngine::GameObject* GameShellTest::NewObject(const char* name)
{
    auto* object = lintra::New<KestoEngine::GameObject>(&lintra::ClassStorage<KestoEngine::GameObject>());
    object->ctor(Text(name));
    m_Made.push_back(object->GetInstanceID());
    return object;
}

Game::GameManager* GameShellTest::NewGameManager(const char* name)
{
    KestoEngine::GameObject* object = NewObject(name);
    object->AddComponent<Game::KISSmetricsClient>();
    return object->AddComponent<Game::GameManager>();
}

std::string GameShellTest::SaveFileText() const
{
    std::ifstream file(*folder / "PlayerPrefs.txt", std::ios::binary);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

void GameShellTest::ReopenStore()
{
    Kits::ReopenSharedPrefsStore(folder->Path());
}

const std::vector<std::string>& GameShellTest::Logged() const
{
    return s_Logged;
}

bool GameShellTest::LoggedLine(const std::string& line) const
{
    for (const std::string& logged : s_Logged)
    {
        if (logged == line)
            return true;
    }
    return false;
}

bool GameShellTest::LoggedContaining(const std::string& part) const
{
    for (const std::string& logged : s_Logged)
    {
        if (logged.find(part) != std::string::npos)
            return true;
    }
    return false;
}

void GameShellTest::ClearLog()
{
    s_Logged.clear();
}

void GameShellTest::EndFrame()
{
    if (DelayedCallManager* calls = GetDelayedCallManagerIfExists())
        calls->Update(~0);
}
