Shader "Sample/Projection" { SubShader { Pass { ZWrite Off Blend DstColor Zero Offset -1, -1 Fog { Mode Off } Program "vp" { SubProgram "gles" "!!GLES
#ifdef VERTEX
attribute highp vec4 _glesVertex;
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 _Projector;
varying highp vec4 xlv_TEXCOORD0;
void main() {
    gl_Position = glstate_matrix_mvp * _glesVertex;
    xlv_TEXCOORD0 = _Projector * _glesVertex;
}
#endif
#ifdef FRAGMENT
varying highp vec4 xlv_TEXCOORD0;
void main() {
    highp vec2 p = xlv_TEXCOORD0.xy / max(xlv_TEXCOORD0.w, 0.0001) - vec2(0.5);
    lowp float disc = (1.0 - clamp(length(p) * 2.0, 0.0, 1.0)) * step(0.0, xlv_TEXCOORD0.w);
    gl_FragColor = vec4(1.0) - vec4(0.2, 0.55, 0.9, 0.0) * disc;
}
#endif
" SubProgram "gles3" "!!GLES3
#version 300 es
#ifdef VERTEX
in highp vec4 _glesVertex;
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 _Projector;
out highp vec4 xlv_TEXCOORD0;
void main() {
    gl_Position = glstate_matrix_mvp * _glesVertex;
    xlv_TEXCOORD0 = _Projector * _glesVertex;
}
#endif
#ifdef FRAGMENT
out mediump vec4 _glesFragData_0;
in highp vec4 xlv_TEXCOORD0;
void main() {
    highp vec2 p = xlv_TEXCOORD0.xy / max(xlv_TEXCOORD0.w, 0.0001) - vec2(0.5);
    lowp float disc = (1.0 - clamp(length(p) * 2.0, 0.0, 1.0)) * step(0.0, xlv_TEXCOORD0.w);
    _glesFragData_0 = vec4(1.0) - vec4(0.2, 0.55, 0.9, 0.0) * disc;
}
#endif
" } } } SubShader { Pass { ColorMask 0 ZWrite Off } } }