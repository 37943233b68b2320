#include "Runtime/Gfx/GraphicsCaps.h"
#include "Tools/Fixtures/RecordingGfxDevice.h"
#include "Tests/Support/ConsoleCapture.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
TEST(GfxDeviceDefaults, RecordingVariantsReportAndChangeNothing)
{
    RecordingGfxDevice device;
    device.calls.clear();
    ConsoleCapture capture;
    device.RecordSetBlendState(nullptr, FloatPropertyReference{}, nullptr);
    device.RecordSetMaterial({}, {}, {}, {}, {}, nullptr);
    device.RecordSetColor({}, nullptr);
    device.RecordEnableFog(FogMode::Linear, {}, {}, {}, {}, nullptr);
    int reports = 0;
    for (const ConsoleCapture::Print& print : capture.Prints())
        reports += print.text.find("GfxDevice does not support recording") != std::string::npos;
    EXPECT_EQ(reports, 4);
    EXPECT_TRUE(device.calls.empty());
}

TEST(GfxDeviceDefaults, ThreadableDeviceRefusesMainThreadShaders)
{
    RecordingGfxDevice device;
    ConsoleCapture capture;
    GpuProgram* programs[kShaderTypeCount] = {};
    device.SetShadersMainThread(programs, nullptr);
    EXPECT_TRUE(capture.Contains("Don't call SetShadersMainThread on threadable device! Use GraphicsHelper instead"));
}

TEST(GfxDeviceDefaults, WorldMatrixAndTypeSplitsTheTypeWord)
{
    struct Case
    {
        uint32_t type;
        int scaleKind;
        bool mirrored;
    };
    const Case cases[] = {{0, 0, false}, {5, 1, true}, {2, 2, false}, {6, 2, true}, {4, 0, true}};
    RecordingGfxDevice device;
    Matrix4x4f world;
    world.SetTranslate(Vector3f(1, 2, 3));
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.type);
        device.SetWorldMatrixAndType(world, c.type);
        EXPECT_EQ(device.scaleKind, c.scaleKind);
        EXPECT_EQ(device.mirrored, c.mirrored);
        EXPECT_FLOAT_EQ(device.world[13], 2.0f);
    }
}

TEST(GfxDeviceDefaults, RenderTargetSizeIsBoundedByTheCapability)
{
    RecordingGfxDevice device;
    GraphicsCaps& caps = GetGraphicsCaps();
    const int saved = caps.maxRenderTextureSize;
    caps.maxRenderTextureSize = 2048;
    EXPECT_FALSE(device.IsValidRenderTargetSize(4096, 1, 0, 0));
    EXPECT_FALSE(device.IsValidRenderTargetSize(1, 2049, 0, 0));
    EXPECT_TRUE(device.IsValidRenderTargetSize(2048, 2048, 0, 0));
    caps.maxRenderTextureSize = saved;
}

TEST(GfxDeviceDefaults, TextureIDsIncreaseAndMapToNativeValues)
{
    RecordingGfxDevice device;
    const TextureID first = device.CreateTextureID();
    const TextureID second = device.CreateTextureID();
    EXPECT_NE(first, 0);
    EXPECT_GT(second, first);
    EXPECT_EQ(device.GetNativeTextureID(second + 1000), 0u);
    device.RegisterNativeTexture(first, 77);
    EXPECT_EQ(device.GetNativeTextureID(first), 77u);
    device.RegisterNativeTexture(first, 78);
    EXPECT_EQ(device.GetNativeTextureID(first), 78u);
    // The map's reserved keys neither crash nor answer.
    EXPECT_EQ(device.GetNativeTextureID(-1), 0u);
    EXPECT_EQ(device.GetNativeTextureID(-2), 0u);
    ConsoleCapture capture;
    device.RegisterNativeTexture(-1, 5);
    EXPECT_TRUE(capture.Contains("invalid texture ID"));
    EXPECT_GT(device.CreateComputeBufferID(), 0u);
}

