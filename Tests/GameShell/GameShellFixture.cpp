#include "Tests/GameShell/GameShellFixture.h"

#include "Game/Analysis/CelManager.h"
#include "Game/Shell/AWSSimple.h"
#include "Game/Shell/CSVReader.h"
#include "Game/Shell/ChartboostHandler.h"
#include "Game/Shell/FBManager.h"
#include "Game/Shell/GlobalLoad.h"
#include "Game/Shell/PushHandler.h"
#include "Game/Shell/GameClock.h"
#include "Kits/GuiKit/dfGUIManager.h"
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
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/ManagerContext.h"
#include "Runtime/Player/TimeManager.h"
#include "Runtime/Player/PluginMessageBridge.h"
#include "Runtime/Mono/ScriptingObjectServices.h"
#include "Runtime/Bindings/ScriptingObjectTo.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Kits/Services/ServiceHub.h"
#include "Kits/Services/Services.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "Runtime/Player/ResourceManager.h"
#include "Runtime/Mono/TextAsset.h"
#include "ScriptingAPI/Core/YieldInstructions.h"
#include "Tests/Support/ScriptManagerSetup.h"

#include <fstream>
#include <optional>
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
    // The script assets that adding components (the game's, the GUI kit's, the tests') made for
    // their classes.
    void TearDown() override
    {
        DynamicArray<Object*> scripts(kMemTempAlloc);
        FindObjectsOfClass(MonoScript::kClassID, &scripts, false);
        for (Object* script : scripts)
            DeleteObject(script);
    }
};

::testing::Environment* const s_Environment = ::testing::AddGlobalTestEnvironment(new GameShellEnvironment());

std::vector<std::string> s_Logged;

void Collect(const std::string& message, const std::string&, LogType)
{
    s_Logged.push_back(message);
}

// The engine's level loads and loaded level name, watched: each request is traced and handed on.
using LoadLevelAsyncFunction = KestoEngine::AsyncOperation* (*)(lintra::String*, int32_t, int32_t, int32_t);
using LoadedLevelNameFunction = lintra::String* (*)();
LoadLevelAsyncFunction s_EngineLoadLevelAsync = nullptr;
LoadedLevelNameFunction s_EngineLoadedLevelName = nullptr;
std::optional<std::string> s_LoadedLevelName;

KestoEngine::AsyncOperation* WatchedLoadLevelAsync(lintra::String* name, int32_t index, int32_t additive,
                                                   int32_t mustCompleteNextFrame)
{
    GameShellTest::LevelRequest request{Utf8(name), mustCompleteNextFrame == 0, additive != 0};
    GameShellTest::Trace(std::string("load ") + (request.additive ? "additive " : request.async ? "async " : "") +
                         request.name);
    GameShellTest::LevelRequests().push_back(request);
    if (GameShellTest::OnLevelRequest())
        GameShellTest::OnLevelRequest()();
    return s_EngineLoadLevelAsync(name, index, additive, mustCompleteNextFrame);
}

lintra::String* WatchedLoadedLevelName()
{
    if (!s_LoadedLevelName)
        return s_EngineLoadedLevelName();
    GameShellTest::Trace("loadedLevelName");
    return Text(s_LoadedLevelName->c_str());
}

lintra::Object* WatchedUnloadUnusedAssets()
{
    GameShellTest::Trace("unload unused assets");
    return nullptr;
}

// Entered before any test calls the members, so that their first binding is the watch.
void WatchLevelLoads()
{
    if (s_EngineLoadLevelAsync != nullptr)
        return;
    s_EngineLoadLevelAsync = lintra::resolve_internal_call_as<LoadLevelAsyncFunction>(
        "KestoEngine.Application::LoadLevelAsync(System.String,System.Int32,System.Boolean,System.Boolean)");
    s_EngineLoadedLevelName =
        lintra::resolve_internal_call_as<LoadedLevelNameFunction>("KestoEngine.Application::get_loadedLevelName()");
    RegisterInternalCall("KestoEngine.Application::LoadLevelAsync", &WatchedLoadLevelAsync);
    RegisterInternalCall("KestoEngine.Application::get_loadedLevelName", &WatchedLoadedLevelName);
    lintra::runtime_api_add_internal_call("KestoEngine.Resources::UnloadUnusedAssets()",
                                          reinterpret_cast<const void*>(&WatchedUnloadUnusedAssets));
}
} // namespace

void GameShellTest::Trace(const std::string& line)
{
    s_Logged.push_back(line);
}

std::vector<GameShellTest::LevelRequest>& GameShellTest::LevelRequests()
{
    static std::vector<LevelRequest> requests;
    return requests;
}

std::function<void()>& GameShellTest::OnLevelRequest()
{
    static std::function<void()> observer;
    return observer;
}

void GameShellTest::SetLoadedLevelName(const std::string& name)
{
    s_LoadedLevelName = name;
}

namespace
{
bool DeliverToScripts(GameObject& gameObject, const char* methodName, const char* text, int32_t length)
{
    lintra::String* argument = lintra::NewStringUTF8(text, static_cast<size_t>(length));
    return SendMessageToGameObject(gameObject, methodName, reinterpret_cast<ScriptingObject>(argument));
}
} // namespace

