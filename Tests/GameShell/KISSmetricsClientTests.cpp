// The analytics client against the loopback recorder: the identity made once and kept, each
// event's URL (its properties in order, then the identity and the name, escaped), the events'
// skip rules, the tracking setting, the exceptions, and the key never reaching the log.
#include "Game/Shell/KISSmetricsClient.h"
#include "Kits/Host/HostURLLoader.h"
#include "Kits/Prefs/Prefs.h"
#include "Kits/Services/ServiceHub.h"
#include "Runtime/Objects/DestroyObject.h"
#include "Runtime/Bindings/ScriptingObjectTo.h"
#include "Tests/GameShell/GameShellFixture.h"
#include "Tests/Support/AnalyticsRecorder.h"
#include "Kits/ClassLibrary/System/Exceptions.h"
#include "Kits/Lintra/LintraMetadata.h"

#include <functional>
#include <regex>
#include <set>
#include <string>
#include <vector>

namespace KISSmetricsClientTests
{
using Game::KISSmetricsClient;
using Game::PropertyDictionary;

namespace
{
constexpr const char* kKey = "0123456789abcdef0123456789abcdef01234567";

// What the call raised, or null.
lintra::Exception* Raised(const std::function<void()>& call)
{
    try
    {
        call();
    }
    catch (lintra::ManagedException& thrown)
    {
        return static_cast<lintra::Exception*>(thrown.Get());
    }
    return nullptr;
}

class AnalyticsTest : public GameShellTest
{
protected:
    void SetUp() override
    {
        GameShellTest::SetUp();
        UseEndpoint(recorder.BaseURL());
        SetEngineTime(0.0);
    }

    void TearDown() override
    {
        for (const std::string& line : Logged())
            EXPECT_EQ(line.find(kKey), std::string::npos) << line;
        GameShellTest::TearDown();
    }

    // The services offline, the analytics endpoint and key of the settings given.
    void UseEndpoint(const std::string& baseURL)
    {
        UseServices(false);
        Kits::ServiceSettings settings;
        settings.analyticsBaseURL = baseURL;
        settings.analyticsKey = kKey;
        Kits::SetServiceSettings(settings);
    }

    void StartGame()
    {
        game = NewGameManager();
        metrics = game->GetComponent<KISSmetricsClient>();
    }

    std::string Identity() { return Utf8(Kits::Prefs::GetString(Text(KISSmetricsClient::kIdentityKey), Text(""))); }

    // Frames with the URL loader pumped between them until `count` more requests have ended.
    void FinishRequests(int count)
    {
        const int wanted = Finished() + count;
        for (int frame = 0; frame < 2000 && Finished() < wanted; ++frame)
        {
            HostMainURLLoader().Pump(5);
            SetEngineTime(m_Time);
            EndFrame();
        }
        EXPECT_EQ(Finished(), wanted);
    }

    int Finished()
    {
        int count = 0;
        for (const std::string& line : Logged())
            count += line == "Sending to Kiss successfully" || line == "Sending to Kiss UN-successfully" ? 1 : 0;
        return count;
    }

    // The event as the recorder keeps it: the key masked, then the pairs given, the identity
    // and the name.
    std::string Expected(const std::string& action, const std::string& pairs, const std::string& last)
    {
        return "/" + action + "?_k=***&" + pairs + (pairs.empty() ? "" : "&") + "_p=" + Identity() + last;
    }