TEST(GfxDeviceDefaults, InvertProjectionFlipsOnceAndBack)
{
    RecordingGfxDevice device;
    Matrix4x4f projection;
    projection.SetPerspective(60.0f, 1.5f, 0.3f, 100.0f);
    projection[13] = 0.25f;
    device.SetProjectionMatrix(projection);
    const float* stored = device.GetBuiltinParamValues().matrices[kShaderMatProj];
    const float* params = device.GetBuiltinParamValues().vectors[kShaderVecProjectionParams];

    device.SetInvertProjectionMatrix(true);
    device.SetInvertProjectionMatrix(true);
    EXPECT_TRUE(device.GetInvertProjectionMatrix());
    EXPECT_FLOAT_EQ(stored[5], -projection[5]);
    EXPECT_FLOAT_EQ(stored[13], -0.25f);
    EXPECT_FLOAT_EQ(params[0], -1.0f);

    device.SetInvertProjectionMatrix(false);
    EXPECT_FLOAT_EQ(stored[5], projection[5]);
    EXPECT_FLOAT_EQ(stored[13], 0.25f);
    EXPECT_FLOAT_EQ(params[0], 1.0f);
}

TEST(GfxDeviceDefaults, ConstructionSetsLightPositionsAndScale)
{
    RecordingGfxDevice device;
    const BuiltinShaderParamValues& values = device.GetBuiltinParamValues();
    for (int i = 0; i < 8; ++i)
        EXPECT_FLOAT_EQ(values.vectors[kShaderVecLightPosition0 + i][0], 1.0f);
    EXPECT_FLOAT_EQ(values.vectors[kShaderVecLightColor0][0], 0.0f);
    EXPECT_EQ(device.GetBuiltinTexture(0).dimension, TextureDimension::Any);
    device.SetBuiltinScale(2.5f);
    EXPECT_FLOAT_EQ(values.scale[3], 2.5f);
    EXPECT_FLOAT_EQ(values.scale[0], 0.0f);
    EXPECT_EQ(device.GetFrameStats().drawCalls, 0);
    EXPECT_EQ(device.GetBuiltinParamIndices(0)->entries[0].gpuIndex, -1);
}

TEST(GfxDeviceDefaults, LightParameters)
{
    RecordingGfxDevice device;
    device.SetViewMatrix(Matrix4x4f());
    const BuiltinShaderParamValues& values = device.GetBuiltinParamValues();

    GfxVertexLight directional;
    directional.type = LightType::Directional;
    directional.position[2] = 1.0f;
    directional.color[0] = 0.5f;
    directional.range = 3.0f;
    device.SetLight(0, directional);
    const float* position = values.vectors[kShaderVecLightPosition0];
    EXPECT_FLOAT_EQ(position[0], 0.0f);
    EXPECT_FLOAT_EQ(position[2], -1.0f);
    EXPECT_FLOAT_EQ(position[3], 0.0f);
    EXPECT_FLOAT_EQ(values.vectors[kShaderVecLightColor0][0], 0.5f);
    EXPECT_FLOAT_EQ(values.vectors[kShaderVecSpotDirection0][2], 1.0f);
    EXPECT_FLOAT_EQ(values.vectors[kShaderVecLightAtten0][0], -1.0f);
    EXPECT_FLOAT_EQ(values.vectors[kShaderVecLightAtten0][3], 9.0f);

    Matrix4x4f view;
    view.SetTranslate(Vector3f(0, 0, -5));
    device.SetViewMatrix(view);
    GfxVertexLight spot;
    spot.type = LightType::Spot;
    spot.position[0] = 1.0f;
    spot.spotDirection[2] = 1.0f;
    spot.spotAngle = 90.0f;
    spot.quadAtten = 0.7f;
    device.SetLight(1, spot);
    const float* spotPosition = values.vectors[kShaderVecLightPosition0 + 1];
    EXPECT_FLOAT_EQ(spotPosition[0], 1.0f);
    EXPECT_FLOAT_EQ(spotPosition[2], -5.0f);
    EXPECT_FLOAT_EQ(spotPosition[3], 1.0f);
    const float* atten = values.vectors[kShaderVecLightAtten0 + 1];
    const float outer = std::cos(3.1415927f / 4.0f);
    const float inner = std::cos(3.1415927f / 8.0f);
    EXPECT_NEAR(atten[0], outer, 1e-6f);
    EXPECT_NEAR(atten[1], 1.0f / (inner - outer), 1e-4f);
    EXPECT_FLOAT_EQ(atten[2], 0.7f);
    EXPECT_FLOAT_EQ(values.vectors[kShaderVecSpotDirection0 + 1][2], -1.0f);
}

