#pragma once

#include "Runtime/Foundation/Log/Console.h"

#include <string>
#include <vector>

// Records every console print while it lives, by installing a print hook that answers
// the given result (0: the text stops there; non-zero: it also goes to standard output).
class ConsoleCapture
{
public:
    struct Print
    {
        ConsoleLevel level;
        std::string text;
    };

    explicit ConsoleCapture(int hookResult = 0);
    ~ConsoleCapture();
    ConsoleCapture(const ConsoleCapture&) = delete;
    ConsoleCapture& operator=(const ConsoleCapture&) = delete;

    const std::vector<Print>& Prints() const { return m_Prints; }
    // Every print joined.
    std::string Text() const;
    bool Contains(const std::string& text) const { return Text().find(text) != std::string::npos; }

private:
    static int Hook(ConsoleLevel level, const char* format, va_list arguments);

    std::vector<Print> m_Prints;
    int m_HookResult;
};
