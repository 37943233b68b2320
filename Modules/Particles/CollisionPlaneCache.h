#pragma once

#include "Runtime/Foundation/Math/Vector3.h"
#include "Runtime/Foundation/Memory/LabelledStlAllocator.h"

#include <sparsehash/dense_hash_map>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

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
    // Find for many rays at once: found[i] and entries[i] answer ray i (entries[i] is left as it
    // was when nothing is stored); returns how many were found. Keys are computed a few rays
    // ahead of their probes and their buckets fetched meanwhile, so the table's cache misses
    // overlap instead of each waiting behind its own key's arithmetic.
    size_t FindMany(const Vector3f* starts, const Vector3f* directions, size_t count, float voxelSize,
                    CollisionPlaneEntry* entries, bool* found) const;
    size_t size() const { return m_Map.size(); }

    // Cells are four times as tall as they are wide; a size that is not positive is the default.
    static CollisionCell ComputeCell(const Vector3f& point, float voxelSize);
    // +x 0, -x 1, +y 2, -y 3, +z 4, -z 5; the largest component wins, x before y before z.
    static int ComputeDirectionIndex(const Vector3f& direction);
    static uint64_t HashCell(const CollisionCell& cell);
    static uint64_t ComputeKey(const Vector3f& start, const Vector3f& direction, float voxelSize);
    static uint64_t EmptyKey();
    static uint64_t DeletedKey();

    // The low bits carry the direction index; the high ones spread the cells.
    struct KeyHash
    {
        size_t operator()(uint64_t key) const { return static_cast<size_t>(key >> 32); }
    };
    // Public so that a bare table of the same kind can be measured against the cache.
    using Map = google::dense_hash_map<uint64_t, CollisionPlaneEntry, KeyHash, std::equal_to<uint64_t>,
                                       LabelledHashTableAllocator<std::pair<const uint64_t, CollisionPlaneEntry>, kMemSTL>>;

private:
    // The voxel size a cell is computed with: the default for one that is not positive.
    static float CellSize(float voxelSize);
    static uint64_t ComputeKeyWithCellSize(const Vector3f& start, const Vector3f& direction, float cellSize);
    bool FindKey(uint64_t key, CollisionPlaneEntry& entry) const;

    Map m_Map;
};

// Inline: a particle loop looks up every particle outside its ray window, and a lookup misses
// the cache's table more often than not, so the key is computed without branches: more lookups
// then overlap their memory waits.
namespace collision_plane_cache_detail
{
#if defined(__SSE2__)
// Each lane's floor as a 32-bit integer, saturating beyond the range and 0 for NaN.
inline __m128i SaturatingFloorLanes(__m128 quotient)
{
    const __m128 lowest = _mm_set1_ps(-2147483648.0f);
    // Below the range lands on its limit; beyond the top the conversion gives the lowest value,
    // which the flip below turns into the highest.
    const __m128 clamped = _mm_max_ps(quotient, lowest);
    __m128i floor = _mm_cvttps_epi32(clamped);
    floor = _mm_add_epi32(floor, _mm_castps_si128(_mm_cmplt_ps(clamped, _mm_cvtepi32_ps(floor))));
    floor = _mm_xor_si128(floor, _mm_castps_si128(_mm_cmpge_ps(quotient, _mm_set1_ps(2147483648.0f))));
    return _mm_and_si128(floor, _mm_castps_si128(_mm_cmpord_ps(quotient, quotient)));
}

inline CollisionCell SaturatingFloorCell(float x, float y, float z, float s)
{
    const __m128 quotient = _mm_div_ps(_mm_setr_ps(x, y, z, 0.0f), _mm_setr_ps(s, 4.0f * s, s, 1.0f));
    alignas(16) int32_t lanes[4];
    _mm_store_si128(reinterpret_cast<__m128i*>(lanes), SaturatingFloorLanes(quotient));
    return CollisionCell{lanes[0], lanes[1], lanes[2]};
}
#else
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

inline CollisionCell SaturatingFloorCell(float x, float y, float z, float s)
{
    return CollisionCell{SaturatingFloor(x / s), SaturatingFloor(y / (4.0f * s)), SaturatingFloor(z / s)};
}
#endif
} // namespace collision_plane_cache_detail

inline float CollisionPlaneCache::CellSize(float voxelSize)
{
    return voxelSize > 0.0f && std::isfinite(voxelSize) ? voxelSize : kDefaultVoxelSize;
}

inline CollisionCell CollisionPlaneCache::ComputeCell(const Vector3f& point, float voxelSize)
{
    return collision_plane_cache_detail::SaturatingFloorCell(point.x, point.y, point.z, CellSize(voxelSize));
}

inline int CollisionPlaneCache::ComputeDirectionIndex(const Vector3f& direction)
{
    // A later axis wins only when strictly larger; NaN never wins and counts as negative.
    const float ax = std::fabs(direction.x);
    const float ay = std::fabs(direction.y);
    const float az = std::fabs(direction.z);
    const bool yOverX = ay > ax;
    const float largest = yOverX ? ay : ax;
    const float along = yOverX ? direction.y : direction.x;
    const bool zWins = az > largest;
    const int axis = zWins ? 2 : (yOverX ? 1 : 0);
    return 2 * axis + ((zWins ? direction.z : along) > 0.0f ? 0 : 1);
}

namespace collision_plane_cache_detail
{
// The seeded 64-bit hash of a cell's 12 bytes, given as its first 8 (x, then y) and last 4 (z),
// unrolled: one block, then the tail.
inline uint64_t HashPackedCell(uint64_t xy, uint32_t z)
{
    constexpr uint64_t m = 0xC6A4A7935BD1E995ull;
    constexpr int r = 47;
    uint64_t h = CollisionPlaneCache::kSeed ^ (12u * m);
    uint64_t k = xy;
    k *= m;
    k ^= k >> r;
    k *= m;
    h ^= k;
    h *= m;
    h ^= static_cast<uint64_t>(z);
    h *= m;
    h ^= h >> r;
    h *= m;
    h ^= h >> r;
    return h;
}
} // namespace collision_plane_cache_detail

inline uint64_t CollisionPlaneCache::HashCell(const CollisionCell& cell)
{
    return collision_plane_cache_detail::HashPackedCell(
        static_cast<uint64_t>(static_cast<uint32_t>(cell.x)) | (static_cast<uint64_t>(static_cast<uint32_t>(cell.y)) << 32),
        static_cast<uint32_t>(cell.z));
}

inline uint64_t CollisionPlaneCache::ComputeKeyWithCellSize(const Vector3f& start, const Vector3f& direction,
                                                            float cellSize)
{
    const CollisionCell cell = collision_plane_cache_detail::SaturatingFloorCell(start.x, start.y, start.z, cellSize);
    return HashCell(cell) ^ static_cast<uint64_t>(ComputeDirectionIndex(direction));
}

inline uint64_t CollisionPlaneCache::ComputeKey(const Vector3f& start, const Vector3f& direction, float voxelSize)
{
    return ComputeKeyWithCellSize(start, direction, CellSize(voxelSize));
}

inline bool CollisionPlaneCache::Find(const Vector3f& start, const Vector3f& direction, float voxelSize,
                               CollisionPlaneEntry& entry) const
{
    return FindKey(ComputeKey(start, direction, voxelSize), entry);
}

inline bool CollisionPlaneCache::FindKey(uint64_t key, CollisionPlaneEntry& entry) const
{
    if (key == m_Map.empty_key() || key == m_Map.deleted_key())
        return false;
    const auto found = m_Map.find(key);
    if (found == m_Map.end())
        return false;
    entry = found->second;
    return true;
}
