// The kit's cloth over soft bodies: cooking and its refusals, a sheet hung from two attached
// corners over a sphere, receive buffers with their counts, sleeping and static cloths, tearing
// with parent indices, and skinned constraints.
#include "Tests/PhysicsKit/KitTestSupport.h"

#include "Kits/PhysicsKit/NxActor.h"
#include "Kits/PhysicsKit/NxCloth.h"
#include "Kits/PhysicsKit/NxClothMesh.h"
#include "Kits/PhysicsKit/NxCooking.h"
#include "Kits/PhysicsKit/NxScene.h"
#include "Kits/PhysicsKit/NxShape.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace
{
// A square sheet of (n + 1)² points in the xz plane at height y, `size` across, centred on 0.
struct Sheet
{
    std::vector<NxVec3> points;
    std::vector<uint16_t> indices;

    Sheet(int n, float size, float y)
    {
        for (int z = 0; z <= n; ++z)
            for (int x = 0; x <= n; ++x)
                points.push_back({-size * 0.5f + size * x / n, y, -size * 0.5f + size * z / n});
        for (int z = 0; z < n; ++z)
            for (int x = 0; x < n; ++x)
            {
                const auto i = static_cast<uint16_t>(z * (n + 1) + x);
                const auto row = static_cast<uint16_t>(n + 1);
                indices.insert(indices.end(), {i, static_cast<uint16_t>(i + row), static_cast<uint16_t>(i + 1)});
                indices.insert(indices.end(), {static_cast<uint16_t>(i + 1), static_cast<uint16_t>(i + row),
                                               static_cast<uint16_t>(i + row + 1)});
            }
    }
};

struct ClothFixture : KitFixture
{
    ClothFixture() { NxInitCooking(&allocator, &stream); }
    ~ClothFixture()
    {
        for (auto& [scene, cloth] : cloths)
            scene->releaseCloth(*cloth);
        for (NxClothMesh* mesh : meshes)
            sdk->releaseClothMesh(*mesh);
        NxCloseCooking();
    }

    NxClothMesh* Cook(const Sheet& sheet, bool tearable = false)
    {
        NxClothMeshDesc desc;
        desc.numVertices = static_cast<uint32_t>(sheet.points.size());
        desc.points = sheet.points.data();
        desc.numTriangles = static_cast<uint32_t>(sheet.indices.size() / 3);
        desc.triangles = sheet.indices.data();
        desc.flags = NX_CLOTH_MESH_16_BIT_INDICES | (tearable ? NX_CLOTH_MESH_TEARABLE : 0u);
        NxMemoryStream bytes;
        if (!NxCookClothMesh(desc, bytes))
            return nullptr;
        NxClothMesh* mesh = sdk->createClothMesh(bytes);
        if (mesh != nullptr)
            meshes.push_back(mesh);
        return mesh;
    }

    // A cloth writing into the fixture's buffers, with room for `room` times the mesh.
    NxCloth* Make(NxScene& scene, NxClothMesh* mesh, uint32_t flags, uint32_t room = 1)
    {
        const size_t count = mesh->getPoints().size() * room;
        positions.assign(count, NxVec3{});
        normals.assign(count, NxVec3{});
        indices.assign(mesh->getTriangles().size() * room, 0);
        parents.assign(count, 0);
        NxClothDesc desc;
        desc.clothMesh = mesh;
        desc.flags = flags;
        desc.thickness = 0.05f;
        desc.meshData.verticesPosBegin = positions.data();
        desc.meshData.verticesNormalBegin = normals.data();
        desc.meshData.verticesPosByteStride = desc.meshData.verticesNormalByteStride = sizeof(NxVec3);
        desc.meshData.maxVertices = static_cast<uint32_t>(count);
        desc.meshData.numVerticesPtr = &vertexCount;
        desc.meshData.indicesBegin = indices.data();
        desc.meshData.indicesByteStride = 2;
        desc.meshData.maxIndices = static_cast<uint32_t>(indices.size());
        desc.meshData.numIndicesPtr = &indexCount;
        desc.meshData.parentIndicesBegin = parents.data();
        desc.meshData.parentIndicesByteStride = 2;
        desc.meshData.maxParentIndices = static_cast<uint32_t>(count);
        desc.meshData.numParentIndicesPtr = &parentCount;
        desc.meshData.flags = NX_MDF_16_BIT_INDICES;
        NxCloth* cloth = scene.createCloth(desc);
        if (cloth != nullptr)
            cloths.push_back({&scene, cloth});
        return cloth;
    }

    static void Step(NxScene& scene, int steps)
    {
        for (int i = 0; i < steps; ++i)
        {
            scene.simulate(0.02f);
            scene.flushStream();
            scene.fetchResults(NX_RIGID_BODY_FINISHED, true);
        }
    }

    std::vector<NxClothMesh*> meshes;
    std::vector<std::pair<NxScene*, NxCloth*>> cloths;
    std::vector<NxVec3> positions;
    std::vector<NxVec3> normals;
    std::vector<uint16_t> indices;
    std::vector<uint16_t> parents;
    uint32_t vertexCount = 0;
    uint32_t indexCount = 0;
    uint32_t parentCount = 0;
};

float Lowest(const std::vector<NxVec3>& points, uint32_t count)
{
    float lowest = INFINITY;
    for (uint32_t i = 0; i < count; ++i)
        lowest = std::fmin(lowest, points[i].y);
    return lowest;
}
} // namespace

