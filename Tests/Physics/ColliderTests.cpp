// Colliders over the main scene: kit sizes and poses from the lossy scale, setters and scale
// changes that resize the same shape, the enabled flag, triggers against ray casts, layers as
// groups, sizes the kit refuses, and the three CCD hulls.
#include "Tests/Physics/PhysicsSceneFixture.h"

#include "Kits/PhysicsKit/NxCCDSkeleton.h"
#include "Kits/PhysicsKit/NxShape.h"
#include "Runtime/Player/ModuleInterfaces.h"
#include "Runtime/Renderers/Mesh.h"
#include "Runtime/Renderers/MeshFilter.h"
#include "Tests/Support/ConsoleCapture.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>

namespace
{
Ray RayAlongZ(float x = 0.0f, float y = 0.0f)
{
    return Ray(Vector3f(x, y, -20.0f), Vector3f(0.0f, 0.0f, 1.0f));
}

constexpr uint32_t kAllLayers = 0xFFFFFFFFu;
constexpr float kAnyDistance = std::numeric_limits<float>::infinity();
constexpr const char* kIllegal =
    "This collider has some illegal parameters. Choose 'Reset' in the component popup menu to fix it.";
} // namespace

class ColliderTest : public PhysicsSceneTest
{
};

TEST_F(ColliderTest, KitSizesComeFromTheLossyScaleWithTheFloors)
{
    struct Case
    {
        const char* name;
        Vector3f scale;
        void (*set)(Collider&);
        // Box half extents, or (radius, height, 0) for spheres and capsules.
        Vector3f expected;
    };
    const Case cases[] = {
        {"box (4, 2, 1)", Vector3f(0.5f, -1.0f, 2.0f),
         [](Collider& c) { static_cast<BoxCollider&>(c).SetSize(Vector3f(4.0f, 2.0f, 1.0f)); }, Vector3f(1.0f, 1.0f, 1.0f)},
        {"box (2, 1, 1)", Vector3f(1.0f, 3.0f, -2.0f),
         [](Collider& c) { static_cast<BoxCollider&>(c).SetSize(Vector3f(2.0f, 1.0f, 1.0f)); }, Vector3f(1.0f, 1.5f, 1.0f)},
        {"sphere 0.25", Vector3f(2.0f, -3.0f, 1.0f), [](Collider& c) { static_cast<SphereCollider&>(c).SetRadius(0.25f); },
         Vector3f(0.75f, 0.0f, 0.0f)},
        {"sphere 0.5", Vector3f(1.0f, 4.0f, 2.0f), [](Collider&) {}, Vector3f(2.0f, 0.0f, 0.0f)},
        {"sphere 0", Vector3f(1.0f, 1.0f, 1.0f), [](Collider& c) { static_cast<SphereCollider&>(c).SetRadius(0.0f); },
         Vector3f(0.00001f, 0.0f, 0.0f)},
        {"capsule r 0.5 h 4", Vector3f(1.0f, 0.5f, 1.0f),
         [](Collider& c) { static_cast<CapsuleCollider&>(c).SetHeight(4.0f); }, Vector3f(0.5f, 1.0f, 0.0f)},
        {"capsule r 1 h 1", Vector3f(1.0f, 1.0f, 1.0f),
         [](Collider& c) { static_cast<CapsuleCollider&>(c).SetRadius(1.0f); }, Vector3f(1.0f, 0.00001f, 0.0f)},
        {"capsule r 0.5 h 1", Vector3f(1.0f, 1.0f, 1.0f), [](Collider&) {}, Vector3f(0.5f, 0.00001f, 0.0f)},
        {"capsule along x", Vector3f(3.0f, 1.0f, 1.0f),
         [](Collider& c) {
             static_cast<CapsuleCollider&>(c).SetDirection(0);
             static_cast<CapsuleCollider&>(c).SetHeight(8.0f);
         },
         Vector3f(1.5f, 5.0f, 0.0f)},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        const std::string name = c.name;
        Collider* collider = name.rfind("box", 0) == 0      ? static_cast<Collider*>(&Make<BoxCollider>("Box", {}, c.scale))
                             : name.rfind("sphere", 0) == 0 ? static_cast<Collider*>(&Make<SphereCollider>("Sphere", {}, c.scale))
                                                            : static_cast<Collider*>(&Make<CapsuleCollider>("Capsule", {}, c.scale));
        c.set(*collider);
        NxShape* shape = collider->GetShape();
        ASSERT_NE(shape, nullptr);
        if (shape->getType() == NxShapeType::Box)
        {
            EXPECT_FLOAT_EQ(shape->getDimensions().x, c.expected.x);
            EXPECT_FLOAT_EQ(shape->getDimensions().y, c.expected.y);
            EXPECT_FLOAT_EQ(shape->getDimensions().z, c.expected.z);
        }
        else
        {
            EXPECT_FLOAT_EQ(shape->getRadius(), c.expected.x);
            if (shape->getType() == NxShapeType::Capsule)
            {
                EXPECT_FLOAT_EQ(shape->getHeight(), c.expected.y);
            }
        }
    }
}

