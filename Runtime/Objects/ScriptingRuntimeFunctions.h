#pragma once

#include <cstdint>
#include <string>

// The seam through which the object model reaches the managed runtime. The script runtime
// bridge installs its functions at start; until then every query answers null or 0 and
// every command does nothing, which is what a process without managed code needs.

namespace lintra
{
struct Object;
}
// The same type as the script backend's ScriptingObject, so both sides can be used together.
using ScriptingObjectPtr = lintra::Object*;

// Garbage-collector handle kind that keeps its object alive until freed.
constexpr int32_t kScriptingGCHandleStrong = 1;

struct ScriptingRuntimeFunctions
{
    int32_t (*objectGetInstanceID)(ScriptingObjectPtr wrapper);
    void* (*objectGetCachedPtr)(ScriptingObjectPtr wrapper);
    void (*objectSetCachedPtr)(ScriptingObjectPtr wrapper, void* native);
    uint32_t (*gcHandleNew)(ScriptingObjectPtr object, int32_t kind);
    void (*gcHandleFree)(uint32_t handle);
    // Raises the runtime's null-reference exception; the runtime does not return from it.
    void (*raiseNullReferenceForMissingObject)(ScriptingObjectPtr wrapper);
    // A managed string as UTF-8.
    std::string (*stringToUTF8)(ScriptingObjectPtr string);
    // Raises KestoEngine.KestoException with the message; the runtime does not return from it.
    void (*raiseKestoException)(const char* message);
};

// Installs the runtime's functions (null uninstalls). The table is copied.
void SetScriptingRuntimeFunctions(const ScriptingRuntimeFunctions* functions);
bool HasScriptingRuntime();

int32_t ScriptingObjectGetInstanceID(ScriptingObjectPtr wrapper);
void* ScriptingObjectGetCachedPtr(ScriptingObjectPtr wrapper);
void ScriptingObjectSetCachedPtr(ScriptingObjectPtr wrapper, void* native);
uint32_t ScriptingGCHandleNew(ScriptingObjectPtr object, int32_t kind);
void ScriptingGCHandleFree(uint32_t handle);
// Without a runtime there is nothing to raise, and the call returns.
void RaiseNullReferenceForMissingObject(ScriptingObjectPtr wrapper);
std::string ScriptingStringObjectToUTF8(ScriptingObjectPtr string);
// Without a runtime the message goes to the log sink as an error, and the call returns.
void RaiseKestoExceptionMessage(const char* message);
