#include "Runtime/Foundation/Utilities/MurmurHash2A.h"
#include "Runtime/Foundation/Utilities/VersionNumber.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

TEST(MurmurHash2A, MatchesTheReferenceValues)
{
    struct Case
    {
        std::string data;
        uint32_t seed;
        uint32_t hash;
    };
    // Values of the published algorithm, computed independently.
    const Case cases[] = {
        {"", 0, 0x0},
        {"", 1, 0xee23d1b5},
        {"a", 0, 0x0803888b},
        {"ab", 0, 0x618515af},
        {"abc", 0, 0x11589f67},
        {"abcd", 0, 0x5c193c47},
        {"abcde", 0x9747b28c, 0xac0d40a0},
        {"The quick brown fox jumps over the lazy dog", 0, 0x53e1b5e5},
        {std::string("\xff\xfe\x80\x00", 4), 0x12345678, 0xd90c3ec8},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MurmurHash2A(c.data.data(), c.data.size(), c.seed), c.hash) << c.data;

    // Blocks are read byte by byte, so an unaligned start gives the same hash.
    alignas(8) char buffer[16] = {};
    std::memcpy(buffer + 1, "abcde", 5);
    EXPECT_EQ(MurmurHash2A(buffer + 1, 5, 0x9747b28c), 0xac0d40a0u);
}

TEST(VersionNumber, PacksEachFieldIntoItsNibble)
{
    struct Case
    {
        const char* text;
        uint32_t packed;
    };
    const Case cases[] = {
        {"4.6.3f1", 0x04638001}, {"4.6.3p2", 0x0463A002}, {"5.0.0b12", 0x05006012}, {"4.6", 0x04608000},
        {"4", 0x04008000},       {"10.2.1a3", 0x10214003}, {"", 0},                  {"4.", 0x04008000},
        {"4.6.", 0x04608000},    {"4.6.3", 0x04638000},    {"4.6.3d", 0x04632000},   {"4.6.3r1234", 0x04638123},
        {"4.6.3F7x", 0x04638007}, {"4.6.3x5", 0x04630005}, {"99", 0x09000000},       {"4.6.3P9", 0x0463A009},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ParseVersionNumber(c.text), c.packed) << c.text;
}

TEST(VersionNumber, ReleaseTypesCompareInOrder)
{
    EXPECT_LT(ParseVersionNumber("4.6.3d1"), ParseVersionNumber("4.6.3a1"));
    EXPECT_LT(ParseVersionNumber("4.6.3a1"), ParseVersionNumber("4.6.3b1"));
    EXPECT_LT(ParseVersionNumber("4.6.3b1"), ParseVersionNumber("4.6.3f1"));
    EXPECT_LT(ParseVersionNumber("4.6.3f1"), ParseVersionNumber("4.6.3p1"));
    EXPECT_EQ(ParseVersionNumber("4.6.3f1"), ParseVersionNumber("4.6.3r1"));
    EXPECT_LT(ParseVersionNumber("4.6.3f1"), ParseVersionNumber("4.6.4a1"));
}
