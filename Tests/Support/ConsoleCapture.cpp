#include "Tests/Support/ConsoleCapture.h"

#include "Runtime/Foundation/Log/FormatString.h"

#include <mutex>

namespace
{
ConsoleCapture* s_ActiveCapture = nullptr;
std::mutex s_CaptureMutex;
}

ConsoleCapture::ConsoleCapture(int hookResult)
    : m_HookResult(hookResult)
{
    std::lock_guard<std::mutex> lock(s_CaptureMutex);
    s_ActiveCapture = this;
    SetConsolePrintHook(Hook);
}

ConsoleCapture::~ConsoleCapture()
{
    std::lock_guard<std::mutex> lock(s_CaptureMutex);
    SetConsolePrintHook(nullptr);
    s_ActiveCapture = nullptr;
}

std::string ConsoleCapture::Text() const
{
    std::string text;
    for (const Print& print : m_Prints)
        text += print.text;
    return text;
}

int ConsoleCapture::Hook(ConsoleLevel level, const char* format, va_list arguments)
{
    std::lock_guard<std::mutex> lock(s_CaptureMutex);
    if (s_ActiveCapture == nullptr)
        return 1;
    s_ActiveCapture->m_Prints.push_back({level, FormatStringV(format, arguments)});
    return s_ActiveCapture->m_HookResult;
}
