#include "Tests/Physics/PhysicsMessageListener.h"
#include "Tests/Physics/PhysicsSceneFixture.h"
#include "Tests/Support/ConsoleCapture.h"

#include "Kits/PhysicsKit/NxController.h"
#include "Runtime/Objects/AnimatorRootMotionRecord.h"
#include "Runtime/Objects/MessageDefinition.h"
#include "Runtime/Objects/MessageTables.h"
#include "Runtime/Player/TimeManager.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace
{
// What the listener's handler does with each delivered hit.
std::function<void()>& OnControllerHit()
{
    static std::function<void()> onHit;
    return onHit;
}

void HearControllerHit(Object*, int32_t, const MessagePayload&)
{
    if (OnControllerHit())
        OnControllerHit()();
}

class CharacterControllerTest : public PhysicsSceneTest
{
public:
    void SetUp() override
    {
        PhysicsSceneTest::SetUp();
        time = static_cast<TimeManager*>(
            ClassRegistry::CreateObject(TimeManager::kClassID, 0, kMemManager, ObjectCreationMode::Default));
        SetGlobalManager(kTimeManagerSlot, time);
        time->Awaken(AwakeMode::ManagerFromCode);
        OnControllerHit() = nullptr;
    }
    void TearDown() override
    {
        OnControllerHit() = nullptr;
        PhysicsSceneTest::TearDown();
        SetGlobalManager(kTimeManagerSlot, nullptr);
        DeleteObject(time);
    }

    CharacterController& MakeController(const char* name, const Vector3f& position, bool listening)
    {
        GameObject* gameObject = CreateGameObjectWithComponents(name, "Transform", nullptr);
        gameObjects.push_back(gameObject);
        gameObject->GetTransform()->SetPosition(position);
        if (listening)
            AddComponentByName(*gameObject, "NetworkView", nullptr);
        return *static_cast<CharacterController*>(AddComponentByName(*gameObject, "CharacterController", nullptr));
    }

    // A floor whose top is at y 0 and two walls at x 3 and x -3.
    void MakeRoom()
    {
        Make<BoxCollider>("Floor", Vector3f(0.0f, -0.5f, 0.0f)).SetSize(Vector3f(20.0f, 1.0f, 20.0f));
        Make<BoxCollider>("East", Vector3f(3.5f, 1.0f, 0.0f)).SetSize(Vector3f(1.0f, 4.0f, 20.0f));
        Make<BoxCollider>("West", Vector3f(-3.5f, 1.0f, 0.0f)).SetSize(Vector3f(1.0f, 4.0f, 20.0f));
    }

    TimeManager* time = nullptr;
};
} // namespace

void RegisterControllerHitListener()
{
    RegisterMessageHandler(PhysicsMessageListener::kClassID, kOnControllerColliderHit, &HearControllerHit,
                           kOnControllerColliderHit.parameterKind);
}

TEST_F(CharacterControllerTest, KitSizesAndSlopeFollowTheScale)
{
    struct Case
    {
        const char* name;
        Vector3f scale;
        float radius, height, slopeLimit;
        float kitRadius, kitHeight, kitSlope;
    };
    const Case cases[] = {
        {"wide", {3.0f, 1.0f, 1.0f}, 0.4f, 3.0f, 45.0f, 1.2f, 0.6f, 0.70710677f},
        {"clamped height", {2.0f, 1.0f, 3.0f}, 0.5f, 2.0f, 60.0f, 1.5f, 0.00001f, 0.5f},
        {"overhanging slope", {1.0f, 1.0f, 1.0f}, 0.5f, 2.0f, 120.0f, 0.5f, 1.0f, 0.0f},
        {"zero radius", {1.0f, -2.0f, 1.0f}, 0.0f, 2.0f, 0.0f, 0.00001f, 4.0f, 1.0f},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        CharacterController& controller = MakeController(c.name, Vector3f(0.0f, 5.0f, 0.0f), false);
        controller.GetGameObject()->GetTransform()->SetLocalScale(c.scale);
        controller.SetSlopeLimit(c.slopeLimit);
        controller.SetRadius(c.radius);
        controller.SetHeight(c.height);
        const NxCapsuleControllerDesc desc = controller.MakeDesc();
        EXPECT_FLOAT_EQ(desc.radius, c.kitRadius);
        EXPECT_FLOAT_EQ(desc.height, c.kitHeight);
        EXPECT_NEAR(desc.slopeLimit, c.kitSlope, 1e-6f);
        EXPECT_TRUE(desc.isValid());
        ASSERT_NE(controller.GetKitController(), nullptr);
        EXPECT_FLOAT_EQ(controller.GetKitController()->getRadius(), c.kitRadius);
        EXPECT_FLOAT_EQ(controller.GetKitController()->getHeight(), c.kitHeight);
    }
}

