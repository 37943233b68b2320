#include "Kits/Occlusion/OcclusionData.h"
#include "Kits/Occlusion/OcclusionDataWriter.h"
#include "Kits/Occlusion/OcclusionQuery.h"
#include "Runtime/Camera/CameraPlayerHooks.h"
#include "Runtime/Camera/OcclusionArea.h"
#include "Runtime/Camera/OcclusionPortal.h"
#include "Runtime/Camera/SceneSettings.h"
#include "Runtime/Objects/ManagerContext.h"
#include "Tests/Camera/CullingFixture.h"
#include "Tests/Camera/ObjectBytes.h"
#include "Tests/Support/ConsoleCapture.h"

#include <map>
#include <string>
#include <vector>

namespace occlusion_culling_tests
{
// ParticleRenderer: a renderer class nothing in these tests' libraries defines; its objects
// stand for renderer components whose render node is a test renderer.
constexpr int32_t kStandInRendererClassID = 26;

std::map<Object*, BaseRenderer*>& RendererOfStandIn()
{
    static std::map<Object*, BaseRenderer*> renderers;
    return renderers;
}

BaseRenderer* FindStandInRenderer(Object& object)
{
    auto found = RendererOfStandIn().find(&object);
    return found != RendererOfStandIn().end() ? found->second : nullptr;
}

occlusion::Box MakeBox(float x0, float y0, float z0, float x1, float y1, float z1)
{
    return occlusion::Box{{x0, y0, z0}, {x1, y1, z1}};
}

// Two rooms along z joined by one portal: room 0 from z -5 to 10 (the camera's, at the origin),
// room 1 from 10 to 20. The scene's settings list four objects: "front" in room 0, "back" in
// room 1, one whose renderer list entry is past the list's end and one that names an object that
// is no renderer.
class OcclusionCullingTest : public CameraCullingTest
{
protected:
    void SetUp() override
    {
        CameraCullingTest::SetUp();
        InstallCameraPlayerHooks();
        m_SavedRendererOfObject = GetRendererOfObjectFunction();
        SetRendererOfObjectFunction(&FindStandInRenderer);
        m_Settings = m_Made.Make<SceneSettings>();
        SetGlobalManager(kSceneSettingsSlot, m_Settings);
    }
    void TearDown() override
    {
        occlusion::SetQueryUnavailableForTesting(false);
        SetGlobalManager(kSceneSettingsSlot, nullptr);
        GetSceneRendererRegistry().DropOcclusionData();
        SetRendererOfObjectFunction(m_SavedRendererOfObject);
        RendererOfStandIn().clear();
        CameraCullingTest::TearDown();
    }

    // A renderer component stand-in with its render node registered at the position.
    Object* AddStandIn(const std::string& name, const Vector3f& position)
    {
        CullTestRenderer& renderer = AddRenderer(name, position);
        Object* object = ClassRegistry::CreateObject(kStandInRendererClassID, 0, kMemBaseObject,
                                                     ObjectCreationMode::Default);
        m_Made.Adopt(object);
        RendererOfStandIn()[object] = &renderer;
        return object;
    }

    // The portal on a game object of its own, closed.
    OcclusionPortal* MakePortal()
    {
        GameObject* gameObject = m_Made.Make<GameObject>();
        OcclusionPortal* portal = m_Made.Make<OcclusionPortal>();
        portal->SetOpen(false);
        gameObject->AddComponentEntry(portal);
        gameObject->Awaken(AwakeMode::LoadedOnDemand);
        portal->Awaken(AwakeMode::LoadedOnDemand);
        gameObject->SetActive(true);
        return portal;
    }

    void LoadTwoRooms(Object* front, Object* back, OcclusionPortal* portal)
    {
        occlusion::DataWriter writer;
        writer.AddArea(MakeBox(-20, -20, -5, 20, 20, 10));
        writer.AddArea(MakeBox(-20, -20, 10, 20, 20, 20));
        writer.AddObject(MakeBox(-0.5f, -0.5f, 4.5f, 0.5f, 0.5f, 5.5f), 0);
        writer.AddObject(MakeBox(-0.5f, -0.5f, 14.5f, 0.5f, 0.5f, 15.5f), 1);
        writer.AddObject(MakeBox(2, 2, 4, 3, 3, 5), 7);
        writer.AddObject(MakeBox(3, 3, 4, 4, 4, 5), 2);
        writer.AddGate(MakeBox(-2, -2, 9.5f, 2, 2, 10.5f), 0, 1, 3);
        const std::vector<uint8_t> bytes = writer.Write();
        m_Settings->SetOcclusionBytes(bytes.data(), bytes.size());
        m_Settings->GetPVSObjects().push_back(PPtr<RendererClassName>(front->GetInstanceID()));
        m_Settings->GetPVSObjects().push_back(PPtr<RendererClassName>(back->GetInstanceID()));
        m_Settings->GetPVSObjects().push_back(PPtr<RendererClassName>(m_Settings->GetInstanceID()));
        m_Settings->GetPVSPortals().push_back(PPtr<OcclusionPortal>(portal->GetInstanceID()));
        m_Settings->Awaken(AwakeMode::LoadedOnDemand);
    }

