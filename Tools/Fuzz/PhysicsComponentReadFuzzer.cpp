// libFuzzer driver for the binary read of the hinge, fixed, spring, character and configurable
// joints, the constant force, the character controller and the wheel collider: any bytes read
// as each must end within the input with at most a logged corruption message, and whatever was
// read must write and read back to the same bytes. With the physics kit started, each joint's
// kit description made from what was read reaches the kit, which makes a joint exactly when the
// description is valid; the controller's description makes a kit controller exactly when valid.

#include "Tools/Fuzz/FuzzEngineStart.h"
#include "Modules/Physics/PhysicsClasses.h"
#include "Modules/Physics/PhysicsWorld.h"
#include "Kits/PhysicsKit/NxPhysicsSDK.h"
#include "Kits/PhysicsKit/NxScene.h"
#include "Tools/Fuzz/ObjectReadWriteRead.h"

namespace
{
template <class T>
void ReadInto(T& object, const uint8_t* data, size_t size)
{
    std::vector<uint8_t> bytes(data, data + size);
    bytes.resize((size + 4) / 4 * 4);
    uint8_t* block = bytes.data();
    MemoryCacherReadBlocks source(&block, static_cast<int32_t>(size), bytes.size());
    ReadFromSource(object, source, size);
}

NxActor* g_Body = nullptr;

template <class Desc>
void TryJoint(NxScene& scene, Desc& desc)
{
    desc.actor[0] = g_Body;
    NxJoint* joint = scene.createJoint(desc);
    if ((joint != nullptr) != desc.isValid())
        __builtin_trap();
    if (joint != nullptr)
        scene.releaseJoint(*joint);
}

template <class T, class Desc>
void ReadAndTryJoint(NxScene& scene, const uint8_t* data, size_t size)
{
    T joint(kMemBaseObject, ObjectCreationMode::Default);
    ReadInto(joint, data, size);
    joint.CheckConsistency();
    Desc desc;
    joint.FillDesc(desc);
    TryJoint(scene, desc);
}
} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    StartEngineForFuzzing();
    if (!CreatePhysicsSDK())
        return 0;
    CreatePhysicsScenes();
    NxBodyDesc body;
    NxShapeDesc sphere;
    sphere.radius = 0.5f;
    NxActorDesc actor;
    actor.body = &body;
    actor.shapes = &sphere;
    actor.shapeCount = 1;
    g_Body = GetDynamicsScene()->createActor(actor);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz_object_read::ReadWriteRead<HingeJoint>(data, size);
    fuzz_object_read::ReadWriteRead<FixedJoint>(data, size);
    fuzz_object_read::ReadWriteRead<SpringJoint>(data, size);
    fuzz_object_read::ReadWriteRead<CharacterJoint>(data, size);
    fuzz_object_read::ReadWriteRead<ConfigurableJoint>(data, size);
    fuzz_object_read::ReadWriteRead<ConstantForce>(data, size);
    fuzz_object_read::ReadWriteRead<CharacterController>(data, size);
    fuzz_object_read::ReadWriteRead<WheelCollider>(data, size);

    NxScene* scene = GetDynamicsScene();
    if (scene == nullptr || g_Body == nullptr)
        return 0;
    ReadAndTryJoint<HingeJoint, NxRevoluteJointDesc>(*scene, data, size);
    ReadAndTryJoint<SpringJoint, NxDistanceJointDesc>(*scene, data, size);
    ReadAndTryJoint<CharacterJoint, NxD6JointDesc>(*scene, data, size);
    ReadAndTryJoint<ConfigurableJoint, NxD6JointDesc>(*scene, data, size);
    {
        CharacterController controller(kMemBaseObject, ObjectCreationMode::Default);
        ReadInto(controller, data, size);
        const NxCapsuleControllerDesc desc = controller.MakeDesc();
        NxController* made = GetCharacterControllerManager()->createController(scene, desc);
        if ((made != nullptr) != desc.isValid())
            __builtin_trap();
        if (made != nullptr)
            GetCharacterControllerManager()->releaseController(*made);
    }
    return 0;
}
