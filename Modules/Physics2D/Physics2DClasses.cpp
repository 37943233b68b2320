#include "Modules/Physics2D/Physics2DClasses.h"

#include "Modules/Physics2D/Physics2DMouseQuery.h"

#include "Runtime/Objects/ClassRegistration.h"
#include "Runtime/Objects/ModuleRegistration.h"

namespace
{
// Joints without a definition yet; every ancestor of each is an object-model class or another
// of them, so its layout is known here.
template <int32_t... IDs>
void AddBareClassCallbacks()
{
    (ClassRegistration<BareClass<IDs>>::RegisterClassCallbacks(), ...);
}
} // namespace

void RegisterPhysics2DClasses()
{
    AddClassCallbacksOfAll<Physics2DSettings, Rigidbody2D, Collider2D, CircleCollider2D, PolygonCollider2D,
                           PolygonColliderBase2D, BoxCollider2D, EdgeCollider2D>();
    // Joint2D, AnchoredJoint2D, SpringJoint2D, DistanceJoint2D, HingeJoint2D, SliderJoint2D and
    // WheelJoint2D.
    AddBareClassCallbacks<230, 229, 231, 232, 233, 234, 235>();
    AddClassCallbacksOfAll<PhysicsMaterial2D>();
}

void RegisterPhysics2DModule()
{
    // The module's scripting step fills the mouse messages' 2D channel.
    SetEngineModuleRegistration(EngineModule::Physics2D, {&RegisterPhysics2DClasses, &InstallPhysics2DMouseQuery});
}
