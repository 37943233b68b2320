#include "Modules/Physics/Rigidbody.h"

#include "Modules/Physics/Collider.h"
#include "Modules/Physics/Joint.h"
#include "Modules/Physics/PhysicsKitConversions.h"
#include "Modules/Physics/PhysicsManager.h"
#include "Modules/Physics/PhysicsWorld.h"

#include "Kits/PhysicsKit/NxActor.h"
#include "Kits/PhysicsKit/NxScene.h"
#include "Kits/PhysicsKit/NxShape.h"
#include "Runtime/Foundation/Memory/MemoryHub.h"
#include "Runtime/Objects/AnimatorRootMotionRecord.h"
#include "Runtime/Objects/ClassRegistration.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/MessageDefinition.h"
#include "Runtime/Objects/MessageTables.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Player/TimeManager.h"

#include <algorithm>
#include <new>
#include <vector>

namespace
{
constexpr int32_t kMasslessRaycastColliderClassID = 140;
// The game object's supported-message bits contact reports follow.
constexpr int32_t kBodyHandlesCollisionStay = 1 << 0;
constexpr int32_t kBodyHandlesCollisionEnterOrExit = 1 << 1;
constexpr uint32_t kDefaultBodyFlags = 0x900;
constexpr float kNoContactThreshold = 3.4028235e38f;
// A deactivation that destroys the whole hierarchy parks nothing.
constexpr int32_t kDeactivateHierarchyDestroyed = 3;
constexpr int32_t kAwakeSkipsSettings = 1;
constexpr int32_t kAwakeRecreatesColliders = 8;
constexpr int32_t kAnimatedPhysicsChange = kAnimatePhysics;

void OnBodyTransformChangedMessage(Object* receiver, int32_t, const MessagePayload& payload)
{
    static_cast<Rigidbody*>(receiver)->TransformChanged(payload.value.intValue);
}

void OnBodyAnimatorMoveMessage(Object* receiver, int32_t, const MessagePayload& payload)
{
    if (payload.value.pointer != nullptr)
        static_cast<Rigidbody*>(receiver)->AnimatorMove(*static_cast<AnimatorRootMotionRecord*>(payload.value.pointer));
}

NxActor* EnsureActor(Object& body)
{
    auto& rigidbody = static_cast<Rigidbody&>(body);
    if (rigidbody.GetActor() == nullptr || !rigidbody.IsInMainScene())
        rigidbody.CreateActor(true);
    return rigidbody.IsInMainScene() ? rigidbody.GetActor() : nullptr;
}

int32_t CollisionDetectionOf(const Object& body)
{
    return static_cast<const Rigidbody&>(body).GetCollisionDetection();
}

void UpdateMassOf(Object& body)
{
    static_cast<Rigidbody&>(body).UpdateMassFromShapes();
}

const ColliderBodyLink kBodyLink = {&EnsureActor, &CollisionDetectionOf, &UpdateMassOf};

// The colliders whose shapes sit on the actor, each once, in shape order.
std::vector<Collider*> CollidersOn(const NxActor& actor)
{
    std::vector<Collider*> colliders;
    for (uint32_t i = 0; i < actor.getNbShapes(); ++i)
    {
        auto* collider = static_cast<Collider*>(actor.getShapes()[i]->userData);
        if (collider != nullptr && std::find(colliders.begin(), colliders.end(), collider) == colliders.end())
            colliders.push_back(collider);
    }
    return colliders;
}

bool IsManagerWritingPoses()
{
    const PhysicsManager* manager = GetPhysicsManagerIfExists();
    return manager != nullptr && !manager->GetColliderTransformMessages();
}

int32_t AncestorCount(const Transform& transform)
{
    int32_t depth = 0;
    for (const Transform* parent = transform.GetParent(); parent != nullptr; parent = parent->GetParent())
        ++depth;
    return depth;
}
} // namespace

void InstallColliderBodyLink()
{
    SetColliderBodyLink(&kBodyLink);
}

Rigidbody::Rigidbody(MemoryLabel label, ObjectCreationMode mode) : Component(label, mode)
{
}

Rigidbody::~Rigidbody()
{
    m_Link.Unlink();
    ReleaseActor(false);
}

