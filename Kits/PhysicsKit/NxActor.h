#pragma once

#include "Kits/PhysicsKit/NxActorDesc.h"
#include "Kits/PhysicsKit/NxMath.h"

#include <cstdint>

class NxScene;
class NxShape;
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
    // not above 0); the density is kept for the description's sake.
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
    void ApplyBodyFlags();
    // After a shape changed: the library gets the new geometry when `geometry` is set, and the
    // body is filed again so that triggers, groups and materials count at once.
    void ShapesChanged(bool geometry);
    void ApplyShapeSettings();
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
    uint16_t m_Group = 0;
    bool m_IsDynamic = false;
    bool m_HasTrigger = false;
    bool m_ListedInWorld = false;
};
