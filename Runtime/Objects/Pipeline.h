#pragma once

#include "Runtime/Objects/Component.h"

// A component without state of its own; it serializes exactly like a plain Component under
// its own type name.
class Pipeline : public Component
{
public:
    using Base = Component;
    static constexpr int32_t kClassID = 17;
    static constexpr int32_t kBaseClassID = Component::kClassID;
    static constexpr const char* kClassName = "Pipeline";
    static constexpr bool kIsAbstract = false;

    Pipeline(MemoryLabel label, ObjectCreationMode mode) : Component(label, mode) {}

    int32_t GetClassID() const override { return kClassID; }
    void VirtualTransferWrite(BinaryWriteTransfer& transfer) override;
    void VirtualTransferRead(BinaryReadTransfer& transfer) override;
    void VirtualTransferRemap(PPtrRemapper& transfer) override;
    void VirtualTransferTypeTree(TypeTreeBuilder& builder) override;

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        Component::Transfer(transfer);
    }

    static void RegisterClassCallbacks();
};