// A scale change reaches the very same shape; no new actor is made.
TEST_F(ColliderTest, AScaleChangeResizesTheShapeWithoutARebuild)
{
    BoxCollider& box = Make<BoxCollider>("Tile", Vector3f(0.0f, 0.0f, 0.0f));
    NxShape* shape = box.GetShape();
    ASSERT_NE(shape, nullptr);
    const uint32_t actors = GetDynamicsScene()->getNbActors();
    box.GetGameObject()->GetTransform()->SetLocalScale(Vector3f(2.0f, 2.0f, 4.0f));
    EXPECT_EQ(box.GetShape(), shape);
    EXPECT_EQ(GetDynamicsScene()->getNbActors(), actors);
    EXPECT_FLOAT_EQ(shape->getDimensions().z, 2.0f);
    RaycastHit hit;
    ASSERT_TRUE(manager->Raycast(RayAlongZ(), kAnyDistance, hit, kAllLayers));
    EXPECT_NEAR(hit.distance, 18.0f, 1e-3f);
    EXPECT_EQ(hit.collider, &box);
}

TEST_F(ColliderTest, ShapesSitAtTheCentrePointWithTheTransformsRotation)
{
    BoxCollider& box = Make<BoxCollider>("Box", Vector3f(1.0f, 0.0f, 0.0f), Vector3f(2.0f, 2.0f, 2.0f));
    box.SetCenter(Vector3f(0.0f, 1.0f, 0.0f));
    const NxPose pose = box.GetShape()->getGlobalPose();
    EXPECT_FLOAT_EQ(pose.position.x, 1.0f);
    EXPECT_FLOAT_EQ(pose.position.y, 2.0f);

    CapsuleCollider& capsule = Make<CapsuleCollider>("Capsule", Vector3f(0.0f, 0.0f, 5.0f));
    capsule.SetHeight(4.0f);
    capsule.SetDirection(0);
    // Lying along x, its bounds are long in x.
    const AABB bounds = capsule.GetBounds();
    EXPECT_NEAR(bounds.m_Extent.x, 2.0f, 1e-4f);
    EXPECT_NEAR(bounds.m_Extent.y, 0.5f, 1e-4f);
    EXPECT_NEAR(bounds.m_Center.z, 5.0f, 1e-4f);
    SphereCollider& sphere = Make<SphereCollider>("Sphere", Vector3f(0.0f, 3.0f, 0.0f));
    sphere.SetCenter(Vector3f(1.0f, 0.0f, 0.0f));
    EXPECT_FLOAT_EQ(sphere.GetBounds().m_Center.x, 1.0f);
    EXPECT_FLOAT_EQ(sphere.GetBounds().m_Extent.y, 0.5f);
}

