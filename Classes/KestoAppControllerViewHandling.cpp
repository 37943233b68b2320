// The application delegate's view handling: the view hierarchy, the root view controller and
// the orientation of the game.
#include "Classes/KestoAppController.h"

#include "Classes/DisplayManager.h"
#include "Classes/KestoOrientation.h"
#include "Classes/KestoShell.h"
#include "Classes/KestoView.h"
#include "Classes/KestoViewController.h"
#include "Classes/ActivityIndicator.h"
#include "Classes/KestoRenderingAPI.h"
#include "Classes/RenderPluginDelegate.h"
#include "Classes/SplashScreen.h"
#include "Kits/Host/HostGLContext.h"
#include "Kits/Host/HostViewRenderer.h"
#include "Kits/Host/HostScreen.h"
#include "Kits/Host/HostView.h"
#include "Kits/Host/HostWindow.h"
#include "Platform/iOS/ShellInterface.h"
#include "Runtime/Player/PlayerInterface.h"

KestoView* KestoAppController::InitKestoView()
{
    m_KestoView.reset(KestoView::InitFromMainScreen());
    m_KestoView->SetContentScaleFactor(HostMainScreen().GetNativeScale());
    m_KestoView->SetAutoresizingMask(HostView::kFlexibleWidthAndHeight);
    return m_KestoView.get();
}

std::unique_ptr<HostViewController> KestoAppController::CreateAutorotatingKestoViewController()
{
    auto controller = std::make_unique<KestoDefaultViewController>();
    controller->AssignKestoView(m_KestoView.get());
    return controller;
}

std::unique_ptr<HostViewController> KestoAppController::CreateKestoViewControllerForOrientation(int orientation)
{
    if (!GetKestoOSVersionFlags().iOS80)
        return nullptr;
    std::unique_ptr<KestoViewControllerBase> controller;
    switch (orientation)
    {
    case kPortrait: controller = std::make_unique<KestoPortraitOnlyViewController>(); break;
    case kPortraitUpsideDown: controller = std::make_unique<KestoPortraitUpsideDownOnlyViewController>(); break;
    case kLandscapeLeft: controller = std::make_unique<KestoLandscapeLeftOnlyViewController>(); break;
    case kLandscapeRight: controller = std::make_unique<KestoLandscapeRightOnlyViewController>(); break;
    default: KestoShellAssertionFailure("bad ScreenOrientation provided"); return nullptr;
    }
    controller->AssignKestoView(m_KestoView.get());
    return controller;
}

std::unique_ptr<HostViewController> KestoAppController::CreateRootViewController()
{
    const int requested = GetKestoPlayerInterface().requestedOrientation();
    // No request at all (a default orientation the settings do not name) lets the system turn
    // the game as the engine allows, rather than stopping at the bad-orientation assertion.
    if (!GetKestoOSVersionFlags().iOS80 || requested == kAutoRotation || requested < kPortrait ||
        requested > kLandscapeRight)
        return CreateAutorotatingKestoViewController();
    return CreateKestoViewControllerForOrientation(requested);
}

void KestoAppController::CreateViewHierarchy()
{
    if (m_KestoView == nullptr)
    {
        KestoShellAssertionFailure("_kestoView should be inited at this point");
        return;
    }
    if (m_Window == nullptr)
    {
        KestoShellAssertionFailure("_window should be inited at this point");
        return;
    }
    m_RootController = CreateRootViewController();
    if (m_RootController == nullptr)
    {
        KestoShellAssertionFailure("createViewHierarchyImpl must assign _rootController");
        return;
    }
    m_KestoView->SetContentScaleFactor(HostMainScreen().GetNativeScale());
    m_KestoView->SetAutoresizingMask(HostView::kFlexibleWidthAndHeight);
    m_RootController->SetWantsFullScreenLayout(true);
    m_RootController->SetView(m_KestoView.get());
    m_Window->MakeKeyAndVisible();
    HostSetViewAnimationsEnabled(false);
    PresentSplashScreen(*m_Window);
    StartLoadingSpinner(SplashScreen::Instance(), KestoLoadingIndicatorStyle());
    // A desktop window shows the splash until the game view replaces it.
    const bool gles = m_RenderingAPI == kKestoRenderingAPIGLES2 || m_RenderingAPI == kKestoRenderingAPIGLES3;
    if (gles && m_MainContext != nullptr && m_Application != nullptr && m_Application->IsWindowed() &&
        HostGLMakeCurrent(m_MainContext))
        HostPresentWindowViews(*m_Window);
}

void KestoAppController::ReleaseViewHierarchy()
{
    StopLoadingSpinner();
    DismissSplashScreen();
    if (m_Window != nullptr)
        m_Window->SetRootViewController(nullptr);
    m_RootController.reset();
}

void KestoAppController::TransitionToViewController(std::unique_ptr<HostViewController> controller)
{
    if (controller == nullptr)
        return;
    if (m_RootController != nullptr)
        m_RootController->SetView(nullptr);
    controller->SetView(m_KestoView.get());
    controller->SetInterfaceOrientation(m_RootController != nullptr ? m_RootController->GetInterfaceOrientation()
                                                                    : HostDeviceOrientation());
    m_RootController = std::move(controller);
    if (m_Window != nullptr)
        m_Window->SetRootViewController(m_RootController.get());
    if (m_KestoView != nullptr)
        m_KestoView->LayoutIfNeeded();
}

void KestoAppController::CheckOrientationRequest()
{
    const int requested = GetKestoPlayerInterface().requestedOrientation();
    if (requested == kAutoRotation)
    {
        if (!m_AutorotationRootInstalled)
        {
            TransitionToViewController(CreateRootViewController());
            HostViewController::AttemptRotationToDeviceOrientation();
        }
        m_AutorotationRootInstalled = true;
        return;
    }
    if (m_KestoView != nullptr && requested >= kPortrait && requested <= kLandscapeRight &&
        requested != m_KestoView->ContentOrientation())
        OrientKesto(requested);
    m_AutorotationRootInstalled = false;
}

void KestoAppController::OnForcedOrientation(int orientation)
{
    if (m_KestoView == nullptr)
        return;
    m_KestoView->WillRotateTo(orientation);
    const int previous = m_RootController != nullptr ? m_RootController->GetInterfaceOrientation() : kPortrait;
    TransitionToViewController(CreateRootViewController());
    // The view takes the forced orientation's shape.
    const int target = InterfaceOrientationFromKesto(orientation);
    const bool wasLandscape = previous == 3 || previous == 4, isLandscape = target == 3 || target == 4;
    if (wasLandscape != isLandscape)
        m_KestoView->SetBounds(m_KestoView->GetBoundsHeight(), m_KestoView->GetBoundsWidth());
    if (m_RootController != nullptr)
        m_RootController->SetInterfaceOrientation(target);
    m_KestoView->LayoutIfNeeded();
    m_KestoView->DidRotate();
}

void KestoAppController::OrientKesto(int orientation)
{
    if (m_EngineStarted)
        KestoFinishRendering();
    OnForcedOrientation(orientation);
}

void KestoAppController::UpdateOrientationFromController(const HostViewController& controller)
{
    const int orientation = KestoOrientationFromInterface(controller.GetInterfaceOrientation());
    KestoRenderDelegatePerformWithArg(KestoSelector::OnOrientationChange, KestoMessageArgument::Integer(orientation));
    OrientKesto(orientation);
}
