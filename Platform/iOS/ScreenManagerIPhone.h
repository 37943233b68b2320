#pragma once

#include <cstdint>

// Screen orientations as the engine numbers them; 1 to 4 travel to the system unchanged.
enum class ScreenOrientation : int32_t
{
    Unknown = 0,
    Portrait = 1,
    PortraitUpsideDown = 2,
    LandscapeLeft = 3,
    LandscapeRight = 4,
    AutoRotation = 5,
};

constexpr bool IsPortraitOrientation(ScreenOrientation o)
{
    return o == ScreenOrientation::Portrait || o == ScreenOrientation::PortraitUpsideDown;
}

constexpr bool IsLandscapeOrientation(ScreenOrientation o)
{
    return o == ScreenOrientation::LandscapeLeft || o == ScreenOrientation::LandscapeRight;
}

// Bits of the enabled-autorotation mask.
enum AutorotationBits : int32_t
{
    kAutorotateToPortrait = 1,
    kAutorotateToPortraitUpsideDown = 2,
    kAutorotateToLandscapeLeft = 4,
    kAutorotateToLandscapeRight = 8,
};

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

struct ScreenResolution
{
    int32_t width = 0;
    int32_t height = 0;
    int32_t refreshRate = 0;
};

// The screen behind the scripting API's Screen class. The shell owns the window and the
// surfaces, so nothing is resized here: the manager records the shell's reports and the
// scripts' requests, keeps them consistent, and the shell reads the requests back.
class ScreenManagerIPhone
{
public:
    ScreenManagerIPhone() = default;
    virtual ~ScreenManagerIPhone() = default;

    // Stores the pending request, then the requested size turned to match the orientation.
    virtual void RequestResolution(int32_t width, int32_t height, bool fullScreen, int32_t preferredRefreshRate);
    // Nothing to do: the shell applies the request when it next rebuilds its surface.
    virtual bool SetResolutionImmediate(int32_t width, int32_t height, bool fullScreen, int32_t refreshRate);
    virtual ScreenResolution GetCurrentResolution() const;
    // 15 while the idle timer runs, -1 while it is off.
    virtual int32_t GetSleepTimeout() const;
    // -1 keeps the screen awake; any other value lets the idle timer run.
    virtual void SetSleepTimeout(int32_t timeout);
    virtual int32_t GetWidth() const;
    virtual int32_t GetHeight() const;
    virtual float GetDPI() const;
    virtual void RequestOrientation(ScreenOrientation orientation);
    virtual ScreenOrientation GetScreenOrientation() const;
    // Refused: the orientation changes only through the shell's report.
    virtual void SetScreenOrientation(ScreenOrientation orientation);
    // Allows or forbids autorotation to one orientation (one of the AutorotationBits).
    virtual void SetAllowedOrientation(int32_t orientationBit, bool allowed);

    bool IsOrientationEnabled(int32_t orientationBit) const { return (m_EnabledOrientations & orientationBit) != 0; }
    int32_t GetEnabledOrientations() const { return m_EnabledOrientations; }
    ScreenOrientation GetRequestedOrientation() const { return m_RequestedOrientation; }
    bool HasPendingResolution() const { return m_HasPendingResolution; }
    const ScreenResolution& GetPendingResolution() const { return m_PendingResolution; }

    // Whether the mouse is over the screen: the player loop reports it each frame, and pausing
    // or shutting down clears it together with the permission to lock the cursor.
    bool GetCursorInsideWindow() const { return m_CursorInsideWindow; }
    void SetCursorInsideWindow(bool inside) { m_CursorInsideWindow = inside; }
    bool GetAllowCursorLock() const { return m_AllowCursorLock; }
    void SetAllowCursorLock(bool allow) { m_AllowCursorLock = allow; }

private:
    ScreenResolution m_PendingResolution;
    bool m_HasPendingResolution = false;
    bool m_PendingFullScreen = false;
    ScreenOrientation m_RequestedOrientation = ScreenOrientation::Unknown;
    int32_t m_EnabledOrientations = kAutorotateToPortrait | kAutorotateToPortraitUpsideDown | kAutorotateToLandscapeLeft |
                                    kAutorotateToLandscapeRight;
    bool m_CursorInsideWindow = false;
    bool m_AllowCursorLock = true;
};

// One manager lives from engine initialisation to shutdown, so nothing a script requested
// carries over into the next start. Outside that span (the shell reporting its screen before
// the engine starts) GetScreenManagerIPhone makes one on first use.
void CreateScreenManager();
void DestroyScreenManager();

ScreenManagerIPhone& GetScreenManagerIPhone();

// The shell reports the screen's size in pixels and its interface orientation; an orientation
// that contradicts the size is corrected.
void SetScreenSizeAndOrientation(int32_t systemWidth, int32_t systemHeight, ScreenOrientation orientation);
// The shell reports the size of the rendering surface it has just (re)built.
void SetRenderingSize(int32_t width, int32_t height);
// Restores the state the process starts with (tests, a shell that starts over).
void ResetScreenState();
