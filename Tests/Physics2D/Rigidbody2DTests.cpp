// Rigidbody2D: the mass rule over its fixtures, the kinematic switch, transform moves that reach
// the body, the file layout and the animator's root motion.
#include "Tests/Physics2D/Physics2DTestFixture.h"

#include "Runtime/Objects/AnimatorRootMotionRecord.h"
#include "Runtime/Objects/MessageDefinition.h"
#include "Tests/Player/TypeTreeDescription.h"

#include <cmath>
#include <string>
#include <vector>

namespace
{
Quaternionf TurnAboutZ(float radians)
{
    return Quaternionf(0.0f, 0.0f, std::sin(radians / 2.0f), std::cos(radians / 2.0f));
}
} // namespace

TEST_F(Physics2DTest, MassAndInertiaFollowTheRigidBodysMassAndTheShapes)
{
    struct Case
    {
        const char* name;
        void (*build)(Rigidbody2D&);
        float mass;
        float inertia;
        Vector2f center;
    };
    // A 2 by 1 box of mass 2 has inertia 2 (4 + 1) / 12 about its centre, whatever its area.
    const Case cases[] = {
        {"no fixture", [](Rigidbody2D&) {}, 1.0f, 1.0f, Vector2f(0.0f, 0.0f)},
        {"box of mass 2",
         [](Rigidbody2D& b) {
             b.SetMass(2.0f);
             CreateBoxFixture2D(*b.GetBody(), Vector2f(1.0f, 0.5f), Vector2f(0.0f, 0.0f), false, nullptr);
             b.UpdateMassData();
         },
         2.0f, 2.0f * 5.0f / 12.0f, Vector2f(0.0f, 0.0f)},
        {"ten times larger box of mass 2",
         [](Rigidbody2D& b) {
             b.SetMass(2.0f);
             CreateBoxFixture2D(*b.GetBody(), Vector2f(10.0f, 5.0f), Vector2f(0.0f, 0.0f), false, nullptr);
             b.UpdateMassData();
         },
         2.0f, 2.0f * 500.0f / 12.0f, Vector2f(0.0f, 0.0f)},
        {"offset box and a trigger that counts for nothing",
         [](Rigidbody2D& b) {
             b.SetMass(2.0f);
             CreateBoxFixture2D(*b.GetBody(), Vector2f(1.0f, 0.5f), Vector2f(1.0f, 0.0f), false, nullptr);
             CreateCircleFixture2D(*b.GetBody(), 3.0f, Vector2f(-5.0f, 0.0f), true, nullptr);
             b.UpdateMassData();
         },
         2.0f, 2.0f * 5.0f / 12.0f, Vector2f(1.0f, 0.0f)},
        {"fixed angle",
         [](Rigidbody2D& b) {
             CreateBoxFixture2D(*b.GetBody(), Vector2f(1.0f, 0.5f), Vector2f(0.0f, 0.0f), false, nullptr);
             b.SetFixedAngle(true);
         },
         1.0f, 0.0f, Vector2f(0.0f, 0.0f)},
        {"kinematic", [](Rigidbody2D& b) { b.SetIsKinematic(true); }, 0.0f, 0.0f, Vector2f(0.0f, 0.0f)},
        {"mass below the least is the least", [](Rigidbody2D& b) { b.SetMass(0.00001f); }, 0.0001f, 1.0f,
         Vector2f(0.0f, 0.0f)},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        Rigidbody2D& body = MakeBody(Vector3f(0.0f, 0.0f, 0.0f));
        c.build(body);
        EXPECT_FLOAT_EQ(GetBodyMass2D(*body.GetBody()), c.mass);
        EXPECT_NEAR(GetBodyInertiaAboutCenter2D(*body.GetBody()), c.inertia, 1e-4f * std::max(1.0f, c.inertia));
        EXPECT_NEAR(GetBodyLocalCenter2D(*body.GetBody()).x, c.center.x, 1e-6f);
    }
}

