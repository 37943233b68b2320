#include "Runtime/Camera/Projector.h"
#include "Runtime/Serialize/FormerFieldNameRegistry.h"
#include "Runtime/Shaders/BuiltinShaderParamNames.h"
#include "Tests/Camera/ObjectBytes.h"
#include "Tests/Camera/RenderLoopFixture.h"
#include "Tests/Player/TypeTreeDescription.h"

#include <gtest/gtest.h>

#include <cmath>

namespace projector_tests
{
// A loop renderer on a layer of its own.
class LayeredRenderer : public render_loop_fixture::LoopRenderer
{
public:
    LayeredRenderer(std::string name, std::vector<Material*> materials, int32_t layer)
        : LoopRenderer(std::move(name), std::move(materials)), m_Layer(layer)
    {
    }
    void SetWorldMatrix(const Matrix4x4f& world) { m_WorldMatrix = world; }
    int32_t GetLayer() const override { return m_Layer; }

private:
    int32_t m_Layer;
};

class ProjectorTest : public RenderLoopTest
{
protected:
    void TearDown() override
    {
        m_Layered.clear();
        RenderLoopTest::TearDown();
    }

    // A projector at the origin looking along +z, awake and, unless asked otherwise, active.
    Projector* MakeProjector(Material* material, bool active = true)
    {
        GameObject* gameObject = m_Made.Make<GameObject>();
        Transform* transform = m_Made.Make<Transform>();
        Projector* projector = m_Made.Make<Projector>();
        projector->SetMaterial(material);
        gameObject->AddComponentEntry(transform);
        gameObject->AddComponentEntry(projector);
        gameObject->Awaken(AwakeMode::LoadedOnDemand);
        transform->Awaken(AwakeMode::LoadedOnDemand);
        projector->Awaken(AwakeMode::LoadedOnDemand);
        if (active)
            gameObject->SetActive(true);
        return projector;
    }

    std::vector<int32_t> QueuesOf(const CustomQueueRenderer& renderer) const
    {
        std::vector<int32_t> queues;
        for (const auto& [queue, entry] : GetCameraRegistry().GetCustomRenderers())
            if (entry == &renderer)
                queues.push_back(queue);
        return queues;
    }

    // Culling results over renderers at the given depths in front of the camera.
    CullResults& CullLayered(const std::vector<std::tuple<std::string, float, int32_t, std::vector<Material*>>>& rows)
    {
        m_Results = std::make_unique<CullResults>();
        DynamicArray<VisibleNode>& nodes = m_Results->GetVisibleNodes();
        nodes.ResizeUninitialized(0);
        for (const auto& [name, depth, layer, materials] : rows)
        {
            m_Layered.push_back(std::make_unique<LayeredRenderer>(name, materials, layer));
            VisibleNode node;
            node.worldMatrix.SetTranslate(Vector3f(0.0f, 0.0f, depth));
            node.worldAABB = AABB(Vector3f(0.0f, 0.0f, depth), Vector3f(0.5f, 0.5f, 0.5f));
            m_Layered.back()->SetWorldMatrix(node.worldMatrix);
            node.renderer = m_Layered.back().get();
            nodes.push_back(node);
        }
        return *m_Results;
    }

    std::vector<std::string> Project(Projector& projector, CullResults& results)
    {
        m_Device.calls.clear();
        GetCameraRegistry().SetCurrentCamera(m_Camera);
        projector.RenderProjection(results);
        return Filtered();
    }

