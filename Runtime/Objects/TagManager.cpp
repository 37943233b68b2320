#include "Runtime/Objects/TagManager.h"

#include "Runtime/Foundation/Log/FormatString.h"
#include "Runtime/Objects/ClassRegistration.h"
#include "Runtime/Objects/ManagerContext.h"
#include "Runtime/Objects/TagRegistry.h"
#include "Runtime/Serialize/ObjectTransfer.h"

namespace
{
// Field names of the 32 layers, kept for the type trees that point at them.
const char* LayerFieldName(int32_t layer)
{
    static const std::vector<std::string> s_Names = [] {
        std::vector<std::string> names;
        for (int32_t i = 0; i < kLayerCount; ++i)
            names.push_back(FormatString(i < kFirstUserLayer ? "Builtin Layer %d" : "User Layer %d", i));
        return names;
    }();
    return s_Names[layer].c_str();
}

constexpr uint32_t kBuiltinLayerMetaFlags = 0x10;
constexpr uint32_t kTagListMetaFlags = 0x800;
} // namespace

template <class TransferFunction>
void TagManager::Transfer(TransferFunction& transfer)
{
    Base::Transfer(transfer);
    if constexpr (TransferFunction::kIsRemapping)
        return;
    else
    {
        if constexpr (TransferFunction::kIsReading)
            RegisterDefaultTagsAndLayers();

        std::vector<AlignedString> tags;
        if constexpr (TransferFunction::kIsWriting)
        {
            for (std::string& name : GetUserTagNames())
                tags.push_back(AlignedString{std::move(name)});
            // The list always ends with an empty name.
            if (tags.empty() || !tags.back().text.empty())
                tags.push_back(AlignedString{});
        }
        transfer.Transfer(tags, "tags", kTagListMetaFlags);
        if constexpr (TransferFunction::kIsReading)
        {
            for (size_t i = 0; i < tags.size(); ++i)
                RegisterTagName(kFirstUserTagID + static_cast<int32_t>(i), tags[i].text);
        }

        for (int32_t layer = 0; layer < kLayerCount; ++layer)
        {
            std::string name;
            if constexpr (TransferFunction::kIsWriting)
                name = GetLayerName(static_cast<uint32_t>(layer));
            transfer.Transfer(name, LayerFieldName(layer), layer < kFirstUserLayer ? kBuiltinLayerMetaFlags : 0);
            transfer.Align();
            // The names of the built-in positions come from the engine, never from the file.
            if constexpr (TransferFunction::kIsReading)
            {
                if (layer >= kFirstUserLayer)
                    RegisterLayerName(layer, name);
            }
        }

        transfer.Transfer(m_SortingLayers, "m_SortingLayers");
        if constexpr (TransferFunction::kIsReading)
        {
            for (SortingLayerEntry& entry : m_SortingLayers)
                entry.flag = false;
            EnsureDefaultSortingLayer();
            UpdateDefaultLayerPosition();
        }
    }
}

KESTO_IMPLEMENT_OBJECT_TRANSFERS(TagManager)

int32_t TagManager::SortingLayerIDToIndex(uint32_t uniqueID) const
{
    if (uniqueID == 0)
        return 0;
    for (size_t i = 0; i < m_SortingLayers.size(); ++i)
    {
        if (m_SortingLayers[i].uniqueID == uniqueID)
            return static_cast<int32_t>(i) - m_DefaultLayerPosition;
    }
    return 0;
}

uint32_t TagManager::SortingLayerIndexToUserID(int32_t order) const
{
    const int64_t index = static_cast<int64_t>(order) + m_DefaultLayerPosition;
    if (index < 0 || index >= static_cast<int64_t>(m_SortingLayers.size()))
        return 0;
    return m_SortingLayers[static_cast<size_t>(index)].userID;
}

void TagManager::EnsureDefaultSortingLayer()
{
    for (const SortingLayerEntry& entry : m_SortingLayers)
    {
        if (entry.userID == 0)
            return;
    }
    m_SortingLayers.insert(m_SortingLayers.begin(), SortingLayerEntry{"Default", 0, 0, false});
    m_DefaultLayerPosition = 0;
}

void TagManager::ResetSortingLayers()
{
    m_SortingLayers.clear();
    m_SortingLayers.push_back(SortingLayerEntry{"Default", 0, 0, false});
    m_DefaultLayerPosition = 0;
}

void TagManager::UpdateDefaultLayerPosition()
{
    m_DefaultLayerPosition = 0;
    for (size_t i = 0; i < m_SortingLayers.size(); ++i)
    {
        if (m_SortingLayers[i].userID == 0)
        {
            m_DefaultLayerPosition = static_cast<int32_t>(i);
            return;
        }
    }
}

void TagManager::RegisterClassCallbacks()
{
    ClassRegistration<TagManager>::RegisterClassCallbacks();
}

TagManager* GetTagManager()
{
    Object* manager = GetGlobalManagerIfExists(kTagManagerSlot);
    if (manager == nullptr || manager->GetClassID() != TagManager::kClassID)
        return nullptr;
    return static_cast<TagManager*>(manager);
}
