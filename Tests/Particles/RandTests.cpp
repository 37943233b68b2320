#include "Modules/Particles/Rand.h"

#include <gtest/gtest.h>

#include <bit>

TEST(ParticleRand, AnUnseededGeneratorHoldsTheStateOfSeedZero)
{
    const Rand rand;
    EXPECT_EQ(rand.GetX(), 0u);
    EXPECT_EQ(rand.GetY(), 1u);
    EXPECT_EQ(rand.GetZ(), 0x6C078966u);
    EXPECT_EQ(rand.GetW(), 0x714ACB3Fu);
}

TEST(ParticleRand, FirstDrawsFollowTheClosedForm)
{
    Rand zero;
    const uint32_t first = zero.Get();
    EXPECT_EQ(first, 0x714ACB3Fu ^ (0x714ACB3Fu >> 19));
    zero.SetSeed(0);
    EXPECT_EQ(zero.GetFloat(), static_cast<float>(first & 0x7FFFFF) * std::bit_cast<float>(0x34000001u));
    zero.SetSeed(0);
    EXPECT_EQ(zero.GetByte(), static_cast<uint8_t>((first >> 15) & 0xFF));

    for (const uint32_t seed : {1u, 4920u, 0x96AA4DE3u, 0xFFFFFFFFu, 0x80000000u, 123456789u})
    {
        Rand rand(seed);
        EXPECT_EQ(rand.Get(), FirstRandOfSeed(seed)) << seed;
    }
}

TEST(ParticleRand, FloatsReachExactlyOne)
{
    EXPECT_EQ(Rand::ToFloat(0x7FFFFFu), 1.0f);
    EXPECT_EQ(Rand::ToFloat(0xFF800000u), 0.0f);
    Rand rand(77);
    for (int i = 0; i < 10000; ++i)
    {
        const float value = rand.GetFloat();
        ASSERT_GE(value, 0.0f);
        ASSERT_LE(value, 1.0f);
    }
}

TEST(ParticleRand, ModuleValuesComeFromTheSeedPlusTheConstant)
{
    const uint32_t particleSeed = 0xFFFFFFF0u;
    const uint32_t constant = 0x13371337u;
    Rand rand(particleSeed + constant);
    const float first = rand.GetFloat();
    const float second = rand.GetFloat();
    const float third = rand.GetFloat();
    EXPECT_EQ(ParticleRandomValue(particleSeed, constant, 0), first);
    EXPECT_EQ(ParticleRandomValue(particleSeed, constant, 1), second);
    EXPECT_EQ(ParticleRandomValue(particleSeed, constant, 2), third);
}

TEST(ParticleRand, TheSeedCounterStartsAt4920)
{
    ResetParticleSeedCounter();
    EXPECT_EQ(GetParticleSeed(), 4920u);
    EXPECT_EQ(GetParticleSeed(), 4921u);
    ResetParticleSeedCounter();
}
