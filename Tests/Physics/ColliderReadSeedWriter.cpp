// With KESTO_WRITE_PHYSICS_SEEDS=<corpus folder> set, writes the seed inputs of the collider and
// material reader's fuzz driver (<folder>/collider_read): each collider as reset and with its
// settings changed, a box with a negative size, a cut capsule, a material with every field set,
// one whose bounciness the kit clamps and one with a negative friction the kit refuses, a
// rigidbody with every setting changed, one with a mass of 0 and one the kit refuses, a convex mesh collider and a
// raycast collider as a trigger. Without it, does nothing.
#include "Modules/Physics/PhysicsClasses.h"
#include "Tools/Fixtures/ObjectTransferHelpers.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <limits>

namespace
{
void WriteColliderSeed(const std::filesystem::path& file, const std::vector<uint8_t>& bytes)
{
    std::FILE* out = std::fopen(file.c_str(), "wb");
    ASSERT_NE(out, nullptr) << file;
    std::fwrite(bytes.data(), 1, bytes.size(), out);
    std::fclose(out);
}
} // namespace

TEST(ColliderReadSeeds, WrittenOnRequest)
{
    const char* folder = std::getenv("KESTO_WRITE_PHYSICS_SEEDS");
    if (folder == nullptr || *folder == 0)
        GTEST_SKIP() << "KESTO_WRITE_PHYSICS_SEEDS is not set";
    const std::filesystem::path read = std::filesystem::path(folder) / "collider_read";
    std::filesystem::create_directories(read);

    BoxCollider box(kMemBaseObject, ObjectCreationMode::Default);
    box.Reset();
    WriteColliderSeed(read / "box_reset", WriteObjectBytes(box));
    box.SetSize(Vector3f(4.0f, 2.0f, 1.0f));
    box.SetCenter(Vector3f(0.0f, 0.5f, -1.0f));
    box.SetIsTrigger(true);
    WriteColliderSeed(read / "box_trigger", WriteObjectBytes(box));
    box.SetSize(Vector3f(1.0f, -2.0f, 1.0f));
    WriteColliderSeed(read / "box_negative_size", WriteObjectBytes(box));

    SphereCollider sphere(kMemBaseObject, ObjectCreationMode::Default);
    sphere.Reset();
    WriteColliderSeed(read / "sphere_reset", WriteObjectBytes(sphere));
    sphere.SetRadius(0.0f);
    sphere.SetEnabled(false);
    WriteColliderSeed(read / "sphere_zero_disabled", WriteObjectBytes(sphere));

    CapsuleCollider capsule(kMemBaseObject, ObjectCreationMode::Default);
    capsule.Reset();
    capsule.SetHeight(4.0f);
    capsule.SetDirection(2);
    const std::vector<uint8_t> capsuleBytes = WriteObjectBytes(capsule);
    WriteColliderSeed(read / "capsule_along_z", capsuleBytes);
    WriteColliderSeed(read / "capsule_cut", std::vector<uint8_t>(capsuleBytes.begin(), capsuleBytes.end() - 7));

    PhysicMaterial material(kMemBaseObject, ObjectCreationMode::Default);
    material.Reset();
    material.SetName("Rubber");
    WriteColliderSeed(read / "material_reset", WriteObjectBytes(material));
    material.SetBounciness(1.4f);
    material.SetFrictionDirection2(Vector3f(0.0f, 3.0f, 4.0f));
    material.SetDynamicFriction2(0.2f);
    material.SetStaticFriction2(0.3f);
    material.SetFrictionCombine(2);
    material.SetBounceCombine(3);
    WriteColliderSeed(read / "material_bouncy_anisotropic", WriteObjectBytes(material));
    material.SetDynamicFriction(-1.0f);
    WriteColliderSeed(read / "material_negative_friction", WriteObjectBytes(material));

    Rigidbody body(kMemBaseObject, ObjectCreationMode::Default);
    body.Reset();
    WriteColliderSeed(read / "rigidbody_reset", WriteObjectBytes(body));
    body.SetDrag(0.5f);
    body.SetAngularDrag(2.0f);
    body.SetUseGravity(false);
    body.SetIsKinematic(true);
    body.SetInterpolation(RigidbodyInterpolation::Extrapolate);
    body.SetConstraints(2 | 16 | 64);
    body.SetCollisionDetection(2);
    WriteColliderSeed(read / "rigidbody_kinematic_frozen", WriteObjectBytes(body));
    body.SetMass(0.0f);
    WriteColliderSeed(read / "rigidbody_massless", WriteObjectBytes(body));
    body.SetMass(std::numeric_limits<float>::infinity());
    body.SetDrag(-1.0f);
    WriteColliderSeed(read / "rigidbody_infinite_mass_negative_drag", WriteObjectBytes(body));

    MeshCollider mesh(kMemBaseObject, ObjectCreationMode::Default);
    mesh.Reset();
    mesh.SetConvex(true);
    mesh.SetSmoothSphereCollisions(true);
    WriteColliderSeed(read / "mesh_collider_convex", WriteObjectBytes(mesh));

    RaycastCollider probe(kMemBaseObject, ObjectCreationMode::Default);
    probe.Reset();
    probe.SetLength(2.5f);
    probe.SetCenter(Vector3f(0.0f, 1.0f, 0.0f));
    probe.SetIsTrigger(true);
    WriteColliderSeed(read / "raycast_collider_trigger", WriteObjectBytes(probe));
}
