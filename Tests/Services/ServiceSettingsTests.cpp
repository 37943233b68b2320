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
        {R"({"classification": {"liveBaseURL": "ftp://127.0.0.1/service/"}})", "an http or https address"},
        {R"({"classification": {"hostDataURL": "http://127.0.0.1/host"}})", "\"classification.hostDataURL\" must end in"},
        {R"({"classification": {"probeURL": "file:///etc/passwd"}})", "an http or https address"},
        {R"({"classification": {"emailDomain": "standin.test"}})", "must begin with \"@\""},
        {R"({"classification": {"password": 12345678}})", "wrong kind of value"},
        {R"({"classification": {"requestTimeoutSeconds": 0}})", "seconds from 1 to 3600"},
        {R"({"classification": {"requestTimeoutSeconds": "30"}})", "wrong kind of value"},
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

// The classification section is written into a settings text without touching its other
// sections, read back whole, and its password counts as a secret; a text that cannot be read is
// not written over.
TEST(ServiceSettings, TheClassificationSectionIsWrittenBesideTheOthersAndReadBack)
{
    Kits::ClassificationSection section;
    section.liveBaseURL = "http://127.0.0.1:8642/service/";
    section.devBaseURL = "http://127.0.0.1:8642/service-dev/";
    section.hostDataURL = "http://127.0.0.1:8642/host/";
    section.probeURL = "http://127.0.0.1:8642/probe";
    section.testURL = "http://127.0.0.1:9/";
    section.emailDomain = "@standin.kesto.test";
    section.password = "Wq7nR2xa";
    section.requestTimeoutSeconds = 45;
    for (const char* existing : {"", "  \n", R"({"mode": "scripted", "accounts": {"adAppId": "app-1"},
                                                  "classification": {"password": "old"}})"})
    {
        std::string text;
        std::string error;
        ASSERT_TRUE(Kits::WriteClassificationSettings(existing, section, text, error)) << error;
        const Kits::ServiceSettingsRead read = ParseServiceSettings(text);
        ASSERT_EQ(read.warning, "") << text;
        EXPECT_EQ(read.settings.classification.hostDataURL, section.hostDataURL);
        EXPECT_EQ(read.settings.classification.testURL, section.testURL);
        EXPECT_EQ(read.settings.classification.emailDomain, section.emailDomain);
        EXPECT_EQ(read.settings.classification.password, "Wq7nR2xa");
        EXPECT_EQ(read.settings.classification.requestTimeoutSeconds, 45);
        const std::vector<std::string> secrets = read.settings.Secrets();
        EXPECT_EQ(secrets.back(), "Wq7nR2xa");
        if (existing[0] == '{')
        {
            EXPECT_EQ(read.settings.mode, ServiceMode::Scripted);
            EXPECT_EQ(read.settings.accounts.at("adAppId"), "app-1");
        }
    }
    for (const char* unreadable : {R"({"mode": )", "[1, 2]"})
    {
        std::string text = "left as it was";
        std::string error;
        EXPECT_FALSE(Kits::WriteClassificationSettings(unreadable, section, text, error)) << unreadable;
        EXPECT_TRUE(text.empty());
        EXPECT_FALSE(error.empty());
    }
}

TEST(ServiceSettings, MissingFileIsOfflineWithoutWarning)
{
    TemporaryDirectory folder;
    const Kits::ServiceSettingsRead missing = Kits::LoadServiceSettingsFile(folder / "Services.json");
    EXPECT_EQ(missing.warning, "");
    EXPECT_EQ(missing.settings.mode, ServiceMode::Offline);
    EXPECT_EQ(missing.settings.classification.requestTimeoutSeconds, 30);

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
