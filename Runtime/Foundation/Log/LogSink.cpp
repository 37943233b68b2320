#include "Runtime/Foundation/Log/LogSink.h"

#include "Runtime/Foundation/Log/Console.h"
#include "Runtime/Foundation/Threads/ThreadID.h"

#include <string>

namespace
{
constexpr int kErrorTypeBits = 0x102951;
constexpr int kWarningTypeBits = 0x1280;
constexpr int kExceptionBit = 0x20000;
constexpr int kLogPrinterBits = 0x404;
constexpr int kWarningPrinterBits = 0x280;

LogPreprocessor s_Preprocessor = nullptr;
LogCallback s_LogCallback = nullptr;
bool s_LogCallbackAnyThread = false;
// Set while the thread is inside the sink: whatever it logs then (from the callback, or an
// allocation failure while printing) is dropped instead of recursing.
thread_local bool t_InsideLogSink = false;

void PrintWithLevel(ConsoleLevel level, const char* format, ...) __attribute__((format(printf, 2, 3)));

void PrintWithLevel(ConsoleLevel level, const char* format, ...)
{
    va_list arguments;
    va_start(arguments, format);
    ConsoleVPrintf(level, format, arguments);
    va_end(arguments);
}
}

LogType LogTypeForMode(int mode)
{
    if ((mode & kExceptionBit) != 0)
        return LogType::Exception;
    if ((mode & kErrorTypeBits) != 0)
        return LogType::Error;
    if ((mode & kLogModeAssert) != 0)
        return LogType::Assert;
    if ((mode & kWarningTypeBits) != 0)
        return LogType::Warning;
    return LogType::Log;
}

ConsoleLevel PrinterLevelForMode(int mode)
{
    if ((mode & kLogPrinterBits) != 0)
        return ConsoleLevel::Log;
    if ((mode & kWarningPrinterBits) != 0)
        return ConsoleLevel::Warning;
    if ((mode & kLogModeAssert) != 0)
        return ConsoleLevel::Assert;
    return ConsoleLevel::Error;
}

void SetLogPreprocessor(LogPreprocessor preprocessor)
{
    s_Preprocessor = preprocessor;
}

void SetLogCallback(LogCallback callback, bool anyThread)
{
    s_LogCallback = callback;
    s_LogCallbackAnyThread = anyThread;
}

void ReportLogMessage(const char* message, int errorNumber, const char* file, int line, int mode, int instanceID,
                      int identifier)
{
    if (message == nullptr)
        message = "";
    if (file == nullptr)
        file = "";
    std::string callbackStackTrace;
    std::string consoleStackTrace;
    std::string fileName(file);
    if (s_Preprocessor != nullptr)
    {
        std::string messageCopy(message);
        s_Preprocessor(messageCopy, callbackStackTrace, consoleStackTrace, errorNumber, fileName, line, mode,
                       instanceID);
    }
    DispatchLogMessage(message, callbackStackTrace.c_str(), consoleStackTrace.c_str(), errorNumber, fileName.c_str(),
                       line, mode, instanceID, identifier);
}

void DispatchLogMessage(const char* message, const char* callbackStackTrace, const char* consoleStackTrace,
                        int errorNumber, const char* file, int line, int mode, int instanceID, int identifier)
{
    (void)instanceID;
    (void)identifier;
    const LogType type = LogTypeForMode(mode);
    if (t_InsideLogSink)
        return;
    t_InsideLogSink = true;

    if (message == nullptr)
        message = "";
    if (callbackStackTrace == nullptr)
        callbackStackTrace = "";
    if (consoleStackTrace == nullptr)
        consoleStackTrace = "";
    if (file == nullptr)
        file = "";

    const LogCallback callback = s_LogCallback;
    if (callback != nullptr && (s_LogCallbackAnyThread || IsMainThread()))
        callback(message, callbackStackTrace, type);

    std::string consoleText(message);
    consoleText += '\n';
    consoleText += consoleStackTrace;

    const ConsoleLevel level = PrinterLevelForMode(mode);
    if (errorNumber != 0)
        PrintWithLevel(level, "%s \n(Error: %li Filename: %s Line: %li)\n\n", consoleText.c_str(),
                       static_cast<long>(errorNumber), file, static_cast<long>(line));
    else
        PrintWithLevel(level, "%s \n(Filename: %s Line: %li)\n\n", consoleText.c_str(), file,
                       static_cast<long>(line));

    t_InsideLogSink = false;
}
