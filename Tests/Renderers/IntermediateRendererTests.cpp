#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/CameraRegistry.h"
#include "Runtime/Camera/CullResults.h"
#include "Runtime/Camera/SceneRendererRegistry.h"
#include "Runtime/Foundation/Memory/MemoryHub.h"
#include "Runtime/Gfx/ShaderChannelMap.h"
#include "Runtime/Renderers/MeshIntermediateRenderer.h"
#include "Tools/Fixtures/MeshFixtures.h"
#include "Tools/Fixtures/MadeObjects.h"

#include <gtest/gtest.h>

#include <atomic>

namespace intermediate_renderer_tests
{
class IntermediateRendererTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        CreateSceneRendererRegistry();
        CreateCameraRegistry();
    }
    void TearDown() override
    {
        m_Objects.DeleteAll();
        DestroyCameraRegistry();
        DestroySceneRendererRegistry();
    }

    IntermediateRendererList& SceneList() { return GetSceneRendererRegistry().GetIntermediateRenderers(); }

    static size_t MeshUserCount(Mesh& mesh)
    {
        size_t count = 0;
        for (AssetUserNode* node = mesh.GetIntermediateUsers().next; node != &mesh.GetIntermediateUsers(); node = node->next)
            ++count;
        return count;
    }

    static Matrix4x4f At(float x, float scale = 1.0f)
    {
        Matrix4x4f matrix;
        matrix.SetScale(Vector3f(scale, scale, scale));
        matrix.Get(0, 3) = x;
        return matrix;
    }

    MadeObjects m_Objects;
};

TEST_F(IntermediateRendererTest, ACameraSeesOnlyItsOwnQueueAndTheSceneQueueUntilTheyAreCleared)
{
    MeshPointer mesh = NewTwoQuadMesh();
    Camera* first = m_Objects.Make<Camera>();
    Camera* second = m_Objects.Make<Camera>();
    AddMeshIntermediateRenderer(At(0), mesh.get(), PPtr<Material>(), 0, true, true, 0, first);
    AddMeshIntermediateRenderer(At(1), mesh.get(), PPtr<Material>(), 0, true, true, 1, second);
    AddMeshIntermediateRenderer(At(2), mesh.get(), PPtr<Material>(), 0, true, true, 0, nullptr);
    EXPECT_EQ(first->GetIntermediateRenderers().GetCount(), 1u);
    EXPECT_EQ(second->GetIntermediateRenderers().GetCount(), 1u);
    EXPECT_EQ(SceneList().GetCount(), 1u);
    EXPECT_EQ(MeshUserCount(*mesh), 3u);

    // The first camera renders: its queue goes. The second keeps its queue for its next render.
    // A frame hook stands in for the drawing, which these cameras without game objects could not do.
    GetCameraFrameHooks().renderCamera = [](Camera&, CullResults&, int32_t) {};
    CullResults results;
    first->Render(results, kRenderFlagSetRenderTarget);
    second->Render(results, kRenderFlagKeepIntermediateRenderers);
    GetCameraFrameHooks().renderCamera = nullptr;
    EXPECT_EQ(first->GetIntermediateRenderers().GetCount(), 0u);
    EXPECT_EQ(second->GetIntermediateRenderers().GetCount(), 1u);
    // Every camera of the frame still sees the scene's queue; the frame's end deletes it.
    EXPECT_EQ(SceneList().GetCount(), 1u);
    ClearSceneIntermediateRenderers();
    EXPECT_EQ(SceneList().GetCount(), 0u);
    EXPECT_EQ(MeshUserCount(*mesh), 1u);
}

TEST_F(IntermediateRendererTest, ClearingFromAnIndexKeepsTheEntriesBeforeItWithTheirBounds)
{
    MeshPointer mesh = NewTwoQuadMesh();
    for (int i = 0; i < 4; ++i)
        AddMeshIntermediateRenderer(At(10.0f * i), mesh.get(), PPtr<Material>(), i, false, false, 0, nullptr);
    const size_t capacity = SceneList().GetCapacity();
    SceneList().Clear(3);
    ASSERT_EQ(SceneList().GetCount(), 3u);
    EXPECT_EQ(SceneList().GetBoundsCount(), 3u);
    EXPECT_EQ(MeshUserCount(*mesh), 3u);
    EXPECT_FLOAT_EQ(SceneList().GetBounds()[2].m_Center.x, 20.0f - 0.0f);
    EXPECT_EQ(SceneList().GetNodes()[2].layer, 2);
    EXPECT_EQ(SceneList().GetCapacity(), capacity);
    SceneList().Clear(0);
    EXPECT_EQ(MeshUserCount(*mesh), 0u);
    EXPECT_EQ(SceneList().GetCapacity(), capacity);
}

