#include "Runtime/Camera/LODGroup.h"
#include "Runtime/Camera/LODGroupRegistry.h"
#include "Runtime/Camera/SceneRendererRegistry.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/Transform.h"
#include "Tests/Camera/ObjectBytes.h"
#include "Tests/Camera/TestRenderer.h"
#include "Tests/Support/ConsoleCapture.h"
#include "Tools/Fixtures/MadeObjects.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace lod_group_tests
{
std::map<Object*, BaseRenderer*>& StandIns()
{
    static std::map<Object*, BaseRenderer*> standIns;
    return standIns;
}

BaseRenderer* RendererOfStandIn(Object& object)
{
    auto found = StandIns().find(&object);
    return found != StandIns().end() ? found->second : nullptr;
}

// Fresh registries per test; renderers are test renderers registered in the scene registry,
// each standing behind a named game object that LOD lists refer to.
class LODGroupTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        DestroyLODGroupRegistry();
        CreateLODGroupRegistry();
        DestroySceneRendererRegistry();
        CreateSceneRendererRegistry();
        SetRendererOfObjectFunction(&RendererOfStandIn);
    }
    void TearDown() override
    {
        m_Objects.DeleteAll();
        SetRendererOfObjectFunction(nullptr);
        StandIns().clear();
        DestroyLODGroupRegistry();
        CreateLODGroupRegistry();
        DestroySceneRendererRegistry();
        CreateSceneRendererRegistry();
    }

    // A renderer in the scene registry; its stand-in's instance ID is what LOD lists hold.
    int32_t MakeRenderer(const char* name)
    {
        auto renderer = std::make_unique<TestRenderer>(name);
        renderer->SetSceneHandle(GetSceneRendererRegistry().RegisterRenderer(*renderer));
        GameObject* standIn = m_Objects.Make<GameObject>();
        standIn->SetName(name);
        StandIns()[standIn] = renderer.get();
        m_Renderers.push_back(std::move(renderer));
        return standIn->GetInstanceID();
    }
    TestRenderer& Renderer(size_t index) { return *m_Renderers[index]; }
    const RendererNode& NodeOf(size_t index)
    {
        return GetSceneRendererRegistry().GetNodes()[Renderer(index).GetSceneHandle()];
    }

    // A group on an active game object; each level lists renderer stand-ins by instance ID.
    LODGroup* MakeGroup(const char* name, std::vector<float> heights, std::vector<std::vector<int32_t>> renderers = {},
                        float size = 2.0f, bool enabled = true, float transition = 0.0f)
    {
        GameObject* gameObject = m_Objects.Make<GameObject>();
        gameObject->SetName(name);
        Transform* transform = m_Objects.Make<Transform>();
        LODGroup* group = m_Objects.Make<LODGroup>();
        group->SetSize(size);
        group->SetEnabled(enabled);
        group->SetScreenRelativeTransitionHeight(transition);
        for (size_t i = 0; i < heights.size(); ++i)
        {
            LODGroup::LOD lod;
            lod.screenRelativeHeight = heights[i];
            if (i < renderers.size())
                for (int32_t id : renderers[i])
                    lod.renderers.push_back(LODGroup::LODRenderer{PPtr<RendererClassName>(id)});
            group->GetLODs().push_back(lod);
        }
        gameObject->AddComponentEntry(transform);
        gameObject->AddComponentEntry(group);
        gameObject->Awaken(AwakeMode::LoadedOnDemand);
        transform->Awaken(AwakeMode::LoadedOnDemand);
        group->Awaken(AwakeMode::LoadedOnDemand);
        gameObject->SetActive(true);
        return group;
    }

    struct Selection
    {
        uint8_t mask;
        float fade;
    };
    // The selection of a perspective camera (field of view 90) at distance D from the origin.
    Selection Select(int32_t record, float distance)
    {
        LODGroupRegistry& registry = GetLODGroupRegistry();
        std::vector<uint8_t> masks(registry.GetRecordCount());
        std::vector<float> fades(registry.GetRecordCount());
        LODCameraParameters camera;
        camera.position = Vector3f(0.0f, 0.0f, -distance);
        camera.fieldOfView = 90.0f;
        registry.ComputeLODMasks(camera, masks.data(), fades.data());
        EXPECT_EQ(masks[0], 0);
        return {masks[static_cast<size_t>(record)], fades[static_cast<size_t>(record)]};
    }

    MadeObjects m_Objects;
    std::vector<std::unique_ptr<TestRenderer>> m_Renderers;
};

