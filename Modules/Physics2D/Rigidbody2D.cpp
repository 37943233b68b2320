#include "Modules/Physics2D/Rigidbody2D.h"

#include "Modules/Physics2D/Box2DAdapter.h"
#include "Modules/Physics2D/Collider2D.h"
#include "Modules/Physics2D/Joint2D.h"
#include "Modules/Physics2D/Physics2DManager.h"
#include "Modules/Physics2D/Physics2DSettings.h"
#include "Modules/Physics2D/Physics2DWorld.h"

#include "Runtime/Objects/AnimatorRootMotionRecord.h"
#include "Runtime/Objects/ClassRegistration.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/GameObjectQueries.h"
#include "Runtime/Objects/MessageTables.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Player/TimeManager.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace
{
constexpr float kMoveTolerance = 0.0001f;
constexpr float kRadiansToDegrees = 57.2958f;
constexpr uint8_t kContinuousCollisionDetection = 1;

// The Z angle of a rotation, in radians.
float AngleAboutZ(const Quaternionf& rotation)
{
    return 2.0f * std::atan2(rotation.z, rotation.w);
}

void OnTransformChangedMessage(Object* receiver, int32_t, const MessagePayload& payload)
{
    static_cast<Rigidbody2D*>(receiver)->OnTransformChanged(payload.value.intValue);
}

void OnAnimatorMoveMessage(Object* receiver, int32_t, const MessagePayload& payload)
{
    if (payload.value.pointer != nullptr)
        static_cast<Rigidbody2D*>(receiver)->OnAnimatorMoveBuiltin(
            *static_cast<AnimatorRootMotionRecord*>(payload.value.pointer));
}

// The colliders whose fixtures sit on the body, each once, in the body's fixture order.
std::vector<Collider2D*> CollidersOnBody(b2Body& body)
{
    std::vector<b2Fixture*> fixtures;
    GetBodyFixtures2D(body, fixtures);
    std::vector<Collider2D*> colliders;
    for (b2Fixture* fixture : fixtures)
    {
        auto* collider = static_cast<Collider2D*>(GetFixtureUserData2D(*fixture));
        if (collider != nullptr && std::find(colliders.begin(), colliders.end(), collider) == colliders.end())
            colliders.push_back(collider);
    }
    return colliders;
}

bool IsManagerWritingTransforms()
{
    const Physics2DManager* manager = GetPhysics2DManager();
    return manager != nullptr && !manager->GetColliderTransformMessagesEnabled();
}
} // namespace

Rigidbody2D::Rigidbody2D(MemoryLabel label, ObjectCreationMode mode) : Component(label, mode)
{
    m_DepthLink.owner = this;
    m_InterpolationLink.owner = this;
}

Rigidbody2D::~Rigidbody2D()
{
    // Objects deleted without a deactivation (the engine's shutdown) still leave the world, and
    // their colliders keep no fixture the world deletes with the body.
    if (m_Body != nullptr)
    {
        if (b2World* world = GetPhysics2DWorld())
        {
            for (Collider2D* collider : CollidersOnBody(*m_Body))
                collider->DestroyFixtures(false);
            DestroyBody2D(*world, m_Body);
        }
        m_Body = nullptr;
    }
    m_DepthLink.Unlink();
    m_InterpolationLink.Unlink();
}

void Rigidbody2D::RegisterClassCallbacks()
{
    ClassRegistration<Rigidbody2D>::RegisterClassCallbacks(&Rigidbody2D::InitializeClass);
}

void Rigidbody2D::InitializeClass()
{
    if (GetMessageHandlerTable() == nullptr)
        return;
    RegisterMessageHandler(kClassID, kOnTransformChanged, &OnTransformChangedMessage, kOnTransformChanged.parameterKind);
    RegisterMessageHandler(kClassID, kOnAnimatorMoveBuiltin, &OnAnimatorMoveMessage,
                           kOnAnimatorMoveBuiltin.parameterKind);
}

void Rigidbody2D::Reset()
{
    Base::Reset();
    m_Mass = 1.0f;
    m_LinearDrag = 0.0f;
    m_AngularDrag = 0.05f;
    m_GravityScale = 1.0f;
    m_FixedAngle = false;
    m_IsKinematic = false;
    m_Interpolate = 0;
    m_SleepingMode = 1;
    m_CollisionDetection = 0;
}

