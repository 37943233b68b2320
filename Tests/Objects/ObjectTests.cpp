#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/EditorExtension.h"
#include "Runtime/Objects/ObjectRegistry.h"
#include "Runtime/Objects/PersistentManagerHooks.h"
#include "Tests/Objects/FakeScriptingRuntime.h"
#include "Tests/Objects/ObjectsTestEnvironment.h"
#include "Tests/Support/ConsoleCapture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace
{
// Records the steps of its own deletion.
std::vector<std::string> g_Steps;

class WatchedObject : public EditorExtension
{
public:
    WatchedObject(MemoryLabel label, ObjectCreationMode mode) : EditorExtension(label, mode) {}
    ~WatchedObject() override
    {
        g_Steps.push_back("destructor id=" + std::to_string(GetInstanceID()));
    }
};

WatchedObject* NewWatched()
{
    WatchedObject* object = ConstructEngineObject<WatchedObject>(kMemBaseObject, ObjectCreationMode::Default);
    AssignNewInstanceID(object);
    return object;
}

void RecordEvent(void* userData, Object* sender, int32_t code)
{
    const bool found = FindObjectByInstanceID(sender->GetInstanceID()) == sender;
    g_Steps.push_back(std::string(static_cast<const char*>(userData)) + " code=" + std::to_string(code) +
                      (found ? " found" : " missing"));
}

std::vector<int32_t> g_UnpersistCalls;
const PersistentManagerHooks kRecordingHooks = {
    nullptr,
    nullptr,
    nullptr,
    [](int32_t instanceID, int32_t destroying) {
        // The registry lock must not be held yet: it comes after the PersistentManager's.
        g_Steps.push_back("unpersist " + std::to_string(instanceID) + "," + std::to_string(destroying));
        g_UnpersistCalls.push_back(instanceID);
    },
    nullptr,
    nullptr,
    nullptr,
};

class ObjectFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        g_Steps.clear();
        g_UnpersistCalls.clear();
    }
    void TearDown() override { SetPersistentManagerHooks(nullptr); }
};
} // namespace

TEST(ObjectIDs, CreatedIDsCountDownFromMinusTwelveAndSkipTheReservedRange)
{
    const StartupInstanceIDs& ids = GetStartupInstanceIDs();
    EXPECT_EQ(ids.firstCreated, -12);
    EXPECT_EQ(ids.lastBeforeReserve, -40);
    EXPECT_EQ(ids.firstAfterReserve, -10002);
}

TEST(ObjectIDs, ReservingAgainBelowTheRangeChangesNothing)
{
    std::vector<Object*> made;
    do
        made.push_back(ClassRegistry::CreateObject(18, 0, kMemBaseObject, ObjectCreationMode::Default));
    while (made.back()->GetInstanceID() > -20000);
    const int32_t last = made.back()->GetInstanceID();
    ReserveLowCreatedInstanceIDs();
    made.push_back(ClassRegistry::CreateObject(18, 0, kMemBaseObject, ObjectCreationMode::Default));
    EXPECT_EQ(made.back()->GetInstanceID(), last - 2);
    for (Object* object : made)
        DeleteObject(object);
}

TEST(ObjectIDs, MapStartsWithItsFullBucketTable)
{
    ASSERT_NE(GetInstanceIDMap(), nullptr);
    const InstanceIDMap fresh(kInstanceIDMapExpectedElements);
    EXPECT_EQ(fresh.bucket_count(), kInstanceIDMapInitialBuckets);
}

TEST(ObjectIDs, HashKeepsCreationOrderInNeighbouringBucketsAndSpreadsStridedIDs)
{
    // IDs from the created-ID counter, and every 2^k-th of them, in a table twice their count.
    constexpr uint32_t kKeys = 4096;
    constexpr uint32_t kMask = 2 * kKeys - 1;
    for (int shift = 1; shift <= 18; ++shift)
    {
        std::vector<int> keysPerBucket(kMask + 1);
        std::set<uint32_t> cacheLines;
        int crowded = 0;
        for (uint32_t j = 0; j < kKeys; ++j)
        {
            const uint32_t id = static_cast<uint32_t>(-10002) - (j << shift);
            const uint32_t bucket = InstanceIDHash()(static_cast<int32_t>(id)) & kMask;
            crowded = std::max(crowded, ++keysPerBucket[bucket]);
            // Four 16-byte buckets to a 64-byte line.
            cacheLines.insert(bucket / 4);
        }
        EXPECT_LE(crowded, shift == 1 ? 1 : 8) << "stride 2^" << shift;
        if (shift == 1)
        {
            EXPECT_EQ(cacheLines.size(), kKeys / 4);
        }
    }
}

