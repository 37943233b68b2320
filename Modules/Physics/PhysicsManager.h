#pragma once

#include "Modules/Physics/ClothScenePool.h"
#include "Modules/Physics/PhysicsBodyLink.h"
#include "Modules/Physics/PhysicsList.h"
#include "Modules/Physics/RaycastHit.h"

#include "Runtime/Foundation/Geometry/Ray.h"
#include "Runtime/Foundation/Math/Vector3.h"
#include "Runtime/Foundation/Utilities/DynamicArray.h"
#include "Runtime/Objects/BareClasses.h"
#include "Runtime/Objects/GameManager.h"
#include "Runtime/Objects/PPtr.h"
#include "Runtime/Serialize/ObjectTransfer.h"

#include <cstdint>
#include <vector>

class NxActor;
class PhysicMaterial;
class NxPhysicsSDK;
class NxScene;
class NxShape;

class Collider;
class Rigidbody;
class SkinnedMeshRenderer;
class NxJoint;

// What the kit's report objects saw during a step, kept until the step's messages go out.
struct RecordedTrigger
{
    // 1 enter, 2 leave, anything else stay.
    int32_t status;
    Collider* trigger;
    Collider* other;
};

struct RecordedContactPoint
{
    Collider* colliders[2];
    Vector3f point;
    Vector3f normal;
};

// One touching pair: the record handed with the collision messages. The receiver side says
// which side the message is going to while it is sent.
struct RecordedContact
{
    // The kit's pair events: 2 touch started, 4 touch ended, 8 touch persists.
    uint32_t events;
    uint8_t receiverSide;
    Rigidbody* bodies[2];
    Collider* colliders[2];
    Vector3f normalForce;
    Vector3f frictionForce;
    // Velocity of actor 0 minus velocity of actor 1; a non-dynamic actor counts 0.
    Vector3f relativeVelocity;
    // Into the manager's point array while recording; made pointers before sending.
    uint32_t firstPoint;
    uint32_t pointCount;
    const RecordedContactPoint* points;
};

struct RecordedJointBreak
{
    float impulse;
    int32_t jointInstanceID;
};

// What a kit joint holds in its user data: the engine joint's side of a break.
struct JointBreakLink
{
    int32_t instanceID = 0;
    // Cleared when the kit is about to delete the joint.
    NxJoint** kitJoint = nullptr;
};

// The settings of 3D physics and the owner of its world: the kit SDK and scenes live from the
// class start-up to its clean-up, and the manager steps the main scene from the player loop
// and writes the simulated poses back into the Transforms. Main thread only.
class PhysicsManager : public GlobalGameManager
{
public:
    using Base = GlobalGameManager;
    static constexpr int32_t kClassID = 55;
    static constexpr int32_t kBaseClassID = 6;
    static constexpr const char* kClassName = "PhysicsManager";
    static constexpr bool kIsAbstract = false;

    static constexpr int32_t kOrderingListCount = 64;
    static constexpr int32_t kMinSolverIterations = 1;
    static constexpr int32_t kMaxSolverIterations = 100;
    static constexpr int32_t kDefaultSolverIterations = 6;
    static constexpr float kDefaultSkinWidth = 0.01f;

    PhysicsManager(MemoryLabel label, ObjectCreationMode mode);
    ~PhysicsManager() override;

    int32_t GetClassID() const override { return kClassID; }
    void Awaken(AwakeMode mode) override;
    void Reset() override;
    KESTO_DECLARE_OBJECT_TRANSFERS

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

    static void RegisterClassCallbacks();
    static void InitializeClass();
    static void CleanupClass();

    Vector3f GetGravity() const { return m_Gravity; }
    void SetGravity(const Vector3f& gravity);
    bool GetRaycastsHitTriggers() const { return m_RaycastsHitTriggers; }
    // Read when a trigger's shape is made or its flag set.
    void SetRaycastsHitTriggers(bool hit) { m_RaycastsHitTriggers = hit; }
    int32_t GetSolverIterationCount() const { return m_SolverIterationCount; }
    const std::vector<uint32_t>& GetLayerCollisionMatrix() const { return m_LayerCollisionMatrix; }
    Object* GetDefaultMaterial() const { return m_DefaultMaterialObject; }
    // Stores "m_DefaultMaterial" and copies it into kit material 0.
    void SetDefaultMaterial(PPtr<PhysicMaterial> material);

