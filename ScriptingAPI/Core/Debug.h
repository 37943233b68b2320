#pragma once

#include "Kits/Lintra/LintraCorlib.h"
#include "Kits/Lintra/LintraRegistration.h"

#include <cstdint>

// KestoEngine.Debug: how scripts write to the engine log. Levels of Internal_Log: 0 log,
// 1 warning, anything else error.
namespace KestoEngine
{
struct Object;

enum class LogType : int32_t
{
    Error = 0,
    Assert = 1,
    Warning = 2,
    Log = 3,
    Exception = 4,
};

struct Debug : lintra::Object
{
    LINTRA_OBJECT(Debug, lintra::Object)
    // "Null" for a null message.
    static void Log(lintra::Object* message);
    static void Log(lintra::Object* message, Object* context);
    // A null message raises System.NullReferenceException.
    static void LogWarning(lintra::Object* message);
    static void LogWarning(lintra::Object* message, Object* context);
    // "Null" for a null message.
    static void LogError(lintra::Object* message);
    // A null message raises System.NullReferenceException.
    static void LogError(lintra::Object* message, Object* context);
    static void LogException(lintra::Exception* exception);
    static void LogException(lintra::Exception* exception, Object* context);
    static bool get_isDebugBuild();

    static void Internal_Log(int32_t level, lintra::String* msg, Object* obj);
    static void Internal_LogException(lintra::Exception* exception, Object* obj);
};

void LinkDebugClasses();
} // namespace KestoEngine
