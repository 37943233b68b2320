#include "Game/Reversi/RegisterReversi.h"
#include "Runtime/Bindings/LoggingBindings.h"
#include "Game/Reversi/ReversiRandom.h"
#include "Kits/ClassLibrary/System/Exceptions.h"
#include "Kits/ClassLibrary/System/Random.h"
#include "Kits/Lintra/LintraRuntime.h"
#include "Tools/ReversiLevels/ReversiLevelCheck.h"

#include <gtest/gtest.h>

namespace
{
class ReversiLevelsEnvironment : public ::testing::Environment
{
public:
    void SetUp() override
    {
        RegisterReversi();
        RegisterLoggingBindings();
        System::RegisterClassLibrary();
        lintra::Initialize("Reversi Levels Test Domain");
        System::SetRandomSeedSource([]() -> int32_t { return 7; });
    }
};
::testing::Environment* const s_Environment = ::testing::AddGlobalTestEnvironment(new ReversiLevelsEnvironment());

ReversiLevelData Parse(const std::string& text)
{
    ReversiLevelData level;
    std::vector<ReversiLevelProblem> problems;
    EXPECT_TRUE(ParseReversiLevel(std::u16string(text.begin(), text.end()), level, problems)) << text;
    return level;
}

const std::string kOpening = "........\n........\n........\n...ab...\n...ba...\n........\n........\n........\n";
} // namespace

TEST(ReversiLevelCheck, UnreachableTargetsAndUnusableTuningAreNamedWithTheirLine)
{
    struct Case
    {
        std::string text;
        int32_t line; // 0: no problem expected
    };
    const Case cases[] = {
        {"2 10\n" + kOpening + "\n", 0},
        {"2 0\n" + kOpening + "\n", 1},
        {"1 65\n" + kOpening + "\n", 1},
        {"3 2\nx.......\n" + kOpening.substr(9) + "\n", 1},
        {"5 43\n" + kOpening + "\n", 1},
        {"2 10\n" + kOpening + "5\n2\n3\n4\n7\n80\n", 14},
        {"2 10\n" + kOpening + "5\n2\n3\n4\n2\n101\n", 15},
        {"2 10\n........\n........\n........\n...aa...\n...aa...\n........\n........\n........\n\n", 2},
    };
    for (const Case& c : cases)
    {
        const std::vector<ReversiLevelProblem> problems = CheckReversiLevelPlayable(Parse(c.text));
        if (c.line == 0)
            EXPECT_TRUE(problems.empty()) << c.text;
        else
        {
            ASSERT_EQ(problems.size(), 1u) << c.text;
            EXPECT_EQ(problems[0].line, c.line) << c.text;
        }
    }
}

TEST(ReversiLevelCheck, PlayoutEndsAsTheObjectiveSays)
{
    ReversiAI* ai = ReversiAI::New();
    // Mode 1 runs until nobody can move: every square is then filled or the game is blocked.
    const ReversiPlayout full = PlayReversiLevel(Parse("1 1\n" + kOpening + "\n"), ai, 200);
    EXPECT_EQ(full.outcome, ReversiLevelOutcome::Won);
    EXPECT_GE(full.moves, 1);
    EXPECT_EQ(full.score, full.greenCount);

    // Mode 2 stops as soon as green holds the target: the first green move gives 4 discs.
    const ReversiPlayout early = PlayReversiLevel(Parse("2 4\n" + kOpening + "\n"), ai, 200);
    EXPECT_EQ(early.outcome, ReversiLevelOutcome::Won);
    EXPECT_EQ(early.moves, 1);

    // Mode 1 with more discs than green can end with is lost, never won.
    const ReversiPlayout lost = PlayReversiLevel(Parse("1 64\n" + kOpening + "\n"), ai, 200);
    EXPECT_NE(lost.outcome, ReversiLevelOutcome::Won);

    // A cap below the game's length leaves it unfinished.
    const ReversiPlayout capped = PlayReversiLevel(Parse("1 1\n" + kOpening + "\n"), ai, 3);
    EXPECT_EQ(capped.outcome, ReversiLevelOutcome::Unfinished);
    EXPECT_EQ(capped.moves, 3);
}

TEST(ReversiLevelCheck, GemsOutOfReachLoseAtOnce)
{
    // Mode 4 with a target above the gems left is lost before any move.
    ReversiLevelData level = Parse("4 1\nx.......\n" + kOpening.substr(9) + "\n");
    level.objectiveTarget = 2;
    const ReversiPlayout playout = PlayReversiLevel(level, ReversiAI::New(), 200);
    EXPECT_EQ(playout.outcome, ReversiLevelOutcome::Lost);
    EXPECT_EQ(playout.moves, 0);
}

TEST(ReversiLevelCheck, GeneratedLevelsParseAndPassTheChecksForEveryMode)
{
    for (uint64_t seed = 1; seed <= 20; ++seed)
        for (char mode : {'1', '2', '3', '4', '5', '\0'})
        {
            const std::string text = GenerateReversiLevel(seed, mode);
            ReversiLevelData level;
            std::vector<ReversiLevelProblem> problems;
            ASSERT_TRUE(ParseReversiLevel(std::u16string(text.begin(), text.end()), level, problems)) << text;
            if (mode != '\0')
            {
                EXPECT_EQ(level.objectiveMode, mode);
            }
            EXPECT_TRUE(level.hasTuning);
            EXPECT_TRUE(CheckReversiLevelPlayable(level).empty()) << text;
            EXPECT_NE(PlayReversiLevel(level, ReversiAI::New(), 200).outcome, ReversiLevelOutcome::Unfinished) << text;
        }
    EXPECT_EQ(GenerateReversiLevel(5, '3'), GenerateReversiLevel(5, '3'));
}
