// libFuzzer driver for the binary read of the box, sphere, capsule, mesh and raycast colliders,
// the rigidbody and the physic material: any bytes read as each must end within the input with
// at most a logged corruption message, and whatever was read must write and read back to the
// same bytes. With the physics kit started, the material read is handed to the kit (a refused
// one only logs), each collider's read sizes make a kit shape or are refused by the kit's
// validity test, and a rigidbody read and checked makes a kit actor exactly when its mass and
// damping are finite values the kit takes.

#include "Tools/Fuzz/FuzzEngineStart.h"
#include "Modules/Physics/PhysicsClasses.h"
#include "Modules/Physics/PhysicsWorld.h"
#include "Kits/PhysicsKit/NxPhysicsSDK.h"
#include "Tools/Fuzz/ObjectReadWriteRead.h"

#include <cmath>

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

// A static actor of the shape when the kit takes it, released at once.
void TryShape(NxScene& scene, const NxShapeDesc& shape)
{
    NxActorDesc actor;
    actor.shapes = &shape;
    actor.shapeCount = 1;
    NxActor* made = scene.createActor(actor);
    if (shape.isValid() != (made != nullptr))
        __builtin_trap();
    if (made != nullptr)
        scene.releaseActor(*made);
}
} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    StartEngineForFuzzing();
    if (CreatePhysicsSDK())
        CreatePhysicsScenes();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz_object_read::ReadWriteRead<BoxCollider>(data, size);
    fuzz_object_read::ReadWriteRead<SphereCollider>(data, size);
    fuzz_object_read::ReadWriteRead<CapsuleCollider>(data, size);
    fuzz_object_read::ReadWriteRead<PhysicMaterial>(data, size);
    fuzz_object_read::ReadWriteRead<Rigidbody>(data, size);
    fuzz_object_read::ReadWriteRead<MeshCollider>(data, size);
    fuzz_object_read::ReadWriteRead<RaycastCollider>(data, size);

    NxScene* scene = GetDynamicsScene();
    if (scene == nullptr)
        return 0;
    {
        PhysicMaterial material(kMemBaseObject, ObjectCreationMode::Default);
        ReadInto(material, data, size);
        material.Awaken(AwakeMode::LoadedOnDemand);
        if (material.GetMaterialIndex() < 0)
            __builtin_trap();
    }
    BoxCollider box(kMemBaseObject, ObjectCreationMode::Default);
    ReadInto(box, data, size);
    NxShapeDesc boxShape;
    boxShape.type = NxShapeType::Box;
    boxShape.dimensions = box.GetKitHalfExtents();
    TryShape(*scene, boxShape);
    SphereCollider sphere(kMemBaseObject, ObjectCreationMode::Default);
    ReadInto(sphere, data, size);
    NxShapeDesc sphereShape;
    sphereShape.radius = sphere.GetKitRadius();
    TryShape(*scene, sphereShape);
    CapsuleCollider capsule(kMemBaseObject, ObjectCreationMode::Default);
    ReadInto(capsule, data, size);
    NxShapeDesc capsuleShape;
    capsuleShape.type = NxShapeType::Capsule;
    capsuleShape.radius = capsule.GetKitRadius();
    capsuleShape.height = capsule.GetKitHeight();
    TryShape(*scene, capsuleShape);
    RaycastCollider probe(kMemBaseObject, ObjectCreationMode::Default);
    ReadInto(probe, data, size);
    NxShapeDesc probeShape;
    probeShape.type = NxShapeType::Capsule;
    probeShape.radius = RaycastCollider::kRadii[probe.GetIsTrigger() ? 1 : 0];
    probeShape.height = probe.GetKitHeight();
    TryShape(*scene, probeShape);
    {
        Rigidbody body(kMemBaseObject, ObjectCreationMode::Default);
        ReadInto(body, data, size);
        body.CheckConsistency();
        if (!(body.GetMass() >= Rigidbody::kMinMass) || (body.GetConstraints() & ~Rigidbody::kConstraintMask) != 0)
            __builtin_trap();
        // The kit refuses a body whose mass or damping is not a finite value it takes.
        const auto takes = [](float value) { return std::isfinite(value) && value >= 0.0f; };
        const bool valid = takes(body.GetMass()) && takes(body.GetDrag()) && takes(body.GetAngularDrag());
        body.CreateActor(false);
        if ((body.GetActor() != nullptr) != valid)
            __builtin_trap();
        body.ReleaseActor(false);
    }
    return 0;
}
