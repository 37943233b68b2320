// Rigidbodies over the main scene: the free fall, constraints and waking, the parked actor
// across deactivation, static colliders after the body goes, kinematic bodies that push, depth
// order of the write-back, root motion, mass from shapes and the settings read from a file.
#include "Tests/Physics/PhysicsSceneFixture.h"

#include "Kits/PhysicsKit/NxActor.h"
#include "Kits/PhysicsKit/NxScene.h"
#include "Kits/PhysicsKit/NxShape.h"
#include "Runtime/Objects/AnimatorRootMotionRecord.h"
#include "Runtime/Objects/MessageDefinition.h"
#include "Runtime/Player/TimeManager.h"
#include "Tools/Fixtures/ObjectTransferHelpers.h"
#include "Tests/Support/ConsoleCapture.h"

#include <cmath>

namespace
{
class RigidbodyTest : public PhysicsSceneTest
{
public:
    void SetUp() override
    {
        PhysicsSceneTest::SetUp();
        time = static_cast<TimeManager*>(
            ClassRegistry::CreateObject(TimeManager::kClassID, 0, kMemManager, ObjectCreationMode::Default));
        SetGlobalManager(kTimeManagerSlot, time);
        time->Awaken(AwakeMode::ManagerFromCode);
        time->ResetTime();
        time->SetFixedDeltaTime(0.02f);
    }
    void TearDown() override
    {
        PhysicsSceneTest::TearDown();
        SetGlobalManager(kTimeManagerSlot, nullptr);
        DeleteObject(time);
    }

    // A unit box with a body at the position, under the parent when one is given.
    Rigidbody& MakeBody(const char* name, const Vector3f& position, Transform* parent = nullptr)
    {
        GameObject* gameObject = CreateGameObjectWithComponents(name, "Transform", "BoxCollider", "Rigidbody", nullptr);
        if (parent != nullptr)
            gameObject->GetTransform()->SetParent(parent);
        else
            gameObjects.push_back(gameObject);
        gameObject->GetTransform()->SetPosition(position);
        return *static_cast<Rigidbody*>(gameObject->FindComponentExact(Rigidbody::kClassID));
    }

    static BoxCollider& BoxOf(Rigidbody& body)
    {
        return *static_cast<BoxCollider*>(body.GetGameObject()->FindComponentExact(BoxCollider::kClassID));
    }

    void Steps(int count)
    {
        for (int i = 0; i < count; ++i)
            manager->FixedStep();
    }

    TimeManager* time = nullptr;
};
} // namespace

TEST_F(RigidbodyTest, AFreeBodyFallsByTheIntegratedGravityAndKeepsItsColliderOnItsActor)
{
    Rigidbody& body = MakeBody("Free", Vector3f(0.0f, 50.0f, 0.0f));
    ASSERT_NE(body.GetActor(), nullptr);
    EXPECT_TRUE(body.IsInMainScene());
    EXPECT_EQ(BoxOf(body).GetShape()->getActor().userData, &body);
    EXPECT_EQ(BoxOf(body).GetAttachedRigidbody(), &body);
    for (int n = 1; n <= 60; ++n)
    {
        manager->FixedStep();
        ASSERT_NEAR(body.GetGameObject()->GetTransform()->GetPosition().y,
                    50.0 - 9.81 * 0.02 * 0.02 * n * (n + 1) / 2.0, 1e-3)
            << n;
    }
}

TEST_F(RigidbodyTest, ConstraintsKeepTheOtherFreezesAndOnlyARemovedOneWakesTheBody)
{
    Rigidbody& body = MakeBody("Frozen", Vector3f(0.0f, 10.0f, 0.0f));
    body.SetConstraints(2);
    body.SetFreezeRotation(true);
    EXPECT_EQ(body.GetConstraints(), 2 | 16 | 32 | 64);
    EXPECT_TRUE(body.GetFreezeRotation());
    body.SetFreezeRotation(false);
    EXPECT_EQ(body.GetConstraints(), 2);
    // Bits outside the six freezes are never kept.
    body.SetConstraints(1 | 4 | 128);
    EXPECT_EQ(body.GetConstraints(), 4);
    EXPECT_TRUE(body.GetActor()->readBodyFlag(NX_BF_FROZEN_POS_Y));
    EXPECT_FALSE(body.GetActor()->readBodyFlag(NX_BF_FROZEN_POS_X));

    body.Sleep();
    body.SetConstraints(4 | 8);
    EXPECT_TRUE(body.IsSleeping());
    body.SetConstraints(8);
    EXPECT_FALSE(body.IsSleeping());
}