void Rigidbody2D::CheckConsistency()
{
    Base::CheckConsistency();
    m_Mass = std::clamp(m_Mass, kMinMass, kMaxMass);
    m_LinearDrag = std::clamp(m_LinearDrag, 0.0f, kMaxDrag);
    m_AngularDrag = std::clamp(m_AngularDrag, 0.0f, kMaxDrag);
    m_GravityScale = std::clamp(m_GravityScale, -kMaxGravityScale, kMaxGravityScale);
    if (m_Interpolate > 2)
        m_Interpolate = 0;
    if (m_SleepingMode > 2)
        m_SleepingMode = 1;
    if (m_CollisionDetection > 1)
        m_CollisionDetection = 0;
}

Transform* Rigidbody2D::GetTransformIfAttached()
{
    GameObject* gameObject = GetGameObject();
    return gameObject != nullptr ? gameObject->GetTransform() : nullptr;
}

void Rigidbody2D::CreateBody()
{
    b2World* world = GetPhysics2DWorld();
    Physics2DManager* manager = GetPhysics2DManager();
    if (m_Body != nullptr || world == nullptr || manager == nullptr)
        return;
    Body2DDefinition definition;
    definition.type = m_IsKinematic ? Body2DType::Kinematic : Body2DType::Dynamic;
    definition.linearDamping = m_LinearDrag;
    definition.angularDamping = m_AngularDrag;
    definition.gravityScale = m_GravityScale;
    definition.fixedRotation = m_FixedAngle;
    definition.allowSleep = m_SleepingMode != static_cast<uint8_t>(RigidbodySleepMode2D::NeverSleep);
    definition.awake = m_SleepingMode != static_cast<uint8_t>(RigidbodySleepMode2D::StartAsleep);
    definition.bullet = m_CollisionDetection == kContinuousCollisionDetection;
    definition.userData = this;
    GameObject* gameObject = GetGameObject();
    Transform* transform = GetTransformIfAttached();
    if (gameObject != nullptr && transform != nullptr && gameObject->IsActiveInHierarchy())
    {
        transform->GetPositionAndRotation(m_LastWrittenPose.position, m_LastWrittenPose.rotation);
        definition.position = Vector2f(m_LastWrittenPose.position.x, m_LastWrittenPose.position.y);
        definition.angle = AngleAboutZ(m_LastWrittenPose.rotation);
    }
    m_Body = CreateBody2D(*world, definition);
    UpdateMassData();
    m_PreviousPoseValid = false;
    manager->AddRigidbody(*this);
}

void Rigidbody2D::DestroyBody(int32_t deactivationMode)
{
    if (m_Body == nullptr)
        return;
    // The joints let their library joints go first (forgetting what they saved when this goes
    // for good); the fixtures' colliders move to the next body up or to the ground body while
    // the game object stays active, else they let their fixtures go.
    DestroyJointsOnBody2D(*m_Body, deactivationMode == 2 || deactivationMode == 3);
    GameObject* gameObject = GetGameObject();
    const bool active = gameObject != nullptr && gameObject->IsActiveInHierarchy();
    for (Collider2D* collider : CollidersOnBody(*m_Body))
    {
        if (active)
            collider->Recreate(false, this);
        else
            collider->DestroyFixtures(false);
    }
    if (b2World* world = GetPhysics2DWorld())
        DestroyBody2D(*world, m_Body);
    m_Body = nullptr;
    if (Physics2DManager* manager = GetPhysics2DManager())
    {
        manager->ForgetRigidbodyContacts(*this);
        manager->RemoveRigidbody(*this);
    }
    else
    {
        m_DepthLink.Unlink();
        m_InterpolationLink.Unlink();
    }
}

void Rigidbody2D::Deactivate(int32_t mode)
{
    DestroyBody(mode);
}