TEST_F(ColliderTest, ADisabledColliderHasNoShapeZeroBoundsOnItsTransformAndNoRigidbody)
{
    BoxCollider& box = Make<BoxCollider>("Box", Vector3f(3.0f, 4.0f, 5.0f));
    ASSERT_NE(box.GetShape(), nullptr);
    box.SetEnabled(false);
    EXPECT_EQ(box.GetShape(), nullptr);
    const AABB bounds = box.GetBounds();
    EXPECT_EQ(bounds.m_Center, Vector3f(3.0f, 4.0f, 5.0f));
    EXPECT_EQ(bounds.m_Extent, Vector3f(0.0f, 0.0f, 0.0f));
    EXPECT_EQ(box.GetAttachedRigidbody(), nullptr);
    RaycastHit hit;
    EXPECT_FALSE(box.Raycast(RayAlongZ(3.0f, 4.0f), kAnyDistance, hit));
    box.SetEnabled(true);
    ASSERT_NE(box.GetShape(), nullptr);
    EXPECT_TRUE(box.Raycast(RayAlongZ(3.0f, 4.0f), kAnyDistance, hit));
    EXPECT_EQ(box.GetAttachedRigidbody(), nullptr);
    // Static: the actor holds no body.
    EXPECT_FALSE(box.GetShape()->getActor().isDynamic());

    box.GetGameObject()->SetActive(false);
    EXPECT_EQ(box.GetShape(), nullptr);
    box.GetGameObject()->SetActive(true);
    EXPECT_NE(box.GetShape(), nullptr);
}

// Whether ray casts see a trigger is fixed when its shape is made or its flag last set.
TEST_F(ColliderTest, TriggersAreTransparentToRayCastsUnlessTheSettingsSayOtherwise)
{
    struct Case
    {
        bool raycastsHitTriggers;
        bool expectHit;
    };
    for (const Case c : {Case{false, false}, Case{true, true}})
    {
        SCOPED_TRACE(c.raycastsHitTriggers);
        SphereCollider& sphere = Make<SphereCollider>("Trigger", Vector3f(0.0f, 0.0f, 0.0f));
        manager->SetRaycastsHitTriggers(c.raycastsHitTriggers);
        sphere.SetIsTrigger(true);
        EXPECT_TRUE(sphere.GetShape()->isTrigger());
        RaycastHit hit;
        EXPECT_EQ(manager->Raycast(RayAlongZ(), kAnyDistance, hit, kAllLayers), c.expectHit);
        EXPECT_EQ(sphere.Raycast(RayAlongZ(), kAnyDistance, hit), c.expectHit);
        EXPECT_EQ(manager->RaycastAll(RayAlongZ(), kAnyDistance, kAllLayers).size(), c.expectHit ? 1u : 0u);
        sphere.SetIsTrigger(false);
        EXPECT_TRUE(manager->Raycast(RayAlongZ(), kAnyDistance, hit, kAllLayers));
        DestroyObjectChecked(sphere.GetGameObject(), true);
        gameObjects.pop_back();
    }
}

TEST_F(ColliderTest, LayersAreTheShapesGroupsAndMasksChooseThem)
{
    BoxCollider& near = Make<BoxCollider>("Near", Vector3f(0.0f, 0.0f, 0.0f));
    BoxCollider& far = Make<BoxCollider>("Far", Vector3f(0.0f, 0.0f, 5.0f));
    far.GetGameObject()->SetLayer(8);
    EXPECT_EQ(far.GetShape()->getGroup(), 8u);
    RaycastHit hit;
    ASSERT_TRUE(manager->Raycast(RayAlongZ(), kAnyDistance, hit, 1u << 8));
    EXPECT_EQ(hit.collider, &far);
    ASSERT_TRUE(manager->Raycast(RayAlongZ(), kAnyDistance, hit, kAllLayers));
    EXPECT_EQ(hit.collider, &near);
    near.GetGameObject()->SetLayer(2);
    // The mask the short overloads pass: every layer but 2.
    ASSERT_TRUE(manager->Raycast(RayAlongZ(), kAnyDistance, hit, static_cast<uint32_t>(-5)));
    EXPECT_EQ(hit.collider, &far);
    EXPECT_FALSE(manager->Raycast(RayAlongZ(), 10.0f, hit, static_cast<uint32_t>(-5)));
}

