#include "Runtime/Objects/DestroyObject.h"

#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/DelayedCallManager.h"
#include "Runtime/Objects/ManagerContext.h"
#include "Runtime/Player/TimeManager.h"
#include "Runtime/Renderers/MeshRenderer.h"
#include "Runtime/Shaders/Assets/Material.h"
#include "Tests/Objects/SceneFixture.h"
#include "Tests/Support/ConsoleCapture.h"

#include <string>
#include <vector>

namespace
{
std::vector<int32_t>& DeletedIDs()
{
    static std::vector<int32_t> ids;
    return ids;
}

void RecordDeletion(void*, Object* sender, int32_t code)
{
    if (code == static_cast<int32_t>(ObjectEventCode::WillDelete))
        DeletedIDs().push_back(sender->GetInstanceID());
}

// A component that runs a function when its game object starts being destroyed.
class DestroyHook : public BareClass<33>
{
public:
    DestroyHook(MemoryLabel label, ObjectCreationMode mode) : BareClass<33>(label, mode) {}
    void WillDestroyComponent() override
    {
        if (onWillDestroy)
            onWillDestroy(this);
    }
    std::function<void(DestroyHook*)> onWillDestroy;
};

class DestroyTest : public SceneTest
{
protected:
    void TearDown() override
    {
        SetImmediateDestroyForbidden(false);
        DeletedIDs().clear();
        SceneTest::TearDown();
    }

    // The destroyed objects leave the test's list; the call answers what was printed.
    std::string Destroy(Object* object, bool force = false)
    {
        ConsoleCapture console;
        DestroyObjectChecked(object, force);
        return console.Text();
    }

    template <class T>
    T* Attach(GameObject* gameObject)
    {
        T* component = Make<T>();
        gameObject->AddComponentEntry(component);
        return component;
    }

    void ForgetIfGone(std::initializer_list<Object*> objects, std::initializer_list<int32_t> ids)
    {
        auto it = ids.begin();
        for (Object* object : objects)
            if (FindObjectByInstanceID(*it++) == nullptr)
                Forget(object);
    }
};
} // namespace

TEST_F(DestroyTest, TransformIsRefusedUnlessForcedAndRectTransformAlways)
{
    GameObject* plain = MakeObject("Plain", nullptr, true, false);
    Transform* transform = plain->GetTransform();
    const int32_t transformID = transform->GetInstanceID();
    EXPECT_NE(Destroy(transform).find("Can't destroy Transform component of 'Plain'. If you want to destroy the game "
                                      "object, please call 'Destroy' on the game object instead. Destroying the "
                                      "transform component is not allowed."),
              std::string::npos);
    EXPECT_EQ(plain->GetTransform(), transform);

    GameObject* rect = Make<GameObject>();
    rect->SetName("Panel");
    Object* rectTransform = Make<RectTransform>();
    rect->AddComponentEntry(static_cast<Component*>(rectTransform));
    for (bool force : {false, true})
    {
        EXPECT_NE(Destroy(rectTransform, force).find("Can't destroy RectTransform component of 'Panel'."),
                  std::string::npos);
        EXPECT_EQ(rect->GetComponentCount(), 1u);
    }

    Forget(transform);
    EXPECT_EQ(Destroy(transform, true), "");
    EXPECT_EQ(FindObjectByInstanceID(transformID), nullptr);
    EXPECT_EQ(plain->GetComponentCount(), 0u);
}

