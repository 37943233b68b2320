#pragma once
// The sample scene's glows: "Sample Projection", the shader a projector tints a soft orange disc
// onto the floor with (multiplying what is there), and "Sample Flare", a flare of three elements cut from the 2 x 2 sheet
// of "Sample Soft Dot".
#include "Runtime/Camera/Flare.h"

#include <string>

inline std::string SampleProjectionShaderText()
{
    // The disc is strongest at the projector's axis and fades to nothing at the frustum's edge;
    // what lies behind the projector is left as it is.
    const auto program = [](bool gles3) {
        const std::string attribute = gles3 ? "in " : "attribute ";
        const std::string vertexOut = gles3 ? "out " : "varying ";
        const std::string fragmentIn = gles3 ? "in " : "varying ";
        const std::string color = gles3 ? "_glesFragData_0" : "gl_FragColor";
        return std::string(gles3 ? "!!GLES3\n#version 300 es\n" : "!!GLES\n") +
               "#ifdef VERTEX\n" + attribute + "highp vec4 _glesVertex;\n"
               "uniform highp mat4 glstate_matrix_mvp;\n"
               "uniform highp mat4 _Projector;\n" +
               vertexOut + "highp vec4 xlv_TEXCOORD0;\n"
               "void main() {\n"
               "    gl_Position = glstate_matrix_mvp * _glesVertex;\n"
               "    xlv_TEXCOORD0 = _Projector * _glesVertex;\n"
               "}\n"
               "#endif\n"
               "#ifdef FRAGMENT\n" +
               (gles3 ? "out mediump vec4 _glesFragData_0;\n" : "") + fragmentIn +
               "highp vec4 xlv_TEXCOORD0;\n"
               "void main() {\n"
               "    highp vec2 p = xlv_TEXCOORD0.xy / max(xlv_TEXCOORD0.w, 0.0001) - vec2(0.5);\n"
               "    lowp float disc = (1.0 - clamp(length(p) * 2.0, 0.0, 1.0)) * step(0.0, xlv_TEXCOORD0.w);\n"
               "    " + color + " = vec4(1.0) - vec4(0.2, 0.55, 0.9, 0.0) * disc;\n"
               "}\n"
               "#endif\n";
    };
    const auto quoted = [](const std::string& text) {
        std::string out = "\"";
        for (char c : text)
        {
            if (c == '"' || c == '\\')
                out += '\\';
            out += c;
        }
        return out + "\"";
    };
    // A device without these programs draws nothing through the second subshader.
    return "Shader \"Sample/Projection\" { SubShader { Pass { ZWrite Off Blend DstColor Zero Offset -1, -1 "
           "Fog { Mode Off } Program \"vp\" { SubProgram \"gles\" " +
           quoted(program(false)) + " SubProgram \"gles3\" " + quoted(program(true)) +
           " } } } SubShader { Pass { ColorMask 0 ZWrite Off } } }";
}

// Three elements: a large dot at the source, a small blue one between it and the centre and a
// warm ring mirrored past the centre.
inline void FillSampleFlare(Flare& flare)
{
    flare.Reset();
    flare.SetName("Sample Flare");
    flare.SetTextureLayout(3);
    FlareElement glow;
    glow.m_ImageIndex = 3;
    glow.m_Size = 30.0f;
    glow.m_Color = ColorRGBAf(1.0f, 0.9f, 0.7f, 1.0f);
    FlareElement middle;
    middle.m_ImageIndex = 0;
    middle.m_Position = 0.5f;
    middle.m_Size = 8.0f;
    middle.m_UseLightColor = false;
    middle.m_Color = ColorRGBAf(0.3f, 0.45f, 0.8f, 1.0f);
    FlareElement mirrored;
    mirrored.m_ImageIndex = 1;
    mirrored.m_Position = 1.4f;
    mirrored.m_Size = 14.0f;
    mirrored.m_Color = ColorRGBAf(0.8f, 0.4f, 0.2f, 1.0f);
    flare.GetElements() = {glow, middle, mirrored};
}
