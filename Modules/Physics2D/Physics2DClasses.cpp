#include "Modules/Physics2D/Physics2DClasses.h"

#include "Modules/Physics2D/Collision2DConversion.h"
#include "Modules/Physics2D/Physics2DMouseQuery.h"
#include "Modules/Physics2D/Physics2DQueryBindings.h"

#include "Runtime/Objects/ClassRegistration.h"
#include "Runtime/Objects/ModuleRegistration.h"

void RegisterPhysics2DClasses()
{
    AddClassCallbacksOfAll<Physics2DSettings, Rigidbody2D, Collider2D, CircleCollider2D, PolygonCollider2D,
                           PolygonColliderBase2D, BoxCollider2D, EdgeCollider2D>();
    AddClassCallbacksOfAll<Joint2D, AnchoredJoint2D, SpringJoint2D, DistanceJoint2D, HingeJoint2D, SliderJoint2D,
                           WheelJoint2D>();
    AddClassCallbacksOfAll<PhysicsMaterial2D>();
}

namespace
{
// The module's scripting step: the mouse messages' 2D channel and the collision messages'
// managed parameter.
void InstallPhysics2DScripting()
{
    InstallPhysics2DMouseQuery();
    InstallCollision2DConversion();
    RegisterPhysics2DQueryBindings();
}
} // namespace

void RegisterPhysics2DModule()
{
    SetEngineModuleRegistration(EngineModule::Physics2D, {&RegisterPhysics2DClasses, &InstallPhysics2DScripting});
}
