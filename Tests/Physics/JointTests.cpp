#include "Tests/Physics/PhysicsSceneFixture.h"
#include "Tools/Fixtures/ObjectTransferHelpers.h"
#include "Tests/Support/ConsoleCapture.h"

#include "Modules/Physics/PhysicsKitConversions.h"

#include "Kits/PhysicsKit/NxActor.h"
#include "Kits/PhysicsKit/NxJoint.h"
#include "Kits/PhysicsKit/NxScene.h"
#include "Runtime/Foundation/Math/Quaternion.h"
#include "Runtime/Objects/BehaviourManager.h"
#include "Runtime/Player/TimeManager.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>

namespace
{
constexpr const char* kHingeOutOfBounds =
    "Joint limits for hinge joint out of bounds. Limits need to be between -360 and 360 degrees.";

size_t CountOf(const std::string& text, const std::string& what)
{
    size_t count = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + what.size()))
        ++count;
    return count;
}

class JointTest : public PhysicsSceneTest
{
public:
    void SetUp() override
    {
        PhysicsSceneTest::SetUp();
        time = static_cast<TimeManager*>(
            ClassRegistry::CreateObject(TimeManager::kClassID, 0, kMemManager, ObjectCreationMode::Default));
        SetGlobalManager(kTimeManagerSlot, time);
        time->Awaken(AwakeMode::ManagerFromCode);
        time->SetFixedDeltaTime(0.02f);
    }
    void TearDown() override
    {
        PhysicsSceneTest::TearDown();
        SetGlobalManager(kTimeManagerSlot, nullptr);
        DeleteObject(time);
    }

    // A body with the joint, placed and reset as a scene would make it.
    template <class T>
    T& MakeJoint(const char* name, const Vector3f& position)
    {
        GameObject* gameObject = CreateGameObjectWithComponents(name, "Transform", nullptr);
        gameObjects.push_back(gameObject);
        gameObject->GetTransform()->SetPosition(position);
        return *static_cast<T*>(AddComponentByName(*gameObject, T::kClassName, nullptr));
    }

    Rigidbody& BodyOf(Joint& joint)
    {
        return *static_cast<Rigidbody*>(joint.GetGameObject()->FindComponentExact(Rigidbody::kClassID));
    }

    Rigidbody& MakeBody(const char* name, const Vector3f& position)
    {
        GameObject* gameObject = CreateGameObjectWithComponents(name, "Transform", "Rigidbody", nullptr);
        gameObjects.push_back(gameObject);
        gameObject->GetTransform()->SetPosition(position);
        return *static_cast<Rigidbody*>(gameObject->FindComponentExact(Rigidbody::kClassID));
    }

    void Step(int steps)
    {
        for (int i = 0; i < steps; ++i)
            manager->FixedStep();
    }

    TimeManager* time = nullptr;
};
} // namespace

