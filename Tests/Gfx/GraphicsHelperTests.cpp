#include "Runtime/Gfx/GfxDeviceCreation.h"
#include "Runtime/Gfx/GraphicsCaps.h"
#include "Runtime/Gfx/GraphicsHelper.h"
#include "Runtime/Gfx/RendererBatch.h"
#include "Runtime/Shaders/FastPropertyName.h"
#include "Tools/Fixtures/RecordingGfxDevice.h"
#include "Tests/Support/ConsoleCapture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
TEST(GraphicsCaps, ExtensionWordsMatchWhole)
{
    const char* list = "GL_OES_texture_half_float_linear GL_EXT_debug_marker";
    EXPECT_FALSE(FindExtensionInString(list, "GL_OES_texture_half_float"));
    EXPECT_TRUE(FindExtensionInString("GL_OES_texture_half_float_linear GL_OES_texture_half_float",
                                      "GL_OES_texture_half_float"));
    EXPECT_TRUE(FindExtensionInString(list, "GL_EXT_debug_marker"));
    EXPECT_TRUE(FindExtensionInString(list, "GL_OES_texture_half_float_linear"));
    EXPECT_FALSE(FindExtensionInString(list, "EXT_debug_marker"));
    EXPECT_FALSE(FindExtensionInString(list, ""));
    EXPECT_FALSE(FindExtensionInString(list, nullptr));
    EXPECT_FALSE(FindExtensionInString(list, "GL_EXT_debug_marker GL_OES"));
    EXPECT_FALSE(FindExtensionInString(nullptr, "GL_EXT_debug_marker"));
}

int g_SourceCalls = 0;
const char* NullExtensions() { ++g_SourceCalls; return nullptr; }
const char* SomeExtensions() { ++g_SourceCalls; return "GL_A GL_B"; }

TEST(GraphicsCaps, ExtensionStringIsReadOnceAndNullIsNotKept)
{
    g_SourceCalls = 0;
    SetGLExtensionStringSource(NullExtensions);
    EXPECT_FALSE(HasGLExtension("GL_A"));
    EXPECT_FALSE(HasGLExtension("GL_A"));
    EXPECT_EQ(g_SourceCalls, 2);
    SetGLExtensionStringSource(SomeExtensions);
    EXPECT_TRUE(HasGLExtension("GL_B"));
    EXPECT_FALSE(HasGLExtension("GL_C"));
    EXPECT_EQ(g_SourceCalls, 3);
    SetGLExtensionStringSource(nullptr);
}

TEST(GraphicsCaps, DefaultsBeforeAnyDevice)
{
    GraphicsCaps caps;
    EXPECT_EQ(caps.shaderCaps, 20);
    EXPECT_EQ(caps.maxRenderTextureSize, 128);
    EXPECT_TRUE(caps.supportsTextureFormat[14]);
    EXPECT_FALSE(caps.supportsTextureFormat[15]);
    EXPECT_TRUE(caps.supportsRenderTextureFormat[7]);
    EXPECT_TRUE(caps.supportsRenderTextureFormat[9]);
    EXPECT_FALSE(caps.supportsRenderTextureFormat[0]);
    EXPECT_TRUE(caps.hasDeviceClearForPartialViewport);
    EXPECT_TRUE(GetGPUUnsupportedReason().empty());
}

TEST(GraphicsCaps, DeferredLightingNeedsMemory)
{
    GraphicsCaps caps;
    caps.shaderCaps = 30;
    caps.hasRenderToTexture = true;
    caps.supportsRenderTextureFormat[1] = true;
    caps.hasStencilInDepthCubemap = true;
    caps.hasTwoSidedStencil = true;
    const std::pair<int, bool> cases[] = {{449, false}, {450, true}, {0, true}};
    for (const auto& [memory, expected] : cases)
    {
        CompleteCapsAfterDeviceCreation(caps, memory);
        EXPECT_EQ(caps.hasPrePassRenderLoop, expected) << memory;
    }
    caps.hasTwoSidedStencil = false;
    CompleteCapsAfterDeviceCreation(caps, 1024);
    EXPECT_FALSE(caps.hasPrePassRenderLoop);
}

