#include "Runtime/Shaders/Assets/BuiltinShaders.h"
#include "Runtime/Shaders/Assets/Material.h"
#include "Runtime/Shaders/Assets/Shader.h"
#include "Runtime/Shaders/Assets/Tinctura/TincturaParser.h"
#include "Runtime/Shaders/Assets/Tinctura/TincturaScanner.h"
#include "Runtime/Shaders/FastPropertyName.h"
#include "Runtime/Shaders/ShaderTags.h"
#include "Tests/Support/ConsoleCapture.h"
#include "Tools/Fixtures/MadeObjects.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
ShaderDefinition Parse(const std::string& text)
{
    ShaderDefinition shader;
    Tinctura::ParseError error;
    EXPECT_TRUE(Tinctura::ParseShaderText(text, shader, error)) << error.message << " at line " << error.line;
    return shader;
}

int32_t ID(const char* name)
{
    return FastPropertyName::FromString(name);
}

TEST(TincturaCombiner, ExpressionsPackIntoTheDevicesCombinerWords)
{
    struct Case
    {
        const char* expression;
        uint32_t color;
        uint32_t alpha;
    };
    const Case cases[] = {
        {"texture * primary", 0x01010103, 0x01010103},
        {"texture * primary Double", 0x02010103, 0x02010103},
        {"Texture * Primary quad", 0x04010103, 0x04010103},
        {"texture * primary, texture", 0x01010103, 0x01010000},
        {"previous + texture", 0x01000201, 0x01000201},
        {"texture +- primary", 0x01010303, 0x01010303},
        {"texture - constant", 0x01010402, 0x01010402},
        {"texture dot3 primary", 0x01010603, 0x01010603},
        {"one - texture alpha", 0x010D0000, 0x010D0000},
        {"texture alpha * one - primary", 0x0105010B, 0x0105010B},
        // Three arguments: bit 15, the third source in bits 8-9, alpha operands only.
        {"texture lerp(constant) previous", 0x01018200, 0x01018200},
        {"texture lerp(one - texture) primary", 0x01018903, 0x01018903},
        {"texture * constant + previous", 0x0101A200, 0x0101A200},
        {"texture * constant - previous", 0x0101E200, 0x0101E200},
    };
    for (const Case& c : cases)
    {
        uint32_t color = 0, alpha = 0;
        std::string message;
        ASSERT_TRUE(Tinctura::ParseCombineExpression(c.expression, color, alpha, message)) << c.expression << ": "
                                                                                          << message;
        EXPECT_EQ(color, c.color) << c.expression;
        EXPECT_EQ(alpha, c.alpha) << c.expression;
    }
    for (const char* bad : {"texture *", "shiny * texture", "texture lerp constant previous", "texture * primary Triple"})
    {
        uint32_t color = 0, alpha = 0;
        std::string message;
        EXPECT_FALSE(Tinctura::ParseCombineExpression(bad, color, alpha, message)) << bad;
        EXPECT_FALSE(message.empty()) << bad;
    }
}

TEST(TincturaParser, TheGamesVertexColourShaderBindsPositionAndColour)
{
    const ShaderDefinition shader = Parse(
        "Shader \"Vertex Color Only\"{Subshader{BindChannels{Bind \"vertex\", vertex Bind \"color\", color}Pass{}}}");
    EXPECT_EQ(shader.name, "Vertex Color Only");
    ASSERT_EQ(shader.subShaders.size(), 1u);
    ASSERT_EQ(shader.subShaders[0].passes.size(), 1u);
    const ShaderPassStateDefinition& state = shader.subShaders[0].passes[0].state;
    const std::vector<std::pair<int32_t, int32_t>> expected = {{static_cast<int32_t>(ShaderChannel::Vertex), 1},
                                                              {static_cast<int32_t>(ShaderChannel::Color), 2}};
    EXPECT_EQ(state.channelBindings, expected) << "the subshader's bindings reach its pass";
    EXPECT_TRUE(shader.subShaders[0].passes[0].programs.empty());
    EXPECT_FALSE(state.hasConstantColor);
}

