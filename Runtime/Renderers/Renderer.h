#pragma once

#include "Runtime/Camera/BaseRenderer.h"
#include "Runtime/Gfx/RendererBatch.h"
#include "Runtime/Objects/Component.h"
#include "Runtime/Objects/PPtr.h"
#include "Runtime/Objects/ScriptingObjectConversion.h"
#include "Runtime/Camera/AssetUserList.h"
#include "Runtime/Serialize/ObjectTransfer.h"
#include "Runtime/Shaders/Assets/Material.h"

#include <cstdint>
#include <vector>

class Transform;

// Renderer kinds handed to the Renderer constructor.
constexpr uint8_t kRendererMesh = 1;
constexpr uint8_t kRendererSkinnedMesh = 2;
constexpr uint8_t kRendererSprite = 4;
constexpr uint8_t kRendererTrail = 6;
constexpr uint8_t kRendererLine = 7;

// Property values a renderer draws with instead of its materials' (material animation fills
// them); owned by the renderer, which points its render node at the view.
struct RendererPropertyStorage
{
    std::vector<CustomPropertyRecord> records;
    std::vector<float> values;
    CustomPropertyBlock view;

    // Points the view at the vectors again after they changed.
    void RefreshView();
};

// The component that makes a game object drawable: materials and static-batching subsets,
// sorting, lighting settings and its node in the scene renderer registry, which it enters and
// leaves only through the once-a-frame queued pass. Mesh, sprite, skinned, line and trail
// renderers derive from it.
class Renderer : public Component, public BaseRenderer, public BatchableRenderer
{
public:
    using Base = Component;
    static constexpr int32_t kClassID = 25;
    static constexpr int32_t kBaseClassID = 2;
    static constexpr const char* kClassName = "Renderer";
    static constexpr bool kIsAbstract = true;

    Renderer(uint8_t rendererKind, MemoryLabel label, ObjectCreationMode mode);
    // Renderer classes still registered bare (no kind of their own yet) are made through this.
    Renderer(MemoryLabel label, ObjectCreationMode mode) : Renderer(0, label, mode) {}
    ~Renderer() override;

    int32_t GetClassID() const override { return kClassID; }
    void Awaken(AwakeMode mode) override;
    void CheckConsistency() override;
    void Reset() override;
    void Deactivate(int32_t mode) override;
    void SetSupportedMessages(int32_t bits) override;
    KESTO_DECLARE_OBJECT_TRANSFERS

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

    static void RegisterClassCallbacks();
    // The class's message handlers (its initialisation runs this once the tables exist).
    static void RegisterMessageHandlers();

    // Render node ----------------------------------------------------------------------------
    void BecameVisible() override;
    void BecameInvisible() override;
    // "OnWillRenderObject" to the game object's scripts.
    void WillRenderObject() override;
    int32_t GetLayer() const override;
    void UpdateTransformInfo() override;
    int32_t GetMaterialCount() const override { return static_cast<int32_t>(m_Materials.size()); }
    PPtr<Material> GetMaterial(int32_t index) const override;
    int32_t GetSubMeshIndex(int32_t materialIndex) const override { return GetSubsetIndex(materialIndex); }
    // Both draw entry points meet here: the render loops' (channels) and the batch's (pass).
    // Concrete renderers draw; the base draws nothing.
    void Render(int32_t, const ShaderChannelMap&) override {}
    void Render(int subMeshIndex, const MaterialPass& pass) override;
    BatchRendererKind GetBatchKind() const override;

    // Concrete renderers compute their local bounds here.
    virtual void UpdateLocalAABB() { m_LocalAABB = AABB::zero; }
    // Run once by the queued pass; enters, refreshes or leaves the scene.
    virtual void QueuedUpdate();