GfxDeviceRenderer g_Created = GfxDeviceRenderer::Unsupported;
RecordingGfxDevice* g_Made = nullptr;
GfxDevice* MakeES2() { g_Created = GfxDeviceRenderer::OpenGLES20; return g_Made = new RecordingGfxDevice(g_Created); }
GfxDevice* MakeES3() { g_Created = GfxDeviceRenderer::OpenGLES30; return g_Made = new RecordingGfxDevice(g_Created); }

TEST(GfxDeviceCreation, RenderingAPIChoosesTheDeviceType)
{
    EXPECT_EQ(DeviceTypeForRenderingAPI(2), GfxDeviceRenderer::OpenGLES20);
    EXPECT_EQ(DeviceTypeForRenderingAPI(3), GfxDeviceRenderer::OpenGLES30);
    EXPECT_EQ(DeviceTypeForRenderingAPI(4), GfxDeviceRenderer::Metal);
    EXPECT_EQ(DeviceTypeForRenderingAPI(0), GfxDeviceRenderer::Unsupported);

    GfxDevice* previous = GetCurrentGfxDevice();
    SetGfxDeviceFactory(GfxDeviceRenderer::OpenGLES20, MakeES2);
    SetGfxDeviceFactory(GfxDeviceRenderer::OpenGLES30, MakeES3);
    const std::pair<int, GfxDeviceRenderer> made[] = {{2, GfxDeviceRenderer::OpenGLES20},
                                                      {3, GfxDeviceRenderer::OpenGLES30}};
    for (const auto& [api, type] : made)
    {
        SetSelectedRenderingAPI(api);
        ASSERT_TRUE(StartGraphicsDevice());
        EXPECT_EQ(g_Created, type);
        EXPECT_EQ(GetCurrentGfxDevice(), g_Made);
        EXPECT_EQ(GetUnderlyingGfxDevice(), g_Made);
        EXPECT_TRUE(IsGfxDevicePresent());
        EXPECT_EQ(GetGfxThreadingMode(), 0);
        EXPECT_NE(GetLastGfxCreationFlags() & kGfxCreateDirect, 0u);
        delete g_Made;
    }
    // Metal is not available yet, and API 0 has no device.
    ConsoleCapture capture;
    for (int api : {4, 0})
    {
        SetSelectedRenderingAPI(api);
        EXPECT_FALSE(StartGraphicsDevice());
        EXPECT_FALSE(IsGfxDevicePresent());
    }
    SetGfxDeviceFactory(GfxDeviceRenderer::OpenGLES20, nullptr);
    SetGfxDeviceFactory(GfxDeviceRenderer::OpenGLES30, nullptr);
    SetSelectedRenderingAPI(0);
    SetCurrentGfxDevice(previous);
}

TEST(GfxDeviceCreation, ThreadedBitOnlyForInteractiveMultiProcessorRuns)
{
    EXPECT_EQ(ComputeGfxCreationFlags(1, true), uint32_t(kGfxCreateDirect));
    EXPECT_EQ(ComputeGfxCreationFlags(4, false), uint32_t(kGfxCreateDirect));
    EXPECT_EQ(ComputeGfxCreationFlags(4, true), uint32_t(kGfxCreateDirect | kGfxCreateThreaded));
}

// The clear shader stand-in: 8 passes, records the pass applied.
int g_AppliedPass = -1;
int EightPasses() { return 8; }
int SevenPasses() { return 7; }
void ApplyPass(int pass) { g_AppliedPass = pass; }

