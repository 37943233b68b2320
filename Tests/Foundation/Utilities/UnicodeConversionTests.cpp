#include "Runtime/Foundation/Utilities/UnicodeConversion.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
std::vector<char16_t> ToUTF16(const std::string& bytes, bool& converted)
{
    std::vector<char16_t> units;
    converted = UTF8StringToUTF16Vector(bytes, units);
    return units;
}

std::string ToUTF8(const std::vector<char16_t>& units, bool& converted)
{
    std::string bytes(units.size() * 4, '\0');
    int count = -1;
    converted = UTF16ToUTF8Buffer(units.data(), static_cast<int>(units.size()), bytes.data(), count);
    bytes.resize(static_cast<size_t>(count));
    return bytes;
}
} // namespace

TEST(UnicodeConversion, WellFormedTextRoundTrips)
{
    const std::string texts[] = {"", "plain", "h\xC3\xA9llo", "\xE2\x82\xAC 5", "\xF0\x9F\x98\x80",
                                 "\xF4\x8F\xBF\xBF", "\xEF\xBF\xBF"};
    for (const std::string& text : texts)
    {
        bool converted = false;
        const std::vector<char16_t> units = ToUTF16(text, converted);
        ASSERT_TRUE(converted) << text;
        EXPECT_EQ(ToUTF8(units, converted), text);
        EXPECT_TRUE(converted);
    }
    bool converted = false;
    EXPECT_EQ(ToUTF16("\xF0\x9F\x98\x80", converted), (std::vector<char16_t>{0xD83D, 0xDE00}));
}

TEST(UnicodeConversion, MalformedUTF8IsRefusedWithNothingWritten)
{
    const std::string malformed[] = {
        "\xED\xA0\x80",     // an encoded surrogate
        "\xC0\xAF",         // overlong
        "\xE0\x80\xAF",     // overlong
        "\xF0\x80\x80\xAF", // overlong
        "\xF4\x90\x80\x80", // beyond U+10FFFF
        "\xF5\x80\x80\x80", // lead byte above 0xF4
        "a\x80",            // stray trailing byte
        "\xC3\x28",         // trailing byte outside 0x80-0xBF
        "\xF8\x88\x80\x80\x80",
    };
    for (const std::string& text : malformed)
    {
        std::vector<char16_t> buffer(text.size() + 1, u'x');
        int count = -1;
        EXPECT_FALSE(UTF8ToUTF16Buffer(text.data(), static_cast<int>(text.size()), buffer.data(), count));
        EXPECT_EQ(count, 0);
    }
}

TEST(UnicodeConversion, ASequenceCutOffByTheEndKeepsWhatCameBefore)
{
    const std::string text = "ab\xE2\x82";
    std::vector<char16_t> buffer(text.size());
    int count = -1;
    EXPECT_TRUE(UTF8ToUTF16Buffer(text.data(), static_cast<int>(text.size()), buffer.data(), count));
    ASSERT_EQ(count, 2);
    EXPECT_EQ(buffer[1], u'b');

    const uint8_t* source = reinterpret_cast<const uint8_t*>(text.data());
    char16_t* target = buffer.data();
    EXPECT_EQ(ConvertUTF8toUTF16(&source, source + text.size(), &target, buffer.data() + buffer.size(), true),
              ConversionResult::SourceExhausted);
    EXPECT_EQ(source, reinterpret_cast<const uint8_t*>(text.data()) + 2);
}

TEST(UnicodeConversion, CoreStepsStopAtAFullTargetBeforeTheSequence)
{
    const std::string text = "a\xF0\x9F\x98\x80";
    char16_t units[2];
    const uint8_t* source = reinterpret_cast<const uint8_t*>(text.data());
    char16_t* target = units;
    EXPECT_EQ(ConvertUTF8toUTF16(&source, source + text.size(), &target, units + 2, true),
              ConversionResult::TargetExhausted);
    EXPECT_EQ(target - units, 1);
    EXPECT_EQ(source - reinterpret_cast<const uint8_t*>(text.data()), 1);

    const char16_t wide[] = {u'a', 0x20AC};
    uint8_t bytes[3];
    const char16_t* from = wide;
    uint8_t* to = bytes;
    EXPECT_EQ(ConvertUTF16toUTF8(&from, wide + 2, &to, bytes + 3, true), ConversionResult::TargetExhausted);
    EXPECT_EQ(from, wide + 1);
    EXPECT_EQ(to, bytes + 1);
}

TEST(UnicodeConversion, UnpairedSurrogatesAreEncodedAsTheyAreWhenLenient)
{
    struct Case
    {
        std::vector<char16_t> units;
        std::string bytes;
    };
    const Case cases[] = {
        {{0xD800}, "\xED\xA0\x80"},
        {{0xDC00, u'a'}, "\xED\xB0\x80" "a"},
        {{0xD83D, u'a'}, "\xED\xA0\xBD" "a"},
        {{0xD83D, 0xDE00}, "\xF0\x9F\x98\x80"},
    };
    for (const Case& c : cases)
    {
        bool converted = false;
        EXPECT_EQ(ToUTF8(c.units, converted), c.bytes);
        EXPECT_TRUE(converted);
    }
    // Strict mode refuses them at the unit.
    const char16_t lone[] = {u'a', 0xDC00};
    uint8_t bytes[8];
    const char16_t* from = lone;
    uint8_t* to = bytes;
    EXPECT_EQ(ConvertUTF16toUTF8(&from, lone + 2, &to, bytes + 8, false), ConversionResult::SourceIllegal);
    EXPECT_EQ(from, lone + 1);
}

TEST(UnicodeConversion, NeverFailingFormsReplaceWhatTheDecoderRefuses)
{
    const std::string text = "a\xFF" "b\xED\xA0\x80" "c\xE2\x82";
    std::vector<char16_t> units(text.size());
    const int count = ConvertUTF8ToUTF16(text.data(), static_cast<int>(text.size()), units.data());
    units.resize(static_cast<size_t>(count));
    EXPECT_EQ(units, (std::vector<char16_t>{u'a', 0xFFFD, u'b', 0xFFFD, 0xFFFD, 0xFFFD, u'c', 0xFFFD, 0xFFFD}));

    const char16_t wide[] = {u'x', 0xD800};
    char bytes[8];
    int written = -1;
    EXPECT_EQ(ConvertUTF16ToUTF8(wide, 2, bytes, &written), 4);
    EXPECT_EQ(written, 4);
}
