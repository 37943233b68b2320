#include "Kits/Host/HostViewController.h"

#include "Kits/Host/HostView.h"
#include "Kits/Host/HostWindow.h"

namespace
{
int g_DeviceOrientation = kHostInterfaceOrientationPortrait;
bool g_AnimationsEnabled = true;

bool IsLandscape(int orientation)
{
    return orientation == kHostInterfaceOrientationLandscapeLeft ||
           orientation == kHostInterfaceOrientationLandscapeRight;
}

bool IsInterfaceOrientation(int orientation)
{
    return orientation >= kHostInterfaceOrientationPortrait && orientation <= kHostInterfaceOrientationLandscapeLeft;
}

// The system's duration of a rotation animation.
constexpr double kRotationDuration = 0.3;
} // namespace

bool HostViewController::RotateToInterfaceOrientation(int orientation)
{
    if (!IsInterfaceOrientation(orientation) || orientation == m_Orientation || !ShouldAutorotate() ||
        (SupportedInterfaceOrientations() & (1 << orientation)) == 0)
        return false;
    const int from = m_Orientation;
    WillRotateToInterfaceOrientation(orientation, kRotationDuration);
    m_Orientation = orientation;
    if (m_View != nullptr && IsLandscape(from) != IsLandscape(orientation))
        m_View->SetBounds(m_View->GetBoundsHeight(), m_View->GetBoundsWidth());
    DidRotateFromInterfaceOrientation(from);
    return true;
}

void HostViewController::AttemptRotationToDeviceOrientation()
{
    HostWindow* window = HostWindow::GetKeyWindow();
    if (window != nullptr && window->GetRootViewController() != nullptr)
        window->GetRootViewController()->RotateToInterfaceOrientation(g_DeviceOrientation);
}

int HostDeviceOrientation()
{
    return g_DeviceOrientation;
}

void HostSetDeviceOrientation(int orientation)
{
    if (!IsInterfaceOrientation(orientation))
        return;
    g_DeviceOrientation = orientation;
    HostViewController::AttemptRotationToDeviceOrientation();
}

bool HostViewAnimationsEnabled()
{
    return g_AnimationsEnabled;
}

void HostSetViewAnimationsEnabled(bool enabled)
{
    g_AnimationsEnabled = enabled;
}
