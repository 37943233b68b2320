#include "Runtime/Player/ResourceManager.h"

#include "Runtime/Mono/ScriptingComponentQueries.h"
#include "Runtime/Mono/ScriptingExceptions.h"
#include "Runtime/Mono/ScriptingObjectWrapper.h"
#include "Runtime/Objects/ClassRegistration.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/ManagerContext.h"
#include "Runtime/Objects/ObjectRegistry.h"

#include <algorithm>
#include <cassert>
#include <unordered_set>

KESTO_IMPLEMENT_OBJECT_TRANSFERS(ResourceManager)

void ResourceManager::RegisterClassCallbacks()
{
    ClassRegistration<ResourceManager>::RegisterClassCallbacks();
}

std::string ToLowerASCII(const std::string& text)
{
    std::string lower = text;
    for (char& c : lower)
    {
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    }
    return lower;
}

void ResourceManager::SortDependencies()
{
    // Stable: the records of one object keep their written order through a write and a re-read.
    std::stable_sort(m_DependentAssets.begin(), m_DependentAssets.end(),
              [](const ResourceManager_Dependency& a, const ResourceManager_Dependency& b) {
                  return a.m_Object.GetInstanceID() < b.m_Object.GetInstanceID();
              });
}

ResourceManager::Range ResourceManager::GetPathRange(const std::string& path) const
{
    return m_Container.equal_range(ToLowerASCII(path));
}

namespace
{
using VisitedSet = std::unordered_set<int32_t>;

void PreloadDependenciesOf(const std::vector<ResourceManager_Dependency>& records, int32_t instanceID,
                           VisitedSet& visited)
{
    if (visited.count(instanceID) != 0)
        return;
    const auto found = std::lower_bound(records.begin(), records.end(), instanceID,
                                        [](const ResourceManager_Dependency& record, int32_t id) {
                                            return record.m_Object.GetInstanceID() < id;
                                        });
    if (found == records.end() || found->m_Object.GetInstanceID() != instanceID)
        return;
    visited.insert(instanceID);
    // The record stays valid: the list never changes after the read.
    for (const PPtr<Object>& dependency : found->m_Dependencies)
    {
        DereferenceInstanceID(dependency.GetInstanceID());
        PreloadDependenciesOf(records, dependency.GetInstanceID(), visited);
    }
}
} // namespace

void ResourceManager::PreloadDependencies(int32_t instanceID) const
{
    VisitedSet visited;
    PreloadDependenciesOf(m_DependentAssets, instanceID, visited);
}

ResourceManager* GetResourceManagerIfExists()
{
    return static_cast<ResourceManager*>(GetGlobalManagerIfExists(kResourceManagerSlot));
}

ResourceManager& GetResourceManager()
{
    Object* manager = GetGlobalManager(kResourceManagerSlot);
    assert(manager != nullptr);
    return *static_cast<ResourceManager*>(manager);
}

ScriptingObject LoadResourceFromScript(const std::string& pathUTF8, ScriptingObject type)
{
    CheckNotNullOrRaise(type);
    ScriptingClass requested = ScriptingClassOfType(type);
    const ResourceManager* manager = GetResourceManagerIfExists();
    if (manager == nullptr || requested == nullptr)
        return nullptr;

    const ResourceManager::Range range = manager->GetPathRange(pathUTF8);
    for (auto entry = range.first; entry != range.second; ++entry)
    {
        const int32_t instanceID = entry->second.GetInstanceID();
        Object* asset = DereferenceInstanceID(instanceID);
        if (asset == nullptr)
            continue;
        manager->PreloadDependencies(instanceID);
        // Loading dependencies may have run code that destroyed the asset.
        asset = FindObjectByInstanceID(instanceID);
        if (asset == nullptr)
            continue;
        ScriptingObject wrapper = CreateOrGetScriptingWrapper(asset);
        if (wrapper == nullptr)
            continue;
        if (IsClassOrSubclassOf(ScriptingObjectGetClass(wrapper), requested))
            return wrapper;
        if (asset->GetClassID() == GameObject::kClassID)
        {
            if (ScriptingObject component = ScriptingGetComponentOfType(*static_cast<GameObject*>(asset), type))
                return component;
        }
    }
    return nullptr;
}
