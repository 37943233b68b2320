#include "Runtime/Objects/GameObject.h"

#include "Runtime/Foundation/Log/FormatString.h"
#include "Runtime/Foundation/Log/LogSink.h"
#include "Runtime/Foundation/Memory/MemoryHub.h"
#include "Runtime/Objects/AddComponent.h"
#include "Runtime/Objects/ClassRegistration.h"
#include "Runtime/Objects/Component.h"
#include "Runtime/Objects/ComponentRequirement.h"
#include "Runtime/Objects/LoadAwakeQueue.h"
#include "Runtime/Objects/MessageTables.h"
#include "Runtime/Objects/PersistentManagerHooks.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Serialize/ObjectTransfer.h"

#include <algorithm>
#include <cassert>
#include <new>

namespace
{
ActiveGameObjectLists* g_ActiveGameObjectLists = nullptr;

bool IsTransformClass(int32_t classID)
{
    return classID == Transform::kClassID || classID == Transform::kRectTransformClassID;
}

void ReportGameObjectError(const std::string& message, int32_t instanceID)
{
    ReportLogMessage(message.c_str(), 0, "", __LINE__, kLogModeError, instanceID);
}
} // namespace

void GameObjectListNode::Unlink()
{
    if (!IsLinked())
        return;
    previous->next = next;
    next->previous = previous;
    next = nullptr;
    previous = nullptr;
}

void GameObjectListNode::LinkAtFront(GameObjectListNode& head)
{
    assert(!IsLinked());
    next = head.next;
    previous = &head;
    head.next->previous = this;
    head.next = this;
}

ActiveGameObjectLists* GetActiveGameObjectLists()
{
    return g_ActiveGameObjectLists;
}

GameObject::GameObject(MemoryLabel label, ObjectCreationMode mode) : EditorExtension(label, mode), m_Component(kMemBaseObject)
{
    m_Name.SetEmpty();
    m_ActiveListNode.owner = this;
}

GameObject::~GameObject()
{
    m_ActiveListNode.Unlink();
}

void GameObject::Awaken(AwakeMode)
{
    UpdateSupportedMessages();
    UpdateActiveListMembership();
}

void GameObject::Reset()
{
    m_Layer = 0;
    m_Tag = 0;
}

void GameObject::SetName(const char* text)
{
    m_Name.Set(text, GetMemoryLabel());
}

void GameObject::SetHideFlags(int32_t value)
{
    Object::SetHideFlags(value);
    for (size_t i = 0; i < m_Component.size(); ++i)
    {
        if (Component* component = GetComponentAtIndex(i))
            component->SetHideFlags(value);
    }
}

KESTO_IMPLEMENT_OBJECT_TRANSFERS(GameObject)

Component* GameObject::GetComponentAtIndex(size_t index)
{
    if (index >= m_Component.size())
        return nullptr;
    // The stored class ID was checked to be a component class when it was read; the object an
    // ID names is checked against it on first use, so every cast by the stored class holds.
    return static_cast<Component*>(ResolveArrayEntryAs(m_Component, index, m_Component[index].classID,
                                                       [](ComponentPair& pair) -> TaggedObjectRef& { return pair.component; }));
}

int32_t GameObject::GetComponentIndex(const Component* component)
{
    for (size_t i = 0; i < m_Component.size(); ++i)
    {
        if (GetComponentAtIndex(i) == component)
            return static_cast<int32_t>(i);
    }
    return -1;
}

Component* GameObject::FindComponentExact(int32_t classID)
{
    for (size_t i = 0; i < m_Component.size(); ++i)
    {
        if (m_Component[i].classID == classID)
            return GetComponentAtIndex(i);
    }
    return nullptr;
}

Component* GameObject::FindComponentDerivedFrom(int32_t classID)
{
    for (size_t i = 0; i < m_Component.size(); ++i)
    {
        if (IsDerivedFrom(m_Component[i].classID, classID))
            return GetComponentAtIndex(i);
    }
    return nullptr;
}

