// The player's "-seed N": read from the command line, it seeds every generator the game would seed
// from the clock, so that a run on the pinned clock makes the same choices each time.
#include "Classes/KestoShellOptions.h"
#include "Kits/ClassLibrary/System/Random.h"
#include "Runtime/Bindings/PlayerPrefsBindings.h"
#include "Runtime/Foundation/Utilities/CommandLine.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
std::vector<int32_t> Draws(System::Random* random)
{
    std::vector<int32_t> draws;
    for (int i = 0; i < 4; ++i)
        draws.push_back(random->Next(0, 1000000));
    return draws;
}

std::vector<int32_t> ScriptDraws()
{
    std::vector<int32_t> draws;
    for (int i = 0; i < 4; ++i)
        draws.push_back(ScriptRandomRangeInt(0, 1000000));
    return draws;
}
} // namespace

TEST(RunSeed, TheSeedOptionSeedsTheClassLibrarysGeneratorsAndTheScriptsOne)
{
    const char* argv[] = {"kesto-player", "-headless", "-seed", "4100000042"};
    ParseCommandLine(4, argv);
    const KestoShellOptions options = ReadKestoShellOptions();
    ASSERT_TRUE(options.seed.has_value());
    EXPECT_EQ(*options.seed, 4100000042u);
    // Every generator made afterwards draws as one made with the seed, however many came before:
    // a network wait that adds frames (and sounds, and their generators) changes no later choice.
    EXPECT_TRUE(System::IsRandomSeedSourceInstalled());
    const std::vector<int32_t> seeded = Draws(System::Random::New(static_cast<int32_t>(4100000042u)));
    EXPECT_EQ(Draws(System::Random::New()), seeded);
    EXPECT_EQ(Draws(System::Random::New()), seeded);
    const std::vector<int32_t> script = ScriptDraws();
    SeedScriptRandom(4100000042u);
    EXPECT_EQ(ScriptDraws(), script);

    System::SetRandomSeedSource(nullptr);
    const char* none[] = {"kesto-player"};
    ParseCommandLine(1, none);
    EXPECT_FALSE(ReadKestoShellOptions().seed.has_value());
}
