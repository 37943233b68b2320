#include "Runtime/Objects/TagRegistry.h"

#include "Runtime/Foundation/Log/LogSink.h"
#include "Runtime/Foundation/Memory/LabelledStlAllocator.h"
#include "Runtime/Foundation/Utilities/StartupTable.h"
#include "Runtime/Objects/ManagerContext.h"
#include "Runtime/Objects/TagManager.h"

#include <functional>
#include <map>

namespace
{
template <class Key, class Value>
using ResourceMap =
    std::map<Key, Value, std::less<Key>, LabelledStlAllocator<std::pair<const Key, Value>, kMemResource>>;

struct TagRegistryMaps
{
    ResourceMap<std::string, int32_t> tagNameToID;
    ResourceMap<int32_t, std::string> tagIDToName;
    ResourceMap<std::string, int32_t> layerNameToIndex;
};

TagRegistryMaps* g_TagRegistry = nullptr;
std::string g_LayerNames[kLayerCount];
const std::string s_EmptyName;

const StartupShutdownRegistration s_TagRegistryRegistration(&InitializeTagRegistry, &CleanupTagRegistry, 0);

void LogDuplicate(const std::string& message)
{
    const Object* tagManager = GetGlobalManagerIfExists(kTagManagerSlot);
    ReportLogMessage(message.c_str(), 0, "", __LINE__, kLogModeLog,
                     tagManager != nullptr ? tagManager->GetInstanceID() : 0);
}
} // namespace

void InitializeTagRegistry()
{
    if (g_TagRegistry != nullptr)
        return;
    void* storage =
        MemoryAllocate(sizeof(TagRegistryMaps), alignof(TagRegistryMaps), kMemResource, kAllocateOptionNone, "",
                       __LINE__);
    if (storage != nullptr)
        g_TagRegistry = new (storage) TagRegistryMaps();
}

void CleanupTagRegistry()
{
    if (g_TagRegistry != nullptr)
    {
        g_TagRegistry->~TagRegistryMaps();
        MemoryFree(g_TagRegistry, kMemResource);
        g_TagRegistry = nullptr;
    }
    for (std::string& name : g_LayerNames)
        name.clear();
}

int32_t FindTagByName(const std::string& name)
{
    if (g_TagRegistry == nullptr)
        return -1;
    auto found = g_TagRegistry->tagNameToID.find(name);
    return found != g_TagRegistry->tagNameToID.end() ? found->second : -1;
}

int32_t FindLayerByName(const std::string& name)
{
    if (g_TagRegistry == nullptr)
        return -1;
    auto found = g_TagRegistry->layerNameToIndex.find(name);
    return found != g_TagRegistry->layerNameToIndex.end() ? found->second : -1;
}

const std::string& GetLayerName(uint32_t index)
{
    if (index >= static_cast<uint32_t>(kLayerCount))
    {
        ReportLogMessage("Layer index out of bounds", 0, "", __LINE__, kLogModeError, 0);
        return s_EmptyName;
    }
    return g_LayerNames[index];
}

std::string GetTagName(int32_t tagID)
{
    if (g_TagRegistry == nullptr)
        return std::string();
    auto found = g_TagRegistry->tagIDToName.find(tagID);
    return found != g_TagRegistry->tagIDToName.end() ? found->second : std::string();
}

void RegisterTagName(int32_t tagID, const std::string& name)
{
    if (g_TagRegistry == nullptr)
        return;
    if (!g_TagRegistry->tagNameToID.emplace(name, tagID).second && !name.empty())
        LogDuplicate("Default GameObject Tag: " + name + " already registered");
    if (!g_TagRegistry->tagIDToName.emplace(tagID, name).second)
        LogDuplicate("Default GameObject Tag for name: " + name + " already registered");
}

void RegisterLayerName(int32_t index, const std::string& name)
{
    assert(index >= 0 && index < kLayerCount);
    if (g_TagRegistry == nullptr || index < 0 || index >= kLayerCount)
        return;
    if (!g_TagRegistry->layerNameToIndex.emplace(name, index).second && !name.empty())
        LogDuplicate("Default GameObject BitMask: " + name + " already registered");
    if (!g_LayerNames[index].empty())
        LogDuplicate("Default GameObject BitMask for name: " + name + " already registered");
    else
        g_LayerNames[index] = name;
}

void RegisterDefaultTagsAndLayers()
{
    if (g_TagRegistry != nullptr)
    {
        g_TagRegistry->tagNameToID.clear();
        g_TagRegistry->tagIDToName.clear();
        g_TagRegistry->layerNameToIndex.clear();
    }
    for (std::string& name : g_LayerNames)
        name.clear();

    if (TagManager* tagManager = GetTagManager())
        tagManager->ResetSortingLayers();

    static const std::pair<int32_t, const char*> kBuiltinTags[] = {
        {0, "Untagged"}, {1, "Respawn"},    {2, "Finish"}, {3, "EditorOnly"},
        {5, "MainCamera"}, {7, "GameController"}, {6, "Player"},
    };
    static const std::pair<int32_t, const char*> kBuiltinLayers[] = {
        {0, "Default"}, {1, "TransparentFX"}, {2, "Ignore Raycast"}, {4, "Water"}, {5, "UI"},
    };
    for (const auto& [tagID, name] : kBuiltinTags)
        RegisterTagName(tagID, name);
    for (const auto& [index, name] : kBuiltinLayers)
        RegisterLayerName(index, name);
}

std::vector<std::string> GetUserTagNames()
{
    std::vector<std::string> names;
    if (g_TagRegistry == nullptr)
        return names;
    const auto& byID = g_TagRegistry->tagIDToName;
    for (auto it = byID.lower_bound(kFirstUserTagID); it != byID.end() && it->first <= kLastUserTagID; ++it)
        names.push_back(it->second);
    return names;
}
