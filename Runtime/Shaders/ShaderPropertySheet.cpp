#include "Runtime/Shaders/ShaderPropertySheet.h"

#include "Runtime/Shaders/FastPropertyName.h"

#include <algorithm>
#include <cstring>
#include <string>

void ShaderPropertySheet::SetVector(int32_t nameID, const float value[4])
{
    Vector4& slot = m_Vectors[nameID];
    std::memcpy(slot.v, value, sizeof(slot.v));
    ++m_Version;
}

void ShaderPropertySheet::SetVectorComponents(int32_t nameID, float x, float y, float z, float w)
{
    const float value[4] = {x, y, z, w};
    SetVector(nameID, value);
}

void ShaderPropertySheet::SetFloatArray(int32_t nameID, const float* values, int count)
{
    m_FloatArrays[nameID].assign(values, values + std::max(count, 0));
    ++m_Version;
}

void ShaderPropertySheet::SetTexture(int32_t nameID, TextureID texture, TextureDimension dimension)
{
    ShaderTextureProperty& entry = m_Textures[nameID];
    entry.textureID = texture;
    entry.dimension = dimension;
    ++m_Version;
}

void ShaderPropertySheet::SetTextureWithTexelSize(int32_t nameID, TextureID texture, int width, int height,
                                                  float texelWidth, float texelHeight, float uvScaleX,
                                                  float uvScaleY)
{
    SetTexture(nameID, texture, TextureDimension::Tex2D);
    SetTextureUVScale(nameID, uvScaleX, uvScaleY);
    const char* name = FastPropertyName::GetName(nameID);
    if (name == nullptr)
        return;
    SetVectorComponents(FastPropertyName::FromString((std::string(name) + "_TexelSize").c_str()), texelWidth,
                        texelHeight, static_cast<float>(width), static_cast<float>(height));
}

void ShaderPropertySheet::SetTextureScaleOffset(int32_t nameID, const float scaleOffset[4])
{
    auto found = m_Textures.find(nameID);
    if (found == m_Textures.end())
        return;
    ShaderTextureProperty& entry = found->second;
    entry.scaleOffset[0] = scaleOffset[0] * entry.uvScale[0];
    entry.scaleOffset[1] = scaleOffset[1] * entry.uvScale[1];
    entry.scaleOffset[2] = scaleOffset[2] * entry.uvScale[0];
    entry.scaleOffset[3] = scaleOffset[3] * entry.uvScale[1];
    ++m_Version;
}

void ShaderPropertySheet::SetTextureMipBias(int32_t nameID, float bias)
{
    auto found = m_Textures.find(nameID);
    if (found == m_Textures.end())
        return;
    found->second.mipBias = bias;
    ++m_Version;
}

void ShaderPropertySheet::SetTextureUVScale(int32_t nameID, float scaleX, float scaleY)
{
    auto found = m_Textures.find(nameID);
    if (found == m_Textures.end() || scaleX == 0.0f || scaleY == 0.0f)
        return;
    ShaderTextureProperty& entry = found->second;
    // Back to the material's own tiling first, so a second scale does not compound.
    const float factor[2] = {scaleX / entry.uvScale[0], scaleY / entry.uvScale[1]};
    entry.scaleOffset[0] *= factor[0];
    entry.scaleOffset[1] *= factor[1];
    entry.scaleOffset[2] *= factor[0];
    entry.scaleOffset[3] *= factor[1];
    entry.uvScale[0] = scaleX;
    entry.uvScale[1] = scaleY;
    ++m_Version;
}

void ShaderPropertySheet::AddColorProperty(int32_t nameID)
{
    auto at = std::lower_bound(m_ColorProperties.begin(), m_ColorProperties.end(), nameID);
    if (at == m_ColorProperties.end() || *at != nameID)
        m_ColorProperties.insert(at, nameID);
}

bool ShaderPropertySheet::IsColorProperty(int32_t nameID) const
{
    return std::binary_search(m_ColorProperties.begin(), m_ColorProperties.end(), nameID);
}

void ShaderPropertySheet::Clear()
{
    ++m_Version;
    m_ColorProperties.clear();
    m_Floats.clear();
    m_Vectors.clear();
    m_FloatArrays.clear();
    m_Buffers.clear();
    m_Textures.clear();
}

namespace
{
BuiltinDefaultTextureFunction g_BuiltinDefaultTexture = nullptr;
template <class Map>
auto FindIn(const Map& map, int32_t nameID) -> decltype(&map.begin()->second)
{
    auto found = map.find(nameID);
    return found == map.end() ? nullptr : &found->second;
}

// Sheet first, then the global properties.
template <class Finder>
auto Search(const ShaderPropertySheet* sheet, Finder find, PropertySource* outSource)
    -> decltype(find(GetGlobalShaderProperties()))
{
    if (sheet != nullptr)
    {
        if (auto value = find(*sheet))
        {
            if (outSource)
                *outSource = PropertySource::Sheet;
            return value;
        }
    }
    if (auto value = find(GetGlobalShaderProperties()))
    {
        if (outSource)
            *outSource = PropertySource::Global;
        return value;
    }
    if (outSource)
        *outSource = PropertySource::Default;
    return nullptr;
}
} // namespace

