#include "Runtime/Objects/AddComponent.h"
#include "Runtime/Mono/ScriptRuntimeClasses.h"
#include "Runtime/Objects/Behaviour.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/DestroyObject.h"
#include "Runtime/Objects/GameObjectQueries.h"
#include "Runtime/Objects/Instantiate.h"
#include "Tests/Objects/FakeScriptComponents.h"
#include "Tests/Objects/SceneFixture.h"
#include "Tests/Support/ConsoleCapture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
constexpr int32_t kRigidbodyClassID = 54;
constexpr int32_t kColliderClassID = 56;
constexpr int32_t kBoxColliderClassID = 65;

// Adding, destroying, copying and finding script components through a fake script runtime.
class ScriptComponentTest : public SceneTest
{
protected:
    void TearDown() override
    {
        for (int32_t id : m_GameObjectIDs)
        {
            if (Object* gameObject = FindObjectByInstanceID(id))
                DestroyObjectChecked(gameObject, true);
        }
        SceneTest::TearDown();
    }

    GameObject* Create(const char* name)
    {
        GameObject* gameObject = CreateGameObjectWithComponents(name, "Transform", nullptr);
        m_GameObjectIDs.push_back(gameObject->GetInstanceID());
        return gameObject;
    }

    Component* AddScript(GameObject& gameObject, FakeScriptClass& klass, std::string& error)
    {
        return AddComponentWithRequirements(gameObject, kScriptComponentClassID, klass.Handle(), error);
    }

    // Native class names, with script components as their script class's name.
    std::vector<std::string> Contents(GameObject& gameObject)
    {
        std::vector<std::string> names;
        for (size_t i = 0; i < gameObject.GetComponentCount(); ++i)
        {
            Component* component = gameObject.GetComponentAtIndex(i);
            FakeScriptClass* klass = m_Scripts.ClassOf(component);
            names.emplace_back(component->GetClassID() == kScriptComponentClassID
                                   ? (klass != nullptr ? klass->name : std::string("<missing>"))
                                   : ClassRegistry::GetClassName(component->GetClassID()));
        }
        return names;
    }

    FakeScriptComponents m_Scripts;
    std::vector<int32_t> m_GameObjectIDs;
};

using Names = std::vector<std::string>;
} // namespace

TEST_F(ScriptComponentTest, ScriptsWhoseClassCannotBeAddedAreRefusedWithTheAssetName)
{
    struct Case
    {
        int32_t status;
        bool editorScript;
        const char* message;
    };
    const Case kCases[] = {
        {kScriptStatusFileNameMismatch, true,
         "Can't add script behaviour MoverAsset. The scripts file name does not match the name of the class defined "
         "in the script!"},
        {kScriptStatusAbstract, true,
         "Can't add script behaviour MoverAsset because it is an editor script. To attach a script it needs to be "
         "outside the 'Editor' folder."},
        {kScriptStatusInterface, false, "Can't add script behaviour MoverAsset. The script can't be an interface!"},
        {kScriptStatusAbstract, false, "Can't add script behaviour MoverAsset. The script class can't be abstract!"},
        {kScriptStatusNoClass, false,
         "Script MoverAsset has not finished compilation yet. Please wait until compilation of the script has "
         "finished and try again."},
        {kScriptStatusGeneric, false, "Can't add script behaviour MoverAsset. Generic MonoBehaviours are not supported!"},
        {-2, false, "Can't add script behaviour MoverAsset. The script needs to derive from MonoBehaviour!"},
        {7, false, "Can't add script behaviour MoverAsset. The script needs to derive from MonoBehaviour!"},
    };
    GameObject* gameObject = Create("Body");
    for (const Case& test : kCases)
    {
        FakeScriptClass& mover = m_Scripts.DefineClass("Mover");
        m_Scripts.AddScript(mover, test.status, test.editorScript, "MoverAsset");
        std::string error = "previous text";
        EXPECT_EQ(AddScript(*gameObject, mover, error), nullptr) << test.status;
        EXPECT_EQ(error, test.message);
        EXPECT_EQ(Contents(*gameObject), Names{"Transform"});
    }
}

