#include "Runtime/Mono/ScriptingFieldRef.h"

#include "Runtime/Mono/ScriptingObjectWrapper.h"
#include "Runtime/Objects/ObjectRegistry.h"
#include "Runtime/Objects/PersistentManagerHooks.h"
#include "Runtime/Serialize/TransferFlags.h"

#include <cstring>

ScriptingFieldRef GetFieldObjectOrCreateAt(int offset, ScriptingClass fieldClass, const ScriptingFieldRef& ref,
                                           bool store)
{
    if (ref.container == nullptr)
        return ScriptingFieldRef{true, nullptr, nullptr};
    auto* slot = reinterpret_cast<ScriptingObject*>(ref.AddressAtOffset(offset));
    ScriptingObject object = *slot;
    if (object == nullptr)
    {
        object = ScriptingObjectNew(fieldClass);
        ScriptingObjectRunDefaultConstructorLogged(object);
        if (store)
            *slot = object;
    }
    return ScriptingFieldRef{true, object, fieldClass};
}

ScriptingFieldRef GetFieldObjectOrCreate(ScriptingField field, const ScriptingFieldRef& ref, bool store)
{
    return GetFieldObjectOrCreateAt(ScriptingFieldGetOffset(field), ScriptingTypeGetClass(ScriptingFieldGetType(field)),
                                    ref, store);
}

ScriptingObject InstanceIDToScriptingObject(int32_t instanceID, uint32_t transferFlags)
{
    if (instanceID == 0)
        return nullptr;
    if ((transferFlags & kTransferLoadingThread) == 0)
        return GetOrCreateScriptingWrapperForInstanceID(instanceID);
    Object* object = nullptr;
    {
        ObjectRegistryAutoLock lock;
        object = FindObjectByInstanceID(instanceID);
    }
    if (object == nullptr)
        object = PersistentLoadObjectFromBackgroundThread(instanceID);
    return CreateOrGetScriptingWrapper(object);
}

ScriptingObject InstanceIDToScriptingObjectOfClass(int32_t instanceID, uint32_t transferFlags,
                                                   ScriptingClass declaredClass)
{
    ScriptingObject wrapper = InstanceIDToScriptingObject(instanceID, transferFlags);
    if (wrapper != nullptr && declaredClass != nullptr && !IsClassOrSubclassOf(ScriptingObjectGetClass(wrapper), declaredClass))
        return nullptr;
    return wrapper;
}
