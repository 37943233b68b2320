// The kill test: the game's journey played by the player program, a child process, from an empty
// data folder beside kesto-service, killed with SIGKILL at seeded moments (a presented frame, or
// just after a save, a classification post, a slide download or a scene change) and started again
// on the same folder and stand-in until a run ends by itself. After every start the save reads
// without a warning, no committed step goes back, every slot saved ready has a whole picture, each
// finished classification is at the stand-in or in the offline buffer (one extra copy at most per
// kill), no game is charged and no tile raised without its return; at the end the offline buffer
// is empty. Each journey prints its seed; KillSeeds.txt lists the seeds CTest replays (failing
// ones join it), KESTO_KILL_SOAK=N plays N more drawn from the clock.
#include "Tests/EndToEnd/Journey.h"
#include "Tests/EndToEnd/JourneySave.h"
#include "Tests/EndToEnd/JourneyStageSuite.h"
#include "Tests/EndToEnd/KillRestartRun.h"
#include "Tests/ServiceStandIn/StandInClient.h"
#include "Tests/Support/TemporaryDirectory.h"
#include "Tests/Window/ChildProcess.h"

#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

namespace KillTestTests
{
namespace
{
using namespace EndToEnd;

// Kills per journey: each start of the game is a few seconds of the budget.
constexpr int kKillsPerJourney = 3;
constexpr int kLivesAtStart = 15;
constexpr int kLivesPerGame = 3;
// The journey's Reversi levels: the two tutorials and the first level, played in one game.
constexpr std::array<int, 3> kLevels = {-1, 0, 1};

int CountLines(const std::vector<std::string>& lines, const std::string& part)
{
    int count = 0;
    for (const std::string& line : lines)
        count += line.find(part) != std::string::npos ? 1 : 0;
    return count;
}

// The early journey, written from what the save says is done: the start panel's play, the story
// while it is unread, tile 12 (the tutorial's tile: the finger finds it under the tutorial's popup
// too), the countdown, the loading scene and the analysis until its first question shows.
std::string JourneyScript(const JourneySave& save)
{
    const std::string toTheAnalysis = "40 touch 0 down 375 678\n"
                                      "41 touch 0 up 375 678\n"
                                      // The question may show in the frame the scene arrives.
                                      "wait log [Control] ShowQuestion(0) within 20000\n"
                                      "5 quit\n";
    return BackToTheWorld(toTheAnalysis, save.storyProgress >= 1 ? 0 : 1);
}

class KillTest : public JourneyStageSuite
{
protected:
    // The classifications the stand-in accepted, by subject.
    static std::map<std::string, int> AcceptedPosts()
    {
        std::map<std::string, int> accepted;
        for (const HostPropertyListValue& record :
             StandInTests::ParseJson(StandInTests::Get(s_Stage->Service().URL("/_standin/requests")).body).elements)
            if (StandInTests::TextOf(record, "path").find("/classifications") != std::string::npos &&
                StandInTests::IntegerOf(record, "status") == 201)
                ++accepted[record.Find("fields")->elements.at(0).elements.at(1).text];
        return accepted;
    }

    // The journey written from what the stand-in serves, once for the test process.
    static const Journey& TheJourney()
    {
        static const Journey journey = [] {
            JourneyDataset dataset;
            std::string error;
            EXPECT_TRUE(ReadServedDataset(s_Stage->BaseUrl(), dataset, error)) << error;
            std::vector<JourneyLevel> levels(kLevels.size());
            for (size_t i = 0; i < kLevels.size(); ++i)
                EXPECT_TRUE(PlanJourneyLevel(KESTO_SOURCE_DIR, kLevels[i], levels[i], error)) << error;
            return Journey(dataset, levels);
        }();
        return journey;
    }

    // The events of the journey played whole without a kill, once for the test process: the kill
    // moments are drawn within them.
    static const MomentCounts& Reach()
    {
        static const MomentCounts reach = [] {
            const std::string home = EmptyHome("reference");
            const WatchedRun run = PlayWatched(*s_Stage, home, "reference", JourneyScript(ReadJourneySave(home)), std::nullopt);
            EXPECT_EQ(run.result.status, 0) << run.error << run.result.Tail();
            return run.counts;
        }();
        return reach;
    }