TEST(GfxDeviceDefaults, DeviceProjectionMapsDepthAndFlips)
{
    Matrix4x4f gl;
    gl.SetPerspective(60.0f, 1.0f, 1.0f, 10.0f);
    Matrix4x4f unchanged = gl;
    GfxDevice::MakeDeviceProjection(unchanged, true, true);
    EXPECT_TRUE(CompareApproximately(unchanged, gl));

    Matrix4x4f metal = gl;
    GfxDevice::MakeDeviceProjection(metal, false, true);
    EXPECT_FLOAT_EQ(metal[5], -gl[5]);
    for (int c = 0; c < 4; ++c)
        EXPECT_FLOAT_EQ(metal[4 * c + 2], 0.5f * gl[4 * c + 2] + 0.5f * gl[4 * c + 3]);
    // The near plane lands on depth 0.
    Vector3f nearPoint;
    metal.PerspectiveMultiplyPoint3(Vector3f(0, 0, -1), nearPoint);
    EXPECT_NEAR(nearPoint.z, 0.0f, 1e-5f);
}

TEST(GfxDeviceDefaults, ImmediateBoxAndSphere)
{
    RecordingGfxDevice device;
    device.calls.clear();
    device.ImmediateShape(0, 1, 2, 3, 0.5f);
    ASSERT_EQ(device.immediateVertices.size(), 24u);
    EXPECT_EQ(device.calls.front(), "ImmediateBegin 2");
    EXPECT_EQ(device.calls.back(), "ImmediateEnd");
    for (const auto& v : device.immediateVertices)
    {
        EXPECT_FLOAT_EQ(std::fabs(v.x - 1), 0.5f);
        EXPECT_FLOAT_EQ(std::fabs(v.y - 2), 0.5f);
        EXPECT_FLOAT_EQ(std::fabs(v.z - 3), 0.5f);
    }

    device.immediateVertices.clear();
    device.calls.clear();
    device.ImmediateShape(1, 0, 0, 0, 2.0f);
    ASSERT_EQ(device.immediateVertices.size(), 108u);
    EXPECT_EQ(device.calls.front(), "ImmediateBegin 0");
    for (const auto& v : device.immediateVertices)
        EXPECT_NEAR(std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z), 1.258408f * 2.0f, 1e-4f);
    // Each pentagon (three fan triangles) is a face whose centre touches the inscribed sphere.
    for (size_t face = 0; face < 12; ++face)
    {
        float centre[3] = {0, 0, 0};
        for (size_t corner : {0, 1, 2, 5, 8})
        {
            const auto& v = device.immediateVertices[face * 9 + corner];
            centre[0] += v.x / 5;
            centre[1] += v.y / 5;
            centre[2] += v.z / 5;
        }
        EXPECT_NEAR(std::sqrt(centre[0] * centre[0] + centre[1] * centre[1] + centre[2] * centre[2]), 2.0f, 0.01f)
            << "face " << face;
    }
}

TEST(GfxDeviceDefaults, UnknownImmediateShapeIsReportedAndDrawsNothing)
{
    RecordingGfxDevice device;
    device.calls.clear();
    ConsoleCapture capture;
    device.ImmediateShape(2, 0, 0, 0, 1);
    EXPECT_TRUE(capture.Contains("Unknown ImmediateShape"));
    EXPECT_TRUE(device.calls.empty());
    EXPECT_TRUE(device.immediateVertices.empty());
}

int g_PluginEvents = 0;
void PluginCallback(int eventID)
{
    g_PluginEvents += eventID;
    static_cast<RecordingGfxDevice*>(GetCurrentGfxDevice())->calls.push_back("Plugin");
}

TEST(GfxDeviceDefaults, PluginEventsAreBracketedOnlyWithADevice)
{
    AddPluginRenderEventCallback(PluginCallback);
    g_PluginEvents = 0;
    {
        RecordingGfxDevice orphan;
        orphan.IssuePluginEvent(3); // no current device
        EXPECT_EQ(g_PluginEvents, 0);
    }
    {
        CurrentRecordingDevice current;
        current.device.calls.clear();
        current.device.IssuePluginEvent(3);
        EXPECT_EQ(g_PluginEvents, 3);
        const std::vector<std::string> expected = {"BeforePluginEvent", "Plugin", "AfterPluginEvent"};
        EXPECT_EQ(current.device.calls, expected);
    }
    RemovePluginRenderEventCallback(PluginCallback);
}