TEST_F(JointTest, HingeLimitsMotorAndSpringReachTheKitDescription)
{
    struct Case
    {
        const char* name;
        float min, max;
        bool motor, limits, spring;
        float low, lowBounce, high, highBounce;
        uint32_t flags;
        size_t messages;
    };
    const float r = 3.1415927f / 180.0f;
    const Case cases[] = {
        {"ordered", -20.0f, 50.0f, false, true, false, -20 * r, 0.25f, 50 * r, 0.5f, 1, 0},
        {"swapped whole", 50.0f, -20.0f, false, true, false, -20 * r, 0.5f, 50 * r, 0.25f, 1, 0},
        {"clamped above", 10.0f, 500.0f, true, false, false, 10 * r, 0.25f, 6.2831855f, 0.5f, 2, 1},
        {"both clamped", -400.0f, 400.0f, false, true, true, -6.2831855f, 0.25f, 6.2831855f, 0.5f, 5, 2},
        {"360 passes", -360.0f, 360.0f, true, true, true, -6.2831855f, 0.25f, 6.2831855f, 0.5f, 7, 0},
        {"all off", 0.0f, 0.0f, false, false, false, 0.0f, 0.25f, 0.0f, 0.5f, 0, 0},
    };
    HingeJoint& hinge = MakeJoint<HingeJoint>("Hinge", Vector3f(0.0f, 2.0f, 0.0f));
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        hinge.SetLimits(JointLimits{c.min, 0.25f, 0.0f, c.max, 0.5f, 0.0f});
        hinge.SetMotor(JointMotor{90.0f, 7.0f, 1});
        hinge.SetSpring(JointSpring{3.0f, 0.5f, 45.0f});
        hinge.SetUseMotor(c.motor);
        hinge.SetUseLimits(c.limits);
        hinge.SetUseSpring(c.spring);
        ConsoleCapture console;
        hinge.Create();
        EXPECT_EQ(CountOf(console.Text(), kHingeOutOfBounds), c.messages);
        ASSERT_NE(hinge.GetKitJoint(), nullptr);
        NxRevoluteJointDesc desc;
        ASSERT_TRUE(hinge.GetKitJoint()->saveToDesc(desc));
        EXPECT_FLOAT_EQ(desc.limit.low.value, c.low);
        EXPECT_FLOAT_EQ(desc.limit.low.restitution, c.lowBounce);
        EXPECT_FLOAT_EQ(desc.limit.high.value, c.high);
        EXPECT_FLOAT_EQ(desc.limit.high.restitution, c.highBounce);
        EXPECT_EQ(desc.limit.low.hardness, 0.0f);
        EXPECT_EQ(desc.flags, c.flags);
        EXPECT_FLOAT_EQ(desc.motor.velTarget, 90 * r);
        EXPECT_EQ(desc.motor.maxForce, 7.0f);
        EXPECT_TRUE(desc.motor.freeSpin);
        EXPECT_FLOAT_EQ(desc.spring.targetValue, 45 * r);
        EXPECT_EQ(desc.actor[0], BodyOf(hinge).GetActor());
        EXPECT_EQ(desc.actor[1], nullptr);
    }
}

TEST_F(JointTest, SharedFieldsBreakLimitsAxisAndConnectedAnchor)
{
    HingeJoint& hinge = MakeJoint<HingeJoint>("Hinge", Vector3f(1.0f, 2.0f, 3.0f));
    hinge.SetAxis(Vector3f(0.0f, 0.0f, 0.0f));
    hinge.SetAnchor(Vector3f(0.0f, 0.5f, 0.0f));
    hinge.SetBreakTorque(250.0f);
    hinge.Create();
    NxRevoluteJointDesc desc;
    ASSERT_TRUE(hinge.GetKitJoint()->saveToDesc(desc));
    // +infinity reaches the kit as the largest float; finite values pass.
    EXPECT_EQ(desc.maxForce, 3.4028235e38f);
    EXPECT_EQ(desc.maxTorque, 250.0f);
    EXPECT_EQ(desc.jointFlags & NX_JF_COLLISION_ENABLED, 0u);
    // A zero axis acts as x; the normal stays perpendicular to it.
    EXPECT_EQ(desc.localAxis[0].x, 1.0f);
    EXPECT_EQ(desc.localAxis[0].y, 0.0f);
    EXPECT_NEAR(desc.localAxis[0].x * desc.localNormal[0].x + desc.localAxis[0].y * desc.localNormal[0].y +
                    desc.localAxis[0].z * desc.localNormal[0].z,
                0.0f, 1e-6f);
    // Without a connected body the auto-configured anchor is the world point of the anchor.
    EXPECT_TRUE(CompareApproximately(hinge.GetConnectedAnchor(), Vector3f(1.0f, 2.5f, 3.0f)));
    EXPECT_FLOAT_EQ(desc.localAnchor[1].y, 2.5f);
    EXPECT_FLOAT_EQ(desc.localAnchor[0].y, 0.5f);

    // Only the collision bit of the live joint changes.
    NxJoint* live = hinge.GetKitJoint();
    hinge.SetEnableCollision(true);
    NxRevoluteJointDesc after;
    ASSERT_TRUE(live->saveToDesc(after));
    EXPECT_EQ(hinge.GetKitJoint(), live);
    EXPECT_EQ(after.jointFlags & NX_JF_COLLISION_ENABLED, 1u);
    EXPECT_EQ(after.maxTorque, 250.0f);
}