    // One journey of the seed; the failures name the seed and the moment.
    void PlayJourney(uint64_t seed)
    {
        const MomentCounts& reach = Reach();
        std::printf("[ KILLTEST ] seed %llu\n", static_cast<unsigned long long>(seed));
        std::fflush(stdout);
        ASSERT_EQ(StandInTests::Post(s_Stage->Service().URL("/_standin/reset"), "").status, 200);
        const std::string home = EmptyHome("journey-" + std::to_string(seed));
        std::mt19937_64 random(seed);
        JourneySave last = ReadJourneySave(home);
        std::vector<std::string> consoles;
        int kills = 0;
        for (int run = 0;; ++run)
        {
            ASSERT_LT(run, kKillsPerJourney + 3) << "seed " << seed << ": the journey does not end";
            std::optional<KillMoment> moment;
            if (kills < kKillsPerJourney)
                moment = DrawKillMoment(random, reach);
            const std::string what = moment ? DescribeKillMoment(*moment) : std::string("to its end");
            SCOPED_TRACE("seed " + std::to_string(seed) + ", run " + std::to_string(run) + ", killed " + what);
            const WatchedRun outcome = PlayWatched(*s_Stage, home, "run" + std::to_string(run), JourneyScript(last), moment);
            consoles.insert(consoles.end(), outcome.result.log.begin(), outcome.result.log.end());
            ASSERT_TRUE(outcome.error.empty()) << outcome.error << "\n" << outcome.result.Tail();
            kills += outcome.killed ? 1 : 0;
            std::printf("[ KILLTEST ]   run %d: %s\n", run, outcome.killed ? ("killed " + what).c_str() : "ended by itself");
            std::fflush(stdout);
            const JourneySave save = ReadJourneySave(home);
            ExpectSound(save, last, consoles, kills);
            last = save;
            if (outcome.killed)
                continue;
            // A drawn moment the run never reached: the run ended by itself.
            ASSERT_EQ(outcome.result.status, 0) << outcome.result.Tail();
            EXPECT_GT(CountLines(outcome.result.log, "[Control] ShowQuestion(0)"), 0) << "the journey's end was not reached";
            break;
        }
        EXPECT_TRUE(last.offlineEntries.empty()) << last.offlineEntries.front();
    }

