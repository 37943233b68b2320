// The game end to end as a player makes it: kesto-player a child process on an empty persistent
// folder beside kesto-service, played headless by the script the journey writes from what the
// stand-in serves; and a run whose script waits for something that never comes, which ends with
// the script's status, its last frame and its log instead of hanging.
#include "Kits/Prefs/PrefsStore.h"
#include "Tests/EndToEnd/Journey.h"
#include "Tests/EndToEnd/JourneyRun.h"
#include "Tests/EndToEnd/JourneyStageSuite.h"
#include "Tests/ServiceStandIn/StandInClient.h"
#include "Tests/Support/GoldenFrame.h"
#include "Tests/Support/TemporaryDirectory.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace EndToEnd
{
namespace
{
// The player's status when its input script cannot go on.
constexpr int kScriptStatus = 4;

class JourneyRun : public JourneyStageSuite
{
};

// The scenes in the order the game changed to them ("[Scene] Previous: A, Next: B").
std::vector<std::string> ScenesPassed(const JourneyRunResult& run)
{
    const std::string marker = "[Scene] Previous: ";
    std::vector<std::string> scenes;
    for (const std::string& line : run.log)
        if (const size_t at = line.find(marker); at != std::string::npos)
        {
            const size_t next = line.find(", Next: ", at);
            if (next != std::string::npos)
                scenes.push_back(line.substr(next + 8));
        }
    return scenes;
}

// Cell `index` of a saved 5 x 5 grid ("a,b,c,d,e;f,..."), row by row.
std::string GridCell(const std::string& grid, int index)
{
    std::string cell;
    int at = 0;
    for (char c : grid + ";")
    {
        if (c == ',' || c == ';')
        {
            if (at++ == index)
                return cell;
            cell.clear();
        }
        else
            cell += c;
    }
    return "<no cell " + std::to_string(index) + " in " + grid + ">";
}

// The classifications the stand-in accepted, by subject.
std::vector<std::string> AcceptedSubjects(const std::string& baseUrl)
{
    std::vector<std::string> subjects;
    for (const HostPropertyListValue& record :
         StandInTests::ParseJson(StandInTests::Get(baseUrl + "/_standin/requests").body).elements)
        if (StandInTests::TextOf(record, "path").find("/classifications") != std::string::npos &&
            StandInTests::IntegerOf(record, "status") == 201)
            subjects.push_back(record.Find("fields")->elements.at(0).elements.at(1).text);
    return subjects;
}
} // namespace

TEST(JourneyScript, TheAnswersTappedStopWhereTheSlideEnds)
{
    JourneyDataset dataset;
    dataset.questions = {{2, 0, 0}, {5, 0, 5}, {3, 3, 0}, {6, 0, 0}};
    struct Case
    {
        const char* answers;
        std::vector<int> tapped;
    };
    const Case cases[] = {
        {"2000", {2}},          // "No" on the first question ends the slide
        {"1520", {1, 5}},       // the skip answer ends it
        {"1123", {1, 1, 2, 3}}, // the last question ends it
        {"11", {1, 1}},         // answers run out
    };
    for (const Case& test : cases)
        EXPECT_EQ(AnswersTapped(dataset, test.answers), test.tapped) << test.answers;
    EXPECT_EQ(AnswerButtonPath(dataset.questions[0], 2), "UI Root/panelMain/panelMainQuestion/panel2Buckets/btnAnswer_2");
    EXPECT_EQ(AnswerButtonPath({5, 3, 0}, 1), "UI Root/panelMain/panelMainQuestion/panelAnswersStaining/btnAnswer_1");
    EXPECT_EQ(AnswerButtonPath(dataset.questions[2], 3),
              "UI Root/panelMain/panelMainQuestion/panelAnswersWeakModStrong/btnAnswer_3");
}

// From an empty folder: "Start", play, the story, the world map; the first tutorial closed plays
// tile 12, whose countdown leads through the loading scene to the analysis; the three control
// slides are answered with their known answers (none posted), the group's first slide as its
// community did (posted and accepted, and found matched by the community check); the thanks
// panel's Reversi button leads to the Reversi scene, where the two tutorial levels and the next
// level are won; the story's second chapter leads back to the world map, where tile 12 rises,
// the game is charged once and the matched slide's droplet is tapped into its bottle.
TEST_F(JourneyRun, FromAnEmptyFolderTheJourneyAnalysesASlideWinsItsLevelsAndRaisesTileTwelve)
{
    JourneyDataset dataset;
    std::string error;
    ASSERT_TRUE(ReadServedDataset(s_Stage->BaseUrl(), dataset, error)) << error;
    std::vector<JourneyLevel> levels;
    for (int progress : {-1, 0, 1})
    {
        JourneyLevel level;
        ASSERT_TRUE(PlanJourneyLevel(KESTO_SOURCE_DIR, progress, level, error)) << error;
        ASSERT_TRUE(level.won) << "the computer player does not win level " << progress << " for green";
        levels.push_back(level);
    }
    const Journey journey(dataset, levels);
    const std::string home = EmptyHome("journey");
    const JourneyRunResult run = PlayJourney(*s_Stage, home, "journey", journey.Script());
    ASSERT_EQ(run.status, 0) << run.Tail();
    EXPECT_FALSE(run.Logged("-input:")) << run.Tail();

    // The script waited for "Start" and for the loading scene before "Analysis"; the game's own
    // record of its scene changes follows.
    const std::vector<std::string> expected = {"Intro", "World", "Analysis", "Reversi-NewUI", "Intro", "World"};
    EXPECT_EQ(ScenesPassed(run), expected);
    EXPECT_TRUE(run.Logged("requestTileUpgradeOrPlayReversi,  pfbTile12"));
    EXPECT_TRUE(run.Logged("Going to analysis scene. triggeringGame: True"));
    // Three control slides, none posted, then the group's slide.
    int controls = 0;
    for (int line = run.LineOf("it's a control slide."); line >= 0; line = run.LineOf("it's a control slide.", line))
        ++controls;
    EXPECT_EQ(controls, 3);
    EXPECT_TRUE(run.Logged("[Analysis:b] Submitting classification for slide: " + journey.GroupSubject()));
    EXPECT_EQ(AcceptedSubjects(s_Stage->BaseUrl()), std::vector<std::string>{journey.GroupSubject()});

    // The community check of the recent slide: its answers matched, a reward for the world map.
    EXPECT_TRUE(run.Logged("[Rewards] ChangeStatusOfRecentSlide: N, " + journey.GroupAnswers() + ", " +
                           journey.GroupCellaraId()));
    // Each level won once; back on the world map tile 12 rises once, from bare land to its first
    // level.
    for (const char* won : {"[ReversiGameplay] Level -1 won", "[ReversiGameplay] Level 0 won", "[ReversiGameplay] Level 1 won"})
    {
        const int line = run.LineOf(won);
        EXPECT_GE(line, 0) << won;
        EXPECT_EQ(run.LineOf(won, line), -1) << won << " twice";
    }
    const int raised = run.LineOf("[World] word LAND IMPROVED");
    EXPECT_GT(raised, run.LineOf("[Scene] Previous: Intro, Next: World", run.LineOf("Next: Reversi-NewUI")));
    EXPECT_EQ(run.LineOf("[World] word LAND IMPROVED", raised), -1);

    std::vector<std::string> warnings;
    PrefsStore saved(home + "/Documents", [&](PrefsStore::Severity, const std::string& message) { warnings.push_back(message); });
    EXPECT_TRUE(warnings.empty()) << warnings.front();
    EXPECT_EQ(saved.GetInt("slidesAnalysed", 0), 4);
    EXPECT_EQ(saved.GetInt("NumControlSlidesCompleted", 0), 3);
    EXPECT_EQ(GridCell(saved.GetString("world", ""), 12), "0");
    EXPECT_EQ(GridCell(saved.GetString("newWorld", ""), 12), "0");
    // One game charged (the lives potion counts in thirds, 15 a new player's), then the matched
    // slide's droplet tapped into its bottle fills it again.
    const int charged = run.LineOf("[World] The game on tile 2, 2 settled won, lives 12");
    EXPECT_GE(charged, 0);
    EXPECT_EQ(run.LineOf("settled", charged), -1) << "a game settled twice";
    EXPECT_GT(run.LineOf("TapDroplets", charged), charged);
    EXPECT_GT(run.LineOf("[World] word POTION EARNED", charged), charged);
    const std::string potions = saved.GetString("potions", "");
    EXPECT_EQ(potions.substr(0, potions.find(',')), "15") << potions;
    EXPECT_EQ(saved.GetString("droplets", ""), "0,0,0,0,0");
    EXPECT_EQ(saved.GetInt("dropletsEarned", 0), 1);
}

// A wait that never comes ends the run with the script's status, naming the wait, and the frame
// the player presented last saved: the harness reports both and never hangs.
TEST_F(JourneyRun, AWaitThatNeverComesEndsTheRunWithItsLastFrameAndItsLog)
{
    const JourneyRunResult run = PlayJourney(*s_Stage, EmptyHome("never"), "never",
                                             "wait scene Start within 1000\nwait scene Nowhere within 40\n");
    EXPECT_EQ(run.status, kScriptStatus) << run.Tail();
    EXPECT_TRUE(run.Logged("-input: wait scene Nowhere (line 2) was not met within 40 frames")) << run.Tail();
    ASSERT_FALSE(run.lastFrame.empty()) << "no last frame was saved";
    std::vector<uint8_t> rgba;
    int width = 0, height = 0;
    ASSERT_TRUE(ReadFramePNG(run.lastFrame, rgba, width, height)) << run.lastFrame;
    EXPECT_EQ(width, 750);
    EXPECT_EQ(height, 1334);
}
} // namespace EndToEnd
