#include "Runtime/Camera/Halo.h"
#include "Runtime/Camera/HaloManager.h"
#include "Runtime/Camera/Light.h"
#include "Runtime/Camera/RenderSettings.h"
#include "Tests/Camera/ObjectBytes.h"
#include "Tests/Camera/RenderLoopFixture.h"
#include "Tests/Player/TypeTreeDescription.h"

#include <gtest/gtest.h>

#include <cstring>

namespace halo_tests
{
std::string Describe(ColorRGBA c)
{
    return std::to_string(c.r) + " " + std::to_string(c.g) + " " + std::to_string(c.b) + " " + std::to_string(c.a);
}

class HaloTest : public RenderLoopTest
{
protected:
    void SetUp() override
    {
        RenderLoopTest::SetUp();
        m_Manager = m_Made.Make<HaloManager>();
        m_Manager->Awaken(AwakeMode::ManagerFromCode);
        SetGlobalManager(kHaloManagerSlot, m_Manager);
        // The built-in halo shader as the player has it: one pass that logs "pass 9".
        m_HaloShader = MakeShader("", {{"", 9}});
        RenameShader(*m_HaloShader, "Hidden/Internal-Halo");
        GetCameraRegistry().SetCurrentCamera(m_Camera);
    }
    void TearDown() override
    {
        SetGlobalManager(kHaloManagerSlot, nullptr);
        SetGlobalManager(kRenderSettingsSlot, nullptr);
        RenderLoopTest::TearDown();
    }

    void RenameShader(Shader& shader, const std::string& name)
    {
        std::string text = "Shader \"" + name + "\" { SubShader { Pass { Color (0.09, 0, 0, 1) } } }";
        ASSERT_TRUE(shader.ParseText(text));
    }

    GameObject* MakeHaloObject(const Vector3f& position, float size, bool active = true)
    {
        GameObject* gameObject = m_Made.Make<GameObject>();
        Transform* transform = m_Made.Make<Transform>();
        Halo* halo = m_Made.Make<Halo>();
        halo->Reset();
        halo->SetSize(size);
        gameObject->AddComponentEntry(transform);
        gameObject->AddComponentEntry(halo);
        gameObject->Awaken(AwakeMode::LoadedOnDemand);
        transform->Awaken(AwakeMode::LoadedOnDemand);
        halo->Awaken(AwakeMode::LoadedOnDemand);
        transform->SetPosition(position);
        if (active)
            gameObject->SetActive(true);
        return gameObject;
    }

    std::vector<HaloVertex> DrawnVertices()
    {
        const RecordingDynamicVBO& buffer = m_Device.Dynamic();
        std::vector<HaloVertex> vertices(buffer.releasedVertices);
        std::memcpy(vertices.data(), buffer.vertices.data(), vertices.size() * sizeof(HaloVertex));
        return vertices;
    }

    int RenderHalos()
    {
        const int before = m_Device.Dynamic().draws;
        m_Device.Dynamic().releasedVertices = 0;
        CullResults results;
        m_Manager->Render(results);
        return m_Device.Dynamic().draws - before;
    }

