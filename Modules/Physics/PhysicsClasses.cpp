#include "Modules/Physics/PhysicsClasses.h"

#include "Runtime/Objects/ClassRegistration.h"
#include "Runtime/Objects/ModuleRegistration.h"

namespace
{
// Bare entries of the module's classes without a definition yet; every ancestor of each is an
// object-model class or another of them, so its layout is known here.
template <int32_t... IDs>
void AddBareClassCallbacks()
{
    (ClassRegistration<BareClass<IDs>>::RegisterClassCallbacks(), ...);
}

} // namespace

void RegisterPhysicsClasses()
{
    // In the module's order: Rigidbody, the manager, Collider, Joint, HingeJoint, MeshCollider,
    // BoxCollider, ConstantForce, PhysicMaterial, SphereCollider, CapsuleCollider, FixedJoint,
    // RaycastCollider, CharacterController, CharacterJoint, SpringJoint, WheelCollider,
    // ConfigurableJoint, Cloth, InteractiveCloth and SkinnedCloth, then the cloth renderer. The
    // terrain collider belongs to the terrain's classes: the terrain module registers it.
    AddClassCallbacksOfAll<Rigidbody, PhysicsManager, Collider>();
    AddClassCallbacksOfAll<Joint, HingeJoint, MeshCollider, BoxCollider, ConstantForce, PhysicMaterial,
                           SphereCollider, CapsuleCollider, FixedJoint, RaycastCollider>();
    AddClassCallbacksOfAll<CharacterController, CharacterJoint, SpringJoint>();
    AddClassCallbacksOfAll<WheelCollider, ConfigurableJoint>();
    RegisterClothClasses();
}

void InstallPhysicsModule()
{
    SetEngineModuleRegistration(EngineModule::Physics, {&RegisterPhysicsClasses, &RegisterPhysicsBindings});
}