TEST_F(CharacterControllerTest, MovesSlideAlongWallsAndLandOnTheFloor)
{
    MakeRoom();
    CharacterController& controller = MakeController("Walker", Vector3f(0.0f, 1.5f, 0.0f), false);
    Transform& transform = *controller.GetGameObject()->GetTransform();
    struct Step
    {
        const char* name;
        Vector3f displacement;
        uint32_t flags;
    };
    const Step steps[] = {
        {"falls onto the floor", {0.0f, -3.0f, 0.0f}, NXCC_COLLISION_DOWN},
        {"walks on it", {1.0f, -0.1f, 0.0f}, NXCC_COLLISION_DOWN},
        {"into the wall, sliding along it", {3.0f, -0.1f, 1.0f}, NXCC_COLLISION_SIDES | NXCC_COLLISION_DOWN},
        {"up in the open", {0.0f, 0.5f, 0.0f}, 0},
    };
    controller.SetVerticalSpeed(-4.0f);
    for (const Step& step : steps)
    {
        SCOPED_TRACE(step.name);
        EXPECT_EQ(controller.Move(step.displacement), step.flags);
        EXPECT_EQ(controller.GetCollisionFlags(), step.flags);
    }
    // Landing zeroed the falling speed; the capsule stands a skin width above the floor, and
    // the wall stopped it a radius and skin width short while the slide carried it along z.
    EXPECT_EQ(controller.GetVerticalSpeed(), 0.0f);
    const Vector3f position = transform.GetPosition();
    EXPECT_NEAR(position.y, 1.0f + controller.GetSkinWidth() + 0.5f, 0.05f);
    EXPECT_NEAR(position.x, 3.0f - 0.5f - controller.GetSkinWidth(), 0.05f);
    EXPECT_GT(position.z, 0.5f);

    // Moving the Transform from outside teleports the controller and stops its fall.
    controller.SetVerticalSpeed(-2.0f);
    transform.SetPosition(Vector3f(-1.0f, 2.0f, 0.0f));
    EXPECT_DOUBLE_EQ(controller.GetKitController()->getPosition().x, -1.0);
    EXPECT_EQ(controller.GetVerticalSpeed(), 0.0f);
    // The controller's own write after a move does not.
    controller.SetVerticalSpeed(-2.0f);
    controller.Move(Vector3f(0.5f, 0.0f, 0.0f));
    EXPECT_EQ(controller.GetVerticalSpeed(), -2.0f);
}

