#include "Runtime/Camera/LensFlare.h"

#include "Runtime/Camera/FlareManager.h"
#include "Runtime/Objects/ClassRegistration.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/MessageTables.h"
#include "Runtime/Objects/Transform.h"

namespace
{
constexpr uint32_t kDefaultIgnoreLayers = 6;

void OnLensFlareTransformChangedMessage(Object* receiver, int32_t, const MessagePayload&)
{
    LensFlare& flare = *static_cast<LensFlare*>(receiver);
    if (flare.GetHandle() != -1)
        flare.RefreshEntry();
}
} // namespace

void LensFlare::Reset()
{
    Base::Reset();
    m_Color = ColorRGBAf(1.0f, 1.0f, 1.0f, 0.0f);
    m_Brightness = 1.0f;
    m_FadeSpeed = 3.0f;
    m_IgnoreLayers.m_Bits = kDefaultIgnoreLayers;
    m_Directional = false;
}

void LensFlare::Awaken(AwakeMode mode)
{
    Base::Awaken(mode);
    const bool fromFile = (static_cast<int32_t>(mode) & 1) != 0;
    if (!fromFile && m_Handle != -1)
        RefreshEntry();
}

void LensFlare::AddToManager()
{
    m_Handle = GetFlareManager().AddFlare();
    RefreshEntry();
}

void LensFlare::RemoveFromManager()
{
    GetFlareManager().RemoveFlare(m_Handle);
    m_Handle = -1;
}

void LensFlare::RefreshEntry()
{
    GameObject* gameObject = GetGameObject();
    Transform* transform = gameObject != nullptr ? gameObject->GetTransform() : nullptr;
    if (transform == nullptr)
        return;
    const Vector3f position =
        m_Directional ? transform->TransformDirection(Vector3f(0.0f, 0.0f, 1.0f)) : transform->GetPosition();
    GetFlareManager().UpdateFlare(m_Handle, ResolveFlare(m_Flare.GetInstanceID()), position, m_Directional, m_Color,
                                  1u << gameObject->GetLayer(), m_IgnoreLayers.m_Bits, m_Brightness, m_FadeSpeed);
}

void LensFlare::VirtualTransferWrite(BinaryWriteTransfer& transfer)
{
    Transfer(transfer);
}

void LensFlare::VirtualTransferRead(BinaryReadTransfer& transfer)
{
    Transfer(transfer);
}

void LensFlare::VirtualTransferRemap(PPtrRemapper& transfer)
{
    Transfer(transfer);
}

void LensFlare::VirtualTransferTypeTree(TypeTreeBuilder& builder)
{
    TransferObjectTypeTree(*this, builder);
}

void LensFlare::InitializeClass()
{
    if (GetMessageHandlerTable() != nullptr)
        RegisterMessageHandler(kClassID, kOnTransformChanged, &OnLensFlareTransformChangedMessage,
                               kOnTransformChanged.parameterKind);
}

void LensFlare::RegisterClassCallbacks()
{
    ClassRegistration<LensFlare>::RegisterClassCallbacks(&LensFlare::InitializeClass);
}
