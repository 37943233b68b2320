#include "Modules/Terrain/PatchIndexStrips.h"

#include "Modules/Terrain/TriangleStripBuilder.h"

#include "Runtime/Foundation/Memory/MemoryHub.h"
#include "Runtime/Foundation/Utilities/StartupTable.h"

#include <cstring>

namespace
{
struct GridVertex
{
    uint32_t x;
    uint32_t z;
};

struct GridTriangle
{
    GridVertex a, b, c;
};

void AddPatchTriangle(DynamicArray<uint32_t>& triangles, const GridTriangle& triangle)
{
    for (const GridVertex& vertex : {triangle.a, triangle.b, triangle.c})
        triangles.push_back(kPatchSide * vertex.x + vertex.z);
}

// One side drawn with every second vertex: six steps of three triangles from 2 to 14 along it.
void AddStitchedSide(uint32_t side, DynamicArray<uint32_t>& triangles)
{
    for (uint32_t s = 2; s <= 12; s += 2)
    {
        GridTriangle step[3];
        switch (side)
        {
        case kPatchEdgeX0:
            step[0] = {{1, s}, {0, s}, {1, s + 1}};
            step[1] = {{0, s}, {0, s + 2}, {1, s + 1}};
            step[2] = {{0, s + 2}, {1, s + 2}, {1, s + 1}};
            break;
        case kPatchEdgeX16:
            step[0] = {{15, s}, {15, s + 1}, {16, s}};
            step[1] = {{16, s}, {15, s + 1}, {16, s + 2}};
            step[2] = {{16, s + 2}, {15, s + 1}, {15, s + 2}};
            break;
        case kPatchEdgeZ16:
            step[0] = {{s, 16}, {s + 1, 15}, {s, 15}};
            step[1] = {{s + 1, 15}, {s, 16}, {s + 2, 16}};
            step[2] = {{s + 2, 16}, {s + 2, 15}, {s + 1, 15}};
            break;
        default:
            step[0] = {{s, 0}, {s, 1}, {s + 1, 1}};
            step[1] = {{s + 1, 1}, {s + 2, 0}, {s, 0}};
            step[2] = {{s + 2, 0}, {s + 1, 1}, {s + 2, 1}};
            break;
        }
        for (const GridTriangle& triangle : step)
            AddPatchTriangle(triangles, triangle);
    }
}

// A corner's 2 × 2 cells where at least one of its sides is stitched: by whether both, only the
// z side or only the x side is.
struct PatchCorner
{
    uint32_t xSide;
    uint32_t zSide;
    GridTriangle both[4];
    GridTriangle zOnly[3];
    GridTriangle xOnly[3];
};

constexpr PatchCorner kCorners[4] = {
    {kPatchEdgeX0, kPatchEdgeZ16,
     {{{0, 14}, {1, 15}, {1, 14}}, {{1, 15}, {2, 16}, {2, 15}}, {{0, 16}, {1, 15}, {0, 14}}, {{2, 16}, {1, 15}, {0, 16}}},
     {{{0, 16}, {1, 15}, {0, 15}}, {{1, 15}, {2, 16}, {2, 15}}, {{2, 16}, {1, 15}, {0, 16}}},
     {{{1, 15}, {1, 14}, {0, 14}}, {{0, 16}, {1, 15}, {0, 14}}, {{1, 15}, {0, 16}, {1, 16}}}},
    {kPatchEdgeX16, kPatchEdgeZ16,
     {{{15, 15}, {16, 14}, {15, 14}}, {{14, 16}, {15, 15}, {14, 15}}, {{15, 15}, {16, 16}, {16, 14}}, {{15, 15}, {14, 16}, {16, 16}}},
     {{{15, 15}, {16, 16}, {16, 15}}, {{14, 16}, {15, 15}, {14, 15}}, {{15, 15}, {14, 16}, {16, 16}}},
     {{{15, 14}, {15, 15}, {16, 14}}, {{15, 15}, {16, 16}, {16, 14}}, {{16, 16}, {15, 15}, {15, 16}}}},
    {kPatchEdgeX0, kPatchEdgeZ0,
     {{{1, 1}, {0, 2}, {1, 2}}, {{2, 0}, {1, 1}, {2, 1}}, {{1, 1}, {0, 0}, {0, 2}}, {{1, 1}, {2, 0}, {0, 0}}},
     {{{1, 1}, {0, 0}, {0, 1}}, {{2, 0}, {1, 1}, {2, 1}}, {{1, 1}, {2, 0}, {0, 0}}},
     {{{1, 2}, {1, 1}, {0, 2}}, {{1, 1}, {0, 0}, {0, 2}}, {{0, 0}, {1, 1}, {1, 0}}}},
    {kPatchEdgeX16, kPatchEdgeZ0,
     {{{16, 2}, {15, 1}, {15, 2}}, {{15, 1}, {14, 0}, {14, 1}}, {{16, 0}, {15, 1}, {16, 2}}, {{14, 0}, {15, 1}, {16, 0}}},
     {{{16, 0}, {15, 1}, {16, 1}}, {{15, 1}, {14, 0}, {14, 1}}, {{14, 0}, {15, 1}, {16, 0}}},
     {{{15, 1}, {15, 2}, {16, 2}}, {{16, 0}, {15, 1}, {16, 2}}, {{15, 1}, {16, 0}, {15, 0}}}},
};

struct CachedStrip
{
    uint16_t* indices = nullptr;
    uint32_t count = 0;
};

// One strip per edge mask, shared by every patch of every terrain.
CachedStrip s_Strips[16];

void FreePatchIndexStrips()
{
    for (CachedStrip& strip : s_Strips)
    {
        MemoryFree(strip.indices, kMemVertexData);
        strip = CachedStrip();
    }
}

const StartupShutdownRegistration s_StripCacheRegistration(nullptr, &FreePatchIndexStrips);
} // namespace

