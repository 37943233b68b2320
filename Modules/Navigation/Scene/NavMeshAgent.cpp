#include "Modules/Navigation/Scene/NavMeshAgent.h"

#include "Modules/Navigation/Core/dtNavMeshQuery.h"
#include "Modules/Navigation/Crowd/dtCrowdSim.h"
#include "Modules/Navigation/Scene/NavMeshLayers.h"
#include "Modules/Navigation/Scene/NavMeshManager.h"
#include "Runtime/Foundation/Log/LogSink.h"
#include "Runtime/Foundation/Math/Quaternion.h"
#include "Runtime/Objects/ClassRegistration.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/MessageTables.h"
#include "Runtime/Objects/Transform.h"

#include <algorithm>
#include <utility>
#include <cmath>

namespace
{
constexpr float kMinimumSize = 1e-5f;
constexpr float kMaximumSpeed = 1e15f;
constexpr float kFullTurn = 6.28318530717958647692f;
constexpr float kHalfTurn = 3.14159265358979323846f;
constexpr float kNoYaw = std::numeric_limits<float>::infinity();

void OnTransformChangedMessage(Object* receiver, int32_t, const MessagePayload& payload)
{
    static_cast<NavMeshAgent*>(receiver)->OnTransformChanged(payload.value.intValue);
}

// The class's own "OnTransformChanged" handler on or off: the agents' write-back must not warp
// the members it just read, while the hierarchy's other components still hear of the move.
void SetAgentTransformMessages(bool on)
{
    MessageHandlerTable* table = GetMessageHandlerTable();
    if (table == nullptr)
        return;
    const bool handles = on && table->GetClassHandlers(NavMeshAgent::kClassID).HasHandler(kOnTransformChanged);
    table->SetMessageSupport(NavMeshAgent::kClassID, kOnTransformChanged.messageID, handles);
}

dtCrowdSim* CrowdOfManager()
{
    NavMeshManager* manager = GetNavMeshManager();
    return manager != nullptr ? manager->GetCrowd() : nullptr;
}

void ReportInactiveAgent(const char* operation)
{
    const std::string message = std::string("\"") + operation +
                                "\" can only be called on an active agent that has been placed on a NavMesh.";
    ReportLogMessage(message.c_str(), 0, "", 0, kLogModeError, 0);
}
} // namespace

NavMeshAgent::NavMeshAgent(MemoryLabel label, ObjectCreationMode mode) : Behaviour(label, mode)
{
    ResetFields();
}

NavMeshAgent::~NavMeshAgent()
{
    // An agent deleted without leaving (the engine's shutdown) must not stay in the manager's list.
    if (m_ManagerIndex != -1 || IsInCrowd())
        RemoveFromManager();
}

void NavMeshAgent::RegisterClassCallbacks()
{
    ClassRegistration<NavMeshAgent>::RegisterClassCallbacks(&NavMeshAgent::InitializeClass);
}

void NavMeshAgent::InitializeClass()
{
    if (GetMessageHandlerTable() == nullptr)
        return;
    RegisterMessageHandler(kClassID, kOnTransformChanged, &OnTransformChangedMessage, kOnTransformChanged.parameterKind);
}

void NavMeshAgent::ResetFields()
{
    m_Radius = 0.5f;
    m_Speed = 3.5f;
    m_Acceleration = 8.0f;
    m_AvoidancePriority = 50;
    m_AngularSpeed = 120.0f;
    m_StoppingDistance = 0.0f;
    m_AutoTraverseOffMeshLink = true;
    m_AutoBraking = true;
    m_AutoRepath = true;
    m_Height = 2.0f;
    m_BaseOffset = 0.0f;
    m_WalkableMask = 0xFFFFFFFFu;
    m_ObstacleAvoidanceType = 4;
    m_UpdatePosition = true;
    m_UpdateRotation = true;
}

void NavMeshAgent::Reset()
{
    Base::Reset();
    ResetFields();
}