    // Scene membership -----------------------------------------------------------------------
    bool GetEnabled() const { return m_Enabled; }
    void SetEnabled(bool enabled);
    bool GetVisibilitySwitch() const { return m_VisibilitySwitch; }
    void SetVisibilitySwitch(bool visible);
    bool ShouldBeInScene();
    bool IsInScene() const { return m_SceneHandle != -1; }
    void SetUpdateQueued(bool queued);
    bool IsUpdateQueued() const { return m_UpdateNode.IsLinked(); }
    void RemoveFromScene();
    void UpdateSceneNode();
    void MarkBoundsDirty();
    // Also marks the bounds dirty (hides the render node's flag-only form).
    void SetTransformDirty();
    bool GetVisibleFlag() const { return m_Visible; }
    // Whoever read the bounds after UpdateTransformInfo clears the flags.
    void ClearDirtyFlags() { m_TransformDirty = m_BoundsDirty = false; }
    // Drains the queue; a renderer queued again during the pass waits for the next one.
    static void RunQueuedUpdates();
    static size_t GetQueuedUpdateCount();

    // Materials and subsets ------------------------------------------------------------------
    void SetMaterialCount(int32_t count);
    // The caller keeps the index below the count.
    void SetMaterialPPtr(int32_t index, PPtr<Material> material);
    // A material this renderer owns for slot `index` (a copy named " (Instance)" the first
    // time); null when the index is not below the count.
    Material* GetMaterialInstance(int32_t index, int32_t flags = 0);
    const std::vector<PPtr<Material>>& GetMaterials() const { return m_Materials; }
    int32_t GetSubsetIndex(int32_t index) const;
    virtual void SetSubsetIndex(int32_t index, int32_t subMesh);
    void ClearSubsetIndices();
    bool IsStaticBatched() const { return !m_SubsetIndices.empty(); }
    const std::vector<uint32_t>& GetSubsetIndices() const { return m_SubsetIndices; }
    PPtr<Transform> GetStaticBatchRoot() const { return m_StaticBatchRoot; }
    void SetStaticBatchRoot(PPtr<Transform> root) { m_StaticBatchRoot = root; }

    // Scripting's material setters ----------------------------------------------------------
    void SetMaterialForScript(Material* material);
    void SetSharedMaterialsForScript(const Material* const* materials, int32_t count);
    // Slot 0's instance; a renderer without slots gets one first.
    Material* GetMaterialForScript();

    // Other ----------------------------------------------------------------------------------
    // The statically batched renderer's root (or the hidden root), else its own transform.
    Transform* GetTransformForRendering();
    Vector3f GetLightProbePosition(const Vector3f& point) const override;
    bool GetUseLightProbes() const { return m_UseLightProbes; }
    bool UsesLightProbes() const override { return m_UseLightProbes; }
    void SetUseLightProbes(bool use) { m_UseLightProbes = use; }
    PPtr<Transform> GetLightProbeAnchor() const { return m_LightProbeAnchor; }
    void SetLightProbeAnchor(PPtr<Transform> anchor) { m_LightProbeAnchor = anchor; }
    int32_t GetLastLightProbeTetrahedron() const override { return m_LastLightProbeTetrahedron; }
    void SetLastLightProbeTetrahedron(int32_t index) override { m_LastLightProbeTetrahedron = index; }

    uint32_t GetSortingLayerID() const;
    uint32_t GetStoredSortingLayerID() const { return m_SortingLayerID; }
    int16_t GetSortingLayer() const { return m_SortingLayer; }
    int16_t GetSortingOrder() const { return m_SortingOrder; }
    void SetSortingOrder(int16_t order);
    // The layer by its unique ID (unknown IDs give the default layer, index 0).
    void SetSortingLayerID(uint32_t uniqueID);
    void RecomputeSortingKey();
    static int32_t ComputeSortingKey(int16_t sortingOrder, int16_t sortingLayer)
    {
        return static_cast<int32_t>((static_cast<uint32_t>(static_cast<uint16_t>(sortingOrder)) << 16) |
                                    static_cast<uint16_t>(sortingLayer));
    }

