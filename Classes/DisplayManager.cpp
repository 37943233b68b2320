#include "Classes/DisplayManager.h"

#include "Classes/KestoAppController.h"
#include "Classes/KestoDisplaySurfaceGLES.h"
#include "Classes/KestoDisplaySurfaceMTL.h"
#include "Classes/KestoShell.h"
#include "Classes/KestoView.h"
#include "Kits/Host/HostGLContext.h"
#include "Kits/Host/HostGLLayer.h"
#include "Kits/Host/HostMetalLayer.h"
#include "Kits/Host/HostNotificationCenter.h"
#include "Kits/Host/HostScreen.h"
#include "Kits/Host/HostWindow.h"
#include "Kits/Metal/MetalDevice.h"
#include "Platform/iOS/ShellInterface.h"
#include "Runtime/Gfx/GfxDeviceCreation.h"
#include "Runtime/Player/PlayerInterface.h"

#include <algorithm>

namespace
{
DisplayManager* g_Instance = nullptr;
DisplayManager::MainViewFactory g_MainViewFactory;

// The shell's choice of API; recorded with the engine when it is made.
int ChosenAPI()
{
    return GetSelectedRenderingAPI();
}

// The one context every surface is built and drawn in: framebuffers are not shared between
// contexts, so the engine, which draws in the main context, could not reach a surface's
// framebuffers made in a context of its own.
HostGLContext* SurfaceContext()
{
    HostGLContext* main = KestoMainEAGLContext();
    return main != nullptr ? main : HostGLCurrentContext();
}

// The engine's list holds a null placeholder for the main screen until its first rebuild.
DisplayConnection* FindConnection(const void* screen)
{
    DisplayManager* manager = DisplayManager::InstanceIfExists();
    if (manager == nullptr)
        return nullptr;
    return screen == nullptr ? manager->MainDisplay() : manager->Display(static_cast<const HostScreen*>(screen));
}

// Builds what the engine asks of a display it reaches for the first time.
DisplayConnection* MakeDisplayReady(const void* screen)
{
    DisplayConnection* connection = FindConnection(screen);
    if (connection == nullptr)
        return nullptr;
    if (connection->GetView() == nullptr)
        connection->CreateView(true);
    const KestoDisplaySurfaceGLES* gles = connection->GetSurfaceGLES();
    const KestoDisplaySurfaceMTL* metal = connection->GetSurfaceMTL();
    const bool built = (gles != nullptr && gles->systemFramebuffer != 0) || (metal != nullptr && metal->layer != nullptr);
    if (built)
        return connection;
    RenderingSurfaceParams params;
    params.sampleCount = 0;
    params.renderWidth = params.renderHeight = -1;
    params.use32BitColor = KestoUse32BitDisplayBuffer();
    params.use24BitDepth = KestoUse24BitDepthBuffer();
    params.useVideoTextureCache = false;
    connection->RecreateSurface(params);
    DisplayConnection* main = DisplayManager::Instance().MainDisplay();
    if (main != nullptr && main->GetSurfaceGLES() != nullptr)
    {
        KestoMakeContextCurrent(main->GetSurfaceGLES()->context);
        StartSurfaceFrameGLES(*main->GetSurfaceGLES());
    }
    else if (main != nullptr && main->GetSurfaceMTL() != nullptr)
        StartSurfaceFrameMTL(*main->GetSurfaceMTL());
    return connection;
}
} // namespace

DisplayConnection::DisplayConnection(HostScreen* screen) : m_Screen(screen)
{
    // The screen's preferred mode is its only one here; overscan is compensated by insetting
    // the application frame.
    screen->SetOverscanCompensation(2);
    m_ScreenWidth = screen->GetModeWidth();
    m_ScreenHeight = screen->GetModeHeight();
}

DisplayConnection::~DisplayConnection()
{
    ReleaseSurface();
    if (m_Window != nullptr)
        m_Window->AddSubview(nullptr);
}

