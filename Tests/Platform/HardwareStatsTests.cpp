#include "Kits/Host/HostURLLoader.h"
#include "Kits/Host/HostUserDefaults.h"
#include "Platform/iOS/HardwareStats.h"
#include "Platform/iOS/HardwareStatsDigest.h"
#include "Platform/iOS/WWW.h"
#include "Runtime/Foundation/Utilities/BoolPreference.h"
#include "Runtime/Foundation/Utilities/CommandLine.h"
#include "Runtime/Foundation/Utilities/PlayerPrefs.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/ManagerContext.h"
#include "Runtime/Objects/ObjectRegistry.h"
#include "Runtime/Player/PlayerSettings.h"
#include "Tests/Support/LocalHTTPServer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
TEST(HardwareStatsDigest, KnownDigests)
{
    struct Case
    {
        std::string input;
        const char* digest;
    };
    const Case cases[] = {
        {"", "d41d8cd98f00b204e9800998ecf8427e"},
        {"abc", "900150983cd24fb0d6963f7d28e17f72"},
        {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
        {"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789", "d174ab98d277d9f5a5611c2c9f419d9f"},
        {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
         "57edf4a22be3c955ac49da2e2107b67a"},
        // 55 and 56 bytes: the length still fits the last block, and then no longer does.
        {std::string(55, 'a'), "ef1772b6dff9a122358552954ad0df65"},
        {std::string(56, 'a'), "3b0c8ac703f828b04c6c197006d17218"},
    };
    for (const Case& test : cases)
        EXPECT_EQ(HardwareStatsMD5Hex(test.input.data(), test.input.size()), test.digest) << test.input.size();
}

TEST(HardwareStatsText, Escaping)
{
    EXPECT_EQ(EscapeStatsValue("Apple A8 GPU/x"), "Apple+A8+GPU%2fx");
    EXPECT_EQ(EscapeStatsValue("@&;:<>=?\"'/\\!#%+"), "%40%26%3b%3a%3c%3e%3d%3f%22%27%2f%5c%21%23%25%2b");
    EXPECT_EQ(EscapeStatsValue(std::string("\x1f\x7f\xc3\xa9", 4)), "%1f%7f%c3%a9");
    EXPECT_EQ(EscapeStatsValue("Az09-_.~,()*$[]{}|^`"), "Az09-_.~,()*$[]{}|^`");
    EXPECT_EQ(EscapeStatsValue(std::string("a\0b", 3)), "a%00b");
}

TEST(HardwareStatsText, DriverRemovedFromTheVersion)
{
    struct Case
    {
        const char* version;
        const char* driver;
        const char* result;
    };
    const Case cases[] = {
        {"OpenGL ES 3.0 Mesa 22.3", "Mesa 22.3", "OpenGL ES 3.0"},
        {"OpenGL ES 2.0 IMG-1.2 tail IMG-1.2", "IMG-1.2", "OpenGL ES 2.0 tail IMG-1.2"},
        {"Mesa 22.3 OpenGL", "Mesa 22.3", "Mesa 22.3 OpenGL"},
        {"xMesa OpenGL", "Mesa", "xMesa OpenGL"},
        {"abMesa", "Mesa", "a"},
        {"OpenGL ES 3.0", "Other", "OpenGL ES 3.0"},
        {"OpenGL ES 3.0", "", "OpenGL ES 3.0"},
    };
    for (const Case& test : cases)
        EXPECT_EQ(RemoveDriverFromVersion(test.version, test.driver), test.result) << test.version;
}

TEST(HardwareStatsText, FlagBits)
{
    HardwareStatsGraphics graphics;
    EXPECT_EQ(HardwareStatsFlags(graphics, 0), 0x8c0u);
    EXPECT_EQ(HardwareStatsFlags(graphics, 0x35), 0x8c5u);
    const int bits[] = {12, 13, 8, 9, 10, 14, 15, 16, 17};
    for (int i = 0; i < HardwareStatsGraphics::kFeatureFlagCount; ++i)
    {
        HardwareStatsGraphics one;
        one.featureFlags[i] = true;
        EXPECT_EQ(HardwareStatsFlags(one, 0), 0x8c0u | (1u << bits[i])) << i;
    }
    graphics.supportsDepthTextures = true;
    graphics.supportsShadowComparison = true;
    EXPECT_EQ(HardwareStatsFlags(graphics, 0), 0x30008c0u);
}

HardwareStatsReport SampleReport()
{
    HardwareStatsReport report;
    report.os = "Kesto OS 8.1";
    report.cpu = "arm64";
    report.gfxname = "Apple A8 GPU/x";
    report.gfxvendor = "Apple Inc.";
    report.gfxversion = "OpenGL ES 2.0";
    report.gfxdriver = "IMG-1.2";
    report.cpucount = 2;
    report.ram = 1024;
    report.vram = 256;
    report.screen = "640 x 1136";
    report.platform = 8;
    report.flags = 0x80008c0;
    report.appId = "com.example.game&x";
    report.uuid = "id/with=reserved";
    report.model = "iPhone7,2 & co";
    report.kesto = "4.6.3f1";
    report.build = "1.2";
    report.hash = HardwareStatsHash(report);
    return report;
}

TEST(HardwareStatsText, BodyFieldsInOrderWithEscaping)
{
    const HardwareStatsReport report = SampleReport();
    EXPECT_EQ(HardwareStatsBody(report),
              "os=Kesto+OS+8.1&cpu=arm64&gfxname=Apple+A8+GPU%2fx&gfxvendor=Apple+Inc.&gfxversion=OpenGL+ES+2.0"
              "&gfxdriver=IMG-1.2&cpucount=2&ram=1024&vram=256&screen=640+x+1136&platform=8&flags=134219968&hash=" +
                  report.hash +
                  "&appId=com.example.game%26x&uuid=id%2fwith%3dreserved&model=iPhone7,2+%26+co&kesto=4.6.3f1&build=1.2");
}

TEST(HardwareStatsText, HashCoversTheUnescapedIdentityTexts)
{
    const HardwareStatsReport report = SampleReport();
    ASSERT_EQ(report.hash.size(), 32u);
    EXPECT_EQ(report.hash.find_first_not_of("0123456789abcdef"), std::string::npos);
    // Each hashed text changes the digest; the others do not.
    for (std::string HardwareStatsReport::*field : {&HardwareStatsReport::uuid, &HardwareStatsReport::os,
                                                    &HardwareStatsReport::cpu, &HardwareStatsReport::gfxname,
                                                    &HardwareStatsReport::gfxvendor, &HardwareStatsReport::gfxversion})
    {
        HardwareStatsReport changed = report;
        changed.*field += "!";
        EXPECT_NE(HardwareStatsHash(changed), report.hash);
    }
    for (std::string HardwareStatsReport::*field :
         {&HardwareStatsReport::gfxdriver, &HardwareStatsReport::appId, &HardwareStatsReport::model, &HardwareStatsReport::build})
    {
        HardwareStatsReport changed = report;
        changed.*field += "!";
        EXPECT_EQ(HardwareStatsHash(changed), report.hash);
    }
}

void ForgetPreference(const char* key)
{
    HostStandardUserDefaults().RemoveKey(PlayerPrefs::MakeKey(key));
}

TEST(HardwareStatsIdentity, ARandomIdentifierKeptForTheInstallation)
{
    ForgetPreference("KestoHardwareStatsID");
    const std::string first = HardwareStatsInstallationID();
    ASSERT_EQ(first.size(), 32u);
    EXPECT_EQ(first.find_first_not_of("0123456789abcdef"), std::string::npos);
    EXPECT_EQ(HardwareStatsInstallationID(), first);
    ForgetPreference("KestoHardwareStatsID");
    EXPECT_NE(HardwareStatsInstallationID(), first);
}

class HardwareStatsSendTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_Player = static_cast<PlayerSettings*>(
            ClassRegistry::CreateObject(PlayerSettings::kClassID, 0, kMemBaseObject, ObjectCreationMode::Default));
        m_Player->enableHWStatistics = true;
        m_Player->iPhoneBundleIdentifier = "com.kesto.test";
        m_Previous = GetGlobalManagerSlot();
        SetGlobalManager(kPlayerSettingsSlot, m_Player);
        ForgetPreference("StatsDone");
        SetHardwareStatisticsHost("127.0.0.1:" + std::to_string(m_Server.GetPort()));
        m_Graphics.renderer = "Kesto Renderer/2";
        m_Graphics.vendor = "Kesto";
        m_Graphics.version = "OpenGL ES 3.0 Mesa 22";
        m_Graphics.driver = "Mesa 22";
        m_Graphics.screenWidth = 640;
        m_Graphics.screenHeight = 1136;
    }
    void TearDown() override
    {
        ReleaseHardwareStatisticsRequest(m_Slot);
        SetHardwareStatisticsHost("");
        SetGlobalManager(kPlayerSettingsSlot, m_Previous);
        DeleteObject(m_Player);
        ForgetPreference("StatsDone");
        static const char* arguments[] = {"test"};
        ParseCommandLine(1, arguments);
    }
    static Object* GetGlobalManagerSlot() { return GetPlayerSettingsIfExists(); }

    bool PumpUntilDone()
    {
        for (int round = 0; round < 1000 && !m_Slot->IsDone(); ++round)
            HostMainURLLoader().Pump(10);
        return m_Slot->IsDone();
    }

    LocalHTTPServer m_Server{[](const LocalHTTPRequest&, LocalHTTPReply& reply) { reply.Respond(200, "OK", {}, ""); }};
    PlayerSettings* m_Player = nullptr;
    Object* m_Previous = nullptr;
    HardwareStatsGraphics m_Graphics;
    WWW* m_Slot = nullptr;
};

