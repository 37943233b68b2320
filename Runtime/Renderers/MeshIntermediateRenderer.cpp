#include "Runtime/Renderers/MeshIntermediateRenderer.h"

#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/SceneRendererRegistry.h"
#include "Runtime/Foundation/Utilities/BlockPool.h"
#include "Runtime/Foundation/Utilities/StartupTable.h"
#include "Runtime/Gfx/ShaderChannelMap.h"
#include "Runtime/Gfx/VBO.h"
#include "Runtime/Renderers/Mesh.h"
#include "Runtime/Renderers/Renderer.h"

#include <new>

namespace
{
constexpr int32_t kPoolSlabSize = 65536;

BlockPool* g_MeshPool = nullptr;
BlockPool* g_SortedMeshPool = nullptr;

StartupShutdownRegistration s_PoolRegistration(&CreateIntermediateRendererPools, &DestroyIntermediateRendererPools);

IntermediateRendererList* ListFor(Camera* camera)
{
    if (camera != nullptr)
        return &camera->GetIntermediateRenderers();
    return HasSceneRendererRegistry() ? &GetSceneRendererRegistry().GetIntermediateRenderers() : nullptr;
}

template <class Renderer, class... Arguments>
Renderer* MakeInPool(BlockPool*& pool, Arguments&&... arguments)
{
    if (pool == nullptr)
        CreateIntermediateRendererPools();
    void* block = pool->Allocate(sizeof(Renderer));
    return block != nullptr ? new (block) Renderer(static_cast<Arguments&&>(arguments)...) : nullptr;
}

MeshIntermediateRenderer* Queue(MeshIntermediateRenderer* renderer, const Matrix4x4f& matrix, Mesh* mesh,
                                const AABB& localBounds, PPtr<Material> material, int32_t layer, bool castShadows,
                                bool receiveShadows, int32_t subMeshIndex, Camera* camera)
{
    if (renderer == nullptr)
        return nullptr;
    renderer->Initialize(matrix, mesh, localBounds, material, layer, castShadows, receiveShadows, subMeshIndex);
    IntermediateRendererList* list = ListFor(camera);
    if (list == nullptr)
    {
        // No scene to draw it in: it would never be cleared, so it goes at once.
        renderer->Destroy();
        return nullptr;
    }
    list->Add(*renderer, renderer->GetLayer());
    return renderer;
}
} // namespace

void MeshIntermediateRenderer::Initialize(const Matrix4x4f& matrix, Mesh* mesh, const AABB& localBounds,
                                          PPtr<Material> material, int32_t layer, bool castShadows,
                                          bool receiveShadows, int32_t subMeshIndex)
{
    m_Mesh = mesh;
    if (mesh != nullptr)
    {
        if (m_MeshNode.previous != &mesh->GetIntermediateUsers())
            m_MeshNode.InsertAfter(mesh->GetIntermediateUsers());
        if (subMeshIndex < 0 || static_cast<uint32_t>(subMeshIndex) >= mesh->GetSubMeshCount())
            subMeshIndex = 0;
    }
    m_SubMeshIndex = subMeshIndex;
    IntermediateRenderer::Initialize(matrix, localBounds, material, layer, castShadows, receiveShadows);
}

void MeshIntermediateRenderer::Render(int32_t, const ShaderChannelMap& channels)
{
    if (m_Mesh == nullptr || static_cast<uint32_t>(m_SubMeshIndex) >= m_Mesh->GetSubMeshCount())
        return;
    VBO* vbo = m_Mesh->GetVertexBuffer(channels.sourceMask);
    if (vbo == nullptr)
        return;
    const SubMesh& subMesh = m_Mesh->GetSubMesh(static_cast<uint32_t>(m_SubMeshIndex));
    // The values its queuer gave it (the terrain's grass reads the camera's axes from them).
    if (const CustomPropertyBlock* block = GetCustomProperties())
        ApplyCustomPropertiesToDevice(*block);
    vbo->DrawIndexRange(channels, subMesh.firstByte, subMesh.indexCount,
                        static_cast<GfxPrimitiveType>(subMesh.topology), subMesh.firstVertex, subMesh.vertexCount);
}

void MeshIntermediateRenderer::Destroy()
{
    BlockPool* pool = g_MeshPool;
    this->~MeshIntermediateRenderer();
    if (pool != nullptr)
        pool->Deallocate(this);
}

void MeshIntermediateRendererWithDistanceSortingOrder::Destroy()
{
    BlockPool* pool = g_SortedMeshPool;
    this->~MeshIntermediateRendererWithDistanceSortingOrder();
    if (pool != nullptr)
        pool->Deallocate(this);
}

MeshIntermediateRenderer* AddMeshIntermediateRenderer(const Matrix4x4f& matrix, Mesh* mesh, PPtr<Material> material,
                                                      int32_t layer, bool castShadows, bool receiveShadows,
                                                      int32_t subMeshIndex, Camera* camera)
{
    const AABB bounds = mesh != nullptr ? mesh->GetLocalAABB() : AABB::zero;
    return AddMeshIntermediateRendererWithBounds(matrix, mesh, bounds, material, layer, castShadows, receiveShadows,
                                                 subMeshIndex, camera);
}

MeshIntermediateRenderer* AddMeshIntermediateRendererWithBounds(const Matrix4x4f& matrix, Mesh* mesh,
                                                                const AABB& localBounds, PPtr<Material> material,
                                                                int32_t layer, bool castShadows,
                                                                bool receiveShadows, int32_t subMeshIndex,
                                                                Camera* camera)
{
    return Queue(MakeInPool<MeshIntermediateRenderer>(g_MeshPool), matrix, mesh, localBounds, material, layer,
                 castShadows, receiveShadows, subMeshIndex, camera);
}

MeshIntermediateRenderer* AddMeshIntermediateRendererWithDistanceSortingOrder(
    const Matrix4x4f& matrix, Mesh* mesh, uint16_t sortingOrder, const AABB& localBounds, PPtr<Material> material,
    int32_t layer, bool castShadows, bool receiveShadows, int32_t subMeshIndex, Camera* camera)
{
    return Queue(MakeInPool<MeshIntermediateRendererWithDistanceSortingOrder>(g_SortedMeshPool, sortingOrder), matrix,
                 mesh, localBounds, material, layer, castShadows, receiveShadows, subMeshIndex, camera);
}

void CreateIntermediateRendererPools()
{
    if (g_MeshPool == nullptr)
        g_MeshPool = new BlockPool(static_cast<int32_t>(sizeof(MeshIntermediateRenderer)), kPoolSlabSize, kMemRenderer);
    if (g_SortedMeshPool == nullptr)
        g_SortedMeshPool = new BlockPool(static_cast<int32_t>(sizeof(MeshIntermediateRendererWithDistanceSortingOrder)),
                                         kPoolSlabSize, kMemRenderer);
}

void DestroyIntermediateRendererPools()
{
    delete g_MeshPool;
    g_MeshPool = nullptr;
    delete g_SortedMeshPool;
    g_SortedMeshPool = nullptr;
}

size_t GetIntermediateRendererSlabCount()
{
    return (g_MeshPool != nullptr ? g_MeshPool->GetSlabCount() : 0) +
           (g_SortedMeshPool != nullptr ? g_SortedMeshPool->GetSlabCount() : 0);
}
