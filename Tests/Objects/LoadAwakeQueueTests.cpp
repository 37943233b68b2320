#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/ClassType.h"
#include "Runtime/Objects/LoadAwakeQueue.h"
#include "Runtime/Objects/ObjectRegistry.h"

#include <gtest/gtest.h>

#include <map>
#include <vector>

namespace
{
struct Awakening
{
    int32_t instanceID;
    AwakeMode mode;
};
std::vector<Awakening> g_Awakened;

// An object of a real class ID that records its awakening.
template <int32_t ID>
class Watched : public ClassType<ID>::type
{
public:
    using Base = typename ClassType<ID>::type;
    Watched(MemoryLabel label, ObjectCreationMode mode) : Base(label, mode) {}
    void Awaken(AwakeMode mode) override { g_Awakened.push_back(Awakening{this->GetInstanceID(), mode}); }
};

template <int32_t ID>
Object* NewWatched()
{
    return AssignNewInstanceID(ConstructEngineObject<Watched<ID>>(kMemBaseObject, ObjectCreationMode::Default));
}

std::map<int32_t, int32_t> g_ExecutionOrders;
int32_t OrderFromMap(Object* script)
{
    auto found = g_ExecutionOrders.find(script->GetInstanceID());
    return found != g_ExecutionOrders.end() ? found->second : 0;
}

std::vector<int32_t> AwakenedIDs()
{
    std::vector<int32_t> ids;
    for (const Awakening& awakening : g_Awakened)
        ids.push_back(awakening.instanceID);
    return ids;
}

constexpr int32_t kTransform = 4;
constexpr int32_t kAudioManager = 11;
constexpr int32_t kTexture2D = 28;
constexpr int32_t kRigidbody2D = 50;
constexpr int32_t kMonoBehaviour = 114;
constexpr int32_t kCanvas = 223;
} // namespace

TEST(LoadAwakeQueue, ClassesGoToTheirGroups)
{
    const std::pair<int32_t, int32_t> kCases[] = {
        {kTransform, 4}, {kAudioManager, 0}, {kTexture2D, 1}, {kRigidbody2D, 2}, {54, 2},    {kCanvas, 3},
        {1, 4},          {95, 5},            {156, 6},        {kMonoBehaviour, 7}, {224, 4}, {78, 0},
        {29, 0},         {130, 1},           {20, 4},
    };
    for (const auto& [classID, group] : kCases)
        EXPECT_EQ(LoadAwakeQueue::GroupOfClass(classID), group) << classID;
}

TEST(LoadAwakeQueue, AwakeAllGoesGroupByGroupInInstanceIDOrder)
{
    g_Awakened.clear();
    LoadAwakeQueue queue(kMemTempAlloc);
    // Created IDs count down, so later objects have lower IDs.
    Object* script = NewWatched<kMonoBehaviour>();
    Object* transformA = NewWatched<kTransform>();
    Object* texture = NewWatched<kTexture2D>();
    Object* transformB = NewWatched<kTransform>();
    Object* manager = NewWatched<kAudioManager>();
    for (Object* object : {script, transformA, texture, transformB, manager})
        queue.Add(object);
    EXPECT_EQ(queue.GetGroup(4).size(), 2u);
    EXPECT_EQ(queue.GetGroup(4)[0].classID, kTransform);

    queue.AwakeAll(AwakeMode::LoadedOnLoadingThread);
    EXPECT_EQ(AwakenedIDs(), (std::vector<int32_t>{manager->GetInstanceID(), texture->GetInstanceID(),
                                                   transformB->GetInstanceID(), transformA->GetInstanceID(),
                                                   script->GetInstanceID()}));
    for (const Awakening& awakening : g_Awakened)
        EXPECT_EQ(awakening.mode, AwakeMode::LoadedOnLoadingThread);
    for (Object* object : {script, transformA, texture, transformB, manager})
        DeleteObject(object);
}

