// Our physics kit alone: bodies fall as the step's integration says and two runs give the same
// bits; descriptions the kit cannot use are refused; parameters, groups and materials read
// back what was set; touching pairs reach the report objects inside fetchResults.
#include "Tests/PhysicsKit/KitTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>

namespace
{
std::vector<NxVec3> FallingPoses(int steps)
{
    KitFixture kit;
    NxScene& scene = kit.MakeScene();
    NxActor* actor = KitFixture::MakeActor(scene, KitFixture::Sphere(0.5f), NxVec3{0.0f, 10.0f, 0.0f}, true);
    std::vector<NxVec3> poses;
    for (int i = 0; i < steps; ++i)
    {
        scene.simulate(0.02f);
        scene.flushStream();
        scene.fetchResults(NX_RIGID_BODY_FINISHED, true);
        poses.push_back(actor->getGlobalPosition());
    }
    return poses;
}
} // namespace

TEST(PhysicsKit, ABodyFallingFromRestFollowsTheStepsIntegration)
{
    const std::vector<NxVec3> poses = FallingPoses(50);
    for (size_t i = 0; i < poses.size(); ++i)
    {
        const double n = static_cast<double>(i + 1);
        const double expected = 10.0 - 9.81 * 0.02 * 0.02 * n * (n + 1.0) / 2.0;
        EXPECT_NEAR(poses[i].y, expected, 1e-4) << "after step " << n;
        EXPECT_EQ(poses[i].x, 0.0f);
        EXPECT_EQ(poses[i].z, 0.0f);
    }
}

TEST(PhysicsKit, TwoRunsGiveTheSameBits)
{
    const std::vector<NxVec3> first = FallingPoses(40);
    const std::vector<NxVec3> second = FallingPoses(40);
    ASSERT_EQ(first.size(), second.size());
    EXPECT_EQ(std::memcmp(first.data(), second.data(), first.size() * sizeof(NxVec3)), 0);
}

TEST(PhysicsKit, ShapeDescriptionsTheKitCannotUseAreRefused)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float infinity = std::numeric_limits<float>::infinity();
    struct Case
    {
        const char* name;
        NxShapeDesc shape;
        bool valid;
    };
    const auto with = [](NxShapeDesc shape, auto change) {
        change(shape);
        return shape;
    };
    const NxShapeDesc sphere = KitFixture::Sphere(1.0f);
    const NxShapeDesc box = KitFixture::Box(NxVec3{1.0f, 2.0f, 3.0f});
    NxShapeDesc capsule;
    capsule.type = NxShapeType::Capsule;
    const Case cases[] = {
        {"sphere", sphere, true},
        {"sphere of radius 0", KitFixture::Sphere(0.0f), false},
        {"sphere of negative radius", KitFixture::Sphere(-1.0f), false},
        {"sphere of infinite radius", KitFixture::Sphere(infinity), false},
        {"group 31", with(sphere, [](NxShapeDesc& s) { s.group = 31; }), true},
        {"group 32", with(sphere, [](NxShapeDesc& s) { s.group = 32; }), false},
        {"pose not finite", with(sphere, [nan](NxShapeDesc& s) { s.localPose.position.y = nan; }), false},
        {"rotation not finite", with(sphere, [nan](NxShapeDesc& s) { s.localPose.orientation.w = nan; }), false},
        {"box", box, true},
        {"flat box", KitFixture::Box(NxVec3{1.0f, 0.0f, 1.0f}), true},
        {"box of negative size", KitFixture::Box(NxVec3{1.0f, -0.5f, 1.0f}), false},
        {"box of NaN size", KitFixture::Box(NxVec3{nan, 1.0f, 1.0f}), false},
        {"capsule", capsule, true},
        {"capsule of height 0", with(capsule, [](NxShapeDesc& s) { s.height = 0.0f; }), false},
        {"capsule of radius 0", with(capsule, [](NxShapeDesc& s) { s.radius = 0.0f; }), false},
        {"convex without its mesh", with(sphere, [](NxShapeDesc& s) { s.type = NxShapeType::Convex; }), false},
        {"triangle mesh without its mesh", with(sphere, [](NxShapeDesc& s) { s.type = NxShapeType::TriangleMesh; }),
         false},
    };
    KitFixture kit;
    NxScene& scene = kit.MakeScene();
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.shape.isValid(), c.valid);
        kit.stream.errors.clear();
        NxActor* actor = KitFixture::MakeActor(scene, c.shape, NxVec3{}, true);
        EXPECT_EQ(actor != nullptr, c.valid);
        EXPECT_EQ(kit.stream.errors.size(), c.valid ? 0u : 1u);
        if (actor != nullptr)
            scene.releaseActor(*actor);
    }
    EXPECT_EQ(scene.getNbActors(), 0u);
}

