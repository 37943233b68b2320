#include "Platform/iOS/ScreenManagerIPhone.h"

#include "Kits/Host/HostApplication.h"
#include "Platform/iOS/iPhoneInfo.h"
#include "Runtime/Foundation/Log/Console.h"

#include <utility>

namespace
{
ScreenState g_ScreenState;

// Turns a size to match an orientation: tall for portrait, wide for landscape.
void OrientSize(ScreenOrientation orientation, int32_t& width, int32_t& height)
{
    if ((IsPortraitOrientation(orientation) && height < width) || (IsLandscapeOrientation(orientation) && width < height))
        std::swap(width, height);
}

void OrientRequestedSize(ScreenOrientation orientation)
{
    if (g_ScreenState.requestedWidth >= 1 && g_ScreenState.requestedHeight >= 1)
        OrientSize(orientation, g_ScreenState.requestedWidth, g_ScreenState.requestedHeight);
}
}

ScreenState& GetScreenState()
{
    return g_ScreenState;
}

void ScreenManagerIPhone::RequestResolution(int32_t width, int32_t height, bool fullScreen, int32_t preferredRefreshRate)
{
    ScreenManager::RequestResolution(width, height, fullScreen, preferredRefreshRate);
    if (width >= 1 && height >= 1)
    {
        ScreenOrientation o = g_ScreenState.requestedOrientation;
        if (o == ScreenOrientation::AutoRotation)
            o = g_ScreenState.orientation;
        OrientSize(o, width, height);
    }
    g_ScreenState.requestedWidth = width;
    g_ScreenState.requestedHeight = height;
}

bool ScreenManagerIPhone::SetResolutionImmediate(int32_t, int32_t, bool, int32_t)
{
    return true;
}

ScreenResolution ScreenManagerIPhone::GetCurrentResolution() const
{
    return ScreenResolution{g_ScreenState.width, g_ScreenState.height, 60};
}

int32_t ScreenManagerIPhone::GetSleepTimeout() const
{
    return HostSharedApplication().IsIdleTimerDisabled() ? -1 : 15;
}

void ScreenManagerIPhone::SetSleepTimeout(int32_t timeout)
{
    HostSharedApplication().SetIdleTimerDisabled(timeout == -1);
}

int32_t ScreenManagerIPhone::GetWidth() const
{
    return g_ScreenState.width;
}

int32_t ScreenManagerIPhone::GetHeight() const
{
    return g_ScreenState.height;
}

float ScreenManagerIPhone::GetDPI() const
{
    return GetScreenDPI();
}

void ScreenManagerIPhone::RequestOrientation(ScreenOrientation orientation)
{
    ScreenManager::RequestOrientation(orientation);
    g_ScreenState.requestedOrientation = orientation;
    OrientRequestedSize(orientation);
}

ScreenOrientation ScreenManagerIPhone::GetScreenOrientation() const
{
    return g_ScreenState.orientation;
}

void ScreenManagerIPhone::SetScreenOrientation(ScreenOrientation)
{
    ConsolePrintf("DO NOT CALL ScreenManagerIPhone::SetScreenOrientation\n");
}

void CreateScreenManager()
{
    InstallScreenManager(new ScreenManagerIPhone());
}

void DestroyScreenManager()
{
    InstallScreenManager(nullptr);
}

ScreenManagerIPhone& GetScreenManagerIPhone()
{
    if (GetScreenManagerPtr() == nullptr)
        CreateScreenManager();
    // The platform installs the only kind of screen manager there is.
    return static_cast<ScreenManagerIPhone&>(GetScreenManager());
}

void ApplyInitialScreenOrientation(int defaultScreenOrientation)
{
    ScreenManagerIPhone& screen = GetScreenManagerIPhone();
    screen.ApplyAutorotationSettings();
    if (defaultScreenOrientation == 4)
        screen.RequestOrientation(ScreenOrientation::AutoRotation);
    else
        screen.RequestOrientationFromSettings(defaultScreenOrientation);
}

void SetScreenSizeAndOrientation(int32_t systemWidth, int32_t systemHeight, ScreenOrientation orientation)
{
    g_ScreenState.systemWidth = systemWidth;
    g_ScreenState.systemHeight = systemHeight;
    const auto sw = static_cast<uint32_t>(systemWidth);
    const auto sh = static_cast<uint32_t>(systemHeight);
    ScreenOrientation corrected = orientation;
    if (IsPortraitOrientation(orientation) && sw > sh)
        corrected = orientation == ScreenOrientation::Portrait ? ScreenOrientation::LandscapeLeft : ScreenOrientation::LandscapeRight;
    else if (IsLandscapeOrientation(orientation) && sh > sw)
        corrected = orientation == ScreenOrientation::LandscapeLeft ? ScreenOrientation::PortraitUpsideDown : ScreenOrientation::Portrait;
    g_ScreenState.orientation = corrected;
    OrientRequestedSize(corrected);
    g_ScreenState.width = g_ScreenState.requestedWidth > 0 ? g_ScreenState.requestedWidth : systemWidth;
    g_ScreenState.height = g_ScreenState.requestedHeight > 0 ? g_ScreenState.requestedHeight : systemHeight;
}

void SetRenderingSize(int32_t width, int32_t height)
{
    g_ScreenState.width = width;
    g_ScreenState.height = height;
}

void ResetScreenState()
{
    g_ScreenState = ScreenState();
}
