#include "Kits/NetKit/BitStream.h"

void BitStream::SetData(const uint8_t* data, size_t length)
{
    Reset();
    if (length == 0)
        return;
    Reserve(static_cast<uint32_t>(length * 8));
    std::memcpy(m_Bytes.data(), data, length);
    m_BitsUsed = static_cast<uint32_t>(length * 8);
}

void BitStream::SetBits(const uint8_t* data, uint32_t bitCount)
{
    Reset();
    WriteBits(data, bitCount, false);
}

void BitStream::Reserve(uint32_t extraBits)
{
    const size_t bytesNeeded = (static_cast<size_t>(m_BitsUsed) + extraBits + 7) >> 3;
    if (bytesNeeded > m_Bytes.size())
        m_Bytes.resize(bytesNeeded < 2 * m_Bytes.size() ? 2 * m_Bytes.size() : bytesNeeded);
}

void BitStream::WriteSmall(uint32_t value, uint32_t count)
{
    const uint32_t byte = m_BitsUsed >> 3;
    const uint32_t shift = m_BitsUsed & 7;
    // The bits at the top of one byte, then split over this byte's free low bits and the next.
    const uint32_t top = (value << (8 - count)) & 0xFF;
    // A byte is cleared when writing first touches it: a reset stream keeps its old bytes.
    if (shift == 0)
        m_Bytes[byte] = 0;
    m_Bytes[byte] |= static_cast<uint8_t>(top >> shift);
    if (shift + count > 8)
        m_Bytes[byte + 1] = static_cast<uint8_t>(top << (8 - shift));
    m_BitsUsed += count;
}

uint32_t BitStream::ReadSmall(uint32_t count)
{
    const uint32_t byte = m_ReadOffset >> 3;
    const uint32_t shift = m_ReadOffset & 7;
    uint32_t window = static_cast<uint32_t>(m_Bytes[byte]) << 8;
    if (shift + count > 8)
        window |= m_Bytes[byte + 1];
    m_ReadOffset += count;
    return ((window << shift) & 0xFFFF) >> (16 - count);
}

void BitStream::WriteBit(bool bit)
{
    Reserve(1);
    WriteSmall(bit ? 1u : 0u, 1);
}

void BitStream::WriteValueBits(uint64_t value, uint32_t count)
{
    Reserve(count);
    while (count >= 8)
    {
        count -= 8;
        WriteSmall(static_cast<uint32_t>(value >> count) & 0xFF, 8);
    }
    if (count > 0)
        WriteSmall(static_cast<uint32_t>(value) & ((1u << count) - 1), count);
}

void BitStream::WriteBits(const uint8_t* input, uint32_t bitCount, bool rightAligned)
{
    Reserve(bitCount);
    const uint32_t wholeBytes = bitCount >> 3;
    if ((m_BitsUsed & 7) == 0 && wholeBytes > 0)
    {
        std::memcpy(m_Bytes.data() + (m_BitsUsed >> 3), input, wholeBytes);
        m_BitsUsed += wholeBytes * 8;
    }
    else
        for (uint32_t i = 0; i < wholeBytes; ++i)
            WriteSmall(input[i], 8);
    const uint32_t rest = bitCount & 7;
    if (rest > 0)
    {
        const uint32_t last = input[wholeBytes];
        WriteSmall(rightAligned ? last & ((1u << rest) - 1) : last >> (8 - rest), rest);
    }
}

void BitStream::WriteBytes(const void* input, size_t count)
{
    WriteBits(static_cast<const uint8_t*>(input), static_cast<uint32_t>(count * 8));
}

bool BitStream::ReadBit(bool& bit)
{
    if (GetNumberOfUnreadBits() < 1)
        return false;
    bit = ReadSmall(1) != 0;
    return true;
}

bool BitStream::ReadValueBits(uint64_t& value, uint32_t count)
{
    if (count > 64 || GetNumberOfUnreadBits() < count)
        return false;
    uint64_t result = 0;
    // Whole bytes at a byte boundary (most numbers of most messages) need no shifting.
    if ((m_ReadOffset & 7) == 0 && (count & 7) == 0)
    {
        const uint8_t* bytes = m_Bytes.data() + (m_ReadOffset >> 3);
        for (uint32_t i = 0; i < count / 8; ++i)
            result = (result << 8) | bytes[i];
        m_ReadOffset += count;
        value = result;
        return true;
    }
    while (count >= 8)
    {
        result = (result << 8) | ReadSmall(8);
        count -= 8;
    }
    if (count > 0)
        result = (result << count) | ReadSmall(count);
    value = result;
    return true;
}

bool BitStream::ReadBits(uint8_t* output, uint32_t bitCount, bool rightAligned)
{
    if (GetNumberOfUnreadBits() < bitCount)
        return false;
    const uint32_t wholeBytes = bitCount >> 3;
    if ((m_ReadOffset & 7) == 0 && wholeBytes > 0)
    {
        std::memcpy(output, m_Bytes.data() + (m_ReadOffset >> 3), wholeBytes);
        m_ReadOffset += wholeBytes * 8;
    }
    else
        for (uint32_t i = 0; i < wholeBytes; ++i)
            output[i] = static_cast<uint8_t>(ReadSmall(8));
    const uint32_t rest = bitCount & 7;
    if (rest > 0)
    {
        const uint32_t bits = ReadSmall(rest);
        output[wholeBytes] = static_cast<uint8_t>(rightAligned ? bits : bits << (8 - rest));
    }
    return true;
}

bool BitStream::ReadBytes(void* output, size_t count)
{
    if (count > GetNumberOfUnreadBits() / 8)
        return false;
    return ReadBits(static_cast<uint8_t*>(output), static_cast<uint32_t>(count * 8));
}

bool BitStream::IgnoreBits(uint32_t count)
{
    if (GetNumberOfUnreadBits() < count)
        return false;
    m_ReadOffset += count;
    return true;
}