TEST(ObjectIDs, UnknownAndMarkerIDsFindNothing)
{
    for (const int32_t id : {0, -1, -2, 5, 123456, -99999998})
    {
        EXPECT_EQ(FindObjectByInstanceID(id), nullptr) << id;
        EXPECT_EQ(FindObjectByInstanceIDLocked(id), nullptr) << id;
        EXPECT_FALSE(IsInstanceIDAvailable(id)) << id;
    }
}

TEST(ObjectIDs, RegisteringUnderAMarkerIDIsRefused)
{
    Object* object = ConstructEngineObject<EditorExtension>(kMemBaseObject, ObjectCreationMode::Default);
    object->SetInstanceID(-2);
    ConsoleCapture capture;
    RegisterObject(object);
    EXPECT_TRUE(capture.Contains("can not be registered under the instance ID -2"));
    EXPECT_EQ(FindObjectByInstanceID(-2), nullptr);
    DestructAndFreeObject(object);
}

TEST(ObjectFlags, LabelHideFlagsPersistentAndClassBitsShareOneWord)
{
    Object* object = ClassRegistry::CreateObject(224, 0, kMemRenderer, ObjectCreationMode::Default);
    EXPECT_EQ(object->GetMemoryLabel(), kMemRenderer);
    EXPECT_EQ(object->GetFlags() >> Object::kClassIDShift, 224u);
    object->SetHideFlags(0x1D);
    EXPECT_EQ(object->GetHideFlags(), 0xD);
    object->SetPersistent(true);
    EXPECT_TRUE(object->IsPersistent());
    object->SetPersistent(false);
    EXPECT_FALSE(object->IsPersistent());
    EXPECT_EQ(object->GetMemoryLabel(), kMemRenderer);
    EXPECT_EQ(object->GetRegisteredClassID(), 224);
    EXPECT_EQ(object->GetHideFlags(), 0xD);
    DeleteObject(object);
}

TEST_F(ObjectFixture, DeleteTellsCallbacksWhileTheMapStillFindsTheObject)
{
    WatchedObject* object = NewWatched();
    const int32_t id = object->GetInstanceID();
    object->AddEventCallback(RecordEvent, const_cast<char*>("first"));
    object->AddEventCallback(RecordEvent, const_cast<char*>("second"));
    DeleteObject(object);
    const std::vector<std::string> expected = {"second code=2 found", "first code=2 found", "destructor id=0"};
    EXPECT_EQ(g_Steps, expected);
    EXPECT_EQ(FindObjectByInstanceID(id), nullptr);
}

TEST_F(ObjectFixture, DeletingAPersistentObjectMakesItUnpersistentFirst)
{
    SetPersistentManagerHooks(&kRecordingHooks);
    WatchedObject* object = NewWatched();
    const int32_t id = object->GetInstanceID();
    object->SetPersistent(true);
    DeleteObject(object);
    ASSERT_EQ(g_Steps.size(), 2u);
    EXPECT_EQ(g_Steps[0], "unpersist " + std::to_string(id) + ",1");
    EXPECT_EQ(g_Steps[1], "destructor id=0");

    g_Steps.clear();
    WatchedObject* plain = NewWatched();
    DeleteObject(plain);
    EXPECT_EQ(g_Steps, std::vector<std::string>{"destructor id=0"});
}

