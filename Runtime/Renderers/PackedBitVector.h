#pragma once
// Bit streams of fixed-width quantised numbers, the building block of compressed meshes and
// compressed rotation curves. Items follow one another without gaps, each least significant
// bit first from the lowest free bit of the current byte. One serialized type name,
// "PackedBitVector", in three forms: floats, unsigned integers and unit quaternions.
//
// Unpacking checks the stored counts against the bytes held (IsConsistent) and writes nothing
// when they disagree, so damaged files cannot make it read past the data.

#include "Runtime/Foundation/Math/Quaternion.h"

#include <cstdint>
#include <vector>

// Float items: start + range * q / (2^bits - 1).
struct PackedFloatVector
{
    uint32_t m_NumItems = 0;
    float m_Range = 0.0f;
    float m_Start = 0.0f;
    std::vector<uint8_t> m_Data;
    uint8_t m_BitSize = 0;

    // Items are read from groups of itemsPerGroup floats, groupStride bytes apart. With
    // adaptive, the bit size grows by ceil(log2(range)). A range above 0 keeps the bit size
    // within 1..32; a range of 0 stores 0 bits per item (the start carries the value).
    void PackFloats(const float* source, int itemsPerGroup, int groupStride, int groupCount, int bitSize,
                    bool adaptive);
    // groupCount -1 unpacks every whole group. False (nothing written) when the request or the
    // stored data do not hold together.
    bool UnpackFloats(float* destination, int itemsPerGroup, int groupStride, int firstItem = 0,
                      int groupCount = -1) const;
    bool IsConsistent() const;

    static const char* GetTypeString() { return "PackedBitVector"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(m_NumItems, "m_NumItems");
        transfer.Transfer(m_Range, "m_Range");
        transfer.Transfer(m_Start, "m_Start");
        transfer.Transfer(m_Data, "m_Data");
        transfer.Align();
        transfer.Transfer(m_BitSize, "m_BitSize");
        transfer.Align();
    }
};

// Unsigned integers of m_BitSize bits each, the size the largest value needs.
struct PackedIntVector
{
    uint32_t m_NumItems = 0;
    std::vector<uint8_t> m_Data;
    uint8_t m_BitSize = 0;

    void PackInts(const uint32_t* values, uint32_t count);
    void PackUInt16s(const uint16_t* values, uint32_t count);
    // m_NumItems values; false (nothing written) when the stored data do not hold together.
    bool UnpackInts(uint32_t* destination) const;
    bool UnpackUInt16s(uint16_t* destination) const;
    bool IsConsistent() const;

    static const char* GetTypeString() { return "PackedBitVector"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(m_NumItems, "m_NumItems");
        transfer.Transfer(m_Data, "m_Data");
        transfer.Align();
        transfer.Transfer(m_BitSize, "m_BitSize");
        transfer.Align();
    }
};

// Unit quaternions in 32 bits each: the index of the largest component and its sign in 3
// bits, the other three in 9 or 10 bits; the largest is rebuilt from the others.
struct PackedQuatVector
{
    static constexpr uint32_t kBitsPerItem = 32;

    uint32_t m_NumItems = 0;
    std::vector<uint8_t> m_Data;

    void PackQuaternions(const Quaternionf* values, uint32_t count);
    bool UnpackQuaternions(Quaternionf* destination) const;
    bool IsConsistent() const;

    static const char* GetTypeString() { return "PackedBitVector"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(m_NumItems, "m_NumItems");
        transfer.Transfer(m_Data, "m_Data");
        transfer.Align();
    }
};
