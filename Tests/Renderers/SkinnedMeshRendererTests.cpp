#include "Runtime/Foundation/Math/MathUtility.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/GameObjectQueries.h"
#include "Runtime/Player/ModuleInterfaces.h"
#include "Tools/Fixtures/RecordingGfxDevice.h"
#include "Tools/Fixtures/ObjectTransferHelpers.h"
#include "Tests/Renderers/SkinnedMeshFixtures.h"
#include "Tests/Support/ConsoleCapture.h"

#include <gtest/gtest.h>

#include <cmath>

namespace skinned_mesh_renderer_tests
{
void ExpectMatrixNear(const Matrix4x4f& actual, const Matrix4x4f& expected, float tolerance = 1e-4f)
{
    for (int i = 0; i < 16; ++i)
        EXPECT_NEAR(actual[i], expected[i], tolerance) << "element " << i;
}

void ExpectVectorNear(const Vector3f& actual, const Vector3f& expected, float tolerance = 1e-4f)
{
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

// Serialized form ------------------------------------------------------------------------------

TEST_F(SkinnedRendererTest, EveryFieldRoundTrips)
{
    SkinnedMeshRenderer written(kMemBaseObject, ObjectCreationMode::Default);
    written.Reset();
    written.SetQuality(2);
    written.SetUpdateWhenOffscreen(true);
    written.SetBones({PPtr<Transform>(-10), PPtr<Transform>(), PPtr<Transform>(-14)});
    written.SetRootBone(PPtr<Transform>(-20));
    written.SetStoredAABB(AABB(Vector3f(1, 2, 3), Vector3f(4, 5, 6)));
    const std::vector<uint8_t> bytes = WriteObjectBytes(written);

    SkinnedMeshRenderer read(kMemBaseObject, ObjectCreationMode::Default);
    EXPECT_EQ(ReadObjectBytes(read, bytes), bytes.size());
    EXPECT_EQ(read.GetQuality(), 2);
    EXPECT_TRUE(read.GetUpdateWhenOffscreen());
    EXPECT_EQ(read.GetBones(), written.GetBones());
    EXPECT_EQ(read.GetRootBone(), PPtr<Transform>(-20));
    EXPECT_EQ(read.GetStoredAABB().m_Center, Vector3f(1, 2, 3));
    EXPECT_EQ(read.GetStoredAABB().m_Extent, Vector3f(4, 5, 6));
    EXPECT_FALSE(read.IsAABBDirty());
    EXPECT_EQ(WriteObjectBytes(read), bytes);
}

// Palette and bones ----------------------------------------------------------------------------

TEST_F(SkinnedRendererTest, PaletteIsBaseTimesBoneWorldTimesBindPose)
{
    Mesh* mesh = Keep(NewSkinnedMesh(StripGeometry(), StripSkin(), StripBindPoses()));
    const Quaternionf turn = AxisAngleToQuaternion(Vector3f(0, 0, 1), kPI * 0.5f);
    Transform* root = MakeBone(Vector3f(3, 0, 0), nullptr, turn);
    Transform* child = MakeBone(Vector3f(0, 1, 0), root);
    SkinnedMeshRenderer* renderer = MakeSkinnedObject(mesh);
    renderer->SetBones({PPtr<Transform>(root), PPtr<Transform>(child)});
    renderer->SetRootBone(PPtr<Transform>(root));

    Matrix4x4f base;
    base.SetTRInverse(root->GetPosition(), root->GetRotation());
    Matrix4x4f palette[2];
    ASSERT_TRUE(renderer->CalculateSkinMatrices(base, palette, 2));
    const Transform* bones[2] = {root, child};
    for (int i = 0; i < 2; ++i)
    {
        Matrix4x4f expected = base;
        expected *= const_cast<Transform*>(bones[i])->GetLocalToWorldMatrix();
        expected *= mesh->GetBindPoses()[static_cast<size_t>(i)];
        ExpectMatrixNear(palette[i], expected);
    }
    // In the root's unscaled space the child's bone carries the vertex at y = 1 (bind space
    // y = 0) to y = 1 again: the child sits one unit up the root's own axis.
    ExpectVectorNear(palette[1].MultiplyPoint3(Vector3f(0, 1, 0)), Vector3f(0, 1, 0));
}

TEST_F(SkinnedRendererTest, BoneMatricesUseIdentityForUnresolvedBonesAndFailWithNone)
{
    Mesh* mesh = Keep(NewSkinnedMesh(StripGeometry(), StripSkin(), StripBindPoses()));
    Transform* bone = MakeBone(Vector3f(0, 5, 0));
    SkinnedMeshRenderer* renderer = MakeSkinnedObject(mesh);
    Matrix4x4f out[2];
    renderer->SetBones({PPtr<Transform>(-999), PPtr<Transform>(bone)});
    ASSERT_TRUE(renderer->CalculateBoneWorldMatrices(2, out));
    ExpectMatrixNear(out[0], Matrix4x4f());
    ExpectVectorNear(out[1].GetPosition(), Vector3f(0, 5, 0));
    renderer->SetBones({PPtr<Transform>(-999), PPtr<Transform>(-997)});
    EXPECT_FALSE(renderer->CalculateBoneWorldMatrices(2, out));
    EXPECT_FALSE(renderer->CalculateBoneWorldMatrices(3, out));
}

// An animator module that maps hashes to their value minus 100 and reports every node at
// (index, 0, 0).
class FakeAnimation : public IAnimation
{
public:
    const void* GetGlobalSkeletonPose(Object&) override { return nullptr; }
    bool GetBoneMatrices(Object&, const uint16_t* indices, int32_t count, Matrix4x4f* out) override
    {
        for (int32_t i = 0; i < count; ++i)
            out[i].SetTranslate(Vector3f(static_cast<float>(indices[i]), 0, 0));
        return true;
    }
    void* (*GetSkinningMatricesJob())(void*) override { return nullptr; }
    bool MapBonesToSkeleton(Object&, const uint32_t* hashes, int32_t count, uint16_t* out) override
    {
        ++mapCalls;
        for (int32_t i = 0; i < count; ++i)
            out[i] = static_cast<uint16_t>(hashes[i] - 100);
        return true;
    }
    int mapCalls = 0;
};

class AnimatorBindingTest : public SkinnedRendererTest
{
protected:
    void SetUp() override
    {
        SkinnedRendererTest::SetUp();
        SetIAnimation(&m_Animation);
    }
    void TearDown() override
    {
        SetIAnimation(nullptr);
        SkinnedRendererTest::TearDown();
    }
    // A parent holding an animator-class component, with the skinned renderer below it.
    SkinnedMeshRenderer* MakeAnimatedObject(Mesh* mesh)
    {
        Transform* top = MakeBone(Vector3f(0, 0, 0));
        m_Animator = static_cast<Component*>(
            ClassRegistry::CreateObject(SkinnedMeshRenderer::kAnimatorClassID, 0, kMemBaseObject, ObjectCreationMode::Default));
        m_Made.Adopt(m_Animator);
        top->GetGameObject()->AddComponentEntry(m_Animator);
        return MakeSkinnedObject(mesh, top);
    }
    FakeAnimation m_Animation;
    Component* m_Animator = nullptr;
};

TEST_F(AnimatorBindingTest, RendererWithoutBonesBindsToTheSkeletonAndUnbindsOnEvent3)
{
    Mesh* mesh = Keep(NewSkinnedMesh(StripGeometry(), StripSkin(), StripBindPoses()));
    mesh->GetBoneNameHashes() = {107, 103};
    SkinnedMeshRenderer* renderer = MakeAnimatedObject(mesh);
    Matrix4x4f out[2];
    ASSERT_TRUE(renderer->CalculateBoneWorldMatrices(2, out));
    EXPECT_TRUE(renderer->IsBoundToAnimator());
    EXPECT_EQ(renderer->GetBoundAnimator(), m_Animator);
    EXPECT_FLOAT_EQ(out[0].GetPosition().x, 7.0f);
    EXPECT_FLOAT_EQ(out[1].GetPosition().x, 3.0f);

    m_Animator->InvokeEventCallbacks(static_cast<int32_t>(ObjectEventCode::AnimatorWillReleaseBinding));
    EXPECT_FALSE(renderer->IsBoundToAnimator());
    EXPECT_EQ(renderer->GetBoundAnimator(), nullptr);
    // The next use binds again.
    ASSERT_TRUE(renderer->CalculateBoneWorldMatrices(2, out));
    EXPECT_EQ(m_Animation.mapCalls, 2);
}

TEST_F(AnimatorBindingTest, HashesThatDoNotMatchTheBindPosesLeaveTheRendererUnbound)
{
    Mesh* mesh = Keep(NewSkinnedMesh(StripGeometry(), StripSkin(), StripBindPoses()));
    mesh->GetBoneNameHashes() = {107};
    SkinnedMeshRenderer* renderer = MakeAnimatedObject(mesh);
    ConsoleCapture console;
    Matrix4x4f out[2];
    EXPECT_FALSE(renderer->CalculateBoneWorldMatrices(2, out));
    EXPECT_TRUE(console.Contains("Bones do not match bindpose."));
    EXPECT_FALSE(renderer->IsBoundToAnimator());
    EXPECT_EQ(m_Animation.mapCalls, 0);
}

// Bounds ---------------------------------------------------------------------------------------

TEST_F(SkinnedRendererTest, BoundsFollowTheBonesWhenUpdatedOffscreen)
{
    Mesh* mesh = Keep(NewSkinnedMesh(StripGeometry(), StripSkin(), StripBindPoses()));
    Transform* lower = MakeBone(Vector3f(0, 0, 0));
    Transform* upper = MakeBone(Vector3f(0, 1, 0));
    SkinnedMeshRenderer* renderer = MakeSkinnedObject(mesh);
    renderer->SetBones({PPtr<Transform>(lower), PPtr<Transform>(upper)});
    renderer->SetUpdateWhenOffscreen(true);
    renderer->SetTransformDirty();
    ExpectVectorNear(renderer->GetWorldAABB().GetMax(), Vector3f(0.25f, 2.0f, 0));

    // Moving the upper bone up stretches the box; the stored box is not used.
    upper->SetLocalPosition(Vector3f(0, 4, 0));
    renderer->SetTransformDirty();
    ExpectVectorNear(renderer->GetWorldAABB().GetMax(), Vector3f(0.25f, 5.0f, 0));
    ExpectVectorNear(renderer->GetWorldAABB().GetMin(), Vector3f(-0.25f, 0.0f, 0));
}

TEST_F(SkinnedRendererTest, StoredBoundsAreComputedOnceAndRetriedWhileNoBoneResolves)
{
    Mesh* mesh = Keep(NewSkinnedMesh(StripGeometry(), StripSkin(), StripBindPoses()));
    SkinnedMeshRenderer* renderer = MakeSkinnedObject(mesh);
    renderer->GetGameObject()->GetTransform()->SetLocalPosition(Vector3f(10, 0, 0));
    renderer->SetBones({PPtr<Transform>(-999), PPtr<Transform>(-997)});
    renderer->SetTransformDirty();
    EXPECT_EQ(renderer->GetWorldAABB().m_Extent, Vector3f(0, 0, 0));
    EXPECT_EQ(renderer->GetWorldAABB().m_Center, Vector3f(10, 0, 0));
    EXPECT_TRUE(renderer->IsAABBDirty());

    Transform* lower = MakeBone(Vector3f(10, 0, 0));
    Transform* upper = MakeBone(Vector3f(10, 1, 0));
    renderer->SetBones({PPtr<Transform>(lower), PPtr<Transform>(upper)});
    renderer->SetTransformDirty();
    renderer->GetWorldAABB();
    EXPECT_FALSE(renderer->IsAABBDirty());
    ExpectVectorNear(renderer->GetStoredAABB().GetMax(), Vector3f(0.25f, 2.0f, 0));

    // Later bone moves do not change the stored box: it moves with the root only.
    upper->SetLocalPosition(Vector3f(10, 7, 0));
    renderer->SetTransformDirty();
    ExpectVectorNear(renderer->GetWorldAABB().GetMax(), Vector3f(10.25f, 2.0f, 0));
}

TEST_F(SkinnedRendererTest, ABoneThatInfluencesNothingDoesNotWidenTheBounds)
{
    // Three bind poses, the third bone moves no vertex and sits far away.
    std::vector<Matrix4x4f> poses = StripBindPoses();
    poses.push_back(Matrix4x4f());
    Mesh* mesh = Keep(NewSkinnedMesh(StripGeometry(), StripSkin(), poses));
    Transform* lower = MakeBone(Vector3f(0, 0, 0));
    Transform* upper = MakeBone(Vector3f(0, 1, 0));
    Transform* far = MakeBone(Vector3f(100, 100, 100));
    SkinnedMeshRenderer* renderer = MakeSkinnedObject(mesh);
    renderer->SetBones({PPtr<Transform>(lower), PPtr<Transform>(upper), PPtr<Transform>(far)});
    renderer->SetUpdateWhenOffscreen(true);
    renderer->SetTransformDirty();
    ExpectVectorNear(renderer->GetWorldAABB().GetMax(), Vector3f(0.25f, 2.0f, 0));
}

// Weights and messages -------------------------------------------------------------------------

BlendShapeData OneChannelShapes(uint32_t vertexCount, std::vector<float> fullWeights, const char* name = "Smile")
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
            // Frame f moves every vertex by (f + 1) along z.
            offset.vertex = Vector3f(0, 0, static_cast<float>(frame + 1));
            offset.normal = Vector3f(0, 0, 0);
            shapes.vertices.push_back(offset);
        }
        shapes.shapes.push_back(shape);
    }
    MeshBlendShapeChannel channel;
    channel.name = name;
    channel.nameHash = ComputeBlendShapeNameHash(name);
    channel.frameIndex = 0;
    channel.frameCount = static_cast<int32_t>(fullWeights.size());
    shapes.channels.push_back(channel);
    shapes.fullWeights = std::move(fullWeights);
    return shapes;
}

