#include "Modules/Physics/PhysicsModule.h"

#include "Modules/Physics/PhysicsManager.h"

void PhysicsModule::SetRigidbodyState(Object&, const RigidbodyState&)
{
}

RigidbodyState PhysicsModule::GetRigidbodyState(Object&)
{
    return RigidbodyState{};
}

Vector3f PhysicsModule::GetRigidbodyVelocity(Object&)
{
    return Vector3f(0.0f, 0.0f, 0.0f);
}

Vector3f PhysicsModule::GetGravity()
{
    const PhysicsManager* manager = GetPhysicsManagerIfExists();
    return manager != nullptr ? manager->GetGravity() : Vector3f(0.0f, -9.81f, 0.0f);
}
