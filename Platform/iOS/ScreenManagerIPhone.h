#pragma once

#include "Runtime/Textures/Screen/ScreenManager.h"

#include <cstdint>

// The one record the screen manager and the shell's interface share: what the shell reported
// and what scripts requested. A requested size below 1 means no request for that dimension.
struct ScreenState
{
    int32_t systemWidth = 0;
    int32_t systemHeight = 0;
    int32_t width = 0;
    int32_t height = 0;
    int32_t requestedWidth = -1;
    int32_t requestedHeight = -1;
    ScreenOrientation orientation = ScreenOrientation::Unknown;
    ScreenOrientation requestedOrientation = ScreenOrientation::Unknown;
};

ScreenState& GetScreenState();

// The screen manager of this platform. The shell owns the window and the surfaces, so nothing
// is resized here: the manager answers the shell's reports and records the scripts' requests
// (turned to match the orientation) where the shell reads them back.
class ScreenManagerIPhone : public ScreenManager
{
public:
    // Also records the requested render size, turned to match the orientation.
    void RequestResolution(int32_t width, int32_t height, bool fullScreen, int32_t preferredRefreshRate) override;
    // Nothing to do: the shell applies the request when it next rebuilds its surface.
    bool SetResolutionImmediate(int32_t width, int32_t height, bool fullScreen, int32_t refreshRate) override;
    ScreenResolution GetCurrentResolution() const override;
    // 15 while the idle timer runs, -1 while it is off.
    int32_t GetSleepTimeout() const override;
    // -1 keeps the screen awake; any other value lets the idle timer run.
    void SetSleepTimeout(int32_t timeout) override;
    int32_t GetWidth() const override;
    int32_t GetHeight() const override;
    // The configured dots per inch of the desktop screen, in place of a table of device models.
    float GetDPI() const override;
    // Also turns the requested render size to match.
    void RequestOrientation(ScreenOrientation orientation) override;
    ScreenOrientation GetScreenOrientation() const override;
    // Refused: the orientation changes only through the shell's report.
    void SetScreenOrientation(ScreenOrientation orientation) override;
};

// One manager lives from engine initialisation to shutdown, so nothing a script requested
// carries over into the next start. Outside that span (the shell reporting its screen before
// the engine starts) GetScreenManagerIPhone makes one on first use.
void CreateScreenManager();
void DestroyScreenManager();
// At start: the player settings' autorotation permissions, then the orientation request of
// their default orientation (automatic rotation for 4).
void ApplyInitialScreenOrientation(int defaultScreenOrientation);

ScreenManagerIPhone& GetScreenManagerIPhone();

// The shell reports the screen's size in pixels and its interface orientation; an orientation
// that contradicts the size is corrected.
void SetScreenSizeAndOrientation(int32_t systemWidth, int32_t systemHeight, ScreenOrientation orientation);
// The shell reports the size of the rendering surface it has just (re)built.
void SetRenderingSize(int32_t width, int32_t height);
// Restores the state the process starts with (tests, a shell that starts over).
void ResetScreenState();
