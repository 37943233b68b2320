#include "Runtime/Camera/Halo.h"

#include "Runtime/Camera/HaloManager.h"
#include "Runtime/Objects/ClassRegistration.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/MessageTables.h"
#include "Runtime/Objects/Transform.h"

namespace
{
void OnHaloTransformChangedMessage(Object* receiver, int32_t, const MessagePayload&)
{
    Halo& halo = *static_cast<Halo*>(receiver);
    if (halo.GetHandle() != 0)
        halo.RefreshEntry();
}
} // namespace

void Halo::Reset()
{
    Base::Reset();
    m_Color = ColorRGBA(128, 128, 128, 255);
    m_Size = 5.0f;
}

void Halo::Awaken(AwakeMode mode)
{
    Base::Awaken(mode);
    // What was read from a file is written into the entry when the halo joins the manager.
    const bool fromFile = (static_cast<int32_t>(mode) & 1) != 0;
    if (!fromFile && m_Handle != 0)
        RefreshEntry();
}

void Halo::AddToManager()
{
    HaloManager* manager = GetHaloManager();
    if (manager == nullptr)
        return;
    m_Handle = manager->AddHalo();
    RefreshEntry();
}

void Halo::RemoveFromManager()
{
    if (HaloManager* manager = GetHaloManager())
        manager->RemoveHalo(m_Handle);
    m_Handle = 0;
}

void Halo::RefreshEntry()
{
    HaloManager* manager = GetHaloManager();
    GameObject* gameObject = GetGameObject();
    Transform* transform = gameObject != nullptr ? gameObject->GetTransform() : nullptr;
    if (manager == nullptr || transform == nullptr)
        return;
    manager->UpdateHalo(m_Handle, m_Color, 1u << gameObject->GetLayer(), transform->GetPosition(), m_Size);
}

void Halo::VirtualTransferWrite(BinaryWriteTransfer& transfer)
{
    Transfer(transfer);
}

void Halo::VirtualTransferRead(BinaryReadTransfer& transfer)
{
    Transfer(transfer);
}

void Halo::VirtualTransferRemap(PPtrRemapper& transfer)
{
    Transfer(transfer);
}

void Halo::VirtualTransferTypeTree(TypeTreeBuilder& builder)
{
    TransferObjectTypeTree(*this, builder);
}

void Halo::InitializeClass()
{
    if (GetMessageHandlerTable() != nullptr)
        RegisterMessageHandler(kClassID, kOnTransformChanged, &OnHaloTransformChangedMessage,
                               kOnTransformChanged.parameterKind);
}

void Halo::RegisterClassCallbacks()
{
    ClassRegistration<Halo>::RegisterClassCallbacks(&Halo::InitializeClass);
}
