#include "Runtime/Shaders/ShaderPropertyBlock.h"

#include "Runtime/Foundation/Log/LogSink.h"
#include "Runtime/Shaders/ShaderPassGlobals.h"
#include "Runtime/Shaders/ShaderPropertySheet.h"

#include <cstring>

namespace
{
void ReportDifferentProperty()
{
    ReportLogMessage("The material property is different from already stored property.", 0, __FILE__, __LINE__,
                     kLogModeError, 0);
}

void ToLinear(const float in[4], float out[4])
{
    const bool linear = IsLinearColorSpace();
    for (int i = 0; i < 3; ++i)
        out[i] = linear ? GammaToLinearSpace(in[i]) : in[i];
    out[3] = in[3];
}
} // namespace

void ShaderPropertyBlock::Append(int32_t nameID, Kind kind, const float* values, int rows)
{
    const auto first = static_cast<uint16_t>(m_Rows.size());
    for (int row = 0; row < rows; ++row)
    {
        Row stored{};
        std::memcpy(stored.v, values + 4 * row, sizeof(stored.v));
        m_Rows.push_back(stored);
    }
    m_Entries.push_back(Entry{nameID, kind, static_cast<uint8_t>(rows), first, TextureDimension::Tex2D});
}

void ShaderPropertyBlock::AddFloat(int32_t nameID, float value)
{
    const float row[4] = {value, 0, 0, 0};
    Append(nameID, Kind::Float, row, 1);
}

void ShaderPropertyBlock::AddVector(int32_t nameID, const float value[4])
{
    Append(nameID, Kind::Vector, value, 1);
}

void ShaderPropertyBlock::AddColor(int32_t nameID, const float value[4])
{
    float linear[4];
    ToLinear(value, linear);
    Append(nameID, Kind::Vector, linear, 1);
}

void ShaderPropertyBlock::AddMatrix(int32_t nameID, const float value[16])
{
    Append(nameID, Kind::Matrix, value, 4);
}

ShaderPropertyBlock::Entry* ShaderPropertyBlock::Find(int32_t nameID)
{
    for (auto it = m_Entries.rbegin(); it != m_Entries.rend(); ++it)
        if (it->nameID == nameID)
            return &*it;
    return nullptr;
}

const ShaderPropertyBlock::Entry* ShaderPropertyBlock::Find(int32_t nameID) const
{
    return const_cast<ShaderPropertyBlock*>(this)->Find(nameID);
}

ShaderPropertyBlock::Entry* ShaderPropertyBlock::FindOrAdd(int32_t nameID, Kind kind, int rows)
{
    if (Entry* entry = Find(nameID))
    {
        if (entry->kind != kind || entry->rows != rows)
        {
            ReportDifferentProperty();
            return nullptr;
        }
        return entry;
    }
    const float zeros[16] = {};
    Append(nameID, kind, zeros, rows);
    return &m_Entries.back();
}

void ShaderPropertyBlock::SetFloat(int32_t nameID, float value)
{
    if (Entry* entry = FindOrAdd(nameID, Kind::Float, 1))
        m_Rows[entry->first].v[0] = value;
}

void ShaderPropertyBlock::SetVector(int32_t nameID, const float value[4])
{
    if (Entry* entry = FindOrAdd(nameID, Kind::Vector, 1))
        std::memcpy(m_Rows[entry->first].v, value, sizeof(float) * 4);
}

void ShaderPropertyBlock::SetVectorComponent(int32_t nameID, int component, float value)
{
    if (component < 0 || component > 3)
        return;
    if (Entry* entry = FindOrAdd(nameID, Kind::Vector, 1))
        m_Rows[entry->first].v[component] = value;
}

void ShaderPropertyBlock::SetColorComponent(int32_t nameID, int component, float value)
{
    if (component < 0 || component > 3)
        return;
    if (component < 3 && IsLinearColorSpace())
        value = GammaToLinearSpace(value);
    SetVectorComponent(nameID, component, value);
}

void ShaderPropertyBlock::SetTexture(int32_t nameID, TextureDimension dimension, TextureID texture)
{
    if (Entry* entry = FindOrAdd(nameID, Kind::Texture, 1))
    {
        entry->dimension = dimension;
        m_Rows[entry->first].v[0] = 0.0f;
        std::memcpy(&m_Rows[entry->first].v[0], &texture, sizeof(texture));
    }
}

const float* ShaderPropertyBlock::FindFloat(int32_t nameID) const
{
    const Entry* entry = Find(nameID);
    return entry && entry->kind == Kind::Float ? m_Rows[entry->first].v : nullptr;
}

const float* ShaderPropertyBlock::FindVector(int32_t nameID) const
{
    const Entry* entry = Find(nameID);
    return entry && entry->kind == Kind::Vector ? m_Rows[entry->first].v : nullptr;
}

bool ShaderPropertyBlock::GetColor(int32_t nameID, float out[4]) const
{
    const float* value = FindVector(nameID);
    if (value == nullptr)
        return false;
    const bool linear = IsLinearColorSpace();
    for (int i = 0; i < 3; ++i)
        out[i] = linear ? LinearToGammaSpace(value[i]) : value[i];
    out[3] = value[3];
    return true;
}

bool ShaderPropertyBlock::GetTexture(int32_t nameID, TextureID& outTexture) const
{
    const Entry* entry = Find(nameID);
    if (entry == nullptr || entry->kind != Kind::Texture)
        return false;
    std::memcpy(&outTexture, &m_Rows[entry->first].v[0], sizeof(outTexture));
    return true;
}

void ShaderPropertyBlock::ApplyTo(ShaderPropertySheet& sheet) const
{
    for (const Entry& entry : m_Entries)
    {
        const float* values = m_Rows[entry.first].v;
        switch (entry.kind)
        {
        case Kind::Float: sheet.SetFloat(entry.nameID, values[0]); break;
        case Kind::Vector: sheet.SetVector(entry.nameID, values); break;
        case Kind::Matrix:
        {
            float matrix[16];
            for (int row = 0; row < 4; ++row)
                std::memcpy(matrix + 4 * row, m_Rows[entry.first + row].v, sizeof(float) * 4);
            sheet.SetMatrix(entry.nameID, matrix);
            break;
        }
        case Kind::Texture:
        {
            TextureID texture = 0;
            std::memcpy(&texture, values, sizeof(texture));
            sheet.SetTexture(entry.nameID, texture, entry.dimension);
            break;
        }
        }
    }
}
