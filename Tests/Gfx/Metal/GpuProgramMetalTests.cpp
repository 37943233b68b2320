// Metal GPU programs: stages from the tag, compile failures, parameter writing by data type,
// texture binding, and fogged variants made once per program and mode.
#include "Kits/Metal/MetalPipeline.h"
#include "Runtime/Gfx/GpuProgramParamTable.h"
#include "Runtime/Gfx/Metal/GpuProgramMetal.h"
#include "Runtime/Shaders/FastPropertyName.h"
#include "Runtime/Textures/Image/TextureFormat.h"
#include "Tests/Gfx/Metal/MetalDeviceFixture.h"
#include "Tests/Gfx/Metal/MetalProgramTexts.h"
#include "Tests/Support/ConsoleCapture.h"

#include <cstring>
#include <memory>

namespace GpuProgramMetalTests
{
using namespace MetalProgramTexts;

std::string WithoutTag(const char* text)
{
    return std::string(text).substr(9);
}

class MetalProgramTest : public MetalDeviceTest
{
protected:
    MTLDevice& Metal() { return *m_MetalDevice; }
    std::unique_ptr<GpuProgramMetal> Make(const std::string& text)
    {
        return std::unique_ptr<GpuProgramMetal>(GpuProgramMetal::CreateFromSource(m_MetalDevice, text));
    }
};

TEST_F(MetalProgramTest, TheTagGivesTheStageAndTheSourceStartsAfterTheSeparator)
{
    const struct
    {
        std::string text;
        int stage;
    } rows[] = {
        {kVertex, 1},
        {kFragment, 2},
        {"metal_xx\n" + WithoutTag(kFragment), 2},
        // Compiling from character 8 would take the brace in and fail.
        {"metal_vs}" + WithoutTag(kVertex), 1},
    };
    for (const auto& row : rows)
    {
        std::unique_ptr<GpuProgramMetal> program = Make(row.text);
        ASSERT_NE(program, nullptr);
        EXPECT_TRUE(program->IsSupported()) << row.text;
        EXPECT_EQ(program->GetStage(), row.stage) << row.text;
        EXPECT_EQ(program->GetKind(), GpuProgramKind::Metal);
        ASSERT_NE(program->GetFunction(0), nullptr);
        EXPECT_EQ(program->GetFunction(0)->name(), "xlatMtlMain");
        EXPECT_EQ(program->GetSource(), row.text) << "kept whole for the fog variants";
        EXPECT_TRUE(program->GetLabel().empty());
    }
}

TEST_F(MetalProgramTest, ACompileErrorPrintsTheReasonAndTheSourceAndLeavesTheProgramUnsupported)
{
    const std::string broken = std::string("metal_fs\n") + "fragment half4 xlatMtlMain() {\n  return half4(1;\n}\n";
    {
        ConsoleCapture console;
        std::unique_ptr<GpuProgramMetal> program = Make(broken);
        ASSERT_NE(program, nullptr);
        EXPECT_FALSE(program->IsSupported());
        EXPECT_EQ(program->GetFunction(0), nullptr);
        EXPECT_EQ(program->GetFunctionForFog(1), nullptr) << "no fogged variant of a program that does not build";
        const std::string text = console.Text();
        EXPECT_EQ(text.rfind("Compilation failed\nprogram_source:3:1: error: expected ')'\n\n", 0), 0u) << text;
        EXPECT_NE(text.find("\n\nfragment half4 xlatMtlMain() {"), std::string::npos) << text;
        EXPECT_NE(text.find("  return half4(1;"), std::string::npos) << text;
    }
    {
        MetalInjectFailure("localizedDescription");
        MetalInjectFailure("localizedFailureReason");
        ConsoleCapture console;
        std::unique_ptr<GpuProgramMetal> program = Make(broken);
        EXPECT_FALSE(program->IsSupported());
        EXPECT_EQ(console.Text().rfind("<unknown>\n\n\n", 0), 0u) << console.Text();
    }
}

TEST_F(MetalProgramTest, AMissingEntryPointIsReportedAndTheProgramIsUnsupported)
{
    ConsoleCapture console;
    std::unique_ptr<GpuProgramMetal> program = Make("metal_vs\nvertex float4 other_main() { return float4(0); }\n");
    EXPECT_FALSE(program->IsSupported());
    EXPECT_TRUE(console.Contains("Metal: Failed to get shader entry point 'xlatMtlMain'\n")) << console.Text();
    EXPECT_FALSE(console.Contains("Compilation failed"));

    // The other constructors answer null instead.
    EXPECT_EQ(GpuProgramMetal::CreateFromSourceWithEntry(m_MetalDevice, 1, WithoutTag(kVertex), "absent"), nullptr);
    std::unique_ptr<GpuProgramMetal> made(
        GpuProgramMetal::CreateFromSourceWithEntry(m_MetalDevice, 1, WithoutTag(kVertex), "xlatMtlMain"));
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->GetStage(), 1);
    EXPECT_TRUE(made->IsSupported());
    EXPECT_TRUE(made->GetSource().empty());
    MTLLibrary* library = Metal().newLibraryWithSource(WithoutTag(kFragment));
    std::unique_ptr<GpuProgramMetal> fromLibrary(
        GpuProgramMetal::CreateFromLibrary(m_MetalDevice, 2, library, "xlatMtlMain"));
    EXPECT_NE(fromLibrary, nullptr);
    EXPECT_EQ(GpuProgramMetal::CreateFromLibrary(m_MetalDevice, 2, library, "absent"), nullptr);
    MetalRelease(library);
}

