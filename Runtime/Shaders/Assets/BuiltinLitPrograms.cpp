#include "Runtime/Shaders/Assets/BuiltinLitPrograms.h"

#include <string>

namespace
{
using Value = PortableProgram::Value;
using TextureKind = PortableProgram::TextureKind;

// ---- shadows: how a lit pass reads a light's map

enum class ShadowRead
{
    None,
    // A 2D depth map through "_World2Shadow", compared in the program.
    Map,
    // The same map compared by the device ("SHADOWS_NATIVE").
    NativeMap,
    // A point light's cube of encoded distances.
    Cube,
};

struct ShadowOptions
{
    ShadowRead read = ShadowRead::None;
    bool soft = false;         // four taps half a texel apart ("SHADOWS_SOFT")
    bool splitSpheres = false; // lit beyond the map's bounding sphere ("SHADOWS_SPLIT_SPHERES")
};

void AddUniform(std::vector<Value>& uniforms, const char* type, const char* name)
{
    for (const Value& uniform : uniforms)
        if (uniform.name == name)
            return;
    uniforms.push_back(Value{type, name});
}

// One tap of a 2D map at the coordinate (xy texture position, z the receiver's depth): 1 lit.
std::string MapTap(ShadowRead read, const std::string& coordinate)
{
    if (read == ShadowRead::NativeMap)
        return "SAMPLE_SHADOW(_ShadowMapTexture, " + coordinate + ")";
    return "(SAMPLE(_ShadowMapTexture, (" + coordinate + ").xy).r < (" + coordinate + ").z ? 0.0 : 1.0)";
}

std::string CubeTap(const std::string& ray)
{
    return "(dot(SAMPLE_CUBE(_ShadowMapTexture, " + ray +
           "), vec4(1.0, 1.0 / 255.0, 1.0 / 65025.0, 1.0 / 16581375.0)) < shadowDistance ? 0.0 : 1.0)";
}

// Statements that leave in "shadowLit" the share of the light the map lets through at the world
// position (1 lit, 0 in shadow), and declare what they read.
std::string ShadowLitCode(const ShadowOptions& options, const std::string& world, PortableProgram& program)
{
    std::vector<Value>& uniforms = program.fragmentUniforms;
    std::string code;
    if (options.read == ShadowRead::Cube)
    {
        AddUniform(uniforms, "vec4", "_LightPositionRange");
        program.fragmentTextures.push_back({"_ShadowMapTexture", TextureKind::Cube});
        code += "    vec3 shadowRay = " + world + " - _LightPositionRange.xyz;\n"
                "    float shadowDistance = length(shadowRay) * _LightPositionRange.w * 0.97;\n";
        if (options.soft)
            code += "    float shadowLit = (" + CubeTap("shadowRay + vec3(0.0078125, 0.0078125, 0.0078125)") + " + " +
                    CubeTap("shadowRay + vec3(-0.0078125, -0.0078125, 0.0078125)") + " + " +
                    CubeTap("shadowRay + vec3(-0.0078125, 0.0078125, -0.0078125)") + " + " +
                    CubeTap("shadowRay + vec3(0.0078125, -0.0078125, -0.0078125)") + ") * 0.25;\n";
        else
            code += "    float shadowLit = " + CubeTap("shadowRay") + ";\n";
        return code;
    }
    AddUniform(uniforms, "mat4", "_World2Shadow");
    program.fragmentTextures.push_back(
        {"_ShadowMapTexture", options.read == ShadowRead::NativeMap ? TextureKind::Shadow2D : TextureKind::Tex2D});
    // The soft taps reach half a texel aside, where a receiver sloped to the light lies deeper
    // in the map: they keep twice the margin from its stored depth.
    code += "    vec4 shadowCoord = _World2Shadow * vec4(" + world + ", 1.0);\n"
            "    vec3 shadowUVZ = shadowCoord.xyz / shadowCoord.w - vec3(0.0, 0.0, " +
            std::string(options.soft ? "0.002" : "0.001") + ");\n";
    if (options.soft)
    {
        std::string sum;
        for (int i = 0; i < 4; ++i)
        {
            const std::string offset = "_ShadowOffsets" + std::to_string(i);
            AddUniform(uniforms, "vec4", offset.c_str());
            code += "    vec3 shadowTap" + std::to_string(i) + " = shadowUVZ + vec3(" + offset + ".xy, 0.0);\n";
            sum += (i == 0 ? "" : " + ") + MapTap(options.read, "shadowTap" + std::to_string(i));
        }
        code += "    float shadowLit = (" + sum + ") * 0.25;\n";
    }
    else
        code += "    float shadowLit = " + MapTap(options.read, "shadowUVZ") + ";\n";
    if (options.splitSpheres)
    {
        AddUniform(uniforms, "vec4", "kesto_ShadowSplitSpheres0");
        AddUniform(uniforms, "vec4", "kesto_ShadowSplitSqRadii");
        code += "    vec3 splitOffset = " + world + " - kesto_ShadowSplitSpheres0.xyz;\n"
                "    shadowLit = dot(splitOffset, splitOffset) < kesto_ShadowSplitSqRadii.x ? shadowLit : 1.0;\n";
    }
    return code;
}

// Statements that leave in "shadow" the factor of the light at the world position: 1 lit, the
// light's strength term of "_LightShadowData" in shadow, faded out towards the shadow distance.
std::string ShadowFactorCode(const ShadowOptions& options, const std::string& world, PortableProgram& program)
{
    if (options.read == ShadowRead::None)
        return "    float shadow = 1.0;\n";
    AddUniform(program.fragmentUniforms, "vec4", "_LightShadowData");
    AddUniform(program.fragmentUniforms, "vec4", "kesto_ShadowFadeCenterAndType");
    return ShadowLitCode(options, world, program) +
           "    float shadowFade = clamp(length(" + world +
           " - kesto_ShadowFadeCenterAndType.xyz) * _LightShadowData.z + _LightShadowData.w, 0.0, 1.0);\n"
           "    float shadow = clamp(mix(_LightShadowData.x, 1.0, shadowLit) + shadowFade, 0.0, 1.0);\n";
}

// The shadow keywords of a variant.
void AddShadowKeywords(std::vector<std::string>& keywords, const ShadowOptions& options, const char* mapKeyword)
{
    switch (options.read)
    {
    case ShadowRead::None: return;
    case ShadowRead::Map: keywords.push_back(mapKeyword); break;
    case ShadowRead::NativeMap:
        keywords.push_back(mapKeyword);
        keywords.push_back("SHADOWS_NATIVE");
        break;
    case ShadowRead::Cube: keywords.push_back("SHADOWS_CUBE"); break;
    }
    if (options.soft)
        keywords.push_back("SHADOWS_SOFT");
    if (options.splitSpheres)
        keywords.push_back("SHADOWS_SPLIT_SPHERES");
}

// The shadow options a light of the kind can be drawn with, fewest keywords first.
std::vector<ShadowOptions> ShadowOptionsOf(bool directional, bool cube)
{
    std::vector<ShadowOptions> list = {ShadowOptions{}};
    if (cube)
    {
        list.push_back({ShadowRead::Cube, false, false});
        list.push_back({ShadowRead::Cube, true, false});
        return list;
    }
    const std::vector<bool> splits = directional ? std::vector<bool>{false, true} : std::vector<bool>{false};
    // Ordered by keyword count: one map keyword, then one of native, soft and split added, ...
    for (int extra = 0; extra <= 3; ++extra)
        for (const ShadowRead read : {ShadowRead::Map, ShadowRead::NativeMap})
            for (const bool soft : {false, true})
                for (const bool split : splits)
                    if ((read == ShadowRead::NativeMap) + soft + split == extra)
                        list.push_back({read, soft, split});
    return list;
}

// ---- the forward passes

// The vertex stage both forward passes share: world position, normal and texture coordinate.
PortableProgram ForwardProgram()
{
    PortableProgram program;
    program.attributes = {{"vec4", "_glesVertex"}, {"vec3", "_glesNormal", "mediump"},
                          {"vec4", "_glesMultiTexCoord0", "mediump"}};
    program.vertexUniforms = {{"mat4", "glstate_matrix_mvp"}, {"mat4", "_Object2World"}};
    program.varyings = {{"vec3", "xlv_WORLDPOS"}, {"vec3", "xlv_NORMAL", "mediump"},
                        {"vec2", "xlv_TEXCOORD0", "mediump"}};
    program.vertexBody = "    gl_Position = glstate_matrix_mvp * _glesVertex;\n"
                         "    vec4 world = _Object2World * _glesVertex;\n"
                         "    xlv_WORLDPOS = world.xyz;\n"
                         "    vec3 normal = normalize((_Object2World * vec4(_glesNormal, 0.0)).xyz);\n"
                         "    xlv_NORMAL = normal;\n"
                         "    xlv_TEXCOORD0 = _glesMultiTexCoord0.xy;\n";
    program.fragmentUniforms = {{"vec4", "_Color", "lowp"}, {"vec4", "_WorldSpaceLightPos0"},
                                {"vec4", "_LightColor0", "mediump"}};
    program.fragmentTextures = {{"_MainTex", TextureKind::Tex2D}};
    return program;
}

// The light carried per vertex in the base pass: the spherical harmonics (ambient and probes)
// and, with vertex lights, the four packed lights with their colours already doubled.
void AddVertexLight(PortableProgram& program, bool vertexLights)
{
    for (const char* name : {"kesto_SHAr", "kesto_SHAg", "kesto_SHAb", "kesto_SHBr", "kesto_SHBg", "kesto_SHBb", "kesto_SHC"})
        program.vertexUniforms.push_back({"vec4", name, "mediump"});
    program.varyings.push_back({"vec3", "xlv_VERTEXLIGHT", "mediump"});
    program.vertexBody += "    vec4 normal1 = vec4(normal, 1.0);\n"
                          "    vec3 light = vec3(dot(kesto_SHAr, normal1), dot(kesto_SHAg, normal1), dot(kesto_SHAb, normal1));\n"
                          "    vec4 quadratic = normal.xyzz * normal.yzzx;\n"
                          "    light += vec3(dot(kesto_SHBr, quadratic), dot(kesto_SHBg, quadratic), dot(kesto_SHBb, quadratic));\n"
                          "    light += kesto_SHC.rgb * (normal.x * normal.x - normal.y * normal.y);\n";
    if (vertexLights)
    {
        for (const char* name : {"kesto_4LightPosX0", "kesto_4LightPosY0", "kesto_4LightPosZ0", "kesto_4LightAtten0",
                                 "kesto_LightColor0", "kesto_LightColor1", "kesto_LightColor2", "kesto_LightColor3"})
            program.vertexUniforms.push_back({"vec4", name});
        program.vertexBody +=
            "    vec4 toLightX = kesto_4LightPosX0 - vec4(world.x);\n"
            "    vec4 toLightY = kesto_4LightPosY0 - vec4(world.y);\n"
            "    vec4 toLightZ = kesto_4LightPosZ0 - vec4(world.z);\n"
            "    vec4 lengthSq = max(toLightX * toLightX + toLightY * toLightY + toLightZ * toLightZ, vec4(0.000001));\n"
            "    vec4 facing = max((toLightX * normal.x + toLightY * normal.y + toLightZ * normal.z) / sqrt(lengthSq), "
            "vec4(0.0));\n"
            "    vec4 lit = facing / (vec4(1.0) + lengthSq * kesto_4LightAtten0);\n"
            "    light += kesto_LightColor0.rgb * lit.x + kesto_LightColor1.rgb * lit.y + kesto_LightColor2.rgb * lit.z + "
            "kesto_LightColor3.rgb * lit.w;\n";
    }
    program.vertexBody += "    xlv_VERTEXLIGHT = light;\n";
}

// The base pass's program; `albedo` is what it lights (Diffuse's texture tinted by _Color, the
// terrain's blended layers).
PortableProgram ForwardBaseProgram(bool vertexLights, const ShadowOptions& shadow,
                                   const std::string& albedo = "SAMPLE(_MainTex, xlv_TEXCOORD0) * _Color")
{
    PortableProgram program = ForwardProgram();
    AddVertexLight(program, vertexLights);
    program.fragmentBody = "    vec4 albedo = " + albedo + ";\n"
                           "    vec3 normal = normalize(xlv_NORMAL);\n" +
                           ShadowFactorCode(shadow, "xlv_WORLDPOS", program) +
                           "    float diffuse = max(dot(normal, _WorldSpaceLightPos0.xyz), 0.0);\n"
                           "    vec3 light = _LightColor0.rgb * (diffuse * shadow * 2.0) + xlv_VERTEXLIGHT;\n"
                           "    _glesFragData_0 = vec4(albedo.rgb * light, albedo.a);\n";
    return program;
}

enum class PixelLight
{
    Directional,
    DirectionalCookie,
    Point,
    PointCookie,
    Spot,
};

const char* LightKeyword(PixelLight light)
{
    switch (light)
    {
    case PixelLight::Directional: return "DIRECTIONAL";
    case PixelLight::DirectionalCookie: return "DIRECTIONAL_COOKIE";
    case PixelLight::Point: return "POINT";
    case PixelLight::PointCookie: return "POINT_COOKIE";
    case PixelLight::Spot: return "SPOT";
    }
    return "";
}

// The falloff of a local light over its range from the squared distance in range units: the
// attenuation model of the lights, fading to 0 between 0.8 and 1 of the range.
std::string RangeFalloff(const std::string& squaredDistance)
{
    return "clamp((1.0 - " + squaredDistance + ") * 2.7777778, 0.0, 1.0) / (25.0 * " + squaredDistance + " + 1.0)";
}

// Statements that leave in "toLight" the unit direction to the light and in "attenuation" its
// share at the pixel: the cone and cookie of a spot light, a cookie's texel, the range falloff.
std::string AttenuationCode(PixelLight light, PortableProgram& program)
{
    if (light != PixelLight::Directional)
        AddUniform(program.fragmentUniforms, "mat4", "_LightMatrix0");
    if (light == PixelLight::Directional || light == PixelLight::DirectionalCookie)
    {
        std::string code = "    vec3 toLight = _WorldSpaceLightPos0.xyz;\n";
        if (light == PixelLight::Directional)
            return code + "    float attenuation = 1.0;\n";
        program.fragmentTextures.push_back({"_LightTexture0", TextureKind::Tex2D});
        return code + "    float attenuation = SAMPLE(_LightTexture0, (_LightMatrix0 * vec4(xlv_WORLDPOS, 1.0)).xy).a;\n";
    }
    std::string code = "    vec3 toLight = normalize(_WorldSpaceLightPos0.xyz - xlv_WORLDPOS);\n"
                       "    vec4 lightCoord = _LightMatrix0 * vec4(xlv_WORLDPOS, 1.0);\n"
                       "    float rangeSq = dot(lightCoord.xyz, lightCoord.xyz);\n";
    switch (light)
    {
    case PixelLight::Point:
        // The falloff the light's attenuation ramp holds, computed: the ramp's 16-bit form keeps
        // its value in a channel of its own on each device, and reads no alpha on some.
        return code + "    float attenuation = " + RangeFalloff("rangeSq") + ";\n";
    case PixelLight::PointCookie:
        program.fragmentTextures.push_back({"_LightTexture0", TextureKind::Cube});
        return code + "    float attenuation = SAMPLE_CUBE(_LightTexture0, lightCoord.xyz).a * " + RangeFalloff("rangeSq") +
               ";\n";
    case PixelLight::Spot:
        // The cookie spans the cone: w is the cone's half width at the pixel's depth ahead of
        // the light, so behind the light (w not above 0) nothing is lit.
        program.fragmentTextures.push_back({"_LightTexture0", TextureKind::Tex2D});
        return code + "    vec2 coneUV = lightCoord.xy / max(lightCoord.w, 0.0001) + 0.5;\n"
                      "    float cone = SAMPLE(_LightTexture0, coneUV).a * step(0.0, lightCoord.w);\n"
                      "    float attenuation = cone * " +
               RangeFalloff("rangeSq") + ";\n";
    default: break;
    }
    return code;
}

PortableProgram ForwardAddProgram(PixelLight light, const ShadowOptions& shadow)
{
    PortableProgram program = ForwardProgram();
    program.fragmentBody = "    vec4 albedo = SAMPLE(_MainTex, xlv_TEXCOORD0) * _Color;\n"
                           "    vec3 normal = normalize(xlv_NORMAL);\n" +
                           AttenuationCode(light, program) + ShadowFactorCode(shadow, "xlv_WORLDPOS", program) +
                           "    float diffuse = max(dot(normal, toLight), 0.0);\n"
                           "    _glesFragData_0 = vec4(albedo.rgb * _LightColor0.rgb * (diffuse * attenuation * shadow * 2.0), 0.0);\n";
    return program;
}

// ---- the screen and deferred passes

// The vertex stage of the blits and screen passes: position and texture coordinate.
PortableProgram ScreenProgram()
{
    PortableProgram program;
    program.attributes = {{"vec4", "_glesVertex"}, {"vec4", "_glesMultiTexCoord0", "mediump"}};
    program.vertexUniforms = {{"mat4", "glstate_matrix_mvp"}};
    program.varyings = {{"vec2", "xlv_TEXCOORD0"}};
    program.vertexBody = "    gl_Position = glstate_matrix_mvp * _glesVertex;\n"
                         "    xlv_TEXCOORD0 = _glesMultiTexCoord0.xy;\n";
    return program;
}

enum class LightPassVariant
{
    Directional,
    DirectionalScreenShadow,
    Point,
    Spot,
    SpotShadow,
    SpotNativeShadow,
};

// The world position of the pixel: the view ray of the vertex (the mesh vertex seen from the
// camera, or for a screen quad the camera-space corner its normal carries) scaled to the depth
// the depth texture holds.
PortableProgram PrePassLightProgram(bool hdr, LightPassVariant variant)
{
    const bool spot = variant == LightPassVariant::Spot || variant == LightPassVariant::SpotShadow ||
                      variant == LightPassVariant::SpotNativeShadow;
    const bool directional =
        variant == LightPassVariant::Directional || variant == LightPassVariant::DirectionalScreenShadow;
    PortableProgram program;
    program.attributes = {{"vec4", "_glesVertex"}, {"vec3", "_glesNormal"}};
    program.vertexUniforms = {{"mat4", "glstate_matrix_mvp"}, {"mat4", "_Object2World"}, {"mat4", "_CameraToWorld"},
                              {"vec4", "_WorldSpaceCameraPos"}, {"float", "_LightAsQuad"}};
    program.varyings = {{"vec4", "xlv_SCREEN"}, {"vec3", "xlv_RAY"}};
    program.vertexBody =
        "    gl_Position = glstate_matrix_mvp * _glesVertex;\n"
        "    xlv_SCREEN = gl_Position;\n"
        "    vec3 volumeRay = (_Object2World * _glesVertex).xyz - _WorldSpaceCameraPos.xyz;\n"
        "    vec3 quadRay = _CameraToWorld[0].xyz * _glesNormal.x + _CameraToWorld[1].xyz * _glesNormal.y - "
        "_CameraToWorld[2].xyz * _glesNormal.z;\n"
        "    xlv_RAY = mix(volumeRay, quadRay, _LightAsQuad);\n";
    program.fragmentUniforms = {{"vec4", "_ZBufferParams"},      {"vec4", "_WorldSpaceCameraPos"},
                                {"mat4", "_CameraToWorld"},      {"vec4", "_LightPos"},
                                {"vec4", "_LightDir"},           {"vec4", "_LightColor"},
                                {"vec4", "_LightShadowData"},    {"vec4", "kesto_ShadowFadeCenterAndType"}};
    program.fragmentTextures = {{"_CameraDepthTexture", TextureKind::Tex2D}, {"_CameraNormalsTexture", TextureKind::Tex2D}};
    std::string body =
        "    vec2 uv = xlv_SCREEN.xy / xlv_SCREEN.w * 0.5 + 0.5;\n"
        "    float depth = SAMPLE(_CameraDepthTexture, uv).r;\n"
        "    float eyeDepth = 1.0 / (_ZBufferParams.z * depth + _ZBufferParams.w);\n"
        "    vec3 ray = xlv_RAY;\n"
        "    vec3 world = _WorldSpaceCameraPos.xyz + ray * (eyeDepth / dot(ray, _CameraToWorld[2].xyz));\n"
        "    vec3 normal = normalize(SAMPLE(_CameraNormalsTexture, uv).xyz * 2.0 - 1.0);\n"
        "    float fade = clamp(length(world - kesto_ShadowFadeCenterAndType.xyz) * _LightShadowData.z + "
        "_LightShadowData.w, 0.0, 1.0);\n";
    if (directional)
        body += "    vec3 toLight = -_LightDir.xyz;\n    float attenuation = 1.0;\n";
    else
        body += "    vec3 offset = _LightPos.xyz - world;\n"
                "    vec3 toLight = normalize(offset);\n"
                "    float attenuation = max(1.0 - dot(offset, offset) * _LightPos.w, 0.0);\n";
    if (variant == LightPassVariant::DirectionalScreenShadow)
    {
        program.fragmentTextures.push_back({"_ShadowMapTexture", TextureKind::Tex2D});
        body += "    attenuation *= clamp(SAMPLE(_ShadowMapTexture, uv).r + fade, 0.0, 1.0);\n";
    }
    if (spot)
    {
        // The deferred light matrix maps the cone onto the cookie with w minus the depth ahead.
        program.fragmentUniforms.push_back({"mat4", "_LightMatrix0"});
        program.fragmentTextures.push_back({"_LightTexture0", TextureKind::Tex2D});
        body += "    vec4 cookieCoord = _LightMatrix0 * vec4(world, 1.0);\n"
                "    attenuation *= cookieCoord.w < 0.0 ? SAMPLE(_LightTexture0, cookieCoord.xy / cookieCoord.w).a : 0.0;\n";
    }
    if (variant == LightPassVariant::SpotShadow || variant == LightPassVariant::SpotNativeShadow)
    {
        ShadowOptions options;
        options.read = variant == LightPassVariant::SpotShadow ? ShadowRead::Map : ShadowRead::NativeMap;
        body += ShadowLitCode(options, "world", program) +
                "    attenuation *= clamp(mix(_LightShadowData.x, 1.0, shadowLit) + fade, 0.0, 1.0);\n";
    }
    body += "    vec3 light = _LightColor.rgb * (max(dot(normal, toLight), 0.0) * attenuation);\n"
            "    _glesFragData_0 = " +
            std::string(hdr ? "vec4(light, 0.0)" : "vec4(exp2(-light), 1.0)") + ";\n";
    program.fragmentBody = body;
    return program;
}
} // namespace