void Rigidbody::RegisterClassCallbacks()
{
    ClassRegistration<Rigidbody>::RegisterClassCallbacks(&Rigidbody::InitializeClass);
}

void Rigidbody::InitializeClass()
{
    InstallColliderBodyLink();
    if (GetMessageHandlerTable() == nullptr)
        return;
    RegisterMessageHandler(kClassID, kOnTransformChanged, &OnBodyTransformChangedMessage, kOnTransformChanged.parameterKind);
    RegisterMessageHandler(kClassID, kOnAnimatorMoveBuiltin, &OnBodyAnimatorMoveMessage,
                           kOnAnimatorMoveBuiltin.parameterKind);
}

void Rigidbody::Reset()
{
    Base::Reset();
    m_Mass = 1.0f;
    m_Drag = 0.0f;
    m_AngularDrag = 0.05f;
    m_UseGravity = true;
    m_IsKinematic = false;
    m_Constraints = 0;
    m_CollisionDetection = 0;
    m_Interpolate = 0;
}

void Rigidbody::CheckConsistency()
{
    Base::CheckConsistency();
    // Not `<` alone: a NaN mass fails every comparison and must not reach the kit either.
    if (!(m_Mass > kMinMass))
        m_Mass = kMinMass;
    m_Constraints &= kConstraintMask;
    if (m_CollisionDetection < 0 || m_CollisionDetection > 2)
        m_CollisionDetection = 0;
    if (m_Interpolate > 2)
        m_Interpolate = 0;
}

Transform* Rigidbody::GetOwnTransform() const
{
    GameObject* gameObject = const_cast<Rigidbody*>(this)->GetGameObject();
    return gameObject != nullptr ? gameObject->GetTransform() : nullptr;
}

void Rigidbody::FillBodyDesc(NxBodyDesc& desc) const
{
    desc.mass = m_Mass;
    desc.massSpaceInertia = NxVec3{1.0f, 1.0f, 1.0f};
    desc.linearVelocity = NxVec3{};
    desc.angularVelocity = NxVec3{};
    desc.wakeUpCounter = kWakeCounter;
    desc.linearDamping = m_Drag;
    desc.angularDamping = m_AngularDrag;
    desc.sleepLinearVelocity = -1.0f;
    desc.sleepAngularVelocity = -1.0f;
    const PhysicsManager* manager = GetPhysicsManagerIfExists();
    desc.solverIterationCount = static_cast<uint32_t>(
        manager != nullptr ? manager->GetSolverIterationCount() : PhysicsManager::kDefaultSolverIterations);
    desc.flags = kDefaultBodyFlags | (m_UseGravity ? 0u : NX_BF_DISABLE_GRAVITY) | (m_IsKinematic ? NX_BF_KINEMATIC : 0u) |
                 static_cast<uint32_t>(m_Constraints & kConstraintMask);
    (void)kNoContactThreshold;
}

void Rigidbody::CreateActor(bool active)
{
    NxScene* scene = active ? GetDynamicsScene() : GetInactiveActorScene();
    if (scene == nullptr)
        return;
    if (m_Link.actor != nullptr && m_InMainScene == active)
        return;

    NxBodyDesc body;
    FillBodyDesc(body);
    if (m_Link.actor != nullptr)
    {
        // Velocities, mass, inertia and flags carry over into the new scene.
        m_Link.actor->saveBodyToDesc(body);
        ReleaseActor(true);
    }
    NxActorDesc desc;
    desc.density = 0.0f;
    desc.body = &body;
    desc.userData = this;
    m_Link.actor = scene->createActor(desc);
    m_Link.transform = GetOwnTransform();
    if (m_Link.actor == nullptr)
    {
        m_InMainScene = false;
        return;
    }
    if (active)
    {
        m_InMainScene = true;
        if (GameObject* gameObject = GetGameObject())
            SetSupportedMessages(gameObject->GetSupportedMessages());
    }
    else
        m_InMainScene = false;
    UpdateInterpolationRecord();
    if (m_InMainScene)
        RecreateJointsOnBody(*this);
}

