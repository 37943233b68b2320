#include "Runtime/Foundation/Log/Console.h"

#include <cstdio>
#include <string>

namespace
{
ConsolePrintHook s_PrintHook = nullptr;
FILE* s_ConsoleStream = nullptr;

void PrintToConsole(ConsoleLevel level, const char* format, va_list arguments)
{
    if (s_PrintHook != nullptr)
    {
        va_list hookArguments;
        va_copy(hookArguments, arguments);
        const int result = s_PrintHook(level, format, hookArguments);
        va_end(hookArguments);
        if (result == 0)
            return;
    }
    if (s_ConsoleStream == nullptr)
        s_ConsoleStream = stdout;
    if (s_ConsoleStream == nullptr)
        return;
    std::vfprintf(s_ConsoleStream, format, arguments);
    std::fflush(s_ConsoleStream);
}

bool IsLineBreak(char c)
{
    return c == '\n' || c == '\r';
}
}

void SetConsolePrintHook(ConsolePrintHook hook)
{
    s_PrintHook = hook;
}

bool IsConsolePrintHookInstalled()
{
    return s_PrintHook != nullptr;
}

void ConsoleVPrintf(ConsoleLevel level, const char* format, va_list arguments)
{
    PrintToConsole(level, format, arguments);
}

void ConsolePrintf(const char* format, ...)
{
    va_list arguments;
    va_start(arguments, format);
    PrintToConsole(ConsoleLevel::Plain, format, arguments);
    va_end(arguments);
}

void ConsolePrintfError(const char* format, ...)
{
    va_list arguments;
    va_start(arguments, format);
    PrintToConsole(ConsoleLevel::Error, format, arguments);
    va_end(arguments);
}

void ConsolePrintfAssert(const char* format, ...)
{
    va_list arguments;
    va_start(arguments, format);
    PrintToConsole(ConsoleLevel::Assert, format, arguments);
    va_end(arguments);
}

void ConsolePrintfWarning(const char* format, ...)
{
    va_list arguments;
    va_start(arguments, format);
    PrintToConsole(ConsoleLevel::Warning, format, arguments);
    va_end(arguments);
}

void ConsolePrintfLog(const char* format, ...)
{
    va_list arguments;
    va_start(arguments, format);
    PrintToConsole(ConsoleLevel::Log, format, arguments);
    va_end(arguments);
}

void ConsolePrintLongText(const char* text, int maxLineLength)
{
    if (text == nullptr)
        return;
    const size_t limit = maxLineLength < 0 ? 1023 : static_cast<size_t>(maxLineLength);
    if (limit == 0)
        return;
    const char* cursor = text;
    while (IsLineBreak(*cursor))
        ++cursor;
    std::string line;
    while (*cursor != '\0')
    {
        const char* end = cursor;
        while (*end != '\0' && !IsLineBreak(*end) && static_cast<size_t>(end - cursor) < limit)
            ++end;
        line.assign(cursor, end);
        ConsolePrintf("%s\n", line.c_str());
        cursor = end;
        if (IsLineBreak(*cursor))
        {
            while (IsLineBreak(*cursor))
                ++cursor;
        }
    }
}
