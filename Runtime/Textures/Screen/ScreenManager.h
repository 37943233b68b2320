#pragma once

#include <cstdint>

class Object;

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

// Bits of the allowed-autorotation set.
enum AutorotationBits : int32_t
{
    kAutorotateToPortrait = 1,
    kAutorotateToPortraitUpsideDown = 2,
    kAutorotateToLandscapeLeft = 4,
    kAutorotateToLandscapeRight = 8,
};

struct ScreenResolution
{
    int32_t width = 0;
    int32_t height = 0;
    int32_t refreshRate = 0;
};

// The engine's one record of the screen: size, full-screen state, orientation and the
// orientations the application may rotate to, cursor state, sleep timeout and a pending
// resolution request that the player loop applies once per frame. The platform layer derives
// its screen manager from it and overrides what the device answers.
class ScreenManager
{
public:
    static constexpr int32_t kNoRequest = -1;

    ScreenManager() = default;
    virtual ~ScreenManager();
    ScreenManager(const ScreenManager&) = delete;
    ScreenManager& operator=(const ScreenManager&) = delete;

    virtual void RequestResolution(int32_t width, int32_t height, bool fullScreen, int32_t preferredRefreshRate);
    // Applies the pending request: a resolution (with its full-screen value), else a full-screen
    // change alone. True when either ran; the player loop then forgets the frame it rendered.
    virtual bool Update();
    virtual bool SetResolutionImmediate(int32_t width, int32_t height, bool fullScreen, int32_t refreshRate);
    virtual ScreenResolution GetCurrentResolution() const;
    virtual bool GetShowCursor() const { return true; }
    virtual void SetShowCursor(bool /*show*/) {}
    // While this is true the immediate-mode GUI reports the mouse far outside the screen.
    virtual bool GetLockCursor() const { return false; }
    virtual void SetLockCursor(bool /*lock*/) {}
    virtual int32_t GetSleepTimeout() const { return -1; }
    virtual void SetSleepTimeout(int32_t /*timeout*/) {}
    virtual bool GetCursorInsideWindow() const { return m_CursorInsideWindow; }
    virtual void SetCursorInsideWindow(bool inside);
    virtual int32_t GetWidth() const { return m_Width; }
    virtual int32_t GetHeight() const { return m_Height; }
    virtual float GetDPI() const { return 0.0f; }
    virtual bool IsFullScreen() const { return m_FullScreen; }
    // The render step renders once per eye when true.
    virtual bool IsStereoscopic() const { return false; }
    virtual void RequestOrientation(ScreenOrientation orientation);
    virtual ScreenOrientation GetScreenOrientation() const { return m_Orientation; }
    virtual void SetScreenOrientation(ScreenOrientation orientation) { m_Orientation = orientation; }
    // Allows or forbids autorotation to one orientation (one of the AutorotationBits).
    virtual void SetAllowedOrientation(int32_t orientationBit, bool allowed);

    // Each rounded to the nearest whole pixel.
    void SetSize(float width, float height);
    void RequestFullScreen(bool fullScreen) { m_PendingFullScreen = fullScreen ? 1 : 0; }
    void SetFullScreen(bool fullScreen);
    void SetAllowCursorLock(bool allow);
    bool GetAllowCursorLock() const { return m_AllowCursorLock; }
    // The player settings' four autorotation permissions become the allowed orientations.
    void ApplyAutorotationSettings();
    // The player settings' default orientation 0 to 3 becomes an orientation request; the
    // automatic one (4) is the platform's to request.
    void RequestOrientationFromSettings(int32_t defaultOrientation);

    bool IsOrientationEnabled(int32_t orientationBit) const { return (m_AllowedAutorotation & orientationBit) != 0; }
    int32_t GetEnabledOrientations() const { return m_AllowedAutorotation; }
    ScreenOrientation GetRequestedOrientation() const { return m_RequestedOrientation; }
    bool HasPendingResolution() const { return m_PendingWidth != kNoRequest && m_PendingHeight != kNoRequest; }
    ScreenResolution GetPendingResolution() const { return {m_PendingWidth, m_PendingHeight, m_PendingRefreshRate}; }
    int32_t GetPendingFullScreen() const { return m_PendingFullScreen; }

    // The texture that carries a frame rendered at a lower resolution to the screen: made on the
    // first call (by the texture library's factory) and kept, hidden, for the manager's life.
    // Null while no factory is installed.
    Object* GetLowerResBlitTextureObject();

protected:
    int32_t m_PendingWidth = kNoRequest;
    int32_t m_PendingHeight = kNoRequest;
    int32_t m_PendingFullScreen = kNoRequest;
    int32_t m_PendingRefreshRate = kNoRequest;
    bool m_AllowCursorLock = true;
    bool m_CursorInsideWindow = false;
    bool m_FullScreen = false;
    int32_t m_Width = 0;
    int32_t m_Height = 0;
    int32_t m_AllowedAutorotation = 0;
    ScreenOrientation m_Orientation = ScreenOrientation::Portrait;
    ScreenOrientation m_RequestedOrientation = ScreenOrientation::Unknown;

private:
    int32_t m_LowerResBlitTextureID = 0;
};

// The one screen manager lives from engine initialisation to shutdown; the platform layer makes
// it. Installing another deletes the one before (null only deletes).
void InstallScreenManager(ScreenManager* manager);
ScreenManager* GetScreenManagerPtr();
ScreenManager& GetScreenManager();

// The shell asks the system to re-evaluate its allowed orientations when one changes.
void SetAutorotationRefresher(void (*refresh)());
bool IsAutorotationRefresherInstalled();

// The texture library makes the lower-resolution blit texture (a Texture, above this library).
using LowerResBlitTextureFactory = Object* (*)();
void SetLowerResBlitTextureFactory(LowerResBlitTextureFactory factory);