TEST_F(JointTest, SpringJointOrdersItsDistancesAndEnablesAllThree)
{
    SpringJoint& spring = MakeJoint<SpringJoint>("Spring", Vector3f(0.0f, 1.0f, 0.0f));
    EXPECT_EQ(spring.GetMaxDistance(), 0.5f);
    EXPECT_EQ(spring.GetSpring(), 2.0f);
    spring.SetMinDistance(3.0f);
    spring.SetMaxDistance(1.0f);
    spring.Create();
    NxDistanceJointDesc desc;
    ASSERT_TRUE(spring.GetKitJoint()->saveToDesc(desc));
    EXPECT_EQ(desc.minDistance, 1.0f);
    EXPECT_EQ(desc.maxDistance, 3.0f);
    EXPECT_EQ(desc.flags, 7u);
    EXPECT_EQ(desc.spring.spring, 2.0f);
    EXPECT_FLOAT_EQ(desc.spring.damper, 0.2f);
}

TEST_F(JointTest, SpringJointHoldsAFallingBodyNearItsAnchor)
{
    SpringJoint& spring = MakeJoint<SpringJoint>("Spring", Vector3f(0.0f, 5.0f, 0.0f));
    spring.SetSpring(2000.0f);
    spring.SetDamper(50.0f);
    spring.SetMaxDistance(0.5f);
    spring.Create();
    Step(120);
    const Vector3f position = spring.GetGameObject()->GetTransform()->GetPosition();
    EXPECT_GT(position.y, 3.5f);
    EXPECT_LT(position.y, 5.0f);
}

TEST_F(JointTest, FixedJointLocksEveryMotionAndHoldsItsBody)
{
    FixedJoint& fixed = MakeJoint<FixedJoint>("Fixed", Vector3f(0.0f, 3.0f, 0.0f));
    NxD6JointDesc desc;
    ASSERT_NE(fixed.GetKitJoint(), nullptr);
    ASSERT_TRUE(fixed.GetKitJoint()->saveToDesc(desc));
    for (uint32_t motion : {desc.xMotion, desc.yMotion, desc.zMotion, desc.swing1Motion, desc.swing2Motion,
                            desc.twistMotion})
        EXPECT_EQ(motion, uint32_t{NX_D6JOINT_MOTION_LOCKED});
    EXPECT_FLOAT_EQ(desc.projectionAngle, 0.0872f);
    Step(60);
    EXPECT_NEAR(fixed.GetGameObject()->GetTransform()->GetPosition().y, 3.0f, 0.05f);
}

// A body locked to the world that has drifted a metre off its anchor and turned 30 degrees: one
// step later projection has put it back onto the anchor (both modes) and turned it back (mode 1
// only), while without projection the solver has only begun to pull it back. A drift within
// the projection distance and angle is left to the solver.
TEST_F(JointTest, ProjectionPutsADriftedBodyBackBeyondItsDistanceAndAngle)
{
    struct Case
    {
        const char* name;
        int32_t mode;
        float drift;
        float driftDegrees;
        bool backOnAnchor;
        bool turnedBack;
    };
    const Case cases[] = {
        {"no projection", 0, 1.0f, 30.0f, false, false},
        {"position and rotation", 1, 1.0f, 30.0f, true, true},
        {"position only", 2, 1.0f, 30.0f, true, false},
        {"within the distance and angle", 1, 0.05f, 3.0f, false, false},
    };
    constexpr float kAnchorY = 3.0f;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        ConfigurableJoint& joint = MakeJoint<ConfigurableJoint>(c.name, Vector3f(0.0f, kAnchorY, 0.0f));
        BodyOf(joint).SetUseGravity(false);
        joint.SetMotions(0, 0, 0, 0, 0, 0);
        joint.SetProjection(c.mode, 0.1f, 5.0f);
        joint.Create();
        ASSERT_NE(joint.GetKitJoint(), nullptr);
        NxActor& actor = *BodyOf(joint).GetActor();
        const float turned = c.driftDegrees / 180.0f * 3.14159265f;
        actor.setGlobalPose(NxPose{NxVec3{c.drift, kAnchorY, 0.0f},
                                   NxQuat{0.0f, 0.0f, std::sin(turned / 2.0f), std::cos(turned / 2.0f)}});
        Step(1);
        const NxPose pose = actor.getGlobalPose();
        const float gap = std::hypot(pose.position.x, pose.position.y - kAnchorY, pose.position.z);
        const float angle = 2.0f * std::acos(std::min(std::fabs(pose.orientation.w), 1.0f));
        if (c.backOnAnchor)
            EXPECT_LT(gap, 1e-3f);
        else
            EXPECT_GT(gap, 0.4f * c.drift);
        if (c.turnedBack)
            EXPECT_LT(angle, 1e-3f);
        else
            EXPECT_GT(angle, 0.4f * turned);
        DestroyObjectChecked(joint.GetGameObject(), true);
        gameObjects.clear();
    }
}

