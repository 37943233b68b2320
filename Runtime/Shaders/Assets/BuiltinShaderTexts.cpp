#include "Runtime/Shaders/Assets/BuiltinShaderTexts.h"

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

// A program text as a quoted Tinctura string.
std::string Quoted(const std::string& text)
{
    return "\"" + ReplaceAll(ReplaceAll(text, "\\", "\\\\"), "\"", "\\\"") + "\"";
}

// The programs of one pass: the GLSL ES 1.00 and 3.00 texts, and Metal's shared vertex program
// with the recipe's fragment program.
std::string ProgramBlockOf(const std::string& gles, const std::string& gles3, const ProgramRecipe& metalRecipe)
{
    return "        Program \"vp\" {\n"
           "            SubProgram \"gles\" " +
           Quoted(gles) +
           "\n"
           "            SubProgram \"gles3\" " +
           Quoted(gles3) +
           "\n"
           "            SubProgram \"metal\" " +
           Quoted(MetalVertexProgram()) +
           "\n"
           "        }\n"
           "        Program \"fp\" {\n"
           "            SubProgram \"metal\" " +
           Quoted(MetalFragmentProgram(metalRecipe)) +
           "\n"
           "        }\n";
}

std::string ProgramBlock(const ProgramRecipe& recipe)
{
    return ProgramBlockOf(GlslProgram(recipe, false), GlslProgram(recipe, true), recipe);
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
    return "Shader " + Quoted(name) + " {\n" + (properties.empty() ? "" : "    Properties {\n" + properties + "    }\n") +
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

// How a lit pass reads a shadow map: not at all, a 2D map through a world-to-shadow matrix
// (the main light's with "SHADOWS_SCREEN", a local light's with "SHADOWS_DEPTH"), with the
// device's depth comparison when native, or a point light's cube of encoded distances.
enum class ShadowRead
{
    None,
    Map,
    NativeMap,
    Cube,
};

// The fragment's shadow factor: 1 lit, the strength term of "_LightShadowData" in shadow, faded
// out over the shadow distance.
std::string ShadowFactorGlsl(ShadowRead read, bool gles3, bool withFactor = true)
{
    std::string text;
    switch (read)
    {
    case ShadowRead::Map:
        text += "uniform highp sampler2D _ShadowMapTexture;\n"
                "mediump float ShadowLit(highp vec4 coord) {\n"
                "    highp vec3 uv = coord.xyz / coord.w;\n"
                "    highp float stored = " +
                std::string(gles3 ? "texture" : "texture2D") +
                "(_ShadowMapTexture, uv.xy).r;\n"
                "    return stored < uv.z - 0.001 ? 0.0 : 1.0;\n"
                "}\n";
        break;
    case ShadowRead::NativeMap:
        // A GLSL ES 1.00 compiler without the comparison samplers still builds the pass: it never
        // draws with this variant, since its device then makes plain depth maps.
        if (!gles3)
            text += "#ifdef GL_EXT_shadow_samplers\n";
        text += "uniform highp sampler2DShadow _ShadowMapTexture;\n"
                "mediump float ShadowLit(highp vec4 coord) {\n"
                "    highp vec3 uv = coord.xyz / coord.w;\n"
                "    return " +
                std::string(gles3 ? "texture" : "shadow2DEXT") +
                "(_ShadowMapTexture, vec3(uv.xy, uv.z - 0.001));\n"
                "}\n";
        if (!gles3)
            text += "#else\n" + ShadowFactorGlsl(ShadowRead::Map, false, false) + "#endif\n";
        break;
    case ShadowRead::Cube:
        text += "uniform highp samplerCube _ShadowMapTexture;\n"
                "uniform highp vec4 _LightPositionRange;\n"
                "mediump float ShadowLit(highp vec4 coord) {\n"
                "    highp vec3 toLight = xlv_WORLDPOS - _LightPositionRange.xyz;\n"
                "    highp float stored = dot(" +
                std::string(gles3 ? "texture" : "textureCube") +
                "(_ShadowMapTexture, toLight), vec4(1.0, 1.0 / 255.0, 1.0 / 65025.0, 1.0 / 16581375.0));\n"
                "    return stored < length(toLight) * _LightPositionRange.w * 0.97 ? 0.0 : 1.0;\n"
                "}\n";
        break;
    case ShadowRead::None:
        break;
    }
    if (!withFactor)
        return text;
    text += "mediump float ShadowFactor() {\n"
            "    highp float fade = clamp(length(xlv_WORLDPOS - kesto_ShadowFadeCenterAndType.xyz) * _LightShadowData.z + "
            "_LightShadowData.w, 0.0, 1.0);\n"
            "    return clamp(mix(_LightShadowData.x, 1.0, ShadowLit(xlv_SHADOWCOORD)) + fade, 0.0, 1.0);\n"
            "}\n";
    return text;
}

// What a lit pass draws before lighting: its fragment uniforms and its albedo, a vec4 expression
// written for GLSL ES 1.00 (texture2D() for samples; 3.00 is derived from it).
struct LitSurface
{
    std::string glslUniforms;
    std::string glslAlbedo;
};

LitSurface TintedTextureSurface()
{
    return {"uniform sampler2D _MainTex;\nuniform lowp vec4 _Color;\n", "texture2D(_MainTex, xlv_TEXCOORD0) * _Color"};
}

// A lit forward program of "Diffuse": the texture tinted by _Color, lit per vertex by the pass's
// light (the main directional light plus the ambient and probe light of the spherical-harmonics
// constants in the base pass; one directional or point light, attenuated over the light's range,
// in an additive pass), the pass's light darkened by its shadow map in a shadow variant. Written
// for GLSL ES; 3.00 is derived from it. Metal keeps the unlit recipe's programs.
std::string LitDiffuseGlsl(bool additive, bool gles3, ShadowRead shadow = ShadowRead::None,
                           const LitSurface& surface = TintedTextureSurface())
{
    const std::string attribute = gles3 ? "in " : "attribute ";
    const std::string vertexOut = gles3 ? "out " : "varying ";
    const std::string fragmentIn = gles3 ? "in " : "varying ";
    const bool shadowed = shadow != ShadowRead::None;
    std::string text = gles3 ? "!!GLES3\n#version 300 es\n" : "!!GLES\n";
    text += "#ifdef VERTEX\n";
    text += attribute + "highp vec4 _glesVertex;\n";
    text += attribute + "mediump vec3 _glesNormal;\n";
    text += attribute + "mediump vec4 _glesMultiTexCoord0;\n";
    text += "uniform highp mat4 glstate_matrix_mvp;\n"
            "uniform highp mat4 _Object2World;\n"
            "uniform highp vec4 _WorldSpaceLightPos0;\n"
            "uniform mediump vec4 _LightColor0;\n";
    if (additive)
        text += "uniform highp mat4 _LightMatrix0;\n";
    else
        text += "uniform mediump vec4 kesto_SHAr;\nuniform mediump vec4 kesto_SHAg;\nuniform mediump vec4 kesto_SHAb;\n";
    if (shadowed)
        text += "uniform highp mat4 _World2Shadow;\n" + vertexOut + "highp vec4 xlv_SHADOWCOORD;\n" + vertexOut +
                "highp vec3 xlv_WORLDPOS;\n";
    if (shadowed && !additive)
        text += vertexOut + "mediump vec3 xlv_AMBIENT;\n";
    text += vertexOut + "mediump vec3 xlv_LIGHT;\n";
    text += vertexOut + "mediump vec2 xlv_TEXCOORD0;\n";
    text += "void main() {\n"
            "    gl_Position = glstate_matrix_mvp * _glesVertex;\n"
            "    highp vec4 worldPosition = _Object2World * _glesVertex;\n"
            "    highp vec3 normal = normalize((_Object2World * vec4(_glesNormal, 0.0)).xyz);\n";
    if (additive)
        text += "    highp vec3 toLight = normalize(_WorldSpaceLightPos0.xyz - worldPosition.xyz * _WorldSpaceLightPos0.w);\n"
                "    highp vec3 lightSpace = (_LightMatrix0 * worldPosition).xyz;\n"
                "    highp float attenuation = mix(1.0, max(1.0 - dot(lightSpace, lightSpace), 0.0), "
                "_WorldSpaceLightPos0.w);\n"
                "    xlv_LIGHT = max(dot(normal, toLight), 0.0) * _LightColor0.rgb * (2.0 * attenuation);\n";
    else if (shadowed)
        text += "    mediump vec4 normal1 = vec4(normal, 1.0);\n"
                "    xlv_LIGHT = max(dot(normal, _WorldSpaceLightPos0.xyz), 0.0) * _LightColor0.rgb * 2.0;\n"
                "    xlv_AMBIENT = vec3(dot(kesto_SHAr, normal1), dot(kesto_SHAg, normal1), dot(kesto_SHAb, normal1));\n";
    else
        text += "    mediump vec4 normal1 = vec4(normal, 1.0);\n"
                "    xlv_LIGHT = max(dot(normal, _WorldSpaceLightPos0.xyz), 0.0) * _LightColor0.rgb * 2.0 +\n"
                "        vec3(dot(kesto_SHAr, normal1), dot(kesto_SHAg, normal1), dot(kesto_SHAb, normal1));\n";
    if (shadowed)
        text += "    xlv_SHADOWCOORD = _World2Shadow * worldPosition;\n"
                "    xlv_WORLDPOS = worldPosition.xyz;\n";
    text += "    xlv_TEXCOORD0 = _glesMultiTexCoord0.xy;\n"
            "}\n"
            "#endif\n"
            "#ifdef FRAGMENT\n";
    if (shadow == ShadowRead::NativeMap && !gles3)
        text += "#ifdef GL_EXT_shadow_samplers\n#extension GL_EXT_shadow_samplers : enable\n#endif\n";
    if (gles3)
        text += "out mediump vec4 _glesFragData_0;\n";
    text += surface.glslUniforms;
    if (shadowed)
    {
        text += "uniform highp vec4 _LightShadowData;\nuniform highp vec4 kesto_ShadowFadeCenterAndType;\n";
        text += fragmentIn + "highp vec4 xlv_SHADOWCOORD;\n" + fragmentIn + "highp vec3 xlv_WORLDPOS;\n";
        if (!additive)
            text += fragmentIn + "mediump vec3 xlv_AMBIENT;\n";
    }
    text += fragmentIn + "mediump vec3 xlv_LIGHT;\n";
    text += fragmentIn + "mediump vec2 xlv_TEXCOORD0;\n";
    if (shadowed)
        text += ShadowFactorGlsl(shadow, gles3);
    std::string light = "xlv_LIGHT";
    if (shadowed)
        light = additive ? "xlv_LIGHT * ShadowFactor()" : "(xlv_LIGHT * ShadowFactor() + xlv_AMBIENT)";
    text += "void main() {\n"
            "    lowp vec4 albedo = " +
            (gles3 ? ReplaceAll(surface.glslAlbedo, "texture2D(", "texture(") : surface.glslAlbedo) +
            ";\n"
            "    " +
            std::string(gles3 ? "_glesFragData_0" : "gl_FragColor") + " = vec4(albedo.rgb * " + light + ", " +
            (additive ? "0.0" : "albedo.a") +
            ");\n"
            "}\n"
            "#endif\n";
    return text;
}

// The shadow variants of a lit pass for one GLSL ES version, after its plain program.
std::string LitDiffuseShadowVariants(bool additive, bool gles3)
{
    const std::string api = gles3 ? "\"gles3\"" : "\"gles\"";
    const std::string main = additive ? "\"SHADOWS_DEPTH\"" : "\"SHADOWS_SCREEN\"";
    std::string text = "            SubProgram " + api + " Keywords { " + main + " } " +
                       Quoted(LitDiffuseGlsl(additive, gles3, ShadowRead::Map)) + "\n" + "            SubProgram " + api +
                       " Keywords { " + main + " \"SHADOWS_NATIVE\" } " +
                       Quoted(LitDiffuseGlsl(additive, gles3, ShadowRead::NativeMap)) + "\n";
    if (additive)
        text += "            SubProgram " + api + " Keywords { \"SHADOWS_CUBE\" } " +
                Quoted(LitDiffuseGlsl(additive, gles3, ShadowRead::Cube)) + "\n";
    return text;
}

std::string LitDiffuseProgramBlock(bool additive)
{
    return "        Program \"vp\" {\n"
           "            SubProgram \"gles\" " +
           Quoted(LitDiffuseGlsl(additive, false)) +
           "\n" + LitDiffuseShadowVariants(additive, false) +
           "            SubProgram \"gles3\" " +
           Quoted(LitDiffuseGlsl(additive, true)) +
           "\n" + LitDiffuseShadowVariants(additive, true) +
           "            SubProgram \"metal\" " +
           Quoted(MetalVertexProgram()) +
           "\n"
           "        }\n"
           "        Program \"fp\" {\n"
           "            SubProgram \"metal\" " +
           Quoted(MetalFragmentProgram(TintedTextureRecipe())) +
           "\n"
           "        }\n";
}

// The caster pass draws depth (the map's depth buffer is what receivers read; directional maps
// push it away from the light by the light's bias) and, for a point light's cube, the distance
// to the light over the range, spread over four bytes.
std::string ShadowCasterGlsl(bool cube, bool gles3)
{
    const std::string attribute = gles3 ? "in " : "attribute ";
    const std::string vertexOut = gles3 ? "out " : "varying ";
    const std::string fragmentIn = gles3 ? "in " : "varying ";
    std::string text = gles3 ? "!!GLES3\n#version 300 es\n" : "!!GLES\n";
    text += "#ifdef VERTEX\n";
    text += attribute + "highp vec4 _glesVertex;\n";
    text += "uniform highp mat4 glstate_matrix_mvp;\n";
    if (cube)
        text += "uniform highp mat4 _Object2World;\n" + vertexOut + "highp vec3 xlv_WORLDPOS;\n";
    else
        text += "uniform highp vec4 kesto_LightShadowBias;\n";
    text += "void main() {\n    gl_Position = glstate_matrix_mvp * _glesVertex;\n";
    if (cube)
        text += "    xlv_WORLDPOS = (_Object2World * _glesVertex).xyz;\n";
    else
        text += "    gl_Position.z += kesto_LightShadowBias.x * kesto_LightShadowBias.y * gl_Position.w;\n";
    text += "}\n#endif\n#ifdef FRAGMENT\n";
    if (gles3)
        text += "out mediump vec4 _glesFragData_0;\n";
    std::string value = "gl_FragCoord.z";
    if (cube)
    {
        text += "uniform highp vec4 _LightPositionRange;\n" + fragmentIn + "highp vec3 xlv_WORLDPOS;\n";
        value = "min(length(xlv_WORLDPOS - _LightPositionRange.xyz) * _LightPositionRange.w, 0.999)";
    }
    text += "void main() {\n    highp float value = " + value + ";\n    " +
            std::string(gles3 ? "_glesFragData_0" : "gl_FragColor") +
            " = fract(vec4(1.0, 255.0, 65025.0, 16581375.0) * value) - "
            "fract(vec4(255.0, 65025.0, 16581375.0, 16581375.0) * value) / 255.0;\n}\n#endif\n";
    return text;
}

std::string ShadowCasterProgramBlock()
{
    std::string text = "        Program \"vp\" {\n";
    for (const bool gles3 : {false, true})
    {
        const std::string api = gles3 ? "\"gles3\"" : "\"gles\"";
        text += "            SubProgram " + api + " " + Quoted(ShadowCasterGlsl(false, gles3)) + "\n";
        text += "            SubProgram " + api + " Keywords { \"SHADOWS_CUBE\" } " + Quoted(ShadowCasterGlsl(true, gles3)) +
                "\n";
    }
    return text + "            SubProgram \"metal\" " + Quoted(MetalVertexProgram()) +
           "\n        }\n        Program \"fp\" {\n            SubProgram \"metal\" " +
           Quoted(MetalFragmentProgram(EncodedDepthRecipe())) + "\n        }\n";
}

// ---- the deferred path's programs, written once for GLSL ES 1.00 and 3.00

struct GlslDialect
{
    bool gles3;
    std::string Head() const { return gles3 ? "!!GLES3\n#version 300 es\n" : "!!GLES\n"; }
    std::string Attribute() const { return gles3 ? "in " : "attribute "; }
    std::string VertexOut() const { return gles3 ? "out " : "varying "; }
    std::string FragmentIn() const { return gles3 ? "in " : "varying "; }
    std::string Sample() const { return gles3 ? "texture" : "texture2D"; }
    std::string FragColor() const { return gles3 ? "_glesFragData_0" : "gl_FragColor"; }
    std::string FragmentHead() const { return gles3 ? "out mediump vec4 _glesFragData_0;\n" : ""; }
};

// Programs of one pass: the GLSL ES variants for both versions (listed in the order given, the
// first winning a tie), and Metal programs of the recipe.
template <class MakeGlsl>
std::string VariantProgramBlock(const std::vector<std::string>& keywordSets, MakeGlsl make, const ProgramRecipe& metal)
{
    std::string text = "        Program \"vp\" {\n";
    for (const bool gles3 : {false, true})
        for (size_t i = 0; i < keywordSets.size(); ++i)
            text += std::string("            SubProgram ") + (gles3 ? "\"gles3\"" : "\"gles\"") +
                    (keywordSets[i].empty() ? std::string() : " Keywords { " + keywordSets[i] + " }") + " " +
                    Quoted(make(GlslDialect{gles3}, i)) + "\n";
    return text + "            SubProgram \"metal\" " + Quoted(MetalVertexProgram()) +
           "\n        }\n        Program \"fp\" {\n            SubProgram \"metal\" " +
           Quoted(MetalFragmentProgram(metal)) + "\n        }\n";
}

// The base pass: world-space normals packed into [0, 1].
std::string PrePassBaseGlsl(const GlslDialect& d)
{
    return d.Head() + "#ifdef VERTEX\n" + d.Attribute() + "highp vec4 _glesVertex;\n" + d.Attribute() +
           "mediump vec3 _glesNormal;\n"
           "uniform highp mat4 glstate_matrix_mvp;\nuniform highp mat4 _Object2World;\n" +
           d.VertexOut() +
           "mediump vec3 xlv_NORMAL;\n"
           "void main() {\n"
           "    gl_Position = glstate_matrix_mvp * _glesVertex;\n"
           "    xlv_NORMAL = (_Object2World * vec4(_glesNormal, 0.0)).xyz;\n"
           "}\n#endif\n#ifdef FRAGMENT\n" +
           d.FragmentHead() + d.FragmentIn() +
           "mediump vec3 xlv_NORMAL;\n"
           "void main() {\n    " +
           d.FragColor() + " = vec4(normalize(xlv_NORMAL) * 0.5 + 0.5, 0.0);\n}\n#endif\n";
}

// The final pass: the texture tinted by _Color, lit by the light buffer (packed as exp2(-light)
// unless the buffer is HDR) plus the ambient and probe light of the spherical harmonics.
std::string PrePassFinalGlsl(const GlslDialect& d, bool hdr)
{
    const std::string light = hdr ? "lightSample.rgb" : "-log2(max(lightSample.rgb, vec3(0.0009765625)))";
    return d.Head() + "#ifdef VERTEX\n" + d.Attribute() + "highp vec4 _glesVertex;\n" + d.Attribute() +
           "mediump vec3 _glesNormal;\n" + d.Attribute() +
           "mediump vec4 _glesMultiTexCoord0;\n"
           "uniform highp mat4 glstate_matrix_mvp;\nuniform highp mat4 _Object2World;\n"
           "uniform mediump vec4 kesto_SHAr;\nuniform mediump vec4 kesto_SHAg;\nuniform mediump vec4 kesto_SHAb;\n" +
           d.VertexOut() + "highp vec4 xlv_SCREEN;\n" + d.VertexOut() + "mediump vec2 xlv_TEXCOORD0;\n" +
           d.VertexOut() +
           "mediump vec3 xlv_AMBIENT;\n"
           "void main() {\n"
           "    gl_Position = glstate_matrix_mvp * _glesVertex;\n"
           "    xlv_SCREEN = gl_Position;\n"
           "    mediump vec4 normal1 = vec4(normalize((_Object2World * vec4(_glesNormal, 0.0)).xyz), 1.0);\n"
           "    xlv_AMBIENT = vec3(dot(kesto_SHAr, normal1), dot(kesto_SHAg, normal1), dot(kesto_SHAb, normal1));\n"
           "    xlv_TEXCOORD0 = _glesMultiTexCoord0.xy;\n"
           "}\n#endif\n#ifdef FRAGMENT\n" +
           d.FragmentHead() +
           "uniform sampler2D _MainTex;\nuniform lowp vec4 _Color;\nuniform mediump sampler2D _LightBuffer;\n" +
           d.FragmentIn() + "highp vec4 xlv_SCREEN;\n" + d.FragmentIn() + "mediump vec2 xlv_TEXCOORD0;\n" +
           d.FragmentIn() +
           "mediump vec3 xlv_AMBIENT;\n"
           "void main() {\n"
           "    lowp vec4 albedo = " +
           d.Sample() +
           "(_MainTex, xlv_TEXCOORD0) * _Color;\n"
           "    mediump vec4 lightSample = " +
           d.Sample() +
           "(_LightBuffer, xlv_SCREEN.xy / xlv_SCREEN.w * 0.5 + 0.5);\n"
           "    " +
           d.FragColor() + " = vec4(albedo.rgb * (" + light + " + xlv_AMBIENT), albedo.a);\n}\n#endif\n";
}

// The light pass's variants: which light and how its shadow is read.
enum class LightPassVariant
{
    Directional,
    DirectionalScreenShadow,
    Point,
    Spot,
    SpotShadow,
    SpotNativeShadow,
};

const std::vector<std::string>& LightPassKeywords()
{
    static const std::vector<std::string> keywords = {
        "\"DIRECTIONAL\" \"DIRECTIONAL_COOKIE\"",
        "\"DIRECTIONAL\" \"DIRECTIONAL_COOKIE\" \"SHADOWS_SCREEN\"",
        "\"POINT\" \"POINT_COOKIE\"",
        "\"SPOT\"",
        "\"SPOT\" \"SHADOWS_DEPTH\"",
        "\"SPOT\" \"SHADOWS_DEPTH\" \"SHADOWS_NATIVE\""};
    return keywords;
}

// The world position of the pixel: the view ray of the vertex (the mesh vertex seen from the
// camera, or for a screen quad the camera-space corner its normal carries) scaled to the depth
// the depth texture holds.
std::string LightPassGlsl(const GlslDialect& d, bool hdr, LightPassVariant variant)
{
    const bool spot = variant == LightPassVariant::Spot || variant == LightPassVariant::SpotShadow ||
                      variant == LightPassVariant::SpotNativeShadow;
    const bool directional =
        variant == LightPassVariant::Directional || variant == LightPassVariant::DirectionalScreenShadow;
    const bool spotShadow = variant == LightPassVariant::SpotShadow || variant == LightPassVariant::SpotNativeShadow;
    std::string text = d.Head() + "#ifdef VERTEX\n" + d.Attribute() + "highp vec4 _glesVertex;\n" + d.Attribute() +
                       "highp vec3 _glesNormal;\n"
                       "uniform highp mat4 glstate_matrix_mvp;\nuniform highp mat4 _Object2World;\n"
                       "uniform highp mat4 _CameraToWorld;\nuniform highp vec4 _WorldSpaceCameraPos;\n"
                       "uniform highp float _LightAsQuad;\n" +
                       d.VertexOut() + "highp vec4 xlv_SCREEN;\n" + d.VertexOut() +
                       "highp vec3 xlv_RAY;\n"
                       "void main() {\n"
                       "    gl_Position = glstate_matrix_mvp * _glesVertex;\n"
                       "    xlv_SCREEN = gl_Position;\n"
                       "    highp vec3 volumeRay = (_Object2World * _glesVertex).xyz - _WorldSpaceCameraPos.xyz;\n"
                       "    highp vec3 quadRay = _CameraToWorld[0].xyz * _glesNormal.x + _CameraToWorld[1].xyz * "
                       "_glesNormal.y - _CameraToWorld[2].xyz * _glesNormal.z;\n"
                       "    xlv_RAY = mix(volumeRay, quadRay, _LightAsQuad);\n"
                       "}\n#endif\n#ifdef FRAGMENT\n";
    if (variant == LightPassVariant::SpotNativeShadow && !d.gles3)
        text += "#ifdef GL_EXT_shadow_samplers\n#extension GL_EXT_shadow_samplers : enable\n#endif\n";
    text += d.FragmentHead() +
            "uniform highp sampler2D _CameraDepthTexture;\nuniform mediump sampler2D _CameraNormalsTexture;\n"
            "uniform highp vec4 _ZBufferParams;\nuniform highp vec4 _WorldSpaceCameraPos;\n"
            "uniform highp mat4 _CameraToWorld;\n"
            "uniform highp vec4 _LightPos;\nuniform highp vec4 _LightDir;\nuniform highp vec4 _LightColor;\n"
            "uniform highp vec4 _LightShadowData;\nuniform highp vec4 kesto_ShadowFadeCenterAndType;\n";
    if (spot)
        text += "uniform highp mat4 _LightMatrix0;\nuniform mediump sampler2D _LightTexture0;\n";
    if (variant == LightPassVariant::DirectionalScreenShadow)
        text += "uniform mediump sampler2D _ShadowMapTexture;\n";
    if (spotShadow)
        text += "uniform highp mat4 _World2Shadow;\n" +
                ShadowFactorGlsl(variant == LightPassVariant::SpotShadow ? ShadowRead::Map : ShadowRead::NativeMap,
                                 d.gles3, false);
    text += d.FragmentIn() + "highp vec4 xlv_SCREEN;\n" + d.FragmentIn() + "highp vec3 xlv_RAY;\n";
    text += "void main() {\n"
            "    highp vec2 uv = xlv_SCREEN.xy / xlv_SCREEN.w * 0.5 + 0.5;\n"
            "    highp float depth = " +
            d.Sample() +
            "(_CameraDepthTexture, uv).r;\n"
            "    highp float eyeDepth = 1.0 / (_ZBufferParams.z * depth + _ZBufferParams.w);\n"
            "    highp vec3 ray = xlv_RAY;\n"
            "    highp vec3 world = _WorldSpaceCameraPos.xyz + ray * (eyeDepth / dot(ray, _CameraToWorld[2].xyz));\n"
            "    mediump vec3 normal = normalize(" +
            d.Sample() +
            "(_CameraNormalsTexture, uv).xyz * 2.0 - 1.0);\n"
            "    highp float fade = clamp(length(world - kesto_ShadowFadeCenterAndType.xyz) * _LightShadowData.z + "
            "_LightShadowData.w, 0.0, 1.0);\n";
    if (directional)
        text += "    highp vec3 toLight = -_LightDir.xyz;\n    mediump float attenuation = 1.0;\n";
    else
        text += "    highp vec3 offset = _LightPos.xyz - world;\n"
                "    highp vec3 toLight = normalize(offset);\n"
                "    mediump float attenuation = max(1.0 - dot(offset, offset) * _LightPos.w, 0.0);\n";
    if (variant == LightPassVariant::DirectionalScreenShadow)
        text += "    attenuation *= clamp(" + d.Sample() + "(_ShadowMapTexture, uv).r + fade, 0.0, 1.0);\n";
    if (spot)
        text += "    highp vec4 cookieCoord = _LightMatrix0 * vec4(world, 1.0);\n" // w is minus the depth ahead of the light
               
                "    attenuation *= cookieCoord.w < 0.0 ? " +
                d.Sample() + "(_LightTexture0, cookieCoord.xy / cookieCoord.w).a : 0.0;\n";
    if (spotShadow)
        text += "    attenuation *= clamp(mix(_LightShadowData.x, 1.0, ShadowLit(_World2Shadow * vec4(world, 1.0))) + "
                "fade, 0.0, 1.0);\n";
    text += "    mediump vec3 light = _LightColor.rgb * (max(dot(normal, toLight), 0.0) * attenuation);\n    " +
            d.FragColor() + " = " + (hdr ? "vec4(light, 0.0)" : "vec4(exp2(-light), 1.0)") + ";\n}\n#endif\n";
    return text;
}

// The main light's shadow for each pixel, from its map: 1 lit, 1 - strength in shadow.
std::string CollectShadowsGlsl(const GlslDialect& d, bool native)
{
    std::string text = d.Head() + "#ifdef VERTEX\n" + d.Attribute() + "highp vec4 _glesVertex;\n" + d.Attribute() +
                       "highp vec3 _glesNormal;\n" + d.Attribute() +
                       "mediump vec4 _glesMultiTexCoord0;\n"
                       "uniform highp mat4 glstate_matrix_mvp;\n" +
                       d.VertexOut() + "highp vec2 xlv_TEXCOORD0;\n" + d.VertexOut() +
                       "highp vec3 xlv_RAY;\n"
                       "void main() {\n"
                       "    gl_Position = glstate_matrix_mvp * _glesVertex;\n"
                       "    xlv_TEXCOORD0 = _glesMultiTexCoord0.xy;\n"
                       "    xlv_RAY = _glesNormal;\n"
                       "}\n#endif\n#ifdef FRAGMENT\n";
    if (native && !d.gles3)
        text += "#ifdef GL_EXT_shadow_samplers\n#extension GL_EXT_shadow_samplers : enable\n#endif\n";
    text += d.FragmentHead() +
            "uniform highp sampler2D _CameraDepthTexture;\nuniform highp vec4 _ZBufferParams;\n"
            "uniform highp mat4 _CameraToWorld;\nuniform highp mat4 _World2Shadow;\n"
            "uniform highp vec4 _LightShadowData;\n" +
            ShadowFactorGlsl(native ? ShadowRead::NativeMap : ShadowRead::Map, d.gles3, false) + d.FragmentIn() +
            "highp vec2 xlv_TEXCOORD0;\n" + d.FragmentIn() +
            "highp vec3 xlv_RAY;\n"
            "void main() {\n"
            "    highp float depth = " +
            d.Sample() +
            "(_CameraDepthTexture, xlv_TEXCOORD0).r;\n"
            "    highp vec3 local = xlv_RAY / (_ZBufferParams.x * depth + _ZBufferParams.y);\n"
            "    highp vec4 world = _CameraToWorld * vec4(local, 1.0);\n"
            "    " +
            d.FragColor() + " = vec4(mix(_LightShadowData.x, 1.0, ShadowLit(_World2Shadow * world)));\n}\n#endif\n";
    return text;
}

// A screen pass that reads the texture coordinate: the vertex stage of the blits and blurs.
std::string ScreenPassGlsl(const GlslDialect& d, const std::string& uniforms, const std::string& body)
{
    return d.Head() + "#ifdef VERTEX\n" + d.Attribute() + "highp vec4 _glesVertex;\n" + d.Attribute() +
           "mediump vec4 _glesMultiTexCoord0;\nuniform highp mat4 glstate_matrix_mvp;\n" + d.VertexOut() +
           "highp vec2 xlv_TEXCOORD0;\n"
           "void main() {\n"
           "    gl_Position = glstate_matrix_mvp * _glesVertex;\n"
           "    xlv_TEXCOORD0 = _glesMultiTexCoord0.xy;\n"
           "}\n#endif\n#ifdef FRAGMENT\n" +
           d.FragmentHead() + uniforms + d.FragmentIn() + "highp vec2 xlv_TEXCOORD0;\nvoid main() {\n" + body +
           "}\n#endif\n";
}

// The blur: the pixel and its eight offset taps, averaged.
std::string ShadowBlurGlsl(const GlslDialect& d)
{
    std::string uniforms = "uniform mediump sampler2D _MainTex;\n";
    std::string body = "    mediump vec4 sum = " + d.Sample() + "(_MainTex, xlv_TEXCOORD0);\n";
    for (int i = 0; i < 8; ++i)
    {
        uniforms += "uniform highp vec4 _BlurOffsets" + std::to_string(i) + ";\n";
        body += "    sum += " + d.Sample() + "(_MainTex, xlv_TEXCOORD0 + _BlurOffsets" + std::to_string(i) + ".xy);\n";
    }
    return ScreenPassGlsl(d, uniforms, body + "    " + d.FragColor() + " = sum / 9.0;\n");
}

// The combined texture: the normals' x and y with the depth beside them.
std::string CombineDepthNormalsGlsl(const GlslDialect& d)
{
    return ScreenPassGlsl(d,
                          "uniform highp sampler2D _CameraDepthTexture;\nuniform mediump sampler2D "
                          "_CameraNormalsTexture;\n",
                          "    highp float depth = " + d.Sample() +
                              "(_CameraDepthTexture, xlv_TEXCOORD0).r;\n"
                              "    mediump vec3 normal = " +
                              d.Sample() + "(_CameraNormalsTexture, xlv_TEXCOORD0).xyz;\n    " + d.FragColor() +
                              " = vec4(normal.xy, depth, fract(depth * 255.0));\n");
}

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
                VariantProgramBlock(
                    LightPassKeywords(),
                    [hdr](const GlslDialect& d, size_t i) { return LightPassGlsl(d, hdr, static_cast<LightPassVariant>(i)); },
                    ConstantColorRecipe("", "half4(1.0)")) +
                "        }\n";
    return text + "    }\n    Fallback Off\n}\n";
}

