#pragma once

#include <set>
#include <string>

// The ordered set of errors a shader collected while its programs were made.
struct ShaderErrorEntry
{
    std::string message;
    int line = -1;
    bool warning = false;
    int platform = 0;

    bool operator<(const ShaderErrorEntry& other) const
    {
        if (message != other.message)
            return message < other.message;
        return line < other.line;
    }
};

using ShaderErrors = std::set<ShaderErrorEntry>;

inline void AddProgramError(ShaderErrors& errors, const std::string& message, int line, bool warning, int platform)
{
    errors.insert(ShaderErrorEntry{message, line, warning, platform});
}