TEST_F(ObjectFixture, UnloadByIDUnpersistsAndDeletesWhatTheMapHolds)
{
    SetPersistentManagerHooks(&kRecordingHooks);
    WatchedObject* object = NewWatched();
    const int32_t id = object->GetInstanceID();
    UnloadObjectByInstanceID(id);
    UnloadObjectByInstanceID(id);
    EXPECT_EQ(g_UnpersistCalls, (std::vector<int32_t>{id, id}));
    EXPECT_EQ(FindObjectByInstanceID(id), nullptr);
    EXPECT_EQ(std::count(g_Steps.begin(), g_Steps.end(), "destructor id=0"), 1);
}

TEST_F(ObjectFixture, DeletingNullOrAnUnregisteredObjectIsSafe)
{
    DeleteObject(nullptr);
    DeleteObjectLocked(nullptr);
    DestructAndFreeObject(nullptr);

    // An object that shares an ID with a registered one but never entered the map must
    // not take the other's entry with it.
    WatchedObject* registered = NewWatched();
    WatchedObject* stray = ConstructEngineObject<WatchedObject>(kMemBaseObject, ObjectCreationMode::Default);
    stray->SetInstanceID(registered->GetInstanceID());
    DeleteObject(stray);
    EXPECT_EQ(FindObjectByInstanceID(registered->GetInstanceID()), registered);
    DeleteObject(registered);
}

TEST_F(ObjectFixture, EnumeratesObjectsOfAClassAndItsDescendants)
{
    std::vector<Object*> made;
    for (const int32_t classID : {4, 224, 1, 4, 28})
        made.push_back(ClassRegistry::CreateObject(classID, 0, kMemBaseObject, ObjectCreationMode::Default));

    DynamicArray<int32_t> transformIDs;
    EXPECT_EQ(FindObjectIDsOfClass(4, &transformIDs, true), 3);
    const std::vector<int32_t> ids(transformIDs.begin(), transformIDs.end());
    EXPECT_EQ(ids, (std::vector<int32_t>{made[3]->GetInstanceID(), made[1]->GetInstanceID(),
                                         made[0]->GetInstanceID()}));

    DynamicArray<Object*> everything;
    const int32_t all = FindObjectsOfClass(0, &everything, true);
    EXPECT_EQ(all, static_cast<int32_t>(GetInstanceIDMap()->size()));
    for (size_t i = 1; i < everything.size(); ++i)
        EXPECT_LT(everything[i - 1]->GetInstanceID(), everything[i]->GetInstanceID());

    EXPECT_EQ(FindObjectsOfClass(27, nullptr, false), 1);
    EXPECT_EQ(FindObjectsOfClass(7, nullptr, false), 0);
    EXPECT_EQ(FindObjectsOfClass(4000, nullptr, false), 0);

    int32_t loadedIDs[] = {made[0]->GetInstanceID(), 4, made[2]->GetInstanceID(), -7};
    ClearInstanceIDsAlreadyLoaded(loadedIDs, 4);
    EXPECT_EQ(std::vector<int32_t>(loadedIDs, loadedIDs + 4), (std::vector<int32_t>{0, 4, 0, -7}));
    for (Object* object : made)
        DeleteObject(object);
}

TEST_F(ObjectFixture, NewEngineObjectResetsThenAwakensWithTheMode)
{
    struct Tracked : EditorExtension
    {
        Tracked(MemoryLabel label, ObjectCreationMode mode) : EditorExtension(label, mode) {}
        void Reset() override { g_Steps.push_back("reset id=" + std::to_string(GetInstanceID() != 0)); }
        void Awaken(AwakeMode mode) override { g_Steps.push_back("awake " + std::to_string(int(mode))); }
    };
    Tracked* object = NewEngineObject<Tracked>(AwakeMode::CreatedFromCode, kMemTexture);
    EXPECT_EQ(g_Steps, (std::vector<std::string>{"reset id=1", "awake 4"}));
    EXPECT_EQ(object->GetMemoryLabel(), kMemTexture);
    EXPECT_EQ(FindObjectByInstanceID(object->GetInstanceID()), object);
    DeleteObject(object);
}

