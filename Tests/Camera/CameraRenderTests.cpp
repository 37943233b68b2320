#include "Runtime/Camera/CameraRenderLoop.h"
#include "Runtime/Camera/RenderSettings.h"
#include "Runtime/Camera/ReplacementDrawQueue.h"
#include "Runtime/Camera/Skybox.h"
#include "Runtime/Objects/ManagerContext.h"
#include "Runtime/Player/TimeManager.h"
#include "Runtime/Renderers/MeshRenderer.h"
#include "Runtime/Shaders/BuiltinShaderParamNames.h"
#include "Runtime/Shaders/ShaderKeywords.h"
#include "Runtime/Shaders/ShaderTags.h"
#include "Runtime/Textures/RenderTexture.h"
#include "Runtime/Textures/TempBufferPool.h"
#include "Tests/Camera/CameraRenderFixture.h"
#include "Tests/Support/ConsoleCapture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <numbers>

namespace camera_render_tests
{
using NameList = std::vector<std::string>;

const float* BuiltinVector(GfxDevice& device, const char* name)
{
    int index = -1;
    EXPECT_TRUE(FindBuiltinVectorParam(name, index)) << name;
    return device.GetBuiltinParamValues().vectors[index < 0 ? 0 : index];
}

void ExpectVector(const float* actual, std::array<float, 4> expected, const char* what, float tolerance = 1e-4f)
{
    for (int i = 0; i < 4; ++i)
        EXPECT_NEAR(actual[i], expected[i], tolerance * std::max(1.0f, std::fabs(expected[i]))) << what << "[" << i << "]";
}

class CameraMessageTest : public CameraRenderTest
{
protected:
    void SetUp() override
    {
        CameraRenderTest::SetUp();
        if (IsSkipped())
            return;
        SetGUILayerRenderFunction([](Camera&) { PreCullListener::Messages().push_back("GUILayer"); });
        m_Camera = MakeCamera("camera", 0.0f);
        GameObject& gameObject = *m_Camera->GetGameObject();
        m_Made.Adopt(PreCullListener::AddTo(gameObject));
        Object* layer = ClassRegistry::CreateObject(92, 0, kMemBaseObject, ObjectCreationMode::Default);
        m_Made.Adopt(layer);
        gameObject.AddComponentEntry(static_cast<Component*>(layer));
        layer->Awaken(AwakeMode::LoadedOnDemand);
        static_cast<Behaviour*>(layer)->SetEnabled(true);

        CullTestRenderer& box = AddRenderer("box", Vector3f(0.0f, 0.0f, 5.0f));
        box.m_Material = PPtr<Material>(MakeMaterial(MakeColorShader("Test/Red", "Tags { \"RenderType\"=\"Opaque\" }", {"1,0,0,1"})));
        // The renderer's visibility messages join the trace where they happened.
        box.onWillRender = [this](CullTestRenderer&) {
            for (const std::string& entry : m_Log)
                PreCullListener::Messages().push_back(entry);
            m_Log.clear();
            PreCullListener::Messages().push_back("OnWillRenderObject");
        };
        GetSceneRendererRegistry().SetNodeWillRender(box.GetSceneHandle(), true);
    }
    void TearDown() override
    {
        SetGUILayerRenderFunction(nullptr);
        CameraRenderTest::TearDown();
    }
    Camera* m_Camera = nullptr;
};

TEST_F(CameraMessageTest, OneCameraSendsItsMessagesInOrderAndAReplacementRenderSendsNoneOfItsOwn)
{
    RenderFrame();
    EXPECT_EQ(PreCullListener::Messages(), (NameList{"OnPreCull", "OnBecameVisible box", "OnWillRenderObject",
                                                     "OnPreRender", "OnPostRender", "GUILayer"}));

    PreCullListener::Messages().clear();
    Shader* replacement = MakeColorShader("Test/Replacement", "Tags { \"RenderType\"=\"Opaque\" }", {"0,1,0,1"});
    m_Camera->RenderStandalone(0, replacement, "RenderType");
    EXPECT_EQ(PreCullListener::Messages(), (NameList{"OnPreCull", "OnWillRenderObject"}));

    // Without the replacement shader a standalone render is a full one.
    PreCullListener::Messages().clear();
    m_Camera->RenderStandalone(0, nullptr, "");
    EXPECT_EQ(PreCullListener::Messages(),
              (NameList{"OnPreCull", "OnWillRenderObject", "OnPreRender", "OnPostRender", "GUILayer"}));
}

TEST_F(CameraMessageTest, RenderingFromInsideItsOwnRenderIsRefusedWithAWarning)
{
    CullResults inner;
    m_Camera->StandardCull(inner);
    ASSERT_TRUE(inner.valid);
    int innerRenders = 0;
    PreCullListener::OnMessage() = [&](const std::string& name) {
        if (name != "OnPreRender")
            return;
        ++innerRenders;
        m_Camera->Render(inner, kRenderFlagSetRenderTarget);
    };
    ConsoleCapture console;
    RenderFrame();
    EXPECT_EQ(innerRenders, 1);
    EXPECT_TRUE(console.Contains("Attempting to render from a camera that is currently rendering. Create a copy of "
                                 "the camera (Camear.CopyFrom) if you wish to do this."))
        << console.Text();
    EXPECT_FALSE(m_Camera->IsRendering());
}

TEST_F(CameraRenderTest, ARendererComponentTellsItsGameObjectThatItWillBeRendered)
{
    GameObject* gameObject = m_Made.Make<GameObject>();
    auto* renderer = static_cast<MeshRenderer*>(
        ClassRegistry::CreateObject(MeshRenderer::kClassID, 0, kMemBaseObject, ObjectCreationMode::Default));
    m_Made.Adopt(renderer);
    gameObject->AddComponentEntry(renderer);
    m_Made.Adopt(PreCullListener::AddTo(*gameObject));
    renderer->WillRenderObject();
    EXPECT_EQ(PreCullListener::Messages(), (NameList{"OnWillRenderObject"}));
}

TEST_F(CameraRenderTest, BuiltinValuesFollowTheCameraTheDeviceAndTheTime)
{
    auto* time = static_cast<TimeManager*>(
        ClassRegistry::CreateObject(TimeManager::kClassID, 0, kMemManager, ObjectCreationMode::Default));
    m_Made.Adopt(time);
    double now = 10.0;
    time->SetRealtimeClock(RealtimeClock{[](void* user) { return *static_cast<double*>(user); }, &now});
    SetGlobalManager(kTimeManagerSlot, time);
    time->Awaken(AwakeMode::ManagerFromCode);
    time->ResetTime();
    for (int frame = 0; frame < 40; ++frame)
    {
        now += 0.1;
        time->Update();
    }

    GetCameraRegistry().SetWindowRect(Rectf(0.0f, 0.0f, 200.0f, 100.0f));
    Camera* camera = MakeCamera("camera", 0.0f);
    camera->SetNear(0.5f);
    camera->SetFar(100.0f);
    struct Case
    {
        bool invertedProjection;
        float projectionSign;
    };
    // OpenGL ES never inverts its projection; the base device's flag stands for devices that do.
    for (const Case c : {Case{false, 1.0f}, Case{true, -1.0f}})
    {
        m_Device->GfxDevice::SetInvertProjectionMatrix(c.invertedProjection);
        camera->SetCameraShaderProperties();
        ExpectVector(BuiltinVector(*m_Device, "_ProjectionParams"), {c.projectionSign, 0.5f, 100.0f, 0.01f},
                     "_ProjectionParams");
    }
    m_Device->GfxDevice::SetInvertProjectionMatrix(false);
    ExpectVector(BuiltinVector(*m_Device, "_ScreenParams"), {200.0f, 100.0f, 1.005f, 1.01f}, "_ScreenParams");
    ExpectVector(BuiltinVector(*m_Device, "_ZBufferParams"), {-199.0f, 200.0f, -1.99f, 2.0f}, "_ZBufferParams");

    const float t = static_cast<float>(time->GetTimeSinceLevelLoad());
    ASSERT_GT(t, 1.0f);
    const float pi = std::numbers::pi_v<float>;
    ExpectVector(BuiltinVector(*m_Device, "_Time"), {t / 20.0f, t, 2.0f * t, 3.0f * t}, "_Time");
    ExpectVector(BuiltinVector(*m_Device, "_SinTime"),
                 {std::sin(t / 8.0f), std::sin(t / 4.0f), std::sin(t / 2.0f), std::sin(t)}, "_SinTime");
    ExpectVector(BuiltinVector(*m_Device, "_CosTime"),
                 {std::cos(t / 8.0f), std::cos(t / 4.0f), std::cos(t / 2.0f), std::cos(t)}, "_CosTime");
    ExpectVector(BuiltinVector(*m_Device, "_PiTime"),
                 {std::fmod(t, pi), std::fmod(2.0f * t, pi), std::fmod(3.0f * t, pi), std::fmod(4.0f * t, pi)},
                 "_PiTime");
    const float dt = std::clamp(time->GetDeltaTime(), 0.005f, 0.2f);
    const float smooth = std::clamp(time->GetSmoothDeltaTime(), 0.005f, 0.2f);
    ExpectVector(BuiltinVector(*m_Device, "kesto_DeltaTime"), {dt, 1.0f / dt, smooth, 1.0f / smooth},
                 "kesto_DeltaTime");
    ExpectVector(BuiltinVector(*m_Device, "_WorldSpaceCameraPos"), {0.0f, 0.0f, 0.0f, 0.0f}, "_WorldSpaceCameraPos");

    // Without a time manager the delta time is clamped from zero up to 0.005.
    SetGlobalManager(kTimeManagerSlot, nullptr);
    camera->SetCameraShaderProperties();
    ExpectVector(BuiltinVector(*m_Device, "kesto_DeltaTime"), {0.005f, 200.0f, 0.005f, 200.0f}, "clamped delta");
    SetLinearColorSpace(true);
    camera->SetCameraShaderProperties();
    ExpectVector(BuiltinVector(*m_Device, "kesto_ColorSpaceGrey"), {0.21404114f, 0.21404114f, 0.21404114f, 0.5f},
                 "linear grey");
}

TEST_F(CameraRenderTest, ClearFlagsChooseTheBuffersAndTheBackgroundIsLinearisedInLinearSpace)
{
    struct MaskCase
    {
        uint32_t clearFlags;
        uint32_t mask;
        uint32_t colourOnlyMask;
    };
    const MaskCase masks[] = {{1, 7, 1}, {2, 7, 1}, {3, 6, 0}, {4, 0, 0}, {9, 7, 1}};
    for (const MaskCase& c : masks)
    {
        EXPECT_EQ(GetCameraClearMask(c.clearFlags, false), c.mask) << c.clearFlags;
        EXPECT_EQ(GetCameraClearMask(c.clearFlags, true), c.colourOnlyMask) << c.clearFlags;
    }

    Camera* camera = MakeCamera("camera", 0.0f);
    camera->SetBackgroundColor(ColorRGBAf(0.5f, 0.25f, 1.0f, 1.0f));
    struct ColorCase
    {
        uint32_t clearFlags;
        bool linear;
        RGBAPixel expected;
    };
    // The frame starts black; flags 3 and 4 leave its colour.
    const ColorCase colors[] = {
        {2, false, {128, 64, 255, 255}},
        {2, true, {55, 13, 255, 255}},
        {3, false, {0, 0, 0, 255}},
        {4, false, {0, 0, 0, 255}},
    };
    for (const ColorCase& c : colors)
    {
        const float black[4] = {0.0f, 0.0f, 0.0f, 1.0f};
        m_Device->Clear(kGfxClearAll, black, 1.0f, 0);
        SetLinearColorSpace(c.linear);
        camera->SetClearFlags(c.clearFlags);
        camera->SetupRender(kSetupRenderTarget);
        camera->Clear(false);
        ExpectPixelNear(PixelAt(kWidth / 2, kHeight / 2), c.expected, 1, "cleared colour");
    }
}

// Custom renderers read the frame as they draw: the one at 2450 sees the clear, the one at 2600
// the skybox drawn between them.
class FrameProbe : public CustomQueueRenderer
{
public:
    explicit FrameProbe(std::function<RGBAPixel()> read) : m_Read(std::move(read)) {}
    void RenderCustom(CullResults&) override { seen = m_Read(); }
    RGBAPixel seen{};

private:
    std::function<RGBAPixel()> m_Read;
};

TEST_F(CameraRenderTest, ACustomQueueBeforeTheSkyboxSeesTheClearAndOneAfterItSeesTheSky)
{
    Camera* camera = MakeCamera("camera", 0.0f, true, [](Camera& c) {
        c.SetClearFlags(kCameraClearSkybox);
        c.SetBackgroundColor(ColorRGBAf(0.0f, 0.0f, 1.0f, 1.0f));
    });
    Shader* sky = MakeColorShader("Test/Green Sky", "", {"0,1,0,1"});
    auto* skybox = m_Made.Make<Skybox>();
    camera->GetGameObject()->AddComponentEntry(skybox);
    skybox->SetMaterial(MakeMaterial(sky));
    skybox->SetEnabled(true);
    const auto readCenter = [this] { return PixelAt(kWidth / 2, kHeight / 2); };
    FrameProbe before(readCenter), after(readCenter);
    GetCameraRegistry().AddCustomRenderer(before, 2450);
    GetCameraRegistry().AddCustomRenderer(after, 2600);
    RenderFrame();
    GetCameraRegistry().RemoveCustomRenderer(before);
    GetCameraRegistry().RemoveCustomRenderer(after);
    ExpectPixelNear(before.seen, {0, 0, 255, 255}, 1, "before the skybox");
    ExpectPixelNear(after.seen, {0, 255, 0, 255}, 1, "after the skybox");
}

TEST_F(CameraRenderTest, QueuesSplitAtTheOpaqueLimitAndSortByViewDepthOrSquaredDistance)
{
    Shader* opaque = MakeColorShader("Test/Opaque", "Tags { \"RenderType\"=\"Opaque\" }", {"1,1,1,1"});
    Material* at2500 = MakeMaterial(opaque);
    at2500->SetCustomRenderQueue(2500);
    Material* at2501 = MakeMaterial(opaque);
    at2501->SetCustomRenderQueue(2501);
    CullTestRenderer& near = AddRenderer("near", Vector3f(3.0f, 0.0f, 4.0f));
    near.m_Material = PPtr<Material>(at2500);
    CullTestRenderer& far = AddRenderer("far", Vector3f(0.0f, 0.0f, 6.0f));
    far.m_Material = PPtr<Material>(at2501);

    struct Case
    {
        bool orthographic;
        int32_t sortMode;
        float nearDistance, farDistance;
    };
    // The camera looks down +z, so view z is minus the depth.
    const Case cases[] = {
        {true, 0, -4.0f, -6.0f},
        {false, 0, -25.0f, -36.0f},
        {false, 2, -4.0f, -6.0f},
        {true, 1, -25.0f, -36.0f},
    };
    for (const Case& c : cases)
    {
        Camera* camera = MakeCamera("camera", 0.0f, true, [&](Camera& made) {
            made.SetOrthographic(c.orthographic);
            made.SetTransparencySortMode(c.sortMode);
        });
        CullResults results;
        camera->StandardCull(results);
        CameraRenderLoop& loop = camera->GetRenderLoop();
        loop.Prepare(false, false);
        loop.BuildQueues(results);
        ASSERT_EQ(loop.GetOpaqueQueue().size(), 1u);
        ASSERT_EQ(loop.GetTransparentQueue().size(), 1u);
        const RenderQueueEntry& first = loop.GetOpaqueQueue()[0];
        const RenderQueueEntry& second = loop.GetTransparentQueue()[0];
        EXPECT_EQ(first.queue, 2500);
        EXPECT_EQ(second.queue, 2501);
        EXPECT_FLOAT_EQ(first.sortDistance, c.nearDistance) << c.orthographic << " " << c.sortMode;
        EXPECT_FLOAT_EQ(second.sortDistance, c.farDistance) << c.orthographic << " " << c.sortMode;
        EXPECT_FLOAT_EQ(first.viewDepth, 4.0f);
        EXPECT_EQ(first.subShader, -1);
        EXPECT_EQ(first.shader, opaque);
        camera->GetGameObject()->SetActive(false);
    }
}

TEST_F(CameraRenderTest, ReplacementByTagSkipsSlotsWithoutTheTagsValueAndNodesWithoutAFiniteScale)
{
    Shader* replacement = MakeShader("Shader \"Test/Replace\" { "
                                     "SubShader { Tags { \"RenderType\"=\"Opaque\" \"Queue\"=\"Geometry\" } Pass { Color (1,0,0,1) } } "
                                     "SubShader { Tags { \"RenderType\"=\"Cutout\" \"Queue\"=\"AlphaTest\" } Pass { Color (0,1,0,1) } } }");
    struct Slot
    {
        const char* name;
        const char* tags;
        int16_t subShader; // -2: skipped
        int16_t queue;
    };
    const Slot slots[] = {
        {"opaque", "Tags { \"RenderType\"=\"Opaque\" }", 0, 2000},
        {"cutout", "Tags { \"RenderType\"=\"Cutout\" \"Queue\"=\"Transparent\" }", 1, 2450},
        {"untagged", "", -2, 0},
        {"unmatched", "Tags { \"RenderType\"=\"Glass\" }", -2, 0},
    };
    float x = -3.0f;
    for (const Slot& slot : slots)
    {
        CullTestRenderer& renderer = AddRenderer(slot.name, Vector3f(x, 0.0f, 8.0f));
        x += 2.0f;
        renderer.m_Material = PPtr<Material>(MakeMaterial(MakeColorShader(slot.name, slot.tags, {"1,1,1,1"})));
    }
    CullTestRenderer& degenerate = AddRenderer("degenerate", Vector3f(0.0f, 1.0f, 8.0f));
    degenerate.m_Material = PPtr<Material>(MakeMaterial(MakeColorShader("d", slots[0].tags, {"1,1,1,1"})));

    Camera* camera = MakeCamera("camera", 0.0f);
    CullResults results;
    camera->ReplacementCull(replacement, "RenderType", results);
    for (VisibleNode& node : results.GetVisibleNodes())
        if (static_cast<CullTestRenderer*>(node.renderer)->GetName() == "degenerate")
            node.inverseScale = std::numeric_limits<float>::infinity();
    CameraRenderLoop& loop = camera->GetRenderLoop();
    loop.Prepare(false, true);
    loop.BuildQueues(results);
    NameList queued;
    for (const RenderQueueEntry& entry : loop.GetOpaqueQueue())
    {
        const std::string& name = static_cast<CullTestRenderer*>(entry.node->renderer)->GetName();
        queued.push_back(name);
        for (const Slot& slot : slots)
            if (name == slot.name)
            {
                EXPECT_EQ(entry.subShader, slot.subShader) << name;
                EXPECT_EQ(entry.queue, slot.queue) << name;
            }
        EXPECT_EQ(entry.shader, replacement);
    }
    EXPECT_EQ(queued, (NameList{"opaque", "cutout"}));
    EXPECT_TRUE(loop.GetTransparentQueue().empty());
}

TEST_F(CameraRenderTest, ReplacementRecordsDrawByLayerOrderSubshaderThenNearestFirst)
{
    auto record = [](int16_t layer, int16_t order, int32_t subShader, float distance, uint16_t secondary = 0) {
        ReplacementDrawRecord r;
        r.sortingLayer = layer;
        r.sortingOrder = order;
        r.subShader = subShader;
        r.distance = distance;
        r.secondaryKey = secondary;
        return r;
    };
    struct Case
    {
        ReplacementDrawRecord first, second;
        const char* why;
    };
    const Case cases[] = {
        {record(0, 0, 0, -2.0f), record(0, 0, 0, -5.0f), "nearer first"},
        {record(-1, 0, 0, -50.0f), record(0, 0, 0, -1.0f), "layer -1 before layer 0"},
        {record(0, -3, 1, -50.0f), record(0, 2, 0, -1.0f), "order before subshader"},
        {record(0, 0, 0, -50.0f), record(0, 0, 1, -1.0f), "subshader before distance"},
        {record(0, 0, 0, -3.0f, 9), record(0, 0, 0, -3.0f, 2), "equal distances: larger secondary key first"},
    };
    for (const Case& c : cases)
    {
        EXPECT_TRUE(ReplacementRecordLess(c.first, c.second)) << c.why;
        EXPECT_FALSE(ReplacementRecordLess(c.second, c.first)) << c.why;
    }
}

TEST_F(CameraRenderTest, LODFadeIsOffExactlyAtItsNeutralValue)
{
    const int keyword = FindOrAddShaderKeyword("ENABLE_LOD_FADE");
    for (const auto& [fade, enabled] : {std::pair{0.999f, false}, std::pair{1.0f, true}, std::pair{0.5f, true}})
    {
        SetLODFadeAndInverseScale(*m_Device, fade, 0.25f);
        EXPECT_EQ(GetGlobalShaderKeywords().IsEnabled(keyword), enabled) << fade;
        const float* scale = m_Device->GetBuiltinParamValues().scale;
        EXPECT_EQ(scale[2], fade);
        EXPECT_EQ(scale[3], 0.25f);
    }
    GetGlobalShaderKeywords().Disable(keyword);
}

TEST_F(CameraRenderTest, ANinthTemporaryTextureGoesBackToThePoolAtOnceWithAnError)
{
    MakeCamera("camera", 0.0f);
    Camera* camera = MakeCamera("holder", 1.0f);
    GetCameraRegistry().SetCurrentCamera(camera);
    if (GetTempBufferPoolIfExists() == nullptr)
        CreateTempBufferPool();
    TempBufferPool& pool = GetTempBufferPool();
    CameraRenderLoop& loop = camera->GetRenderLoop();
    std::vector<RenderTexture*> textures;
    for (int i = 0; i < 9; ++i)
        textures.push_back(pool.Acquire(16, 16, 0, 0, 0, 0, 1));
    ASSERT_NE(textures.back(), nullptr);
    const size_t freeBefore = pool.GetFreeCount();
    ConsoleCapture console;
    for (RenderTexture* texture : textures)
        loop.AddTemporaryTexture(texture);
    EXPECT_EQ(loop.GetTemporaryTextureCount(), 8);
    EXPECT_EQ(pool.GetFreeCount(), freeBefore + 1) << "the ninth is back in the pool";
    EXPECT_TRUE(console.Contains("at most 8 temporary textures")) << console.Text();
    loop.ReleaseTemporaryTextures();
    EXPECT_EQ(loop.GetTemporaryTextureCount(), 0);
    EXPECT_EQ(pool.GetFreeCount(), freeBefore + 9);
}
} // namespace camera_render_tests
