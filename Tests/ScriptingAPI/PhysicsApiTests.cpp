// Physics for scripts: Physics.Raycast and RaycastAll through their internal calls (masks,
// normalised directions, directions too short to have one, fresh arrays in the kit's order),
// the hit's collider, rigidbody and transform, Collider.Raycast and triggers, BoxCollider's centre
// and size, and missing components raising.
#include "Modules/Physics/PhysicsClasses.h"
#include "Modules/Physics/PhysicsWorld.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/DestroyObject.h"
#include "Runtime/Objects/ManagerContext.h"
#include "Runtime/Objects/ObjectRegistry.h"
#include "Runtime/Objects/ScriptingObjectConversion.h"
#include "ScriptingAPI/Physics/CharacterController.h"
#include "ScriptingAPI/Physics/WheelCollider.h"
#include "ScriptingAPI/Physics/Collider.h"
#include "ScriptingAPI/Physics/Physics.h"
#include "ScriptingAPI/Physics/Rigidbody.h"
#include "Tests/ScriptingAPI/GameObjectApiFixture.h"

#include <limits>

namespace PhysicsApiTests
{
namespace
{
constexpr float kAnyDistance = std::numeric_limits<float>::infinity();

KestoEngine::Ray RayAlongZ(float x = 0.0f)
{
    return KestoEngine::Ray(KestoEngine::Vector3{x, 0.0f, -20.0f}, KestoEngine::Vector3{0.0f, 0.0f, 1.0f});
}

// Managed boxes over the physics manager in its slot. This binary runs no class start-ups, so
// the suite starts the physics world itself, as the manager's class start-up does, and ends it.
class PhysicsApiTest : public GameObjectApiTest
{
protected:
    static void SetUpTestSuite()
    {
        if (GetDynamicsScene() == nullptr)
        {
            PhysicsManager::InitializeClass();
            s_StartedWorld = true;
        }
    }
    static void TearDownTestSuite()
    {
        if (s_StartedWorld)
            PhysicsManager::CleanupClass();
        s_StartedWorld = false;
    }

    void SetUp() override
    {
        GameObjectApiTest::SetUp();
        ASSERT_NE(GetDynamicsScene(), nullptr);
        manager = static_cast<PhysicsManager*>(
            ClassRegistry::CreateObject(PhysicsManager::kClassID, 0, kMemManager, ObjectCreationMode::Default));
        SetGlobalManager(kPhysicsManagerSlot, manager);
        manager->Reset();
        manager->Awaken(AwakeMode::ManagerFromCode);
    }
    void TearDown() override
    {
        GameObjectApiTest::TearDown();
        SetGlobalManager(kPhysicsManagerSlot, nullptr);
        DeleteObject(manager);
    }

    template <class T = KestoEngine::BoxCollider>
    T* NewCollider(const char* name, float z, int32_t layer = 0)
    {
        KestoEngine::GameObject* gameObject = NewGameObject(name);
        gameObject->get_transform()->set_position(KestoEngine::Vector3{0.0f, 0.0f, z});
        gameObject->set_layer(layer);
        return gameObject->AddComponent<T>();
    }

