#include "Tests/Analysis/ClassificationFixture.h"

#include "Game/Shell/CSVReader.h"
#include "Game/Shell/ChartboostHandler.h"
#include "Game/Shell/ConfigParams.h"
#include "Game/Shell/KISSmetricsClient.h"
#include "Game/Shell/RegisterGameShell.h"
#include "Kits/ClassLibrary/System/String.h"
#include "Kits/GuiKit/GuiKitRegistration.h"
#include "Kits/Host/HostFolders.h"
#include "Kits/Host/HostURLLoader.h"
#include "Kits/Json/JsonNode.h"
#include "Kits/Lintra/LintraClassInit.h"
#include "Kits/Lintra/LintraHeap.h"
#include "Kits/Prefs/Prefs.h"
#include "Kits/Prefs/PrefsStore.h"
#include "Kits/Services/ServiceHub.h"
#include "Kits/Services/Services.h"
#include "Platform/iOS/InputManager.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/ManagerContext.h"
#include "Runtime/Bindings/InternalCallRegistry.h"
#include "Runtime/Bindings/ScriptingObjectTo.h"
#include "Runtime/Foundation/Log/LogSink.h"
#include "Runtime/Mono/InternalCallRegistration.h"
#include "Runtime/Mono/MonoScript.h"
#include "Runtime/Mono/ScriptingBackend.h"
#include "Runtime/Objects/DestroyObject.h"
#include "Runtime/Objects/ObjectRegistry.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "Tests/Mono/ScriptFrame.h"
#include "Tests/Support/ScriptManagerSetup.h"

#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <sstream>

namespace
{
const bool s_Added = (AddInternalCallRegistration(&RegisterAllInternalCallsAndModules), true);

std::mutex s_LogMutex;
std::vector<std::string> s_Logged;
std::string s_Scene = "Start";
bool s_Reachable = true;

void Collect(const std::string& message, const std::string&, LogType)
{
    std::lock_guard<std::mutex> lock(s_LogMutex);
    s_Logged.push_back(message);
}

lintra::String* FakeLoadedLevelName()
{
    return Text(s_Scene);
}

int32_t FakeInternetReachability()
{
    return s_Reachable ? 2 : 0;
}

class ClassificationEnvironment : public ::testing::Environment
{
public:
    void SetUp() override
    {
        Game::LinkGameShellClasses();
        Kits::LinkPrefsClasses();
        Json::LinkJsonClasses();
        RegisterGuiKit();
        Kits::RegisterServices();
        CreateRootScriptingDomain();
        // Entered before the client first asks, so that its first binding is the test's.
        RegisterInternalCall("KestoEngine.Application::get_loadedLevelName", &FakeLoadedLevelName);
        RegisterInternalCall("KestoEngine.Application::get_internetReachability", &FakeInternetReachability);
    }
};

::testing::Environment* const s_Environment = ::testing::AddGlobalTestEnvironment(new ClassificationEnvironment());
} // namespace

std::unique_ptr<TemporaryDirectory> ClassificationTest::s_ServiceFolder;
std::unique_ptr<ServiceStandInProcess> ClassificationTest::s_Service;
Kits::ServiceSettings ClassificationTest::s_Settings;

lintra::String* Text(const std::string& text)
{
    return System::StringMembers::FromUTF8(text);
}

std::string Utf8(lintra::String* text)
{
    return text != nullptr ? System::StringMembers::ToUTF8(text) : std::string("<null>");
}

const HostPropertyListValue& DatasetOf(const HostPropertyListValue& manifest, const std::string& name)
{
    static const HostPropertyListValue kNone;
    for (const HostPropertyListValue& dataset : manifest.Find("datasets")->elements)
        if (StandInTests::TextOf(dataset, "name") == name)
            return dataset;
    return kNone;
}

std::string FullSlideBuffer()
{
    std::string statuses = "1";
    for (int slot = 1; slot < 50; ++slot)
        statuses += ",1";
    return statuses;
}

std::vector<std::string> SplitList(const std::string& text)
{
    std::vector<std::string> parts;
    size_t start = 0;
    for (;;)
    {
        const size_t comma = text.find(',', start);
        parts.push_back(text.substr(start, comma == std::string::npos ? std::string::npos : comma - start));
        if (comma == std::string::npos)
            return parts;
        start = comma + 1;
    }
}

void ClassificationTest::SetUpTestSuite()
{
    s_ServiceFolder = std::make_unique<TemporaryDirectory>();
    s_Service = std::make_unique<ServiceStandInProcess>();
    ServiceStandInProcess::Options options;
    options.program = KESTO_SERVICE_PROGRAM;
    options.folder = s_ServiceFolder->Path();
    options.settingsFile = *s_ServiceFolder / "Services.json";
    std::string error;
    ASSERT_TRUE(s_Service->Start(options, error)) << error;
    const Kits::ServiceSettingsRead read = Kits::LoadServiceSettingsFile(options.settingsFile);
    ASSERT_EQ(read.warning, "");
    s_Settings = read.settings;
}