TEST_F(ColliderTest, AllHitsComeInTheKitsOrderIntoOneReusedArray)
{
    std::vector<BoxCollider*> boxes;
    for (int i = 0; i < 4; ++i)
        boxes.push_back(&Make<BoxCollider>("Box", Vector3f(0.0f, 0.0f, 3.0f * static_cast<float>(i))));
    const DynamicArray<RaycastHit>& hits = manager->RaycastAll(RayAlongZ(), kAnyDistance, kAllLayers);
    ASSERT_EQ(hits.size(), 4u);
    // The kit's own order, not sorted by distance.
    struct Order final : NxUserRaycastReport
    {
        bool onHit(const NxRaycastHit& hit) override
        {
            shapes.push_back(hit.shape);
            return true;
        }
        std::vector<NxShape*> shapes;
    } order;
    GetDynamicsScene()->raycastAllShapes(NxRay{NxVec3{0, 0, -20}, NxVec3{0, 0, 1}}, order, NX_ALL_SHAPES);
    ASSERT_EQ(order.shapes.size(), 4u);
    for (size_t i = 0; i < 4; ++i)
        EXPECT_EQ(hits[i].collider->GetShape(), order.shapes[i]);
    const DynamicArray<RaycastHit>* first = &hits;
    EXPECT_EQ(&manager->RaycastAll(RayAlongZ(1.0f, 0.0f), 1.0f, kAllLayers), first);
    EXPECT_EQ(first->size(), 0u);
}

TEST_F(ColliderTest, SizesTheKitRefusesMakeNoShapeAndSayWhy)
{
    struct Case
    {
        const char* name;
        void (*apply)(ColliderTest&);
    };
    const Case cases[] = {
        {"negative box size",
         [](ColliderTest& t) {
             BoxCollider& box = t.Make<BoxCollider>("Bad", {});
             box.SetEnabled(false);
             box.SetSize(Vector3f(1.0f, -1.0f, 1.0f));
             box.SetEnabled(true);
             EXPECT_EQ(box.GetShape(), nullptr);
         }},
        {"NaN box size",
         [](ColliderTest& t) {
             BoxCollider& box = t.Make<BoxCollider>("Bad", {});
             box.SetEnabled(false);
             box.SetSize(Vector3f(std::numeric_limits<float>::quiet_NaN(), 1.0f, 1.0f));
             box.SetEnabled(true);
             EXPECT_EQ(box.GetShape(), nullptr);
         }},
        {"infinite sphere radius",
         [](ColliderTest& t) {
             SphereCollider& sphere = t.Make<SphereCollider>("Bad", {});
             sphere.SetEnabled(false);
             sphere.SetRadius(kAnyDistance);
             sphere.SetEnabled(true);
             EXPECT_EQ(sphere.GetShape(), nullptr);
         }},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        ConsoleCapture console;
        c.apply(*this);
        EXPECT_TRUE(console.Contains(kIllegal));
    }
    // A zero box is valid: flat or empty.
    BoxCollider& flat = Make<BoxCollider>("Flat", {});
    flat.SetSize(Vector3f(0.0f, 0.0f, 0.0f));
    EXPECT_NE(flat.GetShape(), nullptr);
}

