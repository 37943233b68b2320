#include "Runtime/Foundation/Utilities/MurmurHash2A.h"

namespace
{
constexpr uint32_t kMultiplier = 0x5bd1e995;
constexpr int kShift = 24;

constexpr void Mix(uint32_t& h, uint32_t k)
{
    k *= kMultiplier;
    k ^= k >> kShift;
    k *= kMultiplier;
    h *= kMultiplier;
    h ^= k;
}
} // namespace

uint32_t MurmurHash2A(const void* data, size_t length, uint32_t seed)
{
    const uint8_t* bytes = static_cast<const uint8_t*>(data);
    uint32_t h = seed;
    size_t remaining = length;
    while (remaining >= 4)
    {
        const uint32_t k = uint32_t(bytes[0]) | (uint32_t(bytes[1]) << 8) | (uint32_t(bytes[2]) << 16) |
                           (uint32_t(bytes[3]) << 24);
        Mix(h, k);
        bytes += 4;
        remaining -= 4;
    }
    uint32_t tail = 0;
    switch (remaining)
    {
    case 3:
        tail ^= uint32_t(bytes[2]) << 16;
        [[fallthrough]];
    case 2:
        tail ^= uint32_t(bytes[1]) << 8;
        [[fallthrough]];
    case 1:
        tail ^= bytes[0];
        break;
    default:
        break;
    }
    Mix(h, tail);
    Mix(h, static_cast<uint32_t>(length));
    h ^= h >> 13;
    h *= kMultiplier;
    h ^= h >> 15;
    return h;
}