TEST(ObjectWrapper, SettingAndClearingTheWrapperTakesAndFreesItsHandle)
{
    FakeScriptingRuntime runtime;
    Object* object = ClassRegistry::CreateObject(4, 0, kMemBaseObject, ObjectCreationMode::Default);
    FakeWrapper wrapper{object->GetInstanceID(), object};
    object->SetCachedScriptingObject(AsWrapper(wrapper));
    EXPECT_EQ(FakeScriptingRuntime::s_HandlesAlive, 1);
    EXPECT_NE(object->GetScriptingGCHandle(), 0u);
    DeleteObject(object);
    EXPECT_EQ(FakeScriptingRuntime::s_HandlesAlive, 0);
    EXPECT_EQ(wrapper.cachedPtr, nullptr);
}

TEST(ObjectWrapper, AliveAndEqualityFollowTheWrappersObject)
{
    FakeScriptingRuntime runtime;
    Object* live = ClassRegistry::CreateObject(4, 0, kMemBaseObject, ObjectCreationMode::Default);
    Object* gone = ClassRegistry::CreateObject(4, 0, kMemBaseObject, ObjectCreationMode::Default);
    Object* script = ClassRegistry::CreateObject(114, 0, kMemBaseObject, ObjectCreationMode::Default);
    FakeWrapper liveWrapper{live->GetInstanceID(), nullptr};
    FakeWrapper liveCached{live->GetInstanceID(), live};
    FakeWrapper goneWrapper{gone->GetInstanceID(), nullptr};
    FakeWrapper scriptWrapper{script->GetInstanceID(), nullptr};
    DeleteObject(gone);

    EXPECT_FALSE(IsNativeObjectAlive(nullptr));
    EXPECT_TRUE(IsNativeObjectAlive(AsWrapper(liveWrapper)));
    EXPECT_FALSE(IsNativeObjectAlive(AsWrapper(goneWrapper)));
    EXPECT_FALSE(IsNativeObjectAlive(AsWrapper(scriptWrapper)));

    EXPECT_TRUE(CompareBaseObjects(nullptr, AsWrapper(goneWrapper)));
    EXPECT_FALSE(CompareBaseObjects(nullptr, AsWrapper(liveWrapper)));
    EXPECT_TRUE(CompareBaseObjects(AsWrapper(liveWrapper), AsWrapper(liveCached)));
    EXPECT_FALSE(CompareBaseObjects(AsWrapper(liveWrapper), AsWrapper(scriptWrapper)));
    EXPECT_TRUE(CompareBaseObjects(nullptr, nullptr));
    DeleteObject(live);
    DeleteObject(script);
}

TEST(ObjectWrapper, WithoutARuntimeWrappersAnswerNothing)
{
    FakeWrapper wrapper{-12, nullptr};
    EXPECT_FALSE(HasScriptingRuntime());
    EXPECT_EQ(ScriptingObjectGetInstanceID(AsWrapper(wrapper)), 0);
    EXPECT_FALSE(IsNativeObjectAlive(AsWrapper(wrapper)));
    EXPECT_EQ(ScriptingGCHandleNew(AsWrapper(wrapper), kScriptingGCHandleStrong), 0u);
}

TEST(ObjectRegistryThreads, OtherThreadsLookUpUnderTheLock)
{
    Object* object = ClassRegistry::CreateObject(4, 0, kMemBaseObject, ObjectCreationMode::Default);
    Object* seen = nullptr;
    Object* unknown = reinterpret_cast<Object*>(1);
    std::thread worker([&] {
        seen = ResolveInstanceIDThreadSafe(object->GetInstanceID());
        unknown = ResolveInstanceIDThreadSafe(2);
    });
    worker.join();
    EXPECT_EQ(seen, object);
    EXPECT_EQ(unknown, nullptr);
    EXPECT_EQ(ResolveInstanceIDThreadSafe(object->GetInstanceID()), object);
    DeleteObject(object);
}

TEST(ObjectRegistry, ImmediateDestroyFlag)
{
    EXPECT_FALSE(IsImmediateDestroyForbidden());
    SetImmediateDestroyForbidden(true);
    EXPECT_TRUE(IsImmediateDestroyForbidden());
    SetImmediateDestroyForbidden(false);
    EXPECT_FALSE(IsImmediateDestroyForbidden());
}
