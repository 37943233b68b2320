#pragma once

#include "Kits/PhysicsKit/NxMath.h"

#include <cstdint>

class NxActor;
class NxScene;
class btTypedConstraint;
struct btJointFeedback;

// A joint that holds a dynamic actor at a point, to another actor or to the world (actor 1
// null), until the impulse it takes in one step exceeds maxForce times the step. A broken joint
// is reported to the scene's user notify inside fetchResults and deleted when that answers true.
struct NxPointJointDesc
{
    NxActor* actors[2] = {nullptr, nullptr};
    // In world space.
    NxVec3 globalAnchor;
    float maxForce = 3.4028235e38f;
    void* userData = nullptr;
};

class NxJoint
{
public:
    // Made and released by the scene only.
    NxJoint() = default;

    NxScene& getScene() const { return *m_Scene; }
    NxActor* getActor(int index) const { return m_Actors[index]; }
    float getMaxForce() const { return m_MaxForce; }
    void setMaxForce(float force);
    bool isBroken() const;

    void* userData = nullptr;

private:
    friend class NxScene;
    NxScene* m_Scene = nullptr;
    NxActor* m_Actors[2] = {nullptr, nullptr};
    btTypedConstraint* m_Constraint = nullptr;
    // The force the joint held its first actor with in the last step.
    btJointFeedback* m_Feedback = nullptr;
    float m_MaxForce = 3.4028235e38f;
};