TEST_F(JointTest, CharacterJointSwapsTwistAndChecksItsLimits)
{
    CharacterJoint& limb = MakeJoint<CharacterJoint>("Limb", Vector3f(0.0f, 1.0f, 0.0f));
    EXPECT_EQ(limb.GetSwing2Limit().limit, 0.0f);
    limb.SetLowTwistLimit(SoftJointLimit{60.0f, 0.1f, 2.0f, 3.0f});
    limb.SetHighTwistLimit(SoftJointLimit{-10.0f, 0.2f, 4.0f, 5.0f});
    limb.Create();
    NxD6JointDesc desc;
    ASSERT_TRUE(limb.GetKitJoint()->saveToDesc(desc));
    EXPECT_FLOAT_EQ(desc.twistLimit.low.value, JointRadians(-10.0f));
    EXPECT_FLOAT_EQ(desc.twistLimit.low.restitution, 0.2f);
    EXPECT_EQ(desc.twistLimit.low.damping, 5.0f);
    EXPECT_FLOAT_EQ(desc.twistLimit.high.value, JointRadians(60.0f));
    EXPECT_EQ(desc.twistLimit.high.spring, 2.0f);
    EXPECT_EQ(desc.swing1Motion, uint32_t{NX_D6JOINT_MOTION_LIMITED});
    EXPECT_EQ(desc.xMotion, uint32_t{NX_D6JOINT_MOTION_LOCKED});
    EXPECT_EQ(desc.flags, uint32_t{NX_D6JOINT_SLERP_DRIVE});
    EXPECT_EQ(desc.slerpDrive.driveType, 0u);

    // Saved limits out of range are mended when read.
    limb.SetSwing1Limit(SoftJointLimit{190.0f, 0.0f, 0.0f, 0.0f});
    limb.SetSwing2Limit(SoftJointLimit{-10.0f, 0.0f, 0.0f, 0.0f});
    limb.SetLowTwistLimit(SoftJointLimit{-200.0f, 0.0f, 0.0f, 0.0f});
    ReadObjectBytes(limb, WriteObjectBytes(limb));
    limb.CheckConsistency();
    EXPECT_EQ(limb.GetSwing1Limit().limit, 180.0f);
    EXPECT_EQ(limb.GetSwing2Limit().limit, 0.0f);
    EXPECT_EQ(limb.GetLowTwistLimit().limit, -180.0f);
}

TEST_F(JointTest, ConfigurableJointMapsItsFieldsOntoTheSixAxisJoint)
{
    ConfigurableJoint& joint = MakeJoint<ConfigurableJoint>("Configurable", Vector3f(0.0f, 1.0f, 0.0f));
    joint.SetMotions(0, 1, 2, 1, 0, 2);
    joint.SetLowAngularXLimit(SoftJointLimit{30.0f, 0.3f, 0.0f, 0.0f});
    joint.SetHighAngularXLimit(SoftJointLimit{-30.0f, 0.6f, 0.0f, 0.0f});
    joint.SetSlerpDrive(JointDrive{3, 10.0f, 1.0f, 100.0f});
    joint.SetProjection(1, 0.2f, 10.0f);
    struct Case
    {
        int32_t rotationDriveMode;
        uint32_t flags;
    };
    for (const Case c : {Case{0, 0u}, Case{2, uint32_t{NX_D6JOINT_SLERP_DRIVE}}})
    {
        joint.SetRotationDriveMode(c.rotationDriveMode);
        joint.Create();
        NxD6JointDesc desc;
        ASSERT_TRUE(joint.GetKitJoint()->saveToDesc(desc));
        EXPECT_EQ(desc.flags, c.flags);
        EXPECT_EQ(desc.xMotion, 0u);
        EXPECT_EQ(desc.yMotion, 1u);
        EXPECT_EQ(desc.zMotion, 2u);
        EXPECT_EQ(desc.twistMotion, 1u);
        EXPECT_EQ(desc.swing1Motion, 0u);
        EXPECT_EQ(desc.swing2Motion, 2u);
        EXPECT_FLOAT_EQ(desc.twistLimit.low.value, JointRadians(-30.0f));
        EXPECT_FLOAT_EQ(desc.twistLimit.low.restitution, 0.6f);
        EXPECT_FLOAT_EQ(desc.twistLimit.high.restitution, 0.3f);
        EXPECT_EQ(desc.slerpDrive.driveType, 3u);
        EXPECT_EQ(desc.projectionMode, 1u);
        EXPECT_FLOAT_EQ(desc.projectionAngle, 0.17453292f);
    }
}