DisplayConnection& DisplayConnection::CreateView(bool useForRendering, bool showRightAway)
{
    if (m_View != nullptr)
        return *this;
    m_Window = std::make_unique<HostWindow>(m_Screen);
    if (m_Screen->IsMain())
    {
        m_View = DisplayManager::MakeMainView();
        if (dynamic_cast<KestoView*>(m_View) == nullptr)
        {
            KestoShellAssertionFailure("You MUST use KestoView subclass as kesto view");
            return *this;
        }
    }
    else
    {
        const double width = m_Screen->GetBoundsWidth(), height = m_Screen->GetBoundsHeight();
        m_OwnedView = useForRendering ? std::make_unique<KestoRenderingView>(width, height)
                                      : std::make_unique<HostView>(width, height, false);
        m_View = m_OwnedView.get();
    }
    m_View->SetContentScaleFactor(m_Screen->GetNativeScale());
    UpdateScreenSize();
    if (showRightAway)
    {
        m_Window->AddSubview(m_View);
        // Only the main screen's window takes the device's rotations.
        if (m_Screen->IsMain())
            m_Window->MakeKeyAndVisible();
        else
            m_Window->SetHidden(false);
    }
    return *this;
}

void DisplayConnection::UpdateScreenSize()
{
    if (m_View == nullptr)
        return;
    m_ScreenWidth = m_View->GetBoundsWidth() * m_Screen->GetNativeScale();
    m_ScreenHeight = m_View->GetBoundsHeight() * m_Screen->GetNativeScale();
}

void DisplayConnection::ShouldShowWindow(bool show)
{
    if (m_Window == nullptr)
        return;
    m_Window->SetHidden(!show);
    m_Window->SetScreen(show ? m_Screen : nullptr);
}

KestoDisplaySurfaceGLES* DisplayConnection::GetSurfaceGLES() const
{
    if (m_Surface == nullptr || m_Surface->api == apiMetal)
        return nullptr;
    return static_cast<KestoDisplaySurfaceGLES*>(m_Surface.get());
}

KestoDisplaySurfaceMTL* DisplayConnection::GetSurfaceMTL() const
{
    if (m_Surface == nullptr || m_Surface->api != apiMetal)
        return nullptr;
    return static_cast<KestoDisplaySurfaceMTL*>(m_Surface.get());
}

void DisplayConnection::DeleteSurface::operator()(KestoDisplaySurfaceBase* surface) const
{
    if (surface != nullptr && surface->api == apiMetal)
        delete static_cast<KestoDisplaySurfaceMTL*>(surface);
    else
        delete static_cast<KestoDisplaySurfaceGLES*>(surface);
}

void DisplayConnection::InitRendering()
{
    if (m_Surface != nullptr)
        return;
    const int api = ChosenAPI();
    if (api == apiMetal)
    {
        auto* surface = new KestoDisplaySurfaceMTL();
        surface->api = api;
        surface->layer = m_View != nullptr ? m_View->GetMetalLayer() : nullptr;
        MetalAssign(surface->device, static_cast<MTLDevice*>(KestoMetalDevice()));
        surface->commandQueue = surface->device != nullptr ? surface->device->newCommandQueue() : nullptr;
        m_Surface.reset(surface);
    }
    else
    {
        auto* surface = new KestoDisplaySurfaceGLES();
        surface->api = api;
        surface->layer = m_View != nullptr ? m_View->GetLayer() : nullptr;
        if (surface->layer != nullptr)
            surface->layer->SetShowsInWindow(m_Screen->IsMain());
        surface->context = SurfaceContext();
        m_Surface.reset(surface);
    }
}

