#pragma once

#include "Runtime/Foundation/Utilities/DynamicArray.h"
#include "Runtime/Objects/EditorExtension.h"
#include "Runtime/Objects/MessageDefinition.h"
#include "Runtime/Objects/SharedNameString.h"
#include "Runtime/Objects/TaggedObjectRef.h"
#include "Runtime/Serialize/SerializeTraits.h"

#include <string>

class Component;
class GameObject;
class LoadAwakeQueue;
class Transform;

// The class ID of a component when it was added, and the component itself.
struct ComponentPair
{
    int32_t classID;
    TaggedObjectRef component;
};

template <>
struct SerializeTraits<ComponentPair>
{
    static constexpr uint32_t kMetaFlags = 0;
    static constexpr uint64_t kMinimumStreamSize = 12;
    static constexpr bool kIsBulkData = false;
    static const char* GetTypeString() { return "pair"; }
    static const void* GetValueAddress(const ComponentPair& data) { return &data; }
    template <class TransferFunction>
    static void Transfer(ComponentPair& data, TransferFunction& transfer)
    {
        transfer.Transfer(data.classID, "first");
        TransferTaggedReference<Component>(transfer, data.component, "second");
    }
};

// Removes one element of a plain array, the later ones moving up; an array that refers to
// storage it does not own (a resource image) takes a copy first.
template <class T, size_t Alignment>
void EraseArrayElement(DynamicArray<T, Alignment>& array, size_t index)
{
    if (index >= array.size())
        return;
    if (!array.OwnsStorage() && !array.Reserve(array.size() + 1))
        return;
    T* elements = array.data();
    for (size_t i = index + 1; i < array.size(); ++i)
        elements[i - 1] = elements[i];
    array.ResizeWithValue(array.size() - 1, T{}, false);
}

// A link in one of the circular lists of active game objects. A list head is a node whose
// owner is null; a node that is in no list has null links.
struct GameObjectListNode
{
    GameObjectListNode* next = nullptr;
    GameObjectListNode* previous = nullptr;
    GameObject* owner = nullptr;

    bool IsLinked() const { return next != nullptr; }
    void MakeEmptyHead()
    {
        next = this;
        previous = this;
    }
    void Unlink();
    // Links this node right after the head, at the front of the list.
    void LinkAtFront(GameObjectListNode& head);
};

// The two lists of active game objects: tagged ones, then untagged ones. Each list runs from
// the most recently activated object (head.next) to the earliest (head.previous).
struct ActiveGameObjectLists
{
    static constexpr int kTaggedList = 0;
    static constexpr int kUntaggedList = 1;
    GameObjectListNode heads[2];
};

// Null before GameObject::InitializeClass and after GameObject::CleanupClass.
ActiveGameObjectLists* GetActiveGameObjectLists();

// A scene object: a name, an ordered list of components with its transform first, a layer,
// a tag and its own active flag. Whether it is active also depends on its transform parents;
// activation passes run through the transform hierarchy and awaken or deactivate components.
class GameObject : public EditorExtension
{
public:
    using Base = EditorExtension;
    static constexpr int32_t kClassID = 1;
    static constexpr int32_t kBaseClassID = 18;
    static constexpr const char* kClassName = "GameObject";
    static constexpr bool kIsAbstract = false;
    static constexpr uint8_t kActiveStateUnknown = 255;
    static constexpr uint32_t kLayerCount = 32;

    GameObject(MemoryLabel label, ObjectCreationMode mode);
    ~GameObject() override;

    void Awaken(AwakeMode mode) override;
    void CheckConsistency() override;
    void Reset() override;
    std::string GetName() const override { return m_Name.GetText(); }
    const char* GetNameText() const { return m_Name.GetText(); }
    void SetName(const char* text) override;
    void SetHideFlags(int32_t value) override;
    int32_t GetClassID() const override { return kClassID; }
    void VirtualTransferWrite(BinaryWriteTransfer& transfer) override;
    void VirtualTransferRead(BinaryReadTransfer& transfer) override;
    void VirtualTransferRemap(PPtrRemapper& transfer) override;
    void VirtualTransferTypeTree(TypeTreeBuilder& builder) override;

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

