#include "Tests/Sample/BuiltGameRun.h"

#include "Classes/KestoAppController.h"
#include "Classes/KestoEngineInterface.h"
#include "Classes/KestoLastFrameCapture.h"
#include "Classes/KestoShell.h"
#include "Classes/KestoShellOptions.h"
#include "Kits/Host/HostApplication.h"
#include "Kits/Host/HostDevice.h"
#include "Kits/Host/HostDisplayLink.h"
#include "Kits/Host/HostFolders.h"
#include "Kits/Host/HostNotificationCenter.h"
#include "Kits/Host/HostProcessExit.h"
#include "Kits/Host/HostRunLoop.h"
#include "Runtime/Foundation/Log/Console.h"
#include "Runtime/Gfx/GLES/AppShellGLES.h"
#include "Runtime/Player/LevelActivation.h"
#include "Tests/Sample/SampleApplicationData.h"
#include "Tests/Support/ConsoleCapture.h"
#include "Tests/Support/TemporaryDirectory.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>

namespace
{
// A script's Application.Quit ends the process inside the frame, as the player does: the console
// is written on that way out too.
const ConsoleCapture* g_RunConsole = nullptr;
std::string g_RunConsoleFile;

void WriteConsoleThenExit(int status)
{
    if (g_RunConsole != nullptr)
        std::ofstream(g_RunConsoleFile) << g_RunConsole->Text();
    ExitRemovingTemporaryDirectories(status);
}
} // namespace

void RunPlayerInThisProcess(const std::vector<std::string>& playerArguments, const std::string& consoleFile,
                            const InProcessPlayerRun& run)
{
    if (run.ownUserData)
    {
        const std::string userData = consoleFile + ".user";
        std::filesystem::remove_all(userData);
        std::filesystem::create_directories(userData + "/Documents");
        SetHostUserDataFolder(userData);
        if (!run.savedPrefs.empty())
            std::ofstream(userData + "/Documents/PlayerPrefs.txt") << run.savedPrefs;
    }
    // The game's quality tier follows the graphics memory, which a device left undescribed
    // estimates from the host's memory: runs pin a "Very High" device, so that a frame, a log and
    // the classification client's cap are the same on every machine; a run's own -graphicsmemory
    // (or a description the test set) still decides.
    if (HostCurrentDevice().graphicsMemoryMB == 0)
    {
        HostDeviceDescription device = HostCurrentDevice();
        device.graphicsMemoryMB = kRunGraphicsMemoryMB;
        SetHostDeviceDescription(device);
    }
    std::vector<const char*> argv = {"kesto-player"};
    for (const std::string& argument : playerArguments)
        argv.push_back(argument.c_str());
    ConsoleCapture console;
    g_RunConsole = &console;
    g_RunConsoleFile = consoleFile;
    SetHostExitFunction(&WriteConsoleThenExit);
    SetKestoPlayerInterface(MakeKestoEnginePlayerInterface());
    UpdateKestoOSVersionFlags();
    if (!GetKestoPlayerInterface().engineEntry(static_cast<int>(argv.size()), argv.data()))
        ExitRemovingTemporaryDirectories(2);
    StartSampleScriptRuntime();
    KestoShellOptions options = ReadKestoShellOptions();
    options.windowWidth = HostCurrentDevice().screenWidth;
    options.windowHeight = HostCurrentDevice().screenHeight;
    SetHostSurfaceWantsWindow(run.windowed);
    SetHostSurfaceSize(options.windowWidth, options.windowHeight);
    if (!options.framePNGPath.empty())
        KestoSaveLastFrameAtExit(options.framePNGPath);
    HostManualClock clock;
    HostRunLoop loop(clock);
    HostNotificationCenter center;
    HostApplication hostApplication(loop, center);
    hostApplication.SetWindowed(run.windowed);
    std::unique_ptr<KestoAppController> controller =
        run.makeController != nullptr ? run.makeController(options) : std::make_unique<KestoAppController>(options);
    SetPlayerLoopObserver(run.observer);
    hostApplication.Run(*controller);
    const bool frameSaved = KestoSaveLastFrameIfAsked();
    const int scriptStatus = controller->GetScriptExitStatus();
    if (run.afterRun != nullptr)
        run.afterRun();
    std::ofstream(consoleFile) << console.Text();
    if (scriptStatus != 0)
        ExitRemovingTemporaryDirectories(scriptStatus);
    ExitRemovingTemporaryDirectories(frameSaved ? 0 : 3);
}

