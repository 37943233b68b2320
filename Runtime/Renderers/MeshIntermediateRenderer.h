#pragma once

#include "Runtime/Camera/IntermediateRenderer.h"
#include "Runtime/Camera/AssetUserList.h"

#include <cstdint>

class Camera;
class Mesh;

// A mesh drawn for one frame, or for one camera's next render. It listens to its mesh: once the
// mesh is cleaned up it keeps its place in its list and draws nothing. Made from a block pool,
// so queueing many per frame allocates nothing once the pool has grown.
class MeshIntermediateRenderer : public IntermediateRenderer, public AssetUser
{
public:
    MeshIntermediateRenderer() : m_MeshNode(this) {}
    ~MeshIntermediateRenderer() override = default;

    // A sub-mesh index outside the mesh becomes 0 (kept as given without a mesh).
    void Initialize(const Matrix4x4f& matrix, Mesh* mesh, const AABB& localBounds, PPtr<Material> material,
                    int32_t layer, bool castShadows, bool receiveShadows, int32_t subMeshIndex);

    // Draws the stored sub-mesh (the argument is not used); nothing once the mesh is gone.
    void Render(int32_t subMesh, const ShaderChannelMap& channels) override;
    int32_t GetSubMeshIndex(int32_t) const override { return m_SubMeshIndex; }
    void Destroy() override;

    void OnAssetDataChanged() override {}
    void OnAssetCleanedUp() override { m_Mesh = nullptr; }

    Mesh* GetMesh() const { return m_Mesh; }

protected:
    AssetUserNode m_MeshNode;
    Mesh* m_Mesh = nullptr;
    int32_t m_SubMeshIndex = 0;
};

// The variant world-space canvases queue: sorted by distance, with its sorting order as the
// secondary sort key.
class MeshIntermediateRendererWithDistanceSortingOrder : public MeshIntermediateRenderer
{
public:
    explicit MeshIntermediateRendererWithDistanceSortingOrder(uint16_t sortingOrder) : m_SortingOrder(sortingOrder) {}

    int32_t GetSecondarySortKey() const override { return m_SortingOrder; }
    void Destroy() override;

private:
    uint16_t m_SortingOrder;
};

// Queues a mesh for the camera (only it draws it, at its next render) or, without one, for every
// camera for the rest of the frame. The bounds are the mesh's (a zero box without a mesh). The
// caller may set the returned renderer's property block and sorting key before the frame is
// drawn. Null when the pool had no block.
MeshIntermediateRenderer* AddMeshIntermediateRenderer(const Matrix4x4f& matrix, Mesh* mesh, PPtr<Material> material,
                                                      int32_t layer, bool castShadows, bool receiveShadows,
                                                      int32_t subMeshIndex, Camera* camera);
MeshIntermediateRenderer* AddMeshIntermediateRendererWithBounds(const Matrix4x4f& matrix, Mesh* mesh,
                                                                const AABB& localBounds, PPtr<Material> material,
                                                                int32_t layer, bool castShadows,
                                                                bool receiveShadows, int32_t subMeshIndex,
                                                                Camera* camera);
MeshIntermediateRenderer* AddMeshIntermediateRendererWithDistanceSortingOrder(
    const Matrix4x4f& matrix, Mesh* mesh, uint16_t sortingOrder, const AABB& localBounds, PPtr<Material> material,
    int32_t layer, bool castShadows, bool receiveShadows, int32_t subMeshIndex, Camera* camera);

// The two block pools (64 KiB slabs); made at start-up or on first use, freed at shutdown.
void CreateIntermediateRendererPools();
void DestroyIntermediateRendererPools();
// Slabs taken so far by both pools (for the benchmark and tests).
size_t GetIntermediateRendererSlabCount();
