// The kit's queries and live shape settings: closest and all-hits ray casts filtered by group
// and the no-ray-cast flag, a shape's own ray cast, shapes overlapping a box, and shapes
// resized, regrouped, retriggered and moved in place; CCD hulls and the sweeping they ask for; the
// touching shapes' materials combined at each contact.
#include "Tests/PhysicsKit/KitTestSupport.h"

#include "Kits/PhysicsKit/NxCCDSkeleton.h"
#include "Kits/PhysicsKit/NxMaterialCombine.h"
#include "Kits/PhysicsKit/NxShape.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
NxRay RayAlongZ(float x = 0.0f, float y = 0.0f)
{
    return NxRay{NxVec3{x, y, -10.0f}, NxVec3{0.0f, 0.0f, 1.0f}};
}

struct CollectingReport final : NxUserRaycastReport
{
    bool onHit(const NxRaycastHit& hit) override
    {
        hits.push_back(hit);
        return hits.size() < stopAfter;
    }
    std::vector<NxRaycastHit> hits;
    size_t stopAfter = 1000;
};

NxShapeDesc Capsule(float radius, float height)
{
    NxShapeDesc shape;
    shape.type = NxShapeType::Capsule;
    shape.radius = radius;
    shape.height = height;
    return shape;
}
} // namespace

// Where a ray along +z meets each primitive, the distance measured from z = -10.
TEST(PhysicsKitQueries, TheClosestRayCastMeetsEachPrimitiveAtItsSurface)
{
    struct Case
    {
        const char* name;
        NxShapeDesc shape;
        NxVec3 position;
        float expectedDistance;
    };
    const Case cases[] = {
        {"box", KitFixture::Box(NxVec3{1.0f, 1.0f, 0.5f}), NxVec3{0.0f, 0.0f, 2.0f}, 11.5f},
        {"flat box", KitFixture::Box(NxVec3{1.0f, 1.0f, 0.0f}), NxVec3{0.0f, 0.0f, 0.0f}, 10.0f},
        {"sphere", KitFixture::Sphere(2.0f), NxVec3{0.0f, 0.0f, 5.0f}, 13.0f},
        // Lying along y, so the ray meets its side.
        {"capsule", Capsule(0.25f, 3.0f), NxVec3{0.0f, 1.0f, 0.0f}, 9.75f},
    };
    for (const Case& c : cases)
    {
        KitFixture kit;
        NxScene& scene = kit.MakeScene();
        ASSERT_NE(KitFixture::MakeActor(scene, c.shape, c.position, false), nullptr) << c.name;
        NxRaycastHit hit;
        NxShape* shape = scene.raycastClosestShape(RayAlongZ(), NX_ALL_SHAPES, hit);
        ASSERT_NE(shape, nullptr) << c.name;
        EXPECT_EQ(hit.shape, shape) << c.name;
        EXPECT_NEAR(hit.distance, c.expectedDistance, 1e-3f) << c.name;
        EXPECT_NEAR(hit.worldImpact.z, c.expectedDistance - 10.0f, 1e-3f) << c.name;
        EXPECT_NEAR(hit.worldNormal.z, -1.0f, 1e-3f) << c.name;
        EXPECT_EQ(scene.raycastClosestShape(RayAlongZ(5.0f), NX_ALL_SHAPES, hit), nullptr) << c.name;
    }
}

