#pragma once

#include "Runtime/Mono/ScriptingBackend.h"

#include <cstdarg>
#include <cstdint>
#include <string>

// Managed exceptions raised from internal calls, and managed exceptions and stack traces
// written to the log.

// Messages are formatted into a buffer of this size and cut at one character less.
constexpr int kScriptExceptionMessageBufferSize = 5120;

// None of these return: the exception travels up to the managed caller. Script-supplied text
// goes in as an argument, never as the format.
[[noreturn]] void RaiseKestoException(const char* format, ...) __attribute__((format(printf, 1, 2)));
[[noreturn]] void RaiseNullReferenceException(const char* format, ...) __attribute__((format(printf, 1, 2)));
[[noreturn]] void RaiseArgumentException(const char* format, ...) __attribute__((format(printf, 1, 2)));
[[noreturn]] void RaiseSecurityException(const char* format, ...) __attribute__((format(printf, 1, 2)));
[[noreturn]] void RaiseNullReferenceForMissingObject();
// The message a raise would carry: the format applied, cut at 5,119 characters.
std::string FormatScriptExceptionMessage(const char* format, va_list arguments);

// Returns the pointer; raises NullReferenceException "(null)" when it is null.
template <class T>
T* CheckNotNullOrRaise(T* pointer)
{
    if (pointer == nullptr)
        RaiseNullReferenceException("(null)");
    return pointer;
}

struct ScriptExceptionRecord
{
    std::string message;
    std::string processedStackTrace;
    std::string stackTrace;
    int32_t errorNumber = 0;
    std::string file;
    int32_t line = -1;
};

// Writes the exception to the log as an exception entry (mode 0x20104) tied to the instance ID.
void LogScriptException(ScriptingException exception, int32_t instanceID);
void ExtractScriptException(ScriptingException exception, ScriptExceptionRecord& record);
void PostprocessScriptStackTrace(const std::string& stackTrace, std::string& processed);
// The log preprocessor MonoManager installs: attaches the managed stack trace to messages
// logged on the main thread.
void LogMessageStackTraceProvider(std::string& message, std::string& processedStackTrace, std::string& stackTrace,
                                  int errorNumber, std::string& file, int& line, int mode, int instanceID);