TEST_F(DestroyTest, DependentsBlockRemovalByExactClassInListOrder)
{
    GameObject* body = MakeObject("Body", nullptr, true, false);
    Component* rigidbody = Attach<BareClass<54>>(body);
    Component* hinge = Attach<BareClass<59>>(body);
    Component* fixed = Attach<BareClass<138>>(body);
    EXPECT_NE(Destroy(rigidbody).find("Can't remove Rigidbody because HingeJoint, FixedJoint depends on it"),
              std::string::npos);
    EXPECT_EQ(body->GetComponentCount(), 4u);

    std::string error = "unchanged";
    EXPECT_TRUE(CanRemoveComponent(hinge, error));
    EXPECT_EQ(error, "");
    for (Component* joint : {hinge, fixed})
    {
        Forget(joint);
        EXPECT_EQ(Destroy(joint), "");
    }
    Forget(rigidbody);
    EXPECT_EQ(Destroy(rigidbody), "");
    EXPECT_EQ(body->GetComponentCount(), 1u);

    // A second component of the same class keeps the dependent satisfied.
    GameObject* text = MakeObject("Text", nullptr, true, false);
    Component* renderer = Attach<MeshRenderer>(text);
    // The text mesh as the object model alone knows it: a component that needs a MeshRenderer.
    Attach<BareClass<102>>(text);
    EXPECT_FALSE(CanRemoveComponent(renderer, error));
    EXPECT_EQ(error, "Can't remove MeshRenderer because TextMesh depends on it");
    Attach<MeshRenderer>(text);
    EXPECT_TRUE(CanRemoveComponent(renderer, error));

    // Requirements naming a base class do not hold a derived component.
    // The audio module is not in this binary: its source and filter are the bare classes here.
    GameObject* audio = MakeObject("Audio", nullptr, true, false);
    Component* source = Attach<BareClass<82>>(audio);
    Attach<BareClass<169>>(audio);
    EXPECT_TRUE(CanRemoveComponent(source, error)) << error;
}

TEST_F(DestroyTest, ForbiddenImmediateDestructionRefusesComponentsAndGameObjects)
{
    GameObject* gameObject = MakeObject("Kept");
    Component* probe = gameObject->GetComponentAtIndex(1);
    SetImmediateDestroyForbidden(true);
    EXPECT_NE(Destroy(probe).find("Destroying components immediately is not permitted during physics "
                                  "trigger/contact, animation event callbacks or OnValidate. You must use Destroy instead."),
              std::string::npos);
    EXPECT_NE(Destroy(gameObject).find("Destroying GameObjects immediately is not permitted"), std::string::npos);
    EXPECT_EQ(gameObject->GetComponentCount(), 2u);
    EXPECT_FALSE(gameObject->IsBeingDestroyed());
}

TEST_F(DestroyTest, AssetBundlesAreRefusedAndOtherAssetsDeletedAtOnce)
{
    Object* bundle = Make<BareClass<142>>();
    EXPECT_NE(Destroy(bundle).find("Destroying AssetBundle directly is not permitted.\nUse AssetBundle.UnloadBundle to "
                                   "destroy an asset bundle."),
              std::string::npos);
    EXPECT_EQ(FindObjectByInstanceID(bundle->GetInstanceID()), bundle);

    Object* material = NewUnawakenedEngineObject<Material>();
    const int32_t materialID = material->GetInstanceID();
    EXPECT_EQ(Destroy(material), "");
    EXPECT_EQ(FindObjectByInstanceID(materialID), nullptr);
    EXPECT_EQ(Destroy(nullptr), "");
}

TEST_F(DestroyTest, HierarchyIsDeletedInPostOrderAndDetachedFromItsParent)
{
    GameObject* parent = MakeObject("Parent", nullptr, true, false);
    GameObject* root = NewUnawakenedEngineObject<GameObject>();
    Transform* rootTransform = NewUnawakenedEngineObject<Transform>();
    Component* extra = NewUnawakenedEngineObject<Probe>();
    root->AddComponentEntry(rootTransform);
    root->AddComponentEntry(extra);
    rootTransform->SetParent(parent->GetTransform(), kDisableTransformMessages);
    GameObject* child = NewUnawakenedEngineObject<GameObject>();
    Transform* childTransform = NewUnawakenedEngineObject<Transform>();
    child->AddComponentEntry(childTransform);
    childTransform->SetParent(rootTransform, kDisableTransformMessages);

    const std::vector<Object*> expected{childTransform, child, rootTransform, extra, root};
    std::vector<int32_t> expectedIDs;
    for (Object* object : expected)
    {
        object->AddEventCallback(&RecordDeletion, nullptr);
        expectedIDs.push_back(object->GetInstanceID());
    }
    EXPECT_EQ(Destroy(root), "");
    EXPECT_EQ(DeletedIDs(), expectedIDs);
    EXPECT_EQ(parent->GetTransform()->GetChildCount(), 0u);
}