void Rigidbody2D::Awaken(AwakeMode mode)
{
    Base::Awaken(mode);
    GameObject* gameObject = GetGameObject();
    if (gameObject != nullptr && gameObject->IsActiveInHierarchy() && m_Body == nullptr)
        CreateBody();

    const int32_t bits = static_cast<int32_t>(mode);
    if ((bits & 0x5) == 0)
    {
        m_Mass = std::clamp(m_Mass, kMinMass, kMaxMass);
        UpdateMassData();
        m_LinearDrag = std::clamp(m_LinearDrag, 0.0f, kMaxDrag);
        m_AngularDrag = std::clamp(m_AngularDrag, 0.0f, kMaxDrag);
        ApplyDragsToBody();
        SetGravityScale(m_GravityScale);
        SetIsKinematic(m_IsKinematic);
        if (m_Body != nullptr)
        {
            SetBodyFixedRotation2D(*m_Body, m_FixedAngle);
            UpdateMassData();
            SetBodyBullet2D(*m_Body, m_CollisionDetection == kContinuousCollisionDetection);
        }
        m_PreviousPoseValid = false;
        SetSleepingMode(GetSleepingMode());
    }
    if ((bits & static_cast<int32_t>(AwakeMode::CreatedFromCode)) != 0)
        RecreateColliders();
}

void Rigidbody2D::ApplyDragsToBody()
{
    if (m_Body == nullptr)
        return;
    SetBodyLinearDamping2D(*m_Body, m_LinearDrag);
    // A one-step rotation runs undamped; the restore gives the drag back.
    if (!m_AngularStatePending)
        SetBodyAngularDamping2D(*m_Body, m_AngularDrag);
}

void Rigidbody2D::UpdateMassData()
{
    if (m_Body != nullptr)
        ApplyBodyMassRule2D(*m_Body, m_Mass);
}

void Rigidbody2D::RecreateColliders()
{
    GameObject* gameObject = GetGameObject();
    if (gameObject == nullptr)
        return;
    DynamicArray<Component*> colliders(kMemTempAlloc);
    GetComponentsInChildren(*gameObject, false, Collider2D::kClassID, colliders);
    for (Component* component : colliders)
    {
        auto* collider = static_cast<Collider2D*>(component);
        if (collider->GetEnabled())
            collider->Recreate(false, nullptr);
    }
}

void Rigidbody2D::NotifyJoints()
{
    if (m_Body != nullptr)
        RecreateJointsOnBody2D(*m_Body);
}

void Rigidbody2D::SetMass(float mass)
{
    m_Mass = std::clamp(mass, kMinMass, kMaxMass);
    UpdateMassData();
}

void Rigidbody2D::SetLinearDrag(float drag)
{
    m_LinearDrag = std::clamp(drag, 0.0f, kMaxDrag);
    ApplyDragsToBody();
}

void Rigidbody2D::SetAngularDrag(float drag)
{
    m_AngularDrag = std::clamp(drag, 0.0f, kMaxDrag);
    ApplyDragsToBody();
}

void Rigidbody2D::SetGravityScale(float scale)
{
    m_GravityScale = std::clamp(scale, -kMaxGravityScale, kMaxGravityScale);
    if (m_Body == nullptr)
        return;
    SetBodyGravityScale2D(*m_Body, m_GravityScale);
    if (m_GravityScale != 0.0f)
        SetBodyAwake2D(*m_Body, true);
}

void Rigidbody2D::SetFixedAngle(bool fixed)
{
    m_FixedAngle = fixed;
    if (m_Body == nullptr)
        return;
    SetBodyFixedRotation2D(*m_Body, fixed);
    UpdateMassData();
}

void Rigidbody2D::SetIsKinematic(bool kinematic)
{
    m_IsKinematic = kinematic;
    if (m_Body == nullptr)
        return;
    SetBodyType2D(*m_Body, kinematic ? Body2DType::Kinematic : Body2DType::Dynamic);
    UpdateMassData();
    SetBodyAwake2D(*m_Body, true);
    if (!kinematic)
        return;
    // A rotation set for one step keeps its velocities until the restore after the step.
    if (m_AngularStatePending)
        m_SavedAngularVelocity = 0.0f;
    else
    {
        SetBodyLinearVelocity2D(*m_Body, Vector2f(0.0f, 0.0f));
        SetBodyAngularVelocity2D(*m_Body, 0.0f);
    }
}

void Rigidbody2D::SetInterpolation(RigidbodyInterpolation2D mode)
{
    m_Interpolate = static_cast<uint8_t>(mode);
    if (Physics2DManager* manager = GetPhysics2DManager())
        manager->MarkRigidbodyListsDirty();
}

