// The hardware-statistics report as graphics start-up sends it: through the player's slot,
// with what the capability record and the screen know, once, and released at clean-up. Only
// ever against a server on 127.0.0.1.
#include "Kits/Host/HostFolders.h"
#include "Kits/Host/HostURLLoader.h"
#include "Platform/iOS/PlatformPlayerHooks.h"
#include "Platform/iOS/ScreenManagerIPhone.h"
#include "Platform/iOS/WWW.h"
#include "Runtime/Foundation/Utilities/BoolPreference.h"
#include "Runtime/Gfx/GraphicsCaps.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/ManagerContext.h"
#include "Runtime/Objects/ObjectRegistry.h"
#include "Runtime/Player/PlayerInitEngine.h"
#include "Runtime/Player/PlayerInterface.h"
#include "Runtime/Player/PlayerSettings.h"
#include "Tests/Support/LocalHTTPServer.h"
#include "Tests/Support/TemporaryDirectory.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
class HardwareStatsStartupTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        SetHostUserDataFolder(m_Preferences.Path());
        m_Previous = GetPlayerSettingsIfExists();
        m_Player = static_cast<PlayerSettings*>(
            ClassRegistry::CreateObject(PlayerSettings::kClassID, 0, kMemManager, ObjectCreationMode::Default));
        m_Player->enableHWStatistics = true;
        SetGlobalManager(kPlayerSettingsSlot, m_Player);
        m_Caps = GetGraphicsCaps();
        ResetScreenState();
        InstallPlatformPlayerHooks();
    }
    void TearDown() override
    {
        ReleaseHardwareStatisticsReport();
        SetHardwareStatisticsHost("");
        GetKestoInterfaceHooks() = KestoInterfaceHooks();
        GetPlayerStartupHooks() = PlayerStartupHooks();
        GetGraphicsCaps() = m_Caps;
        ResetScreenState();
        SetGlobalManager(kPlayerSettingsSlot, m_Previous);
        DeleteObject(m_Player);
        SetHostUserDataFolder("");
    }

    TemporaryDirectory m_Preferences;
    LocalHTTPServer m_Server{[](const LocalHTTPRequest&, LocalHTTPReply& reply) { reply.Respond(200, "OK", {}, ""); }};
    PlayerSettings* m_Player = nullptr;
    PlayerSettings* m_Previous = nullptr;
    GraphicsCaps m_Caps;
};

TEST_F(HardwareStatsStartupTest, GraphicsStartupSendsTheDevicesReportOnceAndCleanUpReleasesIt)
{
    SetHardwareStatisticsHost("127.0.0.1:" + std::to_string(m_Server.GetPort()));
    GraphicsCaps& caps = GetGraphicsCaps();
    caps.rendererString = "Mesa Renderer";
    caps.vendorString = "Mesa";
    caps.versionString = "OpenGL ES 3.1 Mesa 22.3";
    caps.driverVersionString = "Mesa 22.3";
    caps.hasRenderToTexture = true;
    caps.hasNativeDepthTexture = true;
    SetRenderingSize(640, 1136);

    const HardwareStatsGraphics graphics = GatherHardwareStatsGraphics();
    EXPECT_EQ(graphics.screenWidth, 640u);
    EXPECT_EQ(graphics.screenHeight, 1136u);
    EXPECT_TRUE(graphics.featureFlags[0]);
    EXPECT_TRUE(graphics.supportsDepthTextures);

    ASSERT_NE(GetPlayerStartupHooks().startHardwareStatistics, nullptr);
    GetPlayerStartupHooks().startHardwareStatistics();
    WWW* request = GetHardwareStatisticsRequest();
    ASSERT_NE(request, nullptr);
    for (int round = 0; round < 1000 && !request->IsDone(); ++round)
        HostMainURLLoader().Pump(10);
    ASSERT_TRUE(request->IsDone());

    // A second graphics start-up does not report again.
    GetPlayerStartupHooks().startHardwareStatistics();
    EXPECT_EQ(GetHardwareStatisticsRequest(), request);
    const std::vector<LocalHTTPRequest> requests = m_Server.GetRequests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].target, "/HWStats.cgi");
    const std::string& body = requests[0].body;
    EXPECT_EQ(body.rfind("os=", 0), 0u) << body;
    EXPECT_NE(body.find("&gfxname=Mesa+Renderer&gfxvendor=Mesa&gfxversion=OpenGL+ES+3.1&gfxdriver=Mesa+22.3&"),
              std::string::npos)
        << body;
    EXPECT_NE(body.find("&screen=640+x+1136&platform=8&"), std::string::npos) << body;
    EXPECT_TRUE(GetBoolPreference("StatsDone", false));

    ASSERT_NE(GetPlayerStartupHooks().releaseHardwareStatistics, nullptr);
    GetPlayerStartupHooks().releaseHardwareStatistics();
    EXPECT_EQ(GetHardwareStatisticsRequest(), nullptr);
}

TEST_F(HardwareStatsStartupTest, NothingIsSentWithoutAnEndpoint)
{
    GetPlayerStartupHooks().startHardwareStatistics();
    EXPECT_EQ(GetHardwareStatisticsRequest(), nullptr);
    EXPECT_FALSE(GetBoolPreference("StatsDone", false));
    EXPECT_EQ(m_Server.GetRequestCount(), 0u);
}
} // namespace
