#include "Tests/Window/VirtualDisplay.h"
#include "Tests/Support/DrawingRequirement.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>

namespace
{
// The lowest set bit of a colour mask, and the channel's value from a pixel.
int MaskShift(unsigned long mask)
{
    int shift = 0;
    while (mask != 0 && (mask & 1) == 0)
    {
        mask >>= 1;
        ++shift;
    }
    return shift;
}

uint8_t Channel(unsigned long pixel, unsigned long mask)
{
    if (mask == 0)
        return 0;
    const int shift = MaskShift(mask);
    const unsigned long maximum = mask >> shift;
    return static_cast<uint8_t>(((pixel & mask) >> shift) * 255 / maximum);
}

// Reads the display number the server writes when it is ready, until the deadline.
bool ReadDisplayNumber(int fd, int timeoutMilliseconds, std::string& number)
{
    char buffer[32];
    for (;;)
    {
        pollfd watch = {fd, POLLIN, 0};
        const int ready = poll(&watch, 1, timeoutMilliseconds);
        if (ready < 0 && errno == EINTR)
            continue;
        if (ready <= 0)
            return false;
        const ssize_t count = read(fd, buffer, sizeof(buffer));
        if (count <= 0)
            return false;
        number.append(buffer, static_cast<size_t>(count));
        if (number.find('\n') != std::string::npos)
        {
            number.resize(number.find('\n'));
            return !number.empty();
        }
    }
}
} // namespace

VirtualDisplay::~VirtualDisplay()
{
    if (m_Display != nullptr)
        XCloseDisplay(m_Display);
    m_Server.Kill();
}

bool VirtualDisplay::ServerInstalled()
{
    if (!FindProgram("Xvfb").empty())
        return true;
    ReportNoDrawing("Xvfb is not installed");
    return false;
}

bool VirtualDisplay::Start(int width, int height, const std::string& logPath, int timeoutMilliseconds,
                           std::string& error)
{
    int ready[2];
    if (pipe2(ready, O_CLOEXEC) != 0)
    {
        error = "pipe failed";
        return false;
    }
    const std::string geometry = std::to_string(width) + "x" + std::to_string(height) + "x24";
    const bool started = m_Server.Start({"Xvfb", "-displayfd", "3", "-screen", "0", geometry, "-nolisten", "tcp",
                                         "-noreset"},
                                        {}, logPath, ready[1], error);
    close(ready[1]);
    std::string number;
    const bool answered = started && ReadDisplayNumber(ready[0], timeoutMilliseconds, number);
    close(ready[0]);
    if (!started)
        return false;
    if (!answered)
    {
        error = "Xvfb did not report a display within " + std::to_string(timeoutMilliseconds) + " ms:\n" +
                TailOfFile(logPath, 20);
        return false;
    }
    m_Name = ":" + number;
    m_Display = XOpenDisplay(m_Name.c_str());
    if (m_Display == nullptr)
    {
        error = "cannot connect to " + m_Name;
        return false;
    }
    // A window over the whole screen without a background: the server never paints what a
    // window above it uncovers, so a gone window's last picture stays where it was.
    const int screen = DefaultScreen(m_Display);
    XSetWindowAttributes attributes{};
    attributes.background_pixmap = None;
    attributes.override_redirect = True;
    m_Backdrop = XCreateWindow(m_Display, DefaultRootWindow(m_Display), 0, 0,
                               static_cast<unsigned>(DisplayWidth(m_Display, screen)),
                               static_cast<unsigned>(DisplayHeight(m_Display, screen)), 0, CopyFromParent, InputOutput,
                               CopyFromParent, CWBackPixmap | CWOverrideRedirect, &attributes);
    XMapWindow(m_Display, m_Backdrop);
    XSelectInput(m_Display, DefaultRootWindow(m_Display), SubstructureNotifyMask);
    XSync(m_Display, False);
    return true;
}