    // The renderer's own property values, made on first use and kept until it goes.
    RendererPropertyStorage& GetOrCreatePropertyBlock();
    bool HasPropertyBlock() const { return m_PropertyStorage != nullptr; }
    // After changing the storage's vectors: the node sees the new values and hash.
    void CommitPropertyBlock();

    // The game object holding the transform statically batched renderers use when their root
    // does not resolve; made on first use.
    static Transform* GetHiddenRootTransform();
    static GameObject* GetHiddenRootIfExists();
    static void ForgetHiddenRoot();

protected:
    // A new mesh or a subset change: subset count follows the material count.
    void RepairSubsetIndices();

private:
    UserListNode<Renderer> m_UpdateNode;
    std::vector<PPtr<Material>> m_Materials;
    std::vector<uint32_t> m_SubsetIndices;
    PPtr<Transform> m_StaticBatchRoot;
    RendererPropertyStorage* m_PropertyStorage = nullptr;
    bool m_Enabled = true;
    bool m_VisibilitySwitch = true;
    bool m_UseLightProbes = false;
    PPtr<Transform> m_LightProbeAnchor;
    int32_t m_LastLightProbeTetrahedron = -1;
    uint32_t m_SortingLayerID = 0;
    int16_t m_SortingOrder = 0;
    int16_t m_SortingLayer = 0;
};

// The renderer behind a managed wrapper (see Runtime/Bindings/ScriptingObjectTo.h).
Renderer* ScriptingObjectToRenderer(ScriptingObjectPtr wrapper);
Renderer* ScriptingObjectToRendererOrThrow(ScriptingObjectPtr wrapper);

// Reads an ID to the layer index through the tag manager; 0 without one.
int16_t SortingLayerIndexOfID(uint32_t uniqueID);

template <class TransferFunction>
void Renderer::Transfer(TransferFunction& transfer)
{
    Base::Transfer(transfer);
    if constexpr (TransferFunction::kIsRemapping)
    {
        for (PPtr<Material>& material : m_Materials)
            transfer.Transfer(material, "data");
        transfer.Transfer(m_StaticBatchRoot, "m_StaticBatchRoot", 1);
        transfer.Transfer(m_LightProbeAnchor, "m_LightProbeAnchor");
    }
    else
    {
        transfer.Transfer(m_Enabled, "m_Enabled", 1);
        transfer.Transfer(m_CastShadows, "m_CastShadows");
        transfer.Transfer(m_ReceiveShadows, "m_ReceiveShadows");
        transfer.Transfer(m_LightmapIndex, "m_LightmapIndex", 0x800001);
        transfer.Transfer(m_LightmapTilingOffset, "m_LightmapTilingOffset", 0x800001);
        transfer.Transfer(m_Materials, "m_Materials");
        transfer.Transfer(m_SubsetIndices, "m_SubsetIndices", 1);
        transfer.Transfer(m_StaticBatchRoot, "m_StaticBatchRoot", 1);
        transfer.Transfer(m_UseLightProbes, "m_UseLightProbes");
        transfer.Align();
        transfer.Transfer(m_LightProbeAnchor, "m_LightProbeAnchor");
        transfer.Align();
        transfer.Transfer(m_SortingLayerID, "m_SortingLayerID", 1);
        if constexpr (TransferFunction::kIsReading)
            m_SortingLayer = SortingLayerIndexOfID(m_SortingLayerID);
        transfer.Transfer(m_SortingOrder, "m_SortingOrder", 1);
        transfer.Align();
        // Fields the render loops keep from call to call were written past their setters.
        if constexpr (TransferFunction::kIsReading)
            ForgetLoopMemo();
    }
}

// Hands a renderer's property values to the current device for the draws that follow.
void ApplyCustomPropertiesToDevice(const CustomPropertyBlock& block);