TEST_F(ColliderTest, EachPrimitivesCCDHullIsClosedAndSizedByHalfItsShape)
{
    struct Case
    {
        Collider* collider;
        uint32_t vertices;
        uint32_t triangles;
        float extent;
    };
    BoxCollider& box = Make<BoxCollider>("Box", {});
    box.SetSize(Vector3f(2.0f, 4.0f, 6.0f));
    SphereCollider& sphere = Make<SphereCollider>("Sphere", {});
    CapsuleCollider& capsule = Make<CapsuleCollider>("Capsule", {});
    capsule.SetHeight(3.0f);
    const Case cases[] = {{&box, 8, 12, 1.5f}, {&sphere, 6, 8, 0.25f}, {&capsule, 10, 16, 0.25f + 1.0f}};
    for (const Case& c : cases)
    {
        NxCCDSkeleton* hull = c.collider->CreateCCDSkeleton(Collider::kCCDSkeletonScale);
        ASSERT_NE(hull, nullptr);
        EXPECT_EQ(hull->getNbVertices(), c.vertices);
        EXPECT_EQ(hull->getNbTriangles(), c.triangles);
        float largest = 0.0f;
        for (uint32_t i = 0; i < hull->getNbVertices(); ++i)
            largest = std::max({largest, std::fabs(hull->getVertices()[i].x), std::fabs(hull->getVertices()[i].y),
                                std::fabs(hull->getVertices()[i].z)});
        EXPECT_FLOAT_EQ(largest, c.extent);
        // Closed: every edge is shared by exactly two triangles.
        std::map<std::pair<uint32_t, uint32_t>, int> edges;
        for (uint32_t t = 0; t < hull->getNbTriangles(); ++t)
            for (int e = 0; e < 3; ++e)
            {
                const uint32_t a = hull->getTriangles()[3 * t + e];
                const uint32_t b = hull->getTriangles()[3 * t + (e + 1) % 3];
                ++edges[{std::min(a, b), std::max(a, b)}];
            }
        for (const auto& [edge, count] : edges)
            EXPECT_EQ(count, 2);
        GetDynamicsSDK()->releaseCCDSkeleton(*hull);
    }
}

// Colliders added from code fit the game object's mesh; without one they take their defaults.
TEST_F(ColliderTest, SmartResetFitsEachPrimitiveToTheMeshBounds)
{
    auto* mesh = static_cast<Mesh*>(ClassRegistry::CreateObject(Mesh::kClassID, 0, kMemBaseObject, ObjectCreationMode::Default));
    assets.push_back(mesh);
    mesh->SetLocalAABB(AABB(Vector3f(0.0f, 1.0f, 0.0f), Vector3f(2.0f, 0.5f, 1.0f)));
    const auto fitted = [&](const char* className, bool withMesh) -> Collider& {
        GameObject* gameObject = CreateGameObjectWithComponents("Fitted", "Transform", "MeshFilter", nullptr);
        gameObjects.push_back(gameObject);
        if (withMesh)
            static_cast<MeshFilter*>(gameObject->FindComponentExact(MeshFilter::kClassID))->SetSharedMesh(PPtr<Mesh>(mesh));
        AddComponentsByNames(*gameObject, className, nullptr);
        return *static_cast<Collider*>(gameObject->FindComponentDerivedFrom(Collider::kClassID));
    };
    auto& box = static_cast<BoxCollider&>(fitted("BoxCollider", true));
    EXPECT_EQ(box.GetSize(), Vector3f(4.0f, 1.0f, 2.0f));
    EXPECT_EQ(box.GetCenter(), Vector3f(0.0f, 1.0f, 0.0f));
    EXPECT_FLOAT_EQ(box.GetShape()->getDimensions().x, 2.0f);
    auto& sphere = static_cast<SphereCollider&>(fitted("SphereCollider", true));
    EXPECT_EQ(sphere.GetRadius(), 2.0f);
    EXPECT_EQ(sphere.GetCenter(), Vector3f(0.0f, 1.0f, 0.0f));
    auto& capsule = static_cast<CapsuleCollider&>(fitted("CapsuleCollider", true));
    EXPECT_EQ(capsule.GetRadius(), 2.0f);
    EXPECT_EQ(capsule.GetHeight(), 1.0f);
    auto& plain = static_cast<CapsuleCollider&>(fitted("CapsuleCollider", false));
    EXPECT_EQ(plain.GetRadius(), 0.5f);
    EXPECT_EQ(plain.GetHeight(), 1.0f);
    EXPECT_EQ(plain.GetDirection(), 1);

    // The module interface sets a capsule's height as its own setter does.
    GetIPhysics()->SetCapsuleHeight(plain, 6.0f);
    EXPECT_EQ(plain.GetHeight(), 6.0f);
    EXPECT_FLOAT_EQ(plain.GetShape()->getHeight(), 5.0f);
}
