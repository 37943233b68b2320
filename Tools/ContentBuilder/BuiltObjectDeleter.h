#pragma once

#include "Runtime/Objects/Object.h"
#include "Runtime/Objects/ObjectRegistry.h"

// The objects the builder makes are the engine's own kind of allocation, registered under their
// stand-in IDs while they are made (so that an object reading its fields back finds the objects
// they name), and unregistered and freed the same way: never by operator delete.
struct BuiltObjectDeleter
{
    void operator()(Object* object) const
    {
        if (FindObjectByInstanceID(object->GetInstanceID()) == object)
        {
            ObjectRegistryAutoLock lock;
            UnregisterObjectLocked(object);
        }
        DestructAndFreeObject(object);
    }
};
