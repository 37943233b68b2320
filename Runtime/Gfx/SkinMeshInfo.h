#pragma once

#include <cstdint>

class Matrix4x4f;

// One mesh to skin on the CPU: packed source records (position, optional normal and
// tangent) with their bone influences, written to the output pointer, which the device
// sets to the mapped destination stream when a destination buffer is given.
struct SkinMeshInfo
{
    const void* inVertices = nullptr;
    void* outVertices = nullptr;
    const void* compactSkin = nullptr;
    const Matrix4x4f* cachedPose = nullptr;
    int32_t vertexCount = 0;
    int32_t bonesPerVertex = 1; // 1, 2 or 4
    int32_t boneCount = 0;
    bool skinNormals = false;
    bool skinTangents = false;
    // Temporary memory owned by the record (label "Skinning"), freed once skinning is done.
    void* allocatedBuffer = nullptr;

    void FreeBuffer();
};

// The job body: skins one record into its output pointer.
void* SkinMeshJob(void* skinMeshInfo);
