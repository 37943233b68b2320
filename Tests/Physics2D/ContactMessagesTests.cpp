// The contact messages after each step, seen by every game object of small scenes.
#include "Tests/Physics2D/Collider2DFixture.h"
#include "Tests/Physics2D/ContactMessageRecorder.h"

#include "Modules/Physics2D/CollisionListener2D.h"

#include <string>

namespace
{
class ContactMessagesTest : public Collider2DTest
{
protected:
    void SetUp() override
    {
        Collider2DTest::SetUp();
        RecordedContactMessages().clear();
        ContactMessageCallback() = nullptr;
    }
    void TearDown() override
    {
        ContactMessageCallback() = nullptr;
        Collider2DTest::TearDown();
        RecordedContactMessages().clear();
    }

    GameObject* Named(const char* name, const Vector3f& position, Transform* parent = nullptr)
    {
        GameObject* gameObject = MakeObject(position, parent);
        gameObject->SetName(name);
        return gameObject;
    }
    // A static 10 x 1 box with its top at y 0.5.
    BoxCollider2D& Ground() { return AddBox(*Named("Ground", Vector3f(0.0f, 0.0f, 0.0f)), Vector2f(10.0f, 1.0f)); }
    // A unit box on a dynamic body.
    BoxCollider2D& FallingBox(const char* name, const Vector3f& position)
    {
        GameObject* gameObject = Named(name, position);
        AddBody(*gameObject);
        return AddBox(*gameObject);
    }

    // The messages of one step.
    std::vector<RecordedContactMessage> Step()
    {
        RecordedContactMessages().clear();
        manager->Step();
        return RecordedContactMessages();
    }
    static int Count(const std::vector<RecordedContactMessage>& messages, const std::string& receiver,
                     const std::string& message)
    {
        int count = 0;
        for (const RecordedContactMessage& recorded : messages)
            count += recorded.receiver->GetName() == receiver && recorded.message == message;
        return count;
    }
    // Steps until a step sends the message (at most `limit` steps); that step's messages.
    std::vector<RecordedContactMessage> StepUntil(const std::string& message, int limit = 200)
    {
        for (int i = 0; i < limit; ++i)
        {
            std::vector<RecordedContactMessage> messages = Step();
            for (const RecordedContactMessage& recorded : messages)
            {
                if (recorded.message == message)
                    return messages;
            }
        }
        ADD_FAILURE() << "no " << message << " in " << limit << " steps";
        return {};
    }
};
} // namespace

TEST_F(ContactMessagesTest, ABoxOnTheGroundEntersStaysAndExitsOnBothGameObjects)
{
    Ground();
    BoxCollider2D& box = FallingBox("Box", Vector3f(0.0f, 1.5f, 0.0f));
    std::vector<RecordedContactMessage> messages = StepUntil("OnCollisionEnter2D");
    EXPECT_EQ(messages.size(), 2u);
    EXPECT_EQ(Count(messages, "Box", "OnCollisionEnter2D"), 1);
    EXPECT_EQ(Count(messages, "Ground", "OnCollisionEnter2D"), 1);
    for (int i = 0; i < 5; ++i)
    {
        messages = Step();
        ASSERT_EQ(messages.size(), 2u) << "step " << i;
        EXPECT_EQ(Count(messages, "Box", "OnCollisionStay2D"), 1);
        EXPECT_EQ(Count(messages, "Ground", "OnCollisionStay2D"), 1);
    }
    Rigidbody2D* body = box.GetAttachedRigidbody();
    ASSERT_NE(body, nullptr);
    body->SetVelocity(Vector2f(0.0f, 30.0f));
    messages = StepUntil("OnCollisionExit2D");
    EXPECT_EQ(messages.size(), 2u);
    EXPECT_EQ(Count(messages, "Box", "OnCollisionExit2D"), 1);
    EXPECT_EQ(Count(messages, "Ground", "OnCollisionExit2D"), 1);
    EXPECT_TRUE(Step().empty());
    EXPECT_TRUE(manager->GetCollisionListener().GetRecords().empty());
}

