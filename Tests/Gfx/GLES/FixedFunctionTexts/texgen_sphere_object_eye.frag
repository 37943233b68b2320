varying lowp vec4 v_color;
varying mediump vec2 v_texCoord0;
uniform sampler2D u_sampler0;
uniform lowp vec4 _glesTextureEnvColor0;
varying highp vec4 v_texGenObjCoord1;
uniform sampler2D u_sampler1;
uniform lowp vec4 _glesTextureEnvColor1;
varying mediump vec2 v_texCoord2;
uniform sampler2D u_sampler2;
uniform lowp vec4 _glesTextureEnvColor2;

void main()
{
    lowp vec4 color = v_color;
	highp vec2 v_texCoord1 = v_texGenObjCoord1.xy / v_texGenObjCoord1.w;
    {
        /* Combiner 0 */
        lowp vec4 texture = texture2D(u_sampler0, v_texCoord0);
        lowp vec4 prev = v_color;
        color = (texture).rgba * (prev).rgba;
    }
    {
        /* Combiner 1 */
        lowp vec4 texture = texture2D(u_sampler1, v_texCoord1);
        lowp vec4 prev = color;
        color = (texture).rgba * (prev).rgba;
    }
    {
        /* Combiner 2 */
        lowp vec4 texture = texture2D(u_sampler2, v_texCoord2);
        lowp vec4 prev = color;
        color = (texture).rgba * (prev).rgba;
    }
    gl_FragColor = color;
}
