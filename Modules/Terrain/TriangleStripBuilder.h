#pragma once

#include "Modules/Terrain/GrowableIntBuffer.h"

#include "Runtime/Foundation/Utilities/DynamicArray.h"

#include <cstdint>

// What a build hands back: strips one after the other, with their lengths. A finished build
// holds one strip, the partial ones joined with repeated indices.
struct StripResult
{
    uint32_t stripCount = 0;
    const uint32_t* lengths = nullptr;
    const uint32_t* indices = nullptr;
};

// Turns an indexed triangle list into one triangle strip that keeps every triangle's winding:
// the edge adjacency of the triangles, strips grown greedily from the least connected triangles,
// each strip's winding fixed by its parity, and the strips joined by degenerate triangles.
class TriangleStripBuilder
{
public:
    explicit TriangleStripBuilder(MemoryLabel label);

    // Builds the adjacency of triangleCount triangles of three indices each; false when an edge
    // belongs to three triangles or more (the mesh is not manifold) or storage could not be had.
    bool Init(const uint16_t* indices, uint32_t triangleCount);
    bool Init(const uint32_t* indices, uint32_t triangleCount);
    // Builds, fixes and joins the strips; false when Init did not succeed. The result's arrays
    // stay valid until the builder changes.
    bool Compute(StripResult& result);

    // The largest triangle count a link can name.
    static constexpr uint32_t kMaxTriangles = 1u << 28;

private:
    static constexpr uint32_t kBorder = 0xFFFFFFFFu;

    struct Triangle
    {
        uint32_t vertices[3];
        // Per edge (0: A-B, 1: A-C, 2: B-C): the neighbour's index in the low 30 bits and its
        // edge number in the top two, or kBorder.
        uint32_t links[3];
    };

    // Where a strip being tracked stands: the current triangle and the positions in it of the
    // strip's last two vertices.
    struct TrackState
    {
        uint32_t triangle;
        uint32_t firstPosition;
        uint32_t secondPosition;
    };

    template <class Index>
    bool InitFrom(const Index* indices, uint32_t triangleCount);
    bool LinkEdges();
    uint32_t GrowBestStrip(uint32_t triangle);
    void Track(TrackState state, uint32_t parity, DynamicArray<uint32_t>& strip, DynamicArray<uint32_t>& faces);
    bool AppendFixedStrip(DynamicArray<uint32_t>& strip, uint32_t forwardLength);
    bool ConnectAllStrips();

    MemoryLabel m_Label;
    DynamicArray<Triangle> m_Triangles;
    // The edge records while the links are built: smaller vertex, larger vertex, triangle.
    DynamicArray<uint32_t> m_EdgeSmaller;
    DynamicArray<uint32_t> m_EdgeLarger;
    DynamicArray<uint32_t> m_EdgeTriangle;
    // 0 free, 1 in a finished strip, 2 taken by the candidate strip being tracked.
    DynamicArray<uint8_t> m_Tags;
    DynamicArray<uint32_t> m_CandidateTagged;
    GrowableIntBuffer m_StripLengths;
    GrowableIntBuffer m_Runs;
    DynamicArray<uint32_t> m_Joined;
    uint32_t m_JoinedLength = 0;
    bool m_Initialized = false;
};

// The triangle list of indexCount 32-bit indices (indexCount / 3 triangles) as one strip in out;
// false, with out empty, when there is no triangle, the mesh is not manifold or the build fails.
bool Stripify(const uint32_t* indices, uint32_t indexCount, DynamicArray<uint32_t>& out);