void ClassificationTest::TearDownTestSuite()
{
    s_Service.reset();
    s_ServiceFolder.reset();
}

void ClassificationTest::SetUp()
{
    ASSERT_NE(s_Service, nullptr);
    ASSERT_EQ(StandInTests::Post(Url("/_standin/reset"), "").status, 200);
    EnsureScriptManagerOverTestAssemblies();
    scriptframe::EnsureScriptMessagesAndManagers();
    m_Realtime = 0.0;
    m_Time = scriptframe::InstallStoppedTimeManager(m_Realtime);
    // A frame of any length is taken whole, so that the client's timers see what the test gives.
    m_Time->SetMaximumTimestep(1000.0f);
    m_Calls = scriptframe::InstallDelayedCallManager();
    m_Input = static_cast<InputManager*>(
        ClassRegistry::CreateObject(InputManager::kClassID, 0, kMemManager, ObjectCreationMode::Default));
    SetGlobalManager(kInputManagerSlot, m_Input);
    folder = std::make_unique<TemporaryDirectory>();
    SetHostUserDataFolder(folder->Path());
    std::filesystem::create_directories(Documents());
    Kits::ReopenSharedPrefsStore(Documents());
    s_Scene = "Start";
    s_Reachable = true;
    Kits::SetServiceSettings(s_Settings);
    lintra::EnsureClassInitialized(&lintra::ClassStorage<Game::ConfigParams>());
    Game::ConfigParams::maxSlidesCachedPerScene = 40;
    ClearLog();
    SetLogCallback(&Collect, true);
}

void ClassificationTest::TearDown()
{
    SetLogCallback(nullptr, true);
    StandInTests::Post(Url("/_standin/release"), "prefix=");
    for (auto it = m_Made.rbegin(); it != m_Made.rend(); ++it)
        if (Object* object = FindObjectByInstanceID(*it))
            DestroyObjectChecked(object, true);
    m_Made.clear();
    for (lintra::ClassInfo* klass : {&lintra::ClassStorage<Game::GameManager>(), &lintra::ClassStorage<Game::CelManager>(),
                                     &lintra::ClassStorage<Game::KISSmetricsClient>()})
        if (MonoScript* script = FindScriptForClass(klass))
            DeleteObject(script);
    // The requests still in flight go with their objects; what was sent arrives now, not in the
    // next test's stand-in.
    lintra::CollectGarbage();
    while (lintra::RunPendingFinalizers() > 0)
        lintra::CollectGarbage();
    for (int round = 0; round < 50 && HostMainURLLoader().GetConnectionCount() > 0; ++round)
        HostMainURLLoader().Pump(10);
    Game::GameManager::instance = nullptr;
    Game::CelManager::instance = nullptr;
    Game::CelManager::controlSlideAnswers = nullptr;
    Game::ConfigParams::retryRewardCheckAfterInsufficientClassificationCount = false;
    SetGlobalManager(kDelayedCallManagerSlot, nullptr);
    SetGlobalManager(kTimeManagerSlot, nullptr);
    SetGlobalManager(kInputManagerSlot, nullptr);
    DeleteObject(m_Calls);
    DeleteObject(m_Time);
    DeleteObject(m_Input);
    Kits::SetServiceSettings(Kits::ServiceSettings());
    Kits::ReopenSharedPrefsStore(std::string());
    SetHostUserDataFolder(std::string());
    folder.reset();
}

void ClassificationTest::EditSettings(const std::function<void(Kits::ClassificationSection&)>& edit)
{
    Kits::ServiceSettings settings = s_Settings;
    edit(settings.classification);
    Kits::SetServiceSettings(settings);
}

void ClassificationTest::StartClient()
{
    if (game == nullptr)
    {
        auto* holder = lintra::New<KestoEngine::GameObject>(&lintra::ClassStorage<KestoEngine::GameObject>());
        holder->ctor(Text("GameManager"));
        m_Made.push_back(holder->GetInstanceID());
        holder->AddComponent<Game::KISSmetricsClient>();
        game = holder->AddComponent<Game::GameManager>();
    }
    auto* object = lintra::New<KestoEngine::GameObject>(&lintra::ClassStorage<KestoEngine::GameObject>());
    object->ctor(Text("CelManager"));
    m_Made.push_back(object->GetInstanceID());
    client = object->AddComponent<Game::CelManager>();
}

void ClassificationTest::StopClient()
{
    if (client == nullptr)
        return;
    DestroyObjectChecked(ScriptingObjectToGameObject(client->get_gameObject()), true);
    client = nullptr;
    Game::CelManager::instance = nullptr;
    lintra::CollectGarbage();
    while (lintra::RunPendingFinalizers() > 0)
        lintra::CollectGarbage();
}

void ClassificationTest::EndRun()
{
    StopClient();
    if (game != nullptr)
        DestroyObjectChecked(ScriptingObjectToGameObject(game->get_gameObject()), true);
    game = nullptr;
    Game::GameManager::instance = nullptr;
    // A new process starts without the client class's statics.
    Game::CelManager::controlSlideAnswers = nullptr;
    Kits::ReopenSharedPrefsStore(Documents());
}