TEST_F(JointTest, SwappedBodiesPutTheConnectedBodyFirstEachWithItsFrame)
{
    ConfigurableJoint& joint = MakeJoint<ConfigurableJoint>("Own", Vector3f(0.0f, 2.0f, 0.0f));
    Rigidbody& other = MakeBody("Other", Vector3f(3.0f, 2.0f, 0.0f));
    other.GetGameObject()->GetTransform()->SetRotation(AxisAngleToQuaternion(Vector3f(0.0f, 1.0f, 0.0f), 1.5707964f));
    joint.SetConnectedBody(&other);
    joint.SetAnchor(Vector3f(1.0f, 0.0f, 0.0f));
    joint.Create();
    NxD6JointDesc plain;
    ASSERT_TRUE(joint.GetKitJoint()->saveToDesc(plain));

    joint.SetSwapBodies(true);
    joint.ReleaseJoint();
    joint.Create();
    NxD6JointDesc swapped;
    ASSERT_TRUE(joint.GetKitJoint()->saveToDesc(swapped));
    EXPECT_EQ(swapped.actor[0], other.GetActor());
    EXPECT_EQ(swapped.actor[1], BodyOf(joint).GetActor());
    for (int side = 0; side < 2; ++side)
    {
        EXPECT_TRUE(CompareApproximately(FromKit(swapped.localAnchor[side]), FromKit(plain.localAnchor[1 - side])));
        EXPECT_TRUE(CompareApproximately(FromKit(swapped.localAxis[side]), FromKit(plain.localAxis[1 - side])));
        EXPECT_TRUE(CompareApproximately(FromKit(swapped.localNormal[side]), FromKit(plain.localNormal[1 - side])));
    }
    // A reload of the live, swapped joint keeps each frame with its body.
    NxJoint* live = joint.GetKitJoint();
    joint.Create();
    NxD6JointDesc reloaded;
    ASSERT_TRUE(joint.GetKitJoint()->saveToDesc(reloaded));
    EXPECT_EQ(joint.GetKitJoint(), live);
    EXPECT_TRUE(CompareApproximately(FromKit(reloaded.localAnchor[0]), FromKit(swapped.localAnchor[0])));
    EXPECT_TRUE(CompareApproximately(FromKit(reloaded.localAnchor[1]), FromKit(swapped.localAnchor[1])));
}

TEST_F(JointTest, ABodyGivenANewActorRecreatesItsJointWithFreshFrames)
{
    HingeJoint& hinge = MakeJoint<HingeJoint>("Hinge", Vector3f(0.0f, 2.0f, 0.0f));
    Rigidbody& body = BodyOf(hinge);
    ASSERT_NE(hinge.GetKitJoint(), nullptr);
    const uint32_t joints = GetDynamicsScene()->getNbJoints();
    body.GetGameObject()->GetTransform()->SetPosition(Vector3f(5.0f, 2.0f, 0.0f));
    body.ReleaseActor(false);
    EXPECT_EQ(hinge.GetKitJoint(), nullptr);
    body.CreateActor(true);
    ASSERT_NE(hinge.GetKitJoint(), nullptr);
    EXPECT_EQ(hinge.GetKitJoint()->getActor(0), body.GetActor());
    EXPECT_EQ(GetDynamicsScene()->getNbJoints(), joints);
    NxRevoluteJointDesc desc;
    ASSERT_TRUE(hinge.GetKitJoint()->saveToDesc(desc));
    EXPECT_FLOAT_EQ(desc.localAnchor[1].x, 5.0f);
}

