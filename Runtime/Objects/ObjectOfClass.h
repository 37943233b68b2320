#pragma once
// References resolved only to objects of the class the holder expects: a reference read from a
// file may name an object of any class.

#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/ObjectRegistry.h"
#include "Runtime/Objects/PPtr.h"

#include <cstdint>

// The object in memory, when it is of class T (or derives from it); null otherwise.
template <class T>
T* FindLoadedObjectOfClass(int32_t instanceID)
{
    Object* object = instanceID != 0 ? FindObjectByInstanceID(instanceID) : nullptr;
    return object != nullptr && IsDerivedFromChecked(object->GetClassID(), T::kClassID) ? static_cast<T*>(object)
                                                                                       : nullptr;
}

// The referenced object, loaded when needed, when it is of class T; null otherwise.
template <class T>
T* ResolveObjectOfClass(PPtr<T> reference)
{
    Object* object = DereferenceInstanceID(reference.GetInstanceID());
    return object != nullptr && IsDerivedFromChecked(object->GetClassID(), T::kClassID) ? static_cast<T*>(object)
                                                                                       : nullptr;
}
