#include "Classes/KestoPlayerInterface.h"

#include "Classes/KestoAppController.h"
#include "Classes/KestoEngineInterface.h"
#include "Kits/Host/HostProcessExit.h"
#include "Platform/iOS/ScreenManagerIPhone.h"
#include "Runtime/Foundation/Log/Console.h"
#include "Runtime/Foundation/Utilities/CommandLine.h"
#include "Runtime/Foundation/Utilities/PlayerPrefs.h"
#include "Runtime/Mono/ScriptingBackend.h"
#include "Runtime/Player/PlayerSettings.h"
#include "Runtime/Player/RuntimeInitialize.h"

namespace
{
struct StandInState
{
    int pauseState = 0;
    bool focus = false;
    bool quitRequested = false;
    bool quitsAfterFirstFrame = true;
};

StandInState g_StandIn;
KestoPlayerInterface g_Player = MakeKestoEnginePlayerInterface();

bool StandInEngineEntry(int argc, const char** argv)
{
    RuntimeInitialize();
    ParseCommandLine(argc, argv);
    return true;
}

void StandInStartEngineNoGraphics(const char*)
{
}

void StandInStartEngineGraphics()
{
    KestoNotifyGfxInited();
}

void StandInStartPlayer()
{
    ConsolePrintf("The player is not built yet; shutting down.\n");
    g_StandIn.quitRequested = g_StandIn.quitsAfterFirstFrame;
}

void StandInUpdateInput()
{
}

void StandInShutdownEngine()
{
    ScriptingRunPendingFinalizers();
    RuntimeCleanup();
}

void StandInRunFrame()
{
    if (g_StandIn.pauseState == 2)
        return;
    if (g_StandIn.quitRequested)
    {
        StandInShutdownEngine();
        HostExitProcess(0);
        g_StandIn.quitRequested = false;
    }
}

void StandInRunLastFrame()
{
}

void StandInSetPaused(bool paused)
{
    g_StandIn.pauseState = paused ? 2 : 0;
    PlayerPrefs::Sync();
}

bool StandInIsPaused()
{
    return g_StandIn.pauseState == 2;
}

void StandInSetFocus(bool focus)
{
    g_StandIn.focus = focus;
}

bool StandInIsRenderingAPIAllowed(int api)
{
    const PlayerSettings* settings = GetPlayerSettingsIfExists();
    return settings == nullptr || settings->IsGraphicsAPIAllowed(api);
}

int StandInTargetFrameRate()
{
    // No script can change the target frame rate (-1), which the shell reads as 30.
    return 30;
}

int StandInTargetResolution()
{
    const PlayerSettings* settings = GetPlayerSettingsIfExists();
    return settings != nullptr ? settings->targetResolution : 0;
}

void StandInRequestResolution(unsigned width, unsigned height)
{
    ConsolePrintf("Requesting Resolution: %ux%u\n", width, height);
    GetScreenManagerIPhone().RequestResolution(static_cast<int32_t>(width), static_cast<int32_t>(height), true, -1);
}

int StandInRequestedOrientation()
{
    return static_cast<int>(GetScreenState().requestedOrientation);
}

void StandInHandleNotification(const void*)
{
}

void StandInRebuildDisplayList()
{
}
}

KestoPlayerInterface MakeStandInPlayerInterface()
{
    KestoPlayerInterface player;
    player.engineEntry = StandInEngineEntry;
    player.startEngineNoGraphics = StandInStartEngineNoGraphics;
    player.startEngineGraphics = StandInStartEngineGraphics;
    player.startPlayer = StandInStartPlayer;
    player.updateInput = StandInUpdateInput;
    player.runFrame = StandInRunFrame;
    player.runLastFrame = StandInRunLastFrame;
    player.shutdownEngine = StandInShutdownEngine;
    player.setPaused = StandInSetPaused;
    player.isPaused = StandInIsPaused;
    player.setFocus = StandInSetFocus;
    player.isRenderingAPIAllowed = StandInIsRenderingAPIAllowed;
    player.targetFrameRate = StandInTargetFrameRate;
    player.targetResolution = StandInTargetResolution;
    player.requestResolution = StandInRequestResolution;
    player.requestedOrientation = StandInRequestedOrientation;
    player.rebuildDisplayList = StandInRebuildDisplayList;
    player.handleLocalNotification = StandInHandleNotification;
    player.handleRemoteNotification = StandInHandleNotification;
    player.handleDeviceToken = StandInHandleNotification;
    player.handleRegistrationError = StandInHandleNotification;
    return player;
}

const KestoPlayerInterface& GetKestoPlayerInterface()
{
    return g_Player;
}

void SetKestoPlayerInterface(const KestoPlayerInterface& player)
{
    const KestoPlayerInterface standIn = MakeStandInPlayerInterface();
    g_Player = player;
    auto fill = [](auto& slot, auto fallback) {
        if (slot == nullptr)
            slot = fallback;
    };
    fill(g_Player.engineEntry, standIn.engineEntry);
    fill(g_Player.startEngineNoGraphics, standIn.startEngineNoGraphics);
    fill(g_Player.startEngineGraphics, standIn.startEngineGraphics);
    fill(g_Player.startPlayer, standIn.startPlayer);
    fill(g_Player.updateInput, standIn.updateInput);
    fill(g_Player.runFrame, standIn.runFrame);
    fill(g_Player.runLastFrame, standIn.runLastFrame);
    fill(g_Player.shutdownEngine, standIn.shutdownEngine);
    fill(g_Player.setPaused, standIn.setPaused);
    fill(g_Player.isPaused, standIn.isPaused);
    fill(g_Player.setFocus, standIn.setFocus);
    fill(g_Player.isRenderingAPIAllowed, standIn.isRenderingAPIAllowed);
    fill(g_Player.targetFrameRate, standIn.targetFrameRate);
    fill(g_Player.targetResolution, standIn.targetResolution);
    fill(g_Player.requestResolution, standIn.requestResolution);
    fill(g_Player.requestedOrientation, standIn.requestedOrientation);
    fill(g_Player.rebuildDisplayList, standIn.rebuildDisplayList);
    fill(g_Player.handleLocalNotification, standIn.handleLocalNotification);
    fill(g_Player.handleRemoteNotification, standIn.handleRemoteNotification);
    fill(g_Player.handleDeviceToken, standIn.handleDeviceToken);
    fill(g_Player.handleRegistrationError, standIn.handleRegistrationError);
}

void SetStandInQuitsAfterFirstFrame(bool quits)
{
    g_StandIn.quitsAfterFirstFrame = quits;
}

int GetStandInPauseState()
{
    return g_StandIn.pauseState;
}

bool GetStandInFocus()
{
    return g_StandIn.focus;
}
