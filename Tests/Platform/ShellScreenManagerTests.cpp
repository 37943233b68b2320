#include "Kits/Host/HostApplication.h"
#include "Platform/iOS/InputManager.h"
#include "Platform/iOS/PlatformPlayerHooks.h"
#include "Platform/iOS/ScreenManagerIPhone.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/ManagerContext.h"
#include "Runtime/Objects/ObjectRegistry.h"
#include "Tests/Support/ConsoleCapture.h"

#include <gtest/gtest.h>

namespace
{
using O = ScreenOrientation;

class ShellScreenManager : public testing::Test
{
protected:
    void SetUp() override { ResetScreenState(); }
    void TearDown() override
    {
        ResetScreenState();
        HostSharedApplication().SetIdleTimerDisabled(false);
    }
    ScreenManagerIPhone manager;
};

TEST_F(ShellScreenManager, RequestedResolutionFollowsTheOrientation)
{
    struct Case
    {
        O current;
        O requested;
        int32_t width, height;
        int32_t storedWidth, storedHeight;
    };
    const Case cases[] = {
        {O::Portrait, O::Portrait, 1024, 768, 768, 1024},
        {O::LandscapeLeft, O::LandscapeLeft, 1024, 768, 1024, 768},
        {O::LandscapeRight, O::LandscapeRight, 768, 1024, 1024, 768},
        {O::Portrait, O::AutoRotation, 1024, 768, 768, 1024},
        {O::LandscapeLeft, O::AutoRotation, 768, 1024, 1024, 768},
        {O::Unknown, O::Unknown, 1024, 768, 1024, 768},
        {O::Portrait, O::Portrait, 0, 600, 0, 600},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.width << "x" << c.height);
        ResetScreenState();
        GetScreenState().orientation = c.current;
        manager.RequestOrientation(c.requested);
        manager.RequestResolution(c.width, c.height, true, -1);
        EXPECT_EQ(GetScreenState().requestedWidth, c.storedWidth);
        EXPECT_EQ(GetScreenState().requestedHeight, c.storedHeight);
        EXPECT_TRUE(manager.HasPendingResolution());
        EXPECT_EQ(manager.GetPendingResolution().width, c.width) << "the pending request is kept as asked";
    }
    // -1 on a side is no request at all.
    ResetScreenState();
    ScreenManagerIPhone fresh;
    fresh.RequestResolution(1024, -1, true, -1);
    EXPECT_FALSE(fresh.HasPendingResolution());
}

// The shell's pending resolution is applied by the screen manager's frame update: once, and
// with nothing left behind.
TEST_F(ShellScreenManager, TheFrameUpdateAppliesAPendingResolutionOnce)
{
    manager.RequestResolution(1024, 768, true, 60);
    EXPECT_TRUE(manager.Update());
    EXPECT_FALSE(manager.HasPendingResolution());
    EXPECT_EQ(manager.GetPendingFullScreen(), ScreenManager::kNoRequest);
    EXPECT_FALSE(manager.Update());
}

TEST_F(ShellScreenManager, ReportsCorrectOrientationAndSizeFollowsTheRequest)
{
    // No request: the size is the reported one.
    SetScreenSizeAndOrientation(640, 1136, O::Portrait);
    EXPECT_EQ(manager.GetWidth(), 640);
    EXPECT_EQ(manager.GetHeight(), 1136);
    EXPECT_EQ(manager.GetScreenOrientation(), O::Portrait);

    struct Case
    {
        int32_t w, h;
        O reported;
        O corrected;
    };
    const Case cases[] = {
        {1024, 768, O::Portrait, O::LandscapeLeft},       {1024, 768, O::PortraitUpsideDown, O::LandscapeRight},
        {768, 1024, O::LandscapeLeft, O::PortraitUpsideDown}, {768, 1024, O::LandscapeRight, O::Portrait},
        {768, 1024, O::Portrait, O::Portrait},            {1024, 768, O::AutoRotation, O::AutoRotation},
        {500, 500, O::LandscapeLeft, O::LandscapeLeft},
    };
    for (const Case& c : cases)
    {
        SetScreenSizeAndOrientation(c.w, c.h, c.reported);
        EXPECT_EQ(manager.GetScreenOrientation(), c.corrected);
    }

    // A pending portrait request turns with a landscape report, and the size follows it.
    ResetScreenState();
    manager.RequestOrientation(O::Portrait);
    manager.RequestResolution(768, 1024, true, -1);
    SetScreenSizeAndOrientation(1136, 640, O::LandscapeLeft);
    EXPECT_EQ(GetScreenState().requestedWidth, 1024);
    EXPECT_EQ(GetScreenState().requestedHeight, 768);
    EXPECT_EQ(manager.GetWidth(), 1024);
    EXPECT_EQ(manager.GetHeight(), 768);
    const ScreenResolution current = manager.GetCurrentResolution();
    EXPECT_EQ(current.refreshRate, 60);
    EXPECT_EQ(current.width, 1024);

    SetRenderingSize(512, 384);
    EXPECT_EQ(manager.GetWidth(), 512);
    EXPECT_EQ(manager.GetHeight(), 384);
    EXPECT_TRUE(manager.SetResolutionImmediate(1, 1, false, 0));
    EXPECT_EQ(manager.GetWidth(), 512) << "nothing changes at once";
}

