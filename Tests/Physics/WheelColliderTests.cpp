#include "Tests/Physics/PhysicsSceneFixture.h"
#include "Tests/Support/ConsoleCapture.h"

#include "Kits/PhysicsKit/NxActor.h"
#include "Kits/PhysicsKit/NxShape.h"
#include "Runtime/Player/TimeManager.h"

#include <gtest/gtest.h>

#include <limits>
#include <vector>

namespace
{
class WheelColliderTest : public PhysicsSceneTest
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

    // A body with a wheel on a child below it.
    WheelCollider& MakeCar(const Vector3f& position, const Vector3f& wheelScale)
    {
        GameObject* car = CreateGameObjectWithComponents("Car", "Transform", "Rigidbody", nullptr);
        gameObjects.push_back(car);
        car->GetTransform()->SetPosition(position);
        GameObject* wheel = CreateGameObjectWithComponents("Wheel", "Transform", nullptr);
        wheel->GetTransform()->SetParent(car->GetTransform());
        wheel->GetTransform()->SetLocalPosition(Vector3f(0.0f, -0.5f, 0.0f));
        wheel->GetTransform()->SetLocalScale(wheelScale);
        return *static_cast<WheelCollider*>(AddComponentByName(*wheel, "WheelCollider", nullptr));
    }

    TimeManager* time = nullptr;
};
} // namespace

TEST_F(WheelColliderTest, FreshWheelsSitOnTheParentsBodyWithScaledSizes)
{
    WheelCollider& wheel = MakeCar(Vector3f(0.0f, 5.0f, 0.0f), Vector3f(7.0f, 3.0f, 5.0f));
    // Reset and SmartReset give the fresh curves; a wheel made without them keeps the kit's.
    for (const WheelFrictionCurve& curve : {wheel.GetForwardFriction(), wheel.GetSidewaysFriction()})
        EXPECT_EQ(curve, (WheelFrictionCurve{1.0f, 20000.0f, 2.0f, 10000.0f, 1.0f}));
    WheelCollider bare(kMemBaseObject, ObjectCreationMode::Default);
    EXPECT_EQ(bare.GetForwardFriction(), (WheelFrictionCurve{1.0f, 0.02f, 2.0f, 0.01f, 1000000.0f}));

    wheel.SetRadius(0.5f);
    wheel.SetSuspensionDistance(0.2f);
    wheel.SetMass(0.000001f);
    ASSERT_NE(wheel.GetShape(), nullptr);
    const NxShapeDesc& kit = wheel.GetShape()->getDesc();
    EXPECT_EQ(kit.type, NxShapeType::Wheel);
    EXPECT_FLOAT_EQ(kit.radius, 1.5f);
    EXPECT_FLOAT_EQ(kit.suspensionTravel, 0.6f);
    EXPECT_FLOAT_EQ(kit.inverseWheelMass, 100000.0f);
    EXPECT_EQ(kit.lateralTireForceFunction.extremumValue, 20000.0f);
    // On the parent's actor, posed relative to it.
    const Object* car = static_cast<Rigidbody*>(
        wheel.GetGameObject()->GetTransform()->GetParent()->GetGameObject()->FindComponentExact(Rigidbody::kClassID));
    EXPECT_EQ(wheel.GetAttachedRigidbody(), car);
    EXPECT_NEAR(wheel.GetShape()->getLocalPose().position.y, -0.5f, 1e-5f);
    const NxWheelShapeDesc made = wheel.MakeDesc();
    EXPECT_EQ(made.shapeFlags, 0x120008u);
    EXPECT_EQ(made.wheelFlags, 6u);
    EXPECT_EQ(made.materialIndex, 2u);
}

TEST_F(WheelColliderTest, RefusalsAreReported)
{
    GameObject* loose = CreateGameObjectWithComponents("Loose", "Transform", nullptr);
    gameObjects.push_back(loose);
    {
        ConsoleCapture console;
        auto& wheel = *static_cast<WheelCollider*>(AddComponentByName(*loose, "WheelCollider", nullptr));
        EXPECT_TRUE(console.Contains("WheelCollider requires an attached Rigidbody to function."));
        EXPECT_EQ(wheel.GetShape(), nullptr);
        wheel.SetMaterial(PPtr<PhysicMaterial>(&MakeMaterial("Rubber")));
        EXPECT_TRUE(console.Contains("Setting the Material property is not supported for Colliders of type WheelCollider."));
    }
    WheelCollider& wheel = MakeCar(Vector3f(0.0f, 5.0f, 0.0f), Vector3f(1.0f, 1.0f, 1.0f));
    wheel.SetSidewaysFriction(WheelFrictionCurve{2.0f, 1.0f, 1.0f, 1.0f, 1.0f});
    ConsoleCapture console;
    wheel.Recreate();
    EXPECT_TRUE(console.Contains("This collider has some illegal parameters."));
    EXPECT_EQ(wheel.GetShape(), nullptr);
}

