#include "Game/Reversi/ReversiRandom.h"

namespace
{
uint64_t SplitMix(uint64_t& state)
{
    uint64_t z = (state += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}
} // namespace

int32_t ReversiRandom::Range(int32_t minimum, int32_t maximum)
{
    if (maximum <= minimum)
        return minimum;
    const uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(maximum) - minimum);
    const uint64_t draw = (SplitMix(m_State) >> 32) * span >> 32;
    return static_cast<int32_t>(minimum + static_cast<int64_t>(draw));
}
