// Screens, views, windows and controllers of the host layer, and the OpenGL ES layer's drawable.
#include "Kits/Host/HostDevice.h"
#include "Kits/Host/HostGLContext.h"
#include "Kits/Host/HostGLLayer.h"
#include "Kits/Host/HostNotificationCenter.h"
#include "Kits/Host/HostScreen.h"
#include "Kits/Host/HostView.h"
#include "Kits/Host/HostViewController.h"
#include "Kits/Host/HostWindow.h"
#include "Tests/Support/HeadlessGLES.h"

#include <gtest/gtest.h>

#include <GLES3/gl3.h>

#include <string>
#include <vector>

namespace
{
TEST(HostScreens, MainScreenFollowsTheDeviceAndExternalScreensComeAndGo)
{
    HostDeviceDescription device;
    device.screenWidth = 1080;
    device.screenHeight = 1920;
    device.screenScale = 3.0f;
    SetHostDeviceDescription(device);
    EXPECT_DOUBLE_EQ(HostMainScreen().GetBoundsWidth(), 360.0);
    EXPECT_EQ(HostMainScreen().GetModeHeight(), 1920);
    ResetHostDeviceDescription();

    HostNotificationCenter center;
    std::vector<std::string> heard;
    center.AddObserver("", nullptr, [&](const HostNotification& n) {
        heard.push_back(n.name + " " + std::to_string(static_cast<const HostScreen*>(n.object)->GetModeWidth()));
    });
    HostScreen* screen = HostConnectScreen(1920, 1080, 2.0, center);
    ASSERT_NE(screen, nullptr);
    EXPECT_DOUBLE_EQ(screen->GetBoundsWidth(), 960.0);
    EXPECT_EQ(HostScreens().size(), 2u);
    EXPECT_EQ(HostScreens().front(), &HostMainScreen());
    // Unknown screens and the main one cannot be disconnected.
    HostDisconnectScreen(&HostMainScreen(), center);
    HostDisconnectScreen(reinterpret_cast<HostScreen*>(&heard), center);
    HostDisconnectScreen(screen, center);
    EXPECT_EQ(HostScreens().size(), 1u);
    EXPECT_EQ(heard, (std::vector<std::string>{"UIScreenDidConnectNotification 1920",
                                               "UIScreenDidDisconnectNotification 1920"}));
    EXPECT_EQ(HostConnectScreen(0, 10, 1.0, center), nullptr);
}

class CountingView : public HostView
{
public:
    CountingView() : HostView(320, 480, true) {}
    void LayoutSubviews() override { ++layouts; }
    int layouts = 0;
};

class RecordingController : public HostViewController
{
public:
    int SupportedInterfaceOrientations() const override { return mask; }
    void WillRotateToInterfaceOrientation(int orientation, double) override
    {
        events.push_back("will " + std::to_string(orientation));
    }
    void DidRotateFromInterfaceOrientation(int orientation) override
    {
        events.push_back("did from " + std::to_string(orientation));
    }
    int mask = kHostInterfaceOrientationMaskAll;
    std::vector<std::string> events;
};

TEST(HostViews, BoundsChangesAskForLayoutAndRotationsFollowTheDevice)
{
    CountingView view;
    view.SetContentScaleFactor(2.5);
    view.LayoutIfNeeded();
    view.LayoutIfNeeded();
    EXPECT_EQ(view.layouts, 1);
    view.SetBounds(320, 480);
    view.LayoutIfNeeded();
    EXPECT_EQ(view.layouts, 1) << "the same bounds ask for nothing";
    EXPECT_EQ(view.GetLayer()->GetDrawableWidth(), 800);

    HostWindow window(&HostMainScreen());
    RecordingController controller;
    controller.SetView(&view);
    window.SetRootViewController(&controller);
    window.MakeKeyAndVisible();
    EXPECT_EQ(window.GetRootView(), &view);
    EXPECT_EQ(HostWindow::GetKeyWindow(), &window);

    // Upside down keeps the bounds; a landscape orientation swaps them; a refused one is not taken.
    HostSetDeviceOrientation(kHostInterfaceOrientationPortraitUpsideDown);
    EXPECT_DOUBLE_EQ(view.GetBoundsWidth(), 320.0);
    HostSetDeviceOrientation(kHostInterfaceOrientationLandscapeLeft);
    EXPECT_DOUBLE_EQ(view.GetBoundsWidth(), 480.0);
    EXPECT_TRUE(view.NeedsLayout());
    controller.mask = 1 << kHostInterfaceOrientationPortrait;
    HostSetDeviceOrientation(kHostInterfaceOrientationLandscapeRight);
    EXPECT_EQ(controller.GetInterfaceOrientation(), kHostInterfaceOrientationLandscapeLeft);
    EXPECT_EQ(controller.events, (std::vector<std::string>{"will 2", "did from 1", "will 4", "did from 2"}));
    HostSetDeviceOrientation(kHostInterfaceOrientationPortrait);
}

TEST(HostGLLayers, DrawableTakesTheLayersSizeAndFormatAndPresentKeepsIt)
{
    if (HostGLDisplayMissing())
        GTEST_SKIP() << HostGLLastError();
    HostGLContext* context = HostGLCreateContext(3, nullptr);
    ASSERT_NE(context, nullptr);
    ASSERT_TRUE(HostGLMakeCurrent(context));
    HostGLLayer layer;
    layer.SetBounds(10.5, 4);
    layer.SetContentsScale(2.0);
    layer.SetDrawableProperties(false, HostGLColorFormat::RGB565);
    GLuint renderbuffer = 0, framebuffer = 0;
    glGenRenderbuffers(1, &renderbuffer);
    glBindRenderbuffer(GL_RENDERBUFFER, renderbuffer);
    ASSERT_TRUE(HostGLLayer::RenderbufferStorageFromDrawable(&layer));
    GLint width = 0, format = 0;
    glGetRenderbufferParameteriv(GL_RENDERBUFFER, GL_RENDERBUFFER_WIDTH, &width);
    glGetRenderbufferParameteriv(GL_RENDERBUFFER, GL_RENDERBUFFER_INTERNAL_FORMAT, &format);
    EXPECT_EQ(width, 21);
    EXPECT_EQ(format, GL_RGB565);

    glGenFramebuffers(1, &framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, renderbuffer);
    glClearColor(1.0f, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    ASSERT_TRUE(layer.PresentRenderbuffer(renderbuffer));
    EXPECT_EQ(layer.GetPresentCount(), 1u);
    ASSERT_EQ(layer.GetLastFrame().width, 21);
    ASSERT_EQ(layer.GetLastFrame().height, 8);
    EXPECT_EQ(layer.GetLastFrame().pixels[0], 255);
    EXPECT_EQ(layer.GetLastFrame().pixels[1], 0);

    layer.ReleaseGLObjects();
    glDeleteFramebuffers(1, &framebuffer);
    glDeleteRenderbuffers(1, &renderbuffer);
    HostGLMakeCurrent(nullptr);
    HostGLDestroyContext(context);
}
} // namespace
