// The launch screen: the image's name by device, system, screen, scale and orientation, the
// orientations the splash allows, the spinner over it, and the launch interface file (shown,
// absent or damaged).
#include "Classes/ActivityIndicator.h"
#include "Classes/KestoShell.h"
#include "Classes/SplashScreen.h"
#include "Kits/Host/HostDevice.h"
#include "Kits/Host/HostFolders.h"
#include "Kits/Host/HostPNGWriter.h"
#include "Kits/Host/HostScreen.h"
#include "Kits/Host/HostViewController.h"
#include "Kits/Host/HostViewRenderer.h"
#include "Kits/Host/HostWindow.h"
#include "Platform/iOS/iPhoneInfo.h"
#include "Tests/Support/ConsoleCapture.h"
#include "Tests/Support/TemporaryDirectory.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace splash_screen_tests
{
constexpr const char* kAllOrientations = R"(["UIInterfaceOrientationPortrait", "UIInterfaceOrientationPortraitUpsideDown",
    "UIInterfaceOrientationLandscapeLeft", "UIInterfaceOrientationLandscapeRight"])";

// An application folder with the information given, on a device of that kind whose main screen
// measures width x height points at scale, turned to the system orientation.
class SplashScreenTest : public ::testing::Test
{
protected:
    void TearDown() override
    {
        StopLoadingSpinner();
        DismissSplashScreen();
        m_Window.reset();
        SetHostApplicationFolder("");
        ResetHostDeviceDescription();
        ForgetDeviceInfoCaches();
        HostResetScreens();
        HostSetDeviceOrientation(kHostInterfaceOrientationPortrait);
        UpdateKestoOSVersionFlags();
    }

    void UseDevice(HostDeviceIdiom idiom, const char* system, int width, int height, float scale, int orientation,
                   const std::string& info)
    {
        HostDeviceDescription device;
        device.idiom = idiom;
        device.systemVersion = system;
        device.screenWidth = static_cast<int>(width * scale);
        device.screenHeight = static_cast<int>(height * scale);
        device.screenScale = scale;
        SetHostDeviceDescription(device);
        ForgetDeviceInfoCaches();
        HostResetScreens();
        UpdateKestoOSVersionFlags();
        // A folder of its own each time, so the bundle reads the new information.
        m_Folder = "app" + std::to_string(++m_Generation);
        std::filesystem::create_directories(m_App / m_Folder);
        m_App.WriteFile(m_Folder + "/Info.json", info);
        SetHostApplicationFolder(m_App / m_Folder);
        HostSetDeviceOrientation(orientation);
        m_Window = std::make_unique<HostWindow>(&HostMainScreen());
        m_Window->MakeKeyAndVisible();
    }

    // A w x h launch image of one colour in the application folder.
    void WriteImage(const std::string& name, int width, int height, uint8_t r, uint8_t g, uint8_t b)
    {
        std::vector<uint8_t> rgba;
        for (int i = 0; i < width * height; ++i)
            rgba.insert(rgba.end(), {r, g, b, 255});
        std::string error;
        ASSERT_TRUE(HostWritePNG(m_App / (m_Folder + "/" + name), width, height, rgba.data(), error)) << error;
    }

    TemporaryDirectory m_App;
    std::unique_ptr<HostWindow> m_Window;
    int m_Generation = 0;
    std::string m_Folder;
};

