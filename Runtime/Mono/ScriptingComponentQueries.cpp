#include "Runtime/Mono/ScriptingComponentQueries.h"

#include "Kits/Lintra/LintraVersionStamp.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/ScriptingBackend.h"
#include "Runtime/Mono/ScriptingExceptions.h"
#include "Runtime/Mono/ScriptingObjectWrapper.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/ScriptComponentFunctions.h"
#include "Runtime/Objects/Transform.h"

#include <cstring>

namespace
{
constexpr int32_t kCameraClassID = 20;
constexpr int32_t kAnimationClassID = 111;
// System.Collections.Generic.List<T>: _items, _size and _version after the object header.
constexpr size_t kListItemsOffset = 16;
constexpr size_t kListSizeOffset = 24;
constexpr size_t kListVersionOffset = 28;

// What one query looks for: an engine class ID, or (ID -1) a script class or interface.
struct ComponentMatch
{
    int32_t classID;
    ScriptingClass klass;

    bool Matches(GameObject& gameObject, size_t index) const
    {
        if (classID != -1)
        {
            const int32_t componentClassID = gameObject.GetComponentClassIDAtIndex(index);
            // A camera or animation query wants exactly that class.
            if (classID == kCameraClassID || classID == kAnimationClassID)
                return componentClassID == classID;
            return IsDerivedFromChecked(componentClassID, classID);
        }
        MonoBehaviour* behaviour = ScriptComponentAt(gameObject, index);
        return behaviour != nullptr && IsClassOrSubclassOf(behaviour->GetScriptClass(), klass);
    }
};

ComponentMatch MakeMatch(ScriptingClass klass)
{
    MonoManager* manager = MonoManagerSingletonIfExists();
    return {manager != nullptr ? manager->LookupClassIDOfScriptingClass(klass) : -1, klass};
}

// Appends matches of one game object; stops after the first when only one is wanted.
bool CollectFrom(GameObject& gameObject, const ComponentMatch& match, bool includeInactive, bool firstOnly,
                 std::vector<Component*>& results)
{
    if (!includeInactive && !gameObject.IsActiveInHierarchy())
        return false;
    for (size_t i = 0; i < gameObject.GetComponentCount(); ++i)
    {
        if (!match.Matches(gameObject, i))
            continue;
        results.push_back(gameObject.GetComponentAtIndex(i));
        if (firstOnly)
            return true;
    }
    return false;
}

void CollectChildren(GameObject& gameObject, const ComponentMatch& match, bool includeInactive,
                     std::vector<Component*>& results)
{
    CollectFrom(gameObject, match, includeInactive, false, results);
    Transform* transform = gameObject.GetTransform();
    if (transform == nullptr)
        return;
    for (size_t i = 0; i < transform->GetChildCount(); ++i)
    {
        Transform* child = transform->ChildAt(i);
        GameObject* childObject = child != nullptr ? child->GetGameObject() : nullptr;
        if (childObject != nullptr)
            CollectChildren(*childObject, match, includeInactive, results);
    }
}

void CollectParents(GameObject& gameObject, const ComponentMatch& match, bool includeInactive,
                    std::vector<Component*>& results)
{
    for (GameObject* walk = &gameObject; walk != nullptr;)
    {
        CollectFrom(*walk, match, includeInactive, false, results);
        Transform* transform = walk->GetTransform();
        Transform* parent = transform != nullptr ? transform->GetParent() : nullptr;
        walk = parent != nullptr ? parent->GetGameObject() : nullptr;
    }
}

ScriptingClass ComponentElementClass()
{
    MonoManager* manager = MonoManagerSingletonIfExists();
    return manager != nullptr ? manager->GetCommonClasses().component : nullptr;
}

ScriptingObject FirstScriptInstanceOfClass(GameObject& gameObject, ScriptingClass klass)
{
    if (klass == nullptr)
        return nullptr;
    for (size_t i = 0; i < gameObject.GetComponentCount(); ++i)
    {
        MonoBehaviour* behaviour = ScriptComponentAt(gameObject, i);
        if (behaviour != nullptr && IsClassOrSubclassOf(behaviour->GetScriptClass(), klass))
            return behaviour->GetInstance();
    }
    return nullptr;
}
} // namespace

ScriptingObject ScriptingGetComponentOfType(GameObject& gameObject, ScriptingObject type)
{
    if (type == nullptr)
        RaiseArgumentException("Type cannot be null.");
    return GetComponentOfClass(gameObject, ScriptingClassOfType(type));
}

