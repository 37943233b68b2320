#include "Kits/ClassLibrary/System/String.h"
#include "Kits/Lintra/LintraException.h"
#include "Runtime/Mono/ScriptingExceptions.h"
#include "Runtime/Mono/ScriptingInvocation.h"
#include "Tests/Support/ManagedRaise.h"
#include "Tests/Mono/MonoManagerFixture.h"
#include "Tests/Mono/ScriptBridgeTestClasses.h"
#include "Tests/Support/ConsoleCapture.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace
{
ScriptingClass ProbeClass()
{
    return FindScriptingClassInAssemblies("Assembly-CSharp.dll", "ScriptBridgeTests", "Probe");
}

ScriptingMethod ProbeMethod(const char* name)
{
    return FindScriptingMethod(ProbeClass(), name, -1, 0);
}
} // namespace

TEST_F(ScriptBridgeTest, RaisesCarryTheirClassAndFormattedMessage)
{
    struct Case
    {
        std::function<void()> raise;
        const char* className;
        const char* message;
    };
    const Case cases[] = {
        {[] { RaiseKestoException("GameObject %s has %d children", "Root", 3); }, "KestoEngine.KestoException",
         "GameObject Root has 3 children"},
        {[] { RaiseArgumentException("index %d", -1); }, "System.ArgumentException", "index -1"},
        {[] { RaiseNullReferenceException("%s", "gone"); }, "System.NullReferenceException", "gone"},
        {[] { RaiseNullReferenceForMissingObject(); }, "System.NullReferenceException", ""},
        {[] { RaiseSecurityException("%s", "No valid crossdomain policy available to allow access"); },
         "System.Security.SecurityException", "No valid crossdomain policy available to allow access"},
        {[] { CheckNotNullOrRaise(static_cast<int*>(nullptr)); }, "System.NullReferenceException", "(null)"},
        // Text from a script is an argument: its % signs are kept as they are.
        {[] { RaiseKestoException("%s", "100%s %n"); }, "KestoEngine.KestoException", "100%s %n"},
    };
    for (const Case& c : cases)
    {
        const RaisedException raised = CatchRaise(c.raise);
        EXPECT_EQ(raised.className, c.className);
        EXPECT_EQ(raised.message, c.message);
    }
}

TEST_F(ScriptBridgeTest, LongMessagesAreCutAt5119Characters)
{
    const std::string text(6000, 'x');
    const RaisedException raised = CatchRaise([&] { RaiseArgumentException("%s", text.c_str()); });
    EXPECT_EQ(raised.message, std::string(5119, 'x'));

    int value = 5;
    EXPECT_EQ(CheckNotNullOrRaise(&value), &value);
}

TEST_F(ScriptBridgeTest, ObjectModelSeamRaisesKestoException)
{
    const RaisedException raised = CatchRaise([] { RaiseKestoExceptionMessage("Can't add %s twice"); });
    EXPECT_EQ(raised.className, "KestoEngine.KestoException");
    EXPECT_EQ(raised.message, "Can't add %s twice");
}

TEST_F(ScriptBridgeTest, ThrownScriptExceptionIsLoggedAsExceptionEntryWithFileText)
{
    LogEntryCapture log;
    ConsoleCapture console;
    ScriptingInvocation invocation(ProbeMethod("Throw"));
    invocation.AddString("broken 50%d");
    invocation.objectInstanceIDContextForException = 42;
    ScriptingException exception = nullptr;
    EXPECT_EQ(invocation.Invoke(&exception), nullptr);
    ASSERT_NE(exception, nullptr);
    EXPECT_EQ(invocation.exception, exception);

    const std::vector<LoggedEntry> entries = log.Entries();
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].type, LogType::Exception);
    EXPECT_EQ(entries[0].message, "ArgumentException: broken 50%d");
    EXPECT_NE(entries[0].stackTrace.find("ScriptBridgeTests.Probe.Throw (String)"), std::string::npos)
        << entries[0].stackTrace;
    EXPECT_NE(entries[0].stackTrace.find("Probe.cs:30"), std::string::npos);
    EXPECT_TRUE(console.Contains("(Filename: currently not available on lintra Line: -1)")) << console.Text();
}

