#include "Runtime/Shaders/Assets/Material.h"

#include "Runtime/Gfx/GfxDevice.h"
#include "Runtime/Objects/ClassRegistration.h"
#include "Runtime/Objects/ObjectRegistry.h"
#include "Runtime/Shaders/Assets/ApplyShaderPass.h"
#include "Runtime/Shaders/Assets/BuiltinShaders.h"
#include "Runtime/Shaders/Assets/ScriptMapper.h"
#include "Runtime/Shaders/FastPropertyName.h"
#include "Runtime/Shaders/ShaderPassGlobals.h"
#include "Runtime/Shaders/ShaderTags.h"

#include <cstring>

namespace
{
MaterialTextureResolver g_TextureResolver = nullptr;
int32_t g_DefaultMaterial = 0;

std::string NameOf(int32_t nameID)
{
    const char* name = FastPropertyName::GetName(nameID);
    return name != nullptr ? name : std::string();
}

int32_t ScaleOffsetID(const std::string& name)
{
    return FastPropertyName::FromString((name + "_ST").c_str());
}

uint32_t HashBytes(uint32_t hash, const void* data, size_t size)
{
    const auto* bytes = static_cast<const uint8_t*>(data);
    for (size_t i = 0; i < size; ++i)
        hash = (hash ^ bytes[i]) * 16777619u;
    return hash;
}
} // namespace

void SetMaterialTextureResolver(MaterialTextureResolver resolver)
{
    g_TextureResolver = resolver;
}

bool IsMaterialTextureResolverInstalled()
{
    return g_TextureResolver != nullptr;
}

MaterialTextureResolver GetMaterialTextureResolver()
{
    return g_TextureResolver;
}

TextureID ResolveTextureObjectID(Object& texture)
{
    TextureDimension dimension = TextureDimension::Tex2D;
    return g_TextureResolver != nullptr ? g_TextureResolver(texture, dimension) : 0;
}

Material::Material(MemoryLabel label, ObjectCreationMode mode) : NamedObject(label, mode)
{
}

KESTO_IMPLEMENT_OBJECT_TRANSFERS(Material)

void Material::AfterRead(bool readPastEnd)
{
    if (readPastEnd)
    {
        m_Shader = PPtr<Shader>();
        m_ShaderKeywords.clear();
        m_CustomRenderQueue = -1;
        m_SavedProperties = MaterialSavedProperties();
    }
    m_KeywordSet = ParseShaderKeywords(m_ShaderKeywords);
    InvalidateCachedProperties();
}

void Material::RegisterClassCallbacks()
{
    ClassRegistration<Material>::RegisterClassCallbacks();
}

void Material::Reset()
{
    Base::Reset();
    m_CustomRenderQueue = -1;
    m_SavedProperties = MaterialSavedProperties();
    m_Properties.Clear();
    InvalidateCachedProperties();
}

void Material::Awaken(AwakeMode)
{
    // The sheet is built on first use, when the shader it reads has arrived too.
    InvalidateCachedProperties();
}

int32_t Material::GetMemoryUsage() const
{
    return static_cast<int32_t>(sizeof(*this) + m_ShaderKeywords.size() +
                                (m_SavedProperties.m_TexEnvs.size() + m_SavedProperties.m_Floats.size() +
                                 m_SavedProperties.m_Colors.size()) *
                                    64);
}

// ---- creation

Material* Material::CreateWithShader(Shader* shader, int32_t hideFlags, int32_t /*flags*/)
{
    Material* material = NewEngineObject<Material>(AwakeMode::CreatedFromCode, kMemShader);
    if (material == nullptr)
        return nullptr;
    material->SetHideFlags(hideFlags);
    material->SetShader(shader);
    if (shader != nullptr)
        material->SetName(shader->GetName().c_str());
    material->BuildPropertySheet();
    return material;
}

