#include "Runtime/Foundation/Math/ScalarKernels.h"

#include "Runtime/Foundation/Math/Matrix4x4.h"

#include <cstdint>
#include <cstring>

namespace
{
Vector3f ReadVector3(const unsigned char* p)
{
    Vector3f v;
    std::memcpy(&v, p, sizeof(v));
    return v;
}

unsigned char* WriteVector3(unsigned char* p, const Vector3f& v)
{
    std::memcpy(p, &v, sizeof(v));
    return p + sizeof(v);
}

template<int ChannelSet, int WordCount>
void TransformVerticesStridedScalarKernel(const void* sourceStart, const void* sourceEnd, const void* wordSource,
                                          const Matrix4x4f& m, void* destination, size_t stride, const void* tangentSource)
{
    const unsigned char* source = static_cast<const unsigned char*>(sourceStart);
    const unsigned char* words = static_cast<const unsigned char*>(wordSource);
    const unsigned char* tangents = static_cast<const unsigned char*>(tangentSource);
    unsigned char* out = static_cast<unsigned char*>(destination);
    for (; source < static_cast<const unsigned char*>(sourceEnd); source += stride)
    {
        out = WriteVector3(out, m.MultiplyPoint3(ReadVector3(source)));
        if (ChannelSet >= 1)
            out = WriteVector3(out, m.MultiplyVector3(ReadVector3(source + 12)));
        for (int k = 0; k < WordCount; ++k)
        {
            std::memcpy(out, words + 4 * k, 4);
            out += 4;
        }
        if (WordCount > 0)
            words += stride;
        if (ChannelSet == 2)
        {
            out = WriteVector3(out, m.MultiplyVector3(ReadVector3(tangents)));
            std::memcpy(out, tangents + 12, 4);
            out += 4;
            tangents += stride;
        }
    }
}

template<int Format>
void TransformSpriteVerticesScalarKernel(const void* sourceStart, const void* sourceEnd, const Matrix4x4f& m, void* destination, uint32_t color)
{
    const unsigned char* source = static_cast<const unsigned char*>(sourceStart);
    unsigned char* out = static_cast<unsigned char*>(destination);
    for (; source < static_cast<const unsigned char*>(sourceEnd); source += 20)
    {
        out = WriteVector3(out, m.MultiplyPoint3(ReadVector3(source)));
        if (Format >= 1)
            out = WriteVector3(out, -m.GetAxisZ());
        std::memcpy(out, &color, 4);
        std::memcpy(out + 4, source + 12, 8);
        out += 12;
        if (Format == 2)
        {
            out = WriteVector3(out, m.GetAxisX());
            const float w = -1.0f;
            std::memcpy(out, &w, 4);
            out += 4;
        }
    }
}

template<int Bones, int ChannelSet>
void SkinVerticesScalarKernel(const Matrix4x4f* bones, const void* sourceStart, const void* sourceEnd, const void* skinRecords, void* destination)
{
    constexpr size_t kRecordSize = SkinVertexRecordSize(ChannelSet);
    const unsigned char* source = static_cast<const unsigned char*>(sourceStart);
    const unsigned char* skin = static_cast<const unsigned char*>(skinRecords);
    unsigned char* out = static_cast<unsigned char*>(destination);
    for (; source < static_cast<const unsigned char*>(sourceEnd); source += kRecordSize, skin += SkinRecordSize(Bones))
    {
        Matrix4x4f blended;
        if (Bones == 1)
        {
            int32_t index;
            std::memcpy(&index, skin, 4);
            blended = bones[index];
        }
        else
        {
            blended.SetZero();
            for (int b = 0; b < Bones; ++b)
            {
                float weight;
                int32_t index;
                std::memcpy(&weight, skin + 4 * b, 4);
                std::memcpy(&index, skin + 4 * Bones + 4 * b, 4);
                for (int e = 0; e < 16; ++e)
                    blended[e] += bones[index][e] * weight;
            }
        }

        out = WriteVector3(out, blended.MultiplyPoint3(ReadVector3(source)));
        if (ChannelSet >= 1)
            out = WriteVector3(out, blended.MultiplyVector3(ReadVector3(source + 12)));
        if (ChannelSet == 2)
        {
            out = WriteVector3(out, blended.MultiplyVector3(ReadVector3(source + 24)));
            std::memcpy(out, source + 36, 4);
            out += 4;
        }
    }
}
}

const TransformVerticesStridedFunction TransformVerticesStridedScalar[18] = {
    &TransformVerticesStridedScalarKernel<0, 0>, &TransformVerticesStridedScalarKernel<0, 1>, &TransformVerticesStridedScalarKernel<0, 2>,
    &TransformVerticesStridedScalarKernel<0, 3>, &TransformVerticesStridedScalarKernel<0, 4>, &TransformVerticesStridedScalarKernel<0, 5>,
    &TransformVerticesStridedScalarKernel<1, 0>, &TransformVerticesStridedScalarKernel<1, 1>, &TransformVerticesStridedScalarKernel<1, 2>,
    &TransformVerticesStridedScalarKernel<1, 3>, &TransformVerticesStridedScalarKernel<1, 4>, &TransformVerticesStridedScalarKernel<1, 5>,
    &TransformVerticesStridedScalarKernel<2, 0>, &TransformVerticesStridedScalarKernel<2, 1>, &TransformVerticesStridedScalarKernel<2, 2>,
    &TransformVerticesStridedScalarKernel<2, 3>, &TransformVerticesStridedScalarKernel<2, 4>, &TransformVerticesStridedScalarKernel<2, 5>,
};

const TransformSpriteVerticesFunction TransformSpriteVerticesScalar[3] = {
    &TransformSpriteVerticesScalarKernel<0>, &TransformSpriteVerticesScalarKernel<1>, &TransformSpriteVerticesScalarKernel<2>,
};

const SkinVerticesFunction SkinVerticesScalar[3][3] = {
    {&SkinVerticesScalarKernel<1, 0>, &SkinVerticesScalarKernel<1, 1>, &SkinVerticesScalarKernel<1, 2>},
    {&SkinVerticesScalarKernel<2, 0>, &SkinVerticesScalarKernel<2, 1>, &SkinVerticesScalarKernel<2, 2>},
    {&SkinVerticesScalarKernel<4, 0>, &SkinVerticesScalarKernel<4, 1>, &SkinVerticesScalarKernel<4, 2>},
};
