#include "Runtime/Objects/AddComponent.h"

#include "Runtime/Objects/ClassRegistry.h"
#include "Tests/Objects/SceneFixture.h"
#include "Tests/Support/ConsoleCapture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
int32_t ID(const char* name)
{
    return ClassRegistry::FindClassIDByCString(name);
}
} // namespace

class AddComponentTest : public SceneTest
{
protected:
    void TearDown() override
    {
        for (auto it = m_GameObjects.rbegin(); it != m_GameObjects.rend(); ++it)
        {
            GameObject* gameObject = *it;
            while (gameObject->GetComponentCount() > 0)
            {
                const size_t last = gameObject->GetComponentCount() - 1;
                Component* component = gameObject->GetComponentAtIndex(last);
                gameObject->RemoveComponentAtIndex(last);
                if (component != nullptr)
                    DeleteObject(component);
            }
            DeleteObject(gameObject);
        }
        m_GameObjects.clear();
        SceneTest::TearDown();
    }

    GameObject* Track(GameObject* gameObject)
    {
        m_GameObjects.push_back(gameObject);
        return gameObject;
    }

    // An active game object with a transform and the named components.
    GameObject* Create(const char* name, const std::vector<const char*>& components = {})
    {
        GameObject* gameObject = Track(CreateGameObjectWithComponents(name, "Transform", nullptr));
        for (const char* component : components)
        {
            std::string error;
            EXPECT_NE(AddComponentByName(*gameObject, component, &error), nullptr) << component << ": " << error;
        }
        return gameObject;
    }

    static std::vector<std::string> ClassNames(GameObject& gameObject)
    {
        std::vector<std::string> names;
        for (size_t i = 0; i < gameObject.GetComponentCount(); ++i)
            names.emplace_back(ClassRegistry::GetClassName(gameObject.GetComponentClassIDAtIndex(i)));
        return names;
    }

    std::vector<GameObject*> m_GameObjects;
};

TEST_F(AddComponentTest, RequiredComponentsAreCreatedFirstAndTheRequestedOneIsReturned)
{
    struct Case
    {
        std::vector<const char*> existing;
        const char* added;
        std::vector<std::string> after;
    };
    const Case kCases[] = {
        {{}, "HingeJoint", {"Transform", "Rigidbody", "HingeJoint"}},
        {{}, "HingeJoint2D", {"Transform", "Rigidbody2D", "HingeJoint2D"}},
        {{"BoxCollider"}, "BoxCollider", {"Transform", "BoxCollider", "BoxCollider"}},
        {{"Rigidbody"}, "FixedJoint", {"Transform", "Rigidbody", "FixedJoint"}},
        {{}, "KestoEngine.Rigidbody", {"Transform", "Rigidbody"}},
        {{}, "TextMesh", {"Transform", "MeshRenderer", "TextMesh"}},
    };
    for (const Case& test : kCases)
    {
        GameObject* gameObject = Create("Body", test.existing);
        std::string error;
        Component* added = AddComponentByName(*gameObject, test.added, &error);
        ASSERT_NE(added, nullptr) << test.added << ": " << error;
        EXPECT_TRUE(error.empty()) << error;
        EXPECT_EQ(ClassNames(*gameObject), test.after) << test.added;
        EXPECT_EQ(added, gameObject->GetComponentAtIndex(gameObject->GetComponentCount() - 1)) << test.added;
        EXPECT_EQ(added->GetGameObject(), gameObject);
        EXPECT_EQ(FindObjectByInstanceID(added->GetInstanceID()), added);
    }
}