int32_t GameObject::CountComponentsDerivedFrom(int32_t classID) const
{
    int32_t count = 0;
    for (size_t i = 0; i < m_Component.size(); ++i)
    {
        if (IsDerivedFrom(m_Component[i].classID, classID))
            ++count;
    }
    return count;
}

Component* GameObject::FindConflictingComponent(int32_t classID)
{
    const SortedClassIDList& conflicts = GetConflictingComponentClasses(classID);
    for (size_t i = 0; i < m_Component.size(); ++i)
    {
        for (int32_t conflict : conflicts)
        {
            if (IsDerivedFrom(m_Component[i].classID, conflict))
                return GetComponentAtIndex(i);
        }
    }
    return nullptr;
}

Transform* GameObject::GetTransform()
{
    for (size_t i = 0; i < m_Component.size(); ++i)
    {
        if (IsTransformClass(m_Component[i].classID))
            return static_cast<Transform*>(GetComponentAtIndex(i));
    }
    return nullptr;
}

void GameObject::AddComponentInternal(Component* component)
{
    if (component == nullptr)
        return;
    m_Component.push_back(ComponentPair{component->GetClassID(), TaggedObjectRef(component)});
    component->SetHideFlags(GetHideFlags());
    component->SetGameObjectInternal(this);
    component->Awaken(IsActiveInHierarchy() ? AwakeMode::Activation : AwakeMode::ManagerFromCode);
    SendMessageToComponents(kOnDidAddComponent, MessagePayload::ObjectPointer(component, Component::kClassID));
    UpdateSupportedMessages();
}

void GameObject::TakeBackComponent(Component* component)
{
    if (component == nullptr)
        return;
    AddComponentInternal(component);
    if (!IsTransformClass(component->GetClassID()))
        return;
    // The list's own loaded transform stays first; one the load repair made for a list that read
    // empty gives its place to the loaded one, which keeps its values and links.
    const Transform* first = GetTransform();
    if (first != component && (first == nullptr || !first->IsPersistent()))
        std::rotate(m_Component.data(), m_Component.data() + m_Component.size() - 1,
                    m_Component.data() + m_Component.size());
    EnsureUniqueTransform(false, true);
}

void GameObject::AddComponentEntry(Component* component)
{
    if (component == nullptr)
        return;
    m_Component.push_back(ComponentPair{component->GetClassID(), TaggedObjectRef(component)});
    component->SetGameObjectInternal(this);
}

void GameObject::RemoveComponentAtIndex(size_t index)
{
    if (index >= m_Component.size())
        return;
    Component* component = GetComponentAtIndex(index);
    EraseComponentEntry(index);
    if (component != nullptr)
        component->SetGameObjectInternal(nullptr);
    UpdateSupportedMessages();
}

void GameObject::EraseComponentEntry(size_t index)
{
    EraseArrayElement(m_Component, index);
}

void GameObject::DropEntriesOfNoComponentClass()
{
    for (size_t i = 0; i < m_Component.size();)
    {
        const int32_t classID = m_Component[i].classID;
        if (IsDerivedFromChecked(classID, Component::kClassID) && ClassRegistry::IsRegistered(classID))
        {
            ++i;
            continue;
        }
        ReportGameObjectError(FormatString("GameObject %s lists a component of class ID %d, which is no component "
                                           "class; the entry is dropped",
                                           DescribeObjectOrigin(GetInstanceID()).c_str(), classID),
                              GetInstanceID());
        EraseComponentEntry(i);
    }
}

void GameObject::WillDestroyGameObject()
{
    m_IsDestroying = true;
    for (size_t i = 0; i < m_Component.size(); ++i)
    {
        if (Component* component = GetComponentAtIndex(i))
            component->WillDestroyComponent();
    }
}

void GameObject::SetLayer(uint32_t layer)
{
    if (layer >= kLayerCount)
    {
        ReportGameObjectError(
            "A game object can only be in one layer. The layer needs to be in the range [0...31]", 0);
        return;
    }
    m_Layer = layer;
    SendMessageToComponents(kOnLayersChanged, MessagePayload::None());
}

