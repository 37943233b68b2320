#include "Modules/Physics/InteractiveCloth.h"

#include "Modules/Physics/Collider.h"
#include "Modules/Physics/PhysicsWorld.h"

#include "Kits/PhysicsKit/NxCloth.h"
#include "Kits/PhysicsKit/NxPhysicsSDK.h"
#include "Kits/PhysicsKit/NxScene.h"
#include "Runtime/Objects/ClassRegistration.h"

namespace
{
// A sleeping interactive cloth neither moves nor collides.
constexpr uint32_t kSleepFlags = Cloth::kStaticFlag | Cloth::kNoCollisionFlag;
} // namespace

InteractiveCloth::InteractiveCloth(MemoryLabel label, ObjectCreationMode mode) : Cloth(label, mode)
{
}

InteractiveCloth::~InteractiveCloth()
{
    m_FixedNode.Unlink();
    ReleaseCloth();
}

void InteractiveCloth::RegisterClassCallbacks()
{
    ClassRegistration<InteractiveCloth>::RegisterClassCallbacks();
}

void InteractiveCloth::Reset()
{
    Base::Reset();
    m_Friction = 0.5f;
    m_Density = 1.0f;
    m_Pressure = 0.0f;
    m_CollisionResponse = 0.0f;
    m_TearFactor = 0.0f;
    m_AttachmentTearFactor = 0.5f;
    m_AttachmentResponse = 0.2f;
}

void InteractiveCloth::AddToManager()
{
    GetFixedBehaviourManager().AddBehaviour(m_FixedNode, -1);
}

void InteractiveCloth::RemoveFromManager()
{
    GetFixedBehaviourManager().RemoveBehaviour(m_FixedNode);
}

void InteractiveCloth::SetFriction(float value)
{
    StoreSetting(m_Friction, value, false, true);
    if (m_KitCloth != nullptr)
        m_KitCloth->setFriction(m_Friction);
}

void InteractiveCloth::SetDensity(float value)
{
    StoreSetting(m_Density, value, true, false);
    if (m_KitCloth != nullptr && m_KitCloth->getDensity() != m_Density)
        Create();
}

void InteractiveCloth::SetPressure(float value)
{
    StoreSetting(m_Pressure, value, false, false);
    if (m_KitCloth == nullptr)
        return;
    const bool on = m_Pressure > 0.0f && !m_Torn;
    if (on)
        m_KitCloth->setPressure(m_Pressure);
    SetKitFlag(kPressureFlag, on);
}

void InteractiveCloth::SetCollisionResponse(float value)
{
    StoreSetting(m_CollisionResponse, value, false, false);
    if (m_KitCloth == nullptr)
        return;
    if (m_CollisionResponse > 0.0f)
        m_KitCloth->setCollisionResponseCoefficient(m_CollisionResponse);
    SetKitFlag(kTwoWayFlag, m_CollisionResponse > 0.0f);
}

void InteractiveCloth::SetTearFactor(float value)
{
    StoreSetting(m_TearFactor, value, false, false);
    if (m_KitCloth == nullptr)
        return;
    const bool kitTearable = (m_KitCloth->getFlags() & kTearableFlag) != 0;
    if ((m_TearFactor > 0.0f) != kitTearable)
        Create();
    else if (m_TearFactor > 0.0f)
        m_KitCloth->setTearFactor(m_TearFactor + 1.0f);
}

void InteractiveCloth::SetAttachmentTearFactor(float value)
{
    StoreSetting(m_AttachmentTearFactor, value, false, false);
    if (m_KitCloth != nullptr && m_AttachmentTearFactor > 0.0f)
        m_KitCloth->setAttachmentTearFactor(m_AttachmentTearFactor + 1.0f);
}

void InteractiveCloth::SetAttachmentResponse(float value)
{
    StoreSetting(m_AttachmentResponse, value, false, true);
    if (m_KitCloth != nullptr)
        m_KitCloth->setAttachmentResponseCoefficient(m_AttachmentResponse);
}

void InteractiveCloth::Create()
{
    ReleaseCloth();
    m_CreatedFrom = m_Mesh;
    if (m_Mesh.GetInstanceID() == 0)
        return;
    m_Torn = false;
    NxScene* scene = GetDynamicsScene();
    if (scene == nullptr || !SetupMeshData(true, false, m_TearFactor > 0.0f ? 2 : 1))
        return;
    NxClothDesc desc;
    if (!SetupClothDesc(desc, true))
        return;
    desc.density = m_Density;
    desc.pressure = m_Pressure;
    desc.friction = m_Friction;
    if (m_TearFactor > 0.0f)
        desc.tearFactor = m_TearFactor + 1.0f;
    desc.collisionResponseCoefficient = m_CollisionResponse;
    desc.attachmentTearFactor = m_AttachmentTearFactor + 1.0f;
    desc.attachmentResponseCoefficient = m_AttachmentResponse;
    if (m_Pressure > 0.0f)
        desc.flags |= kPressureFlag;
    if (m_CollisionResponse > 0.0f)
        desc.flags |= kTwoWayFlag;
    if (m_TearFactor > 0.0f)
        desc.flags |= kTearableFlag;
    m_KitCloth = scene->createCloth(desc);
    if (m_KitCloth == nullptr)
    {
        GetDynamicsSDK()->releaseClothMesh(*desc.clothMesh);
        return;
    }
    m_ClothScene = scene;
    ++m_CreationCount;
    for (const ClothAttachment& attachment : m_AttachedColliders)
    {
        Collider* collider = attachment.m_Collider;
        if (collider == nullptr)
            continue;
        NxShape* shape = collider->CreateIfNeeded();
        if (shape == nullptr)
            continue;
        m_KitCloth->attachToShape(shape, (attachment.m_TwoWayInteraction ? NX_CLOTH_ATTACHMENT_TWOWAY : 0u) |
                                             (attachment.m_Tearable ? NX_CLOTH_ATTACHMENT_TEARABLE : 0u));
        m_NeedsWake = true;
    }
}

void InteractiveCloth::NoteTearing()
{
    if (m_KitCloth == nullptr || m_KitVertexCount <= m_VertexCount)
        return;
    m_Torn = true;
    SetKitFlag(kPressureFlag, false);
}

void InteractiveCloth::FixedUpdate()
{
    Base::FixedUpdate();
    NoteTearing();
}

void InteractiveCloth::UpdateRenderData()
{
    NoteTearing();
    Base::UpdateRenderData();
}

void InteractiveCloth::Sleep()
{
    Base::Sleep();
    if (m_KitCloth != nullptr)
        SetKitFlag(kSleepFlags, true);
}

void InteractiveCloth::Wake()
{
    Base::Wake();
    if (m_KitCloth != nullptr)
        SetKitFlag(kSleepFlags, false);
}

void InteractiveCloth::Awaken(AwakeMode mode)
{
    if (m_KitCloth != nullptr)
    {
        if (m_Mesh != m_CreatedFrom)
            Create();
        SetFriction(m_Friction);
        SetPressure(m_Pressure);
        SetCollisionResponse(m_CollisionResponse);
        SetAttachmentTearFactor(m_AttachmentTearFactor);
        SetAttachmentResponse(m_AttachmentResponse);
        SetTearFactor(m_TearFactor);
        SetDensity(m_Density);
    }
    Base::Awaken(mode);
}

KESTO_IMPLEMENT_OBJECT_TRANSFERS(InteractiveCloth)
