// The 2D joints: when the library joint exists, what it is made of, and a scene of joints that
// behaves the same on every run.
#include "Tests/Physics2D/Collider2DFixture.h"

#include "Modules/Physics2D/DistanceJoint2D.h"
#include "Modules/Physics2D/HingeJoint2D.h"
#include "Modules/Physics2D/SliderJoint2D.h"
#include "Modules/Physics2D/SpringJoint2D.h"
#include "Modules/Physics2D/WheelJoint2D.h"
#include "Tools/Fixtures/ObjectTransferHelpers.h"
#include "Tests/Support/ConsoleCapture.h"

#include <cmath>
#include <limits>

namespace
{
constexpr float kPi = 3.1415927f;

class Joint2DTest : public Collider2DTest
{
protected:
    template <class T>
    T& AddJoint(GameObject& gameObject, const char* className)
    {
        Component* component = AddComponentByName(gameObject, className, nullptr);
        EXPECT_NE(component, nullptr);
        return *static_cast<T*>(component);
    }
    // A body with a unit box, so that it has shape inertia.
    Rigidbody2D& BoxBody(const Vector3f& position)
    {
        Rigidbody2D& body = MakeBody(position);
        AddBox(*body.GetGameObject());
        return body;
    }
    static Joint2DState StateOf(const Joint2D& joint)
    {
        EXPECT_NE(joint.GetJoint(), nullptr);
        return joint.GetJoint() != nullptr ? GetJoint2DState(*joint.GetJoint()) : Joint2DState();
    }
    static void Connect(Joint2D& joint, Rigidbody2D& body)
    {
        joint.SetConnectedRigidBody(PPtr<Rigidbody2D>(body.GetInstanceID()));
        joint.Recreate(false);
    }
    static int32_t JointCount() { return GetJointCount2D(*GetPhysics2DWorld()); }
};
} // namespace

TEST_F(Joint2DTest, AJointConnectedToItsOwnBodyWarnsWithTheGameObjectsName)
{
    Rigidbody2D& body = MakeBody(Vector3f(0.0f, 0.0f, 0.0f));
    body.GetGameObject()->SetName("Loop");
    auto& hinge = AddJoint<HingeJoint2D>(*body.GetGameObject(), "HingeJoint2D");
    ConsoleCapture capture;
    Connect(hinge, body);
    EXPECT_EQ(hinge.GetJoint(), nullptr);
    EXPECT_TRUE(capture.Contains("Cannot create 2D joint on 'Loop' as it connects to itself.")) << capture.Text();
}

TEST_F(Joint2DTest, AnchorsScaleByTheLossyScaleAndAWorldAnchorHoldsOnTheGround)
{
    Rigidbody2D& body = MakeBody(Vector3f(1.0f, 2.0f, 0.0f));
    body.GetGameObject()->GetTransform()->SetLocalScale(Vector3f(2.0f, 3.0f, 1.0f));
    auto& distance = AddJoint<DistanceJoint2D>(*body.GetGameObject(), "DistanceJoint2D");
    distance.SetAnchor(Vector2f(1.0f, 1.0f));
    distance.SetConnectedAnchor(Vector2f(5.0f, 7.0f));
    distance.Recreate(false);
    const Joint2DState state = StateOf(distance);
    EXPECT_EQ(state.localAnchorA.x, 2.0f);
    EXPECT_EQ(state.localAnchorA.y, 3.0f);
    // No connected body: a world point on the ground body, not scaled.
    EXPECT_EQ(state.localAnchorB.x, 5.0f);
    EXPECT_EQ(state.localAnchorB.y, 7.0f);
    // A rod of the stored length, never scaled.
    EXPECT_EQ(state.length, 1.0f);
    EXPECT_EQ(state.minLength, 1.0f);
    EXPECT_EQ(state.maxLength, 1.0f);
    EXPECT_EQ(state.stiffness, 0.0f);

    distance.SetMaxDistanceOnly(true);
    distance.SetDistance(4.0f);
    distance.Recreate(false);
    const Joint2DState rope = StateOf(distance);
    EXPECT_EQ(rope.maxLength, 4.0f);
    EXPECT_LT(rope.minLength, 0.01f);
}

