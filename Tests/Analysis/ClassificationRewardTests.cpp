// Recent slides and rewards: the comparison with the community's totals and its tie-breaks, the
// reward tick against kesto-service (a match becomes "N", a miss leaves its slot, too few
// classifications give "C", each status change keeping the slot's other entries), the hand-over
// to the world map, a control slide's entry compared with its file, and the control slides' known
// answers with their saved form.
#include "Game/Analysis/AnswerTotals.h"
#include "Game/Analysis/RecentSlides.h"
#include "Game/Shell/ConfigParams.h"
#include "Kits/ClassLibrary/System/String.h"
#include "Kits/Json/JsonNode.h"
#include "Kits/Lintra/LintraHeap.h"
#include "Tests/Analysis/ClassificationFixture.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace ClassificationRewardTests
{
namespace
{
using ClassificationReward = ClassificationTest;

// Question number (from 1) to its counts by answer index.
using Counts = std::map<int, std::map<int, int>>;

std::string TotalsJson(int classifications, const Counts& counts)
{
    std::string members;
    for (const auto& [question, answers] : counts)
        for (const auto& [answer, votes] : answers)
            members += std::string(members.empty() ? "" : ",") + "\"a-" + std::to_string(question) + "_" +
                       std::to_string(answer) + "\":" + std::to_string(votes);
    return "{\"classification_count\":" + std::to_string(classifications) + ",\"metadata\":{\"answer_counts\":{" + members +
           "}}}";
}

Game::AnswerTotals Totals(int questions, const Counts& counts)
{
    return Game::ParseCommunityAnswerTotals(questions, Json::JsonNode::Parse(Text(TotalsJson(9, counts))));
}

struct Subject
{
    std::string cellaraId;
    std::string majority;
    int64_t classifications;
};

std::vector<Subject> Subjects(const HostPropertyListValue& dataset)
{
    std::vector<Subject> subjects;
    for (const HostPropertyListValue& subject : dataset.Find("subjects")->elements)
        subjects.push_back({StandInTests::TextOf(subject, "cellara_id"), StandInTests::TextOf(subject, "majority"),
                            StandInTests::IntegerOf(subject, "classification_count")});
    return subjects;
}

// Another answer to question 1 than the community's.
std::string Missed(const std::string& majority)
{
    std::string answers = majority;
    answers[0] = majority[0] == '1' ? '2' : '1';
    return answers;
}
} // namespace

TEST(ClassificationMatching, TheCommunitysMostPopularAnswersWithTheTieBreaks)
{
    struct Case
    {
        const char* name;
        std::string answers;
        Counts counts;
        int questions;
        int matched;
    };
    const Case cases[] = {
        // The tie goes to the player; after a match column 0 is left out.
        {"tie, then no column 0", "32000", {{1, {{1, 2}, {3, 2}}}, {2, {{0, 4}, {2, 1}}}}, 2, 2},
        {"most, beaten, all 0", "21000", {{1, {{1, 4}, {2, 6}}}, {2, {{1, 3}, {2, 5}}}}, 3, 2},
        {"tie of five", "20000", {{1, {{1, 5}, {2, 5}}}}, 1, 1},
        {"no votes for the answer", "30000", {{1, {{1, 5}, {2, 5}}}}, 1, 0},
        {"column 0 after a match", "11000", {{1, {{1, 1}}}, {2, {{0, 9}, {1, 3}}}}, 2, 2},
        {"column 0 after a miss", "21000", {{1, {{1, 1}}}, {2, {{0, 9}, {1, 3}}}}, 2, 0},
        {"no answer given, column 0 counts", "10000", {{1, {{1, 3}}}, {2, {{0, 2}, {4, 1}}}}, 2, 2},
        {"a character that is no digit", "x0000", {{1, {{1, 3}}}}, 1, 0},
        {"six questions compare five", "11111", {{1, {{1, 1}}}, {6, {{2, 9}}}}, 6, 5},
    };
    for (const Case& test : cases)
    {
        SCOPED_TRACE(test.name);
        EXPECT_EQ(Game::CheckAnswersForCommunityMatches(test.answers, Game::kAnswerColumns, test.questions,
                                                        Totals(test.questions, test.counts)),
                  test.matched);
    }
    int32_t count = -1;
    EXPECT_EQ(Game::GetMostPopularAnswerIndexForQuestion(0, 3, 10, Totals(1, {{1, {{1, 5}, {2, 5}}}}), 3, false, count), 1);
    EXPECT_EQ(count, 5);
    EXPECT_EQ(Game::GetMostPopularAnswerIndexForQuestion(0, 10, Totals(1, {{1, {{2, 3}, {4, 3}}}})), 2);
    EXPECT_EQ(Game::GetMostPopularAnswerIndexForQuestion(0, 10, Totals(1, {})), -1);
    EXPECT_EQ(Game::GetMostPopularAnswerIndexForQuestion(0, 0, Totals(1, {{1, {{2, 3}}}})), -1);
    // A question nobody answered keeps its place in a control slide's answers.
    EXPECT_EQ(Game::ControlSlideBestAnswers(Totals(3, {{1, {{2, 3}, {4, 3}}}, {3, {{1, 2}}}})), "201");
    // Without "metadata" every count is 0; a count that is no whole number is 0.
    const Game::AnswerTotals bare =
        Game::ParseCommunityAnswerTotals(2, Json::JsonNode::Parse(Text("{\"metadata\":{\"answer_counts\":{\"a-1_1\":\"x\"}}}")));
    EXPECT_EQ(bare.At(0, 1), 0);
    EXPECT_EQ(Game::CheckAnswersForCommunityMatches("12000", 10, 2, Game::ParseCommunityAnswerTotals(2, Json::JsonNode::Parse(Text("{}")))), 2);
}

TEST(ClassificationRecentSlots, AStatusChangeReplacesOnlyItsEntry)
{
    struct Case
    {
        const char* slot;
        Game::RecentEntry changed;
        bool found;
        const char* result;
    };
    const Case cases[] = {
        {"N-10000-z,U-21000-a,U-11000-b,", {"N", "21000", "a"}, true, "N-10000-z,N-21000-a,U-11000-b,"},
        {"U-21000-a", {"C", "21000", "a"}, true, "C-21000-a,"},
        {" U-21000-a ,,U-21000-a,", {"R", "21000", "a"}, true, "R-21000-a,U-21000-a,"},
        {"U-21000-a,", {"N", "11000", "a"}, false, ""},
        {"", {"N", "11000", "a"}, false, ""},
    };
    for (const Case& test : cases)
    {
        SCOPED_TRACE(test.slot);
        std::string result;
        EXPECT_EQ(Game::WithRecentStatus(test.slot, test.changed, result), test.found);
        EXPECT_EQ(result, test.result);
    }
    Game::RecentEntry entry;
    EXPECT_TRUE(Game::ReadRecentEntry(" U-21000-abc ", entry));
    EXPECT_EQ(entry.answers, "21000");
    EXPECT_EQ(entry.cellaraId, "abc");
    for (const char* faulty : {"U-2100-abc", "U-21x00-abc", "U-21000-", "U21000-abc", "U-21000abc"})
        EXPECT_FALSE(Game::ReadRecentEntry(faulty, entry)) << faulty;
}

TEST_F(ClassificationReward, TheRewardTickMakesMatchesReadyDropsMissesAndHandsTheRewardsOver)
{
    const HostPropertyListValue dataset = DatasetOf(Manifest(), "red_membranes");
    const std::vector<Subject> subjects = Subjects(dataset);
    const Subject* matched = nullptr;
    const Subject* missed = nullptr;
    const Subject* few = nullptr;
    for (const Subject& subject : subjects)
    {
        if (subject.classifications < 5)
            few = few != nullptr ? few : &subject;
        else if (matched == nullptr)
            matched = &subject;
        else if (missed == nullptr)
            missed = &subject;
    }
    ASSERT_TRUE(matched != nullptr && missed != nullptr && few != nullptr);
    const std::string matchedEntry = "U-" + matched->majority + "-" + matched->cellaraId;
    const std::string missedEntry = "U-" + Missed(missed->majority) + "-" + missed->cellaraId;
    const std::string fewEntry = "U-" + few->majority + "-" + few->cellaraId;
    PrepareSaved("cellaraSlideStatus", FullSlideBuffer());
    PrepareSaved("awsJSON", StandInGet("/host/red_membranes/red_membranes.json").body);
    // A reward already waiting, then the two to be checked, one a tick.
    PrepareSaved("cellaraRecentSlides0", "N-10000-earlier," + matchedEntry + "," + missedEntry + ",");
    PrepareSaved("cellaraRecentSlides2", fewEntry + ",");
    // A control slide's entry is compared with its file on the game host.
    const HostPropertyListValue& control = dataset.Find("controls")->elements.at(0);
    std::string controlAnswers = StandInTests::TextOf(control, "answers");
    controlAnswers.resize(5, '0');
    const std::string controlId = StandInTests::TextOf(control, "cellara_id");
    PrepareSaved("cellaraRecentSlides1", "U-" + controlAnswers + "-" + controlId + ",");
    // The first totals answer has no whole count: its entry waits for the next tick.
    AddFault("prefix=/service/projects/sand_reef/subjects/&kind=malformed&variant=count-not-integer&count=1");
    StartClient();
    client->lastSelectedDatasetName = Text("red_membranes");

    const std::string ready = "N-10000-earlier,N-" + matched->majority + "-" + matched->cellaraId + ",";
    ASSERT_TRUE(RunUntil([&] { return SavedValue("cellaraRecentSlides0") == ready; }, 200))
        << SavedValue("cellaraRecentSlides0");
    EXPECT_EQ(SavedValue("cellaraRecentSlides2"), "C-" + few->majority + "-" + few->cellaraId + ",");
    ASSERT_TRUE(RunUntil([&] { return SavedValue("cellaraRecentSlides1") == "N-" + controlAnswers + "-" + controlId + ","; },
                         200));
    EXPECT_TRUE(LoggedContaining("[Analysis:b] [Control] Constructing control slide URL for Histogram: " +
                                 Url("/host/red_membranes/control/control1.json")));
    EXPECT_EQ(CountContaining("[Analysis:r] [Hist] GetHistogram Error: \"classification_count\" is not a whole number (many)"),
              1);
    EXPECT_TRUE(LoggedContaining("[Analysis:o] GetHistogram, URL: " + Url("/service/projects/sand_reef/subjects/" +
                                                                          missed->cellaraId)));
    EXPECT_TRUE(LoggedContaining("[Rewards] ChangeStatusOfRecentSlide: R, " + Missed(missed->majority) + ", " +
                                 missed->cellaraId + ", 0"));
    // "C" is not checked again, unless the configuration asks for it.
    ClearLog();
    for (int frame = 0; frame < 60; ++frame)
        Frame();
    EXPECT_EQ(CountContaining("GetHistogram, URL"), 0);
    EXPECT_TRUE(LoggedContaining("[WebRequest] Finished: No reward checks to be done"));
    Game::ConfigParams::retryRewardCheckAfterInsufficientClassificationCount = true;
    ASSERT_TRUE(RunUntilLogged("[Analysis:o] GetHistogram, URL: " + Url("/service/projects/sand_reef/subjects/" +
                                                                       few->cellaraId),
                               60));
    Game::ConfigParams::retryRewardCheckAfterInsufficientClassificationCount = false;

    // The world map takes the rewards; the other entries stay, nine at most.
    game->UpdateCellaraRecentSlide(Text(ready + "U-00000-a1,U-00000-a2,U-00000-a3,U-00000-a4,U-00000-a5,U-00000-a6,"
                                                "U-00000-a7,U-00000-a8,U-00000-a9,U-00000-a10,B-00000-black,"),
                                   0);
    EXPECT_EQ(Utf8(client->GetRewardForTile(0)), ready + "B-00000-black,");
    const std::vector<std::string> kept = SplitList(SavedValue("cellaraRecentSlides0"));
    ASSERT_EQ(kept.size(), 10u);
    EXPECT_EQ(kept[0], "U-00000-a1");
    EXPECT_EQ(kept[8], "U-00000-a9");
    EXPECT_EQ(Utf8(client->GetRewardForTile(0)), "FeckAll");
    EXPECT_EQ(Utf8(client->GetRewardForTile(25)), "FeckAll");
}

// The world map's own hand-over takes a slot's rewards without saving: its save comes once the
// droplets are counted, so that a program killed in between finds the rewards still saved.
TEST_F(ClassificationReward, TheWorldMapsHandOverLeavesTheSaveToTheWorld)
{
    PrepareSaved("cellaraRecentSlides3", "N-00000-reward,U-00000-waiting,");
    StartClient();
    EXPECT_EQ(Utf8(client->TakeRewardForTile(3)), "N-00000-reward,");
    EXPECT_EQ(Utf8(game->GetcellaraRecentSlides(3)), "U-00000-waiting,");
    EXPECT_EQ(SavedValue("cellaraRecentSlides3"), "N-00000-reward,U-00000-waiting,");
    game->SavePrefs();
    EXPECT_EQ(SavedValue("cellaraRecentSlides3"), "U-00000-waiting,");
}

TEST_F(ClassificationReward, ATotalsRequestRefusedAtOnceEndsItsCheckAndTheNextTickTriesAgain)
{
    // A service address the client may not ask: every request of the service fails before it
    // is sent, within the tick that starts it.
    EditSettings([](Kits::ClassificationSection& section) { section.liveBaseURL = "ftp://127.0.0.1/service/"; });
    PrepareSaved("cellaraSlideStatus", FullSlideBuffer());
    PrepareSaved("awsJSON", StandInGet("/host/red_membranes/red_membranes.json").body);
    PrepareSaved("cellaraRecentSlides0", "U-11000-abcdef,");
    StartClient();
    ASSERT_TRUE(RunUntil([&] { return CountContaining("[Analysis:r] [Hist] GetHistogram Error: ") >= 3; }, 200));
    EXPECT_FALSE(client->get_webRequestInProgress());
    EXPECT_EQ(Utf8(game->GetcellaraRecentSlides(0)), "U-11000-abcdef,");
}

TEST_F(ClassificationReward, AFinishedSlideIsFiledUnderTheWorldMapsRewardSlot)
{
    StartClient();
    Frame();
    client->slideCellaraID->At(0) = Text("abc123");
    client->set_currentSlideIndex(0);
    struct Case
    {
        int refId;
        int slot;
    };
    for (const Case test : {Case{3, 3}, Case{4, 4}, Case{30, 0}})
    {
        game->SlideRefID = test.refId;
        auto* answers = lintra::NewArrayOf<lintra::String*>(lintra::ClassOf<lintra::String*>(), 5);
        answers->At(0) = Text("2");
        answers->At(1) = Text("1");
        client->ConstructAndAddRecentSlideEntry(answers);
        EXPECT_EQ(Utf8(game->GetcellaraRecentSlides(test.slot)).substr(0, 13), "U-21000-abc12") << test.refId;
    }
    EXPECT_TRUE(LoggedContaining("[Rewards] Adding slide to recents: U-21000-abc123, tile: 0"));
}

TEST_F(ClassificationReward, ControlAnswersComeFromTheFileAndSurviveASaveAndARestart)
{
    PrepareSaved("awsJSON", StandInGet("/host/red_membranes/red_membranes.json").body);
    StartClient();
    Frame();
    // The file's first element gives them; a tie goes to the first answer.
    const std::string file = "[" + TotalsJson(9, {{1, {{2, 3}, {4, 3}}}, {2, {{1, 1}}}}) + "]";
    client->ObtainControlSlideBestAnswers(Json::JsonNode::Parse(Text(file)), 1);
    const int32_t questions = Game::ComparedQuestionCount(Json::JsonNode::Parse(client->GetJSON()));
    ASSERT_GE(questions, 2);
    const std::string answers = "21" + std::string(static_cast<size_t>(questions - 2), '0');
    EXPECT_EQ(Utf8(Game::CelManager::GetControlSlideAnswersPrefsString()), "," + answers + ",,,");
    EXPECT_EQ(Game::CelManager::GetAnswerForControlSlide(0, Text("control2-x")), 2);
    EXPECT_EQ(Game::CelManager::GetAnswerForControlSlide(1, Text("Control2-x")), 1);
    EXPECT_EQ(Game::CelManager::GetAnswerForControlSlide(6, Text("control2-x")), 0);
    EXPECT_EQ(Game::CelManager::GetAnswerForControlSlide(0, Text("control1-x")), -100);
    EXPECT_EQ(Game::CelManager::GetAnswerForControlSlide(0, Text("controlX")), -100);
    Game::CelManager::SetControlSlideAnswersFromPrefsString(Text(",,7,,"));
    const std::string both = "," + answers + ",7,,";
    EXPECT_EQ(Utf8(Game::CelManager::GetControlSlideAnswersPrefsString()), both);

    game->SavePrefs();
    EXPECT_EQ(SavedValue("controlSlideAnswers"), both);
    EndRun();
    EXPECT_EQ(Utf8(Game::CelManager::GetControlSlideAnswersPrefsString()), ",,,,");
    StartClient();
    EXPECT_EQ(Utf8(Game::CelManager::GetControlSlideAnswersPrefsString()), both);
    EXPECT_EQ(Game::CelManager::GetAnswerForControlSlide(0, Text("control2-x")), 2);
    EXPECT_TRUE(Game::CelManager::DoControlSlideAnswersExist());
    Game::CelManager::ClearControlSlideAnswers();
    EXPECT_FALSE(Game::CelManager::DoControlSlideAnswersExist());
}
} // namespace ClassificationRewardTests