void Rigidbody::ReleaseActor(bool recreateColliders)
{
    NxActor* actor = m_Link.actor;
    if (actor == nullptr)
        return;
    const std::vector<Collider*> colliders = CollidersOn(*actor);
    for (Collider* collider : colliders)
        collider->Cleanup();
    if (m_Link.actor != nullptr)
    {
        ReleaseJointsOnActor(*m_Link.actor);
        m_Link.actor->getScene().releaseActor(*m_Link.actor);
    }
    m_Link.actor = nullptr;
    const bool wasInMainScene = m_InMainScene;
    m_InMainScene = false;
    if (recreateColliders)
    {
        for (Collider* collider : colliders)
            collider->RecreateIgnoring(this);
    }
    (void)wasInMainScene;
    UpdateInterpolationRecord();
    m_AppliedCollisionDetection = m_CollisionDetection;
    m_Link.Unlink();
}

void Rigidbody::SetSupportedMessages(int32_t mask)
{
    if (m_Link.actor == nullptr)
        return;
    const uint16_t group = (mask & kBodyHandlesCollisionStay) != 0          ? 2
                           : (mask & kBodyHandlesCollisionEnterOrExit) != 0 ? 1
                                                                        : 0;
    m_Link.actor->setGroup(group);
}

void Rigidbody::ApplySettingsToActor()
{
    SetIsKinematic(m_IsKinematic);
    SetMass(m_Mass);
    SetDrag(m_Drag);
    SetAngularDrag(m_AngularDrag);
    SetUseGravity(m_UseGravity);
    const int32_t mode = m_CollisionDetection;
    m_AppliedCollisionDetection = -1;
    SetCollisionDetection(mode);
    SetConstraints(m_Constraints);
}

void Rigidbody::Awaken(AwakeMode mode)
{
    Base::Awaken(mode);
    GameObject* gameObject = GetGameObject();
    const bool active = gameObject != nullptr && gameObject->IsActiveInHierarchy();
    CreateActor(active);
    m_Link.transform = GetOwnTransform();
    if ((static_cast<int32_t>(mode) & kAwakeSkipsSettings) == 0)
        ApplySettingsToActor();
    UpdateInterpolationRecord();
    if (active)
        SetPoseFromTransform();
    if (!m_IsKinematic)
        m_Link.poseDrivenByTransform = false;
    if ((static_cast<int32_t>(mode) & kAwakeRecreatesColliders) != 0 && gameObject != nullptr)
    {
        if (Transform* transform = gameObject->GetTransform())
            transform->BroadcastMessage(kForceRecreateCollider, MessagePayload::None());
    }
    UpdateDepthOrdering();
}

void Rigidbody::Deactivate(int32_t mode)
{
    if (mode != kDeactivateHierarchyDestroyed)
        CreateActor(false);
    m_Link.Unlink();
}

void Rigidbody::SetPoseFromTransform()
{
    Transform* transform = GetOwnTransform();
    if (m_Link.actor == nullptr || transform == nullptr)
        return;
    Vector3f position;
    Quaternionf rotation;
    transform->GetPositionAndRotation(position, rotation);
    const NxPose pose{ToKit(position), ToKit(rotation)};
    m_Link.actor->setGlobalPose(pose);
    if (m_IsKinematic)
    {
        m_Link.actor->moveGlobalPose(pose);
        m_Link.poseDrivenByTransform = true;
    }
}

void Rigidbody::UpdateDepthOrdering()
{
    m_Link.Unlink();
    PhysicsManager* manager = GetPhysicsManagerIfExists();
    Transform* transform = GetOwnTransform();
    if (manager == nullptr || transform == nullptr || m_Link.actor == nullptr || !m_InMainScene)
        return;
    manager->PlaceInDepthOrder(m_Link, AncestorCount(*transform));
}

