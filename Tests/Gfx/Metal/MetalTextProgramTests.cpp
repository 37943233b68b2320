// Metal programs made from shader text: their parameter tables and vertex inputs read from the
// text, what a pass of them writes, binds and feeds when it draws, and the texts whose parameter
// block does not match their code, refused as the OpenGL ES programs are.
#include "Kits/Metal/MetalPipeline.h"
#include "Runtime/Gfx/GpuProgramParamTable.h"
#include "Runtime/Gfx/Metal/GpuProgramMetal.h"
#include "Runtime/Shaders/Assets/ApplyShaderPass.h"
#include "Runtime/Shaders/Assets/PortableProgram.h"
#include "Runtime/Shaders/Assets/Shader.h"
#include "Runtime/Shaders/CurrentShaderName.h"
#include "Runtime/Shaders/FastPropertyName.h"
#include "Runtime/Shaders/ShaderPropertySheet.h"
#include "Runtime/Textures/Image/TextureFormat.h"
#include "Tests/Gfx/Metal/MetalDrawFixture.h"
#include "Tests/Support/ConsoleCapture.h"
#include "Tools/Fixtures/MadeObjects.h"

#include <cstring>
#include <memory>

namespace MetalTextProgramTests
{
// A vertex program of the translator's shape with uniforms of several types, and a fragment
// program that samples a texture and a cube map.
constexpr const char* kVertex = R"(metal_vs
#include <metal_stdlib>
using namespace metal;
struct xlatMtlShaderInput {
  float4 _glesVertex [[attribute(0)]];
  float4 _glesColor [[attribute(1)]];
};
struct xlatMtlShaderOutput {
  float4 gl_Position [[position]];
  half4 xlv_COLOR;
};
struct xlatMtlShaderUniform {
  float4x4 glstate_matrix_mvp;
  float _Wave;
  float3 _Offset;
  half4 _Tint;
};
vertex xlatMtlShaderOutput xlatMtlMain (xlatMtlShaderInput _mtl_i [[stage_in]], constant xlatMtlShaderUniform& _mtl_u [[buffer(0)]])
{
  xlatMtlShaderOutput _mtl_o;
  _mtl_o.gl_Position = (_mtl_u.glstate_matrix_mvp * (_mtl_i._glesVertex + float4(_mtl_u._Offset * _mtl_u._Wave, 0.0)));
  _mtl_o.xlv_COLOR = half4(_mtl_i._glesColor) * _mtl_u._Tint;
  return _mtl_o;
}
)";

constexpr const char* kFragment = R"(metal_fs
#include <metal_stdlib>
using namespace metal;
struct xlatMtlShaderInput {
  half4 xlv_COLOR;
};
struct xlatMtlShaderOutput {
  half4 _glesFragData_0 [[color(0)]];
};
struct xlatMtlShaderUniform {
  float4 _Color;
};
fragment xlatMtlShaderOutput xlatMtlMain (xlatMtlShaderInput _mtl_i [[stage_in]], constant xlatMtlShaderUniform& _mtl_u [[buffer(0)]], texture2d<half> _MainTex [[texture(0)]], sampler _mtlsmp__MainTex [[sampler(0)]], texturecube<half> _Sky [[texture(1)]], sampler _mtlsmp__Sky [[sampler(1)]])
{
  xlatMtlShaderOutput _mtl_o;
  _mtl_o._glesFragData_0 = _mtl_i.xlv_COLOR * half4(_mtl_u._Color) * _MainTex.sample(_mtlsmp__MainTex, float2(0.5)) * _Sky.sample(_mtlsmp__Sky, float3(1.0));
  return _mtl_o;
}
)";

std::string Replaced(std::string text, const std::string& from, const std::string& to)
{
    text.replace(text.find(from), from.size(), to);
    return text;
}

