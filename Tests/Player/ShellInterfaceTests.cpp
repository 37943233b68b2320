// The platform half of the shell's C interface: anti-aliasing from the quality level, the
// rendering and system screen sizes, the back buffer, the shell's OpenGL ES surfaces, the
// autorotation mask and the display-list rebuild.
#include "Kits/Host/HostFolders.h"
#include "Platform/iOS/ScreenManagerIPhone.h"
#include "Platform/iOS/ShellInterface.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/ManagerContext.h"
#include "Runtime/Objects/ObjectRegistry.h"
#include "Runtime/Player/DeferredScriptEvents.h"
#include "Runtime/Player/PlayerInterface.h"
#include "Runtime/Player/QualitySettings.h"
#include "Tests/Support/ConsoleCapture.h"
#include "Tests/Support/TemporaryDirectory.h"

#include <gtest/gtest.h>

namespace
{
class ScreenStateTest : public ::testing::Test
{
protected:
    void SetUp() override { ResetScreenState(); }
    void TearDown() override { ResetScreenState(); }
};

TEST(ShellAntiAliasing, DefaultWithoutQualitySettingsAndTheLevelsValueWithThem)
{
    QualitySettings* previous = GetQualitySettingsIfExists();
    SetGlobalManager(kQualitySettingsSlot, nullptr);
    const int defaults[][2] = {{0, 0}, {2, 2}, {4, 4}, {8, 4}, {-1, 0}};
    for (const auto& entry : defaults)
        EXPECT_EQ(KestoQualityAntiAliasing(entry[0]), entry[1]) << entry[0];

    auto* quality = static_cast<QualitySettings*>(
        ClassRegistry::CreateObject(QualitySettings::kClassID, 0, kMemManager, ObjectCreationMode::Default));
    ASSERT_NE(quality, nullptr);
    SetGlobalManager(kQualitySettingsSlot, quality);
    // Settings without levels are no settings to read.
    EXPECT_EQ(KestoQualityAntiAliasing(2), 2);
    quality->Reset();
    const int levels[][2] = {{0, 0}, {2, 2}, {8, 4}};
    for (const auto& entry : levels)
    {
        quality->GetLevels()[static_cast<size_t>(quality->GetCurrentIndex())].antiAliasing = entry[0];
        // The level's value wins over the shell's default.
        EXPECT_EQ(KestoQualityAntiAliasing(1), entry[1]) << entry[0];
    }
    SetGlobalManager(kQualitySettingsSlot, previous);
    DeleteObject(quality);
}

TEST_F(ScreenStateTest, RenderingSizeTakesEachRequestedDimensionOfOneOrMore)
{
    struct Case
    {
        int requestedWidth, requestedHeight, width, height;
    };
    const Case cases[] = {{0, 600, 640, 600}, {800, -1, 800, 1136}, {-1, -1, 640, 1136}, {1, 1, 1, 1}};
    SetRenderingSize(640, 1136);
    for (const Case& test : cases)
    {
        GetScreenState().requestedWidth = test.requestedWidth;
        GetScreenState().requestedHeight = test.requestedHeight;
        int width = 0;
        int height = 0;
        KestoGetRenderingSize(&width, &height);
        EXPECT_EQ(width, test.width) << test.requestedWidth;
        EXPECT_EQ(height, test.height) << test.requestedHeight;
    }
    // Either output may be left out.
    KestoGetRenderingSize(nullptr, nullptr);
}

TEST_F(ScreenStateTest, SystemScreenSizeIsRecordedWithAConsistentOrientation)
{
    KestoSetSystemScreenSize(1136, 640, 1);
    int width = 0;
    int height = 0;
    KestoGetSystemScreenSize(&width, &height);
    EXPECT_EQ(width, 1136);
    EXPECT_EQ(height, 640);
    // Portrait contradicts a wide screen.
    EXPECT_TRUE(IsLandscapeOrientation(GetScreenState().orientation));

    ConsoleCapture capture;
    KestoSetSystemScreenSize(-5, 10, 1);
    KestoGetSystemScreenSize(&width, &height);
    EXPECT_EQ(width, 1136);
    EXPECT_TRUE(capture.Contains("Negative system screen size ignored"));
}

TEST_F(ScreenStateTest, BackBufferRecordsTheColourSurfaceSizeAsRenderingSize)
{
    RenderSurfaceHandle color = KestoCreateColorSurfaceGLES(3, nullptr, 0, 7, 750, 1334, true, 1, true);
    RenderSurfaceHandle depth = KestoCreateDepthSurfaceGLES(3, nullptr, 0, 8, 750, 1334, true, 1, true);
    ASSERT_NE(color, nullptr);
    ASSERT_NE(depth, nullptr);
    KestoSetBackBuffer(color, depth);
    EXPECT_EQ(GetScreenManagerIPhone().GetWidth(), 750);
    EXPECT_EQ(GetScreenManagerIPhone().GetHeight(), 1334);
    KestoForgetDisplaySurfaces(color, depth);
    KestoDestroyColorSurfaceGLES(3, color);
    KestoDestroyDepthSurfaceGLES(3, depth);
}

TEST(ShellSurfacesGLES, CreatedUpdatedBoundAndRefusedForAnUnknownAPI)
{
    RenderSurfaceHandle color = KestoCreateColorSurfaceGLES(2, nullptr, 5, 6, 320, 480, false, 0, false);
    ASSERT_NE(color, nullptr);
    auto* surface = static_cast<KestoSurfaceGLES*>(color);
    EXPECT_TRUE(surface->colorSurface);
    EXPECT_EQ(surface->textureName, 5u);
    EXPECT_EQ(surface->renderbufferName, 6u);
    EXPECT_EQ(surface->samples, 1);

    // An existing surface is updated in place.
    EXPECT_EQ(KestoCreateColorSurfaceGLES(2, color, 0, 9, 640, 960, true, 4, true), color);
    EXPECT_EQ(surface->width, 640);
    EXPECT_EQ(surface->height, 960);
    EXPECT_EQ(surface->samples, 4);
    EXPECT_TRUE(surface->highPrecision);

    RenderSurfaceHandle depth = KestoCreateDepthSurfaceGLES(1, nullptr, 0, 10, 640, 960, true, 4, true);
    ASSERT_NE(depth, nullptr);
    EXPECT_FALSE(depth->colorSurface);
    KestoBindSurfacesToFramebufferGLES(2, color, depth, 42);
    EXPECT_EQ(surface->framebufferName, 42u);
    EXPECT_EQ(static_cast<KestoSurfaceGLES*>(depth)->framebufferName, 42u);
    // Without a device the render target has nowhere to go; nothing breaks.
    KestoSetRenderTargetGLES(2, color, depth);

    ConsoleCapture capture;
    EXPECT_EQ(KestoCreateColorSurfaceGLES(4, nullptr, 1, 1, 8, 8, true, 1, false), nullptr);
    EXPECT_EQ(KestoCreateDepthSurfaceGLES(0, nullptr, 0, 1, 8, 8, true, 1, false), nullptr);
    EXPECT_TRUE(capture.Contains("OpenGL ES surface call with an unknown rendering API"));

    KestoDestroyColorSurfaceGLES(2, color);
    KestoDestroyDepthSurfaceGLES(1, depth);
    KestoDestroyColorSurfaceGLES(2, nullptr);
}

TEST(ShellAutorotation, AnswersTheScreenManagersMask)
{
    ScreenManagerIPhone& screen = GetScreenManagerIPhone();
    const int32_t before = screen.GetEnabledOrientations();
    screen.SetAllowedOrientation(kAutorotateToPortraitUpsideDown, false);
    screen.SetAllowedOrientation(kAutorotateToLandscapeRight, true);
    EXPECT_FALSE(KestoIsAutorotationEnabled(kAutorotateToPortraitUpsideDown));
    EXPECT_TRUE(KestoIsAutorotationEnabled(kAutorotateToLandscapeRight));
    for (int32_t bit : {kAutorotateToPortrait, kAutorotateToPortraitUpsideDown, kAutorotateToLandscapeLeft,
                        kAutorotateToLandscapeRight})
        screen.SetAllowedOrientation(bit, (before & bit) != 0);
}

TEST(ShellLaunchStoryboard, ReadOnceFromTheApplicationsInformation)
{
    TemporaryDirectory application;
    application.WriteFile("Info.json", R"({"UILaunchStoryboardName": "LaunchScreen"})");
    SetHostApplicationFolder(application.Path());
    const char* name = KestoGetLaunchStoryboardName();
    ASSERT_NE(name, nullptr);
    EXPECT_STREQ(name, "LaunchScreen");
    // Kept for the run: a changed file is not read again.
    application.WriteFile("Info.json", R"({"UILaunchStoryboardName": "Other"})");
    SetHostApplicationFolder(application.Path() + "/");
    EXPECT_STREQ(KestoGetLaunchStoryboardName(), "LaunchScreen");
    SetHostApplicationFolder("");
}

TEST(ShellDisplayList, RebuildMarksTheDisplaysUpdatedEventAndHandsTheListOn)
{
    static int rebuilds;
    rebuilds = 0;
    GetKestoInterfaceHooks().rebuildDisplayList = [] { ++rebuilds; };
    SetDisplaysUpdatedReceiver(nullptr);
    DeliverDeferredScriptEvents();
    KestoRebuildDisplayList();
    EXPECT_TRUE(IsDisplaysUpdatedEventQueued());
    EXPECT_EQ(rebuilds, 1);
    DeliverDeferredScriptEvents();
    EXPECT_FALSE(IsDisplaysUpdatedEventQueued());
    GetKestoInterfaceHooks().rebuildDisplayList = nullptr;
}
} // namespace
