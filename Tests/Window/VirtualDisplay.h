#pragma once

#include "Tests/Window/ChildProcess.h"

#include <cstdint>
#include <string>
#include <vector>

struct _XDisplay;

// A private X server (Xvfb) for one test on a display number the server picks itself. A
// window without a background lies under everything, so what a window showed last stays on
// the screen after the window is gone and can be read back then, with no race against the
// program that drew it.
class VirtualDisplay
{
public:
    VirtualDisplay() = default;
    ~VirtualDisplay();
    VirtualDisplay(const VirtualDisplay&) = delete;
    VirtualDisplay& operator=(const VirtualDisplay&) = delete;

    static bool ServerInstalled();

    // Starts the server with one screen of the given size, waits until it takes connections
    // (at most timeoutMilliseconds), connects and watches the windows made on the root window.
    bool Start(int width, int height, const std::string& logPath, int timeoutMilliseconds, std::string& error);
    // ":N", for the DISPLAY variable of a program shown here.
    const std::string& Name() const { return m_Name; }

    // Waits, at most timeoutMilliseconds, until every top-level window made so far is gone. The
    // server tears down a program's windows only once it has carried out every request the
    // program sent, so after a drawing program ended this is what makes its last picture
    // readable: the program's exit alone leaves its last requests unread, and the server may
    // answer a read of the screen before them. False with a reason when a window stays.
    bool WaitForWindowsGone(int timeoutMilliseconds, std::string& error);
    // What a window of the given size that was mapped showed last, read from the screen once
    // every window is gone (RGBA8, rows from the top); false with a reason when no such window
    // was mapped or one stays.
    bool LastPictureOfWindow(int width, int height, int timeoutMilliseconds, std::vector<uint8_t>& rgba,
                             std::string& error);

    // The screen's pixels in the rectangle as RGBA8 (alpha 255), rows from the top; false with a
    // reason when the rectangle is not on the screen.
    bool ReadScreen(int x, int y, int width, int height, std::vector<uint8_t>& rgba, std::string& error);

private:
    struct Window
    {
        unsigned long id = 0;
        int x = 0, y = 0, width = 0, height = 0;
        bool mapped = false;
        bool gone = false;
    };
    // Takes the events the server has sent so far into m_Windows (every top-level window made
    // since Start, with its last position and size, whether it was ever mapped and whether it
    // is gone), without waiting for more.
    void TakeEvents();

    ChildProcess m_Server;
    _XDisplay* m_Display = nullptr;
    std::string m_Name;
    unsigned long m_Backdrop = 0;
    std::vector<Window> m_Windows;
};
