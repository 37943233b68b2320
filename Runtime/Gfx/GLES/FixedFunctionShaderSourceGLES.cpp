#include "Runtime/Gfx/GLES/FixedFunctionShaderSourceGLES.h"

#include "Runtime/Foundation/Log/Console.h"
#include "Runtime/Foundation/Log/FormatString.h"
#include "Runtime/Foundation/Log/LogSink.h"
#include "Runtime/Gfx/GLES/FixedFunctionStateGLES.h"
#include "Runtime/Shaders/FastPropertyName.h"

namespace
{
using Key = FixedFunctionStateGLES;

enum TexGen : int
{
    kTexGenNone = 0,
    kTexGenSphereMap = 1,
    kTexGenObjectLinear = 2,
    kTexGenEyeLinear = 3,
    kTexGenCubeReflect = 4,
    kTexGenCubeNormal = 5,
};

enum CombinerOperation : int
{
    kOpReplace = 0,
    kOpModulate = 1,
    kOpAdd = 2,
    kOpAddSigned = 3,
    kOpSubtract = 4,
    kOpLerp = 5,
    kOpDot3 = 6,
    kOpDot3Rgba = 7,
    kOpMultiplyAdd = 8,
    kOpMultiplySubtract = 9,
};

constexpr uint32_t kThreeArgumentForm = 0x8000;

const char* const kMvp = "glstate_matrix_mvp";
const char* const kModelView = "glstate_matrix_modelview0";
const char* const kInvTransModelView = "glstate_matrix_invtrans_modelview0";

// The block names are property names, so that the buffers of the blocks are found by them.
std::string PropertyNameText(const char* name)
{
    const char* text = FastPropertyName::GetName(FastPropertyName::FromString(name));
    return text != nullptr ? text : name;
}

// Keys are built with at most eight stages; a key from anywhere else cannot index past them.
int StageCount(const Key& key)
{
    return key.stageCount < Key::kMaxStages ? key.stageCount : Key::kMaxStages;
}

std::string TextureMatrix(int stage)
{
    return "glstate_matrix_texture" + std::to_string(stage);
}

bool AnyStageWithTexGen(const Key& key, int mode)
{
    for (int stage = 0; stage < StageCount(key); ++stage)
        if (key.texGenModes[stage] == mode)
            return true;
    return false;
}

bool AnyStageUsesMatrix(const Key& key)
{
    for (int stage = 0; stage < StageCount(key); ++stage)
        if (key.UsesMatrix(stage))
            return true;
    return false;
}

void AppendLightingFunctions(std::string& s, const Key& key, const std::string& diffuse)
{
    s += "\nvec3 direction(vec4 from, vec4 to)\n";
    s += "{\n";
    s += "    return (to.xyz * from.w - from.xyz * to.w);\n";
    s += "}\n";

    s += "\nvec3 computeLighting(LightSourceParameters light, vec3 dirToLight, vec3 eyeNormal, vec4 vertexColor)\n";
    s += "{\n";
    s += "    float NdotL = max(dot(eyeNormal, dirToLight), 0.0);\n";
    s += "    vec3 color = NdotL * " + diffuse + ".rgb * light.diffuse.rgb;\n";
    if (key.Has(Key::kSpecular))
    {
        s += "    if (NdotL > 0.0)\n";
        s += "    {\n";
        s += "        vec3 h = normalize(dirToLight + vec3(0.0, 0.0, 1.0));\n";
        s += "\t\tfloat HdotN = max(dot(eyeNormal, h), 0.0);\n";
        s += "        color += pow(HdotN, _glesFrontMaterial.shininess) * _glesFrontMaterial.specular.rgb * "
             "light.diffuse.rgb;\n";
        s += "    }\n";
    }
    s += "    return color;\n";
    s += "}\n";

    s += "\nvec3 computeDirLight(LightSourceParameters light, vec3 eyeNormal, vec4 vertexColor)\n";
    s += "{\n";
    s += "    vec3 dirToLight = light.position.xyz;\n";
    s += "    return clamp(computeLighting(light, dirToLight, eyeNormal, vertexColor), 0.0, 1.0);\n";
    s += "}\n";

    const char* const attenuatedHead = "    vec3 dirToLight = direction(eyePosition, light.position);\n"
                                       "    float distSqr = dot(dirToLight, dirToLight);\n"
                                       "    float att = 1.0 / (1.0 + light.atten.z * distSqr);\n"
                                       "    dirToLight *= inversesqrt(distSqr);\n";
    s += "\nvec3 computePointLight(LightSourceParameters light, vec4 eyePosition, vec3 eyeNormal, vec4 vertexColor)\n";
    s += "{\n";
    s += attenuatedHead;
    s += "    return clamp(att * computeLighting(light, dirToLight, eyeNormal, vertexColor), 0.0, 1.0);\n";
    s += "}\n";

    s += "\nvec3 computeSpotLight(LightSourceParameters light, vec4 eyePosition, vec3 eyeNormal, vec4 vertexColor)\n";
    s += "{\n";
    s += attenuatedHead;
    s += "    float rho = max(dot(dirToLight, light.spotDirection), 0.0);\n";
    s += "    float spotAtt = (rho - light.atten.x) * light.atten.y;\n";
    s += "    spotAtt = clamp(spotAtt, 0.0, 1.0);\n";
    s += "    return clamp(att * spotAtt * computeLighting(light, dirToLight, eyeNormal, vertexColor), 0.0, 1.0);\n";
    s += "}\n";
}

void AppendStageCoordinate(std::string& s, const Key& key, int stage)
{
    const std::string i = std::to_string(stage);
    const std::string matrix = TextureMatrix(stage);
    const int mode = key.texGenModes[stage];
    if (key.IsCube(stage))
    {
        // Without its matrix bit the stage has no matrix uniform to multiply by.
        if (key.UsesMatrix(stage))
            s += "    v_texCoord" + i + " = vec3(" + matrix + " * _glesMultiTexCoord" + i + ");\n";
        else
            s += "    v_texCoord" + i + " = vec3(_glesMultiTexCoord" + i + ");\n";
        if (mode == kTexGenCubeReflect)
        {
            s += "{\n";
            s += "    vec3 n = v_texCoord" + i + ".xyz;\n";
            s += "    v_texCoord" + i + " = reflect(eyePosition.xyz * eyePosition.w, n);\n";
            s += "}\n";
        }
    }
    else if (mode == kTexGenSphereMap)
    {
        s += "{\n";
        s += "    vec3 n = vec3(" + std::string(kInvTransModelView) + " * _glesMultiTexCoord" + i + ");\n";
        s += "    vec3 refl = reflect(normalize(eyePosition.xyz), normalize(n)) + vec3(0,0,1);\n";
        s += "    float m = 1.0 / (2.0 * sqrt(dot(refl, refl)));\n";
        s += "    vec2 texCoord = refl.xy * m + vec2(0.5, 0.5);\n";
        s += "    v_texCoord" + i + " = vec2(" + matrix + " * vec4(texCoord, 0,0));\n";
        s += "}\n";
    }
    else if (mode == kTexGenObjectLinear)
        s += "    v_texGenObjCoord" + i + " = (" + matrix + " * _glesMultiTexCoord" + i + ").xyzw;\n";
    else if (key.UsesMatrix(stage))
    {
        s += "    vec4 tmpTexCoord" + i + " = (" + matrix + " * _glesMultiTexCoord" + i + ").xyzw;\n";
        if (key.IsProjective(stage))
            s += "    v_texCoord" + i + " = tmpTexCoord" + i + ".xy / tmpTexCoord" + i + ".w;\n";
        else
            s += "    v_texCoord" + i + " = tmpTexCoord" + i + ".xy;\n";
    }
    else
        s += "    v_texCoord" + i + " = _glesMultiTexCoord" + i + ".xy;\n";
}

void AppendFog(std::string& s, int fogMode)
{
    const char* const premultiply = "    _glesFogColorPreMul = _glesFogColor * (vec4(1.0)-_glesFogVar);\n";
    const char* const exponential = "    _glesFogVar = vec4(clamp (exp2(-_patchFog), 0.0, 1.0)); _glesFogVar.a = 1.0;\n";
    switch (fogMode)
    {
    case 3:
        s += "    float _patchFog = _glesFogParams.x * gl_Position.z;\n";
        s += "    _patchFog = _patchFog * _patchFog;\n";
        s += exponential;
        s += premultiply;
        break;
    case 2:
        s += "    float _patchFog = _glesFogParams.y * gl_Position.z;\n";
        s += exponential;
        s += premultiply;
        break;
    case 1:
        s += "    _glesFogVar = vec4(clamp (_glesFogParams.z * gl_Position.z + _glesFogParams.w, 0.0, 1.0)); "
             "_glesFogVar.a = 1.0;\n";
        s += premultiply;
        break;
    default: break;
    }
}

void AppendVertexColor(std::string& s, const Key& key, const std::string& diffuse)
{
    if (!key.Has(Key::kLighting))
    {
        s += "    v_color = vertexColor;\n";
        return;
    }
    const std::string emission =
        key.Has(Key::kColorMaterialEmission) ? "vertexColor" : "_glesFrontMaterial.emission";
    const std::string ambient =
        key.Has(Key::kColorMaterialAmbientDiffuse) ? "vertexColor" : "_glesFrontMaterial.ambient";
    s += "    vec3 color        = " + emission + ".rgb + " + ambient + ".rgb * _glesLightModel.ambient.rgb;\n";
    if (key.lightCount > 0)
    {
        s += "    vec3 eyeNormal    = normalize(_glesNormalMatrix * _glesNormal);\n";
        for (int light = 0; light < key.lightCount && light < kMaxGeneratedLightsGLES; ++light)
        {
            const std::string j = std::to_string(light);
            s += "    LightSourceParameters light" + j + ";\n";
            s += "    light" + j + ".diffuse = kesto_LightColor" + j + ";\n";
            s += "    light" + j + ".position = kesto_LightPosition" + j + ";\n";
            s += "    light" + j + ".spotDirection = kesto_SpotDirection" + j + ".xyz;\n";
            s += "    light" + j + ".atten = kesto_LightAtten" + j + ";\n";
            switch (key.TypeOfLight(light))
            {
            case 1: s += "    color += computeDirLight(light" + j + ", eyeNormal, vertexColor);\n"; break;
            case 0: s += "    color += computeSpotLight(light" + j + ", eyePosition, eyeNormal, vertexColor);\n"; break;
            default: s += "    color += computePointLight(light" + j + ", eyePosition, eyeNormal, vertexColor);\n"; break;
            }
        }
    }
    s += "    float alpha = " + diffuse + ".a;\n";
    s += "    v_color = vec4(color, alpha);\n";
}

const char* ModeSuffix(CombinerMode mode)
{
    switch (mode)
    {
    case CombinerMode::Whole: return "";
    case CombinerMode::Color: return ".rgb";
    case CombinerMode::Alpha: return ".a";
    }
    return "";
}

const char* ModeType(CombinerMode mode)
{
    switch (mode)
    {
    case CombinerMode::Whole: return "vec4";
    case CombinerMode::Color: return "vec3";
    case CombinerMode::Alpha: return "float";
    }
    return "vec4";
}
} // namespace

