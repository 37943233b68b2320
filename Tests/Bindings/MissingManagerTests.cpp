// A script can call the engine before the global managers are loaded (a static constructor, a
// script a tool runs): every family then answers a neutral value, never touching a null manager.
#include "Kits/ClassLibrary/System/String.h"
#include "Kits/Lintra/LintraHeap.h"
#include "Runtime/Objects/ManagerContext.h"
#include "ScriptingAPI/Application/Application.h"
#include "ScriptingAPI/Application/Input.h"
#include "ScriptingAPI/Application/PlayerPrefs.h"
#include "ScriptingAPI/Application/Screen.h"
#include "ScriptingAPI/Application/Time.h"
#include "ScriptingAPI/Core/Resources.h"
#include "ScriptingAPI/Math/LayerMask.h"
#include "Tests/Bindings/AppApiTestSupport.h"
#include "Tests/Support/ConsoleCapture.h"

#include <array>
#include <functional>
#include <sstream>

namespace MissingManagerTests
{
using namespace KestoEngine;

namespace
{
// Every global and level manager slot empty for the test's length.
class NoManagers : public ::testing::Test
{
protected:
    void SetUp() override
    {
        for (int32_t slot = 0; slot < kManagerSlotCount; ++slot)
        {
            m_Saved[slot] = GetGlobalManagerIfExists(slot);
            SetGlobalManager(slot, nullptr);
        }
    }
    void TearDown() override
    {
        for (int32_t slot = 0; slot < kManagerSlotCount; ++slot)
            SetGlobalManager(slot, m_Saved[slot]);
    }

    std::array<::Object*, kManagerSlotCount> m_Saved{};
};

lintra::String* Text(const char* text)
{
    return lintra::NewStringUTF8(text);
}

std::string Describe(const Vector3& value)
{
    std::ostringstream text;
    text << value.x << "," << value.y << "," << value.z;
    return text.str();
}

std::string Describe(lintra::String* value)
{
    return value == nullptr ? "null" : "\"" + System::StringMembers::ToUTF8(value) + "\"";
}

TEST_F(NoManagers, EveryFamilyAnswersANeutralValueAndNamesWhatIsMissing)
{
    const struct
    {
        const char* call;
        std::function<std::string()> run;
        std::string neutral;
        // The manager the error names; empty when the call needs none and stays quiet.
        std::string missing;
    } cases[] = {
        {"Input.GetKey", [] { return std::to_string(Input::GetKey(KeyCode::Space)); }, "0", "InputManager"},
        {"Input.GetKeyDown", [] { return std::to_string(Input::GetKeyDown(KeyCode::A)); }, "0", "InputManager"},
        {"Input.GetKeyUp", [] { return std::to_string(Input::GetKeyUp(KeyCode::A)); }, "0", "InputManager"},
        {"Input.GetMouseButton", [] { return std::to_string(Input::GetMouseButton(0)); }, "0", "InputManager"},
        {"Input.GetMouseButtonUp", [] { return std::to_string(Input::GetMouseButtonUp(1)); }, "0", "InputManager"},
        {"Input.GetAxis", [] { return std::to_string(Input::GetAxis(Text("Horizontal"))); }, "0.000000", "InputManager"},
        {"Input.GetAxisRaw", [] { return std::to_string(Input::GetAxisRaw(Text("Vertical"))); }, "0.000000",
         "InputManager"},
        {"Input.GetButtonDown", [] { return std::to_string(Input::GetButtonDown(Text("Fire1"))); }, "0",
         "InputManager"},
        {"Input.mousePosition", [] { return Describe(Input::get_mousePosition()); }, "0,0,0", "InputManager"},
        {"Input.mouseScrollDelta", [] { return Describe(Input::get_mouseScrollDelta()); }, "0,0,0", "InputManager"},
        {"Input.inputString", [] { return Describe(Input::get_inputString()); }, "\"\"", "InputManager"},
        {"Input.compositionString", [] { return Describe(Input::get_compositionString()); }, "\"\"", "InputManager"},
        {"Input.simulateMouseWithTouches",
         [] {
             Input::set_simulateMouseWithTouches(true);
             return std::string("set");
         },
         "set", "InputManager"},
        {"Input.imeCompositionMode",
         [] {
             Input::set_imeCompositionMode(IMECompositionMode::On);
             return std::string("set");
         },
         "set", "InputManager"},
        {"Input.compositionCursorPos",
         [] {
             Input::set_compositionCursorPos(Vector2(1.0f, 2.0f));
             return std::string("set");
         },
         "set", "InputManager"},
        {"Input.touchCount", [] { return std::to_string(Input::get_touchCount()); }, "0", ""},
        {"Time.time", [] { return std::to_string(Time::get_time()); }, "0.000000", "TimeManager"},
        {"Time.deltaTime", [] { return std::to_string(Time::get_deltaTime()); }, "0.000000", "TimeManager"},
        {"Time.timeSinceLevelLoad", [] { return std::to_string(Time::get_timeSinceLevelLoad()); }, "0.000000",
         "TimeManager"},
        {"Time.unscaledTime", [] { return std::to_string(Time::get_unscaledTime()); }, "0.000000", "TimeManager"},
        {"Time.unscaledDeltaTime", [] { return std::to_string(Time::get_unscaledDeltaTime()); }, "0.000000",
         "TimeManager"},
        {"Time.realtimeSinceStartup", [] { return std::to_string(Time::get_realtimeSinceStartup()); }, "0.000000",
         "TimeManager"},
        {"Time.timeScale", [] { return std::to_string(Time::get_timeScale()); }, "1.000000", "TimeManager"},
        {"Time.timeScale",
         [] {
             Time::set_timeScale(0.5f);
             return std::string("set");
         },
         "set", "TimeManager"},
        {"Application.Quit",
         [] {
             Application::Quit();
             return std::string("quit");
         },
         "quit", ""},
        {"Application.loadedLevel", [] { return std::to_string(Application::get_loadedLevel()); }, "-1", ""},
        {"Resources.Load", [] { return Resources::Load(Text("anything")) == nullptr ? "null" : "object"; }, "null", ""},
        {"Resources.UnloadUnusedAssets",
         [] { return Resources::UnloadUnusedAssets() == nullptr ? "null" : "operation"; }, "null", ""},
        {"LayerMask.NameToLayer", [] { return std::to_string(LayerMask::NameToLayer(Text("Default"))); }, "-1", ""},
        {"PlayerPrefs.GetInt", [] { return std::to_string(PlayerPrefs::GetInt(Text("NoManagers.Key"), 7)); }, "7", ""},
        {"Screen.width", [] { return std::to_string(Screen::get_width() >= 0); }, "1", ""},
    };
    for (const auto& entry : cases)
    {
        SCOPED_TRACE(entry.call);
        ConsoleCapture console;
        std::string answer;
        const RaisedException raised = CatchRaise([&] { answer = entry.run(); });
        EXPECT_EQ(raised.className, "") << raised.message;
        EXPECT_EQ(answer, entry.neutral);
        if (entry.missing.empty())
            EXPECT_EQ(console.Text().find("was called before"), std::string::npos) << console.Text();
        else
            EXPECT_TRUE(console.Contains(std::string(entry.call) + " was called before the " + entry.missing +
                                         " exists; it answers a neutral value"))
                << console.Text();
    }
}
} // namespace
} // namespace MissingManagerTests