// Activation

bool GameObject::IsActiveInHierarchy()
{
    if (m_ActiveState != kActiveStateUnknown)
        return m_ActiveState != 0;
    // Asset game objects are never active, whatever their own flag says.
    bool active = m_IsActive && !IsPersistent();
    // Inactive while asked, so that a file whose transforms lead back to this game object
    // through their parents ends the walk here.
    m_ActiveState = 0;
    if (active)
    {
        Transform* transform = GetTransform();
        Transform* parent = transform != nullptr ? transform->GetParent() : nullptr;
        if (parent != nullptr)
        {
            GameObject* parentObject = parent->GetGameObject();
            active = parentObject != nullptr && parentObject->IsActiveInHierarchy();
        }
    }
    m_ActiveState = active ? 1 : 0;
    return active;
}

void GameObject::Activate()
{
    if (IsActiveInHierarchy())
        return;
    m_IsActive = true;
    ActivateAwakeRecursively(0);
}

void GameObject::Deactivate(int32_t mode)
{
    if (!IsActiveInHierarchy())
    {
        m_IsActive = false;
        return;
    }
    m_IsActive = false;
    ActivateAwakeRecursively(mode);
}

void GameObject::SetActive(bool active)
{
    if (active)
        Activate();
    else
        Deactivate(0);
}

void GameObject::RefreshActiveState()
{
    if (m_ActiveState != kActiveStateUnknown)
        ActivateAwakeRecursively(0);
}

void GameObject::ActivateAwakeRecursively(int32_t mode)
{
    LoadAwakeQueue queue(kMemTempAlloc);
    ActivateRecursivelyInto(mode, queue);
    queue.AwakeAllForActivation(AwakeMode::Activation);
}

void GameObject::ActivateRecursivelyInto(int32_t mode, LoadAwakeQueue& queue)
{
    if (m_IsActivating)
    {
        ReportGameObjectError("GameObject is already being activated or deactivated.", GetInstanceID());
        return;
    }
    m_IsActivating = true;

    const uint8_t old = m_ActiveState;
    m_ActiveState = kActiveStateUnknown;
    const bool now = IsActiveInHierarchy();
    const bool changed = old == kActiveStateUnknown || (old != 0) != now;

    // Children first, so a subtree's components are all queued before anything awakens.
    if (Transform* transform = GetTransform())
    {
        for (size_t i = 0; i < transform->GetChildCount(); ++i)
        {
            Transform* child = transform->ChildAt(i);
            GameObject* childObject = child != nullptr ? child->GetGameObject() : nullptr;
            if (childObject != nullptr)
                childObject->ActivateRecursivelyInto(mode, queue);
        }
    }

    if (changed)
    {
        for (size_t i = 0; i < m_Component.size(); ++i)
        {
            Component* component = GetComponentAtIndex(i);
            if (component == nullptr)
                continue;
            if (now)
            {
                component->SetGameObjectInternal(this);
                queue.Add(component);
            }
            else
                component->Deactivate(mode);
        }
        if (now)
            UpdateActiveListMembership();
        else
            m_ActiveListNode.Unlink();
    }
    m_IsActivating = false;
}

void GameObject::UpdateActiveListMembership()
{
    m_ActiveListNode.Unlink();
    if (g_ActiveGameObjectLists == nullptr || !IsActiveInHierarchy())
        return;
    const int list = m_Tag != 0 ? ActiveGameObjectLists::kTaggedList : ActiveGameObjectLists::kUntaggedList;
    m_ActiveListNode.LinkAtFront(g_ActiveGameObjectLists->heads[list]);
}

// Messages

