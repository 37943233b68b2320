#pragma once

#include "Runtime/Objects/GameManager.h"
#include "Runtime/Serialize/ObjectTransfer.h"

#include <array>
#include <cstdint>
#include <string>

// One navigation area: its name, what a unit of distance over it costs, and which of the two
// an editor may change (bit 0 the name, bit 1 the cost).
struct NavMeshLayerData
{
    std::string name;
    float cost = 1.0f;
    int32_t editType = 3;

    static const char* GetTypeString() { return "NavMeshLayerData"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(name, "name", (editType & 1) != 0 ? 0u : 0x10u);
        transfer.Align();
        transfer.Transfer(cost, "cost", (editType & 2) != 0 ? 0u : 0x10u);
        transfer.Transfer(editType, "editType", 0x11u);
    }
};

// The project's 32 navigation areas (global manager slot 15). Baked polygons carry an area and
// the flags 1 << area; agents filter on those bits and copy these costs when they join the crowd.
class NavMeshLayers : public GlobalGameManager
{
public:
    using Base = GlobalGameManager;
    static constexpr int32_t kClassID = 126;
    static constexpr int32_t kBaseClassID = 6;
    static constexpr const char* kClassName = "NavMeshLayers";
    static constexpr bool kIsAbstract = false;
    static constexpr int kLayerCount = 32;
    static constexpr int kBuiltinLayerCount = 3;
    static constexpr uint32_t kNotWalkable = 1;

    NavMeshLayers(MemoryLabel label, ObjectCreationMode mode);

    int32_t GetClassID() const override { return kClassID; }
    void Reset() override;
    KESTO_DECLARE_OBJECT_TRANSFERS

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

    static void RegisterClassCallbacks();

    // "Index out of bounds" and 0 for a layer of 32 or more.
    float GetLayerCost(uint32_t layer) const;
    void SetLayerCost(uint32_t layer, float cost);
    const NavMeshLayerData& GetLayer(uint32_t layer) const { return m_Layers[layer % kLayerCount]; }
    void SetEditType(uint32_t layer, int32_t editType) { m_Layers[layer % kLayerCount].editType = editType; }

private:
    std::array<NavMeshLayerData, kLayerCount> m_Layers;
};

// The table in slot 15, or null.
NavMeshLayers* GetNavMeshLayers();
// The cost of every layer, in order; 1 for each without a table.
void CollectLayerCosts(float (&costs)[NavMeshLayers::kLayerCount]);

template <class TransferFunction>
void NavMeshLayers::Transfer(TransferFunction& transfer)
{
    Base::Transfer(transfer);
    // Field names are fixed strings of the file format: the first three are built in.
    static const std::array<std::string, kLayerCount> names = [] {
        std::array<std::string, kLayerCount> made;
        for (int i = 0; i < kLayerCount; ++i)
            made[static_cast<size_t>(i)] = i < kBuiltinLayerCount ? "Built-in Layer " + std::to_string(i)
                                                                  : "User Layer " + std::to_string(i - kBuiltinLayerCount);
        return made;
    }();
    for (int i = 0; i < kLayerCount; ++i)
        transfer.Transfer(m_Layers[static_cast<size_t>(i)], names[static_cast<size_t>(i)].c_str());
}
