#include "Runtime/Objects/GameObjectQueries.h"

#include "Runtime/Foundation/Log/FormatString.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/ObjectRegistry.h"
#include "Runtime/Objects/TagRegistry.h"

#include <cassert>

namespace
{
// Pre-order over a game object and the game objects of all descendant transforms. Visit
// answers whether to descend below the game object it was given.
template <class Visit>
void WalkHierarchy(GameObject& gameObject, Visit&& visit)
{
    if (!visit(gameObject))
        return;
    Transform* transform = gameObject.GetTransform();
    if (transform == nullptr)
        return;
    for (size_t i = 0; i < transform->GetChildCount(); ++i)
    {
        Transform* child = transform->ChildAt(i);
        GameObject* childObject = child != nullptr ? child->GetGameObject() : nullptr;
        if (childObject != nullptr)
            WalkHierarchy(*childObject, visit);
    }
}
} // namespace

Component* FindComponentInParents(GameObject& gameObject, int32_t classID)
{
    for (Transform* transform = gameObject.GetTransform(); transform != nullptr; transform = transform->GetParent())
    {
        GameObject* owner = transform->GetGameObject();
        if (owner == nullptr)
            continue;
        if (Component* found = owner->FindComponentExact(classID))
            return found;
    }
    return nullptr;
}

void GetComponentsInChildren(GameObject& gameObject, bool includeInactive, int32_t classID,
                             DynamicArray<Component*>& result)
{
    WalkHierarchy(gameObject, [&](GameObject& current) {
        // A game object inactive in the hierarchy has only inactive descendants.
        if (!includeInactive && !current.IsActiveInHierarchy())
            return false;
        for (size_t i = 0; i < current.GetComponentCount(); ++i)
        {
            if (!IsDerivedFromChecked(current.GetComponentClassIDAtIndex(i), classID))
                continue;
            if (Component* component = current.GetComponentAtIndex(i))
                result.push_back(component);
        }
        return true;
    });
}

void CollectComponentsOfExactClass(GameObject& gameObject, int32_t classID, DynamicArray<Component*>& result)
{
    WalkHierarchy(gameObject, [&](GameObject& current) {
        for (size_t i = 0; i < current.GetComponentCount(); ++i)
        {
            if (current.GetComponentClassIDAtIndex(i) != classID)
                continue;
            if (Component* component = current.GetComponentAtIndex(i))
                result.push_back(component);
        }
        return true;
    });
}

void FindGameObjectsWithTag(int32_t tagID, std::vector<GameObject*>& result)
{
    ActiveGameObjectLists* lists = GetActiveGameObjectLists();
    if (lists == nullptr || tagID == 0)
        return;
    const GameObjectListNode& head = lists->heads[ActiveGameObjectLists::kTaggedList];
    for (const GameObjectListNode* node = head.next; node != nullptr && node != &head; node = node->next)
    {
        if (node->owner != nullptr && node->owner->GetTag() == tagID)
            result.push_back(node->owner);
    }
}

int32_t TagFromName(const std::string& name)
{
    const int32_t tag = FindTagByName(name);
    if (tag == -1)
        RaiseKestoExceptionMessage(FormatString("Tag: %s is not defined!", name.c_str()).c_str());
    return tag;
}

int32_t TagFromScriptingString(ScriptingObjectPtr string)
{
    return TagFromName(ScriptingStringObjectToUTF8(string));
}

void SendMessageToAllActiveGameObjects(const MessageDefinition& message, const MessagePayload& data)
{
    DynamicArray<Object*> gameObjects(kMemTempAlloc);
    FindObjectsOfClass(GameObject::kClassID, &gameObjects, true);
    DynamicArray<int32_t> receivers(kMemTempAlloc);
    for (Object* object : gameObjects)
    {
        if (static_cast<GameObject*>(object)->IsActiveInHierarchy())
            receivers.push_back(object->GetInstanceID());
    }
    // Looked up again before each call: earlier handlers may destroy or deactivate later receivers.
    for (const int32_t instanceID : receivers)
    {
        Object* object = FindObjectByInstanceID(instanceID);
        if (object == nullptr || object->GetClassID() != GameObject::kClassID)
            continue;
        auto* gameObject = static_cast<GameObject*>(object);
        if (gameObject->IsActiveInHierarchy())
            gameObject->SendMessageToComponents(message, data);
    }
}

Component* FindComponentWithScript(GameObject& gameObject, int32_t classID, MonoScript* script)
{
    if (classID != kScriptComponentClassID)
        return gameObject.FindComponentDerivedFrom(classID);
    ScriptingClassPtr scriptClass = MonoScriptGetClass(script);
    if (scriptClass == nullptr)
        return nullptr;
    for (size_t i = 0; i < gameObject.GetComponentCount(); ++i)
    {
        if (!IsDerivedFromChecked(gameObject.GetComponentClassIDAtIndex(i), kScriptComponentClassID))
            continue;
        Component* component = gameObject.GetComponentAtIndex(i);
        ScriptingClassPtr own = MonoBehaviourGetScriptClass(CastToMonoBehaviour(component));
        if (own != nullptr && ManagedClassIsSubclassOf(own, scriptClass))
            return component;
    }
    return nullptr;
}

std::string GetObjectDescription(const Object* object)
{
    if (object == nullptr)
        return "null";
    std::string typeName;
    if (object->GetClassID() == kScriptComponentClassID)
    {
        // A missing script leaves the type empty.
        ScriptingClassPtr klass = MonoBehaviourGetScriptClass(CastToMonoBehaviour(const_cast<Object*>(object)));
        if (klass != nullptr)
        {
            const std::string space = ManagedClassGetNamespace(klass);
            typeName = space.empty() ? ManagedClassGetName(klass) : space + "." + ManagedClassGetName(klass);
        }
    }
    else
    {
        const char* className = ClassRegistry::GetClassName(object->GetClassID());
        typeName = std::string("KestoEngine.") + (className != nullptr ? className : "");
    }
    return FormatString("%s (%s)", object->GetName().c_str(), typeName.c_str());
}