TEST_F(ShellScreenManager, OrientationRequestTurnsAnExistingRequest)
{
    manager.RequestResolution(1024, 768, true, -1);
    manager.RequestOrientation(O::PortraitUpsideDown);
    EXPECT_EQ(GetScreenState().requestedWidth, 768);
    EXPECT_EQ(GetScreenState().requestedHeight, 1024);
    EXPECT_EQ(GetScreenState().requestedOrientation, O::PortraitUpsideDown);
    EXPECT_EQ(manager.GetRequestedOrientation(), O::PortraitUpsideDown);
}

TEST_F(ShellScreenManager, SetScreenOrientationIsRefusedWithItsMessage)
{
    SetScreenSizeAndOrientation(640, 1136, O::Portrait);
    ConsoleCapture capture;
    manager.SetScreenOrientation(O::LandscapeLeft);
    EXPECT_TRUE(capture.Contains("DO NOT CALL ScreenManagerIPhone::SetScreenOrientation\n"));
    EXPECT_EQ(manager.GetScreenOrientation(), O::Portrait);
}

TEST_F(ShellScreenManager, SleepTimeoutDrivesTheIdleTimer)
{
    manager.SetSleepTimeout(-1);
    EXPECT_TRUE(HostSharedApplication().IsIdleTimerDisabled());
    EXPECT_EQ(manager.GetSleepTimeout(), -1);
    manager.SetSleepTimeout(0);
    EXPECT_FALSE(HostSharedApplication().IsIdleTimerDisabled());
    EXPECT_EQ(manager.GetSleepTimeout(), 15);
}

TEST_F(ShellScreenManager, AutorotationMask)
{
    EXPECT_EQ(manager.GetEnabledOrientations(), 0) << "nothing is allowed until the settings are applied";
    for (int32_t bit : {1, 2, 4, 8})
        manager.SetAllowedOrientation(bit, true);
    manager.SetAllowedOrientation(kAutorotateToPortraitUpsideDown, false);
    EXPECT_FALSE(manager.IsOrientationEnabled(kAutorotateToPortraitUpsideDown));
    EXPECT_TRUE(manager.IsOrientationEnabled(kAutorotateToLandscapeLeft));
    manager.SetAllowedOrientation(kAutorotateToPortraitUpsideDown, true);
    EXPECT_EQ(manager.GetEnabledOrientations(), 15);
}

TEST(ScreenManagerLife, ARequestDoesNotOutliveTheEngineThatMadeIt)
{
    ResetScreenState();
    CreateScreenManager();
    GetScreenManagerIPhone().RequestResolution(640, 480, true, 60);
    GetScreenManagerIPhone().RequestOrientation(O::LandscapeLeft);
    ASSERT_TRUE(GetScreenManagerIPhone().HasPendingResolution());
    DestroyScreenManager();
    CreateScreenManager();
    EXPECT_FALSE(GetScreenManagerIPhone().HasPendingResolution());
    EXPECT_EQ(GetScreenManagerIPhone().GetRequestedOrientation(), O::Unknown);
    ResetScreenState();
}

TEST(ScreenManagerCursor, TheMouseIsInsideOnTheScreenAndPausingClearsTheFlags)
{
    ResetScreenState();
    CreateScreenManager();
    SetScreenSizeAndOrientation(640, 480, O::LandscapeLeft);
    auto* input =
        static_cast<InputManager*>(ClassRegistry::CreateObject(InputManager::kClassID, 0, kMemManager, ObjectCreationMode::Default));
    ASSERT_NE(input, nullptr);
    Object* previous = GetGlobalManagerIfExists(kInputManagerSlot);
    SetGlobalManager(kInputManagerSlot, input);
    ScreenManagerIPhone& screen = GetScreenManagerIPhone();
    struct Case
    {
        float x, y;
        bool inside;
    };
    const Case cases[] = {{0, 0, true}, {640, 480, true}, {320, 200, true}, {-1, 10, false}, {10, 481, false}, {641, 0, false}};
    for (const Case& c : cases)
    {
        input->mousePosition = Vector2f(c.x, c.y);
        UpdateMouseInsideScreen();
        EXPECT_EQ(screen.GetCursorInsideWindow(), c.inside) << c.x << ", " << c.y;
    }
    input->mousePosition = Vector2f(10, 10);
    UpdateMouseInsideScreen();
    ASSERT_TRUE(screen.GetAllowCursorLock());
    ClearCursorFlags();
    EXPECT_FALSE(screen.GetCursorInsideWindow());
    EXPECT_FALSE(screen.GetAllowCursorLock());
    SetGlobalManager(kInputManagerSlot, previous);
    DeleteObject(input);
    ResetScreenState();
}
}