class Clearing : public testing::Test
{
protected:
    void SetUp() override
    {
        m_Saved = GetGraphicsCaps().hasDeviceClearForPartialViewport;
        SetClearShaderHooks({EightPasses, ApplyPass});
        device.targetWidth = 640;
        device.targetHeight = 480;
        device.calls.clear();
        g_AppliedPass = -1;
    }
    void TearDown() override
    {
        GetGraphicsCaps().hasDeviceClearForPartialViewport = m_Saved;
        SetClearShaderHooks({});
    }
    CurrentRecordingDevice current;
    RecordingGfxDevice& device = current.device;
    const float color[4] = {0.1f, 0.2f, 0.3f, 1.0f};
    bool m_Saved = true;
};

TEST_F(Clearing, ChoosesClearOrDraw)
{
    struct Case
    {
        int viewport[4];
        bool deviceClearCap;
        bool expectClear;
    };
    const Case cases[] = {{{0, 0, 320, 480}, false, false},
                          {{0, 0, 320, 480}, true, true},
                          {{0, 0, 640, 480}, false, true},
                          {{1, 0, 640, 480}, false, false}};
    for (const Case& c : cases)
    {
        device.calls.clear();
        device.immediateVertices.clear();
        device.SetViewport(c.viewport[0], c.viewport[1], c.viewport[2], c.viewport[3]);
        GetGraphicsCaps().hasDeviceClearForPartialViewport = c.deviceClearCap;
        GraphicsHelper::Clear(kGfxClearAll, color, 1.0f, 0);
        EXPECT_EQ(device.HasCall("Clear 7"), c.expectClear);
        EXPECT_EQ(device.immediateVertices.size(), c.expectClear ? 0u : 4u);
    }
}

TEST_F(Clearing, DrawnClearUsesThePassOfTheFlagsAndRestoresState)
{
    device.wireframe = true;
    Matrix4x4f projection;
    projection.SetPerspective(60, 1, 1, 10);
    device.SetProjectionMatrix(projection);
    GraphicsHelper::ClearByDrawing(9, color);
    EXPECT_EQ(g_AppliedPass, 1);
    ASSERT_EQ(device.immediateVertices.size(), 4u);
    EXPECT_FLOAT_EQ(device.immediateVertices[2].x, 1.0f);
    EXPECT_FLOAT_EQ(device.immediateVertices[2].z, -100.0f);
    EXPECT_FLOAT_EQ(device.lastColor[2], 0.3f);
    EXPECT_TRUE(device.HasCall("SetWireframe 0"));
    EXPECT_TRUE(device.wireframe);
    EXPECT_TRUE(CompareApproximately(device.projection, projection));

    SetClearShaderHooks({SevenPasses, ApplyPass});
    device.immediateVertices.clear();
    GraphicsHelper::ClearByDrawing(1, color);
    EXPECT_TRUE(device.immediateVertices.empty());
}

TEST_F(Clearing, PassStateRespectsRecording)
{
    const int32_t alphaName = FastPropertyName::FromString("_AlphaRef");
    ShaderPropertySheet sheet;
    sheet.SetFloat(alphaName, 0.75f);
    GraphicsHelper::SetBlendState(nullptr, FloatPropertyReference{0.0f, alphaName}, &sheet);
    EXPECT_TRUE(device.HasCall("SetBlendState 0.750000"));

    ColorPropertyReference ambient;
    ambient.wholeNameID = FastPropertyName::FromString("glstate_lightmodel_ambient");
    device.GetBuiltinParamValues().vectors[kShaderVecLightModelAmbient][1] = 0.5f;
    GraphicsHelper::SetColor(ambient, &sheet);
    EXPECT_FLOAT_EQ(device.lastColor[1], 0.5f);

    ColorPropertyReference constant;
    for (int i = 0; i < 4; ++i)
        constant.channels[i].value = 0.25f * i;
    GraphicsHelper::EnableFog(FogMode::Exp2, {1, -1}, {2, -1}, {3, -1}, constant, &sheet);
    EXPECT_EQ(device.lastFog.mode, FogMode::Exp2);
    EXPECT_FLOAT_EQ(device.lastFog.density, 3.0f);
    EXPECT_FLOAT_EQ(device.lastFog.color[3], 0.75f);

    device.SetRecording(true);
    device.calls.clear();
    ConsoleCapture capture; // the recording variants of this device report that they do not record

    GraphicsHelper::SetColor(constant, &sheet);
    GraphicsHelper::SetMaterial(constant, constant, constant, constant, {}, &sheet);
    EXPECT_TRUE(device.calls.empty());
    EXPECT_TRUE(capture.Contains("GfxDevice does not support recording"));
}

