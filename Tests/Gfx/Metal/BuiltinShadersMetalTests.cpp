#include "Kits/Metal/MetalTexture.h"
#include "Runtime/Gfx/BuiltinShaderParamValues.h"
#include "Runtime/Gfx/GpuProgramParamTable.h"
#include "Runtime/Shaders/Assets/ApplyShaderPass.h"
#include "Runtime/Shaders/Assets/BuiltinShaderTexts.h"
#include "Runtime/Shaders/BuiltinShaderParamNames.h"
#include "Runtime/Shaders/FastPropertyName.h"
#include "Runtime/Shaders/ShaderKeywords.h"
#include "Runtime/Shaders/ShaderPassGlobals.h"
#include "Runtime/Shaders/ShaderPropertySheet.h"
#include "Runtime/Textures/Image/TextureFormat.h"
#include "Runtime/Shaders/Assets/Shader.h"
#include "Tests/Gfx/Metal/MetalDeviceFixture.h"
#include "Tests/Support/ConsoleCapture.h"
#include "Tools/Fixtures/MadeObjects.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

namespace
{
using BuiltinShadersMetalTest = MetalDeviceTest;

// The Metal texts of the engine's and the build's named shaders: each pass gets a vertex and a
// fragment program on the Metal device, and the GLSL texts are left to the OpenGL ES devices.
TEST_F(BuiltinShadersMetalTest, EveryBuiltinAndNamedShaderCompilesItsMetalPrograms)
{
    // The player's registration of the Metal device installs its program factory.
    RegisterGfxDeviceMetal();
    MadeObjects objects;
    std::vector<BuiltinShaderText> all = GetBuiltinShaderTexts();
    all.insert(all.end(), GetNamedShaderTexts().begin(), GetNamedShaderTexts().end());
    for (const BuiltinShaderText& builtin : all)
    {
        SCOPED_TRACE(builtin.fileName);
        Shader* shader = objects.Make<Shader>();
        ConsoleCapture console;
        ASSERT_TRUE(shader->ParseText(builtin.text));
        ASSERT_TRUE(shader->PrepareForDevice(Device())) << console.Text();
        EXPECT_EQ(shader->GetActiveSubShaderIndex(), 0) << console.Text();
        SubShader& subShader = shader->GetSubShader(0);
        for (int pass = 0; pass < subShader.GetPassCount(); ++pass)
        {
            EXPECT_NE(subShader.GetPass(pass).GetProgramVariant(ShaderProgramStage::Vertex, 0), nullptr);
            EXPECT_NE(subShader.GetPass(pass).GetProgramVariant(ShaderProgramStage::Fragment, 0), nullptr);
            // Every variant's texts build and read their parameters when their keywords choose them.
            for (const ShaderProgramEntry& entry : subShader.GetPass(pass).GetDefinition().programs)
            {
                if (entry.text.rfind("metal_", 0) != 0)
                    continue;
                ShaderKeywordSet keywords;
                for (const std::string& keyword : entry.keywords)
                    keywords.Enable(FindOrAddShaderKeyword(keyword));
                EXPECT_NE(subShader.GetPass(pass).GetProgramVariant(entry.stage, keywords.GetMask()), nullptr)
                    << ShaderKeywordsToString(keywords);
            }
        }
        EXPECT_EQ(console.Text().find("failed"), std::string::npos) << console.Text();
        EXPECT_EQ(console.Text().find("Metal:"), std::string::npos) << console.Text();
        shader->ReleaseDeviceObjects();
    }
}

// "Diffuse"'s additive pass for a spot light on Metal, as the forward loop sets it up: the
// light's colour, position and matrix from the device's built-in values land in the fragment
// program's slice where its text declares them, and the cookie and the albedo are bound at the
// indices its arguments name.
TEST_F(BuiltinShadersMetalTest, DiffusesSpotLightPassReadsTheLoopsValuesOnMetal)
{
    RegisterGfxDeviceMetal();
    MadeObjects objects;
    const std::vector<BuiltinShaderText>& named = GetNamedShaderTexts();
    const auto diffuse = std::find_if(named.begin(), named.end(),
                                      [](const BuiltinShaderText& text) { return std::string(text.fileName) == "Diffuse"; });
    ASSERT_NE(diffuse, named.end());
    Shader* shader = objects.Make<Shader>();
    ASSERT_TRUE(shader->ParseText(diffuse->text));
    ASSERT_TRUE(shader->PrepareForDevice(Device()));
    ShaderPass* additive = nullptr;
    SubShader& subShader = shader->GetSubShader(0);
    for (int pass = 0; pass < subShader.GetPassCount(); ++pass)
        if (subShader.GetPass(pass).GetLightMode() == ShaderLightMode::ForwardAdd)
            additive = &subShader.GetPass(pass);
    ASSERT_NE(additive, nullptr);

    BuiltinShaderParamValues& builtins = Device().GetBuiltinParamValues();
    const auto setVector = [&](const char* name, float x, float y, float z, float w) {
        int index = -1;
        ASSERT_TRUE(FindBuiltinVectorParam(name, index)) << name;
        const float value[4] = {x, y, z, w};
        std::memcpy(builtins.vectors[index], value, sizeof(value));
    };
    setVector("_LightColor0", 1.5f, 1.25f, 0.5f, 1.0f);
    setVector("_WorldSpaceLightPos0", 1.0f, 3.0f, -0.5f, 1.0f);
    int lightMatrix = -1;
    ASSERT_TRUE(FindBuiltinMatrixParam("_LightMatrix0", lightMatrix));
    for (int i = 0; i < 16; ++i)
        builtins.matrices[lightMatrix][i] = static_cast<float>(i + 1);
    for (const auto& [id, label] : {std::pair<TextureID, const char*>{21, "Albedo"}, {22, "Cookie"}})
    {
        const uint8_t texel[4] = {255, 255, 255, 255};
        Device().UploadTexture2D(id, TextureDimension::Tex2D, texel, 4, 1, 1, kTexFormatRGBA32, 1, 0, 0, 0);
        Device().SetTextureName(id, label);
    }
    ShaderPropertySheet properties;
    properties.SetVectorComponents(FastPropertyName::FromString("_Color"), 1.0f, 1.0f, 1.0f, 1.0f);
    properties.SetTexture(FastPropertyName::FromString("_MainTex"), 21, TextureDimension::Tex2D);
    GetGlobalShaderProperties().SetTexture(FastPropertyName::FromString("_LightTexture0"), 22, TextureDimension::Tex2D);

    ShaderKeywordSet keywords;
    keywords.Enable(FindOrAddShaderKeyword("SPOT"));
    CompiledShaderProgram* fragment = additive->GetProgramVariant(ShaderProgramStage::Fragment, keywords.GetMask());
    ASSERT_NE(fragment, nullptr);
    BeginShellFrame();
    ASSERT_NE(ApplyShaderPass(*additive, &properties, keywords.GetMask(), *shader), nullptr);
    const uint8_t* slice = Device().GetConstantBuffer().StageData(2);
    ASSERT_NE(slice, nullptr);
    const auto offsetOf = [&](const char* name) {
        int buffer = -1;
        const GpuProgramValueParam* param = fragment->paramTables[0]->FindValueParam(FastPropertyName::FromString(name), &buffer);
        return param != nullptr && buffer == 0 ? param->location : -1;
    };
    float color[4] = {}, position[4] = {}, matrix[16] = {};
    ASSERT_GE(offsetOf("_LightColor0"), 0);
    ASSERT_GE(offsetOf("_WorldSpaceLightPos0"), 0);
    ASSERT_GE(offsetOf("_LightMatrix0"), 0);
    std::memcpy(color, slice + offsetOf("_LightColor0"), 16);
    std::memcpy(position, slice + offsetOf("_WorldSpaceLightPos0"), 16);
    std::memcpy(matrix, slice + offsetOf("_LightMatrix0"), 64);
    EXPECT_EQ(color[1], 1.25f);
    EXPECT_EQ(position[2], -0.5f);
    EXPECT_EQ(matrix[5], 6.0f);
    std::vector<std::string> bound;
    for (const MTLCommandRecord& record : OfKind(CurrentRecords(), MTLCommandKind::SetFragmentTexture))
        bound.push_back(std::to_string(record.index) + " " + (record.object != nullptr ? record.object->label() : ""));
    EXPECT_NE(std::find(bound.begin(), bound.end(), "0 Albedo"), bound.end());
    EXPECT_NE(std::find(bound.begin(), bound.end(), "1 Cookie"), bound.end());
    EndShellFrame();
    GetGlobalShaderProperties().Clear();
    shader->ReleaseDeviceObjects();
}
} // namespace
