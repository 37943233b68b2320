#pragma once
// A NetworkView (a bare behaviour) whose handlers of the physics messages the tests register:
// it hears what its game object is told and asks for the collision messages it is set to.
#include "Runtime/Objects/ClassType.h"

#include <cstdint>

constexpr int32_t kListensStay = 1 << 0;
constexpr int32_t kListensEnterExit = 1 << 1;

class PhysicsMessageListener : public BareClass<148>
{
public:
    PhysicsMessageListener(MemoryLabel label, ObjectCreationMode mode) : BareClass<148>(label, mode) {}
    int32_t GetSupportedMessages() override { return supported; }

    int32_t supported = 0;
};

// Before the message tables are built.
void RegisterPhysicsMessageListener();
// Its handler of "OnControllerColliderHit", which the controller tests drive.
void RegisterControllerHitListener();
