#pragma once

#include "Runtime/Objects/PersistentManagerHooks.h"

#include <cstdint>

// A persistent reference: the target's instance ID, resolved on every use through the
// instance-ID map and, when the object is not in memory, by loading it from its file.

class Object;

// The main-thread resolution: 0 gives null; a loaded object is one hash probe; otherwise
// the object is loaded from its file. Other threads use ResolveInstanceIDThreadSafe.
Object* DereferenceInstanceID(int32_t instanceID);
// Objects made at run time (IDs below 1) exist only in memory and give null.
Object* LoadObjectByInstanceID(int32_t instanceID);

// The conversions the binary transfers use, relative to the file being written or read.
FileReference InstanceIDToFileReference(int32_t instanceID);
int32_t FileReferenceToInstanceID(FileReference reference);

// T names the class the holder expects; nothing checks it.
template <class T>
class PPtr
{
public:
    PPtr() = default;
    explicit PPtr(int32_t instanceID) : m_InstanceID(instanceID) {}
    PPtr(const T* object);

    int32_t GetInstanceID() const { return m_InstanceID; }
    void SetInstanceID(int32_t instanceID) { m_InstanceID = instanceID; }
    bool IsNull() const { return m_InstanceID == 0; }

    operator T*() const { return static_cast<T*>(DereferenceInstanceID(m_InstanceID)); }
    T* operator->() const { return static_cast<T*>(DereferenceInstanceID(m_InstanceID)); }
    T& operator*() const { return *static_cast<T*>(DereferenceInstanceID(m_InstanceID)); }

    friend bool operator==(PPtr a, PPtr b) { return a.m_InstanceID == b.m_InstanceID; }
    friend bool operator!=(PPtr a, PPtr b) { return a.m_InstanceID != b.m_InstanceID; }

private:
    int32_t m_InstanceID = 0;
};

template <class T>
PPtr<T>::PPtr(const T* object) : m_InstanceID(object != nullptr ? object->GetInstanceID() : 0)
{
}
