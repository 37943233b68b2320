#pragma once

#include "Runtime/Objects/BareClasses.h"
#include "Runtime/Objects/ScriptingRuntimeFunctions.h"

#include <cstdint>

// The native object behind a managed wrapper, with a class check. The native bindings of
// the scripting API convert their arguments through these.

// Null for a null wrapper or ID 0; otherwise the cached native pointer when set, else the
// wrapper's ID dereferenced (which may load); either only when it derives from the class.
Object* ScriptingObjectToObjectOfClass(ScriptingObjectPtr wrapper, int32_t classID);
// The same; raises the runtime's null-reference exception instead of answering null.
Object* ScriptingObjectToObjectOfClassOrThrow(ScriptingObjectPtr wrapper, int32_t classID);
// The wrapper's instance ID, 0 for a null wrapper.
int32_t GetWrapperInstanceID(ScriptingObjectPtr wrapper);

template <class T>
T* ScriptingObjectTo(ScriptingObjectPtr wrapper)
{
    return static_cast<T*>(ScriptingObjectToObjectOfClass(wrapper, T::kClassID));
}

template <class T>
T* ScriptingObjectToOrThrow(ScriptingObjectPtr wrapper)
{
    return static_cast<T*>(ScriptingObjectToObjectOfClassOrThrow(wrapper, T::kClassID));
}

Transform* ScriptingObjectToTransform(ScriptingObjectPtr wrapper);
Transform* ScriptingObjectToTransformOrThrow(ScriptingObjectPtr wrapper);