TEST_F(LODGroupTest, TheCameraDrawsTheFirstLevelTheGroupStillExceedsAndCrossFadesBeforeTransitions)
{
    struct Row
    {
        float transition;
        float distance;
        uint8_t mask;
        float fade;
    };
    // Heights 0.5 and 0.25, world size 2, field of view 90, bias 1: LOD 0 below 2, LOD 1 below
    // 4. With a transition height of 0.1 the fade band is 1 (2/0.4 - 2/0.5) before each change.
    const Row rows[] = {
        {0.0f, 0.5f, 0b01, 1.0f}, {0.0f, 1.99f, 0b01, 1.0f}, {0.0f, 2.0f, 0b10, 1.0f},
        {0.0f, 3.9f, 0b10, 1.0f}, {0.0f, 4.0f, 0, 0.0f},      {0.0f, 50.0f, 0, 0.0f},
        {0.1f, 1.4f, 0b01, 1.0f}, {0.1f, 1.6f, 0b11, 0.8f},   {0.1f, 1.9f, 0b11, 0.2f},
        {0.1f, 2.5f, 0b10, 1.0f}, {0.1f, 3.75f, 0b110, 0.5f}, {0.1f, 4.5f, 0, 0.0f},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(testing::Message() << "transition " << row.transition << " distance " << row.distance);
        LODGroup* group = MakeGroup("Tree", {0.5f, 0.25f}, {}, 2.0f, true, row.transition);
        const Selection selection = Select(group->GetRegistryIndex(), row.distance);
        EXPECT_EQ(selection.mask, row.mask);
        EXPECT_NEAR(selection.fade, row.fade, 1e-4f);
        group->GetGameObject()->SetActive(false);
    }
}

TEST_F(LODGroupTest, TheMaximumLevelAndTheBiasMoveTheChoice)
{
    LODGroup* group = MakeGroup("Tree", {0.5f, 0.25f});
    GetLODGroupRegistry().SetMaximumLODLevel(1);
    EXPECT_EQ(Select(group->GetRegistryIndex(), 0.5f).mask, 0b10);
    GetLODGroupRegistry().SetMaximumLODLevel(2);
    EXPECT_EQ(Select(group->GetRegistryIndex(), 0.5f).mask, 0);
    GetLODGroupRegistry().SetMaximumLODLevel(0);
    GetLODGroupRegistry().SetLODBias(2.0f);
    EXPECT_EQ(Select(group->GetRegistryIndex(), 3.9f).mask, 0b01);
}

TEST_F(LODGroupTest, RenderersCarryTheGroupIndexAndTheMaskOfTheirLevels)
{
    const int32_t trunk = MakeRenderer("Trunk");
    const int32_t leaves = MakeRenderer("Leaves");
    LODGroup* group = MakeGroup("Tree", {0.6f, 0.3f, 0.1f}, {{trunk, leaves}, {}, {trunk}});
    EXPECT_EQ(NodeOf(0).lodGroupIndex, group->GetRegistryIndex());
    EXPECT_EQ(NodeOf(0).lodMask, 0b101u);
    EXPECT_EQ(NodeOf(1).lodMask, 0b001u);
    int32_t index = -1;
    uint32_t mask = 0;
    group->GetRendererLODInfo(Renderer(0), index, mask);
    EXPECT_EQ(index, group->GetRegistryIndex());
    EXPECT_EQ(mask, 0b101u);
    // Leaving the hierarchy detaches them.
    group->GetGameObject()->SetActive(false);
    EXPECT_EQ(group->GetRegistryIndex(), -1);
    EXPECT_EQ(NodeOf(0).lodMask, 0u);
    EXPECT_EQ(Renderer(0).GetLODGroup(), nullptr);
}

TEST_F(LODGroupTest, ADisabledGroupHidesItsRenderersAtEveryDistance)
{
    const int32_t trunk = MakeRenderer("Trunk");
    LODGroup* group = MakeGroup("Tree", {0.5f, 0.25f}, {{trunk}}, 2.0f, false);
    EXPECT_EQ(group->GetRegistryIndex(), 0);
    EXPECT_EQ(GetLODGroupRegistry().GetRecordCount(), 1u);
    EXPECT_EQ(NodeOf(0).lodGroupIndex, 0);
    EXPECT_EQ(NodeOf(0).lodMask, 1u);
    for (float distance : {0.1f, 1.0f, 100.0f})
        EXPECT_EQ(Select(0, distance).mask & NodeOf(0).lodMask, 0u);
}