std::vector<PortableVariant> ForwardBaseVariants()
{
    std::vector<PortableVariant> plain, withLights;
    for (const ShadowOptions& shadow : ShadowOptionsOf(true, false))
        for (const bool vertexLights : {false, true})
        {
            PortableVariant variant;
            if (vertexLights)
                variant.keywords.push_back("VERTEXLIGHT_ON");
            AddShadowKeywords(variant.keywords, shadow, "SHADOWS_SCREEN");
            variant.program = ForwardBaseProgram(vertexLights, shadow);
            (vertexLights ? withLights : plain).push_back(std::move(variant));
        }
    // Fewest keywords first: the plain form of each shadow set before its vertex-light form.
    std::vector<PortableVariant> variants;
    for (size_t i = 0; i < plain.size(); ++i)
    {
        variants.push_back(std::move(plain[i]));
        variants.push_back(std::move(withLights[i]));
    }
    return variants;
}

std::vector<PortableVariant> ForwardAddVariants()
{
    std::vector<PortableVariant> variants;
    for (const PixelLight light : {PixelLight::Directional, PixelLight::DirectionalCookie, PixelLight::Point,
                                   PixelLight::PointCookie, PixelLight::Spot})
    {
        const bool directional = light == PixelLight::Directional || light == PixelLight::DirectionalCookie;
        const bool cube = light == PixelLight::Point || light == PixelLight::PointCookie;
        // An additive directional light reads its map as the base pass does.
        const char* mapKeyword = directional ? "SHADOWS_SCREEN" : "SHADOWS_DEPTH";
        for (const ShadowOptions& shadow : ShadowOptionsOf(directional, cube))
        {
            PortableVariant variant;
            variant.keywords.push_back(LightKeyword(light));
            AddShadowKeywords(variant.keywords, shadow, mapKeyword);
            variant.program = ForwardAddProgram(light, shadow);
            variants.push_back(std::move(variant));
        }
    }
    return variants;
}

