#pragma once
// Checks a tile blob against its size before the store points into it: after magic and
// version, every section must lie inside the blob and every index a section holds must name a
// record of the section it points into, so that nothing the store or its queries do with the
// tile reads beyond the data. Carved tiles pass the same checks before they are attached.

#include "Modules/Navigation/Core/NavStatus.h"
#include "Modules/Navigation/Core/NavTileFormat.h"

#include <cstddef>
#include <cstdint>

// Byte offsets of the sections of a tile blob, in blob order, and the end of the last one.
struct NavTileLayout
{
    uint64_t verts;
    uint64_t polys;
    uint64_t links;
    uint64_t detailMeshes;
    uint64_t detailVerts;
    uint64_t detailTris;
    uint64_t bvNodes;
    uint64_t offMeshCons;
    uint64_t end;
};

// False when a count is negative; the offsets are computed in 64 bits so they cannot wrap.
bool ComputeTileLayout(const dtTileHeader& header, NavTileLayout& layout);

// Success, or failure with the wrong-magic, wrong-version or invalid-parameter bit. The blob must
// start at a 4-byte boundary.
NavStatus ValidateTileBlob(const uint8_t* data, int32_t dataSize);
