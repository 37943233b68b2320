    uniform highp mat4 glstate_matrix_mvp;
    uniform highp mat4 glstate_matrix_modelview0;
    uniform highp mat4 glstate_matrix_invtrans_modelview0;
attribute highp vec4 _glesVertex;
attribute mediump vec3 _glesNormal;
attribute lowp vec4 _glesColor;
varying lowp vec4 v_color;
attribute highp vec4 _glesMultiTexCoord0;
varying mediump vec2 v_texCoord0;
attribute highp vec4 _glesMultiTexCoord1;
varying highp vec4 v_texGenObjCoord1;
attribute highp vec4 _glesMultiTexCoord2;
varying mediump vec2 v_texCoord2;
uniform highp mat4 glstate_matrix_texture0;
uniform highp mat4 glstate_matrix_texture1;
uniform highp mat4 glstate_matrix_texture2;

void main()
{
    gl_Position = glstate_matrix_mvp * _glesVertex;
    vec4 vertexColor = _glesColor;
    highp vec4 eyePosition  = glstate_matrix_modelview0 * _glesVertex;
{
    vec3 n = vec3(glstate_matrix_invtrans_modelview0 * _glesMultiTexCoord0);
    vec3 refl = reflect(normalize(eyePosition.xyz), normalize(n)) + vec3(0,0,1);
    float m = 1.0 / (2.0 * sqrt(dot(refl, refl)));
    vec2 texCoord = refl.xy * m + vec2(0.5, 0.5);
    v_texCoord0 = vec2(glstate_matrix_texture0 * vec4(texCoord, 0,0));
}
    v_texGenObjCoord1 = (glstate_matrix_texture1 * _glesMultiTexCoord1).xyzw;
    vec4 tmpTexCoord2 = (glstate_matrix_texture2 * _glesMultiTexCoord2).xyzw;
    v_texCoord2 = tmpTexCoord2.xy;
    v_color = vertexColor;
}