TEST_F(SplashScreenTest, LaunchImageNamesFollowDeviceSystemScreenScaleAndOrientation)
{
    const std::string portraitOnly = R"({"UISupportedInterfaceOrientations": ["UIInterfaceOrientationPortrait"]})";
    const std::string all = std::string(R"({"UISupportedInterfaceOrientations": )") + kAllOrientations + "}";
    const struct Case
    {
        HostDeviceIdiom idiom;
        const char* system;
        int width, height;
        float scale;
        int orientation;
        const std::string& info;
        const char* name;
    } cases[] = {
        {HostDeviceIdiom::Phone, "6.1", 320, 568, 2.0f, kHostInterfaceOrientationPortrait, all, "LaunchImage-568h@2x"},
        {HostDeviceIdiom::Phone, "7.1", 320, 568, 2.0f, kHostInterfaceOrientationPortrait, portraitOnly,
         "LaunchImage-700-568h@2x"},
        {HostDeviceIdiom::Phone, "8.1", 414, 736, 3.0f, kHostInterfaceOrientationLandscapeRight, all,
         "LaunchImage-800-Landscape-736h@3x"},
        {HostDeviceIdiom::Phone, "8.1", 414, 736, 3.0f, kHostInterfaceOrientationPortrait, all,
         "LaunchImage-800-Portrait-736h@3x"},
        {HostDeviceIdiom::Phone, "8.1", 375, 667, 2.0f, kHostInterfaceOrientationPortrait, all,
         "LaunchImage-800-667h@2x"},
        {HostDeviceIdiom::Phone, "8.1", 375, 667, 3.0f, kHostInterfaceOrientationPortrait, all,
         "LaunchImage-800-667h@2x"},
        {HostDeviceIdiom::Phone, "6.0", 320, 480, 2.0f, kHostInterfaceOrientationPortrait, all, "LaunchImage@2x"},
        {HostDeviceIdiom::Pad, "6.1", 768, 1024, 1.0f, kHostInterfaceOrientationPortrait, all,
         "LaunchImage-Portrait~ipad"},
        {HostDeviceIdiom::Pad, "7.0", 768, 1024, 2.0f, kHostInterfaceOrientationLandscapeLeft, all,
         "LaunchImage-700-Landscape@2x~ipad"},
    };
    for (const Case& c : cases)
    {
        UseDevice(c.idiom, c.system, c.width, c.height, c.scale, c.orientation, c.info);
        PresentSplashScreen(*m_Window);
        ASSERT_NE(SplashScreen::Instance(), nullptr);
        EXPECT_EQ(SplashScreen::Instance()->GetImageName(), c.name) << c.system << " " << c.height;
        DismissSplashScreen();
        EXPECT_EQ(SplashScreen::Instance(), nullptr);
        EXPECT_EQ(SplashScreenController::Instance(), nullptr);
        EXPECT_EQ(m_Window->GetRootView(), nullptr) << "the splash leaves the window";
    }
}

// A phone that is not 736 points tall keeps only the portrait orientations for its splash.
TEST_F(SplashScreenTest, APhoneSplashAllowsOnlyPortraitWhenPortraitIsSupported)
{
    const std::string info = R"({"UISupportedInterfaceOrientations": ["UIInterfaceOrientationPortrait",
        "UIInterfaceOrientationLandscapeLeft", "UIInterfaceOrientationLandscapeRight"]})";
    UseDevice(HostDeviceIdiom::Phone, "8.1", 375, 667, 2.0f, kHostInterfaceOrientationPortrait, info);
    PresentSplashScreen(*m_Window);
    EXPECT_EQ(SplashScreenController::Instance()->SupportedInterfaceOrientations(), 2);
    EXPECT_EQ(m_Window->GetRootViewController(), SplashScreenController::Instance());
    DismissSplashScreen();

    UseDevice(HostDeviceIdiom::Phone, "8.1", 414, 736, 3.0f, kHostInterfaceOrientationPortrait, info);
    PresentSplashScreen(*m_Window);
    EXPECT_EQ(SplashScreenController::Instance()->SupportedInterfaceOrientations(), 2 + 8 + 16);
}

// The image covers the screen; the spinner of style 1 is white and centred; without the key
// there is none. A missing image leaves the image view empty.
TEST_F(SplashScreenTest, TheImageCoversTheScreenWithTheSpinnerCentredOverIt)
{
    const std::string info = R"({"UISupportedInterfaceOrientations": ["UIInterfaceOrientationPortrait"],
        "Kesto_LoadingActivityIndicatorStyle": 1})";
    UseDevice(HostDeviceIdiom::Phone, "6.1", 40, 60, 1.0f, kHostInterfaceOrientationPortrait, info);
    WriteImage("LaunchImage.png", 40, 60, 200, 30, 60);
    PresentSplashScreen(*m_Window);
    StartLoadingSpinner(SplashScreen::Instance(), KestoLoadingIndicatorStyle());
    ASSERT_NE(ActivityIndicator::Instance(), nullptr);
    EXPECT_TRUE(ActivityIndicator::Instance()->IsAnimating());
    EXPECT_EQ(ActivityIndicator::Instance()->GetStyle(), 1);

    const std::vector<uint8_t> pixels = HostRenderViews(m_Window->GetViews(), 40, 60, 1.0);
    const auto at = [&](int x, int y) {
        const uint8_t* p = &pixels[(static_cast<size_t>(y) * 40 + x) * 4];
        return std::vector<int>{p[0], p[1], p[2]};
    };
    EXPECT_EQ(at(0, 0), (std::vector<int>{200, 30, 60}));
    EXPECT_EQ(at(39, 59), (std::vector<int>{200, 30, 60}));
    // The top spoke, just above the centre, is opaque white.
    EXPECT_EQ(at(20, 22), (std::vector<int>{255, 255, 255}));
    // The middle of the ring is empty.
    EXPECT_EQ(at(20, 30), (std::vector<int>{200, 30, 60}));
    StopLoadingSpinner();
    EXPECT_EQ(ActivityIndicator::Instance(), nullptr);
    DismissSplashScreen();

    UseDevice(HostDeviceIdiom::Phone, "6.1", 40, 60, 1.0f, kHostInterfaceOrientationPortrait,
              R"({"UISupportedInterfaceOrientations": ["UIInterfaceOrientationPortrait"]})");
    PresentSplashScreen(*m_Window);
    StartLoadingSpinner(SplashScreen::Instance(), KestoLoadingIndicatorStyle());
    EXPECT_EQ(ActivityIndicator::Instance(), nullptr);
    ASSERT_NE(SplashScreen::Instance()->GetImageView(), nullptr);
    EXPECT_EQ(SplashScreen::Instance()->GetImageView()->GetImage(), nullptr);
}