    PhysicsManager* manager = nullptr;
    static bool s_StartedWorld;
};

bool PhysicsApiTest::s_StartedWorld = false;
} // namespace

TEST_F(PhysicsApiTest, AMaskOfLayerEightHitsOnlyLayerEight)
{
    KestoEngine::BoxCollider* near = NewCollider("Near", 0.0f);
    KestoEngine::BoxCollider* far = NewCollider("Far", 5.0f, 8);
    KestoEngine::RaycastHit hit;
    ASSERT_TRUE(KestoEngine::Physics::Raycast(RayAlongZ(), hit, kAnyDistance, 1 << 8));
    EXPECT_EQ(hit.get_collider(), far);
    EXPECT_NEAR(hit.get_distance(), 24.5f, 1e-3f);
    ASSERT_TRUE(KestoEngine::Physics::Raycast(RayAlongZ(), hit));
    EXPECT_EQ(hit.get_collider(), near);
    EXPECT_FALSE(KestoEngine::Physics::Raycast(RayAlongZ(), hit, kAnyDistance, 1 << 9));
    EXPECT_EQ(hit.get_collider(), nullptr);
}

TEST_F(PhysicsApiTest, RaycastAllGivesEveryHitInTheKitsOrderAsANewArray)
{
    for (int i = 0; i < 4; ++i)
        NewCollider("Box", 3.0f * static_cast<float>(i));
    lintra::ArrayOf<KestoEngine::RaycastHit>* first = KestoEngine::Physics::RaycastAll(RayAlongZ());
    ASSERT_NE(first, nullptr);
    ASSERT_EQ(first->Length(), 4);
    const DynamicArray<RaycastHit>& kit = manager->RaycastAll(Ray(Vector3f(0, 0, -20), Vector3f(0, 0, 1)), kAnyDistance,
                                                              0xFFFFFFFBu);
    ASSERT_EQ(kit.size(), 4u);
    for (int i = 0; i < 4; ++i)
    {
        EXPECT_EQ(ScriptingObjectTo<::Collider>(first->Elements()[i].get_collider()), kit[static_cast<size_t>(i)].collider);
        EXPECT_EQ(first->Elements()[i].get_transform(), first->Elements()[i].get_collider()->get_transform());
    }
    lintra::ArrayOf<KestoEngine::RaycastHit>* second =
        KestoEngine::Physics::RaycastAll(RayAlongZ(), kAnyDistance, KestoEngine::Physics::kDefaultRaycastLayers);
    EXPECT_NE(second, first);
    EXPECT_EQ(second->Length(), 4);
    EXPECT_EQ(first->Length(), 4);
    lintra::ArrayOf<KestoEngine::RaycastHit>* none = KestoEngine::Physics::RaycastAll(RayAlongZ(50.0f));
    ASSERT_NE(none, nullptr);
    EXPECT_EQ(none->Length(), 0);
}

TEST_F(PhysicsApiTest, DirectionsAreNormalisedAndOnesTooShortHitNothing)
{
    NewCollider("Box", 0.0f);
    const KestoEngine::Vector3 origin{0.0f, 0.0f, -20.0f};
    KestoEngine::RaycastHit unit;
    KestoEngine::RaycastHit long7;
    ASSERT_TRUE(KestoEngine::Physics::Raycast(origin, KestoEngine::Vector3{0, 0, 1}, unit, kAnyDistance, -5));
    ASSERT_TRUE(KestoEngine::Physics::Raycast(origin, KestoEngine::Vector3{0, 0, 7}, long7, 25.0f, -5));
    EXPECT_EQ(unit.get_distance(), long7.get_distance());
    EXPECT_EQ(unit.get_point().z, long7.get_point().z);
    // A distance counts along the unit direction, not the given one.
    EXPECT_FALSE(KestoEngine::Physics::Raycast(origin, KestoEngine::Vector3{0, 0, 7}, long7, 19.0f, -5));

    for (const KestoEngine::Vector3 direction : {KestoEngine::Vector3{0, 0, 0}, KestoEngine::Vector3{0, 0, 0.000009f}})
    {
        KestoEngine::RaycastHit hit;
        hit.m_Collider = reinterpret_cast<KestoEngine::Collider*>(NewGameObject("Stale"));
        EXPECT_FALSE(KestoEngine::Physics::Raycast(origin, direction, hit, kAnyDistance, -5));
        EXPECT_EQ(hit.m_Collider, nullptr);
        lintra::ArrayOf<KestoEngine::RaycastHit>* hits = KestoEngine::Physics::RaycastAll(origin, direction, kAnyDistance, -5);
        ASSERT_NE(hits, nullptr);
        EXPECT_EQ(hits->Length(), 0);
    }
}

TEST_F(PhysicsApiTest, AHitWithoutABodyNamesTheCollidersTransform)
{
    KestoEngine::BoxCollider* box = NewCollider("Tile", 0.0f);
    KestoEngine::RaycastHit hit;
    ASSERT_TRUE(KestoEngine::Physics::Raycast(RayAlongZ(), hit));
    EXPECT_EQ(hit.get_collider(), box);
    EXPECT_EQ(hit.get_rigidbody(), nullptr);
    EXPECT_EQ(box->get_attachedRigidbody(), nullptr);
    EXPECT_EQ(hit.get_transform(), box->get_transform());
    EXPECT_NEAR(hit.get_normal().z, -1.0f, 1e-3f);
    KestoEngine::RaycastHit empty;
    EXPECT_EQ(empty.get_transform(), nullptr);
    EXPECT_EQ(empty.get_rigidbody(), nullptr);
}

TEST_F(PhysicsApiTest, ATriggerIsMissedByBothRayCastsWhileTheSettingsSaySo)
{
    manager->SetRaycastsHitTriggers(false);
    KestoEngine::GameObject* gameObject = NewGameObject("Sphere");
    auto* trigger = static_cast<KestoEngine::Collider*>(gameObject->AddComponent(Text("SphereCollider")));
    ASSERT_NE(trigger, nullptr);
    trigger->set_isTrigger(true);
    KestoEngine::RaycastHit hit;
    EXPECT_FALSE(KestoEngine::Physics::Raycast(RayAlongZ(), hit));
    EXPECT_FALSE(trigger->Raycast(RayAlongZ(), hit, kAnyDistance));
    trigger->set_isTrigger(false);
    ASSERT_TRUE(trigger->Raycast(RayAlongZ(), hit, kAnyDistance));
    EXPECT_EQ(hit.get_collider(), trigger);
    EXPECT_NEAR(hit.get_distance(), 19.5f, 1e-3f);
    trigger->set_enabled(false);
    EXPECT_FALSE(trigger->Raycast(RayAlongZ(), hit, kAnyDistance));
    EXPECT_EQ(hit.get_collider(), nullptr);
    const KestoEngine::Bounds bounds = trigger->get_bounds();
    EXPECT_EQ(bounds.get_extents().x, 0.0f);
}

TEST_F(PhysicsApiTest, ABoxCollidersCentreAndSizeMoveAndResizeItsShape)
{
    KestoEngine::BoxCollider* box = NewCollider("Tile", 0.0f);
    box->set_size(KestoEngine::Vector3{2.0f, 2.0f, 4.0f});
    box->set_center(KestoEngine::Vector3{0.0f, 0.0f, 1.0f});
    EXPECT_EQ(box->get_center().z, 1.0f);
    const KestoEngine::Bounds bounds = box->get_bounds();
    EXPECT_NEAR(bounds.get_center().z, 1.0f, 1e-5f);
    EXPECT_NEAR(bounds.get_extents().z, 2.0f, 1e-5f);
    KestoEngine::RaycastHit hit;
    ASSERT_TRUE(KestoEngine::Physics::Raycast(RayAlongZ(), hit));
    EXPECT_NEAR(hit.get_point().z, -1.0f, 1e-3f);
}

TEST_F(PhysicsApiTest, AMissingColliderRaisesTheEmptyNullReference)
{
    KestoEngine::BoxCollider* box = NewCollider("Gone", 0.0f);
    DestroyObjectChecked(ScriptingObjectTo<::BoxCollider>(box), true);
    KestoEngine::RaycastHit hit;
    for (const auto& call : std::initializer_list<std::function<void()>>{
             [&] { box->set_enabled(true); }, [&] { box->get_attachedRigidbody(); }, [&] { box->set_isTrigger(true); },
             [&] { box->get_bounds(); }, [&] { box->Raycast(RayAlongZ(), hit, 1.0f); }, [&] { box->get_center(); },
             [&] { box->set_center(KestoEngine::Vector3{}); }, [&] { box->set_size(KestoEngine::Vector3{}); }})
    {
        const RaisedException raised = CatchRaise(call);
        EXPECT_EQ(raised.className, "System.NullReferenceException");
        EXPECT_EQ(raised.message, "");
    }
}
} // namespace PhysicsApiTests

