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

HostViewController::~HostViewController()
{
    if (m_Presented != nullptr)
        m_Presented->m_Presenting = nullptr;
    if (m_Presenting != nullptr)
        m_Presenting->m_Presented = nullptr;
}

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

void HostViewController::PresentViewController(HostViewController* controller, bool animated,
                                               std::function<void()> completion)
{
    if (controller == nullptr || m_Presented != nullptr || controller->m_Presenting != nullptr)
        return;
    controller->ViewWillAppear(animated);
    m_Presented = controller;
    controller->m_Presenting = this;
    controller->ViewDidAppear(animated);
    if (completion)
        completion();
}

void HostViewController::PresentModalViewController(HostViewController* controller, bool animated)
{
    PresentViewController(controller, animated, {});
}

void HostViewController::DismissViewControllerAnimated(bool animated, std::function<void()> completion)
{
    if (m_Presented == nullptr)
    {
        if (m_Presenting != nullptr)
            m_Presenting->DismissViewControllerAnimated(animated, std::move(completion));
        return;
    }
    HostViewController* shown = m_Presented;
    shown->ViewWillDisappear(animated);
    m_Presented = nullptr;
    shown->m_Presenting = nullptr;
    shown->ViewDidDisappear(animated);
    if (completion)
        completion();
}

void HostViewController::DismissModalViewControllerAnimated(bool animated)
{
    DismissViewControllerAnimated(animated, {});
}
