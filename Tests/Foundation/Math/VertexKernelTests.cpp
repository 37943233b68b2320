#include "Runtime/Foundation/Math/Matrix4x4.h"
#include "Runtime/Foundation/Math/ScalarKernels.h"
#include "Runtime/Foundation/Math/SkinningKernels.h"
#include "Runtime/Foundation/Math/VertexKernels.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

namespace
{
constexpr unsigned char kGuard = 0xCD;
constexpr size_t kGuardSize = 64;

// A destination with guard bytes behind it, so that a kernel writing past its last
// record is caught.
class GuardedBuffer
{
public:
    explicit GuardedBuffer(size_t size) : m_Size(size), m_Bytes(size + kGuardSize, kGuard) {}

    void* Data() { return m_Bytes.data(); }
    const unsigned char* Bytes() const { return m_Bytes.data(); }
    float Float(size_t index) const
    {
        float f;
        std::memcpy(&f, m_Bytes.data() + 4 * index, 4);
        return f;
    }
    uint32_t Word(size_t index) const
    {
        uint32_t w;
        std::memcpy(&w, m_Bytes.data() + 4 * index, 4);
        return w;
    }
    bool GuardIntact() const
    {
        for (size_t i = m_Size; i < m_Bytes.size(); ++i)
        {
            if (m_Bytes[i] != kGuard)
                return false;
        }
        return true;
    }
    bool FullyWritten() const
    {
        // Every destination word is a float of the test data or a copied word; none keeps the fill.
        for (size_t i = 0; i < m_Size / 4; ++i)
        {
            if (Word(i) == 0xCDCDCDCDu)
                return false;
        }
        return true;
    }
    size_t Size() const { return m_Size; }

private:
    size_t m_Size;
    std::vector<unsigned char> m_Bytes;
};

Matrix4x4f TestMatrix()
{
    Matrix4x4f m;
    m.SetTRS(Vector3f(1.5f, -2.0f, 0.25f), Normalize(Quaternionf(0.3f, -0.2f, 0.5f, 0.8f)), Vector3f(1.5f, 2.0f, -0.5f));
    return m;
}

std::vector<float> SourceFloats(size_t count, float seed)
{
    std::vector<float> values(count);
    for (size_t i = 0; i < count; ++i)
        values[i] = seed + std::sin(static_cast<float>(i) * 1.7f) * 3.0f;
    return values;
}

void ExpectSameOutput(const GuardedBuffer& a, const GuardedBuffer& b)
{
    ASSERT_EQ(a.Size(), b.Size());
    for (size_t i = 0; i < a.Size() / 4; ++i)
    {
        const float x = a.Float(i);
        const float y = b.Float(i);
        if (std::isnan(x) || std::isnan(y))
            EXPECT_EQ(a.Word(i), b.Word(i)) << "word " << i;
        else
            EXPECT_NEAR(x, y, 1e-5f * (1.0f + std::fabs(y))) << "word " << i;
    }
}

struct KernelTables
{
    const char* name;
    const TransformVerticesStridedFunction* strided;
    const TransformSpriteVerticesFunction* sprite;
    const SkinVerticesFunction (*skin)[3];
};

const KernelTables kTables[] = {
    {"simd", TransformVerticesStrided, TransformSpriteVerticesKernels, SkinVertices},
    {"scalar", TransformVerticesStridedScalar, TransformSpriteVerticesScalar, SkinVerticesScalar},
};
}