    std::vector<std::unique_ptr<LayeredRenderer>> m_Layered;
};

TEST_F(ProjectorTest, EveryStoredFieldRoundTripsInTheStoredLayoutAndTheFormerNamesAreKnown)
{
    Projector* written = m_Made.Make<Projector>();
    written->SetNearClipPlane(0.5f);
    written->SetFarClipPlane(40.0f);
    written->SetFieldOfView(35.0f);
    written->SetAspectRatio(1.5f);
    written->SetOrthographic(true);
    written->SetOrthographicSize(3.0f);
    written->SetIgnoreLayers(0x30u);
    const std::vector<uint8_t> bytes = ObjectBytes(*written);
    Projector* read = m_Made.Make<Projector>();
    EXPECT_EQ(ReadObjectBytes(*read, bytes), bytes.size());
    EXPECT_EQ(ObjectBytes(*read), bytes);
    EXPECT_TRUE(read->GetOrthographic());
    EXPECT_EQ(read->GetOrthographicSize(), 3.0f);
    EXPECT_EQ(read->GetIgnoreLayers(), 0x30u);

    const std::vector<std::string> lines = DescribeTypeTreeChildren(*read);
    ASSERT_GE(lines.size(), 3u);
    EXPECT_EQ(lines[0].substr(lines[0].size() - 3), " v2");
    const std::vector<std::string> own(lines.begin() + 3, lines.end());
    EXPECT_EQ(own, (std::vector<std::string>{"m_NearClipPlane float 4 0x800 v1", "m_FarClipPlane float 4 0x800 v1",
                                             "m_FieldOfView float 4 0x800 v1", "m_AspectRatio float 4 0x0 v1",
                                             "m_Orthographic bool 1 0x0 v1 align",
                                             "m_OrthographicSize float 4 0x0 v1",
                                             "m_Material PPtr<Material> 8 0x800 v1",
                                             "m_IgnoreLayers BitField 4 0x0 v2"}));
    const FormerFieldNameRegistry::Map& renames = GetFormerFieldNameRegistry()->GetMap();
    for (const auto& [current, former] : {std::pair{"m_Orthographic", "m_IsOrthoGraphic"},
                                          std::pair{"m_OrthographicSize", "m_OrthoGraphicSize"}})
    {
        const auto found = renames.find({"Projector", current});
        ASSERT_NE(found, renames.end()) << current;
        EXPECT_EQ(found->second.count(former), 1u) << current;
    }
}

TEST_F(ProjectorTest, LoadingKeepsTheClipPlanesApartAndTheShapeAwayFromZero)
{
    struct Case
    {
        bool orthographic;
        float nearIn, farIn, nearOut, farOut;
    };
    const Case cases[] = {
        {false, 0.001f, 50.0f, 0.01f, 50.0f}, {false, 2.0f, 1.0f, 2.0f, 2.01f},
        {true, 3.0f, 3.0f, 3.0f, 3.01f},      {true, 3.0f, 2.995f, 3.0f, 2.99f},
        {true, -4.0f, 8.0f, -4.0f, 8.0f},
    };
    for (const Case& c : cases)
    {
        Projector* projector = m_Made.Make<Projector>();
        projector->SetOrthographic(c.orthographic);
        projector->SetNearClipPlane(c.nearIn);
        projector->SetFarClipPlane(c.farIn);
        projector->SetFieldOfView(0.0f);
        projector->SetAspectRatio(-1e-12f);
        projector->CheckConsistency();
        EXPECT_FLOAT_EQ(projector->GetNearClipPlane(), c.nearOut) << c.nearIn << " " << c.farIn;
        EXPECT_FLOAT_EQ(projector->GetFarClipPlane(), c.farOut) << c.nearIn << " " << c.farIn;
        EXPECT_EQ(projector->GetFieldOfView(), 1e-8f);
        EXPECT_EQ(projector->GetAspectRatio(), -1e-8f);
    }
}

TEST_F(ProjectorTest, JoinsAtItsMaterialsQueueTakenWhenItJoins)
{
    Shader* shader = MakeShader("", {{"", 1}});
    struct Case
    {
        int32_t materialQueue;
        bool withMaterial;
        int32_t joined;
    };
    const Case cases[] = {{2000, true, 2501}, {2450, true, 2450}, {3000, true, 3000}, {0, false, 2501}};
    for (const Case& c : cases)
    {
        Material* material = c.withMaterial ? MakeMaterial(shader, c.materialQueue) : nullptr;
        Projector* projector = MakeProjector(material);
        EXPECT_EQ(QueuesOf(*projector), std::vector<int32_t>{c.joined}) << c.materialQueue;
        if (material != nullptr)
        {
            // A later change of queue waits for the next join.
            material->SetCustomRenderQueue(1000);
            EXPECT_EQ(QueuesOf(*projector), std::vector<int32_t>{c.joined});
        }
        projector->SetEnabled(false);
        EXPECT_TRUE(QueuesOf(*projector).empty());
        projector->SetEnabled(true);
        EXPECT_EQ(QueuesOf(*projector), std::vector<int32_t>{material != nullptr ? 1000 : 2501});
        projector->SetEnabled(false);
    }
}

TEST_F(ProjectorTest, TheMatricesMapDepthAlongTheAxisToDistanceAndClipRanges)
{
    Projector* projector = MakeProjector(nullptr, false);
    projector->SetNearClipPlane(0.5f);
    projector->SetFarClipPlane(50.0f);
    projector->GetGameObject()->GetTransform()->SetPosition(Vector3f(1.0f, 2.0f, 3.0f));
    const ProjectorMatrices matrices = projector->ComputeProjectorMatrices();
    const Vector3f inFront(1.0f, 2.0f, 28.0f);
    EXPECT_NEAR(matrices.clip.MultiplyPoint3(inFront).x, 24.5f / 49.5f, 1e-6f);
    EXPECT_NEAR(matrices.distance.MultiplyPoint3(inFront).x, 0.5f, 1e-6f);
    // The texture matrix takes the axis to the middle of the texture.
    Vector3f onAxis;
    ASSERT_TRUE(matrices.texture.PerspectiveMultiplyPoint3(inFront, onAxis));
    EXPECT_NEAR(onAxis.x, 0.5f, 1e-5f);
    EXPECT_NEAR(onAxis.y, 0.5f, 1e-5f);
    EXPECT_EQ(matrices.material, nullptr);
}

TEST_F(ProjectorTest, ReceiversInItsFrustumDrawAgainWithItsPassesAndTheirMatrices)
{
    Material* projected = MakeMaterial(MakeShader("", {{"", 7}, {"", 8}}));
    Material* plain = MakeMaterial(MakeShader("", {{"", 1}}));
    Material* ignoring = MakeMaterial(MakeShader("Tags { \"IgnoreProjector\" = \"True\" }", {{"", 2}}));
    Projector* projector = MakeProjector(projected);
    projector->SetIgnoreLayers(1u << 4);
    CullResults& results = CullLayered({
        {"near", 5.0f, 0, {plain, ignoring}},
        {"behind", -5.0f, 0, {plain}},
        {"beyond", 150.0f, 0, {plain}},
        {"ignored layer", 6.0f, 4, {plain}},
        {"ignoring", 7.0f, 0, {ignoring}},
        {"two slots", 8.0f, 0, {plain, plain}},
    });
    EXPECT_EQ(Project(*projector, results), (std::vector<std::string>{"pass 7", "draw near", "pass 8", "draw near",
                                                                       "pass 7", "pass 8", "pass 7",
                                                                       "draw two slots", "draw two slots", "pass 8",
                                                                       "draw two slots", "draw two slots"}));
    // The last receiver's matrices stay on the device: its world matrix times each projector matrix.
    int index = -1;
    ASSERT_TRUE(FindBuiltinMatrixParam("_ProjectorDistance", index));
    const Matrix4x4f distance(m_Device.GetBuiltinParamValues().matrices[index]);
    EXPECT_NEAR(distance.MultiplyPoint3(Vector3f(0.0f, 0.0f, 0.0f)).x, 8.0f / 100.0f, 1e-6f);
}

TEST_F(ProjectorTest, DrawsNothingWithoutMaterialInAReplacementRenderOrOffTheCamerasMask)
{
    Material* projected = MakeMaterial(MakeShader("", {{"", 7}}));
    Material* plain = MakeMaterial(MakeShader("", {{"", 1}}));
    Projector* projector = MakeProjector(projected);
    CullResults& results = CullLayered({{"near", 5.0f, 0, {plain}}});
    ASSERT_EQ(Project(*projector, results), (std::vector<std::string>{"pass 7", "draw near"}));

    results.replacementShader = plain->GetShader();
    EXPECT_TRUE(Project(*projector, results).empty());
    results.replacementShader = nullptr;

    projector->GetGameObject()->SetLayer(3);
    m_Camera->SetCullingMask(~(1u << 3));
    EXPECT_TRUE(Project(*projector, results).empty());
    m_Camera->SetCullingMask(~0u);

    projector->SetMaterial(nullptr);
    EXPECT_TRUE(Project(*projector, results).empty());
}

TEST_F(ProjectorTest, TheForwardLoopReachesItAtItsQueue)
{
    Material* projected = MakeMaterial(MakeShader("", {{"", 7}}), 3000);
    Material* opaque = MakeMaterial(MakeShader("", {{"", 1}}), 2000);
    Material* late = MakeMaterial(MakeShader("", {{"", 3}}), 3100);
    AddObject("floor", {opaque}, 5.0f).SetBatches(false);
    AddObject("glass", {late}, 6.0f).SetBatches(false);
    MakeProjector(projected);
    GetCameraRegistry().SetCurrentCamera(m_Camera);
    EXPECT_EQ(Render(1, Cull()), (std::vector<std::string>{"Clear 7", "pass 1", "draw floor", "pass 7", "draw floor", "pass 7",
                                                            "draw glass", "pass 3", "draw glass"}));
}
} // namespace projector_tests