const char* const kStatesShader = R"TXT(// A shader with every kind of state
Shader "Test/States" {
    Properties {
        _Color ("Tint", Color) = (1, 0.5, 0.25, 1)
        _Offset ("Offset", Vector) = (1, 2, 3, 4)
        [PerRendererData] _MainTex ("Texture", 2D) = "white" {}
        _Cube ("Reflection", Cube) = "black" { TexGen CubeReflect }
        _Volume ("Volume", 3D) = "gray" {}
        _Cutoff ("Cutoff", Range(0, 1)) = 0.5
        _Shininess ("Shininess", Float) = 0.7
        _StencilComp ("Stencil comparison", Float) = 8
    }
    SubShader {
        Tags { "Queue" = "Transparent" "RenderType" = "Transparent" "IgnoreProjector" = "True" }
        LOD 200
        /* shared by the passes below */
        Cull Off ZWrite Off
        Blend SrcAlpha OneMinusSrcAlpha
        Pass {
            Name "BASE"
            Tags { "LightMode" = "forwardbase" }
            ZTest LEqual
            ColorMask RGB
            Offset -1, -2
            AlphaTest Greater [_Cutoff]
            Fog { Mode Off }
            Stencil {
                Ref 2
                ReadMask 15
                Comp [_StencilComp]
                Pass IncrWrap
                Fail Zero
                ZFail DecrWrap
            }
            Lighting On
            SeparateSpecular On
            ColorMaterial AmbientAndDiffuse
            Material { Diffuse [_Color] Ambient (0.1, 0.2, 0.3, 1) Shininess [_Shininess] }
            SetTexture [_MainTex] { constantColor [_Color] combine texture * constant Double, texture }
            SetTexture [_Cube] { combine previous + texture }
        }
        Pass {
            Tags { "LightMode" = "ShadowCaster" }
            Blend One One, Zero One
            ColorMask 0
            ZTest [kesto_GUIZTestMode]
        }
    }
    Dependency "AddPassShader" = "Hidden/Test/AddPass"
    Fallback "Diffuse"
})TXT";

TEST(TincturaParser, PropertiesStatesAndFixedFunctionStateAreRead)
{
    const ShaderDefinition shader = Parse(kStatesShader);
    ASSERT_EQ(shader.properties.size(), 8u);
    EXPECT_EQ(shader.properties[0].kind, ShaderPropertyKind::Color);
    EXPECT_FLOAT_EQ(shader.properties[0].defaultValue[2], 0.25f);
    EXPECT_EQ(shader.properties[1].kind, ShaderPropertyKind::Vector);
    EXPECT_EQ(shader.properties[2].defaultTexture, "white");
    EXPECT_EQ(shader.properties[2].dimension, TextureDimension::Tex2D);
    EXPECT_EQ(shader.properties[3].dimension, TextureDimension::Cube);
    EXPECT_EQ(shader.properties[4].dimension, TextureDimension::Tex3D);
    EXPECT_EQ(shader.properties[5].kind, ShaderPropertyKind::Range);
    EXPECT_FLOAT_EQ(shader.properties[5].defaultValue[0], 0.5f);
    EXPECT_EQ(shader.dependencies, (std::vector<std::pair<std::string, std::string>>{{"AddPassShader", "Hidden/Test/AddPass"}}));
    EXPECT_EQ(shader.fallback, "Diffuse");

    ASSERT_EQ(shader.subShaders.size(), 1u);
    const SubShaderDefinition& subShader = shader.subShaders[0];
    EXPECT_EQ(subShader.lod, 200);
    EXPECT_EQ(subShader.tags.size(), 3u);
    ASSERT_EQ(subShader.passes.size(), 2u);

    const ShaderPassDefinition& base = subShader.passes[0];
    EXPECT_EQ(base.name, "BASE");
    const ShaderPassStateDefinition& state = base.state;
    EXPECT_EQ(state.raster.cullMode, 0) << "inherited from the subshader";
    EXPECT_FALSE(state.depth.depthWrite) << "inherited from the subshader";
    EXPECT_EQ(state.blend.srcBlend, 5);
    EXPECT_EQ(state.blend.dstBlend, 10);
    EXPECT_EQ(state.blend.srcBlendAlpha, 5);
    EXPECT_EQ(state.depth.depthFunc, 4);
    EXPECT_EQ(state.blend.renderTargetWriteMask, 14u);
    EXPECT_FLOAT_EQ(state.raster.slopeScaledDepthBias, -1.0f);
    EXPECT_EQ(state.raster.depthBias, -2);
    EXPECT_EQ(state.blend.alphaTest, 5);
    EXPECT_EQ(state.alphaTestReference.nameID, ID("_Cutoff"));
    EXPECT_EQ(state.fogMode, 0);
    EXPECT_TRUE(state.hasStencil);
    EXPECT_EQ(state.stencilReference, 2);
    EXPECT_EQ(state.stencil.readMask, 15);
    EXPECT_EQ(state.stencil.stencilPassOpFront, 6);
    EXPECT_EQ(state.stencil.stencilFailOpBack, 1);
    EXPECT_EQ(state.stencil.stencilZFailOpFront, 7);
    ASSERT_EQ(state.propertyStates.size(), 1u);
    EXPECT_EQ(state.propertyStates[0].field, ShaderStateField::StencilComp);
    EXPECT_EQ(state.propertyStates[0].nameID, ID("_StencilComp"));
    EXPECT_TRUE(state.lighting);
    EXPECT_TRUE(state.separateSpecular);
    EXPECT_EQ(state.colorMaterial, 2);
    EXPECT_EQ(state.diffuse.wholeNameID, ID("_Color"));
    EXPECT_FLOAT_EQ(state.ambient.channels[2].value, 0.3f);
    EXPECT_EQ(state.shininess.nameID, ID("_Shininess"));
    ASSERT_EQ(state.textureStages.size(), 2u);
    EXPECT_EQ(state.textureStages[0].textureNameID, ID("_MainTex"));
    EXPECT_EQ(state.textureStages[0].colorVectorNameID, ID("_Color"));
    EXPECT_EQ(state.textureStages[0].colorCombiner, 0x02010102u);
    EXPECT_EQ(state.textureStages[0].alphaCombiner, 0x01010000u);
    EXPECT_EQ(state.textureStages[1].colorCombiner, 0x01000201u);

    const ShaderPassStateDefinition& caster = subShader.passes[1].state;
    EXPECT_EQ(caster.blend.srcBlend, 1);
    EXPECT_EQ(caster.blend.dstBlend, 1);
    EXPECT_EQ(caster.blend.srcBlendAlpha, 0);
    EXPECT_EQ(caster.blend.dstBlendAlpha, 1);
    EXPECT_EQ(caster.blend.renderTargetWriteMask, 0u);
    ASSERT_EQ(caster.propertyStates.size(), 1u);
    EXPECT_EQ(caster.propertyStates[0].field, ShaderStateField::ZTest);
    EXPECT_FALSE(caster.hasStencil) << "the first pass's stencil is its own";
}

