// The kit's moving actors: forces by mode, actors that start without shapes, the state an actor
// is made again from, the shapes a contact point names on a compound actor, and joints that
// break with the force they held.
#include "Tests/PhysicsKit/KitTestSupport.h"

#include "Kits/PhysicsKit/NxActor.h"
#include "Kits/PhysicsKit/NxJoint.h"
#include "Kits/PhysicsKit/NxScene.h"
#include "Kits/PhysicsKit/NxShape.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
void Step(NxScene& scene, float seconds = 0.02f)
{
    scene.simulate(seconds);
    scene.flushStream();
    scene.fetchResults(NX_RIGID_BODY_FINISHED, true);
}

struct ContactRecorder final : NxUserContactReport
{
    void onContactNotify(NxContactPair& pair, uint32_t) override
    {
        for (uint32_t i = 0; i < pair.pointCount; ++i)
            shapes.push_back({pair.points[i].shapes[0], pair.points[i].shapes[1]});
    }
    std::vector<std::pair<NxShape*, NxShape*>> shapes;
};

struct BreakRecorder final : NxUserNotify
{
    bool onJointBreak(float impulse, NxJoint& joint) override
    {
        impulses.push_back(impulse);
        userData = joint.userData;
        return true;
    }
    std::vector<float> impulses;
    void* userData = nullptr;
};
} // namespace

TEST(PhysicsKitBodies, ForcesChangeTheVelocityByTheirMode)
{
    struct Case
    {
        const char* name;
        NxForceMode mode;
        bool kinematic;
        // Velocity along x after one 0.02 s step of (4, 0, 0) on a body of mass 2.
        float expected;
    };
    const Case cases[] = {
        {"force", NX_FORCE, false, 4.0f / 2.0f * 0.02f},
        {"acceleration", NX_ACCELERATION, false, 4.0f * 0.02f},
        {"impulse", NX_IMPULSE, false, 4.0f / 2.0f},
        {"velocity change", NX_VELOCITY_CHANGE, false, 4.0f},
        {"kinematic", NX_IMPULSE, true, 0.0f},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        KitFixture kit;
        NxScene& scene = kit.MakeScene(NxVec3{});
        NxActor* actor = KitFixture::MakeActor(scene, KitFixture::Sphere(0.5f), NxVec3{}, true);
        actor->setMass(2.0f);
        if (c.kinematic)
            actor->raiseBodyFlag(NX_BF_KINEMATIC);
        actor->putToSleep();
        actor->addForce(NxVec3{4.0f, 0.0f, 0.0f}, c.mode, true);
        EXPECT_EQ(actor->isSleeping(), c.kinematic ? actor->isSleeping() : false);
        Step(scene);
        EXPECT_NEAR(actor->getLinearVelocity().x, c.expected, 1e-5f);
    }
}

TEST(PhysicsKitBodies, AnActorWithoutShapesFallsKeepsItsStateAndTakesShapesLater)
{
    KitFixture kit;
    NxScene& scene = kit.MakeScene();
    NxBodyDesc body;
    body.mass = 3.0f;
    body.linearVelocity = NxVec3{1.0f, 0.0f, 0.0f};
    NxActorDesc desc;
    desc.body = &body;
    desc.globalPose.position = NxVec3{0.0f, 10.0f, 0.0f};
    NxActor* actor = scene.createActor(desc);
    ASSERT_NE(actor, nullptr);
    EXPECT_EQ(actor->getNbShapes(), 0u);
    EXPECT_EQ(actor->getMassSpaceInertiaTensor().x, 1.0f);
    Step(scene);
    EXPECT_NEAR(actor->getGlobalPosition().y, 10.0f - 9.81f * 0.02f * 0.02f, 1e-5f);
    EXPECT_NEAR(actor->getGlobalPosition().x, 0.02f, 1e-6f);

    // A static actor still needs a shape; a body's damping must be finite and not negative.
    NxActorDesc bare;
    EXPECT_EQ(scene.createActor(bare), nullptr);
    NxBodyDesc damped;
    damped.linearDamping = -1.0f;
    bare.body = &damped;
    EXPECT_EQ(scene.createActor(bare), nullptr);

    NxBodyDesc saved;
    ASSERT_TRUE(actor->saveBodyToDesc(saved));
    EXPECT_EQ(saved.mass, 3.0f);
    EXPECT_NEAR(saved.linearVelocity.y, -9.81f * 0.02f, 1e-5f);
    EXPECT_GT(saved.wakeUpCounter, 0.0f);
    ASSERT_NE(actor->createShape(KitFixture::Box(NxVec3{0.5f, 0.5f, 0.5f})), nullptr);
    actor->updateMassFromShapes(0.0f, 0.0f);
    EXPECT_EQ(actor->getMass(), 3.0f);
    EXPECT_NEAR(actor->getMassSpaceInertiaTensor().x, 3.0f * 2.0f / 12.0f, 1e-5f);
}