void GameObject::SendMessageToComponents(const MessageDefinition& definition, const MessagePayload& payload)
{
    const MessageHandlerTable* table = GetMessageHandlerTable();
    if (table == nullptr)
        return;
    // Handlers may change the list, so it is read again after each delivery.
    for (size_t i = 0; i < m_Component.size(); ++i)
    {
        const int32_t classID = m_Component[i].classID;
        if (!table->HasMessageSupport(classID, definition.messageID))
            continue;
        Component* component = GetComponentAtIndex(i);
        if (component != nullptr)
            table->GetClassHandlers(classID).HandleMessage(component, definition.messageID, payload);
    }
}

bool GameObject::WillHandleMessage(const MessageDefinition& definition)
{
    const MessageHandlerTable* table = GetMessageHandlerTable();
    if (table == nullptr)
        return false;
    for (size_t i = 0; i < m_Component.size(); ++i)
    {
        const int32_t classID = m_Component[i].classID;
        if (!table->HasMessageSupport(classID, definition.messageID))
            continue;
        if (table->WillHandleMessage(GetComponentAtIndex(i), classID, definition.messageID))
            return true;
    }
    return false;
}

void GameObject::UpdateSupportedMessages()
{
    const int32_t previous = m_SupportedMessages;
    m_SupportedMessages = 0;
    if (m_IsDestroying)
        return;
    int32_t mask = 0;
    for (size_t i = 0; i < m_Component.size(); ++i)
    {
        if (Component* component = GetComponentAtIndex(i))
            mask |= component->GetSupportedMessages();
    }
    m_SupportedMessages = mask;
    if (mask == previous)
        return;
    for (size_t i = 0; i < m_Component.size(); ++i)
    {
        if (Component* component = GetComponentAtIndex(i))
            component->SetSupportedMessages(mask);
    }
}

// Load repairs

void GameObject::CheckConsistency()
{
    for (size_t i = 0; i < m_Component.size();)
    {
        if (IsInstanceIDAvailable(m_Component[i].component.GetInstanceID()))
        {
            ++i;
            continue;
        }
        ReportGameObjectError(FormatString("Component %s could not be loaded when loading game object. Cleaning up!",
                                           ClassRegistry::GetClassName(m_Component[i].classID)),
                              GetInstanceID());
        RemoveComponentAtIndex(i);
    }
    for (size_t i = 0; i < m_Component.size(); ++i)
        GetComponentAtIndex(i);

    for (size_t i = 0; i < m_Component.size();)
    {
        // Loading the component may change this list: when the entry at i is another one now, it
        // is looked at.
        Component* component = GetComponentAtIndex(i);
        if (i >= m_Component.size())
            break;
        if (m_Component[i].component.GetWord() != reinterpret_cast<uintptr_t>(component))
            continue;
        if (component == nullptr)
        {
            ReportGameObjectError(std::string("Failed to load component (") +
                                      ClassRegistry::GetClassName(m_Component[i].classID) + ")! Removing it!",
                                  GetInstanceID());
            RemoveComponentAtIndex(i);
            continue;
        }
        const int32_t ownerID = component->GetGameObjectInstanceID();
        if (ownerID == GetInstanceID())
        {
            ++i;
            continue;
        }
        if (ownerID != 0)
        {
            // The component stays with its own game object; only this list lets go of it.
            ReportGameObjectError(std::string("Failed to load component (") + component->GetClassName() +
                                      ")! Removing it!",
                                  GetInstanceID());
            component->SetHideFlags(13);
            EraseComponentEntry(i);
            UpdateSupportedMessages();
            continue;
        }
        component->SetGameObjectInternal(this);
        ReportGameObjectError(std::string("Component (") + component->GetClassName() +
                                  ") has a broken GameObject reference. Fixing!",
                              GetInstanceID());
    }
    EnsureUniqueTransform(false, false);
}