// Renderers that record how they were drawn.
std::vector<std::string> g_Drawn;

class TestRenderer : public BatchableRenderer
{
public:
    TestRenderer(const char* name, BatchRendererKind kind, int mode = 0) : m_Name(name), m_Kind(kind), m_Mode(mode) {}
    BatchRendererKind GetBatchKind() const override { return m_Kind; }
    int GetRenderMode() const override { return m_Mode; }
    void Render(int, const MaterialPass&) override { g_Drawn.push_back(std::string("single ") + m_Name); }
    const char* m_Name;
    BatchRendererKind m_Kind;
    int m_Mode;
};

void RecordBatch(const BatchInstance* instances, size_t count, const MaterialPass&)
{
    std::string line = "batch";
    for (size_t i = 0; i < count; ++i)
        line += std::string(" ") + static_cast<TestRenderer*>(instances[i].renderer)->m_Name;
    g_Drawn.push_back(line);
}

class Batches : public testing::Test
{
protected:
    void SetUp() override
    {
        g_Drawn.clear();
        SetRendererBatchRoutine(BatchRendererKind::Mesh, RecordBatch);
        SetRendererBatchRoutine(BatchRendererKind::Sprite, RecordBatch);
        SetRendererBatchRoutine(BatchRendererKind::Particle, RecordBatch);
    }
    void TearDown() override
    {
        for (BatchRendererKind kind : {BatchRendererKind::Mesh, BatchRendererKind::Sprite, BatchRendererKind::Particle})
            SetRendererBatchRoutine(kind, nullptr);
    }
    CurrentRecordingDevice current;
    MaterialPass batchable{1};
    MaterialPass single{0};
    Matrix4x4f world;
};

TEST_F(Batches, FlushRules)
{
    TestRenderer spriteA("A", BatchRendererKind::Sprite), spriteB("B", BatchRendererKind::Sprite);
    TestRenderer mesh("M", BatchRendererKind::Mesh), lone("L", BatchRendererKind::Sprite);
    TestRenderer stretched("P", BatchRendererKind::Particle, 4), other("O", BatchRendererKind::None);
    {
        RendererBatch batch;
        batch.Add(&spriteA, 0, &batchable, world, 0);
        batch.Add(&spriteB, 0, &batchable, world, 0);
        batch.Add(&mesh, 0, &batchable, world, 0); // kind changes: the sprites go as one batch
        batch.Add(&lone, 0, &single, world, 0);    // pass changes: the mesh alone is drawn directly
        batch.Add(&stretched, 0, &batchable, world, 0);
        batch.Add(&other, 0, &batchable, world, 0);
        batch.Flush();
        EXPECT_EQ(batch.GetQueuedCount(), 0u);
    }
    const std::vector<std::string> expected = {"batch A B", "single M", "single L", "single P", "single O"};
    EXPECT_EQ(g_Drawn, expected);
}