void Rigidbody::UpdateInterpolationRecord()
{
    m_Link.interpolation = static_cast<RigidbodyInterpolation>(m_Interpolate);
    PhysicsManager* manager = GetPhysicsManagerIfExists();
    if (m_Interpolate != 0 && m_Link.actor != nullptr && m_InMainScene && manager != nullptr)
    {
        if (m_InterpolationRecord == nullptr)
        {
            void* storage = MemoryAllocate(sizeof(InterpolationRecord), alignof(InterpolationRecord), kMemPhysics,
                                           kAllocateOptionNone, __FILE__, __LINE__);
            m_InterpolationRecord = new (storage) InterpolationRecord();
            m_InterpolationRecord->body = &m_Link;
            manager->AddInterpolatedBody(*m_InterpolationRecord);
        }
        return;
    }
    if (m_InterpolationRecord != nullptr)
    {
        m_InterpolationRecord->Unlink();
        m_InterpolationRecord->~InterpolationRecord();
        MemoryFree(m_InterpolationRecord, kMemPhysics);
        m_InterpolationRecord = nullptr;
    }
}

void Rigidbody::SetMass(float mass)
{
    m_Mass = mass;
    UpdateMassFromShapes();
}

void Rigidbody::UpdateMassFromShapes()
{
    NxActor* actor = m_Link.actor;
    if (actor == nullptr)
        return;
    bool massShape = false;
    for (uint32_t i = 0; i < actor->getNbShapes() && !massShape; ++i)
    {
        const NxShape& shape = *actor->getShapes()[i];
        const auto* collider = static_cast<const Collider*>(shape.userData);
        massShape = !shape.isTrigger() && (collider == nullptr || collider->GetClassID() != kMasslessRaycastColliderClassID);
    }
    if (massShape)
    {
        actor->updateMassFromShapes(0.0f, m_Mass);
        return;
    }
    actor->setMass(m_Mass);
    actor->setCMassOffsetLocalPosition(NxVec3{});
    actor->setMassSpaceInertiaTensor(NxVec3{1.0f, 1.0f, 1.0f});
}

void Rigidbody::SetDrag(float drag)
{
    m_Drag = drag;
    if (m_Link.actor != nullptr)
        m_Link.actor->setLinearDamping(drag);
}

void Rigidbody::SetAngularDrag(float drag)
{
    m_AngularDrag = drag;
    if (m_Link.actor != nullptr)
        m_Link.actor->setAngularDamping(drag);
}

void Rigidbody::SetUseGravity(bool use)
{
    if (m_Link.actor != nullptr)
    {
        if (use)
        {
            m_Link.actor->clearBodyFlag(NX_BF_DISABLE_GRAVITY);
            m_Link.actor->wakeUp(kWakeCounter);
        }
        else
            m_Link.actor->raiseBodyFlag(NX_BF_DISABLE_GRAVITY);
    }
    m_UseGravity = use;
}

void Rigidbody::SetIsKinematic(bool kinematic)
{
    if (m_Link.actor != nullptr)
    {
        if (kinematic)
            m_Link.actor->raiseBodyFlag(NX_BF_KINEMATIC);
        else
            m_Link.actor->clearBodyFlag(NX_BF_KINEMATIC);
    }
    m_IsKinematic = kinematic;
    UpdateInterpolationRecord();
    m_Link.poseDrivenByTransform = false;
}

void Rigidbody::SetConstraints(int32_t constraints)
{
    const int32_t kept = constraints & kConstraintMask;
    if (NxActor* actor = m_Link.actor)
    {
        // Only a freed axis can set a resting body moving.
        if ((m_Constraints & ~kept) != 0)
            actor->wakeUp(kWakeCounter);
        for (uint32_t flag = 2; flag <= 64; flag <<= 1)
        {
            if ((static_cast<uint32_t>(kept) & flag) != 0)
                actor->raiseBodyFlag(static_cast<NxBodyFlag>(flag));
            else
                actor->clearBodyFlag(static_cast<NxBodyFlag>(flag));
        }
    }
    m_Constraints = kept;
}

bool Rigidbody::GetFreezeRotation() const
{
    return (m_Constraints & kFreezeRotation) == kFreezeRotation;
}

void Rigidbody::SetFreezeRotation(bool freeze)
{
    int32_t current = m_Constraints;
    if (const NxActor* actor = m_Link.actor)
    {
        current = 0;
        for (uint32_t flag = 2; flag <= 64; flag <<= 1)
            current |= actor->readBodyFlag(static_cast<NxBodyFlag>(flag)) ? static_cast<int32_t>(flag) : 0;
    }
    SetConstraints(freeze ? current | kFreezeRotation : current & ~(kFreezeRotation | 1));
}

