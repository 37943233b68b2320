#pragma once

#include "Runtime/Gfx/GfxDeviceTypes.h"
#include "Runtime/Shaders/ShaderErrors.h"

#include <cstdint>
#include <string>
#include <vector>

class GpuProgramParamTable;
class ShaderChannelMap;

// Kinds of device programs.
enum class GpuProgramKind : int32_t
{
    Unknown = -1,
    GLES = 6,
    Metal = 7,
};

// A program of one shader stage made for the current device.
class GpuProgram
{
public:
    GpuProgram() = default;
    virtual ~GpuProgram() = default;
    GpuProgram(const GpuProgram&) = delete;
    GpuProgram& operator=(const GpuProgram&) = delete;

    // Called when the program is bound with the values the parameter table wrote.
    virtual void ApplyGpuProgram(const GpuProgramParamTable& params, const uint8_t* values) = 0;
    virtual bool IsSupported() const { return !m_NotSupported; }

    GpuProgramKind GetKind() const { return m_Kind; }

protected:
    GpuProgramKind m_Kind = GpuProgramKind::Unknown;
    // Set while the program is made; the subclass clears it once the program can run.
    bool m_NotSupported = true;
    bool m_Flag = false;
    int32_t m_Value = 0;
};

// Base of the OpenGL ES programs: keeps the program text.
class GpuProgramGL : public GpuProgram
{
public:
    const std::string& GetSourceText() const { return m_SourceText; }

protected:
    std::string m_SourceText;
    uint64_t m_Reserved[2] = {0, 0};
};

// The property names the programs of one shader read, with the bytes their values need.
struct PropertyNamesSet
{
    std::vector<int32_t> names; // sorted
    uint32_t valueSize = 0;

    // True when the ID was new.
    bool Insert(int32_t nameID);
};

// What program creation gets and gives back; the outputs the program did not take are
// deleted with it.
class GpuProgramParameters
{
public:
    GpuProgramParameters() = default;
    ~GpuProgramParameters();
    GpuProgramParameters(const GpuProgramParameters&) = delete;
    GpuProgramParameters& operator=(const GpuProgramParameters&) = delete;

    GpuProgramParamTable& MakeParamTable();
    ShaderChannelMap& MakeChannelMap();
    ShaderErrors& MakeErrors();

    PropertyNamesSet* propertyNames = nullptr; // input, may be null
    GpuProgramParamTable* paramTable = nullptr;
    ShaderErrors* errors = nullptr;
    ShaderChannelMap* channelMap = nullptr;
};

// Makers of the device programs, installed by the device code of each API.
using GpuProgramFactory = GpuProgram* (*)(const char* text, GpuProgramParameters& parameters);
void SetGlslGpuProgramFactory(GpuProgramFactory factory);
GpuProgramFactory GetGlslGpuProgramFactory();
void SetMetalGpuProgramFactory(GpuProgramFactory factory);
GpuProgramFactory GetMetalGpuProgramFactory();

// Whether a program text can run on a device of the type (current device when omitted).
bool IsGpuProgramSupported(const char* text, GfxDeviceRenderer deviceType);
bool IsGpuProgramSupported(const char* text);

// A program of the device type's kind made from the text, or null (logged or recorded in
// the parameters' errors).
GpuProgram* CreateGpuProgramFromText(const char* text, GpuProgramParameters& parameters, GfxDeviceRenderer deviceType);
GpuProgram* CreateGpuProgramFromText(const char* text, GpuProgramParameters& parameters);