void NavMeshAgent::CheckConsistency()
{
    Base::CheckConsistency();
    // A file's infinities and NaNs would reach the crowd's integration and the transform; they
    // become the defaults.
    for (auto [field, fallback] : {std::pair{&m_Radius, 0.5f}, {&m_Speed, 3.5f}, {&m_Acceleration, 8.0f},
                                   {&m_AngularSpeed, 120.0f}, {&m_StoppingDistance, 0.0f}, {&m_Height, 2.0f},
                                   {&m_BaseOffset, 0.0f}})
        if (!std::isfinite(*field))
            *field = fallback;
    m_AvoidancePriority = std::clamp(m_AvoidancePriority, 0, 99);
    m_Speed = std::clamp(m_Speed, 0.0f, kMaximumSpeed);
    // Written so that NaN fails every comparison and becomes the safe value.
    if (!(m_StoppingDistance > 0.0f))
        m_StoppingDistance = 0.0f;
    if (!(m_Acceleration > 0.0f))
        m_Acceleration = 0.0f;
    if (!(m_AngularSpeed > 0.0f))
        m_AngularSpeed = 0.0f;
    if (!(m_Height > kMinimumSize))
        m_Height = kMinimumSize;
    if (!(m_Radius > kMinimumSize))
        m_Radius = kMinimumSize;
    m_ObstacleAvoidanceType = std::clamp(m_ObstacleAvoidanceType, 0, kCrowdAvoidanceQualities - 1);
}

void NavMeshAgent::Awaken(AwakeMode mode)
{
    Base::Awaken(mode);
    UpdateCrowdParams();
}

void NavMeshAgent::AddToManager()
{
    if (NavMeshManager* manager = GetNavMeshManager())
        manager->RegisterAgent(*this, m_ManagerIndex);
    AddToCrowd();
}

void NavMeshAgent::RemoveFromManager()
{
    RemoveFromCrowd();
    if (NavMeshManager* manager = GetNavMeshManager(); manager != nullptr && m_ManagerIndex != -1)
        manager->UnregisterAgent(m_ManagerIndex);
}

Transform* NavMeshAgent::GetTransform()
{
    GameObject* gameObject = GetGameObject();
    return gameObject != nullptr ? gameObject->GetTransform() : nullptr;
}

Vector3f NavMeshAgent::BasePoint()
{
    Transform* transform = GetTransform();
    return transform != nullptr ? transform->TransformPoint(Vector3f(0.0f, -m_BaseOffset, 0.0f)) : Vector3f(0.0f, 0.0f, 0.0f);
}

dtCrowdMemberParams NavMeshAgent::FillMemberParams() const
{
    Vector3f scale(1.0f, 1.0f, 1.0f);
    GameObject* gameObject = const_cast<NavMeshAgent*>(this)->GetGameObject();
    if (Transform* transform = gameObject != nullptr ? gameObject->GetTransform() : nullptr)
    {
        const Matrix3x3f worldScale = transform->GetWorldScale3x3();
        scale = Vector3f(worldScale.Get(0, 0), worldScale.Get(1, 1), worldScale.Get(2, 2));
    }
    dtCrowdMemberParams params{};
    params.radius = std::max(m_Radius * std::max(std::fabs(scale.x), std::fabs(scale.z)), kMinimumSize);
    params.height = std::max(m_Height * std::fabs(scale.y), kMinimumSize);
    params.maxAcceleration = m_Acceleration;
    params.maxSpeed = m_Speed;
    params.priority = 99 - m_AvoidancePriority;
    params.updateFlags = static_cast<uint8_t>((m_ObstacleAvoidanceType != 0 ? kCrowdAvoidance : 0) |
                                              (m_AutoTraverseOffMeshLink ? kCrowdTraverseOffMesh : 0) |
                                              (m_AutoBraking ? kCrowdBrakeOnArrival : 0));
    params.avoidanceQuality = static_cast<uint8_t>(m_ObstacleAvoidanceType & 0xFF);
    params.walkableMask = m_WalkableMask;
    return params;
}

void NavMeshAgent::UpdateCrowdParams()
{
    CheckConsistency();
    if (dtCrowdSim* crowd = CrowdOfManager(); crowd != nullptr && IsInCrowd())
        crowd->setMemberParams(m_CrowdHandle, FillMemberParams());
}

