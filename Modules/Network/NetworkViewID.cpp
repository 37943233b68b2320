#include "Modules/Network/NetworkViewID.h"

#include "Kits/NetKit/BitStream.h"
#include "Runtime/Foundation/Log/FormatString.h"

namespace
{
// An n-bit field of the kit's stream: the value's lowest byte first.
void WriteField(BitStream& stream, uint32_t value, uint32_t bits)
{
    const uint8_t bytes[4] = {static_cast<uint8_t>(value), static_cast<uint8_t>(value >> 8),
                              static_cast<uint8_t>(value >> 16), static_cast<uint8_t>(value >> 24)};
    stream.WriteBits(bytes, bits);
}

uint32_t ReadField(BitStream& stream, uint32_t bits)
{
    uint8_t bytes[4] = {};
    stream.ReadBits(bytes, bits);
    return bytes[0] | (bytes[1] << 8) | (bytes[2] << 16) | (static_cast<uint32_t>(bytes[3]) << 24);
}

void WriteLeading(BitStream& stream, bool first, bool second)
{
    stream.WriteBit(first);
    stream.WriteBit(second);
}
} // namespace

bool NetworkViewID::Write(BitStream& stream) const
{
    if (m_Type == kScene)
    {
        if (m_ID <= 1023 && levelPrefix <= 15)
        {
            WriteLeading(stream, false, false);
            WriteField(stream, levelPrefix, 4);
            WriteField(stream, m_ID, 10);
            return true;
        }
        if (m_ID > kMaxSceneID || levelPrefix > kMaxLevelPrefix)
            return false;
        WriteLeading(stream, true, false);
        stream.WriteBit(false);
        WriteField(stream, levelPrefix, 15);
        WriteField(stream, m_ID, 14);
        return true;
    }
    if (m_ID <= 16383)
    {
        WriteLeading(stream, false, true);
        WriteField(stream, m_ID, 14);
        return true;
    }
    if (m_ID > kMaxAllocatedID)
        return false;
    WriteLeading(stream, true, false);
    stream.WriteBit(true);
    WriteField(stream, m_ID, 29);
    return true;
}

bool NetworkViewID::Read(BitStream& stream)
{
    *this = NetworkViewID();
    if (stream.GetNumberOfUnreadBits() < 16)
        return false;
    bool first = false;
    bool second = false;
    stream.ReadBit(first);
    stream.ReadBit(second);
    if (!first)
    {
        if (!second)
        {
            m_Type = kScene;
            levelPrefix = ReadField(stream, 4);
            m_ID = ReadField(stream, 10);
        }
        else
            m_ID = ReadField(stream, 14);
        return true;
    }
    // The reserved form is checked against the room its wider layout would take.
    if (stream.GetNumberOfUnreadBits() < (second ? 62u : 30u))
        return false;
    bool third = false;
    stream.ReadBit(third);
    if (second)
    {
        m_Type = third ? kAllocated : kScene;
        return true;
    }
    if (third)
        m_ID = ReadField(stream, 29);
    else
    {
        m_Type = kScene;
        levelPrefix = ReadField(stream, 15);
        m_ID = ReadField(stream, 14);
    }
    return true;
}

std::string NetworkViewID::ToString() const
{
    return m_Type == kScene ? FormatString("SceneID: %u Level Prefix: %u", m_ID, levelPrefix)
                            : FormatString("AllocatedID: %u", m_ID);
}