TEST_F(MetalProgramTest, TheFactoryMakesProgramsOfMetalTextsOnTheMetalDevice)
{
    RegisterGfxDeviceMetal();
    ASSERT_NE(GetMetalGpuProgramFactory(), nullptr);
    GpuProgramParameters parameters;
    std::unique_ptr<GpuProgram> vertex(CreateGpuProgramFromText(kVertex, parameters));
    std::unique_ptr<GpuProgram> fragment(CreateGpuProgramFromText(kFragment, parameters));
    ASSERT_NE(vertex, nullptr);
    ASSERT_NE(fragment, nullptr);
    EXPECT_EQ(static_cast<GpuProgramMetal&>(*vertex).GetStage(), 1);
    EXPECT_EQ(static_cast<GpuProgramMetal&>(*fragment).GetStage(), 2);
    EXPECT_EQ(parameters.errors, nullptr);

    EXPECT_EQ(CreateGpuProgramFromText("bogus text", parameters), nullptr);
    EXPECT_EQ(CreateGpuProgramFromText("", parameters), nullptr);
    ASSERT_NE(parameters.errors, nullptr);
    std::string messages;
    for (const ShaderErrorEntry& error : *parameters.errors)
        messages += error.message + "\n";
    EXPECT_NE(messages.find("Unrecognized program string: bogus text ..."), std::string::npos) << messages;
    EXPECT_NE(messages.find("Empty program string"), std::string::npos) << messages;
}

// A parameter table with one constant buffer, its values laid out as the table writes them.
struct ParamFixture
{
    GpuProgramParamTable table;
    std::vector<uint8_t> values;

    void AddVector(const char* name, int location, int dataType, int columns)
    {
        table.AddVectorParam(location, dataType, columns, name, 0, nullptr);
    }
    void Finish(const std::vector<std::pair<const char*, std::vector<float>>>& inputs,
                const std::vector<TextureBinding>& textures = {})
    {
        table.Finalize();
        for (const GpuProgramValueParam& param : table.GetConstantBuffers().front().params)
        {
            std::vector<float> input;
            for (const auto& entry : inputs)
                if (FastPropertyName::FromString(entry.first) == param.nameID)
                    input = entry.second;
            if (param.rows == 1)
            {
                input.resize(4, 0.0f);
                Append(input.data(), 16);
            }
            else
            {
                const int32_t count = static_cast<int32_t>(input.size());
                Append(&count, 4);
                Append(input.data(), input.size() * 4);
            }
        }
        for (const TextureBinding& binding : textures)
            Append(&binding, sizeof(binding));
    }
    void Append(const void* bytes, size_t size)
    {
        const uint8_t* begin = static_cast<const uint8_t*>(bytes);
        values.insert(values.end(), begin, begin + size);
    }
};

