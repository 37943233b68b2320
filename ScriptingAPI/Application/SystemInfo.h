#pragma once

#include "Kits/ClassLibrary/System/DateTime.h"
#include "Kits/Lintra/LintraCorlib.h"
#include "Kits/Lintra/LintraRegistration.h"

#include <cstdint>

// KestoEngine.SystemInfo, Profiler and SystemClock: facts about the device and the run.
namespace KestoEngine
{
struct SystemInfo : lintra::Object
{
    LINTRA_OBJECT(SystemInfo, lintra::Object)

    static int32_t get_systemMemorySize();
    static int32_t get_graphicsMemorySize();
    static int32_t get_graphicsShaderLevel();
    static lintra::String* get_graphicsDeviceVersion();
    static lintra::String* get_deviceUniqueIdentifier();
    static lintra::String* get_deviceModel();
};

struct Profiler : lintra::Object
{
    LINTRA_OBJECT(Profiler, lintra::Object)

    static bool get_supported();
    static uint32_t GetMonoUsedSize();
};

struct SystemClock : lintra::Object
{
    LINTRA_OBJECT(SystemClock, lintra::Object)

    static System::DateTime get_now() { return System::DateTime::get_Now(); }
};

void LinkSystemInfoClasses();
} // namespace KestoEngine
