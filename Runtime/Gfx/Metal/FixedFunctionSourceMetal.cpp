// The generator of Metal text for fixed-function state. Whitespace follows the generated texts
// of the original device so that the kept golden texts read alike; names, indices and struct
// layouts are what the vertex descriptors and the parameter tables rely on.
#include "Runtime/Gfx/Metal/FixedFunctionSourceMetal.h"

#include "Runtime/Foundation/Log/Console.h"
#include "Runtime/Foundation/Log/FormatString.h"
#include "Runtime/Foundation/Log/LogSink.h"
#include "Runtime/Gfx/GpuProgramParamTable.h"
#include "Runtime/Shaders/BuiltinShaderParamNames.h"

#include <algorithm>

namespace
{
constexpr int kTexGenSphereMap = 1;
constexpr int kTexGenObject = 2;
constexpr int kTexGenCubeReflect = 4;
constexpr int kLightSpot = 0;
constexpr int kLightDirectional = 1;
constexpr int kFirstUnknownCombinerOperation = 10;
constexpr int kMaxCombinerSource = 3;

// One member of a uniform struct: a built-in matrix (64 bytes) or vector (16 bytes).
struct FixedFunctionUniformMetal
{
    std::string name;
    bool matrix;
    int builtinIndex;
};

std::vector<FixedFunctionUniformMetal> MakeVertexUniforms()
{
    std::vector<FixedFunctionUniformMetal> members = {
        {"mvp", true, 0}, {"mv", true, 1}, {"mv_invt", true, 5}, {"normalMatrix", true, 14}};
    for (int k = 0; k < 8; ++k)
        members.push_back({"matrix_texture" + std::to_string(k), true, 6 + k});
    members.insert(members.end(), {{"fogColor", false, kShaderVecFogColor},
                                   {"fogParams", false, kShaderVecFogParams},
                                   {"lightmodel_ambient", false, kShaderVecLightModelAmbient},
                                   {"ff_color", false, kShaderVecFFColor},
                                   {"mat_ambient", false, kShaderVecFrontMaterialAmbient},
                                   {"mat_diffuse", false, kShaderVecFrontMaterialDiffuse},
                                   {"mat_specular", false, kShaderVecFrontMaterialSpecular},
                                   {"mat_shininess", false, kShaderVecFrontMaterialShininess},
                                   {"mat_emission", false, kShaderVecFrontMaterialEmission}});
    const struct
    {
        const char* suffix;
        int first;
    } lightMembers[] = {{"Diffuse", kShaderVecLightColor0},
                        {"Position", kShaderVecLightPosition0},
                        {"SpotDirection", kShaderVecSpotDirection0},
                        {"Atten", kShaderVecLightAtten0}};
    for (const auto& [suffix, first] : lightMembers)
        for (int i = 0; i < 8; ++i)
            members.push_back({"light" + std::to_string(i) + suffix, false, first + i});
    return members;
}

// Every stage's constant colour has a member, so stages 4 to 7 may read theirs too.
std::vector<FixedFunctionUniformMetal> MakeFragmentUniforms()
{
    std::vector<FixedFunctionUniformMetal> members;
    for (int k = 0; k < 8; ++k)
        members.push_back({"textureEnvColor" + std::to_string(k), false, kShaderVecTextureEnvColor0 + k});
    members.push_back({"alphaTestReference", false, kShaderVecAlphaTestReference});
    return members;
}

const std::vector<FixedFunctionUniformMetal>& VertexUniforms()
{
    static const std::vector<FixedFunctionUniformMetal> members = MakeVertexUniforms();
    return members;
}

const std::vector<FixedFunctionUniformMetal>& FragmentUniforms()
{
    static const std::vector<FixedFunctionUniformMetal> members = MakeFragmentUniforms();
    return members;
}

void WriteUniformMembers(std::string& text, const std::vector<FixedFunctionUniformMetal>& members)
{
    for (const FixedFunctionUniformMetal& member : members)
        text += std::string("\t") + (member.matrix ? "float4x4" : "float4") + "\t" + member.name + ";\n";
}

int FixedFunctionStages(const FixedFunctionState& state)
{
    return std::min<int>(state.stageCount, FixedFunctionState::kMaxStages);
}

int FixedFunctionLights(const FixedFunctionState& state)
{
    return std::min<int>(state.lightCount, FixedFunctionState::kMaxLights);
}

int TexGenModeOf(const FixedFunctionState& state, int stage)
{
    const int mode = state.texGenModes[stage];
    return mode == kTexGenSphereMap || mode == kTexGenObject || mode == kTexGenCubeReflect ? mode : 0;
}

bool NeedsVertexColor(const FixedFunctionState& state)
{
    return !state.Has(FixedFunctionState::kLighting) || state.Has(FixedFunctionState::kColorMaterialAmbientDiffuse) ||
           state.Has(FixedFunctionState::kColorMaterialEmission);
}

void WriteTexCoordMembers(std::string& text, const FixedFunctionState& state)
{
    for (int k = 0; k < FixedFunctionStages(state); ++k)
    {
        if (!IsTextureStageSampled(state, k))
            continue;
        if (TexGenModeOf(state, k) == kTexGenObject)
            text += "\tfloat4 texcoord";
        else if (state.IsCube(k))
            text += "\tfloat3 texcoord";
        else
            text += "\tfloat2 texcoord";
        text += std::to_string(k) + ";\n";
    }
}

const char* CombinerTypeName(CombinerPartMetal part)
{
    switch (part)
    {
    case CombinerPartMetal::Rgb: return "float3";
    case CombinerPartMetal::Alpha: return "float";
    default: return "float4";
    }
}

void WriteLightingFunctions(std::string& text, const FixedFunctionState& state)
{
    text += "float3 direction(float4 from, float4 to);\n"
            "float3 computeLighting(LightSourceParameters light, float3 dirToLight, float3 eyeNormal, "
            "MaterialParameters mat);\n"
            "float3 computeDirLight(LightSourceParameters light, float3 eyeNormal, MaterialParameters mat);\n"
            "float3 computePointLight(LightSourceParameters light, float4 eyePosition, float3 eyeNormal, "
            "MaterialParameters mat);\n"
            "float3 computeSpotLight(LightSourceParameters light, float4 eyePosition, float3 eyeNormal, "
            "MaterialParameters mat);\n";
    text += "float3 direction(float4 from, float4 to)\n{\n\treturn (to.xyz * from.w - from.xyz * to.w);\n}\n\n";
    text += "float3 computeLighting(LightSourceParameters light, float3 dirToLight, float3 eyeNormal, "
            "MaterialParameters mat)\n{\n"
            "\tfloat NdotL = max(dot(eyeNormal, dirToLight), 0.0);\n"
            "\tfloat3 color = NdotL * mat.diffuse.rgb * light.diffuse.rgb;\n";
    if (state.Has(FixedFunctionState::kSpecular))
        text += "\tif (NdotL > 0.0)\n\t{\n"
                "\t\tfloat3 h = normalize(dirToLight + float3(0.0, 0.0, 1.0));\n"
                "\t\tfloat HdotN = max(dot(eyeNormal, h), 0.0);\n"
                "\t\tcolor += pow(HdotN, mat.shininess) * mat.specular.rgb * light.diffuse.rgb;\n"
                "    }\n";
    text += "\treturn color;\n}\n\n";
    text += "float3 computeDirLight(LightSourceParameters light, float3 eyeNormal, MaterialParameters mat)\n{\n"
            "    float3 dirToLight = light.position.xyz;\n"
            "    return clamp(computeLighting(light, dirToLight, eyeNormal, mat), 0.0, 1.0);\n}\n\n";
    const char* attenuatedDirection = "    float3 dirToLight = direction(eyePosition, light.position);\n"
                                      "    float distSqr = dot(dirToLight, dirToLight);\n"
                                      "    float att = 1.0 / (1.0 + light.atten.z * distSqr);\n"
                                      "    dirToLight *= rsqrt(distSqr);\n";
    text += "float3 computePointLight(LightSourceParameters light, float4 eyePosition, float3 eyeNormal, "
            "MaterialParameters mat)\n{\n";
    text += attenuatedDirection;
    text += "    return clamp(att * computeLighting(light, dirToLight, eyeNormal, mat), 0.0, 1.0);\n}\n\n";
    text += "float3 computeSpotLight(LightSourceParameters light, float4 eyePosition, float3 eyeNormal, "
            "MaterialParameters mat)\n{\n";
    text += attenuatedDirection;
    text += "    float rho = max(dot(dirToLight, light.spotDirection), 0.0);\n"
            "    float spotAtt = (rho - light.atten.x) * light.atten.y;\n"
            "    spotAtt = clamp(spotAtt, 0.0, 1.0);\n"
            "    return clamp(att * spotAtt * computeLighting(light, dirToLight, eyeNormal, mat), 0.0, 1.0);\n}\n";
}

void WriteVertexTexCoords(std::string& text, const FixedFunctionState& state)
{
    for (int stage = 0; stage < FixedFunctionStages(state); ++stage)
    {
        if (!IsTextureStageSampled(state, stage))
            continue;
        const std::string k = std::to_string(stage);
        const int mode = TexGenModeOf(state, stage);
        if (state.IsCube(stage))
        {
            text += "\tmtl_o.texcoord" + k + " = (mtl_u.matrix_texture" + k + " * float4(mtl_i.texcoord" + k +
                    ", 0)).xyz;\n";
            if (mode == kTexGenCubeReflect)
                text += "\tmtl_o.texcoord" + k + " = reflect(eyePosition.xyz * eyePosition.w, mtl_o.texcoord" + k +
                        ");\n";
        }
        else if (mode == kTexGenSphereMap)
        {
            text += "{\n"
                    "    float3 n = float3(mtl_u.mv_invt * float4(mtl_i.texcoord" +
                    k +
                    ", 0));\n"
                    "    float3 refl = reflect(normalize(eyePosition.xyz), normalize(n)) + float3(0,0,1);\n"
                    "    float m = 1.0 / (2.0 * sqrt(dot(refl, refl)));\n"
                    "    float2 texCoord = refl.xy * m + float2(0.5, 0.5);\n"
                    "    mtl_o.texcoord" +
                    k + " = (mtl_u.matrix_texture" + k + " * float4(texCoord, 0, 0)).xy;\n}\n";
        }
        else if (mode == kTexGenObject)
            text += "    mtl_o.texcoord" + k + " = mtl_u.matrix_texture" + k + " * float4(mtl_i.texcoord" + k + ", 1);\n";
        else if (state.UsesMatrix(stage))
        {
            text += "    float4 tmpTexCoord" + k + " = mtl_u.matrix_texture" + k + " * float4(mtl_i.texcoord" + k +
                    ", 1);\n";
            text += "    mtl_o.texcoord" + k + " = tmpTexCoord" + k +
                    (state.IsProjective(stage) ? ".xy / tmpTexCoord" + k + ".w;\n" : std::string(".xy;\n"));
        }
        else
            text += "\tmtl_o.texcoord" + k + " = mtl_i.texcoord" + k + ".xy;\n";
    }
}

void WriteVertexColor(std::string& text, const FixedFunctionState& state)
{
    if (!state.Has(FixedFunctionState::kLighting))
    {
        text += "    mtl_o.v_color = vertexColor;\n";
        return;
    }
    const bool ambientDiffuse = state.Has(FixedFunctionState::kColorMaterialAmbientDiffuse);
    const std::string ambient = ambientDiffuse ? "vertexColor" : "mtl_u.mat_ambient";
    const std::string diffuse = ambientDiffuse ? "vertexColor" : "mtl_u.mat_diffuse";
    const std::string emission =
        state.Has(FixedFunctionState::kColorMaterialEmission) ? "vertexColor" : "mtl_u.mat_emission";
    text += "\tfloat3 color = " + emission + ".rgb + " + ambient + ".rgb * mtl_u.lightmodel_ambient.rgb;\n";
    const int lights = FixedFunctionLights(state);
    if (lights > 0 && state.Has(FixedFunctionState::kHasNormals))
    {
        text += "\tMaterialParameters mat;\n"
                "\tmat.diffuse = " +
                diffuse +
                ";\n"
                "\tmat.specular = mtl_u.mat_specular;\n"
                "\tmat.shininess = mtl_u.mat_shininess.x;\n"
                "\tfloat3 eyeNormal = normalize(mtl_u.normalMatrix * float4(mtl_i.normal, 0.0f)).xyz;\n";
        for (int light = 0; light < lights; ++light)
        {
            const std::string i = std::to_string(light);
            text += "\tLightSourceParameters light" + i + ";\n";
            text += "\tlight" + i + ".diffuse = mtl_u.light" + i + "Diffuse;\n";
            text += "\tlight" + i + ".position = mtl_u.light" + i + "Position;\n";
            text += "\tlight" + i + ".spotDirection = mtl_u.light" + i + "SpotDirection.xyz;\n";
            text += "\tlight" + i + ".atten = mtl_u.light" + i + "Atten;\n";
            switch (state.TypeOfLight(light))
            {
            case kLightSpot: text += "\tcolor += computeSpotLight(light" + i + ", eyePosition, eyeNormal, mat);\n"; break;
            case kLightDirectional: text += "\tcolor += computeDirLight(light" + i + ", eyeNormal, mat);\n"; break;
            default: text += "\tcolor += computePointLight(light" + i + ", eyePosition, eyeNormal, mat);\n"; break;
            }
        }
    }
    text += "    float alpha = " + diffuse + ".a;\n    mtl_o.v_color = float4(color, alpha);\n";
}

void WriteVertexFog(std::string& text, const FixedFunctionState& state)
{
    const char* exponential = "\tmtl_o.fogVar = float4(clamp (exp2(-_patchFog), 0.0, 1.0));\n";
    switch (static_cast<int8_t>(state.fogMode))
    {
    case 3:
        text += "\tfloat _patchFog = mtl_u.fogParams.x * mtl_o.screen_pos.z;\n\t_patchFog = _patchFog * _patchFog;\n";
        text += exponential;
        break;
    case 2:
        text += "\tfloat _patchFog = mtl_u.fogParams.y * mtl_o.screen_pos.z;\n";
        text += exponential;
        break;
    case 1:
        text += "\tmtl_o.fogVar = float4(clamp (mtl_u.fogParams.z * mtl_o.screen_pos.z + mtl_u.fogParams.w, 0.0, "
                "1.0));\n";
        break;
    default: return;
    }
    text += "\tmtl_o.fogVar.a = 1.0;\n\tmtl_o.fogColorPreMul = mtl_u.fogColor * (float4(1.0)-mtl_o.fogVar);\n";
}

bool HasFog(const FixedFunctionState& state) { return static_cast<int8_t>(state.fogMode) > 0; }

const char* kMetalPrelude = "#include <metal_stdlib>\nusing namespace metal;\n";
} // namespace