TEST(PhysicsKitQueries, RayCastsKeepToTheirGroupsKindsAndDistance)
{
    KitFixture kit;
    NxScene& scene = kit.MakeScene(NxVec3{});
    NxActor* near = KitFixture::MakeActor(scene, KitFixture::Box(NxVec3{1, 1, 1}), NxVec3{0, 0, 0}, false);
    NxShapeDesc far = KitFixture::Box(NxVec3{1, 1, 1});
    far.group = 8;
    NxActor* farActor = KitFixture::MakeActor(scene, far, NxVec3{0, 0, 10}, true);
    ASSERT_NE(near, nullptr);
    ASSERT_NE(farActor, nullptr);
    NxRaycastHit hit;
    EXPECT_EQ(scene.raycastClosestShape(RayAlongZ(), NX_ALL_SHAPES, hit), near->getShapes()[0]);
    EXPECT_EQ(scene.raycastClosestShape(RayAlongZ(), NX_ALL_SHAPES, hit, 1u << 8), farActor->getShapes()[0]);
    EXPECT_EQ(scene.raycastClosestShape(RayAlongZ(), NX_DYNAMIC_SHAPES, hit), farActor->getShapes()[0]);
    EXPECT_EQ(scene.raycastClosestShape(RayAlongZ(), NX_STATIC_SHAPES, hit, 1u << 8), nullptr);
    EXPECT_EQ(scene.raycastClosestShape(RayAlongZ(), NX_ALL_SHAPES, hit, 0xFFFFFFFFu, 8.9f), nullptr);
    EXPECT_NE(scene.raycastClosestShape(RayAlongZ(), NX_ALL_SHAPES, hit, 0xFFFFFFFFu, 9.1f), nullptr);
    // The largest float reaches anything, without the ray's length swamping the boxes' sizes.
    ASSERT_NE(scene.raycastClosestShape(RayAlongZ(), NX_ALL_SHAPES, hit, 1u << 8, kNxMaxF32), nullptr);
    EXPECT_NEAR(hit.distance, 19.0f, 1e-3f);

    near->getShapes()[0]->setFlag(NX_SF_DISABLE_RAYCASTING, true);
    EXPECT_EQ(scene.raycastClosestShape(RayAlongZ(), NX_ALL_SHAPES, hit), farActor->getShapes()[0]);
    near->getShapes()[0]->setGroup(8);
    EXPECT_EQ(scene.raycastClosestShape(RayAlongZ(), NX_ALL_SHAPES, hit, 1u << 8), farActor->getShapes()[0]);

    CollectingReport report;
    EXPECT_EQ(scene.raycastAllShapes(RayAlongZ(), report, NX_ALL_SHAPES), 1u);
    near->getShapes()[0]->setFlag(NX_SF_DISABLE_RAYCASTING, false);
    report.hits.clear();
    EXPECT_EQ(scene.raycastAllShapes(RayAlongZ(), report, NX_ALL_SHAPES), 2u);
    report.hits.clear();
    report.stopAfter = 1;
    EXPECT_EQ(scene.raycastAllShapes(RayAlongZ(), report, NX_ALL_SHAPES), 1u);
}

TEST(PhysicsKitQueries, AShapeResizedMovedOrMadeATriggerStaysTheSameShape)
{
    KitFixture kit;
    NxScene& scene = kit.MakeScene(NxVec3{});
    NxActor* actor = KitFixture::MakeActor(scene, KitFixture::Box(NxVec3{1, 1, 1}), NxVec3{0, 0, 0}, false);
    NxShape& shape = *actor->getShapes()[0];
    NxRaycastHit hit;

    shape.setDimensions(NxVec3{1, 1, 3});
    ASSERT_EQ(scene.raycastClosestShape(RayAlongZ(), NX_ALL_SHAPES, hit), &shape);
    EXPECT_NEAR(hit.distance, 7.0f, 1e-3f);
    NxBounds3 bounds;
    shape.getWorldBounds(bounds);
    EXPECT_NEAR(bounds.min.z, -3.0f, 1e-4f);
    EXPECT_NEAR(bounds.max.x, 1.0f, 1e-4f);

    // Refused sizes leave the shape as it was, with a report.
    const size_t errors = kit.stream.errors.size();
    shape.setDimensions(NxVec3{-1, 1, 1});
    EXPECT_EQ(kit.stream.errors.size(), errors + 1);
    EXPECT_EQ(shape.getDimensions().z, 3.0f);

    shape.setGlobalPose(NxPose{NxVec3{4, 0, 0}, NxQuat{}});
    EXPECT_EQ(scene.raycastClosestShape(RayAlongZ(), NX_ALL_SHAPES, hit), nullptr);
    EXPECT_EQ(scene.raycastClosestShape(RayAlongZ(4.0f), NX_ALL_SHAPES, hit), &shape);
    EXPECT_EQ(scene.getNbStaticShapes(), 1u);

    EXPECT_TRUE(shape.raycast(RayAlongZ(4.0f), 100.0f, kNxRaycastAllHints, hit, false));
    EXPECT_FALSE(shape.raycast(RayAlongZ(4.0f), 6.0f, kNxRaycastAllHints, hit, false));

    shape.setFlag(NX_TRIGGER_ENABLE, true);
    EXPECT_TRUE(shape.isTrigger());
    EXPECT_EQ(actor->getNbShapes(), 1u);
}