TEST(VertexKernels, StridedKernelsMatchTheReferenceAndStopAtTheirRecords)
{
    const Matrix4x4f m = TestMatrix();
    constexpr size_t kStride = 60;
    constexpr size_t kStrideFloats = kStride / 4;
    // Position at 0, normal at 12, tangent at 24, words at 40 (up to 5 words).
    for (size_t vertexCount : {size_t(1), size_t(2), size_t(7)})
    {
        const std::vector<float> source = SourceFloats(vertexCount * kStrideFloats, 0.5f);
        const unsigned char* start = reinterpret_cast<const unsigned char*>(source.data());
        for (int channelSet = 0; channelSet < 3; ++channelSet)
        {
            for (int k = 0; k <= kMaxCopiedVertexWords; ++k)
            {
                SCOPED_TRACE(testing::Message() << "vertices " << vertexCount << " set " << channelSet << " k " << k);
                const size_t size = TransformVerticesRecordSize(channelSet, k) * vertexCount;
                GuardedBuffer simd(size), scalar(size);
                ASSERT_EQ(GetTransformVerticesStrided(channelSet, k), TransformVerticesStrided[6 * channelSet + k]);
                TransformVerticesStrided[6 * channelSet + k](start, start + vertexCount * kStride, start + 40, m, simd.Data(), kStride, start + 24);
                TransformVerticesStridedScalar[6 * channelSet + k](start, start + vertexCount * kStride, start + 40, m, scalar.Data(), kStride, start + 24);
                EXPECT_TRUE(simd.GuardIntact());
                EXPECT_TRUE(scalar.GuardIntact());
                EXPECT_TRUE(simd.FullyWritten());
                ExpectSameOutput(simd, scalar);
            }
        }
    }
    EXPECT_EQ(GetTransformVerticesStrided(3, 0), nullptr);
    EXPECT_EQ(GetTransformVerticesStrided(0, 6), nullptr);
    EXPECT_EQ(GetTransformVerticesStrided(-1, 0), nullptr);
}

TEST(VertexKernels, StridedRecordLayouts)
{
    Matrix4x4f translate;
    translate.SetTranslate(Vector3f(10, 20, 30));
    for (const KernelTables& tables : kTables)
    {
        SCOPED_TRACE(tables.name);
        // Set 0, k = 0, stride 32, three vertices: exactly 36 bytes.
        float source[24];
        for (int i = 0; i < 24; ++i)
            source[i] = static_cast<float>(i);
        GuardedBuffer positions(36);
        tables.strided[0](source, source + 24, nullptr, translate, positions.Data(), 32, nullptr);
        EXPECT_TRUE(positions.GuardIntact());
        for (int v = 0; v < 3; ++v)
        {
            EXPECT_EQ(positions.Float(3 * v + 0), source[8 * v + 0] + 10);
            EXPECT_EQ(positions.Float(3 * v + 1), source[8 * v + 1] + 20);
            EXPECT_EQ(positions.Float(3 * v + 2), source[8 * v + 2] + 30);
        }

        // Set 2, k = 2: position, normal, the two words, tangent with its own w (48 bytes).
        const float vertex[12] = {1, 2, 3, 0, 1, 0, 1, 0, 0, -1, 0, 0};
        const uint32_t words[2] = {0xDEADBEEFu, 0x01020304u};
        GuardedBuffer full(48);
        tables.strided[6 * 2 + 2](vertex, vertex + 12, words, translate, full.Data(), 48, vertex + 6);
        EXPECT_TRUE(full.GuardIntact());
        const float expected[6] = {11, 22, 33, 0, 1, 0};
        for (int i = 0; i < 6; ++i)
            EXPECT_EQ(full.Float(i), expected[i]);
        EXPECT_EQ(full.Word(6), 0xDEADBEEFu);
        EXPECT_EQ(full.Word(7), 0x01020304u);
        EXPECT_EQ(full.Float(8), 1.0f);
        EXPECT_EQ(full.Float(9), 0.0f);
        EXPECT_EQ(full.Float(10), 0.0f);
        EXPECT_EQ(full.Float(11), -1.0f);
    }
}

