#include "Runtime/Gfx/Metal/GpuProgramMetal.h"

#include "Kits/Metal/MetalDevice.h"
#include "Kits/Metal/MetalPipeline.h"
#include "Runtime/Foundation/Log/Console.h"
#include "Runtime/Foundation/Math/FloatToHalf.h"
#include "Runtime/Gfx/BuiltinShaderParamValues.h"
#include "Runtime/Gfx/GfxDevice.h"
#include "Runtime/Gfx/GpuProgramParamTable.h"
#include "Runtime/Gfx/Metal/FogPatchMetal.h"
#include "Runtime/Gfx/Metal/GfxDeviceMetal.h"
#include "Runtime/Gfx/Metal/MetalProgramParameters.h"
#include "Runtime/Shaders/CurrentShaderName.h"
#include "Runtime/Shaders/FastPropertyName.h"

#include <cstring>
#include <limits>

namespace
{
constexpr const char* kEntryPoint = "xlatMtlMain";
// The tag ("metal_vs" or "metal_fs") and the one separator character after it.
constexpr size_t kSourceStart = 9;
constexpr int kMatrixElements = 16;

std::string SourceAfterTag(const std::string& text)
{
    return text.size() > kSourceStart ? text.substr(kSourceStart) : std::string();
}

// Toward zero; values an int cannot hold saturate and NaN becomes 0, since converting them
// would be undefined.
int32_t TruncateToInt32(float value)
{
    if (value != value)
        return 0;
    if (value >= 2147483648.0f)
        return std::numeric_limits<int32_t>::max();
    if (value <= -2147483648.0f)
        return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(value);
}

int ElementBytes(int dataType)
{
    switch (dataType)
    {
    case 0:
        return 4;
    case 2:
        return 1;
    case 3:
    case 4:
        return 2;
    default:
        return 4;
    }
}

bool IsVectorForm(const GpuProgramValueParam& param)
{
    // The same test GpuProgramParamTable::WriteValues makes, so the reader keeps its place.
    return param.rows == 1 && param.arraySize < 2;
}

int ElementCount(const GpuProgramValueParam& param)
{
    if (param.rows != 1)
        return kMatrixElements;
    return param.columns < 4 ? param.columns : 4;
}

// Reads a parameter's values out of the table's value buffer and moves past them. Elements the
// buffer does not hold read as 0; false when the buffer ends early.
bool ReadValues(const GpuProgramValueParam& param, const uint8_t*& cursor, const uint8_t* end,
                float (&elements)[kMatrixElements])
{
    if (IsVectorForm(param))
    {
        // A vector parameter never stores more than these four.
        if (end - cursor < 16)
            return false;
        std::memcpy(elements, cursor, 16);
        cursor += 16;
        return true;
    }
    if (end - cursor < 4)
        return false;
    int32_t count = 0;
    std::memcpy(&count, cursor, 4);
    cursor += 4;
    if (count < 0 || count > (end - cursor) / 4)
        return false;
    const int kept = count < kMatrixElements ? count : kMatrixElements;
    std::memcpy(elements, cursor, static_cast<size_t>(kept) * 4);
    std::memset(elements + kept, 0, static_cast<size_t>(kMatrixElements - kept) * 4);
    cursor += static_cast<size_t>(count) * 4;
    return true;
}

void BuiltinValues(const GpuProgramValueParam& param, const BuiltinShaderParamValues& builtins,
                   float (&elements)[kMatrixElements])
{
    std::memset(elements, 0, sizeof(elements));
    const int index = FastPropertyName::BuiltinIndex(param.nameID);
    if (param.rows == 1)
    {
        if (index < kBuiltinVectorParamCount)
            std::memcpy(elements, builtins.vectors[index], sizeof(builtins.vectors[index]));
    }
    else if (index < kBuiltinMatrixParamCount)
        std::memcpy(elements, builtins.matrices[index], sizeof(builtins.matrices[index]));
}

// Stores one parameter inside the stage's slice; a parameter the slice cannot hold is left out.
void StoreParam(const GpuProgramValueParam& param, const float (&elements)[kMatrixElements], uint8_t* destination,
                int32_t sliceSize)
{
    const int count = ElementCount(param);
    const int64_t bytes = static_cast<int64_t>(ElementBytes(param.dataType)) * count;
    if (destination == nullptr || param.location < 0 || param.location + bytes > sliceSize)
        return;
    WriteMetalParamValue(destination + param.location, param.dataType, elements, count);
}

int32_t FirstBufferSize(const GpuProgramParamTable& params)
{
    return params.GetConstantBuffers().empty() ? 0 : params.GetConstantBuffers().front().size;
}
} // namespace

