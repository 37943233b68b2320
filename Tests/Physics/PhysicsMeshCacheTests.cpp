// The module's mesh operations as meshes call them: a mesh's physics-mesh cache is filled on
// first use or from the streams cooked while it loads, marked stale when its geometry changes,
// and released with the mesh; a mesh without CPU vertices cooks nothing; the module releases
// what is still alive before the kit goes.
#include "Modules/Physics/PhysicsMeshCooking.h"
#include "Modules/Physics/PhysicsModule.h"
#include "Modules/Physics/PhysicsWorld.h"

#include "Kits/PhysicsKit/NxConvexMesh.h"
#include "Kits/PhysicsKit/NxPhysicsSDK.h"
#include "Kits/PhysicsKit/NxTriangleMesh.h"
#include "Runtime/Foundation/Math/Matrix4x4.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/ObjectRegistry.h"
#include "Runtime/Player/ModuleInterfaces.h"
#include "Runtime/Renderers/BuiltinMeshes.h"
#include "Runtime/Renderers/Mesh.h"
#include "Tests/Support/ConsoleCapture.h"

#include <gtest/gtest.h>

namespace
{
// The built-in cube (24 vertices, 12 triangles, half size 0.5), made in code.
Mesh* MakeCube()
{
    auto* mesh = static_cast<Mesh*>(ClassRegistry::CreateObject(Mesh::kClassID, 0, kMemBaseObject, ObjectCreationMode::Default));
    mesh->Reset();
    MeshGeometry geometry;
    EXPECT_TRUE(MakeBuiltinMeshGeometry("Cube.fbx", geometry));
    AssignMeshGeometry(*mesh, geometry);
    return mesh;
}

class PhysicsMeshCacheTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        sdk = GetDynamicsSDK();
        ASSERT_NE(sdk, nullptr);
        ASSERT_NE(GetIPhysics(), nullptr);
        triangleMeshes = sdk->getNbTriangleMeshes();
        convexMeshes = sdk->getNbConvexMeshes();
    }

    void ExpectKitMeshes(uint32_t triangle, uint32_t convex) const
    {
        EXPECT_EQ(sdk->getNbTriangleMeshes(), triangleMeshes + triangle);
        EXPECT_EQ(sdk->getNbConvexMeshes(), convexMeshes + convex);
    }

    NxPhysicsSDK* sdk = nullptr;
    uint32_t triangleMeshes = 0;
    uint32_t convexMeshes = 0;
};
} // namespace

TEST_F(PhysicsMeshCacheTest, AMeshCooksItsCacheOnFirstUseAndReleasesItWhenDestroyed)
{
    Mesh* mesh = MakeCube();
    mesh->Awaken(AwakeMode::CreatedFromCode);
    PhysicsMesh* triangles = mesh->GetPhysicsTriangleMesh();
    PhysicsMesh* convex = mesh->GetPhysicsConvexMesh();
    ASSERT_NE(triangles, nullptr);
    ASSERT_NE(convex, nullptr);
    EXPECT_EQ(mesh->GetPhysicsTriangleMesh(), triangles) << "cached, not cooked again";
    ASSERT_NE(triangles->triangleMesh, nullptr);
    EXPECT_EQ(triangles->triangleMesh->getNbVertices(), 24u);
    EXPECT_EQ(triangles->triangleMesh->getNbTriangles(), 12u);
    ASSERT_NE(convex->convexMesh, nullptr);
    EXPECT_EQ(convex->convexMesh->getNbVertices(), 8u) << "the hull keeps the eight corners";
    NxVec3 low, high;
    convex->convexMesh->getLocalBounds(low, high);
    EXPECT_FLOAT_EQ(low.x, -0.5f);
    EXPECT_FLOAT_EQ(high.z, 0.5f);
    ExpectKitMeshes(1, 1);

    // A change of positions makes the cache stale; it stays until the mesh goes.
    EXPECT_FALSE(mesh->IsPhysicsMeshStale());
    mesh->MarkModified(1u, false);
    EXPECT_TRUE(mesh->IsPhysicsMeshStale());
    ExpectKitMeshes(1, 1);

    DeleteObject(mesh);
    ExpectKitMeshes(0, 0);
}

TEST_F(PhysicsMeshCacheTest, StreamsCookedWhileLoadingBecomeTheCacheOnAwake)
{
    Mesh* mesh = MakeCube();
    mesh->SetMeshUsageFlags(Mesh::kUsageTrianglePhysicsMesh | Mesh::kUsageConvexPhysicsMesh);
    // The loading thread cooks; nothing is built in the kit before the main thread's awake.
    mesh->AwakeOnLoadingThread();
    ExpectKitMeshes(0, 0);
    mesh->Awaken(AwakeMode::LoadedOnLoadingThread);
    ExpectKitMeshes(1, 1);
    EXPECT_FALSE(mesh->IsPhysicsMeshStale());
    PhysicsMesh* triangles = mesh->GetPhysicsTriangleMesh();
    ASSERT_NE(triangles, nullptr);
    ASSERT_NE(triangles->triangleMesh, nullptr);
    EXPECT_EQ(triangles->triangleMesh->getNbTriangles(), 12u);
    // Indices changed: stale too.
    mesh->MarkModified(0u, true);
    EXPECT_TRUE(mesh->IsPhysicsMeshStale());
    DeleteObject(mesh);
    ExpectKitMeshes(0, 0);

    // A mesh asking for one kind cooks only that one.
    mesh = MakeCube();
    mesh->SetMeshUsageFlags(Mesh::kUsageConvexPhysicsMesh);
    mesh->AwakeOnLoadingThread();
    mesh->Awaken(AwakeMode::LoadedOnLoadingThread);
    ExpectKitMeshes(0, 1);
    DeleteObject(mesh);
    ExpectKitMeshes(0, 0);
}

