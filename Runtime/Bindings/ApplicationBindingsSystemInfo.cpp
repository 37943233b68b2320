// SystemInfo and Profiler, apart from the rest of Application: the graphics headers they read
// do not mix with the object model's.
#include "Runtime/Bindings/ApplicationBindings.h"

#include "Platform/iOS/iPhoneInfo.h"
#include "Runtime/Bindings/InternalCallRegistry.h"
#include "Runtime/Gfx/GfxDeviceCreation.h"
#include "Runtime/Gfx/GraphicsCaps.h"
#include "Runtime/Mono/ScriptingBackend.h"

#include <cstdint>

namespace
{
int32_t SystemInfo_get_systemMemorySize()
{
    return QueryPhysicalMemoryMB();
}

int32_t SystemInfo_get_graphicsMemorySize()
{
    if (const int32_t described = GetDescribedGraphicsMemoryMB(); described > 0)
        return described;
    return static_cast<int32_t>(GetGraphicsCaps().videoMemoryMB);
}

ScriptingString SystemInfo_get_graphicsDeviceVersion()
{
    return ScriptingStringNew(GetGraphicsCaps().versionString.c_str());
}

int32_t SystemInfo_get_graphicsShaderLevel()
{
    return GetGraphicsCaps().shaderCaps;
}

ScriptingString SystemInfo_get_deviceUniqueIdentifier()
{
    const char* identifier = GetDeviceUniqueIdentifier();
    return ScriptingStringNew(identifier != nullptr ? identifier : "");
}

ScriptingString SystemInfo_get_deviceModel()
{
    const char* model = GetDeviceModel();
    return ScriptingStringNew(model != nullptr ? model : "");
}

int32_t Profiler_get_supported()
{
    return 0;
}

uint32_t Profiler_GetMonoUsedSize()
{
    return 0;
}
} // namespace

void RegisterSystemInfoBindings()
{
    RegisterInternalCall("KestoEngine.SystemInfo::get_systemMemorySize", &SystemInfo_get_systemMemorySize);
    RegisterInternalCall("KestoEngine.SystemInfo::get_graphicsMemorySize", &SystemInfo_get_graphicsMemorySize);
    RegisterInternalCall("KestoEngine.SystemInfo::get_graphicsDeviceVersion", &SystemInfo_get_graphicsDeviceVersion);
    RegisterInternalCall("KestoEngine.SystemInfo::get_graphicsShaderLevel", &SystemInfo_get_graphicsShaderLevel);
    RegisterInternalCall("KestoEngine.SystemInfo::get_deviceUniqueIdentifier",
                         &SystemInfo_get_deviceUniqueIdentifier);
    RegisterInternalCall("KestoEngine.SystemInfo::get_deviceModel", &SystemInfo_get_deviceModel);
    RegisterInternalCall("KestoEngine.Profiler::get_supported", &Profiler_get_supported);
    RegisterInternalCall("KestoEngine.Profiler::GetMonoUsedSize", &Profiler_GetMonoUsedSize);
}