Material* Material::CreateFromMaterial(const Material& source, int32_t hideFlags)
{
    Material* material = NewEngineObject<Material>(AwakeMode::CreatedFromCode, kMemShader);
    if (material == nullptr)
        return nullptr;
    material->SetHideFlags(hideFlags);
    material->SetName(source.GetName().c_str());
    material->CopyMaterialPart(source);
    return material;
}

void Material::CopyMaterialPart(const Material& source)
{
    m_Shader = source.m_Shader;
    m_ShaderKeywords = source.m_ShaderKeywords;
    m_KeywordSet = source.m_KeywordSet;
    m_CustomRenderQueue = source.m_CustomRenderQueue;
    m_SavedProperties = source.m_SavedProperties;
    InvalidateCachedProperties();
    BuildPropertySheet();
}

namespace
{
struct MaterialCloneEntry
{
    int32_t classID = 0;
    MaterialCloneFunction clone = nullptr;
};
MaterialCloneEntry g_MaterialClone;
} // namespace

void SetMaterialCloneFunction(int32_t classID, MaterialCloneFunction clone)
{
    g_MaterialClone = MaterialCloneEntry{classID, clone};
}

Material* Material::GetDefault()
{
    if (Material* existing = PPtr<Material>(g_DefaultMaterial); existing != nullptr)
        return existing;
    Material* material = CreateWithShader(FindShaderByName("Diffuse"), 13);
    if (material == nullptr)
        return nullptr;
    material->SetName("Default-Material");
    g_DefaultMaterial = material->GetInstanceID();
    return material;
}

Material* Material::GetInstantiatedMaterial(Material* material, const Object& owner, int32_t /*flags*/)
{
    if (material != nullptr && material->m_OwnerInstanceID != 0 &&
        material->m_OwnerInstanceID == owner.GetInstanceID())
        return material;
    Material* source = material != nullptr ? material : GetDefault();
    if (source == nullptr)
        return nullptr;
    Material* copy = nullptr;
    if (g_MaterialClone.clone != nullptr && source->GetClassID() == g_MaterialClone.classID)
    {
        copy = g_MaterialClone.clone(*source);
        if (copy != nullptr)
            copy->CopyMaterialPart(*source);
    }
    else
        copy = CreateFromMaterial(*source, 0);
    if (copy == nullptr)
        return nullptr;
    copy->SetName((source->GetName() + " (Instance)").c_str());
    copy->m_OwnerInstanceID = owner.GetInstanceID();
    return copy;
}

// ---- shader

Shader* Material::GetShaderIfExists() const
{
    Object* object = m_Shader.IsNull() ? nullptr : DereferenceInstanceID(m_Shader.GetInstanceID());
    return object != nullptr && object->GetClassID() == Shader::kClassID ? static_cast<Shader*>(object) : nullptr;
}

Shader* Material::GetShader() const
{
    Shader* shader = GetShaderIfExists();
    return shader != nullptr ? shader : GetBuiltinErrorShader();
}

void Material::SetShader(Shader* shader)
{
    m_Shader = PPtr<Shader>(shader);
    InvalidateCachedProperties();
}

int32_t Material::GetRenderQueue() const
{
    if (m_CustomRenderQueue != -1)
        return m_CustomRenderQueue;
    Shader* shader = GetShader();
    return shader != nullptr ? shader->GetQueue() : 2000;
}

std::string Material::GetTag(const std::string& tag, bool searchFallbacks, const std::string& defaultValue) const
{
    Shader* shader = GetShader();
    const int32_t tagID = FindShaderTag(tag);
    if (shader == nullptr || tagID == -1)
        return defaultValue;
    const int32_t value = shader->GetTagValue(tagID, !searchFallbacks);
    return value != -1 ? GetShaderTagName(value) : defaultValue;
}

int Material::GetPassCount() const
{
    Shader* shader = GetShader();
    return shader != nullptr ? shader->GetShaderForDrawing().GetPassCount() : 0;
}

// ---- the sheet

const ShaderPropertySheet& Material::GetProperties()
{
    if (!m_CachedState.IsBuilt())
        BuildPropertySheet();
    return m_Properties;
}