    // Components. Searches compare the stored class IDs and resolve only the hit.
    size_t GetComponentCount() const { return m_Component.size(); }
    // The stored class ID, without resolving the component.
    int32_t GetComponentClassIDAtIndex(size_t index) const { return m_Component[index].classID; }
    Component* GetComponentAtIndex(size_t index);
    int32_t GetComponentIndex(const Component* component);
    Component* FindComponentExact(int32_t classID);
    Component* FindComponentDerivedFrom(int32_t classID);
    int32_t CountComponentsDerivedFrom(int32_t classID) const;
    Component* FindConflictingComponent(int32_t classID);
    // The first Transform or RectTransform.
    Transform* GetTransform();

    // Appends, copies the hide flags, attaches, awakens the component and tells every
    // component with "OnDidAddComponent".
    void AddComponentInternal(Component* component);
    // A loaded component that names this game object but is missing from its list (a damaged
    // count or entry) joins it as AddComponentInternal does; a transform so taken back stays the
    // object's one transform, the other (one the load repair made) merged into it.
    void TakeBackComponent(Component* component);
    // Appends and attaches, nothing else.
    void AddComponentEntry(Component* component);
    void RemoveComponentAtIndex(size_t index);
    void WillDestroyGameObject();
    bool IsBeingDestroyed() const { return m_IsDestroying; }
    // Keeps exactly one transform, at index 0.
    void EnsureUniqueTransform(bool preferPlainTransform = false, bool alsoForAssets = false);

    // Layer, tag, static flag.
    uint32_t GetLayer() const { return m_Layer; }
    void SetLayer(uint32_t layer);
    uint16_t GetTag() const { return m_Tag; }
    // Takes effect on the active lists at the next awakening or activation.
    void SetTag(uint16_t tag) { m_Tag = tag; }
    void SetStatic(bool) {}

    // Activation.
    bool IsActive() const { return m_IsActive; }
    bool IsActiveInHierarchy();
    bool IsActivating() const { return m_IsActivating; }
    void Activate();
    void Deactivate(int32_t mode);
    void SetActive(bool active);
    void RefreshActiveState();
    void ActivateAwakeRecursively(int32_t mode);
    void ActivateRecursivelyInto(int32_t mode, LoadAwakeQueue& queue);
    void UpdateActiveListMembership();
    bool IsInActiveList() const { return m_ActiveListNode.IsLinked(); }

    // Messages.
    void SendMessageToComponents(const MessageDefinition& definition, const MessagePayload& payload);
    bool WillHandleMessage(const MessageDefinition& definition);
    void UpdateSupportedMessages();
    int32_t GetSupportedMessages() const { return m_SupportedMessages; }

    static void InitializeClass();
    static void CleanupClass();
    static void RegisterClassCallbacks();

private:
    // Moves a transform's links and optionally its local values over to another transform.
    static void MergeTransform(Transform& from, Transform& to, bool withValues);
    void DestroyTransformAt(size_t index);
    void EraseComponentEntry(size_t index);
    // After a read: entries whose class ID names no component class are dropped, so that
    // every derivation test and cast by a stored class ID is defined.
    void DropEntriesOfNoComponentClass();

    DynamicArray<ComponentPair> m_Component;
    uint32_t m_Layer = 0;
    uint16_t m_Tag = 0;
    bool m_IsActive = false;
    uint8_t m_ActiveState = kActiveStateUnknown;
    bool m_IsDestroying = false;
    bool m_IsActivating = false;
    int32_t m_SupportedMessages = 0;
    SharedNameString m_Name;
    GameObjectListNode m_ActiveListNode;
};

template <class TransferFunction>
void GameObject::Transfer(TransferFunction& transfer)
{
    transfer.SetVersion(4);
    // A clone gets its components from the instantiation, not from the original's list.
    if (!transfer.IsCloning())
    {
        transfer.Transfer(m_Component, "m_Component", 0x10041);
        if constexpr (TransferFunction::kIsReading)
            DropEntriesOfNoComponentClass();
    }
    transfer.Transfer(m_Layer, "m_Layer");
    std::string name;
    if constexpr (TransferFunction::kIsWriting)
        name = m_Name.GetText();
    transfer.Transfer(name, "m_Name");
    transfer.Align();
    if constexpr (TransferFunction::kIsReading)
        m_Name.Set(name.c_str(), GetMemoryLabel());
    transfer.Transfer(m_Tag, "m_Tag");
    transfer.Transfer(m_IsActive, "m_IsActive");
}