TEST(PhysicsKitQueries, ShapesOverlappingABoxAreFoundUpToTheRoomGiven)
{
    KitFixture kit;
    NxScene& scene = kit.MakeScene(NxVec3{});
    for (int i = 0; i < 5; ++i)
        KitFixture::MakeActor(scene, KitFixture::Box(NxVec3{0.5f, 0.5f, 0.5f}), NxVec3{2.0f * i, 0, 0}, i == 4,
                              0);
    NxShape* found[8] = {};
    const NxBounds3 firstThree{NxVec3{-1, -1, -1}, NxVec3{4.5f, 1, 1}};
    EXPECT_EQ(scene.overlapAABBShapes(firstThree, NX_ALL_SHAPES, 8, found), 3u);
    EXPECT_EQ(scene.overlapAABBShapes(firstThree, NX_ALL_SHAPES, 2, found), 2u);
    const NxBounds3 all{NxVec3{-1, -1, -1}, NxVec3{9, 1, 1}};
    EXPECT_EQ(scene.overlapAABBShapes(all, NX_STATIC_SHAPES, 8, found), 4u);
    EXPECT_EQ(scene.overlapAABBShapes(all, NX_ALL_SHAPES, 8, found, 1u << 3), 0u);
}

TEST(PhysicsKitQueries, ShapesJoinAndLeaveAnActorAndHullsAreKeptAndSwept)
{
    KitFixture kit;
    NxScene& scene = kit.MakeScene(NxVec3{});
    NxActor* actor = KitFixture::MakeActor(scene, KitFixture::Box(NxVec3{1, 1, 1}), NxVec3{0, 0, 0}, true);
    NxShapeDesc second = KitFixture::Sphere(0.5f);
    second.localPose.position = NxVec3{0, 0, 5};
    NxShape* added = actor->createShape(second);
    ASSERT_NE(added, nullptr);
    EXPECT_EQ(actor->getNbShapes(), 2u);
    NxRaycastHit hit;
    ASSERT_EQ(scene.raycastClosestShape(NxRay{NxVec3{0, 0, 10}, NxVec3{0, 0, -1}}, NX_ALL_SHAPES, hit), added);
    EXPECT_NEAR(hit.distance, 4.5f, 1e-3f);
    actor->releaseShape(*added);
    EXPECT_EQ(actor->getNbShapes(), 1u);
    ASSERT_NE(scene.raycastClosestShape(NxRay{NxVec3{0, 0, 10}, NxVec3{0, 0, -1}}, NX_ALL_SHAPES, hit), nullptr);
    EXPECT_NEAR(hit.distance, 9.0f, 1e-3f);
    // A moving actor may lose its last shape and take new ones; a static actor keeps its last.
    actor->releaseShape(*actor->getShapes()[0]);
    EXPECT_EQ(actor->getNbShapes(), 0u);
    EXPECT_EQ(scene.raycastClosestShape(NxRay{NxVec3{0, 0, 10}, NxVec3{0, 0, -1}}, NX_ALL_SHAPES, hit), nullptr);
    ASSERT_NE(actor->createShape(KitFixture::Box(NxVec3{1, 1, 1})), nullptr);
    NxActor* wall = KitFixture::MakeActor(scene, KitFixture::Box(NxVec3{1, 1, 1}), NxVec3{20, 0, 0}, false);
    wall->releaseShape(*wall->getShapes()[0]);
    EXPECT_EQ(wall->getNbShapes(), 1u);

    const NxVec3 points[4] = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    const uint32_t triangles[12] = {0, 2, 1, 0, 1, 3, 0, 3, 2, 1, 2, 3};
    NxSimpleTriangleMesh hull;
    hull.numVertices = 4;
    hull.numTriangles = 4;
    hull.pointStrideBytes = 12;
    hull.triangleStrideBytes = 12;
    hull.points = points;
    hull.triangles = triangles;
    NxCCDSkeleton* skeleton = kit.sdk->createCCDSkeleton(hull);
    ASSERT_NE(skeleton, nullptr);
    EXPECT_EQ(skeleton->getNbTriangles(), 4u);
    EXPECT_EQ(kit.sdk->getNbCCDSkeletons(), 1u);
    // A hull on a moving actor's shape makes the library sweep it, half its smallest extent wide.
    EXPECT_EQ(actor->getCCDMotionThreshold(), 0.0f);
    actor->getShapes()[0]->setCCDSkeleton(skeleton);
    EXPECT_FLOAT_EQ(actor->getCCDMotionThreshold(), 0.5f);
    actor->getShapes()[0]->setCCDSkeleton(nullptr);
    EXPECT_EQ(actor->getCCDMotionThreshold(), 0.0f);
    hull.numVertices = 3;
    EXPECT_EQ(kit.sdk->createCCDSkeleton(hull), nullptr);
    kit.sdk->releaseCCDSkeleton(*skeleton);
    EXPECT_EQ(kit.sdk->getNbCCDSkeletons(), 0u);
}

