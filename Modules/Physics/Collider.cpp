#include "Modules/Physics/Collider.h"

#include "Modules/Physics/PhysicsKitConversions.h"
#include "Modules/Physics/PhysicsManager.h"
#include "Modules/Physics/PhysicsWorld.h"

#include "Kits/PhysicsKit/NxCCDSkeleton.h"
#include "Kits/PhysicsKit/NxPhysicsSDK.h"
#include "Kits/PhysicsKit/NxShape.h"
#include "Runtime/Foundation/Log/LogSink.h"
#include "Runtime/Objects/ClassRegistration.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/MessageDefinition.h"
#include "Runtime/Objects/MessageTables.h"
#include "Runtime/Objects/Transform.h"

#include <cmath>
#include <string>

namespace
{
const ColliderBodyLink* g_BodyLink = nullptr;

constexpr int32_t kRaycastColliderClassID = 140;
constexpr int32_t kBodyClassID = 54;
// The game object's supported-message bits a static actor's contact reports follow.
constexpr int32_t kHandlesCollisionStay = 1 << 0;
constexpr int32_t kHandlesCollisionEnterOrExit = 1 << 1;

void ReportColliderError(const char* message, const Collider& collider)
{
    ReportLogMessage(message, 0, __FILE__, __LINE__, kLogModeError, collider.GetInstanceID());
}

constexpr const char* kIllegalParameters =
    "This collider has some illegal parameters. Choose 'Reset' in the component popup menu to fix it.";
constexpr const char* kCouldNotCreateActor =
    "Could not create actor. Maybe you are using too many colliders or rigidbodies in your scene?";

bool RaycastsHitTriggers()
{
    const PhysicsManager* manager = GetPhysicsManagerIfExists();
    return manager == nullptr || manager->GetRaycastsHitTriggers();
}

bool IsFinitePose(const NxPose& pose)
{
    return NxIsFinite(pose.position) && NxIsFinite(pose.orientation);
}

Object* OwnerBody(const NxShape& shape)
{
    return static_cast<Object*>(shape.getActor().userData);
}

void ReleaseSkeleton(NxCCDSkeleton* skeleton)
{
    if (skeleton == nullptr)
        return;
    if (NxPhysicsSDK* sdk = GetDynamicsSDK())
        sdk->releaseCCDSkeleton(*skeleton);
}

void OnLayersChangedMessage(Object* receiver, int32_t, const MessagePayload&)
{
    static_cast<Collider*>(receiver)->LayersChanged();
}

void OnForceRecreateMessage(Object* receiver, int32_t, const MessagePayload&)
{
    static_cast<Collider*>(receiver)->ForceRecreate();
}

void OnTransformChangedMessage(Object* receiver, int32_t, const MessagePayload& payload)
{
    static_cast<Collider*>(receiver)->TransformChanged(payload.value.intValue);
}
} // namespace

void SetColliderBodyLink(const ColliderBodyLink* link)
{
    g_BodyLink = link;
}

const ColliderBodyLink* GetColliderBodyLink()
{
    return g_BodyLink;
}

Collider::Collider(MemoryLabel label, ObjectCreationMode mode) : Component(label, mode)
{
}

Collider::~Collider()
{
    Collider::Cleanup();
}

void Collider::RegisterClassCallbacks()
{
    ClassRegistration<Collider>::RegisterClassCallbacks(&Collider::InitializeClass);
}

void Collider::InitializeClass()
{
    if (GetMessageHandlerTable() == nullptr)
        return;
    RegisterMessageHandler(kClassID, kOnLayersChanged, &OnLayersChangedMessage, kOnLayersChanged.parameterKind);
    RegisterMessageHandler(kClassID, kForceRecreateCollider, &OnForceRecreateMessage,
                           kForceRecreateCollider.parameterKind);
    RegisterMessageHandler(kClassID, kOnTransformChanged, &OnTransformChangedMessage, kOnTransformChanged.parameterKind);
}

Transform* Collider::GetOwnTransform()
{
    GameObject* gameObject = GetGameObject();
    return gameObject != nullptr ? gameObject->GetTransform() : nullptr;
}