TEST_F(ScriptBridgeTest, ExceptionWhileExtractingTheTextIsReportedAndTheEntryStillWritten)
{
    LogEntryCapture log;
    // The extraction refuses a null exception by raising in turn.
    LogScriptException(nullptr, 7);
    const std::vector<LoggedEntry> entries = log.Entries();
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0].type, LogType::Error);
    EXPECT_EQ(entries[0].message, "Couldn't extract exception string from exception (another exception of class "
                                  "'ArgumentException' was thrown while processing the stack trace)");
    EXPECT_EQ(entries[1].type, LogType::Exception);
    EXPECT_EQ(entries[1].message, "");
}

TEST_F(ScriptBridgeTest, LoggedMessagesGetTheScriptStackTraceByMode)
{
    struct Case
    {
        int mode;
        bool hasTrace;
        const char* suffix;
    };
    const Case cases[] = {
        {kLogModeError, true, "\n[Engine.cpp line 77]"},
        {kLogModeLog, true, "\n[ line 77]"}, // the suffix is written with an empty file name too
        {kLogModeError | kLogModeNoTraceSuffix, true, nullptr},
        {kLogModeError | kLogModeNoStackTrace, false, nullptr},
    };
    for (const Case& c : cases)
    {
        LogEntryCapture log;
        ScriptingInvocation invocation(ProbeMethod("LogFromScript"));
        invocation.AddString("hello");
        invocation.AddInt(c.mode);
        invocation.InvokeWithoutExceptionOut();
        const std::vector<LoggedEntry> entries = log.Entries();
        ASSERT_EQ(entries.size(), 1u) << c.mode;
        const std::string& trace = entries[0].stackTrace;
        EXPECT_EQ(entries[0].message, "hello");
        if (!c.hasTrace)
        {
            EXPECT_EQ(trace, "") << c.mode;
            continue;
        }
        EXPECT_EQ(trace.find("ScriptBridgeTests.Probe:LogFromScript(String, Int32) (at Probe.cs:12)"), 0u) << trace;
        EXPECT_NE(trace.find("Probe.cs:12"), std::string::npos) << trace;
        // The engine's "[file line N]" suffix goes on the full trace only: the managed
        // post-processing that makes the callback's trace drops it.
        EXPECT_EQ(trace.find("\n["), std::string::npos) << trace;
    }

    // Outside any script there is no managed stack, so no trace.
    LogEntryCapture log;
    ReportLogMessage("native", 0, "Engine.cpp", 1, kLogModeError, 0);
    ASSERT_EQ(log.Entries().size(), 1u);
    EXPECT_EQ(log.Entries()[0].stackTrace, "");
}

TEST_F(ScriptBridgeTest, InvocationPassesTypedArguments)
{
    scriptbridgetest::Point point{3, 4};
    ScriptingObject someObject = ScriptingObjectNew(ProbeClass());
    ScriptingArray samples = ScriptingArrayNew(ScriptingGetCorlib() != nullptr
                                                   ? FindScriptingClassInAssemblies("", "System", "Single")
                                                   : nullptr,
                                               6);
    ScriptingInvocation invocation(ProbeClass(), "Take");
    invocation.AddBoolean(1);
    invocation.AddInt(-17);
    invocation.AddFloat(2.5f);
    invocation.AddString("text");
    invocation.AddObject(someObject);
    invocation.AddStruct(&point);
    invocation.AddArray(samples);
    ASSERT_TRUE(invocation.CheckArguments());
    ScriptingException exception = nullptr;
    EXPECT_EQ(invocation.Invoke(&exception), nullptr) << "void gives null";
    EXPECT_EQ(exception, nullptr);

    using scriptbridgetest::Probe;
    EXPECT_TRUE(Probe::s_Flag);
    EXPECT_EQ(Probe::s_Number, -17);
    EXPECT_EQ(Probe::s_Real, 2.5f);
    EXPECT_EQ(System::StringMembers::ToUTF8(Probe::s_Text), "text");
    EXPECT_EQ(Probe::s_Object, someObject);
    EXPECT_EQ(Probe::s_PointSum, 7);
    EXPECT_EQ(point.x, 100) << "a struct travels by its data pointer";
    EXPECT_EQ(Probe::s_SampleCount, 6);
    Probe::s_Text = nullptr;
    Probe::s_Object = nullptr;
}

