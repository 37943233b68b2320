#pragma once

#include "Runtime/Foundation/Math/Vector3.h"
#include "Runtime/Foundation/Memory/LabelledStlAllocator.h"

#include <sparsehash/dense_hash_map>

#include <cmath>
#include <cstddef>
#include <limits>
#include <cstdint>
#include <functional>
#include <utility>

uint64_t MurmurHash64A(const void* data, size_t length, uint64_t seed);

// A plane found by a ray cast, with the collider that holds it: the plane in the system's
// simulation space.
struct CollisionPlaneEntry
{
    Vector3f normal;
    float distance = 0.0f;
    int32_t colliderInstanceID = 0;
    int32_t otherInstanceID = 0;
};

struct CollisionCell
{
    int32_t x;
    int32_t y;
    int32_t z;
};

// The last plane a ray found for each cell of world space and principal direction of motion, so
// that particles without a ray of their own this frame still collide.
class CollisionPlaneCache
{
public:
    static constexpr uint64_t kSeed = 0xDEADBEEF186726FEull;
    static constexpr float kDefaultVoxelSize = 0.5f;

    CollisionPlaneCache();

    // False when the key is one the map reserves: such a plane is not stored.
    bool Add(const Vector3f& start, const Vector3f& direction, const CollisionPlaneEntry& entry, float voxelSize);
    bool Find(const Vector3f& start, const Vector3f& direction, float voxelSize, CollisionPlaneEntry& entry) const;
    size_t size() const { return m_Map.size(); }

    // Cells are four times as tall as they are wide; a size that is not positive is the default.
    static CollisionCell ComputeCell(const Vector3f& point, float voxelSize);
    // +x 0, -x 1, +y 2, -y 3, +z 4, -z 5; the largest component wins, x before y before z.
    static int ComputeDirectionIndex(const Vector3f& direction);
    static uint64_t HashCell(const CollisionCell& cell);
    static uint64_t ComputeKey(const Vector3f& start, const Vector3f& direction, float voxelSize);
    static uint64_t EmptyKey();
    static uint64_t DeletedKey();

private:
    // The low bits carry the direction index; the high ones spread the cells.
    struct KeyHash
    {
        size_t operator()(uint64_t key) const { return static_cast<size_t>(key >> 32); }
    };
    using Map = google::dense_hash_map<uint64_t, CollisionPlaneEntry, KeyHash, std::equal_to<uint64_t>,
                                       LabelledHashTableAllocator<std::pair<const uint64_t, CollisionPlaneEntry>, kMemSTL>>;
    Map m_Map;
};

// Inline: a particle loop looks up every particle outside its ray window.
namespace collision_plane_cache_detail
{
inline int32_t SaturatingFloor(float quotient)
{
    // NaN compares false both ways and lands on 0.
    const float f = std::floor(quotient);
    if (f >= 2147483648.0f)
        return std::numeric_limits<int32_t>::max();
    if (f < -2147483648.0f)
        return std::numeric_limits<int32_t>::min();
    return f == f ? static_cast<int32_t>(f) : 0;
}
} // namespace collision_plane_cache_detail

inline CollisionCell CollisionPlaneCache::ComputeCell(const Vector3f& point, float voxelSize)
{
    const float s = voxelSize > 0.0f && std::isfinite(voxelSize) ? voxelSize : kDefaultVoxelSize;
    using collision_plane_cache_detail::SaturatingFloor;
    return CollisionCell{SaturatingFloor(point.x / s), SaturatingFloor(point.y / (4.0f * s)), SaturatingFloor(point.z / s)};
}

inline int CollisionPlaneCache::ComputeDirectionIndex(const Vector3f& direction)
{
    const float components[3] = {direction.x, direction.y, direction.z};
    int axis = 0;
    for (int i = 1; i < 3; ++i)
    {
        if (std::fabs(components[i]) > std::fabs(components[axis]))
            axis = i;
    }
    return 2 * axis + (components[axis] > 0.0f ? 0 : 1);
}

inline uint64_t CollisionPlaneCache::HashCell(const CollisionCell& cell)
{
    // The 64-bit hash of the three little-endian words, unrolled for their 12 bytes: one block
    // of x and y, then z as the tail.
    constexpr uint64_t m = 0xC6A4A7935BD1E995ull;
    constexpr int r = 47;
    uint64_t h = kSeed ^ (12u * m);
    uint64_t k = static_cast<uint64_t>(static_cast<uint32_t>(cell.x)) |
                 (static_cast<uint64_t>(static_cast<uint32_t>(cell.y)) << 32);
    k *= m;
    k ^= k >> r;
    k *= m;
    h ^= k;
    h *= m;
    h ^= static_cast<uint64_t>(static_cast<uint32_t>(cell.z));
    h *= m;
    h ^= h >> r;
    h *= m;
    h ^= h >> r;
    return h;
}

inline uint64_t CollisionPlaneCache::ComputeKey(const Vector3f& start, const Vector3f& direction, float voxelSize)
{
    return HashCell(ComputeCell(start, voxelSize)) ^ static_cast<uint64_t>(ComputeDirectionIndex(direction));
}

inline bool CollisionPlaneCache::Find(const Vector3f& start, const Vector3f& direction, float voxelSize,
                               CollisionPlaneEntry& entry) const
{
    const uint64_t key = ComputeKey(start, direction, voxelSize);
    if (key == m_Map.empty_key() || key == m_Map.deleted_key())
        return false;
    const auto found = m_Map.find(key);
    if (found == m_Map.end())
        return false;
    entry = found->second;
    return true;
}
