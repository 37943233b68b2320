#pragma once

#include "Modules/Physics/PhysicsManager.h"
#include "Runtime/Objects/ClassType.h"

// The 3D physics module's classes. The module registers its class IDs itself, in its fixed
// order; those it does not define yet are registered bare.

template <>
struct ClassType<PhysicsManager::kClassID>
{
    using type = PhysicsManager;
};

// Fills the module's place in the engine's module table: its class registration (its internal
// calls come with its components).
void InstallPhysicsModule();
void RegisterPhysicsClasses();
