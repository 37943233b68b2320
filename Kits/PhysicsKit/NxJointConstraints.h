#pragma once

#include "Kits/PhysicsKit/NxJointDesc.h"

#include <LinearMath/btTransform.h>

class NxActor;
class btRigidBody;
class btTypedConstraint;

// The library body of an actor.
btRigidBody& NxActorBody(NxActor& actor);

// The frame of one side of a joint in its actor's space: x the axis, y the normal made
// perpendicular to it, z their cross.
btTransform NxJointFrame(const NxJointDesc& desc, int side);

// The library constraints that stand for the kit's joint kinds, built from valid descriptions,
// with `world` (a body of no mass) in place of a null actor; the caller adds them to its world
// and owns them.
btTypedConstraint* NxBuildRevoluteConstraint(const NxRevoluteJointDesc& desc, btRigidBody& world);
btTypedConstraint* NxBuildD6Constraint(const NxD6JointDesc& desc, btRigidBody& world);
btTypedConstraint* NxBuildDistanceConstraint(const NxDistanceJointDesc& desc, btRigidBody& world);
// Per-step work of a constraint before the solver runs (the distance spring's forces).
void NxPrepareConstraintStep(btTypedConstraint& constraint, float elapsedTime);