std::string ScreenShaderText(const std::string& name, const std::string& properties, const std::string& programs)
{
    return "Shader " + Quoted(name) + " {\n" + (properties.empty() ? "" : "    Properties {\n" + properties + "    }\n") +
           "    SubShader {\n        Pass {\n" + kScreenPassState + programs + "        }\n    }\n    Fallback Off\n}\n";
}

std::string PrePassCollectShadowsText()
{
    return ScreenShaderText(
        "Hidden/Internal-PrePassCollectShadows", "        _ShadowMapTexture (\"\", 2D) = \"\" {}\n",
        VariantProgramBlock({"", "\"SHADOWS_NATIVE\""},
                            [](const GlslDialect& d, size_t i) { return CollectShadowsGlsl(d, i == 1); },
                            ConstantColorRecipe("", "half4(1.0)")));
}

std::string CombineDepthNormalsText()
{
    return ScreenShaderText("Hidden/Internal-CombineDepthNormals", "",
                            VariantProgramBlock({""}, [](const GlslDialect& d, size_t) { return CombineDepthNormalsGlsl(d); },
                                                ConstantColorRecipe("", "half4(0.5, 0.5, 1.0, 1.0)")));
}

std::string ShadowBlurText(const char* name)
{
    return ScreenShaderText(name, kMainTexProperty,
                            VariantProgramBlock({""}, [](const GlslDialect& d, size_t) { return ShadowBlurGlsl(d); },
                                                TextureRecipe()));
}

