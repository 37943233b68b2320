#include "Runtime/Foundation/Log/LogSink.h"
#include "Runtime/Mono/InvokeScheduling.h"
#include "Tests/Mono/BehaviourFixture.h"
#include "Tests/Mono/MonoManagerFixture.h"

using Log = std::vector<std::string>;

TEST_F(BehaviourTest, InvokeRunsAtTheFirstFixedOrUpdatePassOnceDueNeverInsideTheCall)
{
    MonoBehaviour* script = MakeScript("InvokeScript");
    ASSERT_TRUE(ScheduleInvoke(script, ScriptingStringNew("Ping"), 0.0f));
    EXPECT_EQ(TakeLog(), Log{});
    // Neither the frame-start nor the end-of-frame pass runs it.
    m_Calls->Update(kRunStartupFrame | kEndOfFrame);
    EXPECT_EQ(TakeLog(), Log{});
    m_Calls->Update(kRunFixedFrameRate);
    EXPECT_EQ(TakeLog(), Log{"Invoke.Ping"});
    EXPECT_EQ(m_Calls->GetCallCount(), 0u);

    ASSERT_TRUE(ScheduleInvoke(script, ScriptingStringNew("Ping"), 0.25f));
    RunFrame(0.1);
    EXPECT_EQ(TakeLog(), Log{});
    RunFrame(0.2);
    EXPECT_EQ(TakeLog(), Log{"Invoke.Ping"});
}

TEST_F(BehaviourTest, InvokeRepeatingRunsAtItsRate)
{
    MonoBehaviour* script = MakeScript("InvokeScript");
    RunFrame(1.0);
    ASSERT_TRUE(ScheduleInvoke(script, ScriptingStringNew("Ping"), 0.5f, 1.0f));
    int pings = 0;
    for (int frame = 0; frame < 5; ++frame)
    {
        RunFrame(0.5);
        for (const std::string& entry : TakeLog())
            pings += entry == "Invoke.Ping" ? 1 : 0;
    }
    // Due at 0.5, 1.5 and 2.5 seconds after the request.
    EXPECT_EQ(pings, 3);
}

TEST_F(BehaviourTest, InvokeRepeatRatesTooSmallAreRefused)
{
    MonoBehaviour* script = MakeScript("InvokeScript");
    for (const float rate : {0.000001f, -1.0f, std::numeric_limits<float>::quiet_NaN()})
    {
        ScriptReportCapture capture;
        EXPECT_FALSE(ScheduleInvoke(script, ScriptingStringNew("Ping"), 0.0f, rate));
        ASSERT_EQ(capture.Reports().size(), 1u);
        EXPECT_EQ(capture.Reports()[0].message, "Invoke repeat rate has to be larger than 0.00001F)");
    }
    EXPECT_EQ(m_Calls->GetCallCount(), 0u);
}

TEST_F(BehaviourTest, InvokeFindsParameterlessMethodsInBasesAndReachesDisabledScripts)
{
    MonoBehaviour* script = MakeScript("InvokeScript", false);
    LogEntryCapture log;
    for (const char* name : {"Inherited", "WithParameter", "Missing", "Throws"})
        ScheduleInvoke(script, ScriptingStringNew(name), 0.0f);
    RunFrame();
    EXPECT_EQ(TakeLog(), (Log{"Invoke.Inherited", "Invoke.Throws"}));
    const std::vector<LoggedEntry> entries = log.Entries();
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_NE(entries[0].message.find("invoke failed"), std::string::npos);
    EXPECT_EQ(m_Calls->GetCallCount(), 0u);
}

TEST_F(BehaviourTest, InvokesOfADestroyedScriptAreDroppedWithTheirName)
{
    MonoBehaviour* script = MakeScript("InvokeScript");
    ScheduleInvoke(script, ScriptingStringNew("Ping"), 5.0f);
    Destroy(script);
    RunFrame(10.0);
    EXPECT_EQ(TakeLog(), Log{});
    EXPECT_EQ(m_Calls->GetCallCount(), 0u);
}