int WriteMetalParamValue(uint8_t* destination, int dataType, const float* elements, int count)
{
    if (count > kMatrixElements)
        count = kMatrixElements;
    if (dataType == 0)
    {
        // Four-float vectors are the common case: a fixed-size copy the compiler inlines.
        if (count == 4)
            std::memcpy(destination, elements, 16);
        else
            std::memcpy(destination, elements, static_cast<size_t>(count) * 4);
        return count * 4;
    }
    uint8_t converted[kMatrixElements * 4];
    int bytes = 0;
    switch (dataType)
    {
    case 2:
        bytes = count;
        for (int i = 0; i < count; ++i)
            converted[i] = elements[i] != 0.0f ? 1 : 0;
        break;
    case 3:
    {
        uint16_t halves[kMatrixElements];
        FloatToHalfArray(elements, halves, count);
        bytes = count * 2;
        std::memcpy(converted, halves, static_cast<size_t>(bytes));
        break;
    }
    case 4:
        bytes = count * 2;
        for (int i = 0; i < count; ++i)
        {
            const uint16_t low = static_cast<uint16_t>(static_cast<uint32_t>(TruncateToInt32(elements[i])) & 0xFFFF);
            std::memcpy(converted + i * 2, &low, 2);
        }
        break;
    default:
        bytes = count * 4;
        for (int i = 0; i < count; ++i)
        {
            const int32_t value = TruncateToInt32(elements[i]);
            std::memcpy(converted + i * 4, &value, 4);
        }
        break;
    }
    // Runs of 4 and 8 bytes are one store; the compiler turns these copies into one.
    if (bytes == 4)
        std::memcpy(destination, converted, 4);
    else if (bytes == 8)
        std::memcpy(destination, converted, 8);
    else
        std::memcpy(destination, converted, static_cast<size_t>(bytes));
    return bytes;
}

MTLLibrary* CompileMetalLibrary(MTLDevice& device, const std::string& source)
{
    MTLCompileError* error = nullptr;
    MTLLibrary* library = device.newLibraryWithSource(source, &error);
    if (error != nullptr)
    {
        const std::optional<std::string>& description = error->localizedDescription();
        const std::optional<std::string>& reason = error->localizedFailureReason();
        ConsolePrintf("%s\n%s\n\n", description ? description->c_str() : "<unknown>", reason ? reason->c_str() : "");
        ConsolePrintLongText(source.c_str(), -1);
        MetalRelease(error);
    }
    return library;
}

GpuProgramMetal::GpuProgramMetal(MTLDevice* device, int stage) : m_Device(device), m_Stage(stage)
{
    MetalRetain(m_Device);
    m_Kind = GpuProgramKind::Metal;
}

GpuProgramMetal::~GpuProgramMetal()
{
    for (MTLFunction*& function : m_Functions)
        MetalRelease(function);
    MetalRelease(m_Device);
}

GpuProgramMetal* GpuProgramMetal::CreateFromSource(MTLDevice* device, const std::string& text)
{
    GpuProgramMetal* program = new GpuProgramMetal(device, kFragmentStage);
    program->Init(text);
    return program;
}