    // What every start of the game must find.
    static void ExpectSound(const JourneySave& save, const JourneySave& before, const std::vector<std::string>& consoles, int kills)
    {
        EXPECT_TRUE(save.warnings.empty()) << save.warnings.front();
        for (const std::string& step : StepsGoneBack(before, save))
            ADD_FAILURE() << step;
        for (const std::string& slot : save.readySlotsWithoutWholeImage)
            ADD_FAILURE() << "slot " << slot << " is saved ready without a whole picture";
        // Each game is charged when it comes back from Reversi, and only then; a won one raises
        // its tile once.
        const int returns = CountLines(consoles, "[Scene] Previous: Reversi-NewUI, Next:");
        EXPECT_GE(save.lives, kLivesAtStart - kLivesPerGame * returns) << "a game charged twice";
        EXPECT_LE(save.tileTwelveEarned, -1 + returns) << "tile 12 raised without a won game";
        // Each finished classification is at the stand-in or still buffered; a kill while its post
        // was in flight may have sent it once more.
        const std::map<std::string, int> accepted = AcceptedPosts();
        std::map<std::string, int> buffered;
        for (const std::string& entry : save.offlineEntries)
            ++buffered[SubjectOfOfflineEntry(entry)];
        const std::string submitted = "[Analysis:b] Submitting classification for slide: ";
        for (const std::string& line : consoles)
        {
            const size_t at = line.find(submitted);
            if (at == std::string::npos)
                continue;
            const std::string subject = line.substr(at + submitted.size());
            const int held = (accepted.count(subject) != 0 ? accepted.at(subject) : 0) +
                             (buffered.count(subject) != 0 ? buffered.at(subject) : 0);
            EXPECT_GE(held, 1) << subject << " was lost";
            EXPECT_LE(held, 1 + kills) << subject << " was sent too often";
        }
    }

};

// The seeds CTest replays, one a line ("#" starts a comment).
std::vector<uint64_t> ListedSeeds()
{
    std::vector<uint64_t> seeds;
    std::ifstream list(std::string(KESTO_SOURCE_DIR) + "/Tests/EndToEnd/KillSeeds.txt");
    for (std::string line; std::getline(list, line);)
    {
        const std::string text = line.substr(0, line.find('#'));
        if (text.find_first_not_of(" \t") != std::string::npos)
            seeds.push_back(std::stoull(text));
    }
    return seeds;
}
} // namespace

TEST_F(KillTest, TheJourneyKilledAtSeededMomentsLosesNothingAndEnds)
{
    const std::vector<uint64_t> seeds = ListedSeeds();
    ASSERT_FALSE(seeds.empty());
    for (uint64_t seed : seeds)
        PlayJourney(seed);
}

// The whole journey killed at a seeded frame just after a late commitment, and started twice
// more: after the group slide's post the classification is at the stand-in once and no game is
// charged; after the last won level the world (past the story's second chapter the win opened)
// charges the game once and raises tile 12 once; the third start changes nothing.
TEST_F(KillTest, KilledAfterThePostOrTheWonLevelsNothingIsLostOrCountedTwice)
{
    const Journey& journey = TheJourney();
    struct LateKill
    {
        const char* after;
        std::string line;
        // The story's chapter the next start tells first (0 for none).
        int chapterDue;
        int pendingAtKill;
        int levelsWon;
        int livesAfter;
        int tileAfter;
    };
    const LateKill kills[] = {
        {"the group slide's post", "[Analysis:g] PostClassification successful.", 0, -1, 0, kLivesAtStart, -1},
        {"the last won level", "[ReversiGameplay] Level " + std::to_string(kLevels.back()) + " won", 2, 1, 1,
         kLivesAtStart - kLivesPerGame, 0},
    };
    // The first listed seed: the whole journey is the longest run of the test.
    std::mt19937_64 random(ListedSeeds().front());
    for (const LateKill& kill : kills)
    {
        const int killFrame = 1 + static_cast<int>(random() % 8);
        const std::string what = std::to_string(killFrame) + " frames after " + kill.after;
        SCOPED_TRACE("killed " + what);
        std::printf("[ KILLTEST ] seed %llu: killed %s\n", static_cast<unsigned long long>(ListedSeeds().front()),
                    what.c_str());
        std::fflush(stdout);
        ASSERT_EQ(StandInTests::Post(s_Stage->BaseUrl() + "/_standin/reset", "").status, 200);
        const std::string home = EmptyHome(std::string("late-") + std::to_string(kill.chapterDue));
        long frame = 0;
        long seen = -1;
        const WatchedRun killed =
            PlayWatched(*s_Stage, home, "killed", journey.Script(), std::nullopt, [&](const std::string& line) {
                if (line.rfind("Frame ", 0) == 0)
                    frame = std::atol(line.c_str() + 6);
                if (seen < 0 && line.find(kill.line) != std::string::npos)
                    seen = frame;
                return seen >= 0 && frame >= seen + killFrame;
            });
        ASSERT_TRUE(killed.killed) << killed.error << killed.result.Tail();
        const JourneySave atKill = ReadJourneySave(home);
        EXPECT_TRUE(atKill.warnings.empty()) << atKill.warnings.front();
        EXPECT_EQ(atKill.pendingResult, kill.pendingAtKill) << "the level's result did not reach the save";
        EXPECT_EQ(atKill.levelsWon, kill.levelsWon);
        EXPECT_EQ(atKill.lives, kLivesAtStart);
        EXPECT_EQ(atKill.slidesAnalysed, 4);
        for (int start = 0; start < 2; ++start)
        {
            const WatchedRun again = PlayWatched(*s_Stage, home, "again" + std::to_string(start),
                                                 BackToTheWorld("100 quit\n", start == 0 ? kill.chapterDue : 0), std::nullopt);
            ASSERT_EQ(again.result.status, 0) << again.error << again.result.Tail();
            const JourneySave settled = ReadJourneySave(home);
            EXPECT_TRUE(settled.warnings.empty()) << settled.warnings.front();
            EXPECT_EQ(settled.pendingResult, -1) << start;
            EXPECT_EQ(settled.lives, kill.livesAfter) << start;
            EXPECT_EQ(settled.tileTwelveEarned, kill.tileAfter) << start;
            EXPECT_TRUE(settled.offlineEntries.empty()) << settled.offlineEntries.front();
            EXPECT_TRUE(StepsGoneBack(atKill, settled).empty());
        }
        EXPECT_EQ(AcceptedPosts().count(journey.GroupSubject()) != 0 ? AcceptedPosts().at(journey.GroupSubject()) : 0, 1);
    }
}

// A longer soak, outside CTest: KESTO_KILL_SOAK=N journeys of seeds drawn from the clock.
TEST_F(KillTest, SoakOfDrawnSeeds)
{
    const char* soak = std::getenv("KESTO_KILL_SOAK");
    if (soak == nullptr)
        GTEST_SKIP() << "KESTO_KILL_SOAK is not set";
    std::mt19937_64 clock(static_cast<uint64_t>(std::chrono::system_clock::now().time_since_epoch().count()));
    for (int journey = 0; journey < std::atoi(soak); ++journey)
        PlayJourney(clock() % 1000000);
}
} // namespace KillTestTests