std::string BuildVertexShaderSource(const FixedFunctionStateGLES& key, int glslVersion, bool uniformBuffers)
{
    const bool modern = glslVersion >= 300;
    const std::string attr = modern ? "in " : "attribute ";
    const std::string vary = modern ? "out " : "varying ";
    const std::string pre = uniformBuffers ? " " : "uniform ";
    const bool lighting = key.Has(Key::kLighting);
    const bool lights = lighting && key.lightCount > 0;
    const bool needsEyePosition = (lights && !key.Has(Key::kAllLightsDirectional)) ||
                                  AnyStageWithTexGen(key, kTexGenSphereMap) ||
                                  AnyStageWithTexGen(key, kTexGenCubeReflect);
    const bool needsInverseTranspose = AnyStageWithTexGen(key, kTexGenSphereMap);
    const std::string diffuse =
        key.Has(Key::kColorMaterialAmbientDiffuse) ? "vertexColor" : "_glesFrontMaterial.diffuse";

    std::string s;
    s.reserve(4096);
    if (modern)
        s += "#version " + std::to_string(glslVersion) + " es\n";

    if (uniformBuffers)
        s += "uniform " + PropertyNameText("_ffTransform") + " {\n";
    s += "    " + pre + "highp mat4 " + kMvp + ";\n";
    if (needsEyePosition)
        s += "    " + pre + "highp mat4 " + kModelView + ";\n";
    if (needsInverseTranspose)
        s += "    " + pre + "highp mat4 " + kInvTransModelView + ";\n";
    if (uniformBuffers)
        s += "};\n";

    s += attr + "highp vec4 _glesVertex;\n";
    s += attr + "mediump vec3 _glesNormal;\n";
    if (key.Has(Key::kNoVertexColors))
        s += "uniform lowp vec4 _glesFFColor;\n";
    else
        s += attr + "lowp vec4 _glesColor;\n";
    s += vary + "lowp vec4 v_color;\n";

    if (key.fogMode != 0)
    {
        s += "uniform highp vec4 _glesFogParams;\n";
        s += "uniform lowp vec4 _glesFogColor;\n";
        s += vary + "lowp vec4 _glesFogColorPreMul;\n";
        s += vary + "lowp vec4 _glesFogVar;\n";
    }

    for (int stage = 0; stage < StageCount(key); ++stage)
    {
        const std::string i = std::to_string(stage);
        s += attr + (key.UsesMatrix(stage) ? "highp" : "mediump") + " vec4 _glesMultiTexCoord" + i + ";\n";
        if (key.IsCube(stage))
            s += vary + "highp vec3 v_texCoord" + i + ";\n";
        else if (key.texGenModes[stage] == kTexGenObjectLinear)
            s += vary + "highp vec4 v_texGenObjCoord" + i + ";\n";
        else
            s += vary + "mediump vec2 v_texCoord" + i + ";\n";
    }

    if (AnyStageUsesMatrix(key))
    {
        if (uniformBuffers)
            s += "uniform " + PropertyNameText("_ffUVTransform") + " {\n";
        for (int stage = 0; stage < StageCount(key); ++stage)
            if (key.UsesMatrix(stage))
                s += pre + "highp mat4 " + TextureMatrix(stage) + ";\n";
        if (uniformBuffers)
            s += "};\n";
    }

    if (lighting)
    {
        s += "struct LightModelParameters {\n";
        s += "    vec4 ambient;\n";
        s += "};\n";
        s += "struct MaterialParameters {\n";
        s += "    vec4 emission;\n";
        s += "    vec4 ambient;\n";
        s += "    vec4 diffuse;\n";
        s += "    vec4 specular;\n";
        s += "    float shininess;\n";
        s += "};\n";
        s += "uniform LightModelParameters _glesLightModel;\n";
        s += "uniform MaterialParameters _glesFrontMaterial;\n";
    }
    if (lights)
    {
        s += "struct LightSourceParameters {\n";
        s += "    vec4 diffuse;\n";
        s += "    vec4 position;\n";
        s += "    vec3 spotDirection;\n";
        s += "    vec4 atten;\n";
        s += "};\n";
        s += "uniform vec4 glstate_lightmodel_ambient;\n";
        for (int light = 0; light < kMaxGeneratedLightsGLES; ++light)
        {
            const std::string j = std::to_string(light);
            s += "uniform vec4 kesto_LightColor" + j + ";\n";
            s += "uniform vec4 kesto_LightPosition" + j + ";\n";
            s += "uniform vec4 kesto_SpotDirection" + j + ";\n";
            s += "uniform vec4 kesto_LightAtten" + j + ";\n";
        }
        s += "uniform mat3 _glesNormalMatrix;\n";
        AppendLightingFunctions(s, key, diffuse);
    }

    s += "\nvoid main()\n";
    s += "{\n";
    s += "    gl_Position = " + std::string(kMvp) + " * _glesVertex;\n";
    if (key.Has(Key::kDrawPoints))
        s += "    gl_PointSize = 1.0;\n";
    if (key.Has(Key::kNoVertexColors))
        s += "    vec4 vertexColor = _glesFFColor;\n";
    else
        s += "    vec4 vertexColor = _glesColor;\n";
    if (needsEyePosition)
        s += "    highp vec4 eyePosition  = " + std::string(kModelView) + " * _glesVertex;\n";

    for (int stage = 0; stage < StageCount(key); ++stage)
        AppendStageCoordinate(s, key, stage);
    AppendFog(s, key.fogMode);
    AppendVertexColor(s, key, diffuse);
    s += "}\n";
    return s;
}