TEST_F(AddComponentTest, RefusalsCarryTheirMessageAndLeaveTheGameObjectUnchanged)
{
    struct Case
    {
        std::vector<const char*> existing;
        const char* added;
        std::string message;
    };
    const Case kCases[] = {
        {{"Rigidbody"}, "Rigidbody",
         "Can't add component 'Rigidbody' to Body because such a component is already added to the game object!"},
        {{"BoxCollider"}, "BoxCollider2D",
         "Can't add component 'BoxCollider2D' to Body because it conflicts with the existing 'BoxCollider' derived "
         "component!"},
        {{}, "Collider",
         "Cannot add component of type 'Collider' because it is abstract. Add component of type that is derived from "
         "'Collider' instead."},
        {{}, "AudioEchoFilter",
         "Adding component failed. Add required component of type 'AudioListener' or 'AudioSource' to the game object "
         "'Body' first."},
        {{}, "Material", "Can't add component because 'Material' is not derived from Component."},
        {{}, "KestoEngine.GameObject", "Can't add component because 'GameObject' is not derived from Component."},
        {{}, "NoSuchClass", "Can't add component because class 'NoSuchClass' doesn't exist!"},
        {{}, "KestoEngine.NoSuchClass", "Can't add component because class 'NoSuchClass' doesn't exist!"},
        {{}, "", "Can't add component because class '' doesn't exist!"},
        {{"Rigidbody2D"}, "HingeJoint",
         "Can't add component 'HingeJoint' to Body because it conflicts with the existing 'Rigidbody2D' derived "
         "component!"},
        {{}, "Transform",
         "Can't add component 'Transform' to Body because such a component is already added to the game object!"},
    };
    for (const Case& test : kCases)
    {
        GameObject* gameObject = Create("Body", test.existing);
        const std::vector<std::string> before = ClassNames(*gameObject);
        std::string error = "previous text";
        EXPECT_EQ(AddComponentByName(*gameObject, test.added, &error), nullptr) << test.added;
        EXPECT_EQ(error, test.message);
        EXPECT_EQ(ClassNames(*gameObject), before) << test.added;
    }
}

TEST_F(AddComponentTest, UnknownOrOutOfRangeClassIDsAreRefusedWithoutTouchingTheRegistry)
{
    GameObject* gameObject = Create("Body");
    for (int32_t classID : {-1, 7, 236, 100000})
    {
        std::string error;
        EXPECT_EQ(AddComponentWithRequirements(*gameObject, classID, nullptr, error), nullptr);
        EXPECT_EQ(error, "Can't add component because '' is not derived from Component.") << classID;
    }
    EXPECT_EQ(gameObject->GetComponentCount(), 1u);
}

TEST_F(AddComponentTest, GeneratedPrefabsRefuseNewComponents)
{
    GameObject* gameObject = Create("Prefab");
    gameObject->SetPersistent(true);
    gameObject->SetHideFlags(8);
    std::string error;
    EXPECT_EQ(AddComponentByName(*gameObject, "Rigidbody", &error), nullptr);
    EXPECT_EQ(error, "Can't add component 'Rigidbody' to Prefab because the game object is a generated prefab and can "
                     "only be modified through an AssetPostprocessor.");
    EXPECT_EQ(gameObject->GetComponentCount(), 1u);
    gameObject->SetPersistent(false);
}

TEST_F(AddComponentTest, DirectProductionRefusesASecondTransformAndClassesWithoutAFactory)
{
    GameObject* gameObject = Create("Body");
    std::string error;
    EXPECT_EQ(ProduceAndAttachComponent(*gameObject, ID("Transform"), nullptr, &error), nullptr);
    EXPECT_EQ(error, "Can't add a Transform component because one is already added.");
    error.clear();
    EXPECT_EQ(ProduceAndAttachComponent(*gameObject, ID("Collider"), nullptr, &error), nullptr);
    EXPECT_EQ(error, "Can't add component because the component 'Collider' can't be produced.");
    error.clear();
    EXPECT_EQ(ProduceAndAttachComponent(*gameObject, ID("Material"), nullptr, &error), nullptr);
    EXPECT_EQ(error, "Can't add component because the component 'Material' can't be produced.");
    EXPECT_EQ(ClassNames(*gameObject), std::vector<std::string>{"Transform"});
}

