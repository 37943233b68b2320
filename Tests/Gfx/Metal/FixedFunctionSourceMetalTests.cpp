// The Metal text generated for fixed-function state: kept texts for a table of states (each
// accepted by the layer's library check), combiner decoding and statements, sampled stages and
// the shared parameter tables.
#include "Kits/Metal/MetalPipeline.h"
#include "Runtime/Gfx/GpuProgramParamTable.h"
#include "Runtime/Gfx/Metal/FixedFunctionSourceMetal.h"
#include "Runtime/Shaders/BuiltinShaderParamNames.h"
#include "Runtime/Shaders/FastPropertyName.h"
#include "Runtime/Shaders/TextureCombinerEncoding.h"
#include "Tests/Support/ConsoleCapture.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>

namespace FixedFunctionSourceMetalTests
{
const std::string kTextFolder = KESTO_METAL_FIXED_FUNCTION_TEXTS;

constexpr uint32_t kModulateTexture = EncodeTextureCombiner(CombinerOperation::Modulate, CombinerSource::Texture,
                                                            CombinerOperand::Color, CombinerSource::Previous);
constexpr uint32_t kReplacePrevious = EncodeTextureCombiner(CombinerOperation::Replace, CombinerSource::Previous,
                                                            CombinerOperand::Color);
constexpr uint32_t kConstantTimesPrevious = EncodeTextureCombiner(
    CombinerOperation::Modulate, CombinerSource::Constant, CombinerOperand::Color, CombinerSource::Previous);

// The three-source form: selector 0 interpolate, 1 multiply-add, 2 unknown, 3 multiply-subtract.
constexpr uint32_t ThreeSource(uint32_t selector, uint32_t sourceA, uint32_t sourceB, uint32_t sourceC,
                               uint32_t operandCField = 0, uint32_t scale = 1)
{
    return sourceB | 0u << 2 | sourceC << 8 | operandCField << 11 | selector << 13 | 0x8000u | sourceA << 16 |
           scale << 24;
}

struct StageSpec
{
    uint32_t color = kModulateTexture;
    uint32_t alpha = kModulateTexture;
    int texGen = 0;
    bool cube = false;
    bool matrix = false;
    bool projective = false;
};

FixedFunctionState MakeState(uint16_t flags, std::initializer_list<StageSpec> stages = {},
                             std::initializer_list<int> lights = {}, int fog = 0, int alphaTest = 0)
{
    FixedFunctionState state;
    std::memset(&state, 0, sizeof(state));
    state.flags = flags;
    int stage = 0;
    for (const StageSpec& spec : stages)
    {
        state.colorCombiners[stage] = spec.color;
        state.alphaCombiners[stage] = spec.alpha;
        state.texGenModes[stage] = spec.texGen;
        if (spec.cube)
            state.cubeStages |= static_cast<uint8_t>(1u << stage);
        if (spec.matrix)
            state.stageMatrixBits |= 1u << (2 * stage);
        if (spec.projective)
            state.stageMatrixBits |= 2u << (2 * stage);
        ++stage;
    }
    state.stageCount = static_cast<uint8_t>(stage);
    int light = 0;
    for (int type : lights)
    {
        state.lightTypes |= static_cast<uint32_t>(type) << (4 * light);
        ++light;
    }
    state.lightCount = static_cast<uint8_t>(light);
    state.fogMode = static_cast<uint8_t>(fog);
    state.alphaTestFunction = static_cast<uint8_t>(alphaTest);
    return state;
}

using F = FixedFunctionState;

struct TextCase
{
    std::string name;
    FixedFunctionState state;
};

std::vector<TextCase> TextCases()
{
    std::vector<TextCase> cases = {
        {"unlit_constant_color", MakeState(F::kNoVertexColors)},
        {"unlit_vertex_color", MakeState(0)},
        {"directional_specular_normals",
         MakeState(F::kLighting | F::kSpecular | F::kAllLightsDirectional | F::kHasNormals, {}, {1})},
        {"spot_and_point_lights", MakeState(F::kLighting | F::kHasNormals, {}, {0, 2})},
        {"color_material_emission", MakeState(F::kLighting | F::kColorMaterialEmission | F::kHasNormals, {}, {2})},
        {"color_material_ambient_diffuse", MakeState(F::kLighting | F::kColorMaterialAmbientDiffuse, {}, {1})},
        {"unsampled_stage_between_sampled",
         MakeState(0, {StageSpec{}, StageSpec{kConstantTimesPrevious, kReplacePrevious}, StageSpec{}})},
        {"cube_reflection_stage", MakeState(0, {StageSpec{kModulateTexture, kModulateTexture, 4, true, true}})},
        {"sphere_map_stage", MakeState(0, {StageSpec{kModulateTexture, kModulateTexture, 1, false, true}})},
        {"object_space_projected_stage", MakeState(0, {StageSpec{kModulateTexture, kModulateTexture, 2, false, true}})},
        {"matrix_divided_by_w", MakeState(0, {StageSpec{kModulateTexture, kModulateTexture, 0, false, true, true}})},
        {"scale_two_and_three_source_forms",
         MakeState(0, {StageSpec{EncodeTextureCombiner(CombinerOperation::Add, CombinerSource::Texture,
                                                       CombinerOperand::Color, CombinerSource::Previous,
                                                       CombinerOperand::Alpha, 2),
                                 kModulateTexture},
                       StageSpec{ThreeSource(0, 1, 0, 2), ThreeSource(1, 1, 0, 3)},
                       StageSpec{ThreeSource(3, 0, 1, 2, 2), ThreeSource(3, 0, 1, 2, 2)}})},
        {"constant_color_of_stage_five",
         MakeState(0, {StageSpec{}, StageSpec{}, StageSpec{}, StageSpec{}, StageSpec{},
                       StageSpec{kConstantTimesPrevious, kConstantTimesPrevious}})},
    };
    for (int alphaTest = 1; alphaTest <= 7; ++alphaTest)
        cases.push_back({"alpha_test_" + std::to_string(alphaTest),
                         MakeState(0, {}, {}, 0, alphaTest)});
    for (int fog = 1; fog <= 3; ++fog)
        cases.push_back({"fog_mode_" + std::to_string(fog), MakeState(0, {StageSpec{}}, {}, fog)});
    return cases;
}

std::string ReadTextFile(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

// Set KESTO_WRITE_FIXED_FUNCTION_TEXTS=1 to write the kept texts anew after a deliberate change;
// read the difference line by line before committing it.
TEST(FixedFunctionSourceMetal, GeneratedTextsEqualTheKeptOnesAndPassTheLibraryCheck)
{
    const bool write = std::getenv("KESTO_WRITE_FIXED_FUNCTION_TEXTS") != nullptr;
    ConsoleCapture quiet;
    for (const TextCase& row : TextCases())
    {
        const std::string text = GenerateFixedFunctionMetalSource(row.state);
        EXPECT_EQ(MetalCheckLibrarySource(text), "") << row.name;
        const std::string path = kTextFolder + "/" + row.name + ".metal";
        if (write)
        {
            std::ofstream(path, std::ios::binary) << text;
            continue;
        }
        EXPECT_EQ(text, ReadTextFile(path)) << row.name;
    }
    EXPECT_TRUE(quiet.Prints().empty()) << quiet.Text();
}

TEST(FixedFunctionSourceMetal, HalvesAreTheCombinedTextsParts)
{
    const FixedFunctionState state = MakeState(F::kLighting | F::kHasNormals, {StageSpec{}}, {2}, 1, 5);
    const std::string combined = GenerateFixedFunctionMetalSource(state);
    std::string vertex = GenerateFixedFunctionMetalVertexSource(state);
    std::string fragment = GenerateFixedFunctionMetalFragmentSource(state);
    const std::string prelude = "#include <metal_stdlib>\nusing namespace metal;\n";
    ASSERT_EQ(vertex.rfind(prelude, 0), 0u);
    ASSERT_EQ(fragment.rfind(prelude, 0), 0u);
    EXPECT_EQ(combined, prelude + "\n\n/* Vertex Program */\n\n" + vertex.substr(prelude.size()) +
                            "\n\n/* Fragment Shader */\n\n" + fragment.substr(prelude.size()));
    EXPECT_EQ(MetalCheckLibrarySource(vertex), "");
    EXPECT_EQ(MetalCheckLibrarySource(fragment), "");
}

TEST(FixedFunctionSourceMetal, DecodingTheCombinerKey)
{
    const struct
    {
        uint32_t key;
        bool flag;
        TextureCombinerParts parts;
    } cases[] = {
        {EncodeTextureCombiner(CombinerOperation::Subtract, CombinerSource::Primary, CombinerOperand::OneMinusAlpha,
                               CombinerSource::Constant, CombinerOperand::Alpha, 4),
         true,
         {4, {3, 2, 0}, {3, 1, 0}, 4}},
        {ThreeSource(0, 1, 2, 3, 0), true, {5, {1, 2, 3}, {0, 0, 1}, 1}},
        {ThreeSource(1, 0, 1, 2, 1), true, {8, {0, 1, 2}, {0, 0, 3}, 1}},
        {ThreeSource(2, 0, 1, 2, 2), true, {10, {0, 1, 2}, {0, 0, 5}, 1}},
        {ThreeSource(2, 0, 1, 2, 3), false, {5, {0, 1, 2}, {0, 0, 7}, 1}},
        {ThreeSource(3, 2, 1, 0, 0, 2), true, {9, {2, 1, 0}, {0, 0, 1}, 2}},
    };
    for (const auto& row : cases)
    {
        const TextureCombinerParts parts = DecodeTextureCombiner(row.key, row.flag);
        SCOPED_TRACE(row.key);
        EXPECT_EQ(parts.operation, row.parts.operation);
        EXPECT_EQ(parts.scale, row.parts.scale);
        for (int i = 0; i < 3; ++i)
        {
            EXPECT_EQ(parts.sources[i], row.parts.sources[i]) << i;
            EXPECT_EQ(parts.operands[i], row.parts.operands[i]) << i;
        }
    }
}

TEST(FixedFunctionSourceMetal, CombinerStatementsOfEachOperationAndPart)
{
    const auto two = [](CombinerOperation operation, uint32_t scale = 1) {
        return EncodeTextureCombiner(operation, CombinerSource::Texture, CombinerOperand::Color,
                                     CombinerSource::Previous, CombinerOperand::Alpha, scale);
    };
    const struct
    {
        uint32_t key;
        CombinerPartMetal part;
        const char* text;
    } cases[] = {
        {two(CombinerOperation::Replace), CombinerPartMetal::Rgba, "        color = (texture).rgba;\n"},
        {two(CombinerOperation::Modulate), CombinerPartMetal::Rgb, "        color.rgb = (texture).rgb * (prev).aaa;\n"},
        {two(CombinerOperation::Add, 2), CombinerPartMetal::Rgba,
         "        color = ((texture).rgba + (prev).aaaa) * float(2.0);\n"},
        {two(CombinerOperation::AddSigned), CombinerPartMetal::Alpha,
         "        color.a = ((texture).a + (prev).a - float(0.5));\n"},
        {two(CombinerOperation::Subtract, 4), CombinerPartMetal::Rgb,
         "        color.rgb = ((texture).rgb - (prev).aaa) * float(4.0);\n"},
        {two(CombinerOperation::Dot3), CombinerPartMetal::Rgba,
         "        color = float4(float3(4.0 * dot((texture).rgb - float3(0.5), (prev).aaa - float3(0.5))), "
         "(texture).a);\n"},
        {two(CombinerOperation::Dot3), CombinerPartMetal::Rgb,
         "        color.rgb = float3(4.0* dot((texture).rgb - float3(0.5), (prev).aaa - float3(0.5)));\n"},
        {two(CombinerOperation::Dot3Rgba), CombinerPartMetal::Rgba,
         "        color = float4(4.0 * dot((texture).rgb - float3(0.5), (prev).aaa - float3(0.5)));\n"},
        {ThreeSource(0, 1, 0, 2, 1), CombinerPartMetal::Rgba,
         "        color = mix((prev).rgba, (texture).rgba, (float4(1.0) - mtl_u.textureEnvColor3).a);\n"},
        // Operands 5 and 7 of the three-source form read their source as it is.
        {ThreeSource(0, 1, 0, 2, 2), CombinerPartMetal::Rgba,
         "        color = mix((prev).rgba, (texture).rgba, (mtl_u.textureEnvColor3));\n"},
        {ThreeSource(1, 3, 1, 2), CombinerPartMetal::Rgb,
         "        color.rgb = ((mtl_i.v_color).rgb * (mtl_u.textureEnvColor3).aaa + (texture).rgb);\n"},
        {ThreeSource(3, 0, 1, 2, 0, 2), CombinerPartMetal::Alpha,
         "        color.a = ((prev).a * (mtl_u.textureEnvColor3).a - (texture).a) * float(2.0);\n"},
    };
    ConsoleCapture quiet;
    for (const auto& row : cases)
    {
        std::string text;
        WriteCombinerStatement(text, 3, row.key, row.part);
        EXPECT_EQ(text, row.text);
    }
    EXPECT_TRUE(quiet.Prints().empty()) << quiet.Text();
}

TEST(FixedFunctionSourceMetal, AnUnknownOperationIsReportedAndGivesWhite)
{
    ConsoleCapture console;
    const struct
    {
        uint32_t key;
        CombinerPartMetal part;
        const char* text;
        int operation;
    } cases[] = {
        {ThreeSource(2, 1, 0, 2, 0, 2), CombinerPartMetal::Rgb, "        color.rgb = float3(1.0);\n", 10},
        {12u << 8, CombinerPartMetal::Alpha, "        color.a = float(1.0);\n", 12},
    };
    for (const auto& row : cases)
    {
        std::string text;
        WriteCombinerStatement(text, 0, row.key, row.part);
        EXPECT_EQ(text, row.text);
        EXPECT_TRUE(console.Contains("Error: Unknown combiner operation " + std::to_string(row.operation)))
            << console.Text();
    }
}

TEST(FixedFunctionSourceMetal, AnUnsupportedSourceIsPrintedAndReadsWhite)
{
    ConsoleCapture console;
    std::string text;
    WriteCombinerArgument(text, 0, CombinerPartMetal::Rgb, 3, 4);
    EXPECT_EQ(text, "(float4(1.0) - float4(1.0)).aaa");
    EXPECT_TRUE(console.Contains("Error: Unsupported combiner source 4\n")) << console.Text();
}

TEST(FixedFunctionSourceMetal, OnlySampledStagesGetCoordinatesAndAttributesCloseTheGap)
{
    const FixedFunctionState state =
        MakeState(0, {StageSpec{}, StageSpec{kConstantTimesPrevious, kReplacePrevious}, StageSpec{}});
    EXPECT_TRUE(IsTextureStageSampled(state, 0));
    EXPECT_FALSE(IsTextureStageSampled(state, 1));
    EXPECT_TRUE(IsTextureStageSampled(state, 2));
    EXPECT_FALSE(IsTextureStageSampled(state, 3)) << "beyond the stage count";
    const std::string vertex = GenerateFixedFunctionMetalVertexSource(state);
    EXPECT_NE(vertex.find("\tfloat4 color [[attribute(1)]];\n\tfloat3 texcoord0 [[attribute(2)]];\n"
                          "\tfloat3 texcoord2 [[attribute(3)]];\n"),
              std::string::npos)
        << vertex;
    EXPECT_EQ(vertex.find("texcoord1"), std::string::npos);
    const std::string fragment = GenerateFixedFunctionMetalFragmentSource(state);
    EXPECT_NE(fragment.find("texture2d<float> tex1 [[texture(1)]], sampler smp1 [[sampler(1)]]"), std::string::npos)
        << "every stage declares its texture";
    EXPECT_EQ(fragment.find("tex1.sample"), std::string::npos);

    // An unknown operation reads nothing, not even a named texture.
    const FixedFunctionState unknown = MakeState(0, {StageSpec{ThreeSource(2, 1, 1, 1), ThreeSource(2, 1, 1, 1)}});
    EXPECT_FALSE(IsTextureStageSampled(unknown, 0));
}

TEST(FixedFunctionSourceMetal, TheParameterTablesDescribeTheUniformStructs)
{
    GpuProgramParamTable vertex, fragment;
    BuildFixedFunctionMetalParamTables(vertex, fragment);
    ASSERT_EQ(vertex.GetConstantBuffers().size(), 1u);
    ASSERT_EQ(fragment.GetConstantBuffers().size(), 1u);
    EXPECT_EQ(vertex.GetConstantBuffers().front().size, 1424);
    EXPECT_EQ(fragment.GetConstantBuffers().front().size, 144);
    EXPECT_EQ(vertex.GetConstantBuffers().front().params.size(), 41u) << "the matrices are built-in slots";

    const BuiltinParamIndices& matrices = vertex.GetBuiltinParams();
    const struct
    {
        int index;
        int offset;
    } matrixCases[] = {{0, 0}, {1, 64}, {5, 128}, {14, 192}, {6, 256}, {13, 704}};
    for (const auto& row : matrixCases)
        EXPECT_EQ(matrices.entries[row.index].gpuIndex, row.offset) << BuiltinObjectMatrixParamName(row.index);

    const struct
    {
        const GpuProgramParamTable* table;
        int vector;
        int offset;
    } vectorCases[] = {
        {&vertex, kShaderVecFogColor, 768},
        {&vertex, kShaderVecFFColor, 816},
        {&vertex, kShaderVecFrontMaterialEmission, 896},
        {&vertex, kShaderVecLightColor0, 912},
        {&vertex, kShaderVecLightAtten0 + 7, 1408},
        {&fragment, kShaderVecTextureEnvColor0, 0},
        {&fragment, kShaderVecTextureEnvColor0 + 7, 112},
        {&fragment, kShaderVecAlphaTestReference, 128},
    };
    for (const auto& row : vectorCases)
    {
        int buffer = -1;
        const GpuProgramValueParam* param =
            row.table->FindValueParam(FastPropertyName::FromString(BuiltinVectorParamName(row.vector)), &buffer);
        ASSERT_NE(param, nullptr) << BuiltinVectorParamName(row.vector);
        EXPECT_EQ(param->location, row.offset) << BuiltinVectorParamName(row.vector);
        EXPECT_EQ(buffer, 0);
    }
}
} // namespace FixedFunctionSourceMetalTests
