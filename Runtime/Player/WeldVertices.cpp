#include "Runtime/Player/WeldVertices.h"

#include "Runtime/Foundation/Log/LogSink.h"

#include <bit>

namespace
{
uint32_t HashPosition(const Vector3f& position)
{
    const uint32_t x = std::bit_cast<uint32_t>(position.x);
    const uint32_t y = std::bit_cast<uint32_t>(position.y);
    const uint32_t z = std::bit_cast<uint32_t>(position.z);
    uint32_t h = (x + 11u * y - 17u * z) & 0x7FFFFFFFu;
    return h ^ (h >> 12) ^ (h >> 22);
}

// The smallest power of two not below count; 1 when that does not fit.
uint32_t BucketCount(uint32_t count)
{
    uint32_t value = count - 1;
    value |= value >> 1;
    value |= value >> 2;
    value |= value >> 4;
    value |= value >> 8;
    value |= value >> 16;
    ++value;
    return value == 0 ? 1 : value;
}

bool IndicesAreInRange(const std::vector<uint16_t>& indices, size_t vertexCount)
{
    for (const uint16_t index : indices)
    {
        if (index >= vertexCount)
            return false;
    }
    return true;
}
} // namespace

bool WeldVertices(std::vector<Vector3f>& vertices, std::vector<uint16_t>& indices, std::vector<int32_t>& remap)
{
    const uint32_t count = static_cast<uint32_t>(vertices.size());
    remap.resize(count);
    // The rewrite below reads remap[index]; an index past the vertices would read outside it.
    if (!IndicesAreInRange(indices, count))
    {
        ReportLogMessage("WeldVertices: an index refers past the end of the vertices; the mesh is left as it was.",
                         0, __FILE__, __LINE__, kLogModeError, 0);
        for (uint32_t i = 0; i < count; ++i)
            remap[i] = static_cast<int32_t>(i);
        return false;
    }

    const uint32_t bucketCount = BucketCount(count);
    std::vector<int32_t> work(static_cast<size_t>(bucketCount) + count, -1);
    int32_t* heads = work.data();
    int32_t* next = work.data() + bucketCount;
    uint32_t kept = 0;
    for (uint32_t i = 0; i < count; ++i)
    {
        const Vector3f position = vertices[i];
        const uint32_t bucket = HashPosition(position) & (bucketCount - 1);
        int32_t match = heads[bucket];
        while (match != -1)
        {
            const Vector3f& candidate = vertices[static_cast<size_t>(match)];
            if (candidate.x == position.x && candidate.y == position.y && candidate.z == position.z)
                break;
            match = next[match];
        }
        if (match != -1)
        {
            remap[i] = match;
            continue;
        }
        vertices[kept] = position;
        remap[i] = static_cast<int32_t>(kept);
        next[kept] = heads[bucket];
        heads[bucket] = static_cast<int32_t>(kept);
        ++kept;
    }
    if (kept == count)
        return false;

    vertices.resize(kept);
    for (uint16_t& index : indices)
        index = static_cast<uint16_t>(remap[index]);
    return true;
}
