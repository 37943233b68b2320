// What the managed Application, Screen, Random, Input and PlayerPrefs members add around their
// internal calls: defaults, argument order and their own errors. Recording stand-ins take the
// place of the engine's bindings, entered before each member's first call binds them.
#include "Kits/ClassLibrary/System/String.h"
#include "Kits/Lintra/LintraException.h"
#include "Kits/Lintra/LintraMetadata.h"
#include "Runtime/Bindings/InternalCallRegistry.h"
#include "ScriptingAPI/Application/Application.h"
#include "ScriptingAPI/Application/Input.h"
#include "ScriptingAPI/Application/PlayerPrefs.h"
#include "ScriptingAPI/Application/Random.h"
#include "ScriptingAPI/Application/Screen.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace AppApiManagedTests
{
using namespace KestoEngine;

namespace
{
struct LevelRequest
{
    std::string name;
    int32_t index;
    int32_t additive;
    int32_t mustCompleteNextFrame;
};
std::vector<LevelRequest> s_LevelRequests;
std::vector<std::pair<int32_t, int32_t>> s_LogCallbackDefined;
std::vector<int32_t> s_RefreshRates;
std::vector<std::string> s_RandomCalls;
int32_t s_TouchCount = 0;

AsyncOperation* RecordLevelLoad(lintra::String* name, int32_t index, int32_t additive, int32_t mustCompleteNextFrame)
{
    s_LevelRequests.push_back(
        {name != nullptr ? System::StringMembers::ToUTF8(name) : "<null>", index, additive, mustCompleteNextFrame});
    return nullptr;
}

void RecordLogCallbackDefined(int32_t defined, int32_t threaded)
{
    s_LogCallbackDefined.emplace_back(defined, threaded);
}

void RecordResolution(int32_t, int32_t, int32_t, int32_t refreshRate)
{
    s_RefreshRates.push_back(refreshRate);
}

float RecordFloatRange(float min, float)
{
    s_RandomCalls.push_back("float");
    return min;
}

int32_t RecordIntRange(int32_t min, int32_t)
{
    s_RandomCalls.push_back("int");
    return min;
}

int32_t RefusingTrySetInt(lintra::String*, int32_t)
{
    return 0;
}

int32_t TouchCount()
{
    return s_TouchCount;
}

Touch TouchAt(int32_t index)
{
    Touch touch;
    touch.m_FingerId = 100 + index;
    return touch;
}

// A game script with a log handler.
struct AppApiQuietLogger : lintra::Object
{
    LINTRA_OBJECT(AppApiQuietLogger, lintra::Object)
    static void OnLog(lintra::String*, lintra::String*, LogType) {}
};

// clang-format off
LINTRA_CLASS(AppApiQuietLogger, "Assembly-CSharp.dll", "", "AppApiQuietLogger", lintra::Object, lintra::kClassPublic)
    LINTRA_METHOD(OnLog, lintra::kMethodPublic)
LINTRA_END()
// clang-format on

class AppApiManagedTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        RegisterInternalCall("KestoEngine.Application::LoadLevelAsync", &RecordLevelLoad);
        RegisterInternalCall("KestoEngine.Application::SetLogCallbackDefined", &RecordLogCallbackDefined);
        RegisterInternalCall("KestoEngine.Screen::SetResolution", &RecordResolution);
        RegisterInternalCall("KestoEngine.Random::Range", &RecordFloatRange);
        RegisterInternalCall("KestoEngine.Random::RandomRangeInt", &RecordIntRange);
        RegisterInternalCall("KestoEngine.PlayerPrefs::TrySetInt", &RefusingTrySetInt);
        RegisterInternalCall("KestoEngine.Input::get_touchCount", &TouchCount);
        RegisterInternalCall("KestoEngine.Input::GetTouch", &TouchAt);
        s_LevelRequests.clear();
        s_LogCallbackDefined.clear();
        s_RefreshRates.clear();
        s_RandomCalls.clear();
    }

    // The recording calls replace the engine's for the whole process: the engine's go back, so
    // that a later test (a form drawing its boundary from Random) never binds a recorder.
    void TearDown() override { RegisterAllInternalCallsAndModules(); }
};

