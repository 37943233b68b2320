// Fog patching of translated Metal programs: what is inserted where, and texts left unpatched.
#include "Runtime/Gfx/Metal/FogPatchMetal.h"
#include "Tests/Gfx/Metal/MetalProgramTexts.h"

#include <gtest/gtest.h>

#include <string>

namespace FogPatchMetalTests
{
using namespace MetalProgramTexts;

size_t Count(const std::string& text, const std::string& part)
{
    size_t count = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++count;
    return count;
}

// The text with every occurrence of the inserted parts taken out again.
std::string Without(std::string text, const std::vector<std::string>& parts)
{
    for (const std::string& part : parts)
        for (size_t at = text.find(part); at != std::string::npos; at = text.find(part))
            text.erase(at, part.size());
    return text;
}

const std::string kVertexStruct = "struct metalFogStruct { float4 fogParams; };\n";
const std::string kFragmentStruct = "struct metalFogStruct { half4 fogColor; };\n";
const std::string kFogVar = "  half fogVar;\n";

TEST(MetalFogPatch, VertexProgramsGetTheFogFactorOfTheirModeBeforeTheFirstReturn)
{
    const struct
    {
        int mode;
        std::string factor;
    } rows[] = {
        {1, "  _mtl_o.fogVar = saturate (_mtl_fog.fogParams.z * _mtl_o.gl_Position.z + _mtl_fog.fogParams.w);\n"},
        {2, "  float _patchFog = _mtl_fog.fogParams.y * _mtl_o.gl_Position.z;\n"
            "  _mtl_o.fogVar = saturate (exp2(-_patchFog));\n"},
        {3, "  float _patchFog = _mtl_fog.fogParams.x * _mtl_o.gl_Position.z;\n"
            "  _patchFog = _patchFog * _patchFog;\n"
            "  _mtl_o.fogVar = saturate (exp2(-_patchFog));\n"},
        {0, ""},
        {7, ""},
    };
    // Two returns: only the first gets the factor.
    std::string original = kVertex;
    original.insert(original.find("  xlatMtlShaderOutput _mtl_o;"), "  if (false) { xlatMtlShaderOutput _mtl_o; return _mtl_o; }\n");
    for (const auto& row : rows)
    {
        std::string text = original;
        ASSERT_TRUE(PatchVertexShaderFog(text, row.mode)) << row.mode;
        const std::string argument = "constant metalFogStruct& _mtl_fog [[buffer(6)]], ";
        EXPECT_NE(text.find(kVertexStruct + "vertex xlatMtlShaderOutput"), std::string::npos);
        EXPECT_NE(text.find(argument + "constant xlatMtlShaderUniform& _mtl_u [[buffer(0)]]"), std::string::npos);
        EXPECT_NE(text.find("  half4 xlv_COLOR;\n" + kFogVar + "};"), std::string::npos) << "last output member";
        if (!row.factor.empty())
        {
            EXPECT_NE(text.find(row.factor + "return _mtl_o; }"), std::string::npos) << row.mode;
            EXPECT_EQ(Count(text, row.factor), 1u) << row.mode;
        }
        EXPECT_EQ(Without(text, {kVertexStruct, argument, kFogVar, row.factor.empty() ? "@" : row.factor}), original)
            << "nothing else changes, mode " << row.mode;
    }
}

TEST(MetalFogPatch, FragmentProgramsGetOnePatchForEveryMode)
{
    std::string text = kFragment;
    ASSERT_TRUE(PatchFragmentShaderFog(text));
    const std::string argument = "constant metalFogStruct& _mtl_fog [[buffer(1)]], ";
    const std::string mix =
        "  _mtl_o._glesFragData_0.rgb = mix (_mtl_fog.fogColor.rgb, _mtl_o._glesFragData_0.rgb, _mtl_i.fogVar);\n";
    EXPECT_NE(text.find(kFragmentStruct + "fragment xlatMtlShaderOutput"), std::string::npos);
    EXPECT_NE(text.find(argument + "constant xlatMtlShaderUniform& _mtl_u"), std::string::npos);
    EXPECT_NE(text.find("struct xlatMtlShaderInput {\n  half4 xlv_COLOR;\n" + kFogVar + "};"), std::string::npos);
    EXPECT_NE(text.find("  " + mix + "return _mtl_o;"), std::string::npos) << "right before the landmark";
    EXPECT_EQ(Without(text, {kFragmentStruct, argument, kFogVar, mix}), kFragment);
}

TEST(MetalFogPatch, AMissingLandmarkFailsThePatch)
{
    const struct
    {
        const char* name;
        const char* landmark;
        bool vertex;
    } rows[] = {
        {"vertex function", "vertex xlatMtlShaderOutput", true},
        {"uniform argument", "constant xlatMtlShaderUniform& _mtl_u [[buffer(0)]]", true},
        {"output struct", "struct xlatMtlShaderOutput {", true},
        {"position output", "float4 gl_Position [[position]]", true},
        {"vertex return", "return _mtl_o;", true},
        {"fragment function", "fragment xlatMtlShaderOutput", false},
        {"input struct", "struct xlatMtlShaderInput {", false},
        {"colour output", "half4 _glesFragData_0 [[color(0)]]", false},
        {"fragment return", "return _mtl_o;", false},
    };
    for (const auto& row : rows)
    {
        std::string text = row.vertex ? kVertex : kFragment;
        const size_t at = text.find(row.landmark);
        ASSERT_NE(at, std::string::npos) << row.name;
        text.replace(at, 1, "#");
        EXPECT_FALSE(row.vertex ? PatchVertexShaderFog(text, 1) : PatchFragmentShaderFog(text)) << row.name;
    }
    std::string unterminated = "struct xlatMtlShaderOutput { float4 a;";
    EXPECT_FALSE(AddFogVarMember(unterminated, true));
}
} // namespace FogPatchMetalTests