std::string BuildFragmentShaderSource(const FixedFunctionStateGLES& key, int glslVersion)
{
    const bool modern = glslVersion >= 300;
    const std::string vary = modern ? "in " : "varying ";
    const char* const output = modern ? "_glesFragColor" : "gl_FragColor";
    const int alphaTest = key.alphaTestFunction;
    const bool testsAlpha = alphaTest != 0 && alphaTest != 8;

    std::string s;
    s.reserve(2048);
    if (modern)
        s += "#version " + std::to_string(glslVersion) + " es\n";
    s += vary + "lowp vec4 v_color;\n";
    if (testsAlpha)
        s += "uniform lowp float _glesAlphaTestReference;\n";
    if (key.fogMode != 0)
    {
        s += vary + "lowp vec4 _glesFogColorPreMul;\n";
        s += vary + "lowp vec4 _glesFogVar;\n";
    }
    for (int stage = 0; stage < StageCount(key); ++stage)
    {
        const std::string i = std::to_string(stage);
        if (key.IsCube(stage))
        {
            s += vary + "highp vec3 v_texCoord" + i + ";\n";
            s += "uniform samplerCube u_sampler" + i + ";\n";
        }
        else
        {
            s += vary + (key.texGenModes[stage] == kTexGenObjectLinear ? "highp vec4 v_texGenObjCoord"
                                                                         : "mediump vec2 v_texCoord") +
                 i + ";\n";
            s += "uniform sampler2D u_sampler" + i + ";\n";
        }
        s += "uniform lowp vec4 _glesTextureEnvColor" + i + ";\n";
    }
    if (modern)
        s += "out lowp vec4 _glesFragColor;\n";

    s += "\nvoid main()\n";
    s += "{\n";
    s += "    lowp vec4 color = v_color;\n";
    for (int stage = 0; stage < StageCount(key); ++stage)
    {
        if (key.IsCube(stage) || key.texGenModes[stage] != kTexGenObjectLinear)
            continue;
        const std::string i = std::to_string(stage);
        s += "\thighp vec2 v_texCoord" + i + " = v_texGenObjCoord" + i + ".xy / v_texGenObjCoord" + i + ".w;\n";
    }
    for (int stage = 0; stage < StageCount(key); ++stage)
    {
        const std::string i = std::to_string(stage);
        const char* lookup = modern ? "texture" : key.IsCube(stage) ? "textureCube" : "texture2D";
        s += "    {\n        /* Combiner " + i + " */\n";
        s += "        lowp vec4 texture = " + std::string(lookup) + "(u_sampler" + i + ", v_texCoord" + i + ");\n";
        s += "        lowp vec4 prev = " + std::string(stage == 0 ? "v_color" : "color") + ";\n";
        if (key.colorCombiners[stage] == key.alphaCombiners[stage])
            AddCombinerStatement(s, stage, key.colorCombiners[stage], CombinerMode::Whole);
        else
        {
            AddCombinerStatement(s, stage, key.colorCombiners[stage], CombinerMode::Color);
            AddCombinerStatement(s, stage, key.alphaCombiners[stage], CombinerMode::Alpha);
        }
        s += "    }\n";
    }

    if (key.fogMode != 0)
        s += "    " + std::string(output) + " = color * _glesFogVar + _glesFogColorPreMul;\n";
    else
        s += "    " + std::string(output) + " = color;\n";

    if (testsAlpha)
    {
        // The comparison that discards is the negation of the one that passes.
        static const char* const kDiscardWhen[8] = {nullptr, nullptr, ">=", "!=", ">", "<=", "==", "<"};
        if (alphaTest != 1 && alphaTest < 8)
            s += "    if (color.a " + std::string(kDiscardWhen[alphaTest]) + "_glesAlphaTestReference)\n";
        s += "        discard;\n";
    }
    s += "}\n";
    return s;
}

