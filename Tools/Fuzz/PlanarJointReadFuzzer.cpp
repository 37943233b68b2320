// libFuzzer driver for the binary read of the 2D joints (spring, distance, hinge, slider and
// wheel, with the anchors and connection they share): any bytes read as each must end within
// the input and write and read back to the same bytes. Each read joint is then put on an active
// game object with a rigid body, sanitised, created between that body and a second one (or the
// ground, or whatever its stored reference names), stepped, disabled and removed: no numbers may
// fault, make a joint of non-finite values, or leave a library joint behind.

#include "Tools/Fuzz/FuzzEngineStart.h"
#include "Tools/Fuzz/FuzzComponentHolder.h"
#include "Modules/Physics2D/DistanceJoint2D.h"
#include "Modules/Physics2D/HingeJoint2D.h"
#include "Modules/Physics2D/Physics2DManager.h"
#include "Modules/Physics2D/Physics2DWorld.h"
#include "Modules/Physics2D/SliderJoint2D.h"
#include "Modules/Physics2D/SpringJoint2D.h"
#include "Modules/Physics2D/WheelJoint2D.h"
#include "Tools/Fuzz/ObjectReadWriteRead.h"

#include <cmath>

namespace
{
GameObject* g_Holder = nullptr;
Rigidbody2D* g_Connected = nullptr;

GameObject* MakeBodyObject(const Vector3f& position, Rigidbody2D*& body)
{
    GameObject* gameObject = fuzz_component_holder::MakeGameObjectWithTransform(position);
    body = ConstructEngineObject<Rigidbody2D>(kMemBaseObject, ObjectCreationMode::Default);
    AssignNewInstanceID(body);
    body->Reset();
    gameObject->AddComponentEntry(body);
    gameObject->SetActive(true);
    body->Awaken(AwakeMode::CreatedFromCode);
    return gameObject;
}

bool IsFiniteValue(const Vector2f& v)
{
    return std::isfinite(v.x) && std::isfinite(v.y);
}

template <class T>
void CreateJoint(const uint8_t* data, size_t size)
{
    T* joint = fuzz_component_holder::ReadOntoHolder<T>(*g_Holder, data, size);
    b2World& world = *GetPhysics2DWorld();
    for (const bool connected : {false, true})
    {
        if (connected)
            joint->SetConnectedRigidBody(PPtr<Rigidbody2D>(g_Connected->GetInstanceID()));
        joint->SetEnabled(true);
        joint->Recreate(false);
        if (b2Joint* made = joint->GetJoint())
        {
            const Joint2DState state = GetJoint2DState(*made);
            if (!IsFiniteValue(state.localAnchorA) || !IsFiniteValue(state.localAnchorB) ||
                !std::isfinite(state.referenceAngle) || !std::isfinite(state.motorSpeed) ||
                !std::isfinite(state.lower) || !std::isfinite(state.upper) || state.lower > state.upper)
                __builtin_trap();
        }
        StepWorld2D(world, 0.02f, 8, 3);
        joint->SetEnabled(false);
        if (joint->GetJoint() != nullptr)
            __builtin_trap();
    }
    if (GetJointCount2D(world) != 0)
        __builtin_trap();
    g_Holder->RemoveComponentAtIndex(g_Holder->GetComponentCount() - 1);
    DeleteObject(joint);
    // The bodies start each joint from where they were made.
    Rigidbody2D* bodies[] = {static_cast<Rigidbody2D*>(g_Holder->FindComponentExact(Rigidbody2D::kClassID)),
                             g_Connected};
    const Vector2f origins[] = {Vector2f(0.0f, 0.0f), Vector2f(2.0f, 0.0f)};
    for (int i = 0; i < 2; ++i)
    {
        SetBodyPose2D(*bodies[i]->GetBody(), origins[i], 0.0f);
        bodies[i]->SetVelocity(Vector2f(0.0f, 0.0f));
    }
}
} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    StartEngineForFuzzing();
    fuzz_component_holder::RegisterClassesOnce();
    Rigidbody2D* own = nullptr;
    g_Holder = MakeBodyObject(Vector3f(0.0f, 0.0f, 0.0f), own);
    MakeBodyObject(Vector3f(2.0f, 0.0f, 0.0f), g_Connected);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz_object_read::ReadWriteRead<SpringJoint2D>(data, size);
    fuzz_object_read::ReadWriteRead<DistanceJoint2D>(data, size);
    fuzz_object_read::ReadWriteRead<HingeJoint2D>(data, size);
    fuzz_object_read::ReadWriteRead<SliderJoint2D>(data, size);
    fuzz_object_read::ReadWriteRead<WheelJoint2D>(data, size);
    CreateJoint<SpringJoint2D>(data, size);
    CreateJoint<DistanceJoint2D>(data, size);
    CreateJoint<HingeJoint2D>(data, size);
    CreateJoint<SliderJoint2D>(data, size);
    CreateJoint<WheelJoint2D>(data, size);
    return 0;
}
