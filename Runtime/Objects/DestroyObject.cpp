#include "Runtime/Objects/DestroyObject.h"

#include "Runtime/Foundation/Log/LogSink.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/Component.h"
#include "Runtime/Objects/ComponentRequirement.h"
#include "Runtime/Objects/DelayedCallManager.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/ManagerContext.h"
#include "Runtime/Objects/ObjectRegistry.h"
#include "Runtime/Objects/PersistentManagerHooks.h"
#include "Runtime/Objects/ScriptComponentFunctions.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Serialize/DeletionBatch.h"

#include <cassert>
#include <cstring>

namespace
{
constexpr int32_t kAssetBundleClassID = 142;
// Component::Deactivate mode for a component leaving a game object that stays.
constexpr int32_t kDeactivateComponentRemoved = 2;
// GameObject::Deactivate mode for a hierarchy being destroyed.
constexpr int32_t kDeactivateHierarchyDestroyed = 3;
constexpr int32_t kDelayedDestroyModes = kRunFixedFrameRate | kRunDynamicFrameRate;

constexpr const char* kDestroyedTwice =
    "Destroying object multiple times. Don't use DestroyImmediate on the same object in OnDisable or OnDestroy.";
constexpr const char* kComponentDestroyForbidden =
    "Destroying components immediately is not permitted during physics trigger/contact, animation event callbacks or "
    "OnValidate. You must use Destroy instead.";
constexpr const char* kComponentWhileActivating =
    "Cannot destroy Component while GameObject is being activated or deactivated.";
constexpr const char* kRectTransformDestroyed =
    "Can't destroy RectTransform component of '%s'. If you want to destroy the game object, please call 'Destroy' on "
    "the game object instead. Destroying the RectTransform component is not allowed.";
constexpr const char* kTransformDestroyed =
    "Can't destroy Transform component of '%s'. If you want to destroy the game object, please call 'Destroy' on the "
    "game object instead. Destroying the transform component is not allowed.";
constexpr const char* kComponentRequired = "Can't remove %s because %s depends on it";
constexpr const char* kComponentRemovingFailure = "Component Removing internal failure";
constexpr const char* kGameObjectDestroyForbidden =
    "Destroying GameObjects immediately is not permitted during physics trigger/contact, animation event callbacks or "
    "OnValidate. You must use Destroy instead.";
constexpr const char* kGameObjectWhileActivating = "Cannot destroy GameObject while it is being activated or deactivated.";
constexpr const char* kAssetBundleDestroyed =
    "Destroying AssetBundle directly is not permitted.\nUse AssetBundle.UnloadBundle to destroy an asset bundle.";

void LogDestroyError(const std::string& message, int32_t instanceID)
{
    ReportLogMessage(message.c_str(), 0, "", __LINE__, kLogModeError, instanceID);
}

std::string FormatWithName(const char* format, const std::string& name)
{
    std::string text = format;
    const size_t at = text.find("%s");
    assert(at != std::string::npos);
    return text.replace(at, 2, name);
}

bool IsDerivedObject(const Object& object, int32_t baseClassID)
{
    return IsDerivedFromChecked(object.GetClassID(), baseClassID);
}

bool IsScriptComponent(Object& object)
{
    return IsDerivedObject(object, kScriptComponentClassID);
}

void DestroyComponentChecked(Component& component, bool force)
{
    if (MonoBehaviourIsBeingDestroyed(CastToMonoBehaviour(&component)))
    {
        LogDestroyError(kDestroyedTwice, 0);
        return;
    }
    GameObject* gameObject = component.GetGameObject();
    if (gameObject == nullptr)
    {
        component.WillDestroyComponent();
        DeleteObject(&component);
        return;
    }
    const int32_t instanceID = component.GetInstanceID();
    if (IsImmediateDestroyForbidden())
    {
        LogDestroyError(kComponentDestroyForbidden, instanceID);
        return;
    }
    if (gameObject->IsBeingDestroyed())
    {
        LogDestroyError(kDestroyedTwice, 0);
        return;
    }
    if (gameObject->IsActivating())
    {
        LogDestroyError(kComponentWhileActivating, gameObject->GetInstanceID());
        return;
    }
    if (!force)
    {
        std::string error;
        if (!CanRemoveComponent(&component, error))
        {
            LogDestroyError(error, instanceID);
            return;
        }
    }
    if (component.GetClassID() == Transform::kRectTransformClassID)
    {
        LogDestroyError(FormatWithName(kRectTransformDestroyed, gameObject->GetName()), instanceID);
        return;
    }

    // Scripts called from here may destroy the component themselves.
    if (gameObject->IsActiveInHierarchy())
    {
        component.Deactivate(kDeactivateComponentRemoved);
        if (FindObjectByInstanceID(instanceID) != &component)
            return;
    }
    component.WillDestroyComponent();
    if (FindObjectByInstanceID(instanceID) != &component)
        return;
    // The callbacks may have moved it to another game object or detached it.
    gameObject = component.GetGameObject();
    const int32_t index = gameObject != nullptr ? gameObject->GetComponentIndex(&component) : -1;
    if (index < 0)
    {
        LogDestroyError(kComponentRemovingFailure, 0);
        return;
    }
    gameObject->RemoveComponentAtIndex(static_cast<size_t>(index));
    DeleteObject(&component);
}

void DestroyGameObjectChecked(GameObject& gameObject)
{
    const int32_t instanceID = gameObject.GetInstanceID();
    if (IsImmediateDestroyForbidden())
    {
        LogDestroyError(kGameObjectDestroyForbidden, instanceID);
        return;
    }
    if (gameObject.IsBeingDestroyed())
    {
        LogDestroyError(kDestroyedTwice, 0);
        return;
    }
    if (gameObject.IsActivating())
    {
        LogDestroyError(kGameObjectWhileActivating, instanceID);
        return;
    }
    if (Transform* transform = gameObject.GetTransform())
    {
        Transform* parent = transform->GetParent();
        GameObject* parentObject = parent != nullptr ? parent->GetGameObject() : nullptr;
        if (parentObject != nullptr && parentObject->IsActivating())
        {
            LogDestroyError(kGameObjectWhileActivating, parentObject->GetInstanceID());
            return;
        }
    }
    DestroyGameObjectHierarchy(gameObject);
}

// Marks the subtree being destroyed and answers how many objects it holds.
int32_t CountAndMarkHierarchy(GameObject& gameObject)
{
    if (gameObject.IsActivating())
    {
        LogDestroyError(kGameObjectWhileActivating, gameObject.GetInstanceID());
        return 0;
    }
    gameObject.WillDestroyGameObject();
    int32_t count = static_cast<int32_t>(gameObject.GetComponentCount()) + 1;
    if (Transform* transform = gameObject.GetTransform())
    {
        for (size_t i = 0; i < transform->GetChildCount(); ++i)
        {
            Transform* child = transform->ChildAt(i);
            GameObject* childObject = child != nullptr ? child->GetGameObject() : nullptr;
            if (childObject != nullptr)
                count += CountAndMarkHierarchy(*childObject);
        }
    }
    return count;
}

// Scripts told of the destruction during the counting pass may add components or children,
// so the batch grows past the counted size rather than being overrun.
void AppendToBatch(DeletionBatch& batch, Object* object)
{
    if (batch.count == batch.capacity)
    {
        DeletionBatch larger = CreateDeletionBatch(batch.capacity > 0 ? batch.capacity * 2 : 16);
        assert(larger.objects != nullptr);
        if (larger.objects == nullptr)
            return;
        for (int32_t i = 0; i < batch.count; ++i)
            larger.objects[i] = batch.objects[i];
        larger.count = batch.count;
        batch.count = 0;
        RunDeletionBatch(batch);
        batch = larger;
    }
    if (object->IsPersistent())
        PersistentMakeObjectUnpersistent(object->GetInstanceID(), 1);
    batch.objects[batch.count++] = object;
}

void CollectHierarchy(GameObject& gameObject, DeletionBatch& batch)
{
    Transform* transform = gameObject.GetTransform();
    if (gameObject.IsActivating())
    {
        // It survives with its subtree, on its own: its parent is about to be deleted, so
        // the link to it goes too.
        if (transform != nullptr)
        {
            transform->RemoveFromParent(true);
            transform->SetParentLinkInternal(nullptr);
        }
        LogDestroyError(kGameObjectWhileActivating, gameObject.GetInstanceID());
        return;
    }
    if (transform != nullptr)
    {
        for (size_t i = 0; i < transform->GetChildCount(); ++i)
        {
            Transform* child = transform->ChildAt(i);
            GameObject* childObject = child != nullptr ? child->GetGameObject() : nullptr;
            if (childObject != nullptr)
            {
                const size_t childCount = transform->GetChildCount();
                CollectHierarchy(*childObject, batch);
                // A child taken out of the list moves the later ones up.
                if (transform->GetChildCount() < childCount)
                    --i;
            }
        }
    }
    for (size_t i = 0; i < gameObject.GetComponentCount(); ++i)
    {
        if (Component* component = gameObject.GetComponentAtIndex(i))
            AppendToBatch(batch, component);
    }
    AppendToBatch(batch, &gameObject);
}
} // namespace