std::vector<PortableVariant> ShadowCasterVariants()
{
    std::vector<PortableVariant> variants;
    for (const bool cube : {false, true})
    {
        PortableProgram program;
        program.attributes = {{"vec4", "_glesVertex"}};
        program.vertexUniforms = {{"mat4", "glstate_matrix_mvp"}};
        program.vertexBody = "    gl_Position = glstate_matrix_mvp * _glesVertex;\n";
        std::string value = "gl_FragCoord.z";
        if (cube)
        {
            program.vertexUniforms.push_back({"mat4", "_Object2World"});
            program.varyings = {{"vec3", "xlv_WORLDPOS"}};
            program.vertexBody += "    xlv_WORLDPOS = (_Object2World * _glesVertex).xyz;\n";
            program.fragmentUniforms = {{"vec4", "_LightPositionRange"}};
            value = "min(length(xlv_WORLDPOS - _LightPositionRange.xyz) * _LightPositionRange.w, 0.999)";
        }
        else
        {
            // Directional maps push the depth away from the light by the light's bias.
            program.vertexUniforms.push_back({"vec4", "kesto_LightShadowBias"});
            program.vertexBody += "    gl_Position.z += kesto_LightShadowBias.x * kesto_LightShadowBias.y * gl_Position.w;\n";
        }
        program.fragmentBody = "    float value = " + value +
                               ";\n"
                               "    _glesFragData_0 = fract(vec4(1.0, 255.0, 65025.0, 16581375.0) * value) - "
                               "fract(vec4(255.0, 65025.0, 16581375.0, 16581375.0) * value) / 255.0;\n";
        variants.push_back({cube ? std::vector<std::string>{"SHADOWS_CUBE"} : std::vector<std::string>{}, program});
    }
    return variants;
}

