#include "Runtime/Shaders/BuiltinShaderParamNames.h"

#include <algorithm>
#include <cassert>
#include <cstring>
#include <string>
#include <vector>

namespace
{
struct NamedIndex
{
    std::string name;
    int index;
};

struct BuiltinNameList
{
    std::vector<std::string> canonical; // by index
    std::vector<NamedIndex> sorted;     // canonical names and aliases, byte-wise order
};

struct BuiltinNameLists
{
    BuiltinNameList vectors, matrices, objectMatrices, scale, textures;
};

BuiltinNameLists* g_Lists = nullptr;

void AddNumbered(std::vector<std::string>& names, const char* prefix, int count)
{
    for (int i = 0; i < count; ++i)
        names.push_back(prefix + std::to_string(i));
}

void Append(std::vector<std::string>& names, std::initializer_list<const char*> more)
{
    for (const char* name : more)
        names.emplace_back(name);
}

void Finish(BuiltinNameList& list, const std::vector<NamedIndex>& aliases = {})
{
    for (size_t i = 0; i < list.canonical.size(); ++i)
        list.sorted.push_back({list.canonical[i], static_cast<int>(i)});
    list.sorted.insert(list.sorted.end(), aliases.begin(), aliases.end());
    std::sort(list.sorted.begin(), list.sorted.end(),
              [](const NamedIndex& a, const NamedIndex& b) { return std::strcmp(a.name.c_str(), b.name.c_str()) < 0; });
}

void BuildVectors(BuiltinNameList& list)
{
    std::vector<std::string>& n = list.canonical;
    AddNumbered(n, "kesto_LightColor", 8);
    AddNumbered(n, "kesto_LightPosition", 8);
    AddNumbered(n, "kesto_SpotDirection", 8);
    AddNumbered(n, "kesto_LightAtten", 8);
    Append(n, {"glstate_lightmodel_ambient", "_WorldSpaceLightPos0", "_LightColor0", "_WorldSpaceCameraPos",
               "_ProjectionParams", "_ScreenParams", "_ZBufferParams", "_LightPositionRange", "kesto_Ambient",
               "kesto_LightmapFade"});
    AddNumbered(n, "_ShadowOffsets", 4);
    Append(n, {"_LightShadowData", "kesto_LightShadowBias", "_LightSplitsNear", "_LightSplitsFar"});
    AddNumbered(n, "kesto_ShadowSplitSpheres", 4);
    Append(n, {"kesto_ShadowSplitSqRadii", "kesto_ShadowFadeCenterAndType", "kesto_SHAr", "kesto_SHAg", "kesto_SHAb",
               "kesto_SHBr", "kesto_SHBg", "kesto_SHBb", "kesto_SHC", "_Time", "_SinTime", "_CosTime", "_PiTime",
               "kesto_DeltaTime", "kesto_4LightPosX0", "kesto_4LightPosY0", "kesto_4LightPosZ0", "kesto_4LightAtten0",
               "kesto_LightmapST", "kesto_FogStart", "kesto_FogEnd", "kesto_FogDensity", "kesto_FogColor",
               "kesto_ColorSpaceGrey", "kesto_NPOTScale"});
    AddNumbered(n, "kesto_CameraWorldClipPlanes", 6);
    for (const char* texture : {"white", "black", "red", "gray", "grey", "grayscaleRamp", "greyscaleRamp", "bump",
                                "lightmap", "kesto_Lightmap", "kesto_LightmapInd", "kesto_LightmapThird",
                                "_LightTextureB0", "_GUIClipTexture", "_DitherMaskLOD", "kesto_RandomRotation16"})
        n.push_back(std::string(texture) + "_TexelSize");
    n.emplace_back("_glesFFColor");
    AddNumbered(n, "_glesTextureEnvColor", 8);
    Append(n, {"_glesFrontMaterial.emission", "_glesFrontMaterial.ambient", "_glesFrontMaterial.diffuse",
               "_glesFrontMaterial.specular", "_glesFrontMaterial.shininess", "_glesAlphaTestReference",
               "_glesFogColor", "_glesFogParams"});
    assert(n.size() == kBuiltinVectorParamCount);

    std::vector<NamedIndex> aliases;
    for (int i = 0; i < 4; ++i)
    {
        const std::string light = "glstate_light" + std::to_string(i);
        aliases.push_back({light + "_diffuse", kShaderVecLightColor0 + i});
        aliases.push_back({light + "_position", kShaderVecLightPosition0 + i});
        aliases.push_back({light + "_attenuation", kShaderVecLightAtten0 + i});
        aliases.push_back({light + "_spotDirection", kShaderVecSpotDirection0 + i});
    }
    Finish(list, aliases);
}

void BuildMatrices(BuiltinNameList& list)
{
    Append(list.canonical, {"kesto_MatrixV", "glstate_matrix_projection", "kesto_MatrixVP", "_WorldToCamera",
                            "_CameraToWorld", "_World2Shadow", "_World2Shadow1", "_World2Shadow2", "_World2Shadow3",
                            "kesto_LightmapMatrix", "_Projector", "_ProjectorDistance", "_ProjectorClip",
                            "_GUIClipTextureMatrix", "_LightMatrix0"});
    assert(list.canonical.size() == kBuiltinMatrixParamCount);
    Finish(list, {{"kesto_World2Shadow", 5},
                  {"kesto_World2Shadow0", 5},
                  {"kesto_World2Shadow1", 6},
                  {"kesto_World2Shadow2", 7},
                  {"kesto_World2Shadow3", 8}});
}

void BuildObjectMatrices(BuiltinNameList& list)
{
    Append(list.canonical, {"glstate_matrix_mvp", "glstate_matrix_modelview0", "_Object2World", "_World2Object",
                            "glstate_matrix_transpose_modelview0", "glstate_matrix_invtrans_modelview0"});
    AddNumbered(list.canonical, "glstate_matrix_texture", 8);
    list.canonical.emplace_back("_glesNormalMatrix");
    assert(list.canonical.size() == kBuiltinObjectMatrixParamCount);
    Finish(list);
}

BuiltinNameLists& Lists()
{
    if (g_Lists == nullptr)
        InitBuiltinParamNames();
    return *g_Lists;
}

bool FindIn(const BuiltinNameList& list, const char* name, int& outIndex)
{
    if (name == nullptr)
        return false;
    for (const NamedIndex& entry : list.sorted)
    {
        if (entry.name == name)
        {
            outIndex = entry.index;
            return true;
        }
    }
    return false;
}

const char* NameIn(const BuiltinNameList& list, int index)
{
    if (index < 0 || index >= static_cast<int>(list.canonical.size()))
        return nullptr;
    return list.canonical[index].c_str();
}
} // namespace

