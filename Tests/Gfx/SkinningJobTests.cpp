#include "Runtime/Foundation/Math/Matrix4x4.h"
#include "Runtime/Foundation/Math/Quaternion.h"
#include "Runtime/Gfx/SkinningRecord.h"

#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <vector>

namespace skinning_job_tests
{
// Random four-bone vertices with positions, normals and tangents packed at 40 bytes, and a
// palette of rotations, translations and scales.
struct RandomSkin
{
    explicit RandomSkin(int vertexCount, int boneCount = 6) : vertices(static_cast<size_t>(vertexCount) * 10), skin(static_cast<size_t>(vertexCount) * 8)
    {
        std::mt19937 random(1234);
        std::uniform_real_distribution<float> unit(-1.0f, 1.0f);
        for (float& value : vertices)
            value = unit(random) * 3.0f;
        for (int v = 0; v < vertexCount; ++v)
        {
            float weights[4];
            float sum = 0.0f;
            for (float& w : weights)
                sum += (w = unit(random) + 1.1f);
            for (int b = 0; b < 4; ++b)
            {
                std::memcpy(&skin[static_cast<size_t>(v) * 8 + b], &(weights[b] = weights[b] / sum), 4);
                const int32_t bone = static_cast<int32_t>(random() % static_cast<unsigned>(boneCount));
                std::memcpy(&skin[static_cast<size_t>(v) * 8 + 4 + b], &bone, 4);
            }
        }
        palette.resize(static_cast<size_t>(boneCount));
        for (Matrix4x4f& bone : palette)
        {
            Vector3f axis(unit(random), unit(random), unit(random) + 2.0f);
            axis = axis / Magnitude(axis);
            bone.SetTRS(Vector3f(unit(random), unit(random), unit(random)), AxisAngleToQuaternion(axis, unit(random) * 3.0f),
                        Vector3f(1.0f + 0.2f * unit(random), 1.0f, 1.0f));
        }
    }
    SkinningRecord Record(int bonesPerVertex, bool normals, bool tangents, std::vector<float>& out)
    {
        SkinningRecord record;
        record.bonesPerVertex = bonesPerVertex;
        record.influences = skin.data();
        record.boneCount = static_cast<int32_t>(palette.size());
        record.boneMatrices = palette.data();
        record.sourceVertices = vertices.data();
        record.destinationVertices = out.data();
        record.sourceStride = record.destinationStride = 40;
        record.normalOffset = 12;
        record.tangentOffset = 24;
        record.hasNormals = normals;
        record.hasTangents = tangents;
        record.vertexCount = static_cast<int32_t>(vertices.size() / 10);
        return record;
    }
    std::vector<float> vertices;
    std::vector<float> skin; // weights then indices (as raw 32-bit words)
    std::vector<Matrix4x4f> palette;
};

TEST(SkinningJob, PackedAndStridedKernelsAgreeWithinFusedMultiplyAddTolerance)
{
    RandomSkin fixture(257);
    std::vector<float> packed(fixture.vertices.size(), 0.0f), strided(fixture.vertices.size(), 0.0f);
    SkinningRecord record = fixture.Record(4, true, true, packed);
    SkinningJob(&record);
    record.destinationVertices = strided.data();
    SkinVerticesStrided(record, reinterpret_cast<const uint8_t*>(fixture.vertices.data()),
                        reinterpret_cast<uint8_t*>(strided.data()));
    for (size_t i = 0; i < packed.size(); ++i)
        ASSERT_NEAR(packed[i], strided[i], 1e-4f * (1.0f + std::fabs(strided[i]))) << "float " << i;
    // The tangent's w is carried over.
    EXPECT_EQ(packed[9], fixture.vertices[9]);
}

TEST(SkinningJob, TangentsWithoutNormalsAreLeftAsTheDestinationHeldThem)
{
    RandomSkin fixture(16);
    std::vector<float> out(fixture.vertices.size(), -7.0f);
    SkinningRecord record = fixture.Record(4, false, true, out);
    SkinningJob(&record);
    std::vector<float> positionsOnly(fixture.vertices.size(), -7.0f);
    SkinningRecord reference = fixture.Record(4, false, false, positionsOnly);
    SkinVerticesStrided(reference, reinterpret_cast<const uint8_t*>(fixture.vertices.data()),
                        reinterpret_cast<uint8_t*>(positionsOnly.data()));
    for (size_t v = 0; v < 16; ++v)
    {
        for (int k = 0; k < 3; ++k)
            EXPECT_NEAR(out[v * 10 + k], positionsOnly[v * 10 + k], 1e-4f);
        for (int k = 3; k < 10; ++k)
            EXPECT_EQ(out[v * 10 + k], -7.0f);
    }
}

TEST(SkinningJob, NeitherBonesNorBlendShapesCopiesTheSource)
{
    RandomSkin fixture(8);
    std::vector<float> out(fixture.vertices.size(), 0.0f);
    SkinningRecord record = fixture.Record(4, true, true, out);
    record.boneCount = 0;
    record.boneMatrices = nullptr;
    SkinningJob(&record);
    EXPECT_EQ(out, fixture.vertices);
}

TEST(SkinningJob, TheRecordBufferHoldsMatricesThenWeightsAlignedTo64)
{
    SkinningRecord record;
    record.boneCount = 3;
    record.blendWeightCount = 5;
    ASSERT_TRUE(record.AllocateBuffer());
    EXPECT_EQ(reinterpret_cast<uintptr_t>(record.buffer) % 64, 0u);
    EXPECT_EQ(static_cast<void*>(record.boneMatrices), record.buffer);
    EXPECT_EQ(reinterpret_cast<uint8_t*>(record.blendWeights), static_cast<uint8_t*>(record.buffer) + 3 * 64);
    record.FreeBuffer();
    EXPECT_EQ(record.buffer, nullptr);
    record.FreeBuffer();
}
} // namespace skinning_job_tests
