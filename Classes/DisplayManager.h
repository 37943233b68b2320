#pragma once

#include "Classes/KestoDisplaySurface.h"

#include <functional>
#include <memory>
#include <utility>
#include <vector>

class HostScreen;
class HostView;
class HostWindow;
struct KestoDisplaySurfaceGLES;
struct KestoDisplaySurfaceMTL;

// What a surface is rebuilt for. A render width or height below 1 means the screen's size.
struct RenderingSurfaceParams
{
    int sampleCount = 0;
    int renderWidth = -1;
    int renderHeight = -1;
    bool use32BitColor = true;
    bool use24BitDepth = true;
    bool useVideoTextureCache = false;
};

// One connected screen: a window on it, the view in the window and the rendering surface over
// the view's layer. The main screen's view is the game view; other screens get theirs when the
// engine first asks for them.
class DisplayConnection
{
public:
    explicit DisplayConnection(HostScreen* screen);
    ~DisplayConnection();
    DisplayConnection(const DisplayConnection&) = delete;
    DisplayConnection& operator=(const DisplayConnection&) = delete;

    DisplayConnection& CreateView(bool useForRendering, bool showRightAway = true);
    void UpdateScreenSize();
    void ShouldShowWindow(bool show);
    // Makes the surface record (once).
    void InitRendering();
    // Rebuilds exactly the parts of the surface the parameters change.
    void RecreateSurface(const RenderingSurfaceParams& params);
    // Prepares and presents the frame, then applies a requested rendering size.
    void Present();
    void RequestRenderingResolution(double width, double height);

    HostScreen* GetScreen() const { return m_Screen; }
    HostWindow* GetWindow() const { return m_Window.get(); }
    HostView* GetView() const { return m_View; }
    double GetScreenWidth() const { return m_ScreenWidth; }
    double GetScreenHeight() const { return m_ScreenHeight; }
    KestoDisplaySurfaceBase* GetSurface() const { return m_Surface.get(); }
    // The surface typed for OpenGL ES; null under Metal or before InitRendering.
    KestoDisplaySurfaceGLES* GetSurfaceGLES() const;
    // The surface typed for Metal; null under OpenGL ES or before InitRendering.
    KestoDisplaySurfaceMTL* GetSurfaceMTL() const;
    bool NeedsRecreateSurface() const { return m_NeedRecreateSurface; }
    double GetRequestedRenderingWidth() const { return m_RequestedWidth; }
    double GetRequestedRenderingHeight() const { return m_RequestedHeight; }

    // Releases the surface's buffers and engine surfaces (before the graphics device goes).
    void ReleaseSurface();

private:
    bool m_NeedRecreateSurface = false;
    double m_RequestedWidth = -1.0;
    double m_RequestedHeight = -1.0;
    HostScreen* m_Screen;
    std::unique_ptr<HostWindow> m_Window;
    HostView* m_View = nullptr;
    // Views of other screens belong to their connection; the game view to the application.
    std::unique_ptr<HostView> m_OwnedView;
    double m_ScreenWidth = 0.0;
    double m_ScreenHeight = 0.0;
    // The surfaces are plain records without a virtual destructor: each is freed as the kind its
    // API made.
    struct DeleteSurface
    {
        void operator()(KestoDisplaySurfaceBase* surface) const;
    };
    std::unique_ptr<KestoDisplaySurfaceBase, DeleteSurface> m_Surface;
};

// The connections of every screen, with the main screen's among them; every frame is opened,
// presented and closed on those that have a surface.
class DisplayManager
{
public:
    // Creates the instance; a second call stops the program.
    static void Initialize();
    // Created on first use.
    static DisplayManager& Instance();
    static DisplayManager* InstanceIfExists();
    // Frees the instance (the end of a run, and tests).
    static void Destroy();

    ~DisplayManager();
    DisplayManager(const DisplayManager&) = delete;
    DisplayManager& operator=(const DisplayManager&) = delete;

    DisplayConnection* MainDisplay() const { return m_MainDisplay; }
    int DisplayCount() const { return static_cast<int>(m_Connections.size()); }
    DisplayConnection* Display(const HostScreen* screen) const;
    bool DisplayAvailable(const HostScreen* screen) const { return Display(screen) != nullptr; }
    // The connections that have a surface, in the order their screens were registered.
    template <typename Function>
    void EnumerateDisplays(Function&& function) const
    {
        for (const auto& entry : m_Connections)
            if (entry.second->GetSurface() != nullptr)
                function(*entry.second);
    }

    void RegisterScreen(HostScreen* screen);
    // Every connection gives up its surface: the engine shuts its device down next.
    void ReleaseSurfaces();
    void PrepareRendering();
    void TeardownRendering();
    void Present();
    void UpdateDisplayListInKesto();
    void ScreenDidConnect(HostScreen* screen);
    void ScreenDidDisconnect(HostScreen* screen);

    // The view the main screen shows (the application's game view); a plain game view of the
    // main screen when none is installed.
    using MainViewFactory = std::function<HostView*()>;
    static void SetMainViewFactory(MainViewFactory factory);
    static HostView* MakeMainView();

private:
    DisplayManager();

    std::vector<std::pair<const HostScreen*, std::unique_ptr<DisplayConnection>>> m_Connections;
    DisplayConnection* m_MainDisplay = nullptr;
    uint32_t m_ConnectObserver = 0;
    uint32_t m_DisconnectObserver = 0;
};

// The engine's way to the displays (the screen is an opaque pointer).
int KestoDisplayCount();
bool KestoIsDisplayAvailable(const void* screen);
void KestoDisplaySystemSize(const void* screen, int* outWidth, int* outHeight);
void KestoDisplayRenderBuffers(const void* screen, RenderSurfaceHandle* outColor, RenderSurfaceHandle* outDepth);
void KestoSetDisplayRenderingSize(const void* screen, int width, int height);
