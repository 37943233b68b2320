#pragma once
#include "Runtime/Serialize/BinaryReadTransfer.h"
#include "Runtime/Serialize/BinaryWriteTransfer.h"
#include "Runtime/Serialize/PPtrRemapper.h"
#include "Runtime/Serialize/TypeTreeBuilder.h"

// The one idiom by which an engine class serializes. The class declares
//     template <class TransferFunction> void Transfer(TransferFunction& transfer);
// which runs Base::Transfer(transfer) first and then names its own fields; and it overrides
// the four transfer operations of Object with KESTO_IMPLEMENT_OBJECT_TRANSFERS(Class) in its
// source file. Adding a field means touching Transfer only.

// The type-tree entry of a class: its fields under a root "Base" typed with the class name.
template <class T>
void TransferObjectTypeTree(T& object, TypeTreeBuilder& builder)
{
    builder.BeginField("Base", T::kClassName, &object, 0);
    object.Transfer(builder);
    builder.EndField();
}

#define KESTO_IMPLEMENT_OBJECT_TRANSFERS(Class)                                                                        \
    void Class::VirtualTransferWrite(BinaryWriteTransfer& transfer) { Transfer(transfer); }                           \
    void Class::VirtualTransferRead(BinaryReadTransfer& transfer) { Transfer(transfer); }                             \
    void Class::VirtualTransferRemap(PPtrRemapper& transfer) { Transfer(transfer); }                                  \
    void Class::VirtualTransferTypeTree(TypeTreeBuilder& builder) { TransferObjectTypeTree(*this, builder); }

// The matching declarations inside the class.
#define KESTO_DECLARE_OBJECT_TRANSFERS                                                                                 \
    void VirtualTransferWrite(BinaryWriteTransfer& transfer) override;                                                \
    void VirtualTransferRead(BinaryReadTransfer& transfer) override;                                                  \
    void VirtualTransferRemap(PPtrRemapper& transfer) override;                                                       \
    void VirtualTransferTypeTree(TypeTreeBuilder& builder) override;