TEST_F(WheelColliderTest, ACarRestsOnItsSuspensionAboveTheGround)
{
    Make<BoxCollider>("Ground", Vector3f(0.0f, -0.5f, 0.0f)).SetSize(Vector3f(20.0f, 1.0f, 20.0f));
    WheelCollider& wheel = MakeCar(Vector3f(0.0f, 1.6f, 0.0f), Vector3f(1.0f, 1.0f, 1.0f));
    wheel.SetRadius(0.5f);
    wheel.SetSuspensionDistance(0.5f);
    wheel.SetSuspensionSpring(JointSpring{200.0f, 20.0f, 0.0f});
    for (int i = 0; i < 200; ++i)
        manager->FixedStep();
    NxVec3 contact;
    float compression = 0.0f;
    ASSERT_TRUE(wheel.GetShape()->getContact(contact, compression));
    EXPECT_NEAR(contact.y, 0.0f, 1e-3f);
    // Held where the spring carries the car's weight: 9.81 / 200 into its travel.
    EXPECT_NEAR(compression, 9.81f / 200.0f, 0.01f);
}

namespace
{
// A 100 kg body on four 20 kg wheels of radius 0.3, a metre either side and 1.2 ahead and
// behind, its forward grip the curve given, sprung to carry it a little above the ground.
struct FourWheeledCar
{
    Rigidbody* body = nullptr;
    std::vector<WheelCollider*> wheels;
};

FourWheeledCar MakeFourWheeledCar(std::vector<GameObject*>& made, const WheelFrictionCurve& forward)
{
    FourWheeledCar car;
    GameObject* chassis = CreateGameObjectWithComponents("Car", "Transform", "Rigidbody", nullptr);
    made.push_back(chassis);
    // Where the springs carry the weight: 245 N a wheel, 0.061 into the travel.
    chassis->GetTransform()->SetPosition(Vector3f(0.0f, 0.3f + 0.6f - 0.061f, 0.0f));
    car.body = static_cast<Rigidbody*>(chassis->FindComponentExact(Rigidbody::kClassID));
    car.body->SetMass(100.0f);
    car.body->SetDrag(0.0f);
    for (const Vector3f offset : {Vector3f(-1.0f, -0.3f, 1.2f), Vector3f(1.0f, -0.3f, 1.2f),
                                  Vector3f(-1.0f, -0.3f, -1.2f), Vector3f(1.0f, -0.3f, -1.2f)})
    {
        GameObject* holder = CreateGameObjectWithComponents("Wheel", "Transform", nullptr);
        holder->GetTransform()->SetParent(chassis->GetTransform());
        holder->GetTransform()->SetLocalPosition(offset);
        auto* wheel = static_cast<WheelCollider*>(AddComponentByName(*holder, "WheelCollider", nullptr));
        wheel->SetRadius(0.3f);
        wheel->SetSuspensionDistance(0.3f);
        wheel->SetSuspensionSpring(JointSpring{4000.0f, 400.0f, 0.0f});
        wheel->SetForwardFriction(forward);
        wheel->SetMass(20.0f);
        car.wheels.push_back(wheel);
    }
    return car;
}
} // namespace

