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
#include <array>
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
    {
        m_PassMaterials.resize(size_t(passCount), nullptr);
        m_Applied.resize(size_t(passCount));
    }
    Texture2D* basemap = splats.GetBasemap();
    for (int32_t p = 0; p < passCount; ++p)
    {
        Material*& material = m_PassMaterials[size_t(p)];
        AppliedPass& applied = m_Applied[size_t(p)];
        if (material == nullptr)
        {
            material = Material::CreateWithShader(p == 0 ? m_FirstPassShader : m_AddPassShader, kMaterialHideFlags);
            if (material == nullptr)
                return m_PassMaterials.data();
            material->SetCustomRenderQueue(material->GetActualRenderQueue() + p);
            applied = AppliedPass{};
            applied.blendsFourSplats = material->GetTag("SplatCount", false, "") == "4";
        }
        AppliedPass values = PassValues(p, *terrainData, basemap);
        values.blendsFourSplats = applied.blendsFourSplats;
        if (materialTemplate != nullptr || !(values == applied))
        {
            TakeTemplate(*material, materialTemplate);
            Apply(*material, values);
            applied = values;
        }
        passes = p + 1;
        // A shader that does not blend four splats draws once, showing the base map.
        if (!applied.blendsFourSplats)
            break;
    }
    return m_PassMaterials.data();
}

bool SplatMaterials::AppliedPass::operator==(const AppliedPass& other) const
{
    if (valid != other.valid || blendsFourSplats != other.blendsFourSplats || basemap != other.basemap ||
        control != other.control)
        return false;
    for (int32_t slot = 0; slot < kLayersPerPass; ++slot)
        if (layers[slot] != other.layers[slot] || textures[slot] != other.textures[slot] || normals[slot] != other.normals[slot] ||
            scales[slot].x != other.scales[slot].x || scales[slot].y != other.scales[slot].y ||
            offsets[slot].x != other.offsets[slot].x || offsets[slot].y != other.offsets[slot].y)
            return false;
    return true;
}

SplatMaterials::AppliedPass SplatMaterials::PassValues(int32_t pass, const TerrainData& terrainData,
                                                       Texture2D* basemap) const
{
    AppliedPass values;
    values.valid = true;
    values.basemap = basemap != nullptr ? basemap->GetInstanceID() : 0;
    const SplatDatabase& splats = terrainData.GetSplatDatabase();
    const std::vector<SplatPrototype>& prototypes = splats.GetSplatPrototypes();
    const Texture2D* control = prototypes.empty() ? nullptr : splats.GetAlphaTexture(pass);
    values.control = control != nullptr ? control->GetInstanceID() : 0;
    const Vector3f size = terrainData.GetHeightmap().GetSize();
    for (int32_t slot = 0; slot < kLayersPerPass; ++slot)
    {
        const size_t layer = size_t(pass * kLayersPerPass + slot);
        if (layer >= prototypes.size())
            continue;
        const SplatPrototype& prototype = prototypes[layer];
        const Vector2f scale(size.x / prototype.tileSize.x, size.z / prototype.tileSize.y);
        values.layers[slot] = true;
        values.textures[slot] = prototype.texture.GetInstanceID();
        values.normals[slot] = prototype.normalMap.GetInstanceID();
        values.scales[slot] = scale;
        values.offsets[slot] =
            Vector2f((prototype.tileOffset.x / size.x) * scale.x, (prototype.tileOffset.y / size.z) * scale.y);
    }
    return values;
}

void SplatMaterials::Apply(Material& material, const AppliedPass& values)
{
    struct SlotNames
    {
        int32_t splat;
        int32_t normal;
    };
    static const std::array<SlotNames, kLayersPerPass> kSlots = [] {
        std::array<SlotNames, kLayersPerPass> slots{};
        for (int32_t slot = 0; slot < kLayersPerPass; ++slot)
            slots[size_t(slot)] = {FastPropertyName::FromString(("_Splat" + std::to_string(slot)).c_str()),
                                   FastPropertyName::FromString(("_Normal" + std::to_string(slot)).c_str())};
        return slots;
    }();
    const auto textureOf = [](int32_t instanceID) { return ResolveObjectOfClass(PPtr<Texture2D>(instanceID)); };
    if (material.HasProperty(MainTexID()))
        material.SetTexture(MainTexID(), textureOf(values.basemap));
    if (!values.blendsFourSplats)
        return;
    material.SetTexture(ControlID(), textureOf(values.control));
    for (int32_t slot = 0; slot < kLayersPerPass; ++slot)
    {
        // Slots past the last layer are emptied; a layer's scale and offset tile it over the terrain.
        const SlotNames& names = kSlots[size_t(slot)];
        if (material.HasProperty(names.splat))
        {
            material.SetTexture(names.splat, textureOf(values.textures[slot]));
            if (values.layers[slot])
            {
                material.SetTextureScale(names.splat, values.scales[slot]);
                material.SetTextureOffset(names.splat, values.offsets[slot]);
            }
        }
        if (material.HasProperty(names.normal))
            material.SetTexture(names.normal, textureOf(values.normals[slot]));
    }
}