TEST(TincturaParser, ProgramEntriesKeepTheirStageKeywordsAndText)
{
    const ShaderDefinition shader = Parse(R"TXT(Shader "Test/Programs" {
        SubShader { Pass {
            Program "vp" {
                SubProgram "gles" "!!GLES\nvoid main() {}\n"
                SubProgram "gles" Keywords { "FOG_ON" "SHADOWS" } "!!GLES\n// with \"fog\"\n"
                SubProgram "metal" "metal_vs\nvertex xlatMtlShaderOutput xlatMtlMain()"
            }
            Program "fp" { SubProgram "metal" Keywords { "FOG_ON" } "metal_fs\nfragment" }
        } }
    })TXT");
    const std::vector<ShaderProgramEntry>& programs = shader.subShaders[0].passes[0].programs;
    ASSERT_EQ(programs.size(), 4u);
    EXPECT_EQ(programs[0].text, "!!GLES\nvoid main() {}\n");
    EXPECT_EQ(programs[1].keywords, (std::vector<std::string>{"FOG_ON", "SHADOWS"}));
    EXPECT_EQ(programs[1].text, "!!GLES\n// with \"fog\"\n");
    EXPECT_EQ(programs[2].stage, ShaderProgramStage::Vertex);
    EXPECT_EQ(programs[3].stage, ShaderProgramStage::Fragment);
    EXPECT_EQ(programs[3].keywords, (std::vector<std::string>{"FOG_ON"}));
}