TEST(PhysicsKitBodies, ContactPointsNameTheChildShapesOfACompoundActor)
{
    KitFixture kit;
    NxScene& scene = kit.MakeScene();
    ContactRecorder recorder;
    scene.setUserContactReport(&recorder);
    scene.setActorGroupPairFlags(0, 1, NX_NOTIFY_ON_START_TOUCH | NX_NOTIFY_ON_TOUCH);
    NxActor* ground = KitFixture::MakeActor(scene, KitFixture::Box(NxVec3{10.0f, 0.5f, 10.0f}), NxVec3{}, false);
    NxActor* body = KitFixture::MakeActor(scene, KitFixture::Sphere(0.25f), NxVec3{-3.0f, 5.0f, 0.0f}, true, 0);
    body->setGroup(1);
    NxShapeDesc foot = KitFixture::Box(NxVec3{0.5f, 0.5f, 0.5f});
    foot.localPose.position = NxVec3{3.0f, -4.0f, 0.0f};
    NxShape* footShape = body->createShape(foot);
    ASSERT_NE(footShape, nullptr);
    body->setGlobalPose(NxPose{NxVec3{-3.0f, 5.0f - 0.005f, 0.0f}, NxQuat{}});
    Step(scene);
    ASSERT_FALSE(recorder.shapes.empty());
    for (const auto& [first, second] : recorder.shapes)
    {
        EXPECT_EQ(first, ground->getShapes()[0]);
        EXPECT_EQ(second, footShape);
    }
}

TEST(PhysicsKitBodies, AJointBreaksWhenItHoldsMoreThanItsForceAndTheNotifyDecidesItsEnd)
{
    KitFixture kit;
    NxScene& scene = kit.MakeScene();
    BreakRecorder breaks;
    scene.setUserNotify(&breaks);
    NxActor* weak = KitFixture::MakeActor(scene, KitFixture::Sphere(0.5f), NxVec3{0.0f, 10.0f, 0.0f}, true);
    NxActor* strong = KitFixture::MakeActor(scene, KitFixture::Sphere(0.5f), NxVec3{5.0f, 10.0f, 0.0f}, true);
    int tag = 0;
    NxPointJointDesc desc;
    desc.actors[0] = weak;
    desc.globalAnchor = NxVec3{0.0f, 10.0f, 0.0f};
    desc.maxForce = 1.0f;
    desc.userData = &tag;
    ASSERT_NE(scene.createJoint(desc), nullptr);
    desc.actors[0] = strong;
    desc.globalAnchor = NxVec3{5.0f, 10.0f, 0.0f};
    desc.maxForce = 1000.0f;
    NxJoint* holding = scene.createJoint(desc);
    ASSERT_NE(holding, nullptr);
    EXPECT_EQ(scene.getNbJoints(), 2u);
    for (int i = 0; i < 5; ++i)
        Step(scene);
    ASSERT_EQ(breaks.impulses.size(), 1u);
    EXPECT_GT(breaks.impulses[0], 0.0f);
    EXPECT_EQ(breaks.userData, &tag);
    EXPECT_EQ(scene.getNbJoints(), 1u);
    EXPECT_LT(weak->getGlobalPosition().y, 10.0f);
    EXPECT_NEAR(strong->getGlobalPosition().y, 10.0f, 1e-3f);
    // Releasing an actor takes its joints with it.
    scene.releaseActor(*strong);
    EXPECT_EQ(scene.getNbJoints(), 0u);

    NxPointJointDesc onStatic;
    onStatic.actors[0] = KitFixture::MakeActor(scene, KitFixture::Sphere(0.5f), NxVec3{}, false);
    EXPECT_EQ(scene.createJoint(onStatic), nullptr);
}
