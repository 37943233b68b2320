#include "Modules/Physics2D/Physics2DManager.h"

#include "Modules/Physics2D/Box2DAdapter.h"
#include "Modules/Physics2D/Physics2DSettings.h"
#include "Modules/Physics2D/Physics2DWorld.h"
#include "Modules/Physics2D/Rigidbody2D.h"

#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/MessageTables.h"
#include "Runtime/Objects/ObjectRegistry.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Player/TimeManager.h"

#include <algorithm>
#include <cmath>

namespace
{
constexpr int32_t kCollider2DClassID = 53;
constexpr float kAngularSpeedEpsilon = 0.00001f;
constexpr float kDegreesToRadians = 0.017453292f;

Rigidbody2D& OwnerOf(Physics2DListNode& node)
{
    return *static_cast<Rigidbody2DLink&>(node).owner;
}

// The rotation by `angle` radians about the world Z axis.
Quaternionf RotationAboutZ(float angle)
{
    return Quaternionf(0.0f, 0.0f, std::sin(angle * 0.5f), std::cos(angle * 0.5f));
}

bool IsFinite(const Body2DPose& pose)
{
    return std::isfinite(pose.position.x) && std::isfinite(pose.position.y) && std::isfinite(pose.angle);
}

// Sets or clears one class's bit for "OnTransformChanged"; only a class that handles the message
// gets its bit back.
void SetTransformMessageBit(MessageHandlerTable& table, int32_t classID, bool enabled)
{
    const bool handles = enabled && table.GetClassHandlers(classID).HasHandler(kOnTransformChanged);
    table.SetMessageSupport(classID, kOnTransformChanged.messageID, handles);
}
} // namespace

Physics2DManager::Physics2DManager()
{
    ClassRegistry::CollectDerivedClassIDs(kCollider2DClassID, m_ColliderClassIDs, true);
}

Physics2DManager::~Physics2DManager()
{
    // Bodies that outlive the manager must not point into its lists.
    for (Physics2DList& bucket : m_DepthBuckets)
        bucket.Clear();
    m_InterpolatedBodies.Clear();
}

int32_t Physics2DManager::AddRigidbody(Rigidbody2D& body)
{
    Transform* transform = body.GetTransformIfAttached();
    const int32_t depth = transform != nullptr ? transform->GetDepth() : 0;
    m_DepthBuckets[std::clamp(depth, 0, kDepthBucketCount - 1)].PushBack(body.GetDepthLink());
    m_RigidbodyListsDirty = true;
    return depth;
}

void Physics2DManager::RemoveRigidbody(Rigidbody2D& body)
{
    body.GetDepthLink().Unlink();
    body.GetInterpolationLink().Unlink();
    m_RigidbodyListsDirty = true;
}

void Physics2DManager::SetColliderTransformMessagesEnabled(bool enabled)
{
    m_ColliderTransformMessagesEnabled = enabled;
    MessageHandlerTable* table = GetMessageHandlerTable();
    if (table == nullptr)
        return;
    for (int32_t classID : m_ColliderClassIDs)
        SetTransformMessageBit(*table, classID, enabled);
}

void Physics2DManager::Step()
{
    b2World* world = GetPhysics2DWorld();
    if (world == nullptr)
        return;

    m_InterpolatedBodies.ForEach([](Physics2DListNode& node) {
        Rigidbody2D& body = OwnerOf(node);
        if (!body.IsBodyActive())
            return;
        const bool interpolates = body.GetInterpolation() != RigidbodyInterpolation2D::None;
        if (interpolates)
            body.m_PreviousPose = body.m_CurrentPose;
        body.m_PreviousPoseValid = interpolates;
    });

    const Physics2DSettings* settings = GetPhysics2DSettings();
    const int32_t velocityIterations = settings != nullptr ? settings->GetVelocityIterations() : 8;
    const int32_t positionIterations = settings != nullptr ? settings->GetPositionIterations() : 3;
    StepWorld2D(*world, GetTimeManager().GetFixedDeltaTime(), velocityIterations, positionIterations);

    SetColliderTransformMessagesEnabled(false);
    const bool rebuildInterpolated = m_RigidbodyListsDirty;
    if (rebuildInterpolated)
        m_InterpolatedBodies.Clear();
    for (Physics2DList& bucket : m_DepthBuckets)
    {
        bucket.ForEach([this, rebuildInterpolated](Physics2DListNode& node) {
            Rigidbody2D& body = OwnerOf(node);
            if (!body.IsBodyActive())
                return;
            body.RestoreAngularState();
            // Rebuilt in depth order, parents before children.
            if (rebuildInterpolated && body.GetInterpolation() != RigidbodyInterpolation2D::None)
                m_InterpolatedBodies.PushBack(body.GetInterpolationLink());
            if (body.IsSleeping())
                return;
            WritePoseBack(body);
        });
    }
    m_RigidbodyListsDirty = false;
    SetColliderTransformMessagesEnabled(true);

    // Contact callbacks that destroy objects get the deferred destruction.
    const bool wasForbidden = IsImmediateDestroyForbidden();
    SetImmediateDestroyForbidden(true);
    m_CollisionListener.SendContactMessages();
    SetImmediateDestroyForbidden(wasForbidden);
}

