#pragma once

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
};

// Reads "-headless", "-frames N", "-app <folder>" (the application folder) and
// "-screen WxH[@scale]" (the device's screen) from the parsed command line, applies the folder
// and the screen, and reports values it cannot use as warnings.
KestoShellOptions ReadKestoShellOptions();

// Whether a window can be had: not headless and a display is named in the environment.
bool KestoShellRunsWindowed(const KestoShellOptions& options);
