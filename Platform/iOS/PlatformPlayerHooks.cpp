#include "Platform/iOS/PlatformPlayerHooks.h"

#include "Platform/iOS/InputManager.h"
#include "Platform/iOS/LocalNotifications.h"
#include "Platform/iOS/ScreenManagerIPhone.h"
#include "Platform/iOS/SystemFontLists.h"
#include "Platform/iOS/TouchInput.h"
#include "Platform/iOS/WebFileStreamingReader.h"
#include "Runtime/Gfx/GraphicsCaps.h"
#include "Runtime/Player/LevelLoadingHooks.h"
#include "Runtime/Player/PlayerInitEngine.h"
#include "Runtime/Player/PlayerInterface.h"
#include "Runtime/Player/PlayerLoop.h"

#include <algorithm>

namespace
{
WWW* g_StatsRequest = nullptr;

// Touches keep nothing across a focus change, an unpause or a level change: the system cancels
// those in progress and every frame commits its touches afresh. These are the points where a
// platform forgets its input state; on this one there is none to forget.
void ResetPlatformInput()
{
}

void ResumePlatformInput()
{
}
} // namespace

void UpdateMouseInsideScreen()
{
    const InputManager* input = GetInputManagerIfExists();
    if (input == nullptr)
        return;
    ScreenManagerIPhone& screen = GetScreenManagerIPhone();
    const Vector2f& mouse = input->mousePosition;
    screen.SetCursorInsideWindow(mouse.x >= 0.0f && mouse.y >= 0.0f && mouse.x <= static_cast<float>(screen.GetWidth()) &&
                                 mouse.y <= static_cast<float>(screen.GetHeight()));
}

bool ApplyPendingScreenRequests()
{
    return GetScreenManagerIPhone().Update();
}

void ClearCursorFlags()
{
    ScreenManagerIPhone& screen = GetScreenManagerIPhone();
    screen.SetAllowCursorLock(false);
    screen.SetCursorInsideWindow(false);
}

HardwareStatsGraphics GatherHardwareStatsGraphics()
{
    const GraphicsCaps& caps = GetGraphicsCaps();
    HardwareStatsGraphics graphics;
    graphics.renderer = caps.rendererString;
    graphics.vendor = caps.vendorString;
    graphics.version = caps.versionString;
    graphics.driver = caps.driverVersionString;
    graphics.videoMemoryMegabytes = caps.videoMemoryMB;
    // The engine's graphics features in the report's fixed order.
    const bool features[HardwareStatsGraphics::kFeatureFlagCount] = {
        caps.hasRenderToTexture, caps.hasRenderToCubemap, caps.has3DTexture,
        caps.hasMultiSample,     caps.hasSRGBReadWrite,   caps.maxMRTs > 1,
        caps.hasAnisoFilter,     caps.npot == 2,          caps.shaderCaps >= 30,
    };
    for (int i = 0; i < HardwareStatsGraphics::kFeatureFlagCount; ++i)
        graphics.featureFlags[i] = features[i];
    graphics.supportsDepthTextures = caps.hasNativeDepthTexture;
    graphics.supportsShadowComparison = caps.hasNativeShadowMap;
    const ScreenManagerIPhone& screen = GetScreenManagerIPhone();
    graphics.screenWidth = static_cast<unsigned>(std::max(0, screen.GetWidth()));
    graphics.screenHeight = static_cast<unsigned>(std::max(0, screen.GetHeight()));
    return graphics;
}

WWW* GetHardwareStatisticsRequest()
{
    return g_StatsRequest;
}

void StartHardwareStatisticsReport()
{
    SendHardwareStatistics(g_StatsRequest, GatherHardwareStatsGraphics());
}

void ReleaseHardwareStatisticsReport()
{
    ReleaseHardwareStatisticsRequest(g_StatsRequest);
}

void InstallPlatformPlayerHooks()
{
    KestoInterfaceHooks& shell = GetKestoInterfaceHooks();
    shell.initTouchInput = InitTouchInput;
    shell.commitTouchFrame = [] { CommitTouchFrame(); };

    PlayerStartupHooks& startup = GetPlayerStartupHooks();
    startup.resetTouchInput = ResetTouchInput;
    startup.resetCursorFlags = ClearCursorFlags;
    startup.startHardwareStatistics = StartHardwareStatisticsReport;
    startup.releaseHardwareStatistics = ReleaseHardwareStatisticsReport;

    PlayerLoopHooks& loop = GetPlayerLoopHooks();
    loop.updateMouseInsideScreen = UpdateMouseInsideScreen;
    loop.applyPendingResolution = ApplyPendingScreenRequests;
    loop.pauseScreen = ClearCursorFlags;
    loop.resumePlatformInput = ResumePlatformInput;
    loop.resetPlatformInput = ResetPlatformInput;
    GetLevelLoadingHooks().resetPlatformInput = ResetPlatformInput;

    InstallWebFileReaderHooks();
    SetSystemFontRowSource(GetRunningSystemFontRows);
    InstallLocalNotificationWarnings();
}