// Motor torque far beyond the grip spins the wheels, and once their slip is past the forward
// curve's asymptote the car's pull is the asymptote's value times its weight: its speed rises by
// asymptote x g. Brakes that lock the wheels slow it by the same curve, as fast while the slip
// stays past the asymptote, then stop it and hold it still.
TEST_F(WheelColliderTest, MotorAndBrakeTorqueWorkThroughTheForwardGrip)
{
    constexpr float kStep = 0.02f;
    constexpr float kGravity = 9.81f;
    // Steps of the same phase between two measurements, the spin-up or the locking behind them.
    constexpr int kWindow = 40;
    const auto speed = [](const FourWheeledCar& car) { return car.body->GetVelocity().z; };
    for (const float asymptote : {0.5f, 0.25f})
    {
        SCOPED_TRACE(asymptote);
        Make<BoxCollider>("Ground", Vector3f(0.0f, -0.5f, 0.0f)).SetSize(Vector3f(400.0f, 1.0f, 400.0f));
        const FourWheeledCar car =
            MakeFourWheeledCar(gameObjects, WheelFrictionCurve{1.0f, 2.0f * asymptote, 2.0f, asymptote, 1.0f});
        const auto steps = [this](int count) {
            for (int i = 0; i < count; ++i)
                manager->FixedStep();
        };
        steps(50);
        ASSERT_TRUE(car.wheels[0]->IsGrounded());
        EXPECT_NEAR(speed(car), 0.0f, 0.01f) << "at rest on its springs";

        for (WheelCollider* wheel : car.wheels)
            wheel->SetMotorTorque(150.0f);
        steps(20);
        const float spunUp = speed(car);
        steps(kWindow);
        const float driven = speed(car);
        const float gained = asymptote * kGravity * kWindow * kStep;
        EXPECT_NEAR(driven - spunUp, gained, 0.02f * gained);
        EXPECT_GT(car.wheels[0]->GetRpm(), driven / 0.3f * 60.0f / (2.0f * 3.1415927f)) << "the wheels spin";

        for (WheelCollider* wheel : car.wheels)
        {
            wheel->SetMotorTorque(0.0f);
            wheel->SetBrakeTorque(10000.0f);
        }
        steps(5);
        EXPECT_EQ(car.wheels[0]->GetRpm(), 0.0f) << "locked";
        const float locked = speed(car);
        steps(kWindow / 2);
        EXPECT_NEAR(locked - speed(car), gained / 2.0f, 0.02f * gained);
        steps(300);
        EXPECT_NEAR(speed(car), 0.0f, 0.01f) << "stopped and held";

        for (GameObject* gameObject : gameObjects)
            DestroyObjectChecked(gameObject, true);
        gameObjects.clear();
    }
}

// Torques and angles that are not numbers are refused whole; a negative brake is no brake.
TEST_F(WheelColliderTest, BadTorquesAreRefused)
{
    Make<BoxCollider>("Ground", Vector3f(0.0f, -0.5f, 0.0f)).SetSize(Vector3f(20.0f, 1.0f, 20.0f));
    WheelCollider& wheel = MakeCar(Vector3f(0.0f, 1.6f, 0.0f), Vector3f(1.0f, 1.0f, 1.0f));
    wheel.SetMotorTorque(50.0f);
    wheel.SetBrakeTorque(5.0f);
    wheel.SetSteerAngle(10.0f);
    ConsoleCapture console;
    wheel.SetMotorTorque(std::numeric_limits<float>::quiet_NaN());
    wheel.SetBrakeTorque(std::numeric_limits<float>::infinity());
    wheel.SetSteerAngle(-std::numeric_limits<float>::infinity());
    EXPECT_EQ(wheel.GetMotorTorque(), 50.0f);
    EXPECT_EQ(wheel.GetBrakeTorque(), 5.0f);
    EXPECT_EQ(wheel.GetSteerAngle(), 10.0f);
    EXPECT_TRUE(console.Contains("Attempt to set motorTorque to NaN value in WheelCollider ignored!"));
    EXPECT_TRUE(console.Contains("Attempt to set brakeTorque to infinite value in WheelCollider ignored!"));
    EXPECT_TRUE(console.Contains("Attempt to set steerAngle to infinite value in WheelCollider ignored!"));
    wheel.SetBrakeTorque(-3.0f);
    EXPECT_EQ(wheel.GetBrakeTorque(), 0.0f);
    EXPECT_TRUE(console.Contains("value must be greater than or equal to 0"));
    // What the kit was handed is what the component keeps.
    ASSERT_NE(wheel.GetShape(), nullptr);
    EXPECT_EQ(wheel.GetShape()->getDesc().motorTorque, 50.0f);
    EXPECT_EQ(wheel.GetShape()->getDesc().brakeTorque, 0.0f);
    EXPECT_NEAR(wheel.GetShape()->getDesc().steerAngle, 10.0f / 180.0f * 3.1415927f, 1e-6f);
}
