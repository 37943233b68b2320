    uniform highp mat4 glstate_matrix_mvp;
attribute highp vec4 _glesVertex;
attribute mediump vec3 _glesNormal;
attribute lowp vec4 _glesColor;
varying lowp vec4 v_color;
attribute mediump vec4 _glesMultiTexCoord0;
varying mediump vec2 v_texCoord0;
attribute mediump vec4 _glesMultiTexCoord1;
varying mediump vec2 v_texCoord1;
attribute mediump vec4 _glesMultiTexCoord2;
varying mediump vec2 v_texCoord2;
attribute mediump vec4 _glesMultiTexCoord3;
varying mediump vec2 v_texCoord3;
attribute mediump vec4 _glesMultiTexCoord4;
varying mediump vec2 v_texCoord4;
attribute mediump vec4 _glesMultiTexCoord5;
varying mediump vec2 v_texCoord5;
attribute mediump vec4 _glesMultiTexCoord6;
varying mediump vec2 v_texCoord6;
attribute mediump vec4 _glesMultiTexCoord7;
varying mediump vec2 v_texCoord7;

void main()
{
    gl_Position = glstate_matrix_mvp * _glesVertex;
    vec4 vertexColor = _glesColor;
    v_texCoord0 = _glesMultiTexCoord0.xy;
    v_texCoord1 = _glesMultiTexCoord1.xy;
    v_texCoord2 = _glesMultiTexCoord2.xy;
    v_texCoord3 = _glesMultiTexCoord3.xy;
    v_texCoord4 = _glesMultiTexCoord4.xy;
    v_texCoord5 = _glesMultiTexCoord5.xy;
    v_texCoord6 = _glesMultiTexCoord6.xy;
    v_texCoord7 = _glesMultiTexCoord7.xy;
    v_color = vertexColor;
}
