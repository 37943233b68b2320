#pragma once

#include "Runtime/Foundation/Geometry/AABB.h"

#include <cstdint>

// Primitive kinds of a sub-mesh's indices.
enum class MeshTopology : int32_t
{
    Triangles = 0,
    TriangleStrip = 1,
    Quads = 2,
    Lines = 3,
    LineStrip = 4,
    Points = 5,
};

// A range of the mesh's shared index buffer drawn with one material.
struct SubMesh
{
    // Byte offset of the first index in the index buffer; always even.
    uint32_t firstByte = 0;
    uint32_t indexCount = 0;
    int32_t topology = 0;
    // The range of vertices the indices use.
    uint32_t firstVertex = 0;
    uint32_t vertexCount = 0;
    AABB localAABB;

    static constexpr bool kIsBulkData = true;
    static const char* GetTypeString() { return "SubMesh"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.SetVersion(2);
        transfer.Transfer(firstByte, "firstByte");
        transfer.Transfer(indexCount, "indexCount");
        transfer.Transfer(topology, "topology");
        transfer.Transfer(firstVertex, "firstVertex");
        transfer.Transfer(vertexCount, "vertexCount");
        transfer.Transfer(localAABB, "localAABB");
    }
};
static_assert(sizeof(SubMesh) == 44);
