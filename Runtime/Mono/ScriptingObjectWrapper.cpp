#include "Runtime/Mono/ScriptingObjectWrapper.h"

#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/ObjectRegistry.h"
#include "Runtime/Objects/PPtr.h"
#include "ScriptingAPI/Core/Object.h"

#include <cstring>

namespace
{
constexpr int32_t kMonoBehaviourClassID = 114;
constexpr size_t kFirstFieldOffset = 16;

void SetWrapperInstanceID(ScriptingObject wrapper, int32_t instanceID)
{
    std::memcpy(reinterpret_cast<char*>(wrapper) + KestoEngine::kObjectInstanceIDOffset, &instanceID,
                sizeof(instanceID));
}

const CommonScriptingClasses* CommonClassesIfLoaded()
{
    MonoManager* manager = MonoManagerSingletonIfExists();
    return manager != nullptr ? &manager->GetCommonClasses() : nullptr;
}
} // namespace

bool IsClassOrSubclassOf(ScriptingClass klass, ScriptingClass other)
{
    if (klass == nullptr || other == nullptr)
        return false;
    for (ScriptingClass walk = klass; walk != nullptr; walk = ScriptingClassGetParent(walk))
    {
        if (walk == other)
            return true;
    }
    return ScriptingClassIsInterface(other) && ScriptingClassIsSubclassOf(klass, other);
}

ScriptingClass ScriptingClassOfType(ScriptingObject type)
{
    return type != nullptr ? ScriptingClassFromTypeObject(type) : nullptr;
}

ScriptingObject CreateOrGetScriptingWrapper(Object* object)
{
    if (object == nullptr)
        return nullptr;
    if (ScriptingObject wrapper = object->GetCachedScriptingObject())
        return wrapper;
    // A script component's wrapper is its script instance, made with its script.
    if (object->GetClassID() == kMonoBehaviourClassID)
        return nullptr;
    ScriptingObject created = CreateScriptingObjectForClassID(object->GetClassID());
    if (created == nullptr)
        return nullptr;
    return ConnectScriptingWrapper(created, object);
}

ScriptingObject ConnectScriptingWrapper(ScriptingObject wrapper, Object* object)
{
    ObjectRegistryAutoLock lock;
    // Another thread may have connected one meanwhile; the new object is left to the collector.
    if (ScriptingObject existing = object->GetCachedScriptingObject())
        return existing;
    ScriptingObjectSetCachedPtr(wrapper, object);
    SetWrapperInstanceID(wrapper, object->GetInstanceID());
    object->SetCachedScriptingObject(wrapper);
    return wrapper;
}

ScriptingObject GetOrCreateScriptingWrapperForInstanceID(int32_t instanceID)
{
    if (instanceID == 0)
        return nullptr;
    return CreateOrGetScriptingWrapper(PPtr<Object>(instanceID));
}

ScriptingObject CreateScriptingObjectForClassID(int32_t classID)
{
    for (int32_t id = classID; ClassRegistry::IsRegistered(id);)
    {
        if (ScriptingClass klass = FindScriptingClassInAssemblies("", "KestoEngine", ClassRegistry::GetClassName(id)))
            return ScriptingObjectNew(klass);
        id = ClassRegistry::GetSuperClassID(id);
        // Object's managed class stands only for Object itself: a manager gets no wrapper.
        if (id == 0)
            break;
    }
    return nullptr;
}

ScriptingObject GetOrCreateTrackedReferenceWrapper(ScriptingGCHandle* slot, ScriptingClass klass)
{
    if (slot == nullptr || klass == nullptr)
        return nullptr;
    if (*slot != 0)
    {
        if (ScriptingObject alive = ScriptingGCHandleGetTarget(*slot))
            return alive;
        ScriptingGCHandleFree(*slot);
        *slot = 0;
    }
    ScriptingObject wrapper = ScriptingObjectNew(klass);
    if (wrapper == nullptr)
        return nullptr;
    *slot = ScriptingGCHandleNewWeak(wrapper);
    ScriptingGCHandle* address = slot;
    std::memcpy(reinterpret_cast<char*>(wrapper) + kFirstFieldOffset, &address, sizeof(address));
    return wrapper;
}

int32_t ScriptingClassToClassID(ScriptingClass klass)
{
    const CommonScriptingClasses* classes = CommonClassesIfLoaded();
    if (classes == nullptr)
        return -1;
    int32_t found = -1;
    for (ScriptingClass walk = klass; walk != nullptr; walk = ScriptingClassGetParent(walk))
    {
        if (!IsClassOrSubclassOf(walk, classes->engineObject))
            return -1;
        const char* name = ScriptingClassGetName(walk);
        if (std::strcmp(name, "ScriptableObject") == 0 && std::strcmp(ScriptingClassGetNamespace(walk), "KestoEngine") == 0)
            name = "MonoBehaviour";
        const int32_t classID = ClassRegistry::FindClassIDByCString(name);
        if (classID == -1)
            continue;
        found = classID;
        const bool isScriptClass = IsClassOrSubclassOf(walk, classes->monoBehaviour) ||
                                   IsClassOrSubclassOf(walk, classes->scriptableObject);
        const bool nativeIsScript = IsDerivedFromChecked(classID, kMonoBehaviourClassID);
        if (isScriptClass == nativeIsScript)
            return classID;
    }
    return found;
}
