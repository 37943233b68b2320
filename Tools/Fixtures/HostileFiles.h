#pragma once
// Serialized files written with the engine's own writer whose links a hostile or damaged file
// could hold: references to objects of the wrong class, transforms that are their own child or
// ancestor, a global manager outside the main data file. Shared by the loading tests, the data
// tool (which writes them as seeds of the loading fuzz driver) and the benchmark.
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Objects/ClassTable.h"
#include "Runtime/Objects/ClassType.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Serialize/GenerateIDFunctor.h"
#include "Runtime/Serialize/PPtrRemapper.h"
#include "Runtime/Serialize/SerializedFileWriter.h"

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <initializer_list>
#include <string>
#include <vector>

namespace hostile_files
{
// Points every reference of `object` to `from` at `to` instead.
inline void RedirectReferences(Object& object, int32_t from, int32_t to)
{
    struct Redirect : GenerateIDFunctor
    {
        int32_t from;
        int32_t to;
        int32_t GenerateInstanceID(int32_t instanceID, uint32_t) override { return instanceID == from ? to : instanceID; }
    } redirect;
    redirect.from = from;
    redirect.to = to;
    PPtrRemapper remapper(0, true, redirect);
    object.VirtualTransferRemap(remapper);
}

// A game object (path ID 1) with its transform (2), linked both ways; stand-in IDs (even, as
// every instance ID: references read back from the remapping below keep IDs in tagged form), as
// assets, so that linking them awakens nothing.
struct GameObjectWithTransform
{
    GameObject gameObject{kMemBaseObject, ObjectCreationMode::Default};
    Transform transform{kMemBaseObject, ObjectCreationMode::Default};