TEST_F(ScriptComponentTest, DisallowMultipleRefusesTheSameClassAndSiblingsOfTheMarkedBase)
{
    FakeScriptClass& single = m_Scripts.DefineClass("Single");
    single.disallowMultiple = true;
    FakeScriptClass& weapon = m_Scripts.DefineClass("Weapon");
    weapon.disallowMultiple = true;
    FakeScriptClass& sword = m_Scripts.DefineClass("Sword", "", &weapon);
    FakeScriptClass& bow = m_Scripts.DefineClass("Bow", "", &weapon);
    FakeScriptClass& plain = m_Scripts.DefineClass("Plain");
    m_Scripts.AddScript(bow);

    GameObject* gameObject = Create("Body");
    std::string error;
    for (FakeScriptClass* klass : {&single, &sword, &plain, &plain})
        ASSERT_NE(AddScript(*gameObject, *klass, error), nullptr) << klass->name << ": " << error;
    const Names before = Contents(*gameObject);
    EXPECT_EQ(before, (Names{"Transform", "Single", "Sword", "Plain", "Plain"}));

    EXPECT_EQ(AddScript(*gameObject, single, error), nullptr);
    EXPECT_EQ(error, "Can't add 'Single' to Body because a 'Single' is already added to the game object!");
    EXPECT_EQ(AddScript(*gameObject, bow, error), nullptr);
    EXPECT_EQ(error, "Can't add 'Bow' to Body because a 'Sword' is already added to the game object!\nA GameObject "
                     "can only contain one 'Weapon' component");
    EXPECT_EQ(Contents(*gameObject), before);
}

TEST_F(ScriptComponentTest, DeclaredRequirementsAddNativeAndScriptComponentsFirst)
{
    FakeScriptClass& engine = m_Scripts.DefineClass("Engine");
    m_Scripts.AddScript(engine);
    FakeScriptClass& ghost = m_Scripts.DefineClass("Ghost");
    FakeScriptClass& driver = m_Scripts.DefineClass("Driver");
    driver.requiredTypes = {nullptr, &m_Scripts.NativeClass(kRigidbodyClassID), &ghost, &engine,
                            &m_Scripts.NativeClass(kColliderClassID)};
    m_Scripts.AddScript(driver);

    GameObject* gameObject = Create("Car");
    std::string error;
    ASSERT_NE(AddComponentByName(*gameObject, "KestoEngine.BoxCollider", &error), nullptr) << error;
    // Null entries and script classes without a script are skipped; the box collider already
    // provides a collider.
    Component* added = AddScript(*gameObject, driver, error);
    ASSERT_NE(added, nullptr) << error;
    EXPECT_TRUE(error.empty()) << error;
    EXPECT_EQ(Contents(*gameObject), (Names{"Transform", "BoxCollider", "Rigidbody", "Engine", "Driver"}));
    EXPECT_EQ(m_Scripts.ClassOf(added), &driver);

    // Everything required is now there: a second driver brings nothing along.
    ASSERT_NE(AddScript(*gameObject, driver, error), nullptr) << error;
    EXPECT_EQ(gameObject->GetComponentCount(), 6u);

    // Without a collider the abstract requirement stops the whole request.
    GameObject* bare = Create("Bare");
    EXPECT_EQ(AddScript(*bare, driver, error), nullptr);
    EXPECT_EQ(error, "Adding component failed. Add required component of type 'MeshCollider' or 'BoxCollider' or "
                     "'SphereCollider' or 'CapsuleCollider' or 'RaycastCollider' or 'CharacterController' or "
                     "'WheelCollider' or 'TerrainCollider' to the game object 'Bare' first.");
    EXPECT_EQ(Contents(*bare), Names{"Transform"});
}

TEST_F(ScriptComponentTest, ScriptsRequiringEachOtherAreAddedOnceEach)
{
    FakeScriptClass& first = m_Scripts.DefineClass("First");
    FakeScriptClass& second = m_Scripts.DefineClass("Second");
    first.requiredTypes = {&second};
    second.requiredTypes = {&first};
    m_Scripts.AddScript(first);
    m_Scripts.AddScript(second);

    GameObject* gameObject = Create("Pair");
    std::string error;
    Component* added = AddScript(*gameObject, first, error);
    ASSERT_NE(added, nullptr) << error;
    EXPECT_EQ(Contents(*gameObject), (Names{"Transform", "Second", "First"}));
    EXPECT_EQ(m_Scripts.ClassOf(added), &first);

    // A required base class is satisfied by a derived script already there.
    FakeScriptClass& weapon = m_Scripts.DefineClass("Weapon");
    FakeScriptClass& sword = m_Scripts.DefineClass("Sword", "", &weapon);
    FakeScriptClass& wielder = m_Scripts.DefineClass("Wielder");
    wielder.requiredTypes = {&weapon};
    m_Scripts.AddScript(weapon);
    GameObject* knight = Create("Knight");
    ASSERT_NE(AddScript(*knight, sword, error), nullptr) << error;
    ASSERT_NE(AddScript(*knight, wielder, error), nullptr) << error;
    EXPECT_EQ(Contents(*knight), (Names{"Transform", "Sword", "Wielder"}));
}

