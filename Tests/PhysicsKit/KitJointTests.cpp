// The kit's described joints, controllers and wheels: what a description makes, what saveToDesc
// and loadFromDesc carry, what the kit refuses, and how each moves its bodies.
#include "Tests/PhysicsKit/KitTestSupport.h"

#include "Kits/PhysicsKit/NxActor.h"
#include "Kits/PhysicsKit/NxController.h"
#include "Kits/PhysicsKit/NxJoint.h"
#include "Kits/PhysicsKit/NxScene.h"
#include "Kits/PhysicsKit/NxShape.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <limits>

namespace
{
void StepScene(NxScene& scene, int steps = 1)
{
    for (int i = 0; i < steps; ++i)
    {
        scene.simulate(0.02f);
        scene.flushStream();
        scene.fetchResults(NX_RIGID_BODY_FINISHED, true);
    }
}

// Keeps broken joints for the test to look at.
struct KeepBroken final : NxUserNotify
{
    bool onJointBreak(float, NxJoint&) override
    {
        ++breaks;
        return false;
    }
    int breaks = 0;
};

// The C heap, counting the blocks alive.
struct HeapAllocator final : NxUserAllocator
{
    void* mallocDEBUG(size_t size, const char*, int) override { return malloc(size); }
    void* mallocDEBUG(size_t size, const char*, int, const char*, NxMemoryType) override { return malloc(size); }
    void* malloc(size_t size) override
    {
        ++live;
        return std::malloc(size);
    }
    void* malloc(size_t size, NxMemoryType) override { return malloc(size); }
    void* realloc(void* memory, size_t size) override
    {
        if (memory == nullptr)
            ++live;
        return std::realloc(memory, size);
    }
    void free(void* memory) override
    {
        if (memory != nullptr)
            --live;
        std::free(memory);
    }
    long live = 0;
};

float Distance(const NxVec3& a, const NxVec3& b)
{
    return std::sqrt((a.x - b.x) * (a.x - b.x) + (a.y - b.y) * (a.y - b.y) + (a.z - b.z) * (a.z - b.z));
}
} // namespace

TEST(PhysicsKitJoints, DescriptionsTheKitRefusesMakeNoJoint)
{
    KitFixture kit;
    NxScene& scene = kit.MakeScene();
    NxActor* body = KitFixture::MakeActor(scene, KitFixture::Sphere(0.5f), NxVec3{0.0f, 5.0f, 0.0f}, true);
    NxActor* ground = KitFixture::MakeActor(scene, KitFixture::Sphere(0.5f), NxVec3{}, false);
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case
    {
        const char* name;
        std::function<NxJoint*()> make;
    };
    const Case cases[] = {
        {"no dynamic actor", [&] { NxRevoluteJointDesc d; d.actor[0] = ground; return scene.createJoint(d); }},
        {"twice the same actor", [&] { NxRevoluteJointDesc d; d.actor[0] = d.actor[1] = body; return scene.createJoint(d); }},
        {"zero axis", [&] { NxRevoluteJointDesc d; d.actor[0] = body; d.localAxis[0] = NxVec3{}; return scene.createJoint(d); }},
        {"break force 0", [&] { NxD6JointDesc d; d.actor[0] = body; d.maxForce = 0.0f; return scene.createJoint(d); }},
        {"hinge limits out of order", [&] {
             NxRevoluteJointDesc d;
             d.actor[0] = body;
             d.limit.low.value = 1.0f;
             return scene.createJoint(d);
         }},
        {"motion 3", [&] { NxD6JointDesc d; d.actor[0] = body; d.twistMotion = 3; return scene.createJoint(d); }},
        {"negative drive spring", [&] { NxD6JointDesc d; d.actor[0] = body; d.slerpDrive.spring = -1.0f; return scene.createJoint(d); }},
        {"distances crossed", [&] {
             NxDistanceJointDesc d;
             d.actor[0] = body;
             d.minDistance = 2.0f;
             d.maxDistance = 1.0f;
             d.flags = NX_DJF_MAX_DISTANCE_ENABLED | NX_DJF_MIN_DISTANCE_ENABLED;
             return scene.createJoint(d);
         }},
        {"spring NaN", [&] { NxDistanceJointDesc d; d.actor[0] = body; d.spring.spring = nan; return scene.createJoint(d); }},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        kit.stream.errors.clear();
        EXPECT_EQ(c.make(), nullptr);
        ASSERT_EQ(kit.stream.errors.size(), 1u);
        EXPECT_EQ(kit.stream.errors[0], "1 createJoint: invalid joint description");
    }
    EXPECT_EQ(scene.getNbJoints(), 0u);
}