TEST(PhysicsKitMaterials, TouchingMaterialsCombineByTheStrongerMode)
{
    struct Case
    {
        NxCombineMode a;
        NxCombineMode b;
        float expected;
    };
    const Case cases[] = {{NxCombineMode::Average, NxCombineMode::Average, 0.5f},
                          {NxCombineMode::Min, NxCombineMode::Average, 0.2f},
                          {NxCombineMode::Average, NxCombineMode::Multiply, 0.16f},
                          {NxCombineMode::Max, NxCombineMode::Min, 0.8f},
                          {NxCombineMode::Multiply, NxCombineMode::Max, 0.8f}};
    for (const Case& c : cases)
        EXPECT_FLOAT_EQ(NxCombineMaterialValue(0.2f, c.a, 0.8f, c.b), c.expected);
}

// A box pushed along a floor slides on while the combined friction is 0 and soon stops at 1.
TEST(PhysicsKitMaterials, AContactsFrictionComesFromBothShapesMaterials)
{
    const auto slid = [](NxCombineMode floorMode, float floorFriction) {
        KitFixture kit;
        NxScene& scene = kit.MakeScene();
        NxMaterialDesc floorDesc;
        floorDesc.dynamicFriction = floorFriction;
        floorDesc.staticFriction = floorFriction;
        floorDesc.frictionCombineMode = floorMode;
        NxMaterial* floorMaterial = scene.createMaterial(floorDesc);
        NxShapeDesc floor = KitFixture::Box(NxVec3{50.0f, 0.5f, 50.0f});
        floor.materialIndex = floorMaterial->getMaterialIndex();
        KitFixture::MakeActor(scene, floor, NxVec3{0.0f, -0.5f, 0.0f}, false);
        NxActor* box = KitFixture::MakeActor(scene, KitFixture::Box(NxVec3{0.5f, 0.5f, 0.5f}), NxVec3{0.0f, 0.5f, 0.0f}, true);
        box->setLinearVelocity(NxVec3{4.0f, 0.0f, 0.0f});
        for (int i = 0; i < 60; ++i)
        {
            scene.simulate(0.02f);
            scene.flushStream();
            scene.fetchResults(NX_RIGID_BODY_FINISHED, true);
        }
        return box->getGlobalPosition().x;
    };
    const float frictionless = slid(NxCombineMode::Min, 0.0f);
    const float rough = slid(NxCombineMode::Max, 1.0f);
    EXPECT_GT(frictionless, 4.0f);
    EXPECT_LT(rough, 1.5f);
}
