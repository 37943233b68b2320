#include "Runtime/Shaders/ShaderKeywords.h"

#include "Runtime/Foundation/Log/FormatString.h"
#include "Runtime/Foundation/Log/LogSink.h"

#include <vector>

namespace
{
std::vector<std::string>& KeywordNames()
{
    static std::vector<std::string>* names =
        new std::vector<std::string>{"SPOT", "DIRECTIONAL", "DIRECTIONAL_COOKIE", "POINT", "POINT_COOKIE"};
    return *names;
}
} // namespace

int FindShaderKeyword(const std::string& name)
{
    const std::vector<std::string>& names = KeywordNames();
    for (size_t i = 0; i < names.size(); ++i)
        if (names[i] == name)
            return static_cast<int>(i);
    return -1;
}

int FindOrAddShaderKeyword(const std::string& name)
{
    if (name.empty())
        return -1;
    const int found = FindShaderKeyword(name);
    if (found != -1)
        return found;
    std::vector<std::string>& names = KeywordNames();
    if (names.size() >= static_cast<size_t>(kMaxShaderKeywords))
    {
        ReportLogMessage(FormatString("Maximum number (%d) of shader keywords exceeded, keyword %s will be ignored.",
                                      kMaxShaderKeywords, name.c_str())
                             .c_str(),
                         0, __FILE__, __LINE__, kLogModeError, 0);
        return -1;
    }
    names.push_back(name);
    return static_cast<int>(names.size() - 1);
}

const std::string& GetShaderKeywordName(int index)
{
    static const std::string s_Empty;
    const std::vector<std::string>& names = KeywordNames();
    return index >= 0 && index < static_cast<int>(names.size()) ? names[index] : s_Empty;
}

int GetShaderKeywordCount()
{
    return static_cast<int>(KeywordNames().size());
}

ShaderKeywordSet& GetGlobalShaderKeywords()
{
    static ShaderKeywordSet global;
    return global;
}

ShaderKeywordSet ParseShaderKeywords(const std::string& names)
{
    ShaderKeywordSet set;
    size_t start = 0;
    while (start < names.size())
    {
        size_t end = names.find(' ', start);
        if (end == std::string::npos)
            end = names.size();
        if (end > start)
            set.Enable(FindOrAddShaderKeyword(names.substr(start, end - start)));
        start = end + 1;
    }
    return set;
}

std::string ShaderKeywordsToString(const ShaderKeywordSet& set)
{
    std::string text;
    for (int i = 0; i < kMaxShaderKeywords; ++i)
    {
        if (!set.IsEnabled(i))
            continue;
        if (!text.empty())
            text += ' ';
        text += GetShaderKeywordName(i);
    }
    return text;
}