void GameObject::MergeTransform(Transform& from, Transform& to, bool withValues)
{
    if (Transform* parent = from.GetParent())
    {
        const size_t index = parent->FindChild(&from);
        if (to.GetParent() == nullptr && index < parent->GetChildCount() && parent != &to)
        {
            parent->ReplaceChildEntry(index, &to);
            to.SetParentLinkInternal(parent);
        }
        else
            parent->RemoveChildEntry(&from);
    }
    for (size_t i = 0; i < from.GetChildCount(); ++i)
    {
        Transform* child = from.ChildAt(i);
        if (child == nullptr || child == &to)
            continue;
        child->SetParentLinkInternal(&to);
        if (to.FindChild(child) == to.GetChildCount())
            to.AppendChildEntry(child);
    }
    from.ClearChildEntries();
    from.SetParentLinkInternal(nullptr);
    if (withValues)
        to.SetLocalTRS(from.GetLocalPosition(), from.GetLocalRotation(), from.GetLocalScale());
}

void GameObject::DestroyTransformAt(size_t index)
{
    Component* component = GetComponentAtIndex(index);
    RemoveComponentAtIndex(index);
    if (component != nullptr)
        DeleteObject(component);
}

void GameObject::EnsureUniqueTransform(bool preferPlainTransform, bool alsoForAssets)
{
    size_t keptIndex = m_Component.size();
    bool replaced = false;
    for (size_t i = 0; i < m_Component.size();)
    {
        if (!IsTransformClass(m_Component[i].classID))
        {
            ++i;
            continue;
        }
        if (keptIndex == m_Component.size())
        {
            if (GetComponentAtIndex(i) != nullptr)
                keptIndex = i;
            ++i;
            continue;
        }
        if (!alsoForAssets && IsPersistent())
            return;
        Transform* kept = static_cast<Transform*>(GetComponentAtIndex(keptIndex));
        Transform* other = static_cast<Transform*>(GetComponentAtIndex(i));
        if (other == nullptr)
        {
            RemoveComponentAtIndex(i);
            continue;
        }
        const int32_t keptClass = m_Component[keptIndex].classID;
        if (m_Component[i].classID == keptClass || replaced)
        {
            MergeTransform(*other, *kept, false);
            DestroyTransformAt(i);
            continue;
        }
        replaced = true;
        if (keptClass == Transform::kRectTransformClassID && !preferPlainTransform)
        {
            MergeTransform(*other, *kept, true);
            DestroyTransformAt(i);
            continue;
        }
        MergeTransform(*kept, *other, true);
        DestroyTransformAt(keptIndex);
        keptIndex = i - 1;
    }

    if (keptIndex == m_Component.size())
    {
        ReportGameObjectError("Transform component could not be found on game object. Adding one!", GetInstanceID());
        // The adding path also moves the new transform to the front of the list.
        ProduceAndAttachComponent(*this, Transform::kClassID, nullptr, nullptr);
        return;
    }
    if (keptIndex != 0)
    {
        const ComponentPair first = m_Component[0];
        m_Component[0] = m_Component[keptIndex];
        m_Component[keptIndex] = first;
    }
}

// Class callbacks

void GameObject::InitializeClass()
{
    if (g_ActiveGameObjectLists != nullptr)
        return;
    void* storage = MemoryAllocate(sizeof(ActiveGameObjectLists), alignof(ActiveGameObjectLists), kMemBaseObject,
                                   kAllocateOptionNone, "", __LINE__);
    if (storage == nullptr)
        return;
    g_ActiveGameObjectLists = new (storage) ActiveGameObjectLists();
    for (GameObjectListNode& head : g_ActiveGameObjectLists->heads)
        head.MakeEmptyHead();
}

void GameObject::CleanupClass()
{
    if (g_ActiveGameObjectLists != nullptr)
    {
        for (GameObjectListNode& head : g_ActiveGameObjectLists->heads)
        {
            while (head.next != &head)
                head.next->Unlink();
        }
        g_ActiveGameObjectLists->~ActiveGameObjectLists();
        MemoryFree(g_ActiveGameObjectLists, kMemBaseObject);
        g_ActiveGameObjectLists = nullptr;
    }
    DestroyMessageTables();
}

void GameObject::RegisterClassCallbacks()
{
    ClassRegistration<GameObject>::RegisterClassCallbacks(&GameObject::InitializeClass, nullptr,
                                                          &GameObject::CleanupClass);
}
