// The 2D world as the settings class's start-up makes it, the fixed step's write-back (depth
// order, tilts, sleeping bodies, non-finite poses) and the interpolation between steps.
#include "Tests/Physics2D/Physics2DTestFixture.h"

#include "Runtime/Objects/MessageDefinition.h"
#include "Runtime/Objects/MessageTables.h"
#include "Runtime/Player/ModuleInterfaces.h"

#include <cmath>
#include <limits>

namespace
{
// The fall of a unit-mass body under gravity y with linear drag, step by step as the simulation
// integrates it: velocity first, damped, then the position.
float FallenY(float y, float gravity, float drag, float step, int steps)
{
    float velocity = 0.0f;
    for (int i = 0; i < steps; ++i)
    {
        velocity = velocity + step * (1.0f * (1.0f * 1.0f * gravity));
        velocity = velocity * (1.0f / (1.0f + step * drag));
        y = y + step * velocity;
    }
    return y;
}

Quaternionf TiltAboutX(float degrees)
{
    const float half = degrees * 0.017453292f * 0.5f;
    return Quaternionf(std::sin(half), 0.0f, 0.0f, std::cos(half));
}
} // namespace

TEST_F(Physics2DTest, TheClassStartUpMadeTheWorldGroundBodyHooksAndModule)
{
    EXPECT_EQ(GetIPhysics2D(), manager);
    ASSERT_NE(GetPhysics2DGroundBody(), nullptr);
    EXPECT_EQ(GetBodyType2D(*GetPhysics2DGroundBody()), Body2DType::Static);
    EXPECT_EQ(GetBodyPose2D(*GetPhysics2DGroundBody()).position.x, 0.0f);
    EXPECT_EQ(GetBodyUserData2D(*GetPhysics2DGroundBody()), nullptr);
    const PlayerLoopHooks& hooks = GetPlayerLoopHooks();
    EXPECT_NE(hooks.physics2DFixedStep, nullptr);
    EXPECT_NE(hooks.physics2DInterpolation, nullptr);
    // Every registered collider class, the abstract base left out.
    const DynamicArray<int32_t>& colliders = manager->GetColliderClassIDs();
    for (int32_t classID : {58, 60, 61, 68})
        EXPECT_NE(std::find(colliders.begin(), colliders.end(), classID), colliders.end()) << classID;
    EXPECT_EQ(std::find(colliders.begin(), colliders.end(), 53), colliders.end());
}

TEST_F(Physics2DTest, FixedStepsWriteFallingBodiesBackParentsBeforeChildren)
{
    // A parent body, a plain transform under it and a body under that; the child's body is made
    // first, so only depth puts the parent ahead of it.
    GameObject* parentObject = MakeObject(Vector3f(0.0f, 10.0f, 1.0f));
    GameObject* middle = MakeObject(Vector3f(0.0f, 12.0f, 1.0f), parentObject->GetTransform());
    Rigidbody2D& child = MakeBody(Vector3f(2.0f, 14.0f, 3.0f), middle->GetTransform());
    Rigidbody2D& parent = AddBody(*parentObject);
    ASSERT_EQ(child.GetTransformIfAttached()->GetDepth(), 2);
    Rigidbody2D& tilted = MakeBody(Vector3f(-3.0f, 20.0f, 0.0f), nullptr, TiltAboutX(30.0f));
    tilted.SetLinearDrag(0.5f);
    Rigidbody2D& sleeping = MakeBody(Vector3f(6.0f, 7.0f, 0.0f));
    SetBodyAwake2D(*sleeping.GetBody(), false);

    const float step = time->GetFixedDeltaTime();
    constexpr int kSteps = 25;
    for (int i = 0; i < kSteps; ++i)
        manager->Step();

    const Vector3f parentAt = parent.GetTransformIfAttached()->GetPosition();
    EXPECT_NEAR(parentAt.y, FallenY(10.0f, -9.81f, 0.0f, step, kSteps), 1e-5);
    EXPECT_EQ(parentAt.z, 1.0f);
    // Written after its parent moved it, the child stands where its own body fell.
    const Vector3f childAt = child.GetTransformIfAttached()->GetPosition();
    EXPECT_NEAR(childAt.x, 2.0f, 1e-5);
    EXPECT_NEAR(childAt.y, FallenY(14.0f, -9.81f, 0.0f, step, kSteps), 1e-5);
    EXPECT_NEAR(childAt.z, 3.0f, 1e-5);
    EXPECT_NEAR(tilted.GetTransformIfAttached()->GetPosition().y, FallenY(20.0f, -9.81f, 0.5f, step, kSteps), 1e-5);
    const Quaternionf tilt = tilted.GetTransformIfAttached()->GetRotation();
    EXPECT_TRUE(CompareApproximately(tilt, TiltAboutX(30.0f), 1e-6f));
    EXPECT_EQ(sleeping.GetTransformIfAttached()->GetPosition().y, 7.0f);
    EXPECT_EQ(GetBodyPose2D(*sleeping.GetBody()).position.y, 7.0f);
    EXPECT_TRUE(manager->GetColliderTransformMessagesEnabled());
}