TEST(PhysicsKitJoints, SavedDescriptionsCarryTheSettingsAndRefusedReloadsKeepTheJoint)
{
    KitFixture kit;
    NxScene& scene = kit.MakeScene();
    NxActor* body = KitFixture::MakeActor(scene, KitFixture::Sphere(0.5f), NxVec3{0.0f, 5.0f, 0.0f}, true);
    NxRevoluteJointDesc desc;
    desc.actor[0] = body;
    desc.localAnchor[1] = NxVec3{0.0f, 6.0f, 0.0f};
    desc.localAnchor[0] = NxVec3{0.0f, 1.0f, 0.0f};
    desc.flags = NX_RJF_LIMIT_ENABLED | NX_RJF_SPRING_ENABLED;
    desc.limit.low.value = -0.5f;
    desc.limit.high.value = 0.5f;
    desc.spring.spring = 3.0f;
    desc.maxTorque = 40.0f;
    NxJoint* joint = scene.createJoint(desc);
    ASSERT_NE(joint, nullptr);
    EXPECT_EQ(joint->getType(), NX_JOINT_REVOLUTE);
    EXPECT_EQ(joint->getState(), NX_JS_SIMULATING);
    NxD6JointDesc wrongKind;
    EXPECT_FALSE(joint->saveToDesc(wrongKind));
    EXPECT_FALSE(joint->loadFromDesc(wrongKind));

    NxRevoluteJointDesc saved;
    ASSERT_TRUE(joint->saveToDesc(saved));
    EXPECT_EQ(saved.flags, desc.flags);
    EXPECT_EQ(saved.limit.high.value, 0.5f);
    EXPECT_EQ(saved.spring.spring, 3.0f);
    EXPECT_EQ(saved.maxTorque, 40.0f);
    EXPECT_EQ(saved.actor[0], body);
    saved.limit.low.value = 2.0f;
    EXPECT_FALSE(joint->loadFromDesc(saved));
    NxRevoluteJointDesc after;
    ASSERT_TRUE(joint->saveToDesc(after));
    EXPECT_EQ(after.limit.low.value, -0.5f);
    saved.limit.low.value = -0.25f;
    EXPECT_TRUE(joint->loadFromDesc(saved));
    ASSERT_TRUE(joint->saveToDesc(after));
    EXPECT_EQ(after.limit.low.value, -0.25f);
    EXPECT_EQ(scene.getNbJoints(), 1u);
}

