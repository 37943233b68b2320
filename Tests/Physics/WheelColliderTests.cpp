#include "Tests/Physics/PhysicsSceneFixture.h"
#include "Tests/Support/ConsoleCapture.h"

#include "Kits/PhysicsKit/NxActor.h"
#include "Kits/PhysicsKit/NxShape.h"
#include "Runtime/Player/TimeManager.h"

#include <gtest/gtest.h>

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