void AppendCombinerSource(std::string& text, int stage, CombinerMode mode, int operand, int source)
{
    text += "(";
    if (operand == 2 || operand == 3)
        text += "vec4(1.0) - ";
    switch (source)
    {
    case 0: text += "prev"; break;
    case 1: text += "texture"; break;
    case 2: text += "_glesTextureEnvColor" + std::to_string(stage); break;
    case 3: text += "v_color"; break;
    default:
        ConsolePrintf("Error: Unsupported combiner source %d\n", source);
        text += "vec4(1.0)";
        break;
    }
    text += ")";
    if (operand < 0 || operand > 3)
        return;
    const bool alpha = operand == 1 || operand == 3;
    switch (mode)
    {
    case CombinerMode::Whole: text += alpha ? ".aaaa" : ".rgba"; break;
    case CombinerMode::Color: text += alpha ? ".aaa" : ".rgb"; break;
    case CombinerMode::Alpha: text += ".a"; break;
    }
}

void AddCombinerStatement(std::string& text, int stage, uint32_t combiner, CombinerMode mode)
{
    const int sourceB = static_cast<int>(combiner & 0x3u);
    const int operandB = static_cast<int>((combiner >> 2) & 0x3Fu);
    const int sourceA = static_cast<int>((combiner >> 16) & 0x3u);
    const int operandA = static_cast<int>((combiner >> 18) & 0x3Fu);
    const uint32_t scale = combiner >> 24;

    int operation = 0;
    int sourceT = 0, operandT = 0;
    if (combiner & kThreeArgumentForm)
    {
        sourceT = static_cast<int>((combiner >> 8) & 0x3u);
        operandT = static_cast<int>((combiner >> 11) & 0x3u) * 2 + 1;
        switch ((combiner >> 13) & 0x3u)
        {
        case 0: operation = kOpLerp; break;
        case 1: operation = kOpMultiplyAdd; break;
        case 3: operation = kOpMultiplySubtract; break;
        default:
            ReportLogMessage("Combiner function not supported by OpenGLES, defaulting to LERP!", 0, "", __LINE__,
                             kLogModeError, 0);
            operation = kOpLerp;
            break;
        }
    }
    else
    {
        operation = static_cast<int>((combiner >> 8) & 0xFFu);
        // The plain form carries no third argument, so these cannot be written from it.
        if (operation == kOpLerp || operation == kOpMultiplyAdd || operation == kOpMultiplySubtract)
            operation = -operation;
    }

    if (operation == kOpDot3 || operation == kOpDot3Rgba)
    {
        if (mode == CombinerMode::Alpha)
            return;
        mode = CombinerMode::Whole;
    }

    const auto argument = [&](int operand, int source, CombinerMode argumentMode) {
        AppendCombinerSource(text, stage, argumentMode, operand, source);
    };
    text += "        color";
    text += ModeSuffix(mode);
    text += " = ";
    switch (operation)
    {
    case kOpReplace: argument(operandA, sourceA, mode); break;
    case kOpModulate:
        argument(operandA, sourceA, mode);
        text += " * ";
        argument(operandB, sourceB, mode);
        break;
    case kOpAdd:
    case kOpAddSigned:
    case kOpSubtract:
        text += "(";
        argument(operandA, sourceA, mode);
        text += operation == kOpSubtract ? " - " : " + ";
        argument(operandB, sourceB, mode);
        if (operation == kOpAddSigned)
            text += std::string(" - ") + ModeType(mode) + "(0.5)";
        text += ")";
        break;
    case kOpLerp:
        text += "mix(";
        argument(operandB, sourceB, mode);
        text += ", ";
        argument(operandA, sourceA, mode);
        text += ", ";
        argument(operandT, sourceT, CombinerMode::Alpha);
        text += ")";
        break;
    case kOpDot3:
        text += "vec4(vec3(4.0 * dot(";
        argument(operandA, sourceA, CombinerMode::Color);
        text += " - vec3(0.5), ";
        argument(operandB, sourceB, CombinerMode::Color);
        text += " - vec3(0.5))), ";
        argument(operandA, sourceA, CombinerMode::Alpha);
        text += ")";
        break;
    case kOpDot3Rgba:
        text += "vec4(4.0 * dot(";
        argument(operandA, sourceA, CombinerMode::Color);
        text += " - vec3(0.5), ";
        argument(operandB, sourceB, CombinerMode::Color);
        text += " - vec3(0.5)))";
        break;
    case kOpMultiplyAdd:
    case kOpMultiplySubtract:
        text += "(";
        argument(operandA, sourceA, mode);
        text += " * ";
        argument(operandT, sourceT, mode);
        text += operation == kOpMultiplyAdd ? " + " : " - ";
        argument(operandB, sourceB, mode);
        text += ")";
        break;
    default:
        ReportLogMessage(FormatString("Error: Unsupported combiner operation %d\n", operation < 0 ? -operation : operation)
                             .c_str(),
                         0, "", __LINE__, kLogModeError, 0);
        text += ModeType(mode);
        text += "(1.0)";
        break;
    }
    if (scale != 1)
        text += " * float(" + std::to_string(scale) + ".0)";
    text += ";\n";
}
