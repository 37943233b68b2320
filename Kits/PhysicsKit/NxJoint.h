#pragma once

#include "Kits/PhysicsKit/NxJointDesc.h"
#include "Kits/PhysicsKit/NxMath.h"

#include <cstdint>

class NxActor;
class NxScene;
class btRigidBody;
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
    NxJointType getType() const { return m_Type; }
    NxJointState getState() const;
    NxActor* getActor(int index) const { return m_Actors[index]; }
    float getMaxForce() const { return m_MaxForce; }
    float getMaxTorque() const { return m_MaxTorque; }
    void setMaxForce(float force);
    // Force and torque above which a step breaks the joint; values not above 0 are refused.
    void setBreakable(float maxForce, float maxTorque);
    bool isBroken() const;

    // What the joint would be made again from; false when the joint is of another kind.
    bool saveToDesc(NxRevoluteJointDesc& desc) const;
    bool saveToDesc(NxD6JointDesc& desc) const;
    bool saveToDesc(NxDistanceJointDesc& desc) const;
    // Rebuilds the joint from the description, actors included; false, the joint unchanged, for
    // a description of another kind or one the kit refuses.
    bool loadFromDesc(const NxRevoluteJointDesc& desc);
    bool loadFromDesc(const NxD6JointDesc& desc);
    bool loadFromDesc(const NxDistanceJointDesc& desc);

    void* userData = nullptr;

private:
    friend class NxScene;
    // Replaces the library constraint with one built from the description.
    bool Build(const NxJointDesc& desc);
    void PrepareStep(float elapsedTime);
    // A joint that held more torque than allowed in the last step breaks.
    void CheckTorque();
    // After a step: a joint whose bodies drifted apart further than its projection distance, or
    // turned further than its projection angle, has its first body put back (the second when
    // the first cannot move) where its locked motions hold it.
    void Project();

    NxScene* m_Scene = nullptr;
    NxActor* m_Actors[2] = {nullptr, nullptr};
    btTypedConstraint* m_Constraint = nullptr;
    // The force the joint held its first actor with in the last step.
    btJointFeedback* m_Feedback = nullptr;
    // Stands for a null actor; the joint's own.
    btRigidBody* m_WorldBody = nullptr;
    float m_MaxForce = 3.4028235e38f;
    float m_MaxTorque = 3.4028235e38f;
    bool m_BreakReported = false;
    NxJointType m_Type = NX_JOINT_SPHERICAL;
    // The description of the kind above that the joint was last built from.
    NxRevoluteJointDesc m_Revolute;
    NxD6JointDesc m_D6;
    NxDistanceJointDesc m_Distance;
};