TEST_F(DestroyTest, ObjectsAddedByDestroyCallbacksAreDestroyedToo)
{
    GameObject* root = NewUnawakenedEngineObject<GameObject>();
    root->AddComponentEntry(NewUnawakenedEngineObject<Transform>());
    DestroyHook* hook = NewUnawakenedEngineObject<DestroyHook>();
    root->AddComponentEntry(hook);
    std::vector<int32_t> lateIDs;
    // More objects than the counting pass saw, well past any doubling of its count.
    hook->onWillDestroy = [&](DestroyHook* self) {
        GameObject* owner = self->GetGameObject();
        for (int i = 0; i < 20; ++i)
        {
            Component* late = NewUnawakenedEngineObject<Probe>();
            owner->AddComponentEntry(late);
            lateIDs.push_back(late->GetInstanceID());
            GameObject* lateChild = NewUnawakenedEngineObject<GameObject>();
            Transform* lateTransform = NewUnawakenedEngineObject<Transform>();
            lateChild->AddComponentEntry(lateTransform);
            // SetParent refuses a parent being destroyed; link as a loader would.
            lateTransform->SetParentLinkInternal(owner->GetTransform());
            owner->GetTransform()->AppendChildEntry(lateTransform);
            lateIDs.push_back(lateChild->GetInstanceID());
        }
    };
    EXPECT_EQ(Destroy(root), "");
    for (int32_t id : lateIDs)
        EXPECT_EQ(FindObjectByInstanceID(id), nullptr) << id;
}

TEST_F(DestroyTest, DestroyingAGameObjectFromItsOwnDestroyCallbackIsRefusedOnce)
{
    GameObject* root = NewUnawakenedEngineObject<GameObject>();
    root->AddComponentEntry(NewUnawakenedEngineObject<Transform>());
    DestroyHook* hook = NewUnawakenedEngineObject<DestroyHook>();
    root->AddComponentEntry(hook);
    const int32_t rootID = root->GetInstanceID();
    std::string inner;
    hook->onWillDestroy = [&](DestroyHook* self) { inner = Destroy(self->GetGameObject()); };
    DestroyObjectChecked(root, false);
    EXPECT_NE(inner.find("Destroying object multiple times. Don't use DestroyImmediate on the same object in "
                         "OnDisable or OnDestroy."),
              std::string::npos);
    EXPECT_EQ(FindObjectByInstanceID(rootID), nullptr);
}

TEST_F(DestroyTest, DestroyingWhileAGameObjectIsBeingDeactivatedIsRefused)
{
    GameObject* parent = MakeObject("Parent");
    GameObject* child = MakeObject("Child", parent);
    std::vector<std::string> refusals;
    // Children are deactivated first, while their parent is also in the middle of it.
    ProbeOf(child)->onDeactivate = [&](Probe* self) {
        refusals.push_back(Destroy(self->GetGameObject()));
        refusals.push_back(Destroy(self));
    };
    ProbeOf(parent)->onDeactivate = [&](Probe*) { refusals.push_back(Destroy(child)); };
    parent->SetActive(false);

    ASSERT_EQ(refusals.size(), 3u);
    const char* kGameObjectRefusal = "Cannot destroy GameObject while it is being activated or deactivated.";
    EXPECT_NE(refusals[0].find(kGameObjectRefusal), std::string::npos) << refusals[0];
    EXPECT_NE(refusals[1].find("Cannot destroy Component while GameObject is being activated or deactivated."),
              std::string::npos)
        << refusals[1];
    EXPECT_NE(refusals[2].find(kGameObjectRefusal), std::string::npos) << refusals[2];
    EXPECT_EQ(child->GetComponentCount(), 2u);
    EXPECT_FALSE(child->IsBeingDestroyed());
    EXPECT_EQ(child->GetTransform()->GetParent(), parent->GetTransform());
}