TEST(LoadAwakeQueue, ScriptsAwakenInExecutionOrderTiedByHigherIDOnActivationAndLowerIDOnLoad)
{
    g_Awakened.clear();
    g_ExecutionOrders.clear();
    SetScriptExecutionOrderFunction(&OrderFromMap);
    Object* first = NewWatched<kMonoBehaviour>();
    Object* early = NewWatched<kMonoBehaviour>();
    Object* last = NewWatched<kMonoBehaviour>();
    Object* transform = NewWatched<kTransform>();
    g_ExecutionOrders[early->GetInstanceID()] = -100;

    LoadAwakeQueue activation(kMemTempAlloc);
    for (Object* object : {first, early, last, transform})
        activation.Add(object);
    activation.AwakeAllForActivation(AwakeMode::Activation);
    // Order -100 first; among order 0 the higher (earlier created) instance ID first.
    EXPECT_EQ(AwakenedIDs(), (std::vector<int32_t>{transform->GetInstanceID(), early->GetInstanceID(),
                                                   first->GetInstanceID(), last->GetInstanceID()}));

    g_Awakened.clear();
    LoadAwakeQueue load(kMemTempAlloc);
    for (Object* object : {first, early, last})
        load.Add(object);
    load.AwakeAll(AwakeMode::LoadedOnLoadingThread);
    // A load also puts order -100 first; among order 0 the lower instance ID first.
    EXPECT_EQ(AwakenedIDs(), (std::vector<int32_t>{early->GetInstanceID(), last->GetInstanceID(),
                                                   first->GetInstanceID()}));

    SetScriptExecutionOrderFunction(nullptr);
    EXPECT_EQ(GetScriptExecutionOrder(early->GetInstanceID()), 0);
    EXPECT_EQ(GetScriptExecutionOrder(transform->GetInstanceID()), 0);
    EXPECT_EQ(GetScriptExecutionOrder(0), 0);
    for (Object* object : {first, early, last, transform})
        DeleteObject(object);
}

TEST(LoadAwakeQueue, DestroyedObjectsAreSkipped)
{
    g_Awakened.clear();
    LoadAwakeQueue queue(kMemTempAlloc);
    Object* kept = NewWatched<kTransform>();
    Object* destroyed = NewWatched<kTransform>();
    queue.Add(kept);
    queue.Add(destroyed);
    DeleteObject(destroyed);
    queue.AwakeGroup(4, AwakeMode::Activation);
    EXPECT_EQ(AwakenedIDs(), (std::vector<int32_t>{kept->GetInstanceID()}));
    DeleteObject(kept);
}

TEST(LoadAwakeQueue, ReserveLeavesTheManagersGroupAlone)
{
    LoadAwakeQueue queue(kMemTempAlloc);
    queue.Reserve(10);
    EXPECT_EQ(queue.GetGroup(0).capacity(), 0u);
    for (int32_t group = 1; group < LoadAwakeQueue::kGroupCount; ++group)
        EXPECT_EQ(queue.GetGroup(group).capacity(), 10u) << group;
    Object* manager = NewWatched<kAudioManager>();
    queue.Add(manager);
    EXPECT_EQ(queue.GetGroup(0).capacity(), 1u);
    queue.ClearGroup(0);
    EXPECT_EQ(queue.GetGroup(0).size(), 0u);
    queue.Clear();
    EXPECT_EQ(queue.GetGroup(1).capacity(), 0u);
    DeleteObject(manager);
}

TEST(LoadAwakeQueue, RegisterLoadedObjectIDsEntersEveryObjectInOnePass)
{
    ObjectRegistryAutoLock* noLock = nullptr;
    (void)noLock;
    std::vector<Object*> objects;
    LoadAwakeQueue queue(kMemTempAlloc);
    int32_t nextID = 2000000;
    for (int32_t classID : {kTransform, kTexture2D, kAudioManager})
    {
        Object* object = ClassRegistry::CreateObject(classID, nextID, kMemBaseObject,
                                                     ObjectCreationMode::FromLoadingThread);
        nextID += 2;
        ASSERT_NE(object, nullptr);
        EXPECT_EQ(FindObjectByInstanceID(object->GetInstanceID()), nullptr);
        objects.push_back(object);
        queue.Add(object);
    }
    RegisterLoadedObjectIDs(queue);
    for (Object* object : objects)
    {
        EXPECT_EQ(FindObjectByInstanceID(object->GetInstanceID()), object);
        EXPECT_EQ(object->GetRegisteredClassID(), object->GetClassID());
        DeleteObject(object);
    }
}
