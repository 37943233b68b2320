// 2D queries for scripts: Physics2D.Raycast's record for a hit and for a miss, the one-element
// GetRayIntersectionNonAlloc, RaycastAll's hits in order with the bodies and transforms their
// records answer, and Collider2D.attachedRigidbody.
#include "Modules/Physics2D/Physics2DClasses.h"
#include "Modules/Physics2D/Physics2DSettings.h"
#include "Modules/Physics2D/Physics2DWorld.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/ManagerContext.h"
#include "Runtime/Objects/ObjectRegistry.h"
#include "Runtime/Objects/ScriptingObjectConversion.h"
#include "ScriptingAPI/Physics2D/Physics2D.h"
#include "Tests/ScriptingAPI/GameObjectApiFixture.h"

#include <cstring>
#include <limits>

namespace Physics2DApiTests
{
namespace
{
constexpr float kAnyDistance = std::numeric_limits<float>::infinity();

// This binary runs no class start-ups: the suite makes the 2D world the settings' start-up
// makes, and the settings in their slot.
class Physics2DApiTest : public GameObjectApiTest
{
protected:
    static void SetUpTestSuite()
    {
        if (GetPhysics2DManager() == nullptr)
        {
            CreatePhysics2DWorld();
            s_MadeWorld = true;
        }
    }
    static void TearDownTestSuite()
    {
        if (s_MadeWorld)
            DestroyPhysics2DWorld();
        s_MadeWorld = false;
    }
    void SetUp() override
    {
        GameObjectApiTest::SetUp();
        settings = static_cast<Physics2DSettings*>(
            ClassRegistry::CreateObject(Physics2DSettings::kClassID, 0, kMemManager, ObjectCreationMode::Default));
        SetGlobalManager(kPhysics2DSettingsSlot, settings);
        settings->Awaken(AwakeMode::ManagerFromCode);
    }
    void TearDown() override
    {
        GameObjectApiTest::TearDown();
        SetGlobalManager(kPhysics2DSettingsSlot, nullptr);
        DeleteObject(settings);
    }

