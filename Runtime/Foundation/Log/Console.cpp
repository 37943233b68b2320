#include "Runtime/Foundation/Log/Console.h"

#include <atomic>
#include <cstdio>
#include <string>

namespace
{
ConsolePrintHook s_PrintHook = nullptr;
std::atomic<ConsoleObserver> s_Observer{nullptr};
FILE* s_ConsoleStream = nullptr;

void Observe(ConsoleObserver observer, ConsoleLevel level, const char* format, va_list arguments)
{
    char text[1024];
    va_list measured;
    va_copy(measured, arguments);
    const int length = std::vsnprintf(text, sizeof(text), format, measured);
    va_end(measured);
    if (length < 0)
        return;
    if (static_cast<size_t>(length) < sizeof(text))
    {
        observer(level, text);
        return;
    }
    std::string longer(static_cast<size_t>(length) + 1, '\0');
    va_list again;
    va_copy(again, arguments);
    std::vsnprintf(longer.data(), longer.size(), format, again);
    va_end(again);
    observer(level, longer.c_str());
}

void PrintToConsole(ConsoleLevel level, const char* format, va_list arguments)
{
    if (const ConsoleObserver observer = s_Observer.load(std::memory_order_acquire))
        Observe(observer, level, format, arguments);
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

void SetConsoleObserver(ConsoleObserver observer)
{
    s_Observer.store(observer, std::memory_order_release);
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
