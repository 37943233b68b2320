// The shell's game view, its controllers and orientation, the OpenGL ES display surfaces and
// the display manager with external screens. Surfaces are built in a real headless context; the
// engine surfaces over them are the interface's plain records (no device here).
#include "Classes/DisplayManager.h"
#include "Classes/KestoDisplaySurfaceGLES.h"
#include "Classes/KestoOrientation.h"
#include "Classes/KestoShell.h"
#include "Classes/KestoView.h"
#include "Classes/KestoViewController.h"
#include "Kits/Host/HostGLContext.h"
#include "Kits/Host/HostGLLayer.h"
#include "Kits/Host/HostNotificationCenter.h"
#include "Kits/Host/HostScreen.h"
#include "Kits/Host/HostViewController.h"
#include "Platform/iOS/ScreenManagerIPhone.h"
#include "Platform/iOS/ShellInterface.h"
#include "Runtime/Gfx/GLES/CountingGLESDispatch.h"
#include "Runtime/Gfx/GfxDeviceCreation.h"
#include "Runtime/Player/PlayerInterface.h"
#include "Tests/Support/HeadlessGLES.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace
{
int g_RequestedOrientation = kPortrait;

// A headless context of the API, current for the test; the display manager made afresh.
class ShellDisplayTest : public testing::Test
{
protected:
    void SetUp() override
    {
        if (HostGLDisplayMissing())
            GTEST_SKIP() << HostGLLastError();
        ResetScreenState();
        HostResetScreens();
        DisplayManager::Destroy();
        GetKestoInterfaceHooks().requestedOrientation = [] { return g_RequestedOrientation; };
        g_RequestedOrientation = kPortrait;
    }

    void TearDown() override
    {
        DisplayManager::Destroy();
        HostResetScreens();
        HostGLMakeCurrent(nullptr);
        HostGLDestroyContext(m_Context);
        GetKestoRenderingCapsGLES() = KestoRenderingCapsGLES();
        GetKestoInterfaceHooks().requestedOrientation = nullptr;
        SetSelectedRenderingAPI(0);
        KestoRenderingView::InitializeForAPI(0);
        ResetScreenState();
    }

    // The API's context made current, with what the API offers the surfaces.
    bool UseAPI(int api, const KestoRenderingCapsGLES& caps)
    {
        HostGLMakeCurrent(nullptr);
        HostGLDestroyContext(m_Context);
        m_Context = HostGLCreateContext(3, nullptr);
        if (m_Context == nullptr || !HostGLMakeCurrent(m_Context))
            return false;
        SetSelectedRenderingAPI(api);
        KestoRenderingView::InitializeForAPI(api);
        GetKestoRenderingCapsGLES() = caps;
        GetKestoRenderingCapsGLES().renderingInitialised = true;
        return true;
    }

    // An external screen's connection with its rendering view.
    DisplayConnection& ConnectScreen(int width, int height)
    {
        HostScreen* screen = HostConnectScreen(width, height, 1.0, HostDefaultNotificationCenter());
        DisplayConnection* connection = DisplayManager::Instance().Display(screen);
        EXPECT_NE(connection, nullptr);
        connection->CreateView(true);
        return *connection;
    }

    HostGLContext* m_Context = nullptr;
};

KestoRenderingCapsGLES AllCaps()
{
    KestoRenderingCapsGLES caps;
    caps.discardSupported = caps.multisamplingSupported = caps.packedDepthStencilSupported = true;
    return caps;
}

std::vector<std::string> CallsStartingWith(const CountingGLESDispatch& counting, const std::vector<std::string>& prefixes)
{
    std::vector<std::string> calls;
    for (const std::string& call : counting.Calls())
        for (const std::string& prefix : prefixes)
            if (call.rfind(prefix, 0) == 0)
                calls.push_back(call);
    return calls;
}

bool Contains(const CountingGLESDispatch& counting, const std::string& call)
{
    return std::find(counting.Calls().begin(), counting.Calls().end(), call) != counting.Calls().end();
}

const KestoSurfaceGLES* Record(RenderSurfaceHandle surface)
{
    return static_cast<const KestoSurfaceGLES*>(surface);
}

TEST_F(ShellDisplayTest, SurfacesAreBuiltForSizeSamplesAndFormats)
{
    KestoRenderingCapsGLES noMultisampling = AllCaps();
    noMultisampling.multisamplingSupported = false;
    noMultisampling.discardSupported = false;
    const struct Case
    {
        const char* name;
        int api;
        KestoRenderingCapsGLES caps;
        RenderingSurfaceParams params;
        bool offscreen, multisampled;
        uint32_t colorFormat, depthFormat;
        int sampleCount;
    } cases[] = {
        {"screen size, no samples", 3, AllCaps(), {0, -1, -1, true, false, false}, false, false, 0x8058, 0x81A5, 0},
        {"half size, 4 samples", 3, AllCaps(), {4, 100, 50, true, true, false}, true, true, 0x8058, 0x88F0, 4},
        {"16-bit colour, 4 samples", 3, AllCaps(), {4, 100, 50, false, false, false}, true, true, 0x8D62, 0x81A5, 4},
        {"2.0 without multisampling", 2, noMultisampling, {4, 0, 0, true, true, false}, false, false, 0x8058, 0x88F0, 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(UseAPI(c.api, c.caps)) << HostGLLastError();
        DisplayConnection& display = ConnectScreen(200, 100);
        CountingGLESDispatch counting(&GetRealGLESDispatch());
        display.RecreateSurface(c.params);
        const KestoDisplaySurfaceGLES& surface = *display.GetSurfaceGLES();

        EXPECT_EQ(surface.systemWidth, 200u);
        EXPECT_EQ(surface.systemHeight, 100u);
        EXPECT_EQ(surface.targetWidth, c.offscreen ? 100u : 200u);
        EXPECT_EQ(surface.sampleCount, c.sampleCount);
        EXPECT_NE(surface.systemFramebuffer, 0u);
        EXPECT_EQ(surface.targetFramebuffer != 0, c.offscreen);
        EXPECT_EQ(surface.targetColorTexture != 0, c.offscreen);
        EXPECT_EQ(surface.msaaFramebuffer != 0, c.multisampled);
        EXPECT_EQ(surface.colorFormat, c.colorFormat);
        EXPECT_EQ(surface.depthFormat, c.depthFormat);
        EXPECT_EQ(surface.layer->GetColorFormat(),
                  c.colorFormat == 0x8058 ? HostGLColorFormat::RGBA8 : HostGLColorFormat::RGB565);
        // The drawable has the screen's pixels.
        EXPECT_EQ(surface.layer->GetDrawableWidth(), 200);

        // The engine draws into the first of multisample, target and system framebuffers; the
        // screen's own pair exists only behind an offscreen target.
        const uint32_t engineFramebuffer = c.multisampled ? surface.msaaFramebuffer
                                           : c.offscreen  ? surface.targetFramebuffer
                                                          : surface.systemFramebuffer;
        EXPECT_EQ(Record(surface.engineColorBuffer)->framebufferName, engineFramebuffer);
        EXPECT_EQ(Record(surface.engineDepthBuffer)->renderbufferName, surface.depthRenderbuffer);
        EXPECT_EQ(surface.systemColorBuffer != nullptr, c.offscreen || c.multisampled);
        if (surface.systemColorBuffer != nullptr)
        {
            EXPECT_EQ(Record(surface.systemColorBuffer)->framebufferName, surface.systemFramebuffer);
        }

        // The depth (and stencil, when packed) hangs on the engine's framebuffer.
        const std::string attach = "glFramebufferRenderbuffer(36160, ";
        EXPECT_TRUE(Contains(counting, attach + "36096, 36161, " + std::to_string(surface.depthRenderbuffer) + ")"));
        EXPECT_EQ(Contains(counting, attach + "36128, 36161, " + std::to_string(surface.depthRenderbuffer) + ")"),
                  c.depthFormat == 0x88F0);
        if (c.multisampled)
        {
            EXPECT_TRUE(Contains(counting, "glRenderbufferStorageMultisample(36161, 4, " +
                                               std::to_string(c.colorFormat) + ", 100, 50)"));
        }
        else
        {
            EXPECT_EQ(counting.CountOf("glRenderbufferStorageMultisample("), 0);
        }
        if (c.offscreen)
        {
            EXPECT_TRUE(Contains(counting, c.colorFormat == 0x8058
                                               ? "glTexImage2D(3553, 0, 32856, 100, 50, 0, 6408, 5121, null)"
                                               : "glTexImage2D(3553, 0, 36194, 100, 50, 0, 6407, 33635, null)"));
        }

        // Asking again for what is applied builds nothing.
        counting.Reset();
        display.RecreateSurface(c.params);
        EXPECT_EQ(counting.CountOf("glGen"), 0);

        // At present: resolve, scale to the screen and discard, in that order.
        counting.Reset();
        display.Present();
        const std::vector<std::string> present = CallsStartingWith(
            counting, {"glBindFramebuffer", "glBlitFramebuffer", "glInvalidateFramebuffer", "glBindRenderbuffer"});
        const std::string msaa = std::to_string(surface.msaaFramebuffer);
        const std::string target = std::to_string(surface.targetFramebuffer);
        const std::string system = std::to_string(surface.systemFramebuffer);
        std::vector<std::string> expected;
        if (c.multisampled)
            expected = {"glBindFramebuffer(36008, " + msaa + ")",
                        "glBindFramebuffer(36009, " + target + ")",
                        "glInvalidateFramebuffer(36008, 2, [36096, 36128])",
                        "glBlitFramebuffer(0, 0, 100, 50, 0, 0, 100, 50, 16384, 9728)",
                        "glBindFramebuffer(36008, " + msaa + ")",
                        "glInvalidateFramebuffer(36008, 3, [36064, 36096, 36128])",
                        "glBindFramebuffer(36160, " + target + ")",
                        "glInvalidateFramebuffer(36160, 3, [36064, 36096, 36128])",
                        "glBindFramebuffer(36160, " + system + ")",
                        "glInvalidateFramebuffer(36160, 2, [36096, 36128])"};
        else if (c.caps.discardSupported)
            expected = {"glBindFramebuffer(36160, " + system + ")", "glInvalidateFramebuffer(36160, 2, [36096, 36128])"};
        expected.push_back("glBindRenderbuffer(36161, " + std::to_string(surface.systemColorRenderbuffer) + ")");
        EXPECT_EQ(present, expected);
        EXPECT_EQ(surface.layer->GetPresentCount(), 1u);
        EXPECT_EQ(counting.CountOf("glBlitFramebuffer"), c.multisampled ? 1 : 0);
        DisplayManager::Destroy();
    }
}

TEST_F(ShellDisplayTest, ExternalScreenGetsItsSurfaceWhenFirstAskedAndItsSizeAfterPresent)
{
    ASSERT_TRUE(UseAPI(3, AllCaps())) << HostGLLastError();
    EXPECT_EQ(KestoDisplayCount(), 1);
    EXPECT_EQ(DisplayManager::Instance().DisplayCount(), 1);
    HostScreen* screen = HostConnectScreen(1920, 1080, 1.0, HostDefaultNotificationCenter());
    EXPECT_EQ(KestoDisplayCount(), 2);
    DisplayConnection* display = DisplayManager::Instance().Display(screen);
    ASSERT_NE(display, nullptr);
    EXPECT_EQ(display->GetSurface(), nullptr) << "no surface before the engine asks";

    int width = 0, height = 0;
    KestoDisplaySystemSize(screen, &width, &height);
    EXPECT_EQ(width, 1920);
    EXPECT_EQ(height, 1080);
    ASSERT_NE(display->GetSurfaceGLES(), nullptr);
    const uint32_t framebuffer = display->GetSurfaceGLES()->systemFramebuffer;
    EXPECT_NE(framebuffer, 0u);
    {
        CountingGLESDispatch counting(&GetRealGLESDispatch());
        KestoDisplaySystemSize(screen, &width, &height);
        EXPECT_EQ(counting.CountOf("glGen"), 0) << "later calls build nothing";
    }

    KestoSetDisplayRenderingSize(screen, 960, 540);
    EXPECT_EQ(display->GetSurfaceGLES()->targetWidth, 1920u) << "applied after the next present";
    DisplayManager::Instance().Present();
    EXPECT_EQ(display->GetSurfaceGLES()->targetWidth, 960u);
    EXPECT_EQ(display->GetSurfaceGLES()->targetHeight, 540u);
    EXPECT_EQ(display->GetRequestedRenderingWidth(), 960.0);
    EXPECT_NE(display->GetSurfaceGLES()->targetColorTexture, 0u);

    // 0 or -1 mean the screen's size again.
    for (int size : {0, -1})
    {
        KestoSetDisplayRenderingSize(screen, 960, 540);
        DisplayManager::Instance().Present();
        KestoSetDisplayRenderingSize(screen, size, size);
        DisplayManager::Instance().Present();
        EXPECT_EQ(display->GetSurfaceGLES()->targetWidth, 1920u) << size;
        EXPECT_EQ(display->GetSurfaceGLES()->targetColorTexture, 0u) << size;
    }

    RenderSurfaceHandle color = nullptr, depth = nullptr;
    KestoDisplayRenderBuffers(screen, &color, &depth);
    EXPECT_EQ(color, display->GetSurfaceGLES()->engineColorBuffer);

    // The surfaces are forgotten while the connection still exists.
    static std::vector<RenderSurfaceHandle> s_Forgotten;
    static bool s_StillAvailable = false;
    static const HostScreen* s_Screen = nullptr;
    s_Forgotten.clear();
    s_Screen = screen;
    SetDisplaySurfacesForgetter([](RenderSurfaceHandle c, RenderSurfaceHandle d) {
        s_Forgotten = {c, d};
        s_StillAvailable = DisplayManager::Instance().DisplayAvailable(s_Screen);
    });
    HostDisconnectScreen(screen, HostDefaultNotificationCenter());
    SetDisplaySurfacesForgetter(nullptr);
    EXPECT_EQ(s_Forgotten, (std::vector<RenderSurfaceHandle>{color, depth}));
    EXPECT_TRUE(s_StillAvailable);
    EXPECT_EQ(KestoDisplayCount(), 1);

    // An unknown screen is ignored, by the manager and by the engine's calls.
    DisplayManager::Instance().ScreenDidDisconnect(reinterpret_cast<HostScreen*>(&width));
    KestoDisplaySystemSize(&width, &width, &height);
    EXPECT_EQ(width, 0);
    EXPECT_EQ(KestoDisplayCount(), 1);
}

TEST_F(ShellDisplayTest, ViewHandsTheTruncatedPixelSizeToTheEngine)
{
    const struct
    {
        double width, height, scale;
        int pixelWidth, pixelHeight;
    } cases[] = {{411, 731, 2.625, 1078, 1918}, {375, 667, 2.0, 750, 1334}, {414, 736, 2.61, 1080, 1920}};
    for (const auto& c : cases)
    {
        KestoView view(c.width, c.height, c.scale);
        int width = 0, height = 0;
        KestoGetSystemScreenSize(&width, &height);
        EXPECT_EQ(width, c.pixelWidth) << c.scale;
        EXPECT_EQ(height, c.pixelHeight) << c.scale;
    }
}

TEST_F(ShellDisplayTest, RotationPostsBothNotificationsAndRebuildsOnlyOnASizeChange)
{
    KestoView view(375, 667, 2.0);
    view.LayoutIfNeeded();
    KestoDefaultViewController controller;
    controller.SetView(&view);
    controller.AssignKestoView(&view);
    g_RequestedOrientation = kAutoRotation;
    for (int bit : {1, 2, 4, 8})
        GetScreenManagerIPhone().SetAllowedOrientation(bit, true);

    std::vector<std::string> heard;
    HostNotificationCenter& center = HostDefaultNotificationCenter();
    const auto will = center.AddObserver(kKestoViewWillRotate, &view, [&](const HostNotification& n) {
        heard.push_back(n.name + (view.NeedsRecreate() ? " recreate" : ""));
    });
    const auto did = center.AddObserver(kKestoViewDidRotate, &view, [&](const HostNotification& n) {
        heard.push_back(n.name + (view.NeedsRecreate() ? " recreate" : ""));
    });

    // Upside down keeps the size; landscape turns it: the view notices it and rebuilds (here,
    // before rendering exists, only the flag is cleared).
    ASSERT_TRUE(controller.RotateToInterfaceOrientation(kHostInterfaceOrientationPortraitUpsideDown));
    EXPECT_EQ(view.ContentOrientation(), kPortraitUpsideDown);
    ASSERT_TRUE(controller.RotateToInterfaceOrientation(kHostInterfaceOrientationLandscapeRight));
    EXPECT_EQ(view.ContentOrientation(), kLandscapeLeft);
    EXPECT_FALSE(view.NeedsRecreate());
    int width = 0, height = 0;
    KestoGetSystemScreenSize(&width, &height);
    EXPECT_EQ(width, 1334);
    EXPECT_EQ(height, 750);
    EXPECT_EQ(heard, (std::vector<std::string>{"kKestoViewWillRotate", "kKestoViewDidRotate", "kKestoViewWillRotate",
                                               "kKestoViewDidRotate"}));
    center.RemoveObserver(will);
    center.RemoveObserver(did);
}

TEST_F(ShellDisplayTest, ControllersAnswerTheOrientationsTheEngineAllows)
{
    g_RequestedOrientation = kAutoRotation;
    ScreenManagerIPhone& screen = GetScreenManagerIPhone();
    for (int bit : {1, 2, 4, 8})
        screen.SetAllowedOrientation(bit, bit == 1 || bit == 2);
    EXPECT_EQ(KestoDefaultViewController().SupportedInterfaceOrientations(), 6);
    screen.SetAllowedOrientation(1, false);
    screen.SetAllowedOrientation(2, false);
    screen.SetAllowedOrientation(4, true);
    screen.SetAllowedOrientation(8, true);
    EXPECT_EQ(KestoDefaultViewController().SupportedInterfaceOrientations(), 24);
    EXPECT_TRUE(KestoDefaultViewController().ShouldAutorotateToInterfaceOrientation(3));
    EXPECT_FALSE(KestoDefaultViewController().ShouldAutorotateToInterfaceOrientation(1));

    const struct
    {
        int requested, answer;
    } requests[] = {{kPortrait, 2}, {kPortraitUpsideDown, 4}, {kLandscapeLeft, 8}, {kLandscapeRight, 16}, {9, 2}};
    for (const auto& r : requests)
    {
        g_RequestedOrientation = r.requested;
        EXPECT_EQ(KestoDefaultViewController().SupportedInterfaceOrientations(), r.answer) << r.requested;
    }
    EXPECT_EQ(KestoLandscapeRightOnlyViewController().SupportedInterfaceOrientations(), 16);

    // Plug-ins hear the main view appear until they stop listening.
    int appeared = 0;
    KestoMainViewListener listener;
    listener.viewDidAppear = [&](const HostNotification&) { ++appeared; };
    KestoAddMainViewListener(listener);
    KestoDefaultViewController root;
    root.ViewDidAppear(false);
    KestoRemoveMainViewListener(listener);
    root.ViewDidAppear(false);
    EXPECT_EQ(appeared, 1);
    EXPECT_EQ(KestoPortraitUpsideDownOnlyViewController().SupportedInterfaceOrientations(), 4);

    // Unknown orientations are portrait; the numbers 1 to 4 travel unchanged.
    int bit = 0;
    EXPECT_EQ(KestoOrientationFromInterface(0, &bit), kPortrait);
    EXPECT_EQ(bit, 1);
    EXPECT_EQ(KestoOrientationFromInterface(4, &bit), kLandscapeRight);
    EXPECT_EQ(bit, 8);
    EXPECT_EQ(InterfaceOrientationFromKesto(kAutoRotation), 1);
    const KestoAffineTransform turn = RotationBetweenOrientations(kLandscapeLeft, kLandscapeRight);
    EXPECT_NEAR(turn.a, -1.0, 1e-9);
    EXPECT_NEAR(turn.d, -1.0, 1e-9);
}
} // namespace