TEST_F(Joint2DTest, DisableAndEnableRecreateDestroyRemovesAndAJointWithoutABodyMakesNothing)
{
    Rigidbody2D& body = MakeBody(Vector3f(0.0f, 0.0f, 0.0f));
    Rigidbody2D& other = MakeBody(Vector3f(2.0f, 0.0f, 0.0f));
    auto& spring = AddJoint<SpringJoint2D>(*body.GetGameObject(), "SpringJoint2D");
    Connect(spring, other);
    const int32_t before = JointCount();
    ASSERT_NE(spring.GetJoint(), nullptr);
    spring.SetEnabled(false);
    EXPECT_EQ(spring.GetJoint(), nullptr);
    EXPECT_EQ(JointCount(), before - 1);
    spring.SetEnabled(true);
    EXPECT_NE(spring.GetJoint(), nullptr);
    EXPECT_EQ(JointCount(), before);
    // The connected body's game object going inactive takes the joint with it.
    other.GetGameObject()->SetActive(false);
    EXPECT_EQ(spring.GetJoint(), nullptr);
    other.GetGameObject()->SetActive(true);
    EXPECT_EQ(spring.GetJoint(), nullptr);
    spring.Recreate(false);
    EXPECT_NE(spring.GetJoint(), nullptr);
    DestroyObjectChecked(&spring, true);
    EXPECT_EQ(JointCount(), before - 1);

    // A joint put on a game object without a rigid body holds nothing and says nothing.
    GameObject* bare = MakeObject(Vector3f(0.0f, 5.0f, 0.0f));
    auto* orphan = static_cast<HingeJoint2D*>(
        ClassRegistry::CreateObject(HingeJoint2D::kClassID, 0, kMemBaseObject, ObjectCreationMode::Default));
    orphan->Reset();
    bare->AddComponentEntry(orphan);
    ConsoleCapture capture;
    orphan->Recreate(false);
    EXPECT_EQ(orphan->GetJoint(), nullptr);
    EXPECT_EQ(capture.Text(), "");
}

TEST_F(Joint2DTest, AHingeKeepsItsReferenceAngleAcrossDisableAndEnableAndResetMeasuresItAnew)
{
    Rigidbody2D& body = BoxBody(Vector3f(0.0f, 0.0f, 0.0f));
    Rigidbody2D& other = BoxBody(Vector3f(2.0f, 0.0f, 0.0f));
    other.GetGameObject()->GetTransform()->SetRotation(TurnAbout(Vector3f(0.0f, 0.0f, 1.0f), 30.0f));
    auto& hinge = AddJoint<HingeJoint2D>(*body.GetGameObject(), "HingeJoint2D");
    Connect(hinge, other);
    const float thirty = 30.0f * 0.017453292f;
    EXPECT_NEAR(StateOf(hinge).referenceAngle, thirty, 1e-6);
    hinge.SetEnabled(false);
    other.GetGameObject()->GetTransform()->SetRotation(TurnAbout(Vector3f(0.0f, 0.0f, 1.0f), 75.0f));
    hinge.SetEnabled(true);
    EXPECT_NEAR(StateOf(hinge).referenceAngle, thirty, 1e-6);
    hinge.Reset();
    Connect(hinge, other);
    EXPECT_NEAR(StateOf(hinge).referenceAngle, 75.0f * 0.017453292f, 1e-6);
}

