#pragma once
// What the runs of the built game with scripted services share: the game built from the sources
// into `<folder>/Game`, runs on the save and preferences of `<folder>/user` (so that a second run
// sees what the first left) with every frame printing the services' calls and answers of the
// frame before as "frame <n>: <line>", and the readers of the console file such a run writes.
#include <string>
#include <vector>

// The shell command that builds the game's folder at `<folder>/Game`, its output silenced.
std::string GameBuildCommand(const std::string& folder);

// Headless at 0.1 s a frame, with `more` arguments; ends the process (see BuiltGameRun.h).
[[noreturn]] void RunGameOnUserFolder(const std::string& folder, const std::vector<std::string>& more,
                                      const std::string& consoleFile);

std::vector<std::string> ReadConsoleLines(const std::string& path);
// The frame of the first printed call or answer that holds `text`, or -1.
int FrameOfServiceLine(const std::vector<std::string>& lines, const std::string& text);
// How many printed calls and answers hold `text`.
int CountServiceLines(const std::vector<std::string>& lines, const std::string& text);