std::vector<PortableVariant> PrePassBaseVariants()
{
    PortableProgram program;
    program.attributes = {{"vec4", "_glesVertex"}, {"vec3", "_glesNormal", "mediump"}};
    program.vertexUniforms = {{"mat4", "glstate_matrix_mvp"}, {"mat4", "_Object2World"}};
    program.varyings = {{"vec3", "xlv_NORMAL", "mediump"}};
    program.vertexBody = "    gl_Position = glstate_matrix_mvp * _glesVertex;\n"
                         "    xlv_NORMAL = (_Object2World * vec4(_glesNormal, 0.0)).xyz;\n";
    program.fragmentBody = "    _glesFragData_0 = vec4(normalize(xlv_NORMAL) * 0.5 + 0.5, 0.0);\n";
    return {{{}, program}};
}

std::vector<PortableVariant> PrePassFinalVariants()
{
    std::vector<PortableVariant> variants;
    for (const bool hdr : {false, true})
    {
        PortableProgram program;
        program.attributes = {{"vec4", "_glesVertex"}, {"vec3", "_glesNormal", "mediump"},
                              {"vec4", "_glesMultiTexCoord0", "mediump"}};
        program.vertexUniforms = {{"mat4", "glstate_matrix_mvp"}, {"mat4", "_Object2World"},
                                  {"vec4", "kesto_SHAr", "mediump"}, {"vec4", "kesto_SHAg", "mediump"},
                                  {"vec4", "kesto_SHAb", "mediump"}};
        program.varyings = {{"vec4", "xlv_SCREEN"}, {"vec2", "xlv_TEXCOORD0", "mediump"},
                            {"vec3", "xlv_AMBIENT", "mediump"}};
        program.vertexBody =
            "    gl_Position = glstate_matrix_mvp * _glesVertex;\n"
            "    xlv_SCREEN = gl_Position;\n"
            "    vec4 normal1 = vec4(normalize((_Object2World * vec4(_glesNormal, 0.0)).xyz), 1.0);\n"
            "    xlv_AMBIENT = vec3(dot(kesto_SHAr, normal1), dot(kesto_SHAg, normal1), dot(kesto_SHAb, normal1));\n"
            "    xlv_TEXCOORD0 = _glesMultiTexCoord0.xy;\n";
        program.fragmentUniforms = {{"vec4", "_Color", "lowp"}};
        program.fragmentTextures = {{"_MainTex", TextureKind::Tex2D}, {"_LightBuffer", TextureKind::Tex2D}};
        const std::string light = hdr ? "lightSample.rgb" : "-log2(max(lightSample.rgb, vec3(0.0009765625)))";
        program.fragmentBody = "    vec4 albedo = SAMPLE(_MainTex, xlv_TEXCOORD0) * _Color;\n"
                               "    vec4 lightSample = SAMPLE(_LightBuffer, xlv_SCREEN.xy / xlv_SCREEN.w * 0.5 + 0.5);\n"
                               "    _glesFragData_0 = vec4(albedo.rgb * (" +
                               light + " + xlv_AMBIENT), albedo.a);\n";
        variants.push_back({hdr ? std::vector<std::string>{"HDR_LIGHT_PREPASS_ON"} : std::vector<std::string>{}, program});
    }
    return variants;
}

