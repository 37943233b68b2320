#include "Runtime/Gfx/CompiledShaderProgram.h"
#include "Runtime/Gfx/GpuProgram.h"
#include "Runtime/Gfx/GpuProgramParamTable.h"
#include "Runtime/Gfx/GraphicsHelper.h"
#include "Runtime/Gfx/ShaderChannelMap.h"
#include "Runtime/Shaders/FastPropertyName.h"
#include "Tools/Fixtures/RecordingGfxDevice.h"
#include "Tests/Support/ConsoleCapture.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace
{
class FakeProgram : public GpuProgramGL
{
public:
    explicit FakeProgram(const char* body) { m_SourceText = body; m_Kind = GpuProgramKind::GLES; m_NotSupported = false; }
    void ApplyGpuProgram(const GpuProgramParamTable&, const uint8_t*) override {}
};

GpuProgram* MakeFake(const char* body, GpuProgramParameters&)
{
    return new FakeProgram(body);
}

TEST(GpuPrograms, PrefixesPerDeviceType)
{
    using R = GfxDeviceRenderer;
    struct Case
    {
        const char* text;
        bool es2, es3, metal;
    };
    const Case cases[] = {
        {"!!GLES3#ifdef VERTEX", false, true, false}, {"!!GLES#ifdef VERTEX", true, false, false},
        {"!!ARBvp1.0 MOV", false, false, false},      {"3.0-!!ARBfp1.0", false, false, false},
        {"!!GLSL", false, false, false},              {"vs_2_0 dcl", false, false, false},
        {"sce_gs x", false, false, false},            {"metal_vs kernel", false, false, true},
        {"metal_fs kernel", false, false, true},      {"something else", true, true, true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(IsGpuProgramSupported(c.text, R::OpenGLES20), c.es2);
        EXPECT_EQ(IsGpuProgramSupported(c.text, R::OpenGLES20Desktop), c.es2);
        EXPECT_EQ(IsGpuProgramSupported(c.text, R::OpenGLES30), c.es3);
        EXPECT_EQ(IsGpuProgramSupported(c.text, R::Metal), c.metal);
        EXPECT_TRUE(IsGpuProgramSupported(c.text, R::Unsupported));
    }
    ConsoleCapture capture;
    EXPECT_FALSE(IsGpuProgramSupported("!!ATIfs1.0 x", R::OpenGLES20));
    EXPECT_TRUE(capture.Contains("@TODO: found ATIfs1.0 shader; those are not supported anymore"));
}

TEST(GpuPrograms, CreationStripsThePrefixForTheMatchingDevice)
{
    SetGlslGpuProgramFactory(MakeFake);
    GpuProgramParameters params;
    GpuProgram* es3 = CreateGpuProgramFromText("!!GLES3body", params, GfxDeviceRenderer::OpenGLES30);
    ASSERT_NE(es3, nullptr);
    EXPECT_EQ(static_cast<FakeProgram*>(es3)->GetSourceText(), "body");
    EXPECT_TRUE(es3->IsSupported());
    delete es3;
    EXPECT_EQ(CreateGpuProgramFromText("!!GLESbody", params, GfxDeviceRenderer::OpenGLES30), nullptr);
    GpuProgram* es2 = CreateGpuProgramFromText("!!GLESbody", params, GfxDeviceRenderer::OpenGLES20);
    ASSERT_NE(es2, nullptr);
    EXPECT_EQ(static_cast<FakeProgram*>(es2)->GetSourceText(), "body");
    delete es2;
    EXPECT_EQ(CreateGpuProgramFromText("!!GLES3body", params, GfxDeviceRenderer::OpenGLES20), nullptr);
    EXPECT_EQ(params.errors, nullptr);

    // Through the device operation of the current device.
    CurrentRecordingDevice current(GfxDeviceRenderer::OpenGLES30);
    GpuProgram* viaDevice = current.device.CreateGpuProgram("!!GLES3x", params);
    EXPECT_NE(viaDevice, nullptr);
    current.device.DeleteGpuProgram(viaDevice);
    current.device.DeleteGpuProgram(nullptr);
    SetGlslGpuProgramFactory(nullptr);
}

TEST(GpuPrograms, ErrorTextsAndUnrecognisedTexts)
{
    {
        GpuProgramParameters params;
        ConsoleCapture capture;
        EXPECT_EQ(CreateGpuProgramFromText("!!error", params, GfxDeviceRenderer::OpenGLES20), nullptr);
        EXPECT_TRUE(capture.Contains("Shader had programs with errors, disabling subshader\n"));
        EXPECT_EQ(params.errors, nullptr);
    }
    {
        GpuProgramParameters params;
        EXPECT_EQ(CreateGpuProgramFromText("", params, GfxDeviceRenderer::OpenGLES20), nullptr);
        ASSERT_NE(params.errors, nullptr);
        EXPECT_EQ(params.errors->begin()->message, "Empty program string");
    }
    {
        GpuProgramParameters params;
        EXPECT_EQ(CreateGpuProgramFromText("abcdefghijklmnop", params, GfxDeviceRenderer::OpenGLES20), nullptr);
        ASSERT_NE(params.errors, nullptr);
        EXPECT_EQ(params.errors->begin()->message, "Unrecognized program string: abcdefghij ...");
        EXPECT_EQ(params.errors->begin()->line, -1);
    }
    {
        GpuProgramParameters params;
        EXPECT_EQ(CreateGpuProgramFromText("xyz", params, GfxDeviceRenderer::OpenGLES20), nullptr);
        EXPECT_EQ(params.errors->begin()->message, "Unrecognized program string: xyz ...");
    }
}

class ParamTable : public testing::Test
{
protected:
    CurrentRecordingDevice current;
    GpuProgramParamTable table;
    ShaderPropertySheet sheet;
};

TEST_F(ParamTable, SizesAndWrittenBytes)
{
    PropertyNamesSet names;
    table.AddVectorParam(0, 1, 4, "_TintColor", -1, &names);
    table.AddMatrixParam(1, 2, "_MyMatrix", 4, 4, -1, &names);
    table.AddTextureParam("_MainTex", 0, 0, TextureDimension::Tex2D, &names);
    EXPECT_EQ(table.GetValueSize(), 172);
    EXPECT_EQ(names.valueSize, 172u);
    EXPECT_EQ(names.names.size(), 3u);
    // Built-ins and repeats do not grow the shader's name set.
    table.AddVectorParam(2, 1, 4, "_TintColor", -1, &names);
    table.AddVectorParam(3, 1, 4, "_Time", -1, &names);
    EXPECT_EQ(names.valueSize, 172u);
    EXPECT_EQ(table.GetValueSize(), 204);

    const float tint[4] = {1, 2, 3, 4};
    sheet.SetVector(FastPropertyName::FromString("_TintColor"), tint);
    std::vector<float> matrix(16);
    for (int i = 0; i < 16; ++i)
        matrix[i] = static_cast<float>(i);
    sheet.SetFloatArray(FastPropertyName::FromString("_MyMatrix"), matrix.data(), 16);
    ShaderTextureProperty texture;
    texture.textureID = 42;
    sheet.SetTexture(FastPropertyName::FromString("_MainTex"), texture);
    current.device.GetBuiltinParamValues().vectors[63][1] = 7.0f; // _Time

    std::vector<uint8_t> block(table.GetValueSize(), 0xEE);
    uint8_t* end = table.WriteValues(&sheet, block.data());
    EXPECT_EQ(end - block.data(), 16 * 3 + 4 + 64 + 88);
    EXPECT_EQ(table.GetState(), GpuProgramParamTable::State::Finalized);
    // Sorted by name ID: _Time (built-in) comes after the interned names.
    const uint8_t* at = block.data();
    float values[4];
    std::memcpy(values, at, 16);
    EXPECT_FLOAT_EQ(values[3], 4.0f);
    int32_t count;
    std::memcpy(&count, at + 32, 4);
    EXPECT_EQ(count, 16);
    float element;
    std::memcpy(&element, at + 36 + 15 * 4, 4);
    EXPECT_FLOAT_EQ(element, 15.0f);
    std::memcpy(values, at + 100, 16);
    EXPECT_FLOAT_EQ(values[1], 7.0f);
    TextureBinding binding;
    std::memcpy(&binding, at + 116, sizeof(binding));
    EXPECT_EQ(binding.textureID, 42);
    EXPECT_EQ(binding.Dimension(), TextureDimension::Tex2D);
}

TEST_F(ParamTable, OneColumnFloatHasIntegerZeros)
{
    table.AddVectorParam(0, 1, 1, "_Cutoff", -1, nullptr);
    sheet.SetFloat(FastPropertyName::FromString("_Cutoff"), 0.5f);
    uint8_t block[16];
    std::memset(block, 0xFF, sizeof(block));
    EXPECT_EQ(table.WriteValues(&sheet, block), block + 16);
    float value;
    uint32_t zeros[3];
    std::memcpy(&value, block, 4);
    std::memcpy(zeros, block + 4, 12);
    EXPECT_FLOAT_EQ(value, 0.5f);
    EXPECT_EQ(zeros[0] | zeros[1] | zeros[2], 0u);
}

TEST_F(ParamTable, BuiltinsFillTheIndexBlockAndLookupsFindParams)
{
    const int buffer = table.AddConstantBuffer("KestoPerDraw", 70);
    EXPECT_EQ(table.GetConstantBuffers()[buffer].size, 80);
    table.AddMatrixParam(5, 2, "glstate_matrix_mvp", 4, 4, buffer, nullptr);
    table.AddVectorParam(6, 1, 4, "kesto_Scale", -1, nullptr);
    EXPECT_EQ(table.GetValueSize(), 0);
    EXPECT_EQ(table.GetBuiltinParams().entries[0].gpuIndex, 5);
    EXPECT_EQ(table.GetBuiltinParams().entries[0].constantBufferID, FastPropertyName::FromString("KestoPerDraw"));
    EXPECT_EQ(table.GetBuiltinParams().entries[kBuiltinScaleParamIndex].gpuIndex, 6);

    table.AddVectorParam(7, 1, 4, "_B", buffer, nullptr);
    table.AddVectorParam(8, 1, 4, "_A", -1, nullptr);
    table.AddBufferParam(2, "_Buf", nullptr);
    table.AddTextureParam("_Cube", 1, 1, TextureDimension::Cube, nullptr);
    table.Finalize();
    int bufferIndex = 99;
    const GpuProgramValueParam* b = table.FindValueParam(FastPropertyName::FromString("_B"), &bufferIndex);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->location, 7);
    EXPECT_EQ(bufferIndex, buffer);
    const GpuProgramValueParam* a = table.FindValueParam(FastPropertyName::FromString("_A"), &bufferIndex);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(bufferIndex, -1);
    EXPECT_EQ(table.FindValueParam(FastPropertyName::FromString("_Missing"), nullptr), nullptr);
    EXPECT_NE(table.FindTextureParam(FastPropertyName::FromString("_Cube"), TextureDimension::Cube), nullptr);
    EXPECT_EQ(table.FindTextureParam(FastPropertyName::FromString("_Cube"), TextureDimension::Tex2D), nullptr);

    sheet.SetBuffer(FastPropertyName::FromString("_Buf"), 0x1122334455667788ull);
    std::vector<uint8_t> block(table.GetValueSize());
    EXPECT_EQ(table.WriteValues(&sheet, block.data()), block.data() + block.size());
    uint64_t written;
    std::memcpy(&written, block.data() + block.size() - 8, 8);
    EXPECT_EQ(written, 0x1122334455667788ull);
}

TEST_F(ParamTable, OversizedMatrixPropertyIsCutToTheReservedRoom)
{
    table.AddMatrixParam(0, 2, "_Big", 4, 4, -1, nullptr);
    std::vector<float> big(64, 1.0f);
    sheet.SetFloatArray(FastPropertyName::FromString("_Big"), big.data(), 64);
    std::vector<uint8_t> block(table.GetValueSize() + 64, 0xAB);
    EXPECT_EQ(table.WriteValues(&sheet, block.data()), block.data() + 68);
    EXPECT_EQ(block[68], 0xAB);
}

TEST_F(ParamTable, HelperWritesOneBlockPerStage)
{
    FakeProgram vertex("v"), fragment("f");
    GpuProgramParamTable vertexTable, fragmentTable;
    vertexTable.AddVectorParam(0, 1, 4, "_TintColor", -1, nullptr);
    fragmentTable.AddVectorParam(0, 1, 1, "_Cutoff", -1, nullptr);
    fragmentTable.AddVectorParam(0, 1, 4, "_Color", -1, nullptr);
    GpuProgram* programs[kShaderTypeCount] = {nullptr, &vertex, &fragment};
    GpuProgramParamTable* tables[kShaderTypeCount] = {nullptr, &vertexTable, &fragmentTable};
    sheet.SetFloat(FastPropertyName::FromString("_Cutoff"), 0.25f);
    GraphicsHelper::SetShaders(programs, tables, &sheet);
    RecordingGfxDevice& device = current.device;
    EXPECT_TRUE(device.HasCall("SetShadersThreadable"));
    EXPECT_EQ(device.lastShaderValues[0], nullptr);
    EXPECT_NE(device.lastShaderValues[1], nullptr);
    ASSERT_EQ(device.lastShaderValueCopy.size(), 32u);
}

TEST(ShaderChannels, BindUnbindAndStandardFlag)
{
    ShaderChannelMap map;
    map.Bind(3, 5);
    EXPECT_TRUE(map.standardLayout);
    EXPECT_EQ(map.sourceForTarget[5], 3);
    map.Bind(0, 1);
    map.Bind(3, 6);
    EXPECT_FALSE(map.standardLayout);
    EXPECT_EQ(map.targetMask, (1u << 1) | (1u << 5) | (1u << 6));
    map.Unbind(6);
    EXPECT_TRUE(map.standardLayout);
    EXPECT_EQ(map.sourceForTarget[6], ShaderChannelMap::kNoSource);
    map.Bind(2, 0);
    EXPECT_EQ(map.targetMask & 1u, 0u);
    EXPECT_NE(map.sourceMask & (1u << 2), 0u);
    // Out-of-range values are ignored.
    map.Bind(9, 1);
    map.Bind(1, 40);
    map.Unbind(-1);
    EXPECT_EQ(map.sourceForTarget[1], 0);
}

TEST(ShaderChannels, ChannelFromName)
{
    const std::pair<const char*, int> cases[] = {{"VERTEX", 0}, {"normal", 1}, {"Color", 2}, {"TEXCOORD", 3},
                                                 {"texcoord1", 4}, {"TANGENT", 5}, {"TEXCOORD2", -1},
                                                 {"", -1}, {"AVERYLONGNAMEFORACHANNEL", -1}};
    for (const auto& [name, channel] : cases)
        EXPECT_EQ(ShaderChannelFromName(name), channel) << name;
    EXPECT_EQ(ShaderChannelFromName(nullptr), -1);
}
} // namespace

namespace
{
// A program that counts its destruction.
class CountedProgram : public GpuProgram
{
public:
    explicit CountedProgram(int& destroyed) : m_Destroyed(destroyed) {}
    ~CountedProgram() override { ++m_Destroyed; }
    void ApplyGpuProgram(const GpuProgramParamTable&, const uint8_t*) override {}

private:
    int& m_Destroyed;
};

// The device destroys and frees a compiled program it is given (device program, tables and
// channel map) and forgets the pointer; null is left alone.
TEST(GpuPrograms, DestroyingACompiledProgramFreesItsProgramAndTables)
{
    RecordingGfxDevice device;
    int destroyed = 0;
    auto* compiled = new CompiledShaderProgram();
    compiled->program = new CountedProgram(destroyed);
    compiled->paramTables[0] = new GpuProgramParamTable();
    compiled->paramTables[2] = new GpuProgramParamTable();
    compiled->channels = new ShaderChannelMap();
    device.DestroyCompiledProgram(compiled);
    EXPECT_EQ(compiled, nullptr);
    EXPECT_EQ(destroyed, 1);
    CompiledShaderProgram* none = nullptr;
    device.DestroyCompiledProgram(none);
    EXPECT_EQ(none, nullptr);
}
} // namespace
