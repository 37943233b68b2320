#include "Modules/Terrain/QuadTreeNodeRenderer.h"

#include "Modules/Terrain/TerrainData.h"

#include "Runtime/Foundation/Utilities/BlockPool.h"
#include "Runtime/Foundation/Utilities/StartupTable.h"
#include "Runtime/Gfx/VBO.h"
#include "Runtime/Renderers/Renderer.h"

#include <new>

namespace
{
constexpr int32_t kPoolSlabSize = 65536;

BlockPool* g_Pool = nullptr;

StartupShutdownRegistration s_PoolRegistration(&CreateQuadTreeNodeRendererPool, &DestroyQuadTreeNodeRendererPool);
} // namespace

QuadTreeNodeRenderer::QuadTreeNodeRenderer(TerrainRenderer& terrain, TerrainPatch& patch)
    : m_Terrain(&terrain), m_Patch(&patch), m_Link(this)
{
    terrain.LinkNode(*this);
}

void QuadTreeNodeRenderer::Render(int32_t, const ShaderChannelMap& channels)
{
    if (m_Terrain == nullptr || m_Patch == nullptr)
        return;
    TerrainData* terrainData = m_Terrain->GetTerrainData();
    if (terrainData == nullptr)
        return;
    TerrainPatch& patch = *m_Patch;
    if (patch.vbo == nullptr && (patch.vbo = m_Terrain->TakeBuffer()) == nullptr)
        return;
    const Heightmap& heightmap = terrainData->GetHeightmap();
    if ((patch.flags & kPatchRefillVertices) != 0)
    {
        heightmap.UpdatePatchMesh(*patch.vbo, patch.record, patch.x, patch.y, patch.level,
                                  &m_Terrain->GetNeighborLinks());
        patch.flags &= uint8_t(~kPatchRefillVertices);
    }
    if ((patch.flags & kPatchReuploadIndices) != 0)
    {
        heightmap.UpdatePatchIndices(*patch.vbo, patch.record, uint32_t(patch.edgeMask));
        patch.flags &= uint8_t(~kPatchReuploadIndices);
    }
    if (patch.record.indexCount <= 0)
        return;
    // A script's property block on the terrain (its tint, say) reaches every patch pass.
    if (const CustomPropertyBlock* block = GetCustomProperties())
        ApplyCustomPropertiesToDevice(*block);
    patch.vbo->DrawIndexRange(channels, uint32_t(patch.record.firstIndex) * 2u, uint32_t(patch.record.indexCount),
                              static_cast<GfxPrimitiveType>(patch.record.topology), uint32_t(patch.record.firstVertex),
                              uint32_t(patch.record.vertexCount));
}

void QuadTreeNodeRenderer::Destroy()
{
    BlockPool* pool = g_Pool;
    this->~QuadTreeNodeRenderer();
    if (pool != nullptr)
        pool->Deallocate(this);
}

QuadTreeNodeRenderer* QuadTreeNodeRenderer::Create(TerrainRenderer& terrain, TerrainPatch& patch)
{
    if (g_Pool == nullptr)
        CreateQuadTreeNodeRendererPool();
    void* block = g_Pool->Allocate(sizeof(QuadTreeNodeRenderer));
    return block != nullptr ? new (block) QuadTreeNodeRenderer(terrain, patch) : nullptr;
}

void CreateQuadTreeNodeRendererPool()
{
    if (g_Pool == nullptr)
        g_Pool = new BlockPool(static_cast<int32_t>(sizeof(QuadTreeNodeRenderer)), kPoolSlabSize, kMemPoolAlloc);
}

void DestroyQuadTreeNodeRendererPool()
{
    delete g_Pool;
    g_Pool = nullptr;
}

size_t GetQuadTreeNodeRendererSlabCount()
{
    return g_Pool != nullptr ? g_Pool->GetSlabCount() : 0;
}