// The launch storyboard's name is read once per process, so the interface file's cases run in a
// process of their own: a file shows its first view; an absent one shows no splash view and the
// launch goes on; a damaged one shows none either, with one warning.
[[noreturn]] void RunInterfaceFileCases(const std::string& folder)
{
    auto fail = [](const char* what) {
        std::fprintf(stderr, "failed: %s\n", what);
        ExitRemovingTemporaryDirectories(1);
    };
    HostDeviceDescription device;
    device.systemVersion = "8.1";
    device.screenWidth = 80;
    device.screenHeight = 120;
    device.screenScale = 1.0f;
    SetHostDeviceDescription(device);
    ForgetDeviceInfoCaches();
    HostResetScreens();
    UpdateKestoOSVersionFlags();
    SetHostApplicationFolder(folder);
    HostWindow window(&HostMainScreen());
    window.MakeKeyAndVisible();

    PresentSplashScreen(window);
    SplashScreen* splash = SplashScreen::Instance();
    if (splash->GetXibView() == nullptr || splash->GetImageView() != nullptr)
        fail("the interface file's view is not shown");
    if (splash->GetXibView()->GetSubviews().size() != 1 || splash->GetXibView()->GetBoundsWidth() != 80.0)
        fail("the view is not laid out over the splash with its subview");
    const std::vector<uint8_t> pixels = HostRenderViews(window.GetViews(), 80, 120, 1.0);
    if (pixels[0] != 0 || pixels[1] != 128 || pixels[2] != 255)
        fail("the background colour is not drawn");
    DismissSplashScreen();

    std::remove((folder + "/LaunchScreen.json").c_str());
    ConsoleCapture absent;
    PresentSplashScreen(window);
    if (SplashScreen::Instance()->GetXibView() != nullptr || SplashScreen::Instance()->GetImageView() != nullptr ||
        absent.Text() != "")
        fail("an absent file shows something or says something");
    DismissSplashScreen();

    FILE* damaged = std::fopen((folder + "/LaunchScreen.json").c_str(), "w");
    std::fputs(R"({"views": [{"class": "view", "frame": [0, 0]}]})", damaged);
    std::fclose(damaged);
    ConsoleCapture warned;
    PresentSplashScreen(window);
    if (SplashScreen::Instance()->GetXibView() != nullptr)
        fail("a damaged file shows a view");
    const std::string text = warned.Text();
    const size_t first = text.find("LaunchScreen.json");
    if (first == std::string::npos || text.find("LaunchScreen.json", first + 1) != std::string::npos)
        fail("not one warning naming the file");
    DismissSplashScreen();
    std::fprintf(stderr, "interface file cases passed\n");
    ExitRemovingTemporaryDirectories(0);
}

TEST(SplashScreenInterfaceFile, ShownAbsentOrDamaged)
{
    TemporaryDirectory app;
    app.WriteFile("Info.json", R"({"UILaunchStoryboardName": "LaunchScreen",
        "UISupportedInterfaceOrientations": ["UIInterfaceOrientationPortrait"]})");
    app.WriteFile("LaunchScreen.json", R"({"views": [{"class": "view", "frame": [0, 0, 10, 10],
        "backgroundColor": [0, 0.5, 1, 1], "subviews": [{"class": "image", "frame": [2, 2, 4, 4],
        "image": "Missing.png"}]}]})");
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(RunInterfaceFileCases(app.Path()), ::testing::ExitedWithCode(0), "interface file cases passed");
}
} // namespace splash_screen_tests