TEST_F(MetalProgramTest, ParametersAreWrittenIntoTheStageSliceByDataType)
{
    constexpr int kSliceSize = 160;
    ParamFixture params;
    params.table.AddConstantBuffer("$Globals", kSliceSize);
    const struct
    {
        const char* name;
        int location, dataType, columns;
        std::vector<float> input;
        std::vector<uint8_t> expected;
    } rows[] = {
        {"_Float", 0, 0, 1, {1.5f}, {0x00, 0x00, 0xC0, 0x3F}},
        {"_IntPair", 16, 1, 2, {2.9f, -2.9f}, {2, 0, 0, 0, 0xFE, 0xFF, 0xFF, 0xFF}},
        {"_Bools", 32, 2, 3, {0.0f, 0.5f, -1.0f}, {0, 1, 1}},
        {"_Half", 40, 3, 1, {-2.0f}, {0x00, 0xC0}},
        {"_HalfTiny", 44, 3, 2, {1.0f, 1e-8f}, {0x00, 0x3C, 0x00, 0x00}},
        {"_Short", 48, 4, 1, {70000.7f}, {0x70, 0x11}},
        {"_OtherType", 52, 7, 1, {-3.5f}, {0xFD, 0xFF, 0xFF, 0xFF}},
        {"_FloatPair", 56, 0, 2, {0.5f, 2.0f}, {0, 0, 0, 0x3F, 0, 0, 0, 0x40}},
        {"_Huge", 64, 1, 1, {1e20f}, {0xFF, 0xFF, 0xFF, 0x7F}},
        // Past the slice the program reserved: left out, nothing outside the slice changes.
        {"_Outside", kSliceSize - 4, 0, 2, {9.0f, 9.0f}, {}},
    };
    std::vector<std::pair<const char*, std::vector<float>>> inputs;
    for (const auto& row : rows)
    {
        params.AddVector(row.name, row.location, row.dataType, row.columns);
        inputs.emplace_back(row.name, row.input);
    }
    std::vector<float> matrix(16);
    for (int i = 0; i < 16; ++i)
        matrix[i] = static_cast<float>(i);
    params.table.AddMatrixParam(80, 0, "_Matrix", 4, 4, 0, nullptr);
    inputs.emplace_back("_Matrix", matrix);
    params.Finish(inputs);

    std::unique_ptr<GpuProgramMetal> program = Make(kVertex);
    BeginShellFrame();
    GpuProgram* programs[kShaderTypeCount] = {nullptr, program.get()};
    const GpuProgramParamTable* tables[kShaderTypeCount] = {nullptr, &params.table};
    const uint8_t* values[kShaderTypeCount] = {nullptr, params.values.data()};
    // Sentinels where the block will be, so untouched bytes show.
    ConstantBufferMetal& ring = Device().GetConstantBuffer();
    ring.BeginBlock();
    ASSERT_TRUE(ring.EndBlock());
    std::memset(ring.StageData(1), 0xCD, 1024);

    Device().SetShadersThreadable(programs, tables, values);
    EXPECT_TRUE(Device().IsShaderActive(1));
    EXPECT_FALSE(Device().IsShaderActive(2));
    EXPECT_EQ(ring.GetBlockLength(), 192) << "160 bytes rounded up to 64";
    const uint8_t* slice = ring.StageData(1);
    ASSERT_NE(slice, nullptr);
    for (const auto& row : rows)
    {
        for (size_t i = 0; i < row.expected.size(); ++i)
            EXPECT_EQ(slice[row.location + i], row.expected[i]) << row.name << " byte " << i;
        // The byte after a parameter stays as it was unless another parameter starts there.
        const size_t after = row.location + row.expected.size();
        bool taken = false;
        for (const auto& other : rows)
            taken = taken || (static_cast<size_t>(other.location) == after && !other.expected.empty());
        if (!taken)
        {
            EXPECT_EQ(slice[after], 0xCD) << row.name;
        }
    }
    float written[16];
    std::memcpy(written, slice + 80, sizeof(written));
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(written[i], static_cast<float>(i));
    EndShellFrame();
}

