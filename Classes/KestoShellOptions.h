#pragma once

#include "Classes/KestoInputScript.h"

#include <string>
#include <vector>

// What the user chose on the command line for the shell.
struct KestoShellOptions
{
    // In a window when a display exists and this is false.
    bool headless = false;
    // Frames from the display link before the application quits; 0 or less: no limit.
    int frames = 0;
    // The window's size; the device's screen when 0.
    int windowWidth = 0;
    int windowHeight = 0;
    // Where the last presented frame is saved as PNG when the player ends; empty: not saved.
    std::string framePNGPath;
    // Draw the test card under every frame (see KestoTestCard.h).
    bool testCard = false;
    // Input injected at the start of numbered frames (see KestoInputScript.h), in frame order.
    std::vector<KestoScriptedInput> inputScript;
};

// Reads "-headless", "-frames N", "-app <folder>" (the application folder),
// "-screen WxH[@scale]" (the device's screen) and "-input <file>" (scripted input) from the
// parsed command line, applies the folder and the screen, and reports values it cannot use as
// warnings; an input script that cannot be read or parsed is reported as an error and not used.
// "-png <file>" names the file the last presented frame is saved in at the end; "-testcard"
// draws the test card under every frame.
KestoShellOptions ReadKestoShellOptions();

// Whether a window can be had: not headless and a display is named in the environment.
bool KestoShellRunsWindowed(const KestoShellOptions& options);