void Material::BuildPropertySheet()
{
    m_Properties.Clear();
    if (Shader* shader = GetShader())
    {
        for (const ShaderPropertyDefinition& property : shader->GetProperties())
        {
            const int32_t id = FastPropertyName::FromString(property.name.c_str());
            switch (property.kind)
            {
            case ShaderPropertyKind::Color:
                m_Properties.AddColorProperty(id);
                SetSheetColor(id, ColorRGBAf(property.defaultValue[0], property.defaultValue[1],
                                             property.defaultValue[2], property.defaultValue[3]));
                break;
            case ShaderPropertyKind::Vector: m_Properties.SetVector(id, property.defaultValue); break;
            case ShaderPropertyKind::Float:
            case ShaderPropertyKind::Range: m_Properties.SetFloat(id, property.defaultValue[0]); break;
            case ShaderPropertyKind::Texture:
            {
                ShaderTextureProperty texture;
                texture.dimension = property.dimension;
                m_Properties.SetTexture(id, texture);
                m_Properties.SetVectorComponents(ScaleOffsetID(property.name), 1, 1, 0, 0);
                break;
            }
            }
        }
    }
    for (const auto& [name, value] : m_SavedProperties.m_Floats)
        m_Properties.SetFloat(FastPropertyName::FromString(name.c_str()), value);
    for (const auto& [name, value] : m_SavedProperties.m_Colors)
        SetSheetColor(FastPropertyName::FromString(name.c_str()), value);
    for (const auto& [name, texEnv] : m_SavedProperties.m_TexEnvs)
        SetSheetTexture(FastPropertyName::FromString(name.c_str()), texEnv);
    m_CachedState.MarkBuilt();
}

void Material::SetSheetColor(int32_t nameID, const ColorRGBAf& color)
{
    float value[4] = {color.r, color.g, color.b, color.a};
    if (IsLinearColorSpace() && m_Properties.IsColorProperty(nameID))
        for (int i = 0; i < 3; ++i)
            value[i] = GammaToLinearSpace(value[i]);
    m_Properties.SetVector(nameID, value);
}

void Material::SetSheetTexture(int32_t nameID, const MaterialTexEnv& texEnv)
{
    ShaderTextureProperty texture;
    if (const ShaderTextureProperty* declared = m_Properties.FindTexture(nameID))
        texture.dimension = declared->dimension;
    Object* object = texEnv.m_Texture.IsNull() ? nullptr : DereferenceInstanceID(texEnv.m_Texture.GetInstanceID());
    if (object != nullptr && g_TextureResolver != nullptr)
        texture.textureID = g_TextureResolver(*object, texture.dimension);
    m_Properties.SetTexture(nameID, texture);
    const float scaleOffset[4] = {texEnv.m_Scale.x, texEnv.m_Scale.y, texEnv.m_Offset.x, texEnv.m_Offset.y};
    m_Properties.SetTextureScaleOffset(nameID, scaleOffset);
    m_Properties.SetVector(ScaleOffsetID(NameOf(nameID)), m_Properties.FindTexture(nameID)->scaleOffset);
}

// ---- values

void Material::SetColor(int32_t nameID, const ColorRGBAf& color)
{
    const std::string name = NameOf(nameID);
    if (name.empty())
        return;
    m_SavedProperties.m_Colors[name] = color;
    if (m_CachedState.IsBuilt())
        SetSheetColor(nameID, color);
}

ColorRGBAf Material::GetColor(int32_t nameID)
{
    const auto saved = m_SavedProperties.m_Colors.find(NameOf(nameID));
    if (saved != m_SavedProperties.m_Colors.end())
        return saved->second;
    const float* value = GetProperties().FindVector(nameID);
    if (value == nullptr)
        return ColorRGBAf(0, 0, 0, 0);
    ColorRGBAf color(value[0], value[1], value[2], value[3]);
    if (IsLinearColorSpace() && m_Properties.IsColorProperty(nameID))
    {
        color.r = LinearToGammaSpace(color.r);
        color.g = LinearToGammaSpace(color.g);
        color.b = LinearToGammaSpace(color.b);
    }
    return color;
}

