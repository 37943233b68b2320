#include "Classes/SplashScreen.h"

#include "Classes/KestoShell.h"
#include "Kits/Host/HostBundle.h"
#include "Kits/Host/HostDevice.h"
#include "Kits/Host/HostScreen.h"
#include "Kits/Host/HostWindow.h"
#include "Platform/iOS/ShellInterface.h"
#include "Runtime/Foundation/Log/LogSink.h"

#include <cstring>

namespace
{
SplashScreen* g_Splash = nullptr;
SplashScreenController* g_Controller = nullptr;
SplashScreenFlags g_Flags;

bool IsPhone()
{
    return HostCurrentDevice().idiom == HostDeviceIdiom::Phone;
}

bool ScreenHasSide(double points)
{
    const HostScreen& screen = HostMainScreen();
    return screen.GetBoundsWidth() == points || screen.GetBoundsHeight() == points;
}

bool SupportsOrientation(const char* name)
{
    const HostPropertyListValue* list = HostMainBundle().GetInfoValue("UISupportedInterfaceOrientations");
    if (list == nullptr || list->kind != HostPropertyListValue::Kind::Array)
        return false;
    for (const HostPropertyListValue& element : list->elements)
        if (element.kind == HostPropertyListValue::Kind::String && element.text == name)
            return true;
    return false;
}

SplashScreenFlags ReadFlags()
{
    SplashScreenFlags flags;
    flags.portrait = SupportsOrientation("UIInterfaceOrientationPortrait");
    flags.portraitUpsideDown = SupportsOrientation("UIInterfaceOrientationPortraitUpsideDown");
    flags.landscapeRight = SupportsOrientation("UIInterfaceOrientationLandscapeRight");
    flags.landscapeLeft = SupportsOrientation("UIInterfaceOrientationLandscapeLeft");
    flags.padOrPlus = !IsPhone() || ScreenHasSide(736.0);
    const char* storyboard = KestoGetLaunchStoryboardName();
    flags.useInterfaceFile = GetKestoOSVersionFlags().iOS80 && storyboard != nullptr &&
                             std::strcmp(storyboard, "LaunchScreen") == 0 && IsPhone();
    flags.interfaceFileLandscape = flags.useInterfaceFile && !flags.portrait && !flags.portraitUpsideDown;
    return flags;
}

const char* OrientationSuffix(const SplashScreenFlags& flags, int orientation)
{
    if (!flags.padOrPlus)
        return "";
    const bool portraitFlag = flags.portrait || flags.portraitUpsideDown;
    const bool landscapeFlag = flags.landscapeLeft || flags.landscapeRight;
    if ((orientation == kPortrait || orientation == kPortraitUpsideDown) && portraitFlag)
        return "-Portrait";
    const bool landscape = orientation == kLandscapeLeft || orientation == kLandscapeRight;
    if (!landscape || !landscapeFlag)
        return portraitFlag ? "-Portrait" : "-Landscape";
    return "-Landscape";
}

// The first system orientation of portrait, upside down, landscape right, landscape left that
// the mask allows; the device's own when allowed.
int FirstAllowedOrientation(int mask)
{
    const int device = HostDeviceOrientation();
    if ((mask & (1 << device)) != 0)
        return device;
    for (int orientation : {1, 2, 3, 4})
        if ((mask & (1 << orientation)) != 0)
            return orientation;
    return 1;
}
} // namespace

std::string SplashImageName(const SplashScreenFlags& flags, int orientation)
{
    const KestoOSVersionFlags& system = GetKestoOSVersionFlags();
    const double scale = HostMainScreen().GetScale();
    const char* systemSuffix = system.iOS70 ? "-700" : "";
    const char* orientationSuffix = OrientationSuffix(flags, orientation);
    if (!IsPhone())
        return std::string("LaunchImage") + systemSuffix + orientationSuffix + (scale > 1.0 ? "@2x" : "") + "~ipad";
    const char* scaleSuffix = scale <= 1.0 ? "" : scale <= 2.0 ? "@2x" : "@3x";
    const char* sizeSuffix = "";
    if (ScreenHasSide(568.0))
        sizeSuffix = "-568h";
    else if (ScreenHasSide(667.0))
    {
        sizeSuffix = "-667h";
        systemSuffix = "-800";
        if (scale > 2.0)
            scaleSuffix = "@2x";
    }
    else if (ScreenHasSide(736.0))
    {
        sizeSuffix = "-736h";
        systemSuffix = "-800";
    }
    return std::string("LaunchImage") + systemSuffix + orientationSuffix + sizeSuffix + scaleSuffix;
}

SplashScreen::SplashScreen(double width, double height) : HostImageView(width, height)
{
    g_Splash = this;
}

SplashScreen::~SplashScreen()
{
    FreeSubviews();
    if (g_Splash == this)
        g_Splash = nullptr;
}

SplashScreen* SplashScreen::Instance()
{
    return g_Splash;
}

