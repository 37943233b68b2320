#include "Kits/PhysicsKit/NxJoint.h"

#include <btBulletDynamicsCommon.h>

#include <cmath>

void NxJoint::setMaxForce(float force)
{
    if (std::isnan(force) || force <= 0.0f)
        return;
    m_MaxForce = force;
}

bool NxJoint::isBroken() const
{
    return m_Constraint != nullptr && !m_Constraint->isEnabled();
}
