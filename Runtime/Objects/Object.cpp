#include "Runtime/Objects/Object.h"

#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/EventManager.h"
#include "Runtime/Objects/PPtr.h"

Object::Object(MemoryLabel label, ObjectCreationMode)
    : m_Flags(static_cast<uint32_t>(label) & kMemoryLabelMask)
{
}

Object::~Object()
{
    if (m_ScriptingObject != nullptr)
        SetCachedScriptingObject(nullptr);
}

void Object::SetHideFlags(int32_t value)
{
    m_Flags = (m_Flags & ~kHideFlagsMask) | ((static_cast<uint32_t>(value) & 0xFu) << kHideFlagsShift);
}

void Object::SetPersistent(bool persistent)
{
    if (persistent)
        m_Flags |= kPersistentBit;
    else
        m_Flags &= ~kPersistentBit;
}

void Object::StoreClassIDBits()
{
    const uint32_t classID = static_cast<uint32_t>(GetClassID()) & 0xFFFu;
    m_Flags = (m_Flags & ~kClassIDMask) | (classID << kClassIDShift);
}

const char* Object::GetClassName() const
{
    return ClassRegistry::GetClassName(GetRegisteredClassID());
}

void Object::AddEventCallback(ObjectEventCallback callback, void* userData)
{
    m_EventList = EventManager::AddEvent(GetEventManager(), callback, userData, m_EventList);
}

void Object::RemoveEventCallback(ObjectEventCallback callback, void* userData)
{
    m_EventList = EventManager::RemoveEvent(GetEventManager(), m_EventList, callback, userData);
}

bool Object::HasEventCallback(ObjectEventCallback callback, void* userData) const
{
    return EventManager::HasEvent(m_EventList, callback, userData);
}

void Object::InvokeEventCallbacks(int32_t eventCode)
{
    EventManager::InvokeEvents(m_EventList, this, eventCode);
}

void Object::InvokeDeleteCallbacksAndFreeList()
{
    if (m_EventList == nullptr)
        return;
    InvokeEventCallbacks(static_cast<int32_t>(ObjectEventCode::WillDelete));
    EventManager::FreeList(GetEventManager(), m_EventList);
    m_EventList = nullptr;
}

void Object::SetCachedScriptingObject(ScriptingObjectPtr wrapper)
{
    if (wrapper != nullptr)
    {
        m_ScriptingGCHandle = ScriptingGCHandleNew(wrapper, kScriptingGCHandleStrong);
        m_ScriptingObject = wrapper;
        return;
    }
    if (m_ScriptingObject == nullptr)
        return;
    ScriptingObjectSetCachedPtr(m_ScriptingObject, nullptr);
    ScriptingGCHandleFree(m_ScriptingGCHandle);
    m_ScriptingGCHandle = 0;
    m_ScriptingObject = nullptr;
}

namespace
{
constexpr int32_t kMonoBehaviourClassID = 114;
} // namespace

bool IsNativeObjectAlive(ScriptingObjectPtr wrapper)
{
    if (wrapper == nullptr)
        return false;
    if (ScriptingObjectGetCachedPtr(wrapper) != nullptr)
        return true;
    // A script component whose wrapper lost its native pointer is dead even if it could be
    // loaded again.
    const Object* object = DereferenceInstanceID(ScriptingObjectGetInstanceID(wrapper));
    return object != nullptr && object->GetClassID() != kMonoBehaviourClassID;
}

bool CompareBaseObjects(ScriptingObjectPtr a, ScriptingObjectPtr b)
{
    const bool aIsNull = !IsNativeObjectAlive(a);
    const bool bIsNull = !IsNativeObjectAlive(b);
    if (aIsNull || bIsNull)
        return aIsNull == bIsNull;
    return ScriptingObjectGetInstanceID(a) == ScriptingObjectGetInstanceID(b);
}