void WriteCombinerArgument(std::string& text, int stage, CombinerPartMetal part, int operand, int source)
{
    text += "(";
    if (operand == 2 || operand == 3)
        text += "float4(1.0) - ";
    switch (source)
    {
    case 0: text += "prev"; break;
    case 1: text += "texture"; break;
    case 2: text += "mtl_u.textureEnvColor" + std::to_string(stage); break;
    case 3: text += "mtl_i.v_color"; break;
    default:
        ConsolePrintf("Error: Unsupported combiner source %d\n", source);
        text += "float4(1.0)";
        break;
    }
    text += ")";
    if (operand < 0 || operand > 3)
        return;
    const bool alpha = operand == 1 || operand == 3;
    switch (part)
    {
    case CombinerPartMetal::Rgba: text += alpha ? ".aaaa" : ".rgba"; break;
    case CombinerPartMetal::Rgb: text += alpha ? ".aaa" : ".rgb"; break;
    case CombinerPartMetal::Alpha: text += ".a"; break;
    }
}

void WriteCombinerStatement(std::string& text, int stage, uint32_t key, CombinerPartMetal part)
{
    const TextureCombinerParts parts = DecodeTextureCombiner(key, true);
    text += "        color";
    text += part == CombinerPartMetal::Rgb ? ".rgb" : part == CombinerPartMetal::Alpha ? ".a" : "";
    text += " = ";
    const std::string type = CombinerTypeName(part);
    const auto argument = [&](int index, CombinerPartMetal argumentPart) {
        WriteCombinerArgument(text, stage, argumentPart, parts.operands[index], parts.sources[index]);
    };
    switch (parts.operation)
    {
    case 0: argument(0, part); break;
    case 1:
        argument(0, part);
        text += " * ";
        argument(1, part);
        break;
    case 2:
    case 4:
        text += "(";
        argument(0, part);
        text += parts.operation == 2 ? " + " : " - ";
        argument(1, part);
        text += ")";
        break;
    case 3:
        text += "(";
        argument(0, part);
        text += " + ";
        argument(1, part);
        text += " - " + type + "(0.5))";
        break;
    case 5:
        text += "mix(";
        argument(1, part);
        text += ", ";
        argument(0, part);
        text += ", ";
        argument(2, CombinerPartMetal::Alpha);
        text += ")";
        break;
    case 6:
    case 7:
        if (parts.operation == 6 && part == CombinerPartMetal::Rgba)
            text += type + "(float3(4.0 * dot(";
        else
            text += type + (parts.operation == 6 ? "(4.0* dot(" : "(4.0 * dot(");
        argument(0, CombinerPartMetal::Rgb);
        text += " - float3(0.5), ";
        argument(1, CombinerPartMetal::Rgb);
        if (parts.operation == 6 && part == CombinerPartMetal::Rgba)
        {
            text += " - float3(0.5))), ";
            argument(0, CombinerPartMetal::Alpha);
            text += ")";
        }
        else
            text += " - float3(0.5)))";
        break;
    case 8:
    case 9:
        text += "(";
        argument(0, part);
        text += " * ";
        argument(2, part);
        text += parts.operation == 8 ? " + " : " - ";
        argument(1, part);
        text += ")";
        break;
    default:
        ReportLogMessage(FormatString("Error: Unknown combiner operation %d\n", parts.operation).c_str(), 0, "",
                         __LINE__, kLogModeError, 0);
        text += type + "(1.0)";
        break;
    }
    if (parts.operation < kFirstUnknownCombinerOperation && parts.scale != 1)
        text += " * float(" + std::to_string(parts.scale) + ".0)";
    text += ";\n";
}