bool Rigidbody::GetDetectCollisions() const
{
    return m_Link.actor == nullptr || !m_Link.actor->readActorFlag(NX_AF_DISABLE_COLLISION);
}

void Rigidbody::SetDetectCollisions(bool detect)
{
    if (m_Link.actor == nullptr)
        return;
    if (detect)
        m_Link.actor->clearActorFlag(NX_AF_DISABLE_COLLISION);
    else
        m_Link.actor->raiseActorFlag(NX_AF_DISABLE_COLLISION);
}

void Rigidbody::SetCollisionDetection(int32_t mode)
{
    if (mode == m_AppliedCollisionDetection)
        return;
    m_CollisionDetection = mode;
    m_AppliedCollisionDetection = mode;
    if (m_Link.actor == nullptr)
        return;
    for (Collider* collider : CollidersOn(*m_Link.actor))
        collider->Recreate();
}

void Rigidbody::SetInterpolation(RigidbodyInterpolation interpolation)
{
    m_Interpolate = static_cast<uint8_t>(interpolation);
    UpdateInterpolationRecord();
}

Vector3f Rigidbody::GetVelocity() const
{
    return m_Link.actor != nullptr ? FromKit(m_Link.actor->getLinearVelocity()) : Vector3f(0.0f, 0.0f, 0.0f);
}

void Rigidbody::SetVelocity(const Vector3f& velocity)
{
    if (m_Link.actor != nullptr)
        m_Link.actor->setLinearVelocity(ToKit(velocity));
}

Vector3f Rigidbody::GetAngularVelocity() const
{
    return m_Link.actor != nullptr ? FromKit(m_Link.actor->getAngularVelocity()) : Vector3f(0.0f, 0.0f, 0.0f);
}

void Rigidbody::SetAngularVelocity(const Vector3f& velocity)
{
    if (m_Link.actor != nullptr)
        m_Link.actor->setAngularVelocity(ToKit(velocity));
}

Vector3f Rigidbody::GetPosition() const
{
    return m_Link.actor != nullptr ? FromKit(m_Link.actor->getGlobalPosition()) : Vector3f(0.0f, 0.0f, 0.0f);
}

Quaternionf Rigidbody::GetRotation() const
{
    return m_Link.actor != nullptr ? FromKit(m_Link.actor->getGlobalOrientationQuat()) : Quaternionf::identity();
}

bool Rigidbody::IsSleeping() const
{
    return m_Link.actor == nullptr || m_Link.actor->isSleeping();
}

void Rigidbody::WakeUp()
{
    if (m_Link.actor != nullptr)
        m_Link.actor->wakeUp(kWakeCounter);
}

void Rigidbody::Sleep()
{
    if (m_Link.actor != nullptr)
        m_Link.actor->putToSleep();
}

void Rigidbody::AddForce(const Vector3f& force, ForceMode mode)
{
    if (m_Link.actor != nullptr && !m_IsKinematic)
        m_Link.actor->addForce(ToKit(force), static_cast<NxForceMode>(mode), true);
}

void Rigidbody::AddRelativeForce(const Vector3f& force, ForceMode mode)
{
    if (m_Link.actor != nullptr && !m_IsKinematic)
        m_Link.actor->addLocalForce(ToKit(force), static_cast<NxForceMode>(mode), true);
}

void Rigidbody::AddTorque(const Vector3f& torque, ForceMode mode)
{
    if (m_Link.actor != nullptr && !m_IsKinematic)
        m_Link.actor->addTorque(ToKit(torque), static_cast<NxForceMode>(mode), true);
}

void Rigidbody::AddRelativeTorque(const Vector3f& torque, ForceMode mode)
{
    if (m_Link.actor != nullptr && !m_IsKinematic)
        m_Link.actor->addLocalTorque(ToKit(torque), static_cast<NxForceMode>(mode), true);
}

void Rigidbody::MovePosition(const Vector3f& position)
{
    NxActor* actor = m_Link.actor;
    if (actor == nullptr)
        return;
    if (m_IsKinematic)
    {
        actor->setGlobalPosition(ToKit(position));
        actor->moveGlobalPosition(ToKit(position));
        m_Link.poseDrivenByTransform = false;
        return;
    }
    if (m_InterpolationRecord != nullptr)
        m_InterpolationRecord->skip = 1;
    actor->setGlobalPosition(ToKit(position));
}

