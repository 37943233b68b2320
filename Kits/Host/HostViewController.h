#pragma once

#include <functional>

class HostView;

// Interface orientations with the platform's numbers and their mask bits (1 << orientation).
constexpr int kHostInterfaceOrientationPortrait = 1;
constexpr int kHostInterfaceOrientationPortraitUpsideDown = 2;
constexpr int kHostInterfaceOrientationLandscapeRight = 3;
constexpr int kHostInterfaceOrientationLandscapeLeft = 4;
constexpr int kHostInterfaceOrientationMaskAll = 30;

// A controller of one view, in place of the platform's view controller: it names the interface
// orientations it allows and goes through the platform's rotation sequence when the device turns
// to one of them: "will rotate", the view's new bounds and layout, "did rotate".
class HostViewController
{
public:
    // A controller that goes away leaves its presentation links.
    virtual ~HostViewController();

    HostView* GetView() const { return m_View; }
    // Not owned.
    void SetView(HostView* view) { m_View = view; }
    int GetInterfaceOrientation() const { return m_Orientation; }
    void SetInterfaceOrientation(int orientation) { m_Orientation = orientation; }
    bool WantsFullScreenLayout() const { return m_WantsFullScreenLayout; }
    void SetWantsFullScreenLayout(bool wants) { m_WantsFullScreenLayout = wants; }

    virtual int SupportedInterfaceOrientations() const { return kHostInterfaceOrientationMaskAll; }
    virtual bool ShouldAutorotate() const { return true; }
    virtual void WillRotateToInterfaceOrientation(int /*orientation*/, double /*duration*/) {}
    virtual void DidRotateFromInterfaceOrientation(int /*orientation*/) {}
    virtual void ViewWillAppear(bool /*animated*/) {}
    virtual void ViewDidAppear(bool /*animated*/) {}
    virtual void ViewWillDisappear(bool /*animated*/) {}
    virtual void ViewDidDisappear(bool /*animated*/) {}

    // The rotation sequence to the orientation when the controller allows it and it differs
    // from the current one: the view's bounds swap between portrait and landscape. True when
    // it rotated.
    bool RotateToInterfaceOrientation(int orientation);

    // Rotates the key window's root controller to the device's orientation when it allows it.
    static void AttemptRotationToDeviceOrientation();

    // Shows another controller (not owned) over this one; the completion runs once it is shown.
    // The modal form is the older systems' call. A controller already showing one shows nothing.
    void PresentViewController(HostViewController* controller, bool animated, std::function<void()> completion);
    void PresentModalViewController(HostViewController* controller, bool animated);
    // On the presenting controller it takes the shown one away; on the shown one it asks its
    // presenter to.
    void DismissViewControllerAnimated(bool animated, std::function<void()> completion);
    void DismissModalViewControllerAnimated(bool animated);
    HostViewController* GetPresentedViewController() const { return m_Presented; }
    HostViewController* GetPresentingViewController() const { return m_Presenting; }

private:
    HostViewController* m_Presented = nullptr;
    HostViewController* m_Presenting = nullptr;
    HostView* m_View = nullptr;
    int m_Orientation = kHostInterfaceOrientationPortrait;
    bool m_WantsFullScreenLayout = false;
};

// The device's physical orientation (an interface orientation number; portrait at first).
// Setting it turns the key window's root controller when that allows the new orientation.
int HostDeviceOrientation();
void HostSetDeviceOrientation(int orientation);
// Whether the application turns view changes into animations (off during a forced rotation).
bool HostViewAnimationsEnabled();
void HostSetViewAnimationsEnabled(bool enabled);
