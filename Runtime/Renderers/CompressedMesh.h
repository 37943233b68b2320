#pragma once

#include "Runtime/Renderers/PackedBitVector.h"

#include <cstdint>
#include <vector>

class Mesh;

// The quantised file form of a mesh, stored in place of the plain geometry when the mesh's
// compression level is 1 to 3.

struct CompressedMesh
{
    PackedFloatVector m_Vertices;
    PackedFloatVector m_UV;
    PackedFloatVector m_BindPoses;
    PackedFloatVector m_Normals;
    PackedFloatVector m_Tangents;
    PackedIntVector m_Weights;
    PackedIntVector m_NormalSigns;
    PackedIntVector m_TangentSigns;
    PackedIntVector m_BoneIndices;
    PackedIntVector m_Triangles;
    PackedIntVector m_Colors;

    bool HasGeometry() const { return m_Vertices.m_NumItems != 0 || m_Triangles.m_NumItems != 0; }

    static const char* GetTypeString() { return "CompressedMesh"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(m_Vertices, "m_Vertices");
        transfer.Transfer(m_UV, "m_UV");
        transfer.Transfer(m_BindPoses, "m_BindPoses");
        transfer.Transfer(m_Normals, "m_Normals");
        transfer.Transfer(m_Tangents, "m_Tangents");
        transfer.Transfer(m_Weights, "m_Weights");
        transfer.Transfer(m_NormalSigns, "m_NormalSigns");
        transfer.Transfer(m_TangentSigns, "m_TangentSigns");
        transfer.Transfer(m_BoneIndices, "m_BoneIndices");
        transfer.Transfer(m_Triangles, "m_Triangles");
        transfer.Transfer(m_Colors, "m_Colors");
    }
};

// Packs the mesh at level 1 (finest) to 3 (coarsest) into an empty compressed mesh.
void CompressMesh(CompressedMesh& compressed, Mesh& mesh, int level);
// Rebuilds the mesh's indices, vertices, bind poses and skin. Every stream is checked as plain
// data would be (counts against the bytes held and the vertex count, indices below the vertex
// count, weights against their bone indices); what fails is dropped with an error naming the mesh.
void DecompressMesh(const CompressedMesh& compressed, Mesh& mesh);