void Rigidbody::MoveRotation(const Quaternionf& rotation)
{
    NxActor* actor = m_Link.actor;
    if (actor == nullptr)
        return;
    if (m_IsKinematic)
    {
        actor->setGlobalOrientationQuat(ToKit(rotation));
        actor->moveGlobalOrientationQuat(ToKit(rotation));
        m_Link.poseDrivenByTransform = false;
        return;
    }
    if (m_InterpolationRecord != nullptr)
        m_InterpolationRecord->skip = 1;
    actor->setGlobalOrientationQuat(ToKit(rotation));
}

void Rigidbody::TransformChanged(int32_t mask)
{
    NxActor* actor = m_Link.actor;
    Transform* transform = GetOwnTransform();
    if (actor == nullptr || transform == nullptr)
        return;
    // A new parent changes the depth the body's pose is written at.
    if ((mask & kParentChanged) != 0)
        UpdateDepthOrdering();
    // While the manager writes poses back, an awake dynamic body's pose came from the kit.
    if (IsManagerWritingPoses() && !m_IsKinematic && !actor->isSleeping())
        return;
    const bool direct = (mask & kAnimatedPhysicsChange) == 0;
    Vector3f position;
    Quaternionf rotation;
    transform->GetPositionAndRotation(position, rotation);
    const auto place = [this, actor, direct](auto set, auto move) {
        if (m_IsKinematic)
        {
            if (direct)
                set();
            move();
            m_Link.poseDrivenByTransform = true;
        }
        else
        {
            set();
            if (m_InterpolationRecord != nullptr)
                m_InterpolationRecord->skip = 1;
        }
        (void)actor;
    };
    const NxPose pose{ToKit(position), ToKit(rotation)};
    if (((mask & kPositionChanged) != 0 && (mask & kRotationChanged) != 0) || (mask & kScaleChanged) != 0)
        place([&] { actor->setGlobalPose(pose); }, [&] { actor->moveGlobalPose(pose); });
    else if ((mask & kRotationChanged) != 0)
        place([&] { actor->setGlobalOrientationQuat(pose.orientation); },
              [&] { actor->moveGlobalOrientationQuat(pose.orientation); });
    else if ((mask & kPositionChanged) != 0)
        place([&] { actor->setGlobalPosition(pose.position); }, [&] { actor->moveGlobalPosition(pose.position); });
}

void Rigidbody::AnimatorMove(AnimatorRootMotionRecord& record)
{
    NxActor* actor = m_Link.actor;
    if (actor == nullptr || record.handled)
        return;
    if (m_IsKinematic)
    {
        MovePosition(FromKit(actor->getGlobalPosition()) + record.deltaPosition);
        MoveRotation(record.rootRotation);
        record.handled = true;
        return;
    }
    const float w = record.gravityWeight;
    if (m_UseGravity)
    {
        const PhysicsManager* manager = GetPhysicsManagerIfExists();
        const Vector3f gravity = manager != nullptr ? manager->GetGravity() : Vector3f(0.0f, -9.81f, 0.0f);
        actor->addForce(ToKit(gravity * -(1.0f - w)), NX_FORCE, true);
    }
    const Quaternionf r = FromKit(actor->getGlobalOrientationQuat());
    const Quaternionf inverse = Inverse(r);
    const Vector3f localVelocity = RotateVectorByQuat(inverse, FromKit(actor->getLinearVelocity()));
    const Vector3f localTarget = RotateVectorByQuat(inverse, record.deltaPosition * GetTimeManager().GetInvDeltaTime());
    const Vector3f velocity(localTarget.x, w * localVelocity.y + (1.0f - w) * localTarget.y, localTarget.z);
    actor->setLinearVelocity(ToKit(RotateVectorByQuat(r, velocity)));
    actor->setGlobalOrientationQuat(ToKit(record.rootRotation));
    record.handled = true;
}

KESTO_IMPLEMENT_OBJECT_TRANSFERS(Rigidbody)