TEST_F(PhysicsMeshCacheTest, ACollisionMeshMovedByAMatrixAndAMeshWithoutVerticesCooksNothing)
{
    Mesh* mesh = MakeCube();
    IPhysics& physics = *GetIPhysics();
    Matrix4x4f scale;
    scale.SetScale(Vector3f(2.0f, 3.0f, 4.0f));
    PhysicsMesh* moved = physics.CreateCollisionMesh(*mesh, PhysicsMeshKind::Triangle, scale, true);
    ASSERT_NE(moved, nullptr);
    NxVec3 low, high;
    moved->triangleMesh->getLocalBounds(low, high);
    EXPECT_NEAR(high.x, 1.0f, 1e-5f);
    EXPECT_NEAR(high.y, 1.5f, 1e-5f);
    EXPECT_NEAR(low.z, -2.0f, 1e-5f);
    physics.ReleaseTriangleMesh(moved);
    // A handle released once is not released again.
    physics.ReleaseTriangleMesh(moved);
    ExpectKitMeshes(0, 0);

    // The CPU copy gone, as for a non-readable mesh after its upload.
    mesh->GetVertexData().Deallocate();
    {
        ConsoleCapture console;
        EXPECT_EQ(mesh->GetPhysicsTriangleMesh(), nullptr);
        EXPECT_EQ(physics.CookMesh(*mesh, PhysicsMeshKind::Convex), nullptr);
        EXPECT_TRUE(console.Contains(
            "CollisionMeshData couldn't be created because the mesh has been marked as non-accessible"));
    }
    ExpectKitMeshes(0, 0);
    DeleteObject(mesh);
}

TEST_F(PhysicsMeshCacheTest, TheModuleReleasesTheMeshesStillAliveWhenItGoes)
{
    Mesh* mesh = MakeCube();
    {
        PhysicsModule module;
        CookedMeshStream* stream = module.CookMesh(*mesh, PhysicsMeshKind::Triangle);
        ASSERT_NE(stream, nullptr);
        EXPECT_NE(module.CreateMeshFromStream(PhysicsMeshKind::Triangle, *stream), nullptr);
        module.ReleaseCookedStream(stream);
        EXPECT_NE(module.CreateCollisionMesh(*mesh, PhysicsMeshKind::Convex, Matrix4x4f(), false), nullptr);
        EXPECT_EQ(module.GetLivePhysicsMeshCount(), 2u);
        ExpectKitMeshes(1, 1);
    }
    ExpectKitMeshes(0, 0);
    DeleteObject(mesh);
}

// A strip sub-mesh cooks the triangles of the shared strip conversion: the degenerate join
// between its two runs adds none.
TEST_F(PhysicsMeshCacheTest, AStripCooksItsTrianglesWithoutTheDegenerateJoin)
{
    auto* mesh = static_cast<Mesh*>(ClassRegistry::CreateObject(Mesh::kClassID, 0, kMemBaseObject, ObjectCreationMode::Default));
    mesh->Reset();
    const Vector3f positions[6] = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 0}, {0, 2, 0}, {1, 2, 1}};
    mesh->SetVertices(positions, 6);
    const int32_t strip[7] = {0, 1, 2, 2, 3, 4, 5};
    ASSERT_TRUE(mesh->SetTriangles(strip, 7, 0, MeshTopology::TriangleStrip));
    mesh->Awaken(AwakeMode::CreatedFromCode);
    PhysicsMesh* triangles = mesh->GetPhysicsTriangleMesh();
    ASSERT_NE(triangles, nullptr);
    ASSERT_NE(triangles->triangleMesh, nullptr);
    EXPECT_EQ(triangles->triangleMesh->getNbTriangles(), 3u);
    DeleteObject(mesh);
}

TEST_F(PhysicsMeshCacheTest, QuadAndStripSubMeshesCookAsTrianglesAndLinesAddNone)
{
    auto* mesh = static_cast<Mesh*>(ClassRegistry::CreateObject(Mesh::kClassID, 0, kMemBaseObject, ObjectCreationMode::Default));
    mesh->Reset();
    MeshGeometry geometry;
    geometry.positions = {Vector3f(0, 0, 0), Vector3f(1, 0, 0), Vector3f(1, 1, 0), Vector3f(0, 1, 0)};
    geometry.subMeshes = {{0, 1, 2, 3}, {0, 1, 3, 2}, {0, 1}};
    AssignMeshGeometry(*mesh, geometry);
    mesh->GetSubMeshes()[0].topology = static_cast<int32_t>(MeshTopology::Quads);
    mesh->GetSubMeshes()[1].topology = static_cast<int32_t>(MeshTopology::TriangleStrip);
    mesh->GetSubMeshes()[2].topology = static_cast<int32_t>(MeshTopology::Lines);
    PhysicsMesh* triangles = mesh->GetPhysicsTriangleMesh();
    ASSERT_NE(triangles, nullptr);
    EXPECT_EQ(triangles->triangleMesh->getNbTriangles(), 4u) << "two of the quad, two of the strip";
    // Straight through the square's middle.
    float fraction = 0.0f;
    EXPECT_TRUE(triangles->triangleMesh->raycast(NxVec3{0.5f, 0.5f, 1.0f}, NxVec3{0.5f, 0.5f, -1.0f}, fraction));
    EXPECT_NEAR(fraction, 0.5f, 1e-6f);
    DeleteObject(mesh);
    ExpectKitMeshes(0, 0);
}