TEST_F(Physics2DTest, AStepTurnsOnlyAboutZAndKeepsATilt)
{
    Rigidbody2D& body = MakeBody(Vector3f(0.0f, 0.0f, 0.0f), nullptr, TiltAboutX(30.0f));
    body.SetGravityScale(0.0f);
    SetBodyAngularVelocity2D(*body.GetBody(), 1.0f);
    body.SetAngularDrag(0.0f);
    manager->Step();
    const float angle = GetBodyPose2D(*body.GetBody()).angle;
    ASSERT_GT(angle, 0.0f);
    const Quaternionf expected = Quaternionf(0.0f, 0.0f, std::sin(angle / 2.0f), std::cos(angle / 2.0f)) * TiltAboutX(30.0f);
    EXPECT_TRUE(CompareApproximately(body.GetTransformIfAttached()->GetRotation(), expected, 1e-5f));
}

TEST_F(Physics2DTest, ANonFinitePoseGoesBackToTheOriginStill)
{
    for (const float bad : {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity()})
    {
        Rigidbody2D& body = MakeBody(Vector3f(4.0f, 5.0f, 2.0f));
        SetBodyPose2D(*body.GetBody(), Vector2f(bad, 1.0f), 0.0f);
        manager->Step();
        const Vector3f at = body.GetTransformIfAttached()->GetPosition();
        EXPECT_EQ(at.x, 0.0f);
        EXPECT_EQ(at.y, 0.0f);
        EXPECT_EQ(at.z, 2.0f);
        EXPECT_EQ(body.GetVelocity().y, 0.0f);
        EXPECT_EQ(body.GetAngularVelocity(), 0.0f);
    }
}

TEST_F(Physics2DTest, InterpolationJoinsInTheFirstStepAndBlendsFromTheSecond)
{
    Frame(0.0);
    Frame(0.0);
    Rigidbody2D& blended = MakeBody(Vector3f(0.0f, 10.0f, 0.0f));
    blended.SetInterpolation(RigidbodyInterpolation2D::Interpolate);
    Rigidbody2D& ahead = MakeBody(Vector3f(5.0f, 10.0f, 0.0f));
    ahead.SetInterpolation(RigidbodyInterpolation2D::Extrapolate);
    ahead.SetVelocity(Vector2f(1.0f, 0.0f));
    SetBodyAngularVelocity2D(*ahead.GetBody(), 2.0f);
    EXPECT_FALSE(manager->HasInterpolatedBodies());

    // The first step puts them in the list without a pose to start from: left where it wrote them.
    manager->Step();
    EXPECT_TRUE(manager->HasInterpolatedBodies());
    EXPECT_FALSE(blended.m_PreviousPoseValid);
    const float written = blended.GetTransformIfAttached()->GetPosition().y;
    Frame(0.001);
    EXPECT_EQ(blended.GetTransformIfAttached()->GetPosition().y, written);

    int framesWithoutStep = 0;
    for (const double seconds : {0.03, 0.005, 0.025, 0.013, 0.004})
    {
        SCOPED_TRACE(seconds);
        const double fixedBefore = time->GetFixedCurTime();
        Frame(seconds);
        framesWithoutStep += time->GetFixedCurTime() == fixedBefore ? 1 : 0;
        ASSERT_TRUE(blended.m_PreviousPoseValid);
        const float elapsed = static_cast<float>(time->GetCurTime()) - static_cast<float>(time->GetFixedCurTime());
        const float t = std::clamp(elapsed / time->GetFixedDeltaTime(), 0.0f, 1.0f);
        const Pose2D& current = blended.m_CurrentPose;
        const Pose2D& previous = blended.m_PreviousPose;
        EXPECT_EQ(current.position.y, GetBodyPose2D(*blended.GetBody()).position.y);
        EXPECT_GT(previous.position.y, current.position.y);
        EXPECT_NEAR(blended.GetTransformIfAttached()->GetPosition().y,
                    t * current.position.y + (1.0f - t) * previous.position.y, 1e-5);

        const Body2DPose body = GetBodyPose2D(*ahead.GetBody());
        const Vector3f shown = ahead.GetTransformIfAttached()->GetPosition();
        EXPECT_NEAR(shown.x, body.position.x + elapsed * ahead.GetVelocity().x, 1e-5);
        EXPECT_NEAR(shown.y, body.position.y + elapsed * ahead.GetVelocity().y, 1e-5);
        const float shownAngle = 2.0f * std::atan2(ahead.GetTransformIfAttached()->GetRotation().z,
                                                   ahead.GetTransformIfAttached()->GetRotation().w);
        EXPECT_NEAR(shownAngle, body.angle + GetBodyAngularVelocity2D(*ahead.GetBody()) * elapsed, 1e-4);
        // The body itself is not moved by what is shown.
        EXPECT_EQ(ahead.m_CurrentPose.position.x, body.position.x);
    }
    EXPECT_GT(framesWithoutStep, 0);
}

TEST_F(Physics2DTest, AnEmptyInterpolationListTouchesNoMessageBit)
{
    MessageHandlerTable& table = *GetMessageHandlerTable();
    const int32_t message = kOnTransformChanged.messageID;
    ASSERT_TRUE(table.HasMessageSupport(Rigidbody2D::kClassID, message));
    MakeBody(Vector3f(0.0f, 0.0f, 0.0f));
    manager->Step();
    ASSERT_FALSE(manager->HasInterpolatedBodies());
    table.SetMessageSupport(Rigidbody2D::kClassID, message, false);
    manager->Interpolate();
    EXPECT_FALSE(table.HasMessageSupport(Rigidbody2D::kClassID, message));
    table.SetMessageSupport(Rigidbody2D::kClassID, message, true);
}