void DestroyObjectChecked(Object* object, bool force)
{
    if (object == nullptr)
        return;
    if (IsDerivedObject(*object, Component::kClassID))
        DestroyComponentChecked(static_cast<Component&>(*object), force);
    else if (IsDerivedObject(*object, GameObject::kClassID))
        DestroyGameObjectChecked(static_cast<GameObject&>(*object));
    else if (IsDerivedObject(*object, kAssetBundleClassID))
        LogDestroyError(kAssetBundleDestroyed, object->GetInstanceID());
    else
        DeleteObject(object);
}

void DestroyObjectDelayed(Object* object, float delaySeconds)
{
    auto* calls = static_cast<DelayedCallManager*>(GetGlobalManagerIfExists(kDelayedCallManagerSlot));
    if (calls == nullptr)
    {
        // Before the managers are loaded no frame ends to destroy it later: what was asked for,
        // only sooner.
        ReportLogMessage("Destroy was called before the DelayedCallManager exists; the object is destroyed at once", 0,
                         "", 0, kLogModeError | kLogModeNoStackTrace, 0);
        DestroyObjectChecked(object, false);
        return;
    }
    calls->CallDelayed([](Object* target, void*) { DestroyObjectChecked(target, false); }, object,
                      delaySeconds, nullptr, 0.0f, nullptr, kDelayedDestroyModes);
}

