#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/ManagerContext.h"
#include "Runtime/Objects/ObjectRegistry.h"
#include "Runtime/Player/PlayerSettings.h"
#include "Runtime/Textures/LowerResBlitTexture.h"
#include "Runtime/Textures/Screen/ScreenManager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace ScreenManagerTestsLocal
{
namespace
{
// The base with its device-facing operations counted.
class CountingScreenManager : public ScreenManager
{
public:
    struct Call
    {
        int32_t width, height;
        bool fullScreen;
        int32_t refreshRate;
    };
    std::vector<Call> immediate;
    int showCursorCalls = 0;

    bool SetResolutionImmediate(int32_t width, int32_t height, bool fullScreen, int32_t refreshRate) override
    {
        immediate.push_back({width, height, fullScreen, refreshRate});
        m_FullScreen = fullScreen;
        return true;
    }
    void SetShowCursor(bool) override { ++showCursorCalls; }
};

TEST(ScreenManagerUpdate, APendingResolutionIsAppliedOnceAndAFullScreenRequestAloneOtherwise)
{
    CountingScreenManager screen;
    EXPECT_FALSE(screen.Update());

    screen.RequestResolution(800, 600, true, 30);
    screen.RequestResolution(1024, 768, true, 60); // a later request overwrites
    EXPECT_TRUE(screen.Update());
    ASSERT_EQ(screen.immediate.size(), 1u);
    EXPECT_EQ(screen.immediate[0].width, 1024);
    EXPECT_EQ(screen.immediate[0].height, 768);
    EXPECT_TRUE(screen.immediate[0].fullScreen);
    EXPECT_EQ(screen.immediate[0].refreshRate, 60);
    EXPECT_EQ(screen.GetPendingFullScreen(), ScreenManager::kNoRequest) << "no full-screen request is left";
    EXPECT_FALSE(screen.Update());

    // A full-screen request alone: applied when it differs; answered true either way.
    screen.RequestFullScreen(false);
    EXPECT_TRUE(screen.Update());
    ASSERT_EQ(screen.immediate.size(), 2u);
    EXPECT_FALSE(screen.immediate[1].fullScreen);
    screen.RequestFullScreen(false);
    EXPECT_TRUE(screen.Update());
    EXPECT_EQ(screen.immediate.size(), 2u) << "already windowed";
    EXPECT_FALSE(screen.Update());
}

TEST(ScreenManagerState, SizeRoundsToNearestAndCursorChangesReachTheCursor)
{
    struct Case
    {
        float width, height;
        int32_t storedWidth, storedHeight;
    };
    const Case cases[] = {{12.5f, 7.49f, 13, 7}, {99.5f, 10.2f, 100, 10}, {0.0f, 0.49f, 0, 0}};
    CountingScreenManager screen;
    for (const Case& c : cases)
    {
        screen.SetSize(c.width, c.height);
        EXPECT_EQ(screen.GetWidth(), c.storedWidth) << c.width;
        EXPECT_EQ(screen.GetHeight(), c.storedHeight) << c.height;
    }
    screen.SetCursorInsideWindow(true);
    EXPECT_TRUE(screen.GetCursorInsideWindow());
    EXPECT_EQ(screen.showCursorCalls, 1);
    screen.SetAllowCursorLock(false);
    EXPECT_FALSE(screen.GetAllowCursorLock());
}

TEST(ScreenManagerSettings, AutorotationPermissionsMapToTheirBits)
{
    auto* settings = static_cast<PlayerSettings*>(
        ClassRegistry::CreateObject(PlayerSettings::kClassID, 0, kMemManager, ObjectCreationMode::Default));
    ASSERT_NE(settings, nullptr);
    Object* previous = GetGlobalManagerIfExists(kPlayerSettingsSlot);
    SetGlobalManager(kPlayerSettingsSlot, settings);
    struct Case
    {
        bool portrait, upsideDown, landscapeRight, landscapeLeft;
        int32_t bits;
    };
    const Case cases[] = {
        {true, false, false, false, 1}, {false, true, false, false, 2}, {false, false, true, false, 8},
        {false, false, false, true, 4}, {true, true, true, true, 15},  {false, false, false, false, 0},
    };
    for (const Case& c : cases)
    {
        settings->allowedAutorotateToPortrait = c.portrait;
        settings->allowedAutorotateToPortraitUpsideDown = c.upsideDown;
        settings->allowedAutorotateToLandscapeRight = c.landscapeRight;
        settings->allowedAutorotateToLandscapeLeft = c.landscapeLeft;
        CountingScreenManager screen;
        screen.ApplyAutorotationSettings();
        EXPECT_EQ(screen.GetEnabledOrientations(), c.bits);
    }
    SetGlobalManager(kPlayerSettingsSlot, previous);
    DeleteObject(settings);

    const int32_t requests[][2] = {{0, 1}, {1, 2}, {2, 4}, {3, 3}, {4, 0}, {9, 0}};
    for (const auto& request : requests)
    {
        CountingScreenManager screen;
        screen.RequestOrientationFromSettings(request[0]);
        EXPECT_EQ(static_cast<int32_t>(screen.GetRequestedOrientation()), request[1]) << request[0];
    }
}

TEST(ScreenManagerBlitTexture, IsMadeOnceAndHidden)
{
    InstallScreenManager(new CountingScreenManager());
    LowerResBlitTexture* texture = GetLowerResBlitTexture();
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(GetLowerResBlitTexture(), texture);
    EXPECT_EQ(texture->GetHideFlags(), 13);
    EXPECT_EQ(texture->GetDimension(), TextureDimension::Tex2D);
    texture->SetSize(320, 240);
    EXPECT_EQ(texture->GetDataWidth(), 320);
    const int32_t id = texture->GetInstanceID();
    InstallScreenManager(nullptr);
    EXPECT_EQ(FindObjectByInstanceID(id), nullptr) << "it lives as long as the screen manager";
}
} // namespace
} // namespace ScreenManagerTestsLocal