void VirtualDisplay::TakeEvents()
{
    XSync(m_Display, False);
    auto find = [this](unsigned long id) -> Window* {
        for (Window& window : m_Windows)
            if (window.id == id)
                return &window;
        return nullptr;
    };
    while (XPending(m_Display) > 0)
    {
        XEvent event;
        XNextEvent(m_Display, &event);
        if (event.type == CreateNotify && event.xcreatewindow.window != m_Backdrop)
        {
            const XCreateWindowEvent& created = event.xcreatewindow;
            m_Windows.push_back({created.window, created.x, created.y, created.width, created.height, false, false});
        }
        else if (event.type == ConfigureNotify)
        {
            if (Window* window = find(event.xconfigure.window))
            {
                window->x = event.xconfigure.x;
                window->y = event.xconfigure.y;
                window->width = event.xconfigure.width;
                window->height = event.xconfigure.height;
            }
        }
        else if (event.type == MapNotify)
        {
            if (Window* window = find(event.xmap.window))
                window->mapped = true;
        }
        else if (event.type == DestroyNotify)
        {
            if (Window* window = find(event.xdestroywindow.window))
                window->gone = true;
        }
    }
}

bool VirtualDisplay::WaitForWindowsGone(int timeoutMilliseconds, std::string& error)
{
    if (m_Display == nullptr)
    {
        error = "no display";
        return false;
    }
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMilliseconds);
    for (;;)
    {
        TakeEvents();
        size_t staying = 0;
        for (const Window& window : m_Windows)
            staying += window.gone ? 0 : 1;
        if (staying == 0)
            return true;
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0)
        {
            error = std::to_string(staying) + " window(s) still there after " + std::to_string(timeoutMilliseconds) + " ms";
            return false;
        }
        // Woken by the next event the server sends.
        pollfd connection{ConnectionNumber(m_Display), POLLIN, 0};
        poll(&connection, 1, static_cast<int>(left.count()));
    }
}

bool VirtualDisplay::LastPictureOfWindow(int width, int height, int timeoutMilliseconds, std::vector<uint8_t>& rgba,
                                         std::string& error)
{
    if (!WaitForWindowsGone(timeoutMilliseconds, error))
        return false;
    for (const Window& window : m_Windows)
        if (window.mapped && window.width == width && window.height == height)
            return ReadScreen(window.x, window.y, width, height, rgba, error);
    error = "no " + std::to_string(width) + "x" + std::to_string(height) + " window was mapped";
    return false;
}

bool VirtualDisplay::ReadScreen(int x, int y, int width, int height, std::vector<uint8_t>& rgba, std::string& error)
{
    if (m_Display == nullptr)
    {
        error = "no display";
        return false;
    }
    const int screen = DefaultScreen(m_Display);
    if (x < 0 || y < 0 || width <= 0 || height <= 0 || x + width > DisplayWidth(m_Display, screen) ||
        y + height > DisplayHeight(m_Display, screen))
    {
        error = "the rectangle is not on the screen";
        return false;
    }
    XImage* image = XGetImage(m_Display, DefaultRootWindow(m_Display), x, y, static_cast<unsigned>(width),
                              static_cast<unsigned>(height), AllPlanes, ZPixmap);
    if (image == nullptr)
    {
        error = "XGetImage failed";
        return false;
    }
    const Visual* visual = DefaultVisual(m_Display, screen);
    rgba.assign(static_cast<size_t>(width) * static_cast<size_t>(height) * 4, 255);
    for (int row = 0; row < height; ++row)
    {
        for (int column = 0; column < width; ++column)
        {
            const unsigned long pixel = XGetPixel(image, column, row);
            uint8_t* out = rgba.data() + (static_cast<size_t>(row) * static_cast<size_t>(width) + column) * 4;
            out[0] = Channel(pixel, visual->red_mask);
            out[1] = Channel(pixel, visual->green_mask);
            out[2] = Channel(pixel, visual->blue_mask);
        }
    }
    XDestroyImage(image);
    return true;
}
