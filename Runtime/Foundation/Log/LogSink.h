#pragma once

#include <string>

// The one reporting function all engine diagnostics go through, and the hooks the script
// runtime installs on it.

// Log mode bits given by callers.
enum LogMode : int
{
    kLogModeError = 0x1,
    kLogModeAssert = 0x2,
    kLogModeLog = 0x4,
    kLogModeWarning = 0x200,
    kLogModeNoTraceSuffix = 0x4000,
    kLogModeScriptException = 0x20104,
    kLogModeNoStackTrace = 0x40000,
    kLogModeWarningNoStackTrace = 0x40200,
    kLogModeErrorPrintedAsLog = 0x804,
    kLogModeSerializationError = 0x11,
    kLogModeSevereError = 0x8011,
};

enum class LogType : int
{
    Error = 0,
    Assert = 1,
    Warning = 2,
    Log = 3,
    Exception = 4,
};

enum class ConsoleLevel : int
{
    Error = 0,
    Assert = 1,
    Warning = 2,
    Log = 3,
    Plain = 5,
};

LogType LogTypeForMode(int mode);
ConsoleLevel PrinterLevelForMode(int mode);

using LogPreprocessor = void (*)(std::string& message, std::string& callbackStackTrace, std::string& consoleStackTrace,
                                 int errorNumber, std::string& file, int& line, int mode, int instanceID);
using LogCallback = void (*)(const std::string& message, const std::string& callbackStackTrace, LogType type);

void ReportLogMessage(const char* message, int errorNumber, const char* file, int line, int mode, int instanceID,
                      int identifier = 0);
void DispatchLogMessage(const char* message, const char* callbackStackTrace, const char* consoleStackTrace,
                        int errorNumber, const char* file, int line, int mode, int instanceID, int identifier = 0);

void SetLogPreprocessor(LogPreprocessor preprocessor);
void SetLogCallback(LogCallback callback, bool anyThread);