bool GpuProgramMetal::Init(const std::string& text)
{
    m_Source = text;
    m_Stage = text.compare(0, 8, "metal_vs") == 0 ? kVertexStage : kFragmentStage;
    m_NotSupported = !CompileFunction(SourceAfterTag(text), kEntryPoint, 0);
    return !m_NotSupported;
}

GpuProgramMetal* GpuProgramMetal::CreateFromSourceWithEntry(MTLDevice* device, int stage, const std::string& source,
                                                            const char* entry)
{
    GpuProgramMetal* program = new GpuProgramMetal(device, stage == kVertexStage ? kVertexStage : kFragmentStage);
    if (!program->CompileFunction(source, entry, 0))
    {
        delete program;
        return nullptr;
    }
    program->m_NotSupported = false;
    return program;
}

GpuProgramMetal* GpuProgramMetal::CreateFromLibrary(MTLDevice* device, int stage, MTLLibrary* library,
                                                    const char* entry)
{
    if (library == nullptr)
        return nullptr;
    GpuProgramMetal* program = new GpuProgramMetal(device, stage == kVertexStage ? kVertexStage : kFragmentStage);
    if (!program->LoadFunction(library, entry, 0))
    {
        delete program;
        return nullptr;
    }
    program->m_NotSupported = false;
    return program;
}

bool GpuProgramMetal::CompileFunction(const std::string& source, const char* entry, int slot)
{
    if (m_Device == nullptr)
        return false;
    MTLLibrary* library = CompileMetalLibrary(*m_Device, source);
    if (library == nullptr)
        return false;
    const bool loaded = LoadFunction(library, entry, slot);
    MetalRelease(library);
    return loaded;
}

bool GpuProgramMetal::LoadFunction(MTLLibrary* library, const char* entry, int slot)
{
    MTLFunction* function = library->newFunctionWithName(entry != nullptr ? entry : "");
    MetalRelease(m_Functions[slot]);
    m_Functions[slot] = function;
    if (function == nullptr)
        ConsolePrintf("Metal: Failed to get shader entry point '%s'\n", entry != nullptr ? entry : "");
    return function != nullptr;
}

MTLFunction* GpuProgramMetal::GetFunctionForFog(int fogMode)
{
    // A program that does not build draws in no mode, even where a patched text would compile.
    if (m_Functions[0] == nullptr)
        return nullptr;
    if (fogMode < 1 || fogMode >= kFogModeCount)
        return m_Functions[0];
    if (m_Functions[fogMode] != nullptr)
        return m_Functions[fogMode];
    if ((m_FailedFogModes & (1u << fogMode)) == 0)
        return CreateFogVariant(fogMode);
    return m_Functions[0];
}

MTLFunction* GpuProgramMetal::CreateFogVariant(int fogMode)
{
    if (fogMode < 1 || fogMode >= kFogModeCount)
        return m_Functions[0];
    std::string patched = m_Source;
    const bool patchedAll = !patched.empty() && (m_Stage == kVertexStage ? PatchVertexShaderFog(patched, fogMode)
                                                                         : PatchFragmentShaderFog(patched));
    if (patchedAll && CompileFunction(SourceAfterTag(patched), kEntryPoint, fogMode))
        return m_Functions[fogMode];
    m_FailedFogModes |= 1u << fogMode;
    return m_Functions[0];
}

void GpuProgramMetal::ApplyGpuProgram(const GpuProgramParamTable& params, const uint8_t* values)
{
    GfxDevice* device = GetCurrentGfxDevice();
    if (device != nullptr && device->GetRenderer() == GfxDeviceRenderer::Metal)
        ApplyParameters(static_cast<GfxDeviceMetal&>(*device), params, values);
}

