#include "Runtime/Gfx/GpuProgramParamTable.h"

#include "Runtime/Gfx/BuiltinShaderParamValues.h"
#include "Runtime/Gfx/GfxDevice.h"
#include "Runtime/Gfx/GpuProgram.h"
#include "Runtime/Shaders/FastPropertyName.h"
#include "Runtime/Shaders/ShaderPropertySheet.h"

#include <algorithm>
#include <cstring>

namespace
{
// Inserts a name that is not a built-in into the shader's name set.
void NoteName(PropertyNamesSet* names, int32_t nameID, uint32_t bytes)
{
    if (names == nullptr || FastPropertyName::IsBuiltin(nameID) || nameID == FastPropertyName::kInvalid)
        return;
    if (names->Insert(nameID))
        names->valueSize += bytes;
}

template <class T>
void Put(uint8_t*& out, const T& value)
{
    std::memcpy(out, &value, sizeof(T));
    out += sizeof(T);
}
} // namespace

void GpuProgramParamTable::AppendValueParam(const GpuProgramValueParam& param, int constantBufferIndex)
{
    if (constantBufferIndex >= 0 && constantBufferIndex < static_cast<int>(m_ConstantBuffers.size()))
        m_ConstantBuffers[constantBufferIndex].params.push_back(param);
    else
        m_ValueParams.push_back(param);
}

void GpuProgramParamTable::AddVectorParam(int location, int dataType, int columns, const char* name,
                                          int constantBufferIndex, PropertyNamesSet* names)
{
    const bool inBuffer = constantBufferIndex >= 0 && constantBufferIndex < static_cast<int>(m_ConstantBuffers.size());
    int builtin = 0;
    if (FindBuiltinScaleParam(name, builtin))
    {
        BuiltinParamIndex& entry = m_BuiltinParams.entries[kBuiltinScaleParamIndex];
        entry.gpuIndex = location;
        entry.rows = 1;
        entry.columns = static_cast<int16_t>(columns);
        entry.constantBufferID = inBuffer ? m_ConstantBuffers[constantBufferIndex].nameID : -1;
        return;
    }
    const int32_t nameID = FastPropertyName::FromString(name);
    AppendValueParam({nameID, location, 1, dataType, 1, static_cast<uint8_t>(columns)}, constantBufferIndex);
    m_ValueSize += kVectorValueSize;
    m_State = State::Changed;
    NoteName(names, nameID, kVectorValueSize);
}

void GpuProgramParamTable::AddMatrixParam(int location, int dataType, const char* name, int rows, int columns,
                                          int constantBufferIndex, PropertyNamesSet* names, int matrixStride)
{
    const bool inBuffer = constantBufferIndex >= 0 && constantBufferIndex < static_cast<int>(m_ConstantBuffers.size());
    int builtin = 0;
    if (FindBuiltinObjectMatrixParam(name, builtin))
    {
        BuiltinParamIndex& entry = m_BuiltinParams.entries[builtin];
        entry.gpuIndex = location;
        entry.rows = static_cast<int16_t>(rows);
        entry.columns = static_cast<int16_t>(columns);
        entry.constantBufferID = inBuffer ? m_ConstantBuffers[constantBufferIndex].nameID : -1;
        entry.matrixStride = inBuffer ? matrixStride : 0;
        return;
    }
    const int32_t nameID = FastPropertyName::FromString(name);
    AppendValueParam({nameID, location, 1, dataType, static_cast<uint8_t>(rows), static_cast<uint8_t>(columns)},
                     constantBufferIndex);
    m_ValueSize += kMatrixValueSize;
    m_State = State::Changed;
    NoteName(names, nameID, kMatrixValueSize);
}

void GpuProgramParamTable::AddTextureParam(const char* name, int unit, int samplerUnit, TextureDimension dimension,
                                           PropertyNamesSet* names)
{
    const int32_t nameID = FastPropertyName::FromString(name);
    m_TextureParams.push_back({nameID, unit, samplerUnit, static_cast<int32_t>(dimension)});
    m_ValueSize += kTextureValueSize;
    m_State = State::Changed;
    NoteName(names, nameID, kTextureValueSize);
}

void GpuProgramParamTable::AddBufferParam(int index, const char* name, PropertyNamesSet* names)
{
    const int32_t nameID = FastPropertyName::FromString(name);
    m_BufferParams.push_back({nameID, index});
    m_ValueSize += kBufferValueSize;
    m_State = State::Changed;
    NoteName(names, nameID, kBufferValueSize);
}

int GpuProgramParamTable::AddConstantBuffer(const char* name, int size, int bindPoint)
{
    ConstantBuffer buffer{FastPropertyName::FromString(name), DynamicArray<GpuProgramValueParam>(kMemDynamicArray),
                          (std::max(size, 0) + 15) & ~15, bindPoint};
    m_ConstantBuffers.push_back(buffer);
    m_State = State::Changed;
    return static_cast<int>(m_ConstantBuffers.size()) - 1;
}

void GpuProgramParamTable::ClearConstantBuffers()
{
    if (m_ConstantBuffers.empty())
        return;
    for (const ConstantBuffer& buffer : m_ConstantBuffers)
    {
        for (const GpuProgramValueParam& param : buffer.params)
            m_ValueSize -= param.rows == 1 && param.arraySize < 2 ? kVectorValueSize : kMatrixValueSize;
    }
    m_ConstantBuffers.clear();
    m_State = State::Changed;
}