std::string ShaderText(const std::string& name, const std::string& vertex, const std::string& fragment,
                       const std::string& tail = "")
{
    return "Shader \"" + name + "\" { SubShader { Pass { Cull Off ZWrite Off Fog { Mode Off }\n"
           "Program \"vp\" { SubProgram \"metal\" " + QuoteShaderString(vertex) + " }\n"
           "Program \"fp\" { SubProgram \"metal\" " + QuoteShaderString(fragment) + " } } } " + tail + "}";
}

class MetalTextProgramTest : public MetalDrawTest
{
protected:
    void SetUp() override
    {
        MetalDrawTest::SetUp();
        // The player's registration of the Metal device installs its program factory.
        RegisterGfxDeviceMetal();
    }
    void TearDown() override
    {
        m_Objects.DeleteAll();
        MetalDrawTest::TearDown();
    }
    MadeObjects m_Objects;
};

// The uniforms' offsets follow Metal's struct layout (a float3 aligned to 16 bytes, halves of 2
// bytes), the model-view-projection matrix becomes the per-draw built-in, the textures keep
// their texture and sampler indices and dimensions, and the vertex attributes are fed by the
// channels their names stand for.
TEST_F(MetalTextProgramTest, TheFactoryReadsTheParameterBlockAndTheInputsFromTheText)
{
    GpuProgramParameters vertexParameters, fragmentParameters;
    std::unique_ptr<GpuProgram> vertex(CreateGpuProgramFromText(kVertex, vertexParameters));
    std::unique_ptr<GpuProgram> fragment(CreateGpuProgramFromText(kFragment, fragmentParameters));
    ASSERT_NE(vertex, nullptr);
    ASSERT_NE(fragment, nullptr);
    ASSERT_NE(vertexParameters.paramTable, nullptr);
    GpuProgramParamTable& table = *vertexParameters.paramTable;
    table.Finalize();
    ASSERT_EQ(table.GetConstantBuffers().size(), 1u);
    // The matrix, the float at 64, the float3 at the next 16 (80), the half4 after it (96), and
    // the struct rounded to its 16-byte alignment.
    EXPECT_EQ(table.GetConstantBuffers()[0].size, 112);
    const struct
    {
        const char* name;
        int offset, dataType, columns;
    } rows[] = {{"_Wave", 64, 0, 1}, {"_Offset", 80, 0, 3}, {"_Tint", 96, 3, 4}};
    for (const auto& row : rows)
    {
        int buffer = -1;
        const GpuProgramValueParam* param = table.FindValueParam(FastPropertyName::FromString(row.name), &buffer);
        ASSERT_NE(param, nullptr) << row.name;
        EXPECT_EQ(buffer, 0) << row.name;
        EXPECT_EQ(param->columns, row.columns) << row.name;
        EXPECT_EQ(param->dataType, row.dataType) << row.name;
        EXPECT_EQ(param->location, row.offset) << row.name;
    }
    EXPECT_EQ(table.GetBuiltinParams().entries[0].gpuIndex, 0) << "glstate_matrix_mvp, the first per-draw matrix";
    ASSERT_NE(vertexParameters.channelMap, nullptr);
    EXPECT_EQ(vertexParameters.channelMap->sourceForTarget[13], static_cast<uint8_t>(ShaderChannel::Vertex));
    EXPECT_EQ(vertexParameters.channelMap->sourceForTarget[14], static_cast<uint8_t>(ShaderChannel::Color));

    ASSERT_NE(fragmentParameters.paramTable, nullptr);
    const GpuProgramParamTable& textures = *fragmentParameters.paramTable;
    ASSERT_EQ(textures.GetTextureParams().size(), 2u);
    EXPECT_EQ(textures.GetTextureParams()[0].nameID, FastPropertyName::FromString("_MainTex"));
    EXPECT_EQ(textures.GetTextureParams()[1].unit, 1);
    EXPECT_EQ(textures.GetTextureParams()[1].samplerUnit, 1);
    EXPECT_EQ(textures.GetTextureParams()[1].dimension, static_cast<int32_t>(TextureDimension::Cube));
}

