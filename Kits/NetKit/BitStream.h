#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <type_traits>
#include <vector>

// A growable buffer of bits, written and read from each byte's top bit down. An n-bit field
// (WriteBits) goes lowest byte first: every whole byte as 8 bits, then the last byte's n mod 8
// low bits, so the 10-bit value 0x2A5 is 10100101 then 10. Whole numbers and floats go
// big-endian. The buffer only grows: a stream kept and reset allocates nothing once it is big
// enough. Reads past the end fail and leave the value alone.
class BitStream
{
public:
    BitStream() = default;
    // A copy of the bytes, read from the start.
    BitStream(const uint8_t* data, size_t length) { SetData(data, length); }

    // Empty, both positions at 0; the buffer is kept.
    void Reset()
    {
        m_BitsUsed = 0;
        m_ReadOffset = 0;
    }
    void ResetReadPointer() { m_ReadOffset = 0; }
    // Replaces the contents with a copy of the bytes, read from the start.
    void SetData(const uint8_t* data, size_t length);
    // The first bitCount bits of the bytes (whole bytes copied, the last one's top bits kept).
    void SetBits(const uint8_t* data, uint32_t bitCount);

    void WriteBit(bool bit);
    void Write0() { WriteBit(false); }
    void Write1() { WriteBit(true); }
    // The low `bitCount` bits of the bytes at input as described above; with rightAligned false
    // the last byte gives its top bits instead.
    void WriteBits(const uint8_t* input, uint32_t bitCount, bool rightAligned = true);
    void WriteBytes(const void* input, size_t count);
    // The low `count` bits of value (count at most 64), most significant first.
    void WriteValueBits(uint64_t value, uint32_t count);

    template <class T>
    void Write(T value)
    {
        static_assert(!std::is_same_v<T, bool>, "bits go through WriteBit");
        static_assert(std::is_arithmetic_v<T>);
        WriteValueBits(ToBits(value), sizeof(T) * 8);
    }

    bool ReadBit(bool& bit);
    bool ReadBits(uint8_t* output, uint32_t bitCount, bool rightAligned = true);
    bool ReadBytes(void* output, size_t count);
    bool ReadValueBits(uint64_t& value, uint32_t count);

    template <class T>
    bool Read(T& value)
    {
        static_assert(!std::is_same_v<T, bool>, "bits go through ReadBit");
        static_assert(std::is_arithmetic_v<T>);
        uint64_t bits = 0;
        if (!ReadValueBits(bits, sizeof(T) * 8))
            return false;
        value = FromBits<T>(bits);
        return true;
    }

    bool IgnoreBits(uint32_t count);
    bool IgnoreBytes(uint32_t count) { return IgnoreBits(count * 8); }
    void AlignWriteToByteBoundary() { m_BitsUsed = (m_BitsUsed + 7) & ~7u; }
    void AlignReadToByteBoundary() { m_ReadOffset = (m_ReadOffset + 7) & ~7u; }

    uint32_t GetNumberOfBitsUsed() const { return m_BitsUsed; }
    uint32_t GetNumberOfBytesUsed() const { return (m_BitsUsed + 7) >> 3; }
    uint32_t GetReadOffset() const { return m_ReadOffset; }
    void SetReadOffset(uint32_t offset) { m_ReadOffset = offset <= m_BitsUsed ? offset : m_BitsUsed; }
    uint32_t GetNumberOfUnreadBits() const { return m_BitsUsed - m_ReadOffset; }
    const uint8_t* GetData() const { return m_Bytes.data(); }

private:
    template <class T>
    static uint64_t ToBits(T value)
    {
        using Unsigned = std::conditional_t<sizeof(T) == 1, uint8_t,
                                            std::conditional_t<sizeof(T) == 2, uint16_t,
                                                               std::conditional_t<sizeof(T) == 4, uint32_t, uint64_t>>>;
        Unsigned bits;
        std::memcpy(&bits, &value, sizeof(T));
        return bits;
    }
    template <class T>
    static T FromBits(uint64_t bits)
    {
        using Unsigned = std::conditional_t<sizeof(T) == 1, uint8_t,
                                            std::conditional_t<sizeof(T) == 2, uint16_t,
                                                               std::conditional_t<sizeof(T) == 4, uint32_t, uint64_t>>>;
        const Unsigned narrow = static_cast<Unsigned>(bits);
        T value;
        std::memcpy(&value, &narrow, sizeof(T));
        return value;
    }
    void Reserve(uint32_t extraBits);
    // At most 8 bits, the low `count` of value.
    void WriteSmall(uint32_t value, uint32_t count);
    uint32_t ReadSmall(uint32_t count);

    std::vector<uint8_t> m_Bytes;
    uint32_t m_BitsUsed = 0;
    uint32_t m_ReadOffset = 0;
};