void NavMeshAgent::AddToCrowd()
{
    if (!IsPlayMode() || IsInCrowd())
        return;
    NavMeshManager* manager = GetNavMeshManager();
    dtCrowdSim* crowd = manager != nullptr ? manager->GetCrowd() : nullptr;
    if (manager == nullptr || manager->GetCrowdQuery() == nullptr)
    {
        ReportLogMessage("Failed to create agent because there is no valid NavMesh", 0, "", 0, kLogModeWarning, 0);
        return;
    }
    const Vector3f base = BasePoint();
    const float position[3] = {base.x, base.y, base.z};
    if (!crowd->addMember(m_CrowdHandle, position, FillMemberParams()))
    {
        m_CrowdHandle = -1;
        ReportLogMessage("Failed to create agent because it is not close enough to the NavMesh", 0, "", 0,
                         kLogModeWarning, GetInstanceID());
        return;
    }
    const dtCrowdMember* member = crowd->member(m_CrowdHandle);
    m_TargetPolyRef = member->corridor.pathCount() > 0 ? member->corridor.path()[0] : 0;
    m_RequestedDestination = Vector3f(member->position[0], member->position[1], member->position[2]);
    m_CachedYaw = kNoYaw;
    float costs[NavMeshLayers::kLayerCount];
    CollectLayerCosts(costs);
    crowd->setMemberAreaCosts(m_CrowdHandle, costs, NavMeshLayers::kLayerCount);
}

void NavMeshAgent::RemoveFromCrowd()
{
    if (!IsInCrowd())
        return;
    if (dtCrowdSim* crowd = CrowdOfManager())
        crowd->removeMember(m_CrowdHandle);
    m_CrowdHandle = -1;
    m_TargetPolyRef = 0xFFFFFFFFu;
}

void NavMeshAgent::OnNavMeshChanged()
{
    if (!IsInCrowd())
    {
        AddToCrowd();
        return;
    }
    m_TargetPolyRef = 0xFFFFFFFFu;
    dtCrowdSim* crowd = CrowdOfManager();
    if (crowd == nullptr || !crowd->resnapMember(m_CrowdHandle))
    {
        RemoveFromCrowd();
        return;
    }
    if (m_AutoRepath && m_HasDestination)
        SetDestination(m_RequestedDestination);
}

bool NavMeshAgent::SetDestination(const Vector3f& target)
{
    dtCrowdSim* crowd = CrowdOfManager();
    if (!IsInCrowd() || crowd == nullptr)
    {
        ReportInactiveAgent("SetDestination");
        return false;
    }
    m_RequestedDestination = target;
    m_HasDestination = true;
    const float point[3] = {target.x, target.y, target.z};
    PolyRef found = 0;
    float nearest[3] = {0.0f, 0.0f, 0.0f};
    crowd->query()->findNearestPoly(point, crowd->searchExtents(), *crowd->memberFilter(m_CrowdHandle), &found, nearest);
    if (found == 0)
        return false;
    const dtCrowdMember* member = crowd->member(m_CrowdHandle);
    if (m_TargetPolyRef == found && !member->corridor.isStale())
        return crowd->adjustMoveTarget(m_CrowdHandle, m_TargetPolyRef, nearest);
    if (!crowd->requestMoveTarget(m_CrowdHandle, found, nearest))
        return false;
    m_TargetPolyRef = found;
    return true;
}

float NavMeshAgent::GetRemainingDistance() const
{
    dtCrowdSim* crowd = CrowdOfManager();
    if (!IsInCrowd() || crowd == nullptr)
    {
        ReportInactiveAgent("GetRemainingDistance");
        return kCrowdUnknownDistance;
    }
    return crowd->memberRemainingDistance(m_CrowdHandle);
}

void NavMeshAgent::UpdateState()
{
    dtCrowdSim* crowd = CrowdOfManager();
    if (!IsInCrowd() || crowd == nullptr)
        return;
    const float remaining = GetRemainingDistance();
    const dtCrowdMember& member = *crowd->member(m_CrowdHandle);
    const bool moving = member.state == kCrowdOnOffMeshLink || member.state == kCrowdWaitingForLink ||
                        (member.state == kCrowdMoving && member.cornerCount > 0);
    m_InStoppingRange = m_StoppingDistance > remaining && moving;
    if (m_InStoppingRange)
        crowd->stopMember(m_CrowdHandle);
    else
        crowd->resumeMember(m_CrowdHandle);

    if (!m_AutoRepath || !m_HasDestination)
        return;
    const dtCorridor& corridor = member.corridor;
    const bool replan = !corridor.isValid() || (corridor.isPartial() && member.state != kCrowdOnOffMeshLink &&
                                                corridor.isStale() && member.params.radius >= remaining);
    if (replan)
    {
        m_TargetPolyRef = 0xFFFFFFFFu;
        SetDestination(m_RequestedDestination);
    }
}

