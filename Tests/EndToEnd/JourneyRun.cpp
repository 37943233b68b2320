#include "Tests/EndToEnd/JourneyRun.h"

#include "Kits/Services/ServiceSettings.h"
#include "Tests/EndToEnd/Journey.h"

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace EndToEnd
{
namespace
{
std::vector<std::string> LinesOf(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream stream(text);
    for (std::string line; std::getline(stream, line);)
        lines.push_back(line);
    return lines;
}

// The runs of the tests pin a "Very High" device (1024 MB of graphics memory), so that frames and
// the quality tier do not follow the host's memory.
constexpr char kGraphicsMemoryMB[] = "1024";
// A bound on a run's frames that no journey reaches: a run ends through its script.
constexpr char kMostFrames[] = "2000000";
} // namespace

bool JourneyStage::Start(const std::string& folder, std::string& error)
{
    m_Application = folder + "/Game";
    const std::string command = std::string("\"") + KESTO_CONTENT_PROGRAM + "\" build \"" + KESTO_SOURCE_DIR + "/Data\" \"" +
                                m_Application + "\" > \"" + folder + "/content.log\" 2>&1";
    if (std::system(command.c_str()) != 0)
    {
        error = "the content builder could not build the game: " + TailOfFile(folder + "/content.log", 20);
        return false;
    }
    m_Options.program = KESTO_SERVICE_PROGRAM;
    m_Options.folder = folder;
    m_Options.seed = 1;
    m_Options.stateFolder = folder + "/service";
    m_Options.settingsFile = m_Application + "/" + Kits::ServiceSettings::kFileName;
    return StartService(error);
}

bool JourneyStage::StartService(std::string& error)
{
    if (!m_Service.Start(m_Options, error))
        return false;
    // Started again, the stand-in keeps its port: the game's settings still reach it.
    m_Options.port = m_Service.Port();
    const std::string settings = ReadTextFile(m_Options.settingsFile);
    Kits::ClassificationSection section = Kits::ParseServiceSettings(settings).settings.classification;
    section.requestTimeoutSeconds = 3600;
    std::string text;
    if (!Kits::WriteClassificationSettings(settings, section, text, error))
        return false;
    std::ofstream(m_Options.settingsFile) << text;
    return true;
}

bool JourneyStage::RestartService(std::string& error)
{
    m_Service.Stop(SIGTERM);
    return StartService(error);
}

bool JourneyRunResult::Logged(const std::string& text) const
{
    return LineOf(text) >= 0;
}

int JourneyRunResult::LineOf(const std::string& text, int from) const
{
    for (size_t i = static_cast<size_t>(from + 1); i < log.size(); ++i)
        if (log[i].find(text) != std::string::npos)
            return static_cast<int>(i);
    return -1;
}

std::string JourneyRunResult::Tail(int lines) const
{
    return TailOfFile(logPath, lines);
}

bool JourneyPlayer::Start(const JourneyStage& stage, const std::string& home, const std::string& name,
                          const std::string& script, const std::vector<std::string>& extra, std::string& error,
                          const JourneyShow& show)
{
    m_Ended = -1;
    std::filesystem::create_directories(home);
    const std::string scriptPath = home + "/" + name + ".txt";
    std::ofstream(scriptPath) << script;
    m_LogPath = home + "/" + name + ".log";
    m_FramePath = home + "/" + name + ".png";
    std::filesystem::remove(m_FramePath);
    std::vector<std::string> arguments = {KESTO_PLAYER_PROGRAM, "-app", stage.Application(), "-frames", kMostFrames,
                                          "-graphicsmemory", kGraphicsMemoryMB, "-seed", std::to_string(kJourneySeed),
                                          "-input", scriptPath, "-png", m_FramePath};
    if (!show.realTime)
        arguments.insert(arguments.end(), {"-frametime", std::to_string(kFrameSeconds)});
    std::vector<std::string> environment = {"KESTO_DATA_HOME=" + home};
    if (show.display.empty())
        arguments.push_back("-headless");
    else
        environment.insert(environment.end(), {"DISPLAY=" + show.display, "WAYLAND_DISPLAY=", "SDL_VIDEODRIVER=x11"});
    arguments.insert(arguments.end(), extra.begin(), extra.end());
    return m_Process.Start(arguments, WithPlayerSanitizerOptions(environment), m_LogPath, -1, error);
}

int JourneyPlayer::Poll(int timeoutMilliseconds)
{
    if (m_Ended < 0)
        m_Ended = m_Process.WaitForExit(timeoutMilliseconds);
    return m_Ended;
}

JourneyRunResult JourneyPlayer::Wait(int timeoutMilliseconds)
{
    JourneyRunResult result;
    result.status = m_Ended >= 0 ? m_Ended : m_Process.WaitForExit(timeoutMilliseconds);
    if (result.status == -1)
        m_Process.Kill();
    result.logPath = m_LogPath;
    result.log = LinesOf(ReadTextFile(m_LogPath));
    if (std::filesystem::exists(m_FramePath))
        result.lastFrame = m_FramePath;
    return result;
}

JourneyRunResult PlayJourney(const JourneyStage& stage, const std::string& home, const std::string& name,
                             const std::string& script, const std::vector<std::string>& extra)
{
    JourneyPlayer player;
    std::string error;
    if (!player.Start(stage, home, name, script, extra, error))
    {
        JourneyRunResult failed;
        failed.log = {"the player did not start: " + error};
        return failed;
    }
    return player.Wait(240000);
}
} // namespace EndToEnd
