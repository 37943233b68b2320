// kesto-reversi-levels: checks Reversi level files and writes small ones.
//   kesto-reversi-levels validate <file>...
//   kesto-reversi-levels generate <output> [--seed N] [--mode M]
// validate reports every format problem of each file with its line, then plays the level to its
// end with the computer player on both sides and prints how it ended; the exit code is 1 when
// any file fails.
#include "Game/Reversi/RegisterReversi.h"
#include "Runtime/Bindings/LoggingBindings.h"
#include "Game/Reversi/ReversiRandom.h"
#include "Kits/ClassLibrary/System/Exceptions.h"
#include "Kits/ClassLibrary/System/Random.h"
#include "Kits/Lintra/LintraRuntime.h"
#include "Tools/ReversiLevels/ReversiLevelCheck.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>

namespace
{
// Every level plays out the same way on every run: the computer player's random draws come
// from a fixed sequence that restarts for each file.
int32_t s_NextSeed = 0;
int32_t SequenceSeed()
{
    return ++s_NextSeed;
}

constexpr int32_t kMoveCap = 200;

int Usage()
{
    std::fputs("usage: kesto-reversi-levels validate <file>...\n"
               "       kesto-reversi-levels generate <output> [--seed N] [--mode M]\n",
               stderr);
    return 2;
}

bool ValidateFile(const char* path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
    {
        std::printf("%s: cannot be read\n", path);
        return false;
    }
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Level files are plain ASCII; any other byte reads as its own character and is refused or
    // ignored by the format like any other stray character.
    const std::u16string text(bytes.begin(), bytes.end());

    ReversiLevelData level;
    std::vector<ReversiLevelProblem> problems;
    ParseReversiLevel(text, level, problems);
    if (problems.empty())
        problems = CheckReversiLevelPlayable(level);
    for (const ReversiLevelProblem& problem : problems)
        std::printf("%s:%d: %s\n", path, problem.line, problem.message.c_str());
    if (!problems.empty())
        return false;

    s_NextSeed = 0;
    ReversiAI* ai = ReversiAI::New();
    const ReversiPlayout playout = PlayReversiLevel(level, ai, kMoveCap);
    std::printf("%s: mode %c target %d: %s after %d moves (%d passes), score %d, green %d, grey %d\n", path,
                static_cast<char>(level.objectiveMode), level.objectiveTarget, ReversiLevelOutcomeName(playout.outcome),
                playout.moves, playout.passes, playout.score, playout.greenCount, playout.greyCount);
    if (playout.outcome == ReversiLevelOutcome::Unfinished)
    {
        std::printf("%s: the level did not end within %d moves\n", path, kMoveCap);
        return false;
    }
    return true;
}

int Generate(int argc, char** argv)
{
    uint64_t seed = 1;
    char mode = 0;
    for (int i = 3; i + 1 < argc; i += 2)
    {
        if (std::strcmp(argv[i], "--seed") == 0)
            seed = std::strtoull(argv[i + 1], nullptr, 10);
        else if (std::strcmp(argv[i], "--mode") == 0 && std::strlen(argv[i + 1]) == 1 && argv[i + 1][0] >= '1' &&
                 argv[i + 1][0] <= '5')
            mode = argv[i + 1][0];
        else
            return Usage();
    }
    if ((argc - 3) % 2 != 0)
        return Usage();
    const std::string text = GenerateReversiLevel(seed, mode);
    std::ofstream out(argv[2], std::ios::binary);
    out << text;
    if (!out)
    {
        std::fprintf(stderr, "cannot write %s\n", argv[2]);
        return 1;
    }
    std::printf("wrote %s (mode %c, seed %llu)\n", argv[2], text[0], static_cast<unsigned long long>(seed));
    return 0;
}
} // namespace

int main(int argc, char** argv)
{
    if (argc < 3)
        return Usage();
    RegisterReversi();
    RegisterLoggingBindings();
    System::RegisterClassLibrary();
    lintra::Initialize("Reversi Levels Domain");
    System::SetRandomSeedSource(&SequenceSeed);

    if (std::strcmp(argv[1], "generate") == 0)
        return Generate(argc, argv);
    if (std::strcmp(argv[1], "validate") != 0)
        return Usage();
    bool allPassed = true;
    for (int i = 2; i < argc; ++i)
        allPassed = ValidateFile(argv[i]) && allPassed;
    return allPassed ? 0 : 1;
}