TEST(GfxDeviceDefaults, VertexBuffersJoinTheListAndAreRestored)
{
    auto device = std::make_unique<RecordingGfxDevice>();
    VBO* a = device->CreateVBO();
    VBO* b = device->CreateVBO();
    EXPECT_EQ(device->GetVertexBufferCount(), 2u);
    device->ForgetAllVertexBuffers();
    device->GetDynamicVBO();
    device->RestoreAllVertexBuffers();
    EXPECT_EQ(static_cast<RecordingVBO*>(a)->forgotten, 1);
    EXPECT_EQ(static_cast<RecordingVBO*>(b)->restored, 1);
    EXPECT_EQ(device->Dynamic().restored, 1);
    device->DeleteVBO(a);
    EXPECT_EQ(device->GetVertexBufferCount(), 1u);
    // A buffer that outlives its device is only unlinked.
    device.reset();
    delete b;
}

TEST(GfxDeviceDefaults, TextureBindingSetsTextureAndTransform)
{
    CurrentRecordingDevice current;
    RecordingGfxDevice& device = current.device;
    device.calls.clear();
    TextureBinding binding{};
    binding.textureID = 9;
    binding.flags = 2 | 0x100;
    device.ApplyTextureBinding(3, 3, binding);
    device.ApplyTextureBinding(9, 9, binding);
    const std::vector<std::string> expected = {"SetTexture 3 9", "SetTextureTransform 3", "SetTexture 9 9"};
    EXPECT_EQ(device.calls, expected);
}

TEST(GfxDeviceStats, ScreenParamsAndResets)
{
    GfxDeviceStats stats;
    EXPECT_EQ(stats.screenBytes, 49152);
    stats.SetScreenParams(640, 480, 4, -1, 4, 0);
    EXPECT_EQ(stats.screenFrontBPP, 4);
    EXPECT_EQ(stats.screenBytes, 3686400);
    stats.SetScreenParams(640, 480, 4, -1, 4, 4);
    EXPECT_EQ(stats.screenBytes, 11059200);

    stats.AddDrawCall(GetPrimitiveCount(8, GfxPrimitiveType::Quads), 8);
    EXPECT_EQ(stats.drawCalls, 1);
    EXPECT_EQ(stats.triangles, 4);
    EXPECT_EQ(stats.primitiveCount, 4);
    stats.renderTime = 2.0f;
    stats.ResetFrame();
    EXPECT_EQ(stats.drawCalls, 0);
    EXPECT_FLOAT_EQ(stats.renderTime, 2.0f);
}

TEST(GfxDeviceStats, SaveRestoreAndBatchingStats)
{
    RecordingGfxDevice device;
    device.AddBatchingStats(10, 20, 3);
    device.SaveStats();
    device.ResetFrameStats();
    EXPECT_EQ(device.GetFrameStats().batches, 0);
    device.RestoreStats();
    const GfxDeviceStats& stats = device.GetFrameStats();
    EXPECT_EQ(stats.batches, 1);
    EXPECT_EQ(stats.batchedDrawCalls, 3);
    EXPECT_EQ(stats.batchedTriangles, 10);
    EXPECT_EQ(stats.batchedVertices, 20);
}

TEST(GfxDeviceTypes, PrimitiveCounts)
{
    struct Case
    {
        GfxPrimitiveType type;
        uint32_t indices, primitives;
    };
    const Case cases[] = {{GfxPrimitiveType::Triangles, 9, 3}, {GfxPrimitiveType::TriangleStrip, 10, 8},
                          {GfxPrimitiveType::Quads, 8, 4},     {GfxPrimitiveType::Lines, 6, 3},
                          {GfxPrimitiveType::LineStrip, 6, 5}, {GfxPrimitiveType::Points, 7, 7},
                          {GfxPrimitiveType::TriangleStrip, 0, 0}};
    for (const Case& c : cases)
        EXPECT_EQ(GetPrimitiveCount(c.indices, c.type), c.primitives) << static_cast<int>(c.type);
}
} // namespace
