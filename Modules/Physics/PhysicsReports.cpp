#include "Modules/Physics/PhysicsReports.h"

#include "Modules/Physics/PhysicsKitConversions.h"
#include "Modules/Physics/PhysicsManager.h"

#include "Kits/PhysicsKit/NxActor.h"
#include "Kits/PhysicsKit/NxJoint.h"
#include "Kits/PhysicsKit/NxShape.h"

namespace
{
Collider* FirstCollider(const NxActor* actor)
{
    return actor != nullptr && actor->getNbShapes() > 0 ? static_cast<Collider*>(actor->getShapes()[0]->userData)
                                                        : nullptr;
}

Vector3f VelocityOf(const NxActor* actor)
{
    return actor != nullptr && actor->isDynamic() ? FromKit(actor->getLinearVelocity()) : Vector3f(0.0f, 0.0f, 0.0f);
}
} // namespace

void TriggerMessage::onTrigger(NxShape& triggerShape, NxShape& otherShape, NxTriggerFlag status)
{
    if (PhysicsManager* manager = GetPhysicsManagerIfExists())
        manager->RecordTrigger(RecordedTrigger{static_cast<int32_t>(status), static_cast<Collider*>(triggerShape.userData),
                                               static_cast<Collider*>(otherShape.userData)});
}

void ContactMessage::onContactNotify(NxContactPair& pair, uint32_t events)
{
    PhysicsManager* manager = GetPhysicsManagerIfExists();
    if (manager == nullptr)
        return;
    RecordedContact contact{};
    contact.events = events;
    for (int side = 0; side < 2; ++side)
    {
        contact.bodies[side] = pair.actors[side] != nullptr ? static_cast<Rigidbody*>(pair.actors[side]->userData) : nullptr;
        contact.colliders[side] = FirstCollider(pair.actors[side]);
    }
    contact.normalForce = FromKit(pair.sumNormalForce);
    contact.frictionForce = FromKit(pair.sumFrictionForce);
    contact.relativeVelocity = VelocityOf(pair.actors[0]) - VelocityOf(pair.actors[1]);
    manager->RecordContact(contact);
    for (uint32_t i = 0; i < pair.pointCount; ++i)
    {
        const NxContactPoint& point = pair.points[i];
        RecordedContactPoint recorded{};
        for (int side = 0; side < 2; ++side)
            recorded.colliders[side] = point.shapes[side] != nullptr ? static_cast<Collider*>(point.shapes[side]->userData)
                                                                     : nullptr;
        recorded.point = FromKit(point.point);
        recorded.normal = FromKit(point.normal);
        manager->RecordContactPoint(recorded);
    }
}

bool BrokenJointMessage::onJointBreak(float breakingImpulse, NxJoint& brokenJoint)
{
    auto* link = static_cast<JointBreakLink*>(brokenJoint.userData);
    int32_t instanceID = 0;
    if (link != nullptr)
    {
        // The kit deletes its joint once this answers: the engine joint must not touch it again.
        if (link->kitJoint != nullptr)
            *link->kitJoint = nullptr;
        instanceID = link->instanceID;
    }
    if (PhysicsManager* manager = GetPhysicsManagerIfExists())
        manager->RecordJointBreak(RecordedJointBreak{breakingImpulse, instanceID});
    return true;
}