TEST_F(ContactMessagesTest, AChildColliderMessagesTheBodyAndTheChildAndAnOwnColliderOnce)
{
    Ground();
    GameObject* parent = Named("Parent", Vector3f(0.0f, 1.5f, 0.0f));
    AddBody(*parent);
    AddBox(*Named("Child", Vector3f(0.0f, 1.5f, 0.0f), parent->GetTransform()));
    FallingBox("Own", Vector3f(3.0f, 1.5f, 0.0f));
    std::vector<RecordedContactMessage> messages = StepUntil("OnCollisionEnter2D");
    // Both boxes land in the same step.
    EXPECT_EQ(Count(messages, "Parent", "OnCollisionEnter2D"), 1);
    EXPECT_EQ(Count(messages, "Child", "OnCollisionEnter2D"), 1);
    EXPECT_EQ(Count(messages, "Own", "OnCollisionEnter2D"), 1);
    EXPECT_EQ(Count(messages, "Ground", "OnCollisionEnter2D"), 2);
    EXPECT_EQ(messages.size(), 5u);
}

TEST_F(ContactMessagesTest, APolygonOfTwoPiecesOnOneBoxEntersAndExitsOnce)
{
    GameObject* gameObject = Named("Feet", Vector3f(0.0f, 1.5f, 0.0f));
    AddBody(*gameObject);
    // Two separate squares side by side: two fixtures of one collider.
    PolygonCollider2D& feet = AddPolygon(*gameObject, {{{-1.5f, -0.5f}, {-0.5f, -0.5f}, {-0.5f, 0.5f}, {-1.5f, 0.5f}},
                                                       {{0.5f, -0.5f}, {1.5f, -0.5f}, {1.5f, 0.5f}, {0.5f, 0.5f}}});
    ASSERT_EQ(feet.GetFixtures().size(), 2u);
    Ground();
    std::vector<RecordedContactMessage> messages = StepUntil("OnCollisionEnter2D");
    EXPECT_EQ(Count(messages, "Feet", "OnCollisionEnter2D"), 1);
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(Count(Step(), "Feet", "OnCollisionEnter2D"), 0);
    const auto& records = manager->GetCollisionListener().GetRecords();
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records.begin()->second.touchingCount, 2);
    feet.GetAttachedRigidbody()->SetVelocity(Vector2f(0.0f, 30.0f));
    messages = StepUntil("OnCollisionExit2D");
    EXPECT_EQ(Count(messages, "Feet", "OnCollisionExit2D"), 1);
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(Step().empty());
}

TEST_F(ContactMessagesTest, TwoSleepingBodiesExchangeNoStay)
{
    Ground();
    FallingBox("Lower", Vector3f(0.0f, 1.0f, 0.0f));
    FallingBox("Upper", Vector3f(0.0f, 2.0f, 0.0f));
    int quietSteps = 0;
    for (int i = 0; i < 400 && quietSteps == 0; ++i)
    {
        const std::vector<RecordedContactMessage> messages = Step();
        if (Count(messages, "Lower", "OnCollisionStay2D") > 0 && Count(messages, "Upper", "OnCollisionStay2D") == 0)
            quietSteps = i;
    }
    // Once both sleep, the pair of bodies goes quiet while the ground still hears the lower box.
    ASSERT_GT(quietSteps, 0);
    const std::vector<RecordedContactMessage> messages = Step();
    EXPECT_EQ(Count(messages, "Upper", "OnCollisionStay2D"), 0);
    EXPECT_EQ(Count(messages, "Ground", "OnCollisionStay2D"), 1);
}

