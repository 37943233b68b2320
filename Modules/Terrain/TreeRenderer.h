#pragma once

#include "Modules/Terrain/TreeCell.h"

#include "Runtime/Camera/BaseRenderer.h"
#include "Runtime/Camera/RendererNode.h"
#include "Runtime/Foundation/Geometry/AABB.h"
#include "Runtime/Foundation/Math/Vector2.h"
#include "Runtime/Foundation/Math/Vector3.h"
#include "Runtime/Foundation/Math/ColorRGBA.h"
#include "Runtime/Foundation/Utilities/BlockPool.h"
#include "Runtime/Foundation/Utilities/DynamicArray.h"
#include "Runtime/Objects/PPtr.h"

#include <cstdint>
#include <memory>
#include <vector>

class Camera;
class Light;
class Material;
class Mesh;
class TerrainData;
class TreeBillboardImposter;
class TreeDatabase;
class TreeMeshIntermediateRenderer;

// One camera's trees of a terrain. Trees near the camera are drawn as their meshes (one renderer
// per submesh, made once and handed to culling each frame), bent by the wind; trees far away as
// camera-facing billboards cut from the imposter texture; in between a tree's mesh is squashed
// flat towards the camera as it fades into its billboard. The trees are kept in a binary tree of
// cells: a leaf wholly in the billboard range is drawn as one prebuilt billboard mesh whose quads
// are sorted again only when the camera crosses into another of the nine regions around it.
//
// The terrain data is held by reference, so that a renderer outliving it reads nothing freed.
class TreeRenderer
{
public:
    TreeRenderer(PPtr<TerrainData> terrainData, const Vector3f& position, int32_t lightmapIndex);
    ~TreeRenderer();
    TreeRenderer(const TreeRenderer&) = delete;
    TreeRenderer& operator=(const TreeRenderer&) = delete;

    // Null once the terrain data is gone.
    TreeDatabase* GetDatabase() const;
    const Vector3f& GetPosition() const { return m_Space.position; }
    int32_t GetLightmapIndex() const { return m_LightmapIndex; }
    void SetLightmapIndex(int32_t index) { m_LightmapIndex = index; }

    // Every tree anew, after the heightmap or the tree list changed.
    void ReloadTrees();
    // The tree the database appended last, after it was planted.
    void InjectTree();

    // The frame's trees for the camera: billboards queued on its list, the mesh trees' renderers
    // set up for CollectVisibleTrees. The lights are the directional lights of the layer.
    void Render(Camera& camera, const DynamicArray<Light*>& lights, int32_t layer, float billboardDistance,
                float treeDistance, float crossFadeLength);
    // Appends the renderers of this frame's mesh trees with their world boxes.
    void CollectVisibleTrees(DynamicArray<RendererNode>& nodes, DynamicArray<AABB>& bounds) const;

    // What the last Render decided, for tests and the benchmark.
    const TreeCell* GetRootCell() const { return m_Root.get(); }
    const std::vector<int32_t>& GetMeshTrees() const { return m_MeshTrees; }
    const std::vector<TreeCell*>& GetVisibleCells() const { return m_VisibleCells; }
    const std::vector<int32_t>& GetDynamicBillboards() const { return m_DynamicBillboards; }
    TreeBillboardImposter* GetImposter() const { return m_Imposter.get(); }
    Material* GetBillboardMaterial() const { return m_BillboardMaterial; }
    const Mesh* GetDynamicBillboardMesh() const { return m_DynamicBillboardMesh; }
    // The renderers of a tree (none for a tree whose prototype has no mesh).
    std::vector<TreeMeshIntermediateRenderer*> GetTreeRenderers(int32_t tree) const;
    float GetFullMeshDistance() const { return m_FullMeshDistance; }
    float GetCrossFadeLength() const { return m_CrossFade; }

private:
    struct RendererRange
    {
        int32_t first = -1;
        int32_t count = 0;
    };

    void CreateImposter();
    void CreateTreeRenderers(int32_t tree);
    void DestroyTreeRenderers();
    void RebuildCells();
    void CullCell(TreeCell& cell, const Vector3f& cameraPosition);
    void BuildBillboardVertices(Mesh& mesh, const std::vector<int32_t>& trees);
    void SortCellBillboards(TreeCell& cell);
    void SetLights(const DynamicArray<Light*>& lights) const;
    void SetBillboardProperties(const Vector3f& cameraPosition);
    void DrawBillboards(Camera& camera, int32_t layer);
    void SetUpMeshTrees(const Vector3f& cameraForward, int32_t layer);

    PPtr<TerrainData> m_TerrainData;
    TreeSpace m_Space;
    Material* m_BillboardMaterial = nullptr;
    std::unique_ptr<TreeCell> m_Root;
    float m_SquaredTreeDistance = 0.0f;
    float m_CrossFade = 0.0f;
    float m_FullMeshDistance = 0.0f;
    float m_SquaredFullMeshDistance = 0.0f;
    int32_t m_LightmapIndex;
    Mesh* m_DynamicBillboardMesh = nullptr;
    std::vector<int32_t> m_MeshTrees;
    std::vector<TreeCell*> m_VisibleCells;
    std::vector<TreeCell*> m_PreviousCells;
    std::vector<int32_t> m_DynamicBillboards;
    std::unique_ptr<TreeBillboardImposter> m_Imposter;
    std::unique_ptr<BlockPool> m_Arena;
    std::vector<TreeMeshIntermediateRenderer*> m_Renderers;
    std::vector<RendererNode> m_Nodes;
    std::vector<AABB> m_Bounds;
    std::vector<RendererRange> m_Ranges;
    Plane m_Frustum[6];

    // Scratch kept between frames, so that a frame allocates nothing once they have grown.
    std::vector<Vector3f> m_Positions;
    std::vector<ColorRGBA> m_Colors;
    std::vector<Vector2f> m_UV0;
    std::vector<Vector2f> m_UV1;
    std::vector<uint16_t> m_Indices;
    std::vector<std::pair<float, int32_t>> m_SortKeys;
    std::vector<CustomPropertyRecord> m_Records;
    std::vector<float> m_Values;
    // The camera vectors every billboard draw of the frame shares.
    std::vector<CustomPropertyRecord> m_BillboardRecords;
    std::vector<float> m_BillboardValues;
    CustomPropertyBlock m_BillboardBlock;
};