ScriptingObject GetComponentOfClass(GameObject& gameObject, ScriptingClass klass)
{
    if (klass == nullptr)
        return nullptr;
    // Scripts ask this every frame (the mouse messages ask each camera for its GUI layer): the
    // components are walked in place.
    const ComponentMatch match = MakeMatch(klass);
    for (size_t i = 0; i < gameObject.GetComponentCount(); ++i)
        if (match.Matches(gameObject, i))
            return GetOrCreateScriptingWrapper(gameObject.GetComponentAtIndex(i));
    return nullptr;
}

ScriptingClass GetComponentsOfType(GameObject& gameObject, ScriptingObject type, bool typedResult, bool recursive,
                                   bool includeInactive, bool searchParents, std::vector<Component*>& results)
{
    if (type == nullptr)
        RaiseArgumentException("Type cannot be null.");
    ScriptingClass klass = ScriptingClassOfType(type);
    const ComponentMatch match = MakeMatch(klass);
    if (!recursive)
        CollectFrom(gameObject, match, includeInactive, false, results);
    else if (searchParents)
        CollectParents(gameObject, match, includeInactive, results);
    else
        CollectChildren(gameObject, match, includeInactive, results);
    return typedResult ? klass : ComponentElementClass();
}

ScriptingArray GetComponentsOfTypeAsArray(GameObject& gameObject, ScriptingObject type, bool typedResult,
                                          bool recursive, bool includeInactive, bool searchParents)
{
    std::vector<Component*> found;
    ScriptingClass elementClass =
        GetComponentsOfType(gameObject, type, typedResult, recursive, includeInactive, searchParents, found);
    if (elementClass == nullptr)
        return nullptr;
    ScriptingArray array = ScriptingArrayNew(elementClass, static_cast<int>(found.size()));
    for (size_t i = 0; i < found.size(); ++i)
        ScriptingArraySetObject(array, static_cast<int>(i), GetOrCreateScriptingWrapper(found[i]));
    return array;
}

void GetComponentsOfTypeIntoList(GameObject& gameObject, ScriptingObject searchType, ScriptingObject listElementType,
                                 bool recursive, bool includeInactive, bool searchParents, ScriptingObject list)
{
    if (list == nullptr)
        RaiseArgumentException("The results list cannot be null");
    std::vector<Component*> found;
    ScriptingClass searched =
        GetComponentsOfType(gameObject, searchType, true, recursive, includeInactive, searchParents, found);
    ScriptingClass elementClass = listElementType != nullptr ? ScriptingClassOfType(listElementType) : searched;
    const int count = static_cast<int>(found.size());

    char* const bytes = reinterpret_cast<char*>(list);
    ScriptingArray items;
    std::memcpy(&items, bytes + kListItemsOffset, sizeof(items));
    if (items == nullptr || ScriptingArrayLength(items) < count)
    {
        items = ScriptingArrayNew(elementClass, count);
        std::memcpy(bytes + kListItemsOffset, &items, sizeof(items));
    }
    for (int i = 0; i < ScriptingArrayLength(items); ++i)
        ScriptingArraySetObject(items, i, i < count ? GetOrCreateScriptingWrapper(found[i]) : nullptr);
    int32_t version;
    std::memcpy(&version, bytes + kListVersionOffset, sizeof(version));
    lintra::BumpVersion(version);
    std::memcpy(bytes + kListSizeOffset, &count, sizeof(count));
    std::memcpy(bytes + kListVersionOffset, &version, sizeof(version));
}

ScriptingObject GetComponentByName(GameObject& gameObject, const char* name)
{
    if (name == nullptr || name[0] == '\0')
        return nullptr;
    const int32_t classID = ClassRegistry::FindClassIDByCString(name);
    if (classID != -1 && IsDerivedFromChecked(classID, Component::kClassID))
        return GetOrCreateScriptingWrapper(gameObject.FindComponentDerivedFrom(classID));

    ScriptingClass klass = nullptr;
    if (MonoScript* script = FindScriptByClassName(name))
    {
        klass = script->GetClass();
    }
    else
    {
        // No script asset carries the name (none was made for a base class no object holds as
        // such): the class of that name among the components' classes and their bases, so that
        // a subclass's instance answers for its base, as it does once the base's asset exists.
        for (size_t i = 0; i < gameObject.GetComponentCount(); ++i)
        {
            MonoBehaviour* behaviour = ScriptComponentAt(gameObject, i);
            if (behaviour == nullptr)
                continue;
            for (ScriptingClass walk = behaviour->GetScriptClass(); walk != nullptr; walk = ScriptingClassGetParent(walk))
            {
                const char* className = ScriptingClassGetName(walk);
                if (className != nullptr && std::strcmp(className, name) == 0)
                {
                    klass = walk;
                    break;
                }
            }
        }
    }
    return FirstScriptInstanceOfClass(gameObject, klass);
}
