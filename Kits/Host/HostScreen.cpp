#include "Kits/Host/HostScreen.h"

#include "Kits/Host/HostDevice.h"
#include "Kits/Host/HostNotificationCenter.h"

#include <algorithm>
#include <memory>

namespace
{
std::vector<std::unique_ptr<HostScreen>>& ExternalScreens()
{
    static std::vector<std::unique_ptr<HostScreen>> screens;
    return screens;
}
} // namespace

HostScreen::HostScreen(double boundsWidth, double boundsHeight, double scale)
    : m_BoundsWidth(boundsWidth), m_BoundsHeight(boundsHeight), m_Scale(scale > 0.0 ? scale : 1.0)
{
}

double HostScreen::GetScale() const
{
    if (!m_Main)
        return m_Scale;
    const float scale = HostCurrentDevice().screenScale;
    return scale > 0.0f ? scale : 1.0;
}

double HostScreen::GetBoundsWidth() const
{
    return m_Main ? HostCurrentDevice().screenWidth / GetScale() : m_BoundsWidth;
}

double HostScreen::GetBoundsHeight() const
{
    return m_Main ? HostCurrentDevice().screenHeight / GetScale() : m_BoundsHeight;
}

int HostScreen::GetModeWidth() const
{
    return m_Main ? HostCurrentDevice().screenWidth : static_cast<int>(m_BoundsWidth * m_Scale);
}

int HostScreen::GetModeHeight() const
{
    return m_Main ? HostCurrentDevice().screenHeight : static_cast<int>(m_BoundsHeight * m_Scale);
}

HostScreen& HostMainScreen()
{
    static HostScreen main;
    return main;
}

std::vector<HostScreen*> HostScreens()
{
    std::vector<HostScreen*> screens{&HostMainScreen()};
    for (const std::unique_ptr<HostScreen>& screen : ExternalScreens())
        screens.push_back(screen.get());
    return screens;
}

HostScreen* HostConnectScreen(int widthPixels, int heightPixels, double scale, HostNotificationCenter& center)
{
    if (widthPixels <= 0 || heightPixels <= 0)
        return nullptr;
    const double pointScale = scale > 0.0 ? scale : 1.0;
    ExternalScreens().push_back(
        std::make_unique<HostScreen>(widthPixels / pointScale, heightPixels / pointScale, pointScale));
    HostScreen* screen = ExternalScreens().back().get();
    center.Post(kHostScreenDidConnectNotification, screen);
    return screen;
}

void HostDisconnectScreen(HostScreen* screen, HostNotificationCenter& center)
{
    auto& screens = ExternalScreens();
    auto found = std::find_if(screens.begin(), screens.end(),
                              [screen](const std::unique_ptr<HostScreen>& entry) { return entry.get() == screen; });
    if (found == screens.end())
        return;
    // Observers still read the screen while they are told it went.
    center.Post(kHostScreenDidDisconnectNotification, screen);
    screens.erase(std::find_if(screens.begin(), screens.end(),
                               [screen](const std::unique_ptr<HostScreen>& entry) { return entry.get() == screen; }));
}

void HostResetScreens()
{
    ExternalScreens().clear();
}
