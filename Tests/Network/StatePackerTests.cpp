// The state packer: what a value costs on the wire in each mode, when a value counts as
// changed, and what a reader short of bits keeps.
#include "Modules/Network/StatePacker.h"
#include "Tools/Fixtures/PackedValueSample.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <limits>
#include <vector>

namespace
{
// One float written in delta mode against a previous record of `previous`: the bits it took.
uint32_t DeltaFloatBits(float previous, float value, float tolerance)
{
    std::vector<uint8_t> old;
    {
        BitStream stream;
        StatePacker first(stream, old, nullptr, 0, false);
        first.SerializeFloat(previous, 0.0f);
    }
    BitStream stream;
    std::vector<uint8_t> next;
    StatePacker packer(stream, next, old.data(), old.size(), false);
    packer.SerializeFloat(value, tolerance);
    EXPECT_EQ(packer.HasChanged(), stream.GetNumberOfBitsUsed() == 33);
    return stream.GetNumberOfBitsUsed();
}

struct FloatCase
{
    float previous;
    float value;
    uint32_t bits;
};

TEST(StatePacker, AFloatGoesOutWhenItMovesByItsTolerance)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const FloatCase cases[] = {
        {0.0f, 0.25f, 33},   // by exactly the tolerance
        {0.0f, 0.125f, 1},   // by less
        {1.0f, 0.75f, 33},   // downwards
        {0.0f, nan, 33},     // a difference that is not a number
        {nan, 0.0f, 33},
        {0.0f, 0.0f, 1},
    };
    for (const FloatCase& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.previous << " -> " << c.value);
        EXPECT_EQ(DeltaFloatBits(c.previous, c.value, 0.25f), c.bits);
    }
}

TEST(StatePacker, SmallDriftsAddUpAgainstTheLastValueSent)
{
    const float tolerance = 1e-3f;
    std::vector<uint8_t> sent;
    std::vector<bool> changed;
    for (int message = 1; message <= 3; ++message)
    {
        float value = 0.4f * tolerance * static_cast<float>(message);
        BitStream stream;
        std::vector<uint8_t> next;
        StatePacker packer(stream, next, sent.data(), sent.size(), false);
        packer.SerializeFloat(value, tolerance);
        changed.push_back(packer.HasChanged());
        sent = next;
    }
    EXPECT_EQ(changed, (std::vector<bool>{false, false, true}));
}

TEST(StatePacker, EachValueRoundTripsInBothModes)
{
    for (const bool delta : {false, true})
    {
        SCOPED_TRACE(delta ? "delta" : "plain");
        PackedValueSample sent;
        sent.number = 2.5f;
        sent.whole = -7;
        sent.byte = 200;
        sent.flag = true;
        sent.viewID = NetworkViewID::Allocated(40000);
        std::memcpy(sent.text, "hello", 6);
        sent.vector = Vector3f(1.0f, 2.0f, 3.0f);
        sent.rotation = Quaternionf(0.0f, 0.0f, 0.6f, 0.8f);
        BitStream stream;
        std::vector<uint8_t> written;
        {
            StatePacker writer = delta ? StatePacker(stream, written, nullptr, 0, false) : StatePacker(stream, false);
            sent.Serialize(writer);
            EXPECT_TRUE(writer.HasChanged());
        }
        PackedValueSample got;
        std::vector<uint8_t> read;
        StatePacker reader = delta ? StatePacker(stream, read, nullptr, 0, true) : StatePacker(stream, true);
        got.Serialize(reader);
        EXPECT_TRUE(reader.IsOk());
        EXPECT_EQ(got.number, sent.number);
        EXPECT_EQ(got.whole, sent.whole);
        EXPECT_EQ(got.byte, sent.byte);
        EXPECT_EQ(got.flag, sent.flag);
        EXPECT_EQ(got.viewID, sent.viewID);
        EXPECT_EQ(std::string(reinterpret_cast<char*>(got.text)), "hello");
        EXPECT_EQ(got.vector.z, 3.0f);
        EXPECT_EQ(got.rotation.w, 0.8f);
        // Both sides recorded the same state, the reference of the next message.
        EXPECT_EQ(read, written);
        // float, int, byte, bool, view ID, block (length and bytes), 7 floats.
        if (delta)
        {
            EXPECT_EQ(written.size(), 4u + 4 + 1 + 1 + 12 + 4 + 6 + 7 * 4);
        }
    }
}