TEST_F(Joint2DTest, MotorsAndLimitsReachTheLibraryInRadians)
{
    Rigidbody2D& body = BoxBody(Vector3f(0.0f, 0.0f, 0.0f));
    Rigidbody2D& other = BoxBody(Vector3f(2.0f, 0.0f, 0.0f));
    auto& hinge = AddJoint<HingeJoint2D>(*body.GetGameObject(), "HingeJoint2D");
    hinge.SetUseLimits(true);
    hinge.GetLimits().m_LowerAngle = 90.0f;
    hinge.GetLimits().m_UpperAngle = -90.0f;
    Connect(hinge, other);
    EXPECT_TRUE(StateOf(hinge).enableLimit);
    EXPECT_NEAR(StateOf(hinge).lower, -kPi / 2.0f, 1e-6);
    EXPECT_NEAR(StateOf(hinge).upper, kPi / 2.0f, 1e-6);

    auto& slider = AddJoint<SliderJoint2D>(*other.GetGameObject(), "SliderJoint2D");
    slider.SetAngle(90.0f);
    slider.SetUseMotor(true);
    slider.GetMotor().m_MotorSpeed = 180.0f;
    Connect(slider, body);
    const Joint2DState state = StateOf(slider);
    EXPECT_NEAR(state.localAxisA.x, 0.0f, 1e-6);
    EXPECT_NEAR(state.localAxisA.y, 1.0f, 1e-6);
    EXPECT_NEAR(state.motorSpeed, kPi, 1e-5);
    EXPECT_EQ(state.maxMotorForce, 10000.0f);

    // The wheel needs a connected body; reset, it suspends along y at 2 Hz.
    auto& wheel = AddJoint<WheelJoint2D>(*MakeBody(Vector3f(5.0f, 0.0f, 0.0f)).GetGameObject(), "WheelJoint2D");
    ConsoleCapture capture;
    wheel.Recreate(false);
    EXPECT_EQ(wheel.GetJoint(), nullptr);
    EXPECT_EQ(capture.Text(), "");
    Connect(wheel, other);
    const Joint2DState axle = StateOf(wheel);
    EXPECT_NEAR(axle.localAxisA.x, 0.0f, 1e-6);
    EXPECT_NEAR(axle.localAxisA.y, 1.0f, 1e-6);
    EXPECT_GT(axle.stiffness, 0.0f);
    EXPECT_FALSE(axle.enableLimit);
}

TEST_F(Joint2DTest, LoadedValuesAreMendedAndResetsGiveTheDefaults)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float infinity = std::numeric_limits<float>::infinity();
    SliderJoint2D slider(kMemBaseObject, ObjectCreationMode::Default);
    slider.Reset();
    slider.GetLimits().m_UpperTranslation = -5.0f;
    slider.GetLimits().m_LowerTranslation = 2.0f;
    slider.SetAnchor(Vector2f(nan, 1.0f));
    slider.CheckConsistency();
    EXPECT_EQ(slider.GetLimits().m_UpperTranslation, 2.0f);
    EXPECT_EQ(slider.GetAnchor().x, 0.0f);
    EXPECT_EQ(slider.GetAnchor().y, 0.0f);

    SpringJoint2D spring(kMemBaseObject, ObjectCreationMode::Default);
    spring.Reset();
    EXPECT_EQ(spring.GetDistance(), 1.0f);
    EXPECT_EQ(spring.GetFrequency(), 1.0f);
    EXPECT_EQ(spring.GetDampingRatio(), 0.0f);
    spring.SetDampingRatio(1.7f);
    spring.SetFrequency(-2.0f);
    spring.SetDistance(0.0f);
    spring.SetConnectedAnchor(Vector2f(infinity, 0.0f));
    spring.CheckConsistency();
    EXPECT_EQ(spring.GetDampingRatio(), 1.0f);
    EXPECT_EQ(spring.GetFrequency(), 0.0f);
    EXPECT_EQ(spring.GetDistance(), 0.005f);
    EXPECT_EQ(spring.GetConnectedAnchor().x, 0.0f);

    DistanceJoint2D distance(kMemBaseObject, ObjectCreationMode::Default);
    distance.Reset();
    distance.SetDistance(5000000.0f);
    distance.CheckConsistency();
    EXPECT_EQ(distance.GetDistance(), 1000000.0f);

    HingeJoint2D hinge(kMemBaseObject, ObjectCreationMode::Default);
    hinge.Reset();
    EXPECT_EQ(hinge.GetLimits().m_UpperAngle, 359.0f);
    hinge.GetMotor().m_MaximumMotorForce = -3.0f;
    hinge.GetMotor().m_MotorSpeed = 2000000.0f;
    hinge.GetLimits().m_LowerAngle = nan;
    hinge.CheckConsistency();
    EXPECT_EQ(hinge.GetMotor().m_MaximumMotorForce, 0.0f);
    EXPECT_EQ(hinge.GetMotor().m_MotorSpeed, 1000000.0f);
    EXPECT_EQ(hinge.GetLimits().m_LowerAngle, -1000000.0f);

    WheelJoint2D wheel(kMemBaseObject, ObjectCreationMode::Default);
    wheel.Reset();
    EXPECT_EQ(wheel.GetSuspension().m_Angle, 90.0f);
    EXPECT_EQ(wheel.GetSuspension().m_Frequency, 2.0f);
    EXPECT_EQ(wheel.GetSuspension().m_DampingRatio, 0.7f);
}