TEST_F(CharacterControllerTest, HitsReachHandlersThatMayMoveOrDisableTheController)
{
    MakeRoom();
    // Without a handler nothing is recorded for anyone.
    CharacterController& quiet = MakeController("Quiet", Vector3f(0.0f, 1.1f, 0.0f), false);
    int heard = 0;
    OnControllerHit() = [&] { ++heard; };
    quiet.Move(Vector3f(5.0f, -0.5f, 0.0f));
    EXPECT_EQ(heard, 0);

    CharacterController& walker = MakeController("Walker", Vector3f(0.0f, 1.1f, 0.0f), true);
    // A handler that moves again gets that move's hits inside its own delivery.
    std::vector<std::string> order;
    int depth = 0;
    OnControllerHit() = [&] {
        order.push_back("hit at depth " + std::to_string(depth));
        if (depth == 0 && order.size() == 1)
        {
            ++depth;
            walker.Move(Vector3f(-8.0f, -0.2f, 0.0f));
            --depth;
        }
    };
    walker.Move(Vector3f(5.0f, -0.5f, 0.0f));
    // Floor and east wall for the outer move; the inner one touches the floor and the west wall.
    const std::vector<std::string> expected = {"hit at depth 0", "hit at depth 1", "hit at depth 1",
                                               "hit at depth 0"};
    EXPECT_EQ(order, expected);

    // A handler that disables the controller stops the delivery; the Transform stays put.
    Transform& transform = *walker.GetGameObject()->GetTransform();
    transform.SetPosition(Vector3f(0.0f, 1.1f, 0.0f));
    heard = 0;
    OnControllerHit() = [&] {
        ++heard;
        walker.SetEnabled(false);
    };
    EXPECT_NE(walker.Move(Vector3f(5.0f, -0.5f, 0.0f)), 0u);
    EXPECT_EQ(heard, 1);
    EXPECT_EQ(walker.GetKitController(), nullptr);
    EXPECT_TRUE(CompareApproximately(transform.GetPosition(), Vector3f(0.0f, 1.1f, 0.0f)));
    EXPECT_EQ(walker.Move(Vector3f(1.0f, 0.0f, 0.0f)), 0u);
}

TEST_F(CharacterControllerTest, RootMotionFallsByGravityAndTurnsTheTransform)
{
    MakeRoom();
    CharacterController& controller = MakeController("Rider", Vector3f(0.0f, 3.0f, 0.0f), false);
    time->SetFixedDeltaTime(0.02f);
    AnimatorRootMotionRecord record;
    record.deltaPosition = Vector3f(0.1f, 0.5f, 0.0f);
    record.gravityWeight = 1.0f;
    record.rootRotation = AxisAngleToQuaternion(Vector3f(0.0f, 1.0f, 0.0f), 0.5f);
    const float dt = time->GetDeltaTime();
    controller.GetGameObject()->SendMessageToComponents(kOnAnimatorMoveBuiltin,
                                                        MessagePayload::ObjectPointer(nullptr, 0));
    MessagePayload payload;
    payload.kind = kOnAnimatorMoveBuiltin.parameterKind;
    payload.value.pointer = &record;
    controller.GetGameObject()->SendMessageToComponents(kOnAnimatorMoveBuiltin, payload);
    EXPECT_TRUE(record.handled);
    EXPECT_FLOAT_EQ(controller.GetVerticalSpeed(), dt * -9.81f);
    const Transform& transform = *controller.GetGameObject()->GetTransform();
    EXPECT_NEAR(transform.GetPosition().x, 0.1f, 1e-4f);
    EXPECT_NEAR(transform.GetPosition().y, 3.0f + dt * dt * -9.81f, 1e-4f);
    EXPECT_TRUE(CompareApproximately(transform.GetRotation(), record.rootRotation));
}

TEST_F(CharacterControllerTest, RefusesToBeATriggerAndBoundsTheCapsule)
{
    CharacterController& controller = MakeController("Solid", Vector3f(1.0f, 2.0f, 3.0f), false);
    ConsoleCapture console;
    controller.SetIsTrigger(true);
    EXPECT_TRUE(console.Contains("A Character Controller cannot be a trigger."));
    EXPECT_FALSE(controller.GetIsTrigger());
    const AABB bounds = controller.GetBounds();
    EXPECT_TRUE(CompareApproximately(bounds.m_Center, Vector3f(1.0f, 2.0f, 3.0f)));
    EXPECT_TRUE(CompareApproximately(bounds.m_Extent, Vector3f(0.5f, 1.0f, 0.5f)));
}
