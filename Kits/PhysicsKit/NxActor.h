#pragma once

#include "Kits/PhysicsKit/NxActorDesc.h"
#include "Kits/PhysicsKit/NxMath.h"

#include <cstdint>

class NxScene;
class NxShape;

// How a force changes a dynamic actor: force and acceleration over the step, impulse and
// velocity change at once (the smooth forms spread those over the step).
enum NxForceMode : uint32_t
{
    NX_FORCE = 0,
    NX_IMPULSE = 1,
    NX_VELOCITY_CHANGE = 2,
    NX_SMOOTH_IMPULSE = 3,
    NX_SMOOTH_VELOCITY_CHANGE = 4,
    NX_ACCELERATION = 5,
};
class btRigidBody;
class btCollisionShape;

// A body in a scene: static when made without a body description. Dynamic actors move by
// the simulation; kinematic ones only where they are put.
class NxActor
{
public:
    // Made by NxScene::createActor only.
    NxActor() = default;

    NxScene& getScene() const { return *m_Scene; }
    bool isDynamic() const { return m_IsDynamic; }

    NxVec3 getGlobalPosition() const;
    NxQuat getGlobalOrientationQuat() const;
    NxPose getGlobalPose() const;
    // Teleports the actor.
    void setGlobalPose(const NxPose& pose);
    // Moves a kinematic actor to the pose over the next step.
    void moveGlobalPose(const NxPose& pose);

    NxVec3 getLinearVelocity() const;
    NxVec3 getAngularVelocity() const;
    void setLinearVelocity(const NxVec3& velocity);
    void setAngularVelocity(const NxVec3& velocity);

    // Forces in world or actor space; nothing on a static or kinematic actor or for a mode the
    // kit does not know. Wake-up wakes a sleeping actor.
    void addForce(const NxVec3& force, NxForceMode mode = NX_FORCE, bool wakeup = true);
    void addLocalForce(const NxVec3& force, NxForceMode mode = NX_FORCE, bool wakeup = true);
    void addTorque(const NxVec3& torque, NxForceMode mode = NX_FORCE, bool wakeup = true);
    void addLocalTorque(const NxVec3& torque, NxForceMode mode = NX_FORCE, bool wakeup = true);

    void setGlobalPosition(const NxVec3& position);
    void setGlobalOrientationQuat(const NxQuat& orientation);
    void moveGlobalPosition(const NxVec3& position);
    void moveGlobalOrientationQuat(const NxQuat& orientation);

    // A mass above 0 and finite; others are refused.
    void setMass(float mass);
    void setCMassOffsetLocalPosition(const NxVec3& offset) { m_MassOffset = offset; }
    NxVec3 getCMassLocalPosition() const { return m_MassOffset; }
    void setMassSpaceInertiaTensor(const NxVec3& inertia);
    NxVec3 getMassSpaceInertiaTensor() const { return m_Inertia; }
    void setLinearDamping(float damping);
    void setAngularDamping(float damping);
    float getLinearDamping() const;
    float getAngularDamping() const;
    void setSolverIterationCount(uint32_t count) { m_SolverIterations = count; }
    uint32_t getSolverIterationCount() const { return m_SolverIterations; }
    // What a dynamic actor would be made again from: mass, inertia, damping, velocities, flags,
    // wake counter (0 while asleep). False for a static actor.
    bool saveBodyToDesc(NxBodyDesc& desc) const;

    void raiseActorFlag(NxActorFlag flag);
    void clearActorFlag(NxActorFlag flag);
    bool readActorFlag(NxActorFlag flag) const { return (m_ActorFlags & flag) != 0; }

    bool isSleeping() const;
    void wakeUp(float wakeCounter = 0.4f);
    void putToSleep();

    void raiseBodyFlag(NxBodyFlag flag);
    void clearBodyFlag(NxBodyFlag flag);
    bool readBodyFlag(NxBodyFlag flag) const { return (m_BodyFlags & flag) != 0; }

    uint16_t getGroup() const { return m_Group; }
    void setGroup(uint16_t group) { m_Group = group; }

    uint32_t getNbShapes() const { return m_ShapeCount; }
    NxShape* const* getShapes() const { return m_Shapes; }
    // A further shape; null, with a report, for a description the kit refuses.
    NxShape* createShape(const NxShapeDesc& desc);
    // The last shape of an actor stays: an actor has at least one.
    void releaseShape(NxShape& shape);
    // A dynamic actor's inertia from its shapes with the given total mass (the current one when
    // not above 0); the density is kept for the description's sake. Without shapes the
    // inertia is the unit one.
    void updateMassFromShapes(float density, float totalMass);
    float getMass() const { return m_Mass; }
    // How far a dynamic actor moves in a step before the library sweeps it: 0 (no sweeping)
    // unless one of its shapes carries a CCD hull, which the library stands in for with a
    // swept sphere of half the smallest shape extent.
    float getCCDMotionThreshold() const;

    // The engine's rigidbody; null for a collider's static actor.
    void* userData = nullptr;

private:
    friend class NxScene;
    friend class NxShape;
    friend btRigidBody& NxActorBody(NxActor& actor);
    friend struct NxDynamicsWorld;
    void ApplyBodyFlags();
    // After a shape changed: the library gets the new geometry when `geometry` is set, and the
    // body is filed again so that triggers, groups and materials count at once.
    void ShapesChanged(bool geometry);
    void ApplyShapeSettings();
    void NoteTriggers();
    void ApplyContinuousCollision();

    NxScene* m_Scene = nullptr;
    btRigidBody* m_Body = nullptr;
    btCollisionShape* m_CollisionShape = nullptr;
    NxShape** m_Shapes = nullptr;
    uint32_t m_ShapeCount = 0;
    uint32_t m_BodyFlags = 0;
    uint32_t m_ActorFlags = 0;
    // Creation order within the scene: contact pairs are reported in this order.
    uint32_t m_Serial = 0;
    float m_Mass = 0.0f;
    NxVec3 m_Inertia;
    NxVec3 m_MassOffset;
    uint32_t m_SolverIterations = 4;
    uint16_t m_Group = 0;
    bool m_IsDynamic = false;
    // Whether any of its shapes is a trigger, and whether all are: only an actor of triggers
    // alone answers no contact; a trigger among solid shapes is left out of the solver by
    // itself (NxSceneWorld's dynamics world).
    bool m_HasTrigger = false;
    bool m_AllTriggers = false;
    bool m_ListedInWorld = false;
};