TEST_F(Joint2DTest, TheJointsStoredFieldsGoBackAndForth)
{
    HingeJoint2D hinge(kMemBaseObject, ObjectCreationMode::Default);
    hinge.Reset();
    hinge.SetUseMotor(true);
    hinge.GetMotor().m_MotorSpeed = 45.0f;
    hinge.GetLimits().m_LowerAngle = -10.0f;
    hinge.SetAnchor(Vector2f(0.5f, -0.25f));
    hinge.SetCollideConnected(true);
    hinge.SetConnectedRigidBody(PPtr<Rigidbody2D>(0));
    // 12 of the behaviour, 4 collide-connected, 8 reference, 16 anchors, 4 + 8 + 4 + 8 of its own.
    const std::vector<uint8_t> bytes = WriteObjectBytes(hinge);
    EXPECT_EQ(bytes.size(), 12u + 4u + 8u + 16u + 24u) << bytes.size();
    HingeJoint2D read(kMemBaseObject, ObjectCreationMode::Default);
    ReadObjectBytes(read, bytes);
    EXPECT_EQ(read.GetMotor().m_MotorSpeed, 45.0f);
    EXPECT_EQ(read.GetLimits().m_LowerAngle, -10.0f);
    EXPECT_EQ(read.GetAnchor().y, -0.25f);
    EXPECT_TRUE(read.GetCollideConnected());

    WheelJoint2D wheel(kMemBaseObject, ObjectCreationMode::Default);
    wheel.Reset();
    wheel.GetSuspension().m_Angle = 30.0f;
    WheelJoint2D wheelRead(kMemBaseObject, ObjectCreationMode::Default);
    ReadObjectBytes(wheelRead, WriteObjectBytes(wheel));
    EXPECT_EQ(wheelRead.GetSuspension().m_Angle, 30.0f);
}

namespace
{
// The scene of joints: a pendulum on a hinge about a ground point, a weight on a rod to a ground
// point, a slider driven along x by its motor up to its limit, and a box resting on the ground.
struct JointScene
{
    static constexpr float kSliderSpeedDegrees = 90.0f;
    static constexpr float kSliderUpper = 0.5f;
    inline static const Vector2f kPivot{0.0f, 10.0f};
    inline static const Vector2f kRodAnchor{5.0f, 10.0f};
    inline static const Vector3f kSliderStart{10.0f, 3.0f, 0.0f};

    Rigidbody2D* pendulum = nullptr;
    Rigidbody2D* weight = nullptr;
    Rigidbody2D* slider = nullptr;
    Rigidbody2D* box = nullptr;
};

struct ScenePose
{
    Vector2f position;
    float angle = 0.0f;
};
} // namespace

class JointSceneTest : public Joint2DTest
{
protected:
    JointScene Build()
    {
        JointScene scene;
        scene.pendulum = &BoxBody(Vector3f(JointScene::kPivot.x + 1.0f, JointScene::kPivot.y, 0.0f));
        auto& hinge = AddJoint<HingeJoint2D>(*scene.pendulum->GetGameObject(), "HingeJoint2D");
        hinge.SetAnchor(Vector2f(-1.0f, 0.0f));
        hinge.SetConnectedAnchor(JointScene::kPivot);

        scene.weight = &BoxBody(Vector3f(JointScene::kRodAnchor.x + 1.2f, JointScene::kRodAnchor.y - 1.6f, 0.0f));
        auto& rod = AddJoint<DistanceJoint2D>(*scene.weight->GetGameObject(), "DistanceJoint2D");
        rod.SetDistance(2.0f);
        rod.SetConnectedAnchor(JointScene::kRodAnchor);

        scene.slider = &BoxBody(JointScene::kSliderStart);
        auto& slide = AddJoint<SliderJoint2D>(*scene.slider->GetGameObject(), "SliderJoint2D");
        slide.SetConnectedAnchor(Vector2f(JointScene::kSliderStart.x, JointScene::kSliderStart.y));
        slide.SetUseMotor(true);
        slide.GetMotor().m_MotorSpeed = JointScene::kSliderSpeedDegrees;
        slide.SetUseLimits(true);
        slide.GetLimits().m_LowerTranslation = -1.0f;
        slide.GetLimits().m_UpperTranslation = JointScene::kSliderUpper;

        AddBox(*MakeObject(Vector3f(20.0f, 0.0f, 0.0f)), Vector2f(4.0f, 1.0f));
        scene.box = &BoxBody(Vector3f(20.0f, 1.0f, 0.0f));
        for (Rigidbody2D* body : {scene.pendulum, scene.weight, scene.slider})
            static_cast<Joint2D*>(body->GetGameObject()->FindComponentDerivedFrom(Joint2D::kClassID))->Recreate(false);
        return scene;
    }
    static ScenePose PoseOf(const Rigidbody2D& body)
    {
        const Body2DPose pose = GetBodyPose2D(*body.GetBody());
        return ScenePose{pose.position, pose.angle};
    }
    void ClearScene()
    {
        for (GameObject* gameObject : roots)
            DestroyObjectChecked(gameObject, true);
        roots.clear();
    }
};

