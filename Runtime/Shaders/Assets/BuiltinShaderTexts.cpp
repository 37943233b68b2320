#include "Runtime/Shaders/Assets/BuiltinShaderTexts.h"

#include "Runtime/Shaders/Assets/BuiltinLitPrograms.h"
#include "Runtime/Shaders/Assets/PortableProgram.h"

namespace
{
// What one program pass computes: the fragment's uniforms and colour, written once for GLSL ES
// (GLSL ES 3.00 is derived from it) and once for Metal. The vertex stage is shared: position by
// the model-view-projection matrix, the vertex colour and the first texture coordinate.
struct ProgramRecipe
{
    std::string glslUniforms;
    std::string glslColor; // reads xlv_COLOR and xlv_TEXCOORD0; texture2D() for samples
    std::string metalArguments;
    std::string metalUniforms;
    std::string metalColor; // reads _mtl_i.xlv_COLOR, _mtl_i.xlv_TEXCOORD0 and _mtl_u
};

std::string ReplaceAll(std::string text, const std::string& from, const std::string& to)
{
    for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
    return text;
}

std::string GlslProgram(const ProgramRecipe& recipe, bool gles3)
{
    const std::string attribute = gles3 ? "in " : "attribute ";
    const std::string vertexOut = gles3 ? "out " : "varying ";
    const std::string fragmentIn = gles3 ? "in " : "varying ";
    std::string text = gles3 ? "!!GLES3\n#version 300 es\n" : "!!GLES\n";
    text += "#ifdef VERTEX\n";
    text += attribute + "highp vec4 _glesVertex;\n";
    text += attribute + "lowp vec4 _glesColor;\n";
    text += attribute + "mediump vec4 _glesMultiTexCoord0;\n";
    text += "uniform highp mat4 glstate_matrix_mvp;\n";
    text += vertexOut + "lowp vec4 xlv_COLOR;\n";
    text += vertexOut + "mediump vec2 xlv_TEXCOORD0;\n";
    text += "void main() {\n"
            "    gl_Position = glstate_matrix_mvp * _glesVertex;\n"
            "    xlv_COLOR = _glesColor;\n"
            "    xlv_TEXCOORD0 = _glesMultiTexCoord0.xy;\n"
            "}\n"
            "#endif\n";
    text += "#ifdef FRAGMENT\n";
    if (gles3)
        text += "out mediump vec4 _glesFragData_0;\n";
    text += recipe.glslUniforms;
    text += fragmentIn + "lowp vec4 xlv_COLOR;\n";
    text += fragmentIn + "mediump vec2 xlv_TEXCOORD0;\n";
    const std::string color = gles3 ? ReplaceAll(recipe.glslColor, "texture2D(", "texture(") : recipe.glslColor;
    text += "void main() {\n    " + std::string(gles3 ? "_glesFragData_0" : "gl_FragColor") + " = " + color + ";\n}\n";
    text += "#endif\n";
    return text;
}

std::string MetalVertexProgram()
{
    return "metal_vs\n"
           "#include <metal_stdlib>\n"
           "using namespace metal;\n"
           "struct xlatMtlShaderInput {\n"
           "  float4 _glesVertex [[attribute(0)]];\n"
           "  float4 _glesColor [[attribute(1)]];\n"
           "  float4 _glesMultiTexCoord0 [[attribute(2)]];\n"
           "};\n"
           "struct xlatMtlShaderOutput {\n"
           "  float4 gl_Position [[position]];\n"
           "  half4 xlv_COLOR;\n"
           "  float2 xlv_TEXCOORD0;\n"
           "};\n"
           "struct xlatMtlShaderUniform {\n"
           "  float4x4 glstate_matrix_mvp;\n"
           "};\n"
           "vertex xlatMtlShaderOutput xlatMtlMain (xlatMtlShaderInput _mtl_i [[stage_in]], "
           "constant xlatMtlShaderUniform& _mtl_u [[buffer(0)]])\n"
           "{\n"
           "  xlatMtlShaderOutput _mtl_o;\n"
           "  _mtl_o.gl_Position = (_mtl_u.glstate_matrix_mvp * _mtl_i._glesVertex);\n"
           "  _mtl_o.xlv_COLOR = half4(_mtl_i._glesColor);\n"
           "  _mtl_o.xlv_TEXCOORD0 = _mtl_i._glesMultiTexCoord0.xy;\n"
           "  return _mtl_o;\n"
           "}\n";
}

std::string MetalFragmentProgram(const ProgramRecipe& recipe)
{
    return "metal_fs\n"
           "#include <metal_stdlib>\n"
           "using namespace metal;\n"
           "struct xlatMtlShaderInput {\n"
           "  half4 xlv_COLOR;\n"
           "  float2 xlv_TEXCOORD0;\n"
           "};\n"
           "struct xlatMtlShaderOutput {\n"
           "  half4 _glesFragData_0 [[color(0)]];\n"
           "};\n"
           "struct xlatMtlShaderUniform {\n" +
           recipe.metalUniforms +
           "  float4 _kestoUnused;\n"
           "};\n"
           "fragment xlatMtlShaderOutput xlatMtlMain (xlatMtlShaderInput _mtl_i [[stage_in]], "
           "constant xlatMtlShaderUniform& _mtl_u [[buffer(0)]]" +
           recipe.metalArguments +
           ")\n"
           "{\n"
           "  xlatMtlShaderOutput _mtl_o;\n"
           "  _mtl_o._glesFragData_0 = " +
           recipe.metalColor +
           ";\n"
           "  return _mtl_o;\n"
           "}\n";
}


std::string ProgramBlock(const ProgramRecipe& recipe)
{
    return "        Program \"vp\" {\n"
           "            SubProgram \"gles\" " +
           QuoteShaderString(GlslProgram(recipe, false)) +
           "\n"
           "            SubProgram \"gles3\" " +
           QuoteShaderString(GlslProgram(recipe, true)) +
           "\n"
           "            SubProgram \"metal\" " +
           QuoteShaderString(MetalVertexProgram()) +
           "\n"
           "        }\n"
           "        Program \"fp\" {\n"
           "            SubProgram \"metal\" " +
           QuoteShaderString(MetalFragmentProgram(recipe)) +
           "\n"
           "        }\n";
}

// Recipes.
const std::string kMainTexGlsl = "uniform sampler2D _MainTex;\n";
const std::string kMainTexMetal = ", texture2d<half> _MainTex [[texture(0)]], sampler _mtlsmp__MainTex [[sampler(0)]]";
const std::string kMainTexSample = "_MainTex.sample(_mtlsmp__MainTex, (float2)(_mtl_i.xlv_TEXCOORD0))";

ProgramRecipe ConstantColorRecipe(const char* glsl, const char* metal)
{
    return {"", glsl, "", "", metal};
}

ProgramRecipe VertexColorRecipe()
{
    return {"", "xlv_COLOR", "", "", "_mtl_i.xlv_COLOR"};
}

ProgramRecipe TextureRecipe()
{
    return {kMainTexGlsl, "texture2D(_MainTex, xlv_TEXCOORD0)", kMainTexMetal, "", kMainTexSample};
}

ProgramRecipe TextureTimesColorRecipe(const char* scale = nullptr)
{
    const std::string factor = scale != nullptr ? std::string(" * ") + scale : std::string();
    return {kMainTexGlsl, "texture2D(_MainTex, xlv_TEXCOORD0) * xlv_COLOR" + factor, kMainTexMetal, "",
            kMainTexSample + " * _mtl_i.xlv_COLOR" + (scale != nullptr ? std::string(" * half(") + scale + ")" : "")};
}

// The vertex colour times a texture the engine binds under its own name: weighted by the
// texture's alpha alone (a falloff that may carry no colour), or by its colour and alpha.
ProgramRecipe NamedTextureTimesColorRecipe(const std::string& name, bool alphaOnly)
{
    const std::string glslSample = "texture2D(" + name + ", xlv_TEXCOORD0)";
    const std::string metalSample = name + ".sample(_mtlsmp_" + name + ", (float2)(_mtl_i.xlv_TEXCOORD0))";
    const std::string glsl = alphaOnly ? "xlv_COLOR * " + glslSample + ".a"
                                       : "xlv_COLOR * " + glslSample + " * " + glslSample + ".a";
    const std::string metal = alphaOnly ? "_mtl_i.xlv_COLOR * " + metalSample + ".w"
                                        : "_mtl_i.xlv_COLOR * " + metalSample + " * " + metalSample + ".w";
    return {"uniform sampler2D " + name + ";\n", glsl,
            ", texture2d<half> " + name + " [[texture(0)]], sampler _mtlsmp_" + name + " [[sampler(0)]]", "", metal};
}

ProgramRecipe TintedTextureRecipe()
{
    return {kMainTexGlsl + "uniform lowp vec4 _Color;\n", "texture2D(_MainTex, xlv_TEXCOORD0) * xlv_COLOR * _Color",
            kMainTexMetal, "  half4 _Color;\n", kMainTexSample + " * _mtl_i.xlv_COLOR * _mtl_u._Color"};
}

ProgramRecipe TextRecipe()
{
    return {kMainTexGlsl + "uniform lowp vec4 _Color;\n",
            "vec4(xlv_COLOR.rgb * _Color.rgb, xlv_COLOR.a * _Color.a * texture2D(_MainTex, xlv_TEXCOORD0).a)",
            kMainTexMetal, "  half4 _Color;\n",
            "half4(_mtl_i.xlv_COLOR.xyz * _mtl_u._Color.xyz, _mtl_i.xlv_COLOR.w * _mtl_u._Color.w * " + kMainTexSample +
                ".w)"};
}

ProgramRecipe ClippedRecipe(bool text)
{
    const std::string clipGlsl = "uniform sampler2D _GUIClipTexture;\n";
    const std::string clipMetal = ", texture2d<half> _GUIClipTexture [[texture(1)]], sampler _mtlsmp__GUIClipTexture [[sampler(1)]]";
    const std::string clipSample = "_GUIClipTexture.sample(_mtlsmp__GUIClipTexture, (float2)(_mtl_i.xlv_TEXCOORD0)).w";
    if (text)
        return {kMainTexGlsl + clipGlsl,
                "vec4(xlv_COLOR.rgb, xlv_COLOR.a * texture2D(_MainTex, xlv_TEXCOORD0).a * "
                "texture2D(_GUIClipTexture, xlv_TEXCOORD0).a)",
                kMainTexMetal + clipMetal, "",
                "half4(_mtl_i.xlv_COLOR.xyz, _mtl_i.xlv_COLOR.w * " + kMainTexSample + ".w * " + clipSample + ")"};
    return {kMainTexGlsl + clipGlsl,
            "texture2D(_MainTex, xlv_TEXCOORD0) * xlv_COLOR * texture2D(_GUIClipTexture, xlv_TEXCOORD0).a",
            kMainTexMetal + clipMetal, "", kMainTexSample + " * _mtl_i.xlv_COLOR * " + clipSample};
}

// Depth in [0, 1) spread over four bytes.
ProgramRecipe EncodedDepthRecipe()
{
    return {"",
            "fract(vec4(1.0, 255.0, 65025.0, 16581375.0) * gl_FragCoord.z) - "
            "fract(vec4(255.0, 65025.0, 16581375.0, 16581375.0) * gl_FragCoord.z) / 255.0",
            "", "", "half4(0.0)"};
}

// Render state lines shared by screen-space passes.
const char* const kScreenPassState = "        ZTest Always Cull Off ZWrite Off\n        Fog { Mode Off }\n";

std::string SimpleShader(const std::string& name, const std::string& properties, const std::string& subShaderHead,
                         const std::string& passState, const ProgramRecipe& recipe, const std::string& tail = "")
{
    return "Shader " + QuoteShaderString(name) + " {\n" + (properties.empty() ? "" : "    Properties {\n" + properties + "    }\n") +
           "    SubShader {\n" + subShaderHead + "        Pass {\n" + passState + ProgramBlock(recipe) +
           "        }\n    }\n" + tail + "}\n";
}

std::string ErrorShaderText()
{
    // A fixed-function subshader after the programs, so that it draws on any device.
    return SimpleShader("Hidden/Internal-ErrorShader", "", "", "        Cull Off\n        Fog { Mode Off }\n",
                        ConstantColorRecipe("vec4(1.0, 0.0, 1.0, 1.0)", "half4(1.0, 0.0, 1.0, 1.0)"),
                        "    SubShader {\n        Pass { Cull Off Fog { Mode Off } Color (1, 0, 1, 1) }\n    }\n");
}

// Pass i writes the buffers of clear flags i: colour (1), depth (2), stencil (4).
std::string ClearShaderText()
{
    std::string programs, fixedFunction;
    for (int flags = 0; flags < 8; ++flags)
    {
        std::string state = std::string("        ColorMask ") + ((flags & 1) != 0 ? "RGBA" : "0") +
                            "\n        ZWrite " + ((flags & 2) != 0 ? "On" : "Off") +
                            "\n        ZTest Always\n        Cull Off\n        Fog { Mode Off }\n";
        if ((flags & 4) != 0)
            state += "        Stencil { Ref 0 Comp Always Pass Replace }\n";
        programs += "        Pass {\n" + state + ProgramBlock(VertexColorRecipe()) + "        }\n";
        fixedFunction += "        Pass {\n" + state + "        }\n";
    }
    return "Shader \"Hidden/Internal-Clear\" {\n    SubShader {\n" + programs + "    }\n    SubShader {\n" +
           fixedFunction + "    }\n}\n";
}

const char* const kMainTexProperty = "        _MainTex (\"Base (RGB)\", 2D) = \"white\" {}\n";

std::string PrePassLightingText();
std::string PrePassCollectShadowsText();
std::string CombineDepthNormalsText();
std::string ShadowBlurText(const char* name);

std::vector<BuiltinShaderText> MakeTexts()
{
    std::vector<BuiltinShaderText> texts;
    texts.push_back({"Internal-ErrorShader.shader", ErrorShaderText()});
    texts.push_back({"Shadow-ScreenBlur.shader", ShadowBlurText("Hidden/Shadow-ScreenBlur")});
    texts.push_back({"Camera-DepthTexture.shader",
                     SimpleShader("Hidden/Camera-DepthTexture", "", "        Tags { \"RenderType\" = \"Opaque\" }\n",
                                  "        Fog { Mode Off }\n", EncodedDepthRecipe(),
                                  "    Fallback Off\n")});
    texts.push_back({"Camera-DepthNormalTexture.shader",
                     SimpleShader("Hidden/Camera-DepthNormalTexture", "",
                                  "        Tags { \"RenderType\" = \"Opaque\" }\n", "        Fog { Mode Off }\n",
                                  ConstantColorRecipe("vec4(0.5, 0.5, 1.0, 1.0)", "half4(0.5, 0.5, 1.0, 1.0)"))});
    texts.push_back({"Internal-PrePassLighting.shader", PrePassLightingText()});
    texts.push_back({"Internal-PrePassCollectShadows.shader", PrePassCollectShadowsText()});
    texts.push_back({"Internal-CombineDepthNormals.shader", CombineDepthNormalsText()});
    texts.push_back({"Internal-BlitCopy.shader",
                     SimpleShader("Hidden/BlitCopy", kMainTexProperty, "", kScreenPassState, TextureRecipe())});
    texts.push_back({"Shadow-ScreenBlurRotated.shader", ShadowBlurText("Hidden/Shadow-ScreenBlurRotated")});
    texts.push_back({"Internal-Clear.shader", ClearShaderText()});
    // The flare's and the halo's textures are global ("_FlareTexture", "_HaloFalloff"): a property
    // of their own would give the engine's materials a default texture in front of them.
    texts.push_back({"Internal-Flare.shader",
                     SimpleShader("Hidden/Internal-Flare", "",
                                  "        Tags { \"RenderType\" = \"Overlay\" }\n",
                                  "        ZWrite Off ZTest Always Cull Off\n        Blend One One\n"
                                  "        Fog { Mode Off }\n",
                                  NamedTextureTimesColorRecipe("_FlareTexture", false))});
    texts.push_back({"Internal-Halo.shader",
                     SimpleShader("Hidden/Internal-Halo", "",
                                  "        Tags { \"RenderType\" = \"Overlay\" }\n",
                                  "        ZWrite Off Cull Off\n        Blend One One\n"
                                  "        AlphaTest Greater 0\n        Fog { Mode Off }\n",
                                  NamedTextureTimesColorRecipe("_HaloFalloff", true))});
    const std::string guiState = "        Lighting Off Cull Off ZWrite Off ZTest Always\n"
                                 "        Blend SrcAlpha OneMinusSrcAlpha\n        Fog { Mode Off }\n";
    const std::string guiProperties = std::string(kMainTexProperty) +
                                      "        _GUIClipTexture (\"Clip Texture\", 2D) = \"white\" {}\n";
    texts.push_back({"Internal-GUITextureClip.shader",
                     SimpleShader("Hidden/Internal-GUITextureClip", guiProperties, "", guiState, ClippedRecipe(false))});
    texts.push_back({"Internal-GUITextureClipText.shader",
                     SimpleShader("Hidden/Internal-GUITextureClipText", guiProperties, "", guiState, ClippedRecipe(true))});
    texts.push_back({"Internal-GUITexture.shader",
                     SimpleShader("Hidden/Internal-GUITexture", kMainTexProperty, "", guiState,
                                  TextureTimesColorRecipe("2.0"))});
    texts.push_back({"Internal-GUITextureBlit.shader",
                     SimpleShader("Hidden/Internal-GUITextureBlit", kMainTexProperty, "", guiState,
                                  TextureTimesColorRecipe())});
    texts.push_back({"Font.shader",
                     SimpleShader("GUI/Text Shader",
                                  "        _MainTex (\"Font Texture\", 2D) = \"white\" {}\n"
                                  "        _Color (\"Text Color\", Color) = (1, 1, 1, 1)\n",
                                  "        Tags { \"Queue\" = \"Transparent\" \"IgnoreProjector\" = \"True\" "
                                  "\"RenderType\" = \"Transparent\" }\n",
                                  "        Lighting Off Cull Off ZWrite Off\n        Blend SrcAlpha OneMinusSrcAlpha\n"
                                  "        Fog { Mode Off }\n",
                                  TextRecipe())});
    texts.push_back({"Sprites-Default.shader",
                     SimpleShader("Sprites/Default",
                                  "        [PerRendererData] _MainTex (\"Sprite Texture\", 2D) = \"white\" {}\n"
                                  "        _Color (\"Tint\", Color) = (1, 1, 1, 1)\n"
                                  "        [MaterialToggle] PixelSnap (\"Pixel snap\", Float) = 0\n",
                                  "        Tags { \"Queue\" = \"Transparent\" \"IgnoreProjector\" = \"True\" "
                                  "\"RenderType\" = \"Transparent\" \"PreviewType\" = \"Plane\" "
                                  "\"CanUseSpriteAtlas\" = \"True\" }\n"
                                  "        Cull Off Lighting Off ZWrite Off\n        Blend One OneMinusSrcAlpha\n",
                                  "        Fog { Mode Off }\n", TintedTextureRecipe())});
    return texts;
}
std::string UIShaderText(const char* name, const ProgramRecipe& recipe)
{
    return SimpleShader(name,
                        "        [PerRendererData] _MainTex (\"Sprite Texture\", 2D) = \"white\" {}\n"
                        "        _Color (\"Tint\", Color) = (1, 1, 1, 1)\n"
                        "        _StencilComp (\"Stencil Comparison\", Float) = 8\n"
                        "        _Stencil (\"Stencil ID\", Float) = 0\n"
                        "        _StencilOp (\"Stencil Operation\", Float) = 0\n"
                        "        _StencilWriteMask (\"Stencil Write Mask\", Float) = 255\n"
                        "        _StencilReadMask (\"Stencil Read Mask\", Float) = 255\n"
                        "        _ColorMask (\"Color Mask\", Float) = 15\n",
                        "        Tags { \"Queue\" = \"Transparent\" \"IgnoreProjector\" = \"True\" "
                        "\"RenderType\" = \"Transparent\" \"PreviewType\" = \"Plane\" \"CanUseSpriteAtlas\" = \"True\" }\n"
                        "        Stencil {\n            Ref [_Stencil]\n            Comp [_StencilComp]\n"
                        "            Pass [_StencilOp]\n            ReadMask [_StencilReadMask]\n"
                        "            WriteMask [_StencilWriteMask]\n        }\n"
                        "        Cull Off Lighting Off ZWrite Off ZTest [kesto_GUIZTestMode]\n"
                        "        Blend SrcAlpha OneMinusSrcAlpha\n        ColorMask [_ColorMask]\n",
                        "        Fog { Mode Off }\n", recipe);
}

const char* const kColorAndMainTex = "        _Color (\"Main Color\", Color) = (1, 1, 1, 1)\n"
                                     "        _MainTex (\"Base (RGB)\", 2D) = \"white\" {}\n";


std::string PrePassLightingText()
{
    std::string text = "Shader \"Hidden/Internal-PrePassLighting\" {\n    Properties {\n"
                       "        _LightTexture0 (\"\", 2D) = \"\" {}\n"
                       "        _LightTextureB0 (\"\", 2D) = \"\" {}\n"
                       "        _ShadowMapTexture (\"\", 2D) = \"\" {}\n"
                       "    }\n    SubShader {\n";
    for (const bool hdr : {false, true})
        text += std::string("        Pass {\n            ZWrite Off\n            Blend ") +
                (hdr ? "One One" : "DstColor Zero") + "\n            Fog { Mode Off }\n" +
                PortableProgramBlock(PrePassLightVariants(hdr)) + "        }\n";
    return text + "    }\n    Fallback Off\n}\n";
}

std::string ScreenShaderText(const std::string& name, const std::string& properties, const std::string& programs)
{
    return "Shader " + QuoteShaderString(name) + " {\n" +
           (properties.empty() ? "" : "    Properties {\n" + properties + "    }\n") + "    SubShader {\n        Pass {\n" +
           kScreenPassState + programs + "        }\n    }\n    Fallback Off\n}\n";
}

std::string PrePassCollectShadowsText()
{
    return ScreenShaderText("Hidden/Internal-PrePassCollectShadows", "        _ShadowMapTexture (\"\", 2D) = \"\" {}\n",
                            PortableProgramBlock(CollectShadowsVariants()));
}

std::string CombineDepthNormalsText()
{
    return ScreenShaderText("Hidden/Internal-CombineDepthNormals", "", PortableProgramBlock(CombineDepthNormalsVariants()));
}

std::string ShadowBlurText(const char* name)
{
    return ScreenShaderText(name, kMainTexProperty, PortableProgramBlock(ShadowBlurVariants()));
}

// Programs for forward rendering (a base pass and an additive pass per extra pixel light) and
// for the deferred path (its base and final passes), then the vertex-lit fixed-function form.
std::string DiffuseText()
{
    return "Shader \"Diffuse\" {\n    Properties {\n" + std::string(kColorAndMainTex) +
           "    }\n    SubShader {\n        Tags { \"RenderType\" = \"Opaque\" }\n        LOD 200\n"
           "        Pass {\n            Tags { \"LightMode\" = \"ForwardBase\" }\n" +
           PortableProgramBlock(ForwardBaseVariants()) +
           "        }\n"
           "        Pass {\n            Tags { \"LightMode\" = \"ForwardAdd\" }\n"
           "            ZWrite Off Blend One One\n" +
           PortableProgramBlock(ForwardAddVariants()) +
           "        }\n"
           "        Pass {\n            Tags { \"LightMode\" = \"ShadowCaster\" }\n            Offset 1, 1\n" +
           PortableProgramBlock(ShadowCasterVariants()) +
           "        }\n"
           "        Pass {\n            Tags { \"LightMode\" = \"PrePassBase\" }\n            Fog { Mode Off }\n" +
           PortableProgramBlock(PrePassBaseVariants()) +
           "        }\n"
           "        Pass {\n            Tags { \"LightMode\" = \"PrePassFinal\" }\n            ZWrite Off\n" +
           PortableProgramBlock(PrePassFinalVariants()) +
           "        }\n    }\n    SubShader {\n        Tags { \"RenderType\" = \"Opaque\" }\n"
           "        Pass {\n            Tags { \"LightMode\" = \"Vertex\" }\n            Lighting On\n"
           "            Material { Diffuse [_Color] Ambient [_Color] }\n"
           "            SetTexture [_MainTex] { combine texture * primary Double, texture * primary }\n"
           "        }\n    }\n}\n";
}

// The terrain's splat passes: the first draws layers 0 to 3 opaque; each add pass draws four
// more on top, adding. Names, tags, queues and dependencies are what the terrain looks up.
std::string TerrainSplatText(const std::string& name, bool addPass)
{
    std::string properties;
    for (const char* splat : {"_Control", "_Splat3", "_Splat2", "_Splat1", "_Splat0", "_MainTex"})
        properties += std::string("        [HideInInspector] ") + splat + " (\"" + splat + "\", 2D) = \"" +
                      (std::string(splat) == "_Control" ? "red" : "white") + "\" {}\n";
    for (const char* normal : {"_Normal3", "_Normal2", "_Normal1", "_Normal0"})
        properties += std::string("        [HideInInspector] ") + normal + " (\"" + normal + "\", 2D) = \"bump\" {}\n";
    if (!addPass)
        properties += "        [HideInInspector] _Color (\"Main Color\", Color) = (1, 1, 1, 1)\n";
    const std::string head =
        addPass ? "        Tags { \"SplatCount\" = \"4\" \"Queue\" = \"Geometry-99\" \"IgnoreProjector\" = \"True\" "
                  "\"RenderType\" = \"Opaque\" }\n"
                  "        ZWrite Off\n        Blend One One\n"
                : "        Tags { \"SplatCount\" = \"4\" \"Queue\" = \"Geometry-100\" \"RenderType\" = \"Opaque\" }\n";
    const std::string tail = addPass ? "    Fallback Off\n"
                                     : "    Dependency \"AddPassShader\" = \"Hidden/TerrainEngine/Splatmap/Lightmap-AddPass\"\n"
                                       "    Dependency \"BaseMapShader\" = \"Diffuse\"\n"
                                       "    Dependency \"BillboardShader\" = \"Hidden/TerrainEngine/BillboardTree\"\n"
                                       "    Fallback \"Diffuse\"\n";
    return "Shader " + QuoteShaderString(name) + " {\n    Properties {\n" + properties + "    }\n    SubShader {\n" +
           head + "        Pass {\n            Tags { \"LightMode\" = \"ForwardBase\" }\n" +
           PortableProgramBlock(TerrainSplatVariants(addPass)) + "        }\n    }\n" + tail + "}\n";
}

// The billboards of distant terrain trees, blended over what stands behind them.
std::string TreeBillboardText()
{
    return "Shader \"Hidden/TerrainEngine/BillboardTree\" {\n    Properties {\n"
           "        _MainTex (\"Base (RGB) Alpha (A)\", 2D) = \"white\" {}\n    }\n    SubShader {\n"
           "        Tags { \"Queue\" = \"Transparent-100\" \"IgnoreProjector\" = \"True\" "
           "\"RenderType\" = \"TreeBillboard\" }\n"
           "        Pass {\n            ColorMask RGB\n            Cull Off ZWrite Off\n"
           "            Blend SrcAlpha OneMinusSrcAlpha\n" +
           PortableProgramBlock(TreeBillboardVariants()) + "        }\n    }\n}\n";
}

// The shader of terrain tree prototypes: bent, squashed and lit as the terrain's tree renderer
// sets it; the imposter draws the prototype into its atlas with the shader it names.
std::string TerrainTreeText(bool imposter)
{
    const std::string name = imposter ? "Hidden/Nature/Soft Occlusion Imposter" : "Nature/Soft Occlusion";
    return "Shader " + QuoteShaderString(name) + " {\n    Properties {\n" + std::string(kColorAndMainTex) +
           "    }\n    SubShader {\n        Tags { \"RenderType\" = \"Opaque\" }\n"
           "        Pass {\n            Tags { \"LightMode\" = \"ForwardBase\" }\n            Cull Off\n" +
           PortableProgramBlock(TerrainTreeVariants(imposter)) + "        }\n    }\n" +
           (imposter ? "" : "    Dependency \"BillboardShader\" = \"Hidden/Nature/Soft Occlusion Imposter\"\n") +
           "    Fallback \"Diffuse\"\n}\n";
}

std::vector<BuiltinShaderText> MakeNamedTexts()
{
    std::vector<BuiltinShaderText> texts;
    texts.push_back({"UI/Default", UIShaderText("UI/Default", TintedTextureRecipe())});
    texts.push_back({"UI/Default Font", UIShaderText("UI/Default Font", TextRecipe())});
    texts.push_back({"Diffuse", DiffuseText()});
    texts.push_back({"Self-Illumin/Diffuse",
                     SimpleShader("Self-Illumin/Diffuse",
                                  std::string(kColorAndMainTex) +
                                      "        _Illum (\"Illumin (A)\", 2D) = \"white\" {}\n"
                                      "        _EmissionLM (\"Emission (Lightmapper)\", Float) = 0\n",
                                  "        Tags { \"RenderType\" = \"Opaque\" }\n        LOD 200\n",
                                  "            Tags { \"LightMode\" = \"ForwardBase\" }\n", TintedTextureRecipe(),
                                  "    Fallback \"Diffuse\"\n")});
    texts.push_back({"Custom/Fadein",
                     SimpleShader("Custom/Fadein", kColorAndMainTex,
                                  "        Tags { \"Queue\" = \"Transparent\" \"IgnoreProjector\" = \"True\" "
                                  "\"RenderType\" = \"Transparent\" }\n"
                                  "        ZWrite Off\n        Blend SrcAlpha OneMinusSrcAlpha\n",
                                  "            Tags { \"LightMode\" = \"ForwardBase\" }\n", TintedTextureRecipe(),
                                  "    Fallback \"Diffuse\"\n")});
    texts.push_back({"Hidden/TerrainEngine/Splatmap/Lightmap-FirstPass",
                     TerrainSplatText("Hidden/TerrainEngine/Splatmap/Lightmap-FirstPass", false)});
    texts.push_back({"Hidden/TerrainEngine/Splatmap/Lightmap-AddPass",
                     TerrainSplatText("Hidden/TerrainEngine/Splatmap/Lightmap-AddPass", true)});
    texts.push_back({"Hidden/TerrainEngine/BillboardTree", TreeBillboardText()});
    texts.push_back({"Nature/Soft Occlusion", TerrainTreeText(false)});
    texts.push_back({"Hidden/Nature/Soft Occlusion Imposter", TerrainTreeText(true)});
    return texts;
}
} // namespace

const std::vector<BuiltinShaderText>& GetNamedShaderTexts()
{
    static const std::vector<BuiltinShaderText> texts = MakeNamedTexts();
    return texts;
}

const std::vector<BuiltinShaderText>& GetBuiltinShaderTexts()
{
    static const std::vector<BuiltinShaderText> texts = MakeTexts();
    return texts;
}

const std::string* FindBuiltinShaderText(const std::string& fileName)
{
    for (const BuiltinShaderText& text : GetBuiltinShaderTexts())
        if (fileName == text.fileName)
            return &text.text;
    return nullptr;
}
