#include "Modules/Terrain/SplatMaterials.h"

#include "Modules/Terrain/TerrainData.h"

#include "Runtime/Foundation/Log/LogSink.h"
#include "Runtime/Objects/DestroyObject.h"
#include "Runtime/Objects/ObjectOfClass.h"
#include "Runtime/Shaders/Assets/Material.h"
#include "Runtime/Shaders/Assets/ScriptMapper.h"
#include "Runtime/Shaders/Assets/Shader.h"
#include "Runtime/Shaders/FastPropertyName.h"

#include <algorithm>
#include <string>

namespace
{
constexpr int32_t kMaterialHideFlags = 13;
constexpr int32_t kLayersPerPass = 4;

int32_t MainTexID()
{
    static const int32_t id = FastPropertyName::FromString("_MainTex");
    return id;
}

int32_t ControlID()
{
    static const int32_t id = FastPropertyName::FromString("_Control");
    return id;
}

void DestroyMaterial(Material*& material)
{
    if (material != nullptr)
        DestroyObjectChecked(material, true);
    material = nullptr;
}

// The template's values and keywords over the material's own.
void TakeTemplate(Material& material, const Material* materialTemplate)
{
    if (materialTemplate == nullptr)
        return;
    material.CopyPropertiesFrom(*materialTemplate);
    material.CopyShaderKeywords(materialTemplate->GetShaderKeywords());
}
} // namespace

SplatMaterials::SplatMaterials(PPtr<TerrainData> terrainData) : m_TerrainData(terrainData)
{
}

void SplatMaterials::Cleanup()
{
    for (Material*& material : m_PassMaterials)
        DestroyMaterial(material);
    m_PassMaterials.clear();
    DestroyMaterial(m_BasemapMaterial);
    m_BasemapShader = nullptr;
    m_FirstPassShader = nullptr;
    m_AddPassShader = nullptr;
}

void SplatMaterials::FindShaders(Material* materialTemplate)
{
    const PPtr<Material> reference(materialTemplate != nullptr ? materialTemplate->GetInstanceID() : 0);
    if (m_BasemapShader != nullptr && reference == m_Template)
        return;
    if (reference != m_Template)
    {
        Cleanup();
        m_Template = reference;
    }
    if (materialTemplate != nullptr)
        if (Shader* shader = materialTemplate->GetShaderIfExists())
        {
            m_FirstPassShader = shader;
            m_AddPassShader = shader->GetDependency("AddPassShader");
            m_BasemapShader = shader->GetDependency("BaseMapShader");
        }
    if (m_BasemapShader == nullptr)
        m_BasemapShader = FindShaderByName("Diffuse");
    if (m_FirstPassShader == nullptr)
        m_FirstPassShader = FindShaderByName("Hidden/TerrainEngine/Splatmap/Lightmap-FirstPass");
    if (m_AddPassShader == nullptr)
        m_AddPassShader = FindShaderByName("Hidden/TerrainEngine/Splatmap/Lightmap-AddPass");
    if (m_FirstPassShader == nullptr || m_AddPassShader == nullptr)
    {
        Shader* diffuse = FindShaderByName("Diffuse");
        if (m_FirstPassShader == nullptr)
            m_FirstPassShader = diffuse;
        if (m_AddPassShader == nullptr)
            m_AddPassShader = diffuse;
        ReportLogMessage("Unable to find shaders used for the terrain engine. Please include Nature/Terrain/Diffuse "
                         "shader in Graphics settings.",
                         0, "", 0, kLogModeError, m_TerrainData.GetInstanceID());
    }
}