bool Collider::IsActiveAndEnabled()
{
    GameObject* gameObject = GetGameObject();
    return m_Enabled && gameObject != nullptr && gameObject->IsActiveInHierarchy();
}

void Collider::Awaken(AwakeMode mode)
{
    Base::Awaken(mode);
    if (!IsActiveAndEnabled())
    {
        Cleanup();
        return;
    }
    if (m_Shape != nullptr)
    {
        if (SupportsMaterial())
            SetMaterial(m_Material);
        SetIsTrigger(m_IsTrigger);
    }
    CreateIfNeeded();
}

void Collider::Deactivate(int32_t)
{
    Cleanup();
}

void Collider::SetSupportedMessages(int32_t mask)
{
    if (m_Shape == nullptr || OwnerBody(*m_Shape) != nullptr)
        return;
    m_Shape->getActor().setGroup(StaticActorGroup(mask));
}

uint16_t Collider::StaticActorGroup(int32_t supportedMessages)
{
    return (supportedMessages & kHandlesCollisionStay) != 0          ? 2
           : (supportedMessages & kHandlesCollisionEnterOrExit) != 0 ? 1
                                                                     : 0;
}

void Collider::SetEnabled(bool enabled)
{
    if (enabled == m_Enabled)
        return;
    m_Enabled = enabled;
    Cleanup();
    CreateIfNeeded();
}

void Collider::SetIsTrigger(bool trigger)
{
    m_IsTrigger = trigger;
    if (m_Shape != nullptr)
    {
        m_Shape->setFlag(static_cast<NxShapeFlag>(kTriggerShapeFlags), trigger);
        m_Shape->setFlag(NX_SF_DISABLE_RAYCASTING, trigger && !RaycastsHitTriggers());
    }
    UpdateMassOfBody();
}

void Collider::SetMaterial(PPtr<PhysicMaterial> material)
{
    if (!SupportsMaterial())
    {
        const std::string message = std::string("Setting the Material property is not supported for Colliders of type ") +
                                    ClassRegistry::GetClassName(GetClassID()) + ".";
        ReportColliderError(message.c_str(), *this);
    }
    m_Material = material;
    if (m_Shape != nullptr)
        m_Shape->setMaterial(static_cast<uint16_t>(GetMaterialIndex()));
}

int32_t Collider::GetMaterialIndex() const
{
    const PhysicMaterial* material = m_Material;
    return material != nullptr ? material->GetMaterialIndex() : 0;
}

AABB Collider::GetBounds()
{
    if (m_Shape != nullptr)
    {
        NxBounds3 bounds;
        m_Shape->getWorldBounds(bounds);
        const Vector3f min = FromKit(bounds.min);
        const Vector3f max = FromKit(bounds.max);
        return AABB((min + max) * 0.5f, (max - min) * 0.5f);
    }
    Transform* transform = GetOwnTransform();
    return AABB(transform != nullptr ? transform->GetPosition() : Vector3f(0.0f, 0.0f, 0.0f), Vector3f(0.0f, 0.0f, 0.0f));
}

NxShape* Collider::CreateIfNeeded()
{
    if (m_Shape == nullptr && IsActiveAndEnabled())
        Create(nullptr);
    return m_Shape;
}

Object* Collider::GetAttachedRigidbody() const
{
    return m_Shape != nullptr ? OwnerBody(*m_Shape) : nullptr;
}

Object* Collider::FindNewAttachedRigidbody(const Object* ignoreBody)
{
    // Without the rigidbody's side of the link no body can hold a shape.
    if (g_BodyLink == nullptr)
        return nullptr;
    for (Transform* transform = GetOwnTransform(); transform != nullptr; transform = transform->GetParent())
    {
        GameObject* gameObject = transform->GetGameObject();
        if (gameObject == nullptr)
            continue;
        Component* body = gameObject->FindComponentDerivedFrom(kBodyClassID);
        if (body != nullptr && body != ignoreBody && gameObject->IsActiveInHierarchy())
            return body;
    }
    return nullptr;
}