void SplashScreen::UpdateOrientation(int orientation)
{
    if (g_Flags.useInterfaceFile)
    {
        if (m_XibView != nullptr)
            return;
        std::string error;
        HostInterfaceObjects objects;
        // A file that is absent or damaged shows no splash, and the launch goes on.
        if (!HostInterfaceFileExists("LaunchScreen"))
            return;
        if (!HostLoadInterfaceFile("LaunchScreen", objects, error))
        {
            ReportLogMessage(("The launch screen's interface file cannot be shown: " + error).c_str(), 0, __FILE__,
                             __LINE__, kLogModeWarningNoStackTrace, 0);
            return;
        }
        m_InterfaceObjects = std::move(objects);
        m_XibView = m_InterfaceObjects.topLevel.front();
        AddSubview(m_XibView);
        SetNeedsLayout();
        return;
    }
    m_ImageName = SplashImageName(g_Flags, orientation);
    std::string ignored;
    std::shared_ptr<HostPicture> image =
        HostLoadPNGPicture(HostMainBundle().GetPathForResource(m_ImageName + ".png"), ignored);
    if (m_ImageView != nullptr)
    {
        UnloadImage();
        m_ImageView->SetImage(std::move(image));
    }
    else
    {
        m_ImageView = std::make_unique<HostImageView>(std::move(image));
        AddSubview(m_ImageView.get());
    }
    SetNeedsLayout();
}

void SplashScreen::LayoutSubviews()
{
    if (HostView* shown = m_XibView != nullptr ? m_XibView : m_ImageView.get())
        shown->SetFrame(0.0, 0.0, GetBoundsWidth(), GetBoundsHeight());
}

void SplashScreen::UnloadImage()
{
    if (m_ImageView != nullptr && m_ImageView->GetImage() != nullptr)
        m_ImageView->SetImage(nullptr);
}

void SplashScreen::FreeSubviews()
{
    if (m_ImageView != nullptr)
    {
        m_ImageView->RemoveFromSuperview();
        UnloadImage();
        m_ImageView.reset();
    }
    if (m_XibView != nullptr)
    {
        m_XibView->RemoveFromSuperview();
        m_XibView = nullptr;
    }
    m_InterfaceObjects = HostInterfaceObjects();
}

SplashScreenController::~SplashScreenController()
{
    if (g_Controller == this)
        g_Controller = nullptr;
}

SplashScreenController* SplashScreenController::Instance()
{
    return g_Controller;
}

const SplashScreenFlags& SplashScreenController::Flags()
{
    return g_Flags;
}

void SplashScreenController::Create(HostWindow& window)
{
    g_Flags = ReadFlags();
    const HostScreen& screen = HostMainScreen();
    m_Splash = std::make_unique<SplashScreen>(screen.GetBoundsWidth(), screen.GetBoundsHeight());
    m_Splash->SetContentScaleFactor(screen.GetScale());
    if (g_Flags.padOrPlus)
        m_Splash->SetAutoresizingMask(HostView::kFlexibleWidthAndHeight);
    else if (g_Flags.portrait || g_Flags.portraitUpsideDown)
        // The phone splash only allows portrait orientations then.
        g_Flags.landscapeLeft = g_Flags.landscapeRight = false;
    if (g_Flags.useInterfaceFile && g_Flags.landscapeRight)
        g_Flags.landscapeLeft = false;

    SetView(m_Splash.get());
    SetWantsFullScreenLayout(true);
    // As the window system does for a new root controller: the device's orientation when
    // allowed, else the first allowed one.
    SetInterfaceOrientation(FirstAllowedOrientation(SupportedInterfaceOrientations()));
    window.AddSubview(m_Splash.get());
    window.SetRootViewController(this);
    window.BringSubviewToFront(m_Splash.get());

    const int orientation = KestoOrientationFromInterface(GetInterfaceOrientation());
    m_Splash->UpdateOrientation(orientation);
    FitViewToOrientation(*this, m_Splash.get(), m_Splash->Transform(),
                         g_Flags.padOrPlus                ? orientation
                         : g_Flags.interfaceFileLandscape ? kLandscapeLeft
                                                          : kPortrait);
    m_Splash->LayoutIfNeeded();
}

int SplashScreenController::SupportedInterfaceOrientations() const
{
    return (g_Flags.portrait ? 2 : 0) + (g_Flags.portraitUpsideDown ? 4 : 0) + (g_Flags.landscapeRight ? 8 : 0) +
           (g_Flags.landscapeLeft ? 16 : 0);
}

void SplashScreenController::WillRotateToInterfaceOrientation(int orientation, double)
{
    if (g_Flags.padOrPlus && m_Splash != nullptr)
        m_Splash->UpdateOrientation(KestoOrientationFromInterface(orientation));
}

void SplashScreenController::DidRotateFromInterfaceOrientation(int)
{
    if (!g_Flags.padOrPlus && m_Splash != nullptr)
        FitViewToOrientation(*this, m_Splash.get(), m_Splash->Transform(),
                             g_Flags.interfaceFileLandscape ? kLandscapeLeft : kPortrait);
}

bool SplashScreenController::ShouldAutorotateToInterfaceOrientation(int interfaceOrientation) const
{
    switch (interfaceOrientation)
    {
    case 1: return g_Flags.portrait;
    case 2: return g_Flags.portraitUpsideDown;
    case 3: return g_Flags.landscapeRight;
    case 4: return g_Flags.landscapeLeft;
    default: return false;
    }
}

void PresentSplashScreen(HostWindow& window)
{
    g_Controller = new SplashScreenController();
    g_Controller->Create(window);
}

void DismissSplashScreen()
{
    if (SplashScreen* splash = SplashScreen::Instance())
    {
        splash->RemoveFromSuperview();
        splash->FreeSubviews();
    }
    if (SplashScreenController* controller = g_Controller)
    {
        if (HostWindow* window = HostWindow::GetKeyWindow(); window != nullptr && window->GetRootViewController() == controller)
            window->SetRootViewController(nullptr);
        delete controller;
    }
    g_Controller = nullptr;
}
