#include "Modules/Physics2D/JointReferenceAngle2D.h"

#include "Modules/Physics2D/Box2DAdapter.h"

#include <cmath>

void JointReferenceAngle2D::Keep(const b2Joint* joint, bool forget)
{
    if (forget)
        m_Kept = false;
    else if (joint != nullptr)
    {
        m_Angle = GetJointReferenceAngle2D(*joint);
        m_Kept = true;
    }
}

float JointReferenceAngle2D::Get(const b2Body& bodyA, const b2Body& bodyB) const
{
    const float angle = m_Kept ? m_Angle : GetBodyPose2D(bodyB).angle - GetBodyPose2D(bodyA).angle;
    // A body whose pose the solver blew up must not carry its angle into the joint.
    return std::isfinite(angle) ? angle : 0.0f;
}
