#include "Runtime/Camera/FlareLayer.h"

#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/FlareManager.h"
#include "Runtime/Objects/ClassRegistration.h"
#include "Runtime/Objects/GameObject.h"

namespace
{
const Camera* CameraOf(FlareLayer& layer)
{
    GameObject* gameObject = layer.GetGameObject();
    return gameObject != nullptr ? dynamic_cast<Camera*>(gameObject->FindComponentExact(Camera::kClassID)) : nullptr;
}
} // namespace

void FlareLayer::AddToManager()
{
    GetFlareManager().AddCamera(CameraOf(*this));
}

void FlareLayer::RemoveFromManager()
{
    GetFlareManager().RemoveCamera(CameraOf(*this));
}

void FlareLayer::VirtualTransferWrite(BinaryWriteTransfer& transfer)
{
    Transfer(transfer);
}

void FlareLayer::VirtualTransferRead(BinaryReadTransfer& transfer)
{
    Transfer(transfer);
}

void FlareLayer::VirtualTransferRemap(PPtrRemapper& transfer)
{
    Transfer(transfer);
}

void FlareLayer::VirtualTransferTypeTree(TypeTreeBuilder& builder)
{
    TransferObjectTypeTree(*this, builder);
}

void FlareLayer::RegisterClassCallbacks()
{
    ClassRegistration<FlareLayer>::RegisterClassCallbacks();
}
