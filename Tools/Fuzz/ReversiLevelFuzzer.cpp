// libFuzzer driver for the Reversi level format and what a level drives: any text is either a
// level or a list of problems; a refused text must name at least one problem, an accepted one
// none, and an accepted level only holds colours -1, 0 and +1 with key positions in modes 3 and
// 4. An accepted level then goes on into the board and the computer player, which play it out
// with the level's own tuning values (the search depth capped, so that each input stays quick).

#include "Tools/Fuzz/FuzzEngineStart.h"
#include "Game/Reversi/RegisterReversi.h"
#include "Game/Reversi/ReversiLevelFile.h"
#include "Game/Reversi/ReversiRandom.h"
#include "Kits/ClassLibrary/System/Exceptions.h"
#include "Kits/ClassLibrary/System/Random.h"
#include "Kits/Lintra/LintraRuntime.h"
#include "Runtime/Bindings/LoggingBindings.h"
#include "Tools/ReversiLevels/ReversiLevelCheck.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>

namespace
{
constexpr int32_t kFuzzDeepestLookAhead = 2;
constexpr int32_t kFuzzMoveCap = 80;

int32_t g_NextSeed = 0;
int32_t SequenceSeed()
{
    return ++g_NextSeed;
}

void PlayOut(ReversiLevelData level)
{
    // The validator's findings do not stop the game, which takes any well-formed level.
    CheckReversiLevelPlayable(level);
    int32_t& depth = level.tuning[kReversiLookAheadTuning];
    depth = std::min(depth, kFuzzDeepestLookAhead);
    g_NextSeed = 0;
    const ReversiPlayout playout = PlayReversiLevel(level, ReversiAI::New(), kFuzzMoveCap);
    if (playout.moves < 0 || playout.moves > kFuzzMoveCap || playout.greenCount + playout.greyCount > kReversiSquares)
        __builtin_trap();
}
} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    StartEngineForFuzzing();
    RegisterReversi();
    RegisterLoggingBindings();
    System::RegisterClassLibrary();
    lintra::Initialize("Reversi Level Fuzzing Domain");
    System::SetRandomSeedSource(&SequenceSeed);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::u16string text;
    for (size_t i = 0; i + 1 < size; i += 2)
        text += static_cast<char16_t>(data[i] | (data[i + 1] << 8));
    for (const std::u16string& candidate : {text, std::u16string(data, data + size)})
    {
        ReversiLevelData level;
        std::vector<ReversiLevelProblem> problems;
        const bool loaded = ParseReversiLevel(candidate, level, problems);
        if (loaded != problems.empty())
            __builtin_trap();
        if (!loaded)
            continue;
        for (int32_t colour : level.tiles)
            if (colour < -1 || colour > 1)
                __builtin_trap();
        if (!level.keyPositions.empty() && level.objectiveMode != u'3' && level.objectiveMode != u'4')
            __builtin_trap();
        PlayOut(level);
    }
    return 0;
}
