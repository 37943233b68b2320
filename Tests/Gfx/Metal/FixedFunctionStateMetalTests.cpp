// The Metal device's fixed-function state: material, lights, the fog ring, the key of a draw
// and the generated program pairs cached by its two halves; and immediate-mode drawing.
#include "Kits/Metal/MetalBuffer.h"
#include "Kits/Metal/MetalDebugLayer.h"
#include "Kits/Metal/MetalDevice.h"
#include "Runtime/Gfx/Metal/FixedFunctionSourceMetal.h"
#include "Runtime/Shaders/BuiltinShaderParamNames.h"
#include "Runtime/Shaders/ShaderLabTextureEnvironment.h"
#include "Runtime/Shaders/ShaderPropertySheet.h"
#include "Runtime/Shaders/TextureCombinerEncoding.h"
#include "Tests/Gfx/Metal/MetalDrawFixture.h"
#include "Tests/Support/ConsoleCapture.h"

namespace FixedFunctionStateMetalTests
{
constexpr uint32_t kModulateTexture = EncodeTextureCombiner(CombinerOperation::Modulate, CombinerSource::Texture,
                                                            CombinerOperand::Color, CombinerSource::Previous);
constexpr uint32_t kAddTexture = EncodeTextureCombiner(CombinerOperation::Add, CombinerSource::Texture,
                                                       CombinerOperand::Color, CombinerSource::Previous);

const float* Vector(GfxDeviceMetal& device, int index) { return device.GetBuiltinParamValues().vectors[index]; }

// The fog record the device wrote last: parameters and the colour as halves.
struct FogRecord
{
    float params[4];
    uint16_t color[4];
};

FogRecord LastFogRecord(GfxDeviceMetal& device)
{
    FogRecord record;
    const auto* bytes = static_cast<const uint8_t*>(device.GetFogBuffer()->contents()) + device.GetFogWriteOffset();
    std::memcpy(&record, bytes, sizeof(record));
    return record;
}

class FixedFunctionMetalTest : public MetalDrawTest
{
protected:
    // One 2D stage per combiner key, each with the white texture's ID 0 and an identity matrix.
    void SetStages(std::initializer_list<uint32_t> keys)
    {
        m_Environments.assign(keys.size(), ShaderLabTextureEnvironment{});
        std::vector<TextureBinding> bindings(keys.size());
        std::vector<float> colors(keys.size() * 4, 0.5f);
        size_t stage = 0;
        for (uint32_t key : keys)
        {
            m_Environments[stage].colorCombiner = m_Environments[stage].alphaCombiner = key;
            bindings[stage] = TextureBinding{};
            bindings[stage].flags = static_cast<uint16_t>(TextureDimension::Tex2D) | 0x100;
            ++stage;
        }
        Device().SetTextureCombinersMetal(static_cast<int>(keys.size()), m_Environments.data(), bindings.data(),
                                          colors.data());
    }

    FixedFunctionState CurrentState(const ShaderChannelMap& channels = PositionAndColorInputs())
    {
        FixedFunctionState state;
        Device().BuildFixedFunctionState(state, channels);
        return state;
    }

