#pragma once

#include <cstdint>

// A seeded pseudo-random generator for the tools and tests that play random games; the game's
// own draws (the computer player's) use the class library's clock-seeded System.Random.
class ReversiRandom
{
public:
    explicit ReversiRandom(uint64_t seed) : m_State(seed) {}
    // Uniform in [minimum, maximum); minimum when the range is empty.
    int32_t Range(int32_t minimum, int32_t maximum);

private:
    uint64_t m_State;
};