TEST_F(ContactMessagesTest, AKinematicTriggerOverAStaticColliderEntersAndASolidOneNeverTouches)
{
    Ground();
    for (const bool trigger : {true, false})
    {
        SCOPED_TRACE(trigger);
        RecordedContactMessages().clear();
        GameObject* gameObject = Named(trigger ? "Sensor" : "Solid", Vector3f(trigger ? 2.0f : -2.0f, 0.5f, 0.0f));
        Rigidbody2D& body = AddBody(*gameObject);
        body.SetIsKinematic(true);
        auto& box = AddCollider<BoxCollider2D>(*gameObject, "BoxCollider2D");
        box.SetIsTrigger(trigger);
        box.Recreate(true, nullptr);
        std::vector<RecordedContactMessage> messages = Step();
        if (!trigger)
        {
            for (int i = 0; i < 3; ++i)
                EXPECT_TRUE(Step().empty());
            EXPECT_TRUE(messages.empty());
            continue;
        }
        EXPECT_EQ(Count(messages, "Sensor", "OnTriggerEnter2D"), 1);
        EXPECT_EQ(Count(messages, "Ground", "OnTriggerEnter2D"), 1);
        for (const RecordedContactMessage& recorded : messages)
        {
            // Each side hears of the other collider.
            EXPECT_EQ(recorded.other->GetGameObject()->GetName(), recorded.receiver->GetName() == "Sensor" ? "Ground" : "Sensor");
        }
        EXPECT_EQ(Count(Step(), "Sensor", "OnTriggerStay2D"), 1);
        // Moving the kinematic body away ends the pair.
        gameObject->GetTransform()->SetPosition(Vector3f(2.0f, 5.0f, 0.0f));
        messages = Step();
        EXPECT_EQ(Count(messages, "Sensor", "OnTriggerExit2D"), 1);
        EXPECT_EQ(Count(messages, "Ground", "OnTriggerExit2D"), 1);
    }
}

TEST_F(ContactMessagesTest, DisablingATouchingColliderSendsNoExitAndReEnablingANewEnter)
{
    Ground();
    BoxCollider2D& box = FallingBox("Box", Vector3f(0.0f, 1.5f, 0.0f));
    Rigidbody2D* body = box.GetAttachedRigidbody();
    ASSERT_NE(body, nullptr);
    StepUntil("OnCollisionEnter2D");
    Step();
    box.SetEnabled(false);
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(Step().empty());
    EXPECT_TRUE(manager->GetCollisionListener().GetRecords().empty());
    // The body lies where it rested (no collider now, it falls): put it back on the ground.
    body->SetVelocity(Vector2f(0.0f, 0.0f));
    box.GetGameObject()->GetTransform()->SetPosition(Vector3f(0.0f, 1.0f, 0.0f));
    box.SetEnabled(true);
    const std::vector<RecordedContactMessage> messages = StepUntil("OnCollisionEnter2D", 5);
    EXPECT_EQ(Count(messages, "Box", "OnCollisionEnter2D"), 1);
    EXPECT_EQ(Count(messages, "Ground", "OnCollisionEnter2D"), 1);
}

TEST_F(ContactMessagesTest, AStaticColliderMovedByScriptWhileTouchingGoesOnWithStay)
{
    BoxCollider2D& ground = Ground();
    BoxCollider2D& box = FallingBox("Box", Vector3f(0.0f, 1.5f, 0.0f));
    box.GetAttachedRigidbody()->SetSleepingMode(RigidbodySleepMode2D::NeverSleep);
    StepUntil("OnCollisionEnter2D");
    for (int i = 0; i < 20; ++i)
        Step();
    // A small slide along the ground rebuilds its fixtures.
    ground.GetGameObject()->GetTransform()->SetPosition(Vector3f(0.1f, 0.0f, 0.0f));
    for (int i = 0; i < 5; ++i)
    {
        const std::vector<RecordedContactMessage> messages = Step();
        ASSERT_EQ(messages.size(), 2u) << "step " << i;
        EXPECT_EQ(Count(messages, "Box", "OnCollisionStay2D"), 1);
        EXPECT_EQ(Count(messages, "Ground", "OnCollisionStay2D"), 1);
    }
}

TEST_F(ContactMessagesTest, LayersWhoseMatrixBitsAreClearNeverMessage)
{
    constexpr uint32_t kLayerA = 8;
    constexpr uint32_t kLayerB = 9;
    settings->SetLayerCollisionMask(kLayerA, ~(1u << kLayerB));
    settings->SetLayerCollisionMask(kLayerB, ~(1u << kLayerA));
    BoxCollider2D& ground = Ground();
    ground.GetGameObject()->SetLayer(kLayerA);
    BoxCollider2D& box = FallingBox("Box", Vector3f(0.0f, 1.5f, 0.0f));
    box.GetGameObject()->SetLayer(kLayerB);
    for (int i = 0; i < 100; ++i)
        ASSERT_TRUE(Step().empty()) << "step " << i;
    // It fell through.
    EXPECT_LT(box.GetGameObject()->GetTransform()->GetPosition().y, -1.0f);
}