TEST(PhysicsKit, TheSDKStartsOnlyForItsVersionAndWhenNotRefused)
{
    CountingAllocator allocator;
    RecordingStream stream;
    EXPECT_EQ(NxCreatePhysicsSDK(NX_PHYSICS_SDK_VERSION + 1, &allocator, &stream), nullptr);
    EXPECT_EQ(NxCreatePhysicsSDK(NX_PHYSICS_SDK_VERSION, nullptr, &stream), nullptr);
    NxSetStartRefused(true, false);
    EXPECT_EQ(NxCreatePhysicsSDK(NX_PHYSICS_SDK_VERSION, &allocator, &stream), nullptr);
    EXPECT_TRUE(NxInitCooking(&allocator, &stream));
    NxSetStartRefused(false, true);
    EXPECT_FALSE(NxInitCooking(&allocator, &stream));
    NxSetStartRefused(false, false);
    EXPECT_EQ(allocator.total, 0);
}

TEST(PhysicsKit, ParametersReadBackWhatWasSet)
{
    KitFixture kit;
    const NxParameter parameters[] = {NX_SKIN_WIDTH,         NX_DEFAULT_SLEEP_LIN_VEL_SQUARED,
                                      NX_DEFAULT_SLEEP_ANG_VEL_SQUARED, NX_BOUNCE_THRESHOLD,
                                      NX_MAX_ANGULAR_VELOCITY, NX_CONTINUOUS_CD,
                                      NX_PARAMETER_73,       NX_PARAMETER_98};
    std::vector<float> before;
    for (NxParameter parameter : parameters)
        before.push_back(kit.sdk->getParameter(parameter));
    float value = 0.25f;
    for (NxParameter parameter : parameters)
    {
        kit.sdk->setParameter(parameter, value);
        EXPECT_EQ(kit.sdk->getParameter(parameter), value) << parameter;
        value += 0.5f;
    }
    kit.stream.errors.clear();
    kit.sdk->setParameter(static_cast<NxParameter>(5), 1.0f);
    EXPECT_EQ(kit.sdk->getParameter(static_cast<NxParameter>(5)), 0.0f);
    EXPECT_EQ(kit.stream.errors.size(), 1u);
    // The SDK may be the process's: leave it as it was.
    for (size_t i = 0; i < std::size(parameters); ++i)
        kit.sdk->setParameter(parameters[i], before[i]);
}

TEST(PhysicsKit, GroupFlagsAndMaterialsReadBackAndMaterialZeroStays)
{
    KitFixture kit;
    NxScene& scene = kit.MakeScene();
    EXPECT_TRUE(scene.getGroupCollisionFlag(3, 3));
    scene.setGroupCollisionFlag(3, 5, false);
    EXPECT_FALSE(scene.getGroupCollisionFlag(3, 5));
    EXPECT_FALSE(scene.getGroupCollisionFlag(5, 3));
    EXPECT_TRUE(scene.getGroupCollisionFlag(3, 4));
    scene.setActorGroupPairFlags(1, 2, NX_NOTIFY_ON_START_TOUCH | NX_NOTIFY_ON_TOUCH);
    EXPECT_EQ(scene.getActorGroupPairFlags(2, 1), uint32_t{NX_NOTIFY_ON_START_TOUCH | NX_NOTIFY_ON_TOUCH});

    ASSERT_NE(scene.getMaterialFromIndex(0), nullptr);
    NxMaterialDesc desc;
    desc.restitution = 0.5f;
    desc.flags = 16;
    NxMaterial* material = scene.createMaterial(desc);
    ASSERT_NE(material, nullptr);
    EXPECT_EQ(material->getMaterialIndex(), 1);
    NxMaterialDesc saved;
    material->saveToDesc(saved);
    EXPECT_EQ(saved.restitution, 0.5f);
    EXPECT_EQ(saved.flags, 16u);
    desc.restitution = 2.0f;
    EXPECT_EQ(scene.createMaterial(desc), nullptr);
    scene.releaseMaterial(*scene.getMaterialFromIndex(0));
    scene.releaseMaterial(*material);
    EXPECT_NE(scene.getMaterialFromIndex(0), nullptr);
    EXPECT_EQ(scene.getMaterialFromIndex(1), nullptr);
    EXPECT_EQ(scene.getNbMaterials(), 1u);
}

namespace
{
struct RecordedReports final : NxUserContactReport, NxUserTriggerReport
{
    void onContactNotify(NxContactPair& pair, uint32_t events) override
    {
        contacts.push_back(events);
        EXPECT_NE(pair.actors[0], nullptr);
    }
    void onTrigger(NxShape&, NxShape&, NxTriggerFlag status) override { triggers.push_back(status); }

    std::vector<uint32_t> contacts;
    std::vector<uint32_t> triggers;
};

void Step(NxScene& scene, float seconds)
{
    scene.simulate(seconds);
    scene.flushStream();
    scene.fetchResults(NX_RIGID_BODY_FINISHED, true);
}
} // namespace

