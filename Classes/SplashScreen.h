#pragma once
// The launch screen: from the moment the window exists until the game view is shown, the
// application's launch image (or its "LaunchScreen" interface file) covers the screen, turned
// to the interface orientation.

#include "Classes/KestoOrientation.h"
#include "Kits/Host/HostImageView.h"
#include "Kits/Host/HostInterfaceFile.h"
#include "Kits/Host/HostViewController.h"

#include <memory>
#include <string>

class HostWindow;

// What create reads once from the application's information and the device, kept until the
// splash goes.
struct SplashScreenFlags
{
    bool portrait = false;
    bool portraitUpsideDown = false;
    bool landscapeRight = false;
    bool landscapeLeft = false;
    // Not a phone, or a screen 736 points high or wide.
    bool padOrPlus = false;
    // System 8.0 or later on a phone whose information names "LaunchScreen" as launch storyboard.
    bool useInterfaceFile = false;
    // The interface file with neither portrait orientation supported.
    bool interfaceFileLandscape = false;
};

// The launch image's name for the device and orientation (ScreenOrientation numbers), without
// the ".png".
std::string SplashImageName(const SplashScreenFlags& flags, int orientation);

class SplashScreen : public HostImageView
{
public:
    SplashScreen(double width, double height);
    ~SplashScreen() override;

    static SplashScreen* Instance();

    // Shows the launch image for the orientation, or the interface file's first view (loaded
    // once); a missing image leaves the image view empty.
    void UpdateOrientation(int orientation);
    void LayoutSubviews() override;
    void UnloadImage();
    void FreeSubviews();

    HostImageView* GetImageView() const { return m_ImageView.get(); }
    HostView* GetXibView() const { return m_XibView; }
    // The image name last looked for (empty with the interface file).
    const std::string& GetImageName() const { return m_ImageName; }
    KestoAffineTransform& Transform() { return m_Transform; }

private:
    std::unique_ptr<HostImageView> m_ImageView;
    HostView* m_XibView = nullptr;
    HostInterfaceObjects m_InterfaceObjects;
    std::string m_ImageName;
    KestoAffineTransform m_Transform;
};

class SplashScreenController : public HostViewController
{
public:
    SplashScreenController() = default;
    ~SplashScreenController() override;

    static SplashScreenController* Instance();
    static const SplashScreenFlags& Flags();

    void Create(HostWindow& window);
    bool ShouldAutorotate() const override { return true; }
    int SupportedInterfaceOrientations() const override;
    void WillRotateToInterfaceOrientation(int orientation, double duration) override;
    void DidRotateFromInterfaceOrientation(int orientation) override;
    // Only below system 6.0 (as the added method exists only there): whether the proposed
    // system orientation is one the splash allows.
    bool ShouldAutorotateToInterfaceOrientation(int interfaceOrientation) const;

private:
    std::unique_ptr<SplashScreen> m_Splash;
};

// Creates the controller and its splash on the window (createViewHierarchy calls it).
void PresentSplashScreen(HostWindow& window);
// Removes the splash view and releases both.
void DismissSplashScreen();
