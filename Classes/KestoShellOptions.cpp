#include "Classes/KestoShellOptions.h"

#include "Kits/Host/HostDevice.h"
#include "Kits/Host/HostFolders.h"
#include "Platform/iOS/iPhoneInfo.h"
#include "Runtime/Foundation/Log/FormatString.h"
#include "Runtime/Foundation/Log/LogSink.h"
#include "Runtime/Foundation/Utilities/CommandLine.h"

#include <charconv>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace
{
void Warn(const std::string& message)
{
    ReportLogMessage(message.c_str(), 0, "", 0, kLogModeWarningNoStackTrace, 0);
}
}

KestoShellOptions ReadKestoShellOptions()
{
    KestoShellOptions options;
    options.headless = HasCommandLineFlag("headless");
    options.testCard = HasCommandLineFlag("testcard");

    if (HasCommandLineFlag("frames"))
    {
        const std::string text = GetCommandLineValue("frames");
        int frames = 0;
        const std::from_chars_result parsed = std::from_chars(text.data(), text.data() + text.size(), frames);
        if (parsed.ec == std::errc() && parsed.ptr == text.data() + text.size() && frames > 0)
            options.frames = frames;
        else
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
    if (HasCommandLineFlag("input"))
    {
        const std::string path = GetCommandLineValue("input");
        std::string error;
        if (path.empty())
            Warn("-input needs the file of scripted input");
        else if (!LoadKestoInputScript(path, options.inputScript, error))
            ReportLogMessage(("-input: " + error).c_str(), 0, "", 0, kLogModeError | kLogModeNoStackTrace, 0);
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
