#include "Classes/KeyboardDelegate.h"
#include "Classes/KestoView.h"
#include "Classes/RenderPluginDelegate.h"

#include "Classes/DisplayManager.h"
#include "Classes/KestoAppController.h"
#include "Classes/KestoDisplaySurfaceGLES.h"
#include "Classes/KestoEngineInterface.h"
#include "Classes/KestoOrientation.h"
#include "Kits/Host/HostMetalLayer.h"
#include "Kits/Host/HostNotificationCenter.h"
#include "Kits/Host/HostScreen.h"
#include "Platform/iOS/ShellInterface.h"
#include "Runtime/Player/PlayerInterface.h"

namespace
{
KestoRenderingView::LayerClass g_LayerClass = KestoRenderingView::LayerClass::None;
}

void KestoRenderingView::InitializeForAPI(int api)
{
    g_LayerClass = api == apiMetal ? LayerClass::Metal
                   : api == apiOpenGLES2 || api == apiOpenGLES3 ? LayerClass::OpenGLES
                                                                : LayerClass::None;
}

KestoRenderingView::LayerClass KestoRenderingView::GetLayerClass()
{
    return g_LayerClass;
}

KestoRenderingView::KestoRenderingView(double width, double height)
    : HostView(width, height, g_LayerClass == LayerClass::OpenGLES)
{
    if (g_LayerClass == LayerClass::Metal)
    {
        UseMetalLayer();
        // The engine reads the drawable back (screenshots) and blits into it.
        GetMetalLayer()->SetFramebufferOnly(false);
    }
}

KestoView* KestoView::InitFromMainScreen()
{
    const HostScreen& screen = HostMainScreen();
    return new KestoView(screen.GetBoundsWidth(), screen.GetBoundsHeight(), screen.GetNativeScale());
}

KestoView::KestoView(double width, double height, double scale) : KestoRenderingView(width, height)
{
    SetMultipleTouchEnabled(true);
    SetExclusiveTouch(true);
    SetContentScaleFactor(scale);
    OnUpdateSurfaceSize(width, height);
}

void KestoView::OnUpdateSurfaceSize(double width, double height)
{
    m_SurfaceWidth = width;
    m_SurfaceHeight = height;
    // The platform converts through a single float before truncating.
    const double scale = GetContentScaleFactor();
    const unsigned pixelWidth = static_cast<unsigned>(static_cast<float>(width * scale));
    const unsigned pixelHeight = static_cast<unsigned>(static_cast<float>(height * scale));
    KestoSetSystemScreenSize(static_cast<int>(pixelWidth), static_cast<int>(pixelHeight),
                             KestoOrientationFromInterface(m_CurOrientation));
    if (HostMetalLayer* layer = GetMetalLayer())
        layer->SetDrawableSize(pixelWidth, pixelHeight);
}

void KestoView::LayoutSubviews()
{
    if (m_SurfaceWidth != GetBoundsWidth() || m_SurfaceHeight != GetBoundsHeight())
        m_RecreateView = true;
    OnUpdateSurfaceSize(GetBoundsWidth(), GetBoundsHeight());
}

void KestoView::WillRotateTo(int orientation)
{
    m_CurOrientation = orientation;
    KestoRenderDelegatePerformWithArg(KestoSelector::OnOrientationChange, KestoMessageArgument::Integer(orientation));
    KeyboardDelegate::StartReorientation();
    HostDefaultNotificationCenter().Post(kKestoViewWillRotate, this);
}

void KestoView::DidRotate()
{
    if (m_RecreateView)
        RecreateGLESSurface();
    // The turned picture is shown at once.
    KestoAppController* controller = GetKestoAppController();
    if (controller != nullptr && controller->IsEngineStarted() && !controller->IsPaused())
        controller->RepaintOutsideDisplayLink();
    KeyboardDelegate::FinishReorientation();
    HostDefaultNotificationCenter().Post(kKestoViewDidRotate, this);
}

void KestoView::RecreateGLESSurfaceIfNeeded()
{
    DisplayManager* manager = DisplayManager::InstanceIfExists();
    const KestoDisplaySurfaceBase* surface =
        manager != nullptr && manager->MainDisplay() != nullptr ? manager->MainDisplay()->GetSurface() : nullptr;
    if (surface == nullptr)
    {
        if (m_RecreateView)
            RecreateGLESSurface();
        return;
    }
    int renderWidth = 0, renderHeight = 0, systemWidth = 0, systemHeight = 0;
    KestoGetRenderingSize(&renderWidth, &renderHeight);
    KestoGetSystemScreenSize(&systemWidth, &systemHeight);
    const bool unchanged =
        (surface->use32BitColor != 0) == KestoUse32BitDisplayBuffer() &&
        (surface->use24BitDepth != 0) == KestoUse24BitDepthBuffer() &&
        static_cast<int>(surface->targetWidth) == renderWidth && static_cast<int>(surface->targetHeight) == renderHeight &&
        static_cast<int>(surface->systemWidth) == systemWidth && static_cast<int>(surface->systemHeight) == systemHeight &&
        (!GetKestoRenderingCapsGLES().multisamplingSupported || surface->sampleCount == KestoQualityAntiAliasing(0)) &&
        !m_RecreateView;
    if (!unchanged)
        RecreateGLESSurface();
}

void KestoView::RecreateGLESSurface()
{
    KestoAppController* controller = GetKestoAppController();
    DisplayManager* manager = DisplayManager::InstanceIfExists();
    if (GetKestoRenderingCapsGLES().renderingInitialised && manager != nullptr && manager->MainDisplay() != nullptr)
    {
        RenderingSurfaceParams params;
        params.sampleCount = KestoQualityAntiAliasing(0);
        KestoGetRenderingSize(&params.renderWidth, &params.renderHeight);
        params.use32BitColor = KestoUse32BitDisplayBuffer();
        params.use24BitDepth = KestoUse24BitDepthBuffer();
        params.useVideoTextureCache = false;
        KestoRenderDelegatePerformWithArg(KestoSelector::OnBeforeMainDisplaySurfaceRecreate,
                                          KestoMessageArgument::Pointer(&params));
        DisplayConnection& main = *manager->MainDisplay();
        main.RecreateSurface(params);
        if (const KestoDisplaySurfaceBase* surface = main.GetSurface(); surface != nullptr)
        {
            KestoSetBackBuffer(surface->engineColorBuffer, surface->engineDepthBuffer);
            KestoReportViewSize(static_cast<int>(surface->targetWidth), static_cast<int>(surface->targetHeight));
        }
        KestoRenderDelegatePerform(KestoSelector::OnAfterMainDisplaySurfaceRecreate);
        if (controller != nullptr && controller->IsEngineStarted())
            controller->RepaintHiddenFrame();
    }
    m_RecreateView = false;
}
