// Scripts' application, screen, preferences, system and keyboard services, and the bridge from
// the engine log to a script's log callback.
#include "Kits/ClassLibrary/System/Delegate.h"
#include "Kits/ClassLibrary/System/String.h"
#include "Platform/iOS/OnScreenKeyboard.h"
#include "Platform/iOS/ScreenManagerIPhone.h"
#include "Runtime/Bindings/ApplicationBindings.h"
#include "Runtime/Bindings/PlatformServiceBindings.h"
#include "Runtime/Foundation/Log/LogSink.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/ManagerContext.h"
#include "Runtime/Objects/ObjectRegistry.h"
#include "Runtime/Player/LevelLoadingHooks.h"
#include "ScriptingAPI/Application/Application.h"
#include "ScriptingAPI/Application/PlatformServices.h"
#include "ScriptingAPI/Application/PlayerPrefs.h"
#include "ScriptingAPI/Application/Screen.h"
#include "ScriptingAPI/Application/SystemInfo.h"
#include "ScriptingAPI/Core/Debug.h"
#include "Tests/Bindings/AppApiTestSupport.h"
#include "Tests/Support/ConsoleCapture.h"

#include <string>
#include <vector>

namespace AppApiTests
{
using namespace KestoEngine;
using ScriptLogType = KestoEngine::LogType;

namespace
{
lintra::String* Text(const char* text)
{
    return System::StringMembers::FromUTF8(text);
}

std::string Utf8(lintra::String* text)
{
    return text != nullptr ? System::StringMembers::ToUTF8(text) : std::string("<null>");
}

// A script of the game that watches the log.
struct AppApiLogWatcher : lintra::Object
{
    LINTRA_OBJECT(AppApiLogWatcher, lintra::Object)
    static void OnLog(lintra::String* condition, lintra::String* stackTrace, ScriptLogType type);
    static void Throwing(lintra::String* condition, lintra::String* stackTrace, ScriptLogType type);
};

struct SeenEntry
{
    std::string condition;
    ScriptLogType type;
};
std::vector<SeenEntry> s_Seen;
int s_ThrowingCalls = 0;

void AppApiLogWatcher::OnLog(lintra::String* condition, lintra::String* /*stackTrace*/, ScriptLogType type)
{
    s_Seen.push_back({Utf8(condition), type});
}

void AppApiLogWatcher::Throwing(lintra::String* /*condition*/, lintra::String* /*stackTrace*/, ScriptLogType /*type*/)
{
    ++s_ThrowingCalls;
    lintra::Raise(lintra::ExceptionKind::Argument, "from the log callback");
}

// clang-format off
LINTRA_CLASS(AppApiLogWatcher, "Assembly-CSharp.dll", "", "AppApiLogWatcher", lintra::Object, lintra::kClassPublic)
    LINTRA_METHOD(OnLog, lintra::kMethodPublic)
    LINTRA_METHOD(Throwing, lintra::kMethodPublic)
LINTRA_END()
// clang-format on

using ApplicationApiTest = AppApiTest;

TEST_F(ApplicationApiTest, PlatformFacts)
{
    EXPECT_FALSE(Application::get_isEditor());
    EXPECT_FALSE(Application::get_isWebPlayer());
    EXPECT_TRUE(Application::get_isPlaying());
    EXPECT_EQ(Application::get_platform(), RuntimePlatform::IPhonePlayer);
    const std::string dataPath = Utf8(Application::get_dataPath());
    ASSERT_GE(dataPath.size(), 5u);
    EXPECT_EQ(dataPath.substr(dataPath.size() - 5), "/Data");
    EXPECT_FALSE(Utf8(Application::get_persistentDataPath()).empty());
    EXPECT_NE(SystemInfo::get_deviceModel(), nullptr);
    EXPECT_NE(SystemInfo::get_deviceUniqueIdentifier(), nullptr);
    EXPECT_FALSE(Profiler::get_supported());
    EXPECT_EQ(Profiler::GetMonoUsedSize(), 0u);
    EXPECT_TRUE(TouchScreenKeyboard::get_isSupported());
    // Nothing asked for camera or microphone.
    EXPECT_EQ(static_cast<int32_t>(Application::GetUserAuthorizationRequestMode()), 0);
}

TEST_F(ApplicationApiTest, QuitSetsTheInputManagersFlag)
{
    EXPECT_FALSE(m_Input->quitRequested);
    Application::Quit();
    EXPECT_TRUE(m_Input->quitRequested);
}

TEST_F(ApplicationApiTest, LevelsOutsideTheBuildAnswerNullWithTheBuildSettingsMessage)
{
    ConsoleCapture console;
    EXPECT_EQ(Application::LoadLevelAsync(Text("NoSuchLevel")), nullptr);
    EXPECT_TRUE(console.Contains("couldn't be loaded because it has not been added to the build settings"));
    Application::LoadLevel(Text("NoSuchLevel"));
    Application::LoadLevel(12);
    Application::LoadLevelAdditive(nullptr);
    EXPECT_EQ(Application::LoadLevelAsync(nullptr, 99, false, false), nullptr);
}

TEST_F(ApplicationApiTest, PreferencesKeepIntegers)
{
    PlayerPrefs::SetInt(Text("appapi.score"), 1234);
    EXPECT_EQ(PlayerPrefs::GetInt(Text("appapi.score"), 0), 1234);
    EXPECT_EQ(PlayerPrefs::GetInt(Text("appapi.absent"), -5), -5);
    // A null key is the empty key, not a crash.
    EXPECT_TRUE(PlayerPrefs::TrySetInt(nullptr, 1));
    EXPECT_EQ(PlayerPrefs::GetInt(nullptr, 0), 1);
}

TEST_F(ApplicationApiTest, ScreenSizeOrientationAndRequests)
{
    ResetScreenState();
    SetScreenSizeAndOrientation(640, 1136, ::ScreenOrientation::Portrait);
    EXPECT_EQ(Screen::get_width(), 640);
    EXPECT_EQ(Screen::get_height(), 1136);
    EXPECT_EQ(Screen::get_orientation(), KestoEngine::ScreenOrientation::Portrait);
    EXPECT_TRUE(Screen::get_fullScreen());

    Screen::SetResolution(1024, 768, true);
    ASSERT_TRUE(GetScreenManagerIPhone().HasPendingResolution());
    EXPECT_EQ(GetScreenManagerIPhone().GetPendingResolution().refreshRate, 0);

    Screen::set_autorotateToPortrait(true);
    Screen::set_autorotateToPortraitUpsideDown(false);
    EXPECT_FALSE(GetScreenManagerIPhone().IsOrientationEnabled(kAutorotateToPortraitUpsideDown));
    EXPECT_TRUE(GetScreenManagerIPhone().IsOrientationEnabled(kAutorotateToPortrait));
    Screen::set_autorotateToPortraitUpsideDown(true);
    EXPECT_TRUE(GetScreenManagerIPhone().IsOrientationEnabled(kAutorotateToPortraitUpsideDown));

    using Extent = void (*)(intptr_t, int32_t*, int32_t*);
    const auto system = ResolveBinding<Extent>("KestoEngine.Display::GetSystemExtImpl(System.IntPtr,System.Int32&,System.Int32&)");
    const auto rendering = ResolveBinding<Extent>("KestoEngine.Display::GetRenderingExtImpl(System.IntPtr,System.Int32&,System.Int32&)");
    ASSERT_NE(system, nullptr);
    ASSERT_NE(rendering, nullptr);
    int32_t w1 = 0, h1 = 0, w2 = -1, h2 = -1;
    system(0, &w1, &h1);
    rendering(0, &w2, &h2);
    EXPECT_EQ(w1, w2);
    EXPECT_EQ(h1, h2);
    ResetScreenState();
}

namespace
{
// A stand-in for the shell's keyboard: it records what the engine hands over and answers
// with what a test sets.
struct ShellKeyboardRecord
{
    int shows = 0;
    int hides = 0;
    int32_t type = -1;
    bool autocorrection = false;
    bool multiline = false;
    bool secure = false;
    bool alert = false;
    std::string openedWith;
    bool openedWithText = false;
    std::string placeholder;
    std::string text;
    bool active = false;
    bool inputHidden = false;
};
ShellKeyboardRecord g_ShellKeyboard;

KestoKeyboardFunctions RecordingKeyboard()
{
    KestoKeyboardFunctions functions;
    functions.show = [](int32_t type, bool autocorrection, bool multiline, bool secure, bool alert, const char* text,
                        const char* placeholder) {
        ShellKeyboardRecord& k = g_ShellKeyboard;
        ++k.shows;
        k.type = type;
        k.autocorrection = autocorrection;
        k.multiline = multiline;
        k.secure = secure;
        k.alert = alert;
        k.openedWithText = text != nullptr;
        k.openedWith = text != nullptr ? text : "";
        k.placeholder = placeholder;
        k.text = k.openedWith;
        k.active = true;
    };
    functions.hide = [] {
        ++g_ShellKeyboard.hides;
        g_ShellKeyboard.active = false;
    };
    functions.setText = [](const char* text) { g_ShellKeyboard.text = text; };
    functions.getText = [](std::string& text) { text = g_ShellKeyboard.text; };
    functions.isActive = [] { return g_ShellKeyboard.active; };
    functions.isDone = [] { return !g_ShellKeyboard.active; };
    functions.wasCanceled = [] { return false; };
    functions.setInputHidden = [](bool hidden) { g_ShellKeyboard.inputHidden = hidden; };
    return functions;
}
} // namespace

TEST_F(ApplicationApiTest, TheKeyboardCallsReachTheShellsKeyboard)
{
    // Before the shell installs its keyboard every query answers false and "".
    SetKestoKeyboardFunctions(KestoKeyboardFunctions());
    TouchScreenKeyboard* early =
        TouchScreenKeyboard::Open(Text("name"), TouchScreenKeyboardType::Default, false, false, false);
    EXPECT_FALSE(early->get_active());
    EXPECT_FALSE(TouchScreenKeyboard::get_visible());
    EXPECT_EQ(Utf8(early->get_text()), "");
    early->Destroy();

    g_ShellKeyboard = ShellKeyboardRecord();
    SetKestoKeyboardFunctions(RecordingKeyboard());
    TouchScreenKeyboard* keyboard =
        TouchScreenKeyboard::Open(Text("name"), TouchScreenKeyboardType::EmailAddress, true, false, true);
    ASSERT_NE(keyboard->m_Ptr, 0);
    EXPECT_EQ(g_ShellKeyboard.shows, 1);
    EXPECT_EQ(g_ShellKeyboard.type, 7);
    EXPECT_TRUE(g_ShellKeyboard.autocorrection);
    EXPECT_FALSE(g_ShellKeyboard.multiline);
    EXPECT_TRUE(g_ShellKeyboard.secure);
    EXPECT_FALSE(g_ShellKeyboard.alert);
    EXPECT_EQ(g_ShellKeyboard.openedWith, "name");
    EXPECT_EQ(g_ShellKeyboard.placeholder, "");
    EXPECT_TRUE(TouchScreenKeyboard::get_visible());
    EXPECT_TRUE(keyboard->get_active());
    EXPECT_EQ(Utf8(keyboard->get_text()), "name");
    keyboard->set_text(Text("other"));
    EXPECT_EQ(Utf8(keyboard->get_text()), "other");
    keyboard->set_active(false);
    EXPECT_FALSE(TouchScreenKeyboard::get_visible());
    EXPECT_TRUE(keyboard->get_done());
    // Opening again starts an empty edit with the settings kept.
    keyboard->set_active(true);
    EXPECT_EQ(g_ShellKeyboard.shows, 2);
    EXPECT_FALSE(g_ShellKeyboard.openedWithText);
    EXPECT_EQ(g_ShellKeyboard.type, 7);
    TouchScreenKeyboard::set_hideInput(true);
    EXPECT_TRUE(g_ShellKeyboard.inputHidden);

    // A destroyed keyboard does not hide, answers false and "", and ignores setters.
    keyboard->Destroy();
    EXPECT_EQ(keyboard->m_Ptr, 0);
    EXPECT_EQ(g_ShellKeyboard.hides, 1);
    EXPECT_EQ(Utf8(keyboard->get_text()), "");
    EXPECT_FALSE(keyboard->get_active());
    EXPECT_FALSE(keyboard->get_done());
    EXPECT_FALSE(keyboard->get_wasCanceled());
    keyboard->set_text(Text("ignored"));
    keyboard->set_active(true);
    EXPECT_EQ(g_ShellKeyboard.text, "");
    EXPECT_EQ(g_ShellKeyboard.shows, 2);
    keyboard->Destroy();
    TouchScreenKeyboard::set_hideInput(false);
    SetKestoKeyboardFunctions(KestoKeyboardFunctions());
}

TEST_F(ApplicationApiTest, TheKeyboardsTextIsMadeOncePerChange)
{
    g_ShellKeyboard = ShellKeyboardRecord();
    SetKestoKeyboardFunctions(RecordingKeyboard());
    TouchScreenKeyboard* keyboard =
        TouchScreenKeyboard::Open(Text("ab"), TouchScreenKeyboardType::Default, false, true, false);
    lintra::String* first = keyboard->get_text();
    EXPECT_EQ(Utf8(first), "ab");
    // Unchanged, the string made before comes back; typed into, a new one with the new text.
    EXPECT_EQ(keyboard->get_text(), first);
    g_ShellKeyboard.text = "abc";
    lintra::String* typed = keyboard->get_text();
    EXPECT_NE(typed, first);
    EXPECT_EQ(Utf8(typed), "abc");
    EXPECT_EQ(Utf8(first), "ab");
    // Text set from the script is read back, even when it equals an earlier read.
    keyboard->set_text(Text("ab"));
    EXPECT_EQ(Utf8(keyboard->get_text()), "ab");
    g_ShellKeyboard.text = "";
    EXPECT_EQ(Utf8(keyboard->get_text()), "");
    keyboard->Destroy();
    EXPECT_EQ(Utf8(keyboard->get_text()), "");
    SetKestoKeyboardFunctions(KestoKeyboardFunctions());
}

TEST_F(ApplicationApiTest, ALevelChangeHidesTheKeyboard)
{
    g_ShellKeyboard = ShellKeyboardRecord();
    SetKestoKeyboardFunctions(RecordingKeyboard());
    TouchScreenKeyboard* keyboard =
        TouchScreenKeyboard::Open(Text("name"), TouchScreenKeyboardType::Default, false, false, false);
    ASSERT_TRUE(keyboard->get_active());
    // The bindings' registration installed what level activation calls before a level changes.
    void (*const hide)() = GetLevelLoadingHooks().hideOnScreenKeyboard;
    ASSERT_NE(hide, nullptr);
    hide();
    EXPECT_FALSE(keyboard->get_active());
    EXPECT_EQ(g_ShellKeyboard.hides, 1);
    keyboard->Destroy();
    SetKestoKeyboardFunctions(KestoKeyboardFunctions());
}

// The script log callback needs a running MonoManager over the engine and game images.
class LogBridgeTest : public AppApiTest
{
protected:
    void SetUp() override
    {
        AppApiTest::SetUp();
        m_PreviousManager = GetGlobalManagerIfExists(kMonoManagerSlot);
        m_Manager = static_cast<MonoManager*>(
            ClassRegistry::CreateObject(MonoManager::kClassID, 0, kMemBaseObject, ObjectCreationMode::Default));
        ASSERT_NE(m_Manager, nullptr);
        m_Manager->GetAssemblyNames() = {"KestoEngine.dll", "Assembly-CSharp.dll"};
        ConsoleCapture quiet;
        m_Manager->Awaken(AwakeMode::ManagerFromCode);
        s_Seen.clear();
        s_ThrowingCalls = 0;
    }
    void TearDown() override
    {
        Application::RegisterLogCallback(nullptr);
        if (m_Manager != nullptr)
            DeleteObject(m_Manager);
        SetGlobalManager(kMonoManagerSlot, m_PreviousManager);
        AppApiTest::TearDown();
    }

