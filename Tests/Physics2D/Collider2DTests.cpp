// Collider2D: which body the fixtures go to and what of the transform is baked into them, the
// hand-over when a rigid body goes, the rebuilds a transform change makes, and the materials.
#include "Tests/Physics2D/Collider2DFixture.h"

#include "Runtime/Objects/DestroyObject.h"

#include <functional>
#include <string>

TEST_F(Collider2DTest, TheFixturesGoToTheNearestRigidBodyWithTheRestOfTheTransformBakedIn)
{
    struct Case
    {
        const char* name;
        // Makes the collider's game object, below whatever it needs; answers the expected owner.
        std::function<GameObject*(Rigidbody2D*& expected)> build;
        FixtureBounds expected;
    };
    const Case cases[] = {
        // Position and Z turn are the body's own: only the scale stays in the vertices.
        {"own rigid body at (5, 0), turned 90 degrees, scaled (2, 1)",
         [this](Rigidbody2D*& expected) {
             GameObject* object = MakeObject(Vector3f(5.0f, 0.0f, 0.0f), nullptr, TurnAbout(Vector3f(0, 0, 1), 90.0f));
             object->GetTransform()->SetLocalScale(Vector3f(2.0f, 1.0f, 1.0f));
             expected = &AddBody(*object);
             return object;
         },
         {Vector2f(-1.0f, -0.5f), Vector2f(1.0f, 0.5f)}},
        // Relative to the parent's position and Z angle: (2, 0) in the parent stays (2, 0).
        {"child of a rigid body at (3, 1) turned 90 degrees",
         [this](Rigidbody2D*& expected) {
             Rigidbody2D& parent = MakeBody(Vector3f(3.0f, 1.0f, 0.0f), nullptr, TurnAbout(Vector3f(0, 0, 1), 90.0f));
             expected = &parent;
             GameObject* child = MakeObject(Vector3f(0.0f, 0.0f, 0.0f), parent.GetTransformIfAttached());
             child->GetTransform()->SetLocalPosition(Vector3f(2.0f, 0.0f, 0.0f));
             return child;
         },
         {Vector2f(1.5f, -0.5f), Vector2f(2.5f, 0.5f)}},
        // A tilt about x is no body angle: the child at local (0, 2) lands 2 cos 60 above the
        // parent in the body's space (undoing the whole parent turn would put it at 2); the
        // child itself is left unturned in the world.
        {"child of a rigid body tilted 60 degrees about x",
         [this](Rigidbody2D*& expected) {
             Rigidbody2D& parent = MakeBody(Vector3f(1.0f, 1.0f, 0.0f), nullptr, TurnAbout(Vector3f(1, 0, 0), 60.0f));
             expected = &parent;
             GameObject* child = MakeObject(Vector3f(0.0f, 0.0f, 0.0f), parent.GetTransformIfAttached());
             child->GetTransform()->SetLocalPosition(Vector3f(0.0f, 2.0f, 0.0f));
             return child;
         },
         {Vector2f(-0.5f, 0.5f), Vector2f(0.5f, 1.5f)}},
        // No rigid body: the ground body, with position, turn and scale in the vertices.
        {"no rigid body: the ground body with the whole transform",
         [this](Rigidbody2D*& expected) {
             expected = nullptr;
             GameObject* object = MakeObject(Vector3f(5.0f, 0.0f, 0.0f), nullptr, TurnAbout(Vector3f(0, 0, 1), 90.0f));
             object->GetTransform()->SetLocalScale(Vector3f(2.0f, 1.0f, 1.0f));
             return object;
         },
         {Vector2f(4.5f, -1.0f), Vector2f(5.5f, 1.0f)}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        Rigidbody2D* expected = nullptr;
        GameObject* object = c.build(expected);
        BoxCollider2D& box = AddBox(*object);
        ASSERT_EQ(box.GetFixtures().size(), 1u);
        EXPECT_EQ(box.GetAttachedRigidbody(), expected);
        EXPECT_EQ(BodyOf(box), expected != nullptr ? expected->GetBody() : GetPhysics2DGroundBody());
        const FixtureBounds bounds = BoundsOfFixtures(box);
        EXPECT_NEAR(bounds.min.x, c.expected.min.x, 1e-4f);
        EXPECT_NEAR(bounds.min.y, c.expected.min.y, 1e-4f);
        EXPECT_NEAR(bounds.max.x, c.expected.max.x, 1e-4f);
        EXPECT_NEAR(bounds.max.y, c.expected.max.y, 1e-4f);
    }
}

TEST_F(Collider2DTest, RemovingTheNearestRigidBodyMovesTheFixturesUpAndThenToTheGround)
{
    Rigidbody2D& top = MakeBody(Vector3f(0.0f, 0.0f, 0.0f));
    Rigidbody2D& middle = MakeBody(Vector3f(2.0f, 0.0f, 0.0f), top.GetTransformIfAttached());
    GameObject* leaf = MakeObject(Vector3f(3.0f, 1.0f, 0.0f), middle.GetTransformIfAttached());
    BoxCollider2D& box = AddBox(*leaf);
    ASSERT_EQ(box.GetAttachedRigidbody(), &middle);
    EXPECT_NEAR(BoundsOfFixtures(box).min.x, 0.5f, 1e-4f);

    DestroyObjectChecked(&middle, true);
    ASSERT_EQ(box.GetFixtures().size(), 1u);
    EXPECT_EQ(box.GetAttachedRigidbody(), &top);
    EXPECT_NEAR(BoundsOfFixtures(box).min.x, 2.5f, 1e-4f);

    DestroyObjectChecked(&top, true);
    ASSERT_EQ(box.GetFixtures().size(), 1u);
    EXPECT_EQ(box.GetAttachedRigidbody(), nullptr);
    EXPECT_EQ(BodyOf(box), GetPhysics2DGroundBody());
    EXPECT_NEAR(BoundsOfFixtures(box).min.y, 0.5f, 1e-4f);

    // A rigid body added from code takes the colliders below it over.
    Rigidbody2D& added = AddBody(*leaf->GetTransform()->GetParent()->GetGameObject());
    EXPECT_EQ(box.GetAttachedRigidbody(), &added);
}

TEST_F(Collider2DTest, AScriptMoveRebuildsTheFixturesAndTheStepsWriteBackDoesNot)
{
    GameObject* still = MakeObject(Vector3f(0.0f, 0.0f, 0.0f));
    BoxCollider2D& ground = AddBox(*still);
    still->GetTransform()->SetPosition(Vector3f(4.0f, 0.0f, 0.0f));
    ASSERT_EQ(ground.GetFixtures().size(), 1u);
    EXPECT_NEAR(BoundsOfFixtures(ground).min.x, 3.5f, 1e-4f);
    EXPECT_TRUE(ground.OverlapPoint(Vector2f(4.2f, 0.0f)));
    EXPECT_FALSE(ground.OverlapPoint(Vector2f(0.0f, 0.0f)));

    Rigidbody2D& body = MakeBody(Vector3f(0.0f, 10.0f, 0.0f));
    BoxCollider2D& falling = AddBox(*body.GetGameObject());
    const b2Fixture* before = falling.GetFixtures()[0];
    for (int i = 0; i < 5; ++i)
        Frame(0.02);
    EXPECT_LT(body.GetTransformIfAttached()->GetPosition().y, 10.0f);
    ASSERT_EQ(falling.GetFixtures().size(), 1u);
    EXPECT_EQ(falling.GetFixtures()[0], before);
    // The body moved, the vertices stay where they are on it.
    EXPECT_NEAR(BoundsOfFixtures(falling).min.y, -0.5f, 1e-4f);

    // Switched off and on again the collider lets its fixtures go and builds them anew.
    falling.SetEnabled(false);
    EXPECT_TRUE(falling.GetFixtures().empty());
    falling.SetEnabled(true);
    EXPECT_EQ(falling.GetFixtures().size(), 1u);
    body.GetGameObject()->SetActive(false);
    EXPECT_TRUE(falling.GetFixtures().empty());
    EXPECT_FALSE(falling.OverlapPoint(Vector2f(0.0f, 0.0f)));
}

TEST_F(Collider2DTest, FixturesTakeTheMaterialTheDefaultMaterialOrFixedValues)
{
    PhysicsMaterial2D& own = *NewUnawakenedEngineObject<PhysicsMaterial2D>();
    own.SetFriction(0.9f);
    own.SetBounciness(0.3f);
    GameObject* object = MakeObject(Vector3f(0.0f, 0.0f, 0.0f));
    BoxCollider2D& box = AddBox(*object);
    EXPECT_FLOAT_EQ(GetFixtureFriction2D(*box.GetFixtures()[0]), 0.4f);
    EXPECT_FLOAT_EQ(GetFixtureRestitution2D(*box.GetFixtures()[0]), 0.0f);

    box.SetMaterial(PPtr<PhysicsMaterial2D>(&own));
    box.SetIsTrigger(true);
    box.Recreate(true, nullptr);
    EXPECT_FLOAT_EQ(GetFixtureFriction2D(*box.GetFixtures()[0]), 0.9f);
    EXPECT_FLOAT_EQ(GetFixtureRestitution2D(*box.GetFixtures()[0]), 0.3f);
    EXPECT_TRUE(IsFixtureSensor2D(*box.GetFixtures()[0]));
    // A reference to something that is no material counts as none.
    box.SetMaterial(PPtr<PhysicsMaterial2D>(object->GetInstanceID()));
    box.Recreate(true, nullptr);
    EXPECT_FLOAT_EQ(GetFixtureFriction2D(*box.GetFixtures()[0]), 0.4f);
    DeleteObject(&own);
}