TEST_F(DestroyTest, AGameObjectBeingDeactivatedSurvivesItsAncestorsDestructionDetached)
{
    GameObject* root = NewUnawakenedEngineObject<GameObject>();
    Transform* rootTransform = NewUnawakenedEngineObject<Transform>();
    root->AddComponentEntry(rootTransform);
    root->Awaken(AwakeMode::LoadedOnDemand);
    rootTransform->Awaken(AwakeMode::LoadedOnDemand);
    root->SetActive(true);
    const int32_t rootID = root->GetInstanceID();
    GameObject* middle = MakeObject("Middle", root);
    GameObject* leaf = MakeObject("Leaf", middle);
    std::string destroyed;
    ProbeOf(leaf)->onDeactivate = [&](Probe*) { destroyed = Destroy(root); };
    middle->SetActive(false);

    EXPECT_NE(destroyed.find("Cannot destroy GameObject while it is being activated or deactivated."),
              std::string::npos)
        << destroyed;
    EXPECT_EQ(FindObjectByInstanceID(rootID), nullptr);
    EXPECT_EQ(middle->GetTransform()->GetParent(), nullptr);
    EXPECT_FALSE(middle->IsBeingDestroyed());
    EXPECT_EQ(leaf->GetTransform()->GetParent(), middle->GetTransform());
    EXPECT_FALSE(leaf->IsBeingDestroyed());
}

namespace
{
double StoppedClock(void* seconds)
{
    return *static_cast<double*>(seconds);
}
} // namespace

TEST_F(DestroyTest, DelayedDestructionRunsAtTheFirstFixedOrUpdateCheckThatIsDue)
{
    double realtime = 0.0;
    auto* time = static_cast<TimeManager*>(
        ClassRegistry::CreateObject(TimeManager::kClassID, 0, kMemBaseObject, ObjectCreationMode::Default));
    time->SetRealtimeClock(RealtimeClock{&StoppedClock, &realtime});
    time->ResetTime();
    time->SetTime(10.0);
    SetGlobalManager(kTimeManagerSlot, time);
    auto* calls = static_cast<DelayedCallManager*>(
        ClassRegistry::CreateObject(DelayedCallManager::kClassID, 0, kMemBaseObject, ObjectCreationMode::Default));
    SetGlobalManager(kDelayedCallManagerSlot, calls);

    GameObject* soon = MakeObject("Soon");
    GameObject* later = MakeObject("Later");
    GameObject* kept = MakeObject("Kept");
    Probe* gone = ProbeOf(kept);
    const int32_t soonID = soon->GetInstanceID();
    const int32_t laterID = later->GetInstanceID();
    const int32_t goneID = gone->GetInstanceID();
    for (Object* object : std::initializer_list<Object*>{soon, later, gone})
        Forget(object);
    Forget(soon->GetTransform());
    Forget(ProbeOf(soon));
    Forget(later->GetTransform());
    Forget(ProbeOf(later));

    DestroyObjectDelayed(soon, 0.0f);
    DestroyObjectDelayed(gone, 0.0f);
    DestroyObjectDelayed(later, 2.0f);
    DestroyObjectDelayed(nullptr, 0.0f);
    // Other frame points leave them alone.
    calls->Update(kRunStartupFrame);
    EXPECT_EQ(FindObjectByInstanceID(soonID), soon);
    EXPECT_EQ(FindObjectByInstanceID(goneID), gone);

    calls->Update(kRunFixedFrameRate);
    EXPECT_EQ(FindObjectByInstanceID(soonID), nullptr);
    EXPECT_EQ(FindObjectByInstanceID(goneID), nullptr);
    EXPECT_EQ(kept->GetComponentCount(), 1u);
    EXPECT_EQ(FindObjectByInstanceID(laterID), later);

    time->SetTime(12.0);
    calls->Update(kRunDynamicFrameRate);
    EXPECT_EQ(FindObjectByInstanceID(laterID), nullptr);
    EXPECT_EQ(calls->GetCallCount(), 0u);

    DeleteObject(calls);
    DeleteObject(time);
}