std::vector<PortableVariant> PrePassLightVariants(bool hdr)
{
    const std::pair<LightPassVariant, std::vector<std::string>> kVariants[] = {
        {LightPassVariant::Directional, {"DIRECTIONAL", "DIRECTIONAL_COOKIE"}},
        {LightPassVariant::DirectionalScreenShadow, {"DIRECTIONAL", "DIRECTIONAL_COOKIE", "SHADOWS_SCREEN"}},
        {LightPassVariant::Point, {"POINT", "POINT_COOKIE"}},
        {LightPassVariant::Spot, {"SPOT"}},
        {LightPassVariant::SpotShadow, {"SPOT", "SHADOWS_DEPTH"}},
        {LightPassVariant::SpotNativeShadow, {"SPOT", "SHADOWS_DEPTH", "SHADOWS_NATIVE"}}};
    std::vector<PortableVariant> variants;
    for (const auto& [light, keywords] : kVariants)
        variants.push_back({keywords, PrePassLightProgram(hdr, light)});
    return variants;
}

std::vector<PortableVariant> CollectShadowsVariants()
{
    std::vector<PortableVariant> variants;
    for (const bool native : {false, true})
    {
        PortableProgram program = ScreenProgram();
        program.attributes.insert(program.attributes.begin() + 1, Value{"vec3", "_glesNormal"});
        program.varyings.push_back({"vec3", "xlv_RAY"});
        program.vertexBody += "    xlv_RAY = _glesNormal;\n";
        program.fragmentUniforms = {{"vec4", "_ZBufferParams"}, {"mat4", "_CameraToWorld"}, {"vec4", "_LightShadowData"}};
        program.fragmentTextures = {{"_CameraDepthTexture", TextureKind::Tex2D}};
        ShadowOptions options;
        options.read = native ? ShadowRead::NativeMap : ShadowRead::Map;
        program.fragmentBody = "    float depth = SAMPLE(_CameraDepthTexture, xlv_TEXCOORD0).r;\n"
                               "    vec3 local = xlv_RAY / (_ZBufferParams.x * depth + _ZBufferParams.y);\n"
                               "    vec3 world = (_CameraToWorld * vec4(local, 1.0)).xyz;\n" +
                               ShadowLitCode(options, "world", program) +
                               "    _glesFragData_0 = vec4(mix(_LightShadowData.x, 1.0, shadowLit));\n";
        variants.push_back({native ? std::vector<std::string>{"SHADOWS_NATIVE"} : std::vector<std::string>{}, program});
    }
    return variants;
}