TEST(PhysicsKit, TouchesAreReportedByActorGroupInsideFetchResults)
{
    KitFixture kit;
    NxScene& scene = kit.MakeScene();
    RecordedReports reports;
    scene.setUserContactReport(&reports);
    scene.setActorGroupPairFlags(1, 0, NX_NOTIFY_ON_START_TOUCH | NX_NOTIFY_ON_END_TOUCH | NX_NOTIFY_ON_TOUCH);
    KitFixture::MakeActor(scene, KitFixture::Box(NxVec3{5.0f, 0.5f, 5.0f}), NxVec3{0.0f, -0.5f, 0.0f}, false);
    NxActor* ball = KitFixture::MakeActor(scene, KitFixture::Sphere(0.5f), NxVec3{0.0f, 0.51f, 0.0f}, true, 1);
    ASSERT_NE(ball, nullptr);

    scene.simulate(0.02f);
    EXPECT_TRUE(reports.contacts.empty()) << "nothing before fetchResults";
    scene.fetchResults(NX_RIGID_BODY_FINISHED, true);
    Step(scene, 0.02f);
    ASSERT_GE(reports.contacts.size(), 1u);
    EXPECT_EQ(reports.contacts.front(), uint32_t{NX_NOTIFY_ON_START_TOUCH});
    reports.contacts.clear();
    Step(scene, 0.02f);
    EXPECT_EQ(reports.contacts, std::vector<uint32_t>{NX_NOTIFY_ON_TOUCH});

    // Time standing still still finds the pair touching.
    reports.contacts.clear();
    Step(scene, 0.0f);
    EXPECT_EQ(reports.contacts, std::vector<uint32_t>{NX_NOTIFY_ON_TOUCH});

    reports.contacts.clear();
    ball->setGlobalPose(NxPose{NxVec3{0.0f, 20.0f, 0.0f}, NxQuat{}});
    Step(scene, 0.02f);
    EXPECT_EQ(reports.contacts, std::vector<uint32_t>{NX_NOTIFY_ON_END_TOUCH});
}

TEST(PhysicsKit, ActorsInGroupsThatDoNotCollidePassThroughEachOther)
{
    KitFixture kit;
    NxScene& scene = kit.MakeScene();
    NxShapeDesc floor = KitFixture::Box(NxVec3{5.0f, 0.5f, 5.0f});
    floor.group = 3;
    NxShapeDesc ball = KitFixture::Sphere(0.5f);
    ball.group = 4;
    KitFixture::MakeActor(scene, floor, NxVec3{0.0f, -0.5f, 0.0f}, false);
    NxActor* falling = KitFixture::MakeActor(scene, ball, NxVec3{0.0f, 1.0f, 0.0f}, true);
    scene.setGroupCollisionFlag(3, 4, false);
    for (int i = 0; i < 50; ++i)
        Step(scene, 0.02f);
    EXPECT_LT(falling->getGlobalPosition().y, -1.0f);
}

TEST(PhysicsKit, EveryBlockComesFromTheAllocatorAndGoesBack)
{
    CountingAllocator allocator;
    RecordingStream stream;
    NxPhysicsSDK* sdk = NxCreatePhysicsSDK(NX_PHYSICS_SDK_VERSION, &allocator, &stream);
    ASSERT_NE(sdk, nullptr);
    if (allocator.total == 0)
    {
        NxReleasePhysicsSDK(sdk);
        GTEST_SKIP() << "the process's SDK was started with another allocator";
    }
    {
        NxSceneDesc desc;
        NxScene* scene = sdk->createScene(desc);
        KitFixture::MakeActor(*scene, KitFixture::Sphere(1.0f), NxVec3{}, true);
        Step(*scene, 0.02f);
        sdk->releaseScene(*scene);
    }
    NxReleasePhysicsSDK(sdk);
    EXPECT_GT(allocator.total, 10);
    EXPECT_EQ(allocator.live, 0);
}

TEST(PhysicsKit, ABodyPutToSleepStaysWhereItIsUntilWoken)
{
    KitFixture kit;
    NxScene& scene = kit.MakeScene();
    NxActor* actor = KitFixture::MakeActor(scene, KitFixture::Sphere(0.5f), NxVec3{0.0f, 5.0f, 0.0f}, true);
    EXPECT_FALSE(actor->isSleeping());
    actor->putToSleep();
    EXPECT_TRUE(actor->isSleeping());
    Step(scene, 0.02f);
    EXPECT_TRUE(actor->isSleeping());
    EXPECT_EQ(actor->getGlobalPosition().y, 5.0f);
    actor->wakeUp();
    Step(scene, 0.02f);
    EXPECT_FALSE(actor->isSleeping());
    EXPECT_LT(actor->getGlobalPosition().y, 5.0f);
}
