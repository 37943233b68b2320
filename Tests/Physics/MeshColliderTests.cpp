// Mesh colliders over the main scene (the shared kit mesh of unscaled colliders, private ones
// for scaled and mirrored colliders, the doubled single triangle, meshes that cannot be
// extracted, the mesh going away), the engine's memory stream the cooking writes into, and the
// raycast collider's probe.
#include "Tests/Physics/PhysicsSceneFixture.h"

#include "Modules/Physics/MemoryStream.h"
#include "Modules/Physics/PhysicsMeshCooking.h"

#include "Kits/PhysicsKit/NxCookedMesh.h"
#include "Kits/PhysicsKit/NxShape.h"
#include "Kits/PhysicsKit/NxTriangleMesh.h"
#include "Runtime/Objects/ObjectRegistry.h"
#include "Runtime/Renderers/BuiltinMeshes.h"
#include "Runtime/Renderers/Mesh.h"
#include "Runtime/Renderers/MeshGeometry.h"
#include "Tests/Support/ConsoleCapture.h"

#include <cstring>
#include <limits>

namespace
{
class MeshColliderTest : public PhysicsSceneTest
{
public:
    void SetUp() override
    {
        PhysicsSceneTest::SetUp();
        triangleMeshes = GetDynamicsSDK()->getNbTriangleMeshes();
    }

    Mesh& MakeMesh(const MeshGeometry& geometry)
    {
        auto* mesh =
            static_cast<Mesh*>(ClassRegistry::CreateObject(Mesh::kClassID, 0, kMemBaseObject, ObjectCreationMode::Default));
        mesh->Reset();
        AssignMeshGeometry(*mesh, geometry);
        mesh->Awaken(AwakeMode::CreatedFromCode);
        assets.push_back(mesh);
        return *mesh;
    }
    Mesh& MakeCube()
    {
        MeshGeometry geometry;
        EXPECT_TRUE(MakeBuiltinMeshGeometry("Cube.fbx", geometry));
        return MakeMesh(geometry);
    }
    MeshCollider& MakeCollider(Mesh& mesh, const Vector3f& scale = Vector3f(1.0f, 1.0f, 1.0f))
    {
        MeshCollider& collider = Make<MeshCollider>("Mesh", Vector3f(0.0f, 0.0f, 0.0f), scale);
        collider.SetSharedMesh(PPtr<Mesh>(mesh.GetInstanceID()));
        return collider;
    }
    uint32_t PrivateMeshes() const { return GetDynamicsSDK()->getNbTriangleMeshes() - triangleMeshes; }

    uint32_t triangleMeshes = 0;
};

constexpr float kAnyMeshDistance = std::numeric_limits<float>::infinity();
} // namespace

TEST_F(MeshColliderTest, UnscaledCollidersShareTheMeshsKitMeshAndScaledOnesCookTheirOwn)
{
    Mesh& cube = MakeCube();
    MeshCollider& first = MakeCollider(cube);
    MeshCollider& second = MakeCollider(cube);
    ASSERT_NE(first.GetShape(), nullptr);
    ASSERT_NE(second.GetShape(), nullptr);
    EXPECT_TRUE(first.SharesMesh());
    EXPECT_EQ(first.GetShape()->getDesc().mesh, second.GetShape()->getDesc().mesh);
    EXPECT_EQ(first.GetShape()->getDesc().mesh, cube.GetPhysicsTriangleMesh()->triangleMesh);
    EXPECT_EQ(first.GetBuiltFromInstanceID(), cube.GetInstanceID());
    // The shared mesh is the cache's, counted once.
    const uint32_t shared = PrivateMeshes();

    second.GetGameObject()->GetTransform()->SetLocalScale(Vector3f(3.0f, 3.0f, 3.0f));
    ASSERT_NE(second.GetShape(), nullptr);
    EXPECT_FALSE(second.SharesMesh());
    EXPECT_NE(second.GetShape()->getDesc().mesh, first.GetShape()->getDesc().mesh);
    EXPECT_EQ(PrivateMeshes(), shared + 1);
    // The scale is in the cooked points: a ray from above meets the top at 1.5.
    RaycastHit hit;
    ASSERT_TRUE(second.Raycast(Ray(Vector3f(0.0f, 10.0f, 0.0f), Vector3f(0.0f, -1.0f, 0.0f)), kAnyMeshDistance, hit));
    EXPECT_NEAR(hit.point.y, 1.5f, 1e-4f);
    second.Cleanup();
    EXPECT_EQ(PrivateMeshes(), shared);
}