    static Application::LogCallback* Watcher()
    {
        return System::NewDelegate<Application::LogCallback, &AppApiLogWatcher::OnLog>(nullptr);
    }

    MonoManager* m_Manager = nullptr;
    ::Object* m_PreviousManager = nullptr;
};

TEST_F(LogBridgeTest, LoggedMessagesReachTheScriptsCallbackWithTheirType)
{
    Application::RegisterLogCallback(Watcher());
    {
        ConsoleCapture quiet;
        Debug::Log(Text("plain"));
        Debug::LogWarning(Text("careful"));
        Debug::Internal_Log(7, Text("broken"), nullptr);
    }
    ASSERT_EQ(s_Seen.size(), 3u);
    EXPECT_EQ(s_Seen[0].condition, "plain");
    EXPECT_EQ(s_Seen[0].type, ScriptLogType::Log);
    EXPECT_EQ(s_Seen[1].type, ScriptLogType::Warning);
    EXPECT_EQ(s_Seen[2].condition, "broken");
    EXPECT_EQ(s_Seen[2].type, ScriptLogType::Error);

    // Unregistering tells the native side, and a direct call then does nothing.
    Application::RegisterLogCallback(nullptr);
    {
        ConsoleCapture quiet;
        Debug::Log(Text("after"));
    }
    Application::CallLogCallback(Text("direct"), Text(""), ScriptLogType::Log);
    EXPECT_EQ(s_Seen.size(), 3u);
}

TEST_F(LogBridgeTest, NothingReachesTheCallbackWithoutAMonoManager)
{
    Application::RegisterLogCallback(Watcher());
    DeleteObject(m_Manager);
    m_Manager = nullptr;
    SetGlobalManager(kMonoManagerSlot, nullptr);
    ScriptLogCallbackBridge("early", "", ::LogType::Log);
    EXPECT_TRUE(s_Seen.empty());
}

TEST_F(LogBridgeTest, AThrowingCallbackIsLoggedOnceAndDoesNotReachTheLogger)
{
    Application::RegisterLogCallback(
        System::NewDelegate<Application::LogCallback, &AppApiLogWatcher::Throwing>(nullptr));
    ConsoleCapture console;
    Debug::Log(Text("first"));
    EXPECT_EQ(s_ThrowingCalls, 1);
    EXPECT_TRUE(console.Contains("from the log callback")) << console.Text();
}
} // namespace
} // namespace AppApiTests
