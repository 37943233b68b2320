#include "Runtime/Gfx/SkinningRecord.h"

#include "Runtime/Foundation/Math/Matrix4x4.h"
#include "Runtime/Foundation/Math/SkinningKernels.h"
#include "Runtime/Foundation/Memory/MemoryHub.h"

#include <cstring>

namespace
{
// The palette rows are read four floats at a time by the vector kernels.
constexpr int kRecordBufferAlignment = 64;

struct BlendedMatrix
{
    float m[12]; // the upper three rows, column-major: m[column * 3 + row]
};

BlendedMatrix Blend(const SkinningRecord& record, int32_t vertex)
{
    BlendedMatrix result{};
    const Matrix4x4f* palette = record.boneMatrices;
    auto accumulate = [&](int32_t bone, float weight) {
        const float* source = palette[bone].GetPtr();
        for (int column = 0; column < 4; ++column)
            for (int row = 0; row < 3; ++row)
                result.m[column * 3 + row] += weight * source[column * 4 + row];
    };
    const uint8_t* influences = static_cast<const uint8_t*>(record.influences);
    if (record.bonesPerVertex == 1)
    {
        int32_t bone;
        std::memcpy(&bone, influences + static_cast<size_t>(vertex) * 4, 4);
        const float* source = palette[bone].GetPtr();
        for (int column = 0; column < 4; ++column)
            for (int row = 0; row < 3; ++row)
                result.m[column * 3 + row] = source[column * 4 + row];
        return result;
    }
    const int bones = record.bonesPerVertex;
    float weights[4];
    int32_t indices[4];
    const uint8_t* entry = influences + static_cast<size_t>(vertex) * static_cast<size_t>(bones) * 8;
    std::memcpy(weights, entry, static_cast<size_t>(bones) * 4);
    std::memcpy(indices, entry + bones * 4, static_cast<size_t>(bones) * 4);
    for (int b = 0; b < bones; ++b)
        accumulate(indices[b], weights[b]);
    return result;
}

void TransformDirection(const BlendedMatrix& m, const float* in, float* out)
{
    const float x = in[0], y = in[1], z = in[2];
    for (int row = 0; row < 3; ++row)
        out[row] = m.m[row] * x + m.m[3 + row] * y + m.m[6 + row] * z;
}
} // namespace

bool SkinningRecord::AllocateBuffer()
{
    const size_t size = 64u * static_cast<size_t>(boneCount) + 4u * static_cast<size_t>(blendWeightCount);
    buffer = MemoryAllocate(size > 0 ? size : 4, kRecordBufferAlignment, kMemSkinning, 0, __FILE__, __LINE__);
    if (buffer == nullptr)
        return false;
    boneMatrices = boneCount > 0 ? static_cast<Matrix4x4f*>(buffer) : nullptr;
    blendWeights = reinterpret_cast<float*>(static_cast<uint8_t*>(buffer) + 64u * static_cast<size_t>(boneCount));
    return true;
}

void SkinningRecord::FreeBuffer()
{
    if (buffer != nullptr)
        MemoryFree(buffer, kMemSkinning);
    buffer = nullptr;
    boneMatrices = nullptr;
    blendWeights = nullptr;
}

void SkinVerticesStrided(const SkinningRecord& record, const uint8_t* source, uint8_t* destination)
{
    const size_t sourceStride = static_cast<size_t>(record.sourceStride);
    const size_t destinationStride = static_cast<size_t>(record.destinationStride);
    for (int32_t v = 0; v < record.vertexCount; ++v)
    {
        const uint8_t* in = source + static_cast<size_t>(v) * sourceStride;
        uint8_t* out = destination + static_cast<size_t>(v) * destinationStride;
        const BlendedMatrix m = Blend(record, v);
        float position[3], result[3];
        std::memcpy(position, in, 12);
        TransformDirection(m, position, result);
        for (int row = 0; row < 3; ++row)
            result[row] += m.m[9 + row];
        std::memcpy(out, result, 12);
        // Tangents without normals are left as the destination holds them.
        if (!record.hasNormals)
            continue;
        float normal[3];
        std::memcpy(normal, in + record.normalOffset, 12);
        TransformDirection(m, normal, result);
        std::memcpy(out + record.normalOffset, result, 12);
        if (record.hasTangents)
        {
            float tangent[4];
            std::memcpy(tangent, in + record.tangentOffset, 16);
            TransformDirection(m, tangent, result);
            std::memcpy(out + record.tangentOffset, result, 12);
            std::memcpy(out + record.tangentOffset + 12, &tangent[3], 4);
        }
    }
}

void* SkinningJob(void* userData)
{
    const SkinningRecord& record = *static_cast<const SkinningRecord*>(userData);
    if (record.sourceVertices == nullptr || record.destinationVertices == nullptr || record.vertexCount <= 0)
        return nullptr;
    const size_t bytes = static_cast<size_t>(record.sourceStride) * static_cast<size_t>(record.vertexCount);
    const uint8_t* source = static_cast<const uint8_t*>(record.sourceVertices);
    uint8_t* destination = static_cast<uint8_t*>(record.destinationVertices);
    const bool bones = record.boneCount > 0 && record.boneMatrices != nullptr && record.influences != nullptr;
    const bool blend = record.blendWeightCount > 0 && record.applyBlendShapes != nullptr;
    if (!bones && !blend)
    {
        std::memcpy(destination, source, bytes);
        return nullptr;
    }
    void* temporary = nullptr;
    if (blend)
    {
        temporary = MemoryAllocate(bytes, 16, kMemTempAlloc, 0, __FILE__, __LINE__);
        if (temporary == nullptr)
            return nullptr;
        std::memcpy(temporary, source, bytes);
        record.applyBlendShapes(record, static_cast<uint8_t*>(temporary));
        if (bones)
            source = static_cast<const uint8_t*>(temporary);
        else
            std::memcpy(destination, temporary, bytes);
    }
    if (bones)
    {
        const int channelSet = record.hasNormals ? (record.hasTangents ? 2 : 1) : 0;
        const SkinVerticesFunction packed = SelectSkinVertices(record.bonesPerVertex, record.hasNormals, record.hasTangents);
        const bool tangentsWithoutNormals = record.hasTangents && !record.hasNormals;
        const bool packedStride = static_cast<size_t>(record.sourceStride) == SkinVertexRecordSize(channelSet) &&
                                  record.destinationStride == record.sourceStride;
        if (packed != nullptr && !tangentsWithoutNormals && packedStride)
            packed(record.boneMatrices, source, source + bytes, record.influences, destination);
        else
            SkinVerticesStrided(record, source, destination);
    }
    if (temporary != nullptr)
        MemoryFree(temporary, kMemTempAlloc);
    return nullptr;
}