TEST(VertexKernels, SpriteKernels)
{
    const Matrix4x4f m = TestMatrix();
    const uint32_t color = 0x80FF4020u;
    for (size_t vertexCount : {size_t(1), size_t(4), size_t(9)})
    {
        const std::vector<float> source = SourceFloats(vertexCount * 5, -1.0f);
        for (int format = 0; format < 3; ++format)
        {
            SCOPED_TRACE(testing::Message() << "vertices " << vertexCount << " format " << format);
            const size_t size = SpriteVertexRecordSize(static_cast<SpriteVertexFormat>(format)) * vertexCount;
            GuardedBuffer simd(size), scalar(size);
            TransformSpriteVerticesKernels[format](source.data(), source.data() + source.size(), m, simd.Data(), color);
            TransformSpriteVerticesScalar[format](source.data(), source.data() + source.size(), m, scalar.Data(), color);
            EXPECT_TRUE(simd.GuardIntact());
            EXPECT_TRUE(scalar.GuardIntact());
            ExpectSameOutput(simd, scalar);
        }
    }

    EXPECT_EQ(SelectTransformSpriteVertices(false, false), TransformSpriteVerticesKernels[0]);
    EXPECT_EQ(SelectTransformSpriteVertices(true, false), TransformSpriteVerticesKernels[1]);
    EXPECT_EQ(SelectTransformSpriteVertices(false, true), TransformSpriteVerticesKernels[0]);
    EXPECT_EQ(SelectTransformSpriteVertices(true, true), TransformSpriteVerticesKernels[2]);
}

TEST(VertexKernels, SpriteNormalAndTangentUnderIdentity)
{
    const Matrix4x4f identity;
    const float source[5] = {1, 2, 3, 0.25f, 0.75f};
    for (const KernelTables& tables : kTables)
    {
        SCOPED_TRACE(tables.name);
        GuardedBuffer out(52);
        tables.sprite[2](source, source + 5, identity, out.Data(), 0xAABBCCDDu);
        EXPECT_TRUE(out.GuardIntact());
        const float expectedHead[6] = {1, 2, 3, 0, 0, -1};
        for (int i = 0; i < 6; ++i)
            EXPECT_EQ(out.Float(i), expectedHead[i]);
        EXPECT_EQ(out.Word(6), 0xAABBCCDDu);
        EXPECT_EQ(out.Float(7), 0.25f);
        EXPECT_EQ(out.Float(8), 0.75f);
        const float expectedTangent[4] = {1, 0, 0, -1};
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(out.Float(9 + i), expectedTangent[i]);
    }
}

namespace
{
struct SkinFixture
{
    std::vector<Matrix4x4f> bones;
    std::vector<unsigned char> skin;
    std::vector<float> vertices;

    SkinFixture(int bonesPerVertex, size_t vertexCount, int channelSet)
    {
        for (int b = 0; b < 5; ++b)
        {
            Matrix4x4f m;
            m.SetTRS(Vector3f(b, -b * 0.5f, 1.0f), Normalize(Quaternionf(0.1f * b, 0.3f, -0.2f, 1.0f)), Vector3f(1.0f + 0.1f * b, 1.0f, 0.8f));
            bones.push_back(m);
        }
        for (size_t v = 0; v < vertexCount; ++v)
        {
            float weights[4] = {0.4f, 0.3f, 0.2f, 0.1f};
            if (bonesPerVertex == 2)
            {
                weights[0] = 0.7f;
                weights[1] = 0.3f;
            }
            int32_t indices[4];
            for (int b = 0; b < 4; ++b)
                indices[b] = static_cast<int32_t>((v + 2 * b) % bones.size());
            if (bonesPerVertex > 1)
                Append(weights, 4 * bonesPerVertex);
            Append(indices, 4 * bonesPerVertex);
        }
        vertices = SourceFloats(vertexCount * SkinVertexRecordSize(channelSet) / 4, 0.3f);
    }

    void Append(const void* data, size_t size)
    {
        const unsigned char* bytes = static_cast<const unsigned char*>(data);
        skin.insert(skin.end(), bytes, bytes + size);
    }
};

int BonesIndex(int bonesPerVertex)
{
    return bonesPerVertex == 1 ? 0 : bonesPerVertex == 2 ? 1 : 2;
}
}

