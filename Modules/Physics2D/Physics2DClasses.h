#pragma once

#include "Modules/Physics2D/Physics2DSettings.h"
#include "Modules/Physics2D/PhysicsMaterial2D.h"
#include "Modules/Physics2D/Rigidbody2D.h"
#include "Runtime/Objects/ClassType.h"

// The 2D physics module's classes. The module registers its sixteen class IDs itself, in its
// fixed order; colliders and joints stay bare until they are built.

template <>
struct ClassType<Physics2DSettings::kClassID>
{
    using type = Physics2DSettings;
};

template <>
struct ClassType<Rigidbody2D::kClassID>
{
    using type = Rigidbody2D;
};

template <>
struct ClassType<PhysicsMaterial2D::kClassID>
{
    using type = PhysicsMaterial2D;
};

// Fills the module's place in the engine's module table.
void RegisterPhysics2DModule();
void RegisterPhysics2DClasses();
