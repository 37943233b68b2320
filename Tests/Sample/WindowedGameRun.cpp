#include "Tests/Sample/WindowedGameRun.h"

#include "Classes/KestoPlayerScriptWorld.h"
#include "Kits/Host/HostProcessExit.h"
#include "Platform/iOS/ShellInterface.h"
#include "Runtime/Foundation/Log/Console.h"
#include "Runtime/Player/PlayerLoop.h"
#include "Tests/Window/ShownWindow.h"
#include "Tests/Window/VirtualDisplay.h"

#include <SDL2/SDL.h>
#include <X11/Xlib.h>
#include <X11/Xatom.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <unistd.h>

namespace
{
// The run child's mouse: its own connection to the server, the steps and where they stand.
struct WindowMouse
{
    Display* display = nullptr;
    std::vector<WindowMouseStep> steps;
    size_t next = 0;
    // The frame that is the current anchor's frame 1; 0 while it is awaited.
    int anchorFrame = 1;
    int frame = 0;
    int pointerX = -1;
    int pointerY = -1;
    KestoPlayerScriptWorld world;
    PlayerLoopObserver observer = nullptr;
};

WindowMouse* g_Mouse = nullptr;

// Whether the window is this process's (SDL names the process on its windows).
bool OwnWindow(Display* display, Window window)
{
    const Atom pidAtom = XInternAtom(display, "_NET_WM_PID", True);
    if (pidAtom == None)
        return false;
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    bool own = false;
    if (XGetWindowProperty(display, window, pidAtom, 0, 1, False, XA_CARDINAL, &type, &format, &count, &after, &data) ==
            Success &&
        data != nullptr && format == 32 && count == 1)
        own = static_cast<pid_t>(*reinterpret_cast<unsigned long*>(data)) == getpid();
    if (data != nullptr)
        XFree(data);
    return own;
}

// The game's top-level window (this process's, shown), and where it stands on the screen.
bool FindGameWindow(Display* display, int& x, int& y, int& width, int& height)
{
    return FindShownTopLevelWindow(display, &OwnWindow, x, y, width, height);
}

[[noreturn]] void Fail(size_t step, const std::string& why)
{
    ConsolePrintf("window mouse: step %zu: %s\n", step + 1, why.c_str());
    HostExitProcess(kWindowMouseExitStatus);
    std::abort();
}

// Waits until SDL's queue holds an event of the type: the server has sent it to the game's
// connection once it answered ours, but SDL reads its connection only when pumped.
bool SeenBySDL(Uint32 type)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    SDL_Event event;
    while (std::chrono::steady_clock::now() < deadline)
    {
        SDL_PumpEvents();
        if (SDL_PeepEvents(&event, 1, SDL_PEEKEVENT, type, type) > 0)
            return true;
    }
    return false;
}

void Make(WindowMouse& mouse, const WindowMouseStep& step)
{
    float x = step.x;
    float y = step.y;
    if (!step.object.empty() && !mouse.world.FindTapPoint(step.object, x, y))
        Fail(mouse.next, "\"" + step.object + "\" names no object");
    int windowX = 0, windowY = 0, windowWidth = 0, windowHeight = 0;
    if (!FindGameWindow(mouse.display, windowX, windowY, windowWidth, windowHeight))
        Fail(mouse.next, "the game's window is not shown");
    // Screen pixels from the bottom left to the window's points from its top left.
    int screenWidth = 0, screenHeight = 0;
    KestoGetSystemScreenSize(&screenWidth, &screenHeight);
    const int pointX = windowX + static_cast<int>(std::lround(x * windowWidth / screenWidth));
    const int pointY = windowY + static_cast<int>(std::lround((screenHeight - y) * windowHeight / screenHeight));
    const bool moves = pointX != mouse.pointerX || pointY != mouse.pointerY;
    if (moves)
        XTestFakeMotionEvent(mouse.display, -1, pointX, pointY, CurrentTime);
    mouse.pointerX = pointX;
    mouse.pointerY = pointY;
    Uint32 expected = SDL_MOUSEMOTION;
    if (step.kind == WindowMouseStep::Kind::Move && !moves)
        return;
    if (step.kind != WindowMouseStep::Kind::Move)
    {
        XTestFakeButtonEvent(mouse.display, 1, step.kind == WindowMouseStep::Kind::Press, CurrentTime);
        expected = step.kind == WindowMouseStep::Kind::Press ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    }
    XSync(mouse.display, False);
    if (!SeenBySDL(expected))
        Fail(mouse.next, "SDL reported no mouse event within 10 s");
}