void WriteFixedFunctionVertexProgram(std::string& text, const FixedFunctionState& state)
{
    const bool lighting = state.Has(FixedFunctionState::kLighting);
    const bool vertexColor = NeedsVertexColor(state);
    int attribute = 0;
    const auto nextAttribute = [&] { return std::to_string(attribute++); };

    text += "struct ffpMtlVProgInput\n{\n\tfloat4\tpos [[attribute(" + nextAttribute() + ")]];\n";
    if (vertexColor && !state.Has(FixedFunctionState::kNoVertexColors))
        text += "\tfloat4 color [[attribute(" + nextAttribute() + ")]];\n";
    if (state.Has(FixedFunctionState::kHasNormals))
        text += "\tfloat3 normal [[attribute(" + nextAttribute() + ")]];\n";
    for (int k = 0; k < FixedFunctionStages(state); ++k)
        if (IsTextureStageSampled(state, k))
            text += "\tfloat3 texcoord" + std::to_string(k) + " [[attribute(" + nextAttribute() + ")]];\n";
    text += "};\n";

    text += "struct ffpMtlVProgOutput\n{\n\tfloat4\tscreen_pos [[position]];\n\tfloat4\tv_color;\n";
    WriteTexCoordMembers(text, state);
    if (HasFog(state))
        text += "    float4 fogColorPreMul;\n    float4 fogVar;\n";
    text += "\tfloat\tpoint_sz [[point_size]];\n};\n\n";

    text += "struct LightSourceParameters\n{\n\tfloat4\tdiffuse;\n\tfloat4\tposition;\n\tfloat4\tatten;\n"
            "\tfloat3\tspotDirection;\n};\n"
            "struct MaterialParameters\n{\n\tfloat4\tdiffuse;\n\tfloat4\tspecular;\n\tfloat\tshininess;\n};\n\n";
    if (lighting)
        WriteLightingFunctions(text, state);

    text += "struct ffpMtlVProgUniform\n{\n";
    WriteUniformMembers(text, VertexUniforms());
    text += "};\n";

    text += "vertex ffpMtlVProgOutput ffpMtlVProgMain(ffpMtlVProgInput mtl_i [[stage_in]], constant "
            "ffpMtlVProgUniform& mtl_u [[buffer(0)]])\n{\n"
            "\tffpMtlVProgOutput mtl_o;\n"
            "\tmtl_o.screen_pos = mtl_u.mvp * mtl_i.pos;\n"
            "\tmtl_o.point_sz = 1.0f;\n";
    bool eyePosition = lighting && FixedFunctionLights(state) > 0 && !state.Has(FixedFunctionState::kAllLightsDirectional);
    for (int k = 0; k < FixedFunctionStages(state); ++k)
        eyePosition = eyePosition || TexGenModeOf(state, k) == kTexGenSphereMap ||
                      TexGenModeOf(state, k) == kTexGenCubeReflect;
    if (eyePosition)
        text += "    float4 eyePosition  = mtl_u.mv * mtl_i.pos;\n";
    WriteVertexTexCoords(text, state);
    if (vertexColor)
        text += state.Has(FixedFunctionState::kNoVertexColors) ? "\tfloat4 vertexColor = mtl_u.ff_color;\n"
                                                                : "\tfloat4 vertexColor = mtl_i.color;\n";
    WriteVertexColor(text, state);
    WriteVertexFog(text, state);
    text += "\treturn mtl_o;\n};\n";
}

