#pragma once

#include "Runtime/Objects/GameManager.h"
#include "Runtime/Serialize/SerializeTraits.h"

#include <string>
#include <vector>

// One sorting layer. Renderers store the unique ID; scripts see the user ID; user ID 0 is
// the default layer.
struct SortingLayerEntry
{
    std::string name;
    uint32_t userID = 0;
    uint32_t uniqueID = 0;
    bool flag = false;

    static const char* GetTypeString() { return "SortingLayerEntry"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(name, "name");
        transfer.Align();
        transfer.Transfer(userID, "userID");
        transfer.Transfer(uniqueID, "uniqueID");
        transfer.Align();
    }
};

// A string stored with alignment after it, as the entries of the tag list are.
struct AlignedString
{
    std::string text;
};

template <>
struct SerializeTraits<AlignedString>
{
    static constexpr uint32_t kMetaFlags = 0;
    static constexpr uint64_t kMinimumStreamSize = 4;
    static constexpr bool kIsBulkData = false;
    static const char* GetTypeString() { return "string"; }
    static const void* GetValueAddress(const AlignedString& data) { return &data.text; }
    template <class TransferFunction>
    static void Transfer(AlignedString& data, TransferFunction& transfer)
    {
        transfer.TransferString(data.text);
        transfer.Align();
    }
};

// The project's tags, layers and sorting layers. Reading it fills the tag registry.
class TagManager : public GlobalGameManager
{
public:
    using Base = GlobalGameManager;
    static constexpr int32_t kClassID = 78;
    static constexpr int32_t kBaseClassID = 6;
    static constexpr const char* kClassName = "TagManager";
    static constexpr bool kIsAbstract = false;

    TagManager(MemoryLabel label, ObjectCreationMode mode) : GlobalGameManager(label, mode) {}

    bool FirstClassQuery() const override { return true; }
    int32_t GetClassID() const override { return kClassID; }
    void VirtualTransferWrite(BinaryWriteTransfer& transfer) override;
    void VirtualTransferRead(BinaryReadTransfer& transfer) override;
    void VirtualTransferRemap(PPtrRemapper& transfer) override;
    void VirtualTransferTypeTree(TypeTreeBuilder& builder) override;

    // The order of the layer with that unique ID relative to the default layer; 0 for an
    // unknown ID.
    int32_t SortingLayerIDToIndex(uint32_t uniqueID) const;
    // The user ID of the layer at that order; 0 outside the list.
    uint32_t SortingLayerIndexToUserID(int32_t order) const;
    // Puts a "Default" layer at the front when no layer has user ID 0.
    void EnsureDefaultSortingLayer();
    // Only the default layer.
    void ResetSortingLayers();

    const std::vector<SortingLayerEntry>& GetSortingLayers() const { return m_SortingLayers; }
    std::vector<SortingLayerEntry>& GetSortingLayers() { return m_SortingLayers; }
    int32_t GetDefaultLayerPosition() const { return m_DefaultLayerPosition; }
    // The index of the first layer of user ID 0, or 0.
    void UpdateDefaultLayerPosition();

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

    static void RegisterClassCallbacks();

private:
    std::vector<SortingLayerEntry> m_SortingLayers;
    int32_t m_DefaultLayerPosition = 0;
};

// The TagManager installed in manager slot 2, or null.
TagManager* GetTagManager();