TEST(PhysicsKitJoints, EachKindHoldsItsBodyAsItsDescriptionSays)
{
    KitFixture kit;
    NxScene& scene = kit.MakeScene();
    // A hinge about z one unit left of its body: it swings down on its arm, in its plane.
    NxActor* swinging = KitFixture::MakeActor(scene, KitFixture::Sphere(0.2f), NxVec3{1.0f, 5.0f, 0.0f}, true);
    NxRevoluteJointDesc hinge;
    hinge.actor[0] = swinging;
    hinge.localAnchor[0] = NxVec3{-1.0f, 0.0f, 0.0f};
    hinge.localAnchor[1] = NxVec3{0.0f, 5.0f, 0.0f};
    hinge.localAxis[0] = hinge.localAxis[1] = NxVec3{0.0f, 0.0f, 1.0f};
    hinge.localNormal[0] = hinge.localNormal[1] = NxVec3{1.0f, 0.0f, 0.0f};
    ASSERT_NE(scene.createJoint(hinge), nullptr);
    // A rope of at most 2 to a world point: it falls until taut.
    NxActor* hanging = KitFixture::MakeActor(scene, KitFixture::Sphere(0.2f), NxVec3{10.0f, 5.0f, 0.0f}, true);
    NxDistanceJointDesc rope;
    rope.actor[0] = hanging;
    rope.localAnchor[1] = NxVec3{10.0f, 5.5f, 0.0f};
    rope.maxDistance = 2.0f;
    rope.flags = NX_DJF_MAX_DISTANCE_ENABLED;
    ASSERT_NE(scene.createJoint(rope), nullptr);
    // Every motion locked: it stays.
    NxActor* held = KitFixture::MakeActor(scene, KitFixture::Sphere(0.2f), NxVec3{20.0f, 5.0f, 0.0f}, true);
    NxD6JointDesc fixed;
    fixed.actor[0] = held;
    fixed.localAnchor[1] = NxVec3{20.0f, 5.0f, 0.0f};
    fixed.xMotion = fixed.yMotion = fixed.zMotion = NX_D6JOINT_MOTION_LOCKED;
    fixed.swing1Motion = fixed.swing2Motion = fixed.twistMotion = NX_D6JOINT_MOTION_LOCKED;
    ASSERT_NE(scene.createJoint(fixed), nullptr);
    StepScene(scene, 100);
    const NxVec3 arm = swinging->getGlobalPosition();
    EXPECT_NEAR(Distance(arm, NxVec3{0.0f, 5.0f, 0.0f}), 1.0f, 0.02f);
    EXPECT_LT(arm.y, 5.0f);
    EXPECT_NEAR(arm.z, 0.0f, 1e-3f);
    EXPECT_NEAR(Distance(hanging->getGlobalPosition(), NxVec3{10.0f, 5.5f, 0.0f}), 2.0f, 0.05f);
    EXPECT_NEAR(held->getGlobalPosition().y, 5.0f, 0.01f);
}

TEST(PhysicsKitJoints, TorqueBeyondTheLimitBreaksAJointThatStaysBrokenWhileKept)
{
    KitFixture kit;
    NxScene& scene = kit.MakeScene();
    KeepBroken keep;
    scene.setUserNotify(&keep);
    NxActor* body = KitFixture::MakeActor(scene, KitFixture::Sphere(0.2f), NxVec3{2.0f, 5.0f, 0.0f}, true);
    NxD6JointDesc desc;
    desc.actor[0] = body;
    desc.localAnchor[0] = NxVec3{-2.0f, 0.0f, 0.0f};
    desc.localAnchor[1] = NxVec3{0.0f, 5.0f, 0.0f};
    desc.xMotion = desc.yMotion = desc.zMotion = NX_D6JOINT_MOTION_LOCKED;
    desc.swing1Motion = desc.swing2Motion = desc.twistMotion = NX_D6JOINT_MOTION_LOCKED;
    desc.maxTorque = 1.0f;
    NxJoint* joint = scene.createJoint(desc);
    ASSERT_NE(joint, nullptr);
    // Reported once, however long it is kept.
    StepScene(scene, 3);
    EXPECT_EQ(keep.breaks, 1);
    EXPECT_EQ(joint->getState(), NX_JS_BROKEN);
    EXPECT_EQ(scene.getNbJoints(), 1u);
}

