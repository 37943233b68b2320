#include "Runtime/Foundation/Math/SkinningKernels.h"

#include "Runtime/Foundation/Math/Matrix4x4.h"
#include "Runtime/Foundation/Math/SimdMath.h"

#include <cstdint>
#include <cstring>

namespace
{
template<int Bones>
struct SkinRecord
{
    float weight[Bones];
    int32_t index[Bones];
};

template<>
struct SkinRecord<1>
{
    int32_t index[1];
};

template<int Bones>
inline MatrixColumns BlendBones(const Matrix4x4f* bones, const SkinRecord<Bones>& skin)
{
    if constexpr (Bones == 1)
    {
        return MatrixColumns(bones[skin.index[0]].GetPtr());
    }
    else
    {
        const float* m = bones[skin.index[0]].GetPtr();
        const float4 w0 = Splat(skin.weight[0]);
        float4 c0 = Mul(Load4(m), w0);
        float4 c1 = Mul(Load4(m + 4), w0);
        float4 c2 = Mul(Load4(m + 8), w0);
        float4 c3 = Mul(Load4(m + 12), w0);
        for (int b = 1; b < Bones; ++b)
        {
            m = bones[skin.index[b]].GetPtr();
            const float4 w = Splat(skin.weight[b]);
            c0 = MulAdd(Load4(m), w, c0);
            c1 = MulAdd(Load4(m + 4), w, c1);
            c2 = MulAdd(Load4(m + 8), w, c2);
            c3 = MulAdd(Load4(m + 12), w, c3);
        }
        return MatrixColumns(c0, c1, c2, c3);
    }
}

template<int Bones, int ChannelSet>
void SkinVerticesKernel(const Matrix4x4f* bones, const void* sourceStart, const void* sourceEnd, const void* skinRecords, void* destination)
{
    constexpr size_t kRecordSize = SkinVertexRecordSize(ChannelSet);
    const unsigned char* source = static_cast<const unsigned char*>(sourceStart);
    const unsigned char* end = static_cast<const unsigned char*>(sourceEnd);
    const unsigned char* skin = static_cast<const unsigned char*>(skinRecords);
    float* out = static_cast<float*>(destination);

    while (source < end)
    {
        SkinRecord<Bones> record;
        std::memcpy(&record, skin, sizeof(record));
        const MatrixColumns m = BlendBones<Bones>(bones, record);

        float in[10];
        std::memcpy(in, source, kRecordSize);
        Store3(out, m.Point(in[0], in[1], in[2]));
        if constexpr (ChannelSet >= 1)
            Store3(out + 3, m.Direction(in[3], in[4], in[5]));
        if constexpr (ChannelSet == 2)
        {
            Store3(out + 6, m.Direction(in[6], in[7], in[8]));
            out[9] = in[9];
        }

        out += kRecordSize / sizeof(float);
        source += kRecordSize;
        skin += sizeof(SkinRecord<Bones>);
    }
}
}

static_assert(sizeof(SkinRecord<1>) == 4 && sizeof(SkinRecord<2>) == 16 && sizeof(SkinRecord<4>) == 32);

const SkinVerticesFunction SkinVertices[3][3] = {
    {&SkinVerticesKernel<1, 0>, &SkinVerticesKernel<1, 1>, &SkinVerticesKernel<1, 2>},
    {&SkinVerticesKernel<2, 0>, &SkinVerticesKernel<2, 1>, &SkinVerticesKernel<2, 2>},
    {&SkinVerticesKernel<4, 0>, &SkinVerticesKernel<4, 1>, &SkinVerticesKernel<4, 2>},
};

SkinVerticesFunction SelectSkinVertices(int bonesPerVertex, bool normal, bool tangent)
{
    if (tangent && !normal)
        return nullptr;
    const int channelSet = tangent ? 2 : normal ? 1 : 0;
    switch (bonesPerVertex)
    {
        case 1: return SkinVertices[0][channelSet];
        case 2: return SkinVertices[1][channelSet];
        case 4: return SkinVertices[2][channelSet];
        default: return nullptr;
    }
}