bool CanRemoveComponent(Component* component, std::string& error)
{
    if (component == nullptr)
        return false;
    GameObject* gameObject = component->GetGameObject();
    if (gameObject == nullptr || gameObject->GetComponentIndex(component) < 0)
        return false;
    const int32_t classID = component->GetClassID();
    if (classID == Transform::kClassID)
    {
        error = FormatWithName(kTransformDestroyed, gameObject->GetName());
        return false;
    }
    const ScriptingClassPtr scriptClass = MonoBehaviourGetScriptClass(CastToMonoBehaviour(component));
    std::string dependents;
    int32_t sameKind = 0;
    for (size_t i = 0; i < gameObject->GetComponentCount(); ++i)
    {
        Component* other = gameObject->GetComponentAtIndex(i);
        if (other == nullptr)
            continue;
        const int32_t otherClassID = other->GetClassID();
        if (SortedIntListContains(GetRequiredComponentClasses(otherClassID), classID))
        {
            if (!dependents.empty())
                dependents += ", ";
            dependents += ClassRegistry::GetClassName(otherClassID);
        }
        if (otherClassID == classID && otherClassID != kScriptComponentClassID)
            ++sameKind;
        else if (otherClassID == kScriptComponentClassID)
        {
            const ScriptingClassPtr otherScriptClass = MonoBehaviourGetScriptClass(CastToMonoBehaviour(other));
            if (otherScriptClass != nullptr && otherScriptClass == scriptClass)
                ++sameKind;
        }
    }
    if (!dependents.empty() && sameKind < 2)
    {
        std::string text = kComponentRequired;
        text.replace(text.find("%s"), 2, GetComponentDisplayName(component));
        text.replace(text.find("%s"), 2, dependents);
        error = text;
        return false;
    }
    error.clear();
    return true;
}

std::string GetComponentDisplayName(Component* component)
{
    if (component == nullptr)
        return std::string();
    if (IsScriptComponent(*component))
        return MonoBehaviourGetScriptClassName(CastToMonoBehaviour(component)) + " (Script)";
    return ClassRegistry::GetClassName(component->GetClassID());
}

void DestroyGameObjectHierarchy(GameObject& gameObject)
{
    gameObject.Deactivate(kDeactivateHierarchyDestroyed);
    const int32_t count = CountAndMarkHierarchy(gameObject);
    if (Transform* transform = gameObject.GetTransform())
        transform->RemoveFromParent(true);
    DeletionBatch batch = CreateDeletionBatch(count);
    CollectHierarchy(gameObject, batch);
    RunDeletionBatch(batch);
}
