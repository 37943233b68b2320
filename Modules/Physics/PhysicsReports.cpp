#include "Modules/Physics/PhysicsReports.h"

#include "Modules/Physics/PhysicsManager.h"

void TriggerMessage::onTrigger(NxShape& triggerShape, NxShape& otherShape, NxTriggerFlag status)
{
    if (PhysicsManager* manager = GetPhysicsManagerIfExists())
        manager->RecordTrigger(RecordedTrigger{&triggerShape, &otherShape, status});
}

void ContactMessage::onContactNotify(NxContactPair& pair, uint32_t events)
{
    if (PhysicsManager* manager = GetPhysicsManagerIfExists())
    {
        const Vector3f force(pair.sumNormalForce.x, pair.sumNormalForce.y, pair.sumNormalForce.z);
        manager->RecordContact(RecordedContact{{pair.actors[0], pair.actors[1]}, events, force});
    }
}

bool BrokenJointMessage::onJointBreak(float breakingImpulse, NxJoint& brokenJoint)
{
    if (PhysicsManager* manager = GetPhysicsManagerIfExists())
        manager->RecordJointBreak(RecordedJointBreak{&brokenJoint, breakingImpulse});
    // The joint component releases its kit joint itself.
    return false;
}