    std::vector<std::string> NodeNames() const
    {
        std::vector<std::string> names;
        const SceneRendererRegistry& registry = GetSceneRendererRegistry();
        for (size_t i = 0; i < registry.GetNodeCount(); ++i)
        {
            const BaseRenderer* renderer = registry.GetNodes()[i].renderer;
            names.push_back(renderer != nullptr ? static_cast<const TestRenderer*>(renderer)->GetName() : "-");
        }
        return names;
    }

    std::vector<std::string> Cull(Camera& camera)
    {
        CullResults results;
        camera.StandardCull(results);
        EXPECT_TRUE(results.valid);
        m_LastOcclusionPresent = results.occlusionDataPresent;
        return VisibleNames(results);
    }

    SceneSettings* m_Settings = nullptr;
    RendererOfObjectFunction m_SavedRendererOfObject = nullptr;
    bool m_LastOcclusionPresent = false;
};

TEST_F(OcclusionCullingTest, LoadedSettingsRebuildTheStaticNodesBeforeTheNextScreenCamera)
{
    MakeCamera("Main", 0.0f);
    AddStandIn("dynamic", Vector3f(0.0f, 1.0f, 6.0f));
    Object* back = AddStandIn("back", Vector3f(0.0f, 0.0f, 15.0f));
    Object* front = AddStandIn("front", Vector3f(0.0f, 0.0f, 5.0f));
    OcclusionPortal* portal = MakePortal();
    LoadTwoRooms(front, back, portal);
    SceneRendererRegistry& registry = GetSceneRendererRegistry();
    EXPECT_TRUE(registry.IsRebuildRequested());
    EXPECT_EQ(registry.GetStaticNodeCount(), 0u);

    RenderFrame();
    EXPECT_FALSE(registry.IsRebuildRequested());
    ASSERT_NE(registry.GetOcclusionQuery(), nullptr);
    EXPECT_EQ(registry.GetStaticNodeCount(), 4u);
    EXPECT_EQ(NodeNames(), std::vector<std::string>({"front", "back", "-", "-", "dynamic"}));
    for (const auto& renderer : m_Renderers)
        EXPECT_EQ(registry.GetNodes()[renderer->GetSceneHandle()].renderer, renderer.get());
    EXPECT_EQ(portal->GetGateIndex(), 0);

    // Settings without data: every node is dynamic again and the empty slots are gone.
    m_Settings->SetOcclusionBytes(nullptr, 0);
    m_Settings->Awaken(AwakeMode::LoadedOnDemand);
    EXPECT_EQ(registry.GetOcclusionQuery(), nullptr);
    RenderFrame();
    EXPECT_EQ(NodeNames(), std::vector<std::string>({"front", "back", "dynamic"}));
}

TEST_F(OcclusionCullingTest, ARendererBehindAClosedPortalIsSeenOnceThePortalIsSwitchedOff)
{
    Camera* camera = MakeCamera("Main", 0.0f);
    Object* front = AddStandIn("front", Vector3f(0.0f, 0.0f, 5.0f));
    Object* back = AddStandIn("back", Vector3f(0.0f, 0.0f, 15.0f));
    AddRenderer("dynamic behind", Vector3f(0.0f, 0.0f, 16.0f));
    AddRenderer("dynamic outside", Vector3f(0.0f, 0.0f, 40.0f));
    OcclusionPortal* portal = MakePortal();
    LoadTwoRooms(front, back, portal);
    GetSceneRendererRegistry().RebuildIfRequested();

    EXPECT_EQ(Cull(*camera), std::vector<std::string>({"front", "dynamic outside"}));
    EXPECT_TRUE(m_LastOcclusionPresent);
    portal->GetGameObject()->SetActive(false);
    EXPECT_EQ(Cull(*camera), std::vector<std::string>({"front", "back", "dynamic behind", "dynamic outside"}));
    portal->GetGameObject()->SetActive(true);
    EXPECT_EQ(Cull(*camera), std::vector<std::string>({"front", "dynamic outside"}));
    portal->SetOpen(true);
    EXPECT_EQ(Cull(*camera), std::vector<std::string>({"front", "back", "dynamic behind", "dynamic outside"}));

    // A camera that does not use occlusion culling sees through the closed portal.
    portal->SetOpen(false);
    camera->SetUseOcclusionCulling(false);
    EXPECT_EQ(Cull(*camera), std::vector<std::string>({"front", "back", "dynamic behind", "dynamic outside"}));
    EXPECT_FALSE(m_LastOcclusionPresent);
}

TEST_F(OcclusionCullingTest, AKitThatCannotAnswerGivesExactlyTheFrustumResult)
{
    Camera* camera = MakeCamera("Main", 0.0f);
    Object* front = AddStandIn("front", Vector3f(0.0f, 0.0f, 5.0f));
    Object* back = AddStandIn("back", Vector3f(0.0f, 0.0f, 15.0f));
    AddRenderer("dynamic behind", Vector3f(0.0f, 0.0f, 16.0f));
    AddRenderer("behind the camera", Vector3f(0.0f, 0.0f, -3.0f));
    LoadTwoRooms(front, back, MakePortal());
    GetSceneRendererRegistry().RebuildIfRequested();

    camera->SetUseOcclusionCulling(false);
    const std::vector<std::string> frustum = Cull(*camera);
    camera->SetUseOcclusionCulling(true);
    occlusion::SetQueryUnavailableForTesting(true);
    EXPECT_EQ(Cull(*camera), frustum);
    EXPECT_FALSE(m_LastOcclusionPresent);
    EXPECT_EQ(frustum, std::vector<std::string>({"front", "back", "dynamic behind"}));
}

TEST_F(OcclusionCullingTest, GateIndicesOutsideTheDataAreReportedOnlyWithAQuery)
{
    SceneRendererRegistry& registry = GetSceneRendererRegistry();
    {
        ConsoleCapture console;
        registry.SetGateOpen(3, true);
        EXPECT_EQ(console.Text(), "");
    }
    Object* front = AddStandIn("front", Vector3f(0.0f, 0.0f, 5.0f));
    Object* back = AddStandIn("back", Vector3f(0.0f, 0.0f, 15.0f));
    LoadTwoRooms(front, back, MakePortal());
    registry.RebuildIfRequested();
    ASSERT_NE(registry.GetGateStates(), nullptr);
    for (int32_t gate : {1, -1})
    {
        ConsoleCapture console;
        registry.SetGateOpen(gate, true);
        EXPECT_TRUE(console.Contains("Invalid portal index"));
    }
    registry.SetGateOpen(0, true);
    EXPECT_TRUE(occlusion::IsGateOpen(registry.GetGateStates(), 0));

    // A portal no gate names keeps gate -1 and never reaches the registry.
    OcclusionPortal* unlisted = MakePortal();
    EXPECT_EQ(unlisted->GetGateIndex(), -1);
}

TEST_F(OcclusionCullingTest, DestroyingTheSettingsInUseDropsTheQueryFirst)
{
    Object* front = AddStandIn("front", Vector3f(0.0f, 0.0f, 5.0f));
    Object* back = AddStandIn("back", Vector3f(0.0f, 0.0f, 15.0f));
    LoadTwoRooms(front, back, MakePortal());
    SceneRendererRegistry& registry = GetSceneRendererRegistry();
    registry.RebuildIfRequested();
    ASSERT_EQ(registry.GetOcclusionData(), m_Settings->GetOcclusionData());
    m_Settings->SetOcclusionBytes(nullptr, 0);
    EXPECT_EQ(registry.GetOcclusionQuery(), nullptr);
    EXPECT_EQ(registry.GetOcclusionData(), nullptr);
    EXPECT_TRUE(registry.IsRebuildRequested());
}

TEST_F(OcclusionCullingTest, SettingsKeepTheirBlockAndListsThroughWriteAndRead)
{
    Object* front = AddStandIn("front", Vector3f(0.0f, 0.0f, 5.0f));
    Object* back = AddStandIn("back", Vector3f(0.0f, 0.0f, 15.0f));
    LoadTwoRooms(front, back, MakePortal());
    const std::vector<uint8_t> bytes = ObjectBytes(*m_Settings);
    SceneSettings* loaded = m_Made.Make<SceneSettings>();
    ConsoleCapture console;
    EXPECT_EQ(ReadObjectBytes(*loaded, bytes), bytes.size());
    EXPECT_EQ(console.Text(), "");
    ASSERT_NE(loaded->GetOcclusionData(), nullptr);
    EXPECT_EQ(occlusion::GetObjectCount(loaded->GetOcclusionData()), 4);
    EXPECT_EQ(loaded->GetPVSObjects().size(), 3u);
    EXPECT_EQ(loaded->GetPVSPortals().size(), 1u);
    EXPECT_EQ(ObjectBytes(*loaded), bytes);
}

TEST_F(OcclusionCullingTest, UnusableOcclusionBytesAreReportedAndLeaveTheSceneWithoutData)
{
    struct Row
    {
        const char* what;
        std::vector<uint8_t> block;
        bool warned;
    };
    const Row rows[] = {
        {"empty block", {}, false},
        {"old format", std::vector<uint8_t>(64, 0xAB), true},
        {"cut short", std::vector<uint8_t>(12, 0), true},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.what);
        SceneSettings source(kMemManager, ObjectCreationMode::Default);
        std::vector<uint8_t> bytes = ObjectBytes(source);
        // Replace the empty block (the count after the manager part) with the row's.
        const size_t countAt = bytes.size() - 12;
        std::vector<uint8_t> patched(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(countAt));
        const uint32_t count = static_cast<uint32_t>(row.block.size());
        patched.insert(patched.end(), reinterpret_cast<const uint8_t*>(&count),
                       reinterpret_cast<const uint8_t*>(&count) + 4);
        patched.insert(patched.end(), row.block.begin(), row.block.end());
        while (patched.size() % 4 != 0)
            patched.push_back(0);
        patched.insert(patched.end(), bytes.begin() + static_cast<std::ptrdiff_t>(countAt) + 4, bytes.end());
        SceneSettings loaded(kMemManager, ObjectCreationMode::Default);
        ConsoleCapture console;
        EXPECT_EQ(ReadObjectBytes(loaded, patched), patched.size());
        EXPECT_EQ(loaded.GetOcclusionData(), nullptr);
        EXPECT_EQ(console.Contains("Loading deprecated Occlusion Culling is not supported. Please rebake the "
                                   "occlusion culling data."),
                  row.warned);
    }
}

