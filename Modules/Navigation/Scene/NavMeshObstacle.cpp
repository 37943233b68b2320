#include "Modules/Navigation/Scene/NavMeshObstacle.h"

#include "Modules/Navigation/Crowd/dtCrowdSim.h"
#include "Modules/Navigation/Scene/NavMeshCarving.h"
#include "Modules/Navigation/Scene/NavMeshManager.h"
#include "Runtime/Foundation/Geometry/AABB.h"
#include "Runtime/Foundation/Math/Matrix4x4.h"
#include "Runtime/Objects/ClassRegistration.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/MessageTables.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Renderers/GameObjectBounds.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace
{
constexpr float kMinimumObstacleSize = 1e-5f;

void OnObstacleTransformChanged(Object* receiver, int32_t, const MessagePayload& payload)
{
    static_cast<NavMeshObstacle*>(receiver)->OnTransformChanged(payload.value.intValue);
}

void OnDidVelocityChangeMessage(Object* receiver, int32_t, const MessagePayload& payload)
{
    if (payload.value.pointer != nullptr)
        static_cast<NavMeshObstacle*>(receiver)->OnVelocityChanged(*static_cast<const Vector3f*>(payload.value.pointer));
}

dtCrowdSim* ObstacleCrowd()
{
    NavMeshManager* manager = GetNavMeshManager();
    return manager != nullptr && manager->GetCrowdQuery() != nullptr ? manager->GetCrowd() : nullptr;
}

NavMeshCarving* CarvingOfManager()
{
    NavMeshManager* manager = GetNavMeshManager();
    return manager != nullptr ? manager->GetCarving() : nullptr;
}

Vector3f ScaleDiagonal(const Transform& transform)
{
    const Matrix3x3f scale = transform.GetWorldScale3x3();
    return Vector3f(scale.Get(0, 0), scale.Get(1, 1), scale.Get(2, 2));
}

float ObstacleLengthSqr(const Vector3f& v)
{
    return v.x * v.x + v.y * v.y + v.z * v.z;
}
} // namespace

NavMeshObstacle::NavMeshObstacle(MemoryLabel label, ObjectCreationMode mode) : Behaviour(label, mode)
{
    ResetFields();
}

NavMeshObstacle::~NavMeshObstacle()
{
    // Deleted without leaving (the engine's shutdown): no list may keep it.
    if (m_ManagerIndex != -1 || m_CarvingIndex != -1 || m_CrowdHandle != -1)
        RemoveFromManager();
}

void NavMeshObstacle::RegisterClassCallbacks()
{
    ClassRegistration<NavMeshObstacle>::RegisterClassCallbacks(&NavMeshObstacle::InitializeClass);
}

void NavMeshObstacle::InitializeClass()
{
    if (GetMessageHandlerTable() == nullptr)
        return;
    RegisterMessageHandler(kClassID, kOnTransformChanged, &OnObstacleTransformChanged, kOnTransformChanged.parameterKind);
    RegisterMessageHandler(kClassID, kOnDidVelocityChange, &OnDidVelocityChangeMessage,
                           kOnDidVelocityChange.parameterKind);
}

void NavMeshObstacle::ResetFields()
{
    m_Radius = 0.5f;
    m_Height = 2.0f;
    m_MoveThreshold = 0.0f;
    m_Carve = false;
}

void NavMeshObstacle::Reset()
{
    Base::Reset();
    ResetFields();
}

void NavMeshObstacle::CheckConsistency()
{
    Base::CheckConsistency();
    // Written so that NaN fails the comparison and takes the safe value; infinities would reach
    // the crowd and the carve box.
    if (!(m_Radius > kMinimumObstacleSize) || !std::isfinite(m_Radius))
        m_Radius = kMinimumObstacleSize;
    if (!(m_Height > kMinimumObstacleSize) || !std::isfinite(m_Height))
        m_Height = kMinimumObstacleSize;
    if (!(m_MoveThreshold > 0.0f) || !std::isfinite(m_MoveThreshold))
        m_MoveThreshold = 0.0f;
}