std::vector<PortableVariant> CombineDepthNormalsVariants()
{
    PortableProgram program = ScreenProgram();
    program.fragmentTextures = {{"_CameraDepthTexture", TextureKind::Tex2D}, {"_CameraNormalsTexture", TextureKind::Tex2D}};
    program.fragmentBody = "    float depth = SAMPLE(_CameraDepthTexture, xlv_TEXCOORD0).r;\n"
                           "    vec3 normal = SAMPLE(_CameraNormalsTexture, xlv_TEXCOORD0).xyz;\n"
                           "    _glesFragData_0 = vec4(normal.xy, depth, fract(depth * 255.0));\n";
    return {{{}, program}};
}

std::vector<PortableVariant> ShadowBlurVariants()
{
    // The pixel and its eight offset taps, averaged.
    PortableProgram program = ScreenProgram();
    program.fragmentTextures = {{"_MainTex", TextureKind::Tex2D}};
    std::string body = "    vec4 sum = SAMPLE(_MainTex, xlv_TEXCOORD0);\n";
    for (int i = 0; i < 8; ++i)
    {
        const std::string name = "_BlurOffsets" + std::to_string(i);
        program.fragmentUniforms.push_back({"vec4", name});
        body += "    sum += SAMPLE(_MainTex, xlv_TEXCOORD0 + " + name + ".xy);\n";
    }
    program.fragmentBody = body + "    _glesFragData_0 = sum / 9.0;\n";
    return {{{}, program}};
}

