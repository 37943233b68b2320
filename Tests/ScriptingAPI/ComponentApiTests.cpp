#include "Runtime/Mono/ScriptingObjectWrapper.h"
#include "Runtime/Objects/ObjectRegistry.h"
#include "Runtime/Objects/Transform.h"
#include "Tests/ScriptingAPI/GameObjectApiFixture.h"
#include "Tests/ScriptingAPI/GameObjectScriptClasses.h"
#include "Tools/Fixtures/MadeObjects.h"

namespace ComponentApiTests
{
using namespace KestoEngine;

namespace
{
TEST_F(GameObjectApiTest, ComponentReachesItsGameObjectAndSiblings)
{
    KestoEngine::GameObject* gameObject = NewGameObject("Owner");
    Marker* marker = gameObject->AddComponent<Marker>();
    KestoEngine::Transform* transform = gameObject->get_transform();
    EXPECT_EQ(marker->get_gameObject(), gameObject);
    EXPECT_EQ(marker->get_transform(), transform);
    EXPECT_EQ(transform->GetComponent<Marker>(), marker);
    EXPECT_EQ(marker->GetComponent<KestoEngine::Transform>(), transform);
    EXPECT_EQ(marker->GetComponent(Text("Transform")), transform);
    EXPECT_EQ(marker->get_camera(), nullptr);
    EXPECT_EQ(marker->get_renderer(), nullptr);
    EXPECT_EQ(marker->get_rigidbody(), nullptr);
    EXPECT_EQ(marker->get_collider(), nullptr);
    EXPECT_EQ(gameObject->get_camera(), nullptr);
    EXPECT_EQ(gameObject->get_light(), nullptr);

    lintra::ArrayOf<KestoEngine::Component*>* all = marker->GetComponents(TypeObjectOf<KestoEngine::Component>());
    ASSERT_EQ(all->Length(), 2);
    EXPECT_EQ(all->At(0), transform);
    lintra::ArrayOf<Marker*>* typed = transform->GetComponents<Marker>();
    ASSERT_EQ(typed->Length(), 1);
    EXPECT_EQ(typed->At(0), marker) << "the typed view is the array's own type";
}

TEST_F(GameObjectApiTest, GenericSearchesThroughTheComponentsGameObject)
{
    KestoEngine::GameObject* root = NewGameObject("Top");
    KestoEngine::GameObject* child = NewGameObject("Below");
    child->get_transform()->SetParent(root->get_transform());
    Marker* below = child->AddComponent<Marker>();
    Marker* top = root->AddComponent<Marker>();

    EXPECT_EQ(root->get_transform()->GetComponentInChildren<Marker>(), top);
    lintra::ArrayOf<Marker*>* inChildren = top->GetComponentsInChildren<Marker>();
    ASSERT_EQ(inChildren->Length(), 2);
    EXPECT_EQ(inChildren->At(0), top);
    lintra::ArrayOf<Marker*>* inParents = below->GetComponentsInParent<Marker>();
    ASSERT_EQ(inParents->Length(), 2);
    EXPECT_EQ(inParents->At(0), below);

    child->SetActive(false);
    EXPECT_EQ(top->GetComponentsInChildren<Marker>()->Length(), 1);
    EXPECT_EQ(top->GetComponentsInChildren<Marker>(true)->Length(), 2);
}

// A component that belongs to no game object: its game object is null, everything that
// needs the game object is an engine rule violation.
TEST_F(GameObjectApiTest, ComponentWithoutGameObject)
{
    MadeObjects made;
    ::Transform* loose = made.Make<::Transform>();
    auto* wrapper = static_cast<KestoEngine::Transform*>(CreateOrGetScriptingWrapper(loose));
    ASSERT_NE(wrapper, nullptr);
    EXPECT_EQ(wrapper->get_gameObject(), nullptr);

    const std::function<void()> calls[] = {
        [&] { wrapper->InternalGetTransform(); },
        [&] { wrapper->get_camera(); },
        [&] { wrapper->GetComponent(TypeObjectOf<Marker>()); },
        [&] { wrapper->GetComponents(TypeObjectOf<Marker>()); },
        [&] { wrapper->SendMessage(Text("Ping")); },
    };
    for (const auto& call : calls)
    {
        const RaisedException raised = CatchRaise(call);
        EXPECT_EQ(raised.className, "KestoEngine.KestoException");
        EXPECT_EQ(raised.message, "The component is not attached to any game object!");
    }
    // The managed forms that go through the game object raise a null reference instead.
    EXPECT_EQ(CatchRaise([&] { wrapper->GetComponentsInChildren<Marker>(); }).className,
              "System.NullReferenceException");
}
} // namespace
} // namespace ComponentApiTests
