#pragma once

#include "Kits/PhysicsKit/NxMath.h"

#include <cstdint>

class NxActor;
class NxShape;
class NxJoint;

// Contact events an actor-group pair asks for.
enum NxContactPairFlag : uint32_t
{
    NX_NOTIFY_ON_START_TOUCH = 2,
    NX_NOTIFY_ON_END_TOUCH = 4,
    NX_NOTIFY_ON_TOUCH = 8,
};

enum NxTriggerFlag : uint32_t
{
    NX_TRIGGER_STATUS_ENTER = 1,
    NX_TRIGGER_STATUS_LEAVE = 2,
    NX_TRIGGER_STATUS_STAY = 4,
};

// One point of a touching pair: where, the normal pointing from actor 1 towards actor 0, and the
// shape of each actor it belongs to (null for a shape released since).
struct NxContactPoint
{
    NxVec3 point;
    NxVec3 normal;
    float separation = 0.0f;
    NxShape* shapes[2] = {nullptr, nullptr};
};

// One touching actor pair of a step: its contact points (none at the end of a touch) and the
// forces summed over them.
struct NxContactPair
{
    NxActor* actors[2] = {nullptr, nullptr};
    const NxContactPoint* points = nullptr;
    uint32_t pointCount = 0;
    NxVec3 sumNormalForce;
    NxVec3 sumFrictionForce;
};

// The three report objects of a scene; each is called inside fetchResults on the caller's
// thread.
class NxUserContactReport
{
public:
    virtual ~NxUserContactReport() = default;
    virtual void onContactNotify(NxContactPair& pair, uint32_t events) = 0;
};

class NxUserTriggerReport
{
public:
    virtual ~NxUserTriggerReport() = default;
    virtual void onTrigger(NxShape& triggerShape, NxShape& otherShape, NxTriggerFlag status) = 0;
};

class NxUserNotify
{
public:
    virtual ~NxUserNotify() = default;
    // True lets the kit delete the joint.
    virtual bool onJointBreak(float breakingImpulse, NxJoint& brokenJoint) = 0;
};