TEST_F(AddComponentTest, CanvasReplacesThePlainTransformKeepingValuesAndHierarchy)
{
    GameObject* parent = Create("Parent");
    GameObject* sibling = Create("Sibling");
    GameObject* gameObject = Create("Panel");
    GameObject* child = Create("Child");
    sibling->GetTransform()->SetParent(parent->GetTransform());
    gameObject->GetTransform()->SetParent(parent->GetTransform());
    child->GetTransform()->SetParent(gameObject->GetTransform());
    Transform* old = gameObject->GetTransform();
    const int32_t oldID = old->GetInstanceID();
    const Vector3f position(1.0f, 2.0f, 3.0f);
    const Quaternionf rotation(0.0f, 0.6f, 0.0f, 0.8f);
    const Vector3f scale(2.0f, 3.0f, 4.0f);
    old->SetLocalTRS(position, rotation, scale);

    std::string error;
    Component* canvas = AddComponentByName(*gameObject, "Canvas", &error);
    ASSERT_NE(canvas, nullptr) << error;
    EXPECT_EQ(ClassNames(*gameObject), (std::vector<std::string>{"RectTransform", "Canvas"}));
    EXPECT_EQ(FindObjectByInstanceID(oldID), nullptr);

    Transform* rect = gameObject->GetTransform();
    ASSERT_NE(rect, nullptr);
    EXPECT_EQ(rect->GetClassID(), ID("RectTransform"));
    EXPECT_EQ(rect->GetLocalPosition().x, position.x);
    EXPECT_EQ(rect->GetLocalPosition().z, position.z);
    EXPECT_EQ(rect->GetLocalRotation().y, rotation.y);
    EXPECT_EQ(rect->GetLocalRotation().w, rotation.w);
    EXPECT_EQ(rect->GetLocalScale().y, scale.y);
    EXPECT_EQ(rect->GetParent(), parent->GetTransform());
    ASSERT_EQ(parent->GetTransform()->GetChildCount(), 2u);
    EXPECT_EQ(parent->GetTransform()->ChildAt(1), rect);
    ASSERT_EQ(rect->GetChildCount(), 1u);
    EXPECT_EQ(rect->ChildAt(0), child->GetTransform());
    EXPECT_EQ(child->GetTransform()->GetParent(), rect);

    // The rect transform now satisfies the requirement of a second UI component.
    EXPECT_NE(AddComponentByName(*gameObject, "CanvasGroup", &error), nullptr) << error;
    EXPECT_EQ(gameObject->GetComponentClassIDAtIndex(0), ID("RectTransform"));
}

TEST_F(AddComponentTest, GameObjectsAreCreatedWithTheirComponentListAndFailuresAreLogged)
{
    ConsoleCapture console;
    GameObject* body = Track(CreateGameObjectWithComponents("Body", "Transform", "HingeJoint", "NoSuchClass",
                                                            "KestoEngine.BoxCollider", nullptr));
    EXPECT_EQ(body->GetName(), "Body");
    EXPECT_TRUE(body->IsActive());
    EXPECT_EQ(ClassNames(*body), (std::vector<std::string>{"Transform", "Rigidbody", "HingeJoint", "BoxCollider"}));
    EXPECT_TRUE(console.Contains("Can't add component because class 'NoSuchClass' doesn't exist!")) << console.Text();

    GameObject* hidden = Track(CreateGameObjectWithComponentsAndFlags("Hidden", false, 2, "Transform", nullptr));
    EXPECT_FALSE(hidden->IsActive());
    EXPECT_EQ(hidden->GetHideFlags(), 2);
    ASSERT_EQ(hidden->GetComponentCount(), 1u);
    EXPECT_EQ(hidden->GetComponentAtIndex(0)->GetHideFlags(), 2);

    GameObject* empty = Track(CreateGameObjectWithComponents("Empty", nullptr));
    EXPECT_EQ(empty->GetComponentCount(), 0u);

    GameObject* fromScript = Track(CreateGameObjectFromScript(nullptr));
    EXPECT_EQ(fromScript->GetName(), "New Game Object");
    EXPECT_TRUE(fromScript->IsActiveInHierarchy());
    EXPECT_EQ(ClassNames(*fromScript), std::vector<std::string>{"Transform"});
}

TEST_F(AddComponentTest, ScriptEntryPointsLogFailuresAsPlainMessages)
{
    GameObject* gameObject = Create("Body");
    ConsoleCapture console;
    EXPECT_EQ(AddComponentByNameFromScript(gameObject, "Collider"), nullptr);
    EXPECT_TRUE(console.Contains("Cannot add component of type 'Collider' because it is abstract.")) << console.Text();
    EXPECT_EQ(AddComponentByNameFromScript(nullptr, "Rigidbody"), nullptr);
    EXPECT_EQ(AddComponentByTypeFromScript(gameObject, nullptr), nullptr);
    EXPECT_EQ(gameObject->GetComponentCount(), 1u);
    // Without a script runtime the component is made but there is no wrapper to hand back.
    EXPECT_EQ(AddComponentByNameFromScript(gameObject, "Rigidbody"), nullptr);
    EXPECT_EQ(ClassNames(*gameObject), (std::vector<std::string>{"Transform", "Rigidbody"}));
}
