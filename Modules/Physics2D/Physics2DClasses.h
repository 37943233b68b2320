#pragma once

#include "Modules/Physics2D/AnchoredJoint2D.h"
#include "Modules/Physics2D/BoxCollider2D.h"
#include "Modules/Physics2D/CircleCollider2D.h"
#include "Modules/Physics2D/Collider2D.h"
#include "Modules/Physics2D/DistanceJoint2D.h"
#include "Modules/Physics2D/EdgeCollider2D.h"
#include "Modules/Physics2D/HingeJoint2D.h"
#include "Modules/Physics2D/Joint2D.h"
#include "Modules/Physics2D/Physics2DSettings.h"
#include "Modules/Physics2D/PolygonCollider2D.h"
#include "Modules/Physics2D/PolygonColliderBase2D.h"
#include "Modules/Physics2D/PhysicsMaterial2D.h"
#include "Modules/Physics2D/Rigidbody2D.h"
#include "Modules/Physics2D/SliderJoint2D.h"
#include "Modules/Physics2D/SpringJoint2D.h"
#include "Modules/Physics2D/WheelJoint2D.h"
#include "Runtime/Objects/ClassType.h"

// The 2D physics module's classes. The module registers its sixteen class IDs itself, in its
// fixed order.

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

template <>
struct ClassType<Joint2D::kClassID>
{
    using type = Joint2D;
};

template <>
struct ClassType<AnchoredJoint2D::kClassID>
{
    using type = AnchoredJoint2D;
};

template <>
struct ClassType<SpringJoint2D::kClassID>
{
    using type = SpringJoint2D;
};

template <>
struct ClassType<DistanceJoint2D::kClassID>
{
    using type = DistanceJoint2D;
};

template <>
struct ClassType<HingeJoint2D::kClassID>
{
    using type = HingeJoint2D;
};

template <>
struct ClassType<SliderJoint2D::kClassID>
{
    using type = SliderJoint2D;
};

template <>
struct ClassType<WheelJoint2D::kClassID>
{
    using type = WheelJoint2D;
};

// Fills the module's place in the engine's module table.
void RegisterPhysics2DModule();
void RegisterPhysics2DClasses();