// Programs for forward rendering (a base pass and an additive pass per extra pixel light) and
// for the deferred path (its base and final passes), then the vertex-lit fixed-function form.
std::string DiffuseText()
{
    return "Shader \"Diffuse\" {\n    Properties {\n" + std::string(kColorAndMainTex) +
           "    }\n    SubShader {\n        Tags { \"RenderType\" = \"Opaque\" }\n        LOD 200\n"
           "        Pass {\n            Tags { \"LightMode\" = \"ForwardBase\" }\n" +
           LitDiffuseProgramBlock(false) +
           "        }\n"
           "        Pass {\n            Tags { \"LightMode\" = \"ForwardAdd\" }\n"
           "            ZWrite Off Blend One One\n" +
           LitDiffuseProgramBlock(true) +
           "        }\n"
           "        Pass {\n            Tags { \"LightMode\" = \"ShadowCaster\" }\n            Offset 1, 1\n" +
           ShadowCasterProgramBlock() +
           "        }\n"
           "        Pass {\n            Tags { \"LightMode\" = \"PrePassBase\" }\n            Fog { Mode Off }\n" +
           VariantProgramBlock({""}, [](const GlslDialect& d, size_t) { return PrePassBaseGlsl(d); },
                               ConstantColorRecipe("", "half4(0.5, 0.5, 1.0, 0.0)")) +
           "        }\n"
           "        Pass {\n            Tags { \"LightMode\" = \"PrePassFinal\" }\n            ZWrite Off\n" +
           VariantProgramBlock({"", "\"HDR_LIGHT_PREPASS_ON\""},
                               [](const GlslDialect& d, size_t i) { return PrePassFinalGlsl(d, i == 1); },
                               TintedTextureRecipe()) +
           "        }\n    }\n    SubShader {\n        Tags { \"RenderType\" = \"Opaque\" }\n"
           "        Pass {\n            Tags { \"LightMode\" = \"Vertex\" }\n            Lighting On\n"
           "            Material { Diffuse [_Color] Ambient [_Color] }\n"
           "            SetTexture [_MainTex] { combine texture * primary Double, texture * primary }\n"
           "        }\n    }\n}\n";
}

