#pragma once

#include "Runtime/Shaders/Assets/ShaderDefinition.h"
#include "Runtime/Shaders/FastPropertyName.h"
#include "Runtime/Shaders/TextureCombinerEncoding.h"

// Shaders the shader and material tests build in code.
namespace ShaderTestShaders
{
// A textured, tinted material: pass 0 a GLSL program for OpenGL ES, pass 1 the same through
// fixed-function texture stages.
inline ShaderDefinition TintedTexture()
{
    ShaderDefinition shader;
    shader.name = "Test/Tinted Texture";
    ShaderPropertyDefinition color;
    color.name = "_Color";
    color.kind = ShaderPropertyKind::Color;
    color.defaultValue[0] = color.defaultValue[1] = color.defaultValue[2] = color.defaultValue[3] = 1.0f;
    ShaderPropertyDefinition texture;
    texture.name = "_MainTex";
    texture.kind = ShaderPropertyKind::Texture;
    texture.defaultTexture = "white";
    ShaderPropertyDefinition cutoff;
    cutoff.name = "_Cutoff";
    cutoff.kind = ShaderPropertyKind::Range;
    cutoff.defaultValue[0] = 0.5f;
    shader.properties = {color, texture, cutoff};

    SubShaderDefinition subShader;
    subShader.tags = {{"Queue", "Transparent+5"}, {"RenderType", "Tinted"}};
    ShaderPassDefinition program;
    program.name = "PROGRAM";
    program.state.raster.cullMode = 0;
    program.program = "!!GLES\n"
                      "#ifdef VERTEX\n"
                      "attribute vec4 _glesVertex;\n"
                      "attribute vec4 _glesMultiTexCoord0;\n"
                      "uniform highp mat4 glstate_matrix_mvp;\n"
                      "uniform highp vec4 _MainTex_ST;\n"
                      "varying mediump vec2 uv;\n"
                      "void main() {\n"
                      "  gl_Position = glstate_matrix_mvp * _glesVertex;\n"
                      "  uv = _glesMultiTexCoord0.xy * _MainTex_ST.xy + _MainTex_ST.zw;\n"
                      "}\n"
                      "#endif\n"
                      "#ifdef FRAGMENT\n"
                      "uniform sampler2D _MainTex;\n"
                      "uniform lowp vec4 _Color;\n"
                      "varying mediump vec2 uv;\n"
                      "void main() { gl_FragColor = texture2D(_MainTex, uv) * _Color; }\n"
                      "#endif\n";
    ShaderPassDefinition fixedFunction;
    fixedFunction.name = "FIXED";
    fixedFunction.tags = {{"LightMode", "ForwardBase"}};
    fixedFunction.state.raster.cullMode = 0;
    fixedFunction.state.hasConstantColor = true;
    fixedFunction.state.constantColor = ColorProperty("_Color");
    const uint32_t textureTimesColor =
        EncodeTextureCombiner(CombinerOperation::Modulate, CombinerSource::Texture, CombinerOperand::Color,
                              CombinerSource::Primary, CombinerOperand::Color);
    fixedFunction.state.textureStages = {TextureStage("_MainTex", textureTimesColor, textureTimesColor)};
    subShader.passes = {program, fixedFunction};

    ShaderPassDefinition caster;
    caster.name = "CASTER";
    caster.tags = {{"LightMode", "ShadowCaster"}};
    caster.state.hasConstantColor = true;
    caster.state.constantColor = ColorProperty("_Color");
    subShader.passes.push_back(caster);
    shader.subShaders = {subShader};
    shader.dependencies = {{"AddPassShader", "Hidden/Test Add Pass"}};
    return shader;
}

// A shader whose one program does not compile.
inline ShaderDefinition BrokenProgram()
{
    ShaderDefinition shader;
    shader.name = "Test/Broken";
    ShaderPassDefinition pass;
    pass.program = "!!GLES\n#ifdef VERTEX\nvoid main() { this is not GLSL }\n#endif\n"
                   "#ifdef FRAGMENT\nvoid main() { gl_FragColor = vec4(1.0); }\n#endif\n";
    shader.subShaders = {SubShaderDefinition{{}, 0, {pass}}};
    return shader;
}
} // namespace ShaderTestShaders