void Rigidbody2D::SetSleepingMode(RigidbodySleepMode2D mode)
{
    m_SleepingMode = static_cast<uint8_t>(mode);
    if (m_Body == nullptr)
        return;
    if (mode == RigidbodySleepMode2D::NeverSleep)
    {
        SetBodySleepingAllowed2D(*m_Body, false);
        SetBodyAwake2D(*m_Body, true);
    }
    else
        SetBodySleepingAllowed2D(*m_Body, true);
}

Vector2f Rigidbody2D::GetVelocity() const
{
    return m_Body != nullptr ? GetBodyLinearVelocity2D(*m_Body) : Vector2f(0.0f, 0.0f);
}

void Rigidbody2D::SetVelocity(const Vector2f& velocity)
{
    if (m_Body == nullptr)
        return;
    SetBodyLinearVelocity2D(*m_Body, velocity);
    if (velocity.x != 0.0f || velocity.y != 0.0f)
        SetBodyAwake2D(*m_Body, true);
}

float Rigidbody2D::GetAngularVelocity() const
{
    if (m_Body == nullptr)
        return 0.0f;
    const float radians = m_AngularStatePending ? m_SavedAngularVelocity : GetBodyAngularVelocity2D(*m_Body);
    return radians * kRadiansToDegrees;
}

bool Rigidbody2D::IsSleeping() const
{
    return m_Body != nullptr && !IsBodyAwake2D(*m_Body);
}

bool Rigidbody2D::IsBodyActive() const
{
    return m_Body != nullptr && IsBodyEnabled2D(*m_Body);
}

void Rigidbody2D::OnTransformChanged(int32_t mask)
{
    if (m_Body == nullptr)
        return;
    const bool managerWriting = IsManagerWritingTransforms();
    if (managerWriting)
    {
        // A kinematic or sleeping body still follows a transform its parent's write-back moved.
        if (m_WriteGuard)
            return;
        if (GetBodyType2D(*m_Body) == Body2DType::Dynamic && IsBodyAwake2D(*m_Body))
            return;
    }
    if ((mask & kParentChanged) != 0)
    {
        if (Physics2DManager* manager = GetPhysics2DManager())
            manager->AddRigidbody(*this);
    }
    Transform* transform = GetTransformIfAttached();
    if (transform == nullptr)
        return;

    const bool positionBit = (mask & kPositionChanged) != 0;
    const bool rotationBit = (mask & kRotationChanged) != 0;
    if (positionBit || rotationBit)
    {
        Vector3f position;
        Quaternionf rotation;
        transform->GetPositionAndRotation(position, rotation);
        bool moved = false;
        if (positionBit)
        {
            // An interpolated body keeps its blend when the transform only echoes what was written.
            if (m_PreviousPoseValid && GetInterpolation() == RigidbodyInterpolation2D::Interpolate)
                moved = std::fabs(position.x - m_LastWrittenPose.position.x) >= kMoveTolerance ||
                        std::fabs(position.y - m_LastWrittenPose.position.y) >= kMoveTolerance;
            else
                moved = true;
        }
        m_LastWrittenPose = Pose2D{position, rotation};
        const Body2DPose bodyPose = GetBodyPose2D(*m_Body);
        const Vector2f target = positionBit ? Vector2f(position.x, position.y) : bodyPose.position;
        if (rotationBit)
        {
            SetBodyPose2D(*m_Body, target, AngleAboutZ(rotation));
            SetBodyAwake2D(*m_Body, true);
            m_CurrentPose = Pose2D{position, rotation};
        }
        else if (moved)
        {
            SetBodyPose2D(*m_Body, target, bodyPose.angle);
            SetBodyAwake2D(*m_Body, true);
            m_CurrentPose = Pose2D{position, rotation};
        }
        if (!managerWriting)
        {
            if (moved)
                m_PreviousPoseValid = false;
            if (rotationBit)
                RestoreAngularState();
        }
        NotifyJoints();
    }
    else if ((mask & kScaleChanged) != 0)
        NotifyJoints();
}