void Material::SetVectorComponent(int32_t nameID, int component, float value)
{
    if (component < 0 || component > 3)
        return;
    ColorRGBAf color = GetColor(nameID);
    float* channels[4] = {&color.r, &color.g, &color.b, &color.a};
    *channels[component] = value;
    SetColor(nameID, color);
}

void Material::SetFloat(int32_t nameID, float value)
{
    const std::string name = NameOf(nameID);
    if (name.empty())
        return;
    m_SavedProperties.m_Floats[name] = value;
    if (m_CachedState.IsBuilt())
        m_Properties.SetFloat(nameID, value);
}

float Material::GetFloat(int32_t nameID)
{
    const auto saved = m_SavedProperties.m_Floats.find(NameOf(nameID));
    if (saved != m_SavedProperties.m_Floats.end())
        return saved->second;
    const float* value = GetProperties().FindFloat(nameID);
    return value != nullptr ? *value : 0.0f;
}

void Material::SetTexture(int32_t nameID, Object* texture)
{
    const std::string name = NameOf(nameID);
    if (name.empty())
        return;
    MaterialTexEnv& texEnv = m_SavedProperties.m_TexEnvs[name];
    texEnv.m_Texture = PPtr<TextureReference>(texture != nullptr ? texture->GetInstanceID() : 0);
    if (m_CachedState.IsBuilt())
        SetSheetTexture(nameID, texEnv);
}

Object* Material::GetTexture(int32_t nameID) const
{
    const auto saved = m_SavedProperties.m_TexEnvs.find(NameOf(nameID));
    if (saved == m_SavedProperties.m_TexEnvs.end() || saved->second.m_Texture.IsNull())
        return nullptr;
    return DereferenceInstanceID(saved->second.m_Texture.GetInstanceID());
}

void Material::SetTextureScaleOffsetComponent(int32_t nameID, int component, float value)
{
    const std::string name = NameOf(nameID);
    if (name.empty() || component < 0 || component > 3)
        return;
    MaterialTexEnv& texEnv = m_SavedProperties.m_TexEnvs[name];
    float* fields[4] = {&texEnv.m_Scale.x, &texEnv.m_Scale.y, &texEnv.m_Offset.x, &texEnv.m_Offset.y};
    *fields[component] = value;
    if (m_CachedState.IsBuilt())
        SetSheetTexture(nameID, texEnv);
}

void Material::SetTextureScale(int32_t nameID, const Vector2f& scale)
{
    SetTextureScaleOffsetComponent(nameID, 0, scale.x);
    SetTextureScaleOffsetComponent(nameID, 1, scale.y);
}

void Material::SetTextureOffset(int32_t nameID, const Vector2f& offset)
{
    SetTextureScaleOffsetComponent(nameID, 2, offset.x);
    SetTextureScaleOffsetComponent(nameID, 3, offset.y);
}

Vector2f Material::GetTextureScale(int32_t nameID) const
{
    const auto saved = m_SavedProperties.m_TexEnvs.find(NameOf(nameID));
    return saved != m_SavedProperties.m_TexEnvs.end() ? saved->second.m_Scale : Vector2f{1.0f, 1.0f};
}

Vector2f Material::GetTextureOffset(int32_t nameID) const
{
    const auto saved = m_SavedProperties.m_TexEnvs.find(NameOf(nameID));
    return saved != m_SavedProperties.m_TexEnvs.end() ? saved->second.m_Offset : Vector2f{0.0f, 0.0f};
}

void Material::SetMatrix(int32_t nameID, const float matrix[16])
{
    GetProperties();
    m_Properties.SetMatrix(nameID, matrix);
}

bool Material::HasProperty(int32_t nameID)
{
    const ShaderPropertySheet& sheet = GetProperties();
    return sheet.FindFloat(nameID) != nullptr || sheet.FindVector(nameID) != nullptr ||
           sheet.FindTexture(nameID) != nullptr || sheet.FindFloatArray(nameID) != nullptr;
}

