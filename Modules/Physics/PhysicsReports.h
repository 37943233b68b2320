#pragma once

#include "Kits/PhysicsKit/NxUserReports.h"

// The kit's three report objects: inside a step each records what it is told into the physics
// manager, which sends the messages once the step is over (never from inside the kit).
class TriggerMessage final : public NxUserTriggerReport
{
public:
    void onTrigger(NxShape& triggerShape, NxShape& otherShape, NxTriggerFlag status) override;
};

class ContactMessage final : public NxUserContactReport
{
public:
    void onContactNotify(NxContactPair& pair, uint32_t events) override;
};

class BrokenJointMessage final : public NxUserNotify
{
public:
    bool onJointBreak(float breakingImpulse, NxJoint& brokenJoint) override;
};
