#include "Runtime/Shaders/ShaderKeywords.h"
#include "Tests/Support/ConsoleCapture.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
TEST(ShaderKeywords, LightTypesHoldTheFirstFiveBits)
{
    const char* const lightTypes[] = {"SPOT", "DIRECTIONAL", "DIRECTIONAL_COOKIE", "POINT", "POINT_COOKIE"};
    for (int bit = 0; bit < 5; ++bit)
    {
        EXPECT_EQ(FindOrAddShaderKeyword(lightTypes[bit]), bit) << lightTypes[bit];
        EXPECT_EQ(GetShaderKeywordName(bit), lightTypes[bit]);
    }
    EXPECT_EQ(FindOrAddShaderKeyword(""), -1);
}

TEST(ShaderKeywords, NamesRoundTripThroughTheirText)
{
    const ShaderKeywordSet set = ParseShaderKeywords("  POINT KEYWORDTEST_A  SPOT KEYWORDTEST_A ");
    EXPECT_TRUE(set.IsEnabled(kKeywordPoint));
    EXPECT_TRUE(set.IsEnabled(kKeywordSpot));
    EXPECT_TRUE(set.IsEnabled(FindShaderKeyword("KEYWORDTEST_A")));
    EXPECT_FALSE(set.IsEnabled(kKeywordDirectional));
    EXPECT_EQ(ShaderKeywordsToString(set), "SPOT POINT KEYWORDTEST_A");
    EXPECT_EQ(ParseShaderKeywords(ShaderKeywordsToString(set)), set);
}

// Fills the process's keyword table, so it runs in a process of its own (CTest
// test_shaders_keyword_limit).
TEST(ShaderKeywordLimit, SixtyFourFitAndTheNextIsRefusedWithAnError)
{
    if (testing::GTEST_FLAG(filter) != "ShaderKeywordLimit.*")
        GTEST_SKIP() << "fills the keyword table: runs in a process of its own";
    ShaderKeywordSet all;
    for (int i = GetShaderKeywordCount(); i < kMaxShaderKeywords; ++i)
    {
        const int bit = FindOrAddShaderKeyword("LIMIT_" + std::to_string(i));
        ASSERT_EQ(bit, i);
        all.Enable(bit);
    }
    EXPECT_TRUE(all.IsEnabled(63));
    EXPECT_EQ(FindOrAddShaderKeyword("LIMIT_63"), 63) << "a known keyword is still found";

    ConsoleCapture console;
    EXPECT_EQ(FindOrAddShaderKeyword("ONE_TOO_MANY"), -1);
    EXPECT_TRUE(console.Contains("Maximum number (64) of shader keywords exceeded, keyword ONE_TOO_MANY will be ignored."))
        << console.Text();
    EXPECT_EQ(GetShaderKeywordCount(), 64);
    EXPECT_EQ(FindShaderKeyword("ONE_TOO_MANY"), -1);
}
} // namespace
