#include "Runtime/Camera/HaloLayer.h"

#include "Runtime/Objects/ClassRegistration.h"

void HaloLayer::VirtualTransferWrite(BinaryWriteTransfer& transfer)
{
    Transfer(transfer);
}

void HaloLayer::VirtualTransferRead(BinaryReadTransfer& transfer)
{
    Transfer(transfer);
}

void HaloLayer::VirtualTransferRemap(PPtrRemapper& transfer)
{
    Transfer(transfer);
}

void HaloLayer::VirtualTransferTypeTree(TypeTreeBuilder& builder)
{
    TransferObjectTypeTree(*this, builder);
}

void HaloLayer::RegisterClassCallbacks()
{
    ClassRegistration<HaloLayer>::RegisterClassCallbacks();
}