TEST(PhysicsKitCloth, CookingRefusesWhatIsNoClothMesh)
{
    ClothFixture kit;
    const Sheet sheet(2, 1.0f, 0.0f);
    EXPECT_NE(kit.Cook(sheet), nullptr);

    Sheet badIndex = sheet;
    badIndex.indices[4] = 99;
    EXPECT_EQ(kit.Cook(badIndex), nullptr);
    Sheet notFinite = sheet;
    notFinite.points[1].x = NAN;
    EXPECT_EQ(kit.Cook(notFinite), nullptr);

    NxMemoryStream garbage;
    garbage.store(uint32_t{12345});
    EXPECT_EQ(kit.sdk->createClothMesh(garbage), nullptr);
    EXPECT_EQ(kit.sdk->getNbClothMeshes(), 1u);
}

TEST(PhysicsKitCloth, ACreatedClothFillsItsReceiveBuffers)
{
    ClothFixture kit;
    NxScene& scene = kit.MakeScene();
    const Sheet sheet(4, 2.0f, 1.0f);
    NxCloth* cloth = kit.Make(scene, kit.Cook(sheet), NX_CLF_GRAVITY);
    ASSERT_NE(cloth, nullptr);
    EXPECT_EQ(scene.getNbCloths(), 1u);
    EXPECT_EQ(kit.vertexCount, 25u);
    EXPECT_EQ(kit.indexCount, sheet.indices.size());
    EXPECT_EQ(kit.parentCount, 25u);
    EXPECT_EQ(kit.parents[7], 7u);
    EXPECT_FLOAT_EQ(kit.positions[24].x, 1.0f);
    EXPECT_FLOAT_EQ(kit.positions[24].y, 1.0f);
    // The mesh stays while a cloth uses it.
    kit.sdk->releaseClothMesh(*kit.meshes[0]);
    EXPECT_EQ(kit.sdk->getNbClothMeshes(), 1u);

    NxClothDesc invalid;
    EXPECT_EQ(scene.createCloth(invalid), nullptr);
}

TEST(PhysicsKitCloth, AHungClothDrapesOverASphereAndKeepsItsCorners)
{
    ClothFixture kit;
    NxScene& scene = kit.MakeScene();
    KitFixture::MakeActor(scene, KitFixture::Sphere(0.5f), NxVec3{0.0f, 0.0f, 0.0f}, false);
    // Two small boxes hold the far corners.
    NxActor* left = KitFixture::MakeActor(scene, KitFixture::Box({0.05f, 0.05f, 0.05f}), {-1.0f, 0.8f, -1.0f}, false);
    NxActor* right = KitFixture::MakeActor(scene, KitFixture::Box({0.05f, 0.05f, 0.05f}), {1.0f, 0.8f, -1.0f}, false);
    const Sheet sheet(10, 2.0f, 0.8f);
    NxCloth* cloth = kit.Make(scene, kit.Cook(sheet), NX_CLF_GRAVITY | NX_CLF_BENDING);
    ASSERT_NE(cloth, nullptr);
    cloth->attachToShape(left->getShapes()[0], 0);
    cloth->attachToShape(right->getShapes()[0], 0);
    EXPECT_EQ(cloth->getNbAttachedParticles(), 2u);

    ClothFixture::Step(scene, 120);
    EXPECT_FLOAT_EQ(kit.positions[0].y, 0.8f);
    EXPECT_FLOAT_EQ(kit.positions[10].x, 1.0f);
    // The free edge falls below the sphere's top, but nothing passes through the sphere.
    EXPECT_LT(Lowest(kit.positions, kit.vertexCount), 0.0f);
    for (uint32_t i = 0; i < kit.vertexCount; ++i)
    {
        const NxVec3& p = kit.positions[i];
        ASSERT_TRUE(std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z)) << i;
        EXPECT_GT(std::sqrt(p.x * p.x + p.y * p.y + p.z * p.z), 0.45f) << i;
    }
}

