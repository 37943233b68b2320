    uniform highp mat4 glstate_matrix_mvp;
attribute highp vec4 _glesVertex;
attribute mediump vec3 _glesNormal;
attribute lowp vec4 _glesColor;
varying lowp vec4 v_color;
attribute mediump vec4 _glesMultiTexCoord0;
varying highp vec3 v_texCoord0;

void main()
{
    gl_Position = glstate_matrix_mvp * _glesVertex;
    vec4 vertexColor = _glesColor;
    v_texCoord0 = vec3(_glesMultiTexCoord0);
    v_color = vertexColor;
}