void Material::CopyPropertiesFrom(const Material& source)
{
    m_SavedProperties = source.m_SavedProperties;
    InvalidateCachedProperties();
}

// ---- keywords

void Material::EnableKeyword(const std::string& name)
{
    m_KeywordSet.Enable(FindOrAddShaderKeyword(name));
    m_ShaderKeywords = ShaderKeywordsToString(m_KeywordSet);
}

void Material::DisableKeyword(const std::string& name)
{
    m_KeywordSet.Disable(FindShaderKeyword(name));
    m_ShaderKeywords = ShaderKeywordsToString(m_KeywordSet);
}

void Material::CopyShaderKeywords(const ShaderKeywordSet& keywords)
{
    m_KeywordSet = keywords;
    m_ShaderKeywords = ShaderKeywordsToString(m_KeywordSet);
}

ShaderKeywordSet Material::CombinedKeywords() const
{
    ShaderKeywordSet keywords;
    keywords.SetMask(m_KeywordSet.GetMask() | GetGlobalShaderKeywords().GetMask());
    return keywords;
}

// ---- passes

const ShaderChannelMap* Material::ApplyPass(int pass)
{
    Shader* shader = GetShader();
    return shader != nullptr ? ApplyPassWithShader(pass, *shader, -1) : nullptr;
}

const ShaderChannelMap* Material::ApplyPassWithShader(int pass, Shader& shader, int subShaderIndex)
{
    GfxDevice* device = GetCurrentGfxDevice();
    if (device == nullptr)
        return nullptr;
    Shader& drawing = shader.GetShaderForDrawing();
    if (!drawing.PrepareForDevice(*device))
        return nullptr;
    if (&drawing != &shader || subShaderIndex < 0)
        subShaderIndex = drawing.GetActiveSubShaderIndex();
    if (subShaderIndex < 0 || subShaderIndex >= drawing.GetSubShaderCount())
        return nullptr;
    SubShader& subShader = drawing.GetSubShader(subShaderIndex);
    if (pass < 0 || pass >= subShader.GetPassCount())
        return nullptr;
    return ApplyShaderPass(subShader.GetPass(pass), &GetProperties(), CombinedKeywords().GetMask(), drawing);
}

ShaderPass* Material::SetupShadowCasterPass(Shader& shader, int subShaderIndex, const ShaderChannelMap** outChannels)
{
    if (outChannels != nullptr)
        *outChannels = nullptr;
    GfxDevice* device = GetCurrentGfxDevice();
    if (device == nullptr || !shader.PrepareForDevice(*device))
        return nullptr;
    ShaderPass* caster = shader.GetShadowCasterPass(subShaderIndex);
    if (caster == nullptr)
        return nullptr;
    // Another shader's caster reads this material's values all the same.
    const ShaderChannelMap* channels = ApplyShaderPass(*caster, &GetProperties(), CombinedKeywords().GetMask(), shader);
    if (channels == nullptr)
        return nullptr;
    if (outChannels != nullptr)
        *outChannels = channels;
    return caster;
}

uint32_t Material::GetShadowCasterHash(Shader& shader)
{
    uint32_t hash = 2166136261u;
    const int index = shader.GetActiveSubShaderIndex() >= 0 ? shader.GetActiveSubShaderIndex() : 0;
    if (index >= shader.GetSubShaderCount() || shader.GetShadowCasterPass(index) == nullptr)
        return hash;
    const ShaderPropertySheet& sheet = GetProperties();
    for (int32_t id : shader.GetSubShader(index).propertyIDs)
    {
        hash = HashBytes(hash, &id, sizeof(id));
        if (const float* value = sheet.FindFloat(id))
            hash = HashBytes(hash, value, sizeof(float));
        if (const float* value = sheet.FindVector(id))
            hash = HashBytes(hash, value, 4 * sizeof(float));
        if (const ShaderTextureProperty* texture = sheet.FindTexture(id))
            hash = HashBytes(hash, &texture->textureID, sizeof(texture->textureID));
    }
    return hash;
}
