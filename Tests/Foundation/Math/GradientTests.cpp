#include "Runtime/Foundation/Math/Gradient.h"

#include <gtest/gtest.h>

TEST(Gradient, NewGradientIsOpaqueWhite)
{
    const Gradient gradient;
    EXPECT_EQ(gradient.m_NumColorKeys, 2);
    EXPECT_EQ(gradient.m_NumAlphaKeys, 2);
    EXPECT_EQ(gradient.m_Keys[0], ColorRGBA(255, 255, 255, 255));
    EXPECT_EQ(gradient.m_Keys[1], ColorRGBA(255, 255, 255, 255));
    EXPECT_EQ(gradient.m_ColorTimes[1], 65535);
    EXPECT_EQ(gradient.m_Keys[2], ColorRGBA(0, 0, 0, 0));
    EXPECT_EQ(gradient.Evaluate(0.3f), ColorRGBA(255, 255, 255, 255));
}

TEST(Gradient, ValidateKeyCountsRepairsAndClamps)
{
    Gradient one;
    one.m_Keys[0] = ColorRGBA(10, 20, 30, 40);
    one.m_Keys[1] = ColorRGBA(99, 99, 99, 99);
    one.m_NumColorKeys = 1;
    one.m_ColorTimes[0] = 500;
    EXPECT_FALSE(one.ValidateKeyCounts());
    EXPECT_EQ(one.m_NumColorKeys, 2);
    EXPECT_EQ(one.m_Keys[1], ColorRGBA(10, 20, 30, 99));
    EXPECT_EQ(one.m_ColorTimes[0], 0);
    EXPECT_EQ(one.m_ColorTimes[1], 65535);

    Gradient noAlpha;
    noAlpha.m_Keys[0].a = 77;
    noAlpha.m_NumAlphaKeys = 0;
    EXPECT_FALSE(noAlpha.ValidateKeyCounts());
    EXPECT_EQ(noAlpha.m_NumAlphaKeys, 2);
    EXPECT_EQ(noAlpha.m_Keys[1].a, 77);

    Gradient tooMany;
    tooMany.m_NumColorKeys = 200;
    tooMany.m_NumAlphaKeys = 9;
    EXPECT_FALSE(tooMany.ValidateKeyCounts());
    EXPECT_EQ(tooMany.m_NumColorKeys, 8);
    EXPECT_EQ(tooMany.m_NumAlphaKeys, 8);

    Gradient valid;
    EXPECT_TRUE(valid.ValidateKeyCounts());
}

TEST(Gradient, PackedTableMergesKeyTimes)
{
    Gradient gradient;
    gradient.m_Keys[0] = ColorRGBA(0, 100, 200, 255);
    gradient.m_Keys[1] = ColorRGBA(255, 200, 0, 255);
    gradient.m_Keys[2].a = 0;
    gradient.m_Keys[1].a = 0;
    gradient.m_AlphaTimes[1] = 30000;
    gradient.m_AlphaTimes[2] = 65535;
    gradient.m_Keys[2].a = 128;
    gradient.m_NumAlphaKeys = 3;

    PackedGradient packed;
    gradient.BuildPackedTable(packed);
    ASSERT_EQ(packed.count, 3);
    EXPECT_EQ(packed.time[0], 0);
    EXPECT_EQ(packed.time[1], 30000);
    EXPECT_EQ(packed.time[2], 65535);
    EXPECT_EQ(packed.step[0], 0x1000000 / 30000 + 1);
    EXPECT_EQ(packed.step[1], 0x1000000 / 35535 + 1);

    EXPECT_EQ(static_cast<uint32_t>(packed.color[0]), ColorRGBA(0, 100, 200, 255).GetPacked());
    EXPECT_EQ(static_cast<uint32_t>(packed.color[2]), ColorRGBA(255, 200, 0, 128).GetPacked());
    // At 30000 the colour is part way (w = (30000 << 16) / 65535 >> 8 = 117) and alpha is the middle key's.
    const int w = static_cast<int>((int64_t(30000) << 16) / 65535) >> 8;
    const ColorRGBA middle = ColorRGBA::FromPacked(static_cast<uint32_t>(packed.color[1]));
    EXPECT_EQ(middle.r, 0 + ((255 * w) >> 8));
    EXPECT_EQ(middle.g, 100 + ((100 * w) >> 8));
    EXPECT_EQ(middle.b, 200 + ((-200 * w) >> 8));
    EXPECT_EQ(middle.a, 0);

    EXPECT_EQ(EvaluatePackedGradient(packed, 0), static_cast<uint32_t>(packed.color[0]));
    EXPECT_EQ(EvaluatePackedGradient(packed, 30000), static_cast<uint32_t>(packed.color[1]));
    EXPECT_EQ(EvaluatePackedGradient(packed, 65535), static_cast<uint32_t>(packed.color[2]));
    const ColorRGBA quarter = ColorRGBA::FromPacked(EvaluatePackedGradient(packed, 15000));
    EXPECT_NEAR(quarter.a, 127, 1);
}

TEST(Gradient, DamagedCountsNeverOverrunTheTable)
{
    Gradient gradient;
    gradient.m_NumColorKeys = 255;
    gradient.m_NumAlphaKeys = 255;
    for (int i = 0; i < kGradientMaxKeys; ++i)
    {
        gradient.m_ColorTimes[i] = static_cast<uint16_t>(i * 1000);
        gradient.m_AlphaTimes[i] = static_cast<uint16_t>(i * 1000 + 500);
    }
    PackedGradient packed;
    gradient.BuildPackedTable(packed);
    EXPECT_EQ(packed.count, 16);

    // Keys out of order keep every weight within its segment.
    Gradient unordered;
    unordered.m_Keys[0] = ColorRGBA(0, 0, 0, 255);
    unordered.m_Keys[1] = ColorRGBA(200, 200, 200, 255);
    unordered.m_ColorTimes[0] = 40000;
    unordered.m_ColorTimes[1] = 1000;
    unordered.BuildPackedTable(packed);
    for (int i = 0; i < packed.count; ++i)
    {
        const ColorRGBA c = ColorRGBA::FromPacked(static_cast<uint32_t>(packed.color[i]));
        EXPECT_LE(c.r, 200);
    }
}

TEST(Gradient, EvaluateFollowsTheKeys)
{
    Gradient gradient;
    gradient.m_Keys[0] = ColorRGBA(0, 0, 0, 0);
    gradient.m_Keys[1] = ColorRGBA(255, 255, 255, 255);
    const ColorRGBA start = gradient.Evaluate(-1.0f);
    const ColorRGBA end = gradient.Evaluate(2.0f);
    const ColorRGBA middle = gradient.Evaluate(0.5f);
    EXPECT_EQ(start, ColorRGBA(0, 0, 0, 0));
    EXPECT_EQ(end, ColorRGBA(255, 255, 255, 255));
    EXPECT_NEAR(middle.r, 127, 1);
    EXPECT_NEAR(middle.a, 127, 1);
}
