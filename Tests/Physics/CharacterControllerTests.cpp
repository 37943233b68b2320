#include "Tests/Physics/PhysicsMessageListener.h"
#include "Tests/Physics/PhysicsSceneFixture.h"
#include "Tests/Support/ConsoleCapture.h"

#include "Kits/PhysicsKit/NxController.h"
#include "Runtime/Objects/AnimatorRootMotionRecord.h"
#include "Runtime/Objects/MessageDefinition.h"
#include "Runtime/Objects/MessageTables.h"
#include "Runtime/Player/TimeManager.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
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
            AddComponentByName(*gameObject, PhysicsMessageListener::kClassName, nullptr);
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
        // Limits outside 0 to 180 degrees are taken at the nearer end.
        {"negative slope", {1.0f, 1.0f, 1.0f}, 0.5f, 2.0f, -30.0f, 0.5f, 1.0f, 1.0f},
        {"slope past a half turn", {1.0f, 1.0f, 1.0f}, 0.5f, 2.0f, 200.0f, 0.5f, 1.0f, 0.0f},
        {"no slope at all", {1.0f, 1.0f, 1.0f}, 0.5f, 2.0f, std::numeric_limits<float>::quiet_NaN(), 0.5f, 1.0f, 1.0f},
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

// Walking into ramps with the default 45-degree limit: the 30- and 45-degree ramps are climbed,
// the 60-degree one stops the capsule at its foot as a wall does, step offset or not.
TEST_F(CharacterControllerTest, SlopesSteeperThanTheLimitAreNotClimbed)
{
    struct Case
    {
        float degrees;
        bool climbed;
    };
    const Case cases[] = {{30.0f, true}, {45.0f, true}, {60.0f, false}};
    constexpr float kFoot = 2.0f;
    constexpr float kLength = 8.0f;
    constexpr float kThickness = 1.0f;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.degrees);
        Make<BoxCollider>("Floor", Vector3f(0.0f, -0.5f, 0.0f)).SetSize(Vector3f(40.0f, 1.0f, 40.0f));
        // A slab turned about z whose top face starts on the floor at x = 2 and rises along +x.
        const float angle = c.degrees / 180.0f * 3.14159265f;
        const Vector3f up(-std::sin(angle), std::cos(angle), 0.0f);
        const Vector3f along(std::cos(angle), std::sin(angle), 0.0f);
        const Vector3f center = Vector3f(kFoot, 0.0f, 0.0f) + along * (kLength * 0.5f) - up * (kThickness * 0.5f);
        BoxCollider& ramp = Make<BoxCollider>("Ramp", center);
        ramp.SetSize(Vector3f(kLength, kThickness, 4.0f));
        ramp.GetGameObject()->GetTransform()->SetRotation(AxisAngleToQuaternion(Vector3f(0.0f, 0.0f, 1.0f), angle));

        CharacterController& controller = MakeController("Climber", Vector3f(0.0f, 1.1f, 0.0f), false);
        ASSERT_EQ(controller.GetSlopeLimit(), 45.0f);
        uint32_t flags = 0;
        for (int frame = 0; frame < 80; ++frame)
            flags = controller.Move(Vector3f(0.1f, -0.2f, 0.0f));
        const Vector3f position = controller.GetGameObject()->GetTransform()->GetPosition();
        // The capsule's lowest point: 2 high, so its centre stands 1 above it.
        const float bottom = position.y - 1.0f - controller.GetSkinWidth();
        if (c.climbed)
        {
            // Well up the slope, standing on it.
            EXPECT_GT(position.x, kFoot + 2.0f);
            EXPECT_NEAR(bottom, (position.x - kFoot) * std::tan(angle), 0.6f);
            EXPECT_GT(bottom, 1.0f);
            EXPECT_NE(flags & NXCC_COLLISION_DOWN, 0u);
        }
        else
        {
            // Still on the floor at the ramp's foot, pushing against it.
            EXPECT_NEAR(bottom, 0.0f, 0.02f);
            EXPECT_LT(position.x, kFoot);
            EXPECT_EQ(flags, uint32_t{NXCC_COLLISION_SIDES | NXCC_COLLISION_DOWN});
        }
        for (GameObject* gameObject : gameObjects)
            DestroyObjectChecked(gameObject, true);
        gameObjects.clear();
    }

    // A step below the step offset is still climbed when walked up to slowly: its edge is the
    // edge of the flat top, not a steep slope.
    Make<BoxCollider>("Floor", Vector3f(0.0f, -0.5f, 0.0f)).SetSize(Vector3f(40.0f, 1.0f, 40.0f));
    Make<BoxCollider>("Step", Vector3f(kFoot + 2.0f, 0.1f, 0.0f)).SetSize(Vector3f(4.0f, 0.2f, 4.0f));
    CharacterController& walker = MakeController("Walker", Vector3f(0.0f, 1.1f, 0.0f), false);
    for (int frame = 0; frame < 100; ++frame)
        walker.Move(Vector3f(0.03f, -0.2f, 0.0f));
    const Vector3f position = walker.GetGameObject()->GetTransform()->GetPosition();
    EXPECT_NEAR(position.x, 3.0f, 1e-3f);
    EXPECT_NEAR(position.y - 1.0f - walker.GetSkinWidth(), 0.2f, 0.02f);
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
