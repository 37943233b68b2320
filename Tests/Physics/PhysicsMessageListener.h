#pragma once
// A FlareLayer (a behaviour physics never tells anything, and inert without a camera) whose
// handlers of the physics messages the tests register: it hears what its game object is told
// and asks for the collision messages it is set to.
#include "Runtime/Camera/FlareLayer.h"

#include <cstdint>

constexpr int32_t kListensStay = 1 << 0;
constexpr int32_t kListensEnterExit = 1 << 1;

class PhysicsMessageListener : public FlareLayer
{
public:
    PhysicsMessageListener(MemoryLabel label, ObjectCreationMode mode) : FlareLayer(label, mode) {}
    int32_t GetSupportedMessages() override { return supported; }

    int32_t supported = 0;
};

// Before the message tables are built.
void RegisterPhysicsMessageListener();
// Its handler of "OnControllerColliderHit", which the controller tests drive.
void RegisterControllerHitListener();
