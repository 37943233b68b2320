// libFuzzer driver for the Reversi level format: any text is either a level or a list of
// problems; a refused text must name at least one problem, an accepted one none, and an accepted
// level only holds colours -1, 0 and +1 with key positions in modes 3 and 4.

#include "Game/Reversi/ReversiLevelFile.h"

#include <cstddef>
#include <cstdint>
#include <string>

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
    }
    return 0;
}
