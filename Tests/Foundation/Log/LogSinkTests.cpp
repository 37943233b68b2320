#include "Runtime/Foundation/Log/Console.h"
#include "Runtime/Foundation/Log/FormatString.h"
#include "Runtime/Foundation/Log/LogSink.h"
#include "Tests/Support/ConsoleCapture.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

namespace
{
struct ModeCase
{
    int mode;
    LogType type;
    ConsoleLevel printer;
};

TEST(LogSink, ModeSelectsLogTypeAndPrinter)
{
    const ModeCase cases[] = {
        {0x0, LogType::Log, ConsoleLevel::Error},
        {0x1, LogType::Error, ConsoleLevel::Error},
        {0x2, LogType::Assert, ConsoleLevel::Assert},
        {0x4, LogType::Log, ConsoleLevel::Log},
        {0x10, LogType::Error, ConsoleLevel::Error},
        {0x40, LogType::Error, ConsoleLevel::Error},
        {0x80, LogType::Warning, ConsoleLevel::Warning},
        {0x100, LogType::Error, ConsoleLevel::Error},
        {0x200, LogType::Warning, ConsoleLevel::Warning},
        {0x400, LogType::Log, ConsoleLevel::Log},
        {0x800, LogType::Error, ConsoleLevel::Error},
        {0x1000, LogType::Warning, ConsoleLevel::Error},
        {0x2000, LogType::Error, ConsoleLevel::Error},
        {0x4000, LogType::Log, ConsoleLevel::Error},
        {0x20000, LogType::Exception, ConsoleLevel::Error},
        {0x40000, LogType::Log, ConsoleLevel::Error},
        {0x100000, LogType::Error, ConsoleLevel::Error},
        // Combinations the engine passes.
        {0x20104, LogType::Exception, ConsoleLevel::Log},
        {0x40200, LogType::Warning, ConsoleLevel::Warning},
        {0x804, LogType::Error, ConsoleLevel::Log},
        {0x11, LogType::Error, ConsoleLevel::Error},
        {0x8011, LogType::Error, ConsoleLevel::Error},
        {0x3, LogType::Error, ConsoleLevel::Assert},
    };
    for (const ModeCase& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "mode 0x" << std::hex << c.mode);
        EXPECT_EQ(LogTypeForMode(c.mode), c.type);
        EXPECT_EQ(PrinterLevelForMode(c.mode), c.printer);
    }
}

TEST(LogSink, ErrorPrintsMessageTraceAndFileLineTail)
{
    ConsoleCapture capture;
    ReportLogMessage("Something broke", 0, "", 12, kLogModeError, 0);
    ASSERT_EQ(capture.Prints().size(), 1u);
    EXPECT_EQ(capture.Prints()[0].level, ConsoleLevel::Error);
    EXPECT_EQ(capture.Prints()[0].text, "Something broke\n \n(Filename:  Line: 12)\n\n");
}

TEST(LogSink, ErrorNumberAddsItsField)
{
    ConsoleCapture capture;
    ReportLogMessage("Disk", 5, "File.cpp", 3, kLogModeWarning, 0);
    ASSERT_EQ(capture.Prints().size(), 1u);
    EXPECT_EQ(capture.Prints()[0].level, ConsoleLevel::Warning);
    EXPECT_EQ(capture.Prints()[0].text, "Disk\n \n(Error: 5 Filename: File.cpp Line: 3)\n\n");
}

std::string s_SeenMessage;

void TracingPreprocessor(std::string& message, std::string& callbackTrace, std::string& consoleTrace, int,
                         std::string& file, int& line, int, int)
{
    s_SeenMessage = message;
    message = "changed by the preprocessor";
    callbackTrace = "callback trace";
    consoleTrace = "at Script.Method()\n";
    file = "Script.cs";
    line = 77;
}

TEST(LogSink, PreprocessorSetsTracesFileAndLineButNotTheMessage)
{
    ConsoleCapture capture;
    SetLogPreprocessor(TracingPreprocessor);
    ReportLogMessage("original", 0, "", 12, kLogModeLog, 0);
    SetLogPreprocessor(nullptr);
    EXPECT_EQ(s_SeenMessage, "original");
    ASSERT_EQ(capture.Prints().size(), 1u);
    EXPECT_EQ(capture.Prints()[0].text, "original\nat Script.Method()\n \n(Filename: Script.cs Line: 77)\n\n");
}

struct CallbackRecord
{
    std::string message;
    std::string trace;
    LogType type;
};
std::vector<CallbackRecord> s_Callbacks;