bool Anchored(const WindowMouseStep& step)
{
    return !step.waitScene.empty() || !step.waitObject.empty();
}

bool AnchorMet(WindowMouse& mouse, const WindowMouseStep& step)
{
    if (!step.waitScene.empty())
        return mouse.world.LoadedScene() == step.waitScene;
    float x = 0.0f, y = 0.0f;
    return mouse.world.FindTapPoint(step.waitObject, x, y);
}

// At the frame's time update, which comes before anything of the frame looks at input: the
// steps the next frame takes.
void Observe(PlayerLoopStep loopStep)
{
    WindowMouse& mouse = *g_Mouse;
    if (mouse.observer != nullptr)
        mouse.observer(loopStep);
    if (loopStep != PlayerLoopStep::TimeUpdate)
        return;
    ++mouse.frame;
    while (mouse.next < mouse.steps.size())
    {
        const WindowMouseStep& step = mouse.steps[mouse.next];
        if (mouse.anchorFrame == 0)
        {
            if (!AnchorMet(mouse, step))
                return;
            mouse.anchorFrame = mouse.frame;
        }
        if (mouse.anchorFrame + step.frame - 1 > mouse.frame + 1)
            return;
        Make(mouse, step);
        ++mouse.next;
        if (mouse.next < mouse.steps.size() && Anchored(mouse.steps[mouse.next]))
            mouse.anchorFrame = 0;
    }
}
} // namespace

std::string VirtualDisplayForRuns(const char* variable, const std::string& logPath, std::string& error)
{
    if (const char* parent = std::getenv(variable))
        return parent;
    if (!VirtualDisplay::ServerInstalled())
    {
        error = "Xvfb is not installed";
        return std::string();
    }
    // Room for a phone's screen at its own size: the window takes the device's pixels.
    static std::unique_ptr<VirtualDisplay> s_Display;
    s_Display = std::make_unique<VirtualDisplay>();
    if (!s_Display->Start(1000, 1400, logPath, 20000, error))
    {
        s_Display.reset();
        return std::string();
    }
    setenv(variable, s_Display->Name().c_str(), 1);
    return s_Display->Name();
}

void RunPlayerInAWindow(const std::vector<std::string>& playerArguments, const std::string& consoleFile,
                        InProcessPlayerRun run, const std::string& display, const std::vector<WindowMouseStep>& steps)
{
    setenv("DISPLAY", display.c_str(), 1);
    setenv("SDL_VIDEODRIVER", "x11", 1);
    unsetenv("WAYLAND_DISPLAY");
    static WindowMouse s_Mouse;
    s_Mouse.display = XOpenDisplay(display.c_str());
    int event = 0, error = 0, major = 0, minor = 0;
    if (s_Mouse.display == nullptr || !XTestQueryExtension(s_Mouse.display, &event, &error, &major, &minor))
    {
        std::fprintf(stderr, "no X display %s with the test extension\n", display.c_str());
        std::exit(kWindowMouseExitStatus);
    }
    for (size_t step = 0; step < steps.size(); ++step)
        if (steps[step].frame < 2)
        {
            std::fprintf(stderr, "window mouse: step %zu: frame %d comes before its anchor is seen\n", step + 1,
                         steps[step].frame);
            std::exit(kWindowMouseExitStatus);
        }
    s_Mouse.steps = steps;
    s_Mouse.anchorFrame = !steps.empty() && Anchored(steps[0]) ? 0 : 1;
    s_Mouse.observer = run.observer;
    g_Mouse = &s_Mouse;
    run.observer = &Observe;
    run.windowed = true;
    RunPlayerInThisProcess(playerArguments, consoleFile, run);
}
