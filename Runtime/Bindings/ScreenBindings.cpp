#include "Runtime/Bindings/ScreenBindings.h"

#include "Platform/iOS/ScreenManagerIPhone.h"
#include "Platform/iOS/ShellInterface.h"
#include "Runtime/Bindings/InternalCallRegistry.h"

#include <cstdint>

namespace
{
// The application always owns the whole screen on this platform.
constexpr bool kScreenIsFullScreen = true;

void Screen_SetResolution(int32_t width, int32_t height, int32_t fullscreen, int32_t preferredRefreshRate)
{
    GetScreenManagerIPhone().RequestResolution(width, height, fullscreen != 0, preferredRefreshRate);
}

int32_t Screen_get_width()
{
    return GetScreenManagerIPhone().GetWidth();
}

int32_t Screen_get_height()
{
    return GetScreenManagerIPhone().GetHeight();
}

float Screen_get_dpi()
{
    return GetScreenManagerIPhone().GetDPI();
}

int32_t Screen_get_fullScreen()
{
    return kScreenIsFullScreen ? 1 : 0;
}

void Screen_set_fullScreen(int32_t value)
{
    if ((value != 0) == kScreenIsFullScreen)
        return;
    ScreenManagerIPhone& screen = GetScreenManagerIPhone();
    screen.RequestResolution(screen.GetWidth(), screen.GetHeight(), value != 0, 0);
}

int32_t Screen_get_orientation()
{
    return static_cast<int32_t>(GetScreenManagerIPhone().GetScreenOrientation());
}

template <int32_t Bit>
void SetAutorotation(int32_t allowed)
{
    GetScreenManagerIPhone().SetAllowedOrientation(Bit, allowed != 0);
}

// Until the shell offers its displays the main screen is the only one; any handle stands for it.
void Display_GetSystemExtImpl(intptr_t display, int32_t* width, int32_t* height)
{
    if (const auto systemSize = GetKestoDisplayFunctions().systemSize)
    {
        int w = 0, h = 0;
        systemSize(reinterpret_cast<const void*>(display), &w, &h);
        *width = w;
        *height = h;
        return;
    }
    const ScreenState& state = GetScreenState();
    *width = state.systemWidth;
    *height = state.systemHeight;
}

// Scripts see the screen's size for the rendering extent as well.
void Display_GetRenderingExtImpl(intptr_t display, int32_t* width, int32_t* height)
{
    Display_GetSystemExtImpl(display, width, height);
}

struct RenderBufferValue
{
    int32_t renderTextureInstanceID;
    intptr_t bufferPtr;
};

void Display_GetRenderingBuffersImpl(intptr_t display, RenderBufferValue* color, RenderBufferValue* depth)
{
    RenderSurfaceHandle colorSurface = nullptr, depthSurface = nullptr;
    if (const auto renderBuffers = GetKestoDisplayFunctions().renderBuffers)
        renderBuffers(reinterpret_cast<const void*>(display), &colorSurface, &depthSurface);
    color->bufferPtr = reinterpret_cast<intptr_t>(colorSurface);
    depth->bufferPtr = reinterpret_cast<intptr_t>(depthSurface);
}

void Display_SetRenderingResolutionImpl(intptr_t display, int32_t width, int32_t height)
{
    if (const auto setRenderingSize = GetKestoDisplayFunctions().setRenderingSize)
    {
        setRenderingSize(reinterpret_cast<const void*>(display), width, height);
        return;
    }
    GetScreenManagerIPhone().RequestResolution(width, height, kScreenIsFullScreen, 0);
}

void Display_ActivateDisplayImpl(intptr_t /*display*/, int32_t /*width*/, int32_t /*height*/, int32_t /*refreshRate*/)
{
    // Additional displays cannot be activated on this platform.
}
} // namespace

void RegisterScreenBindings()
{
    RegisterInternalCall("KestoEngine.Screen::SetResolution", &Screen_SetResolution);
    RegisterInternalCall("KestoEngine.Screen::get_width", &Screen_get_width);
    RegisterInternalCall("KestoEngine.Screen::get_height", &Screen_get_height);
    RegisterInternalCall("KestoEngine.Screen::get_dpi", &Screen_get_dpi);
    RegisterInternalCall("KestoEngine.Screen::get_fullScreen", &Screen_get_fullScreen);
    RegisterInternalCall("KestoEngine.Screen::set_fullScreen", &Screen_set_fullScreen);
    RegisterInternalCall("KestoEngine.Screen::get_orientation", &Screen_get_orientation);
    RegisterInternalCall("KestoEngine.Screen::set_autorotateToPortrait", &SetAutorotation<kAutorotateToPortrait>);
    RegisterInternalCall("KestoEngine.Screen::set_autorotateToPortraitUpsideDown",
                         &SetAutorotation<kAutorotateToPortraitUpsideDown>);
    RegisterInternalCall("KestoEngine.Screen::set_autorotateToLandscapeLeft",
                         &SetAutorotation<kAutorotateToLandscapeLeft>);
    RegisterInternalCall("KestoEngine.Screen::set_autorotateToLandscapeRight",
                         &SetAutorotation<kAutorotateToLandscapeRight>);

    RegisterInternalCall("KestoEngine.Display::GetSystemExtImpl", &Display_GetSystemExtImpl);
    RegisterInternalCall("KestoEngine.Display::GetRenderingExtImpl", &Display_GetRenderingExtImpl);
    RegisterInternalCall("KestoEngine.Display::GetRenderingBuffersImpl", &Display_GetRenderingBuffersImpl);
    RegisterInternalCall("KestoEngine.Display::SetRenderingResolutionImpl", &Display_SetRenderingResolutionImpl);
    RegisterInternalCall("KestoEngine.Display::ActivateDisplayImpl", &Display_ActivateDisplayImpl);
}