TEST_F(AppApiManagedTest, LevelLoadsPassTheirDefaults)
{
    Application::LoadLevel(System::StringMembers::FromUTF8("Menu"));
    Application::LoadLevel(2);
    Application::LoadLevelAsync(System::StringMembers::FromUTF8("Big"));
    Application::LoadLevelAdditive(System::StringMembers::FromUTF8("Extra"));
    ASSERT_EQ(s_LevelRequests.size(), 4u);
    const LevelRequest expected[] = {
        {"Menu", -1, 0, 1}, {"<null>", 2, 0, 1}, {"Big", -1, 0, 0}, {"Extra", -1, 1, 1}};
    for (size_t i = 0; i < 4; ++i)
    {
        EXPECT_EQ(s_LevelRequests[i].name, expected[i].name) << i;
        EXPECT_EQ(s_LevelRequests[i].index, expected[i].index) << i;
        EXPECT_EQ(s_LevelRequests[i].additive, expected[i].additive) << i;
        EXPECT_EQ(s_LevelRequests[i].mustCompleteNextFrame, expected[i].mustCompleteNextFrame) << i;
    }
}

TEST_F(AppApiManagedTest, RegisteringNullTellsTheEngineAndSilencesTheCallback)
{
    Application::RegisterLogCallback(
        System::NewDelegate<Application::LogCallback, &AppApiQuietLogger::OnLog>(nullptr));
    Application::RegisterLogCallback(nullptr);
    ASSERT_EQ(s_LogCallbackDefined.size(), 2u);
    EXPECT_EQ(s_LogCallbackDefined[0], std::make_pair(1, 0));
    EXPECT_EQ(s_LogCallbackDefined[1], std::make_pair(0, 0));
    EXPECT_EQ(Application::s_LogCallback, nullptr);
    Application::CallLogCallback(System::StringMembers::FromUTF8("x"), nullptr, LogType::Log);
}

TEST_F(AppApiManagedTest, ShortFormsAndOverloadsReachTheRightCall)
{
    Screen::SetResolution(1024, 768, true);
    ASSERT_EQ(s_RefreshRates.size(), 1u);
    EXPECT_EQ(s_RefreshRates[0], 0);

    Random::Range(0, 10);
    Random::Range(0.0f, 10.0f);
    EXPECT_EQ(s_RandomCalls, (std::vector<std::string>{"int", "float"}));
}

TEST_F(AppApiManagedTest, TouchesBuildsAFreshArrayEachRead)
{
    s_TouchCount = 0;
    lintra::ArrayOf<Touch>* none = Input::get_touches();
    ASSERT_NE(none, nullptr);
    EXPECT_EQ(none->Length(), 0);
    s_TouchCount = 3;
    lintra::ArrayOf<Touch>* touches = Input::get_touches();
    ASSERT_EQ(touches->Length(), 3);
    EXPECT_EQ(touches->Elements()[2].get_fingerId(), 102);
    EXPECT_NE(Input::get_touches(), touches);
    s_TouchCount = 0;
}

TEST_F(AppApiManagedTest, ARefusedPreferenceRaisesPlayerPrefsException)
{
    try
    {
        PlayerPrefs::SetInt(System::StringMembers::FromUTF8("k"), 1);
        ADD_FAILURE() << "nothing was raised";
    }
    catch (lintra::ManagedException& thrown)
    {
        EXPECT_EQ(lintra::ClassFullName(thrown.Get()->klass), "KestoEngine.PlayerPrefsException");
        EXPECT_EQ(System::StringMembers::ToUTF8(lintra::ExceptionMessage(thrown.Get())),
                  "Could not store preference value");
    }
}
} // namespace
} // namespace AppApiManagedTests
