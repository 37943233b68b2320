#include "Kits/ClassLibrary/System/Random.h"
#include "Tests/ClassLibrary/ClassLibraryTestSupport.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

using namespace System;

TEST(Random, OneSeedGivesOneSequenceAndTheClockSeedComesThroughTheSeam)
{
    for (int32_t seed : {0, 1, -1, 42, INT32_MAX, INT32_MIN})
    {
        Random* a = Random::New(seed);
        Random* b = Random::New(seed);
        for (int i = 0; i < 2000; ++i)
        {
            const int32_t value = a->Next();
            ASSERT_EQ(value, b->Next()) << seed;
            ASSERT_GE(value, 0) << seed; // extreme seeds too: the words wrap, the draws do not
            ASSERT_LT(value, INT32_MAX) << seed;
        }
    }
    // A seed and its negation are one seed.
    EXPECT_EQ(Random::New(5)->Next(), Random::New(-5)->Next());
    EXPECT_NE(Random::New(5)->Next(), Random::New(6)->Next());

    SetRandomSeedSource([] { return 1234; });
    const int32_t fromSeam = Random::New()->Next();
    SetRandomSeedSource(nullptr);
    EXPECT_EQ(fromSeam, Random::New(1234)->Next());
}

TEST(Random, DrawsStayInTheirRangesAndCoverThem)
{
    Random* random = Random::New(2024);
    std::vector<int32_t> counts(6, 0);
    for (int i = 0; i < 60000; ++i)
    {
        const int32_t value = random->Next(3, 9);
        ASSERT_GE(value, 3);
        ASSERT_LT(value, 9);
        ++counts[value - 3];
        const double unit = random->NextDouble();
        ASSERT_GE(unit, 0.0);
        ASSERT_LT(unit, 1.0);
        const int32_t below = random->Next(100);
        ASSERT_GE(below, 0);
        ASSERT_LT(below, 100);
        ASSERT_GE(random->Next(), 0);
        ASSERT_EQ(random->Next(7, 7), 7);
        ASSERT_EQ(random->Next(0), 0);
        const int32_t wide = random->Next(INT32_MIN, INT32_MAX);
        ASSERT_LT(wide, INT32_MAX);
    }
    for (int32_t count : counts)
        EXPECT_NEAR(count, 10000, 600); // uniform within a few standard deviations
}

TEST(Random, BadRangesRaise)
{
    Random* random = Random::New(1);
    EXPECT_EQ(RaisedMessage<ArgumentOutOfRangeException>([&] { random->Next(-1); }),
              "'maxValue' must be greater than zero.\nParameter name: maxValue");
    EXPECT_EQ(RaisedMessage<ArgumentOutOfRangeException>([&] { random->Next(5, 4); }),
              "'minValue' cannot be greater than maxValue.\nParameter name: minValue");
}