std::vector<PortableVariant> TerrainSplatVariants(bool addPass)
{
    std::string blend;
    const char* const channels[4] = {"r", "g", "b", "a"};
    for (int i = 0; i < 4; ++i)
    {
        const std::string splat = "_Splat" + std::to_string(i);
        blend += std::string(i == 0 ? "" : " + ") + "SAMPLE(_Control, xlv_TEXCOORD0)." + channels[i] + " * SAMPLE(" + splat +
                 ", xlv_TEXCOORD0 * " + splat + "_ST.xy + " + splat + "_ST.zw).rgb";
    }
    PortableVariant variant;
    variant.program = ForwardBaseProgram(false, ShadowOptions{}, "vec4(" + blend + (addPass ? ", 0.0)" : ", 1.0)"));
    PortableProgram& program = variant.program;
    program.fragmentUniforms = {{"vec4", "_WorldSpaceLightPos0"}, {"vec4", "_LightColor0", "mediump"}};
    program.fragmentTextures = {{"_Control", TextureKind::Tex2D}};
    for (int i = 0; i < 4; ++i)
    {
        const std::string splat = "_Splat" + std::to_string(i);
        program.fragmentTextures.push_back({splat, TextureKind::Tex2D});
        program.fragmentUniforms.push_back({"vec4", splat + "_ST"});
    }
    return {variant};
}

