#version 300 es
    uniform highp mat4 glstate_matrix_mvp;
    uniform highp mat4 glstate_matrix_modelview0;
in highp vec4 _glesVertex;
in mediump vec3 _glesNormal;
in lowp vec4 _glesColor;
out lowp vec4 v_color;
uniform highp vec4 _glesFogParams;
uniform lowp vec4 _glesFogColor;
out lowp vec4 _glesFogColorPreMul;
out lowp vec4 _glesFogVar;
in mediump vec4 _glesMultiTexCoord0;
out mediump vec2 v_texCoord0;
in highp vec4 _glesMultiTexCoord1;
out mediump vec2 v_texCoord1;
uniform highp mat4 glstate_matrix_texture1;
struct LightModelParameters {
    vec4 ambient;
};
struct MaterialParameters {
    vec4 emission;
    vec4 ambient;
    vec4 diffuse;
    vec4 specular;
    float shininess;
};
uniform LightModelParameters _glesLightModel;
uniform MaterialParameters _glesFrontMaterial;
struct LightSourceParameters {
    vec4 diffuse;
    vec4 position;
    vec3 spotDirection;
    vec4 atten;
};
uniform vec4 glstate_lightmodel_ambient;
uniform vec4 kesto_LightColor0;
uniform vec4 kesto_LightPosition0;
uniform vec4 kesto_SpotDirection0;
uniform vec4 kesto_LightAtten0;
uniform vec4 kesto_LightColor1;
uniform vec4 kesto_LightPosition1;
uniform vec4 kesto_SpotDirection1;
uniform vec4 kesto_LightAtten1;
uniform vec4 kesto_LightColor2;
uniform vec4 kesto_LightPosition2;
uniform vec4 kesto_SpotDirection2;
uniform vec4 kesto_LightAtten2;
uniform vec4 kesto_LightColor3;
uniform vec4 kesto_LightPosition3;
uniform vec4 kesto_SpotDirection3;
uniform vec4 kesto_LightAtten3;
uniform mat3 _glesNormalMatrix;

vec3 direction(vec4 from, vec4 to)
{
    return (to.xyz * from.w - from.xyz * to.w);
}

vec3 computeLighting(LightSourceParameters light, vec3 dirToLight, vec3 eyeNormal, vec4 vertexColor)
{
    float NdotL = max(dot(eyeNormal, dirToLight), 0.0);
    vec3 color = NdotL * _glesFrontMaterial.diffuse.rgb * light.diffuse.rgb;
    if (NdotL > 0.0)
    {
        vec3 h = normalize(dirToLight + vec3(0.0, 0.0, 1.0));
		float HdotN = max(dot(eyeNormal, h), 0.0);
        color += pow(HdotN, _glesFrontMaterial.shininess) * _glesFrontMaterial.specular.rgb * light.diffuse.rgb;
    }
    return color;
}

vec3 computeDirLight(LightSourceParameters light, vec3 eyeNormal, vec4 vertexColor)
{
    vec3 dirToLight = light.position.xyz;
    return clamp(computeLighting(light, dirToLight, eyeNormal, vertexColor), 0.0, 1.0);
}

vec3 computePointLight(LightSourceParameters light, vec4 eyePosition, vec3 eyeNormal, vec4 vertexColor)
{
    vec3 dirToLight = direction(eyePosition, light.position);
    float distSqr = dot(dirToLight, dirToLight);
    float att = 1.0 / (1.0 + light.atten.z * distSqr);
    dirToLight *= inversesqrt(distSqr);
    return clamp(att * computeLighting(light, dirToLight, eyeNormal, vertexColor), 0.0, 1.0);
}

vec3 computeSpotLight(LightSourceParameters light, vec4 eyePosition, vec3 eyeNormal, vec4 vertexColor)
{
    vec3 dirToLight = direction(eyePosition, light.position);
    float distSqr = dot(dirToLight, dirToLight);
    float att = 1.0 / (1.0 + light.atten.z * distSqr);
    dirToLight *= inversesqrt(distSqr);
    float rho = max(dot(dirToLight, light.spotDirection), 0.0);
    float spotAtt = (rho - light.atten.x) * light.atten.y;
    spotAtt = clamp(spotAtt, 0.0, 1.0);
    return clamp(att * spotAtt * computeLighting(light, dirToLight, eyeNormal, vertexColor), 0.0, 1.0);
}

void main()
{
    gl_Position = glstate_matrix_mvp * _glesVertex;
    vec4 vertexColor = _glesColor;
    highp vec4 eyePosition  = glstate_matrix_modelview0 * _glesVertex;
    v_texCoord0 = _glesMultiTexCoord0.xy;
    vec4 tmpTexCoord1 = (glstate_matrix_texture1 * _glesMultiTexCoord1).xyzw;
    v_texCoord1 = tmpTexCoord1.xy;
    _glesFogVar = vec4(clamp (_glesFogParams.z * gl_Position.z + _glesFogParams.w, 0.0, 1.0)); _glesFogVar.a = 1.0;
    _glesFogColorPreMul = _glesFogColor * (vec4(1.0)-_glesFogVar);
    vec3 color        = _glesFrontMaterial.emission.rgb + _glesFrontMaterial.ambient.rgb * _glesLightModel.ambient.rgb;
    vec3 eyeNormal    = normalize(_glesNormalMatrix * _glesNormal);
    LightSourceParameters light0;
    light0.diffuse = kesto_LightColor0;
    light0.position = kesto_LightPosition0;
    light0.spotDirection = kesto_SpotDirection0.xyz;
    light0.atten = kesto_LightAtten0;
    color += computePointLight(light0, eyePosition, eyeNormal, vertexColor);
    LightSourceParameters light1;
    light1.diffuse = kesto_LightColor1;
    light1.position = kesto_LightPosition1;
    light1.spotDirection = kesto_SpotDirection1.xyz;
    light1.atten = kesto_LightAtten1;
    color += computeDirLight(light1, eyeNormal, vertexColor);
    float alpha = _glesFrontMaterial.diffuse.a;
    v_color = vec4(color, alpha);
}