TEST_F(IntermediateRendererTest, LayersAndSubMeshesOutOfRangeBecomeZero)
{
    MeshPointer mesh = NewTwoQuadMesh();
    struct Row
    {
        bool withMesh;
        int32_t layer;
        int32_t subMesh;
        int32_t storedLayer;
        int32_t storedSubMesh;
    };
    const Row rows[] = {
        {true, 40, 1, 0, 1}, {true, 32, 0, 0, 0}, {true, -1, 0, 0, 0}, {true, 31, 2, 31, 0},
        {true, 5, -1, 5, 0}, {false, 7, 5, 7, 5},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(testing::Message() << row.layer << " " << row.subMesh);
        MeshIntermediateRenderer* renderer = AddMeshIntermediateRenderer(
            At(0), row.withMesh ? mesh.get() : nullptr, PPtr<Material>(), row.layer, true, true, row.subMesh, nullptr);
        ASSERT_NE(renderer, nullptr);
        EXPECT_EQ(renderer->GetLayer(), row.storedLayer);
        EXPECT_EQ(renderer->GetLayerMask(), 1u << row.storedLayer);
        EXPECT_EQ(renderer->GetSubMeshIndex(0), row.storedSubMesh);
        EXPECT_EQ(SceneList().GetNodes()[SceneList().GetCount() - 1].layer, row.storedLayer);
    }
}

TEST_F(IntermediateRendererTest, BoundsAndScaleAreFixedWhenQueued)
{
    MeshPointer mesh = NewTwoQuadMesh();
    MeshIntermediateRenderer* renderer =
        AddMeshIntermediateRenderer(At(5.0f, 2.0f), mesh.get(), PPtr<Material>(), 0, false, true, 0, nullptr);
    const AABB expected = TransformAABB(mesh->GetLocalAABB(), At(5.0f, 2.0f));
    EXPECT_FLOAT_EQ(SceneList().GetBounds()[0].m_Center.x, expected.m_Center.x);
    EXPECT_FLOAT_EQ(SceneList().GetBounds()[0].m_Extent.x, expected.m_Extent.x);
    EXPECT_EQ(renderer->GetTransformType(), 1);
    EXPECT_FLOAT_EQ(renderer->GetInverseScale(), 0.5f);
    EXPECT_TRUE(renderer->IsVisible());
    EXPECT_FALSE(renderer->GetCastShadows());
    EXPECT_EQ(renderer->GetRendererType(), kRendererTypeIntermediate);

    // Without a mesh: a zero box at the matrix's translation.
    AddMeshIntermediateRenderer(At(7.0f), nullptr, PPtr<Material>(), 0, false, true, 0, nullptr);
    EXPECT_FLOAT_EQ(SceneList().GetBounds()[1].m_Center.x, 7.0f);
    EXPECT_FLOAT_EQ(SceneList().GetBounds()[1].m_Extent.x, 0.0f);
}

TEST_F(IntermediateRendererTest, AMeshCleanedUpMeanwhileLeavesRenderersThatDrawNothing)
{
    MeshPointer mesh = NewTwoQuadMesh();
    MeshIntermediateRenderer* renderer =
        AddMeshIntermediateRenderer(At(0), mesh.get(), PPtr<Material>(), 0, true, true, 1, nullptr);
    mesh.reset();
    EXPECT_EQ(renderer->GetMesh(), nullptr);
    EXPECT_EQ(SceneList().GetCount(), 1u);
    ShaderChannelMap channels;
    renderer->Render(0, channels);
    ClearSceneIntermediateRenderers();
    EXPECT_EQ(SceneList().GetCount(), 0u);
}

TEST_F(IntermediateRendererTest, TheDistanceSortedKindReportsItsSortingOrder)
{
    MeshPointer mesh = NewTwoQuadMesh();
    MeshIntermediateRenderer* sorted = AddMeshIntermediateRendererWithDistanceSortingOrder(
        At(0), mesh.get(), 1234, mesh->GetLocalAABB(), PPtr<Material>(), 5, false, false, 0, nullptr);
    MeshIntermediateRenderer* plain =
        AddMeshIntermediateRenderer(At(0), mesh.get(), PPtr<Material>(), 5, false, false, 0, nullptr);
    EXPECT_EQ(sorted->GetSecondarySortKey(), 1234);
    EXPECT_EQ(plain->GetSecondarySortKey(), 0);
    EXPECT_EQ(sorted->GetMaterialCount(), 1);
}

std::atomic<int> g_Allocations{0};
void CountAllocation(size_t, MemoryLabel)
{
    ++g_Allocations;
}

TEST_F(IntermediateRendererTest, QueueingAndClearingAllocatesNothingOnceThePoolsAreWarm)
{
    MeshPointer mesh = NewTwoQuadMesh();
    auto frame = [&] {
        for (int i = 0; i < 2000; ++i)
            AddMeshIntermediateRenderer(At(static_cast<float>(i)), mesh.get(), PPtr<Material>(), i % 32, true, true, 0,
                                        nullptr);
        ClearSceneIntermediateRenderers();
    };
    frame();
    const size_t slabs = GetIntermediateRendererSlabCount();
    g_Allocations = 0;
    SetAllocationObserver(&CountAllocation);
    frame();
    SetAllocationObserver(nullptr);
    EXPECT_EQ(g_Allocations.load(), 0);
    EXPECT_EQ(GetIntermediateRendererSlabCount(), slabs);
}
} // namespace intermediate_renderer_tests