void Physics2DManager::MarkColliderContacts(const Collider2D& collider, bool rebuilding)
{
    m_CollisionListener.MarkColliderContacts(collider, rebuilding);
}

void Physics2DManager::ForgetColliderContacts(const Collider2D& collider)
{
    m_CollisionListener.ForgetColliderContacts(collider);
}

void Physics2DManager::ForgetRigidbodyContacts(const Rigidbody2D& rigidbody)
{
    m_CollisionListener.ForgetRigidbodyContacts(rigidbody);
}

bool Physics2DManager::IsIgnoringCollision(Collider2D* a, Collider2D* b) const
{
    if (a == nullptr || b == nullptr || a == b)
        return false;
    return m_IgnoredColliderPairs.contains(MakeColliderPair2D(a, b));
}

void Physics2DManager::RemoveIgnoredPairs(const Collider2D& collider)
{
    std::erase_if(m_IgnoredColliderPairs, [&collider](const ColliderPair2D& pair) { return pair.Holds(&collider); });
}

void Physics2DManager::WritePoseBack(Rigidbody2D& body)
{
    Body2DPose pose = GetBodyPose2D(*body.GetBody());
    if (!IsFinite(pose))
    {
        body.ResetInvalidPose();
        pose = GetBodyPose2D(*body.GetBody());
    }
    Transform* transform = body.GetTransformIfAttached();
    if (transform == nullptr)
        return;
    Vector3f position;
    Quaternionf rotation;
    transform->GetPositionAndRotation(position, rotation);
    // Turning about world Z by the difference keeps a tilt about X or Y and gives a transform
    // rotated only about Z exactly the body's angle.
    const float currentAngle = 2.0f * std::atan2(rotation.z, rotation.w);
    const Pose2D written{Vector3f(pose.position.x, pose.position.y, position.z),
                         RotationAboutZ(pose.angle - currentAngle) * rotation};
    body.m_WriteGuard = true;
    transform->SetPositionAndRotation(written.position, written.rotation);
    body.m_CurrentPose = written;
    body.m_LastWrittenPose = written;
    body.m_WriteGuard = false;
}

void Physics2DManager::Interpolate()
{
    if (m_InterpolatedBodies.IsEmpty())
        return;
    SetColliderTransformMessagesEnabled(false);
    MessageHandlerTable* table = GetMessageHandlerTable();
    if (table != nullptr)
        SetTransformMessageBit(*table, Rigidbody2D::kClassID, false);

    const TimeManager& time = GetTimeManager();
    const float elapsed = static_cast<float>(time.GetCurTime()) - static_cast<float>(time.GetFixedCurTime());
    const float fixedStep = time.GetFixedDeltaTime();
    const float t = fixedStep > 0.0f ? std::clamp(elapsed / fixedStep, 0.0f, 1.0f) : 1.0f;

    m_InterpolatedBodies.ForEach([elapsed, t](Physics2DListNode& node) {
        Rigidbody2D& body = OwnerOf(node);
        const RigidbodyInterpolation2D mode = body.GetInterpolation();
        if (!body.IsBodyActive() || mode == RigidbodyInterpolation2D::None || !body.m_PreviousPoseValid ||
            body.IsSleeping())
            return;
        Transform* transform = body.GetTransformIfAttached();
        if (transform == nullptr)
            return;
        const Pose2D& current = body.m_CurrentPose;
        Pose2D pose;
        if (mode == RigidbodyInterpolation2D::Interpolate)
        {
            pose.position = current.position * t + body.m_PreviousPose.position * (1.0f - t);
            pose.rotation = SlerpQuaternion(body.m_PreviousPose.rotation, current.rotation, t);
        }
        else
        {
            const Vector2f velocity = body.GetVelocity();
            pose.position = current.position + Vector3f(velocity.x, velocity.y, 0.0f) * elapsed;
            const float omega = body.GetAngularVelocity() * kDegreesToRadians;
            pose.rotation = std::fabs(omega) > kAngularSpeedEpsilon
                                ? Normalize(RotationAboutZ(omega * elapsed)) * current.rotation
                                : current.rotation;
        }
        body.m_WriteGuard = true;
        transform->SetPositionAndRotation(pose.position, pose.rotation);
        body.m_LastWrittenPose = pose;
        body.m_WriteGuard = false;
    });

    if (table != nullptr)
        SetTransformMessageBit(*table, Rigidbody2D::kClassID, true);
    SetColliderTransformMessagesEnabled(true);
}