TEST_F(ScriptComponentTest, ByNameAndByTypeReachScriptsAndNativeClasses)
{
    FakeScriptClass& mover = m_Scripts.DefineClass("Mover");
    m_Scripts.AddScript(mover);
    FakeScriptClass& spawned = m_Scripts.DefineClass("Spawned");

    GameObject* gameObject = Create("Body");
    std::string error;
    Component* byName = AddComponentByName(*gameObject, "Mover", &error);
    ASSERT_NE(byName, nullptr) << error;
    EXPECT_EQ(m_Scripts.ClassOf(byName), &mover);
    EXPECT_EQ(m_Scripts.StateOf(byName)->scriptInstanceID, m_Scripts.scriptClasses.begin()->first->GetInstanceID());

    // A script class without a script asset gets one made at run time.
    ScriptingObjectPtr wrapper = AddComponentByTypeFromScript(gameObject, spawned.TypeObjectHandle());
    ASSERT_NE(wrapper, nullptr);
    EXPECT_EQ(m_Scripts.scriptsCreatedAtRunTime, 1);
    Component* last = gameObject->GetComponentAtIndex(gameObject->GetComponentCount() - 1);
    EXPECT_EQ(wrapper, reinterpret_cast<ScriptingObjectPtr>(last));
    EXPECT_EQ(m_Scripts.ClassOf(last), &spawned);
    EXPECT_NE(m_Scripts.StateOf(last)->scriptInstanceID, 0);

    EXPECT_NE(AddComponentByTypeFromScript(gameObject, m_Scripts.NativeClass(kRigidbodyClassID).TypeObjectHandle()),
              nullptr);
    EXPECT_EQ(Contents(*gameObject), (Names{"Transform", "Mover", "Spawned", "Rigidbody"}));

    ConsoleCapture console;
    EXPECT_EQ(AddComponentByTypeFromScript(gameObject, m_Scripts.NativeClass(kColliderClassID).TypeObjectHandle()),
              nullptr);
    EXPECT_TRUE(console.Contains("Cannot add component of type 'Collider' because it is abstract.")) << console.Text();
}

TEST_F(ScriptComponentTest, AScriptThatDestroysItselfWhileBeingAddedLeavesTheOthersInPlace)
{
    FakeScriptClass& fleeting = m_Scripts.DefineClass("Fleeting");
    FakeScriptClass& host = m_Scripts.DefineClass("Host");
    m_Scripts.AddScript(fleeting);
    host.requiredTypes = {&fleeting};
    m_Scripts.destroyWhenScripted = &fleeting;

    GameObject* gameObject = Create("Body");
    std::string error;
    Component* added = AddScript(*gameObject, host, error);
    ASSERT_NE(added, nullptr) << error;
    EXPECT_EQ(Contents(*gameObject), (Names{"Transform", "Host"}));
    EXPECT_EQ(AddScript(*gameObject, fleeting, error), nullptr);
    EXPECT_EQ(Contents(*gameObject), (Names{"Transform", "Host"}));
}

TEST_F(ScriptComponentTest, DestroyNamesScriptsByClassAndRefusesOnesAlreadyBeingDestroyed)
{
    FakeScriptClass& enemy = m_Scripts.DefineClass("Enemy");
    GameObject* gameObject = Create("Body");
    std::string error;
    Component* script = AddScript(*gameObject, enemy, error);
    ASSERT_NE(script, nullptr) << error;
    EXPECT_EQ(GetComponentDisplayName(script), "Enemy (Script)");
    EXPECT_TRUE(CanRemoveComponent(script, error));

    m_Scripts.StateOf(script)->beingDestroyed = true;
    {
        ConsoleCapture console;
        DestroyObjectChecked(script, false);
        EXPECT_TRUE(console.Contains("Destroying object multiple times. Don't use DestroyImmediate on the same object "
                                     "in OnDisable or OnDestroy."))
            << console.Text();
    }
    EXPECT_EQ(gameObject->GetComponentCount(), 2u);

    m_Scripts.StateOf(script)->beingDestroyed = false;
    m_Scripts.StateOf(script)->klass = nullptr;
    EXPECT_EQ(GetComponentDisplayName(script), " (Script)");
    const int32_t scriptID = script->GetInstanceID();
    DestroyObjectChecked(script, false);
    EXPECT_EQ(FindObjectByInstanceID(scriptID), nullptr);
    EXPECT_EQ(Contents(*gameObject), Names{"Transform"});
}