TEST_F(JointTest, ABrokenJointIsReplacedOrDestroyedWithItsComponent)
{
    ConfigurableJoint& joint = MakeJoint<ConfigurableJoint>("Configurable", Vector3f(0.0f, 2.0f, 0.0f));
    joint.SetMotions(0, 0, 0, 0, 0, 0);
    joint.SetBreakForce(0.001f);
    joint.Create();
    ASSERT_NE(joint.GetKitJoint(), nullptr);
    const uint32_t joints = GetDynamicsScene()->getNbJoints();
    // Gravity breaks it within the step; made again before the kit reports it, it is replaced.
    GetDynamicsScene()->simulate(0.02f);
    EXPECT_EQ(joint.GetKitJoint()->getState(), NX_JS_BROKEN);
    joint.Create();
    ASSERT_NE(joint.GetKitJoint(), nullptr);
    EXPECT_EQ(joint.GetKitJoint()->getState(), NX_JS_SIMULATING);
    EXPECT_EQ(GetDynamicsScene()->getNbJoints(), joints);
    GetDynamicsScene()->fetchResults(NX_RIGID_BODY_FINISHED, true);

    // Reported, the kit joint goes and so does the component, after its break message.
    const int32_t id = joint.GetInstanceID();
    GameObject* gameObject = joint.GetGameObject();
    Step(2);
    EXPECT_EQ(FindObjectByInstanceID(id), nullptr);
    EXPECT_EQ(gameObject->FindComponentExact(ConfigurableJoint::kClassID), nullptr);
    EXPECT_EQ(GetDynamicsScene()->getNbJoints(), joints - 1);
}

TEST_F(JointTest, AJointWithoutABodyWarnsOncePerCreationAndMakesNoKitJoint)
{
    GameObject* gameObject = CreateGameObjectWithComponents("Lonely", "Transform", nullptr);
    gameObjects.push_back(gameObject);
    auto* hinge = static_cast<HingeJoint*>(
        ClassRegistry::CreateObject(HingeJoint::kClassID, 0, kMemBaseObject, ObjectCreationMode::Default));
    gameObject->AddComponentInternal(hinge);
    hinge->Reset();
    const uint32_t joints = GetDynamicsScene()->getNbJoints();
    ConsoleCapture console;
    hinge->Awaken(AwakeMode::CreatedFromCode);
    hinge->Create();
    EXPECT_EQ(hinge->GetKitJoint(), nullptr);
    EXPECT_EQ(GetDynamicsScene()->getNbJoints(), joints);
    EXPECT_EQ(CountOf(console.Text(), "'Lonely'"), 2u);
}

TEST_F(JointTest, ConstantForcePushesAlongTheTurnedBodyAndComplainsPerFixedStep)
{
    GameObject* pushed = CreateGameObjectWithComponents("Pushed", "Transform", "Rigidbody", "ConstantForce", nullptr);
    gameObjects.push_back(pushed);
    pushed->GetTransform()->SetRotation(AxisAngleToQuaternion(Vector3f(0.0f, 1.0f, 0.0f), 1.5707964f));
    auto& body = *static_cast<Rigidbody*>(pushed->FindComponentExact(Rigidbody::kClassID));
    body.SetUseGravity(false);
    auto& force = *static_cast<ConstantForce*>(pushed->FindComponentExact(ConstantForce::kClassID));
    force.SetRelativeForce(Vector3f(0.0f, 0.0f, 1.0f));
    body.SetPoseFromTransform();
    for (int i = 0; i < 10; ++i)
    {
        GetFixedBehaviourManager().Update();
        manager->FixedStep();
    }
    const Vector3f velocity = body.GetVelocity();
    EXPECT_GT(velocity.x, 0.05f);
    EXPECT_NEAR(velocity.z, 0.0f, 1e-4f);

    GameObject* loose = CreateGameObjectWithComponents("Loose", "Transform", nullptr);
    gameObjects.push_back(loose);
    auto* lonely = static_cast<ConstantForce*>(
        ClassRegistry::CreateObject(ConstantForce::kClassID, 0, kMemBaseObject, ObjectCreationMode::Default));
    loose->AddComponentInternal(lonely);
    lonely->Reset();
    lonely->Awaken(AwakeMode::CreatedFromCode);
    ConsoleCapture console;
    for (int i = 0; i < 3; ++i)
        GetFixedBehaviourManager().Update();
    EXPECT_EQ(CountOf(console.Text(), "ConstantForce requires a Rigidbody component, but non is present."), 3u);
    lonely->SetEnabled(false);
    GetFixedBehaviourManager().Update();
    EXPECT_EQ(CountOf(console.Text(), "ConstantForce requires a Rigidbody component, but non is present."), 3u);
}