TEST_F(HardwareStatsSendTest, PostsTheFormOnceAndMarksItDone)
{
    SendHardwareStatistics(m_Slot, m_Graphics);
    ASSERT_NE(m_Slot, nullptr);
    EXPECT_TRUE(GetBoolPreference("StatsDone", false));
    ASSERT_TRUE(PumpUntilDone());
    EXPECT_EQ(m_Slot->GetError(), nullptr);

    WWW* first = m_Slot;
    SendHardwareStatistics(m_Slot, m_Graphics);
    EXPECT_EQ(m_Slot, first);

    const std::vector<LocalHTTPRequest> requests = m_Server.GetRequests();
    ASSERT_EQ(requests.size(), 1u);
    const LocalHTTPRequest& request = requests[0];
    EXPECT_EQ(request.method, "POST");
    EXPECT_EQ(request.target, "/HWStats.cgi");
    EXPECT_EQ(request.Header("Content-Type"), "application/x-www-form-urlencoded");
    EXPECT_EQ(request.Header("X-Kesto-Version"), "4.6.3f1");

    const HardwareStatsReport expected = GatherHardwareStatistics(m_Graphics);
    EXPECT_EQ(request.body, HardwareStatsBody(expected));
    EXPECT_NE(request.body.find("&gfxname=Kesto+Renderer%2f2&gfxvendor=Kesto&gfxversion=OpenGL+ES+3.0&gfxdriver=Mesa+22&"),
              std::string::npos);
    EXPECT_NE(request.body.find("&screen=640+x+1136&platform=8&"), std::string::npos);
    EXPECT_NE(request.body.find("&appId=com.kesto.test&uuid=" + HardwareStatsInstallationID() + "&"), std::string::npos);
    EXPECT_NE(request.body.find("&kesto=4.6.3f1&build="), std::string::npos);

    ReleaseHardwareStatisticsRequest(m_Slot);
    EXPECT_EQ(m_Slot, nullptr);
}

