#include "Runtime/Foundation/Math/FloatToHalf.h"
#include "Runtime/Foundation/Math/TimeConversion.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

TEST(FloatToHalf, TruncatesAndSaturates)
{
    struct Case
    {
        float value;
        uint16_t half;
    };
    const Case cases[] = {
        {1.0f, 0x3C00},
        {-2.0f, 0xC000},
        {0.0f, 0x0000},
        {-0.0f, 0x8000},
        {65504.0f, 0x7BFF},
        {65520.0f, 0x7BFF},
        {65536.0f, 0x7C00},
        {1e10f, 0x7C00},
        {std::ldexp(1.0f, -25), 0x0000},
        {std::ldexp(1.0f, -24), 0x0001},
        {std::ldexp(1.0f, -14), 0x0400},
        {std::numeric_limits<float>::infinity(), 0x7C00},
        {-std::numeric_limits<float>::infinity(), 0xFC00},
        {1.0009765625f, 0x3C01},
        {1.00146484375f, 0x3C01}, // halfway to the next half: truncated
    };
    for (const Case& c : cases)
        EXPECT_EQ(FloatToHalf(c.value), c.half) << c.value;

    uint32_t nanBits = 0x7FC12345;
    float nan;
    std::memcpy(&nan, &nanBits, sizeof(nan));
    EXPECT_EQ(FloatToHalf(nan), 0x7C00 | (0x412345 >> 13));
    // A signalling NaN with only low payload bits stays a NaN (and negative), not an infinity.
    nanBits = 0xFF800001;
    std::memcpy(&nan, &nanBits, sizeof(nan));
    EXPECT_EQ(FloatToHalf(nan), 0xFE00);
    EXPECT_TRUE(kFloatToHalfTable.built);
}

TEST(TicksToNanoseconds, UsesTheTimebaseFraction)
{
    EXPECT_EQ(TicksToNanoseconds(3, Timebase{125, 3}), 125u);
    EXPECT_EQ(TicksToNanoseconds(1000, Timebase{1, 1}), 1000u);
    EXPECT_EQ(TicksToNanoseconds(1000, Timebase{1, 0}), 0u);
    // A long uptime does not overflow the intermediate product.
    EXPECT_EQ(TicksToNanoseconds(uint64_t(1) << 62, Timebase{125, 3}), ((uint64_t(1) << 62) / 3) * 125 + ((uint64_t(1) << 62) % 3) * 125 / 3);
    EXPECT_EQ(TicksToNanoseconds(12345), 12345u);
}