void NavMeshAgent::WriteBackTransform(float dt)
{
    dtCrowdSim* crowd = CrowdOfManager();
    Transform* transform = GetTransform();
    if (!IsInCrowd() || crowd == nullptr || transform == nullptr)
        return;
    int32_t changed = 0;
    if (m_UpdatePosition)
    {
        const float* position = crowd->member(m_CrowdHandle)->position;
        const Vector3f onMesh(position[0], position[1], position[2]);
        transform->SetPositionWithoutNotification(onMesh - BasePoint() + transform->GetPosition());
        changed |= kPositionChanged;
    }
    if (m_UpdateRotation)
    {
        UpdateRotation(dt);
        changed |= kRotationChanged;
    }
    if (changed == 0)
        return;
    SetAgentTransformMessages(false);
    transform->SendTransformChanged(changed);
    SetAgentTransformMessages(true);
}

void NavMeshAgent::UpdateRotation(float dt)
{
    Transform* transform = GetTransform();
    const dtCrowdMember* member = CrowdOfManager()->member(m_CrowdHandle);
    if (m_CachedYaw == kNoYaw)
        m_CachedYaw = QuaternionToEuler(transform->GetRotation()).y;
    const float vx = member->velocity[0];
    const float vz = member->velocity[2];
    const float speedSquared = vx * vx + vz * vz;
    if (speedSquared > 0.001f)
    {
        const float target = std::atan2(vx, vz);
        float d = target - m_CachedYaw;
        d -= std::floor(d / kFullTurn) * kFullTurn;
        if (d > kHalfTurn)
            d -= kFullTurn;
        const float rate = std::min(m_AngularSpeed / 360.0f * 2.0f * kHalfTurn, std::fabs(d) * (std::sqrt(speedSquared) + 1.0f));
        const float step = std::min(rate * dt, std::fabs(d));
        m_CachedYaw += d < 0.0f ? -step : step;
    }
    transform->SetRotationWithoutNotification(Quaternionf(0.0f, std::sin(m_CachedYaw * 0.5f), 0.0f, std::cos(m_CachedYaw * 0.5f)));
}

void NavMeshAgent::OnTransformChanged(int32_t bits)
{
    dtCrowdSim* crowd = CrowdOfManager();
    if (!IsInCrowd() || crowd == nullptr)
        return;
    if ((bits & kPositionChanged) != 0)
    {
        const Vector3f base = BasePoint();
        const float position[3] = {base.x, base.y, base.z};
        crowd->warpMember(m_CrowdHandle, position);
    }
    if ((bits & kRotationChanged) != 0)
        m_CachedYaw = kNoYaw;
    if ((bits & kScaleChanged) != 0)
        UpdateCrowdParams();
}

void NavMeshAgent::SetBaseOffset(float offset)
{
    m_BaseOffset = offset;
    dtCrowdSim* crowd = CrowdOfManager();
    Transform* transform = GetTransform();
    if (!IsInCrowd() || crowd == nullptr || !m_UpdatePosition || transform == nullptr)
        return;
    const float* position = crowd->member(m_CrowdHandle)->position;
    transform->MoveLocalPointTo(Vector3f(position[0], position[1], position[2]), Vector3f(0.0f, -offset, 0.0f));
}

void NavMeshAgent::SetUpdatePosition(bool on)
{
    const bool turnsOn = on && !m_UpdatePosition;
    m_UpdatePosition = on;
    dtCrowdSim* crowd = CrowdOfManager();
    if (!turnsOn || !IsInCrowd() || crowd == nullptr)
        return;
    const Vector3f base = BasePoint();
    const float position[3] = {base.x, base.y, base.z};
    crowd->warpMember(m_CrowdHandle, position);
}

KESTO_IMPLEMENT_OBJECT_TRANSFERS(NavMeshAgent)
