#pragma once

#include "Runtime/Camera/IntermediateRenderer.h"
#include "Runtime/Camera/RendererNode.h"
#include "Runtime/Foundation/Geometry/AABB.h"
#include "Runtime/Foundation/Utilities/DynamicArray.h"

#include <cstddef>
#include <cstdint>

class BaseRenderer;
namespace occlusion
{
class Data;
class Query;
} // namespace occlusion

// Every drawable renderer of the loaded scenes as culling sees it: a node, a world box and a
// visibility byte per renderer in three parallel arrays, indexed by the renderer's scene handle.
// With baked occlusion data the first N nodes are static (node i holds object i of the data,
// or is empty); the dynamic nodes after them stay dense. The registry turns what cameras see
// into "OnBecameVisible"/"OnBecameInvisible", and while those messages (or "OnWillRenderObject")
// are sent it defers removals, so that nodes never move under a walk. It also holds the
// scene's draw-once renderers. Main thread only.
class SceneRendererRegistry
{
public:
    // Visibility bits: seen since the last end of frame, seen in the frame before, and
    // "OnBecameVisible" already sent for the first.
    static constexpr uint8_t kVisibleNow = 1;
    static constexpr uint8_t kVisibleLastFrame = 2;
    static constexpr uint8_t kVisibleAnnounced = 4;

    SceneRendererRegistry();
    ~SceneRendererRegistry();
    SceneRendererRegistry(const SceneRendererRegistry&) = delete;
    SceneRendererRegistry& operator=(const SceneRendererRegistry&) = delete;

    // The new node's handle; -1 (and nothing added) while removals are deferred: the renderer
    // tries again on its next update.
    int32_t RegisterRenderer(BaseRenderer& renderer);
    int32_t AppendNode(BaseRenderer* renderer, int32_t layer, const AABB& bounds);
    // The node's renderer, or null for a bad handle (reported as "Invalid SceneHandle").
    BaseRenderer* UnregisterRenderer(int32_t handle);

    // The renderer's node after its own update: box, layer, will-render flag and LOD fields.
    void UpdateNode(int32_t handle, const AABB& bounds, int32_t layer, bool willRender, int32_t lodGroupIndex,
                    uint32_t lodMask);
    // The renderer's bounds changed: its box is recomputed at the next refresh.
    void SetNodeBoundsDirty(int32_t handle);
    void SetNodeLayer(int32_t handle, int32_t layer);
    void SetNodeWillRender(int32_t handle, bool willRender);
    void SetNodeLOD(int32_t handle, int32_t lodGroupIndex, uint32_t lodMask);
    void RefreshDirtyBounds();

    const RendererNode* GetNodes() const { return m_Nodes.data(); }
    RendererNode* GetNodes() { return m_Nodes.data(); }
    const AABB* GetNodeBounds() const { return m_Bounds.data(); }
    const uint8_t* GetVisibility() const { return m_Visibility.data(); }
    size_t GetNodeCount() const { return m_Nodes.size(); }
    size_t GetStaticNodeCount() const { return m_StaticNodeCount; }
    const RendererNode* GetDynamicNodes() const { return m_Nodes.data() + m_StaticNodeCount; }
    const AABB* GetDynamicNodeBounds() const { return m_Bounds.data() + m_StaticNodeCount; }
    size_t GetDynamicNodeCount() const { return m_Nodes.size() - m_StaticNodeCount; }
    size_t GetDirtyBoundsCount() const { return m_DirtyBounds.size(); }
    size_t GetDeferredRemovalCount() const { return m_DeferredRemovals.size(); }

    // Nested: removals wait while any deferral is raised.
    void DeferRemovals(bool defer) { m_RemovalDeferral += defer ? 1 : -1; }
    bool AreRemovalsDeferred() const { return m_RemovalDeferral > 0; }
    void ApplyDeferredRemovals();

    // What one camera saw: static node indices and dynamic ones (relative to the first dynamic
    // node). Renderers seen for the first time since they were last unseen are told once.
    void RecordVisibleNodes(const int32_t* staticIndices, size_t staticCount, const int32_t* dynamicIndices,
                            size_t dynamicCount);
    // Once a frame before the scripts' updates: renderers no camera saw in the last frame but
    // seen in the one before are told they became invisible; the frame's bits age by one.
    void FinishVisibilityFrame();

    // Lays out the static part: objectRenderers[i] is the renderer of object i of the occlusion
    // data (null when it has none or is not registered), and its node moves to index i; objects
    // without a renderer get an empty slot. The rebuild calls this with the scene's data.
    void ArrangeStaticNodes(BaseRenderer* const* objectRenderers, size_t objectCount);
    // Every node becomes dynamic again and the empty static slots go.
    void DropStaticNodes();
    // Lets go of the occlusion data now; the rebuild follows before the next screen camera.
    void RequestOcclusionRebuild();
    bool IsRebuildRequested() const { return m_RebuildRequested; }
    // Before each screen camera: a requested rebuild.
    void RebuildIfRequested();
    // Static nodes for the objects of the loaded scene's occlusion data (empty slots for
    // objects whose renderer is missing), the kit's query over the data and the portals' gate
    // states. Without data every node is dynamic.
    void RebuildFromOcclusionData();
    // Forgets the data (not freeing it), frees the query and the gate states; every node
    // becomes dynamic.
    void DropOcclusionData();
    // With a query: a gate outside the data is an error ("Invalid portal index").
    void SetGateOpen(int32_t gate, bool open);
    const occlusion::Data* GetOcclusionData() const { return m_OcclusionData; }
    occlusion::Query* GetOcclusionQuery() const { return m_Query; }
    const uint32_t* GetGateStates() const { return m_GateStates; }

    IntermediateRendererList& GetIntermediateRenderers() { return m_IntermediateRenderers; }
    void ClearSceneIntermediateRenderers() { m_IntermediateRenderers.Clear(0); }

private:
    bool IsValidHandle(int32_t handle) const
    {
        return handle >= 0 && static_cast<size_t>(handle) < m_Nodes.size();
    }
    void MarkBoundsDirty(int32_t handle);
    void RemoveNode(int32_t handle);
    void SwapNodes(size_t a, size_t b);
    void FreeOcclusionQuery();

    IntermediateRendererList m_IntermediateRenderers;
    DynamicArray<int32_t> m_DeferredRemovals{kMemDynamicArray};
    DynamicArray<RendererNode> m_Nodes{kMemDynamicArray};
    DynamicArray<AABB> m_Bounds{kMemDynamicArray};
    DynamicArray<uint8_t> m_Visibility{kMemDynamicArray};
    DynamicArray<int32_t> m_DirtyBounds{kMemDynamicArray};
    size_t m_StaticNodeCount = 0;
    const occlusion::Data* m_OcclusionData = nullptr;
    // The query lives in a block of its own; the gate states are one bit per gate.
    occlusion::Query* m_Query = nullptr;
    void* m_QueryBlock = nullptr;
    uint32_t* m_GateStates = nullptr;
    int32_t m_RemovalDeferral = 0;
    bool m_RebuildRequested = false;
};

// The registry lives from the scene settings class's initialisation to its clean-up.
void CreateSceneRendererRegistry();
void DestroySceneRendererRegistry();
bool HasSceneRendererRegistry();
SceneRendererRegistry& GetSceneRendererRegistry();

// The player's once-a-frame steps: visibility before the scripts' updates, the scene's
// draw-once renderers cleared after the frame was presented. Nothing without a registry.
void FinishSceneVisibilityFrame();
void ClearSceneIntermediateRenderers();
