#include "Runtime/Objects/LoadAwakeQueue.h"

#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/ObjectRegistry.h"
#include "Runtime/Objects/PPtr.h"

#include <algorithm>
#include <vector>

namespace
{
constexpr int32_t kGameObjectClassID = 1;
constexpr int32_t kComponentClassID = 2;
constexpr int32_t kGameManagerClassID = 9;
constexpr int32_t kRigidbody2DClassID = 50;
constexpr int32_t kRigidbodyClassID = 54;
constexpr int32_t kAnimatorClassID = 95;
constexpr int32_t kMonoBehaviourClassID = 114;
constexpr int32_t kTerrainDataClassID = 156;
constexpr int32_t kCanvasClassID = 223;

ScriptExecutionOrderFunction g_ScriptExecutionOrder = nullptr;
} // namespace

LoadAwakeQueue::LoadAwakeQueue(MemoryLabel label)
    : m_Groups{DynamicArray<Item>(label), DynamicArray<Item>(label), DynamicArray<Item>(label),
               DynamicArray<Item>(label), DynamicArray<Item>(label), DynamicArray<Item>(label),
               DynamicArray<Item>(label), DynamicArray<Item>(label)}
{
}

void LoadAwakeQueue::Reserve(size_t count)
{
    for (int32_t group = kAssetsGroup; group < kGroupCount; ++group)
        m_Groups[group].Reserve(count);
}

int32_t LoadAwakeQueue::GroupOfClass(int32_t classID)
{
    if (classID == kAnimatorClassID)
        return kAnimatorsGroup;
    if (classID == kMonoBehaviourClassID)
        return kScriptsGroup;
    if (classID == kTerrainDataClassID)
        return kTerrainDataGroup;
    if (classID == kRigidbody2DClassID || classID == kRigidbodyClassID)
        return kRigidbodiesGroup;
    if (classID == kGameObjectClassID)
        return kGameObjectsAndComponentsGroup;
    if (classID == kCanvasClassID)
        return kCanvasesGroup;
    if (IsDerivedFromChecked(classID, kComponentClassID))
        return kGameObjectsAndComponentsGroup;
    if (IsDerivedFromChecked(classID, kGameManagerClassID))
        return kManagersGroup;
    return kAssetsGroup;
}

void LoadAwakeQueue::Add(Object* object)
{
    assert(object != nullptr);
    if (object == nullptr)
        return;
    // Loading-thread objects have no class bits yet; their class query answers all the same.
    const int32_t classID = object->GetClassID();
    m_Groups[GroupOfClass(classID)].push_back(Item{object, object->GetInstanceID(), classID});
}

void LoadAwakeQueue::SortGroupByInstanceID(int32_t group)
{
    std::sort(m_Groups[group].begin(), m_Groups[group].end(),
              [](const Item& a, const Item& b) { return a.instanceID < b.instanceID; });
}

void LoadAwakeQueue::AwakeItems(int32_t group, AwakeMode mode)
{
    // Awakening may load or destroy objects, so each item is looked up again.
    for (size_t i = 0; i < m_Groups[group].size(); ++i)
    {
        if (Object* object = DereferenceInstanceID(m_Groups[group][i].instanceID))
            object->Awaken(mode);
    }
}

void LoadAwakeQueue::SortScriptsByExecutionOrder(TiedScripts ties)
{
    DynamicArray<Item>& scripts = m_Groups[kScriptsGroup];
    // The orders are looked up once, not once per comparison.
    std::vector<std::pair<int32_t, Item>> ordered;
    ordered.reserve(scripts.size());
    for (const Item& item : scripts)
        ordered.emplace_back(GetScriptExecutionOrder(item.instanceID), item);
    std::sort(ordered.begin(), ordered.end(), [ties](const auto& a, const auto& b) {
        if (a.first != b.first)
            return a.first < b.first;
        return ties == TiedScripts::HigherIDFirst ? a.second.instanceID > b.second.instanceID
                                                  : a.second.instanceID < b.second.instanceID;
    });
    for (size_t i = 0; i < ordered.size(); ++i)
        scripts[i] = ordered[i].second;
}

void LoadAwakeQueue::AwakeGroup(int32_t group, AwakeMode mode)
{
    assert(group >= 0 && group < kGroupCount);
    if (group < 0 || group >= kGroupCount)
        return;
    // A script's Awake runs in its execution order in a loaded scene as on activation; the
    // scripts' assets, awakened in the groups before, give the orders.
    if (group == kScriptsGroup)
        SortScriptsByExecutionOrder(TiedScripts::LowerIDFirst);
    else
        SortGroupByInstanceID(group);
    AwakeItems(group, mode);
}

void LoadAwakeQueue::AwakeAll(AwakeMode mode)
{
    for (int32_t group = 0; group < kGroupCount; ++group)
        AwakeGroup(group, mode);
}

void LoadAwakeQueue::AwakeAllForActivation(AwakeMode mode)
{
    for (int32_t group = 0; group < kGroupCount; ++group)
    {
        if (group == kScriptsGroup)
            SortScriptsByExecutionOrder(TiedScripts::HigherIDFirst);
        AwakeItems(group, mode);
    }
}

void LoadAwakeQueue::ClearGroup(int32_t group)
{
    assert(group >= 0 && group < kGroupCount);
    if (group >= 0 && group < kGroupCount)
        m_Groups[group].Clear();
}

void LoadAwakeQueue::Clear()
{
    for (DynamicArray<Item>& group : m_Groups)
        group.Clear();
}

void RegisterLoadedObjectIDs(LoadAwakeQueue& queue)
{
    ObjectRegistryAutoLock lock;
    for (DynamicArray<LoadAwakeQueue::Item>& group : queue.m_Groups)
    {
        for (LoadAwakeQueue::Item& item : group)
            RegisterObjectWithClassIDLocked(item.object);
    }
}

void SetScriptExecutionOrderFunction(ScriptExecutionOrderFunction function)
{
    g_ScriptExecutionOrder = function;
}

bool IsScriptExecutionOrderFunctionInstalled()
{
    return g_ScriptExecutionOrder != nullptr;
}

int32_t GetScriptExecutionOrder(int32_t instanceID)
{
    Object* object = DereferenceInstanceID(instanceID);
    if (object == nullptr || !IsDerivedFromChecked(object->GetClassID(), kMonoBehaviourClassID))
        return 0;
    return g_ScriptExecutionOrder != nullptr ? g_ScriptExecutionOrder(object) : 0;
}
