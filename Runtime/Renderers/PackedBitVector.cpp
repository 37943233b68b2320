#include "Runtime/Renderers/PackedBitVector.h"

#include "Runtime/Foundation/Math/MathUtility.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace
{
constexpr int kMaxBitSize = 32;

uint64_t BitCountOf(uint32_t items, uint32_t bits)
{
    return uint64_t(items) * bits;
}

size_t BytesFor(uint64_t bitCount)
{
    return static_cast<size_t>((bitCount + 7) / 8);
}

uint64_t MaxQuantum(int bits)
{
    return (uint64_t(1) << bits) - 1;
}

// Appends values of up to 32 bits into a zero-filled byte array.
class BitWriter
{
public:
    explicit BitWriter(std::vector<uint8_t>& bytes) : m_Bytes(bytes.data()), m_Size(bytes.size()) {}

    void Write(uint64_t value, int bits)
    {
        value &= MaxQuantum(bits);
        size_t byte = static_cast<size_t>(m_Bit >> 3);
        int shift = static_cast<int>(m_Bit & 7);
        m_Bit += static_cast<uint64_t>(bits);
        value <<= shift;
        for (int written = -shift; written < bits; written += 8, value >>= 8)
            if (byte < m_Size)
                m_Bytes[byte++] |= static_cast<uint8_t>(value);
    }

private:
    uint8_t* m_Bytes;
    size_t m_Size;
    uint64_t m_Bit = 0;
};

// Reads values of up to 32 bits; the caller has checked that every read lies inside the bytes.
class BitReader
{
public:
    BitReader(const std::vector<uint8_t>& bytes, uint64_t firstBit) : m_Bytes(bytes.data()), m_Size(bytes.size()), m_Bit(firstBit) {}

    uint32_t Read(int bits)
    {
        const size_t byte = static_cast<size_t>(m_Bit >> 3);
        const int shift = static_cast<int>(m_Bit & 7);
        m_Bit += static_cast<uint64_t>(bits);
        uint64_t word = 0;
        if (byte + 8 <= m_Size)
            std::memcpy(&word, m_Bytes + byte, sizeof(word));
        else
            for (size_t i = byte; i < m_Size; ++i)
                word |= uint64_t(m_Bytes[i]) << (8 * (i - byte));
        return static_cast<uint32_t>((word >> shift) & MaxQuantum(bits));
    }

private:
    const uint8_t* m_Bytes;
    size_t m_Size;
    uint64_t m_Bit;
};

int BitsNeededFor(uint32_t largest)
{
    int bits = 0;
    while (bits < 32 && (largest >> bits) != 0)
        ++bits;
    return bits;
}

template <class Item>
float UnpackItem(const uint8_t* source, size_t i, float start, float divisor)
{
    Item q;
    std::memcpy(&q, source + i * sizeof(Item), sizeof(Item));
    return start + static_cast<float>(q) / divisor;
}

template <class Item>
void UnpackWholeBytes(const uint8_t* source, size_t count, float start, float divisor, float* destination)
{
    size_t i = 0;
#if defined(__SSE2__)
    // Eight 16-bit items at a time, with the same division as the scalar form.
    if constexpr (sizeof(Item) == 2)
    {
        const __m128i zero = _mm_setzero_si128();
        const __m128 starts = _mm_set1_ps(start);
        const __m128 divisors = _mm_set1_ps(divisor);
        for (; i + 8 <= count; i += 8)
        {
            const __m128i items = _mm_loadu_si128(reinterpret_cast<const __m128i*>(source + 2 * i));
            const __m128 low = _mm_cvtepi32_ps(_mm_unpacklo_epi16(items, zero));
            const __m128 high = _mm_cvtepi32_ps(_mm_unpackhi_epi16(items, zero));
            _mm_storeu_ps(destination + i, _mm_add_ps(starts, _mm_div_ps(low, divisors)));
            _mm_storeu_ps(destination + i + 4, _mm_add_ps(starts, _mm_div_ps(high, divisors)));
        }
    }
#endif
    for (; i < count; ++i)
        destination[i] = UnpackItem<Item>(source, i, start, divisor);
}

// Into [0, 1] with NaN at 0: a NaN item (a damaged value being saved) must not reach the
// conversion to an integer quantum, which is undefined for it.
float ClampToUnit(float x)
{
    return x > 0.0f ? std::min(x, 1.0f) : 0.0f;
}

const float& FloatAt(const float* base, int group, int groupStride, int item)
{
    return *reinterpret_cast<const float*>(reinterpret_cast<const uint8_t*>(base) + size_t(group) * groupStride +
                                           size_t(item) * sizeof(float));
}
} // namespace

