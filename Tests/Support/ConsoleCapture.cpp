#include "Tests/Support/ConsoleCapture.h"

#include "Runtime/Foundation/Log/FormatString.h"

#include <gtest/gtest.h>

#include <cstdio>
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
    {
        std::lock_guard<std::mutex> lock(s_CaptureMutex);
        SetConsolePrintHook(nullptr);
        s_ActiveCapture = nullptr;
    }
    // What a failing test silenced is what explains its failure, above all a rare one.
    if (::testing::Test::HasFailure() && !m_Prints.empty())
        std::fprintf(stderr, "The console of the failing test:\n%s\n", Text().c_str());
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