TEST(SkinningKernels, MatchTheReferenceAndStopAtTheirRecords)
{
    for (int bonesPerVertex : {1, 2, 4})
    {
        for (int channelSet = 0; channelSet < 3; ++channelSet)
        {
            for (size_t vertexCount : {size_t(1), size_t(3), size_t(8)})
            {
                SCOPED_TRACE(testing::Message() << "bones " << bonesPerVertex << " set " << channelSet << " vertices " << vertexCount);
                const SkinFixture f(bonesPerVertex, vertexCount, channelSet);
                const size_t size = SkinVertexRecordSize(channelSet) * vertexCount;
                GuardedBuffer simd(size), scalar(size);
                const float* end = f.vertices.data() + f.vertices.size();
                SkinVertices[BonesIndex(bonesPerVertex)][channelSet](f.bones.data(), f.vertices.data(), end, f.skin.data(), simd.Data());
                SkinVerticesScalar[BonesIndex(bonesPerVertex)][channelSet](f.bones.data(), f.vertices.data(), end, f.skin.data(), scalar.Data());
                EXPECT_TRUE(simd.GuardIntact());
                EXPECT_TRUE(scalar.GuardIntact());
                EXPECT_TRUE(simd.FullyWritten());
                ExpectSameOutput(simd, scalar);
            }
        }
    }
}

TEST(SkinningKernels, WeightsAreUsedAsStored)
{
    Matrix4x4f bones[2];
    bones[0].SetTRS(Vector3f(1, 2, 3), Normalize(Quaternionf(0.2f, 0.1f, 0.4f, 0.9f)), Vector3f(2, 2, 2));
    bones[1].SetTranslate(Vector3f(100, 100, 100));
    const float vertex[10] = {1, -1, 2, 0, 0, 1, 1, 0, 0, 0.5f};

    for (const KernelTables& tables : kTables)
    {
        SCOPED_TRACE(tables.name);
        const int32_t single = 0;
        GuardedBuffer alone(40);
        tables.skin[0][2](bones, vertex, vertex + 10, &single, alone.Data());

        // Two bones with weights 1 and 0 equal the first bone alone.
        struct
        {
            float weight[2];
            int32_t index[2];
        } two = {{1.0f, 0.0f}, {0, 1}};
        GuardedBuffer blended(40);
        tables.skin[1][2](bones, vertex, vertex + 10, &two, blended.Data());
        EXPECT_TRUE(blended.GuardIntact());
        ExpectSameOutput(blended, alone);
        EXPECT_EQ(blended.Float(9), 0.5f);

        // Four bones naming the same matrix with weights summing to 0.5 halve the result.
        struct
        {
            float weight[4];
            int32_t index[4];
        } four = {{0.125f, 0.125f, 0.125f, 0.125f}, {0, 0, 0, 0}};
        GuardedBuffer half(40);
        tables.skin[2][2](bones, vertex, vertex + 10, &four, half.Data());
        EXPECT_TRUE(half.GuardIntact());
        for (int i = 0; i < 9; ++i)
            EXPECT_NEAR(half.Float(i), alone.Float(i) * 0.5f, 1e-5f) << i;
        EXPECT_EQ(half.Float(9), 0.5f);
    }
}

TEST(SkinningKernels, Selection)
{
    EXPECT_EQ(SelectSkinVertices(1, false, false), SkinVertices[0][0]);
    EXPECT_EQ(SelectSkinVertices(2, true, false), SkinVertices[1][1]);
    EXPECT_EQ(SelectSkinVertices(4, true, true), SkinVertices[2][2]);
    EXPECT_EQ(SelectSkinVertices(4, false, true), nullptr);
    EXPECT_EQ(SelectSkinVertices(3, true, false), nullptr);
    EXPECT_EQ(SelectSkinVertices(0, false, false), nullptr);
}