TEST_F(MeshColliderTest, OneTriangleIsCookedTwiceAndAMirroredScaleTurnsTheWindingOver)
{
    MeshGeometry geometry;
    geometry.positions = {Vector3f(0.0f, 0.0f, 0.0f), Vector3f(1.0f, 0.0f, 0.0f), Vector3f(0.0f, 0.0f, 1.0f)};
    geometry.subMeshes = {{0, 1, 2}};
    Mesh& triangle = MakeMesh(geometry);
    NxMemoryStream plain;
    ASSERT_TRUE(MeshCollider::CookMesh(triangle, false, Matrix3x3f(), 0, plain));
    NxCookedMesh cooked;
    const char* reason = nullptr;
    ASSERT_TRUE(NxReadCookedMesh(plain.getData(), plain.getSize(), NxCookedMeshKind::Triangle, cooked, &reason));
    EXPECT_EQ(cooked.triangles, (std::vector<uint32_t>{0, 1, 2, 0, 1, 2}));

    Matrix3x3f mirror;
    mirror.SetScale(Vector3f(-1.0f, 1.0f, 1.0f));
    NxMemoryStream mirrored;
    ASSERT_TRUE(MeshCollider::CookMesh(triangle, false, mirror, kMirroringScale, mirrored));
    ASSERT_TRUE(NxReadCookedMesh(mirrored.getData(), mirrored.getSize(), NxCookedMeshKind::Triangle, cooked, &reason));
    EXPECT_EQ(cooked.triangles, (std::vector<uint32_t>{0, 2, 1, 0, 2, 1}));
    EXPECT_EQ(cooked.points[1].x, -1.0f);
}

TEST_F(MeshColliderTest, EqualPositionsAreWeldedAndStripsBecomeLists)
{
    // Two quads' worth of corners with the shared edge written twice, as a strip.
    const Vector3f positions[6] = {Vector3f(0, 0, 0), Vector3f(0, 0, 1), Vector3f(1, 0, 0),
                                   Vector3f(1, 0, 1), Vector3f(1, 0, 0), Vector3f(2, 0, 0)};
    Mesh& mesh = MakeMesh(MeshGeometry{});
    mesh.SetVertices(positions, 6);
    const int32_t strip[5] = {0, 1, 2, 3, 5};
    ASSERT_TRUE(mesh.SetTriangles(strip, 5, 0, MeshTopology::TriangleStrip));
    std::vector<Vector3f> vertices;
    std::vector<uint16_t> indices;
    std::vector<int32_t> remap;
    ASSERT_TRUE(MeshCollider::ExtractCollisionData(mesh, vertices, indices, remap));
    EXPECT_EQ(vertices.size(), 5u) << "vertex 4 repeats vertex 2";
    EXPECT_EQ(indices.size(), 9u);
    EXPECT_EQ(remap[4], remap[2]);
}

TEST_F(MeshColliderTest, MeshesThatCannotBeExtractedMakeNoShapeAndSayWhy)
{
    struct Case
    {
        const char* name;
        void (*prepare)(Mesh&);
        const char* error;
    };
    const Case cases[] = {
        {"not readable", [](Mesh& mesh) { mesh.SetIsReadable(false); },
         "CollisionMeshData couldn't be created because the mesh has been marked as non-accessible"},
        {"lines", [](Mesh& mesh) {
             const int32_t lines[4] = {0, 1, 1, 2};
             mesh.SetSubMeshCount(2, false);
             mesh.SetTriangles(lines, 4, 1, MeshTopology::Lines);
         },
         "Failed to extract collision data: non-triangle mesh."},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        Mesh& cube = MakeCube();
        c.prepare(cube);
        ConsoleCapture console;
        MeshCollider& collider = Make<MeshCollider>("Mesh", Vector3f(0.0f, 0.0f, 0.0f), Vector3f(2.0f, 2.0f, 2.0f));
        const uint32_t before = PrivateMeshes();
        collider.SetSharedMesh(PPtr<Mesh>(cube.GetInstanceID()));
        EXPECT_EQ(collider.GetShape(), nullptr);
        EXPECT_TRUE(console.Contains(c.error));
        EXPECT_EQ(PrivateMeshes(), before);
    }
}

