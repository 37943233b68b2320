varying lowp vec4 v_color;
varying mediump vec2 v_texCoord0;
uniform sampler2D u_sampler0;
uniform lowp vec4 _glesTextureEnvColor0;
varying mediump vec2 v_texCoord1;
uniform sampler2D u_sampler1;
uniform lowp vec4 _glesTextureEnvColor1;
varying mediump vec2 v_texCoord2;
uniform sampler2D u_sampler2;
uniform lowp vec4 _glesTextureEnvColor2;
varying mediump vec2 v_texCoord3;
uniform sampler2D u_sampler3;
uniform lowp vec4 _glesTextureEnvColor3;
varying mediump vec2 v_texCoord4;
uniform sampler2D u_sampler4;
uniform lowp vec4 _glesTextureEnvColor4;
varying mediump vec2 v_texCoord5;
uniform sampler2D u_sampler5;
uniform lowp vec4 _glesTextureEnvColor5;
varying mediump vec2 v_texCoord6;
uniform sampler2D u_sampler6;
uniform lowp vec4 _glesTextureEnvColor6;
varying mediump vec2 v_texCoord7;
uniform sampler2D u_sampler7;
uniform lowp vec4 _glesTextureEnvColor7;

void main()
{
    lowp vec4 color = v_color;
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
    {
        /* Combiner 3 */
        lowp vec4 texture = texture2D(u_sampler3, v_texCoord3);
        lowp vec4 prev = color;
        color = (texture).rgba * (prev).rgba;
    }
    {
        /* Combiner 4 */
        lowp vec4 texture = texture2D(u_sampler4, v_texCoord4);
        lowp vec4 prev = color;
        color = (texture).rgba * (prev).rgba;
    }
    {
        /* Combiner 5 */
        lowp vec4 texture = texture2D(u_sampler5, v_texCoord5);
        lowp vec4 prev = color;
        color = (texture).rgba * (prev).rgba;
    }
    {
        /* Combiner 6 */
        lowp vec4 texture = texture2D(u_sampler6, v_texCoord6);
        lowp vec4 prev = color;
        color = (texture).rgba * (prev).rgba;
    }
    {
        /* Combiner 7 */
        lowp vec4 texture = texture2D(u_sampler7, v_texCoord7);
        lowp vec4 prev = color;
        color = (texture).rgba * (prev).rgba;
    }
    gl_FragColor = color;
}