void NavMeshObstacle::SmartReset()
{
    AABB bounds;
    GameObject* gameObject = GetGameObject();
    if (gameObject == nullptr || !GetGameObjectLocalAABB(*gameObject, bounds))
    {
        SetRadius(0.5f);
        SetHeight(2.0f);
        return;
    }
    const Vector3f& c = bounds.m_Center;
    const Vector3f& e = bounds.m_Extent;
    SetRadius(std::max(c.x + e.x, c.z + e.z));
    SetHeight(2.0f * (c.y + e.y));
}

void NavMeshObstacle::SetRadius(float radius)
{
    m_Radius = radius > kMinimumObstacleSize ? radius : kMinimumObstacleSize;
    SendCrowdPose(false, true);
}

void NavMeshObstacle::SetHeight(float height)
{
    m_Height = height > kMinimumObstacleSize ? height : kMinimumObstacleSize;
    SendCrowdPose(false, true);
}

void NavMeshObstacle::SetCarving(bool carve)
{
    m_Carve = carve;
    if (m_ManagerIndex != -1)
        UpdateCarvingRegistration();
}

void NavMeshObstacle::Awaken(AwakeMode mode)
{
    Base::Awaken(mode);
    if (m_ManagerIndex != -1)
        UpdateCarvingRegistration();
    SendCrowdPose(true, true);
}

void NavMeshObstacle::AddToManager()
{
    NavMeshManager* manager = GetNavMeshManager();
    if (manager == nullptr)
        return;
    manager->RegisterObstacle(*this, m_ManagerIndex);
    AddCrowdObstacle();
    UpdateCarvingRegistration();
}

void NavMeshObstacle::RemoveFromManager()
{
    RemoveFromCrowd();
    NavMeshManager* manager = GetNavMeshManager();
    if (manager == nullptr)
    {
        m_ManagerIndex = m_CarvingIndex = -1;
        return;
    }
    manager->UnregisterObstacle(m_ManagerIndex);
    if (m_CarvingIndex != -1)
        if (NavMeshCarving* carving = manager->GetCarving())
            carving->RemoveObstacle(m_CarvingIndex);
}

void NavMeshObstacle::AddCrowdObstacle()
{
    dtCrowdSim* crowd = ObstacleCrowd();
    // A carving obstacle cuts the mesh instead.
    if (!IsPlayMode() || crowd == nullptr || m_CrowdHandle != -1 || m_Carve)
        return;
    if (!crowd->addObstacle(m_CrowdHandle))
    {
        m_CrowdHandle = -1;
        return;
    }
    SendCrowdPose(true, true);
    const float velocity[3] = {m_Velocity.x, m_Velocity.y, m_Velocity.z};
    crowd->setObstacleVelocity(m_CrowdHandle, velocity);
}

void NavMeshObstacle::RemoveFromCrowd()
{
    if (m_CrowdHandle == -1)
        return;
    if (dtCrowdSim* crowd = ObstacleCrowd())
        crowd->removeObstacle(m_CrowdHandle);
    m_CrowdHandle = -1;
}

void NavMeshObstacle::GetScaledShape(float& radius, float& height) const
{
    const Transform* transform = ObstacleTransform();
    const Vector3f scale = transform != nullptr ? ScaleDiagonal(*transform) : Vector3f(1.0f, 1.0f, 1.0f);
    radius = m_Radius * std::max(std::fabs(scale.x), std::fabs(scale.z));
    height = m_Height * std::fabs(scale.y);
}

Transform* NavMeshObstacle::ObstacleTransform() const
{
    // Resolving the game object's transform writes its cached link back.
    GameObject* gameObject = const_cast<NavMeshObstacle*>(this)->GetGameObject();
    return gameObject != nullptr ? gameObject->GetTransform() : nullptr;
}

void NavMeshObstacle::SendCrowdPose(bool position, bool shape)
{
    dtCrowdSim* crowd = ObstacleCrowd();
    const Transform* transform = ObstacleTransform();
    if (crowd == nullptr || m_CrowdHandle == -1 || transform == nullptr)
        return;
    if (position)
    {
        const Vector3f at = transform->GetPosition();
        const float p[3] = {at.x, at.y, at.z};
        crowd->setObstaclePosition(m_CrowdHandle, p);
    }
    if (shape)
    {
        float radius = 0.0f, height = 0.0f;
        GetScaledShape(radius, height);
        crowd->setObstacleShape(m_CrowdHandle, radius, height);
    }
}