void BuildPatchTriangleList(uint32_t edgeMask, DynamicArray<uint32_t>& triangles)
{
    triangles.Clear();
    triangles.Reserve(3 * 2 * 16 * 16);
    const auto stitched = [edgeMask](uint32_t side) { return (edgeMask & side) == 0; };
    for (uint32_t side : {kPatchEdgeX0, kPatchEdgeX16, kPatchEdgeZ16, kPatchEdgeZ0})
        if (stitched(side))
            AddStitchedSide(side, triangles);
    for (const PatchCorner& corner : kCorners)
    {
        const bool x = stitched(corner.xSide);
        const bool z = stitched(corner.zSide);
        if (x && z)
            for (const GridTriangle& triangle : corner.both)
                AddPatchTriangle(triangles, triangle);
        else if (z)
            for (const GridTriangle& triangle : corner.zOnly)
                AddPatchTriangle(triangles, triangle);
        else if (x)
            for (const GridTriangle& triangle : corner.xOnly)
                AddPatchTriangle(triangles, triangle);
    }
    const uint32_t x0 = stitched(kPatchEdgeX0) ? 1 : 0;
    const uint32_t x1 = stitched(kPatchEdgeX16) ? 15 : 16;
    const uint32_t z0 = stitched(kPatchEdgeZ0) ? 1 : 0;
    const uint32_t z1 = stitched(kPatchEdgeZ16) ? 15 : 16;
    for (uint32_t z = z0; z < z1; ++z)
        for (uint32_t x = x0; x < x1; ++x)
        {
            AddPatchTriangle(triangles, {{x, z}, {x, z + 1}, {x + 1, z + 1}});
            AddPatchTriangle(triangles, {{x, z}, {x + 1, z + 1}, {x + 1, z}});
        }
}

const uint16_t* GetPatchIndexStrip(uint32_t edgeMask, uint32_t& indexCount)
{
    CachedStrip& cached = s_Strips[edgeMask & kPatchEdgesFull];
    if (cached.indices == nullptr)
    {
        DynamicArray<uint32_t> triangles(kMemVertexData);
        BuildPatchTriangleList(edgeMask, triangles);
        DynamicArray<uint32_t> strip(kMemVertexData);
        if (Stripify(triangles.data(), static_cast<uint32_t>(triangles.size()), strip))
        {
            auto* indices = static_cast<uint16_t*>(
                MemoryAllocate(strip.size() * sizeof(uint16_t), 16, kMemVertexData, kAllocateOptionNone, "", __LINE__));
            if (indices != nullptr)
            {
                for (size_t i = 0; i < strip.size(); ++i)
                    indices[i] = static_cast<uint16_t>(strip[i]);
                cached.indices = indices;
                cached.count = static_cast<uint32_t>(strip.size());
            }
        }
    }
    indexCount = cached.count;
    return cached.indices;
}