TEST_F(ScriptBridgeTest, InvocationWithTenArgumentsAndAnEleventhRefused)
{
    ScriptingInvocation invocation(ProbeMethod("Sum10"));
    for (int i = 1; i <= 10; ++i)
        invocation.AddInt(i);
    ASSERT_TRUE(invocation.CheckArguments());
    ScriptingObject result = invocation.InvokeWithoutExceptionOut();
    ASSERT_NE(result, nullptr);
    EXPECT_EQ(*reinterpret_cast<int32_t*>(reinterpret_cast<char*>(result) + 16), 385);

    // The eleventh argument must not land past the block: refused, and the call no longer fits.
    EXPECT_DEBUG_DEATH(
        {
            LogEntryCapture log;
            invocation.AddInt(11);
            EXPECT_EQ(log.Messages(LogType::Error).size(), 1u);
        },
        "at most 10 arguments");
#ifdef NDEBUG
    EXPECT_EQ(invocation.Arguments().GetCount(), 10);
    EXPECT_TRUE(invocation.Arguments().Overflowed());
    EXPECT_FALSE(invocation.CheckArguments());
    EXPECT_EQ(invocation.InvokeIfArgumentsMatch(), nullptr);
    ScriptingException exception = nullptr;
    EXPECT_EQ(invocation.Invoke(&exception), nullptr);
#endif
}

TEST_F(ScriptBridgeTest, InvokeBooleanAndLogFlag)
{
    ScriptingInvocation positive(ProbeMethod("IsPositive"));
    positive.AddInt(5);
    EXPECT_TRUE(positive.InvokeBoolean());
    ScriptingInvocation negative(ProbeMethod("IsPositive"));
    negative.AddInt(-5);
    EXPECT_FALSE(negative.InvokeBoolean());

    LogEntryCapture log;
    ScriptingInvocationNoArgs throwing(ProbeMethod("ThrowBoolean"));
    throwing.objectInstanceIDContextForException = 9;
    EXPECT_FALSE(throwing.InvokeBoolean());
    EXPECT_EQ(log.Messages(LogType::Exception), (std::vector<std::string>{"InvalidCastException: nope"}));

    // With logging off nothing is written and the exception is handed back.
    LogEntryCapture quiet;
    ScriptingInvocationNoArgs silent(ProbeMethod("ThrowBoolean"));
    silent.logException = false;
    ScriptingException exception = nullptr;
    EXPECT_FALSE(silent.InvokeBoolean(&exception));
    EXPECT_NE(exception, nullptr);
    EXPECT_EQ(silent.exception, exception);
    EXPECT_TRUE(quiet.Entries().empty());
}

TEST_F(ScriptBridgeTest, TrimmingAndArgumentChecks)
{
    ScriptingInvocation one(ProbeMethod("IsPositive"));
    one.AddInt(1);
    one.AddInt(2);
    one.AddInt(3);
    EXPECT_FALSE(one.CheckArguments());
    EXPECT_EQ(one.InvokeIfArgumentsMatch(), nullptr);
    one.TrimArgumentsToMethod();
    EXPECT_EQ(one.Arguments().GetCount(), 1);
    EXPECT_TRUE(one.CheckArguments());
    EXPECT_TRUE(one.InvokeBoolean());

    ScriptingInvocation ten(ProbeMethod("Sum10"));
    ten.AddInt(1);
    ten.AddInt(2);
    ten.AddInt(3);
    ten.TrimArgumentsToMethod();
    EXPECT_EQ(ten.Arguments().GetCount(), 3) << "never raised";
    EXPECT_FALSE(ten.CheckArguments());

    // Instance call on a target, found by assembly, namespace and class.
    ScriptingInvocation count("Assembly-CSharp.dll", "ScriptBridgeTests", "Probe", "Count");
    ASSERT_NE(count.method, kNullScriptingMethod);
    count.object = ScriptingObjectNew(ProbeClass());
    EXPECT_TRUE(count.CheckArguments());
    count.InvokeWithoutExceptionOut();
    ScriptingObject result = count.InvokeWithoutExceptionOut();
    EXPECT_EQ(*reinterpret_cast<int32_t*>(reinterpret_cast<char*>(result) + 16), 2);

    ScriptingInvocation missing("Assembly-CSharp.dll", "ScriptBridgeTests", "NoSuchClass", "Count");
    EXPECT_EQ(missing.method, kNullScriptingMethod);
}
