#include "Runtime/Player/PlayerInterface.h"

#include "Kits/Host/HostProcessExit.h"
#include "Runtime/Foundation/Log/Console.h"
#include "Runtime/Foundation/Utilities/CommandLine.h"
#include "Runtime/Foundation/Utilities/PathUtility.h"
#include "Runtime/Player/DeferredScriptEvents.h"
#include "Runtime/Player/PlayerInitEngine.h"
#include "Runtime/Player/PlayerLoop.h"
#include "Runtime/Player/PlayerSettings.h"
#include "Runtime/Player/RunHook.h"

namespace
{
KestoInterfaceHooks s_InterfaceHooks;

constexpr int kPausedByShell = 2;

void FailStartup(const char* text)
{
    ConsolePrintf("   %s\n", text);
    HostExitProcess(1);
}

bool IsQuitRequested()
{
    const PlayerStartupHooks& hooks = GetPlayerStartupHooks();
    return hooks.isQuitRequested != nullptr && hooks.isQuitRequested();
}
} // namespace

KestoInterfaceHooks& GetKestoInterfaceHooks()
{
    return s_InterfaceHooks;
}

int InitialOrientationRequest(int defaultScreenOrientation)
{
    switch (defaultScreenOrientation)
    {
    case 0: return 1;
    case 1: return 2;
    case 2: return 4;
    case 3: return 3;
    case 4: return 5;
    default: return 0;
    }
}

extern "C" {
bool KestoEngineEntry(int argc, const char** argv)
{
    PlayerStartupEngine();
    ParseCommandLine(argc, argv);
    return true;
}

void KestoStartEngineNoGraphics(const char* applicationPath)
{
    const std::string application = applicationPath != nullptr ? applicationPath : "";
    if (!PlayerInitEngineNoGraphics(JoinPath(application, "Data"), application))
    {
        FailStartup("engine intialization failed");
        return;
    }
    if (const PlayerSettings* settings = GetPlayerSettingsIfExists())
        RunHook(s_InterfaceHooks.applyInitialScreenSettings, settings->defaultScreenOrientation);
}

void KestoStartEngineGraphics()
{
    if (s_InterfaceHooks.startGraphicsDevice != nullptr && !s_InterfaceHooks.startGraphicsDevice())
    {
        FailStartup("gfx device intialization failed");
        return;
    }
    RunHook(s_InterfaceHooks.notifyGfxInited);
    if (!PlayerInitEngineGraphics())
    {
        FailStartup("gfx intialization failed");
        return;
    }
    RunHook(s_InterfaceHooks.startMotionSensors);
    RunHook(s_InterfaceHooks.initTouchInput);
}

void KestoStartPlayer()
{
    StartFirstScene();
    RunHook(s_InterfaceHooks.startFrameTimer);
}

void KestoUpdateInput()
{
    if (KestoIsPaused())
        return;
    RunHook(s_InterfaceHooks.updateMotionSensors);
    RunHook(s_InterfaceHooks.commitTouchFrame);
}

void KestoRunFrame()
{
    if (KestoIsPaused())
        return;
    PlayerLoop(false, true);
    // The frame in which a script asks to quit is completed (and presented) first.
    if (IsQuitRequested())
    {
        PlayerCleanup(true, true);
        PlayerShutdownEngine();
        HostExitProcess(0);
    }
}

void KestoRunLastFrame()
{
    PlayerLoop(false, true);
}

void KestoShutdownEngine()
{
    PlayerCleanup(true, true);
    PlayerShutdownEngine();
}

void KestoSetPaused(bool paused)
{
    SetPlayerPause(paused ? kPausedByShell : 0);
    RunHook(GetPlayerStartupHooks().syncUserDefaults);
}

bool KestoIsPaused()
{
    return GetPlayerPause() == kPausedByShell;
}

void KestoSetFocus(bool focus)
{
    SetPlayerFocus(focus);
}

bool KestoIsRenderingAPIAllowed(int api)
{
    const PlayerSettings* settings = GetPlayerSettingsIfExists();
    return settings == nullptr || settings->IsGraphicsAPIAllowed(api);
}

int KestoTargetFrameRate()
{
    const int rate = GetTargetFrameRate();
    return rate < 1 ? 30 : rate > 60 ? 60 : rate;
}

int KestoTargetResolution()
{
    const PlayerSettings* settings = GetPlayerSettingsIfExists();
    return settings != nullptr ? settings->targetResolution : 0;
}

void KestoRequestResolution(unsigned width, unsigned height)
{
    ConsolePrintf("Requesting Resolution: %ux%u\n", width, height);
    RunHook(s_InterfaceHooks.requestResolution, width, height);
}

int KestoRequestedOrientation()
{
    return s_InterfaceHooks.requestedOrientation != nullptr ? s_InterfaceHooks.requestedOrientation() : 0;
}

bool KestoUse32BitDisplayBuffer()
{
    const PlayerSettings* settings = GetPlayerSettingsIfExists();
    return settings != nullptr && settings->use32BitDisplayBuffer;
}

bool KestoUse24BitDepthBuffer()
{
    const PlayerSettings* settings = GetPlayerSettingsIfExists();
    return settings != nullptr && settings->use24BitDepthBuffer;
}

bool KestoUseOSAutorotation()
{
    const PlayerSettings* settings = GetPlayerSettingsIfExists();
    return settings != nullptr && settings->useOSAutorotation;
}

int KestoAccelerometerFrequency()
{
    const PlayerSettings* settings = GetPlayerSettingsIfExists();
    return settings != nullptr ? settings->accelerometerFrequency : 0;
}

void KestoRebuildDisplayList()
{
    // Scripts hear of the change at the fixed point of the next frame, whatever the list holds.
    QueueDisplaysUpdatedEvent();
    RunHook(s_InterfaceHooks.rebuildDisplayList);
}
}
