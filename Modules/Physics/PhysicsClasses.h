#pragma once

#include "Modules/Physics/BoxCollider.h"
#include "Modules/Physics/CapsuleCollider.h"
#include "Modules/Physics/CharacterController.h"
#include "Modules/Physics/CharacterJoint.h"
#include "Modules/Physics/ConfigurableJoint.h"
#include "Modules/Physics/ConstantForce.h"
#include "Modules/Physics/FixedJoint.h"
#include "Modules/Physics/HingeJoint.h"
#include "Modules/Physics/Joint.h"
#include "Modules/Physics/ClothClasses.h"
#include "Modules/Physics/Collider.h"
#include "Modules/Physics/MeshCollider.h"
#include "Modules/Physics/PhysicMaterial.h"
#include "Modules/Physics/RaycastCollider.h"
#include "Modules/Physics/PhysicsManager.h"
#include "Modules/Physics/Rigidbody.h"
#include "Modules/Physics/SphereCollider.h"
#include "Modules/Physics/SpringJoint.h"
#include "Modules/Physics/WheelCollider.h"
#include "Runtime/Objects/ClassType.h"

namespace lintra
{
struct Object;
}

// The 3D physics module's classes. The module registers its class IDs itself, in its fixed
// order; those it does not define yet are registered bare.

template <>
struct ClassType<Rigidbody::kClassID>
{
    using type = Rigidbody;
};

template <>
struct ClassType<PhysicsManager::kClassID>
{
    using type = PhysicsManager;
};

template <>
struct ClassType<Collider::kClassID>
{
    using type = Collider;
};

template <>
struct ClassType<MeshCollider::kClassID>
{
    using type = MeshCollider;
};

template <>
struct ClassType<RaycastCollider::kClassID>
{
    using type = RaycastCollider;
};

template <>
struct ClassType<BoxCollider::kClassID>
{
    using type = BoxCollider;
};

template <>
struct ClassType<PhysicMaterial::kClassID>
{
    using type = PhysicMaterial;
};

template <>
struct ClassType<SphereCollider::kClassID>
{
    using type = SphereCollider;
};

template <>
struct ClassType<CapsuleCollider::kClassID>
{
    using type = CapsuleCollider;
};

template <>
struct ClassType<Joint::kClassID>
{
    using type = Joint;
};

template <>
struct ClassType<HingeJoint::kClassID>
{
    using type = HingeJoint;
};

template <>
struct ClassType<ConstantForce::kClassID>
{
    using type = ConstantForce;
};

template <>
struct ClassType<FixedJoint::kClassID>
{
    using type = FixedJoint;
};

template <>
struct ClassType<CharacterJoint::kClassID>
{
    using type = CharacterJoint;
};

template <>
struct ClassType<SpringJoint::kClassID>
{
    using type = SpringJoint;
};

template <>
struct ClassType<ConfigurableJoint::kClassID>
{
    using type = ConfigurableJoint;
};

template <>
struct ClassType<CharacterController::kClassID>
{
    using type = CharacterController;
};

template <>
struct ClassType<WheelCollider::kClassID>
{
    using type = WheelCollider;
};

// Fills the module's place in the engine's module table: its class registration and the
// internal calls of its components and ray casts.
void InstallPhysicsModule();
void RegisterPhysicsClasses();
void RegisterPhysicsBindings();
// The character controller's internal calls and its hit objects for the scripts.
void RegisterCharacterControllerBindings();
// The managed Collision of a contact record (the collision messages' native data) as its
// receiver side sees it; null without the managed classes.
lintra::Object* ConvertCollision(void* nativeCollision);