TEST_F(MetalProgramTest, FragmentTexturesGetTheirBiasAndTransformAndVertexTexturesNeither)
{
    TextureBinding bindings[3] = {};
    for (int i = 0; i < 3; ++i)
    {
        bindings[i].textureID = 40 + i;
        bindings[i].mipBias = -0.5f - i;
        bindings[i].flags = static_cast<uint16_t>(2 | (3 << 4));
        for (int m = 0; m < 16; ++m)
            bindings[i].matrix[m] = static_cast<float>(i * 100 + m);
    }
    ParamFixture params;
    params.table.AddConstantBuffer("$Globals", 16);
    params.AddVector("_Color", 0, 0, 4);
    params.table.AddTextureParam("_MainTex", 0, 0, TextureDimension::Tex2D, nullptr);
    params.table.AddTextureParam("_Detail", 7, 1, TextureDimension::Tex2D, nullptr);
    params.table.AddTextureParam("_Ninth", 8, 2, TextureDimension::Tex2D, nullptr);
    params.Finish({{"_Color", {1, 0, 0, 1}}}, {bindings[0], bindings[1], bindings[2]});

    std::unique_ptr<GpuProgramMetal> fragment = Make(kFragment);
    std::unique_ptr<GpuProgramMetal> vertex = Make(kVertex);
    // Only textures the device knows are bound and remembered.
    const uint8_t texel[4] = {255, 255, 255, 255};
    for (TextureID id : {40, 41, 42})
        Device().UploadTexture2D(id, TextureDimension::Tex2D, texel, 4, 1, 1, kTexFormatRGBA32, 1, 0, 0, 0);
    BeginShellFrame();
    {
        GpuProgram* vertexOnly[kShaderTypeCount] = {nullptr, vertex.get()};
        const GpuProgramParamTable* tables[kShaderTypeCount] = {nullptr, &params.table};
        const uint8_t* values[kShaderTypeCount] = {nullptr, params.values.data()};
        Device().SetShadersThreadable(vertexOnly, tables, values);
        EXPECT_EQ(Device().GetBoundTexture(1, 0), 40);
        EXPECT_EQ(Device().GetTextureStage(0).dimension, 0) << "no texture transform from a vertex program";
        EXPECT_EQ(Device().GetTextureStage(0).identityMatrix, 1);
    }
    GpuProgram* programs[kShaderTypeCount] = {nullptr, vertex.get(), fragment.get()};
    const GpuProgramParamTable* tables[kShaderTypeCount] = {nullptr, &params.table, &params.table};
    const uint8_t* values[kShaderTypeCount] = {nullptr, params.values.data(), params.values.data()};
    Device().SetShadersThreadable(programs, tables, values);

    const int units[3] = {0, 7, 8};
    for (int i = 0; i < 3; ++i)
    {
        float bias = 99.0f;
        EXPECT_EQ(Device().GetBoundTexture(2, units[i], &bias), 40 + i);
        EXPECT_EQ(bias, -0.5f - i);
        EXPECT_EQ(Device().GetBoundTexture(1, units[i], &bias), 40 + i);
        EXPECT_EQ(bias, 0.0f) << "vertex textures take no bias";
    }
    for (int i = 0; i < 2; ++i)
    {
        const TextureStageStateMetal& stage = Device().GetTextureStage(units[i]);
        EXPECT_EQ(stage.dimension, 2);
        EXPECT_EQ(stage.texGenMode, 3);
        EXPECT_EQ(stage.identityMatrix, 0);
        EXPECT_EQ(stage.matrix[5], static_cast<float>(i * 100 + 5));
    }
    // The fragment program's constant slice follows the vertex program's.
    EXPECT_EQ(Device().GetConstantBuffer().GetStageOffset(2), 16);
    float color[4];
    std::memcpy(color, Device().GetConstantBuffer().StageData(2), sizeof(color));
    EXPECT_EQ(color[0], 1.0f);
    EXPECT_EQ(color[3], 1.0f);
    EndShellFrame();
}

TEST_F(MetalProgramTest, AProgramsBlockLargerThanABufferIsRefusedAndItsDrawSkipped)
{
    ParamFixture params;
    params.table.AddConstantBuffer("$Globals", 600000);
    params.AddVector("_Color", 599000, 0, 4);
    params.Finish({{"_Color", {1, 1, 1, 1}}});
    std::unique_ptr<GpuProgramMetal> program = Make(kVertex);
    std::unique_ptr<GpuProgramMetal> fragment = Make(kFragment);
    BeginShellFrame();
    const float black[4] = {0, 0, 0, 1};
    Device().Clear(kGfxClearColor, black, 1.0f, 0);
    GpuProgram* programs[kShaderTypeCount] = {nullptr, program.get(), fragment.get()};
    const GpuProgramParamTable* tables[kShaderTypeCount] = {nullptr, &params.table};
    const uint8_t* values[kShaderTypeCount] = {nullptr, params.values.data()};
    ConsoleCapture console;
    Device().SetShadersThreadable(programs, tables, values);
    EXPECT_TRUE(console.Contains("does not fit into a 524288-byte constant buffer; the draw is skipped"));
    Device().ImmediateBegin(GfxPrimitiveType::Triangles);
    for (int i = 0; i < 3; ++i)
        Device().ImmediateVertex(static_cast<float>(i), 0.0f, 0.0f);
    Device().ImmediateEnd();
    EXPECT_TRUE(OfKind(CurrentRecords(), MTLCommandKind::DrawPrimitives).empty());
    EXPECT_TRUE(OfKind(CurrentRecords(), MTLCommandKind::SetRenderPipelineState).empty());
    EndShellFrame();
}

