// The launch screen in a desktop window under a private X server: the window shows the launch
// image with the white spinner centred over it, as the shell presents it before the game.
#include "Classes/ActivityIndicator.h"
#include "Classes/KestoShell.h"
#include "Classes/SplashScreen.h"
#include "Kits/Host/HostDevice.h"
#include "Kits/Host/HostFolders.h"
#include "Kits/Host/HostGLContext.h"
#include "Kits/Host/HostPNGWriter.h"
#include "Kits/Host/HostScreen.h"
#include "Kits/Host/HostViewRenderer.h"
#include "Kits/Host/HostWindow.h"
#include "Platform/iOS/iPhoneInfo.h"
#include "Tests/Support/TemporaryDirectory.h"
#include "Tests/Window/VirtualDisplay.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace splash_window_tests
{
constexpr int kWidth = 90;
constexpr int kHeight = 140;

// In a process of its own: the window, its context and the splash drawn into it.
[[noreturn]] void ShowSplashInAWindow(const std::string& display, const std::string& folder)
{
    setenv("DISPLAY", display.c_str(), 1);
    setenv("SDL_VIDEODRIVER", "x11", 1);
    unsetenv("WAYLAND_DISPLAY");
    HostDeviceDescription device;
    device.systemVersion = "7.1";
    device.screenWidth = kWidth;
    device.screenHeight = kHeight;
    device.screenScale = 1.0f;
    SetHostDeviceDescription(device);
    ForgetDeviceInfoCaches();
    HostResetScreens();
    UpdateKestoOSVersionFlags();
    SetHostApplicationFolder(folder);
    if (HostGLOpenDisplay(true, kWidth, kHeight) != HostGLPlatform::Window)
    {
        std::fprintf(stderr, "no window: %s\n", HostGLLastError().c_str());
        ExitRemovingTemporaryDirectories(2);
    }
    HostGLContext* context = HostGLCreateContext(2, nullptr);
    if (context == nullptr || !HostGLMakeCurrent(context))
        ExitRemovingTemporaryDirectories(3);
    HostWindow window(&HostMainScreen());
    window.MakeKeyAndVisible();
    PresentSplashScreen(window);
    StartLoadingSpinner(SplashScreen::Instance(), KestoLoadingIndicatorStyle());
    if (!HostPresentWindowViews(window))
        ExitRemovingTemporaryDirectories(4);
    std::fprintf(stderr, "splash shown\n");
    ExitRemovingTemporaryDirectories(0);
}

TEST(SplashWindow, TheWindowShowsTheLaunchImageWithItsSpinner)
{
    if (!VirtualDisplay::ServerInstalled())
        GTEST_SKIP() << "Xvfb is not installed";
    TemporaryDirectory folder;
    VirtualDisplay display;
    std::string error;
    ASSERT_TRUE(display.Start(320, 320, folder / "xvfb.log", 20000, error)) << error;

    folder.WriteFile("Info.json", R"({"UISupportedInterfaceOrientations": ["UIInterfaceOrientationPortrait"],
        "Kesto_LoadingActivityIndicatorStyle": 1})");
    std::vector<uint8_t> image;
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x)
            image.insert(image.end(), {static_cast<uint8_t>(y < kHeight / 2 ? 220 : 20), 90, 40, 255});
    ASSERT_TRUE(HostWritePNG(folder / "LaunchImage-700.png", kWidth, kHeight, image.data(), error)) << error;

    GTEST_FLAG_SET(death_test_style, "fast");
    EXPECT_EXIT(ShowSplashInAWindow(display.Name(), folder.Path()), ::testing::ExitedWithCode(0), "splash shown");

    std::vector<uint8_t> screen;
    ASSERT_TRUE(display.LastPictureOfWindow(kWidth, kHeight, 20000, screen, error)) << error;
    const auto at = [&](int x, int y) {
        const uint8_t* p = &screen[(static_cast<size_t>(y) * kWidth + x) * 4];
        return std::vector<int>{p[0], p[1], p[2]};
    };
    // The image's upper and lower halves, the right way up, and the spinner's top spoke.
    EXPECT_EQ(at(3, 3), (std::vector<int>{220, 90, 40}));
    EXPECT_EQ(at(kWidth - 4, kHeight - 4), (std::vector<int>{20, 90, 40}));
    EXPECT_EQ(at(kWidth / 2, kHeight / 2 - 8), (std::vector<int>{255, 255, 255}));
}
} // namespace splash_window_tests
