#pragma once
// CPU skinning of packed vertex records with 1, 2 or 4 bones per vertex. Source and
// destination records are alike: position (12 bytes), position and normal (24) or
// position, normal and tangent (40). Skin records: 1 bone: index (4 bytes); 2 bones:
// two weights then two indices (16 bytes); 4 bones: four weights then four indices
// (32 bytes). Weights are used as stored and results are not renormalised.

#include <cstddef>

class Matrix4x4f;

using SkinVerticesFunction = void (*)(const Matrix4x4f* boneMatrices, const void* sourceStart, const void* sourceEnd,
                                     const void* skin, void* destination);

// [bones index: 0 for 1 bone, 1 for 2 bones, 2 for 4 bones][channel set 0 to 2].
extern const SkinVerticesFunction SkinVertices[3][3];

// Null for a bone count other than 1, 2 or 4, or tangents without normals.
SkinVerticesFunction SelectSkinVertices(int bonesPerVertex, bool normal, bool tangent);

constexpr size_t SkinVertexRecordSize(int channelSet)
{
    return channelSet == 0 ? 12u : channelSet == 1 ? 24u : 40u;
}

constexpr size_t SkinRecordSize(int bonesPerVertex)
{
    return bonesPerVertex == 1 ? 4u : bonesPerVertex == 2 ? 16u : 32u;
}