TEST_F(JointSceneTest, RunsTheSameEveryTimeAndKeepsItsRodsLimitsAndMotorTravel)
{
    constexpr int kSteps = 150;
    const float step = GetTimeManager().GetFixedDeltaTime();
    std::vector<std::vector<ScenePose>> runs;
    for (int run = 0; run < 2; ++run)
    {
        // Each run in a fresh world, as each start of the player has one.
        DestroyPhysics2DWorld();
        CreatePhysics2DWorld();
        manager = GetPhysics2DManager();
        const JointScene scene = Build();
        std::vector<ScenePose> trajectory;
        for (int i = 1; i <= kSteps; ++i)
        {
            manager->Step();
            for (const Rigidbody2D* body : {scene.pendulum, scene.weight, scene.slider, scene.box})
                trajectory.push_back(PoseOf(*body));
            SCOPED_TRACE(i);
            const ScenePose pendulum = PoseOf(*scene.pendulum);
            const Vector2f arm(pendulum.position.x - JointScene::kPivot.x, pendulum.position.y - JointScene::kPivot.y);
            EXPECT_NEAR(std::sqrt(arm.x * arm.x + arm.y * arm.y), 1.0f, 1e-4);
            const ScenePose weight = PoseOf(*scene.weight);
            const Vector2f rod(weight.position.x - JointScene::kRodAnchor.x, weight.position.y - JointScene::kRodAnchor.y);
            EXPECT_NEAR(std::sqrt(rod.x * rod.x + rod.y * rod.y), 2.0f, 1e-4);
            // The joint's translation (the connected ground point relative to the slider) grows at the
            // motor's speed until the upper limit, so the slider itself moves back along the axis,
            // never off it.
            const ScenePose slider = PoseOf(*scene.slider);
            const float speed = JointScene::kSliderSpeedDegrees * 0.017453292f;
            const float travel = std::min(speed * step * static_cast<float>(i), JointScene::kSliderUpper);
            EXPECT_NEAR(JointScene::kSliderStart.x - slider.position.x, travel, 1e-4);
            EXPECT_NEAR(slider.position.y, JointScene::kSliderStart.y, 1e-4);
            const ScenePose box = PoseOf(*scene.box);
            EXPECT_NEAR(box.position.x, 20.0f, 1e-4);
            EXPECT_NEAR(box.position.y, 1.0f, 0.02);
        }
        // The pendulum swung.
        EXPECT_LT(PoseOf(*scene.pendulum).position.y, JointScene::kPivot.y - 0.5f);
        runs.push_back(std::move(trajectory));
        ClearScene();
    }
    ASSERT_EQ(runs[0].size(), runs[1].size());
    for (size_t i = 0; i < runs[0].size(); ++i)
    {
        EXPECT_EQ(runs[0][i].position.x, runs[1][i].position.x) << i;
        EXPECT_EQ(runs[0][i].position.y, runs[1][i].position.y) << i;
        EXPECT_EQ(runs[0][i].angle, runs[1][i].angle) << i;
    }
}