void WriteFixedFunctionFragmentShader(std::string& text, const FixedFunctionState& state)
{
    text += "struct ffpMtlFShaderInput\n{\n\tfloat4 v_color;\n";
    WriteTexCoordMembers(text, state);
    if (HasFog(state))
        text += "    float4 fogColorPreMul;\n    float4 fogVar;\n";
    text += "};\n";
    text += "struct ffpMtlFShaderOutput\n{\n\tfloat4 fragData0 [[color(0)]];\n};\n";
    text += "struct ffpMtlFShaderUniform\n{\n";
    WriteUniformMembers(text, FragmentUniforms());
    text += "};\n";

    text += "fragment ffpMtlFShaderOutput ffpMtlFShaderMain(\n\tffpMtlFShaderInput mtl_i [[stage_in]],\n";
    const int stages = FixedFunctionStages(state);
    for (int stage = 0; stage < stages; ++stage)
    {
        const std::string k = std::to_string(stage);
        text += std::string("\t") + (state.IsCube(stage) ? "texturecube<float>" : "texture2d<float>") + " tex" + k +
                " [[texture(" + k + ")]], sampler smp" + k + " [[sampler(" + k + ")]],\n";
    }
    text += "\tconstant ffpMtlFShaderUniform& mtl_u [[buffer(0)]]\n)\n{\n"
            "\tffpMtlFShaderOutput mtl_o;\n"
            "    float4 color = mtl_i.v_color;\n";
    for (int stage = 0; stage < stages; ++stage)
    {
        const std::string k = std::to_string(stage);
        text += "    {\n        /* Combiner " + k + " */\n";
        if (IsTextureStageSampled(state, stage))
        {
            const bool cube = state.IsCube(stage);
            const bool projected = TexGenModeOf(state, stage) == kTexGenObject && !cube;
            if (projected)
                text += "\tfloat2 texCoord" + k + " = mtl_i.texcoord" + k + ".xy / mtl_i.texcoord" + k + ".w;\n";
            text += "\t\tfloat4 texture = tex" + k + ".sample(smp" + k + ", " +
                    (projected ? std::string("texCoord") : std::string("mtl_i.texcoord")) + k + "." +
                    (cube ? "xyz" : "xy") + ");\n";
        }
        text += std::string("\t\tfloat4 prev = ") + (stage == 0 ? "mtl_i.v_color" : "color") + ";\n\t\t(void)prev;\n";
        if (state.colorCombiners[stage] == state.alphaCombiners[stage])
            WriteCombinerStatement(text, stage, state.colorCombiners[stage], CombinerPartMetal::Rgba);
        else
        {
            WriteCombinerStatement(text, stage, state.colorCombiners[stage], CombinerPartMetal::Rgb);
            WriteCombinerStatement(text, stage, state.alphaCombiners[stage], CombinerPartMetal::Alpha);
        }
        text += "    }\n";
    }
    if (HasFog(state))
        text += "\tcolor = color * mtl_i.fogVar + mtl_i.fogColorPreMul;\n";
    // The test discards, so each operator is the negation of its comparison.
    constexpr const char* kDiscardWhen[8] = {nullptr, nullptr, " >= ", " != ", " > ", " <= ", " == ", " < "};
    const int alphaTest = state.alphaTestFunction;
    if (alphaTest == 1)
        text += "        discard_fragment();\n";
    else if (alphaTest >= 2 && alphaTest <= 7)
        text += std::string("    if(color.a") + kDiscardWhen[alphaTest] +
                "mtl_u.alphaTestReference.a)\n        discard_fragment();\n";
    text += "\tmtl_o.fragData0 = color;\n\treturn mtl_o;\n};\n";
}

