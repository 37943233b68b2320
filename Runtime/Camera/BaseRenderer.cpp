#include "Runtime/Camera/BaseRenderer.h"

#include "Runtime/Camera/LightmapSettings.h"
#include "Runtime/Foundation/Log/LogSink.h"
#include "Runtime/Foundation/Math/ColorRGBA.h"
#include "Runtime/Foundation/Utilities/MurmurHash2A.h"
#include "Runtime/Gfx/GfxDevice.h"
#include "Runtime/Gfx/RendererBatch.h"
#include "Runtime/Objects/ObjectRegistry.h"
#include "Runtime/Player/QualitySettings.h"
#include "Runtime/Shaders/BuiltinShaderParamNames.h"
#include "Runtime/Shaders/ShaderKeywords.h"
#include "Runtime/Shaders/Assets/Material.h"
#include "Runtime/Shaders/Assets/Shader.h"

#include <algorithm>
#include <bit>
#include <cstring>

namespace
{
constexpr uint32_t kCustomPropertiesSeed = 0x9747B28Cu;

RendererOfObjectFunction g_RendererOfObject = nullptr;
TextureID g_DefaultTexture = 0;

struct LightmapKeywords
{
    int off = FindOrAddShaderKeyword("LIGHTMAP_OFF");
    int on = FindOrAddShaderKeyword("LIGHTMAP_ON");
    int directionalOff = FindOrAddShaderKeyword("DIRLIGHTMAP_OFF");
    int directionalOn = FindOrAddShaderKeyword("DIRLIGHTMAP_ON");
};

const LightmapKeywords& GetLightmapKeywords()
{
    static const LightmapKeywords keywords;
    return keywords;
}

void SetKeyword(int keyword, bool enabled)
{
    if (enabled)
        GetGlobalShaderKeywords().Enable(keyword);
    else
        GetGlobalShaderKeywords().Disable(keyword);
}

void ApplyLightmapBinding(GfxDevice& device, const LightmapBinding& binding)
{
    static const char* const kTextureNames[3] = {"kesto_Lightmap", "kesto_LightmapInd", "kesto_LightmapThird"};
    for (int i = 0; i < 3; ++i)
    {
        int index = -1;
        if (!FindBuiltinTextureParam(kTextureNames[i], index))
            continue;
        ShaderTextureProperty texture;
        texture.textureID = binding.textures[i];
        device.SetBuiltinTexture(index, texture);
    }
    BuiltinShaderParamValues& values = device.GetBuiltinParamValues();
    int vector = -1;
    if (FindBuiltinVectorParam("kesto_LightmapST", vector))
        std::memcpy(values.vectors[vector], &binding.tilingOffset, sizeof(float) * 4);
    int matrix = -1;
    if (binding.setMatrix && FindBuiltinMatrixParam("kesto_LightmapMatrix", matrix))
    {
        Matrix4x4f lightmapMatrix;
        lightmapMatrix.Get(0, 0) = binding.tilingOffset.x;
        lightmapMatrix.Get(1, 1) = binding.tilingOffset.y;
        lightmapMatrix.Get(0, 3) = binding.tilingOffset.z;
        lightmapMatrix.Get(1, 3) = binding.tilingOffset.w;
        std::memcpy(values.matrices[matrix], lightmapMatrix.m_Data, sizeof(float) * 16);
    }
}
} // namespace

const AABB& BaseRenderer::GetWorldAABB()
{
    if (m_TransformDirty || m_BoundsDirty)
    {
        UpdateTransformInfo();
        m_TransformDirty = false;
        m_BoundsDirty = false;
    }
    return m_WorldAABB;
}

void BaseRenderer::SetLightmapIndex(int32_t index)
{
    ForgetLoopMemo();
    if (index == -1)
    {
        m_LightmapIndex = kLightmapIndexNone;
        return;
    }
    if (static_cast<uint32_t>(index) > 255u)
    {
        m_LightmapIndex = kLightmapIndexNone;
        ReportLogMessage("Lightmap index must be less than 256", 0, "", __LINE__, kLogModeError, 0);
        return;
    }
    m_LightmapIndex = static_cast<uint8_t>(index);
}

void BaseRenderer::SetCustomProperties(const CustomPropertyBlock* block)
{
    m_CustomProperties = block;
    RehashCustomProperties();
}

void BaseRenderer::RehashCustomProperties()
{
    ForgetLoopMemo();
    if (m_CustomProperties == nullptr)
    {
        m_CustomPropertiesHash = 0;
        return;
    }
    const size_t bytes = static_cast<size_t>(std::max(m_CustomProperties->valueCount, 0)) * sizeof(float);
    m_CustomPropertiesHash = MurmurHash2A(m_CustomProperties->values, bytes, kCustomPropertiesSeed);
}

