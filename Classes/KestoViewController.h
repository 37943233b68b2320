#pragma once

#include "Kits/Host/HostViewController.h"

#include <cstdint>
#include <functional>
#include <vector>

struct HostNotification;

class KestoView;

constexpr const char* kKestoMainViewWillAppear = "kKestoMainViewWillAppear";
constexpr const char* kKestoMainViewDidAppear = "kKestoMainViewDidAppear";
constexpr const char* kKestoMainViewWillDisappear = "kKestoMainViewWillDisappear";
constexpr const char* kKestoMainViewDidDisappear = "kKestoMainViewDidDisappear";

// The controllers of the game view: they turn the system's rotation sequence into the game
// view's and tell plug-ins when the main view appears and disappears.
class KestoViewControllerBase : public HostViewController
{
public:
    void AssignKestoView(KestoView* view) { m_KestoView = view; }
    KestoView* GetKestoView() const { return m_KestoView; }

    void WillRotateToInterfaceOrientation(int orientation, double duration) override;
    void DidRotateFromInterfaceOrientation(int orientation) override;
    void ViewWillAppear(bool animated) override;
    void ViewDidAppear(bool animated) override;
    void ViewWillDisappear(bool animated) override;
    void ViewDidDisappear(bool animated) override;

    // "UIStatusBarHidden" of the application's information (YES when missing) and the status
    // bar style (1, light content, for the black styles), read once.
    bool PrefersStatusBarHidden() const;
    int PreferredStatusBarStyle() const;

private:
    KestoView* m_KestoView = nullptr;
};

// Follows the engine: the orientations it allows to autorotate to, or the one it asks for.
class KestoDefaultViewController : public KestoViewControllerBase
{
public:
    int SupportedInterfaceOrientations() const override;
    bool ShouldAutorotate() const override { return true; }
    // Systems older than 6.0 ask this instead.
    bool ShouldAutorotateToInterfaceOrientation(int interfaceOrientation) const;
};

// Controllers locked to one orientation (system 8.0 and later).
template <int Mask>
class KestoLockedViewController : public KestoViewControllerBase
{
public:
    int SupportedInterfaceOrientations() const override { return Mask; }
};

class KestoPortraitOnlyViewController final : public KestoLockedViewController<2>
{
};
class KestoPortraitUpsideDownOnlyViewController final : public KestoLockedViewController<4>
{
};
class KestoLandscapeLeftOnlyViewController final : public KestoLockedViewController<8>
{
};
class KestoLandscapeRightOnlyViewController final : public KestoLockedViewController<16>
{
};

// A plug-in's hooks for the main view's appearing and disappearing: the ones that are set are
// registered on the default centre for the matching notification, from any sender; removing
// takes all of them away again.
struct KestoMainViewListener
{
    std::function<void(const HostNotification&)> viewDidDisappear;
    std::function<void(const HostNotification&)> viewWillDisappear;
    std::function<void(const HostNotification&)> viewDidAppear;
    std::function<void(const HostNotification&)> viewWillAppear;
    std::vector<uint32_t> observers;
};
void KestoAddMainViewListener(KestoMainViewListener& listener);
void KestoRemoveMainViewListener(KestoMainViewListener& listener);

// The answer of an auto-rotating controller for the engine's requested orientation.
int KestoAutorotatingOrientations();
