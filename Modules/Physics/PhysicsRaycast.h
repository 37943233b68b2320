#pragma once

#include "Runtime/Player/ModuleInterfaces.h"

// The ray casts of lens flares and particle collision against the physics world; published as
// IRaycast while the physics manager's class is initialised. The casts come with colliders.
class PhysicsRaycast final : public IRaycast
{
};