TEST_F(MeshColliderTest, DeletingTheMeshRemovesTheShape)
{
    Mesh& cube = MakeCube();
    MeshCollider& collider = MakeCollider(cube, Vector3f(2.0f, 2.0f, 2.0f));
    ASSERT_NE(collider.GetShape(), nullptr);
    const uint32_t withShape = PrivateMeshes();
    std::erase(assets, &cube);
    DestroyObjectChecked(&cube, true);
    EXPECT_EQ(collider.GetShape(), nullptr);
    EXPECT_EQ(PrivateMeshes(), withShape - 1);
}

TEST(MemoryStream, ReadsStopAtWhatWasWrittenAndGrowthKeepsTheBytes)
{
    MemoryStream owned(nullptr, 64);
    owned.storeDword(0xA1B2C3D4u);
    owned.storeFloat(2.5f);
    EXPECT_EQ(owned.GetLength(), 8u);
    EXPECT_EQ(owned.readDword(), 0xA1B2C3D4u);
    EXPECT_EQ(owned.readFloat(), 2.5f);
    // The capacity is 64, but nothing past the written 8 bytes is there to read.
    uint8_t untouched[4] = {7, 7, 7, 7};
    EXPECT_FALSE(owned.readBuffer(untouched, 4));
    EXPECT_EQ(untouched[0], 7);
    EXPECT_EQ(owned.GetReadPosition(), 8u);
    EXPECT_EQ(owned.readByte(), 0);

    // Given bytes are read in place up to their size; writing moves them into a buffer of its own.
    const uint8_t given[6] = {1, 2, 3, 4, 5, 6};
    MemoryStream outside(given, sizeof(given));
    EXPECT_FALSE(outside.OwnsBuffer());
    EXPECT_EQ(outside.readWord(), 0x0201);
    std::vector<uint8_t> big(5000, 9);
    outside.storeBuffer(big.data(), big.size());
    EXPECT_TRUE(outside.OwnsBuffer());
    EXPECT_EQ(outside.GetCapacity(), 6u + 2u * 5000u);
    EXPECT_EQ(outside.GetLength(), 5006u);
    EXPECT_EQ(std::memcmp(outside.GetBuffer(), given, sizeof(given)), 0);
    EXPECT_EQ(given[0], 1);
    MemoryStream small(nullptr, 0);
    small.storeByte(1);
    EXPECT_EQ(small.GetCapacity(), MemoryStream::kGrowStep);
}

TEST_F(MeshColliderTest, ARaycastColliderProbesDownItsLengthAndThickensAsATriggerAtItsNextRebuild)
{
    RaycastCollider& probe = Make<RaycastCollider>("Probe", Vector3f(0.0f, 5.0f, 0.0f), Vector3f(1.0f, 2.0f, 1.0f));
    probe.SetLength(1.5f);
    ASSERT_NE(probe.GetShape(), nullptr);
    EXPECT_FLOAT_EQ(probe.GetShape()->getHeight(), 3.0f);
    EXPECT_FLOAT_EQ(probe.GetShape()->getRadius(), 0.00001f);
    // Centred half its length below its centre point: 5 - 0.75 * 2.
    EXPECT_NEAR(probe.GetShape()->getGlobalPose().position.y, 3.5f, 1e-5f);
    probe.SetIsTrigger(true);
    EXPECT_FLOAT_EQ(probe.GetShape()->getRadius(), 0.00001f);
    probe.Recreate();
    EXPECT_FLOAT_EQ(probe.GetShape()->getRadius(), 0.05f);
    probe.SetLength(0.0f);
    EXPECT_FLOAT_EQ(probe.GetShape()->getHeight(), RaycastCollider::kMinHeight);

    // On a body of its own it leaves the unit inertia alone.
    GameObject* gameObject = probe.GetGameObject();
    auto* body = static_cast<Rigidbody*>(AddComponentByName(*gameObject, "Rigidbody", nullptr));
    ASSERT_NE(body, nullptr);
    ASSERT_EQ(probe.GetAttachedRigidbody(), body);
    body->SetMass(4.0f);
    EXPECT_EQ(body->GetActor()->getMassSpaceInertiaTensor().y, 1.0f);
}