void RecordingCallback(const std::string& message, const std::string& trace, LogType type)
{
    s_Callbacks.push_back({message, trace, type});
}

void LoggingCallback(const std::string& message, const std::string&, LogType)
{
    s_Callbacks.push_back({message, "", LogType::Log});
    ReportLogMessage("logged from inside the callback", 0, "", 1, kLogModeError, 0);
}

TEST(LogSink, CallbackReceivesMessageTraceAndType)
{
    ConsoleCapture capture;
    s_Callbacks.clear();
    SetLogCallback(RecordingCallback, false);
    DispatchLogMessage("boom", "managed trace", "console trace", 0, "", 1, kLogModeScriptException, 0);
    SetLogCallback(nullptr, false);
    ASSERT_EQ(s_Callbacks.size(), 1u);
    EXPECT_EQ(s_Callbacks[0].message, "boom");
    EXPECT_EQ(s_Callbacks[0].trace, "managed trace");
    EXPECT_EQ(s_Callbacks[0].type, LogType::Exception);
}

TEST(LogSink, MessageLoggedWhileLoggingIsDropped)
{
    ConsoleCapture capture;
    s_Callbacks.clear();
    SetLogCallback(LoggingCallback, false);
    ReportLogMessage("outer", 0, "", 1, kLogModeError, 0);
    SetLogCallback(nullptr, false);
    EXPECT_EQ(s_Callbacks.size(), 1u);
    ASSERT_EQ(capture.Prints().size(), 1u);
    EXPECT_EQ(capture.Prints()[0].text.rfind("outer\n", 0), 0u);
    // The sink is usable again afterwards.
    ReportLogMessage("after", 0, "", 1, kLogModeError, 0);
    EXPECT_EQ(capture.Prints().size(), 2u);
}

TEST(LogSink, CallbackWithoutAnyThreadFlagRunsOnlyOnTheMainThread)
{
    for (const bool anyThread : {false, true})
    {
        SCOPED_TRACE(anyThread);
        ConsoleCapture capture;
        s_Callbacks.clear();
        SetLogCallback(RecordingCallback, anyThread);
        std::thread worker([] { ReportLogMessage("from a worker", 0, "", 1, kLogModeLog, 0); });
        worker.join();
        SetLogCallback(nullptr, false);
        EXPECT_EQ(s_Callbacks.size(), anyThread ? 1u : 0u);
        // Printed either way.
        EXPECT_EQ(capture.Prints().size(), 1u);
    }
}

TEST(Console, PrintHookDecidesWhetherStandardOutputGetsTheText)
{
    for (const int hookResult : {0, 1})
    {
        SCOPED_TRACE(hookResult);
        ConsoleCapture capture(hookResult);
        testing::internal::CaptureStdout();
        ConsolePrintf("hello %d\n", 7);
        const std::string printed = testing::internal::GetCapturedStdout();
        ASSERT_EQ(capture.Prints().size(), 1u);
        EXPECT_EQ(capture.Prints()[0].level, ConsoleLevel::Plain);
        EXPECT_EQ(capture.Prints()[0].text, "hello 7\n");
        EXPECT_EQ(printed, hookResult == 0 ? "" : "hello 7\n");
    }
}

TEST(Console, LongTextIsCutIntoLinesOfTheMaximumLength)
{
    ConsoleCapture capture;
    const std::string text(3000, 'x');
    ConsolePrintLongText(text.c_str(), -1);
    ASSERT_EQ(capture.Prints().size(), 3u);
    EXPECT_EQ(capture.Prints()[0].text.size(), 1023u + 1);
    EXPECT_EQ(capture.Prints()[1].text.size(), 1023u + 1);
    EXPECT_EQ(capture.Prints()[2].text.size(), 954u + 1);
}

TEST(Console, LongTextSkipsRunsOfLineBreaks)
{
    ConsoleCapture capture;
    ConsolePrintLongText("\r\n\nfirst\r\n\r\nsecond line\nabcdef", 4);
    std::vector<std::string> lines;
    for (const auto& print : capture.Prints())
        lines.push_back(print.text);
    const std::vector<std::string> expected = {"firs\n", "t\n", "seco\n", "nd l\n", "ine\n", "abcd\n", "ef\n"};
    EXPECT_EQ(lines, expected);
}

TEST(FormatString, FormatsAndCutsAtTheBufferLimit)
{
    EXPECT_EQ(FormatString("%s-%d", "a", 42), "a-42");
    const std::string longText(20000, 'y');
    const std::string result = FormatString("%s", longText.c_str());
    EXPECT_EQ(result.size(), 10239u);
    EXPECT_EQ(result, longText.substr(0, 10239));
}
}