TEST_F(Physics2DTest, TurningKinematicStopsABodyUnlessAOneStepRotationIsPending)
{
    Rigidbody2D& plain = MakeBody(Vector3f(0.0f, 0.0f, 0.0f));
    plain.SetVelocity(Vector2f(3.0f, 1.0f));
    SetBodyAngularVelocity2D(*plain.GetBody(), 2.0f);
    plain.SetIsKinematic(true);
    EXPECT_EQ(GetBodyType2D(*plain.GetBody()), Body2DType::Kinematic);
    EXPECT_EQ(plain.GetVelocity().x, 0.0f);
    EXPECT_EQ(plain.GetAngularVelocity(), 0.0f);

    Rigidbody2D& turning = MakeBody(Vector3f(0.0f, 0.0f, 0.0f));
    turning.SetVelocity(Vector2f(3.0f, 1.0f));
    SetBodyAngularVelocity2D(*turning.GetBody(), 2.0f);
    turning.RotateToAngleInOneStep(0.5f);
    turning.SetIsKinematic(true);
    EXPECT_EQ(turning.GetVelocity().x, 3.0f);
    EXPECT_NEAR(GetBodyAngularVelocity2D(*turning.GetBody()), 0.5f / time->GetFixedDeltaTime(), 1e-3f);
    manager->Step();
    // After the step the saved angular velocity, zeroed by the switch, comes back.
    EXPECT_EQ(GetBodyAngularVelocity2D(*turning.GetBody()), 0.0f);
    EXPECT_NEAR(GetBodyPose2D(*turning.GetBody()).angle, 0.5f, 1e-5f);
    EXPECT_FLOAT_EQ(GetBodyAngularDamping2D(*turning.GetBody()), turning.GetAngularDrag());
}

TEST_F(Physics2DTest, MovingTheTransformMovesTheBodyButAnEchoKeepsTheInterpolation)
{
    Rigidbody2D& body = MakeBody(Vector3f(1.0f, 2.0f, 0.0f));
    body.SetGravityScale(0.0f);
    body.SetInterpolation(RigidbodyInterpolation2D::Interpolate);
    manager->Step();
    manager->Step();
    ASSERT_TRUE(body.m_PreviousPoseValid);
    Transform& transform = *body.GetTransformIfAttached();

    transform.SetPosition(Vector3f(1.00005f, 2.00005f, 0.0f));
    EXPECT_TRUE(body.m_PreviousPoseValid);
    EXPECT_EQ(GetBodyPose2D(*body.GetBody()).position.x, 1.0f);

    transform.SetPosition(Vector3f(1.001f, 2.0f, 0.0f));
    EXPECT_FALSE(body.m_PreviousPoseValid);
    EXPECT_FLOAT_EQ(GetBodyPose2D(*body.GetBody()).position.x, 1.001f);

    // A rotation turns the body about Z and wakes it.
    SetBodyAwake2D(*body.GetBody(), false);
    transform.SetRotation(TurnAboutZ(0.25f));
    EXPECT_NEAR(GetBodyPose2D(*body.GetBody()).angle, 0.25f, 1e-6f);
    EXPECT_TRUE(IsBodyAwake2D(*body.GetBody()));
}