void BaseRenderer::ApplyCustomProperties(Material& material, Shader& shader, int32_t subShaderIndex) const
{
    if (m_CustomProperties == nullptr || subShaderIndex < 0 || subShaderIndex >= shader.GetSubShaderCount())
        return;
    const std::vector<int32_t>& used = shader.GetSubShader(subShaderIndex).propertyIDs;
    if (used.empty())
        return;
    const CustomPropertyBlock& block = *m_CustomProperties;
    for (int32_t i = 0; i < block.recordCount; ++i)
    {
        const CustomPropertyRecord& record = block.records[i];
        if (!std::binary_search(used.begin(), used.end(), record.nameID))
            continue;
        const int32_t size = record.rows * record.columns;
        // A record whose values run past the buffer is as unusable as one of a wrong shape.
        if (record.offset < 0 || record.offset > block.valueCount - size)
            continue;
        const float* value = block.values + record.offset;
        if (record.isTexture)
            material.SetTexture(record.nameID, DereferenceInstanceID(std::bit_cast<int32_t>(value[0])));
        else if (record.rows == 1 && record.columns == 4)
            material.SetColor(record.nameID, ColorRGBAf(value[0], value[1], value[2], value[3]));
        else if (record.rows == 1 && record.columns == 1)
            material.SetFloat(record.nameID, value[0]);
        else if (record.rows == 4 && record.columns == 4)
            material.SetMatrix(record.nameID, value);
    }
}

void SetRendererOfObjectFunction(RendererOfObjectFunction function)
{
    g_RendererOfObject = function;
}

RendererOfObjectFunction GetRendererOfObjectFunction()
{
    return g_RendererOfObject;
}

bool IsRendererOfObjectFunctionInstalled()
{
    return g_RendererOfObject != nullptr;
}

BaseRenderer* GetRendererOfObject(Object& object)
{
    return g_RendererOfObject != nullptr ? g_RendererOfObject(object) : nullptr;
}

BaseRenderer* ResolveRenderer(int32_t instanceID)
{
    if (instanceID == 0 || g_RendererOfObject == nullptr)
        return nullptr;
    Object* object = DereferenceInstanceID(instanceID);
    return object != nullptr ? g_RendererOfObject(*object) : nullptr;
}

void SetDeviceWorldMatrix(GfxDevice& device, const Matrix4x4f& world, int32_t transformType)
{
    device.SetWorldMatrixAndType(world, static_cast<uint32_t>(transformType));
}

void SetBuiltinDefaultTexture(TextureID texture)
{
    g_DefaultTexture = texture;
}

TextureID GetBuiltinDefaultTexture()
{
    return g_DefaultTexture;
}

bool SetupLightmaps(const LightmapSettings* settings, int32_t lightmapIndex, const Vector4f& tilingOffset,
                    bool setMatrix, LightmapBinding* outBinding)
{
    const LightmapKeywords& keywords = GetLightmapKeywords();
    LightmapBinding binding;
    if (settings != nullptr && lightmapIndex >= 0 && lightmapIndex < settings->GetTextureCacheCount() &&
        settings->GetTextureCache()[static_cast<size_t>(lightmapIndex)].textures[0] != 0)
    {
        const LightmapTextureIDs& lightmap = settings->GetTextureCache()[static_cast<size_t>(lightmapIndex)];
        const bool directional = settings->GetLightmapsMode() == LightmapSettings::kDirectionalLightmaps;
        SetKeyword(keywords.on, true);
        SetKeyword(keywords.off, false);
        SetKeyword(keywords.directionalOn, directional);
        SetKeyword(keywords.directionalOff, !directional);
        binding.lightmapped = true;
        binding.textures[0] = lightmap.textures[0];
        for (int i = 1; i < 3; ++i)
            binding.textures[i] = lightmap.textures[i] != 0 ? lightmap.textures[i] : g_DefaultTexture;
        binding.tilingOffset = tilingOffset;
        binding.setMatrix = setMatrix;
        if (GfxDevice* device = GetCurrentGfxDevice())
            ApplyLightmapBinding(*device, binding);
    }
    else
    {
        SetKeyword(keywords.off, true);
        SetKeyword(keywords.directionalOff, true);
        SetKeyword(keywords.on, false);
        SetKeyword(keywords.directionalOn, false);
    }
    if (outBinding != nullptr)
        *outBinding = binding;
    return binding.lightmapped;
}

bool GetSoftVegetation()
{
    const QualitySettings* quality = GetQualitySettingsIfExists();
    return quality != nullptr && quality->GetCurrent().softVegetation;
}

bool IsPassUsableWithQualityOptions(int32_t passIndex, Material& material)
{
    Shader* shader = material.GetShader();
    SubShader* subShader = shader != nullptr ? shader->GetActiveSubShader() : nullptr;
    if (subShader == nullptr || passIndex < 0 || passIndex >= subShader->GetPassCount())
        return false;
    const uint32_t available = GetSoftVegetation() ? 1u : 0u;
    return (subShader->GetPass(passIndex).GetRequiredOptions() & ~available) == 0;
}

void BaseRenderer::SetBatchable(BatchableRenderer* batchable)
{
    ForgetLoopMemo();
    m_Batchable = batchable;
    m_BatchableKind = batchable != nullptr ? batchable->GetBatchKind() : BatchRendererKind::None;
}
