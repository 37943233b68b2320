#include "Runtime/Objects/ScriptingRuntimeFunctions.h"

#include "Runtime/Foundation/Log/LogSink.h"

namespace
{
ScriptingRuntimeFunctions g_Functions = {};
bool g_Installed = false;
} // namespace

void SetScriptingRuntimeFunctions(const ScriptingRuntimeFunctions* functions)
{
    g_Functions = functions != nullptr ? *functions : ScriptingRuntimeFunctions{};
    g_Installed = functions != nullptr;
}

bool HasScriptingRuntime()
{
    return g_Installed;
}

int32_t ScriptingObjectGetInstanceID(ScriptingObjectPtr wrapper)
{
    if (wrapper == nullptr || g_Functions.objectGetInstanceID == nullptr)
        return 0;
    return g_Functions.objectGetInstanceID(wrapper);
}

void* ScriptingObjectGetCachedPtr(ScriptingObjectPtr wrapper)
{
    if (wrapper == nullptr || g_Functions.objectGetCachedPtr == nullptr)
        return nullptr;
    return g_Functions.objectGetCachedPtr(wrapper);
}

void ScriptingObjectSetCachedPtr(ScriptingObjectPtr wrapper, void* native)
{
    if (wrapper != nullptr && g_Functions.objectSetCachedPtr != nullptr)
        g_Functions.objectSetCachedPtr(wrapper, native);
}

uint32_t ScriptingGCHandleNew(ScriptingObjectPtr object, int32_t kind)
{
    if (g_Functions.gcHandleNew == nullptr)
        return 0;
    return g_Functions.gcHandleNew(object, kind);
}

void ScriptingGCHandleFree(uint32_t handle)
{
    if (handle != 0 && g_Functions.gcHandleFree != nullptr)
        g_Functions.gcHandleFree(handle);
}

void RaiseNullReferenceForMissingObject(ScriptingObjectPtr wrapper)
{
    if (g_Functions.raiseNullReferenceForMissingObject != nullptr)
        g_Functions.raiseNullReferenceForMissingObject(wrapper);
}

std::string ScriptingStringObjectToUTF8(ScriptingObjectPtr string)
{
    if (string == nullptr || g_Functions.stringToUTF8 == nullptr)
        return std::string();
    return g_Functions.stringToUTF8(string);
}

void RaiseKestoExceptionMessage(const char* message)
{
    if (g_Functions.raiseKestoException != nullptr)
    {
        g_Functions.raiseKestoException(message);
        return;
    }
    ReportLogMessage(message, 0, "", __LINE__, kLogModeError, 0);
}
