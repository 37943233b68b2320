// Wrappers of engine objects, component queries, messages by name, the search by type and
// scriptable objects.
#include "Kits/Lintra/LintraList.h"
#include "Runtime/Player/PlayerClasses.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/MonoScriptCache.h"
#include "Runtime/Mono/ScriptingComponentQueries.h"
#include "Runtime/Mono/ScriptingObjectServices.h"
#include "Runtime/Mono/ScriptingObjectWrapper.h"
#include "Runtime/Objects/BareClasses.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Camera/OcclusionArea.h"
#include "Runtime/Renderers/MeshFilter.h"
#include "Runtime/Renderers/MeshRenderer.h"
#include "Runtime/Objects/ManagerContext.h"
#include "Runtime/Objects/ObjectRegistry.h"
#include "Runtime/Objects/ScriptComponentFunctions.h"
#include "Tests/Mono/ScriptObjectsFixture.h"
#include "Tests/Mono/ScriptObjectsTestClasses.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

namespace
{
using scriptobjects::ReceivedCalls;

ScriptingObject TypeOf(const char* ns, const char* name)
{
    ScriptingClass klass = TestClass(ns, name);
    EXPECT_NE(klass, nullptr) << name;
    return klass != nullptr ? ScriptingClassGetTypeObject(klass) : nullptr;
}

std::vector<int32_t> InstanceIDsOf(ScriptingArray array)
{
    std::vector<int32_t> ids;
    for (int i = 0; i < ScriptingArrayLength(array); ++i)
        ids.push_back(ScriptingObjectGetInstanceID(ScriptingArrayGetObject(array, i)));
    return ids;
}

class ScriptObjectsWrapperTest : public ScriptObjectsTest
{
protected:
    void SetUp() override
    {
        ScriptObjectsTest::SetUp();
        ReceivedCalls().clear();
    }
};

TEST_F(ScriptObjectsWrapperTest, AnObjectGetsOneWrapperThatLosesItsPointerWithTheObject)
{
    GameObject* gameObject = MakeGameObject("Player");
    ScriptingObject wrapper = GetOrCreateScriptingWrapper(gameObject);
    ASSERT_NE(wrapper, nullptr);
    EXPECT_EQ(ScriptingObjectGetClass(wrapper), TestClass("KestoEngine", "GameObject"));
    EXPECT_EQ(GetOrCreateScriptingWrapper(gameObject), wrapper);
    EXPECT_EQ(GetOrCreateScriptingWrapperForInstanceID(gameObject->GetInstanceID()), wrapper);
    EXPECT_EQ(ScriptingObjectGetCachedPtr(wrapper), gameObject);
    const int32_t instanceID = gameObject->GetInstanceID();
    EXPECT_EQ(ScriptingObjectGetInstanceID(wrapper), instanceID);
    EXPECT_NE(gameObject->GetScriptingGCHandle(), 0u);

    const ScriptingGCHandle keep = ScriptingGCHandleNew(wrapper);
    m_Made.DeleteAll();
    EXPECT_EQ(ScriptingObjectGetCachedPtr(wrapper), nullptr);
    EXPECT_EQ(ScriptingObjectGetInstanceID(wrapper), instanceID);
    EXPECT_EQ(GetOrCreateScriptingWrapperForInstanceID(instanceID), nullptr);
    EXPECT_EQ(GetOrCreateScriptingWrapperForInstanceID(0), nullptr);
    ScriptingGCHandleFree(keep);
}

TEST_F(ScriptObjectsWrapperTest, ClassesWithoutManagedTwinGetNoWrapper)
{
    // An occlusion area's nearest managed ancestor is Component; a manager's is only Object.
    GameObject* gameObject = MakeGameObject("Area");
    Component* area = AddComponent<OcclusionArea>(*gameObject);
    ScriptingObject wrapper = GetOrCreateScriptingWrapper(area);
    ASSERT_NE(wrapper, nullptr);
    EXPECT_EQ(ScriptingObjectGetClass(wrapper), GetCommonScriptingClasses().component);
    EXPECT_EQ(GetOrCreateScriptingWrapper(&MonoManagerSingleton()), nullptr);
    EXPECT_EQ(GetOrCreateScriptingWrapper(nullptr), nullptr);
    // A script component is wrapped only by its script instance.
    MonoBehaviour* empty = AddComponent<MonoBehaviour>(*gameObject);
    EXPECT_EQ(GetOrCreateScriptingWrapper(empty), nullptr);
    EXPECT_EQ(CreateScriptingObjectForClassID(0) != nullptr, true);
}

TEST_F(ScriptObjectsWrapperTest, TwoThreadsRacingForAWrapperGetTheSameOne)
{
    for (int round = 0; round < 20; ++round)
    {
        GameObject* gameObject = MakeGameObject("Raced");
        ScriptingObject seen[2] = {};
        ScriptingGCHandle handles[2] = {};
        std::thread other([&] {
            ScriptingThread thread = ScriptingThreadAttach();
            seen[1] = GetOrCreateScriptingWrapper(gameObject);
            handles[1] = ScriptingGCHandleNew(seen[1]);
            ScriptingThreadDetach(thread);
        });
        seen[0] = GetOrCreateScriptingWrapper(gameObject);
        handles[0] = ScriptingGCHandleNew(seen[0]);
        other.join();
        ASSERT_NE(seen[0], nullptr);
        EXPECT_EQ(seen[0], seen[1]);
        EXPECT_EQ(gameObject->GetCachedScriptingObject(), seen[0]);
        for (ScriptingGCHandle handle : handles)
            ScriptingGCHandleFree(handle);
    }
}

TEST_F(ScriptObjectsWrapperTest, ManagedClassesMapToNativeClassIDs)
{
    const struct
    {
        const char* ns;
        const char* name;
        int32_t classID;
    } cases[] = {
        {"KestoEngine", "Camera", 20},     {"KestoEngine", "MeshRenderer", 23}, {"KestoEngine", "Object", 0},
        {"KestoEngine", "MonoBehaviour", 114}, {"KestoEngine", "ScriptableObject", 114}, {"", "Receiver", 114},
        {"", "Settings", 114},           {"", "Transform", 114},           {"", "Unrelated", -1},
    };
    for (const auto& test : cases)
        EXPECT_EQ(ScriptingClassToClassID(FindScriptingClassInAssemblies("", test.ns, test.name)), test.classID)
            << test.name;
    EXPECT_EQ(ScriptingClassToClassID(TestClass("KestoEngine", "Transform")), 4);
}

TEST_F(ScriptObjectsWrapperTest, ScriptComponentsMakeTheirInstanceConnectedBeforeTheConstructor)
{
    GameObject* gameObject = MakeGameObject("Scripted");
    MonoBehaviour* behaviour = AddScript(*gameObject, "Receiver");
    ScriptingObject instance = behaviour->GetInstance();
    ASSERT_NE(instance, nullptr);
    EXPECT_EQ(ScriptingObjectGetClass(instance), TestClass("", "Receiver"));
    EXPECT_TRUE(static_cast<scriptobjects::Receiver*>(instance)->sawNativeInConstructor);
    EXPECT_EQ(GetOrCreateScriptingWrapper(behaviour), instance);
    EXPECT_EQ(behaviour->GetScriptFullClassName(), "Receiver");
    EXPECT_EQ(behaviour->GetScriptType(), kScriptTypeMonoBehaviour);
    EXPECT_NE(behaviour->GetMethods(), nullptr);
    EXPECT_EQ(MonoBehaviourGetScriptClass(behaviour), TestClass("", "Receiver"));

    behaviour->ReleaseScriptInstance();
    EXPECT_EQ(ScriptingObjectGetCachedPtr(instance), nullptr);
    EXPECT_EQ(behaviour->GetInstance(), nullptr);
    EXPECT_EQ(behaviour->GetMethods(), nullptr);
}

TEST_F(ScriptObjectsWrapperTest, MissingAndInvalidScriptsWarnAndMakeNoInstance)
{
    GameObject* gameObject = MakeGameObject("Broken");
    MonoBehaviour* missing = AddComponent<MonoBehaviour>(*gameObject);
    MonoBehaviour* abstract = AddComponent<MonoBehaviour>(*gameObject);
    ScriptReportCapture capture;
    missing->SetClassIdentifier(nullptr);
    abstract->SetScriptClass(TestClass("", "AbstractScript"));
    EXPECT_EQ(missing->GetInstance(), nullptr);
    EXPECT_EQ(missing->GetScriptType(), kScriptTypeScriptMissing);
    EXPECT_EQ(abstract->GetInstance(), nullptr);
    const auto missingReports = capture.Containing("The referenced script on this Behaviour is missing!");
    ASSERT_FALSE(missingReports.empty());
    EXPECT_EQ(missingReports[0].mode, 0x200);
    EXPECT_EQ(missingReports[0].instanceID, missing->GetInstanceID());
    const auto abstractReports =
        capture.Containing("The class named 'AbstractScript' is abstract. The script class can't be abstract!");
    ASSERT_EQ(abstractReports.size(), 1u);
    EXPECT_EQ(abstractReports[0].instanceID, abstract->GetInstanceID());
}

TEST_F(ScriptObjectsWrapperTest, ComponentQueriesMatchEngineClassesScriptsAndInterfaces)
{
    GameObject* gameObject = MakeGameObject("Queried");
    AddComponent<MeshRenderer>(*gameObject);
    MonoBehaviour* other = AddScript(*gameObject, "OtherReceiver");
    MonoBehaviour* receiver = AddScript(*gameObject, "Receiver");

    ScriptingObject renderer = ScriptingGetComponentOfType(*gameObject, TypeOf("KestoEngine", "Renderer"));
    ASSERT_NE(renderer, nullptr);
    EXPECT_EQ(ScriptingObjectGetClass(renderer), TestClass("KestoEngine", "MeshRenderer"));
    EXPECT_EQ(ScriptingGetComponentOfType(*gameObject, TypeOf("KestoEngine", "Camera")), nullptr);
    // The first script deriving from Receiver, and the first implementing the interface.
    EXPECT_EQ(ScriptingGetComponentOfType(*gameObject, TypeOf("", "Receiver")), other->GetInstance());
    EXPECT_EQ(ScriptingGetComponentOfType(*gameObject, TypeOf("", "IProbe")), other->GetInstance());

    ScriptingArray scripts = GetComponentsOfTypeAsArray(*gameObject, TypeOf("", "Receiver"), true, false, false, false);
    EXPECT_EQ(ScriptingObjectGetClass(reinterpret_cast<ScriptingObject>(scripts)),
              ScriptingArrayClassGet(TestClass("", "Receiver"), 1));
    EXPECT_EQ(InstanceIDsOf(scripts), (std::vector<int32_t>{other->GetInstanceID(), receiver->GetInstanceID()}));
    ScriptingArray untyped = GetComponentsOfTypeAsArray(*gameObject, TypeOf("", "IProbe"), false, false, false, false);
    EXPECT_EQ(ScriptingObjectGetClass(reinterpret_cast<ScriptingObject>(untyped)),
              ScriptingArrayClassGet(GetCommonScriptingClasses().component, 1));

    EXPECT_EQ(GetComponentByName(*gameObject, "MeshRenderer"), renderer);
    EXPECT_EQ(GetComponentByName(*gameObject, "Receiver"), other->GetInstance());
    EXPECT_EQ(GetComponentByName(*gameObject, "OtherReceiver"), other->GetInstance());
    EXPECT_EQ(GetComponentByName(*gameObject, ""), nullptr);
    EXPECT_EQ(GetComponentByName(*gameObject, "Nothing"), nullptr);
}

TEST_F(ScriptObjectsWrapperTest, RecursiveQueriesSkipInactiveObjectsButGoOnBelowThem)
{
    GameObject* root = MakeGameObject("Root");
    GameObject* inactive = MakeGameObject("Inactive", root, false);
    GameObject* below = MakeGameObject("Below", inactive);
    GameObject* sibling = MakeGameObject("Sibling", root);
    std::vector<int32_t> expectedActive;
    for (GameObject* gameObject : {root, inactive, below, sibling})
    {
        MonoBehaviour* script = AddScript(*gameObject, "Receiver");
        if (gameObject->IsActiveInHierarchy())
            expectedActive.push_back(script->GetInstanceID());
    }
    ASSERT_FALSE(below->IsActiveInHierarchy());
    EXPECT_EQ(InstanceIDsOf(GetComponentsOfTypeAsArray(*root, TypeOf("", "Receiver"), true, true, false, false)),
              expectedActive);
    EXPECT_EQ(ScriptingArrayLength(GetComponentsOfTypeAsArray(*root, TypeOf("", "Receiver"), true, true, true, false)),
              4);
    // Parent searches walk up to the root.
    EXPECT_EQ(ScriptingArrayLength(GetComponentsOfTypeAsArray(*below, TypeOf("", "Receiver"), true, true, true, true)),
              3);
    // A single query searches an inactive game object too.
    EXPECT_NE(ScriptingGetComponentOfType(*inactive, TypeOf("", "Receiver")), nullptr);
}

TEST_F(ScriptObjectsWrapperTest, QueriesIntoAListReuseOrReplaceItsArray)
{
    const struct
    {
        int matches;
        int capacity;
        int expectedLength;
    } cases[] = {{3, 8, 8}, {12, 8, 12}};
    for (const auto& test : cases)
    {
        GameObject* gameObject = MakeGameObject("Listed");
        for (int i = 0; i < test.matches; ++i)
            AddScript(*gameObject, "Receiver");
        ScriptingClass element = TestClass("", "Receiver");
        auto* list = lintra::List<lintra::Object*>::New();
        ScriptingArray items = ScriptingArrayNew(element, test.capacity);
        for (int i = 0; i < test.capacity; ++i)
            ScriptingArraySetObject(items, i, reinterpret_cast<ScriptingObject>(list));
        list->_items = reinterpret_cast<lintra::ArrayOf<lintra::Object*>*>(items);
        list->_size = test.capacity;
        const int32_t version = list->_version;

        GetComponentsOfTypeIntoList(*gameObject, TypeOf("", "Receiver"), TypeOf("", "Receiver"), false, false, false,
                                    reinterpret_cast<ScriptingObject>(list));
        ScriptingArray now = reinterpret_cast<ScriptingArray>(list->_items);
        EXPECT_EQ(list->_size, test.matches);
        EXPECT_EQ(list->_version, version + 1);
        EXPECT_EQ(ScriptingArrayLength(now), test.expectedLength);
        EXPECT_EQ(now == items, test.matches <= test.capacity);
        for (int i = 0; i < ScriptingArrayLength(now); ++i)
            EXPECT_EQ(ScriptingArrayGetObject(now, i) == nullptr, i >= test.matches) << i;
    }
}

TEST_F(ScriptObjectsWrapperTest, SendMessageReachesEveryScriptOfAnActiveGameObject)
{
    GameObject* gameObject = MakeGameObject("Target");
    MonoBehaviour* first = AddScript(*gameObject, "Receiver");
    MonoBehaviour* second = AddScript(*gameObject, "OtherReceiver");
    EXPECT_TRUE(SendMessageToGameObject(*gameObject, "Hit", nullptr));
    EXPECT_TRUE(SendMessageToGameObject(*gameObject, "HitWith", reinterpret_cast<ScriptingObject>(first->GetInstance())));
    EXPECT_FALSE(SendMessageToGameObject(*gameObject, "NoSuchMethod", nullptr));
    EXPECT_EQ(static_cast<scriptobjects::Receiver*>(first->GetInstance())->hits, 2);
    EXPECT_EQ(static_cast<scriptobjects::Receiver*>(second->GetInstance())->hits, 2);
    EXPECT_EQ(ReceivedCalls(), (std::vector<std::string>{"argument", "argument"}));

    gameObject->SetActive(false);
    EXPECT_FALSE(SendMessageToGameObject(*gameObject, "Hit", nullptr));
    EXPECT_EQ(static_cast<scriptobjects::Receiver*>(first->GetInstance())->hits, 2);
}

TEST_F(ScriptObjectsWrapperTest, SendMessageStopsWhenTheReceiverDestroysItsGameObject)
{
    GameObject* gameObject = MakeGameObject("Doomed");
    MonoBehaviour* first = AddScript(*gameObject, "Receiver");
    MonoBehaviour* second = AddScript(*gameObject, "OtherReceiver");
    for (Object* object : std::vector<Object*>{gameObject, gameObject->GetTransform(), first, second})
        m_Made.Forget(object);
    EXPECT_TRUE(SendMessageToGameObject(*gameObject, "DestroyOwnGameObject", nullptr));
    EXPECT_EQ(ReceivedCalls(), std::vector<std::string>{"DestroyOwnGameObject"});
}

TEST_F(ScriptObjectsWrapperTest, FindObjectsOfTypeAnswersActiveObjectsInAscendingInstanceIDs)
{
    GameObject* a = MakeGameObject("A");
    GameObject* b = MakeGameObject("B");
    GameObject* hidden = MakeGameObject("Hidden");
    hidden->SetHideFlags(4);
    MakeGameObject("Off", nullptr, false);
    MonoBehaviour* script = AddScript(*b, "Receiver");

    ScriptingArray found = FindObjectsOfType(TypeOf("KestoEngine", "GameObject"));
    const std::vector<int32_t> ids = InstanceIDsOf(found);
    EXPECT_TRUE(std::is_sorted(ids.begin(), ids.end()));
    EXPECT_NE(std::find(ids.begin(), ids.end(), a->GetInstanceID()), ids.end());
    EXPECT_NE(std::find(ids.begin(), ids.end(), b->GetInstanceID()), ids.end());
    EXPECT_EQ(std::find(ids.begin(), ids.end(), hidden->GetInstanceID()), ids.end());
    EXPECT_EQ(InstanceIDsOf(FindObjectsOfType(TypeOf("", "OtherReceiver"))), std::vector<int32_t>{});
    EXPECT_EQ(InstanceIDsOf(FindObjectsOfType(TypeOf("", "Receiver"))), std::vector<int32_t>{script->GetInstanceID()});

    ScriptReportCapture capture;
    EXPECT_EQ(FindObjectsOfType(nullptr), nullptr);
    EXPECT_EQ(FindObjectsOfType(TypeOf("", "Unrelated")), nullptr);
    ASSERT_EQ(capture.Reports().size(), 2u);
    EXPECT_EQ(capture.Reports()[0].message, "FindAllObjectsOfType: Invalid Type");
    EXPECT_EQ(capture.Reports()[1].message,
              "FindAllObjectsOfType: The type has to be derived from KestoEngine.Object. Type is Unrelated.");
    EXPECT_EQ(capture.Reports()[1].mode, 1);
}

TEST_F(ScriptObjectsWrapperTest, DestroyWithoutDelayStopsBehavioursOfTheObjectAndItsChildrenOnly)
{
    GameObject* root = MakeGameObject("Root");
    GameObject* child = MakeGameObject("Child", root);
    GameObject* grandchild = MakeGameObject("Grandchild", child);
    MonoBehaviour* scripts[] = {AddScript(*root, "Receiver"), AddScript(*child, "Receiver"),
                                AddScript(*grandchild, "Receiver")};
    // The destruction itself waits in the delayed calls, which go with their manager.
    auto* time = static_cast<TimeManager*>(
        ClassRegistry::CreateObject(TimeManager::kClassID, 0, kMemBaseObject, ObjectCreationMode::Default));
    SetGlobalManager(kTimeManagerSlot, time);
    auto* calls = static_cast<DelayedCallManager*>(
        ClassRegistry::CreateObject(DelayedCallManager::kClassID, 0, kMemBaseObject, ObjectCreationMode::Default));
    SetGlobalManager(kDelayedCallManagerSlot, calls);
    DestroyObjectFromScripting(root, 0.0f);
    EXPECT_FALSE(scripts[0]->GetEnabled());
    EXPECT_FALSE(scripts[1]->GetEnabled());
    EXPECT_TRUE(scripts[2]->GetEnabled());
    DestroyObjectFromScripting(scripts[2], 5.0f);
    EXPECT_TRUE(scripts[2]->GetEnabled());
    DeleteObject(calls);
    DeleteObject(time);
    SetGlobalManager(kDelayedCallManagerSlot, nullptr);
    SetGlobalManager(kTimeManagerSlot, nullptr);
}

TEST_F(ScriptObjectsWrapperTest, ScriptableObjectsAreMadeFromTypesAndNames)
{
    ScriptFor("Settings");
    for (ScriptingObject made : {CreateScriptableObjectFromType(TypeOf("", "Settings")),
                                 CreateScriptableObjectFromName("Settings")})
    {
        ASSERT_NE(made, nullptr);
        auto* native = static_cast<MonoBehaviour*>(ScriptingObjectGetCachedPtr(made));
        ASSERT_NE(native, nullptr);
        m_Made.Adopt(native);
        EXPECT_EQ(native->GetInstance(), made);
        EXPECT_EQ(native->GetGameObjectInstanceID(), 0);
        EXPECT_EQ(native->GetScriptType(), kScriptTypeScriptableObject);
        EXPECT_EQ(static_cast<scriptobjects::Settings*>(made)->level, 7);
    }
    EXPECT_EQ(CreateScriptableObjectFromType(nullptr), nullptr);
    // A class that cannot run leaves no native object behind.
    const int32_t scriptObjects = FindObjectIDsOfClass(MonoBehaviour::kClassID, nullptr, false);
    {
        ScriptReportCapture quiet;
        EXPECT_EQ(CreateScriptableObjectFromType(TypeOf("", "AbstractScript")), nullptr);
    }
    EXPECT_EQ(FindObjectIDsOfClass(MonoBehaviour::kClassID, nullptr, false), scriptObjects);

    ScriptFor("Receiver");
    ScriptReportCapture capture;
    EXPECT_EQ(CreateScriptableObjectFromName("NoSuchScript"), nullptr);
    EXPECT_EQ(CreateScriptableObjectFromName("Receiver"), nullptr);
    ASSERT_EQ(capture.Reports().size(), 2u);
    EXPECT_EQ(capture.Reports()[0].message,
              "Instance of NoSuchScript couldn't be created because there is no script with that name.");
    EXPECT_EQ(capture.Reports()[1].message,
              "Instance of Receiver couldn't be created. The the script class needs to derive from ScriptableObject.");
    EXPECT_EQ(capture.Reports()[1].mode, 1);
}

TEST_F(ScriptObjectsWrapperTest, AScriptableObjectMadeWithNewWarnsOnceAndWorks)
{
    ScriptingObject wrapper = ScriptingObjectNew(TestClass("", "Settings"));
    ScriptingObjectRunDefaultConstructorLogged(wrapper);
    ScriptReportCapture capture;
    ConnectNewScriptableObject(wrapper);
    ConnectNewScriptableObject(wrapper);
    ASSERT_EQ(capture.Reports().size(), 1u);
    EXPECT_EQ(capture.Reports()[0].message,
              "Settings must be instantiated using the ScriptableObject.CreateInstance method instead of new Settings.");
    EXPECT_EQ(capture.Reports()[0].mode, 0x200);
    auto* native = static_cast<MonoBehaviour*>(ScriptingObjectGetCachedPtr(wrapper));
    ASSERT_NE(native, nullptr);
    m_Made.Adopt(native);
    EXPECT_EQ(ScriptingObjectGetInstanceID(wrapper), native->GetInstanceID());
    EXPECT_EQ(native->GetInstance(), wrapper);
}
} // namespace
