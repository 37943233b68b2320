#pragma once

#include "Runtime/Foundation/Utilities/DynamicArray.h"

#include <cstdint>

// Every terrain patch, at every level, is the same 17 × 17 grid of vertices over 16 × 16 cells:
// vertex (x, z) is number 17 x + z. A patch beside a coarser neighbour skips every second vertex
// along that side, so the two meet without cracks; the edge mask says which sides are drawn at
// full resolution (bit set) and which are stitched (bit clear).
enum PatchEdgeBits : uint32_t
{
    kPatchEdgeX0 = 1,
    kPatchEdgeX16 = 2,
    kPatchEdgeZ16 = 4,
    kPatchEdgeZ0 = 8,
    kPatchEdgesFull = 15,
};

constexpr uint32_t kPatchSide = 17;
constexpr uint32_t kPatchVertexCount = kPatchSide * kPatchSide;

// The triangles of a patch with the edge mask's low four bits, three 32-bit indices each, all
// wound alike: the stitched sides, the corners beside them, then the interior.
void BuildPatchTriangleList(uint32_t edgeMask, DynamicArray<uint32_t>& triangles);

// The shared strip of 16-bit indices of the edge mask's low four bits and its index count, built
// on first request and kept until shut-down.
const uint16_t* GetPatchIndexStrip(uint32_t edgeMask, uint32_t& indexCount);
