#include "ScriptingAPI/Application/SystemInfo.h"

#include "ScriptingAPI/Core/InternalCallBinding.h"

namespace KestoEngine
{
// clang-format off
LINTRA_CLASS(SystemInfo, "KestoEngine.dll", "KestoEngine", "SystemInfo", lintra::Object, lintra::kClassPublic | lintra::kClassSealed)
    LINTRA_METHOD(get_systemMemorySize, lintra::kMethodPublic)
    LINTRA_METHOD(get_deviceModel, lintra::kMethodPublic)
LINTRA_END()
LINTRA_CLASS(Profiler, "KestoEngine.dll", "KestoEngine", "Profiler", lintra::Object, lintra::kClassPublic | lintra::kClassSealed)
    LINTRA_METHOD(get_supported, lintra::kMethodPublic)
LINTRA_END()
LINTRA_CLASS(SystemClock, "KestoEngine.dll", "KestoEngine", "SystemClock", lintra::Object, lintra::kClassPublic)
LINTRA_END()
// clang-format on

void LinkSystemInfoClasses()
{
}

int32_t SystemInfo::get_systemMemorySize()
{
    static int32_t (*s_Function)() = nullptr;
    return BindInternalCall(s_Function, "KestoEngine.SystemInfo::get_systemMemorySize()")();
}

int32_t SystemInfo::get_graphicsMemorySize()
{
    static int32_t (*s_Function)() = nullptr;
    return BindInternalCall(s_Function, "KestoEngine.SystemInfo::get_graphicsMemorySize()")();
}

int32_t SystemInfo::get_graphicsShaderLevel()
{
    static int32_t (*s_Function)() = nullptr;
    return BindInternalCall(s_Function, "KestoEngine.SystemInfo::get_graphicsShaderLevel()")();
}

lintra::String* SystemInfo::get_graphicsDeviceVersion()
{
    static lintra::String* (*s_Function)() = nullptr;
    return BindInternalCall(s_Function, "KestoEngine.SystemInfo::get_graphicsDeviceVersion()")();
}

lintra::String* SystemInfo::get_deviceUniqueIdentifier()
{
    static lintra::String* (*s_Function)() = nullptr;
    return BindInternalCall(s_Function, "KestoEngine.SystemInfo::get_deviceUniqueIdentifier()")();
}

lintra::String* SystemInfo::get_deviceModel()
{
    static lintra::String* (*s_Function)() = nullptr;
    return BindInternalCall(s_Function, "KestoEngine.SystemInfo::get_deviceModel()")();
}

bool Profiler::get_supported()
{
    static int32_t (*s_Function)() = nullptr;
    return BindInternalCall(s_Function, "KestoEngine.Profiler::get_supported()")() != 0;
}

uint32_t Profiler::GetMonoUsedSize()
{
    static uint32_t (*s_Function)() = nullptr;
    return BindInternalCall(s_Function, "KestoEngine.Profiler::GetMonoUsedSize()")();
}
} // namespace KestoEngine
