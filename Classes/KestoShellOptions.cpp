#include "Classes/KestoShellOptions.h"

#include "Kits/Host/HostDevice.h"
#include "Kits/Host/HostFolders.h"
#include "Platform/iOS/iPhoneInfo.h"
#include "Runtime/Foundation/Log/FormatString.h"
#include "Runtime/Foundation/Log/LogSink.h"
#include "Runtime/Foundation/Utilities/CommandLine.h"
#include "Runtime/Foundation/Utilities/StringUtility.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>

namespace
{
void Warn(const std::string& message)
{
    ReportLogMessage(message.c_str(), 0, "", 0, kLogModeWarningNoStackTrace, 0);
}

// Whole-text number checks for the options' values.
template <class Number>
bool ParseWhole(std::string_view text, Number& value)
{
    const std::from_chars_result result = std::from_chars(text.data(), text.data() + text.size(), value);
    return result.ec == std::errc() && result.ptr == text.data() + text.size();
}

// Leaves value alone unless the whole text is a number above 0.
bool ParsePositive(std::string_view text, int& value)
{
    int parsed = 0;
    if (!ParseWhole(text, parsed) || parsed <= 0)
        return false;
    value = parsed;
    return true;
}

bool IsPositiveCount(std::string_view text)
{
    int value = 0;
    return ParsePositive(text, value);
}

bool IsSampleCount(std::string_view text)
{
    int value = -1;
    return ParseWhole(text, value) && value >= 0 && value <= 8;
}

bool IsFrameTime(std::string_view text)
{
    double value = 0.0;
    return ParseWhole(text, value) && value > 0.0 && value <= 1.0;
}

bool IsWholeNumber(std::string_view text)
{
    int value = 0;
    return ParseWhole(text, value);
}

bool IsScreen(std::string_view text)
{
    HostDeviceDescription parsed;
    return HostParseScreenDescription(std::string(text), parsed);
}

bool IsSizeWithoutScale(std::string_view text)
{
    return text.find('@') == std::string_view::npos && IsScreen(text);
}

// Leaves port alone unless the whole text is a UDP port, 0 to 65535.
bool ParsePort(std::string_view text, int& port)
{
    int parsed = -1;
    if (!ParseWhole(text, parsed) || parsed < 0 || parsed > 65535)
        return false;
    port = parsed;
    return true;
}

bool IsPort(std::string_view text)
{
    int port = 0;
    return ParsePort(text, port);
}

// ADDRESS:PORT, the port from 1 (a server is reached at a port of its own).
// "ADDRESS:PORT" with a port from 1 up, split in two.
bool SplitAddressAndPort(std::string_view text, std::string& host, int& port)
{
    const size_t colon = text.rfind(':');
    if (colon == std::string_view::npos || colon == 0 || !ParsePort(text.substr(colon + 1), port) || port <= 0)
        return false;
    host = std::string(text.substr(0, colon));
    return true;
}

bool IsAddressAndPort(std::string_view text)
{
    std::string host;
    int port = 0;
    return SplitAddressAndPort(text, host, port);
}

// "TYPE:NAME", both not empty.
bool IsGameTypeAndName(std::string_view text)
{
    const size_t colon = text.find(':');
    return colon != std::string_view::npos && colon > 0 && colon + 1 < text.size();
}

bool IsRenderingPath(std::string_view text)
{
    return text == "vertexlit" || text == "forward" || text == "deferred";
}

// Three finite numbers separated by commas, nothing else.
std::optional<Vector3f> ParsePoint(std::string_view text)
{
    float values[3] = {0.0f, 0.0f, 0.0f};
    const char* cursor = text.data();
    const char* end = text.data() + text.size();
    for (int i = 0; i < 3; ++i)
    {
        if (i > 0 && (cursor == end || *cursor++ != ','))
            return std::nullopt;
        const std::from_chars_result parsed = std::from_chars(cursor, end, values[i]);
        if (parsed.ec != std::errc() || !std::isfinite(values[i]))
            return std::nullopt;
        cursor = parsed.ptr;
    }
    if (cursor != end)
        return std::nullopt;
    return Vector3f(values[0], values[1], values[2]);
}

bool IsPoint(std::string_view text)
{
    return ParsePoint(text).has_value();
}

struct ShellOption
{
    const char* name;
    // What follows the option in the usage; null when it takes no value.
    const char* value;
    const char* help;
    // For a value of a fixed form: what it must be, and its check. A run whose value does not
    // pass ends before anything starts, as one with an unknown option does: a headless run with
    // an unread frame count would never end.
    const char* needs = nullptr;
    bool (*accepts)(std::string_view) = nullptr;
};

// Every option the shell or the engine reads from the command line.
constexpr ShellOption kShellOptions[] = {
    {"headless", nullptr, "run without a window even when a display exists"},
    {"frames", "N", "quit after N display-link frames (otherwise run until told to quit)", "a positive number of frames", &IsPositiveCount},
    {"app", "<folder>", "the application folder, which holds Data (default: the program's folder)"},
    {"screen", "WxH[@scale]", "the device's screen size in pixels and its scale", "WIDTHxHEIGHT or WIDTHxHEIGHT@SCALE", &IsScreen},
    {"graphicsmemory", "MB", "the device's graphics memory in megabytes (the game's quality tier follows it)", "a positive number of megabytes", &IsPositiveCount},
    {"png", "<file>", "save the last presented frame as a PNG file at the end"},
    {"testcard", nullptr, "draw a fixed test pattern under every frame"},
    {"resolution", "WxH", "render at this size and scale the frame to the screen", "WIDTHxHEIGHT", &IsSizeWithoutScale},
    {"antialiasing", "N", "multisample the frame with N samples (0, 2 or 4)", "a sample count from 0 to 8", &IsSampleCount},
    {"display", "WxH", "connect an external screen of that many pixels (scripts reach it through Display)", "WIDTHxHEIGHT", &IsSizeWithoutScale},
    {"sampleframe", nullptr, "draw the sample frame (a lit cube, a quad and a line of text) at the render step"},
    {"camera", nullptr, "run the first camera (a synthetic one) and show its picture in the lower left quarter"},
    {"gles2", nullptr, "refuse OpenGL ES 3 contexts, as a device without them would"},
    {"frametime", "S", "advance game time by S seconds per frame (a pinned clock: frames drawn alike on every run)", "a number of seconds above 0 and at most 1", &IsFrameTime},
    {"framestats", nullptr, "print the draw calls, triangles and vertices of every presented frame"},
    {"scenes", nullptr, "print each scene as it comes to show (\"Scene <name> from frame <N>\")"},
    {"renderingpath", "vertexlit|forward|deferred", "the rendering path of cameras that follow the player setting", "vertexlit, forward or deferred", &IsRenderingPath},
    {"metal", nullptr, "draw through the Metal device (its recording layer) instead of OpenGL ES"},
    {"screenshot", "<file>", "save a screenshot of a presented frame as a PNG file"},
    {"screenshotframe", "N", "the display-link frame whose present the screenshot takes (default 1)", "a positive frame number", &IsPositiveCount},
    {"supersize", "N", "the screenshot at N times the screen's width and height, rendered N x N times", "a positive factor", &IsPositiveCount},
    {"navgoal", "X,Y,Z", "send every navigation agent of the first scene to this point", "a point X,Y,Z of three numbers", &IsPoint},
    {"input", "<file>", "scripted input: <frame> key|touch|tap ..., wait scene|log ... (status 4 if unmet)"},
    {"server", "PORT", "serve legacy multiplayer on the UDP port (0: any free one, named in the log)", "a port from 0 to 65535", &IsPort},
    {"connect", "ADDRESS:PORT", "join a legacy multiplayer server as a client", "ADDRESS:PORT with a port from 1 to 65535", &IsAddressAndPort},
    {"master-server", "ADDRESS:PORT", "the master server that lists game servers", "ADDRESS:PORT with a port from 1 to 65535", &IsAddressAndPort},
    {"register-host", "TYPE:NAME", "list this server with the master server under the game type and name", "GAMETYPE:GAMENAME", &IsGameTypeAndName},
    {"query-hosts", "TYPE", "ask the master server for the servers of the game type"},
    {"batchmode", nullptr, "a run without a user at the screen (no hardware-statistics report)"},
    {"automated", nullptr, "a run driven by a test harness (as -batchmode)"},
    {"audiowav", "<file>", "write the sound mix to a WAV file instead of the sound device"},
    {"audio-out", "<file>", "write the sound mix to a WAV file, 1/60 s of sound per frame (the -frametime when given)"},
    {"audiodebuglevel", "N", "the audio kit's debug level", "a whole number", &IsWholeNumber},
    {"fmodprofiler", nullptr, "start the sound system with its profiler flag"},
};

bool AsksForHelp(const char* argument)
{
    return StrICmp(argument, "-h") == 0 || StrICmp(argument, "-help") == 0 || StrICmp(argument, "--help") == 0;
}

const ShellOption* FindShellOption(const char* argument)
{
    if (argument[0] != '-')
        return nullptr;
    for (const ShellOption& option : kShellOptions)
        if (StrICmp(argument + 1, option.name) == 0)
            return &option;
    return nullptr;
}
}

