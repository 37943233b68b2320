#include "Runtime/Renderers/CompressedAnimationCurve.h"
#include "Runtime/Renderers/CompressedMesh.h"
#include "Tools/Fixtures/ObjectTransferHelpers.h"
#include "Tools/Fixtures/MeshFixtures.h"
#include "Tests/Support/ConsoleCapture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>
#include <vector>

namespace
{
// The plain form of the bit order: bit b of the stream is bit (b % 8) of byte b / 8, and each
// item's least significant bit comes first.
uint64_t ReadBitsOneByOne(const std::vector<uint8_t>& bytes, uint64_t firstBit, int bits)
{
    uint64_t value = 0;
    for (int i = 0; i < bits; ++i)
    {
        const uint64_t b = firstBit + uint64_t(i);
        value |= uint64_t((bytes[b / 8] >> (b % 8)) & 1u) << i;
    }
    return value;
}

TEST(PackedBitVector, IntegersAreStoredLeastSignificantBitFirstInTheFewestBits)
{
    PackedIntVector small;
    const uint32_t values[4] = {1, 2, 3, 5};
    small.PackInts(values, 4);
    EXPECT_EQ(small.m_BitSize, 3);
    // 001 010 011 101, least significant bit first: 0b10'011'010'001 over two bytes.
    EXPECT_EQ(small.m_Data, (std::vector<uint8_t>{0xD1, 0x0A}));
    PackedIntVector zeros;
    const uint32_t none[3] = {};
    zeros.PackInts(none, 3);
    EXPECT_EQ(zeros.m_BitSize, 0);
    EXPECT_TRUE(zeros.m_Data.empty());
    uint32_t back[3] = {7, 7, 7};
    ASSERT_TRUE(zeros.UnpackInts(back));
    EXPECT_EQ(back[2], 0u);

    // Random values of every width against the plain bit order, both ways.
    std::mt19937 random(51);
    for (int bits = 1; bits <= 32; ++bits)
    {
        SCOPED_TRACE(bits);
        std::vector<uint32_t> items(37);
        for (uint32_t& item : items)
            item = static_cast<uint32_t>(random() & ((uint64_t(1) << bits) - 1));
        items[5] = static_cast<uint32_t>((uint64_t(1) << bits) - 1); // the largest fixes the size
        PackedIntVector vector;
        vector.PackInts(items.data(), static_cast<uint32_t>(items.size()));
        ASSERT_EQ(vector.m_BitSize, bits);
        ASSERT_EQ(vector.m_Data.size(), (items.size() * bits + 7) / 8);
        for (size_t i = 0; i < items.size(); ++i)
            ASSERT_EQ(ReadBitsOneByOne(vector.m_Data, i * bits, bits), items[i]);
        std::vector<uint32_t> unpacked(items.size());
        ASSERT_TRUE(vector.UnpackInts(unpacked.data()));
        EXPECT_EQ(unpacked, items);
    }
    const uint16_t shorts[3] = {65535, 0, 4660};
    PackedIntVector sixteen;
    sixteen.PackUInt16s(shorts, 3);
    uint16_t shortsBack[3];
    ASSERT_TRUE(sixteen.UnpackUInt16s(shortsBack));
    EXPECT_EQ(std::vector<uint16_t>(shortsBack, shortsBack + 3), std::vector<uint16_t>(shorts, shorts + 3));
}

TEST(PackedBitVector, FloatsQuantiseOverTheirRangeAndOddSizesStayExact)
{
    PackedFloatVector vector;
    const float values[3] = {0.0f, 0.5f, 1.0f};
    vector.PackFloats(values, 1, sizeof(float), 3, 2, false);
    EXPECT_EQ(vector.m_Range, 1.0f);
    EXPECT_EQ(vector.m_Start, 0.0f);
    EXPECT_EQ(vector.m_Data, std::vector<uint8_t>{0x34}); // 0, 1, 3 in two bits each
    float back[3];
    ASSERT_TRUE(vector.UnpackFloats(back, 1, sizeof(float)));
    EXPECT_FLOAT_EQ(back[0], 0.0f);
    EXPECT_FLOAT_EQ(back[1], 1.0f / 3.0f);
    EXPECT_FLOAT_EQ(back[2], 1.0f);

    // Groups with a stride, unpacked from a first item.
    const float pairs[3][3] = {{-2, 6, 99}, {0, 2, 99}, {4, 1, 99}};
    PackedFloatVector grouped;
    grouped.PackFloats(&pairs[0][0], 2, 3 * sizeof(float), 3, 16, false);
    EXPECT_EQ(grouped.m_NumItems, 6u);
    EXPECT_EQ(grouped.m_Start, -2.0f);
    EXPECT_EQ(grouped.m_Range, 8.0f);
    float tail[2][2] = {};
    ASSERT_TRUE(grouped.UnpackFloats(&tail[0][0], 2, 2 * sizeof(float), 2, 2));
    EXPECT_NEAR(tail[0][0], 0.0f, 8.0f / 65535);
    EXPECT_NEAR(tail[1][1], 1.0f, 8.0f / 65535);
    EXPECT_FALSE(grouped.UnpackFloats(&tail[0][0], 2, 2 * sizeof(float), 4, 2)); // past the items

    struct Case
    {
        const char* name;
        std::vector<float> values;
        int bits;
        bool adaptive;
        int storedBits;
    };
    const std::vector<Case> cases = {
        // A range of 0 stores nothing: the start is the value.
        {"range 0", {3.5f, 3.5f, 3.5f}, 16, false, 0},
        {"range 0 adaptive", {-1.0f, -1.0f}, 8, true, 0},
        // 32 bits quantise in 64-bit arithmetic: the ends come back exactly.
        {"32 bits", {-1000.0f, 1000.0f, 0.0f}, 32, false, 32},
        {"past 32", {0.0f, 1.0f}, 40, false, 32},
        // An adaptive size that would fall below 1 (a range of 1/256 with 2 bits) keeps 1 bit.
        {"adaptive below 1", {0.0f, 1.0f / 256}, 2, true, 1},
        {"adaptive growth", {0.0f, 100.0f}, 8, true, 15},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        PackedFloatVector packed;
        packed.PackFloats(c.values.data(), 1, sizeof(float), static_cast<int>(c.values.size()), c.bits, c.adaptive);
        EXPECT_EQ(packed.m_BitSize, c.storedBits);
        EXPECT_EQ(packed.m_Data.size(), (c.values.size() * c.storedBits + 7) / 8);
        std::vector<float> unpacked(c.values.size());
        ASSERT_TRUE(packed.UnpackFloats(unpacked.data(), 1, sizeof(float)));
        EXPECT_EQ(unpacked.front(), c.values.front());
        const float step = c.storedBits == 0 ? 0.0f : packed.m_Range / float((uint64_t(1) << c.storedBits) - 1);
        for (size_t i = 0; i < unpacked.size(); ++i)
        {
            EXPECT_TRUE(std::isfinite(unpacked[i]));
            // Plus the float rounding of start + q / ((1 / range) * (2^bits - 1)).
            EXPECT_NEAR(unpacked[i], c.values[i], step + 1e-6f * (std::fabs(packed.m_Start) + packed.m_Range));
        }
    }

    // A NaN among the items (a damaged curve being saved) comes back as the start; the rest keep
    // their range.
    const float withNaN[] = {2.0f, std::numeric_limits<float>::quiet_NaN(), 6.0f};
    PackedFloatVector packed;
    packed.PackFloats(withNaN, 1, sizeof(float), 3, 16, false);
    float unpacked[3] = {};
    ASSERT_TRUE(packed.UnpackFloats(unpacked, 1, sizeof(float)));
    EXPECT_EQ(unpacked[0], 2.0f);
    EXPECT_EQ(unpacked[1], 2.0f);
    EXPECT_NEAR(unpacked[2], 6.0f, 1e-3f);
}

TEST(PackedBitVector, QuaternionsTakeThirtyTwoBitsAndComeBackNearTheirValue)
{
    PackedQuatVector identity;
    const Quaternionf one = Quaternionf::identity();
    identity.PackQuaternions(&one, 1);
    ASSERT_EQ(identity.m_Data.size(), 4u);
    EXPECT_EQ(ReadBitsOneByOne(identity.m_Data, 0, 3), 3u);
    // x follows w (index (3 + 1) % 4) and gets 9 bits, y and z 10: each (2^n - 1) * 0.5.
    EXPECT_EQ(ReadBitsOneByOne(identity.m_Data, 3, 9), 255u);
    EXPECT_EQ(ReadBitsOneByOne(identity.m_Data, 12, 10), 511u);
    EXPECT_EQ(ReadBitsOneByOne(identity.m_Data, 22, 10), 511u);
    Quaternionf back;
    ASSERT_TRUE(identity.UnpackQuaternions(&back));
    EXPECT_NEAR(back.w, 1.0f, 1e-5f);

    std::mt19937 random(7);
    std::normal_distribution<float> normal;
    std::vector<Quaternionf> values(200);
    for (Quaternionf& q : values)
        q = Normalize(Quaternionf(normal(random), normal(random), normal(random), normal(random)));
    PackedQuatVector packed;
    packed.PackQuaternions(values.data(), 200);
    EXPECT_EQ(packed.m_Data.size(), 800u);
    std::vector<Quaternionf> unpacked(200);
    ASSERT_TRUE(packed.UnpackQuaternions(unpacked.data()));
    for (size_t i = 0; i < values.size(); ++i)
    {
        EXPECT_NEAR(unpacked[i].x, values[i].x, 0.01f);
        EXPECT_NEAR(unpacked[i].y, values[i].y, 0.01f);
        EXPECT_NEAR(unpacked[i].z, values[i].z, 0.01f);
        EXPECT_NEAR(unpacked[i].w, values[i].w, 0.01f);
    }
    // Fewer bytes than items is refused rather than read past.
    packed.m_Data.resize(799);
    EXPECT_FALSE(packed.UnpackQuaternions(unpacked.data()));
}

// A mesh with every channel the compressed form holds, and a skin.
MeshPointer NewRichMesh()
{
    MeshPointer mesh = NewTwoQuadMesh("Rich");
    const uint32_t n = mesh->GetVertexCount();
    std::vector<Vector3f> positions(n), normals(n);
    std::vector<Vector4f> tangents(n);
    std::vector<Vector2f> uv0(n), uv1(n);
    for (uint32_t v = 0; v < n; ++v)
    {
        positions[v] = Vector3f(float(v) * 0.37f - 1.0f, float(v % 3) * 2.5f, -float(v) * 0.125f);
        normals[v] = Normalize(Vector3f(0.3f * float(v % 4) - 0.5f, 0.2f, v % 2 == 0 ? 0.9f : -0.9f));
        const Vector3f t = Normalize(Vector3f(0.7f, -0.1f * float(v), v % 3 == 0 ? -0.5f : 0.4f));
        tangents[v] = Vector4f(t.x, t.y, t.z, v % 2 == 0 ? 1.0f : -1.0f);
        uv0[v] = Vector2f(float(v) / 8, 1.0f - float(v) / 16);
        uv1[v] = Vector2f(3.0f * float(v), -2.0f);
    }
    mesh->SetVertices(positions.data(), n);
    mesh->SetNormals(normals.data(), n);
    mesh->SetTangents(tangents.data(), n);
    mesh->SetUV(0, uv0.data(), n);
    mesh->SetUV(1, uv1.data(), n);
    std::vector<BoneInfluence>& skin = mesh->GetSkin();
    skin.resize(n);
    for (uint32_t v = 0; v < n; ++v)
        skin[v] = BoneInfluence{{0.7f, 0.3f, 0, 0}, {int32_t(v % 3), 2, 0, 0}};
    skin[1] = BoneInfluence{{0.5f, 0.5f, 0, 0}, {1, 0, 0, 0}};
    skin[2] = BoneInfluence{{0.4f, 0.3f, 0.2f, 0.1f}, {0, 1, 2, 3}};
    skin[3] = BoneInfluence{{1.0f, 0, 0, 0}, {4, 0, 0, 0}};
    return mesh;
}

TEST(MeshCompression, EachLevelReadsBackWithinItsQuantisationStep)
{
    const int positionBits[4] = {0, 20, 16, 10};
    const int uvBits[4] = {0, 16, 10, 8};
    const int normalBits[4] = {0, 8, 8, 6};
    for (int level = 1; level <= 3; ++level)
    {
        SCOPED_TRACE(level);
        MeshPointer mesh = NewRichMesh();
        mesh->SetMeshCompression(static_cast<uint8_t>(level));
        const std::vector<uint8_t> bytes = WriteObjectBytes(*mesh);
        // The plain geometry is written empty: the compressed form is much smaller.
        mesh->SetMeshCompression(0);
        EXPECT_LT(bytes.size(), WriteObjectBytes(*mesh).size());
        MeshPointer copy = NewMesh();
        ConsoleCapture console;
        ReadObjectBytes(*copy, bytes);
        EXPECT_TRUE(console.Prints().empty()) << console.Text();
        ASSERT_EQ(copy->GetVertexCount(), mesh->GetVertexCount());
        ASSERT_EQ(copy->GetChannelMask(), mesh->GetChannelMask());
        EXPECT_EQ(copy->GetIndexBuffer(), mesh->GetIndexBuffer());
        const uint32_t n = mesh->GetVertexCount();
        const VertexData& a = mesh->GetVertexData();
        const VertexData& b = copy->GetVertexData();
        auto step = [](float range, int bits) { return range / float((1u << bits) - 1) + 1e-6f; };
        // Positions: x spans 2.59, y 5, z 0.875; the range is over all of them.
        const float positionStep = step(5.0f - (-1.0f), positionBits[level]);
        for (uint32_t v = 0; v < n; ++v)
        {
            const Vector3f p = a.ChannelBegin<Vector3f>(0)[v], q = b.ChannelBegin<Vector3f>(0)[v];
            EXPECT_NEAR(q.x, p.x, positionStep);
            EXPECT_NEAR(q.y, p.y, positionStep);
            EXPECT_NEAR(q.z, p.z, positionStep);
            // UVs: both sets in one range of -2..21, adaptive (+5 bits).
            const float uvStep = step(23.0f, uvBits[level] + 5);
            for (int set : {3, 4})
            {
                EXPECT_NEAR(b.ChannelBegin<Vector2f>(set)[v].x, a.ChannelBegin<Vector2f>(set)[v].x, uvStep);
                EXPECT_NEAR(b.ChannelBegin<Vector2f>(set)[v].y, a.ChannelBegin<Vector2f>(set)[v].y, uvStep);
            }
            // Normals and tangents: x and y stored, z rebuilt with its sign (and so a larger error).
            const Vector3f m = a.ChannelBegin<Vector3f>(1)[v], k = b.ChannelBegin<Vector3f>(1)[v];
            const float normalStep = step(2.0f, normalBits[level]) * 4;
            EXPECT_NEAR(k.x, m.x, normalStep);
            EXPECT_NEAR(k.y, m.y, normalStep);
            EXPECT_NEAR(k.z, m.z, 0.15f);
            EXPECT_EQ(k.z > 0, m.z > 0);
            const Vector4f t = a.ChannelBegin<Vector4f>(5)[v], u = b.ChannelBegin<Vector4f>(5)[v];
            EXPECT_EQ(u.z > 0, t.z > 0);
            EXPECT_EQ(u.w, t.w);
            EXPECT_EQ(b.ChannelBegin<ColorRGBA>(2)[v], a.ChannelBegin<ColorRGBA>(2)[v]);
        }
        const std::vector<BoneInfluence>& skin = copy->GetSkin();
        ASSERT_EQ(skin.size(), n);
        EXPECT_EQ(skin[0].weight[0], 21.0f / 31);
        EXPECT_EQ(skin[0].weight[1], 10.0f / 31);
        EXPECT_EQ(skin[0].boneIndex[1], 2);
        EXPECT_EQ(skin[1].weight[0], 15.0f / 31);
        EXPECT_EQ(skin[1].weight[1], 16.0f / 31);
        EXPECT_EQ(skin[2].weight[0], 12.0f / 31);
        EXPECT_EQ(skin[2].weight[2], 6.0f / 31);
        EXPECT_EQ(skin[2].weight[3], 4.0f / 31);
        EXPECT_EQ(skin[2].boneIndex[3], 3);
        EXPECT_EQ(skin[3].weight[0], 1.0f);
        EXPECT_EQ(skin[3].boneIndex[0], 4);
        EXPECT_EQ(skin[3].weight[1], 0.0f);
    }
}

TEST(MeshCompression, SkinWeightsAreStoredInThirtyFirsts)
{
    MeshPointer mesh = NewRichMesh();
    CompressedMesh packed;
    CompressMesh(packed, *mesh, 1);
    std::vector<uint32_t> weights(packed.m_Weights.m_NumItems);
    ASSERT_TRUE(packed.m_Weights.UnpackInts(weights.data()));
    EXPECT_EQ(weights[0], 21u);
    EXPECT_EQ(weights[1], 10u);
    EXPECT_EQ(weights.size(), 2u /*v0*/ + 2 /*v1*/ + 3 /*v2*/ + 1 /*v3*/ + 4 * 2);
    EXPECT_EQ(packed.m_BoneIndices.m_NumItems, weights.size() + 1); // v2's fourth bone is implicit
    EXPECT_EQ(packed.m_BindPoses.m_NumItems, 0u);
    EXPECT_EQ(packed.m_UV.m_NumItems, 4u * mesh->GetVertexCount());
}

TEST(MeshCompression, ASecondUVSetAloneIsDroppedWithTheMessage)
{
    MeshPointer mesh = NewTwoQuadMesh("Second set only");
    std::vector<Vector2f> uv(8, Vector2f(1, 2));
    mesh->SetUV(1, uv.data(), 8);
    mesh->SetUV(0, nullptr, 0);
    CompressedMesh packed;
    ConsoleCapture console;
    CompressMesh(packed, *mesh, 2);
    EXPECT_TRUE(console.Contains("Mesh compression doesn't work on Meshes wich only have a UV1 channel but no UV0 "
                                 "channel. UVs will be dropped."));
    EXPECT_EQ(packed.m_UV.m_NumItems, 0u);
}

TEST(MeshCompression, ANormalOutsideTheUnitCircleIsRenormalisedWithZeroZ)
{
    CompressedMesh packed;
    const float position[3] = {0, 0, 0};
    packed.m_Vertices.PackFloats(position, 3, 12, 1, 16, false);
    const float xy[2] = {0.8f, 0.9f};
    packed.m_Normals.PackFloats(xy, 2, 8, 1, 8, false);
    const uint32_t sign = 1;
    packed.m_NormalSigns.PackInts(&sign, 1);
    MeshPointer mesh = NewMesh();
    DecompressMesh(packed, *mesh);
    const Vector3f normal = mesh->GetVertexData().ChannelBegin<Vector3f>(1)[0];
    EXPECT_EQ(normal.z, 0.0f);
    EXPECT_NEAR(Magnitude(normal), 1.0f, 1e-5f);
}

// Damaged compressed data: each stream that does not hold together is dropped with an error
// naming the mesh; what does hold together still loads.
TEST(MeshCompression, DamagedStreamsAreDroppedNamingTheMesh)
{
    struct Damage
    {
        const char* name;
        void (*apply)(CompressedMesh&);
        const char* what;
        bool keepsVertices;
    };
    const Damage damages[] = {
        {"vertex count past the bytes", [](CompressedMesh& c) { c.m_Vertices.m_NumItems *= 100; }, "vertex positions", false},
        {"bit size past 32", [](CompressedMesh& c) { c.m_Vertices.m_BitSize = 40; }, "vertex positions", false},
        {"short index data", [](CompressedMesh& c) { c.m_Triangles.m_Data.resize(1); }, "index buffer", true},
        {"index past the vertices",
         [](CompressedMesh& c) {
             std::vector<uint16_t> indices = {0, 1, 200};
             c.m_Triangles.PackUInt16s(indices.data(), 3);
         },
         "index buffer", true},
        {"normals for other vertices", [](CompressedMesh& c) { c.m_Normals.m_NumItems -= 2; }, "normals", true},
        {"signs missing", [](CompressedMesh& c) { c.m_NormalSigns = PackedIntVector(); }, "normals", true},
        {"weights without bones", [](CompressedMesh& c) { c.m_BoneIndices.m_NumItems -= 3; }, "skin weights", true},
        {"weight past 31",
         [](CompressedMesh& c) {
             std::vector<uint32_t> weights(c.m_Weights.m_NumItems);
             c.m_Weights.UnpackInts(weights.data());
             weights[0] = 40;
             c.m_Weights.PackInts(weights.data(), static_cast<uint32_t>(weights.size()));
         },
         "skin weights", true},
        {"more bind poses than bones could name",
         [](CompressedMesh& c) { c.m_BindPoses = PackedFloatVector{16u * 70000, 0.0f, 0.0f, {}, 0}; }, "bind poses", true},
        {"a huge constant stream", [](CompressedMesh& c) { c.m_Colors = PackedIntVector{0xFFFFFFF0u, {}, 0}; }, "colours", true},
    };
    for (const Damage& damage : damages)
    {
        SCOPED_TRACE(damage.name);
        MeshPointer source = NewRichMesh();
        CompressedMesh packed;
        CompressMesh(packed, *source, 2);
        damage.apply(packed);
        MeshPointer mesh = NewMesh("Damaged");
        ConsoleCapture console;
        DecompressMesh(packed, *mesh);
        EXPECT_TRUE(console.Contains("Mesh 'Damaged': the compressed stream of its " + std::string(damage.what))) << console.Text();
        EXPECT_EQ(mesh->GetVertexCount(), damage.keepsVertices ? 8u : 0u);
        const uint16_t* indices = reinterpret_cast<const uint16_t*>(mesh->GetIndexBuffer().data());
        for (size_t i = 0; i < mesh->GetIndexBuffer().size() / 2; ++i)
            EXPECT_LT(indices[i], mesh->GetVertexCount());
    }
}

TEST(QuaternionCurveCompression, KeysComeBackOnTheHundredthGridWithBothSlopeForms)
{
    AnimationCurveQuat curve;
    const Quaternionf a = Normalize(Quaternionf(0.1f, 0.2f, 0.3f, 0.9f));
    const Quaternionf b = Normalize(Quaternionf(-0.5f, 0.5f, 0.1f, 0.7f));
    const Quaternionf slope(0.25f, -0.5f, 0.0f, 1.0f);
    const KeyframeTpl<Quaternionf> keys[3] = {{0.0f, a, slope, slope}, {0.257f, b, slope, slope}, {1.5f, a, slope, slope}};
    curve.Assign(keys, keys + 3);
    curve.SetPostInfinity(CurveWrapMode::Repeat);
    CompressedAnimationCurve packed;
    CompressQuaternionCurve(packed, curve, "Root/Arm");
    EXPECT_EQ(packed.m_Values.m_Data.size(), 3u * 4);
    EXPECT_EQ(packed.m_Slopes.m_NumItems, 3u * 4); // out-slopes equal the in-slopes
    AnimationCurveQuat back;
    std::string path;
    ASSERT_TRUE(DecompressQuaternionCurve(packed, back, path));
    EXPECT_EQ(path, "Root/Arm");
    ASSERT_EQ(back.GetKeyCount(), 3);
    EXPECT_FLOAT_EQ(back.GetKey(1).time, 0.25f);
    EXPECT_FLOAT_EQ(back.GetKey(2).time, 1.5f);
    EXPECT_NEAR(back.GetKey(1).value.x, b.x, 0.01f);
    EXPECT_NEAR(back.GetKey(1).outSlope.y, -0.5f, 1.5f / 63);
    EXPECT_EQ(back.GetPostInfinity(), CurveWrapMode::Repeat);

    // Different out-slopes are stored after the in-slopes; negative times come back shifted.
    KeyframeTpl<Quaternionf> early[2] = {{-0.5f, a, slope, Quaternionf(0, 0, 0, 0)}, {0.5f, b, slope, slope}};
    curve.Assign(early, early + 2);
    CompressQuaternionCurve(packed, curve, "");
    EXPECT_EQ(packed.m_Slopes.m_NumItems, 2u * 8);
    ASSERT_TRUE(DecompressQuaternionCurve(packed, back, path));
    EXPECT_FLOAT_EQ(back.GetKey(0).time, 0.0f);
    EXPECT_FLOAT_EQ(back.GetKey(1).time, 1.0f);
    EXPECT_NEAR(back.GetKey(0).outSlope.w, 0.0f, 1.5f / 63);
    // Counts that disagree give the keys both describe; bytes that do not hold the items give
    // an empty curve.
    packed.m_Times.m_NumItems = 1;
    packed.m_Times.m_Data.resize(1);
    ASSERT_TRUE(DecompressQuaternionCurve(packed, back, path));
    EXPECT_EQ(back.GetKeyCount(), 1);
    packed.m_Values.m_Data.resize(1);
    EXPECT_FALSE(DecompressQuaternionCurve(packed, back, path));
    EXPECT_EQ(back.GetKeyCount(), 0);
}

TEST(QuaternionCurveCompression, DamagedKeysAreSavedPinnedToWhatTheItemsHold)
{
    // Loaded clips are saved again: NaN or infinite times and components must compress to
    // something readable rather than reach an undefined conversion (the sanitizer build traps).
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float infinity = std::numeric_limits<float>::infinity();
    const Quaternionf identity(0, 0, 0, 1);
    const Quaternionf damaged(nan, 0.5f, -infinity, 0.5f);
    const KeyframeTpl<Quaternionf> keys[4] = {
        {0.0f, identity, identity, identity}, {nan, damaged, damaged, identity},
        {1e30f, identity, identity, identity}, {infinity, identity, identity, identity}};
    AnimationCurveQuat curve;
    curve.Assign(keys, keys + 4);
    CompressedAnimationCurve packed;
    CompressQuaternionCurve(packed, curve, "Root");
    AnimationCurveQuat back;
    std::string path;
    ASSERT_TRUE(DecompressQuaternionCurve(packed, back, path));
    ASSERT_EQ(back.GetKeyCount(), 4);
    EXPECT_EQ(back.GetKey(0).time, 0.0f);
    EXPECT_EQ(back.GetKey(1).time, 0.0f);
    for (int k = 0; k < 4; ++k)
        EXPECT_TRUE(std::isfinite(back.GetKey(k).value.x)) << k;
}
} // namespace