// Floats -----------------------------------------------------------------------------------------

void PackedFloatVector::PackFloats(const float* source, int itemsPerGroup, int groupStride, int groupCount,
                                   int bitSize, bool adaptive)
{
    itemsPerGroup = std::max(itemsPerGroup, 0);
    groupCount = std::max(groupCount, 0);
    float minimum = kInfinity, maximum = -kInfinity;
    for (int g = 0; g < groupCount; ++g)
        for (int i = 0; i < itemsPerGroup; ++i)
        {
            const float value = FloatAt(source, g, groupStride, i);
            minimum = std::min(minimum, value);
            maximum = std::max(maximum, value);
        }
    m_NumItems = static_cast<uint32_t>(itemsPerGroup) * static_cast<uint32_t>(groupCount);
    if (m_NumItems == 0)
        minimum = maximum = 0.0f;
    m_Range = maximum - minimum;
    m_Start = minimum;
    int bits = bitSize;
    if (adaptive && m_Range > 0.0f)
        bits += static_cast<int>(std::ceil(std::log2(m_Range)));
    // A range of 0 (or one that is not a finite positive number) carries no information beyond
    // the start; other sizes stay where the 64-bit quantisation below is exact.
    if (!(m_Range > 0.0f) || !std::isfinite(m_Range))
        bits = 0;
    else
        bits = std::clamp(bits, 1, kMaxBitSize);
    m_BitSize = static_cast<uint8_t>(bits);
    m_Data.assign(BytesFor(BitCountOf(m_NumItems, static_cast<uint32_t>(bits))), 0);
    if (bits == 0)
        return;
    const float scale = 1.0f / m_Range;
    const double maxQuantum = static_cast<double>(MaxQuantum(bits));
    BitWriter writer(m_Data);
    for (int g = 0; g < groupCount; ++g)
        for (int i = 0; i < itemsPerGroup; ++i)
        {
            const float x = ClampToUnit((FloatAt(source, g, groupStride, i) - m_Start) * scale);
            const auto q = static_cast<uint64_t>(maxQuantum * static_cast<double>(x));
            writer.Write(std::min<uint64_t>(q, MaxQuantum(bits)), bits);
        }
}

bool PackedFloatVector::IsConsistent() const
{
    return m_BitSize <= kMaxBitSize && BytesFor(BitCountOf(m_NumItems, m_BitSize)) <= m_Data.size();
}

bool PackedFloatVector::UnpackFloats(float* destination, int itemsPerGroup, int groupStride, int firstItem,
                                     int groupCount) const
{
    if (!IsConsistent() || itemsPerGroup <= 0 || firstItem < 0)
        return false;
    if (groupCount < 0)
        groupCount = static_cast<int>(m_NumItems / static_cast<uint32_t>(itemsPerGroup));
    if (uint64_t(firstItem) + uint64_t(groupCount) * uint64_t(itemsPerGroup) > m_NumItems)
        return false;
    const int bits = m_BitSize;
    auto* out = reinterpret_cast<uint8_t*>(destination);
    if (bits == 0)
    {
        for (int g = 0; g < groupCount; ++g, out += groupStride)
            for (int i = 0; i < itemsPerGroup; ++i)
                reinterpret_cast<float*>(out)[i] = m_Start;
        return true;
    }
    const float divisor = (1.0f / m_Range) * static_cast<float>(MaxQuantum(bits));
    // Whole bytes per item into packed groups: one pass the compiler can vectorise.
    const uint64_t firstBit = uint64_t(firstItem) * static_cast<uint64_t>(bits);
    if ((bits == 8 || bits == 16) && groupStride == itemsPerGroup * static_cast<int>(sizeof(float)))
    {
        const size_t count = size_t(groupCount) * size_t(itemsPerGroup);
        const uint8_t* source = m_Data.data() + firstBit / 8;
        if (bits == 16)
            UnpackWholeBytes<uint16_t>(source, count, m_Start, divisor, destination);
        else
            UnpackWholeBytes<uint8_t>(source, count, m_Start, divisor, destination);
        return true;
    }
    BitReader reader(m_Data, firstBit);
    for (int g = 0; g < groupCount; ++g, out += groupStride)
        for (int i = 0; i < itemsPerGroup; ++i)
            reinterpret_cast<float*>(out)[i] = m_Start + static_cast<float>(reader.Read(bits)) / divisor;
    return true;
}

// Integers ---------------------------------------------------------------------------------------

