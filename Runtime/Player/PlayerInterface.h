#pragma once

#include "Runtime/Player/PlayerFrameStats.h"

// The flat interface the application shell calls: the start-up stages, the frame, pause and
// focus and the player-settings queries. The shell never touches engine objects directly.
// Must be called in this order: KestoEngineEntry, KestoStartEngineNoGraphics,
// KestoStartEngineGraphics, KestoStartPlayer; then KestoUpdateInput and KestoRunFrame for
// every frame; KestoShutdownEngine at termination. Main thread only.

// What the interface needs of the platform layer and the shell above the player; filled by
// whoever links them (an empty slot is skipped, a missing device start counts as success).
struct KestoInterfaceHooks
{
    // The graphics device; false when it cannot be made.
    bool (*startGraphicsDevice)() = nullptr;
    void (*notifyGfxInited)() = nullptr;
    void (*startMotionSensors)() = nullptr;
    void (*initTouchInput)() = nullptr;
    void (*updateMotionSensors)() = nullptr;
    void (*commitTouchFrame)() = nullptr;
    // After the start without graphics: allowed autorotations and the initial orientation.
    void (*applyInitialScreenSettings)(int defaultScreenOrientation) = nullptr;
    void (*requestResolution)(unsigned width, unsigned height) = nullptr;
    int (*requestedOrientation)() = nullptr;
    void (*startFrameTimer)() = nullptr;
    // Hands the scripts the list of available displays (after the displays-updated mark).
    void (*rebuildDisplayList)() = nullptr;
};

KestoInterfaceHooks& GetKestoInterfaceHooks();

// The orientation request for the player setting defaultScreenOrientation; 0 for none.
int InitialOrientationRequest(int defaultScreenOrientation);

extern "C" {
bool KestoEngineEntry(int argc, const char** argv);
void KestoStartEngineNoGraphics(const char* applicationPath);
void KestoStartEngineGraphics();
void KestoStartPlayer();
void KestoUpdateInput();
void KestoRunFrame();
void KestoRunLastFrame();
void KestoShutdownEngine();
void KestoSetPaused(bool paused);
bool KestoIsPaused();
void KestoSetFocus(bool focus);
bool KestoIsRenderingAPIAllowed(int api);
int KestoTargetFrameRate();
int KestoTargetResolution();
void KestoRequestResolution(unsigned width, unsigned height);
int KestoRequestedOrientation();
bool KestoUse32BitDisplayBuffer();
bool KestoUse24BitDepthBuffer();
bool KestoUseOSAutorotation();
int KestoAccelerometerFrequency();
void KestoRebuildDisplayList();
}