KestoCommandLineCheck CheckKestoCommandLine(int argc, const char* const* argv)
{
    KestoCommandLineCheck check;
    for (int i = 1; i < argc; ++i)
    {
        const char* argument = argv[i] != nullptr ? argv[i] : "";
        if (AsksForHelp(argument))
        {
            check.request = KestoCommandLineRequest::Help;
            check.problem.clear();
            return check;
        }
        if (check.request == KestoCommandLineRequest::Misuse)
            continue;
        const ShellOption* option = FindShellOption(argument);
        if (option == nullptr)
        {
            check.request = KestoCommandLineRequest::Misuse;
            check.problem = argument[0] == '-' ? FormatString("unknown option \"%s\"", argument)
                                               : FormatString("unexpected argument \"%s\"", argument);
            continue;
        }
        if (option->value == nullptr)
            continue;
        if (i + 1 < argc && argv[i + 1] != nullptr && !IsCommandLineOption(argv[i + 1]))
        {
            ++i;
            if (option->accepts != nullptr && !option->accepts(argv[i]))
            {
                check.request = KestoCommandLineRequest::Misuse;
                check.problem = FormatString("-%s needs %s, not \"%s\"", option->name, option->needs, argv[i]);
            }
        }
        else
        {
            check.request = KestoCommandLineRequest::Misuse;
            check.problem = FormatString("-%s needs %s", option->name, option->value);
        }
    }
    return check;
}