TEST(PhysicsKitControllers, MovesSweepSlideAndReportEachTouchedShapeOnce)
{
    KitFixture kit;
    NxScene& scene = kit.MakeScene();
    KitFixture::MakeActor(scene, KitFixture::Box(NxVec3{10.0f, 0.5f, 10.0f}), NxVec3{0.0f, -0.5f, 0.0f}, false);
    NxActor* wall = KitFixture::MakeActor(scene, KitFixture::Box(NxVec3{0.5f, 2.0f, 10.0f}), NxVec3{3.0f, 2.0f, 0.0f}, false);
    NxActor* stepUp = KitFixture::MakeActor(scene, KitFixture::Box(NxVec3{0.5f, 0.1f, 0.5f}), NxVec3{-2.0f, 0.1f, 0.0f}, false);
    struct Hits final : NxUserControllerHitReport
    {
        NxControllerAction onShapeHit(const NxControllerShapeHit& hit) override
        {
            shapes.push_back(hit.shape);
            return NX_ACTION_NONE;
        }
        NxControllerAction onControllerHit(const NxControllersHit&) override { return NX_ACTION_NONE; }
        std::vector<NxShape*> shapes;
    } hits;
    HeapAllocator allocator;
    NxControllerManager* manager = NxCreateControllerManager(&allocator);
    NxCapsuleControllerDesc desc;
    desc.position = NxExtendedVec3{0.0f, 1.5f, 0.0f};
    desc.radius = 0.5f;
    desc.height = 1.0f;
    desc.skinWidth = 0.05f;
    desc.stepOffset = 0.3f;
    desc.callback = &hits;
    NxCapsuleControllerDesc refused = desc;
    refused.radius = 0.0f;
    EXPECT_EQ(manager->createController(&scene, refused), nullptr);
    NxController* controller = manager->createController(&scene, desc);
    ASSERT_NE(controller, nullptr);
    uint32_t flags = 0;
    controller->move(NxVec3{0.0f, -1.0f, 0.0f}, 0xFFFFFFFFu, 0.0f, flags);
    EXPECT_EQ(flags, uint32_t{NXCC_COLLISION_DOWN});
    EXPECT_NEAR(controller->getPosition().y, 1.05, 1e-3);
    hits.shapes.clear();
    // Into the wall twice over: it stops at it and the wall is reported once.
    controller->move(NxVec3{6.0f, -0.1f, 1.0f}, 0xFFFFFFFFu, 0.0f, flags);
    EXPECT_EQ(flags, uint32_t{NXCC_COLLISION_SIDES | NXCC_COLLISION_DOWN});
    // The wall's face at 2.5, less the radius and the skin.
    EXPECT_NEAR(controller->getPosition().x, 2.5 - 0.5 - 0.05, 1e-3);
    EXPECT_GT(controller->getPosition().z, 0.5);
    EXPECT_EQ(std::count(hits.shapes.begin(), hits.shapes.end(), wall->getShapes()[0]), 1);
    // A step lower than the step offset is climbed.
    controller->setPosition(NxExtendedVec3{-0.5, 1.05, 0.0});
    controller->move(NxVec3{-1.5f, -0.1f, 0.0f}, 0xFFFFFFFFu, 0.0f, flags);
    EXPECT_NEAR(controller->getPosition().y, 1.25, 0.01);
    EXPECT_NE(std::find(hits.shapes.begin(), hits.shapes.end(), stepUp->getShapes()[0]), hits.shapes.end());
    // Groups leave shapes out, and short moves do nothing.
    const NxExtendedVec3 before = controller->getPosition();
    controller->move(NxVec3{0.0f, -5.0f, 0.0f}, 0u, 0.0f, flags);
    EXPECT_EQ(flags, 0u);
    EXPECT_LT(controller->getPosition().y, before.y - 4.9);
    controller->move(NxVec3{0.001f, 0.0f, 0.0f}, 0xFFFFFFFFu, 0.01f, flags);
    EXPECT_EQ(flags, 0u);
    EXPECT_EQ(manager->getNbControllers(), 1u);
    NxReleaseControllerManager(manager);
    EXPECT_EQ(allocator.live, 0);
}
