#pragma once

#include <cstdint>

// The stand-in's one source of generated values: SplitMix64, whose outputs are the same on
// every compiler and library, so one seed gives the same data everywhere.
namespace StandIn
{
class StandInRandom
{
public:
    explicit StandInRandom(uint64_t seed) : m_State(seed) {}

    uint64_t Next()
    {
        uint64_t z = (m_State += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    // [0, 1), from the top 53 bits.
    double Unit() { return static_cast<double>(Next() >> 11) * (1.0 / 9007199254740992.0); }
    double Between(double low, double high) { return low + (high - low) * Unit(); }
    // [0, count); 0 for a count below 1.
    int Below(int count) { return count < 1 ? 0 : static_cast<int>(Next() % static_cast<uint64_t>(count)); }
    bool Chance(double probability) { return Unit() < probability; }

private:
    uint64_t m_State;
};

// A seed for one part of the data (a dataset, a subject, a slide) from the run's seed, so each
// part is the same whichever order the parts are made in.
inline uint64_t MixSeed(uint64_t seed, uint64_t part, uint64_t item = 0)
{
    StandInRandom random(seed ^ (part * 0xD6E8FEB86659FD93ull) ^ (item * 0xA0761D6478BD642Full));
    random.Next();
    return random.Next();
}
} // namespace StandIn
