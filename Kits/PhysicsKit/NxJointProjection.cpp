// Joint projection: the solver lets jointed bodies drift a little under large forces; a joint
// that asks for projection takes the drift back, beyond its projection distance and angle, by
// moving one body onto what the joint's locked motions allow. Mode 1 projects position and
// rotation, mode 2 position only; motions that are limited or free are left as they are.
#include "Kits/PhysicsKit/NxActor.h"
#include "Kits/PhysicsKit/NxJoint.h"
#include "Kits/PhysicsKit/NxJointConstraints.h"
#include "Kits/PhysicsKit/NxSceneWorld.h"

#include <btBulletDynamicsCommon.h>

#include <cmath>

namespace joint_projection
{
constexpr uint32_t kProjectPositionAndRotation = 1;
constexpr uint32_t kProjectPosition = 2;

struct Projection
{
    uint32_t mode = 0;
    float distance = 0.0f;
    float angle = 0.0f;
    // Locked motions: linear x, y, z, then twist, swing 1, swing 2.
    bool locked[6] = {};
};

bool Movable(const NxActor* actor)
{
    return actor != nullptr && actor->isDynamic() && !actor->readBodyFlag(NX_BF_KINEMATIC);
}

btTransform BodyPose(const NxActor* actor)
{
    return actor != nullptr ? ToBullet(actor->getGlobalPose()) : btTransform::getIdentity();
}

// The rotation of frame 0 in frame 1 with what its locked motions forbid taken out: the twist
// about x when it is locked, the swing's turn about y or z when that is.
btQuaternion Allowed(const btQuaternion& relative, const Projection& projection)
{
    btQuaternion twist(relative.x(), 0.0f, 0.0f, relative.w());
    twist = twist.length2() > 1e-12f ? twist.normalized() : btQuaternion::getIdentity();
    const btQuaternion swing = relative * twist.inverse();
    btVector3 turn = swing.getAxis() * swing.getAngle();
    if (projection.locked[4])
        turn.setY(0.0f);
    if (projection.locked[5])
        turn.setZ(0.0f);
    const float angle = turn.length();
    const btQuaternion allowedSwing = angle > 1e-6f ? btQuaternion(turn / angle, angle) : btQuaternion::getIdentity();
    return allowedSwing * (projection.locked[3] ? btQuaternion::getIdentity() : twist);
}
} // namespace joint_projection

using namespace joint_projection;

void NxJoint::Project()
{
    if (m_Constraint == nullptr || !m_Constraint->isEnabled())
        return;
    Projection projection;
    const NxJointDesc* desc = nullptr;
    if (m_Type == NX_JOINT_REVOLUTE)
    {
        desc = &m_Revolute;
        projection = Projection{m_Revolute.projectionMode, m_Revolute.projectionDistance, m_Revolute.projectionAngle,
                                {true, true, true, false, true, true}};
    }
    else if (m_Type == NX_JOINT_D6)
    {
        desc = &m_D6;
        const NxD6JointDesc& d6 = m_D6;
        const uint32_t motions[6] = {d6.xMotion,     d6.yMotion,      d6.zMotion,
                                     d6.twistMotion, d6.swing1Motion, d6.swing2Motion};
        projection = Projection{d6.projectionMode, d6.projectionDistance, d6.projectionAngle, {}};
        for (int i = 0; i < 6; ++i)
            projection.locked[i] = motions[i] == NX_D6JOINT_MOTION_LOCKED;
    }
    if (desc == nullptr || (projection.mode != kProjectPositionAndRotation && projection.mode != kProjectPosition))
        return;
    // The joint's own body moves onto the other's frame; a joint whose first body cannot move
    // moves the second the opposite way.
    const int moved = Movable(m_Actors[0]) ? 0 : Movable(m_Actors[1]) ? 1 : -1;
    if (moved < 0)
        return;
    const int held = 1 - moved;
    const btTransform localMoved = NxJointFrame(*desc, moved);
    const btTransform localHeld = NxJointFrame(*desc, held);
    btTransform pose = BodyPose(m_Actors[moved]);
    const btTransform heldFrame = BodyPose(m_Actors[held]) * localHeld;
    bool changed = false;

    if (projection.mode == kProjectPositionAndRotation)
    {
        // Frame 0 in frame 1, whichever body moves.
        const btQuaternion movedFrame = (pose * localMoved).getRotation();
        const btQuaternion relative =
            moved == 0 ? heldFrame.getRotation().inverse() * movedFrame : movedFrame.inverse() * heldFrame.getRotation();
        const btQuaternion allowed = Allowed(relative, projection);
        if ((allowed.inverse() * relative).normalized().getAngleShortestPath() > projection.angle)
        {
            const btQuaternion target = moved == 0 ? heldFrame.getRotation() * allowed
                                                   : heldFrame.getRotation() * allowed.inverse();
            pose.setRotation((target * localMoved.getRotation().inverse()).normalized());
            changed = true;
        }
    }

    // The anchors' gap along the locked axes of the held side's frame.
    const btVector3 gap = heldFrame.getBasis().transpose() * ((pose * localMoved).getOrigin() - heldFrame.getOrigin());
    btVector3 lockedGap(0.0f, 0.0f, 0.0f);
    for (int axis = 0; axis < 3; ++axis)
    {
        if (projection.locked[axis])
            lockedGap[axis] = gap[axis];
    }
    if (lockedGap.length() > projection.distance)
    {
        pose.setOrigin(pose.getOrigin() - heldFrame.getBasis() * lockedGap);
        changed = true;
    }
    if (changed)
        m_Actors[moved]->setGlobalPose(NxPose{FromBullet(pose.getOrigin()), FromBullet(pose.getRotation())});
}