void GameShellTest::UseServices(bool scripted)
{
    Kits::RegisterServices();
    SetPluginMessageReceiver(&DeliverToScripts);
    Kits::ServiceSettings settings;
    settings.mode = scripted ? Kits::ServiceMode::Scripted : Kits::ServiceMode::Offline;
    Kits::SetServiceSettings(settings);
    Kits::ClearServiceCallLog();
    m_UsesServices = true;
}

void GameShellTest::RunServiceFrame()
{
    if (KestoEngine::GameObject* holder = KestoEngine::GameObject::Find(Text(Kits::kServiceObjectName)))
    {
        if (auto* dispatcher = holder->GetComponent<Kits::ServiceDispatcher>())
            dispatcher->Update();
    }
    GetPluginMessageQueue().Deliver();
}

void GameShellTest::AddTextResource(const std::string& path, const std::string& text)
{
    auto* asset = static_cast<TextAsset*>(
        ClassRegistry::CreateObject(TextAsset::kClassID, 0, kMemBaseObject, ObjectCreationMode::Default));
    asset->SetName(path.c_str());
    asset->SetScriptText(text);
    AddResource(path, *asset);
    m_Made.push_back(asset->GetInstanceID());
}

void GameShellTest::AddResource(const std::string& path, Object& asset)
{
    auto* resources = static_cast<ResourceManager*>(GetGlobalManagerIfExists(kResourceManagerSlot));
    if (resources == nullptr)
    {
        resources = static_cast<ResourceManager*>(
            ClassRegistry::CreateObject(ResourceManager::kClassID, 0, kMemBaseObject, ObjectCreationMode::Default));
        SetGlobalManager(kResourceManagerSlot, resources);
        m_MadeManagers.push_back(resources);
    }
    resources->AddResource(ToLowerASCII(path), PPtr<Object>(asset.GetInstanceID()));
}

void GameShellTest::SetEngineTime(double seconds)
{
    if (GetTimeManagerIfExists() == nullptr)
    {
        auto* time = static_cast<TimeManager*>(
            ClassRegistry::CreateObject(TimeManager::kClassID, 0, kMemBaseObject, ObjectCreationMode::Default));
        time->ResetTime();
        SetGlobalManager(kTimeManagerSlot, time);
        m_MadeManagers.push_back(time);
    }
    if (GetDelayedCallManagerIfExists() == nullptr)
    {
        Object* calls =
            ClassRegistry::CreateObject(DelayedCallManager::kClassID, 0, kMemBaseObject, ObjectCreationMode::Default);
        SetGlobalManager(kDelayedCallManagerSlot, calls);
        m_MadeManagers.push_back(calls);
    }
    // A new frame (waits last at least until the next one), then the time asked for.
    GetTimeManagerIfExists()->Update();
    GetTimeManagerIfExists()->SetTime(seconds);
}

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
    WatchLevelLoads();
    LevelRequests().clear();
    OnLevelRequest() = nullptr;
    s_LoadedLevelName.reset();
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
    for (Object* manager : m_MadeManagers)
    {
        if (manager == GetGlobalManagerIfExists(kTimeManagerSlot))
            SetGlobalManager(kTimeManagerSlot, nullptr);
        if (manager == GetGlobalManagerIfExists(kDelayedCallManagerSlot))
            SetGlobalManager(kDelayedCallManagerSlot, nullptr);
        if (manager == GetGlobalManagerIfExists(kResourceManagerSlot))
            SetGlobalManager(kResourceManagerSlot, nullptr);
        DeleteObject(manager);
    }
    m_MadeManagers.clear();
    if (m_UsesServices)
    {
        // The services' object goes, and with it the script assets made for its dispatchers.
        if (KestoEngine::GameObject* holder = KestoEngine::GameObject::Find(Text(Kits::kServiceObjectName)))
            DestroyObjectChecked(ScriptingObjectToGameObject(holder), true);
        DynamicArray<Object*> scripts(kMemTempAlloc);
        FindObjectsOfClass(MonoScript::kClassID, &scripts, false);
        for (Object* script : scripts)
        {
            if (static_cast<MonoScript*>(script)->GetScriptClassName() == "ServiceDispatcher")
                DeleteObject(script);
        }
        Kits::SetServiceSettings(Kits::ServiceSettings());
        SetPluginMessageReceiver(nullptr);
        m_UsesServices = false;
    }
    // The platform notifications the scripts listed or made are freed by their finalizers.
    lintra::CollectGarbage();
    while (lintra::RunPendingFinalizers() > 0)
        lintra::CollectGarbage();
    Game::GameManager::instance = nullptr;
    Game::CSVReader::instance = nullptr;
    Game::PushHandler::_instance = nullptr;
    Game::ChartboostHandler::ResetPacingState();
    Game::CelManager::instance = nullptr;
    Game::FBManager::instance = nullptr;
    Game::NotificationsManager::_instance = nullptr;
    Game::SetGameClockForTesting(std::nullopt);
    Kits::ReopenSharedPrefsStore(std::string());
    folder.reset();
}

dfGUIManager* GameShellTest::NewGuiRoot(int32_t width, int32_t height)
{
    auto* root = NewObject("UI Root")->AddComponent<dfGUIManager>();
    root->set_FixedWidth(width);
    root->set_FixedHeight(height);
    return root;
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