// A draw handed to the running batch joins it only when it is of the batch's kind and the kind
// does not ask each renderer; otherwise nothing is queued and Add decides.
TEST_F(Batches, AddToRunJoinsOnlyARunningBatchOfItsKind)
{
    TestRenderer meshA("A", BatchRendererKind::Mesh), meshB("B", BatchRendererKind::Mesh);
    TestRenderer sprite("S", BatchRendererKind::Sprite), particles("P", BatchRendererKind::Particle);
    RendererBatch batch;
    EXPECT_FALSE(batch.AddToRun(&meshA, 0, world, 0)); // nothing queued yet
    batch.Add(&meshA, 0, &batchable, world, 0);
    EXPECT_TRUE(batch.AddToRun(&meshB, 0, world, 0));
    EXPECT_FALSE(batch.AddToRun(&sprite, 0, world, 0));
    EXPECT_EQ(batch.GetQueuedCount(), 2u);
    batch.Add(&particles, 0, &batchable, world, 0);
    EXPECT_FALSE(batch.AddToRun(&particles, 0, world, 0));
    batch.Flush();
    const std::vector<std::string> expected = {"batch A B", "single P"};
    EXPECT_EQ(g_Drawn, expected);
}

// A run opened on the batch queues what the caller writes into it, in order and past the room
// first handed out; it opens only on queued draws of a kind that does not ask each renderer.
TEST_F(Batches, ARunOpenedOnTheBatchQueuesWhatIsWrittenAndGrows)
{
    std::vector<std::string> names;
    for (int i = 0; i < 300; ++i)
        names.push_back("R" + std::to_string(i));
    std::vector<TestRenderer> renderers;
    for (const std::string& name : names)
        renderers.emplace_back(name.c_str(), BatchRendererKind::Mesh);
    RendererBatch batch;
    EXPECT_EQ(batch.OpenRun().next, nullptr); // nothing queued yet
    batch.Add(&renderers[0], 0, &batchable, world, 0);
    RendererBatch::RunRoom room = batch.OpenRun();
    ASSERT_NE(room.next, nullptr);
    EXPECT_EQ(batch.GetKind(), BatchRendererKind::Mesh);
    int grown = 0;
    for (size_t i = 1; i < renderers.size(); ++i)
    {
        if (room.next == room.end)
        {
            room = batch.GrowRun(room.next);
            ++grown;
            ASSERT_NE(room.next, room.end);
        }
        Matrix4x4f moved;
        moved.SetTranslate(Vector3f(static_cast<float>(i), 0, 0));
        *room.next++ = BatchInstance{moved, &renderers[i], 0, static_cast<int32_t>(i)};
    }
    batch.CloseRun(room.next);
    EXPECT_GT(grown, 0);
    EXPECT_EQ(batch.GetQueuedCount(), renderers.size());
    batch.Flush();
    std::string expected = "batch";
    for (const std::string& name : names)
        expected += " " + name;
    EXPECT_EQ(g_Drawn, std::vector<std::string>{expected});

    TestRenderer particles("P", BatchRendererKind::Particle);
    batch.Add(&particles, 0, &batchable, world, 0);
    EXPECT_EQ(batch.OpenRun().next, nullptr); // each particle renderer is asked
    batch.Flush();
}

TEST_F(Batches, TexGenStopsBatchingAndWorldMatrixIsSet)
{
    TestRenderer a("A", BatchRendererKind::Mesh);
    current.device.texGenPosition = true;
    RendererBatch batch;
    Matrix4x4f moved;
    moved.SetTranslate(Vector3f(3, 0, 0));
    batch.Add(&a, 0, &batchable, moved, 5);
    EXPECT_EQ(g_Drawn, std::vector<std::string>{"single A"});
    EXPECT_FLOAT_EQ(current.device.world[12], 3.0f);
    EXPECT_TRUE(current.device.mirrored);
}

TEST_F(Batches, QueueGrowsPastItsFirstRoom)
{
    std::vector<TestRenderer> renderers(300, TestRenderer("R", BatchRendererKind::Mesh));
    RendererBatch batch;
    for (TestRenderer& renderer : renderers)
        batch.Add(&renderer, 0, &batchable, world, 0);
    EXPECT_EQ(batch.GetQueuedCount(), 300u);
    batch.Flush();
    ASSERT_EQ(g_Drawn.size(), 1u);
    EXPECT_EQ(g_Drawn[0].size(), std::string("batch").size() + 300 * 2);
}
} // namespace
