#pragma once
// A serialized file held in memory loaded the way a downloaded bundle's objects are: read on
// the loading path with its references to other files, integrated into the instance-ID map,
// awakened in awake-queue order; then every link of what was read followed as the engine's
// walks follow them, each object's load repairs run, and all of it unloaded again. Shared by
// the loading tests, the loading fuzz driver and the loading benchmark.
#include "Runtime/Objects/Component.h"
#include "Runtime/Objects/DestroyObject.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/LoadAwakeQueue.h"
#include "Runtime/Objects/ObjectRegistry.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Serialize/PersistentManager.h"
#include "Tools/Fixtures/SerializedFileFixtures.h"

#include <cstdint>
#include <string>
#include <vector>

namespace memory_file_loading
{
// The instance IDs of every object read, in awake-queue order; empty when the file is refused.
inline std::vector<int32_t> Load(const std::string& path, const MemoryFileBlocks& blocks)
{
    PersistentManager& manager = GetPersistentManager();
    if (!manager.LoadMemoryFile(path, blocks.Blocks(), 0, blocks.Size()))
        return {};
    LoadAwakeQueue queue(kMemSerialization);
    manager.LoadFileCompletelyThreaded(path, nullptr, nullptr, -1, false, nullptr);
    manager.Lock();
    manager.ExtractAwakeQueue(queue);
    manager.Unlock();
    RegisterLoadedObjectIDs(queue);
    std::vector<int32_t> loaded;
    for (int32_t group = 0; group < LoadAwakeQueue::kGroupCount; ++group)
        for (const LoadAwakeQueue::Item& item : queue.GetGroup(group))
            loaded.push_back(item.instanceID);
    PersistentManager::AwakeQueueAfterLoad(queue);
    return loaded;
}

// Follows every link of the loaded objects, then runs their load repairs.
inline void WalkAndRepair(const std::vector<int32_t>& loaded)
{
    for (int32_t instanceID : loaded)
    {
        Object* object = FindObjectByInstanceID(instanceID);
        if (object == nullptr)
            continue;
        if (object->GetClassID() == GameObject::kClassID)
        {
            GameObject& gameObject = static_cast<GameObject&>(*object);
            for (size_t i = 0; i < gameObject.GetComponentCount(); ++i)
                gameObject.GetComponentAtIndex(i);
            gameObject.GetTransform();
            gameObject.IsActiveInHierarchy();
        }
        else if (IsDerivedFrom(object->GetClassID(), Component::kClassID))
        {
            static_cast<Component&>(*object).GetGameObject();
            if (IsDerivedFrom(object->GetClassID(), Transform::kClassID))
            {
                Transform& transform = static_cast<Transform&>(*object);
                transform.GetDepth();
                for (size_t i = 0; i < transform.GetChildCount(); ++i)
                    transform.ChildAt(i);
                transform.GetPosition();
                transform.InvalidateCachesRecursive();
            }
        }
    }
    for (int32_t instanceID : loaded)
        if (Object* object = FindObjectByInstanceID(instanceID))
            object->CheckConsistency();
}

// Destroys what is still alive of the awakened objects and of every other object of the file
// (following their links loads more of it), and forgets the file.
inline void Unload(const std::string& path, const std::vector<int32_t>& awakened)
{
    InstanceIDSet ofFile;
    GetPersistentManager().GetLoadedInstanceIDsOfFile(path, ofFile);
    std::vector<int32_t> loaded = awakened;
    loaded.insert(loaded.end(), ofFile.begin(), ofFile.end());
    // Game objects first: they take their components with them.
    for (bool gameObjects : {true, false})
        for (int32_t instanceID : loaded)
            if (Object* object = FindObjectByInstanceID(instanceID);
                object != nullptr && (object->GetClassID() == GameObject::kClassID) == gameObjects)
                DestroyObjectChecked(object, true);
    PersistentManager& manager = GetPersistentManager();
    manager.CloseFile(path);
    manager.RemoveObjectsFromPath(path);
}
} // namespace memory_file_loading
