#include "Runtime/Shaders/ShaderPropertySheet.h"

#include <algorithm>
#include <cstring>

void ShaderPropertySheet::SetVector(int32_t nameID, const float value[4])
{
    Vector4& slot = m_Vectors[nameID];
    std::memcpy(slot.v, value, sizeof(slot.v));
}

void ShaderPropertySheet::SetFloatArray(int32_t nameID, const float* values, int count)
{
    m_FloatArrays[nameID].assign(values, values + std::max(count, 0));
}

void ShaderPropertySheet::Clear()
{
    m_Floats.clear();
    m_Vectors.clear();
    m_FloatArrays.clear();
    m_Buffers.clear();
    m_Textures.clear();
}

namespace
{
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
    // Default textures per dimension: "no texture" of that dimension.
    static ShaderTextureProperty defaults[6];
    const int index = static_cast<int>(dimension);
    ShaderTextureProperty& fallback = defaults[index >= 0 && index < 6 ? index : 5];
    fallback.dimension = dimension;
    return &fallback;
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