    Physics2DSettings* settings = nullptr;
    static bool s_MadeWorld;
};

bool Physics2DApiTest::s_MadeWorld = false;

bool AllZero(const KestoEngine::RaycastHit2D& hit)
{
    const KestoEngine::RaycastHit2D zero{};
    return std::memcmp(&hit, &zero, sizeof(hit)) == 0;
}
} // namespace

TEST_F(Physics2DApiTest, RaycastAnswersTheHitOrAnAllZeroRecord)
{
    KestoEngine::GameObject* box = NewGameObject("Box");
    box->get_transform()->set_position(KestoEngine::Vector3{3.0f, 0.0f, 0.0f});
    auto* collider = reinterpret_cast<KestoEngine::Collider2D*>(box->AddComponent(lintra::NewStringUTF8("BoxCollider2D", 13)));
    ASSERT_NE(collider, nullptr);
    // The four-argument form searches every depth.
    const KestoEngine::RaycastHit2D hit = KestoEngine::Physics2D::Raycast(
        KestoEngine::Vector2(0.0f, 0.0f), KestoEngine::Vector2(1.0f, 0.0f), kAnyDistance, -1);
    EXPECT_EQ(hit.get_collider(), collider);
    EXPECT_EQ(hit.get_rigidbody(), nullptr);
    EXPECT_EQ(hit.get_transform(), box->get_transform());
    EXPECT_NEAR(hit.get_point().x, 2.5f, 1e-4f);
    EXPECT_NEAR(hit.get_distance(), 2.5f, 1e-4f);
    EXPECT_EQ(hit.get_normal().x, -1.0f);
    EXPECT_EQ(collider->get_attachedRigidbody(), nullptr);

    const KestoEngine::RaycastHit2D miss = KestoEngine::Physics2D::Raycast(
        KestoEngine::Vector2(0.0f, 0.0f), KestoEngine::Vector2(-1.0f, 0.0f), kAnyDistance, -1, -kAnyDistance, kAnyDistance);
    EXPECT_TRUE(AllZero(miss));
    EXPECT_EQ(miss.get_collider(), nullptr);
    EXPECT_EQ(miss.get_rigidbody(), nullptr);
    EXPECT_EQ(miss.get_transform(), nullptr);
    // A depth range that leaves the box out misses it.
    EXPECT_EQ(KestoEngine::Physics2D::Raycast(KestoEngine::Vector2(0.0f, 0.0f), KestoEngine::Vector2(1.0f, 0.0f),
                                              kAnyDistance, -1, 1.0f, 2.0f)
                  .get_collider(),
              nullptr);

    // A one-element array takes the nearest of two or nothing.
    KestoEngine::GameObject* second = NewGameObject("Second");
    second->get_transform()->set_position(KestoEngine::Vector3{3.0f, 0.0f, 4.0f});
    second->AddComponent(lintra::NewStringUTF8("BoxCollider2D", 13));
    auto* results = lintra::NewArrayOf<KestoEngine::RaycastHit2D>(lintra::ClassOf<KestoEngine::RaycastHit2D>(), 1);
    const KestoEngine::Ray through(KestoEngine::Vector3{3.0f, 0.0f, -10.0f}, KestoEngine::Vector3{0.0f, 0.0f, 1.0f});
    EXPECT_EQ(KestoEngine::Physics2D::GetRayIntersectionNonAlloc(through, results, kAnyDistance, -1), 1);
    EXPECT_EQ(results->Elements()[0].get_collider(), collider);
    const KestoEngine::Ray past(KestoEngine::Vector3{30.0f, 0.0f, -10.0f}, KestoEngine::Vector3{0.0f, 0.0f, 1.0f});
    EXPECT_EQ(KestoEngine::Physics2D::GetRayIntersectionNonAlloc(past, results, kAnyDistance, -1), 0);
}

// RaycastAll answers every collider along the ray, nearest first, each record naming the body its
// collider belongs to (a parent's for a child collider) and the body's transform, or the
// collider's own transform without one; a miss is an empty array.
TEST_F(Physics2DApiTest, RaycastAllAnswersEveryColliderAlongTheRayNearestFirstWithItsBody)
{
    KestoEngine::GameObject* far = NewGameObject("Far");
    far->get_transform()->set_position(KestoEngine::Vector3{6.0f, 0.0f, 0.0f});
    auto* farCollider = reinterpret_cast<KestoEngine::Collider2D*>(far->AddComponent(lintra::NewStringUTF8("BoxCollider2D", 13)));
    KestoEngine::GameObject* cart = NewGameObject("Cart");
    cart->get_transform()->set_position(KestoEngine::Vector3{3.0f, 0.0f, 0.0f});
    auto* body = reinterpret_cast<KestoEngine::Rigidbody2D*>(cart->AddComponent(lintra::NewStringUTF8("Rigidbody2D", 11)));
    KestoEngine::GameObject* crate = NewGameObject("Crate");
    crate->get_transform()->SetParent(cart->get_transform(), false);
    auto* crateCollider = reinterpret_cast<KestoEngine::Collider2D*>(crate->AddComponent(lintra::NewStringUTF8("BoxCollider2D", 13)));
    ASSERT_NE(body, nullptr);
    ASSERT_EQ(crateCollider->get_attachedRigidbody(), body);

    lintra::ArrayOf<KestoEngine::RaycastHit2D>* hits = KestoEngine::Physics2D::RaycastAll(
        KestoEngine::Vector2(0.0f, 0.0f), KestoEngine::Vector2(1.0f, 0.0f), kAnyDistance, -1);
    ASSERT_NE(hits, nullptr);
    ASSERT_EQ(hits->Length(), 2);
    const KestoEngine::RaycastHit2D& nearest = hits->Elements()[0];
    EXPECT_EQ(nearest.get_collider(), crateCollider);
    EXPECT_NEAR(nearest.get_distance(), 2.5f, 1e-4f);
    EXPECT_EQ(nearest.get_rigidbody(), body);
    EXPECT_EQ(nearest.get_transform(), cart->get_transform());
    const KestoEngine::RaycastHit2D& farthest = hits->Elements()[1];
    EXPECT_EQ(farthest.get_collider(), farCollider);
    EXPECT_NEAR(farthest.get_distance(), 5.5f, 1e-4f);
    EXPECT_EQ(farthest.get_rigidbody(), nullptr);
    EXPECT_EQ(farthest.get_transform(), far->get_transform());
    EXPECT_EQ(KestoEngine::Physics2D::Raycast(KestoEngine::Vector2(0.0f, 0.0f), KestoEngine::Vector2(1.0f, 0.0f),
                                              kAnyDistance, -1)
                  .get_rigidbody(),
              body);
    EXPECT_EQ(KestoEngine::Physics2D::RaycastAll(KestoEngine::Vector2(0.0f, 0.0f), KestoEngine::Vector2(-1.0f, 0.0f),
                                                 kAnyDistance, -1)
                  ->Length(),
              0);
}
} // namespace Physics2DApiTests
