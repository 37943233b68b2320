#pragma once

#include "Runtime/Foundation/Utilities/DynamicArray.h"
#include "Runtime/Gfx/TextureID.h"

#include <cstdint>
#include <vector>

class ShaderPropertySheet;
struct PropertyNamesSet;
struct BuiltinShaderParamValues;

// The data type of a value parameter: what its components are sent as.
enum ShaderParamType : int32_t
{
    kShaderParamFloat = 0,
    kShaderParamInt = 1,
    kShaderParamBool = 2,
};

// One uniform value a program reads.
struct GpuProgramValueParam
{
    int32_t nameID;
    int32_t location;
    int32_t arraySize;
    int32_t dataType;
    uint8_t rows;
    uint8_t columns;
};

// Where the device finds a per-object matrix or the scale parameter in a program.
struct BuiltinParamIndex
{
    int32_t gpuIndex = -1;
    int16_t rows = 0;
    int16_t columns = 0;
    int32_t constantBufferID = -1;
    // Bytes between the columns of a matrix inside a uniform block (0: not in a block).
    int32_t matrixStride = 0;
};
constexpr int kBuiltinParamIndexCount = 16; // 15 per-object matrices, then the scale
constexpr int kBuiltinScaleParamIndex = 15;

struct BuiltinParamIndices
{
    BuiltinParamIndex entries[kBuiltinParamIndexCount];
};

// The inputs of one program variant: uniform values, textures, buffers and constant buffers.
// At draw time it writes the current values of all of them into one packed block.
class GpuProgramParamTable
{
public:
    static constexpr uint16_t kTableItself = 0xFFFF;
    static constexpr int kVectorValueSize = 16;
    static constexpr int kMatrixValueSize = 68;
    static constexpr int kTextureValueSize = 88;
    static constexpr int kBufferValueSize = 8;

    struct LookupEntry
    {
        int32_t nameID;
        uint16_t constantBufferIndex;
        uint16_t paramIndex;
    };
    struct TextureParam
    {
        int32_t nameID;
        int32_t unit;
        int32_t samplerUnit;
        int32_t dimension;
    };
    struct BufferParam
    {
        int32_t nameID;
        int32_t index;
    };
    struct ConstantBuffer
    {
        int32_t nameID;
        DynamicArray<GpuProgramValueParam> params;
        int32_t size;
        int32_t bindPoint;
    };
    enum class State : int32_t
    {
        New = 0,
        Changed = 1,
        Finalized = 2,
    };

    GpuProgramParamTable() = default;

    void AddVectorParam(int location, int dataType, int columns, const char* name, int constantBufferIndex,
                        PropertyNamesSet* names);
    // A matrix inside a uniform block gives the bytes between its columns.
    void AddMatrixParam(int location, int dataType, const char* name, int rows, int columns, int constantBufferIndex,
                        PropertyNamesSet* names, int matrixStride = 0);
    void AddTextureParam(const char* name, int unit, int samplerUnit, TextureDimension dimension,
                         PropertyNamesSet* names);
    void AddBufferParam(int index, const char* name, PropertyNamesSet* names);
    // A constant buffer of the program; its size is rounded up to a multiple of 16.
    int AddConstantBuffer(const char* name, int size, int bindPoint = -1);
    // Drops every constant buffer with its parameters (a program about to list its own).
    void ClearConstantBuffers();

    void Finalize();
    void FinalizeIfChanged()
    {
        if (m_State == State::Changed)
            Finalize();
    }

    const GpuProgramValueParam* FindValueParam(int32_t nameID, int* outConstantBufferIndex) const;
    const TextureParam* FindTextureParam(int32_t nameID, TextureDimension dimension) const;

    // Writes every value at destination, which must hold GetValueSize bytes; returns the end
    // of the written data. Built-in values come from the given set, else the current device's.
    uint8_t* WriteValues(const ShaderPropertySheet* properties, uint8_t* destination,
                         const BuiltinShaderParamValues* builtins = nullptr);

    const DynamicArray<GpuProgramValueParam>& GetValueParams() const { return m_ValueParams; }
    const DynamicArray<TextureParam>& GetTextureParams() const { return m_TextureParams; }
    const DynamicArray<BufferParam>& GetBufferParams() const { return m_BufferParams; }
    const std::vector<ConstantBuffer>& GetConstantBuffers() const { return m_ConstantBuffers; }
    const BuiltinParamIndices& GetBuiltinParams() const { return m_BuiltinParams; }
    int GetValueSize() const { return m_ValueSize; }
    State GetState() const { return m_State; }

private:
    void AppendValueParam(const GpuProgramValueParam& param, int constantBufferIndex);
    uint8_t* WriteValueParam(const GpuProgramValueParam& param, const ShaderPropertySheet* properties,
                             const BuiltinShaderParamValues* builtins, uint8_t* out) const;

    DynamicArray<GpuProgramValueParam> m_ValueParams{kMemDynamicArray};
    DynamicArray<LookupEntry> m_NameLookup{kMemDynamicArray};
    DynamicArray<TextureParam> m_TextureParams{kMemDynamicArray};
    DynamicArray<BufferParam> m_BufferParams{kMemDynamicArray};
    std::vector<ConstantBuffer> m_ConstantBuffers;
    BuiltinParamIndices m_BuiltinParams;
    int32_t m_ValueSize = 0;
    State m_State = State::New;
};