std::vector<std::string> ConsoleLines(const std::string& consoleFile)
{
    std::ifstream input(consoleFile);
    std::vector<std::string> lines;
    for (std::string line; std::getline(input, line);)
        lines.push_back(line);
    return lines;
}

bool AnyLineHolds(const std::vector<std::string>& lines, const std::string& text)
{
    for (const std::string& line : lines)
        if (line.find(text) != std::string::npos)
            return true;
    return false;
}

std::string BuiltGameForRuns(const char* variable, const std::string& folder, const char* sources)
{
    const char* parent = std::getenv(variable);
    const std::string application = std::string(parent != nullptr ? parent : folder.c_str()) + "/Game";
    if (parent != nullptr)
        return application;
    const std::string command = std::string("\"") + KESTO_CONTENT_PROGRAM + "\" build \"" + KESTO_SOURCE_DIR + "/" +
                                sources + "\" \"" + application + "\" > /dev/null 2>&1";
    if (std::system(command.c_str()) != 0)
        return std::string();
    setenv(variable, folder.c_str(), 1);
    return application;
}

std::string BuildEditedGame(const std::string& folder, const std::function<void(const std::string& sources)>& edit)
{
    const std::string sources = folder + "/Data";
    std::filesystem::copy(KESTO_SOURCE_DIR "/Data", sources, std::filesystem::copy_options::recursive);
    edit(sources);
    const std::string application = folder + "/Game";
    const std::string command = std::string("\"") + KESTO_CONTENT_PROGRAM + "\" build \"" + sources + "\" \"" +
                                application + "\" > /dev/null 2>&1";
    if (std::system(command.c_str()) != 0)
    {
        ADD_FAILURE() << command;
        return std::string();
    }
    return application;
}

void EditSceneText(const std::string& sources, const std::string& scene,
                   const std::vector<std::pair<std::string, std::string>>& edits)
{
    const std::string path = sources + "/Scenes/" + scene;
    std::ifstream input(path);
    std::string text((std::istreambuf_iterator<char>(input)), std::istreambuf_iterator<char>());
    for (const auto& [from, to] : edits)
    {
        const size_t at = text.find(from);
        EXPECT_NE(at, std::string::npos) << scene << ": " << from;
        if (at != std::string::npos)
            text.replace(at, from.size(), to);
    }
    std::ofstream(path) << text;
}

bool NoteFrameAndScene(PlayerLoopStep step, int& frame, std::string& scene)
{
    if (step != PlayerLoopStep::TimeUpdate)
        return false;
    ++frame;
    const std::string loaded = GetLoadedLevelName();
    if (loaded != scene)
        ConsolePrintf("Scene %s from frame %d\n", loaded.c_str(), frame);
    scene = loaded;
    return true;
}

int FrameOfScene(const std::vector<std::string>& lines, const std::string& scene)
{
    const std::string prefix = "Scene " + scene + " from frame ";
    for (const std::string& line : lines)
        if (line.rfind(prefix, 0) == 0)
            return std::atoi(line.c_str() + prefix.size());
    return -1;
}

std::string SavedPrefs(const std::string& consoleFile)
{
    std::error_code error;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(consoleFile + ".user", error))
        if (entry.path().filename() == "PlayerPrefs.txt")
        {
            std::ifstream input(entry.path());
            std::stringstream text;
            text << input.rdbuf();
            return text.str();
        }
    return std::string();
}