TEST(TincturaParser, BadTextIsAnErrorWithItsLine)
{
    struct Case
    {
        std::string text;
        int line;
        const char* message;
    };
    std::string manySubShaders = "Shader \"X\" {";
    for (size_t i = 0; i <= Tinctura::kMaxSubShaders; ++i)
        manySubShaders += " SubShader { Pass { } }";
    manySubShaders += " }";
    std::string manyStages = "Shader \"X\" { SubShader { Pass {";
    for (size_t i = 0; i <= Tinctura::kMaxTextureStages; ++i)
        manyStages += " SetTexture [_T] { combine texture }";
    manyStages += " } } }";
    const Case cases[] = {
        {"", 1, "expected 'Shader' but found the end of the text"},
        {"Shader \"X\" {\n SubShader {\n Pass {\n Cull Sideways } } }", 4, "unknown cull mode 'Sideways'"},
        {"Shader \"X\" {\n SubShader {\n Pass {\n", 4, "the text ends inside the Pass"},
        {"Shader \"X\" {\n Properties {\n _M (\"m\", Matrix) = 0 }\n SubShader { Pass { } } }", 3,
         "unknown property kind 'Matrix'"},
        {"Shader \"X\" {\n Properties {\n _T (\"t\", 2D) = \"purple\" {} }\n SubShader { Pass { } } }", 3,
         "unknown default texture \"purple\""},
        {"Shader \"X\" { SubShader { Pass {\n Stencil { Ref 300 } } } }", 2, "the stencil value 300 is out of range (0 to 255)"},
        {"Shader \"X\" { SubShader { Pass {\n Stencil { Pass Explode } } } }", 2, "unknown stencil operation 'Explode'"},
        {"Shader \"X\" { SubShader { Pass {\n Stencil { Comp 9 } } } }", 2, "the stencil comparison 9 is out of range"},
        {"Shader \"X\" { SubShader { Pass { Shimmer On } } }", 1, "unknown 'Shimmer' in the Pass"},
        {"Shader \"X\" { SubShader { Pass { Name \"open\n } } }", 1, "unterminated string"},
        {"Shader \"X\" {\n /* open", 2, "unterminated comment"},
        {"Shader \"X\" { SubShader { Pass { } } } }", 1, "unexpected '}' after the shader"},
        {"Shader \"X\" { Properties { } }", 1, "the shader has no SubShader"},
        {"Shader \"X\" { SubShader { Pass { Program \"gp\" { } } } }", 1, "unknown program stage \"gp\""},
        {"Shader \"X\" { SubShader { Pass { Color (1, 1, 1e99, 1) } } }", 1, "the number 1e99 is out of range"},
        {"Shader \"X\" { SubShader { Pass { BindChannels { Bind \"elbow\", vertex } } } }", 1,
         "unknown channel binding \"elbow\", vertex"},
        {"Shader \"X\" \x01", 1, "unexpected byte 1"},
        {manySubShaders, 1, "more than 32 subshaders"},
        {manyStages, 1, "more than 8 texture stages"},
        {std::string(Tinctura::kMaxTextLength + 1, ' '), 1, "the text is longer than 4194304 bytes"},
    };
    for (const Case& c : cases)
    {
        ShaderDefinition shader;
        Tinctura::ParseError error;
        EXPECT_FALSE(Tinctura::ParseShaderText(c.text, shader, error)) << c.message;
        EXPECT_EQ(error.message, c.message);
        EXPECT_EQ(error.line, c.line) << c.message;
    }
}

TEST(TincturaParser, DeeplyNestedTextStopsWithAnError)
{
    std::string text = "Shader \"X\" { Properties { _T (\"t\", 2D) = \"white\" ";
    text += std::string(100000, '{');
    ShaderDefinition shader;
    Tinctura::ParseError error;
    EXPECT_FALSE(Tinctura::ParseShaderText(text, shader, error));
    EXPECT_FALSE(error.message.empty());
}

class TincturaShaderTest : public testing::Test
{
protected:
    MadeObjects objects;
};

