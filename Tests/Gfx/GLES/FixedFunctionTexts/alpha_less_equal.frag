varying lowp vec4 v_color;
uniform lowp float _glesAlphaTestReference;

void main()
{
    lowp vec4 color = v_color;
    gl_FragColor = color;
    if (color.a >_glesAlphaTestReference)
        discard;
}
