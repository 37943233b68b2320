#pragma once

#include <bit>
#include <cstdint>

// The particles' xorshift generator. Module random values are recomputed from a particle's seed
// instead of being stored, so a freshly seeded generator's draws must be cheap and exact.
class Rand
{
public:
    constexpr Rand() { SetSeed(0); }
    constexpr explicit Rand(uint32_t seed) { SetSeed(seed); }

    constexpr void SetSeed(uint32_t seed)
    {
        m_X = seed;
        m_Y = m_X * 1812433253u + 1u;
        m_Z = m_Y * 1812433253u + 1u;
        m_W = m_Z * 1812433253u + 1u;
    }

    constexpr uint32_t Get()
    {
        const uint32_t t = m_X ^ (m_X << 11);
        m_X = m_Y;
        m_Y = m_Z;
        m_Z = m_W;
        m_W = m_W ^ (m_W >> 19) ^ t ^ (t >> 8);
        return m_W;
    }

    // 0 to 1 inclusive: the factor sits one unit in the last place above 2^-23 so that the
    // largest 23-bit value rounds to exactly 1.
    static constexpr float ToFloat(uint32_t value)
    {
        return static_cast<float>(value & 0x7FFFFFu) * std::bit_cast<float>(0x34000001u);
    }
    static constexpr uint8_t ToByte(uint32_t value) { return static_cast<uint8_t>((value >> 15) & 0xFFu); }

    constexpr float GetFloat() { return ToFloat(Get()); }
    constexpr uint8_t GetByte() { return ToByte(Get()); }

    constexpr uint32_t GetX() const { return m_X; }
    constexpr uint32_t GetY() const { return m_Y; }
    constexpr uint32_t GetZ() const { return m_Z; }
    constexpr uint32_t GetW() const { return m_W; }

private:
    uint32_t m_X = 0;
    uint32_t m_Y = 0;
    uint32_t m_Z = 0;
    uint32_t m_W = 0;
};

// The first draw of a generator seeded with (seed + moduleConstant), without running it: what the
// modules use as a particle's stable random value.
constexpr uint32_t FirstRandOfSeed(uint32_t seed)
{
    const uint32_t a = seed;
    const uint32_t b = a * 0x6AB51B9Du + 0x714ACB3Fu;
    const uint32_t c = a ^ (a << 11);
    return b ^ (b >> 19) ^ c ^ (c >> 8);
}

// A particle's random value in 0..1 for the module with that constant: draw `draw` (0, 1 or 2)
// of a generator seeded with the particle's seed plus the constant.
inline float ParticleRandomValue(uint32_t particleSeed, uint32_t moduleConstant, int draw = 0)
{
    const uint32_t seed = particleSeed + moduleConstant;
    if (draw == 0)
        return Rand::ToFloat(FirstRandOfSeed(seed));
    Rand rand(seed);
    uint32_t value = rand.Get();
    for (int i = 0; i < draw; ++i)
        value = rand.Get();
    return Rand::ToFloat(value);
}

// The next value of the global seed counter (4920 first).
uint32_t GetParticleSeed();
// Puts the counter back to its start; for tests that count seeds.
void ResetParticleSeedCounter();
