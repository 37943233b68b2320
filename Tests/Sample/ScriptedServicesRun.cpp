#include "Tests/Sample/ScriptedServicesRun.h"

#include "Kits/Host/HostFolders.h"
#include "Kits/Services/ServiceHub.h"
#include "Runtime/Foundation/Log/Console.h"
#include "Runtime/Player/PlayerLoop.h"
#include "Tests/Sample/BuiltGameRun.h"

#include <fstream>

namespace
{
int g_Frame = 0;
size_t g_CallsSeen = 0;

bool IsServiceLine(const std::string& line, const std::string& text)
{
    return line.rfind("frame ", 0) == 0 && line.find(text) != std::string::npos;
}

void PrintServiceCallsByFrame(PlayerLoopStep step)
{
    if (step != PlayerLoopStep::TimeUpdate)
        return;
    ++g_Frame;
    const std::vector<std::string>& calls = Kits::GetServiceCallLog();
    for (; g_CallsSeen < calls.size(); ++g_CallsSeen)
        ConsolePrintf("frame %d: %s\n", g_Frame, calls[g_CallsSeen].c_str());
}
} // namespace

std::string GameBuildCommand(const std::string& folder)
{
    return std::string("\"") + KESTO_CONTENT_PROGRAM + "\" build \"" + KESTO_SOURCE_DIR + "/Data\" \"" + folder +
           "/Game\" > /dev/null 2>&1";
}

void RunGameOnUserFolder(const std::string& folder, const std::vector<std::string>& more, const std::string& consoleFile)
{
    SetHostUserDataFolder(folder + "/user");
    std::vector<std::string> arguments = {"-app", folder + "/Game", "-headless", "-frametime", "0.1"};
    arguments.insert(arguments.end(), more.begin(), more.end());
    RunPlayerInThisProcess(arguments, consoleFile, InProcessPlayerRun{&PrintServiceCallsByFrame, false});
}

std::vector<std::string> ReadConsoleLines(const std::string& path)
{
    std::ifstream input(path);
    std::vector<std::string> lines;
    for (std::string line; std::getline(input, line);)
        lines.push_back(line);
    return lines;
}

int FrameOfServiceLine(const std::vector<std::string>& lines, const std::string& text)
{
    for (const std::string& line : lines)
        if (IsServiceLine(line, text))
            return std::stoi(line.substr(6));
    return -1;
}

int CountServiceLines(const std::vector<std::string>& lines, const std::string& text)
{
    int count = 0;
    for (const std::string& line : lines)
        count += IsServiceLine(line, text) ? 1 : 0;
    return count;
}