TEST(StatePacker, AgainstAnEmptyPreviousStateZeroesCostOneBit)
{
    float f = 1e-6f;
    int32_t i = 0;
    NetworkViewID id;
    bool flag = false;
    BitStream stream;
    std::vector<uint8_t> next;
    StatePacker packer(stream, next, nullptr, 0, false);
    packer.SerializeFloat(f, 1e-5f);
    packer.SerializeInt(i);
    packer.SerializeViewID(id);
    packer.SerializeBool(flag);
    EXPECT_EQ(stream.GetNumberOfBitsUsed(), 4u);
    EXPECT_FALSE(packer.HasChanged());

    // A bool costs one bit in plain mode too.
    BitStream plain;
    StatePacker plainPacker(plain, false);
    plainPacker.SerializeBool(flag);
    EXPECT_EQ(plain.GetNumberOfBitsUsed(), 1u);
}

TEST(StatePacker, AViewIDTheCompactFormCannotCarryWritesNothing)
{
    NetworkViewID id = NetworkViewID::Allocated(1u << 29);
    BitStream stream;
    StatePacker packer(stream, false);
    packer.SerializeViewID(id);
    EXPECT_EQ(stream.GetNumberOfBitsUsed(), 0u);
    EXPECT_FALSE(packer.HasChanged());
    // In delta mode it is not sent: the peer keeps the previous ID.
    BitStream delta;
    std::vector<uint8_t> next;
    StatePacker deltaPacker(delta, next, nullptr, 0, false);
    deltaPacker.SerializeViewID(id);
    EXPECT_EQ(delta.GetNumberOfBitsUsed(), 1u);
    EXPECT_FALSE(deltaPacker.HasChanged());
}

TEST(StatePacker, AReaderShortOfBitsKeepsThePreviousValues)
{
    // The previous state: 5.0 and 9.
    std::vector<uint8_t> previous;
    {
        BitStream stream;
        float f = 5.0f;
        int32_t i = 9;
        StatePacker first(stream, previous, nullptr, 0, false);
        first.SerializeFloat(f, 0.0f);
        first.SerializeInt(i);
    }
    // A message whose float changed, cut after its changed bit and half the value.
    BitStream message;
    message.Write1();
    message.WriteValueBits(0x4000, 16);
    float f = -1.0f;
    int32_t i = -1;
    std::vector<uint8_t> next;
    StatePacker reader(message, next, previous.data(), previous.size(), true);
    reader.SerializeFloat(f, 0.0f);
    reader.SerializeInt(i);
    EXPECT_FALSE(reader.IsOk());
    EXPECT_EQ(f, 5.0f);
    EXPECT_EQ(i, 9);

    // In plain mode too the caller's values stand.
    BitStream empty;
    StatePacker plain(empty, true);
    bool flag = true;
    plain.SerializeBool(flag);
    plain.SerializeInt(i);
    EXPECT_FALSE(plain.IsOk());
    EXPECT_TRUE(flag);
    EXPECT_EQ(i, 9);
}

TEST(StatePacker, ATextBlockIsSentWhenItsTextDiffers)
{
    std::vector<uint8_t> previous;
    uint8_t text[4] = {'a', 'b', 0, 'x'};
    {
        BitStream stream;
        StatePacker first(stream, previous, nullptr, 0, false);
        first.SerializeBytes(text, 4);
    }
    // Only the bytes past the terminator differ: the same text.
    text[3] = 'y';
    BitStream same;
    std::vector<uint8_t> next;
    StatePacker packer(same, next, previous.data(), previous.size(), false);
    packer.SerializeBytes(text, 4);
    EXPECT_EQ(same.GetNumberOfBitsUsed(), 1u);
    text[1] = 'c';
    BitStream changed;
    StatePacker again(changed, next, previous.data(), previous.size(), false);
    again.SerializeBytes(text, 4);
    EXPECT_EQ(changed.GetNumberOfBitsUsed(), 33u);
}
} // namespace
