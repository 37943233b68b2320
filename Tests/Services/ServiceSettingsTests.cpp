#include "Kits/Services/ServiceSettings.h"
#include "Tests/Support/TemporaryDirectory.h"

#include <gtest/gtest.h>

#include <fstream>

namespace
{
using Kits::FeedOutcome;
using Kits::ParseServiceSettings;
using Kits::ReportOutcome;
using Kits::ServiceMode;

TEST(ServiceSettings, ScriptedFileIsReadWhole)
{
    const Kits::ServiceSettingsRead read = ParseServiceSettings(R"({
        "mode": "scripted",
        "analytics": {"baseURL": "http://127.0.0.1:9/", "apiKey": "feedface"},
        "accounts": {"adAppId": "app-1", "pushProjectNumber": "42"},
        "script": {"adCloseFrames": 3, "permission": "granted", "logoutFrames": 2,
                   "feed": ["id", "cancelled", "text"], "reports": "fail"}})");
    ASSERT_EQ(read.warning, "");
    EXPECT_EQ(read.settings.mode, ServiceMode::Scripted);
    EXPECT_EQ(read.settings.analyticsBaseURL, "http://127.0.0.1:9/");
    EXPECT_EQ(read.settings.script.adCloseFrames, 3);
    EXPECT_TRUE(read.settings.script.permissionGranted);
    EXPECT_EQ(read.settings.script.feed,
              (std::vector<FeedOutcome>{FeedOutcome::Id, FeedOutcome::Cancelled, FeedOutcome::Text}));
    EXPECT_EQ(read.settings.script.reports, std::vector<ReportOutcome>{ReportOutcome::Fail});
    EXPECT_EQ(read.settings.Secrets(), (std::vector<std::string>{"feedface", "app-1", "42"}));
}

// Every fault leaves all services offline with one warning that says what was wrong.
TEST(ServiceSettings, FaultsGiveOfflineDefaultsAndOneWarning)
{
    struct Case
    {
        const char* text;
        const char* warningPart;
    };
    const Case cases[] = {
        {R"({"mode": "scripted", "accounts": {"adAppId": "x"})", "damaged"},
        {"\xff\xfe{", "damaged"},
        {R"(["scripted"])", "not a JSON object"},
        {R"({"mode": "online"})", "unknown mode \"online\""},
        {R"({"mode": "scripted", "script": {"feed": ["id", "shrug"]}})", "unknown outcome \"shrug\""},
        {R"({"mode": "scripted", "script": {"permission": "maybe"}})", "unknown outcome \"maybe\""},
        {R"({"mode": "scripted", "script": {"reports": []}})", "lists no outcome"},
        {R"({"mode": "scripted", "script": {"logoutFrames": 0}})", "frame count"},
        {R"({"mode": "scripted", "accounts": {"adAppId": 7}})", "not a text"},
        {R"({"mode": "scripted", "analytics": {"baseURL": "http://host"}})", "end in \"/\""},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.text);
        const Kits::ServiceSettingsRead read = ParseServiceSettings(c.text);
        EXPECT_NE(read.warning.find(c.warningPart), std::string::npos) << read.warning;
        EXPECT_NE(read.warning.find("offline"), std::string::npos);
        EXPECT_EQ(read.settings.mode, ServiceMode::Offline);
        EXPECT_TRUE(read.settings.Secrets().empty());
    }
}

TEST(ServiceSettings, MissingFileIsOfflineWithoutWarning)
{
    TemporaryDirectory folder;
    const Kits::ServiceSettingsRead missing = Kits::LoadServiceSettingsFile(folder / "Services.json");
    EXPECT_EQ(missing.warning, "");
    EXPECT_EQ(missing.settings.mode, ServiceMode::Offline);

    std::ofstream(folder / "Services.json") << R"({"mode": "scripted"})";
    EXPECT_EQ(Kits::LoadServiceSettingsFile(folder / "Services.json").settings.mode, ServiceMode::Scripted);
}

TEST(ServiceSettings, SecretsAreMaskedAndQueriesDropped)
{
    EXPECT_EQ(Kits::MaskSecrets("key=abcabc&id=abc app", {"abc", "app"}), "key=******&id=*** ***");
    EXPECT_EQ(Kits::MaskSecrets("nothing here", {""}), "nothing here");
    EXPECT_EQ(Kits::WithoutQuery("http://127.0.0.1/e?_k=secret&_n=x"), "http://127.0.0.1/e");
    EXPECT_EQ(Kits::WithoutQuery("http://host/page#frag?x"), "http://host/page");
}
} // namespace
