#include "Runtime/Mono/ObjectModelRuntimeFunctions.h"

#include "Kits/Lintra/LintraException.h"
#include "Kits/Lintra/LintraGCHandle.h"
#include "Runtime/Mono/ScriptingBackend.h"
#include "Runtime/Mono/ScriptingExceptions.h"
#include "Runtime/Objects/ScriptingRuntimeFunctions.h"

#include <cstring>

namespace
{
// KestoEngine.Object's first field, m_KestoRuntimeReferenceData: instanceID at 16, cachedPtr at 24.
constexpr size_t kInstanceIDOffset = 16;
constexpr size_t kCachedPtrOffset = 24;

char* WrapperBytes(ScriptingObjectPtr wrapper)
{
    return reinterpret_cast<char*>(wrapper);
}

int32_t GetInstanceID(ScriptingObjectPtr wrapper)
{
    int32_t id;
    std::memcpy(&id, WrapperBytes(wrapper) + kInstanceIDOffset, sizeof(id));
    return id;
}

void* GetCachedPtr(ScriptingObjectPtr wrapper)
{
    void* native;
    std::memcpy(&native, WrapperBytes(wrapper) + kCachedPtrOffset, sizeof(native));
    return native;
}

void SetCachedPtr(ScriptingObjectPtr wrapper, void* native)
{
    std::memcpy(WrapperBytes(wrapper) + kCachedPtrOffset, &native, sizeof(native));
}

uint32_t HandleNew(ScriptingObjectPtr object, int32_t kind)
{
    return lintra::GCHandleNew(reinterpret_cast<lintra::Object*>(object),
                               kind == kScriptingGCHandleStrong ? lintra::GCHandleKind::Strong : lintra::GCHandleKind::Weak);
}

void HandleFree(uint32_t handle)
{
    lintra::GCHandleFree(handle);
}

std::string StringToUTF8(ScriptingObjectPtr string)
{
    return ScriptingStringToUTF8(static_cast<lintra::String*>(string));
}

void RaiseMissingObject(ScriptingObjectPtr)
{
    RaiseNullReferenceForMissingObject();
}

void RaiseEngineRuleViolation(const char* message)
{
    // The text may come from a script: it is an argument, never the format.
    RaiseKestoException("%s", message);
}
} // namespace

void InstallObjectModelRuntimeFunctions()
{
    const ScriptingRuntimeFunctions functions = {&GetInstanceID, &GetCachedPtr, &SetCachedPtr,
                                                 &HandleNew,     &HandleFree,   &RaiseMissingObject,
                                                 &StringToUTF8,  &RaiseEngineRuleViolation};
    SetScriptingRuntimeFunctions(&functions);
}
