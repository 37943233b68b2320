#pragma once

#include "Runtime/Objects/EditorExtension.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/MessageDefinition.h"
#include "Runtime/Objects/TaggedObjectRef.h"
#include "Runtime/Serialize/SerializeTraits.h"

#include <string>

// The base of everything that lives on a game object. It holds its game object, takes its
// name from it, and adds the operations through which a game object talks to its components.
class Component : public EditorExtension
{
public:
    using Base = EditorExtension;
    static constexpr int32_t kClassID = 2;
    static constexpr int32_t kBaseClassID = 18;
    static constexpr const char* kClassName = "Component";
    static constexpr bool kIsAbstract = false;

    Component(MemoryLabel label, ObjectCreationMode mode) : EditorExtension(label, mode) {}

    void Awaken(AwakeMode mode) override;
    // Re-adds this component to its game object when the game object's list lacks it.
    void CheckConsistency() override;
    // The game object's name; the class name while detached.
    std::string GetName() const override;
    void SetName(const char* text) override;
    int32_t GetClassID() const override { return kClassID; }
    void VirtualTransferWrite(BinaryWriteTransfer& transfer) override;
    void VirtualTransferRead(BinaryReadTransfer& transfer) override;
    void VirtualTransferRemap(PPtrRemapper& transfer) override;
    void VirtualTransferTypeTree(TypeTreeBuilder& builder) override;

    // The bits this component wants in its game object's supported-message mask.
    virtual int32_t GetSupportedMessages() { return 0; }
    // Told the union mask of the game object.
    virtual void SetSupportedMessages(int32_t) {}
    // Called on every component when its game object starts being destroyed.
    virtual void WillDestroyComponent() {}
    // Called when the game object leaves the active hierarchy.
    virtual void Deactivate(int32_t) {}

    GameObject* GetGameObject();
    const GameObject* GetGameObject() const;
    // Only the game object side attaches and detaches.
    void SetGameObjectInternal(GameObject* gameObject);
    // Without resolving.
    int32_t GetGameObjectInstanceID() const { return m_GameObject.GetInstanceID(); }
    // To every component of the game object that handles it, this one included; nothing while detached.
    void SendMessageToGameObject(const MessageDefinition& definition, const MessagePayload& payload);

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

    static void RegisterClassCallbacks();

private:
    // Resolving writes the pointer back, also from const queries.
    mutable TaggedObjectRef m_GameObject;
};

template <class TransferFunction>
void Component::Transfer(TransferFunction& transfer)
{
    // A clone keeps the game object its creator gave it.
    if (transfer.IsCloning())
        return;
    TransferTaggedReference<GameObject>(transfer, m_GameObject, "m_GameObject", 0x10041);
}