    GameObjectWithTransform(int32_t firstID, const char* name)
    {
        gameObject.SetInstanceID(firstID);
        transform.SetInstanceID(firstID - 2);
        gameObject.SetPersistent(true);
        transform.SetPersistent(true);
        gameObject.SetName(name);
        gameObject.SetActive(true);
        gameObject.AddComponentEntry(&transform);
        transform.Reset();
    }
    ~GameObjectWithTransform()
    {
        // The links may name each other or nothing that exists; none is followed from here on.
        transform.SetParentLinkInternal(nullptr);
        transform.ClearChildEntries();
    }
};

// A network view as these files store it: its behaviour fields only, so that the files stay the
// same whatever the loading side registers as class 148.
using StoredNetworkView = BareClass<148>;

inline std::vector<uint8_t> WriteObjects(std::initializer_list<std::pair<int32_t, Object*>> objects)
{
    SerializedFileWriter writer;
    for (const auto& [pathID, object] : objects)
        writer.AddObject(pathID, *object);
    return writer.Write();
}

// A network view (2) on a game object (1) whose game-object reference names the view itself.
inline std::vector<uint8_t> WriteComponentNamingItselfAsGameObject()
{
    GameObject gameObject(kMemBaseObject, ObjectCreationMode::Default);
    StoredNetworkView view(kMemBaseObject, ObjectCreationMode::Default);
    gameObject.SetInstanceID(-3000);
    view.SetInstanceID(-3002);
    gameObject.SetPersistent(true);
    view.SetPersistent(true);
    gameObject.SetName("Sky");
    gameObject.AddComponentEntry(&view);
    RedirectReferences(view, gameObject.GetInstanceID(), view.GetInstanceID());
    return WriteObjects({{1, &gameObject}, {2, &view}});
}

// A game object (1) whose component list names the game object itself as a network view, beside
// its transform (2).
inline std::vector<uint8_t> WriteGameObjectListingItselfAsComponent()
{
    GameObjectWithTransform root(-3100, "Mirror");
    StoredNetworkView view(kMemBaseObject, ObjectCreationMode::Default);
    view.SetInstanceID(-3110);
    view.SetPersistent(true);
    root.gameObject.AddComponentEntry(&view);
    RedirectReferences(root.gameObject, view.GetInstanceID(), root.gameObject.GetInstanceID());
    return WriteObjects({{1, &root.gameObject}, {2, &root.transform}});
}

// A transform (2) that lists itself as its child and names itself as its parent.
inline std::vector<uint8_t> WriteTransformThatIsItsOwnChild()
{
    GameObjectWithTransform root(-3200, "Loop");
    root.transform.AppendChildEntry(&root.transform);
    root.transform.SetParentLinkInternal(&root.transform);
    return WriteObjects({{1, &root.gameObject}, {2, &root.transform}});
}

// Two transforms (2 and 4) that are each other's parent and child.
inline std::vector<uint8_t> WriteTransformParentCycle()
{
    GameObjectWithTransform first(-3300, "First");
    GameObjectWithTransform second(-3310, "Second");
    first.transform.AppendChildEntry(&second.transform);
    second.transform.SetParentLinkInternal(&first.transform);
    second.transform.AppendChildEntry(&first.transform);
    first.transform.SetParentLinkInternal(&second.transform);
    return WriteObjects({{1, &first.gameObject}, {2, &first.transform}, {3, &second.gameObject}, {4, &second.transform}});
}

// A transform (2) whose parent reference names a game object (3).
inline std::vector<uint8_t> WriteTransformWithGameObjectAsParent()
{
    GameObjectWithTransform child(-3400, "Child");
    GameObjectWithTransform other(-3410, "Other");
    other.transform.AppendChildEntry(&child.transform);
    child.transform.SetParentLinkInternal(&other.transform);
    RedirectReferences(child.transform, other.transform.GetInstanceID(), other.gameObject.GetInstanceID());
    return WriteObjects({{1, &child.gameObject}, {2, &child.transform}, {3, &other.gameObject}, {4, &other.transform}});
}

// A game object (1) whose stored component count says 249 where the list holds its transform (2)
// alone, so that the count runs past the object's data; a child game object (3) hangs below that
// transform with its own (4).
inline std::vector<uint8_t> WriteGameObjectWithCorruptedComponentCount()
{
    GameObjectWithTransform root(-3600, "Miscounted");
    GameObjectWithTransform child(-3610, "Below");
    root.transform.AppendChildEntry(&child.transform);
    child.transform.SetParentLinkInternal(&root.transform);
    std::vector<uint8_t> bytes =
        WriteObjects({{1, &root.gameObject}, {2, &root.transform}, {3, &child.gameObject}, {4, &child.transform}});
    // The root's list as stored: one entry, the transform's class (4) and its reference (file 0,
    // path ID 2).
    const uint8_t list[] = {1, 0, 0, 0, 4, 0, 0, 0, 0, 0, 0, 0, 2, 0, 0, 0};
    const auto at = std::search(bytes.begin(), bytes.end(), std::begin(list), std::end(list));
    if (at != bytes.end())
        *at = 249;
    return bytes;
}

// A script manager (1) in a file that is not the main data file, naming an assembly.
inline std::vector<uint8_t> WriteScriptManagerOutsideMainData()
{
    MonoManager manager(kMemManager, ObjectCreationMode::Default);
    manager.SetInstanceID(-3500);
    manager.GetAssemblyNames() = {"Kesto.Hostile.dll"};
    return WriteObjects({{1, &manager}});
}

struct Example
{
    const char* name;
    std::vector<uint8_t> (*write)();
    // A piece of the error line that loading the file reports.
    const char* error;
};

inline const std::vector<Example>& Examples()
{
    static const std::vector<Example> examples = {
        {"component_naming_itself_as_game_object", &WriteComponentNamingItselfAsGameObject,
         "expects a GameObject but finds a NetworkView"},
        {"game_object_listing_itself_as_component", &WriteGameObjectListingItselfAsComponent,
         "expects a NetworkView but finds a GameObject"},
        {"transform_that_is_its_own_child", &WriteTransformThatIsItsOwnChild, "Transform hierarchy cycle: path ID 2"},
        {"transform_parent_cycle", &WriteTransformParentCycle, "Transform hierarchy cycle"},
        {"transform_with_game_object_as_parent", &WriteTransformWithGameObjectAsParent,
         "expects a Transform but finds a GameObject"},
        {"game_object_with_corrupted_component_count", &WriteGameObjectWithCorruptedComponentCount,
         "Mismatched serialization in the builtin class 'GameObject'"},
        {"script_manager_outside_main_data", &WriteScriptManagerOutsideMainData,
         "holds a MonoManager at path ID 1; global managers are only loaded from the main data file"},
    };
    return examples;
}
} // namespace hostile_files