TEST_F(RigidbodyTest, AnInactiveGameObjectParksTheActorAndReactivationKeepsTheVelocity)
{
    Rigidbody& body = MakeBody("Parked", Vector3f(0.0f, 10.0f, 0.0f));
    body.SetUseGravity(false);
    body.SetVelocity(Vector3f(1.0f, 2.0f, 3.0f));
    GameObject& gameObject = *body.GetGameObject();
    gameObject.SetActive(false);
    ASSERT_NE(body.GetActor(), nullptr);
    EXPECT_FALSE(body.IsInMainScene());
    EXPECT_EQ(&body.GetActor()->getScene(), GetInactiveActorScene());
    EXPECT_EQ(BoxOf(body).GetShape(), nullptr);
    gameObject.SetActive(true);
    EXPECT_TRUE(body.IsInMainScene());
    EXPECT_EQ(body.GetVelocity(), Vector3f(1.0f, 2.0f, 3.0f));
    EXPECT_EQ(BoxOf(body).GetShape()->getActor().userData, &body);
    Steps(1);
    EXPECT_NEAR(gameObject.GetTransform()->GetPosition().y, 10.04f, 1e-4f);
}

TEST_F(RigidbodyTest, DestroyingTheBodyMakesItsCollidersStaticOrShapesOfAParentBody)
{
    Rigidbody& parent = MakeBody("Parent", Vector3f(0.0f, 10.0f, 0.0f));
    Rigidbody& child = MakeBody("Child", Vector3f(3.0f, 10.0f, 0.0f), parent.GetGameObject()->GetTransform());
    BoxCollider& childBox = BoxOf(child);
    BoxCollider& parentBox = BoxOf(parent);
    DestroyObjectChecked(&child, true);
    ASSERT_NE(childBox.GetShape(), nullptr);
    EXPECT_EQ(childBox.GetAttachedRigidbody(), &parent);
    EXPECT_EQ(parent.GetActor()->getNbShapes(), 2u);
    DestroyObjectChecked(&parent, true);
    for (BoxCollider* box : {&parentBox, &childBox})
    {
        ASSERT_NE(box->GetShape(), nullptr);
        EXPECT_EQ(box->GetAttachedRigidbody(), nullptr);
        EXPECT_FALSE(box->GetShape()->getActor().isDynamic());
    }
}

TEST_F(RigidbodyTest, AKinematicBodyMovedByItsTransformPushesADynamicOneAndIsNotWrittenBack)
{
    Rigidbody& pusher = MakeBody("Pusher", Vector3f(-1.2f, 0.5f, 0.0f));
    Rigidbody& pushed = MakeBody("Pushed", Vector3f(0.0f, 0.5f, 0.0f));
    for (Rigidbody* body : {&pusher, &pushed})
        body->SetUseGravity(false);
    pusher.SetIsKinematic(true);
    Transform& transform = *pusher.GetGameObject()->GetTransform();
    for (int i = 1; i <= 20; ++i)
    {
        transform.SetPosition(Vector3f(-1.2f + 0.05f * i, 0.5f, 0.0f));
        EXPECT_TRUE(pusher.IsPoseDrivenByTransform());
        manager->FixedStep();
        EXPECT_FLOAT_EQ(transform.GetPosition().x, -1.2f + 0.05f * i);
    }
    EXPECT_GT(pushed.GetGameObject()->GetTransform()->GetPosition().x, 0.1f);
}

TEST_F(RigidbodyTest, AChildBodyIsWrittenAfterItsParentSoItStandsWhereItsOwnActorIs)
{
    Rigidbody& parent = MakeBody("Parent", Vector3f(0.0f, 10.0f, 0.0f));
    Rigidbody& child = MakeBody("Child", Vector3f(4.0f, 30.0f, 0.0f), parent.GetGameObject()->GetTransform());
    child.SetUseGravity(false);
    Steps(5);
    // Written before its parent, the parent's fall would have carried the child down with it.
    EXPECT_NEAR(child.GetGameObject()->GetTransform()->GetPosition().y, 30.0f, 1e-5f);
    EXPECT_LT(parent.GetGameObject()->GetTransform()->GetPosition().y, 10.0f);
}

