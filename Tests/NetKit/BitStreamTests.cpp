#include "Kits/NetKit/BitStream.h"
#include "Kits/NetKit/StringCompressor.h"
#include "Tests/NetKit/BitText.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace
{

struct FieldCase
{
    uint32_t value;
    uint32_t bits;
    const char* expected;
};

TEST(BitStream, FieldsGoLowestByteFirstAndTheLastByteGivesItsLowBits)
{
    const FieldCase cases[] = {
        {0x2A5, 10, "1010010110"},
        {0x155, 10, "0101010101"},
        {0x5, 4, "0101"},
        {0x3FFF, 14, "11111111" "111111"},
        {0x12345, 17, "01000101" "00100011" "1"},
        {0xAB, 8, "10101011"},
    };
    for (const FieldCase& field : cases)
    {
        BitStream stream;
        const uint8_t bytes[4] = {static_cast<uint8_t>(field.value), static_cast<uint8_t>(field.value >> 8),
                                  static_cast<uint8_t>(field.value >> 16), static_cast<uint8_t>(field.value >> 24)};
        stream.WriteBits(bytes, field.bits);
        EXPECT_EQ(BitsOf(stream), field.expected) << std::hex << field.value;
        uint8_t back[4] = {};
        ASSERT_TRUE(stream.ReadBits(back, field.bits));
        EXPECT_EQ(back[0] | back[1] << 8 | back[2] << 16 | back[3] << 24, static_cast<int>(field.value));
    }
}

TEST(BitStream, NumbersAreBigEndianAfterAnyBitOffset)
{
    BitStream stream;
    stream.Write1();
    stream.Write(static_cast<uint16_t>(0x0102));
    stream.Write(static_cast<int32_t>(-2));
    stream.Write(static_cast<uint64_t>(0x0102030405060708ull));
    stream.Write(1.5f);
    EXPECT_EQ(BitsOf(stream).substr(0, 17), "1" "00000001" "00000010");
    EXPECT_EQ(stream.GetNumberOfBitsUsed(), 1u + 16 + 32 + 64 + 32);

    bool bit = false;
    uint16_t small = 0;
    int32_t negative = 0;
    uint64_t large = 0;
    float real = 0.0f;
    ASSERT_TRUE(stream.ReadBit(bit) && stream.Read(small) && stream.Read(negative) && stream.Read(large) &&
                stream.Read(real));
    EXPECT_TRUE(bit);
    EXPECT_EQ(small, 0x0102);
    EXPECT_EQ(negative, -2);
    EXPECT_EQ(large, 0x0102030405060708ull);
    EXPECT_EQ(real, 1.5f);
    // Nothing is left: a read fails and keeps the value.
    EXPECT_FALSE(stream.Read(small));
    EXPECT_EQ(small, 0x0102);
    EXPECT_FALSE(stream.ReadBit(bit));
}

// Random mixes of fields at every offset against a plain writer of one bit at a time.
TEST(BitStream, MixedFieldsMatchAPlainBitByBitWriter)
{
    std::mt19937 random(7);
    for (int round = 0; round < 200; ++round)
    {
        BitStream stream;
        std::string plain;
        std::vector<std::pair<std::vector<uint8_t>, uint32_t>> fields;
        for (int field = 0; field < 6; ++field)
        {
            const uint32_t bits = random() % 40;
            std::vector<uint8_t> bytes((bits + 7) / 8 + 1);
            for (uint8_t& byte : bytes)
                byte = static_cast<uint8_t>(random());
            stream.WriteBits(bytes.data(), bits);
            for (uint32_t i = 0; i < bits / 8; ++i)
                for (int b = 7; b >= 0; --b)
                    plain += (bytes[i] >> b) & 1 ? '1' : '0';
            for (int b = static_cast<int>(bits % 8) - 1; b >= 0; --b)
                plain += (bytes[bits / 8] >> b) & 1 ? '1' : '0';
            fields.push_back({bytes, bits});
        }
        ASSERT_EQ(BitsOf(stream), plain);
        for (const auto& [bytes, bits] : fields)
        {
            std::vector<uint8_t> back(bytes.size());
            ASSERT_TRUE(stream.ReadBits(back.data(), bits));
            for (uint32_t i = 0; i < bits / 8; ++i)
                EXPECT_EQ(back[i], bytes[i]);
            if (bits % 8)
            {
                EXPECT_EQ(back[bits / 8], bytes[bits / 8] & ((1 << bits % 8) - 1));
            }
        }
    }
}

TEST(BitStream, AResetStreamWritesOverItsOldBytes)
{
    BitStream stream;
    stream.Write(static_cast<uint32_t>(0xFFFFFFFFu));
    stream.Reset();
    stream.Write0();
    stream.WriteBits(reinterpret_cast<const uint8_t*>("\x01"), 2);
    EXPECT_EQ(BitsOf(stream), "001");
    EXPECT_EQ(stream.GetData()[0], 0x20);
}

TEST(StringCompressor, TextRoundTripsAndIsCutToTheBuffer)
{
    BitStream stream;
    stream.Write1();
    StringCompressor::EncodeString("host list", 4096, stream);
    StringCompressor::EncodeString("a longer name", 4096, stream);
    bool bit = false;
    ASSERT_TRUE(stream.ReadBit(bit));
    char text[4096];
    ASSERT_TRUE(StringCompressor::DecodeString(text, sizeof(text), stream));
    EXPECT_STREQ(text, "host list");
    char small[5];
    ASSERT_TRUE(StringCompressor::DecodeString(small, sizeof(small), stream));
    EXPECT_STREQ(small, "a lo");
    EXPECT_EQ(stream.GetNumberOfUnreadBits(), 0u);
    // A count that runs past the stream reads nothing.
    BitStream broken;
    broken.Write(static_cast<uint16_t>(50));
    broken.WriteBytes("abc", 3);
    EXPECT_FALSE(StringCompressor::DecodeString(text, sizeof(text), broken));
    EXPECT_STREQ(text, "");
    EXPECT_EQ(broken.GetReadOffset(), 0u);
}
} // namespace
