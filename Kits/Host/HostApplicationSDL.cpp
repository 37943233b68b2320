// SDL's side of the application: window and application events in, screen saver out.
#include "Kits/Host/HostApplication.h"

#include <SDL2/SDL.h>

namespace
{
bool MapEvent(const SDL_Event& event, HostApplicationEvent& mapped)
{
    switch (event.type)
    {
    case SDL_QUIT:
    case SDL_APP_TERMINATING:
        mapped = HostApplicationEvent::Quit;
        return true;
    case SDL_APP_LOWMEMORY:
        mapped = HostApplicationEvent::LowMemory;
        return true;
    case SDL_APP_WILLENTERBACKGROUND:
        mapped = HostApplicationEvent::Minimised;
        return true;
    case SDL_APP_DIDENTERFOREGROUND:
        mapped = HostApplicationEvent::Restored;
        return true;
    case SDL_WINDOWEVENT:
        switch (event.window.event)
        {
        case SDL_WINDOWEVENT_FOCUS_GAINED:
            mapped = HostApplicationEvent::FocusGained;
            return true;
        case SDL_WINDOWEVENT_FOCUS_LOST:
            mapped = HostApplicationEvent::FocusLost;
            return true;
        case SDL_WINDOWEVENT_MINIMIZED:
            mapped = HostApplicationEvent::Minimised;
            return true;
        case SDL_WINDOWEVENT_RESTORED:
            mapped = HostApplicationEvent::Restored;
            return true;
        case SDL_WINDOWEVENT_CLOSE:
            mapped = HostApplicationEvent::Quit;
            return true;
        default:
            return false;
        }
    default:
        return false;
    }
}
}

void HostApplicationPollSDLEvents(HostApplication& application)
{
    if (SDL_WasInit(SDL_INIT_EVENTS) == 0)
        return;
    SDL_PumpEvents();
    // Only the range from quit to the window events: keys, mouse and touches stay queued.
    SDL_Event events[32];
    for (;;)
    {
        const int count = SDL_PeepEvents(events, 32, SDL_GETEVENT, SDL_QUIT, SDL_SYSWMEVENT);
        if (count <= 0)
            break;
        for (int i = 0; i < count; ++i)
        {
            HostApplicationEvent mapped;
            if (MapEvent(events[i], mapped))
                application.HandleEvent(mapped);
        }
    }
}

bool HostApplicationQueueSDLEvent(HostApplicationEvent event)
{
    if (SDL_WasInit(SDL_INIT_EVENTS) == 0 && SDL_InitSubSystem(SDL_INIT_EVENTS) != 0)
        return false;
    SDL_Event sdlEvent;
    SDL_zero(sdlEvent);
    auto windowEvent = [&sdlEvent](Uint8 what) {
        sdlEvent.type = SDL_WINDOWEVENT;
        sdlEvent.window.event = what;
    };
    switch (event)
    {
    case HostApplicationEvent::FocusGained:
        windowEvent(SDL_WINDOWEVENT_FOCUS_GAINED);
        break;
    case HostApplicationEvent::FocusLost:
        windowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
        break;
    case HostApplicationEvent::Minimised:
        windowEvent(SDL_WINDOWEVENT_MINIMIZED);
        break;
    case HostApplicationEvent::Restored:
        windowEvent(SDL_WINDOWEVENT_RESTORED);
        break;
    case HostApplicationEvent::Quit:
        sdlEvent.type = SDL_QUIT;
        break;
    case HostApplicationEvent::LowMemory:
        sdlEvent.type = SDL_APP_LOWMEMORY;
        break;
    }
    return SDL_PushEvent(&sdlEvent) == 1;
}

void HostApplicationApplyIdleTimer(bool disabled)
{
    if (SDL_WasInit(SDL_INIT_VIDEO) == 0)
        return;
    if (disabled)
        SDL_DisableScreenSaver();
    else
        SDL_EnableScreenSaver();
}
