#include "Kits/Host/HostWindowInput.h"

#include "Kits/Host/HostSystem.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <atomic>

namespace
{
std::atomic<bool> g_Watching{false};
std::atomic<bool> g_ResizePending{false};
std::atomic<int> g_ResizeWidth{0};
std::atomic<int> g_ResizeHeight{0};

int WatchResize(void*, SDL_Event* event)
{
    if (event->type == SDL_WINDOWEVENT && event->window.event == SDL_WINDOWEVENT_SIZE_CHANGED)
    {
        g_ResizeWidth = event->window.data1;
        g_ResizeHeight = event->window.data2;
        g_ResizePending = true;
    }
    return 1;
}

bool WindowSize(uint32_t windowID, float& width, float& height)
{
    SDL_Window* window = SDL_GetWindowFromID(windowID);
    if (window == nullptr)
        window = SDL_GetMouseFocus();
    if (window == nullptr)
        return false;
    int w = 0;
    int h = 0;
    SDL_GetWindowSize(window, &w, &h);
    width = static_cast<float>(w);
    height = static_cast<float>(h);
    return true;
}

// True when the event was a touch of the window (handed over or deliberately dropped); false
// for every other event, and for all of them when there is no handler.
bool DispatchTouch(const SDL_Event& sdl, HostInput& input, HostTouchTracker::Handler handler, void* context)
{
    if (handler == nullptr)
        return false;
    HostWindowTouch touch;
    touch.time = HostMonotonicSeconds();
    switch (sdl.type)
    {
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
        // Touches arrive as finger events of their own; SDL's mouse copies of them are dropped.
        if (sdl.button.which == SDL_TOUCH_MOUSEID || sdl.button.button != SDL_BUTTON_LEFT)
            return true;
        touch.phase = sdl.type == SDL_MOUSEBUTTONDOWN ? HostTouchPhase::Began : HostTouchPhase::Ended;
        touch.x = static_cast<float>(sdl.button.x);
        touch.y = static_cast<float>(sdl.button.y);
        touch.tapCount = std::max<int32_t>(1, sdl.button.clicks);
        WindowSize(sdl.button.windowID, touch.windowWidth, touch.windowHeight);
        break;
    case SDL_MOUSEMOTION:
        if (sdl.motion.which == SDL_TOUCH_MOUSEID || (sdl.motion.state & SDL_BUTTON_LMASK) == 0)
            return true;
        touch.phase = HostTouchPhase::Moved;
        touch.x = static_cast<float>(sdl.motion.x);
        touch.y = static_cast<float>(sdl.motion.y);
        WindowSize(sdl.motion.windowID, touch.windowWidth, touch.windowHeight);
        break;
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP:
        touch.phase = sdl.type == SDL_FINGERDOWN ? HostTouchPhase::Began
                      : sdl.type == SDL_FINGERUP ? HostTouchPhase::Ended
                                                 : HostTouchPhase::Moved;
        touch.touchId = 1 + static_cast<int64_t>(sdl.tfinger.fingerId & 0x3FFFFFFF);
        if (!WindowSize(sdl.tfinger.windowID, touch.windowWidth, touch.windowHeight))
            return true;
        // Finger positions come normalised to the window.
        touch.x = sdl.tfinger.x * touch.windowWidth;
        touch.y = sdl.tfinger.y * touch.windowHeight;
        break;
    default:
        return false;
    }
    input.GetTouchTracker().Apply(touch, handler, context);
    return true;
}
} // namespace

void HostDispatchSDLInput(HostInput& input, HostTouchTracker::Handler touchHandler, void* context)
{
    if (SDL_WasInit(SDL_INIT_EVENTS) == 0)
        return;
    SDL_PumpEvents();
    SDL_Event events[64];
    int count = 0;
    // Keyboard, mouse, joystick, controller and touch events lie in one range of event types.
    while ((count = SDL_PeepEvents(events, 64, SDL_GETEVENT, SDL_KEYDOWN, SDL_MULTIGESTURE)) > 0)
    {
        for (int i = 0; i < count; ++i)
        {
            if (!DispatchTouch(events[i], input, touchHandler, context))
                input.HandleSDLEvent(events[i]);
        }
    }
}

bool HostWatchWindowResize()
{
    if (SDL_WasInit(SDL_INIT_EVENTS) == 0)
        return false;
    bool expected = false;
    if (g_Watching.compare_exchange_strong(expected, true))
        SDL_AddEventWatch(WatchResize, nullptr);
    return true;
}

bool HostTakeWindowResize(int& outWidth, int& outHeight)
{
    if (!g_ResizePending.exchange(false))
        return false;
    outWidth = g_ResizeWidth;
    outHeight = g_ResizeHeight;
    return true;
}
