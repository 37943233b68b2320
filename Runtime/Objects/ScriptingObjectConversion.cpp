#include "Runtime/Objects/ScriptingObjectConversion.h"

#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/PPtr.h"

Object* ScriptingObjectToObjectOfClass(ScriptingObjectPtr wrapper, int32_t classID)
{
    if (wrapper == nullptr)
        return nullptr;
    const int32_t instanceID = ScriptingObjectGetInstanceID(wrapper);
    if (instanceID == 0)
        return nullptr;
    // A cached pointer is trusted only as far as its class bits: a wrapper handed in where
    // another class is expected must not pass as that class.
    Object* object = static_cast<Object*>(ScriptingObjectGetCachedPtr(wrapper));
    if (object != nullptr)
        return IsDerivedFromChecked(object->GetRegisteredClassID(), classID) ? object : nullptr;
    object = DereferenceInstanceID(instanceID);
    if (object == nullptr || !IsDerivedFromChecked(object->GetClassID(), classID))
        return nullptr;
    return object;
}

Object* ScriptingObjectToObjectOfClassOrThrow(ScriptingObjectPtr wrapper, int32_t classID)
{
    Object* object = ScriptingObjectToObjectOfClass(wrapper, classID);
    if (object == nullptr)
        RaiseNullReferenceForMissingObject(wrapper);
    return object;
}

int32_t GetWrapperInstanceID(ScriptingObjectPtr wrapper)
{
    return ScriptingObjectGetInstanceID(wrapper);
}

Transform* ScriptingObjectToTransform(ScriptingObjectPtr wrapper)
{
    return ScriptingObjectTo<Transform>(wrapper);
}

Transform* ScriptingObjectToTransformOrThrow(ScriptingObjectPtr wrapper)
{
    return ScriptingObjectToOrThrow<Transform>(wrapper);
}