const float* ShaderPropertySheet::FindFloat(int32_t nameID) const { return FindIn(m_Floats, nameID); }
const float* ShaderPropertySheet::FindVector(int32_t nameID) const
{
    const Vector4* vector = FindIn(m_Vectors, nameID);
    return vector ? vector->v : nullptr;
}
const std::vector<float>* ShaderPropertySheet::FindFloatArray(int32_t nameID) const
{
    return FindIn(m_FloatArrays, nameID);
}
const uint64_t* ShaderPropertySheet::FindBuffer(int32_t nameID) const { return FindIn(m_Buffers, nameID); }
const ShaderTextureProperty* ShaderPropertySheet::FindTexture(int32_t nameID) const
{
    return FindIn(m_Textures, nameID);
}

ShaderPropertySheet& GetGlobalShaderProperties()
{
    static ShaderPropertySheet global;
    return global;
}

float FindFloatPropertyValue(const ShaderPropertySheet* sheet, int32_t nameID, PropertySource* outSource)
{
    const float* value = Search(sheet, [&](const ShaderPropertySheet& s) { return s.FindFloat(nameID); }, outSource);
    return value ? *value : 0.0f;
}

void FindVectorPropertyValue(const ShaderPropertySheet* sheet, int32_t nameID, float out[4], PropertySource* outSource)
{
    const float* value = Search(sheet, [&](const ShaderPropertySheet& s) { return s.FindVector(nameID); }, outSource);
    for (int i = 0; i < 4; ++i)
        out[i] = value ? value[i] : 0.0f;
}

const float* FindFloatArrayPropertyValue(const ShaderPropertySheet* sheet, int32_t nameID, int wantedCount,
                                         int* outCount, PropertySource* outSource)
{
    const std::vector<float>* value =
        Search(sheet, [&](const ShaderPropertySheet& s) { return s.FindFloatArray(nameID); }, outSource);
    const int count = value ? std::min(static_cast<int>(value->size()), std::max(wantedCount, 0)) : 0;
    if (outCount)
        *outCount = count;
    return value ? value->data() : nullptr;
}

const uint64_t* FindBufferPropertyValue(const ShaderPropertySheet* sheet, int32_t nameID, PropertySource* outSource)
{
    static const uint64_t kZero = 0;
    if (nameID == -1)
    {
        if (outSource)
            *outSource = PropertySource::NoName;
        return &kZero;
    }
    const uint64_t* value =
        Search(sheet, [&](const ShaderPropertySheet& s) { return s.FindBuffer(nameID); }, outSource);
    if (value == nullptr)
    {
        if (outSource)
            *outSource = PropertySource::Missing;
        return &kZero;
    }
    return value;
}

const ShaderTextureProperty* FindTexturePropertyValue(const ShaderPropertySheet* sheet, int32_t nameID,
                                                      TextureDimension dimension)
{
    const ShaderTextureProperty* value =
        Search(sheet, [&](const ShaderPropertySheet& s) { return s.FindTexture(nameID); }, nullptr);
    if (value != nullptr)
        return value;
    // Default textures per dimension: the built-in one of that dimension, or "no texture".
    static ShaderTextureProperty defaults[6];
    const int index = static_cast<int>(dimension);
    ShaderTextureProperty& fallback = defaults[index >= 0 && index < 6 ? index : 5];
    fallback.dimension = dimension;
    fallback.textureID = g_BuiltinDefaultTexture != nullptr ? g_BuiltinDefaultTexture(dimension) : 0;
    return &fallback;
}

void SetBuiltinDefaultTextureFunction(BuiltinDefaultTextureFunction function)
{
    g_BuiltinDefaultTexture = function;
}

bool IsBuiltinDefaultTextureFunctionInstalled()
{
    return g_BuiltinDefaultTexture != nullptr;
}

void BuildTextureBindingFromProperty(const ShaderTextureProperty& property, TextureDimension dimension,
                                     TextureBinding& out)
{
    std::memset(&out, 0, sizeof(out));
    out.textureID = property.textureID;
    out.mipBias = property.mipBias;
    const TextureDimension bound = dimension == TextureDimension::Any ? property.dimension : dimension;
    out.flags = static_cast<uint16_t>((static_cast<int>(bound) & 0xF) | ((property.texGenMode & 0xF) << 4) |
                                      (property.identityMatrix ? 0x100 : 0));
    std::memcpy(out.matrix, property.matrix, sizeof(out.matrix));
}

bool FindTextureIDAndTexGen(const ShaderPropertySheet* sheet, int32_t nameID, TextureID& outTexture,
                            int32_t& outTexGen)
{
    const ShaderTextureProperty* value =
        Search(sheet, [&](const ShaderPropertySheet& s) { return s.FindTexture(nameID); }, nullptr);
    outTexture = value ? value->textureID : static_cast<TextureID>(-1);
    outTexGen = value ? value->texGenMode : -1;
    return value != nullptr;
}