// The terrain's splat passes: four layers blended by the control texture's channels, each layer
// tiled by its texture's scale and offset, lit as "Diffuse" lights its base pass. The first pass
// draws layers 0 to 3 opaque; each add pass draws four more on top, adding. Metal draws the base
// map of "_MainTex".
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
    LitSurface surface;
    surface.glslUniforms = "uniform sampler2D _Control;\n";
    std::string blend;
    const char* const channels[4] = {"r", "g", "b", "a"};
    for (int i = 0; i < 4; ++i)
    {
        const std::string splat = "_Splat" + std::to_string(i);
        surface.glslUniforms += "uniform sampler2D " + splat + ";\nuniform highp vec4 " + splat + "_ST;\n";
        blend += std::string(i == 0 ? "" : " + ") + "texture2D(_Control, xlv_TEXCOORD0)." + channels[i] + " * texture2D(" +
                 splat + ", xlv_TEXCOORD0 * " + splat + "_ST.xy + " + splat + "_ST.zw).rgb";
    }
    surface.glslAlbedo = "vec4(" + blend + (addPass ? ", 0.0)" : ", 1.0)");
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
    const std::string programs = ProgramBlockOf(LitDiffuseGlsl(false, false, ShadowRead::None, surface),
                                                LitDiffuseGlsl(false, true, ShadowRead::None, surface), TextureRecipe());
    return "Shader " + Quoted(name) + " {\n    Properties {\n" + properties + "    }\n    SubShader {\n" + head +
           "        Pass {\n            Tags { \"LightMode\" = \"ForwardBase\" }\n" + programs + "        }\n    }\n" +
           tail + "}\n";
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
    texts.push_back({"Hidden/TerrainEngine/BillboardTree",
                     SimpleShader("Hidden/TerrainEngine/BillboardTree",
                                  "        _MainTex (\"Base (RGB) Alpha (A)\", 2D) = \"white\" {}\n",
                                  "        Tags { \"Queue\" = \"Transparent-100\" \"IgnoreProjector\" = \"True\" "
                                  "\"RenderType\" = \"TreeBillboard\" }\n",
                                  "            ColorMask RGB\n            Cull Off ZWrite Off\n"
                                  "            Blend SrcAlpha OneMinusSrcAlpha\n            AlphaTest Greater 0\n",
                                  TextureTimesColorRecipe())});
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
