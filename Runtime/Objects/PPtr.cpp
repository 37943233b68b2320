#include "Runtime/Objects/PPtr.h"

#include "Runtime/Objects/ObjectRegistry.h"

Object* DereferenceInstanceID(int32_t instanceID)
{
    if (instanceID == 0)
        return nullptr;
    if (Object* object = FindObjectByInstanceID(instanceID))
        return object;
    return LoadObjectByInstanceID(instanceID);
}

Object* LoadObjectByInstanceID(int32_t instanceID)
{
    if (instanceID < 1)
        return nullptr;
    return PersistentLoadObject(instanceID);
}