void DisplayConnection::RecreateSurface(const RenderingSurfaceParams& params)
{
    InitRendering();
    UpdateScreenSize();
    KestoDisplaySurfaceBase* surface = m_Surface.get();
    KestoDisplaySurfaceGLES* gles = GetSurfaceGLES();
    KestoDisplaySurfaceMTL* metal = GetSurfaceMTL();
    if (gles == nullptr && metal == nullptr)
        return;
    const bool multisampling = GetKestoRenderingCapsGLES().multisamplingSupported;
    const uint32_t screenWidth = static_cast<uint32_t>(m_ScreenWidth);
    const uint32_t screenHeight = static_cast<uint32_t>(m_ScreenHeight);
    const bool systemChanged = surface->systemWidth != screenWidth || surface->systemHeight != screenHeight;
    const bool samplesChanged = multisampling && surface->sampleCount != params.sampleCount;
    const bool targetChanged =
        systemChanged ||
        (params.renderWidth > 0 ? surface->targetWidth != static_cast<uint32_t>(params.renderWidth)
                                : surface->targetWidth != surface->systemWidth) ||
        (params.renderHeight > 0 ? surface->targetHeight != static_cast<uint32_t>(params.renderHeight)
                                 : surface->targetHeight != surface->systemHeight);
    const bool rebuildTarget =
        targetChanged || samplesChanged || (surface->useVideoTextureCache != 0) != params.useVideoTextureCache;
    const bool rebuildDepth =
        targetChanged || samplesChanged || (surface->use24BitDepth != 0) != params.use24BitDepth;

    surface->use32BitColor = params.use32BitColor;
    surface->use24BitDepth = params.use24BitDepth;
    surface->useVideoTextureCache = params.useVideoTextureCache;
    surface->systemWidth = screenWidth;
    surface->systemHeight = screenHeight;
    surface->targetWidth = params.renderWidth > 0 ? static_cast<uint32_t>(params.renderWidth) : surface->systemWidth;
    surface->targetHeight = params.renderHeight > 0 ? static_cast<uint32_t>(params.renderHeight) : surface->systemHeight;
    surface->sampleCount = multisampling ? params.sampleCount : 0;

    if (gles != nullptr)
    {
        const bool rebuildSystem = systemChanged || gles->systemFramebuffer == 0;
        if (rebuildSystem)
            BuildSystemSurfaceGLES(*gles);
        if (rebuildTarget)
            BuildTargetSurfaceGLES(*gles);
        if (rebuildDepth)
            BuildDepthBufferGLES(*gles);
        if (rebuildSystem || rebuildTarget)
            BuildEngineBuffersGLES(*gles);
        return;
    }
    // No frame is open between frames, so the Metal system surface is built every time.
    const bool rebuildSystem = systemChanged || metal->systemColorTexture == nullptr;
    if (rebuildSystem)
        BuildSystemSurfaceMTL(*metal);
    if (rebuildTarget)
        BuildTargetSurfaceMTL(*metal);
    if (rebuildDepth)
        BuildDepthBufferMTL(*metal);
    if (rebuildSystem || rebuildTarget)
        BuildEngineBuffersMTL(*metal);
}

void DisplayConnection::Present()
{
    KestoDisplaySurfaceBase* surface = m_Surface.get();
    if (KestoDisplaySurfaceGLES* gles = GetSurfaceGLES())
    {
        PreparePresentGLES(*gles);
        PresentGLES(*gles);
    }
    else if (KestoDisplaySurfaceMTL* metal = GetSurfaceMTL())
    {
        PreparePresentMTL(*metal);
        PresentMTL(*metal);
    }
    else
        return;
    if (!m_NeedRecreateSurface)
        return;
    RenderingSurfaceParams params;
    params.sampleCount = surface->sampleCount;
    params.renderWidth = static_cast<int>(m_RequestedWidth);
    params.renderHeight = static_cast<int>(m_RequestedHeight);
    params.use32BitColor = surface->use32BitColor != 0;
    params.use24BitDepth = surface->use24BitDepth != 0;
    params.useVideoTextureCache = surface->videoTextureCache != nullptr;
    RecreateSurface(params);
    m_NeedRecreateSurface = false;
    m_RequestedWidth = surface->targetWidth;
    m_RequestedHeight = surface->targetHeight;
}

void DisplayConnection::RequestRenderingResolution(double width, double height)
{
    m_RequestedWidth = width;
    m_RequestedHeight = height;
    m_NeedRecreateSurface = true;
}

