varying lowp vec4 v_color;

void main()
{
    lowp vec4 color = v_color;
    gl_FragColor = color;
}