TEST_F(HardwareStatsSendTest, OffUnlessEveryConditionHolds)
{
    struct Case
    {
        const char* name;
        const char* statsDone;
        bool enabled;
        bool batchmode;
        bool host;
        bool sends;
    };
    const Case cases[] = {
        {"no endpoint", nullptr, true, false, false, false},
        {"statistics disabled", nullptr, false, false, true, false},
        {"batch mode", nullptr, true, true, true, false},
        {"already done", "yes", true, false, true, false},
        {"done says no", "no", true, false, true, true},
        {"done says something else", "YES", true, false, true, true},
    };
    for (const Case& test : cases)
    {
        SCOPED_TRACE(test.name);
        ForgetPreference("StatsDone");
        if (test.statsDone != nullptr)
            PlayerPrefs::SetString("StatsDone", test.statsDone);
        m_Player->enableHWStatistics = test.enabled;
        static const char* batch[] = {"test", "-batchmode"};
        static const char* plain[] = {"test"};
        ParseCommandLine(test.batchmode ? 2 : 1, test.batchmode ? batch : plain);
        SetHardwareStatisticsHost(test.host ? "127.0.0.1:" + std::to_string(m_Server.GetPort()) : "");

        SendHardwareStatistics(m_Slot, m_Graphics);
        EXPECT_EQ(m_Slot != nullptr, test.sends);
        const std::string done = PlayerPrefs::GetString("StatsDone", "<unset>");
        EXPECT_EQ(done, test.sends ? "yes" : (test.statsDone != nullptr ? test.statsDone : "<unset>"));
        if (m_Slot != nullptr)
        {
            ASSERT_TRUE(PumpUntilDone());
        }
        ReleaseHardwareStatisticsRequest(m_Slot);
    }
}
} // namespace
