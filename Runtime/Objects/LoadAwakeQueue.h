#pragma once

#include "Runtime/Foundation/Utilities/DynamicArray.h"
#include "Runtime/Objects/Object.h"

#include <cstdint>

// Objects that come into existence together, awakened in a fixed order of kinds: managers,
// assets, rigidbodies, canvases, game objects and components, animators, terrain data and
// scripts last.
class LoadAwakeQueue
{
public:
    static constexpr int32_t kGroupCount = 8;

    enum Group : int32_t
    {
        kManagersGroup = 0,
        kAssetsGroup = 1,
        kRigidbodiesGroup = 2,
        kCanvasesGroup = 3,
        kGameObjectsAndComponentsGroup = 4,
        kAnimatorsGroup = 5,
        kTerrainDataGroup = 6,
        kScriptsGroup = 7,
    };

    struct Item
    {
        Object* object;
        int32_t instanceID;
        int32_t classID;
    };

    explicit LoadAwakeQueue(MemoryLabel label);

    // Room for n items in groups 1 to 7; the managers' group keeps its capacity.
    void Reserve(size_t count);
    void Add(Object* object);
    // The group a class goes to.
    static int32_t GroupOfClass(int32_t classID);

    // Every group in order, each sorted by ascending instance ID first; scripts by execution
    // order, then ascending instance ID.
    void AwakeAll(AwakeMode mode);
    void AwakeGroup(int32_t group, AwakeMode mode);
    // Every group in the order its items were added, scripts sorted by execution order.
    void AwakeAllForActivation(AwakeMode mode);

    void ClearGroup(int32_t group);
    void Clear();

    const DynamicArray<Item>& GetGroup(int32_t group) const { return m_Groups[group]; }

    friend void RegisterLoadedObjectIDs(LoadAwakeQueue& queue);

private:
    enum class TiedScripts
    {
        LowerIDFirst,
        HigherIDFirst,
    };
    void SortGroupByInstanceID(int32_t group);
    void SortScriptsByExecutionOrder(TiedScripts ties);
    void AwakeItems(int32_t group, AwakeMode mode);

    DynamicArray<Item> m_Groups[kGroupCount];
};

// Under the object-registry lock, once: stores each object's class bits and enters it in the
// instance-ID map. For objects made unregistered on the loading thread.
void RegisterLoadedObjectIDs(LoadAwakeQueue& queue);

// The execution order of a script component's script; installed by the script runtime bridge,
// which knows the script component's layout. Without it every object counts as 0.
using ScriptExecutionOrderFunction = int32_t (*)(Object* scriptComponent);
void SetScriptExecutionOrderFunction(ScriptExecutionOrderFunction function);
bool IsScriptExecutionOrderFunctionInstalled();
// 0 for null, for objects not derived from MonoBehaviour and for scripts without a script asset.
int32_t GetScriptExecutionOrder(int32_t instanceID);