void GpuProgramParamTable::Finalize()
{
    if (m_State != State::Changed)
        return;
    m_State = State::Finalized;
    m_NameLookup.ResizeWithValue(0, LookupEntry{});
    auto byName = [](const GpuProgramValueParam& a, const GpuProgramValueParam& b) { return a.nameID < b.nameID; };
    std::sort(m_ValueParams.begin(), m_ValueParams.end(), byName);
    for (size_t i = 0; i < m_ValueParams.size(); ++i)
        m_NameLookup.push_back({m_ValueParams[i].nameID, kTableItself, static_cast<uint16_t>(i)});
    for (size_t b = 0; b < m_ConstantBuffers.size(); ++b)
    {
        DynamicArray<GpuProgramValueParam>& params = m_ConstantBuffers[b].params;
        std::sort(params.begin(), params.end(), byName);
        for (size_t i = 0; i < params.size(); ++i)
            m_NameLookup.push_back({params[i].nameID, static_cast<uint16_t>(b), static_cast<uint16_t>(i)});
    }
    std::sort(m_NameLookup.begin(), m_NameLookup.end(),
              [](const LookupEntry& a, const LookupEntry& b) { return a.nameID < b.nameID; });
}

const GpuProgramValueParam* GpuProgramParamTable::FindValueParam(int32_t nameID, int* outConstantBufferIndex) const
{
    for (const LookupEntry& entry : m_NameLookup)
    {
        if (entry.nameID != nameID)
            continue;
        if (entry.constantBufferIndex == kTableItself)
        {
            if (outConstantBufferIndex)
                *outConstantBufferIndex = -1;
            return &m_ValueParams[entry.paramIndex];
        }
        if (outConstantBufferIndex)
            *outConstantBufferIndex = entry.constantBufferIndex;
        return &m_ConstantBuffers[entry.constantBufferIndex].params[entry.paramIndex];
    }
    return nullptr;
}

const GpuProgramParamTable::TextureParam* GpuProgramParamTable::FindTextureParam(int32_t nameID,
                                                                                 TextureDimension dimension) const
{
    for (const TextureParam& param : m_TextureParams)
    {
        if (param.nameID == nameID && param.dimension == static_cast<int32_t>(dimension))
            return &param;
    }
    return nullptr;
}

uint8_t* GpuProgramParamTable::WriteValueParam(const GpuProgramValueParam& param, const ShaderPropertySheet* properties,
                                               const BuiltinShaderParamValues* builtins, uint8_t* out) const
{
    const int32_t id = param.nameID;
    if (param.rows == 1 && param.arraySize < 2)
    {
        float vector[4] = {0, 0, 0, 0};
        if (FastPropertyName::IsBuiltinVector(id) && builtins != nullptr &&
            FastPropertyName::BuiltinIndex(id) < kBuiltinVectorParamCount)
            std::memcpy(vector, builtins->vectors[FastPropertyName::BuiltinIndex(id)], sizeof(vector));
        else if (param.columns == 1)
            vector[0] = FindFloatPropertyValue(properties, id, nullptr);
        else
            FindVectorPropertyValue(properties, id, vector, nullptr);
        if (param.columns == 1)
        {
            Put(out, vector[0]);
            Put(out, uint32_t(0));
            Put(out, uint32_t(0));
            Put(out, uint32_t(0));
        }
        else
        {
            std::memcpy(out, vector, sizeof(vector));
            out += sizeof(vector);
        }
        return out;
    }

    // The table reserved room for 16 floats per value; never ask for more.
    constexpr int kMaxFloats = (kMatrixValueSize - 4) / 4;
    const float* values = nullptr;
    int count = 0;
    if (FastPropertyName::IsBuiltinMatrix(id) && builtins != nullptr &&
        FastPropertyName::BuiltinIndex(id) < kBuiltinMatrixParamCount)
    {
        values = builtins->matrices[FastPropertyName::BuiltinIndex(id)];
        count = 16;
    }
    else
    {
        values = FindFloatArrayPropertyValue(properties, id, kMaxFloats, &count, nullptr);
    }
    count = std::min(count, kMaxFloats);
    Put(out, int32_t(count));
    if (count > 0)
    {
        std::memcpy(out, values, count * sizeof(float));
        out += count * sizeof(float);
    }
    return out;
}

uint8_t* GpuProgramParamTable::WriteValues(const ShaderPropertySheet* properties, uint8_t* destination,
                                           const BuiltinShaderParamValues* builtins)
{
    FinalizeIfChanged();
    if (builtins == nullptr)
    {
        if (GfxDevice* device = GetCurrentGfxDevice())
            builtins = &device->GetBuiltinParamValues();
    }
    uint8_t* out = destination;
    for (const GpuProgramValueParam& param : m_ValueParams)
        out = WriteValueParam(param, properties, builtins, out);
    for (const ConstantBuffer& buffer : m_ConstantBuffers)
    {
        for (const GpuProgramValueParam& param : buffer.params)
            out = WriteValueParam(param, properties, builtins, out);
    }
    for (const TextureParam& param : m_TextureParams)
    {
        const TextureDimension dimension = static_cast<TextureDimension>(param.dimension);
        TextureBinding binding;
        BuildTextureBindingFromProperty(*FindTexturePropertyValue(properties, param.nameID, dimension), dimension,
                                        binding);
        std::memcpy(out, &binding, sizeof(binding));
        out += sizeof(binding);
    }
    for (const BufferParam& param : m_BufferParams)
        Put(out, *FindBufferPropertyValue(properties, param.nameID, nullptr));
    return out;
}