TEST_F(Physics2DTest, TheFileLayoutAndTheConsistencyCheck)
{
    Rigidbody2D& body = MakeBody(Vector3f(0.0f, 0.0f, 0.0f));
    const std::vector<std::string> lines = DescribeTypeTreeChildren(body);
    ASSERT_EQ(lines.size(), 11u);
    EXPECT_EQ(lines[1], "m_GameObject PPtr<GameObject> 8 0x10041 v1");
    EXPECT_EQ(lines[2], "m_Mass float 4 0x0 v1");
    EXPECT_EQ(lines[5], "m_GravityScale float 4 0x0 v1");
    EXPECT_EQ(lines[6], "m_FixedAngle bool 1 0x0 v1");
    EXPECT_EQ(lines[8], "m_Interpolate UInt8 1 0x0 v1");
    EXPECT_EQ(lines[10], "m_CollisionDetection UInt8 1 0x0 v1 align");

    Rigidbody2D* loaded = static_cast<Rigidbody2D*>(
        ClassRegistry::CreateObject(Rigidbody2D::kClassID, 0, kMemBaseObject, ObjectCreationMode::Default));
    loaded->Reset();
    EXPECT_EQ(loaded->GetAngularDrag(), 0.05f);
    EXPECT_EQ(loaded->GetSleepingMode(), RigidbodySleepMode2D::StartAwake);
    DeleteObject(loaded);
}

TEST_F(Physics2DTest, RootMotionMovesKinematicBodiesAndDrivesDynamicOnes)
{
    Rigidbody2D& kinematic = MakeBody(Vector3f(1.0f, 1.0f, 0.0f));
    kinematic.SetIsKinematic(true);
    AnimatorRootMotionRecord toKinematic;
    toKinematic.deltaPosition = Vector3f(0.5f, -0.25f, 9.0f);
    toKinematic.rootRotation = TurnAboutZ(0.75f);
    MessagePayload payload;
    payload.kind = kMessageParameterRootMotion;
    payload.value.pointer = &toKinematic;
    kinematic.GetGameObject()->SendMessageToComponents(kOnAnimatorMoveBuiltin, payload);
    EXPECT_TRUE(toKinematic.handled);
    const Body2DPose moved = GetBodyPose2D(*kinematic.GetBody());
    EXPECT_FLOAT_EQ(moved.position.x, 1.5f);
    EXPECT_FLOAT_EQ(moved.position.y, 0.75f);
    EXPECT_NEAR(moved.angle, 0.75f, 1e-6f);

    // A record already handled moves nothing more.
    kinematic.OnAnimatorMoveBuiltin(toKinematic);
    EXPECT_FLOAT_EQ(GetBodyPose2D(*kinematic.GetBody()).position.x, 1.5f);

    struct Case
    {
        float gravityWeight;
        float gravityScale;
    };
    for (const Case& c : {Case{0.0f, 1.0f}, Case{0.5f, 1.0f}, Case{1.0f, 1.0f}, Case{0.5f, 0.0f}})
    {
        SCOPED_TRACE(c.gravityWeight);
        SCOPED_TRACE(c.gravityScale);
        Rigidbody2D& body = MakeBody(Vector3f(0.0f, 0.0f, 0.0f));
        body.SetGravityScale(c.gravityScale);
        body.SetMass(3.0f);
        body.SetVelocity(Vector2f(0.0f, -2.0f));
        AnimatorRootMotionRecord record;
        record.deltaPosition = Vector3f(0.1f, 0.2f, 0.0f);
        record.rootRotation = TurnAboutZ(0.3f);
        record.gravityWeight = c.gravityWeight;
        body.OnAnimatorMoveBuiltin(record);
        EXPECT_TRUE(record.handled);
        const float k = time->GetInvDeltaTime();
        const float w = c.gravityWeight;
        const Vector2f velocity = body.GetVelocity();
        EXPECT_NEAR(velocity.x, k * 0.1f, 1e-5f);
        EXPECT_NEAR(velocity.y, w * -2.0f + (1.0f - w) * k * 0.2f, 1e-5f);
        const float h = time->GetFixedDeltaTime();
        EXPECT_NEAR(GetBodyAngularVelocity2D(*body.GetBody()), 0.3f / h, 1e-3f);

        // The step's pull is gravity's share w: the force took the rest away.
        manager->Step();
        EXPECT_NEAR(body.GetVelocity().y, velocity.y + h * -9.81f * c.gravityScale * w, 1e-4f);
        EXPECT_NEAR(GetBodyPose2D(*body.GetBody()).angle, 0.3f, 1e-5f);
    }
}
