#pragma once

#include "Runtime/Foundation/Math/Quaternion.h"
#include "Runtime/Foundation/Math/Vector3.h"
#include "Runtime/Objects/Behaviour.h"
#include "Runtime/Serialize/ObjectTransfer.h"

#include <cstdint>

class Transform;

// The component that keeps agents away from its game object, one of two ways. A crowd obstacle is
// a cylinder of the crowd that members steer around. A carving obstacle cuts its box, grown by
// the agent size, out of the tiles under it; the manager's carving state carves again whenever
// it moved, turned or scaled beyond m_MoveThreshold since it was last carved.
class NavMeshObstacle : public Behaviour
{
public:
    using Base = Behaviour;
    static constexpr int32_t kClassID = 208;
    static constexpr int32_t kBaseClassID = 8;
    static constexpr const char* kClassName = "NavMeshObstacle";
    static constexpr bool kIsAbstract = false;
    // The game object forwards "OnDidVelocityChange" to components that ask with this bit.
    static constexpr int32_t kSupportsVelocityChanged = 32;

    // m_ChangeFlags.
    static constexpr int32_t kMoved = 1;
    static constexpr int32_t kRotated = 2;
    static constexpr int32_t kScaled = 4;
    static constexpr int32_t kForceRebuild = 8;

    NavMeshObstacle(MemoryLabel label, ObjectCreationMode mode);
    ~NavMeshObstacle() override;

    int32_t GetClassID() const override { return kClassID; }
    void Awaken(AwakeMode mode) override;
    void CheckConsistency() override;
    void Reset() override;
    void SmartReset() override;
    void AddToManager() override;
    void RemoveFromManager() override;
    int32_t GetSupportedMessages() override { return kSupportsVelocityChanged; }
    KESTO_DECLARE_OBJECT_TRANSFERS

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

    static void RegisterClassCallbacks();
    static void InitializeClass();

    // At least 1e-5; a crowd obstacle takes its new shape at once.
    void SetRadius(float radius);
    void SetHeight(float height);
    float GetRadius() const { return m_Radius; }
    float GetHeight() const { return m_Height; }
    void SetMoveThreshold(float threshold) { m_MoveThreshold = threshold > 0.0f ? threshold : 0.0f; }
    void SetCarving(bool carve);
    bool IsCarving() const { return m_Carve; }

    // Carving entry or crowd obstacle, as m_Carve says; marks the obstacle for carving.
    void UpdateCarvingRegistration();
    // The manager loaded a mesh (and took every obstacle out of the crowd first).
    void OnNavMeshChanged();
    void RemoveFromCrowd();
    void OnTransformChanged(int32_t bits);
    void OnVelocityChanged(const Vector3f& velocity);
    // Moved, turned or scaled beyond the threshold since the last carve, or forced.
    bool NeedsRebuild() const;
    // The carve box: local-to-world matrix and local half extents. Taking it records the pose
    // as the last carved one and clears the change flags.
    void TakeCarveShape(float* matrix, float* halfExtents);

    int32_t& ManagerIndex() { return m_ManagerIndex; }
    int32_t& CarvingIndex() { return m_CarvingIndex; }
    int GetCrowdHandle() const { return m_CrowdHandle; }
    int32_t GetChangeFlags() const { return m_ChangeFlags; }
    const Vector3f& GetVelocity() const { return m_Velocity; }

private:
    void ResetFields();
    void AddCrowdObstacle();
    // Radius and height of the crowd's cylinder under the transform's scale.
    void GetScaledShape(float& radius, float& height) const;
    void SendCrowdPose(bool position, bool shape);
    Transform* ObstacleTransform() const;

    float m_Radius = 0.5f;
    float m_Height = 2.0f;
    float m_MoveThreshold = 0.0f;
    bool m_Carve = false;

    Vector3f m_Velocity = Vector3f(0.0f, 0.0f, 0.0f);
    Vector3f m_CarvedPosition = Vector3f(0.0f, 0.0f, 0.0f);
    Quaternionf m_CarvedRotation;
    Vector3f m_CarvedScale = Vector3f(0.0f, 0.0f, 0.0f);
    float m_CarvedExtentsSqr = 0.0f;
    int32_t m_ChangeFlags = kForceRebuild;
    int32_t m_CarvingIndex = -1;
    int32_t m_ManagerIndex = -1;
    int m_CrowdHandle = -1;
};

template <class TransferFunction>
void NavMeshObstacle::Transfer(TransferFunction& transfer)
{
    Base::Transfer(transfer);
    transfer.Transfer(m_Radius, "m_Radius");
    transfer.Transfer(m_Height, "m_Height");
    transfer.Transfer(m_MoveThreshold, "m_MoveThreshold");
    transfer.Transfer(m_Carve, "m_Carve");
}
