// A game object's component list and a transform's child list hold references that load their
// object on first use; the load awakens it, and what the awakening does may grow the very list
// the reference sits in (a script's Awake adding components), moving it in memory.
#include "Runtime/Objects/PersistentManagerHooks.h"
#include "Runtime/Serialize/GenerateIDFunctor.h"
#include "Runtime/Serialize/PPtrRemapper.h"
#include "Tests/Objects/SceneFixture.h"

#include <functional>

namespace
{
constexpr int32_t kUnloadedEntryID = 7000;
constexpr int32_t kEntriesAddedWhileLoading = 9;

// The stand-in PersistentManager: it "loads" the one unloaded ID through the test's loader.
std::function<Object*(int32_t)> g_ListLoad;
int32_t g_ListLoadCount = 0;

const PersistentManagerHooks kListLoadingHooks = {
    [](int32_t instanceID) -> Object* {
        ++g_ListLoadCount;
        return instanceID == kUnloadedEntryID && g_ListLoad ? g_ListLoad(instanceID) : nullptr;
    },
    nullptr,
    [](int32_t instanceID) { return instanceID == kUnloadedEntryID; },
    nullptr,
    nullptr,
    nullptr,
    nullptr,
};

// Points every reference of `object` to `from` at the unloaded ID instead, as a file read leaves
// references: IDs not looked up yet.
void PointAtUnloaded(Object& object, int32_t from)
{
    struct Redirect : GenerateIDFunctor
    {
        int32_t from = 0;
        int32_t GenerateInstanceID(int32_t instanceID, uint32_t) override
        {
            return instanceID == from ? kUnloadedEntryID : instanceID;
        }
    } redirect;
    redirect.from = from;
    PPtrRemapper remapper(0, true, redirect);
    object.VirtualTransferRemap(remapper);
}

class ReferenceListLoad : public SceneTest
{
protected:
    void SetUp() override
    {
        SceneTest::SetUp();
        g_ListLoadCount = 0;
        SetPersistentManagerHooks(&kListLoadingHooks);
    }
    void TearDown() override
    {
        SetPersistentManagerHooks(nullptr);
        g_ListLoad = nullptr;
        SceneTest::TearDown();
    }

    // A component of the given class made under the unloaded ID, owned by the fixture.
    template <class T>
    T* MakeLoaded(int32_t instanceID)
    {
        T* object = ConstructEngineObject<T>(kMemBaseObject, ObjectCreationMode::Default);
        object->SetInstanceID(instanceID);
        object->StoreClassIDBits();
        RegisterObject(object);
        object->Reset();
        m_Made.Adopt(object);
        return object;
    }
};
} // namespace

TEST_F(ReferenceListLoad, AComponentWhoseLoadAddsComponentsLandsInTheMovedList)
{
    GameObject* owner = MakeObject("Owner", nullptr, false, true);
    Probe* placeholder = ProbeOf(owner);
    PointAtUnloaded(*owner, placeholder->GetInstanceID());
    std::vector<Probe*> added;
    g_ListLoad = [&](int32_t instanceID) -> Object* {
        Probe* loaded = MakeLoaded<Probe>(instanceID);
        loaded->SetGameObjectInternal(owner);
        for (int32_t i = 0; i < kEntriesAddedWhileLoading; ++i)
        {
            added.push_back(Make<Probe>());
            added.back()->SetGameObjectInternal(owner);
            owner->AddComponentEntry(added.back());
        }
        return loaded;
    };

    Component* loaded = owner->GetComponentAtIndex(1);
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(loaded->GetInstanceID(), kUnloadedEntryID);
    ASSERT_EQ(owner->GetComponentCount(), static_cast<size_t>(2 + kEntriesAddedWhileLoading));
    EXPECT_EQ(owner->GetComponentAtIndex(1), loaded);
    for (size_t i = 0; i < added.size(); ++i)
        EXPECT_EQ(owner->GetComponentAtIndex(2 + i), added[i]) << i;
    EXPECT_EQ(g_ListLoadCount, 1);
}

TEST_F(ReferenceListLoad, AChildWhoseLoadAddsChildrenIsCheckedInTheMovedList)
{
    GameObject* parent = MakeObject("Parent", nullptr, false, false);
    GameObject* child = MakeObject("Child", parent, false, false);
    Transform* parentTransform = parent->GetTransform();
    const int32_t placeholderID = child->GetTransform()->GetInstanceID();
    PointAtUnloaded(*parentTransform, placeholderID);
    std::vector<Transform*> added;
    g_ListLoad = [&](int32_t instanceID) -> Object* {
        Transform* loaded = MakeLoaded<Transform>(instanceID);
        loaded->SetParentLinkInternal(parentTransform);
        for (int32_t i = 0; i < kEntriesAddedWhileLoading; ++i)
        {
            added.push_back(Make<Transform>());
            added.back()->SetParentLinkInternal(parentTransform);
            parentTransform->AppendChildEntry(added.back());
        }
        return loaded;
    };

    parentTransform->CheckConsistency();
    ASSERT_EQ(parentTransform->GetChildCount(), static_cast<size_t>(1 + kEntriesAddedWhileLoading));
    EXPECT_EQ(parentTransform->ChildAt(0)->GetInstanceID(), kUnloadedEntryID);
    for (size_t i = 0; i < added.size(); ++i)
        EXPECT_EQ(parentTransform->ChildAt(1 + i), added[i]) << i;
    EXPECT_EQ(g_ListLoadCount, 1);
    // The transform made under the placeholder's ID is no child any more; its link is cut so
    // that tearing down walks nothing stale.
    child->GetTransform()->SetParentLinkInternal(nullptr);
    for (Transform* transform : added)
        transform->SetParentLinkInternal(nullptr);
    parentTransform->ClearChildEntries();
}
