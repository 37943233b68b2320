#include "Runtime/Textures/Screen/ScreenManager.h"

#include "Runtime/Objects/Object.h"
#include "Runtime/Objects/ObjectRegistry.h"
#include "Runtime/Foundation/Utilities/StartupTable.h"
#include "Runtime/Player/PlayerSettings.h"

namespace
{
ScreenManager* g_ScreenManager = nullptr;
LowerResBlitTextureFactory g_BlitTextureFactory = nullptr;

// A process that never ran the engine's clean-up (a test program, an early exit) still has its
// screen manager at the runtime's shutdown, and the blit texture the manager made: both go
// before the object registry does.
void DestroyScreenManagerAtShutdown()
{
    InstallScreenManager(nullptr);
}

const StartupShutdownRegistration s_DestroyScreenManagerAtShutdown(nullptr, &DestroyScreenManagerAtShutdown, 1);
} // namespace

ScreenManager::~ScreenManager()
{
    // The engine's clean-up may have destroyed it with every other object already.
    if (Object* texture = FindObjectByInstanceID(m_LowerResBlitTextureID))
        DeleteObject(texture);
}

void ScreenManager::RequestResolution(int32_t width, int32_t height, bool fullScreen, int32_t preferredRefreshRate)
{
    m_PendingWidth = width;
    m_PendingHeight = height;
    m_PendingFullScreen = fullScreen ? 1 : 0;
    m_PendingRefreshRate = preferredRefreshRate;
}

bool ScreenManager::Update()
{
    if (m_PendingWidth != kNoRequest && m_PendingHeight != kNoRequest)
    {
        SetResolutionImmediate(m_PendingWidth, m_PendingHeight, m_PendingFullScreen == 1, m_PendingRefreshRate);
        m_PendingWidth = m_PendingHeight = m_PendingFullScreen = m_PendingRefreshRate = kNoRequest;
        return true;
    }
    if (m_PendingFullScreen != kNoRequest)
    {
        SetFullScreen(m_PendingFullScreen != 0);
        m_PendingFullScreen = kNoRequest;
        return true;
    }
    return false;
}

bool ScreenManager::SetResolutionImmediate(int32_t, int32_t, bool, int32_t)
{
    return false;
}

ScreenResolution ScreenManager::GetCurrentResolution() const
{
    return ScreenResolution{GetWidth(), GetHeight(), 0};
}

void ScreenManager::SetCursorInsideWindow(bool inside)
{
    m_CursorInsideWindow = inside;
    SetShowCursor(GetShowCursor());
}

namespace
{
void (*g_AutorotationRefresher)() = nullptr;
}

void ScreenManager::RequestOrientation(ScreenOrientation orientation)
{
    m_RequestedOrientation = orientation;
}

void ScreenManager::SetAllowedOrientation(int32_t orientationBit, bool allowed)
{
    if (allowed)
        m_AllowedAutorotation |= orientationBit;
    else
        m_AllowedAutorotation &= ~orientationBit;
    // The shell's controllers decide again which orientations the system may turn to.
    if (g_AutorotationRefresher != nullptr)
        g_AutorotationRefresher();
}

void SetAutorotationRefresher(void (*refresh)())
{
    g_AutorotationRefresher = refresh;
}

bool IsAutorotationRefresherInstalled()
{
    return g_AutorotationRefresher != nullptr;
}

void ScreenManager::SetSize(float width, float height)
{
    m_Width = static_cast<int32_t>(width + 0.5f);
    m_Height = static_cast<int32_t>(height + 0.5f);
}

void ScreenManager::SetFullScreen(bool fullScreen)
{
    if (fullScreen != IsFullScreen())
        SetResolutionImmediate(GetWidth(), GetHeight(), fullScreen, 0);
}

void ScreenManager::SetAllowCursorLock(bool allow)
{
    m_AllowCursorLock = allow;
    if (!allow)
        SetLockCursor(false);
}

void ScreenManager::ApplyAutorotationSettings()
{
    const PlayerSettings* settings = GetPlayerSettingsIfExists();
    if (settings == nullptr)
        return;
    // The settings list portrait, upside down, landscape right, landscape left.
    SetAllowedOrientation(kAutorotateToPortrait, settings->allowedAutorotateToPortrait);
    SetAllowedOrientation(kAutorotateToPortraitUpsideDown, settings->allowedAutorotateToPortraitUpsideDown);
    SetAllowedOrientation(kAutorotateToLandscapeRight, settings->allowedAutorotateToLandscapeRight);
    SetAllowedOrientation(kAutorotateToLandscapeLeft, settings->allowedAutorotateToLandscapeLeft);
}

void ScreenManager::RequestOrientationFromSettings(int32_t defaultOrientation)
{
    switch (defaultOrientation)
    {
    case 0: RequestOrientation(ScreenOrientation::Portrait); break;
    case 1: RequestOrientation(ScreenOrientation::PortraitUpsideDown); break;
    case 2: RequestOrientation(ScreenOrientation::LandscapeRight); break;
    case 3: RequestOrientation(ScreenOrientation::LandscapeLeft); break;
    default: break;
    }
}

Object* ScreenManager::GetLowerResBlitTextureObject()
{
    Object* texture = m_LowerResBlitTextureID != 0 ? FindObjectByInstanceID(m_LowerResBlitTextureID) : nullptr;
    if (texture == nullptr && g_BlitTextureFactory != nullptr)
    {
        texture = g_BlitTextureFactory();
        m_LowerResBlitTextureID = texture != nullptr ? texture->GetInstanceID() : 0;
    }
    return texture;
}

void InstallScreenManager(ScreenManager* manager)
{
    delete g_ScreenManager;
    g_ScreenManager = manager;
}

ScreenManager* GetScreenManagerPtr()
{
    return g_ScreenManager;
}

ScreenManager& GetScreenManager()
{
    return *g_ScreenManager;
}

void SetLowerResBlitTextureFactory(LowerResBlitTextureFactory factory)
{
    g_BlitTextureFactory = factory;
}