namespace PhysicsApiTests
{
TEST_F(PhysicsApiTest, CharacterControllerMoveAnswersItsFlags)
{
    KestoEngine::GameObject* ground = NewGameObject("Floor");
    ground->get_transform()->set_position(KestoEngine::Vector3{0.0f, -0.5f, 0.0f});
    auto* floor = ground->AddComponent<KestoEngine::BoxCollider>();
    floor->set_size(KestoEngine::Vector3{20.0f, 1.0f, 20.0f});
    KestoEngine::GameObject* walker = NewGameObject("Walker");
    walker->get_transform()->set_position(KestoEngine::Vector3{0.0f, 1.5f, 0.0f});
    auto* controller = walker->AddComponent<KestoEngine::CharacterController>();
    ASSERT_NE(controller, nullptr);
    EXPECT_EQ(controller->get_radius(), 0.5f);
    EXPECT_EQ(controller->get_height(), 2.0f);
    EXPECT_FLOAT_EQ(controller->get_slopeLimit(), 45.0f);
    EXPECT_EQ(controller->Move(KestoEngine::Vector3{0.0f, -2.0f, 0.0f}),
              static_cast<int32_t>(KestoEngine::CollisionFlags::Below));
    EXPECT_EQ(controller->Move(KestoEngine::Vector3{0.0f, 1.0f, 0.0f}), 0);
    EXPECT_NEAR(walker->get_transform()->get_position().y, 2.08f, 0.05f);
}

// A script drives a wheel by its torques and steering; the wrapper of a WheelCollider is the
// managed WheelCollider. Before any step the wheel neither turns nor touches anything.
TEST_F(PhysicsApiTest, WheelColliderTorquesAndSteeringReachTheWheel)
{
    KestoEngine::GameObject* cart = NewGameObject("Cart");
    cart->AddComponent<KestoEngine::Rigidbody>();
    KestoEngine::GameObject* axle = NewGameObject("Axle");
    axle->get_transform()->SetParent(cart->get_transform());
    auto* wheel = axle->AddComponent<KestoEngine::WheelCollider>();
    ASSERT_NE(wheel, nullptr);
    wheel->set_motorTorque(40.0f);
    wheel->set_brakeTorque(-1.0f);
    wheel->set_steerAngle(15.0f);
    EXPECT_EQ(wheel->get_motorTorque(), 40.0f);
    EXPECT_EQ(wheel->get_brakeTorque(), 0.0f) << "a negative brake is no brake";
    EXPECT_EQ(wheel->get_steerAngle(), 15.0f);
    EXPECT_FALSE(wheel->get_isGrounded());
    EXPECT_EQ(wheel->get_rpm(), 0.0f);
    const auto* native = ScriptingObjectTo<::WheelCollider>(wheel);
    ASSERT_NE(native, nullptr);
    EXPECT_EQ(native->GetMotorTorque(), 40.0f);
    EXPECT_EQ(native->GetSteerAngle(), 15.0f);
}
} // namespace PhysicsApiTests