TEST_F(SkinnedRendererTest, BlendShapeWeightsStayInsideTheChannelCount)
{
    Mesh* mesh = Keep(NewSkinnedMesh(QuadGeometry(), {}, {}, OneChannelShapes(4, {100.0f})));
    SkinnedMeshRenderer* renderer = MakeSkinnedObject(mesh);
    EXPECT_EQ(renderer->GetBlendShapeChannelCount(), 1);
    EXPECT_EQ(renderer->GetBlendShapeWeights().size(), 1u);
    renderer->SetBlendShapeWeight(0, 40.0f);
    EXPECT_FLOAT_EQ(renderer->GetBlendShapeWeight(0), 40.0f);
    ConsoleCapture console;
    renderer->SetBlendShapeWeight(3, 1.0f);
    renderer->SetBlendShapeWeight(static_cast<uint32_t>(-1), 1.0f);
    EXPECT_TRUE(console.Contains("Array index (3) is out of bounds (size=1)"));
    EXPECT_TRUE(console.Contains("Array index (-1) is out of bounds (size=1)"));
    EXPECT_FLOAT_EQ(renderer->GetBlendShapeWeight(3), 0.0f);
    EXPECT_EQ(renderer->GetBlendShapeWeights().size(), 1u);
}

TEST_F(SkinnedRendererTest, VisibilityMessagesKeepTheSkinnedListInOrder)
{
    Mesh* mesh = Keep(NewSkinnedMesh(StripGeometry(), StripSkin(), StripBindPoses()));
    SkinnedMeshRenderer* first = MakeSkinnedObject(mesh);
    SkinnedMeshRenderer* second = MakeSkinnedObject(mesh);
    EXPECT_EQ(SkinnedMeshRenderer::GetSkinnedRendererCount(), 0u);
    second->HandleBecameVisible();
    first->HandleBecameVisible();
    EXPECT_TRUE(first->GetSkinBeforeDraw());
    ASSERT_EQ(SkinnedMeshRenderer::GetSkinnedRendererCount(), 2u);
    EXPECT_EQ(SkinnedMeshRenderer::GetSkinnedRenderer(0), second);
    EXPECT_EQ(SkinnedMeshRenderer::GetSkinnedRenderer(1), first);
    second->HandleBecameInvisible();
    EXPECT_EQ(SkinnedMeshRenderer::GetSkinnedRendererCount(), 1u);
    first->SetEnabled(false);
    first->UpdateSkinnedListMembership();
    EXPECT_EQ(SkinnedMeshRenderer::GetSkinnedRendererCount(), 0u);
}
} // namespace skinned_mesh_renderer_tests
