#include "Modules/Particles/CollisionPlaneCache.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

#if defined(__SSE4_1__)
#include <smmintrin.h>
#endif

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

namespace
{
#if defined(__SSE4_1__)
struct FourVectors
{
    __m128 x, y, z;
};

// Four vectors stored one after another, as lanes of x, of y and of z.
FourVectors LoadFour(const Vector3f* vectors)
{
    static_assert(sizeof(Vector3f) == 3 * sizeof(float), "vectors are packed floats");
    const float* f = &vectors->x;
    const __m128 a = _mm_loadu_ps(f);     // x0 y0 z0 x1
    const __m128 b = _mm_loadu_ps(f + 4); // y1 z1 x2 y2
    const __m128 c = _mm_loadu_ps(f + 8); // z2 x3 y3 z3
    const __m128 x23 = _mm_shuffle_ps(b, c, _MM_SHUFFLE(1, 0, 3, 2));
    const __m128 y01 = _mm_shuffle_ps(a, b, _MM_SHUFFLE(0, 0, 1, 1));
    const __m128 y23 = _mm_shuffle_ps(b, c, _MM_SHUFFLE(2, 2, 3, 3));
    const __m128 z01 = _mm_shuffle_ps(a, b, _MM_SHUFFLE(1, 1, 2, 2));
    const __m128 z23 = _mm_shuffle_ps(c, c, _MM_SHUFFLE(3, 3, 0, 0));
    return FourVectors{_mm_shuffle_ps(a, x23, _MM_SHUFFLE(3, 0, 3, 0)), _mm_shuffle_ps(y01, y23, _MM_SHUFFLE(2, 0, 2, 0)),
                       _mm_shuffle_ps(z01, z23, _MM_SHUFFLE(2, 0, 2, 0))};
}

// The keys of four rays side by side, lane for lane as the one-ray key.
void ComputeFourKeys(const Vector3f* starts, const Vector3f* directions, float cellSize, uint64_t* keys)
{
    using collision_plane_cache_detail::SaturatingFloorLanes;
    const FourVectors p = LoadFour(starts);
    const __m128 s = _mm_set1_ps(cellSize);
    const __m128i cx = SaturatingFloorLanes(_mm_div_ps(p.x, s));
    const __m128i cy = SaturatingFloorLanes(_mm_div_ps(p.y, _mm_set1_ps(4.0f * cellSize)));
    const __m128i cz = SaturatingFloorLanes(_mm_div_ps(p.z, s));

    // A later axis wins only when strictly larger; NaN never wins and counts as negative.
    const FourVectors d = LoadFour(directions);
    const __m128 sign = _mm_set1_ps(-0.0f);
    const __m128 ax = _mm_andnot_ps(sign, d.x);
    const __m128 ay = _mm_andnot_ps(sign, d.y);
    const __m128 az = _mm_andnot_ps(sign, d.z);
    const __m128 yOverX = _mm_cmpgt_ps(ay, ax);
    const __m128 zWins = _mm_cmpgt_ps(az, _mm_blendv_ps(ax, ay, yOverX));
    const __m128 along = _mm_blendv_ps(_mm_blendv_ps(d.x, d.y, yOverX), d.z, zWins);
    const __m128i twiceAxis = _mm_blendv_epi8(_mm_and_si128(_mm_castps_si128(yOverX), _mm_set1_epi32(2)),
                                              _mm_set1_epi32(4), _mm_castps_si128(zWins));
    // Positive lanes are all ones, so 1 plus the mask is 0 for them and 1 for the others.
    const __m128i index = _mm_add_epi32(_mm_add_epi32(twiceAxis, _mm_set1_epi32(1)),
                                        _mm_castps_si128(_mm_cmpgt_ps(along, _mm_setzero_ps())));

    using collision_plane_cache_detail::HashPackedCell;
    const __m128i xy01 = _mm_unpacklo_epi32(cx, cy);
    const __m128i xy23 = _mm_unpackhi_epi32(cx, cy);
    keys[0] = HashPackedCell(static_cast<uint64_t>(_mm_cvtsi128_si64(xy01)), static_cast<uint32_t>(_mm_cvtsi128_si32(cz))) ^
              static_cast<uint64_t>(_mm_cvtsi128_si32(index));
    keys[1] = HashPackedCell(static_cast<uint64_t>(_mm_extract_epi64(xy01, 1)), static_cast<uint32_t>(_mm_extract_epi32(cz, 1))) ^
              static_cast<uint64_t>(_mm_extract_epi32(index, 1));
    keys[2] = HashPackedCell(static_cast<uint64_t>(_mm_cvtsi128_si64(xy23)), static_cast<uint32_t>(_mm_extract_epi32(cz, 2))) ^
              static_cast<uint64_t>(_mm_extract_epi32(index, 2));
    keys[3] = HashPackedCell(static_cast<uint64_t>(_mm_extract_epi64(xy23, 1)), static_cast<uint32_t>(_mm_extract_epi32(cz, 3))) ^
              static_cast<uint64_t>(_mm_extract_epi32(index, 3));
}
#endif
} // namespace

size_t CollisionPlaneCache::FindMany(const Vector3f* starts, const Vector3f* directions, size_t count, float voxelSize,
                                     CollisionPlaneEntry* entries, bool* found) const
{
    // Keys are computed this many rays ahead of their probe, and their home buckets (where the
    // probe starts) fetched meanwhile: enough to cover a miss's wait, few enough not to flood
    // the fetch queue. Only a hint: a key that lives further along costs an extra wait.
    constexpr size_t kAhead = 16;
    constexpr size_t kSide = 4;
    static_assert(kAhead % kSide == 0, "runs of keys side by side fill whole slots of the ring");
    uint64_t keys[kAhead];
    const size_t mask = m_Map.bucket_count() - 1;
    const float cellSize = CellSize(voxelSize);
    size_t computed = 0;
    const auto computeUpTo = [&](size_t end) {
        while (computed < end)
        {
            uint64_t* slot = keys + computed % kAhead;
            size_t made = 1;
#if defined(__SSE4_1__)
            if (computed + kSide <= count)
            {
                ComputeFourKeys(starts + computed, directions + computed, cellSize, slot);
                made = kSide;
            }
            else
#endif
                *slot = ComputeKeyWithCellSize(starts[computed], directions[computed], cellSize);
            for (size_t k = 0; k < made; ++k)
            {
                // The home bucket and the next, where a probe that meets another key goes first:
                // the lines they lie on (the table is not aligned to lines).
                const char* home = reinterpret_cast<const char*>(&*m_Map.begin(KeyHash()(slot[k]) & mask));
                __builtin_prefetch(home);
                __builtin_prefetch(home + 2 * sizeof(Map::value_type) - 1);
            }
            computed += made;
        }
    };
    size_t hits = 0;
    for (size_t i = 0; i < count; ++i)
    {
        if (i % kSide == 0)
            computeUpTo(std::min(i + kAhead, count));
        const bool stored = FindKey(keys[i % kAhead], entries[i]);
        found[i] = stored;
        hits += stored ? 1 : 0;
    }
    return hits;
}