void Rigidbody2D::RotateToAngleInOneStep(float radians)
{
    if (m_Body == nullptr)
        return;
    const float step = GetTimeManager().GetFixedDeltaTime();
    const float difference = radians - GetBodyPose2D(*m_Body).angle;
    const float delta = std::atan2(std::sin(difference), std::cos(difference));
    if (!m_AngularStatePending)
        m_SavedAngularVelocity = GetBodyAngularVelocity2D(*m_Body);
    if (GetBodyType2D(*m_Body) != Body2DType::Static && step > 0.0f)
    {
        const float omega = delta / step;
        if (omega != 0.0f)
            SetBodyAwake2D(*m_Body, true);
        SetBodyAngularVelocity2D(*m_Body, omega);
    }
    SetBodyAngularDamping2D(*m_Body, 0.0f);
    m_AngularStatePending = true;
}

void Rigidbody2D::RestoreAngularState()
{
    if (!m_AngularStatePending || m_Body == nullptr)
        return;
    m_AngularStatePending = false;
    if (GetBodyType2D(*m_Body) != Body2DType::Static)
    {
        SetBodyAngularVelocity2D(*m_Body, m_SavedAngularVelocity);
        if (m_SavedAngularVelocity != 0.0f)
            SetBodyAwake2D(*m_Body, true);
    }
    SetBodyAngularDamping2D(*m_Body, m_AngularDrag);
}

void Rigidbody2D::ResetInvalidPose()
{
    if (m_Body == nullptr)
        return;
    SetBodyPose2D(*m_Body, Vector2f(0.0f, 0.0f), 0.0f);
    if (GetBodyType2D(*m_Body) != Body2DType::Static)
    {
        SetBodyLinearVelocity2D(*m_Body, Vector2f(0.0f, 0.0f));
        SetBodyAngularVelocity2D(*m_Body, 0.0f);
    }
    NotifyJoints();
}

void Rigidbody2D::OnAnimatorMoveBuiltin(AnimatorRootMotionRecord& record)
{
    if (m_Body == nullptr || record.handled)
        return;
    const Vector3f& delta = record.deltaPosition;
    const float rootAngle = AngleAboutZ(record.rootRotation);
    if (GetBodyType2D(*m_Body) == Body2DType::Kinematic)
    {
        const Body2DPose pose = GetBodyPose2D(*m_Body);
        SetBodyPose2D(*m_Body, Vector2f(pose.position.x + delta.x, pose.position.y + delta.y), rootAngle);
    }
    else
    {
        Transform* transform = GetTransformIfAttached();
        const Quaternionf rotation = transform != nullptr ? transform->GetRotation() : Quaternionf::identity();
        const Vector2f velocity = GetVelocity();
        const float inverseDelta = GetTimeManager().GetInvDeltaTime();
        const float weight = record.gravityWeight;
        if (m_GravityScale > 0.0f)
        {
            // The animation's gravity weight cancels that share of the pull.
            const Physics2DSettings* settings = GetPhysics2DSettings();
            const Vector2f gravity = settings != nullptr ? settings->GetGravity() : Vector2f(0.0f, -9.81f);
            const float scale = -(1.0f - weight) * m_GravityScale * m_Mass;
            ApplyForceToCenter2D(*m_Body, Vector2f(gravity.x * scale, gravity.y * scale), true);
        }
        const Quaternionf toLocal = Inverse(rotation);
        Vector3f animated = RotateVectorByQuat(toLocal, delta * inverseDelta);
        const Vector3f simulated = RotateVectorByQuat(toLocal, Vector3f(velocity.x, velocity.y, 0.0f));
        animated.y = weight * simulated.y + (1.0f - weight) * animated.y;
        const Vector3f world = RotateVectorByQuat(rotation, animated);
        SetVelocity(Vector2f(world.x, world.y));
        RotateToAngleInOneStep(rootAngle);
    }
    SetBodyAwake2D(*m_Body, true);
    record.handled = true;
}

KESTO_IMPLEMENT_OBJECT_TRANSFERS(Rigidbody2D)

Rigidbody2D* FindAttachedRigidbody2D(GameObject* gameObject, const Rigidbody2D* ignore)
{
    for (Transform* transform = gameObject != nullptr ? gameObject->GetTransform() : nullptr; transform != nullptr;
         transform = transform->GetParent())
    {
        GameObject* owner = transform->GetGameObject();
        if (owner == nullptr)
            continue;
        auto* body = static_cast<Rigidbody2D*>(owner->FindComponentExact(Rigidbody2D::kClassID));
        if (body != nullptr && body != ignore && owner->IsActiveInHierarchy())
            return body;
    }
    return nullptr;
}
