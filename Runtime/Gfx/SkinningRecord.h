#pragma once

#include <cstddef>
#include <cstdint>

class Matrix4x4f;
struct BlendShapeData;
struct GPUSkinningInfo;
struct SkinningRecord;

// Adds a record's blend shapes to vertices laid out like its source (the renderers library
// knows the shapes' layout and hands this in with the data).
using ApplyBlendShapesFunction = void (*)(const SkinningRecord& record, uint8_t* vertices);

// One skinning step of one renderer, copied by value into the device's skinning queue. A
// record about to be filled is cleared to all zeros first.
struct SkinningRecord
{
    int32_t bonesPerVertex = 0; // 1, 2 or 4
    // Per vertex: 4 bones: four weights then four indices; 2: two weights then two indices;
    // 1: one 32-bit index.
    const void* influences = nullptr;
    int32_t boneCount = 0;
    const void* sourceVertices = nullptr;
    // The mapped vertex buffer or the renderer's CPU buffer.
    void* destinationVertices = nullptr;
    int32_t sourceStride = 0;
    int32_t destinationStride = 0;
    int32_t normalOffset = 0;
    int32_t tangentOffset = 0;
    bool hasNormals = false;
    bool hasTangents = false;
    int32_t vertexCount = 0;
    // Owned: the bone matrices followed by the blend weights, in one 64-byte aligned block.
    void* buffer = nullptr;
    Matrix4x4f* boneMatrices = nullptr;
    float* blendWeights = nullptr;
    int32_t blendWeightCount = 0;
    const BlendShapeData* blendShapes = nullptr;
    ApplyBlendShapesFunction applyBlendShapes = nullptr;
    bool gpu = false;
    GPUSkinningInfo* gpuInfo = nullptr;

    // Allocates the buffer for boneCount matrices and blendWeightCount weights (label
    // "Skinning") and points the two arrays into it; false when the allocation fails.
    bool AllocateBuffer();
    // Frees the buffer once; the arrays then point nowhere.
    void FreeBuffer();
};

// The job body: skins one record into its destination (blend shapes first, then bones).
void* SkinningJob(void* record);

// Skins vertices of any stride with the record's palette and influences; the packed kernels
// cover the strides 12, 24 and 40, this covers the rest.
void SkinVerticesStrided(const SkinningRecord& record, const uint8_t* source, uint8_t* destination);
