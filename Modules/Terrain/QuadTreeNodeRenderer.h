#pragma once

#include "Modules/Terrain/TerrainRenderer.h"

#include "Runtime/Camera/IntermediateRenderer.h"

#include <cstdint>

struct TerrainPatch;

// One drawn patch with one material for one frame: at its draw it takes a buffer from its
// terrain renderer's pool when the patch has none, refills the vertices and the stitched strip
// the patch's dirty bits ask for, and draws the strip. Made from a block pool, so the patches of
// a frame allocate nothing once it has grown; the camera's list gives it back after drawing.
class QuadTreeNodeRenderer final : public IntermediateRenderer
{
public:
    QuadTreeNodeRenderer(TerrainRenderer& terrain, TerrainPatch& patch);
    ~QuadTreeNodeRenderer() override = default;

    void Render(int32_t subMesh, const ShaderChannelMap& channels) override;
    void Destroy() override;

    TerrainRenderer* GetTerrainRenderer() const { return m_Terrain; }
    TerrainPatch* GetPatch() const { return m_Patch; }
    // Its terrain renderer went, or rebuilt its patches: it draws nothing any more.
    void Detach()
    {
        m_Terrain = nullptr;
        m_Patch = nullptr;
        m_Link.Unlink();
    }
    TerrainNodeLink& GetLink() { return m_Link; }

    // A renderer from the pool (made on first use), null when the pool has no block.
    static QuadTreeNodeRenderer* Create(TerrainRenderer& terrain, TerrainPatch& patch);

private:
    TerrainRenderer* m_Terrain;
    TerrainPatch* m_Patch;
    TerrainNodeLink m_Link;
};

// The pool's start-up and shut-down.
void CreateQuadTreeNodeRendererPool();
void DestroyQuadTreeNodeRendererPool();
// Slabs the pool took so far.
size_t GetQuadTreeNodeRendererSlabCount();