void GpuProgramMetal::ApplyParameters(GfxDeviceMetal& device, const GpuProgramParamTable& params,
                                      const uint8_t* values)
{
    if (values == nullptr)
        return;
    const uint8_t* cursor = values;
    const uint8_t* end = values + params.GetValueSize();
    uint8_t* destination = device.GetConstantBuffer().StageData(m_Stage);
    const int32_t sliceSize = FirstBufferSize(params);
    float elements[kMatrixElements];
    // The values lie in the order the table wrote them: loose parameters, each constant buffer,
    // then the textures. Only the first constant buffer reaches the shader.
    for (const GpuProgramValueParam& param : params.GetValueParams())
        if (!ReadValues(param, cursor, end, elements))
            return;
    const std::vector<GpuProgramParamTable::ConstantBuffer>& buffers = params.GetConstantBuffers();
    for (size_t b = 0; b < buffers.size(); ++b)
    {
        for (const GpuProgramValueParam& param : buffers[b].params)
        {
            if (!ReadValues(param, cursor, end, elements))
                return;
            if (b == 0)
                StoreParam(param, elements, destination, sliceSize);
        }
    }
    for (const GpuProgramParamTable::TextureParam& param : params.GetTextureParams())
    {
        if (end - cursor < static_cast<ptrdiff_t>(sizeof(TextureBinding)))
            return;
        TextureBinding binding;
        std::memcpy(&binding, cursor, sizeof(binding));
        cursor += sizeof(binding);
        const bool fragment = m_Stage == kFragmentStage;
        device.SetTexture(m_Stage, param.unit, param.samplerUnit, binding.textureID, binding.Dimension(),
                          fragment ? binding.mipBias : 0.0f);
        if (fragment && param.unit >= 0 && param.unit <= 7)
            device.SetTextureTransform(param.unit, binding.Dimension(), binding.TexGenMode(), binding.IdentityMatrix(),
                                       binding.matrix);
    }
}

void GpuProgramMetal::WriteFixedFunctionParams(GfxDeviceMetal& device, const GpuProgramParamTable& params,
                                               const BuiltinShaderParamValues& builtins)
{
    if (params.GetConstantBuffers().empty())
        return;
    uint8_t* destination = device.GetConstantBuffer().StageData(m_Stage);
    const int32_t sliceSize = FirstBufferSize(params);
    float elements[kMatrixElements];
    for (const GpuProgramValueParam& param : params.GetConstantBuffers().front().params)
    {
        // The generated structs hold float4 vectors: copied straight from the built-in values.
        const int index = FastPropertyName::BuiltinIndex(param.nameID);
        if (param.rows == 1 && param.columns == 4 && param.dataType == 0 && index < kBuiltinVectorParamCount &&
            destination != nullptr && param.location >= 0 && param.location <= sliceSize - 16)
        {
            std::memcpy(destination + param.location, builtins.vectors[index], 16);
            continue;
        }
        BuiltinValues(param, builtins, elements);
        StoreParam(param, elements, destination, sliceSize);
    }
}

GpuProgram* CreateGpuProgramMetalFromText(const char* text, GpuProgramParameters& parameters)
{
    GfxDevice* device = GetCurrentGfxDevice();
    if (text == nullptr || device == nullptr || device->GetRenderer() != GfxDeviceRenderer::Metal)
        return nullptr;
    const bool vertex = std::strncmp(text, "metal_vs", 8) == 0;
    std::string problem;
    if (!ReadMetalProgramParameters(text, vertex, parameters.MakeParamTable(),
                                    vertex ? &parameters.MakeChannelMap() : nullptr, parameters.propertyNames, problem))
    {
        // Refused as the OpenGL ES programs are when their program does not build.
        ConsolePrintf("Metal: %s\n", problem.c_str());
        ConsolePrintf("Warning: Creation of shader '%s' failed.\n", GetCurrentShaderName().c_str());
        return nullptr;
    }
    return GpuProgramMetal::CreateFromSource(static_cast<MTLDevice*>(device->GetNativeGfxDevice()), text);
}