std::vector<PortableVariant> TerrainTreeVariants(bool imposter)
{
    PortableVariant variant;
    PortableProgram& program = variant.program;
    program.attributes = {{"vec4", "_glesVertex"}, {"vec3", "_glesNormal", "mediump"},
                          {"vec4", "_glesMultiTexCoord0", "mediump"}};
    program.vertexUniforms = {{"mat4", "glstate_matrix_mvp"}, {"mat4", "_Object2World"},
                              {"mat4", "_TerrainEngineBendTree"}};
    if (!imposter)
        program.vertexUniforms.insert(program.vertexUniforms.end(), {{"vec4", "_Scale"},
                                                                     {"vec4", "_SquashPlaneNormal"},
                                                                     {"float", "_SquashAmount"}});
    for (int i = 0; i < 4; ++i)
    {
        program.vertexUniforms.push_back({"vec4", "_TerrainTreeLightDirections" + std::to_string(i), "mediump"});
        program.vertexUniforms.push_back({"vec4", "_TerrainTreeLightColors" + std::to_string(i), "mediump"});
    }
    program.varyings = {{"vec2", "xlv_TEXCOORD0", "mediump"}};
    // Bent about its foot by the wind, then pressed towards the plane facing the camera as the
    // tree fades into its billboard; the imposter draws the prototype as it stands.
    program.vertexBody = imposter ? "    vec4 local = vec4((_TerrainEngineBendTree * _glesVertex).xyz, 1.0);\n"
                                  : "    vec4 local = vec4(_glesVertex.xyz * _Scale.xyz, 1.0);\n"
                                    "    local = vec4((_TerrainEngineBendTree * local).xyz, 1.0);\n"
                                    "    float planeDistance = dot(_SquashPlaneNormal.xyz, local.xyz) + "
                                    "_SquashPlaneNormal.w;\n"
                                    "    local.xyz = mix(local.xyz - planeDistance * _SquashPlaneNormal.xyz, local.xyz, "
                                    "_SquashAmount);\n";
    program.vertexBody += "    gl_Position = glstate_matrix_mvp * local;\n"
                         "    vec4 world = _Object2World * local;\n"
                         "    vec3 normal = normalize((_Object2World * (_TerrainEngineBendTree * vec4(_glesNormal, "
                         "0.0))).xyz);\n"
                         "    xlv_TEXCOORD0 = _glesMultiTexCoord0.xy;\n";
    AddVertexLight(program, false);
    // Doubled, as the base pass doubles its light.
    program.vertexBody += "    xlv_VERTEXLIGHT += 2.0 * (_TerrainTreeLightColors0.rgb * max(dot(normal, "
                          "_TerrainTreeLightDirections0.xyz), 0.0)"
                          " + _TerrainTreeLightColors1.rgb * max(dot(normal, _TerrainTreeLightDirections1.xyz), 0.0)"
                          " + _TerrainTreeLightColors2.rgb * max(dot(normal, _TerrainTreeLightDirections2.xyz), 0.0)"
                          " + _TerrainTreeLightColors3.rgb * max(dot(normal, _TerrainTreeLightDirections3.xyz), "
                          "0.0));\n";
    program.fragmentUniforms = {{"vec4", "_Color", "lowp"}};
    program.fragmentTextures = {{"_MainTex", TextureKind::Tex2D}};
    // The imposter's alpha is what the billboards blend with: opaque wherever the tree covers.
    program.fragmentBody = "    vec4 albedo = SAMPLE(_MainTex, xlv_TEXCOORD0) * _Color;\n"
                           "    _glesFragData_0 = vec4(albedo.rgb * xlv_VERTEXLIGHT, " +
                           std::string(imposter ? "1.0" : "albedo.a") + ");\n";
    return {variant};
}

std::vector<PortableVariant> TreeBillboardVariants()
{
    PortableVariant variant;
    PortableProgram& program = variant.program;
    program.attributes = {{"vec4", "_glesVertex"}, {"vec4", "_glesColor", "lowp"},
                          {"vec4", "_glesMultiTexCoord0", "mediump"}, {"vec4", "_glesMultiTexCoord1", "mediump"}};
    program.vertexUniforms = {{"mat4", "glstate_matrix_mvp"}, {"vec4", "_TreeBillboardCameraRight"},
                              {"vec4", "_TreeBillboardCameraUp"}, {"vec4", "_TreeBillboardCameraPos"},
                              {"vec4", "_TreeBillboardDistances"}};
    program.varyings = {{"vec4", "xlv_COLOR", "lowp"}, {"vec2", "xlv_TEXCOORD0", "mediump"}};
    // All four corners stand at the tree's foot: the second coordinates spread them along the
    // imposter camera's axes, the first give the strip's u and which edge of it (v) they take.
    // The last tenth of the tree distance fades the billboards out.
    program.vertexBody =
        "    vec3 corner = _glesVertex.xyz + _TreeBillboardCameraRight.xyz * _glesMultiTexCoord1.x"
        " + _TreeBillboardCameraUp.xyz * _glesMultiTexCoord1.y;\n"
        "    gl_Position = glstate_matrix_mvp * vec4(corner, 1.0);\n"
        "    vec2 away = _glesVertex.xz - _TreeBillboardCameraPos.xz;\n"
        "    float fade = clamp((_TreeBillboardDistances.x - dot(away, away)) / max(_TreeBillboardDistances.x * 0.19, "
        "0.0001), 0.0, 1.0);\n"
        "    xlv_COLOR = vec4(_glesColor.rgb, _glesColor.a * fade);\n"
        "    xlv_TEXCOORD0 = vec2(_glesMultiTexCoord0.x, step(0.0, _glesMultiTexCoord0.y));\n";
    program.fragmentTextures = {{"_MainTex", TextureKind::Tex2D}};
    program.fragmentBody = "    _glesFragData_0 = SAMPLE(_MainTex, xlv_TEXCOORD0) * xlv_COLOR;\n";
    return {variant};
}
