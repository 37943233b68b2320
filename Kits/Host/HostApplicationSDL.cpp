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

void HostApplicationApplyIdleTimer(bool disabled)
{
    if (SDL_WasInit(SDL_INIT_VIDEO) == 0)
        return;
    if (disabled)
        SDL_DisableScreenSaver();
    else
        SDL_EnableScreenSaver();
}