void InitBuiltinParamNames()
{
    if (g_Lists != nullptr)
        return;
    g_Lists = new BuiltinNameLists();
    BuildVectors(g_Lists->vectors);
    BuildMatrices(g_Lists->matrices);
    BuildObjectMatrices(g_Lists->objectMatrices);
    g_Lists->scale.canonical.emplace_back("kesto_Scale");
    Finish(g_Lists->scale);
    Append(g_Lists->textures.canonical,
           {"white", "black", "red", "gray", "grey", "grayscaleRamp", "greyscaleRamp", "bump", "lightmap",
            "kesto_Lightmap", "kesto_LightmapInd", "kesto_LightmapThird", "_DitherMaskLOD", "kesto_RandomRotation16"});
    assert(g_Lists->textures.canonical.size() == kBuiltinTextureParamCount);
    Finish(g_Lists->textures);
}

void CleanupBuiltinParamNames()
{
    delete g_Lists;
    g_Lists = nullptr;
}

bool FindBuiltinVectorParam(const char* name, int& outIndex) { return FindIn(Lists().vectors, name, outIndex); }
bool FindBuiltinMatrixParam(const char* name, int& outIndex) { return FindIn(Lists().matrices, name, outIndex); }
bool FindBuiltinObjectMatrixParam(const char* name, int& outIndex)
{
    return FindIn(Lists().objectMatrices, name, outIndex);
}
bool FindBuiltinScaleParam(const char* name, int& outIndex) { return FindIn(Lists().scale, name, outIndex); }
bool FindBuiltinTextureParam(const char* name, int& outIndex) { return FindIn(Lists().textures, name, outIndex); }

const char* BuiltinVectorParamName(int index) { return NameIn(Lists().vectors, index); }
const char* BuiltinMatrixParamName(int index) { return NameIn(Lists().matrices, index); }
const char* BuiltinObjectMatrixParamName(int index) { return NameIn(Lists().objectMatrices, index); }
const char* BuiltinTextureParamName(int index) { return NameIn(Lists().textures, index); }