Material* SplatMaterials::GetBasemapMaterial(Material* materialTemplate)
{
    FindShaders(materialTemplate);
    TerrainData* terrainData = ResolveObjectOfClass(m_TerrainData);
    Texture2D* basemap = terrainData != nullptr ? terrainData->GetSplatDatabase().GetBasemap() : nullptr;
    if (m_BasemapMaterial == nullptr || m_BasemapMaterial->GetTexture(MainTexID()) == nullptr)
    {
        DestroyMaterial(m_BasemapMaterial);
        m_BasemapMaterial = Material::CreateWithShader(m_BasemapShader, kMaterialHideFlags);
        if (m_BasemapMaterial == nullptr)
            return nullptr;
        m_BasemapMaterial->SetTexture(MainTexID(), basemap);
    }
    if (materialTemplate != nullptr)
    {
        TakeTemplate(*m_BasemapMaterial, materialTemplate);
        m_BasemapMaterial->SetTexture(MainTexID(), basemap);
    }
    return m_BasemapMaterial;
}

Material* const* SplatMaterials::GetSplatMaterials(Material* materialTemplate, int32_t& passes)
{
    FindShaders(materialTemplate);
    passes = 0;
    TerrainData* terrainData = ResolveObjectOfClass(m_TerrainData);
    if (terrainData == nullptr)
        return m_PassMaterials.data();
    SplatDatabase& splats = terrainData->GetSplatDatabase();
    const int32_t layers = static_cast<int32_t>(splats.GetSplatPrototypes().size());
    const int32_t passCount = (std::max(layers, 1) + kLayersPerPass - 1) / kLayersPerPass;
    if (static_cast<int32_t>(m_PassMaterials.size()) < passCount)
        m_PassMaterials.resize(size_t(passCount), nullptr);
    Texture2D* basemap = splats.GetBasemap();
    for (int32_t p = 0; p < passCount; ++p)
    {
        Material*& material = m_PassMaterials[size_t(p)];
        if (material == nullptr)
        {
            material = Material::CreateWithShader(p == 0 ? m_FirstPassShader : m_AddPassShader, kMaterialHideFlags);
            if (material == nullptr)
                return m_PassMaterials.data();
            material->SetCustomRenderQueue(material->GetActualRenderQueue() + p);
        }
        TakeTemplate(*material, materialTemplate);
        if (material->HasProperty(MainTexID()))
            material->SetTexture(MainTexID(), basemap);
        passes = p + 1;
        // A shader that does not blend four splats draws once, showing the base map.
        if (material->GetTag("SplatCount", false, "") != "4")
            return m_PassMaterials.data();
        material->SetTexture(ControlID(), layers > 0 ? splats.GetAlphaTexture(p) : nullptr);
        for (int32_t slot = 0; slot < kLayersPerPass; ++slot)
            SetSplatProperties(*material, slot, p * kLayersPerPass + slot, *terrainData);
    }
    return m_PassMaterials.data();
}

void SplatMaterials::SetSplatProperties(Material& material, int32_t slot, int32_t layer,
                                        const TerrainData& terrainData)
{
    const int32_t splatID = FastPropertyName::FromString(("_Splat" + std::to_string(slot)).c_str());
    const int32_t normalID = FastPropertyName::FromString(("_Normal" + std::to_string(slot)).c_str());
    const bool hasSplat = material.HasProperty(splatID);
    const bool hasNormal = material.HasProperty(normalID);
    const std::vector<SplatPrototype>& prototypes = terrainData.GetSplatDatabase().GetSplatPrototypes();
    if (layer >= static_cast<int32_t>(prototypes.size()))
    {
        if (hasSplat)
            material.SetTexture(splatID, nullptr);
        if (hasNormal)
            material.SetTexture(normalID, nullptr);
        return;
    }
    const SplatPrototype& prototype = prototypes[size_t(layer)];
    if (hasSplat)
    {
        const Vector3f size = terrainData.GetHeightmap().GetSize();
        const Vector2f scale(size.x / prototype.tileSize.x, size.z / prototype.tileSize.y);
        material.SetTexture(splatID, ResolveObjectOfClass(prototype.texture));
        material.SetTextureScale(splatID, scale);
        material.SetTextureOffset(splatID, Vector2f((prototype.tileOffset.x / size.x) * scale.x,
                                                    (prototype.tileOffset.y / size.z) * scale.y));
    }
    if (hasNormal)
        material.SetTexture(normalID, ResolveObjectOfClass(prototype.normalMap));
}
