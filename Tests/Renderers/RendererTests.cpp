#include "Runtime/Objects/ManagerContext.h"
#include "Runtime/Objects/TagManager.h"
#include "Runtime/Renderers/GameObjectBounds.h"
#include "Runtime/Shaders/Assets/Material.h"
#include "Tests/Camera/ObjectBytes.h"
#include "Tests/Renderers/RendererFixture.h"
#include "Tests/Support/ConsoleCapture.h"

#include <gtest/gtest.h>

#include <cstring>

namespace renderer_tests
{
// Scene membership ------------------------------------------------------------------------------

TEST_F(RendererTest, EntersTheSceneOnlyThroughTheQueuedPass)
{
    MeshRenderer* renderer = MakeMeshObject(MakeMesh(QuadGeometry()));
    EXPECT_TRUE(renderer->IsUpdateQueued());
    EXPECT_FALSE(renderer->IsInScene());
    EXPECT_EQ(Registry().GetNodeCount(), 0u);

    Renderer::RunQueuedUpdates();
    ASSERT_TRUE(renderer->IsInScene());
    EXPECT_FALSE(renderer->IsUpdateQueued());
    const RendererNode& node = Registry().GetNodes()[renderer->GetSceneHandle()];
    EXPECT_EQ(node.renderer, static_cast<BaseRenderer*>(renderer));
    // The node holds the world box of the quad (side 1 at the origin).
    EXPECT_FLOAT_EQ(Registry().GetNodeBounds()[renderer->GetSceneHandle()].m_Extent.x, 0.5f);
}

TEST_F(RendererTest, DisablingAndEnablingInOneFrameKeepsItInTheScene)
{
    MeshRenderer* renderer = MakeMeshObject(MakeMesh(QuadGeometry()));
    Renderer::RunQueuedUpdates();
    renderer->SetEnabled(false);
    EXPECT_FALSE(renderer->IsInScene());
    renderer->SetEnabled(true);
    Renderer::RunQueuedUpdates();
    EXPECT_TRUE(renderer->IsInScene());
    EXPECT_EQ(Registry().GetNodeCount(), 1u);
}

TEST_F(RendererTest, LeavingWhileVisibleSendsOnBecameInvisibleOnce)
{
    MeshRenderer* renderer = MakeMeshObject(MakeMesh(QuadGeometry()));
    Renderer::RunQueuedUpdates();
    const int32_t handle = renderer->GetSceneHandle();
    Registry().RecordVisibleNodes(nullptr, 0, &handle, 1);
    EXPECT_TRUE(renderer->GetVisibleFlag());
    EXPECT_EQ(HeardVisibility(), std::vector<std::string>{"OnBecameVisible"});

    renderer->SetEnabled(false);
    renderer->SetEnabled(false);
    Registry().FinishVisibilityFrame();
    Registry().FinishVisibilityFrame();
    EXPECT_FALSE(renderer->GetVisibleFlag());
    EXPECT_EQ(HeardVisibility(), (std::vector<std::string>{"OnBecameVisible", "OnBecameInvisible"}));
}

TEST_F(RendererTest, ARendererOnAnInactiveObjectNeverEnters)
{
    MeshRenderer* renderer = MakeMeshObject(MakeMesh(QuadGeometry()), false);
    renderer->SetEnabled(true);
    renderer->SetVisibilitySwitch(true);
    Renderer::RunQueuedUpdates();
    EXPECT_FALSE(renderer->IsInScene());
    // Queued while active, then deactivated before the pass: still not added.
    renderer->GetGameObject()->SetActive(true);
    renderer->GetGameObject()->SetActive(false);
    renderer->SetUpdateQueued(true);
    Renderer::RunQueuedUpdates();
    EXPECT_FALSE(renderer->IsInScene());
    EXPECT_EQ(Registry().GetNodeCount(), 0u);
}

TEST_F(RendererTest, ARefusedRegistrationIsQueuedForTheNextPass)
{
    MeshRenderer* renderer = MakeMeshObject(MakeMesh(QuadGeometry()));
    Registry().DeferRemovals(true);
    Renderer::RunQueuedUpdates();
    EXPECT_FALSE(renderer->IsInScene());
    EXPECT_TRUE(renderer->IsUpdateQueued());
    Registry().DeferRemovals(false);
    Renderer::RunQueuedUpdates();
    EXPECT_TRUE(renderer->IsInScene());
}

TEST_F(RendererTest, MovingTheTransformRefreshesTheNodeBoxOnce)
{
    MeshRenderer* renderer = MakeMeshObject(MakeMesh(QuadGeometry()));
    Renderer::RunQueuedUpdates();
    Transform* transform = renderer->GetGameObject()->GetTransform();
    transform->SetLocalPosition(Vector3f(3, 0, 0));
    transform->SetLocalPosition(Vector3f(4, 0, 0));
    EXPECT_EQ(Registry().GetDirtyBoundsCount(), 1u);
    Registry().RefreshDirtyBounds();
    EXPECT_FLOAT_EQ(Registry().GetNodeBounds()[renderer->GetSceneHandle()].m_Center.x, 4.0f);
}

TEST_F(RendererTest, DestroyingARendererInTheSceneLeavesNoNodeBehind)
{
    MeshRenderer* first = MakeMeshObject(MakeMesh(QuadGeometry()));
    MeshRenderer* second = MakeMeshObject(MakeMesh(QuadGeometry()));
    Renderer::RunQueuedUpdates();
    ASSERT_EQ(Registry().GetNodeCount(), 2u);
    m_Made.Forget(first);
    first->GetGameObject()->RemoveComponentAtIndex(2);
    DeleteObject(first);
    ASSERT_EQ(Registry().GetNodeCount(), 1u);
    EXPECT_EQ(Registry().GetNodes()[0].renderer, static_cast<BaseRenderer*>(second));
    EXPECT_EQ(second->GetSceneHandle(), 0);
}

// Stored form ---------------------------------------------------------------------------------

TEST_F(RendererTest, WrittenAndReadBackGivesIdenticalBytes)
{
    MeshRenderer* renderer = MakeMeshObject(MakeMesh(QuadGeometry()));
    renderer->SetCastShadows(false);
    renderer->SetLightmapIndex(7);
    renderer->SetLightmapTilingOffset(Vector4f(2, 3, 0.25f, 0.5f));
    renderer->SetMaterialCount(3);
    renderer->SetSubsetIndex(1, 5);
    renderer->SetUseLightProbes(true);
    renderer->SetSortingOrder(-2);
    const std::vector<uint8_t> bytes = ObjectBytes(*renderer);

    MeshRenderer* copy = Make<MeshRenderer>();
    ReadObjectBytes(*copy, bytes);
    EXPECT_EQ(ObjectBytes(*copy), bytes);
    EXPECT_EQ(copy->GetLightmapIndex(), 7);
    EXPECT_EQ(copy->GetSubsetIndex(1), 5);
    EXPECT_EQ(copy->GetSortingOrder(), -2);

    // After the game object reference (file ID, path ID): four single bytes, then the tiling
    // vector on a 4-byte boundary.
    const size_t flags = 8;
    EXPECT_EQ(bytes[flags + 0], 1); // enabled
    EXPECT_EQ(bytes[flags + 1], 0); // cast shadows
    EXPECT_EQ(bytes[flags + 2], 1); // receive shadows
    EXPECT_EQ(bytes[flags + 3], 7); // lightmap index
    float tiling[4];
    std::memcpy(tiling, &bytes[flags + 4], sizeof(tiling));
    EXPECT_EQ(tiling[0], 2.0f);
    EXPECT_EQ(tiling[3], 0.5f);
    EXPECT_EQ(bytes.size() % 4, 0u);
}

class SortingLayers : public RendererTest
{
protected:
    void SetUp() override
    {
        RendererTest::SetUp();
        m_Tags = Make<TagManager>();
        m_Tags->GetSortingLayers() = {{"Default", 0, 0, false}, {"Front", 1, 77, false}, {"Top", 2, 99, false}};
        m_Tags->UpdateDefaultLayerPosition();
        SetGlobalManager(kTagManagerSlot, m_Tags);
    }
    void TearDown() override
    {
        SetGlobalManager(kTagManagerSlot, nullptr);
        RendererTest::TearDown();
    }
    TagManager* m_Tags = nullptr;
};

TEST_F(SortingLayers, SortingKeyHoldsOrderAboveLayerIndex)
{
    MeshRenderer* renderer = MakeMeshObject(MakeMesh(QuadGeometry()));
    struct Case
    {
        uint32_t layerID;
        int16_t order;
        int32_t key;
    };
    for (const Case& c : {Case{77, 3, 0x00030001}, Case{99, -1, static_cast<int32_t>(0xFFFF0002u)}, Case{0, 0, 0}})
    {
        renderer->SetSortingLayerID(c.layerID);
        renderer->SetSortingOrder(c.order);
        EXPECT_EQ(renderer->GetSortingKey(), c.key) << c.layerID;
        EXPECT_EQ(renderer->GetSortingLayerID(), c.layerID);
    }
}

TEST_F(SortingLayers, AnUnknownLayerIDReadsAsTheDefaultLayer)
{
    MeshRenderer* renderer = MakeMeshObject(MakeMesh(QuadGeometry()));
    renderer->SetSortingLayerID(12345);
    MeshRenderer* copy = Make<MeshRenderer>();
    ReadObjectBytes(*copy, ObjectBytes(*renderer));
    EXPECT_EQ(copy->GetSortingLayer(), 0);
    EXPECT_EQ(copy->GetStoredSortingLayerID(), 12345u);
    renderer->SetSortingLayerID(99);
    ReadObjectBytes(*copy, ObjectBytes(*renderer));
    EXPECT_EQ(copy->GetSortingLayer(), 2);
}

// Materials and subsets -------------------------------------------------------------------------

TEST_F(RendererTest, SubsetIndicesFollowTheMaterialCount)
{
    MeshRenderer* renderer = MakeMeshObject(MakeMesh(QuadGeometry()));
    renderer->SetMaterialCount(3);
    EXPECT_FALSE(renderer->IsStaticBatched());
    for (int32_t i = 0; i < 3; ++i)
        EXPECT_EQ(renderer->GetSubsetIndex(i), i);
    renderer->SetSubsetIndex(1, 5);
    EXPECT_EQ(renderer->GetSubsetIndices(), (std::vector<uint32_t>{0, 5, 2}));
    renderer->SetMaterialCount(4);
    EXPECT_EQ(renderer->GetSubsetIndices(), (std::vector<uint32_t>{0, 5, 2, 3}));
    renderer->SetMaterialCount(2);
    EXPECT_EQ(renderer->GetSubsetIndices(), (std::vector<uint32_t>{0, 5}));
    renderer->ClearSubsetIndices();
    EXPECT_FALSE(renderer->IsStaticBatched());
    EXPECT_EQ(renderer->GetSubsetIndex(1), 1);
}

TEST_F(RendererTest, MaterialGetterMakesAnOwnedInstance)
{
    ConsoleCapture quiet;
    MeshRenderer* renderer = MakeMeshObject(MakeMesh(QuadGeometry()));
    Material* shared = Material::CreateWithShader(nullptr, 0);
    ASSERT_NE(shared, nullptr);
    m_Made.Adopt(shared);
    shared->SetName("Stone");
    renderer->SetMaterialForScript(shared);

    Material* instance = renderer->GetMaterialForScript();
    ASSERT_NE(instance, nullptr);
    m_Made.Adopt(instance);
    EXPECT_NE(instance, shared);
    EXPECT_EQ(instance->GetName(), "Stone (Instance)");
    EXPECT_EQ(renderer->GetMaterial(0), PPtr<Material>(instance));
    // Asked again, the renderer's own copy comes back.
    EXPECT_EQ(renderer->GetMaterialForScript(), instance);
}

TEST_F(RendererTest, MaterialGetterWithoutSlotsMakesOneForTheDefaultMaterial)
{
    ConsoleCapture quiet;
    MeshRenderer* renderer = MakeMeshObject(MakeMesh(QuadGeometry()));
    renderer->SetMaterialCount(0);
    Material* instance = renderer->GetMaterialForScript();
    EXPECT_EQ(renderer->GetMaterialCount(), 1);
    if (instance != nullptr)
    {
        m_Made.Adopt(instance);
        EXPECT_EQ(instance->GetName(), Material::GetDefault()->GetName() + " (Instance)");
    }
}

TEST_F(RendererTest, LightmapIndexAbove255IsRefusedAndStoredAsNone)
{
    ConsoleCapture console;
    MeshRenderer* renderer = MakeMeshObject(MakeMesh(QuadGeometry()));
    renderer->SetLightmapIndex(300);
    EXPECT_EQ(renderer->GetLightmapIndex(), -1);
    EXPECT_NE(console.Text().find("Lightmap index must be less than 256"), std::string::npos);
}

// Game object bounds ------------------------------------------------------------------------------

TEST_F(RendererTest, GameObjectBoundsComeFromTheRendererThenTheMesh)
{
    Mesh* mesh = MakeMesh(QuadGeometry(2.0f));
    MeshRenderer* renderer = MakeMeshObject(mesh, true, Vector3f(10, 0, 0), Vector3f(2, 1, 1));
    GameObject& gameObject = *renderer->GetGameObject();
    AABB box;
    ASSERT_TRUE(GetGameObjectWorldAABB(gameObject, box));
    EXPECT_FLOAT_EQ(box.m_Center.x, 10.0f);
    EXPECT_FLOAT_EQ(box.m_Extent.x, 2.0f);
    ASSERT_TRUE(GetGameObjectLocalAABB(gameObject, box));
    EXPECT_FLOAT_EQ(box.m_Center.x, 0.0f);
    EXPECT_FLOAT_EQ(box.m_Extent.x, 1.0f);

    // Switched off, the filter's mesh sizes the object.
    renderer->SetVisibilitySwitch(false);
    ASSERT_TRUE(GetGameObjectWorldAABB(gameObject, box));
    EXPECT_FLOAT_EQ(box.m_Extent.x, 2.0f);

    GameObject* bare = Make<GameObject>();
    EXPECT_FALSE(GetGameObjectWorldAABB(*bare, box));
    EXPECT_EQ(box.m_Extent.x, 0.0f);
    EXPECT_EQ(GetGameObjectWorldAABBValue(*bare).m_Center.y, 0.0f);
}
} // namespace renderer_tests