TEST_F(OcclusionCullingTest, PortalsAndAreasKeepTheirFieldsThroughWriteAndRead)
{
    OcclusionPortal portal(kMemBaseObject, ObjectCreationMode::Default);
    portal.SetOpen(false);
    portal.SetCenter(Vector3f(1.0f, 2.0f, 3.0f));
    portal.SetSize(Vector3f(4.0f, 5.0f, 6.0f));
    const std::vector<uint8_t> portalBytes = ObjectBytes(portal);
    OcclusionPortal portalCopy(kMemBaseObject, ObjectCreationMode::Default);
    EXPECT_EQ(ReadObjectBytes(portalCopy, portalBytes), portalBytes.size());
    EXPECT_FALSE(portalCopy.GetOpen());
    EXPECT_EQ(portalCopy.GetSize().z, 6.0f);
    EXPECT_EQ(portalCopy.GetGateIndex(), -1);
    EXPECT_EQ(ObjectBytes(portalCopy), portalBytes);

    OcclusionArea area(kMemBaseObject, ObjectCreationMode::Default);
    EXPECT_EQ(area.GetSize().x, 0.0f);
    area.Reset();
    EXPECT_EQ(area.GetSize().x, 1.0f);
    EXPECT_TRUE(area.GetIsViewVolume());
    area.SetCenter(Vector3f(7.0f, 8.0f, 9.0f));
    area.SetIsViewVolume(false);
    const std::vector<uint8_t> areaBytes = ObjectBytes(area);
    OcclusionArea areaCopy(kMemBaseObject, ObjectCreationMode::Default);
    EXPECT_EQ(ReadObjectBytes(areaCopy, areaBytes), areaBytes.size());
    EXPECT_EQ(areaCopy.GetCenter().y, 8.0f);
    EXPECT_FALSE(areaCopy.GetIsViewVolume());
    EXPECT_EQ(ObjectBytes(areaCopy), areaBytes);
}
} // namespace occlusion_culling_tests