void NavMeshObstacle::UpdateCarvingRegistration()
{
    NavMeshCarving* carving = CarvingOfManager();
    if (carving == nullptr)
        return;
    if (m_Carve && m_CarvingIndex == -1)
    {
        carving->AddObstacle(*this, m_CarvingIndex);
        RemoveFromCrowd();
    }
    else if (!m_Carve && m_CarvingIndex != -1)
    {
        carving->RemoveObstacle(m_CarvingIndex);
        AddCrowdObstacle();
    }
    m_ChangeFlags |= kForceRebuild;
}

void NavMeshObstacle::OnNavMeshChanged()
{
    AddCrowdObstacle();
    UpdateCarvingRegistration();
}

void NavMeshObstacle::OnTransformChanged(int32_t bits)
{
    if ((bits & kPositionChanged) != 0)
        m_ChangeFlags |= kMoved;
    if ((bits & kRotationChanged) != 0)
        m_ChangeFlags |= kRotated;
    if ((bits & kScaleChanged) != 0)
        m_ChangeFlags |= kScaled;
    SendCrowdPose((bits & kPositionChanged) != 0, (bits & kScaleChanged) != 0);
}

void NavMeshObstacle::OnVelocityChanged(const Vector3f& velocity)
{
    m_Velocity = velocity;
    dtCrowdSim* crowd = ObstacleCrowd();
    if (crowd == nullptr || m_CrowdHandle == -1)
        return;
    const float v[3] = {velocity.x, velocity.y, velocity.z};
    crowd->setObstacleVelocity(m_CrowdHandle, v);
}

bool NavMeshObstacle::NeedsRebuild() const
{
    if (m_ChangeFlags == 0)
        return false;
    if ((m_ChangeFlags & kForceRebuild) != 0)
        return true;
    const Transform* transform = ObstacleTransform();
    if (transform == nullptr)
        return false;
    const float t2 = m_MoveThreshold * m_MoveThreshold;
    if ((m_ChangeFlags & kMoved) != 0 && ObstacleLengthSqr(transform->GetPosition() - m_CarvedPosition) > t2)
        return true;
    if ((m_ChangeFlags & kRotated) != 0)
    {
        // The arc a corner of the box travels.
        const float cosine = std::min(std::fabs(Dot(transform->GetRotation(), m_CarvedRotation)), 1.0f);
        const float angle = 2.0f * std::acos(cosine);
        if (angle * angle * (m_CarvedExtentsSqr * ObstacleLengthSqr(m_CarvedScale)) > t2)
            return true;
    }
    if ((m_ChangeFlags & kScaled) != 0 &&
        m_CarvedExtentsSqr * ObstacleLengthSqr(ScaleDiagonal(*transform) - m_CarvedScale) > t2)
        return true;
    return false;
}

void NavMeshObstacle::TakeCarveShape(float* matrix, float* halfExtents)
{
    GameObject* gameObject = GetGameObject();
    Transform* transform = gameObject != nullptr ? gameObject->GetTransform() : nullptr;
    Vector3f extents(m_Radius, m_Height, m_Radius);
    AABB bounds;
    if (gameObject != nullptr && GetGameObjectLocalAABB(*gameObject, bounds))
        extents = bounds.m_Extent;
    halfExtents[0] = extents.x;
    halfExtents[1] = extents.y;
    halfExtents[2] = extents.z;
    m_CarvedExtentsSqr = ObstacleLengthSqr(extents);
    m_ChangeFlags = 0;
    if (transform == nullptr)
    {
        const Matrix4x4f identity;
        std::memcpy(matrix, identity.m_Data, sizeof(identity.m_Data));
        return;
    }
    const Matrix4x4f world = transform->GetLocalToWorldMatrix();
    std::memcpy(matrix, world.m_Data, sizeof(world.m_Data));
    m_CarvedPosition = transform->GetPosition();
    m_CarvedRotation = transform->GetRotation();
    m_CarvedScale = ScaleDiagonal(*transform);
}

KESTO_IMPLEMENT_OBJECT_TRANSFERS(NavMeshObstacle)
