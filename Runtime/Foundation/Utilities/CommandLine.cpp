#include "Runtime/Foundation/Utilities/CommandLine.h"

#include "Runtime/Foundation/Utilities/StringUtility.h"

#include <cctype>

namespace
{
int s_Argc = 0;
const char** s_Argv = nullptr;
// The arguments are kept as copies: a caller's array (a test's, a tool's) may be gone by the
// time the script runtime or a later start-up step asks for it.
std::vector<std::string> s_Arguments;
std::vector<const char*> s_ArgumentPointers;
bool s_Batchmode = false;
bool s_Automated = false;

bool IsOption(const char* argument, const char* name)
{
    return argument != nullptr && argument[0] == '-' && StrICmp(argument + 1, name) == 0;
}
} // namespace

bool IsCommandLineOption(const char* argument)
{
    // A negative number ("-3", "-0.5,2,1") is a value: no option's name starts with a digit or a point.
    return argument[0] == '-' && !(std::isdigit(static_cast<unsigned char>(argument[1])) || argument[1] == '.');
}

void ParseCommandLine(int argc, const char** argv)
{
    s_Arguments.clear();
    for (int i = 0; i < argc && argv != nullptr; ++i)
        s_Arguments.emplace_back(argv[i] != nullptr ? argv[i] : "");
    s_ArgumentPointers.clear();
    for (const std::string& argument : s_Arguments)
        s_ArgumentPointers.push_back(argument.c_str());
    s_ArgumentPointers.push_back(nullptr);
    s_Argc = static_cast<int>(s_Arguments.size());
    s_Argv = s_ArgumentPointers.data();
    s_Batchmode = HasCommandLineFlag("batchmode");
    s_Automated = HasCommandLineFlag("automated");
}

bool HasCommandLineFlag(const char* name)
{
    for (int i = 0; i < s_Argc; ++i)
    {
        if (IsOption(s_Argv[i], name))
            return true;
    }
    return false;
}

std::vector<std::string> GetCommandLineValues(const char* name)
{
    std::vector<std::string> values;
    bool collecting = false;
    for (int i = 0; i < s_Argc; ++i)
    {
        const char* argument = s_Argv[i];
        if (argument == nullptr)
            continue;
        if (collecting)
        {
            if (IsCommandLineOption(argument))
                break;
            values.emplace_back(argument);
        }
        else if (IsOption(argument, name))
            collecting = true;
    }
    return values;
}

std::string GetCommandLineValue(const char* name)
{
    std::vector<std::string> values = GetCommandLineValues(name);
    return values.empty() ? std::string() : std::move(values.front());
}

int GetArgc()
{
    return s_Argc;
}

const char** GetArgv()
{
    return s_Argv;
}

void GetCommandLineArguments(int& argc, const char**& argv)
{
    argc = s_Argc;
    argv = s_Argv;
}

bool IsBatchmode()
{
    return s_Batchmode;
}

bool IsAutomated()
{
    return s_Automated;
}

bool IsInteractiveSession()
{
    return !s_Batchmode && !s_Automated;
}
