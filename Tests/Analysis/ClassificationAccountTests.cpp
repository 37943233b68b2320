// The client's account and project against kesto-service: from an empty save it signs up,
// stores the key and ID, is told 2 s later that the user exists and logs in, and never signs up
// again; the project count reaches the game state. Failures end the request so that the next
// tick retries; a request that is never answered fails after the settings' time-out; without
// the settings every request fails at once; the password, the key and the login's query stay
// out of the log.
#include "Game/Analysis/CelRequest.h"
#include "Platform/iOS/iPhoneInfo.h"
#include "Tests/Analysis/ClassificationFixture.h"

#include "Kits/Services/ServiceHub.h"

#include <gtest/gtest.h>

#include <string>

namespace ClassificationAccountTests
{
namespace
{
using ClassificationAccount = ClassificationTest;

// Sign-up at 2 s, "user exists" at 4 s and the login: a few seconds of frames.
constexpr int kLoginFrames = 200;
} // namespace

TEST_F(ClassificationAccount, FromAnEmptySaveItSignsUpThenLogsInAndCountsTheProject)
{
    StartClient();
    ASSERT_TRUE(RunUntil([&] { return client->logged_in; }, kLoginFrames));
    const std::string username = std::string("VAEL-") + GetDeviceUniqueIdentifier();
    EXPECT_TRUE(LoggedContaining("[Analysis] Username: " + username));

    // The first sign-up makes the account and stores it, and leaves the client logged out; the
    // next, 2 s later, is told the user exists and logs in.
    const int created = IndexOf("[Analysis:g] PostSignUp completed for user: ");
    const int exists = IndexOf("[Analysis] User already exists.");
    const int login = IndexOf("[Analysis:g] PostLogin successful. User ID: ");
    ASSERT_GE(created, 0);
    EXPECT_GT(exists, created);
    EXPECT_GT(login, exists);
    EXPECT_EQ(CountContaining("[WebRequest] In progress: PostSignUp"), 2);
    EXPECT_GT(IndexOf("[WebRequest] Finished: PostLogin successful", login), login);

    // The key and ID are in the save; the user ID is the stand-in's account.
    const std::string key = SavedValue("cellaraAPIKey");
    const std::string id = SavedValue("cellaraUserID");
    EXPECT_GE(key.size(), 16u);
    EXPECT_FALSE(id.empty());
    EXPECT_NE(Logged()[static_cast<size_t>(login)].find(id), std::string::npos);
    const HostPropertyListValue records = Recorded();
    ASSERT_GE(records.elements.size(), 3u);
    int signups = 0;
    for (const HostPropertyListValue& record : records.elements)
        if (StandInTests::TextOf(record, "path") == "/service/projects/sand_reef/signup")
        {
            ++signups;
            // The form in its order; the stand-in masks the password it was sent.
            const std::vector<HostPropertyListValue>& fields = record.Find("fields")->elements;
            ASSERT_EQ(fields.size(), 4u);
            EXPECT_EQ(fields[0].elements[0].text, "username");
            EXPECT_EQ(fields[0].elements[1].text, username);
            EXPECT_EQ(fields[1].elements[0].text, "password");
            EXPECT_EQ(fields[2].elements[1].text, username + Kits::GetServiceSettings().classification.emailDomain);
            EXPECT_EQ(fields[3].elements[1].text, "Kelmo App User");
        }
    EXPECT_EQ(signups, 2);

    // The project's count reached the game state.
    const int64_t count = StandInTests::IntegerOf(StandInTests::ParseJson(StandInGet("/service/projects/sand_reef").body),
                                                  "classification_count");
    EXPECT_GT(count, 0);
    EXPECT_EQ(game->GetSlideCount(), count);
    EXPECT_EQ(client->GetClassificationCount(), count);

    // Logged in, the sign-up tick never fires again.
    ClearLog();
    for (int frame = 0; frame < 80; ++frame)
        Frame();
    EXPECT_FALSE(LoggedContaining("PostSignUp"));

    // Neither the password, nor the key, nor the login's query reached the log.
    const std::string password = Kits::GetServiceSettings().classification.password;
    ASSERT_FALSE(password.empty());
    ClearLog();
    StopClient();
    StartClient();
    ASSERT_TRUE(RunUntil([&] { return client->logged_in; }, kLoginFrames));
    for (const std::string& line : Logged())
    {
        EXPECT_EQ(line.find(password), std::string::npos) << line;
        EXPECT_EQ(line.find(key), std::string::npos) << line;
        EXPECT_EQ(line.find("?username="), std::string::npos) << line;
    }
    EXPECT_TRUE(LoggedContaining("[Analysis:o] PostLogin, URL: " + Url("/service/projects/sand_reef/login")));
}

TEST_F(ClassificationAccount, AFailedSignUpOrLoginEndsTheRequestAndTheNextTickRetries)
{
    struct Case
    {
        const char* fault;
        const char* errorLine;
        const char* finished;
    };
    const Case cases[] = {
        {"prefix=/service/projects/sand_reef/signup&kind=offline&count=1", "[Analysis:r] PostSignUp error: ",
         "[WebRequest] Finished: PostSignUp"},
        {"prefix=/service/projects/sand_reef/signup&kind=error&status=503&count=1", "[Analysis:r] PostSignUp error: 503",
         "[WebRequest] Finished: PostSignUp"},
        {"prefix=/service/projects/sand_reef/signup&kind=malformed&variant=not-json&count=1",
         "[Analysis:r] PostSignUp error: the answer is not JSON", "[WebRequest] Finished: PostSignUp"},
        {"prefix=/service/projects/sand_reef/login&kind=drop&count=1", "[Analysis:r] PostLogin error: ",
         "[WebRequest] Finished: PostLogin error"},
        {"prefix=/service/projects/sand_reef/login&kind=malformed&variant=truncated&count=1",
         "[Analysis:r] PostLogin error: the answer is not JSON", "[WebRequest] Finished: PostLogin error"},
    };
    for (const Case& test : cases)
    {
        SCOPED_TRACE(test.fault);
        ASSERT_EQ(StandInTests::Post(Url("/_standin/reset"), "").status, 200);
        AddFault(test.fault);
        ClearLog();
        StopClient();
        StartClient();
        ASSERT_TRUE(RunUntil([&] { return client->logged_in; }, 2 * kLoginFrames));
        const int error = IndexOf(test.errorLine);
        ASSERT_GE(error, 0);
        // The request ends right before or after its error line.
        const int finished = IndexOf(test.finished, error - 1);
        EXPECT_TRUE(finished == error - 1 || finished == error + 1) << finished << " " << error;
        EXPECT_GT(IndexOf("[Analysis:g] PostLogin successful.", error), error);
    }
}

TEST_F(ClassificationAccount, ARequestNeverAnsweredFailsAfterTheTimeOutAndTheSchedulerGoesOn)
{
    StartClient();
    // The start-up requests end the request in progress when they are answered, whoever set it,
    // and so may a sign-up they let start beside a buffer tick: the buffer tick is alone with its
    // request once they are answered and the client is logged in.
    ASSERT_TRUE(RunUntil([&] { return LoggedContaining("[WebRequest] Finished: StartupJson") &&
                                      LoggedContaining("[WebRequest] Finished: GetProject") && client->logged_in &&
                                      !client->get_webRequestInProgress(); },
                         400));
    AddFault("prefix=/service/projects/sand_reef/groups&kind=slow&mode=held&count=1");
    ASSERT_TRUE(RunUntil([&] { return HeldCount() > 0; }, 400));
    const int asked = static_cast<int>(Logged().size());
    // 29 s later the buffer tick's request still waits, and no other buffer tick has started.
    for (int frame = 0; frame < 29; ++frame)
        Frame(1.0);
    EXPECT_LT(IndexOf("GetSubjects_GetGroups", asked), 0);
    ASSERT_TRUE(RunUntilLogged("[Analysis:r] GetSubjects_GetGroups error: The request was not answered within 30 seconds.", 3,
                               1.0));
    EXPECT_TRUE(LoggedContaining("[WebRequest] Finished: GetGroups error"));
    EXPECT_EQ(client->GetSlideRetrievalStatus(), Game::SlideRetrievalStatus::Failure);
    ASSERT_TRUE(RunUntilLogged("[Analysis:g] GetSubjects_GetGroups successful.", 100));
    StandInTests::Post(Url("/_standin/release"), "prefix=");
}

TEST_F(ClassificationAccount, WithoutTheSettingsEveryRequestFailsAtOnce)
{
    Kits::SetServiceSettings(Kits::ServiceSettings());
    StartClient();
    for (int frame = 0; frame < 40; ++frame)
        Frame();
    for (const char* line : {"[Analysis:r] GetStartupJson error: No address is set", "[Analysis:r] GetProject error: No address",
                             "[Analysis:r] PostSignUp error: No address is set",
                             "[Analysis:r] GetSubjects_GetGroups error: No address is set"})
        EXPECT_TRUE(LoggedContaining(line)) << line;
    EXPECT_GE(CountContaining("[WebRequest] Finished: PostSignUp"), 4);
    for (const HostPropertyListValue& record : Recorded().elements)
        ADD_FAILURE() << "the stand-in was asked for " << StandInTests::TextOf(record, "path");
    EXPECT_EQ(client->GetSlideRetrievalStatus(), Game::SlideRetrievalStatus::Failure);
}

// The account's requests go over https, or plain http to this machine; the host's files and
// slides over http or https; nothing else is asked.
TEST(ClassificationAddresses, TheRulesRefuseWhatMayNotBeAsked)
{
    struct Case
    {
        const char* url;
        Game::CelAddressRule rule;
        bool refused;
    };
    using Rule = Game::CelAddressRule;
    const Case cases[] = {
        {"https://service.example.org/projects/sand_reef/signup", Rule::Service, false},
        {"http://127.0.0.1:8642/service/projects/sand_reef", Rule::Service, false},
        {"http://localhost/service/", Rule::Service, false},
        {"http://[::1]:80/service/", Rule::Service, false},
        {"http://service.example.org/projects/sand_reef/login?username=a&password=b", Rule::Service, true},
        {"http://127.0.0.1.example.org/", Rule::Service, true},
        {"http://user@127.0.0.2@evil.example.org/", Rule::Service, true},
        {"http://assets.example.org/datasets.json", Rule::Web, false},
        {"HTTPS://assets.example.org/x.json", Rule::Web, false},
        {"ftp://127.0.0.1/host/red_membranes/", Rule::Web, true},
        {"file:///etc/hostname", Rule::Web, true},
        {"javascript:alert(1)", Rule::Web, true},
        {"", Rule::Web, true},
    };
    for (const Case& test : cases)
        EXPECT_EQ(Game::CelRequest::AddressRefusal(Text(test.url), test.rule) != nullptr, test.refused) << test.url;
    EXPECT_EQ(Utf8(Game::CelRequest::AddressForLog(Text("http://a:secret@127.0.0.1:5/s/login?username=u&password=p#x"))),
              "http://127.0.0.1:5/s/login");
}
} // namespace ClassificationAccountTests