TEST(PhysicsKitCloth, SleepingStaticAndCollisionFreeCloths)
{
    ClothFixture kit;
    NxScene& scene = kit.MakeScene();
    KitFixture::MakeActor(scene, KitFixture::Box({5.0f, 0.5f, 5.0f}), NxVec3{0.0f, -0.5f, 0.0f}, false);
    const Sheet sheet(3, 1.0f, 0.5f);
    NxClothMesh* mesh = kit.Cook(sheet);
    struct Case
    {
        const char* name;
        uint32_t flags;
        bool asleep;
        float lowestAfter;
        float tolerance;
    };
    const Case cases[] = {
        {"falls onto the floor", NX_CLF_GRAVITY, false, 0.0f, 0.1f},
        {"asleep stays", NX_CLF_GRAVITY, true, 0.5f, 1e-6f},
        {"static stays", NX_CLF_GRAVITY | NX_CLF_STATIC, false, 0.5f, 1e-6f},
        {"without collision falls through", NX_CLF_GRAVITY | NX_CLF_DISABLE_COLLISION, false, -1.0f, 0.0f},
        {"without gravity floats", 0, false, 0.5f, 1e-4f},
    };
    for (const Case& c : cases)
    {
        NxCloth* cloth = kit.Make(scene, mesh, c.flags);
        ASSERT_NE(cloth, nullptr) << c.name;
        if (c.asleep)
            cloth->putToSleep();
        EXPECT_EQ(cloth->isSleeping(), c.asleep) << c.name;
        ClothFixture::Step(scene, 50);
        const float lowest = Lowest(kit.positions, kit.vertexCount);
        if (c.tolerance > 0.0f)
            EXPECT_NEAR(lowest, c.lowestAfter, c.tolerance) << c.name;
        else
            EXPECT_LT(lowest, c.lowestAfter) << c.name;
        scene.releaseCloth(*cloth);
        kit.cloths.clear();
    }
}

TEST(PhysicsKitCloth, AStretchedTearableClothSplitsParticlesAndNamesTheirParents)
{
    ClothFixture kit;
    NxScene& scene = kit.MakeScene(NxVec3{0.0f, -9.81f, 0.0f});
    NxActor* holder = KitFixture::MakeActor(scene, KitFixture::Box({2.0f, 0.05f, 0.05f}), {0.0f, 0.0f, -0.5f}, false);
    const Sheet sheet(4, 1.0f, 0.0f);
    NxCloth* cloth = kit.Make(scene, kit.Cook(sheet, true), NX_CLF_GRAVITY | NX_CLF_TEARABLE, 2);
    ASSERT_NE(cloth, nullptr);
    cloth->setTearFactor(1.05f);
    cloth->attachToShape(holder->getShapes()[0], 0);
    cloth->setExternalAcceleration({0.0f, -400.0f, 0.0f});
    ClothFixture::Step(scene, 30);
    ASSERT_GT(kit.vertexCount, 25u);
    EXPECT_EQ(kit.parentCount, kit.vertexCount);
    EXPECT_EQ(kit.indexCount, sheet.indices.size());
    for (uint32_t i = 25; i < kit.vertexCount; ++i)
        EXPECT_LT(kit.parents[i], 25u) << i;
    // Some triangle now names a torn particle.
    bool named = false;
    for (uint32_t i = 0; i < kit.indexCount; ++i)
        named = named || kit.indices[i] >= 25;
    EXPECT_TRUE(named);

    // Without the tearable flag, the same pull tears nothing.
    NxScene& other = kit.MakeScene();
    NxActor* holder2 = KitFixture::MakeActor(other, KitFixture::Box({2.0f, 0.05f, 0.05f}), {0.0f, 0.0f, -0.5f}, false);
    NxCloth* whole = kit.Make(other, kit.Cook(sheet, true), NX_CLF_GRAVITY, 2);
    whole->setTearFactor(1.05f);
    whole->attachToShape(holder2->getShapes()[0], 0);
    whole->setExternalAcceleration({0.0f, -400.0f, 0.0f});
    ClothFixture::Step(other, 30);
    EXPECT_EQ(kit.vertexCount, 25u);
}

TEST(PhysicsKitCloth, ConstrainedParticlesStayWithinTheirMaxDistance)
{
    ClothFixture kit;
    NxScene& scene = kit.MakeScene();
    const Sheet sheet(2, 1.0f, 0.0f);
    NxCloth* cloth = kit.Make(scene, kit.Cook(sheet), NX_CLF_GRAVITY | NX_CLF_DISABLE_COLLISION);
    ASSERT_NE(cloth, nullptr);
    std::vector<NxClothConstrainCoefficients> coefficients(9, NxClothConstrainCoefficients{0.1f, 0.0f, 0.5f, 0.0f});
    coefficients[4].maxDistance = 0.0f;
    cloth->setConstrainPositions(sheet.points.data(), sizeof(NxVec3));
    cloth->setConstrainCoefficients(coefficients.data(), sizeof(NxClothConstrainCoefficients));
    ClothFixture::Step(scene, 40);
    float farthest = 0.0f;
    for (uint32_t i = 0; i < 9; ++i)
    {
        const NxVec3& p = kit.positions[i];
        const NxVec3& q = sheet.points[i];
        const float away = std::sqrt((p.x - q.x) * (p.x - q.x) + (p.y - q.y) * (p.y - q.y) + (p.z - q.z) * (p.z - q.z));
        if (i == 4)
            EXPECT_FLOAT_EQ(away, 0.0f);
        else
            EXPECT_LE(away, 0.1f + 1e-5f) << i;
        farthest = std::fmax(farthest, away);
    }
    // Gravity takes the free corners as far as they may go.
    EXPECT_NEAR(farthest, 0.1f, 1e-5f);
}