TEST_F(ScriptComponentTest, CopiesGetTheirScriptBeforeTheirData)
{
    FakeScriptClass& mover = m_Scripts.DefineClass("Mover");
    MonoScript* moverScript = m_Scripts.AddScript(mover);
    FakeScriptClass& loose = m_Scripts.DefineClass("Loose");
    GameObject* gameObject = Create("Body");
    std::string error;
    auto* scripted = static_cast<Behaviour*>(AddScript(*gameObject, mover, error));
    auto* classOnly = static_cast<Behaviour*>(AddScript(*gameObject, loose, error));
    ASSERT_NE(classOnly, nullptr) << error;
    scripted->SetEnabled(false);

    auto* copy = static_cast<GameObject*>(InstantiateObject(*gameObject));
    ASSERT_NE(copy, nullptr);
    m_GameObjectIDs.push_back(copy->GetInstanceID());
    EXPECT_EQ(copy->GetName(), "Body(Clone)");
    ASSERT_EQ(Contents(*copy), (Names{"Transform", "Mover", "Loose"}));
    auto* scriptedCopy = static_cast<Behaviour*>(copy->GetComponentAtIndex(1));
    const FakeBehaviourState* state = m_Scripts.StateOf(scriptedCopy);
    EXPECT_EQ(state->scriptInstanceID, moverScript->GetInstanceID());
    EXPECT_TRUE(state->enabledWhenScripted);
    EXPECT_FALSE(scriptedCopy->GetEnabled());
    EXPECT_EQ(m_Scripts.StateOf(copy->GetComponentAtIndex(2))->scriptInstanceID, 0);
}

TEST_F(ScriptComponentTest, FindComponentWithScriptMatchesTheScriptClassOrItsDerivedClasses)
{
    FakeScriptClass& weapon = m_Scripts.DefineClass("Weapon");
    FakeScriptClass& sword = m_Scripts.DefineClass("Sword", "", &weapon);
    FakeScriptClass& bow = m_Scripts.DefineClass("Bow", "", &weapon);
    FakeScriptClass& shield = m_Scripts.DefineClass("Shield");
    MonoScript* weaponScript = m_Scripts.AddScript(weapon);
    MonoScript* bowScript = m_Scripts.AddScript(bow);
    MonoScript* shieldScript = m_Scripts.AddScript(shield);
    FakeScriptClass& broken = m_Scripts.DefineClass("Broken");
    MonoScript* brokenScript = m_Scripts.AddScript(broken, kScriptStatusNoClass);

    GameObject* gameObject = Create("Knight");
    std::string error;
    Component* missing = AddScript(*gameObject, shield, error);
    m_Scripts.StateOf(missing)->klass = nullptr;
    Component* swordComponent = AddScript(*gameObject, sword, error);
    Component* bowComponent = AddScript(*gameObject, bow, error);
    Component* box = AddComponentByName(*gameObject, "BoxCollider", &error);
    ASSERT_NE(box, nullptr) << error;

    struct Case
    {
        int32_t classID;
        MonoScript* script;
        Component* found;
    };
    const Case kCases[] = {
        {kScriptComponentClassID, weaponScript, swordComponent},
        {kScriptComponentClassID, bowScript, bowComponent},
        {kScriptComponentClassID, shieldScript, nullptr},
        {kScriptComponentClassID, brokenScript, nullptr},
        {kScriptComponentClassID, nullptr, nullptr},
        {kColliderClassID, weaponScript, box},
        {kBoxColliderClassID, nullptr, box},
        {kRigidbodyClassID, nullptr, nullptr},
    };
    for (const Case& test : kCases)
        EXPECT_EQ(FindComponentWithScript(*gameObject, test.classID, test.script), test.found) << test.classID;
}

TEST_F(ScriptComponentTest, DescriptionsOfScriptsNameTheirFullClass)
{
    FakeScriptClass& enemy = m_Scripts.DefineClass("Enemy", "Game");
    FakeScriptClass& plain = m_Scripts.DefineClass("Plain");
    GameObject* gameObject = Create("Player");
    std::string error;
    Component* namespaced = AddScript(*gameObject, enemy, error);
    Component* global = AddScript(*gameObject, plain, error);
    EXPECT_EQ(GetObjectDescription(namespaced), "Player (Game.Enemy)");
    EXPECT_EQ(GetObjectDescription(global), "Player (Plain)");
    m_Scripts.StateOf(global)->klass = nullptr;
    EXPECT_EQ(GetObjectDescription(global), "Player ()");
}
