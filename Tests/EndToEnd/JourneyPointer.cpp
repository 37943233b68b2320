#include "Tests/EndToEnd/JourneyPointer.h"

#include "Tests/Window/ShownWindow.h"

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>

#include <cmath>

namespace EndToEnd
{
bool ClickInGameWindow(const std::string& name, float x, float y, int screenWidth, int screenHeight, std::string& error)
{
    Display* display = XOpenDisplay(name.c_str());
    int event = 0, failure = 0, major = 0, minor = 0;
    if (display == nullptr || !XTestQueryExtension(display, &event, &failure, &major, &minor))
    {
        if (display != nullptr)
            XCloseDisplay(display);
        error = "no X display " + name + " with the test extension";
        return false;
    }
    int windowX = 0, windowY = 0, width = 0, height = 0;
    if (!FindShownTopLevelWindow(display, nullptr, windowX, windowY, width, height))
    {
        XCloseDisplay(display);
        error = "no window is shown on " + name;
        return false;
    }
    // The window's points count from its top left; the game's from the bottom left.
    const int pointX = windowX + static_cast<int>(std::lround(x * width / screenWidth));
    const int pointY = windowY + static_cast<int>(std::lround((screenHeight - y) * height / screenHeight));
    XTestFakeMotionEvent(display, -1, pointX, pointY, CurrentTime);
    XTestFakeButtonEvent(display, 1, True, CurrentTime);
    XSync(display, False);
    // The server lets the button go 60 ms later, a few frames of the player's, as a hand's click.
    XTestFakeButtonEvent(display, 1, False, 60);
    XSync(display, False);
    XCloseDisplay(display);
    return true;
}
} // namespace EndToEnd
