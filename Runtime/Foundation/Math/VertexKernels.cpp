#include "Runtime/Foundation/Math/VertexKernels.h"

#include "Runtime/Foundation/Math/Matrix4x4.h"
#include "Runtime/Foundation/Math/SimdMath.h"

#include <cstring>

namespace
{
inline void Read3(const unsigned char* p, float* out)
{
    std::memcpy(out, p, 3 * sizeof(float));
}

template<int ChannelSet, int WordCount>
void TransformVerticesStridedKernel(const void* sourceStart, const void* sourceEnd, const void* wordSource,
                                    const Matrix4x4f& matrix, void* destination, size_t stride, const void* tangentSource)
{
    const MatrixColumns m(matrix.GetPtr());
    const unsigned char* source = static_cast<const unsigned char*>(sourceStart);
    const unsigned char* end = static_cast<const unsigned char*>(sourceEnd);
    const unsigned char* words = static_cast<const unsigned char*>(wordSource);
    const unsigned char* tangents = static_cast<const unsigned char*>(tangentSource);
    float* out = static_cast<float*>(destination);

    while (source < end)
    {
        float position[3];
        Read3(source, position);
        Store3(out, m.Point(position[0], position[1], position[2]));
        out += 3;

        if constexpr (ChannelSet >= 1)
        {
            float normal[3];
            Read3(source + 12, normal);
            Store3(out, m.Direction(normal[0], normal[1], normal[2]));
            out += 3;
        }

        if constexpr (WordCount > 0)
        {
            std::memcpy(out, words, WordCount * sizeof(float));
            out += WordCount;
            words += stride;
        }

        if constexpr (ChannelSet == 2)
        {
            float tangent[4];
            std::memcpy(tangent, tangents, sizeof(tangent));
            Store3(out, m.Direction(tangent[0], tangent[1], tangent[2]));
            out[3] = tangent[3];
            out += 4;
            tangents += stride;
        }

        source += stride;
    }
}

template<SpriteVertexFormat Format>
void TransformSpriteVerticesKernel(const void* sourceStart, const void* sourceEnd, const Matrix4x4f& matrix, void* destination, uint32_t color)
{
    const MatrixColumns m(matrix.GetPtr());
    const unsigned char* source = static_cast<const unsigned char*>(sourceStart);
    const unsigned char* end = static_cast<const unsigned char*>(sourceEnd);
    unsigned char* out = static_cast<unsigned char*>(destination);

    // The normal and tangent are the same for every vertex of a sprite.
    float normal[4] = {};
    float tangent[4] = {};
    if constexpr (Format != SpriteVertexFormat::Plain)
    {
        Store4(normal, Neg(m.c2));
        Store4(tangent, m.c0);
        tangent[3] = -1.0f;
    }

    constexpr size_t kSourceSize = 20;
    while (source < end)
    {
        float position[3];
        Read3(source, position);
        Store3(reinterpret_cast<float*>(out), m.Point(position[0], position[1], position[2]));
        out += 12;
        if constexpr (Format != SpriteVertexFormat::Plain)
        {
            std::memcpy(out, normal, 12);
            out += 12;
        }
        std::memcpy(out, &color, 4);
        std::memcpy(out + 4, source + 12, 8);
        out += 12;
        if constexpr (Format == SpriteVertexFormat::NormalTangent)
        {
            std::memcpy(out, tangent, 16);
            out += 16;
        }
        source += kSourceSize;
    }
}

template<int ChannelSet>
constexpr TransformVerticesStridedFunction kStridedRow[6] = {
    &TransformVerticesStridedKernel<ChannelSet, 0>, &TransformVerticesStridedKernel<ChannelSet, 1>,
    &TransformVerticesStridedKernel<ChannelSet, 2>, &TransformVerticesStridedKernel<ChannelSet, 3>,
    &TransformVerticesStridedKernel<ChannelSet, 4>, &TransformVerticesStridedKernel<ChannelSet, 5>,
};
}

const TransformVerticesStridedFunction TransformVerticesStrided[18] = {
    kStridedRow<0>[0], kStridedRow<0>[1], kStridedRow<0>[2], kStridedRow<0>[3], kStridedRow<0>[4], kStridedRow<0>[5],
    kStridedRow<1>[0], kStridedRow<1>[1], kStridedRow<1>[2], kStridedRow<1>[3], kStridedRow<1>[4], kStridedRow<1>[5],
    kStridedRow<2>[0], kStridedRow<2>[1], kStridedRow<2>[2], kStridedRow<2>[3], kStridedRow<2>[4], kStridedRow<2>[5],
};

TransformVerticesStridedFunction GetTransformVerticesStrided(int channelSet, int wordCount)
{
    if (channelSet < 0 || channelSet > 2 || wordCount < 0 || wordCount > kMaxCopiedVertexWords)
        return nullptr;
    return TransformVerticesStrided[6 * channelSet + wordCount];
}

const TransformSpriteVerticesFunction TransformSpriteVerticesKernels[3] = {
    &TransformSpriteVerticesKernel<SpriteVertexFormat::Plain>,
    &TransformSpriteVerticesKernel<SpriteVertexFormat::Normal>,
    &TransformSpriteVerticesKernel<SpriteVertexFormat::NormalTangent>,
};

TransformSpriteVerticesFunction SelectTransformSpriteVertices(bool normal, bool tangent)
{
    if (normal && tangent)
        return TransformSpriteVerticesKernels[static_cast<int>(SpriteVertexFormat::NormalTangent)];
    if (normal)
        return TransformSpriteVerticesKernels[static_cast<int>(SpriteVertexFormat::Normal)];
    return TransformSpriteVerticesKernels[static_cast<int>(SpriteVertexFormat::Plain)];
}
