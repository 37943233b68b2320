#pragma once

#include "Kits/PhysicsKit/NxJointDesc.h"

class NxActor;
class btRigidBody;
class btTypedConstraint;

// The library body of an actor.
btRigidBody& NxActorBody(NxActor& actor);

// The library constraints that stand for the kit's joint kinds, built from valid descriptions;
// the caller adds them to its world and owns them.
btTypedConstraint* NxBuildRevoluteConstraint(const NxRevoluteJointDesc& desc);
btTypedConstraint* NxBuildD6Constraint(const NxD6JointDesc& desc);
btTypedConstraint* NxBuildDistanceConstraint(const NxDistanceJointDesc& desc);
// Per-step work of a constraint before the solver runs (the distance spring's forces).
void NxPrepareConstraintStep(btTypedConstraint& constraint, float elapsedTime);