void DisplayConnection::ReleaseSurface()
{
    KestoDisplaySurfaceGLES* surface = GetSurfaceGLES();
    if (surface != nullptr)
    {
        ContextScopeGLES scope(surface->context);
        ReleaseSystemSurfaceGLES(*surface);
        ReleaseTargetSurfaceGLES(*surface);
        ReleaseDepthBufferGLES(*surface);
        ReleaseEngineBuffersGLES(*surface);
        if (surface->layer != nullptr)
            surface->layer->ReleaseGLObjects();
        surface->layer = nullptr;
        surface->context = nullptr;
    }
    if (KestoDisplaySurfaceMTL* surface = GetSurfaceMTL())
    {
        EndSurfaceFrameMTL(*surface);
        ReleaseSystemSurfaceMTL(*surface);
        ReleaseTargetSurfaceMTL(*surface);
        ReleaseDepthBufferMTL(*surface);
        ReleaseEngineBuffersMTL(*surface);
        // The layer outlives the surface with its view; its drawables go with the device.
        if (surface->layer != nullptr)
            surface->layer->SetDevice(nullptr);
        surface->layer = nullptr;
        // The queue completes what is in flight before it goes.
        MetalRelease(surface->commandQueue);
        surface->commandQueue = nullptr;
        MetalRelease(surface->device);
        surface->device = nullptr;
    }
    m_Surface.reset();
}

void DisplayManager::Initialize()
{
    if (g_Instance != nullptr)
    {
        KestoShellAssertionFailure("[DisplayManager Initialize] called after creating handler");
        return;
    }
    g_Instance = new DisplayManager();
}

DisplayManager& DisplayManager::Instance()
{
    if (g_Instance == nullptr)
        g_Instance = new DisplayManager();
    return *g_Instance;
}

DisplayManager* DisplayManager::InstanceIfExists()
{
    return g_Instance;
}

void DisplayManager::Destroy()
{
    delete g_Instance;
    g_Instance = nullptr;
}

DisplayManager::DisplayManager()
{
    HostNotificationCenter& center = HostDefaultNotificationCenter();
    m_ConnectObserver = center.AddObserver(kHostScreenDidConnectNotification, nullptr, [this](const HostNotification& n) {
        ScreenDidConnect(static_cast<HostScreen*>(const_cast<void*>(n.object)));
    });
    m_DisconnectObserver =
        center.AddObserver(kHostScreenDidDisconnectNotification, nullptr, [this](const HostNotification& n) {
            ScreenDidDisconnect(static_cast<HostScreen*>(const_cast<void*>(n.object)));
        });
    m_Connections.reserve(4);
    for (HostScreen* screen : HostScreens())
        RegisterScreen(screen);
    if (m_Connections.empty())
        RegisterScreen(&HostMainScreen());
    m_MainDisplay = Display(&HostMainScreen());
}

DisplayManager::~DisplayManager()
{
    HostNotificationCenter& center = HostDefaultNotificationCenter();
    center.RemoveObserver(m_ConnectObserver);
    center.RemoveObserver(m_DisconnectObserver);
    // Other screens' connections go first; the main one holds the context they share.
    while (m_Connections.size() > 1 && m_Connections.back().second.get() != m_MainDisplay)
        m_Connections.pop_back();
    m_Connections.clear();
}

DisplayConnection* DisplayManager::Display(const HostScreen* screen) const
{
    for (const auto& entry : m_Connections)
        if (entry.first == screen)
            return entry.second.get();
    return nullptr;
}

void DisplayManager::RegisterScreen(HostScreen* screen)
{
    if (screen == nullptr)
        return;
    auto connection = std::make_unique<DisplayConnection>(screen);
    for (auto& entry : m_Connections)
        if (entry.first == screen)
        {
            entry.second = std::move(connection);
            return;
        }
    m_Connections.emplace_back(screen, std::move(connection));
}

void DisplayManager::ReleaseSurfaces()
{
    // The main connection's context serves the others: it goes last.
    for (auto entry = m_Connections.rbegin(); entry != m_Connections.rend(); ++entry)
        if (entry->second.get() != m_MainDisplay)
            entry->second->ReleaseSurface();
    if (m_MainDisplay != nullptr)
        m_MainDisplay->ReleaseSurface();
}

void DisplayManager::PrepareRendering()
{
    EnumerateDisplays([](DisplayConnection& display) {
        if (KestoDisplaySurfaceGLES* surface = display.GetSurfaceGLES())
            StartSurfaceFrameGLES(*surface);
        else if (KestoDisplaySurfaceMTL* metal = display.GetSurfaceMTL())
            StartSurfaceFrameMTL(*metal);
    });
    if (m_MainDisplay != nullptr && m_MainDisplay->GetSurfaceGLES() != nullptr)
        BindMainBuffersGLES();
    else if (m_MainDisplay != nullptr && m_MainDisplay->GetSurfaceMTL() != nullptr)
        StartEngineFrameMTL();
}

