#include "Kits/Host/HostApplication.h"
#include "Kits/Host/HostNotificationCenter.h"
#include "Kits/Host/HostRunLoop.h"
#include "Kits/Host/HostDisplayLink.h"
#include "Kits/Host/HostURLOpener.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
std::vector<std::vector<std::string>> g_Spawned;

bool RecordSpawn(const std::vector<std::string>& arguments)
{
    g_Spawned.push_back(arguments);
    return true;
}

class HostURLOpenerTest : public testing::Test
{
protected:
    void SetUp() override
    {
        g_Spawned.clear();
        HostClearOpenURLHistory();
        SetHostSpawnFunction(RecordSpawn);
    }
    void TearDown() override
    {
        SetHostSpawnFunction(nullptr);
        HostClearOpenURLHistory();
    }
};

TEST_F(HostURLOpenerTest, OnlyWellFormedHttpHttpsAndMailtoStartTheOpener)
{
    struct Case
    {
        const char* url;
        bool wellFormed;
        bool opened;
    };
    const Case cases[] = {
        {"http://example.com", true, true},
        {"HTTPS://example.com/path?q=1#top", true, true},
        {"mailto:someone@example.com", true, true},
        {"https://example.com/a%20b", true, true},
        {"ftp://example.com", true, false},
        {"file:///etc/passwd", true, false},
        {"javascript:alert(1)", true, false},
        {"tel:+123", true, false},
        {"http:example.com", true, false},
        {"https:///path", true, false},
        {"mailto:", true, false},
        {"", false, false},
        {"example.com", false, false},
        {"://nothing", false, false},
        {"1http://example.com", false, false},
        {"http://exa mple.com", false, false},
        {"http://example.com/$(reboot)`id`", false, false},
        {"http://example.com/;rm -rf ~", false, false},
        {"http://example.com/\"quoted\"", false, false},
        {"http://example.com/%zz", false, false},
        {"http://example.com/%4", false, false},
        {"http://example.com/\n", false, false},
        {"http://ex\xC3\xA4mple.com", false, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.url);
        g_Spawned.clear();
        HostClearOpenURLHistory();
        EXPECT_EQ(HostIsWellFormedURL(c.url), c.wellFormed);
        EXPECT_EQ(HostIsOpenableURL(c.url), c.opened);
        EXPECT_EQ(HostOpenURL(c.url, true), c.opened);
        EXPECT_EQ(HostOpenURLHistory().size(), c.wellFormed ? 1u : 0u) << "malformed text does nothing";
        ASSERT_EQ(g_Spawned.size(), c.opened ? 1u : 0u);
        if (c.opened)
        {
            // One argument vector: the opener and the address as a single argument.
            EXPECT_EQ(g_Spawned[0], (std::vector<std::string>{kHostURLOpenerProgram, c.url}));
        }
    }
}

TEST_F(HostURLOpenerTest, HeadlessApplicationRecordsWithoutStartingTheOpener)
{
    HostManualClock clock;
    HostRunLoop loop(clock);
    HostNotificationCenter center;
    HostApplication application(loop, center);
    EXPECT_FALSE(application.OpenURL("https://example.com"));
    EXPECT_FALSE(application.OpenURL("not a url"));
    EXPECT_TRUE(g_Spawned.empty());
    EXPECT_EQ(HostOpenURLHistory(), (std::vector<std::string>{"https://example.com"}));

    application.SetWindowed(true);
    EXPECT_TRUE(application.OpenURL("https://example.com"));
    EXPECT_EQ(g_Spawned.size(), 1u);
}
}