    HaloManager* m_Manager = nullptr;
    Shader* m_HaloShader = nullptr;
};

TEST_F(HaloTest, HandlesGrowFromTheLastAndRestartWhenTheListEmpties)
{
    EXPECT_EQ(m_Manager->AddHalo(), 1);
    EXPECT_EQ(m_Manager->AddHalo(), 2);
    EXPECT_EQ(m_Manager->AddHalo(), 3);
    m_Manager->RemoveHalo(2);
    EXPECT_EQ(m_Manager->AddHalo(), 4);
    // Handles not in the list change nothing.
    m_Manager->RemoveHalo(2);
    m_Manager->UpdateHalo(2, ColorRGBA(1, 2, 3, 4), 1, Vector3f(1.0f, 1.0f, 1.0f), 9.0f);
    std::vector<int32_t> handles;
    for (const HaloEntry& entry : m_Manager->GetHalos())
    {
        handles.push_back(entry.handle);
        EXPECT_EQ(entry.size, 1.0f);
    }
    EXPECT_EQ(handles, (std::vector<int32_t>{1, 3, 4}));
    for (int32_t handle : {1, 3, 4})
        m_Manager->RemoveHalo(handle);
    EXPECT_EQ(m_Manager->AddHalo(), 1);
    // The manager sits in the registry's custom renderers at 3000.
    int registrations = 0;
    for (const auto& [queue, renderer] : GetCameraRegistry().GetCustomRenderers())
        if (renderer == m_Manager)
            registrations += queue == HaloManager::kRenderQueue ? 1 : 100;
    EXPECT_EQ(registrations, 1);
}

TEST_F(HaloTest, HalosFadeBetweenTwoSizesAndOneSizeInFrontOfTheCamera)
{
    struct Case
    {
        float size, z;
        ColorRGBA in, out;
        bool drawn;
    };
    const Case cases[] = {
        {4.0f, -7.0f, {128, 128, 128, 255}, {96, 96, 96, 191}, true},
        {5.0f, -7.5f, {128, 128, 128, 255}, {64, 64, 64, 128}, true},
        {5.0f, -5.0f, {128, 128, 255, 255}, {0, 0, 0, 0}, true},
        {5.0f, -10.0f, {1, 2, 3, 4}, {1, 2, 3, 4}, true},
        {5.0f, -60.0f, {200, 0, 90, 255}, {200, 0, 90, 255}, true},
        {5.0f, -4.9f, {128, 128, 128, 255}, {}, false},
        {5.0f, 3.0f, {128, 128, 128, 255}, {}, false},
    };
    for (const Case& c : cases)
    {
        HaloVertex vertices[kHaloVertexCount];
        ASSERT_EQ(WriteHaloVertices(Vector3f(1.0f, 2.0f, c.z), c.in, c.size, vertices), c.drawn) << c.z;
        if (!c.drawn)
            continue;
        for (const HaloVertex& vertex : vertices)
            EXPECT_EQ(Describe(ColorRGBA::FromPacked(vertex.color)), Describe(c.out)) << c.size << " " << c.z;
    }
}

TEST_F(HaloTest, EachHaloIsAFanOfTwentyOneStripVerticesAroundItsPulledInCentre)
{
    HaloVertex v[kHaloVertexCount];
    ASSERT_TRUE(WriteHaloVertices(Vector3f(1.0f, 2.0f, -30.0f), ColorRGBA(9, 9, 9, 9), 3.0f, v));
    const float rim[][4] = {{-2, 2, 0, 0.5f}, {-2, -1, 0, 0}, {1, -1, 0.5f, 0}, {4, -1, 1, 0},  {4, 2, 1, 0.5f},
                            {4, 5, 1, 1},     {1, 5, 0.5f, 1}, {-2, 5, 0, 1},   {-2, 2, 0, 0.5f}};
    for (int i : {0, 1, 3, 5, 7, 9, 11, 13, 15, 17, 19, 20})
    {
        EXPECT_EQ(v[i].x, 1.0f) << i;
        EXPECT_EQ(v[i].y, 2.0f) << i;
        EXPECT_FLOAT_EQ(v[i].z, -30.0f + 0.333f * 3.0f) << i;
        EXPECT_EQ(v[i].u, 0.5f) << i;
        EXPECT_EQ(v[i].v, 0.5f) << i;
    }
    for (int k = 0; k < 9; ++k)
    {
        const HaloVertex& vertex = v[2 + 2 * k];
        EXPECT_EQ(vertex.x, rim[k][0]) << k;
        EXPECT_EQ(vertex.y, rim[k][1]) << k;
        EXPECT_EQ(vertex.z, -30.0f) << k;
        EXPECT_EQ(vertex.u, rim[k][2]) << k;
        EXPECT_EQ(vertex.v, rim[k][3]) << k;
    }
}

TEST_F(HaloTest, AllHalosGoInOneStripAndOneDrawSkippingTheCloseAndTheMaskedOnes)
{
    // The camera sits at the origin looking along +z.
    m_Manager->UpdateHalo(m_Manager->AddHalo(), ColorRGBA(10, 20, 30, 255), 1u, Vector3f(0.0f, 0.0f, 20.0f), 2.0f);
    m_Manager->UpdateHalo(m_Manager->AddHalo(), ColorRGBA(10, 20, 30, 255), 1u, Vector3f(0.0f, 0.0f, 1.0f), 2.0f);
    m_Manager->UpdateHalo(m_Manager->AddHalo(), ColorRGBA(10, 20, 30, 255), 1u << 5, Vector3f(0.0f, 0.0f, 20.0f), 2.0f);
    m_Manager->UpdateHalo(m_Manager->AddHalo(), ColorRGBA(40, 50, 60, 255), 1u, Vector3f(3.0f, 0.0f, 30.0f), 1.0f);
    m_Camera->SetCullingMask(~(1u << 5));
    m_Device.calls.clear();
    EXPECT_EQ(RenderHalos(), 1);
    EXPECT_EQ(Filtered(), std::vector<std::string>{"pass 9"});
    EXPECT_EQ(m_Device.Dynamic().acquiredVertices, 4u * kHaloVertexCount);
    const std::vector<HaloVertex> vertices = DrawnVertices();
    ASSERT_EQ(vertices.size(), 2u * kHaloVertexCount);
    EXPECT_EQ(ColorRGBA::FromPacked(vertices[0].color).b, 30);
    EXPECT_EQ(ColorRGBA::FromPacked(vertices[kHaloVertexCount].color).b, 60);
    EXPECT_FLOAT_EQ(vertices[kHaloVertexCount + 2].x, 2.0f);

    // A replacement render draws no halos.
    CullResults replaced;
    replaced.replacementShader = m_HaloShader;
    const int before = m_Device.Dynamic().draws;
    m_Manager->Render(replaced);
    EXPECT_EQ(m_Device.Dynamic().draws, before);
}

TEST_F(HaloTest, HalosPastTheStripsLimitAreNeverDrawn)
{
    for (size_t i = 0; i <= kMaxDrawnHalos; ++i)
        m_Manager->UpdateHalo(m_Manager->AddHalo(), ColorRGBA(1, 1, 1, 255), i == 0 ? 1u << 7 : 1u,
                              Vector3f(0.0f, 0.0f, 50.0f), 1.0f);
    m_Camera->SetCullingMask(~(1u << 7));
    EXPECT_EQ(RenderHalos(), 1);
    EXPECT_EQ(m_Device.Dynamic().acquiredVertices, kMaxDrawnHalos * kHaloVertexCount);
    EXPECT_EQ(m_Device.Dynamic().releasedVertices, (kMaxDrawnHalos - 1) * kHaloVertexCount);
}

TEST_F(HaloTest, WithoutItsShaderNothingIsDrawnUntilTheShaderIsThere)
{
    m_Manager->UpdateHalo(m_Manager->AddHalo(), ColorRGBA(1, 1, 1, 255), 1u, Vector3f(0.0f, 0.0f, 50.0f), 1.0f);
    RenameShader(*m_HaloShader, "Not A Halo");
    EXPECT_EQ(RenderHalos(), 0);
    RenameShader(*m_HaloShader, "Hidden/Internal-Halo");
    EXPECT_EQ(RenderHalos(), 1);
}

TEST_F(HaloTest, AHaloComponentRoundTripsItsPackedColourAndFollowsItsTransform)
{
    Halo* written = m_Made.Make<Halo>();
    written->SetColor(ColorRGBA(1, 2, 3, 4));
    written->SetSize(2.5f);
    const std::vector<uint8_t> bytes = ObjectBytes(*written);
    Halo* read = m_Made.Make<Halo>();
    EXPECT_EQ(ReadObjectBytes(*read, bytes), bytes.size());
    EXPECT_EQ(ObjectBytes(*read), bytes);
    EXPECT_EQ(read->GetColor().GetPacked(), 0x04030201u);
    const std::vector<std::string> lines = DescribeTypeTreeChildren(*read);
    EXPECT_EQ(std::vector<std::string>(lines.end() - 2, lines.end()),
              (std::vector<std::string>{"m_Color ColorRGBA 4 0x800 v2", "m_Size float 4 0x800 v1"}));

    GameObject* gameObject = MakeHaloObject(Vector3f(1.0f, 2.0f, 3.0f), 4.0f);
    gameObject->SetLayer(3);
    Halo* halo = static_cast<Halo*>(gameObject->FindComponentExact(Halo::kClassID));
    halo->Awaken(AwakeMode::CreatedFromCode);
    ASSERT_EQ(m_Manager->GetHalos().size(), 1u);
    const HaloEntry& entry = m_Manager->GetHalos()[0];
    EXPECT_EQ(entry.handle, halo->GetHandle());
    EXPECT_EQ(entry.size, 4.0f);
    EXPECT_EQ(entry.layerBit, 1u << 3);
    EXPECT_EQ(Describe(entry.color), "128 128 128 255");
    gameObject->GetTransform()->SetPosition(Vector3f(5.0f, 6.0f, 7.0f));
    EXPECT_EQ(m_Manager->GetHalos()[0].position, Vector3f(5.0f, 6.0f, 7.0f));
    gameObject->SetActive(false);
    EXPECT_TRUE(m_Manager->GetHalos().empty());
    EXPECT_EQ(halo->GetHandle(), 0);
}

TEST_F(HaloTest, ALightWithAHaloTakesItsSizeAndColourFromTheRenderSettingsWhenTheyAwake)
{
    GameObject* gameObject = m_Made.Make<GameObject>();
    Transform* transform = m_Made.Make<Transform>();
    Light* light = m_Made.Make<Light>();
    light->Reset();
    light->SetDrawHalo(true);
    light->SetColor(ColorRGBAf(1.0f, 0.5f, 0.25f, 1.0f));
    gameObject->AddComponentEntry(transform);
    gameObject->AddComponentEntry(light);
    gameObject->Awaken(AwakeMode::LoadedOnDemand);
    transform->Awaken(AwakeMode::LoadedOnDemand);
    light->Awaken(AwakeMode::LoadedOnDemand);
    transform->SetPosition(Vector3f(0.0f, 1.0f, 2.0f));
    gameObject->SetActive(true);
    ASSERT_EQ(m_Manager->GetHalos().size(), 1u);
    // Without render settings the default strength 0.5 holds: size 0.5 x range 10.
    EXPECT_EQ(m_Manager->GetHalos()[0].size, 5.0f);
    EXPECT_EQ(m_Manager->GetHalos()[0].position, Vector3f(0.0f, 1.0f, 2.0f));
    transform->SetPosition(Vector3f(4.0f, 1.0f, 2.0f));
    EXPECT_EQ(m_Manager->GetHalos()[0].position, Vector3f(4.0f, 1.0f, 2.0f));

    RenderSettings* settings = m_Made.Make<RenderSettings>();
    settings->Reset();
    settings->SetHaloStrength(1.0f);
    SetGlobalManager(kRenderSettingsSlot, settings);
    settings->Awaken(AwakeMode::CreatedFromCode);
    EXPECT_EQ(m_Manager->GetHalos()[0].size, 10.0f);
    EXPECT_EQ(Describe(m_Manager->GetHalos()[0].color), "255 128 64 255");

    light->SetDrawHalo(false);
    light->Precompute();
    EXPECT_TRUE(m_Manager->GetHalos().empty());
}
} // namespace halo_tests
