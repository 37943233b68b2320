#pragma once

#include "Runtime/Gfx/GpuProgram.h"

#include <cstdint>
#include <string>

class GfxDeviceMetal;
class MTLDevice;
class MTLFunction;
class MTLLibrary;
struct BuiltinShaderParamValues;

// One vertex or fragment function of the Metal device, compiled at run time from Metal text.
// Pass programs arrive as "metal_vs" or "metal_fs", one separator character, then the translated
// source with the entry "xlatMtlMain"; the source is kept so that the fogged variants (one per
// fog mode) can be patched and compiled the first time a pipeline asks for them.
class GpuProgramMetal final : public GpuProgram
{
public:
    static constexpr int kFogModeCount = 4;
    static constexpr int kVertexStage = 1;
    static constexpr int kFragmentStage = 2;

    // Always a program; one whose function could not be built answers not supported.
    static GpuProgramMetal* CreateFromSource(MTLDevice* device, const std::string& text);
    // Null when the function cannot be built (fixed-function programs).
    static GpuProgramMetal* CreateFromSourceWithEntry(MTLDevice* device, int stage, const std::string& source,
                                                      const char* entry);
    static GpuProgramMetal* CreateFromLibrary(MTLDevice* device, int stage, MTLLibrary* library, const char* entry);
    ~GpuProgramMetal() override;

    // Writes the program's values into the current device's constant block and binds its
    // textures (the values as GpuProgramParamTable::WriteValues wrote them).
    void ApplyGpuProgram(const GpuProgramParamTable& params, const uint8_t* values) override;
    void ApplyParameters(GfxDeviceMetal& device, const GpuProgramParamTable& params, const uint8_t* values);
    // Every value from the device's built-in values; no textures.
    void WriteFixedFunctionParams(GfxDeviceMetal& device, const GpuProgramParamTable& params,
                                  const BuiltinShaderParamValues& builtins);

    // The function a pipeline uses for the fog mode: the unfogged one for mode 0, a fogged
    // variant made on first use otherwise, or the unfogged one when the variant cannot be made.
    MTLFunction* GetFunctionForFog(int fogMode);
    MTLFunction* CreateFogVariant(int fogMode);

    int GetStage() const { return m_Stage; }
    MTLFunction* GetFunction(int fogMode) const { return m_Functions[fogMode]; }
    uint32_t GetFailedFogModes() const { return m_FailedFogModes; }
    const std::string& GetLabel() const { return m_Label; }
    const std::string& GetSource() const { return m_Source; }

private:
    GpuProgramMetal(MTLDevice* device, int stage);
    bool Init(const std::string& text);
    bool CompileFunction(const std::string& source, const char* entry, int slot);
    bool LoadFunction(MTLLibrary* library, const char* entry, int slot);

    MTLDevice* m_Device;
    std::string m_Label;
    MTLFunction* m_Functions[kFogModeCount] = {};
    int32_t m_Stage;
    std::string m_Source;
    uint32_t m_FailedFogModes = 0;
};

// The library the device compiles from the text, or null. A compile error is printed with its
// description and reason, then the whole source.
MTLLibrary* CompileMetalLibrary(MTLDevice& device, const std::string& source);

// Stores count elements converted to the data type (0 float, 2 bool, 3 half, 4 short, anything
// else int) at destination; the bytes written.
int WriteMetalParamValue(uint8_t* destination, int dataType, const float* elements, int count);

// The program factory of "metal_vs" and "metal_fs" texts, for the current Metal device.
GpuProgram* CreateGpuProgramMetalFromText(const char* text, GpuProgramParameters& parameters);
