#include "Runtime/Gfx/GpuProgram.h"

#include "Runtime/Foundation/Log/Console.h"
#include "Runtime/Foundation/Log/FormatString.h"
#include "Runtime/Gfx/GfxDevice.h"
#include "Runtime/Gfx/GpuProgramParamTable.h"
#include "Runtime/Gfx/ShaderChannelMap.h"

#include <algorithm>
#include <cstring>

namespace
{
GpuProgramFactory g_GlslFactory = nullptr;
GpuProgramFactory g_MetalFactory = nullptr;

constexpr const char* kDesktopPrefixes[] = {"!!ARBvp1.0", "3.0-!!ARBvp1.0", "!!ARBfp1.0", "3.0-!!ARBfp1.0", "!!GLSL"};
constexpr const char* kOtherPlatformPrefixes[] = {
    "vs_1_1", "vs_2_0", "vs_3_0", "ps_2_0", "ps_3_0", "vs_4_0_level_9", "ps_4_0_level_9", "vs_dx11", "vs_4_0",
    "vs_5_0", "ps_dx11", "ps_4_0", "ps_5_0", "gs_4_0", "gs_5_0", "hs_5_0", "ds_5_0", "vs_360", "ps_360",
    "sce_vp_rsx", "sce_fp_rsx", "agal_vs", "agal_ps", "sce_vp_psp2", "sce_fp_psp2", "sce_vs", "sce_ps", "sce_hs",
    "sce_ds", "sce_gs"};

bool StartsWith(const char* text, const char* prefix)
{
    return std::strncmp(text, prefix, std::strlen(prefix)) == 0;
}

template <size_t N>
bool StartsWithAny(const char* text, const char* const (&prefixes)[N])
{
    for (const char* prefix : prefixes)
    {
        if (StartsWith(text, prefix))
            return true;
    }
    return false;
}

bool IsGLES20Class(GfxDeviceRenderer type)
{
    return type == GfxDeviceRenderer::OpenGLES20 || type == GfxDeviceRenderer::OpenGLES20Desktop;
}

bool IsMetalText(const char* text)
{
    return StartsWith(text, "metal_vs") || StartsWith(text, "metal_fs");
}

void ReportATIfs()
{
    ConsolePrintf("@TODO: found ATIfs1.0 shader; those are not supported anymore\n");
}

GfxDeviceRenderer CurrentType(GfxDevice* device)
{
    return device ? device->GetRenderer() : GfxDeviceRenderer::Unsupported;
}
} // namespace

bool PropertyNamesSet::Insert(int32_t nameID)
{
    auto position = std::lower_bound(names.begin(), names.end(), nameID);
    if (position != names.end() && *position == nameID)
        return false;
    names.insert(position, nameID);
    return true;
}

GpuProgramParameters::~GpuProgramParameters()
{
    delete paramTable;
    delete errors;
    delete channelMap;
}

GpuProgramParamTable& GpuProgramParameters::MakeParamTable()
{
    if (paramTable == nullptr)
        paramTable = new GpuProgramParamTable();
    return *paramTable;
}

ShaderChannelMap& GpuProgramParameters::MakeChannelMap()
{
    if (channelMap == nullptr)
        channelMap = new ShaderChannelMap();
    return *channelMap;
}

ShaderErrors& GpuProgramParameters::MakeErrors()
{
    if (errors == nullptr)
        errors = new ShaderErrors();
    return *errors;
}

void SetGlslGpuProgramFactory(GpuProgramFactory factory) { g_GlslFactory = factory; }
void SetMetalGpuProgramFactory(GpuProgramFactory factory) { g_MetalFactory = factory; }
GpuProgramFactory GetMetalGpuProgramFactory() { return g_MetalFactory; }
GpuProgramFactory GetGlslGpuProgramFactory() { return g_GlslFactory; }

bool IsGpuProgramSupported(const char* text, GfxDeviceRenderer type)
{
    if (type == GfxDeviceRenderer::Unsupported)
        return true;
    if (text == nullptr)
        return false;
    if (StartsWithAny(text, kDesktopPrefixes))
        return false;
    if (StartsWith(text, "!!GLES3"))
        return type == GfxDeviceRenderer::OpenGLES30;
    if (StartsWith(text, "!!GLES"))
        return IsGLES20Class(type);
    if (StartsWith(text, "!!ATIfs1.0"))
    {
        ReportATIfs();
        return false;
    }
    if (StartsWithAny(text, kOtherPlatformPrefixes))
        return false;
    if (IsMetalText(text))
        return type == GfxDeviceRenderer::Metal;
    return true;
}

bool IsGpuProgramSupported(const char* text)
{
    return IsGpuProgramSupported(text, CurrentType(GetCurrentGfxDevice()));
}

GpuProgram* CreateGpuProgramFromText(const char* text, GpuProgramParameters& parameters, GfxDeviceRenderer type)
{
    if (text == nullptr)
        text = "";
    if (StartsWithAny(text, kDesktopPrefixes))
        return nullptr;
    if (StartsWith(text, "!!GLES3"))
        return type == GfxDeviceRenderer::OpenGLES30 && g_GlslFactory ? g_GlslFactory(text + 7, parameters) : nullptr;
    if (StartsWith(text, "!!GLES"))
        return IsGLES20Class(type) && g_GlslFactory ? g_GlslFactory(text + 6, parameters) : nullptr;
    if (StartsWith(text, "!!ATIfs1.0"))
    {
        ReportATIfs();
        return nullptr;
    }
    if (StartsWithAny(text, kOtherPlatformPrefixes))
        return nullptr;
    if (IsMetalText(text))
        return type == GfxDeviceRenderer::Metal && g_MetalFactory ? g_MetalFactory(text, parameters) : nullptr;

    if (std::strcmp(text, "!!error") == 0)
        ConsolePrintf("Shader had programs with errors, disabling subshader\n");
    else if (text[0] == '\0')
        AddProgramError(parameters.MakeErrors(), "Empty program string", -1, false, 0);
    else
    {
        const std::string start(text, std::min<size_t>(std::strlen(text), 10));
        AddProgramError(parameters.MakeErrors(), FormatString("Unrecognized program string: %s ...", start.c_str()),
                        -1, false, 0);
    }
    return nullptr;
}

GpuProgram* CreateGpuProgramFromText(const char* text, GpuProgramParameters& parameters)
{
    return CreateGpuProgramFromText(text, parameters, CurrentType(GetUnderlyingGfxDevice()));
}