std::string KestoShellUsage()
{
    std::string usage = "usage: kesto-player [options]\noptions:\n";
    for (const ShellOption& option : kShellOptions)
    {
        const std::string name = option.value != nullptr ? FormatString("-%s %s", option.name, option.value)
                                                         : FormatString("-%s", option.name);
        usage += FormatString("  %-22s %s\n", name.c_str(), option.help);
    }
    usage += FormatString("  %-22s %s\n", "-h, --help", "print these options and exit");
    return usage;
}

KestoShellOptions ReadKestoShellOptions()
{
    KestoShellOptions options;
    options.headless = HasCommandLineFlag("headless");
    options.testCard = HasCommandLineFlag("testcard");
    options.sampleFrame = HasCommandLineFlag("sampleframe");
    options.cameraPreview = HasCommandLineFlag("camera");
    options.refuseGLES3 = HasCommandLineFlag("gles2");
    options.metal = HasCommandLineFlag("metal");
    options.frameStats = HasCommandLineFlag("framestats");
    options.printScenes = HasCommandLineFlag("scenes");

    if (HasCommandLineFlag("frames"))
    {
        const std::string text = GetCommandLineValue("frames");
        if (!ParsePositive(text, options.frames))
            Warn(FormatString("-frames needs a positive number of frames, not \"%s\"", text.c_str()));
    }

    if (HasCommandLineFlag("app"))
    {
        const std::string folder = GetCommandLineValue("app");
        if (folder.empty())
            Warn("-app needs the application folder");
        else
        {
            // The engine's file paths are absolute: a relative folder is taken from the folder
            // the player was started in.
            std::error_code error;
            const std::filesystem::path absolute = std::filesystem::absolute(folder, error);
            SetHostApplicationFolder(error ? folder : absolute.lexically_normal().string());
        }
    }

    if (HasCommandLineFlag("screen"))
    {
        const std::string text = GetCommandLineValue("screen");
        HostDeviceDescription device = HostCurrentDevice();
        if (HostParseScreenDescription(text, device))
        {
            SetHostDeviceDescription(device);
            ForgetDeviceInfoCaches();
            options.windowWidth = device.screenWidth;
            options.windowHeight = device.screenHeight;
        }
        else
            Warn(FormatString("-screen needs WIDTHxHEIGHT or WIDTHxHEIGHT@SCALE, not \"%s\"", text.c_str()));
    }
    if (HasCommandLineFlag("graphicsmemory"))
    {
        const std::string text = GetCommandLineValue("graphicsmemory");
        HostDeviceDescription device = HostCurrentDevice();
        if (ParsePositive(text, device.graphicsMemoryMB))
            SetHostDeviceDescription(device);
        else
            Warn(FormatString("-graphicsmemory needs a positive number of megabytes, not \"%s\"", text.c_str()));
    }
    if (HasCommandLineFlag("resolution"))
    {
        const std::string text = GetCommandLineValue("resolution");
        HostDeviceDescription parsed;
        if (text.find('@') == std::string::npos && HostParseScreenDescription(text, parsed))
        {
            options.renderWidth = parsed.screenWidth;
            options.renderHeight = parsed.screenHeight;
        }
        else
            Warn(FormatString("-resolution needs WIDTHxHEIGHT, not \"%s\"", text.c_str()));
    }
    if (HasCommandLineFlag("display"))
    {
        const std::string text = GetCommandLineValue("display");
        HostDeviceDescription parsed;
        if (text.find('@') == std::string::npos && HostParseScreenDescription(text, parsed))
        {
            options.externalWidth = parsed.screenWidth;
            options.externalHeight = parsed.screenHeight;
        }
        else
            Warn(FormatString("-display needs WIDTHxHEIGHT, not \"%s\"", text.c_str()));
    }
    if (HasCommandLineFlag("antialiasing"))
    {
        const std::string text = GetCommandLineValue("antialiasing");
        int samples = -1;
        const std::from_chars_result parsed = std::from_chars(text.data(), text.data() + text.size(), samples);
        if (parsed.ec == std::errc() && parsed.ptr == text.data() + text.size() && samples >= 0 && samples <= 8)
            options.antiAliasing = samples;
        else
            Warn(FormatString("-antialiasing needs a sample count from 0 to 8, not \"%s\"", text.c_str()));
    }
    if (HasCommandLineFlag("frametime"))
    {
        const std::string text = GetCommandLineValue("frametime");
        double seconds = 0.0;
        const std::from_chars_result parsed = std::from_chars(text.data(), text.data() + text.size(), seconds);
        if (parsed.ec == std::errc() && parsed.ptr == text.data() + text.size() && seconds > 0.0 && seconds <= 1.0)
            options.frameTime = seconds;
        else
            Warn(FormatString("-frametime needs a number of seconds above 0 and at most 1, not \"%s\"", text.c_str()));
    }
    if (HasCommandLineFlag("navgoal"))
    {
        const std::string text = GetCommandLineValue("navgoal");
        options.navigationGoal = ParsePoint(text);
        if (!options.navigationGoal.has_value())
            Warn(FormatString("-navgoal needs a point X,Y,Z, not \"%s\"", text.c_str()));
    }
    if (HasCommandLineFlag("renderingpath"))
    {
        const std::string text = GetCommandLineValue("renderingpath");
        if (text == "vertexlit")
            options.renderingPath = 0;
        else if (text == "forward")
            options.renderingPath = 1;
        else if (text == "deferred")
            options.renderingPath = 2;
        else
            Warn(FormatString("-renderingpath needs vertexlit, forward or deferred, not \"%s\"", text.c_str()));
    }
    if (HasCommandLineFlag("input"))
    {
        const std::string path = GetCommandLineValue("input");
        std::string error;
        if (path.empty())
            Warn("-input needs the file of scripted input");
        else if (!LoadKestoInputScript(path, options.inputScript, error))
            ReportLogMessage(("-input: " + error).c_str(), 0, "", 0, kLogModeError | kLogModeNoStackTrace, 0);
    }
    if (HasCommandLineFlag("server"))
    {
        const std::string text = GetCommandLineValue("server");
        int port = -1;
        if (ParsePort(text, port))
            options.serverPort = port;
        else
            Warn(FormatString("-server needs a port from 0 to 65535, not \"%s\"", text.c_str()));
    }
    if (HasCommandLineFlag("connect"))
    {
        const std::string text = GetCommandLineValue("connect");
        if (!SplitAddressAndPort(text, options.connectHost, options.connectPort))
            Warn(FormatString("-connect needs ADDRESS:PORT with a port from 1 to 65535, not \"%s\"", text.c_str()));
    }
    if (HasCommandLineFlag("master-server"))
    {
        const std::string text = GetCommandLineValue("master-server");
        if (!SplitAddressAndPort(text, options.masterServerHost, options.masterServerPort))
            Warn(FormatString("-master-server needs ADDRESS:PORT with a port from 1 to 65535, not \"%s\"",
                              text.c_str()));
    }
    if (HasCommandLineFlag("register-host"))
    {
        const std::string text = GetCommandLineValue("register-host");
        if (IsGameTypeAndName(text))
        {
            options.registerGameType = text.substr(0, text.find(':'));
            options.registerGameName = text.substr(text.find(':') + 1);
        }
        else
            Warn(FormatString("-register-host needs GAMETYPE:GAMENAME, not \"%s\"", text.c_str()));
    }
    if (HasCommandLineFlag("query-hosts"))
    {
        options.queryGameType = GetCommandLineValue("query-hosts");
        if (options.queryGameType.empty())
            Warn("-query-hosts needs the game type to ask the master server for");
    }
    if (HasCommandLineFlag("screenshot"))
    {
        options.screenshotPath = GetCommandLineValue("screenshot");
        if (options.screenshotPath.empty())
            Warn("-screenshot needs the file to save the screenshot in");
    }
    if (HasCommandLineFlag("screenshotframe"))
    {
        const std::string text = GetCommandLineValue("screenshotframe");
        if (!ParsePositive(text, options.screenshotFrame))
            Warn(FormatString("-screenshotframe needs a positive frame number, not \"%s\"", text.c_str()));
    }
    if (HasCommandLineFlag("supersize"))
    {
        const std::string text = GetCommandLineValue("supersize");
        if (!ParsePositive(text, options.screenshotSupersize))
            Warn(FormatString("-supersize needs a positive factor, not \"%s\"", text.c_str()));
    }
    if (HasCommandLineFlag("png"))
    {
        options.framePNGPath = GetCommandLineValue("png");
        if (options.framePNGPath.empty())
            Warn("-png needs the file to save the last frame in");
    }
    return options;
}

bool KestoShellRunsWindowed(const KestoShellOptions& options)
{
    if (options.headless)
        return false;
    const char* x11 = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    return (x11 != nullptr && *x11 != '\0') || (wayland != nullptr && *wayland != '\0');
}
