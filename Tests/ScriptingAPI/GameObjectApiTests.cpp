#include "Kits/Lintra/LintraInternalCalls.h"
#include "Runtime/Bindings/ScriptingObjectTo.h"
#include "Runtime/Foundation/Log/LogSink.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/TagRegistry.h"
#include "Tests/ScriptingAPI/GameObjectApiFixture.h"
#include "Tests/ScriptingAPI/GameObjectScriptClasses.h"

#include <string>

namespace GameObjectApiTests
{
using namespace KestoEngine;

namespace
{
::GameObject* Native(KestoEngine::GameObject* wrapper)
{
    return ScriptingObjectToGameObject(wrapper);
}

// Every call of the four families, by the full signature its translated caller looks up.
TEST(GameObjectApiRegistration, EveryBindingIsRegisteredBeforeTheRuntimeStarts)
{
    EXPECT_FALSE(BindingsRegisteredAfterRuntimeStart());
    const char* signatures[] = {
        "KestoEngine.Object::Internal_CloneSingle(KestoEngine.Object)",
        "KestoEngine.Object::INTERNAL_CALL_Internal_InstantiateSingle(KestoEngine.Object,KestoEngine.Vector3&,"
        "KestoEngine.Quaternion&)",
        "KestoEngine.Object::Destroy(KestoEngine.Object,System.Single)",
        "KestoEngine.Object::DestroyImmediate(KestoEngine.Object,System.Boolean)",
        "KestoEngine.Object::FindObjectsOfType(System.Type)",
        "KestoEngine.Object::get_name()",
        "KestoEngine.Object::set_name(System.String)",
        "KestoEngine.Object::DontDestroyOnLoad(KestoEngine.Object)",
        "KestoEngine.Object::get_hideFlags()",
        "KestoEngine.Object::set_hideFlags(KestoEngine.HideFlags)",
        "KestoEngine.Object::ToString()",
        "KestoEngine.Object::CompareBaseObjectsInternal(KestoEngine.Object,KestoEngine.Object)",
        "KestoEngine.GameObject::Internal_CreateGameObject(KestoEngine.GameObject,System.String)",
        "KestoEngine.GameObject::Internal_AddComponentWithType(System.Type)",
        "KestoEngine.GameObject::AddComponent(System.String)",
        "KestoEngine.GameObject::GetComponent(System.Type)",
        "KestoEngine.GameObject::GetComponentByName(System.String)",
        "KestoEngine.GameObject::GetComponentsInternal(System.Type,System.Boolean,System.Boolean,System.Boolean,"
        "System.Boolean)",
        "KestoEngine.GameObject::GetComponentsForListInternal(System.Type,System.Type,System.Boolean,System.Boolean,"
        "System.Boolean,System.Object)",
        "KestoEngine.GameObject::get_transform()",
        "KestoEngine.GameObject::get_activeSelf()",
        "KestoEngine.GameObject::get_activeInHierarchy()",
        "KestoEngine.GameObject::SetActive(System.Boolean)",
        "KestoEngine.GameObject::get_layer()",
        "KestoEngine.GameObject::set_layer(System.Int32)",
        "KestoEngine.GameObject::set_isStatic(System.Boolean)",
        "KestoEngine.GameObject::get_camera()",
        "KestoEngine.GameObject::get_light()",
        "KestoEngine.GameObject::get_renderer()",
        "KestoEngine.GameObject::get_guiText()",
        "KestoEngine.GameObject::get_guiTexture()",
        "KestoEngine.GameObject::get_collider()",
        "KestoEngine.GameObject::Find(System.String)",
        "KestoEngine.GameObject::FindGameObjectsWithTag(System.String)",
        "KestoEngine.GameObject::SendMessage(System.String,System.Object,KestoEngine.SendMessageOptions)",
        "KestoEngine.Component::InternalGetTransform()",
        "KestoEngine.Component::InternalGetGameObject()",
        "KestoEngine.Component::get_rigidbody()",
        "KestoEngine.Component::get_camera()",
        "KestoEngine.Component::get_renderer()",
        "KestoEngine.Component::get_collider()",
        "KestoEngine.Component::GetComponent(System.Type)",
        "KestoEngine.Component::GetComponents(System.Type)",
        "KestoEngine.Component::GetComponentsWithCorrectReturnType(System.Type)",
        "KestoEngine.Component::GetComponentsForListInternal(System.Type,System.Type,System.Boolean,System.Boolean,"
        "System.Object)",
        "KestoEngine.Component::SendMessage(System.String,System.Object,KestoEngine.SendMessageOptions)",
        "KestoEngine.Transform::INTERNAL_get_position(KestoEngine.Vector3&)",
        "KestoEngine.Transform::INTERNAL_set_position(KestoEngine.Vector3&)",
        "KestoEngine.Transform::INTERNAL_get_localPosition(KestoEngine.Vector3&)",
        "KestoEngine.Transform::INTERNAL_set_localPosition(KestoEngine.Vector3&)",
        "KestoEngine.Transform::INTERNAL_get_rotation(KestoEngine.Quaternion&)",
        "KestoEngine.Transform::INTERNAL_set_rotation(KestoEngine.Quaternion&)",
        "KestoEngine.Transform::INTERNAL_get_localRotation(KestoEngine.Quaternion&)",
        "KestoEngine.Transform::INTERNAL_set_localRotation(KestoEngine.Quaternion&)",
        "KestoEngine.Transform::INTERNAL_get_localEulerAngles(KestoEngine.Vector3&)",
        "KestoEngine.Transform::INTERNAL_set_localEulerAngles(KestoEngine.Vector3&)",
        "KestoEngine.Transform::INTERNAL_get_localScale(KestoEngine.Vector3&)",
        "KestoEngine.Transform::INTERNAL_set_localScale(KestoEngine.Vector3&)",
        "KestoEngine.Transform::INTERNAL_get_worldToLocalMatrix(KestoEngine.Matrix4x4&)",
        "KestoEngine.Transform::INTERNAL_get_localToWorldMatrix(KestoEngine.Matrix4x4&)",
        "KestoEngine.Transform::get_parentInternal()",
        "KestoEngine.Transform::set_parentInternal(KestoEngine.Transform)",
        "KestoEngine.Transform::SetParent(KestoEngine.Transform,System.Boolean)",
        "KestoEngine.Transform::get_childCount()",
        "KestoEngine.Transform::GetChild(System.Int32)",
        "KestoEngine.Transform::SetAsFirstSibling()",
        "KestoEngine.Transform::IsChildOf(KestoEngine.Transform)",
        "KestoEngine.Transform::get_hasChanged()",
        "KestoEngine.Transform::set_hasChanged(System.Boolean)",
        "KestoEngine.Transform::INTERNAL_CALL_RotateAroundInternal(KestoEngine.Transform,KestoEngine.Vector3&,"
        "System.Single)",
        "KestoEngine.Transform::INTERNAL_CALL_TransformDirection(KestoEngine.Transform,KestoEngine.Vector3&)",
        "KestoEngine.Transform::INTERNAL_CALL_InverseTransformDirection(KestoEngine.Transform,KestoEngine.Vector3&)",
        "KestoEngine.Transform::INTERNAL_CALL_TransformPoint(KestoEngine.Transform,KestoEngine.Vector3&)",
        "KestoEngine.Transform::INTERNAL_CALL_InverseTransformPoint(KestoEngine.Transform,KestoEngine.Vector3&)",
        "KestoEngine.Transform::INTERNAL_CALL_LookAt(KestoEngine.Transform,KestoEngine.Vector3&,KestoEngine."
        "Vector3&)",
    };
    for (const char* signature : signatures)
        EXPECT_NE(lintra::runtime_resolve_internal_call(signature), nullptr) << signature;
}

TEST_F(GameObjectApiTest, ConstructorsCreateAnActiveGameObjectWithATransform)
{
    KestoEngine::GameObject* named = NewGameObject("Hero");
    KestoEngine::GameObject* unnamed = NewGameObject(nullptr);
    ASSERT_NE(Native(named), nullptr);
    EXPECT_EQ(Native(named)->GetName(), "Hero");
    EXPECT_EQ(Native(unnamed)->GetName(), "New Game Object");
    EXPECT_NE(named->GetInstanceID(), 0);
    EXPECT_TRUE(named->get_activeSelf());
    EXPECT_TRUE(named->get_activeInHierarchy());
    KestoEngine::Transform* transform = named->get_transform();
    ASSERT_NE(transform, nullptr);
    EXPECT_EQ(transform->get_gameObject(), named);
    EXPECT_EQ(named->get_gameObject(), named);
}

TEST_F(GameObjectApiTest, ConstructorWithANullComponentListRaisesAfterTheGameObjectExists)
{
    auto* gameObject = lintra::New<KestoEngine::GameObject>(&lintra::ClassStorage<KestoEngine::GameObject>());
    const RaisedException raised = CatchRaise([&] { gameObject->ctor(Text("Listless"), nullptr); });
    Remember(gameObject);
    EXPECT_EQ(raised.className, "System.NullReferenceException");
    EXPECT_TRUE(KestoEngine::Object::op_Equality(KestoEngine::GameObject::Find(Text("Listless")), gameObject));
}

TEST_F(GameObjectApiTest, FindTakesAPathOfNames)
{
    KestoEngine::GameObject* root = NewGameObject("FindRoot");
    KestoEngine::GameObject* child = NewGameObject("FindChild");
    child->get_transform()->SetParent(root->get_transform());
    EXPECT_EQ(KestoEngine::GameObject::Find(Text("FindRoot/FindChild")), child);
    EXPECT_EQ(KestoEngine::GameObject::Find(Text("/FindRoot")), root);
    EXPECT_EQ(KestoEngine::GameObject::Find(Text("Nowhere")), nullptr);
}

TEST_F(GameObjectApiTest, FindGameObjectsWithTag)
{
    KestoEngine::GameObject* player = NewGameObject("Tagged");
    NewGameObject("Plain");
    if (FindTagByName("Untagged") != 0)
        RegisterDefaultTagsAndLayers();
    if (FindTagByName("Crates") == -1)
        RegisterTagName(kFirstUserTagID + 1, "Crates");
    Native(player)->SetTag(static_cast<uint16_t>(FindTagByName("Crates")));
    Native(player)->UpdateActiveListMembership();

    lintra::ArrayOf<KestoEngine::GameObject*>* found = KestoEngine::GameObject::FindGameObjectsWithTag(Text("Crates"));
    ASSERT_NE(found, nullptr);
    ASSERT_EQ(found->Length(), 1);
    EXPECT_EQ(ElementAt(found, 0), player);
    // Untagged objects are not in the list that is walked.
    EXPECT_EQ(KestoEngine::GameObject::FindGameObjectsWithTag(Text("Untagged"))->Length(), 0);

    const RaisedException raised = CatchRaise([] { KestoEngine::GameObject::FindGameObjectsWithTag(Text("Nope")); });
    EXPECT_EQ(raised.className, "KestoEngine.KestoException");
    EXPECT_EQ(raised.message, "Tag: Nope is not defined!");
}

TEST_F(GameObjectApiTest, LayersOutsideTheRangeAreLoggedAndIgnored)
{
    KestoEngine::GameObject* gameObject = NewGameObject("Layered");
    gameObject->set_layer(8);
    EXPECT_EQ(gameObject->get_layer(), 8);
    for (int32_t layer : {32, -1})
    {
        LoggedMessages logged;
        gameObject->set_layer(layer);
        EXPECT_EQ(gameObject->get_layer(), 8) << layer;
        ASSERT_EQ(logged.All().size(), 1u) << layer;
        EXPECT_EQ(logged.All()[0].message,
                  "A game object can only be in one layer. The layer needs to be in the range [0...31]");
        EXPECT_EQ(logged.All()[0].mode, kLogModeError);
        EXPECT_EQ(logged.All()[0].instanceID, 0);
    }
}

TEST_F(GameObjectApiTest, ActivityFollowsTheParent)
{
    KestoEngine::GameObject* parent = NewGameObject("ActiveParent");
    KestoEngine::GameObject* child = NewGameObject("ActiveChild");
    child->get_transform()->SetParent(parent->get_transform());
    parent->SetActive(false);
    EXPECT_FALSE(parent->get_activeSelf());
    EXPECT_TRUE(child->get_activeSelf());
    EXPECT_FALSE(child->get_activeInHierarchy());
    parent->SetActive(true);
    EXPECT_TRUE(child->get_activeInHierarchy());
}

TEST_F(GameObjectApiTest, AddComponentByNameAndType)
{
    KestoEngine::GameObject* gameObject = NewGameObject("Adder");
    LoggedMessages logged;
    EXPECT_EQ(gameObject->AddComponent(Text("Nope")), nullptr);
    ASSERT_EQ(logged.All().size(), 1u);
    EXPECT_EQ(logged.All()[0].message, "Can't add component because class 'Nope' doesn't exist!");
    EXPECT_EQ(logged.All()[0].mode, kLogModeLog);
    EXPECT_EQ(logged.All()[0].instanceID, gameObject->GetInstanceID());

    Marker* marker = gameObject->AddComponent<Marker>();
    ASSERT_NE(marker, nullptr);
    EXPECT_EQ(gameObject->GetComponent<Marker>(), marker);
    EXPECT_EQ(gameObject->GetComponent(Text("Marker")), marker);
    EXPECT_EQ(marker->get_gameObject(), gameObject);
    // A script component names its script class.
    EXPECT_EQ(Utf8(marker->ToString()), "Adder (Marker)");
    EXPECT_EQ(Utf8(gameObject->get_transform()->ToString()), "Adder (KestoEngine.Transform)");
    EXPECT_EQ(gameObject->AddComponent(static_cast<lintra::Type*>(nullptr)), nullptr);
}

TEST_F(GameObjectApiTest, ComponentArraysAreTypedOnRequest)
{
    KestoEngine::GameObject* gameObject = NewGameObject("Arrays");
    gameObject->AddComponent<Marker>();
    gameObject->AddComponent<Marker>();
    lintra::ArrayOf<KestoEngine::Component*>* plain = gameObject->GetComponents(TypeObjectOf<Marker>());
    ASSERT_EQ(plain->Length(), 2);
    EXPECT_EQ(lintra::ClassFullName(plain->klass), "KestoEngine.Component[]");
    lintra::ArrayOf<Marker*>* typed = gameObject->GetComponents<Marker>();
    ASSERT_EQ(typed->Length(), 2);
    EXPECT_EQ(ElementAt(typed, 0), ElementAt(plain, 0));
}

TEST_F(GameObjectApiTest, SendMessageReachesActiveScriptsOnly)
{
    KestoEngine::GameObject* gameObject = NewGameObject("Messages");
    Receiver* receiver = gameObject->AddComponent<Receiver>();
    ASSERT_NE(receiver, nullptr);
    lintra::Object* value = Text("payload");
    gameObject->SendMessage(Text("Ping"), value, SendMessageOptions::RequireReceiver);
    EXPECT_EQ(receiver->pings, 1);
    EXPECT_EQ(receiver->lastValue, value);
    receiver->SendMessage(Text("Ping"));
    EXPECT_EQ(receiver->pings, 2);

    LoggedMessages logged;
    gameObject->SendMessage(Text("NobodyHasThis"), nullptr, SendMessageOptions::RequireReceiver);
    EXPECT_TRUE(logged.All().empty());
    gameObject->SetActive(false);
    gameObject->SendMessage(Text("Ping"));
    EXPECT_EQ(receiver->pings, 2);
}

TEST_F(GameObjectApiTest, DestroyedObjectsCompareEqualToNullAndKeepTheirID)
{
    KestoEngine::GameObject* first = NewGameObject("Doomed");
    KestoEngine::GameObject* second = NewGameObject("AlsoDoomed");
    KestoEngine::Transform* transform = first->get_transform();
    const int32_t id = first->GetInstanceID();
    EXPECT_EQ(Utf8(first->ToString()), "Doomed (KestoEngine.GameObject)");

    KestoEngine::Object::DestroyImmediate(first);
    KestoEngine::Object::DestroyImmediate(second);
    EXPECT_TRUE(KestoEngine::Object::op_Equality(first, nullptr));
    EXPECT_TRUE(KestoEngine::Object::op_Equality(first, second));
    EXPECT_TRUE(KestoEngine::Object::op_Equality(first, first));
    EXPECT_FALSE(KestoEngine::Object::op_Implicit(first));
    EXPECT_EQ(first->GetInstanceID(), id);
    EXPECT_EQ(ScriptingObjectToTransform(transform), nullptr);
    EXPECT_EQ(Utf8(first->ToString()), "null");

    // Every instance binding raises the same empty null reference on a destroyed object.
    const std::function<void()> calls[] = {
        [&] { first->get_name(); },
        [&] { first->get_transform(); },
        [&] { first->SetActive(true); },
        [&] { first->GetComponent(TypeObjectOf<Marker>()); },
        [&] { first->AddComponent(Text("Transform")); },
        [&] { transform->get_position(); },
        [&] { transform->get_gameObject(); },
        [&] { KestoEngine::Object::Instantiate(first); },
    };
    for (const auto& call : calls)
    {
        const RaisedException raised = CatchRaise(call);
        EXPECT_EQ(raised.className, "System.NullReferenceException");
        EXPECT_EQ(raised.message, "");
    }
    // Destroying null or the destroyed again changes nothing.
    KestoEngine::Object::Destroy(nullptr);
    KestoEngine::Object::DestroyImmediate(nullptr);
    KestoEngine::Object::DestroyImmediate(first);
    KestoEngine::Object::DontDestroyOnLoad(nullptr);
}

TEST_F(GameObjectApiTest, NamesAndHideFlags)
{
    KestoEngine::GameObject* gameObject = NewGameObject("Before");
    gameObject->set_name(Text("After"));
    EXPECT_EQ(Utf8(gameObject->get_name()), "After");
    EXPECT_EQ(Native(gameObject)->GetName(), "After");
    gameObject->set_hideFlags(HideFlags::DontSave);
    EXPECT_EQ(gameObject->get_hideFlags(), HideFlags::DontSave);
}

TEST_F(GameObjectApiTest, GetComponentInChildrenSearchesActiveObjectsDepthFirst)
{
    KestoEngine::GameObject* root = NewGameObject("SearchRoot");
    KestoEngine::GameObject* first = NewGameObject("SearchFirst");
    KestoEngine::GameObject* second = NewGameObject("SearchSecond");
    KestoEngine::GameObject* deep = NewGameObject("SearchDeep");
    first->get_transform()->SetParent(root->get_transform());
    second->get_transform()->SetParent(root->get_transform());
    deep->get_transform()->SetParent(first->get_transform());
    Marker* inDeep = deep->AddComponent<Marker>();
    second->AddComponent<Marker>();

    EXPECT_EQ(root->GetComponentInChildren(TypeObjectOf<Marker>()), inDeep);
    deep->SetActive(false);
    EXPECT_NE(root->GetComponentInChildren(TypeObjectOf<Marker>()), inDeep);
    root->SetActive(false);
    EXPECT_EQ(root->GetComponentInChildren(TypeObjectOf<Marker>()), nullptr);
}
} // namespace
} // namespace GameObjectApiTests
