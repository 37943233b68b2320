#include "Modules/Particles/CollisionPlaneCache.h"

#include <cmath>
#include <cstring>
#include <limits>

namespace
{
uint64_t ReadLittleEndian64(const unsigned char* bytes)
{
    uint64_t value = 0;
    for (int i = 7; i >= 0; --i)
        value = (value << 8) | bytes[i];
    return value;
}
} // namespace

uint64_t MurmurHash64A(const void* data, size_t length, uint64_t seed)
{
    constexpr uint64_t m = 0xC6A4A7935BD1E995ull;
    constexpr int r = 47;
    uint64_t h = seed ^ (length * m);
    const auto* bytes = static_cast<const unsigned char*>(data);
    const size_t blocks = length / 8;
    for (size_t i = 0; i < blocks; ++i)
    {
        uint64_t k = ReadLittleEndian64(bytes + i * 8);
        k *= m;
        k ^= k >> r;
        k *= m;
        h ^= k;
        h *= m;
    }
    const unsigned char* tail = bytes + blocks * 8;
    switch (length & 7)
    {
    case 7: h ^= static_cast<uint64_t>(tail[6]) << 48; [[fallthrough]];
    case 6: h ^= static_cast<uint64_t>(tail[5]) << 40; [[fallthrough]];
    case 5: h ^= static_cast<uint64_t>(tail[4]) << 32; [[fallthrough]];
    case 4: h ^= static_cast<uint64_t>(tail[3]) << 24; [[fallthrough]];
    case 3: h ^= static_cast<uint64_t>(tail[2]) << 16; [[fallthrough]];
    case 2: h ^= static_cast<uint64_t>(tail[1]) << 8; [[fallthrough]];
    case 1:
        h ^= static_cast<uint64_t>(tail[0]);
        h *= m;
        break;
    default: break;
    }
    h ^= h >> r;
    h *= m;
    h ^= h >> r;
    return h;
}

CollisionPlaneCache::CollisionPlaneCache()
{
    m_Map.set_empty_key(EmptyKey());
    m_Map.set_deleted_key(DeletedKey());
}

uint64_t CollisionPlaneCache::EmptyKey()
{
    constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
    return HashCell(CollisionCell{kMax, kMax, kMax});
}

uint64_t CollisionPlaneCache::DeletedKey()
{
    return HashCell(CollisionCell{0, 0, 0});
}

bool CollisionPlaneCache::Add(const Vector3f& start, const Vector3f& direction, const CollisionPlaneEntry& entry,
                              float voxelSize)
{
    const uint64_t key = ComputeKey(start, direction, voxelSize);
    // The map cannot hold its own reserved keys: inserting one would corrupt it.
    if (key == m_Map.empty_key() || key == m_Map.deleted_key())
        return false;
    m_Map[key] = entry;
    return true;
}