// A pass of Metal texts from shader text, drawn: its uniforms land in the stage slices at the
// offsets the text gives (the half vector as halves), the per-draw matrix beside them, its
// texture is bound at the text's index, and the pipeline reads the mesh's position and colour
// as the text's attributes 0 and 1.
TEST_F(MetalTextProgramTest, APassFromShaderTextRecordsItsUniformWritesTextureBindsAndVertexInputs)
{
    Shader* shader = m_Objects.Make<Shader>();
    ASSERT_TRUE(shader->ParseText(ShaderText("Test/Metal Text", kVertex, MetalProgramTexts::kFragment)));
    ConsoleCapture console;
    ASSERT_TRUE(shader->PrepareForDevice(Device())) << console.Text();
    const uint8_t texel[4] = {255, 255, 255, 255};
    Device().UploadTexture2D(7, TextureDimension::Tex2D, texel, 4, 1, 1, kTexFormatRGBA32, 1, 0, 0, 0);
    Device().SetTextureName(7, "Albedo");
    ShaderPropertySheet properties;
    properties.SetVectorComponents(FastPropertyName::FromString("_Color"), 0.25f, 0.5f, 0.75f, 1.0f);
    properties.SetTexture(FastPropertyName::FromString("_MainTex"), 7, TextureDimension::Tex2D);
    properties.SetFloat(FastPropertyName::FromString("_Wave"), 2.0f);
    properties.SetVectorComponents(FastPropertyName::FromString("_Offset"), 1.0f, 2.0f, 3.0f, 0.0f);
    properties.SetVectorComponents(FastPropertyName::FromString("_Tint"), 0.5f, 1.0f, 0.0f, 1.0f);
    const QuadMeshFixture mesh(1, true);
    MetalVBO& vbo = UploadMesh(mesh);

    BeginShellFrame();
    Device().SetViewport(0, 0, kScreenWidth, kScreenHeight);
    const Matrix4x4f identity;
    Device().SetProjectionMatrix(identity);
    Device().SetViewMatrix(identity);
    const ShaderChannelMap* channels = ApplyShaderPass(shader->GetSubShader(0).GetPass(0), &properties, 0, *shader);
    ASSERT_NE(channels, nullptr);
    vbo.DrawIndexRange(*channels, 0, 4, GfxPrimitiveType::Quads, 0, 4);

    const uint8_t* vertexSlice = Device().GetConstantBuffer().StageData(1);
    const uint8_t* fragmentSlice = Device().GetConstantBuffer().StageData(2);
    ASSERT_NE(vertexSlice, nullptr);
    ASSERT_NE(fragmentSlice, nullptr);
    EXPECT_EQ(std::memcmp(vertexSlice, Device().GetDeviceProjectionMatrix(), 64), 0) << "the per-draw matrix at 0";
    float wave = 0.0f, offset[3] = {}, color[4] = {};
    uint16_t tint[4] = {};
    std::memcpy(&wave, vertexSlice + 64, 4);
    std::memcpy(offset, vertexSlice + 80, 12);
    std::memcpy(tint, vertexSlice + 96, 8);
    std::memcpy(color, fragmentSlice, 16);
    EXPECT_EQ(wave, 2.0f);
    EXPECT_EQ(offset[0], 1.0f);
    EXPECT_EQ(offset[2], 3.0f);
    EXPECT_EQ(tint[0], 0x3800u) << "0.5 as a half";
    EXPECT_EQ(tint[1], 0x3C00u) << "1.0 as a half";
    EXPECT_EQ(tint[2], 0u);
    EXPECT_EQ(color[1], 0.5f);
    EXPECT_EQ(color[2], 0.75f);

    const std::vector<MTLCommandRecord> textures = Records(MTLCommandKind::SetFragmentTexture);
    ASSERT_FALSE(textures.empty());
    EXPECT_EQ(textures.back().index, 0u);
    ASSERT_NE(textures.back().object, nullptr);
    EXPECT_EQ(textures.back().object->label(), "Albedo");

    const std::vector<MTLCommandRecord> pipelines = Records(MTLCommandKind::SetRenderPipelineState);
    ASSERT_FALSE(pipelines.empty());
    const MTLVertexDescriptorSettings& inputs =
        static_cast<const MTLRenderPipelineState*>(pipelines.back().object)->settings().vertexDescriptor;
    EXPECT_EQ(inputs.attributeMask, 3u);
    EXPECT_EQ(inputs.attributes[0].format, MTLVertexFormatFloat3);
    EXPECT_EQ(inputs.attributes[0].offset, 0u);
    EXPECT_EQ(inputs.attributes[1].format, MTLVertexFormatUChar4Normalized);
    EXPECT_EQ(inputs.attributes[1].offset, 12u);
    EndShellFrame();
}

