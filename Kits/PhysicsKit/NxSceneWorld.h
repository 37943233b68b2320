#pragma once

#include "Kits/PhysicsKit/NxActor.h"
#include "Kits/PhysicsKit/NxMaterial.h"
#include "Kits/PhysicsKit/NxUserReports.h"

#include <btBulletDynamicsCommon.h>

#include <cstdint>

class NxCloth;
class NxScene;

// The broad phase asks the scene which actors may touch.
struct NxOverlapFilter : btOverlapFilterCallback
{
    const NxScene* scene = nullptr;
    bool needBroadphaseCollision(btBroadphaseProxy* proxy0, btBroadphaseProxy* proxy1) const override;
};

// Two actors touching after a step, the lower creation serial first.
struct NxTouchingPair
{
    NxActor* actors[2];
    uint32_t serials[2];
    uint32_t firstPoint;
    uint32_t pointCount;
    NxVec3 sumNormalForce;
    NxVec3 sumFrictionForce;
    // The two shapes of the pair's first point; null for a shape released since.
    NxShape* shapes[2];
    // For a touch of a trigger: its side and its serial; -1 and 0 for a contact.
    int8_t triggerSide;
    uint32_t trigger;
};

// The library's world with the one change the kit needs of it: contacts of a trigger shape on
// an actor that also has solid shapes reach the solver with no response, so the trigger is
// still touched and reported while the solid shapes keep their contacts.
struct NxDynamicsWorld final : btDiscreteDynamicsWorld
{
    using btDiscreteDynamicsWorld::btDiscreteDynamicsWorld;

protected:
    void solveConstraints(btContactSolverInfo& solverInfo) override;
};

// What a scene is made of in the simulation library, one world per scene.
struct NxSceneWorld
{
    btDefaultCollisionConfiguration* configuration = nullptr;
    btCollisionDispatcher* dispatcher = nullptr;
    btDbvtBroadphase* broadphase = nullptr;
    btSequentialImpulseConstraintSolver* solver = nullptr;
    NxDynamicsWorld* world = nullptr;
    NxOverlapFilter filter;
    btAlignedObjectArray<NxActor*> actors;
    btAlignedObjectArray<NxJoint*> joints;
    btAlignedObjectArray<NxCloth*> cloths;
    // By index; null where an index is free.
    btAlignedObjectArray<NxMaterial*> materials;
    btAlignedObjectArray<NxTouchingPair> previousPairs;
    btAlignedObjectArray<NxTouchingPair> currentPairs;
    btAlignedObjectArray<NxContactPoint> points;
    float lastStep = 0.0f;
};

inline btVector3 ToBullet(const NxVec3& v)
{
    return btVector3(v.x, v.y, v.z);
}

inline btQuaternion ToBullet(const NxQuat& q)
{
    return btQuaternion(q.x, q.y, q.z, q.w);
}

inline btTransform ToBullet(const NxPose& pose)
{
    return btTransform(ToBullet(pose.orientation), ToBullet(pose.position));
}

inline NxVec3 FromBullet(const btVector3& v)
{
    return NxVec3{v.x(), v.y(), v.z()};
}

inline NxQuat FromBullet(const btQuaternion& q)
{
    return NxQuat{q.x(), q.y(), q.z(), q.w()};
}
