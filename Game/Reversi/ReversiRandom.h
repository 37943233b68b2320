#pragma once

#include <cstdint>

// The clock-seeded pseudo-random generator the computer player makes for every choice. The seed
// comes through a seam so tests can fix it; by default it is read from the clock.
using RandomSeedSource = uint64_t (*)();
// Null puts the clock back.
void SetRandomSeedSource(RandomSeedSource source);

class ReversiRandom
{
public:
    // Seeded from the installed source.
    ReversiRandom();
    explicit ReversiRandom(uint64_t seed) : m_State(seed) {}
    // Uniform in [minimum, maximum); minimum when the range is empty.
    int32_t Range(int32_t minimum, int32_t maximum);

private:
    uint64_t m_State;
};
