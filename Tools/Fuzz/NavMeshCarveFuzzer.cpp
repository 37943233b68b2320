// libFuzzer driver for carving: the first byte gives a number of boxes (0 to 7), each seven
// floats (centre, half extents, turn about y), and the rest is a navigation set. Every attached
// tile (the first few) is restored from the set and carved with all boxes; a tile carved must
// attach and pass the tile store's blob checks, in the slot and with the salt it had, and queries
// must still answer on it. Nothing may read past the data or loop without end.

#include "Tools/Fuzz/FuzzEngineStart.h"
#include "Modules/Navigation/Carving/CarveTile.h"
#include "Modules/Navigation/Core/NavTileValidation.h"
#include "Modules/Navigation/Core/dtNavMesh.h"
#include "Modules/Navigation/Core/dtNavMeshQuery.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace
{
constexpr int kMaxBoxes = 7;
constexpr int kBoxFloats = 7;
constexpr int kMaxTilesCarved = 4;

struct Boxes
{
    std::vector<float> matrices;
    std::vector<float> halfExtents;
    std::vector<float> bounds;
    int count = 0;
};

// The boxes as the carving state hands them over; the world bounds follow from the floats given,
// whatever they are.
size_t ReadBoxes(const uint8_t* data, size_t size, Boxes& boxes)
{
    if (size == 0)
        return 0;
    const int wanted = data[0] % (kMaxBoxes + 1);
    size_t offset = 1;
    for (int i = 0; i < wanted && offset + kBoxFloats * sizeof(float) <= size; ++i)
    {
        float v[kBoxFloats];
        std::memcpy(v, data + offset, sizeof(v));
        offset += sizeof(v);
        const float c = std::cos(v[6]), s = std::sin(v[6]);
        const float m[16] = {c, 0, -s, 0, 0, 1, 0, 0, s, 0, c, 0, v[0], v[1], v[2], 1};
        boxes.matrices.insert(boxes.matrices.end(), m, m + 16);
        boxes.halfExtents.insert(boxes.halfExtents.end(), {v[3], v[4], v[5]});
        const float wx = std::fabs(c) * v[3] + std::fabs(s) * v[5];
        const float wz = std::fabs(s) * v[3] + std::fabs(c) * v[5];
        boxes.bounds.insert(boxes.bounds.end(), {v[0] - wx, v[1] - v[4], v[2] - wz, v[0] + wx, v[1] + v[4], v[2] + wz});
        ++boxes.count;
    }
    return offset;
}

void Require(bool condition)
{
    if (!condition)
        std::abort();
}

void QueryOn(const dtNavMeshQuery& query, const dtMeshTile& tile)
{
    const dtQueryFilter filter;
    float centre[3];
    for (int k = 0; k < 3; ++k)
        centre[k] = (tile.header->bmin[k] + tile.header->bmax[k]) * 0.5f;
    const float extents[3] = {tile.header->bmax[0] - centre[0] + 1.0f, 4.0f, tile.header->bmax[2] - centre[2] + 1.0f};
    PolyRef ref = 0;
    float nearest[3];
    query.findNearestPoly(centre, extents, filter, &ref, nearest);
    float height = 0.0f;
    if (ref != 0)
        query.polyHeight(ref, nearest, &height);
}
} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    StartEngineForFuzzing();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > (1u << 20))
        return 0;
    Boxes boxes;
    const size_t setStart = ReadBoxes(data, size, boxes);
    const std::vector<uint8_t> set(data + setStart, data + size);
    dtNavMesh* mesh = dtNavMesh::create();
    if (mesh == nullptr)
        return 0;
    mesh->initFromSet(set.data(), static_cast<int32_t>(set.size()));
    dtNavMeshQuery* query = dtNavMeshQuery::create(mesh, 64);
    int carved = 0;
    for (int32_t slot = 0; slot < mesh->slotCount() && carved < kMaxTilesCarved; ++slot)
    {
        if (mesh->tileAt(slot)->header == nullptr)
            continue;
        ++carved;
        if (NavFailed(mesh->restoreTileFromSet(set.data(), static_cast<int32_t>(set.size()), slot)))
            continue;
        const dtMeshTile* tile = mesh->tileAt(slot);
        Require(tile->header != nullptr);
        const PolyRef before = mesh->tileRefOf(tile);
        const CarveOutcome outcome = CarveTile(*mesh, slot, boxes.count, boxes.matrices.data(),
                                               boxes.halfExtents.data(), boxes.bounds.data());
        if (outcome == CarveOutcome::AttachFailed)
        {
            Require(tile->header == nullptr);
            continue;
        }
        // Carved or not, the slot holds a sound tile under the same reference.
        Require(tile->header != nullptr && mesh->tileRefOf(tile) == before);
        Require(ValidateTileBlob(tile->data, tile->dataSize) == kNavSuccess);
        if (outcome == CarveOutcome::Carved)
            Require(tile->header->bvNodeCount == 0 && tile->header->detailMeshCount == tile->header->offMeshBase);
        if (query != nullptr)
            QueryOn(*query, *tile);
    }
    dtNavMeshQuery::destroy(query);
    dtNavMesh::destroy(mesh);
    return 0;
}