void Collider::FinalizeCreate(NxShapeDesc& desc, bool withMaterial, const Object* ignoreBody)
{
    NxScene* scene = GetDynamicsScene();
    GameObject* gameObject = GetGameObject();
    if (scene == nullptr || gameObject == nullptr)
        return;
    if (m_IsTrigger)
    {
        desc.shapeFlags |= kTriggerShapeFlags;
        if (!RaycastsHitTriggers())
            desc.shapeFlags |= kNotRaycastShapeFlag;
    }
    Object* body = FindNewAttachedRigidbody(ignoreBody);
    desc.userData = this;
    if (withMaterial)
        desc.materialIndex = static_cast<uint16_t>(GetMaterialIndex());
    desc.group = static_cast<uint16_t>(gameObject->GetLayer());
    if (!desc.isValid())
    {
        ReportColliderError(kIllegalParameters, *this);
        return;
    }

    if (body == nullptr)
    {
        NxActorDesc actorDesc;
        actorDesc.density = 0.0f;
        actorDesc.shapes = &desc;
        actorDesc.shapeCount = 1;
        NxActor* actor = scene->createActor(actorDesc);
        if (actor == nullptr)
        {
            ReportColliderError(kCouldNotCreateActor, *this);
            return;
        }
        m_Shape = actor->getShapes()[0];
        UpdateStaticPose();
        SetSupportedMessages(gameObject->GetSupportedMessages());
        return;
    }

    const int32_t collisionDetection = g_BodyLink->getCollisionDetection(*body);
    if (collisionDetection != 0)
    {
        if (collisionDetection == 2)
            desc.shapeFlags |= kDynamicCCDShapeFlag;
        desc.ccdSkeleton = CreateCCDSkeleton(kCCDSkeletonScale);
    }
    NxActor* actor = g_BodyLink->ensureActor(*body);
    auto* bodyComponent = static_cast<Component*>(body);
    Transform* own = GetOwnTransform();
    Transform* bodyTransform =
        bodyComponent->GetGameObject() != nullptr ? bodyComponent->GetGameObject()->GetTransform() : nullptr;
    if (actor == nullptr || own == nullptr || bodyTransform == nullptr)
    {
        ReleaseSkeleton(desc.ccdSkeleton);
        ReportColliderError(kCouldNotCreateActor, *this);
        return;
    }
    NxPose local;
    if (!ComputeRelativePose(*own, *bodyTransform, local))
    {
        ReleaseSkeleton(desc.ccdSkeleton);
        return;
    }
    desc.localPose = local;
    m_Shape = actor->createShape(desc);
    if (m_Shape == nullptr)
    {
        ReleaseSkeleton(desc.ccdSkeleton);
        return;
    }
    // The body keeps its total mass; its centre of mass and inertia follow the shapes.
    if (!m_IsTrigger && GetClassID() != kRaycastColliderClassID)
        actor->updateMassFromShapes(0.0f, actor->getMass());
}

void Collider::Cleanup()
{
    if (m_Shape == nullptr)
        return;
    NxShape* shape = m_Shape;
    m_Shape = nullptr;
    NxCCDSkeleton* skeleton = shape->getCCDSkeleton();
    NxActor& actor = shape->getActor();
    if (actor.userData != nullptr)
        actor.releaseShape(*shape);
    else
        actor.getScene().releaseActor(actor);
    ReleaseSkeleton(skeleton);
}

void Collider::Recreate()
{
    if (m_Shape == nullptr)
        return;
    Cleanup();
    Create(nullptr);
}

bool Collider::RelativePoseOf(const NxPose& world, Transform& body, NxPose& pose)
{
    Vector3f bodyPosition;
    Quaternionf bodyRotation;
    body.GetPositionAndRotation(bodyPosition, bodyRotation);
    const Quaternionf inverse = Inverse(bodyRotation);
    const Vector3f offset = FromKit(world.position) - bodyPosition;
    pose.position = ToKit(RotateVectorByQuat(inverse, offset));
    pose.orientation = ToKit(inverse * FromKit(world.orientation));
    if (!IsFinitePose(pose))
    {
        ReportColliderError("Invalid parameter because it was infinity or nan.", *this);
        return false;
    }
    return true;
}