TEST_F(RigidbodyTest, RootMotionMovesTheBodyByTheRecordAndMarksItHandled)
{
    Rigidbody& body = MakeBody("Walker", Vector3f(0.0f, 10.0f, 0.0f));
    body.SetVelocity(Vector3f(0.0f, -3.0f, 0.0f));
    AnimatorRootMotionRecord record;
    record.deltaPosition = Vector3f(0.5f, 1.0f, 0.0f) * time->GetDeltaTime();
    record.rootRotation = Quaternionf::identity();
    record.gravityWeight = 1.0f;
    MessagePayload payload;
    payload.kind = kMessageParameterRootMotion;
    payload.value.pointer = &record;
    body.GetGameObject()->SendMessageToComponents(kOnAnimatorMoveBuiltin, payload);
    EXPECT_TRUE(record.handled);
    // With gravity weight 1 the body keeps its own fall; across it follows the animation.
    EXPECT_NEAR(body.GetVelocity().x, 0.5f, 1e-4f);
    EXPECT_NEAR(body.GetVelocity().y, -3.0f, 1e-4f);
    // A handled record moves nothing more.
    body.SetVelocity(Vector3f(0.0f, 0.0f, 0.0f));
    body.GetGameObject()->SendMessageToComponents(kOnAnimatorMoveBuiltin, payload);
    EXPECT_EQ(body.GetVelocity(), Vector3f(0.0f, 0.0f, 0.0f));

    // A kinematic body is moved by the delta.
    body.SetIsKinematic(true);
    record.handled = false;
    record.deltaPosition = Vector3f(0.0f, 0.0f, 2.0f);
    body.GetGameObject()->SendMessageToComponents(kOnAnimatorMoveBuiltin, payload);
    EXPECT_TRUE(record.handled);
    EXPECT_NEAR(body.GetPosition().z, 2.0f, 1e-5f);
}

TEST_F(RigidbodyTest, BodiesWithoutMassShapesGetAUnitInertiaAndTheMassTheyAreGiven)
{
    Rigidbody& body = MakeBody("Trigger", Vector3f(0.0f, 0.0f, 0.0f));
    BoxOf(body).SetIsTrigger(true);
    body.SetMass(3.0f);
    EXPECT_EQ(body.GetActor()->getMass(), 3.0f);
    const NxVec3 unit = body.GetActor()->getMassSpaceInertiaTensor();
    EXPECT_EQ(unit.x, 1.0f);
    EXPECT_EQ(unit.y, 1.0f);
    EXPECT_EQ(unit.z, 1.0f);
    BoxOf(body).SetIsTrigger(false);
    body.SetMass(6.0f);
    // A unit box of mass 6: 6 (1 + 1) / 12 about each axis.
    EXPECT_NEAR(body.GetActor()->getMassSpaceInertiaTensor().x, 1.0f, 1e-4f);
}

TEST_F(RigidbodyTest, SettingsReadFromAFileAreCheckedAndReachTheActor)
{
    Rigidbody source(kMemBaseObject, ObjectCreationMode::Default);
    source.Reset();
    source.SetMass(0.0f);
    source.SetDrag(0.25f);
    source.SetUseGravity(false);
    source.SetConstraints(2 | 64);
    source.SetInterpolation(RigidbodyInterpolation::Interpolate);
    const std::vector<uint8_t> bytes = WriteObjectBytes(source);

    // Read into a body of its own, then joined to a game object whose box was static so far.
    auto* read = NewUnawakenedEngineObject<Rigidbody>();
    ASSERT_EQ(ReadObjectBytes(*read, bytes), bytes.size());
    read->CheckConsistency();
    GameObject* gameObject = CreateGameObjectWithComponents("Read", "Transform", "BoxCollider", nullptr);
    gameObjects.push_back(gameObject);
    auto* box = static_cast<BoxCollider*>(gameObject->FindComponentExact(BoxCollider::kClassID));
    ASSERT_FALSE(box->GetShape()->getActor().isDynamic());
    gameObject->AddComponentInternal(read);
    Rigidbody& body = *read;
    // The activation's awakening moves the game object's colliders onto the body.
    EXPECT_EQ(box->GetAttachedRigidbody(), &body);
    EXPECT_EQ(body.GetMass(), Rigidbody::kMinMass);
    EXPECT_EQ(body.GetDrag(), 0.25f);
    EXPECT_FALSE(body.GetUseGravity());
    EXPECT_TRUE(body.GetActor()->readBodyFlag(NX_BF_DISABLE_GRAVITY));
    EXPECT_TRUE(body.GetActor()->readBodyFlag(NX_BF_FROZEN_ROT_Z));
    EXPECT_EQ(body.GetActor()->getLinearDamping(), 0.25f);
    EXPECT_EQ(body.GetInterpolation(), RigidbodyInterpolation::Interpolate);
    ASSERT_NE(body.GetInterpolationRecord(), nullptr);
    EXPECT_EQ(body.GetInterpolationRecord()->skip, 1);
}