namespace
{
template <class T>
void PackUnsigned(PackedIntVector& vector, const T* values, uint32_t count)
{
    uint32_t largest = 0;
    for (uint32_t i = 0; i < count; ++i)
        largest = std::max<uint32_t>(largest, values[i]);
    const int bits = BitsNeededFor(largest);
    vector.m_NumItems = count;
    vector.m_BitSize = static_cast<uint8_t>(bits);
    vector.m_Data.assign(BytesFor(BitCountOf(count, static_cast<uint32_t>(bits))), 0);
    if (bits == 0)
        return;
    BitWriter writer(vector.m_Data);
    for (uint32_t i = 0; i < count; ++i)
        writer.Write(values[i], bits);
}

template <class T>
bool UnpackUnsigned(const PackedIntVector& vector, T* destination)
{
    if (!vector.IsConsistent())
        return false;
    const int bits = vector.m_BitSize;
    if (bits == 0)
    {
        std::fill(destination, destination + vector.m_NumItems, T(0));
        return true;
    }
    BitReader reader(vector.m_Data, 0);
    for (uint32_t i = 0; i < vector.m_NumItems; ++i)
        destination[i] = static_cast<T>(reader.Read(bits));
    return true;
}
} // namespace

void PackedIntVector::PackInts(const uint32_t* values, uint32_t count)
{
    PackUnsigned(*this, values, count);
}

void PackedIntVector::PackUInt16s(const uint16_t* values, uint32_t count)
{
    PackUnsigned(*this, values, count);
}

bool PackedIntVector::UnpackInts(uint32_t* destination) const
{
    return UnpackUnsigned(*this, destination);
}

bool PackedIntVector::UnpackUInt16s(uint16_t* destination) const
{
    return UnpackUnsigned(*this, destination);
}

bool PackedIntVector::IsConsistent() const
{
    return m_BitSize <= kMaxBitSize && BytesFor(BitCountOf(m_NumItems, m_BitSize)) <= m_Data.size();
}

// Quaternions ------------------------------------------------------------------------------------

namespace
{
constexpr int kQuaternionHeaderBits = 3;
constexpr uint32_t kQuaternionNegativeBit = 4;

// The component after the largest gets 9 bits, the other two 10: 3 + 9 + 10 + 10 = 32.
int ComponentBits(int component, int largest)
{
    return component == (largest + 1) % 4 ? 9 : 10;
}

int LargestComponent(const float c[4])
{
    const float x = std::fabs(c[0]), y = std::fabs(c[1]), z = std::fabs(c[2]), w = std::fabs(c[3]);
    if (w > x && w > y && w > z)
        return 3;
    if (z > x && z > y)
        return 2;
    if (y > x)
        return 1;
    return 0;
}
} // namespace

void PackedQuatVector::PackQuaternions(const Quaternionf* values, uint32_t count)
{
    m_NumItems = count;
    m_Data.assign(size_t(count) * (kBitsPerItem / 8), 0);
    BitWriter writer(m_Data);
    for (uint32_t q = 0; q < count; ++q)
    {
        const float c[4] = {values[q].x, values[q].y, values[q].z, values[q].w};
        const int largest = LargestComponent(c);
        writer.Write(uint32_t(largest) | (c[largest] < 0.0f ? kQuaternionNegativeBit : 0u), kQuaternionHeaderBits);
        for (int k = 0; k < 4; ++k)
        {
            if (k == largest)
                continue;
            const int bits = ComponentBits(k, largest);
            const float x = ClampToUnit((c[k] + 1.0f) * 0.5f);
            writer.Write(static_cast<uint64_t>(static_cast<float>(MaxQuantum(bits)) * x), bits);
        }
    }
}

bool PackedQuatVector::IsConsistent() const
{
    return uint64_t(m_NumItems) * (kBitsPerItem / 8) <= m_Data.size();
}

bool PackedQuatVector::UnpackQuaternions(Quaternionf* destination) const
{
    if (!IsConsistent())
        return false;
    BitReader reader(m_Data, 0);
    for (uint32_t q = 0; q < m_NumItems; ++q)
    {
        const uint32_t header = reader.Read(kQuaternionHeaderBits);
        const int largest = static_cast<int>(header & 3u);
        float c[4] = {};
        float sum = 0.0f;
        for (int k = 0; k < 4; ++k)
        {
            if (k == largest)
                continue;
            const int bits = ComponentBits(k, largest);
            c[k] = static_cast<float>(reader.Read(bits)) / (static_cast<float>(MaxQuantum(bits)) / 2.0f) - 1.0f;
            sum += c[k] * c[k];
        }
        // Quantisation can push the sum of the other squares just past 1.
        c[largest] = std::sqrt(std::max(0.0f, 1.0f - sum));
        if ((header & kQuaternionNegativeBit) != 0)
            c[largest] = -c[largest];
        destination[q] = Quaternionf(c[0], c[1], c[2], c[3]);
    }
    return true;
}