bool Collider::ComputeRelativePose(Transform& own, Transform& body, NxPose& pose)
{
    if (&own == &body)
    {
        pose = NxPose{};
        return true;
    }
    Vector3f position;
    Quaternionf rotation;
    own.GetPositionAndRotation(position, rotation);
    return RelativePoseOf(NxPose{ToKit(position), ToKit(rotation)}, body, pose);
}

void Collider::TransformChanged(int32_t mask)
{
    if (m_Shape != nullptr && (mask & kParentChanged) != 0 && OwnerBody(*m_Shape) != FindNewAttachedRigidbody(nullptr))
        Recreate();
}

NxPose Collider::ShapeWorldPose(const Vector3f& center, const Quaternionf& turn)
{
    Transform* transform = GetOwnTransform();
    if (transform == nullptr)
        return NxPose{};
    return NxPose{ToKit(transform->TransformPoint(center)), ToKit(transform->GetRotation() * turn)};
}

void Collider::PlaceStaticShape(const NxPose& world)
{
    if (m_Shape != nullptr && IsFinitePose(world))
        m_Shape->setGlobalPose(world);
}

void Collider::PrimitiveTransformChanged(int32_t mask, const NxPose& world)
{
    Collider::TransformChanged(mask);
    if (m_Shape == nullptr)
        return;
    if (Object* body = OwnerBody(*m_Shape))
    {
        auto* bodyComponent = static_cast<Component*>(body);
        Transform* bodyTransform =
            bodyComponent->GetGameObject() != nullptr ? bodyComponent->GetGameObject()->GetTransform() : nullptr;
        NxPose local;
        if (bodyTransform != nullptr && RelativePoseOf(world, *bodyTransform, local))
            m_Shape->setLocalPose(local);
        if (bodyComponent->GetGameObject() != GetGameObject() ||
            (mask & static_cast<int32_t>(0x80000008u)) != 0)
            UpdateMassOfBody();
    }
    else
        UpdateStaticPose();
    if ((mask & kScaleChanged) != 0)
        ScaleChanged();
}

void Collider::UpdateMassOfBody()
{
    if (m_Shape == nullptr || g_BodyLink == nullptr)
        return;
    if (Object* body = OwnerBody(*m_Shape))
        g_BodyLink->updateMassFromShapes(*body);
}

void Collider::UpdateCCDSkeleton()
{
    if (m_Shape == nullptr || g_BodyLink == nullptr)
        return;
    Object* body = OwnerBody(*m_Shape);
    if (body == nullptr || g_BodyLink->getCollisionDetection(*body) == 0)
        return;
    NxCCDSkeleton* previous = m_Shape->getCCDSkeleton();
    m_Shape->setCCDSkeleton(CreateCCDSkeleton(kCCDSkeletonScale));
    ReleaseSkeleton(previous);
}

void Collider::RecreateIgnoring(const Object* body)
{
    if (IsActiveAndEnabled())
        Create(body);
}

void Collider::LayersChanged()
{
    GameObject* gameObject = GetGameObject();
    if (m_Shape != nullptr && gameObject != nullptr)
        m_Shape->setGroup(static_cast<uint16_t>(gameObject->GetLayer()));
}

void Collider::ForceRecreate()
{
    if (IsActiveAndEnabled())
        Create(nullptr);
}

bool Collider::Raycast(const Ray& ray, float maxDistance, RaycastHit& hit) const
{
    if (m_Shape == nullptr)
        return false;
    const NxRay kitRay{ToKit(ray.m_Origin), ToKit(ray.m_Direction)};
    const float distance = KitRayDistance(maxDistance);
    NxRaycastHit kitHit;
    if (!m_Shape->raycast(kitRay, distance, kNxRaycastAllHints, kitHit, false))
        return false;
    hit.point = FromKit(kitHit.worldImpact);
    hit.normal = FromKit(kitHit.worldNormal);
    hit.faceID = kitHit.faceID;
    hit.distance = kitHit.distance;
    hit.uv = Vector2f(kitHit.u, kitHit.v);
    hit.collider = const_cast<Collider*>(this);
    return true;
}

KESTO_IMPLEMENT_OBJECT_TRANSFERS(Collider)