TEST_F(ContactMessagesTest, DisablingAColliderInItsEnterStopsTheRestOnlyWhenChangesStopCallbacks)
{
    for (const bool stops : {true, false})
    {
        SCOPED_TRACE(stops);
        settings->SetChangeStopsCallbacks(stops);
        RecordedContactMessages().clear();
        const float x = stops ? -3.0f : 3.0f;
        GameObject* ground = Named(stops ? "Ground Stops" : "Ground Goes On", Vector3f(x, 0.0f, 0.0f));
        AddBox(*ground);
        FallingBox(stops ? "Box Stops" : "Box Goes On", Vector3f(x, 1.5f, 0.0f));
        int heard = 0;
        ContactMessageCallback() = [&heard](const RecordedContactMessage& recorded) {
            if (recorded.message != "OnCollisionEnter2D")
                return;
            // The first receiver disables its own collider.
            if (heard++ == 0)
                recorded.collision.otherCollider->SetEnabled(false);
        };
        StepUntil("OnCollisionEnter2D");
        ContactMessageCallback() = nullptr;
        EXPECT_EQ(heard, stops ? 1 : 2);
    }
}

TEST_F(ContactMessagesTest, ACollisionDescribesTheOtherSideWithTheNormalTowardsTheReceiver)
{
    SetWorldGravity2D(*GetPhysics2DWorld(), Vector2f(0.0f, 0.0f));
    BoxCollider2D& floor = Ground();
    GameObject* ballObject = Named("Ball", Vector3f(0.0f, 1.0f, 0.0f));
    Rigidbody2D& ball = AddBody(*ballObject);
    auto& circle = AddCollider<CircleCollider2D>(*ballObject, "CircleCollider2D");
    circle.SetRadius(0.25f);
    circle.Recreate(true, nullptr);
    ball.SetVelocity(Vector2f(0.0f, -5.0f));
    const std::vector<RecordedContactMessage> messages = StepUntil("OnCollisionEnter2D");
    ASSERT_EQ(messages.size(), 2u);
    for (const RecordedContactMessage& recorded : messages)
    {
        const bool ballReceives = recorded.receiver == ballObject;
        SCOPED_TRACE(ballReceives);
        const Collision2DView& view = recorded.collision;
        EXPECT_EQ(view.otherCollider, ballReceives ? static_cast<Collider2D*>(&circle) : &floor);
        EXPECT_EQ(view.collider, ballReceives ? static_cast<Collider2D*>(&floor) : &circle);
        EXPECT_EQ(view.rigidbody, ballReceives ? nullptr : &ball);
        EXPECT_EQ(view.pointCount, 1);
        EXPECT_NEAR(view.normal.x, 0.0f, 1e-6);
        EXPECT_NEAR(view.normal.y, ballReceives ? 1.0f : -1.0f, 1e-6);
        EXPECT_NEAR(view.relativeVelocity.x, 0.0f, 1e-5);
        EXPECT_NEAR(view.relativeVelocity.y, ballReceives ? -5.0f : 5.0f, 1e-5);
    }
}

TEST_F(ContactMessagesTest, EndsAndPreSolvesOfUnknownPairsAreIgnored)
{
    BoxCollider2D& ground = Ground();
    BoxCollider2D& box = FallingBox("Box", Vector3f(0.0f, 5.0f, 0.0f));
    CollisionListener2D& listener = manager->GetCollisionListener();
    ContactManifold2D manifold;
    manifold.pointCount = 1;
    listener.PreSolve(*ground.GetFixtures()[0], *box.GetFixtures()[0], manifold);
    listener.EndContact(*ground.GetFixtures()[0], *box.GetFixtures()[0]);
    EXPECT_TRUE(listener.GetRecords().empty());
    EXPECT_TRUE(Step().empty());
}