std::string GenerateFixedFunctionMetalSource(const FixedFunctionState& state)
{
    std::string text = kMetalPrelude;
    text += "\n\n/* Vertex Program */\n\n";
    WriteFixedFunctionVertexProgram(text, state);
    text += "\n\n/* Fragment Shader */\n\n";
    WriteFixedFunctionFragmentShader(text, state);
    return text;
}

std::string GenerateFixedFunctionMetalVertexSource(const FixedFunctionState& state)
{
    std::string text = kMetalPrelude;
    WriteFixedFunctionVertexProgram(text, state);
    return text;
}

std::string GenerateFixedFunctionMetalFragmentSource(const FixedFunctionState& state)
{
    std::string text = kMetalPrelude;
    WriteFixedFunctionFragmentShader(text, state);
    return text;
}

void BuildFixedFunctionMetalParamTables(GpuProgramParamTable& vertexTable, GpuProgramParamTable& fragmentTable)
{
    const auto fill = [](GpuProgramParamTable& table, const char* structName, int size,
                         const std::vector<FixedFunctionUniformMetal>& members) {
        table.ClearConstantBuffers();
        table.AddConstantBuffer(structName, size, 0);
        int offset = 0;
        for (const FixedFunctionUniformMetal& member : members)
        {
            if (member.matrix)
            {
                table.AddMatrixParam(offset, 0, BuiltinObjectMatrixParamName(member.builtinIndex), 4, 4, 0, nullptr);
                offset += 64;
            }
            else
            {
                table.AddVectorParam(offset, 0, 4, BuiltinVectorParamName(member.builtinIndex), 0, nullptr);
                offset += 16;
            }
        }
        table.Finalize();
    };
    fill(vertexTable, "ffpMtlVProgUniform", kFixedFunctionVertexUniformBytes, VertexUniforms());
    fill(fragmentTable, "ffpMtlFShaderUniform", kFixedFunctionFragmentUniformBytes, FragmentUniforms());
}
