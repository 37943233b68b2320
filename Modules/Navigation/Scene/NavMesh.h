#pragma once

#include "Modules/Navigation/Scene/HeightMeshQuery.h"
#include "Runtime/Foundation/Utilities/DynamicArray.h"
#include "Runtime/Objects/NamedObject.h"
#include "Runtime/Serialize/ObjectTransfer.h"

#include <cstdint>
#include <memory>

class dtNavMesh;
class dtNavMeshQuery;

// A scene's baked walkable surface: the tile store's set blob and the terrains that complete its
// heights. Awakening builds the store, a 2048-node query over it and, when heights need more than
// the polygons, the height provider; the scene's NavMeshSettings hands them to the manager.
class NavMesh : public NamedObject
{
public:
    using Base = NamedObject;
    static constexpr int32_t kClassID = 194;
    static constexpr int32_t kBaseClassID = 130;
    static constexpr const char* kClassName = "NavMesh";
    static constexpr bool kIsAbstract = false;
    static constexpr int kQueryNodes = 2048;

    NavMesh(MemoryLabel label, ObjectCreationMode mode);
    ~NavMesh() override;

    int32_t GetClassID() const override { return kClassID; }
    void Awaken(AwakeMode mode) override;
    KESTO_DECLARE_OBJECT_TRANSFERS

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

    static void RegisterClassCallbacks();

    // Builds the run-time objects anew from the serialized fields; a second call equals one. The
    // manager's crowd, when it ran on the old store, is unloaded and bound to the new one.
    void Create();
    // Unloads the manager when its crowd runs on this store, then frees the run-time objects.
    void Cleanup();

    dtNavMesh* GetTileStore() const { return m_TileStore; }
    const dtNavMeshQuery* GetQuery() const { return m_Query; }
    const HeightMeshQuery* GetHeightMeshQuery() const { return m_HeightMeshQuery.get(); }

    const DynamicArray<uint8_t>& GetMeshData() const { return m_MeshData; }
    void SetMeshData(const uint8_t* data, size_t size);
    DynamicArray<HeightmapData>& GetHeightmaps() { return m_Heightmaps; }

private:
    void Build();

    DynamicArray<uint8_t> m_MeshData{kMemDynamicArray};
    DynamicArray<HeightmapData> m_Heightmaps{kMemDynamicArray};
    dtNavMesh* m_TileStore = nullptr;
    dtNavMeshQuery* m_Query = nullptr;
    std::unique_ptr<HeightMeshQuery> m_HeightMeshQuery;
};

template <class TransferFunction>
void NavMesh::Transfer(TransferFunction& transfer)
{
    Base::Transfer(transfer);
    transfer.Transfer(m_MeshData, "m_MeshData");
    transfer.Align();
    transfer.Transfer(m_Heightmaps, "m_Heightmaps");
}
