#pragma once

#include "Modules/Physics2D/BoxCollider2D.h"
#include "Modules/Physics2D/CircleCollider2D.h"
#include "Modules/Physics2D/Collider2D.h"
#include "Modules/Physics2D/EdgeCollider2D.h"
#include "Modules/Physics2D/Physics2DSettings.h"
#include "Modules/Physics2D/PolygonCollider2D.h"
#include "Modules/Physics2D/PolygonColliderBase2D.h"
#include "Modules/Physics2D/PhysicsMaterial2D.h"
#include "Modules/Physics2D/Rigidbody2D.h"
#include "Runtime/Objects/ClassType.h"

// The 2D physics module's classes. The module registers its sixteen class IDs itself, in its
// fixed order; the joints stay bare until they are built.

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
struct ClassType<Collider2D::kClassID>
{
    using type = Collider2D;
};

template <>
struct ClassType<CircleCollider2D::kClassID>
{
    using type = CircleCollider2D;
};

template <>
struct ClassType<PolygonCollider2D::kClassID>
{
    using type = PolygonCollider2D;
};

template <>
struct ClassType<PolygonColliderBase2D::kClassID>
{
    using type = PolygonColliderBase2D;
};

template <>
struct ClassType<BoxCollider2D::kClassID>
{
    using type = BoxCollider2D;
};

template <>
struct ClassType<EdgeCollider2D::kClassID>
{
    using type = EdgeCollider2D;
};

template <>
struct ClassType<PhysicsMaterial2D::kClassID>
{
    using type = PhysicsMaterial2D;
};

// Fills the module's place in the engine's module table.
void RegisterPhysics2DModule();
void RegisterPhysics2DClasses();