TEST_F(LODGroupTest, RemovingAGroupMovesTheLastRecordAndItsRenderersFollow)
{
    const int32_t a = MakeRenderer("A renderer");
    const int32_t c = MakeRenderer("C renderer");
    LODGroup* groupA = MakeGroup("A", {0.5f}, {{a}});
    LODGroup* groupB = MakeGroup("B", {0.5f});
    LODGroup* groupC = MakeGroup("C", {0.5f}, {{c}});
    ASSERT_EQ(groupC->GetRegistryIndex(), 3);
    groupA->GetGameObject()->SetActive(false);
    EXPECT_EQ(GetLODGroupRegistry().GetRecordCount(), 3u);
    EXPECT_EQ(groupC->GetRegistryIndex(), 1);
    EXPECT_EQ(GetLODGroupRegistry().GetRecord(1).group, groupC);
    EXPECT_EQ(NodeOf(1).lodGroupIndex, 1);
    EXPECT_EQ(groupB->GetRegistryIndex(), 2);
}

TEST_F(LODGroupTest, ARendererInTwoGroupsIsWarnedAboutAndStaysWithTheFirst)
{
    const int32_t shared = MakeRenderer("Shared");
    LODGroup* first = MakeGroup("First", {0.5f}, {{shared}});
    ConsoleCapture console;
    LODGroup* second = MakeGroup("Second", {0.5f, 0.2f}, {{}, {shared}});
    EXPECT_TRUE(console.Contains("Renderer 'Shared' is registered with more than one LODGroup ('Second' and 'First')."))
        << console.Text();
    EXPECT_EQ(Renderer(0).GetLODGroup(), first);
    EXPECT_EQ(NodeOf(0).lodGroupIndex, first->GetRegistryIndex());
    EXPECT_EQ(NodeOf(0).lodMask, 1u);
    EXPECT_TRUE(second->GetAttachedRenderers().empty());
}

TEST_F(LODGroupTest, ScalingTheTransformRecomputesTheDistances)
{
    LODGroup* group = MakeGroup("Tree", {0.5f, 0.25f});
    Transform* transform = group->GetGameObject()->GetTransform();
    transform->SetLocalPosition(Vector3f(0.0f, 0.0f, 3.0f));
    const LODGroupRecord& record = GetLODGroupRegistry().GetRecord(static_cast<size_t>(group->GetRegistryIndex()));
    EXPECT_FLOAT_EQ(record.worldReferencePoint.z, 3.0f);
    EXPECT_FLOAT_EQ(record.distances[0], 4.0f);
    transform->SetLocalScale(Vector3f(1.0f, -3.0f, 2.0f));
    EXPECT_FLOAT_EQ(record.distances[0], 12.0f);
    EXPECT_FLOAT_EQ(record.sqrCullDistance, 24.0f * 24.0f);
}

TEST_F(LODGroupTest, ReadingCutsLevelListsToEightAndWritesBackTheSameBytes)
{
    LODGroup group(kMemBaseObject, ObjectCreationMode::Default);
    group.Reset();
    group.SetSize(3.5f);
    group.SetScreenRelativeTransitionHeight(0.05f);
    group.SetEnabled(false);
    for (int i = 0; i < 10; ++i)
    {
        LODGroup::LOD lod;
        lod.screenRelativeHeight = 1.0f / static_cast<float>(i + 2);
        lod.renderers.push_back(LODGroup::LODRenderer{PPtr<RendererClassName>(i + 1)});
        group.GetLODs().push_back(lod);
    }
    const std::vector<uint8_t> bytes = ObjectBytes(group);
    LODGroup again(kMemBaseObject, ObjectCreationMode::Default);
    EXPECT_EQ(ReadObjectBytes(again, bytes), bytes.size());
    EXPECT_EQ(ObjectBytes(again), bytes);
    EXPECT_FALSE(again.GetEnabled());
    EXPECT_EQ(again.GetLODs().size(), 10u);
    again.CheckConsistency();
    EXPECT_EQ(again.GetLODs().size(), 8u);
    EXPECT_EQ(again.GetLODs()[7].renderers[0].renderer.GetInstanceID(), 8);

    LODGroup added(kMemBaseObject, ObjectCreationMode::Default);
    added.Reset();
    added.SmartReset();
    ASSERT_EQ(added.GetLODs().size(), 3u);
    EXPECT_FLOAT_EQ(added.GetLODs()[2].screenRelativeHeight, 0.1f);
    EXPECT_EQ(added.GetSize(), 1.0f);
}
} // namespace lod_group_tests