// A shader that lets its programs go (a new text, a device reset) destroys them through the
// device: the pass's programs are bound no longer and the next draw does not use them.
TEST_F(MetalTextProgramTest, ProgramsAShaderLetsGoAreBoundNoLonger)
{
    Shader* shader = m_Objects.Make<Shader>();
    ASSERT_TRUE(shader->ParseText(ShaderText("Test/Metal Text", kVertex, MetalProgramTexts::kFragment)));
    ASSERT_TRUE(shader->PrepareForDevice(Device()));
    ShaderPropertySheet properties;
    BeginShellFrame();
    ASSERT_NE(ApplyShaderPass(shader->GetSubShader(0).GetPass(0), &properties, 0, *shader), nullptr);
    EXPECT_TRUE(Device().IsShaderActive(1));
    EXPECT_TRUE(Device().IsShaderActive(2));
    shader->ReleaseDeviceObjects();
    EXPECT_FALSE(Device().IsShaderActive(1));
    EXPECT_FALSE(Device().IsShaderActive(2));
    EndShellFrame();
}

// Texts whose parameter block does not match their code are refused with the OpenGL ES path's
// warning; the pass cannot be set up and, having nothing else, the shader cannot draw.
TEST_F(MetalTextProgramTest, ATextWhoseParameterBlockDoesNotMatchItsCodeIsRefused)
{
    const struct
    {
        const char* what;
        std::string vertex, fragment;
        const char* reason;
    } rows[] = {
        {"an undeclared uniform", kVertex, Replaced(MetalProgramTexts::kFragment, "half4(_mtl_u._Color)", "half4(_mtl_u._Glow)"),
         "uniform '_Glow' is read but xlatMtlShaderUniform does not declare it"},
        {"an undeclared input", Replaced(kVertex, "_mtl_i._glesColor", "_mtl_i._glesNormal"), MetalProgramTexts::kFragment,
         "input '_glesNormal' is read but xlatMtlShaderInput does not declare it"},
        {"a texture that is no argument",
         kVertex, Replaced(MetalProgramTexts::kFragment, "_mtl_i.xlv_COLOR * half4", "_Ramp.sample(_mtlsmp__Ramp, float2(0.0)) * half4"),
         "texture '_Ramp' is sampled but is no argument of xlatMtlMain"},
        {"an array member", Replaced(kVertex, "float _Wave;", "float4 _Waves[4];\n  float _Wave;"), MetalProgramTexts::kFragment,
         "uniform '_Waves' has a type no parameter fills ('float4[]')"},
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.what);
        Shader* shader = m_Objects.Make<Shader>();
        ASSERT_TRUE(shader->ParseText(ShaderText("Test/Mismatched", row.vertex, row.fragment)));
        ConsoleCapture console;
        EXPECT_FALSE(shader->PrepareForDevice(Device()));
        EXPECT_NE(console.Text().find(std::string("Metal: ") + row.reason), std::string::npos) << console.Text();
        EXPECT_NE(console.Text().find("Warning: Creation of shader 'Test/Mismatched' failed."), std::string::npos)
            << console.Text();
    }
}
} // namespace MetalTextProgramTests
