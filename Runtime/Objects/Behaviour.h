#pragma once

#include "Runtime/Objects/BehaviourManager.h"
#include "Runtime/Objects/Component.h"
#include "Runtime/Serialize/SerializeTraits.h"

#include <cstdint>

// A component that can be switched on and off. While enabled and on a game object active in
// the hierarchy it is "added": it has joined the managers that call it. Each concrete
// subclass says which managers those are.
class Behaviour : public Component
{
public:
    using Base = Component;
    static constexpr int32_t kClassID = 8;
    static constexpr int32_t kBaseClassID = 2;
    static constexpr const char* kClassName = "Behaviour";
    static constexpr bool kIsAbstract = true;

    Behaviour(MemoryLabel label, ObjectCreationMode mode) : Component(label, mode) {}

    int32_t GetClassID() const override { return kClassID; }
    void Awaken(AwakeMode mode) override;
    void Deactivate(int32_t operation) override;
    void VirtualTransferWrite(BinaryWriteTransfer& transfer) override;
    void VirtualTransferRead(BinaryReadTransfer& transfer) override;
    void VirtualTransferRemap(PPtrRemapper& transfer) override;
    void VirtualTransferTypeTree(TypeTreeBuilder& builder) override;

    virtual void Update() {}
    virtual void FixedUpdate() {}
    virtual void LateUpdate() {}
    virtual void SetEnabled(bool enabled);
    virtual void AddToManager() {}
    virtual void RemoveFromManager() {}

    bool GetEnabled() const { return m_Enabled != 0; }
    bool IsAddedToManager() const { return m_IsAdded != 0; }
    // Joins or leaves the managers so that "added" matches enabled-and-active.
    void UpdateManagerState(bool active);

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

    static void RegisterClassCallbacks();
    static void InitializeClass();
    static void CleanupClass();

private:
    bool IsGameObjectActive();

    uint8_t m_Enabled = 1;
    uint8_t m_IsAdded = 0;
};

template <class TransferFunction>
void Behaviour::Transfer(TransferFunction& transfer)
{
    Component::Transfer(transfer);
    if constexpr (!TransferFunction::kIsRemapping)
    {
        transfer.Transfer(m_Enabled, "m_Enabled", 0x101);
        transfer.Align();
    }
}