    AnalyticsRecorder recorder;
    Game::GameManager* game = nullptr;
    KISSmetricsClient* metrics = nullptr;
    double m_Time = 0.0;
};

TEST_F(AnalyticsTest, TheIdentityIsMadeOnceStoredAndKeptByTheNextRun)
{
    StartGame();
    const std::string identity = Identity();
    EXPECT_TRUE(std::regex_match(identity, std::regex("Random_ID_[A-Z0-9]{20,27}"))) << identity;
    game->SavePrefs();

    // The next run on the same save takes it unchanged.
    ReopenStore();
    Game::GameManager::instance = nullptr;
    Game::GameManager* second = NewGameManager("Second GameManager");
    EXPECT_EQ(Identity(), identity);
    second->GetComponent<KISSmetricsClient>()->sendFirstPlay();
    FinishRequests(1);
    EXPECT_EQ(recorder.GetEvents(), std::vector<std::string>{Expected("e", "", "&_n=Played+for+first+time")});

    // Fresh identities take each length from 20 to 27 and only the 36 characters.
    std::set<size_t> lengths;
    for (int i = 0; i < 400; ++i)
    {
        Kits::Prefs::DeleteKey(Text(KISSmetricsClient::kIdentityKey));
        metrics->setandSaveTempID();
        const std::string made = Identity();
        ASSERT_TRUE(std::regex_match(made, std::regex("Random_ID_[A-Z0-9]+"))) << made;
        lengths.insert(made.size() - 10);
    }
    EXPECT_EQ(lengths, (std::set<size_t>{20, 21, 22, 23, 24, 25, 26, 27}));
}

TEST_F(AnalyticsTest, TheSessionTimeArrivesInOrderAndEscaped)
{
    StartGame();
    SetEngineTime(10.0);
    game->OnApplicationPause(false);
    m_Time = 52.8;
    SetEngineTime(m_Time);
    game->OnApplicationPause(true);
    FinishRequests(1);
    ASSERT_EQ(recorder.GetEvents().size(), 1u);
    const std::string pattern = "/e\\?_k=\\*\\*\\*&Length\\+of\\+this\\+session=42&Time\\+spent\\+in\\+game=[0-9]+&_p=" +
                                Identity() + "&_n=Closed";
    EXPECT_TRUE(std::regex_match(recorder.GetEvents()[0], std::regex(pattern))) << recorder.GetEvents()[0];
    EXPECT_TRUE(LoggedLine("Sending to Kiss successfully"));
}

TEST_F(AnalyticsTest, EachEventSendsItsPropertiesOrIsSkipped)
{
    StartGame();
    struct Case
    {
        const char* what;
        std::function<void()> call;
        std::string pairs; // empty with `last` empty: nothing is sent
        std::string last;
    };
    const std::vector<Case> cases = {
        {"first play", [&] { metrics->sendFirstPlay(); }, "", "&_n=Played+for+first+time"},
        {"new day, day 0", [&] { game->daysSinceFirstPlay = 0; metrics->sendOnStartOfGameinNewDay(); }, "", ""},
        {"new day, day 3", [&] { game->daysSinceFirstPlay = 3; metrics->sendOnStartOfGameinNewDay(); },
         "Retention+in+day%27s=3", "&_n=Retention"},
        {"opened", [&] { game->CurrentPlayCountFOREVER = 7; metrics->sendOnStartOfGame(); }, "Total+Number+ofPlays=7",
         "&_n=Opened+game"},
        {"slides", [&] { game->slidesAnalysed = 5; metrics->sendSlidesAnalysed(); }, "Number+of+slides+Analysed=5",
         "&_n=Slide+Analysed"},
        {"levels", [&] { game->reversiLevelsWon = 12; metrics->sendReversiLevel(); }, "Highest+level+achieved=12",
         "&_n=Reversi+level+complete"},
        {"analysis 59.9 s", [&] { metrics->sendTimeSpentInAnalysis(59.9f); }, "Time+spent+in+Analysis=59",
         "&_n=Analysis+session+completed"},
        {"analysis -2.7 s", [&] { metrics->sendTimeSpentInAnalysis(-2.7f); }, "Time+spent+in+Analysis=-2",
         "&_n=Analysis+session+completed"},
        {"won at level 0", [&] { game->SetreversiLevelToServe(0); metrics->sendReversiLevelWon(); }, "", ""},
        {"lost at level 0", [&] { metrics->sendReversiLevelLost(); }, "", ""},
        {"won at level 4", [&] { game->SetreversiLevelToServe(4); metrics->sendReversiLevelWon(); }, "Level+number=4",
         "&_n=Reversi+level+won"},
        {"lost at level 4", [&] { metrics->sendReversiLevelLost(); }, "Level+number=4", "&_n=Reversi+level+lost"},
    };
    std::vector<std::string> expected;
    for (const Case& row : cases)
    {
        SCOPED_TRACE(row.what);
        row.call();
        if (!row.last.empty())
        {
            expected.push_back(Expected("e", row.pairs, row.last));
            FinishRequests(1);
        }
        EXPECT_EQ(recorder.GetEvents(), expected);
    }
    EXPECT_EQ(Finished(), static_cast<int>(expected.size()));
}

TEST_F(AnalyticsTest, TrackingOffStopsEveryEventButNotAliasOrSet)
{
    StartGame();
    game->trackingOn = false;
    game->daysSinceFirstPlay = 3;
    game->SetreversiLevelToServe(4);
    metrics->sendFirstPlay();
    metrics->sendOnStartOfGameinNewDay();
    metrics->sendOnStartOfGame();
    metrics->sendOnEndofGame();
    metrics->sendSessionTime();
    metrics->sendinGameTime();
    metrics->sendSlidesAnalysed();
    metrics->sendReversiLevel();
    metrics->sendTimeSpentInAnalysis(3.0f);
    metrics->sendReversiLevelWon();
    metrics->sendReversiLevelLost();
    metrics->Alias(Text("O'Brien \xC3\xA9"), Text("user 1"));
    FinishRequests(1);
    PropertyDictionary* plan = PropertyDictionary::New();
    plan->Add(Text("plan"), Text("gold & more"));
    plan->Add(Text("seats"), nullptr);
    metrics->Set(plan);
    FinishRequests(1);
    EXPECT_EQ(recorder.GetEvents(), (std::vector<std::string>{"/a?_k=***&_p=O%27Brien+%c3%a9&_n=user+1",
                                                               Expected("s", "plan=gold+%26+more&seats=", "")}));
}

TEST_F(AnalyticsTest, NoIdentityRaisesAndAFailedStartIsDroppedByRecordAndWrappedBySet)
{
    StartGame();
    // A client whose identity was never set up.
    KISSmetricsClient* lone = NewObject("Lone client")->AddComponent<KISSmetricsClient>();
    lintra::Exception* missing = Raised([&] { lone->sendFirstPlay(); });
    ASSERT_NE(missing, nullptr);
    EXPECT_EQ(lintra::ClassFullName(missing->klass), "MissingIdentityException");
    EXPECT_EQ(Utf8(System::ExceptionMembers::get_Message(missing)), "Exception of type 'MissingIdentityException' was thrown.");
    lintra::Exception* unset = Raised([&] { lone->Set(PropertyDictionary::New()); });
    EXPECT_TRUE(unset != nullptr && lintra::ClassFullName(unset->klass) == "MissingIdentityException");
    game->trackingOn = false;
    EXPECT_EQ(Raised([&] { lone->sendFirstPlay(); }), nullptr);
    game->trackingOn = true;

    // A client whose component is gone cannot start its request: Record carries on, Set wraps
    // the cause.
    DestroyObjectChecked(ScriptingObjectToMonoBehaviour(metrics), true);
    EXPECT_EQ(Raised([&] { metrics->sendFirstPlay(); }), nullptr);
    lintra::Exception* wrapped = Raised([&] { metrics->Set(PropertyDictionary::New()); });
    ASSERT_NE(wrapped, nullptr);
    EXPECT_EQ(lintra::ClassFullName(wrapped->klass), "KISSmetricsException");
    lintra::Exception* cause = System::ExceptionMembers::get_InnerException(wrapped);
    ASSERT_NE(cause, nullptr);
    EXPECT_NE(lintra::ClassFullName(cause->klass), "KISSmetricsException");
    EXPECT_EQ(Utf8(System::ExceptionMembers::get_Message(wrapped)), Utf8(System::ExceptionMembers::get_Message(cause)));
    EXPECT_TRUE(recorder.GetEvents().empty());
}

TEST_F(AnalyticsTest, WithoutAnEndpointTheRequestFailsAtOnce)
{
    UseEndpoint("");
    StartGame();
    metrics->sendFirstPlay();
    FinishRequests(1);
    EXPECT_TRUE(LoggedLine("Sending to Kiss UN-successfully"));
    EXPECT_TRUE(recorder.GetEvents().empty());
}
} // namespace
} // namespace KISSmetricsClientTests