    void ApplyLayerCollisionMatrix();
    void SetupDefaultMaterial();
    // Into ordering list min(depth, 63), at its front.
    void PlaceInDepthOrder(PhysicsBodyLink& body, int32_t depth);
    void AddInterpolatedBody(InterpolationRecord& record) { m_InterpolatedBodies.PushBack(record); }
    void SetColliderTransformMessages(bool enabled);
    bool GetColliderTransformMessages() const { return m_ColliderTransformMessages; }

    // The player-loop hooks.
    void FixedStep();
    void CopyBodyPosesToTransforms();
    void InterpolateBodies();
    void SimulateStoppedTime();
    void StartClothJobs();
    void WaitClothJobs();
    float GetSmoothedClothFrameTime() const { return m_SmoothedFrameTime; }
    // The cloth scene a new skinned cloth goes to; null without physics.
    NxScene* GetClothScene();

    // The nearest collider along the ray (unit direction) within the distance (+infinity reaches
    // any) on the mask's layers, static and moving alike.
    bool Raycast(const Ray& ray, float maxDistance, RaycastHit& hit, uint32_t layerMask) const;
    // Every collider along the ray, in the kit's order, into the one array every call reuses:
    // read it before the next call.
    const DynamicArray<RaycastHit>& RaycastAll(const Ray& ray, float maxDistance, uint32_t layerMask) const;

    void ProcessRecordedMessages();
    // Global callback after a scene change: a main scene left empty is made anew.
    static void RebuildEmptyScene();

    void RecordTrigger(const RecordedTrigger& trigger) { m_RecordedTriggers.push_back(trigger); }
    // The contact's points follow with RecordContactPoint.
    void RecordContact(const RecordedContact& contact) { m_RecordedContacts.push_back(contact); }
    void RecordContactPoint(const RecordedContactPoint& point);
    void RecordJointBreak(const RecordedJointBreak& jointBreak) { m_RecordedJointBreaks.push_back(jointBreak); }
    size_t GetRecordedMessageCount() const
    {
        return m_RecordedTriggers.size() + m_RecordedContacts.size() + m_RecordedJointBreaks.size();
    }

private:
    void WriteBodyPoseBack(PhysicsBodyLink& body);
    void SendTriggerMessages();
    void SendContactMessages();
    void SendJointBreakMessages();
    void SetRigidbodyTransformMessages(bool enabled);

    Vector3f m_Gravity = Vector3f(0.0f, -9.81f, 0.0f);
    bool m_RaycastsHitTriggers = true;
    bool m_ColliderTransformMessages = true;
    PPtr<PhysicMaterial> m_DefaultMaterial;
    Object* m_DefaultMaterialObject = nullptr;
    DynamicArray<RecordedTrigger> m_RecordedTriggers{kMemPhysics};
    DynamicArray<RecordedContact> m_RecordedContacts{kMemPhysics};
    DynamicArray<RecordedContactPoint> m_RecordedContactPoints{kMemPhysics};
    DynamicArray<RecordedJointBreak> m_RecordedJointBreaks{kMemPhysics};
    int32_t m_SolverIterationCount = kDefaultSolverIterations;
    DynamicArray<int32_t> m_ColliderClassIDs{kMemPhysics};
    PhysicsList m_InterpolatedBodies;
    float m_SmoothedFrameTime = 0.0f;
    int32_t m_ClothJobGroup = -1;
    std::vector<ClothSceneJob> m_ClothJobs;
    std::vector<SkinnedMeshRenderer*> m_ClothSkinnedRenderers;
    PhysicsList m_OrderingLists[kOrderingListCount];
    std::vector<uint32_t> m_LayerCollisionMatrix;
};

// The manager in slot 9; it must exist.
PhysicsManager& GetPhysicsManager();
PhysicsManager* GetPhysicsManagerIfExists();
