#pragma once

#include "Runtime/Objects/EditorExtension.h"
#include "Runtime/Objects/SharedNameString.h"

#include <string>

// The abstract base of every asset class that carries a name.
class NamedObject : public EditorExtension
{
public:
    using Base = EditorExtension;
    static constexpr int32_t kClassID = 130;
    static constexpr int32_t kBaseClassID = 18;
    static constexpr const char* kClassName = "NamedObject";
    static constexpr bool kIsAbstract = true;

    NamedObject(MemoryLabel label, ObjectCreationMode mode);

    std::string GetName() const override { return m_Name.GetText(); }
    // The same text again changes nothing, so no block is made or dropped.
    void SetName(const char* text) override;
    int32_t GetClassID() const override { return kClassID; }
    void VirtualTransferWrite(BinaryWriteTransfer& transfer) override;
    void VirtualTransferRead(BinaryReadTransfer& transfer) override;
    void VirtualTransferRemap(PPtrRemapper& transfer) override;
    void VirtualTransferTypeTree(TypeTreeBuilder& builder) override;

    const SharedNameString& GetNameString() const { return m_Name; }

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

    static void RegisterClassCallbacks();

protected:
    SharedNameString m_Name;
};

template <class TransferFunction>
void NamedObject::Transfer(TransferFunction& transfer)
{
    std::string name;
    if constexpr (TransferFunction::kIsWriting)
        name = m_Name.GetText();
    transfer.Transfer(name, "m_Name", 0x1);
    transfer.Align();
    if constexpr (TransferFunction::kIsReading)
        m_Name.Set(name.c_str(), GetMemoryLabel());
}
