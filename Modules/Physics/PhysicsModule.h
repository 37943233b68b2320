#pragma once

#include "Runtime/Player/ModuleInterfaces.h"

// The physics module as the rest of the engine sees it; one instance, published while the
// physics manager's class is initialised.
class PhysicsModule final : public IPhysics
{
public:
    void SetRigidbodyState(Object& body, const RigidbodyState& state) override;
    RigidbodyState GetRigidbodyState(Object& body) override;
    Vector3f GetRigidbodyVelocity(Object& body) override;
    Vector3f GetGravity() override;
};
