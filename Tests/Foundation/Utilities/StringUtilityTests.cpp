#include "Runtime/Foundation/Utilities/GUID.h"
#include "Runtime/Foundation/Utilities/StringUtility.h"

#include <gtest/gtest.h>

#include <cstring>
#include <set>

TEST(StringUtility, CompareFoldsOnlyASCIILetters)
{
    struct Case
    {
        const char* a;
        const char* b;
        int sign;
    };
    const Case cases[] = {
        {"abc", "ABD", -1}, {"abc", "ABC", 0}, {"ABD", "abc", 1}, {"ab", "abc", -1},
        {"", "", 0},        {"[", "{", -1},    // '[' is not folded to '{'
        {"\xc3\x89", "\xc3\xa9", -1},          // UTF-8 passes through unfolded
        {"a\x80", "a", -1},                    // bytes compare as signed chars
    };
    for (const Case& c : cases)
    {
        const int result = StrICmp(c.a, c.b);
        EXPECT_EQ((result > 0) - (result < 0), c.sign) << c.a << " vs " << c.b;
    }
    EXPECT_NE(StrCmp("abc", "ABC"), 0);
    EXPECT_EQ(StrCmp("abc", "abc"), 0);
    EXPECT_LT(StrCmp("a\x80", "a"), 0);
    EXPECT_TRUE(BeginsWith("batchmode", "batch"));
    EXPECT_TRUE(BeginsWith("batch", ""));
    EXPECT_FALSE(BeginsWith("bat", "batch"));
}

TEST(StringUtility, NumbersFromAndToText)
{
    EXPECT_EQ(StringToInt("  -42xyz"), -42);
    EXPECT_EQ(StringToInt("abc"), 0);
    EXPECT_EQ(IntToString(-2147483647 - 1), "-2147483648");

    struct Case
    {
        const char* text;
        float value;
        int consumed;
    };
    const Case cases[] = {
        {"-12.5e3", -12.5f, 5}, {"+3", 3.0f, 2}, {"0.125x", 0.125f, 5}, {"", 0.0f, 0},
        {"abc", 0.0f, 0},       {"7.", 7.0f, 2}, {"-.5", -0.5f, 3},
    };
    for (const Case& c : cases)
    {
        int consumed = -1;
        EXPECT_FLOAT_EQ(SimpleStringToFloat(c.text, &consumed), c.value) << c.text;
        EXPECT_EQ(consumed, c.consumed) << c.text;
    }
    EXPECT_FLOAT_EQ(SimpleStringToFloat("1.5"), 1.5f);
}

TEST(StringUtility, HexTextAndBytes)
{
    const uint8_t bytes[] = {0x00, 0x9f, 0xa0, 0xff};
    EXPECT_EQ(BytesToHex(bytes, 4), "009fa0ff");

    uint8_t out[4] = {};
    HexStringToBytes("009FA0ff", 4, out);
    EXPECT_EQ(0, std::memcmp(out, bytes, 4));
    // Letters past F keep counting upward; nothing is validated.
    HexStringToBytes("G0", 1, out);
    EXPECT_EQ(out[0], static_cast<uint8_t>(16 << 4));
}

TEST(StringUtility, SplitKeepsOnlyNonEmptyPieces)
{
    const char text[] = "//a/bc//d/";
    EXPECT_EQ(SplitString(text, sizeof(text) - 1, '/'), (std::vector<std::string>{"a", "bc", "d"}));
    EXPECT_EQ(SplitString(text, 4, '/'), (std::vector<std::string>{"a"}));
    EXPECT_TRUE(SplitString("", 0, '/').empty());
    EXPECT_EQ(ConcatCStrings("ab", "cd"), "abcd");
    EXPECT_EQ(AppendCString("ab", ""), "ab");
}

TEST(GUID, TextWritesEachWordLeastSignificantDigitFirst)
{
    GUID guid;
    guid.data[0] = 0x12345678;
    guid.data[1] = 0;
    guid.data[2] = 0xabcdef01;
    guid.data[3] = 0xf;
    EXPECT_EQ(GUIDToString(guid), "87654321" "00000000" "10fedcba" "f0000000");
}

TEST(GUID, NewGUIDsDiffer)
{
    std::set<std::string> seen;
    for (int i = 0; i < 64; ++i)
    {
        GUID guid;
        NewGUID(guid);
        seen.insert(GUIDToString(guid));
    }
    EXPECT_EQ(seen.size(), 64u);
}