TEST_F(MetalProgramTest, FogVariantsAreMadeOncePerProgramAndMode)
{
    std::unique_ptr<GpuProgramMetal> vertex = Make(kVertex);
    std::unique_ptr<GpuProgramMetal> fragment = Make(kFragment);
    const uint64_t before = MetalLibraryCompileCount();
    EXPECT_EQ(vertex->GetFunctionForFog(0), vertex->GetFunction(0));
    EXPECT_EQ(MetalLibraryCompileCount(), before) << "mode 0 never patches";

    MTLFunction* fogged[4] = {};
    for (int pass = 0; pass < 3; ++pass)
        for (int mode = 1; mode <= 3; ++mode)
        {
            MTLFunction* function = vertex->GetFunctionForFog(mode);
            if (pass == 0)
                fogged[mode] = function;
            EXPECT_EQ(function, fogged[mode]);
            fragment->GetFunctionForFog(mode);
        }
    EXPECT_EQ(MetalLibraryCompileCount(), before + 6) << "three modes of two programs, each compiled once";
    EXPECT_NE(fogged[1], vertex->GetFunction(0));
    EXPECT_NE(fogged[1], fogged[2]);
    EXPECT_NE(fogged[2], fogged[3]);
    EXPECT_EQ(vertex->GetFailedFogModes(), 0u);
    EXPECT_EQ(vertex->GetFunctionForFog(-1), vertex->GetFunction(0));
    EXPECT_EQ(vertex->GetFunctionForFog(4), vertex->GetFunction(0));
}

// The device's fog-variant operation, as the threadable interface offers it: the fogged function
// of the mode is made once, and the table it fills is the text's own.
TEST_F(MetalProgramTest, TheDevicesFogVariantOperationMakesTheFoggedFunction)
{
    std::unique_ptr<GpuProgramMetal> vertex = Make(kVertex);
    GpuProgramParamTable table;
    ShaderChannelMap channels;
    EXPECT_EQ(Device().CreateFogVariant(vertex.get(), FogMode::Exp2, table, channels), 3);
    EXPECT_NE(vertex->GetFunction(3), nullptr);
    EXPECT_NE(vertex->GetFunction(3), vertex->GetFunction(0));
    EXPECT_EQ(table.GetBuiltinParams().entries[0].gpuIndex, 0) << "glstate_matrix_mvp at 0 of its buffer";
    EXPECT_EQ(channels.sourceForTarget[13], static_cast<uint8_t>(ShaderChannel::Vertex));
    const uint64_t before = MetalLibraryCompileCount();
    EXPECT_EQ(Device().CreateFogVariant(vertex.get(), FogMode::Exp2, table, channels), 3);
    EXPECT_EQ(MetalLibraryCompileCount(), before) << "made once";
    EXPECT_EQ(Device().CreateFogVariant(vertex.get(), FogMode::Disabled, table, channels), 0);
}

TEST_F(MetalProgramTest, AVariantThatCannotBeMadeDrawsUnfoggedAndIsNeverTriedAgain)
{
    // The position output has another name, so the vertex patch finds no landmark for it.
    std::string renamed = kVertex;
    renamed.replace(renamed.find("float4 gl_Position [[position]]"), 31, "float4 position [[position]]");
    const size_t use = renamed.find("_mtl_o.gl_Position =");
    renamed.replace(use, 20, "_mtl_o.position =");
    std::unique_ptr<GpuProgramMetal> program = Make(renamed);
    ASSERT_TRUE(program->IsSupported());
    const uint64_t before = MetalLibraryCompileCount();
    for (int attempt = 0; attempt < 3; ++attempt)
        EXPECT_EQ(program->GetFunctionForFog(2), program->GetFunction(0));
    EXPECT_EQ(program->GetFailedFogModes(), 1u << 2);
    EXPECT_EQ(MetalLibraryCompileCount(), before) << "no patch, so nothing compiled";

    // A patched text the compiler rejects is likewise given up after one try.
    std::unique_ptr<GpuProgramMetal> fragment = Make(kFragment);
    const uint64_t compiles = MetalLibraryCompileCount();
    MetalInjectFailure("newFunctionWithName:");
    {
        ConsoleCapture console;
        for (int attempt = 0; attempt < 3; ++attempt)
            EXPECT_EQ(fragment->GetFunctionForFog(1), fragment->GetFunction(0));
    }
    EXPECT_EQ(fragment->GetFailedFogModes(), 1u << 1);
    EXPECT_EQ(MetalLibraryCompileCount(), compiles + 1);
    EXPECT_NE(fragment->GetFunctionForFog(3), fragment->GetFunction(0)) << "other modes are unaffected";
}
} // namespace GpuProgramMetalTests