TEST_F(TincturaShaderTest, AShaderFromTextBuildsTagsLightModesAndPaths)
{
    Shader* shader = objects.Make<Shader>();
    ASSERT_TRUE(shader->ParseText(R"TXT(Shader "Test/Paths" {
        SubShader {
            Tags { "Queue" = "Geometry+10" "IgnoreProjector" = "true" }
            Pass { Tags { "LightMode" = "Vertex" } }
            Pass { Tags { "LIGHTMODE" = "vertexlmrgbm" "RequireOptions" = "SoftVegetation" } }
        }
        SubShader {
            Tags { "RenderType" = "Opaque" }
            Pass { Tags { "LightMode" = "ForwardBase" } }
            Pass { Tags { "LightMode" = "ForwardAdd" } }
            Pass { Tags { "LightMode" = "ShadowCaster" } }
        }
    })TXT"));
    EXPECT_EQ(shader->GetName(), "Test/Paths");
    ASSERT_EQ(shader->GetSubShaderCount(), 2);
    EXPECT_EQ(shader->GetQueue(), 2010);
    EXPECT_TRUE(shader->GetIgnoreProjector());
    EXPECT_EQ(shader->GetSubShader(0).GetPass(0).GetLightMode(), ShaderLightMode::Vertex);
    EXPECT_EQ(shader->GetSubShader(0).GetPass(1).GetLightMode(), ShaderLightMode::VertexLMRGBM);
    EXPECT_EQ(shader->GetSubShader(0).GetPass(1).GetRequiredOptions(), 1u);
    EXPECT_TRUE(shader->GetSubShader(1).hasForwardAddPass);
    EXPECT_EQ(shader->GetShadowCasterPass(1), &shader->GetSubShader(1).GetPass(2));
    EXPECT_EQ(shader->GetSubShaderForRenderPath(ShaderRenderPath::VertexLit), 0);
    EXPECT_EQ(shader->GetSubShaderForRenderPath(ShaderRenderPath::VertexLitLightmaps), 0);
    EXPECT_EQ(shader->GetSubShaderForRenderPath(ShaderRenderPath::Forward), 1);
    EXPECT_EQ(shader->GetSubShaderForRenderPath(ShaderRenderPath::Deferred), -1);
    EXPECT_EQ(shader->GetTagValue(FindOrAddShaderTag("RenderType"), true), -1);
    EXPECT_EQ(GetShaderTagName(shader->GetTagValue(FindOrAddShaderTag("RenderType"), false)), "Opaque");
}

TEST_F(TincturaShaderTest, MalformedTextIsLoggedWithNameAndLineAndDrawsWithTheErrorShader)
{
    CreateBuiltinErrorShader();
    Shader* shader = objects.Make<Shader>();
    ConsoleCapture console;
    EXPECT_FALSE(shader->ParseText("Shader \"Test/Broken\" {\n SubShader {\n Pass { Cull Sideways } } }"));
    EXPECT_NE(console.Text().find("Shader error in 'Test/Broken': unknown cull mode 'Sideways' at line 3"),
              std::string::npos)
        << console.Text();
    EXPECT_FALSE(shader->IsSupported());
    ASSERT_EQ(shader->GetErrors().size(), 1u);
    EXPECT_EQ(shader->GetErrors().begin()->line, 3);
    EXPECT_EQ(&shader->GetShaderForDrawing(), GetBuiltinErrorShader());

    // Good text later gives the shader its own passes back.
    EXPECT_TRUE(shader->ParseText("Shader \"Test/Broken\" { SubShader { Pass { } } }"));
    EXPECT_TRUE(shader->IsSupported());
    EXPECT_TRUE(shader->GetErrors().empty());
}
TEST_F(TincturaShaderTest, TagsTheCasterAndDependenciesAreFoundAlongTheFallbacks)
{
    Shader* base = objects.Make<Shader>();
    ASSERT_TRUE(base->ParseText(R"TXT(Shader "Test/Fallback Base" {
        SubShader { Tags { "RenderType" = "FromFallback" } Pass { } Pass { Tags { "LightMode" = "ShadowCaster" } } }
        Fallback "Test/Fallback Base" })TXT")) << "a fallback naming itself is no loop";
    Shader* middle = objects.Make<Shader>();
    ASSERT_TRUE(middle->ParseText("Shader \"Test/Fallback Middle\" { SubShader { Pass { } } Fallback \"Test/Fallback Base\" }"));
    Shader* shader = objects.Make<Shader>();
    ASSERT_TRUE(shader->ParseText(R"TXT(Shader "Test/Fallback Top" {
        SubShader { Tags { "Queue" = "Overlay" } Pass { } }
        Dependency "AddPassShader" = "Test/Fallback Middle"
        Dependency "BaseMapShader" = "Test/Nowhere"
        Fallback "Test/Fallback Middle" })TXT"));
    Material* material = objects.Make<Material>();
    material->SetShader(shader);

    EXPECT_EQ(material->GetTag("RenderType", true, "none"), "FromFallback");
    EXPECT_EQ(material->GetTag("RenderType", false, "none"), "none");
    EXPECT_EQ(material->GetTag("Queue", false, "none"), "Overlay");
    EXPECT_EQ(shader->GetShadowCasterPass(0), &base->GetSubShader(0).GetPass(1));
    EXPECT_EQ(shader->GetDependency("AddPassShader"), middle);
    EXPECT_EQ(shader->GetDependency("BaseMapShader"), nullptr);
    EXPECT_EQ(shader->GetDependency("BillboardShader"), nullptr);
}
} // namespace
