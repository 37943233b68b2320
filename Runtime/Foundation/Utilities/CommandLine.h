#pragma once

#include <string>
#include <vector>

// The process's command line as the application shell hands it over (kept as a copy), and the
// two flags the engine reads from it. Options are arguments of a dash and a name; the name
// is compared ignoring ASCII case.

void ParseCommandLine(int argc, const char** argv);

// Whether the argument names an option: a dash, then not a digit or a point (a negative number
// is a value).
bool IsCommandLineOption(const char* argument);

bool HasCommandLineFlag(const char* name);
// The arguments after the first "-name" up to the next option.
std::vector<std::string> GetCommandLineValues(const char* name);
// The first of those values, or an empty string.
std::string GetCommandLineValue(const char* name);

int GetArgc();
const char** GetArgv();
// Both at once, as ParseCommandLine kept them.
void GetCommandLineArguments(int& argc, const char**& argv);

bool IsBatchmode();
bool IsAutomated();
// True unless running in batch mode or automated.
bool IsInteractiveSession();
