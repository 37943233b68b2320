#pragma once

#include <vector>

class HostNotificationCenter;

// A screen the application can show windows on. The main screen is the device's own, sized by
// the device description; further screens (a cable or wireless display) come and go, injected
// by a test or a run's options, and announce themselves on the notification centre.
class HostScreen
{
public:
    // Bounds in points and the scale (pixels per point) of an external screen.
    HostScreen(double boundsWidth, double boundsHeight, double scale);

    bool IsMain() const { return m_Main; }
    // In points; the main screen follows the device description.
    double GetBoundsWidth() const;
    double GetBoundsHeight() const;
    double GetScale() const;
    double GetNativeScale() const { return GetScale(); }
    // The current mode in pixels.
    int GetModeWidth() const;
    int GetModeHeight() const;
    // The part of the screen left for application windows (the whole screen here).
    int GetOverscanCompensation() const { return m_OverscanCompensation; }
    void SetOverscanCompensation(int compensation) { m_OverscanCompensation = compensation; }

private:
    friend HostScreen& HostMainScreen();
    HostScreen() : m_Main(true) {}

    bool m_Main = false;
    double m_BoundsWidth = 0.0;
    double m_BoundsHeight = 0.0;
    double m_Scale = 1.0;
    int m_OverscanCompensation = 0;
};

constexpr const char* kHostScreenDidConnectNotification = "UIScreenDidConnectNotification";
constexpr const char* kHostScreenDidDisconnectNotification = "UIScreenDidDisconnectNotification";

HostScreen& HostMainScreen();
// Every connected screen, the main one first, then in the order they connected.
std::vector<HostScreen*> HostScreens();
// Connects a screen of width x height pixels at the scale and posts the connection (object:
// the screen) on the centre; the screen lives until it is disconnected.
HostScreen* HostConnectScreen(int widthPixels, int heightPixels, double scale, HostNotificationCenter& center);
// Posts the disconnection, then forgets and frees the screen. An unknown or main screen is
// ignored.
void HostDisconnectScreen(HostScreen* screen, HostNotificationCenter& center);
// Disconnects every external screen without notifications (tests).
void HostResetScreens();
