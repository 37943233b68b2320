#include "Runtime/Foundation/Jobs/JobScheduler.h"
#include "Runtime/Foundation/Math/MathUtility.h"
#include "Runtime/Player/ModuleInterfaces.h"
#include "Tools/Fixtures/RecordingGfxDevice.h"
#include "Tests/Renderers/SkinnedMeshFixtures.h"
#include "Tests/Support/ConsoleCapture.h"

#include <gtest/gtest.h>

#include <cmath>

namespace skinning_pass_tests
{
// A recording device that counts the records queued for skinning.
class CountingSkinDevice : public RecordingGfxDevice
{
public:
    bool SkinMesh(const SkinningRecord& record, VBO* destination) override
    {
        ++queued;
        vertexCounts.push_back(record.vertexCount);
        return RecordingGfxDevice::SkinMesh(record, destination);
    }
    void BeginSkinning(int count) override
    {
        ++batches;
        RecordingGfxDevice::BeginSkinning(count);
    }
    int queued = 0;
    int batches = 0;
    std::vector<int32_t> vertexCounts;
};

class SkinningPassTest : public SkinnedRendererTest
{
protected:
    void SetUp() override
    {
        SkinnedRendererTest::SetUp();
        m_Previous = GetCurrentGfxDevice();
        SetCurrentGfxDevice(&m_Device);
        m_OwnScheduler = GetJobScheduler() == nullptr;
        if (m_OwnScheduler)
            CreateJobScheduler();
    }
    void TearDown() override
    {
        // Renderers give their buffers back to the device before it goes.
        m_Made.DeleteAll();
        SkinnedRendererTest::TearDown();
        if (m_OwnScheduler)
            DestroyJobScheduler();
        SetCurrentGfxDevice(m_Previous);
    }

    // A strip renderer driven by two bones: the lower at the origin, the upper one unit up.
    SkinnedMeshRenderer* MakeStrip(Transform*& upper, Mesh* mesh = nullptr)
    {
        if (mesh == nullptr)
            mesh = Keep(NewSkinnedMesh(StripGeometry(), StripSkin(), StripBindPoses()));
        Transform* lower = MakeBone(Vector3f(0, 0, 0));
        upper = MakeBone(Vector3f(0, 1, 0), lower);
        SkinnedMeshRenderer* renderer = MakeSkinnedObject(mesh);
        renderer->SetBones({PPtr<Transform>(lower), PPtr<Transform>(upper)});
        return renderer;
    }