    std::vector<ShaderLabTextureEnvironment> m_Environments;
};

TEST_F(FixedFunctionMetalTest, TheMaterialKeepsOpaqueColoursAndAScaledShininess)
{
    const float ambient[4] = {0.1f, 0.2f, 0.3f, 0.4f};
    const float diffuse[4] = {0.5f, 0.6f, 0.7f, 0.25f};
    const struct
    {
        float shininess;
        float stored;
    } cases[] = {{0.5f, 64.0f}, {2.0f, 128.0f}, {-0.5f, 0.0f}, {0.0f, 0.0f}};
    for (const auto& row : cases)
    {
        Device().SetMaterial(ambient, diffuse, ambient, ambient, row.shininess);
        EXPECT_EQ(Vector(Device(), kShaderVecFrontMaterialShininess)[0], row.stored) << row.shininess;
    }
    EXPECT_EQ(Vector(Device(), kShaderVecFrontMaterialAmbient)[3], 1.0f);
    EXPECT_EQ(Vector(Device(), kShaderVecFrontMaterialSpecular)[3], 1.0f);
    EXPECT_EQ(Vector(Device(), kShaderVecFrontMaterialEmission)[3], 1.0f);
    EXPECT_EQ(Vector(Device(), kShaderVecFrontMaterialDiffuse)[3], 0.25f) << "diffuse keeps its alpha";
    EXPECT_EQ(Vector(Device(), kShaderVecFrontMaterialAmbient)[2], 0.3f);
}

TEST_F(FixedFunctionMetalTest, DisablingLightsClearsThoseFromTheCountOn)
{
    GfxVertexLight light;
    light.color[0] = light.color[1] = light.color[2] = light.color[3] = 1.0f;
    light.type = LightType::Directional;
    for (int i = 0; i < 8; ++i)
        Device().SetLight(i, light);
    Device().SetLight(8, GfxVertexLight{}) /* beyond the maximum: ignored */;
    Device().DisableLights(2);
    EXPECT_EQ(Device().GetActiveLightCount(), 2);
    for (int i = 0; i < 8; ++i)
    {
        const float* color = Vector(Device(), kShaderVecLightColor0 + i);
        const float* position = Vector(Device(), kShaderVecLightPosition0 + i);
        if (i < 2)
            EXPECT_EQ(color[0], 1.0f) << i;
        else
        {
            EXPECT_EQ(color[0] + color[1] + color[2] + color[3], 0.0f) << i;
            EXPECT_EQ(position[2], 1.0f) << i;
            EXPECT_EQ(position[0] + position[1] + position[3], 0.0f) << i;
        }
    }
    Device().DisableLights(20);
    EXPECT_EQ(Device().GetActiveLightCount(), 8);
}

TEST_F(FixedFunctionMetalTest, FogIsUploadedOnlyWhenItChanges)
{
    GfxFogParams fog;
    fog.mode = FogMode::Linear;
    fog.start = 10.0f;
    fog.end = 20.0f;
    fog.density = 0.5f;
    fog.color[0] = 1.0f;
    fog.color[3] = 0.5f;
    Device().EnableFog(fog);
    ASSERT_NE(Device().GetFogBuffer(), nullptr);
    EXPECT_EQ(Device().GetFogWriteOffset(), 32u);
    FogRecord record = LastFogRecord(Device());
    EXPECT_FLOAT_EQ(record.params[0], 0.5f * 1.2011224f);
    EXPECT_FLOAT_EQ(record.params[1], 0.5f * 1.442695f);
    EXPECT_FLOAT_EQ(record.params[2], -0.1f);
    EXPECT_FLOAT_EQ(record.params[3], 2.0f);
    EXPECT_EQ(record.color[0], 0x3C00) << "1.0 as a half";
    EXPECT_EQ(record.color[3], 0x3800) << "0.5 as a half";
    EXPECT_EQ(std::memcmp(Vector(Device(), kShaderVecFogParams), record.params, 16), 0);

    Device().EnableFog(fog);
    EXPECT_EQ(Device().GetFogWriteOffset(), 32u) << "unchanged fog uploads nothing";

    fog.end = 10.00005f;
    Device().EnableFog(fog);
    EXPECT_EQ(Device().GetFogWriteOffset(), 64u);
    record = LastFogRecord(Device());
    EXPECT_EQ(record.params[2], 0.0f) << "a range too small for linear fog";
    EXPECT_EQ(record.params[3], 0.0f);
}

TEST_F(FixedFunctionMetalTest, TheFogRingWrapsAndNeverRewritesRecordsTheGPUMayRead)
{
    GfxFogParams fog;
    fog.mode = FogMode::Exp;
    const auto upload = [&](int count) {
        for (int i = 0; i < count; ++i)
        {
            fog.density += 0.001f;
            Device().EnableFog(fog);
        }
    };
    Device().SetFrameNumber(5);
    Device().SetCompletedFrame(4);
    upload(1023);
    EXPECT_EQ(Device().GetFogWriteOffset(), 32736u);
    MTLBuffer* first = Device().GetFogBuffer();
    MetalRetain(first);
    upload(1);
    EXPECT_EQ(Device().GetFogWriteOffset(), 0u) << "the 1,024th upload wraps";
    EXPECT_NE(Device().GetFogBuffer(), first) << "frame 5 may still read the old records";
    MetalRelease(first);

    MTLBuffer* second = Device().GetFogBuffer();
    upload(1023);
    Device().SetCompletedFrame(5);
    upload(1);
    EXPECT_EQ(Device().GetFogWriteOffset(), 0u);
    EXPECT_EQ(Device().GetFogBuffer(), second) << "once its frame completed the buffer is reused";
}

TEST_F(FixedFunctionMetalTest, TheKeyFollowsLightsStagesFogAndAlphaTest)
{
    Device().SetFFLighting(true, true, 0);
    GfxVertexLight light;
    light.type = LightType::Directional;
    Device().SetLight(0, light);
    Device().SetLight(1, light);
    Device().DisableLights(2);
    FixedFunctionState state = CurrentState();
    EXPECT_EQ(state.lightCount, 2);
    EXPECT_EQ(state.lightTypes, 0x11u);
    EXPECT_TRUE(state.Has(FixedFunctionState::kAllLightsDirectional));
    EXPECT_TRUE(state.Has(FixedFunctionState::kSpecular));
    light.type = LightType::Point;
    Device().SetLight(1, light);
    EXPECT_FALSE(CurrentState().Has(FixedFunctionState::kAllLightsDirectional)) << "a point light needs positions";

    ShaderChannelMap withNormals = PositionAndColorInputs();
    withNormals.Bind(static_cast<int>(ShaderChannel::Normal), 3);
    EXPECT_TRUE(CurrentState(withNormals).Has(FixedFunctionState::kHasNormals));
    EXPECT_FALSE(CurrentState().Has(FixedFunctionState::kHasNormals));

    const struct
    {
        int function;
        int keyed;
    } alphaTests[] = {{0, 0}, {-1, 0}, {8, 0}, {1, 1}, {5, 5}, {7, 7}};
    for (const auto& row : alphaTests)
    {
        GfxBlendState blend;
        blend.alphaTest = row.function;
        Device().SetBlendState(Device().CreateBlendState(blend), 0.5f);
        EXPECT_EQ(CurrentState().alphaTestFunction, row.keyed) << row.function;
    }

    GfxFogParams fog;
    fog.mode = FogMode::Exp2;
    Device().EnableFog(fog);
    EXPECT_EQ(CurrentState().fogMode, 3);
    Device().DisableFog();
    EXPECT_EQ(CurrentState().fogMode, 0);

    const float projective[16] = {1, 0, 0, 0.5f, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    SetStages({kModulateTexture, kModulateTexture});
    Device().SetTextureTransform(1, TextureDimension::Tex2D, 0, false, projective);
    Device().SetTextureTransform(0, TextureDimension::Cube, 4, true, nullptr);
    state = CurrentState();
    EXPECT_EQ(state.stageCount, 2);
    EXPECT_EQ(state.cubeStages, 1u);
    EXPECT_EQ(state.stageMatrixBits, 0b1101u) << "stage 0 generates, stage 1 has a projective matrix";
    EXPECT_EQ(state.texGenModes[0], 4);
    EXPECT_EQ(state.colorCombiners[1], kModulateTexture);
    EXPECT_TRUE(Device().IsTexGenNormalUnit(0));
    EXPECT_FALSE(Device().IsTexGenNormalUnit(1));
}

TEST_F(FixedFunctionMetalTest, AnUnsupportedColourMaterialModeIsReported)
{
    Device().SetFFLighting(true, false, 3);
    ConsoleCapture console;
    const FixedFunctionState state = CurrentState();
    EXPECT_TRUE(console.Contains("Unsupported color material mode")) << console.Text();
    EXPECT_EQ(state.flags & (FixedFunctionState::kColorMaterialEmission |
                             FixedFunctionState::kColorMaterialAmbientDiffuse),
              0);
}

TEST_F(FixedFunctionMetalTest, EachProgramHalfIsGeneratedOncePerItsKey)
{
    const QuadMeshFixture mesh(1, true);
    MetalVBO& vbo = UploadMesh(mesh);
    BeginShellFrame();
    BindFixedFunctionPass();
    FixedFunctionProgramCacheMetal& cache = Device().GetFixedFunctionPrograms();
    const auto draw = [&] { vbo.DrawIndexRange(PositionAndColorInputs(), 0, 4, GfxPrimitiveType::Quads, 0, 4); };
    const uint64_t compilesBefore = MetalLibraryCompileCount();
    SetStages({kModulateTexture});
    draw();
    draw();
    EXPECT_EQ(cache.GeneratedVertexPrograms(), 1);
    EXPECT_EQ(cache.GeneratedFragmentPrograms(), 1);
    EXPECT_EQ(MetalLibraryCompileCount() - compilesBefore, 1u) << "both halves from one library";
    const GpuProgramMetal* vertex = Device().GetLastPipelineKey().vertexProgram;
    const GpuProgramMetal* fragment = Device().GetLastPipelineKey().fragmentProgram;

    SetStages({kAddTexture});
    draw();
    EXPECT_EQ(cache.GeneratedVertexPrograms(), 1) << "a stage's combiner leaves the vertex program as it is";
    EXPECT_EQ(cache.GeneratedFragmentPrograms(), 2);
    EXPECT_EQ(MetalLibraryCompileCount() - compilesBefore, 2u);
    EXPECT_EQ(Device().GetLastPipelineKey().vertexProgram, vertex);
    EXPECT_NE(Device().GetLastPipelineKey().fragmentProgram, fragment);

    GfxBlendState always;
    always.alphaTest = 8;
    Device().SetBlendState(Device().CreateBlendState(always), 0.0f);
    draw();
    EXPECT_EQ(cache.GeneratedFragmentPrograms(), 2) << "testing against always is no test";

    Device().SetFFLighting(true, false, 0);
    draw();
    EXPECT_EQ(cache.GeneratedVertexPrograms(), 2);
    EXPECT_EQ(cache.GeneratedFragmentPrograms(), 2) << "lighting is the vertex program's";
    EXPECT_EQ(Records(MTLCommandKind::DrawIndexedPrimitives).size(), 5u);
    EndShellFrame();
}

TEST_F(FixedFunctionMetalTest, AFixedFunctionDrawWritesTheValuesItsProgramsRead)
{
    const QuadMeshFixture mesh(1, false);
    MetalVBO& vbo = UploadMesh(mesh);
    BeginShellFrame();
    BindFixedFunctionPass();
    const float color[4] = {0.25f, 0.5f, 0.75f, 1.0f};
    Device().SetColor(color);
    SetStages({kModulateTexture});
    ShaderChannelMap positions;
    positions.Bind(static_cast<int>(ShaderChannel::Vertex), 1);
    vbo.DrawIndexRange(positions, 0, 4, GfxPrimitiveType::Quads, 0, 4);
    ASSERT_EQ(Records(MTLCommandKind::DrawIndexedPrimitives).size(), 1u);
    const GpuProgramMetal* vertex = Device().GetLastPipelineKey().vertexProgram;
    ASSERT_NE(vertex, nullptr);
    EXPECT_TRUE(CurrentState(positions).Has(FixedFunctionState::kNoVertexColors)) << "a mesh without colours";
    const auto* vertexValues = reinterpret_cast<const float*>(Device().GetConstantBuffer().StageData(1));
    const auto* fragmentValues = reinterpret_cast<const float*>(Device().GetConstantBuffer().StageData(2));
    ASSERT_NE(vertexValues, nullptr);
    ASSERT_NE(fragmentValues, nullptr);
    EXPECT_EQ(std::memcmp(vertexValues + 816 / 4, color, 16), 0) << "ff_color";
    EXPECT_EQ(fragmentValues[0], 0.5f) << "the stage's constant colour";
    EndShellFrame();
}

TEST_F(FixedFunctionMetalTest, AStateWhoseProgramsCannotBeMadeSkipsItsDraws)
{
    const QuadMeshFixture mesh(1, true);
    MetalVBO& vbo = UploadMesh(mesh);
    BeginShellFrame();
    BindFixedFunctionPass();
    ConsoleCapture console;
    MetalInjectFailure("newLibraryWithSource:options:error:");
    vbo.DrawIndexRange(PositionAndColorInputs(), 0, 4, GfxPrimitiveType::Quads, 0, 4);
    vbo.DrawIndexRange(PositionAndColorInputs(), 0, 4, GfxPrimitiveType::Quads, 0, 4);
    EXPECT_TRUE(Records(MTLCommandKind::DrawIndexedPrimitives).empty());
    EXPECT_EQ(Device().GetFixedFunctionPrograms().GeneratedVertexPrograms(), 1) << "not tried again";
    EXPECT_TRUE(console.Contains("fixed-function vertex program could not be made")) << console.Text();
    EndShellFrame();
}

TEST_F(FixedFunctionMetalTest, ImmediateColoursAndTexCoordUnits)
{
    Device().ImmediateColor(0.25f, 2.0f, -0.5f, 0.75f);
    const uint8_t* color = Device().GetImmediateColor();
    EXPECT_EQ(color[0], 64);
    EXPECT_EQ(color[1], 255);
    EXPECT_EQ(color[2], 0);
    EXPECT_EQ(color[3], 191);

    Device().ImmediateBegin(GfxPrimitiveType::Triangles);
    ConsoleCapture console;
    Device().ImmediateTexCoord(6, 1.0f, 2.0f, 3.0f);
    EXPECT_TRUE(console.Contains("Invalid unit for GL texcoord (got 6 but only 0..3 valid)")) << console.Text();
    Device().ImmediateVertex(0, 0, 0);
    EXPECT_EQ(Device().GetImmediateVertexCount(), 1u);
}

TEST_F(FixedFunctionMetalTest, LongImmediatePrimitivesAreDrawnInWholePieces)
{
    BeginShellFrame();
    BindFixedFunctionPass();
    const struct
    {
        GfxPrimitiveType type;
        size_t flushedAt;
        MTLCommandKind draw;
    } cases[] = {{GfxPrimitiveType::Quads, 2044, MTLCommandKind::DrawIndexedPrimitives},
                 {GfxPrimitiveType::Triangles, 2046, MTLCommandKind::DrawPrimitives}};
    for (const auto& row : cases)
    {
        const size_t drawsBefore = Records(row.draw).size();
        Device().ImmediateBegin(row.type);
        Device().ImmediateColor(1, 1, 1, 1);
        for (size_t i = 0; i < row.flushedAt; ++i)
            Device().ImmediateVertex(float(i), 0, 0);
        EXPECT_EQ(Records(row.draw).size(), drawsBefore);
        Device().ImmediateVertex(0, 0, 0);
        ASSERT_EQ(Records(row.draw).size(), drawsBefore + 1) << row.flushedAt;
        EXPECT_EQ(Device().GetImmediateVertexCount(), 1u) << "the new vertex starts the next piece";
        // A copy: Records answers a fresh list.
        const MTLCommandRecord flushed = Records(row.draw).back();
        EXPECT_EQ(row.type == GfxPrimitiveType::Quads ? flushed.count / 6 * 4 : flushed.count, row.flushedAt);
        for (int i = 0; i < 3; ++i)
            Device().ImmediateVertex(0, 0, 0);
        Device().ImmediateEnd();
        EXPECT_EQ(Records(row.draw).size(), drawsBefore + 2);
    }
    EndShellFrame();
}

TEST_F(FixedFunctionMetalTest, ImmediateGeometryKeepsThePassChannelMapOfAProgram)
{
    const QuadMeshFixture mesh(1, true);
    MetalVBO& vbo = UploadMesh(mesh);
    BeginShellFrame();
    BindProgramPass();
    vbo.DrawIndexRange(PositionAndColorInputs(), 0, 4, GfxPrimitiveType::Quads, 0, 4);
    const auto immediateQuad = [&] {
        Device().ImmediateBegin(GfxPrimitiveType::Quads);
        for (int i = 0; i < 4; ++i)
            Device().ImmediateVertex(float(i & 1), float(i >> 1), 0);
        Device().ImmediateEnd();
    };
    immediateQuad();
    EXPECT_EQ(Device().GetChannelMap().sourceForTarget[2], static_cast<uint8_t>(ShaderChannel::Color));

    BindFixedFunctionPass();
    immediateQuad();
    EXPECT_EQ(Device().GetChannelMap().sourceForTarget[1], static_cast<uint8_t>(ShaderChannel::Vertex));
    EXPECT_EQ(Device().GetChannelMap().sourceForTarget[2], ShaderChannelMap::kNoSource)
        << "generated programs get a fresh map of the position";
    EXPECT_TRUE(Device().GetLastPipelineKey().vertexProgram != m_Vertex.get());

    // Vertices given colours draw them rather than the constant colour.
    Device().ImmediateBegin(GfxPrimitiveType::Quads);
    for (int i = 0; i < 4; ++i)
    {
        Device().ImmediateColor(1, 0, 0, 1);
        Device().ImmediateVertex(float(i & 1), float(i >> 1), 0);
    }
    Device().ImmediateEnd();
    EXPECT_EQ(Device().GetChannelMap().sourceForTarget[2], static_cast<uint8_t>(ShaderChannel::Color));
    EXPECT_FALSE(CurrentState(Device().GetChannelMap()).Has(FixedFunctionState::kNoVertexColors));
    EXPECT_EQ(Records(MTLCommandKind::DrawIndexedPrimitives).size(), 4u);
    EndShellFrame();
}
} // namespace FixedFunctionStateMetalTests