void DisplayManager::TeardownRendering()
{
    EnumerateDisplays([](DisplayConnection& display) {
        if (KestoDisplaySurfaceGLES* surface = display.GetSurfaceGLES())
            EndSurfaceFrameGLES(*surface);
        else if (KestoDisplaySurfaceMTL* metal = display.GetSurfaceMTL())
            EndSurfaceFrameMTL(*metal);
    });
    if (m_MainDisplay != nullptr && m_MainDisplay->GetSurfaceMTL() != nullptr)
        CommitFrameMTL();
}

void DisplayManager::Present()
{
    EnumerateDisplays([](DisplayConnection& display) { display.Present(); });
}

void DisplayManager::UpdateDisplayListInKesto()
{
    GetKestoPlayerInterface().rebuildDisplayList();
}

void DisplayManager::ScreenDidConnect(HostScreen* screen)
{
    RegisterScreen(screen);
    UpdateDisplayListInKesto();
}

void DisplayManager::ScreenDidDisconnect(HostScreen* screen)
{
    for (auto entry = m_Connections.begin(); entry != m_Connections.end(); ++entry)
    {
        if (entry->first != screen || entry->second.get() == m_MainDisplay)
            continue;
        if (const KestoDisplaySurfaceBase* surface = entry->second->GetSurface())
            KestoForgetDisplaySurfaces(surface->engineColorBuffer, surface->engineDepthBuffer);
        m_Connections.erase(entry);
        UpdateDisplayListInKesto();
        return;
    }
}

void DisplayManager::SetMainViewFactory(MainViewFactory factory)
{
    g_MainViewFactory = std::move(factory);
}

HostView* DisplayManager::MakeMainView()
{
    if (g_MainViewFactory)
        return g_MainViewFactory();
    // Without an application the connection keeps the view it makes.
    static std::unique_ptr<KestoView> s_View;
    s_View.reset(KestoView::InitFromMainScreen());
    return s_View.get();
}

int KestoDisplayCount()
{
    DisplayManager* manager = DisplayManager::InstanceIfExists();
    return manager != nullptr ? manager->DisplayCount() : 1;
}

bool KestoIsDisplayAvailable(const void* screen)
{
    return FindConnection(screen) != nullptr;
}

void KestoDisplaySystemSize(const void* screen, int* outWidth, int* outHeight)
{
    const DisplayConnection* connection = MakeDisplayReady(screen);
    const KestoDisplaySurfaceBase* surface = connection != nullptr ? connection->GetSurface() : nullptr;
    if (outWidth != nullptr)
        *outWidth = surface != nullptr ? static_cast<int>(surface->systemWidth) : 0;
    if (outHeight != nullptr)
        *outHeight = surface != nullptr ? static_cast<int>(surface->systemHeight) : 0;
}

void KestoDisplayRenderBuffers(const void* screen, RenderSurfaceHandle* outColor, RenderSurfaceHandle* outDepth)
{
    const DisplayConnection* connection = MakeDisplayReady(screen);
    const KestoDisplaySurfaceBase* surface = connection != nullptr ? connection->GetSurface() : nullptr;
    if (outColor != nullptr)
        *outColor = surface != nullptr ? surface->engineColorBuffer : nullptr;
    if (outDepth != nullptr)
        *outDepth = surface != nullptr ? surface->engineDepthBuffer : nullptr;
}

void KestoSetDisplayRenderingSize(const void* screen, int width, int height)
{
    DisplayConnection* connection = MakeDisplayReady(screen);
    if (connection == nullptr)
        return;
    if (connection->GetScreen()->IsMain())
        // 0 or less asks for the screen's size.
        GetKestoPlayerInterface().requestResolution(static_cast<unsigned>(std::max(0, width)),
                                                    static_cast<unsigned>(std::max(0, height)));
    else
        connection->RequestRenderingResolution(width, height);
}