    CountingSkinDevice m_Device;
    GfxDevice* m_Previous = nullptr;
    bool m_OwnScheduler = false;
};

TEST_F(SkinningPassTest, EachListedRendererIsSkinnedOnceWithOneJobEach)
{
    Transform* upperA = nullptr;
    Transform* upperB = nullptr;
    SkinnedMeshRenderer* bent = MakeStrip(upperA);
    SkinnedMeshRenderer* straight = MakeStrip(upperB);
    SkinnedMeshRenderer* hidden = MakeStrip(upperB);
    upperA->SetLocalRotation(AxisAngleToQuaternion(Vector3f(0, 0, 1), kPI * 0.5f));
    bent->HandleBecameVisible();
    straight->HandleBecameVisible();
    (void)hidden;

    SkinnedMeshRenderer::SkinAllForPass(1);
    EXPECT_EQ(m_Device.batches, 1);
    EXPECT_EQ(m_Device.queued, 2);
    EXPECT_EQ(hidden->GetSkinnedVertexBuffer(), nullptr);

    // The upper half of the bent strip turned a quarter about the joint at y = 1: the top
    // corners (y = 2) land at x = -1 (the strip's half width shifts them along y).
    const std::vector<Vector3f> bentVertices = SkinnedPositions(*bent->GetSkinnedVertexBuffer());
    ASSERT_EQ(bentVertices.size(), 10u);
    EXPECT_NEAR(bentVertices[0].y, 0.0f, 1e-5f);
    EXPECT_NEAR(bentVertices[8].x, -1.0f, 1e-5f);
    EXPECT_NEAR(bentVertices[8].y, 1.0f - 0.25f, 1e-5f);
    EXPECT_NEAR(bentVertices[9].y, 1.0f + 0.25f, 1e-5f);
    const std::vector<Vector3f> straightVertices = SkinnedPositions(*straight->GetSkinnedVertexBuffer());
    EXPECT_NEAR(straightVertices[9].y, 2.0f, 1e-5f);
    EXPECT_FALSE(bent->GetSkinBeforeDraw());
}

TEST_F(SkinningPassTest, ARendererThatBecomesVisibleAfterThePassSkinsAtItsFirstDraw)
{
    Transform* upper = nullptr;
    SkinnedMeshRenderer* renderer = MakeStrip(upper);
    SkinnedMeshRenderer::SkinAllForPass(1);
    EXPECT_EQ(m_Device.queued, 0);
    renderer->HandleBecameVisible();
    ShaderChannelMap channels;
    channels.sourceMask = kVertexBit | kNormalBit;
    renderer->Render(0, channels);
    EXPECT_EQ(m_Device.queued, 1);
    ASSERT_NE(renderer->GetSkinnedVertexBuffer(), nullptr);
    EXPECT_NEAR(SkinnedPositions(*renderer->GetSkinnedVertexBuffer())[9].y, 2.0f, 1e-5f);
    // Drawing again without a change skins nothing more.
    renderer->Render(0, channels);
    EXPECT_EQ(m_Device.queued, 1);
}

// A physics module that records the vertices handed to cloths.
class RecordingPhysics : public IPhysics
{
public:
    void SetRigidbodyState(Object&, const RigidbodyState&) override {}
    RigidbodyState GetRigidbodyState(Object&) override { return {}; }
    Vector3f GetRigidbodyVelocity(Object&) override { return {}; }
    Vector3f GetGravity() override { return {}; }
    void SetSkinnedClothVertices(SkinnedClothHandle* cloth, const void* vertices, const void* normals, const void*,
                                 int32_t stride) override
    {
        handed.push_back(cloth);
        Vector3f top;
        std::memcpy(&top, static_cast<const uint8_t*>(vertices) + 9 * stride, sizeof(top));
        topVertex = top;
        hadNormals = normals != nullptr;
    }
    std::vector<SkinnedClothHandle*> handed;
    Vector3f topVertex;
    bool hadNormals = false;
};

TEST_F(SkinningPassTest, ClothRenderersAreSkinnedByTheClothPassOnlyIntoTheirCPUBuffers)
{
    RecordingPhysics physics;
    SetIPhysics(&physics);
    Transform* upper = nullptr;
    SkinnedMeshRenderer* plain = MakeStrip(upper);
    SkinnedMeshRenderer* clothed = MakeStrip(upper);
    auto* cloth = reinterpret_cast<SkinnedClothHandle*>(0x40);
    clothed->SetCloth(cloth);
    clothed->GetGameObject()->GetTransform()->SetLocalPosition(Vector3f(5, 0, 0));
    plain->HandleBecameVisible();
    clothed->HandleBecameVisible();

    std::vector<SkinnedMeshRenderer*> skinned;
    SkinnedMeshRenderer::SkinAllForPass(0, &skinned);
    ASSERT_EQ(skinned.size(), 1u);
    EXPECT_EQ(skinned[0], clothed);
    EXPECT_EQ(m_Device.queued, 1);
    ASSERT_EQ(physics.handed.size(), 1u);
    EXPECT_EQ(physics.handed[0], cloth);
    EXPECT_TRUE(physics.hadNormals);
    // The cloth's base is a translation only: the vertices keep their world orientation
    // relative to the root at x = 5.
    EXPECT_NEAR(physics.topVertex.x, 0.25f - 5.0f, 1e-5f);
    EXPECT_NEAR(physics.topVertex.y, 2.0f, 1e-5f);
    EXPECT_FALSE(clothed->GetCPUBuffer().empty());

    SkinnedMeshRenderer::SkinAllForPass(1);
    EXPECT_EQ(m_Device.queued, 2);
    EXPECT_EQ(m_Device.vertexCounts.size(), 2u);
    SkinnedMeshRenderer::UploadClothVertices(skinned);
    EXPECT_NEAR(SkinnedPositions(*clothed->GetSkinnedVertexBuffer())[9].x, 0.25f - 5.0f, 1e-5f);
    SetIPhysics(nullptr);
}

TEST_F(SkinningPassTest, QualityChoosesHowManyInfluencesBlend)
{
    // Every vertex: bone 0 at 0.5, bone 1 at 0.3, bone 2 at 0.2; the bones move x by 1, 2, 10.
    BoneInfluence influence;
    influence.weight[0] = 0.5f;
    influence.weight[1] = 0.3f;
    influence.weight[2] = 0.2f;
    influence.boneIndex[0] = 0;
    influence.boneIndex[1] = 1;
    influence.boneIndex[2] = 2;
    Mesh* mesh = Keep(NewSkinnedMesh(QuadGeometry(), std::vector<BoneInfluence>(4, influence),
                                     std::vector<Matrix4x4f>(3, Matrix4x4f())));
    SkinnedMeshRenderer* renderer = MakeSkinnedObject(mesh);
    renderer->SetBones({PPtr<Transform>(MakeBone(Vector3f(1, 0, 0))), PPtr<Transform>(MakeBone(Vector3f(2, 0, 0))),
                        PPtr<Transform>(MakeBone(Vector3f(10, 0, 0)))});
    renderer->HandleBecameVisible();
    struct Case
    {
        int32_t quality;
        float expectedShift;
    };
    for (const Case& row : {Case{4, 0.5f * 1 + 0.3f * 2 + 0.2f * 10}, Case{2, (0.5f * 1 + 0.3f * 2) / 0.8f}, Case{1, 1.0f}})
    {
        renderer->SetQuality(row.quality);
        SkinnedMeshRenderer::SkinAllForPass(1);
        EXPECT_NEAR(SkinnedPositions(*renderer->GetSkinnedVertexBuffer())[2].x, 0.5f + row.expectedShift, 1e-5f)
            << "quality " << row.quality;
    }
}

// Blend shapes ---------------------------------------------------------------------------------

// One channel with one frame per full weight; frame f moves every vertex (f + 1) along z.
BlendShapeData FramesShapes(uint32_t vertexCount, std::vector<float> fullWeights)
{
    BlendShapeData shapes;
    for (size_t frame = 0; frame < fullWeights.size(); ++frame)
    {
        MeshBlendShape shape;
        shape.firstVertex = static_cast<uint32_t>(shapes.vertices.size());
        shape.vertexCount = vertexCount;
        shape.hasNormals = true;
        for (uint32_t v = 0; v < vertexCount; ++v)
        {
            BlendShapeVertex offset;
            offset.index = v;
            offset.vertex = Vector3f(0, 0, static_cast<float>(frame + 1));
            shapes.vertices.push_back(offset);
        }
        shapes.shapes.push_back(shape);
    }
    MeshBlendShapeChannel channel;
    channel.name = "Morph";
    channel.nameHash = ComputeBlendShapeNameHash(channel.name);
    channel.frameCount = static_cast<int32_t>(fullWeights.size());
    shapes.channels.push_back(channel);
    shapes.fullWeights = std::move(fullWeights);
    return shapes;
}

TEST_F(SkinningPassTest, BlendShapeFramesAreInterpolatedByWeight)
{
    struct Case
    {
        float weight;
        float expectedZ;
    };
    // Frames at full weights 50 (z + 1) and 100 (z + 2).
    const Case cases[] = {
        {75.0f, 0.5f * 1.0f + 0.5f * 2.0f},
        {25.0f, 0.5f},
        {50.0f, 1.0f},
        {100.0f, 2.0f},
        {150.0f, 2.0f},
        {0.00005f, 0.0f},
    };
    Mesh* mesh = Keep(NewSkinnedMesh(QuadGeometry(), {}, {}, FramesShapes(4, {50.0f, 100.0f})));
    SkinnedMeshRenderer* renderer = MakeSkinnedObject(mesh);
    renderer->HandleBecameVisible();
    for (const Case& row : cases)
    {
        renderer->SetBlendShapeWeight(0, row.weight);
        SkinnedMeshRenderer::SkinAllForPass(1);
        const std::vector<Vector3f> vertices = SkinnedPositions(*renderer->GetSkinnedVertexBuffer());
        ASSERT_EQ(vertices.size(), 4u);
        EXPECT_NEAR(vertices[2].z, row.expectedZ, 1e-5f) << "weight " << row.weight;
        EXPECT_NEAR(vertices[2].x, 0.5f, 1e-6f);
    }
}

TEST_F(SkinningPassTest, BlendShapesAreAppliedBeforeTheBones)
{
    Mesh* mesh = Keep(NewSkinnedMesh(StripGeometry(), StripSkin(), StripBindPoses(), FramesShapes(10, {100.0f})));
    Transform* upper = nullptr;
    SkinnedMeshRenderer* renderer = MakeStrip(upper, mesh);
    upper->SetLocalPosition(Vector3f(3, 1, 0));
    renderer->SetBlendShapeWeight(0, 100.0f);
    renderer->HandleBecameVisible();
    SkinnedMeshRenderer::SkinAllForPass(1);
    const std::vector<Vector3f> vertices = SkinnedPositions(*renderer->GetSkinnedVertexBuffer());
    ExpectNear(vertices[9], Vector3f(3.25f, 2.0f, 1.0f));
}

// Bad input ------------------------------------------------------------------------------------

TEST_F(SkinningPassTest, InfluencesPastTheBonesAreNotSkinnedAndKeepThePreviousVertices)
{
    Transform* upper = nullptr;
    SkinnedMeshRenderer* renderer = MakeStrip(upper);
    renderer->HandleBecameVisible();
    SkinnedMeshRenderer::SkinAllForPass(1);
    Mesh* mesh = renderer->GetMesh();
    const std::vector<Vector3f> before = SkinnedPositions(*renderer->GetSkinnedVertexBuffer());

    struct Case
    {
        const char* what;
        int32_t bone;
    };
    for (const Case& row : {Case{"past the bind poses", 2}, Case{"negative", -1}})
    {
        // As a mesh read again from a damaged file.
        mesh->GetSkin()[9].boneIndex[0] = row.bone;
        mesh->Awaken(AwakeMode::CreatedFromCode);
        upper->SetLocalPosition(Vector3f(4, 1, 0));
        ConsoleCapture console;
        SkinnedMeshRenderer::SkinAllForPass(1);
        EXPECT_TRUE(console.Contains("Bone influences do not match bones.")) << row.what;
        EXPECT_EQ(SkinnedPositions(*renderer->GetSkinnedVertexBuffer())[9], before[9]) << row.what;
    }
}

TEST_F(SkinningPassTest, BlendShapesReachingOutsideTheVerticesAreSkippedWithOneError)
{
    BlendShapeData shapes = FramesShapes(4, {100.0f});
    shapes.vertices[3].index = 4000;
    Mesh* mesh = Keep(NewSkinnedMesh(QuadGeometry(), {}, {}, shapes, "Broken Morph"));
    SkinnedMeshRenderer* renderer = MakeSkinnedObject(mesh);
    renderer->SetBlendShapeWeight(0, 100.0f);
    renderer->HandleBecameVisible();
    ConsoleCapture console;
    SkinnedMeshRenderer::SkinAllForPass(1);
    SkinnedMeshRenderer::SkinAllForPass(1);
    EXPECT_TRUE(console.Contains("The blend shapes of mesh 'Broken Morph' reach outside its vertices"));
    EXPECT_EQ(console.Prints().size(), 1u);
    ASSERT_NE(renderer->GetSkinnedVertexBuffer(), nullptr);
    EXPECT_EQ(SkinnedPositions(*renderer->GetSkinnedVertexBuffer())[2].z, 0.0f);
}

TEST_F(SkinningPassTest, AStreamWithOtherChannelsIsReportedAndSkinnedWithTheStridedKernels)
{
    MeshGeometry geometry = StripGeometry();
    geometry.colors.assign(geometry.positions.size(), ColorRGBA(255, 0, 0));
    Mesh* mesh = Keep(NewSkinnedMesh(geometry, StripSkin(), StripBindPoses()));
    mesh->ReformatVertices(mesh->GetVertexCount(), mesh->GetChannelMask(), SingleStreamLayout, FullPrecisionFormats);
    ASSERT_EQ(mesh->GetVertexData().GetStream(0).stride, 28u);
    Transform* upper = nullptr;
    SkinnedMeshRenderer* renderer = MakeStrip(upper, mesh);
    upper->SetLocalPosition(Vector3f(2, 1, 0));
    renderer->HandleBecameVisible();
    ConsoleCapture console;
    SkinnedMeshRenderer::SkinAllForPass(1);
    EXPECT_TRUE(console.Contains("Skinned mesh stream should contain only positions, normals and tangents. channelMask was 7"));
    ExpectNear(SkinnedPositions(*renderer->GetSkinnedVertexBuffer())[9], Vector3f(2.25f, 2.0f, 0));
}

TEST_F(SkinningPassTest, AMeshWithoutSkinOrBlendShapesDrawsNothing)
{
    Mesh* mesh = Keep(NewSkinnedMesh(QuadGeometry(), {}, {}));
    SkinnedMeshRenderer* renderer = MakeSkinnedObject(mesh);
    ConsoleCapture console;
    ShaderChannelMap channels;
    renderer->Render(0, channels);
    EXPECT_TRUE(console.Contains("SkinnedMeshRenderer requires a mesh with skinning or blendshape information."));
    EXPECT_EQ(renderer->GetSkinnedVertexBuffer(), nullptr);
}
} // namespace skinning_pass_tests
