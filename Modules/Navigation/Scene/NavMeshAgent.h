#pragma once

#include "Modules/Navigation/Core/NavStatus.h"
#include "Modules/Navigation/Crowd/dtCrowdMember.h"
#include "Runtime/Foundation/Math/Vector3.h"
#include "Runtime/Objects/Behaviour.h"
#include "Runtime/Serialize/ObjectTransfer.h"

#include <cstdint>
#include <limits>

class Transform;

// The component that walks its game object over the scene's navigation mesh. While enabled it is
// registered with the manager and, in play mode with a mesh loaded, a member of the crowd; after
// each crowd step it decides about stopping and re-planning and writes the member's position and
// heading to its transform. Anyone else moving the transform teleports the member.
class NavMeshAgent : public Behaviour
{
public:
    using Base = Behaviour;
    static constexpr int32_t kClassID = 195;
    static constexpr int32_t kBaseClassID = 8;
    static constexpr const char* kClassName = "NavMeshAgent";
    static constexpr bool kIsAbstract = false;

    NavMeshAgent(MemoryLabel label, ObjectCreationMode mode);
    ~NavMeshAgent() override;

    int32_t GetClassID() const override { return kClassID; }
    void Awaken(AwakeMode mode) override;
    void CheckConsistency() override;
    void Reset() override;
    void AddToManager() override;
    void RemoveFromManager() override;
    KESTO_DECLARE_OBJECT_TRANSFERS

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

    static void RegisterClassCallbacks();
    static void InitializeClass();

    // False (with an error) for an agent off the crowd; false for a destination off the mesh,
    // which keeps the previous target.
    bool SetDestination(const Vector3f& target);
    // +infinity (with an error) for an agent off the crowd.
    float GetRemainingDistance() const;
    void SetBaseOffset(float offset);
    void SetUpdatePosition(bool on);
    void SetUpdateRotation(bool on) { m_UpdateRotation = on; }
    // Runs the consistency check and hands a member its new parameters.
    void UpdateCrowdParams();
    dtCrowdMemberParams FillMemberParams() const;

    // The manager's steps.
    void AddToCrowd();
    void RemoveFromCrowd();
    void OnNavMeshChanged();
    void UpdateState();
    void WriteBackTransform(float dt);
    void OnTransformChanged(int32_t bits);

    bool IsInCrowd() const { return m_CrowdHandle != -1; }
    int32_t GetCrowdHandle() const { return m_CrowdHandle; }
    int32_t& ManagerIndex() { return m_ManagerIndex; }
    Vector3f GetRequestedDestination() const { return m_RequestedDestination; }
    bool HasDestination() const { return m_HasDestination; }
    bool IsInStoppingRange() const { return m_InStoppingRange; }
    PolyRef GetTargetPolyRef() const { return m_TargetPolyRef; }
    float GetCachedYaw() const { return m_CachedYaw; }

    float GetRadius() const { return m_Radius; }
    void SetRadius(float radius) { m_Radius = radius; UpdateCrowdParams(); }
    void SetHeight(float height) { m_Height = height; UpdateCrowdParams(); }
    void SetSpeed(float speed) { m_Speed = speed; UpdateCrowdParams(); }
    void SetAcceleration(float acceleration) { m_Acceleration = acceleration; UpdateCrowdParams(); }
    void SetAngularSpeed(float degreesPerSecond) { m_AngularSpeed = degreesPerSecond; UpdateCrowdParams(); }
    void SetStoppingDistance(float distance) { m_StoppingDistance = distance; UpdateCrowdParams(); }
    float GetStoppingDistance() const { return m_StoppingDistance; }
    void SetAvoidancePriority(int32_t priority) { m_AvoidancePriority = priority; UpdateCrowdParams(); }
    int32_t GetAvoidancePriority() const { return m_AvoidancePriority; }
    void SetObstacleAvoidanceType(int32_t type) { m_ObstacleAvoidanceType = type; UpdateCrowdParams(); }
    void SetAutoRepath(bool on) { m_AutoRepath = on; }
    float GetBaseOffset() const { return m_BaseOffset; }

private:
    Transform* GetTransform();
    // The world point of the agent's feet: the local point (0, -base offset, 0).
    Vector3f BasePoint();
    void UpdateRotation(float dt);
    void ResetFields();

    float m_Radius = 0.5f;
    float m_Speed = 3.5f;
    float m_Acceleration = 8.0f;
    int32_t m_AvoidancePriority = 50;
    float m_AngularSpeed = 120.0f;
    float m_StoppingDistance = 0.0f;
    bool m_AutoTraverseOffMeshLink = true;
    bool m_AutoBraking = true;
    bool m_AutoRepath = true;
    float m_Height = 2.0f;
    float m_BaseOffset = 0.0f;
    uint32_t m_WalkableMask = 0xFFFFFFFFu;
    int32_t m_ObstacleAvoidanceType = 4;

    Vector3f m_RequestedDestination = Vector3f(std::numeric_limits<float>::infinity(),
                                               std::numeric_limits<float>::infinity(),
                                               std::numeric_limits<float>::infinity());
    float m_CachedYaw = std::numeric_limits<float>::infinity();
    int32_t m_CrowdHandle = -1;
    int32_t m_ManagerIndex = -1;
    PolyRef m_TargetPolyRef = 0xFFFFFFFFu;
    bool m_UpdatePosition = true;
    bool m_UpdateRotation = true;
    bool m_InStoppingRange = false;
    bool m_HasDestination = false;
};

template <class TransferFunction>
void NavMeshAgent::Transfer(TransferFunction& transfer)
{
    Base::Transfer(transfer);
    transfer.Transfer(m_Radius, "m_Radius");
    transfer.Transfer(m_Speed, "m_Speed");
    transfer.Transfer(m_Acceleration, "m_Acceleration");
    transfer.Transfer(m_AvoidancePriority, "avoidancePriority");
    transfer.Transfer(m_AngularSpeed, "m_AngularSpeed");
    transfer.Transfer(m_StoppingDistance, "m_StoppingDistance");
    transfer.Transfer(m_AutoTraverseOffMeshLink, "m_AutoTraverseOffMeshLink");
    transfer.Transfer(m_AutoBraking, "m_AutoBraking");
    transfer.Transfer(m_AutoRepath, "m_AutoRepath");
    transfer.Align();
    transfer.Transfer(m_Height, "m_Height");
    transfer.Transfer(m_BaseOffset, "m_BaseOffset");
    transfer.Transfer(m_WalkableMask, "m_WalkableMask");
    transfer.Transfer(m_ObstacleAvoidanceType, "m_ObstacleAvoidanceType");
}
