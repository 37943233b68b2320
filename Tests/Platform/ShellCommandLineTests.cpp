// The player's command line is checked before anything starts: the list of options on request,
// a stop for anything it does not know.
#include "Classes/KestoShellOptions.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
KestoCommandLineCheck Check(std::vector<const char*> arguments)
{
    arguments.insert(arguments.begin(), "kesto-player");
    return CheckKestoCommandLine(static_cast<int>(arguments.size()), arguments.data());
}
} // namespace

TEST(ShellCommandLine, EveryArgumentIsAKnownOptionOrItsValue)
{
    const struct
    {
        std::vector<const char*> arguments;
        KestoCommandLineRequest request;
        std::string problem;
    } cases[] = {
        {{}, KestoCommandLineRequest::Run, ""},
        {{"-app", "Some Folder", "-headless", "-frames", "90", "-png", "out.png", "-testcard"},
         KestoCommandLineRequest::Run,
         ""},
        {{"-screen", "320x480@2", "-input", "keys.txt", "-batchmode", "-automated"}, KestoCommandLineRequest::Run, ""},
        {{"-audiowav", "mix.wav", "-fmodprofiler", "-audiodebuglevel", "3"}, KestoCommandLineRequest::Run, ""},
        {{"-headless", "-audio-out", "mix.wav"}, KestoCommandLineRequest::Run, ""},
        // Names are compared ignoring case, as the engine reads them.
        {{"-HEADLESS", "-Frames", "3"}, KestoCommandLineRequest::Run, ""},
        {{"-h"}, KestoCommandLineRequest::Help, ""},
        {{"--help"}, KestoCommandLineRequest::Help, ""},
        {{"-headless", "-help"}, KestoCommandLineRequest::Help, ""},
        // Help wins over a mistake elsewhere on the line.
        {{"-frame", "5", "--help"}, KestoCommandLineRequest::Help, ""},
        {{"-frame", "5"}, KestoCommandLineRequest::Misuse, "unknown option \"-frame\""},
        {{"--headless"}, KestoCommandLineRequest::Misuse, "unknown option \"--headless\""},
        {{"-headless", "5"}, KestoCommandLineRequest::Misuse, "unexpected argument \"5\""},
        {{"-frames"}, KestoCommandLineRequest::Misuse, "-frames needs N"},
        // A value of the wrong form ends the run as an unknown option does.
        {{"-headless", "-frames", "ten"}, KestoCommandLineRequest::Misuse, "-frames needs a positive number of frames, not \"ten\""},
        {{"-frames", "0"}, KestoCommandLineRequest::Misuse, "-frames needs a positive number of frames, not \"0\""},
        {{"-frames", "12x"}, KestoCommandLineRequest::Misuse, "-frames needs a positive number of frames, not \"12x\""},
        {{"-frametime", "2"}, KestoCommandLineRequest::Misuse, "-frametime needs a number of seconds above 0 and at most 1, not \"2\""},
        {{"-seed", "4294967295", "-frametime", "0.05"}, KestoCommandLineRequest::Run, ""},
        {{"-seed", "-1"}, KestoCommandLineRequest::Misuse, "-seed needs a whole number from 0 to 4294967295, not \"-1\""},
        {{"-seed", "4294967296"}, KestoCommandLineRequest::Misuse, "-seed needs a whole number from 0 to 4294967295, not \"4294967296\""},
        {{"-antialiasing", "16"}, KestoCommandLineRequest::Misuse, "-antialiasing needs a sample count from 0 to 8, not \"16\""},
        {{"-screen", "wide"}, KestoCommandLineRequest::Misuse, "-screen needs WIDTHxHEIGHT or WIDTHxHEIGHT@SCALE, not \"wide\""},
        {{"-resolution", "320x480@2"}, KestoCommandLineRequest::Misuse, "-resolution needs WIDTHxHEIGHT, not \"320x480@2\""},
        {{"-renderingpath", "fast"}, KestoCommandLineRequest::Misuse, "-renderingpath needs vertexlit, forward or deferred, not \"fast\""},
        {{"-frametime", "0.02", "-antialiasing", "4", "-resolution", "160x240", "-renderingpath", "deferred", "-supersize", "2"},
         KestoCommandLineRequest::Run, ""},
        {{"-frames", "-headless"}, KestoCommandLineRequest::Misuse, "-frames needs N"},
        {{"-png", "a.png", "b.png"}, KestoCommandLineRequest::Misuse, "unexpected argument \"b.png\""},
        // The first mistake is the one reported.
        {{"-x", "-y"}, KestoCommandLineRequest::Misuse, "unknown option \"-x\""},
        {{""}, KestoCommandLineRequest::Misuse, "unexpected argument \"\""},
    };
    for (const auto& entry : cases)
    {
        std::string line;
        for (const char* argument : entry.arguments)
            line += std::string(" ") + argument;
        SCOPED_TRACE(line);
        const KestoCommandLineCheck check = Check(entry.arguments);
        EXPECT_EQ(check.request, entry.request);
        EXPECT_EQ(check.problem, entry.problem);
    }
}

TEST(ShellCommandLine, UsageListsEveryOptionOnALineOfItsOwn)
{
    const std::string usage = KestoShellUsage();
    for (const char* option : {"-headless", "-frames N", "-app <folder>", "-screen WxH[@scale]", "-png <file>",
                               "-testcard", "-input <file>", "-batchmode", "-automated", "-audiowav <file>", "-audio-out <file>",
                               "-audiodebuglevel N", "-fmodprofiler", "-h, --help"})
        EXPECT_NE(usage.find("\n  " + std::string(option) + " "), std::string::npos) << option << "\n" << usage;
}