void ClassificationTest::StartOver()
{
    EndRun();
    std::filesystem::remove_all(Documents());
    std::filesystem::create_directories(Documents());
    Kits::ReopenSharedPrefsStore(Documents());
}

void ClassificationTest::Frame(double seconds)
{
    // Waits on the sockets (never on a clock) while a transfer is under way.
    HostMainURLLoader().Pump(HostMainURLLoader().GetConnectionCount() > 0 ? 20 : 0);
    // The stopped clock moves by the frame, and game time with it.
    m_Realtime += seconds;
    m_Time->Update();
    m_Calls->Update(kRunStartupFrame);
    GetBehaviourManager().Update();
    m_Calls->Update(kRunDynamicFrameRate);
    GetLateBehaviourManager().Update();
    m_Calls->Update(kRunDynamicFrameRate);
    m_Calls->Update(kEndOfFrame);
    m_Input->ClearFrameState();
}

void ClassificationTest::SetKey(int32_t code, bool down)
{
    m_Input->SetKeyState(code, down);
}

bool ClassificationTest::RunUntil(const std::function<bool()>& done, int frames, double seconds)
{
    // The budget counts the client's own frames, not the stand-in's speed: a frame spent
    // waiting on a transfer (a slow, loaded or sanitized stand-in) is not charged to it. The
    // real-time bound only keeps a stuck run from hanging the suite.
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::minutes(3);
    for (int frame = 0; frame < frames && std::chrono::steady_clock::now() < giveUp;)
    {
        if (done())
            return true;
        const bool waitedOnTransfer = HostMainURLLoader().GetConnectionCount() > 0;
        Frame(seconds);
        if (!waitedOnTransfer)
            ++frame;
    }
    return done();
}

bool ClassificationTest::RunUntilLogged(const std::string& part, int frames, double seconds)
{
    const int from = static_cast<int>(Logged().size());
    return RunUntil([&] { return IndexOf(part, from) >= 0; }, frames, seconds);
}

void ClassificationTest::SetScene(const std::string& name)
{
    s_Scene = name;
}

void ClassificationTest::SetReachable(bool reachable)
{
    s_Reachable = reachable;
}

void ClassificationTest::AddFault(const std::string& fields)
{
    const StandInTests::HttpResult added = StandInTests::Post(Url("/_standin/faults"), fields);
    ASSERT_EQ(added.status, 201) << fields << ": " << added.body;
}

void ClassificationTest::ClearFaults()
{
    ASSERT_EQ(StandInTests::Send("DELETE", Url("/_standin/faults")).status, 200);
}

void ClassificationTest::ReleaseHeld(const std::string& prefix)
{
    ASSERT_EQ(StandInTests::Post(Url("/_standin/release"), "prefix=" + prefix).status, 200);
}

void ClassificationTest::PrepareSaved(const std::string& key, const std::string& value)
{
    Kits::Prefs::SetString(Text(key), Text(value));
    Kits::Prefs::Flush();
}

HostPropertyListValue ClassificationTest::Manifest() const
{
    return StandInTests::ParseJson(StandInGet("/_standin/manifest").body);
}

int64_t ClassificationTest::HeldCount() const
{
    return StandInTests::IntegerOf(StandInTests::ParseJson(StandInGet("/_standin/held").body), "held");
}

HostPropertyListValue ClassificationTest::Recorded() const
{
    return StandInTests::ParseJson(StandInGet("/_standin/requests").body);
}

const std::vector<std::string>& ClassificationTest::Logged() const
{
    return s_Logged;
}

bool ClassificationTest::LoggedContaining(const std::string& part) const
{
    return IndexOf(part) >= 0;
}

int ClassificationTest::CountContaining(const std::string& part) const
{
    int count = 0;
    for (const std::string& line : s_Logged)
        count += line.find(part) != std::string::npos ? 1 : 0;
    return count;
}

int ClassificationTest::IndexOf(const std::string& part, int from) const
{
    for (size_t i = static_cast<size_t>(from < 0 ? 0 : from); i < s_Logged.size(); ++i)
        if (s_Logged[i].find(part) != std::string::npos)
            return static_cast<int>(i);
    return -1;
}

void ClassificationTest::ClearLog()
{
    std::lock_guard<std::mutex> lock(s_LogMutex);
    s_Logged.clear();
}

std::string ClassificationTest::Documents() const
{
    return *folder / "Documents";
}

std::string ClassificationTest::SaveFileText() const
{
    std::ifstream file(Documents() + PrefsStore::kFileName, std::ios::binary);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

std::string ClassificationTest::SavedValue(const std::string& key) const
{
    PrefsStore store(Documents(), [](PrefsStore::Severity, const std::string& message) {
        ADD_FAILURE() << "the save does not read: " << message;
    });
    return store.GetString(key, "<missing>");
}
