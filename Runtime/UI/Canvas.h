#pragma once

#include "Runtime/Camera/Camera.h"
#include "Runtime/Objects/Behaviour.h"
#include "Runtime/Objects/PPtr.h"
#include "Runtime/Serialize/ObjectTransfer.h"
#include "Runtime/UI/CanvasBatchTypes.h"

#include <cstdint>
#include <map>
#include <utility>
#include <vector>

class RectTransform;

// The root of a tree of UI elements, drawn on top of the screen, in front of one camera or in
// the world. A canvas inside another enabled canvas is nested: it shares the root's mode,
// camera, scale factor and space and is drawn at its place in the parent's order, unless it
// overrides sorting, in which case the canvas manager lists it on its own.
class Canvas : public Behaviour
{
public:
    using Base = Behaviour;
    static constexpr int32_t kClassID = 223;
    static constexpr int32_t kBaseClassID = 8;
    static constexpr const char* kClassName = "Canvas";
    static constexpr bool kIsAbstract = false;

    enum RenderMode : int32_t
    {
        kScreenSpaceOverlay = 0,
        kScreenSpaceCamera = 1,
        kWorldSpace = 2,
    };

    static constexpr float kMinimumScaleFactor = 1e-4f;
    // What the consistency check of loaded data allows.
    static constexpr float kMinimumLoadedScaleFactor = 0.001f;

    Canvas(MemoryLabel label, ObjectCreationMode mode);
    ~Canvas() override;

    int32_t GetClassID() const override { return kClassID; }
    void Awaken(AwakeMode mode) override;
    void CheckConsistency() override;
    void AddToManager() override;
    void RemoveFromManager() override;
    KESTO_DECLARE_OBJECT_TRANSFERS

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

    static void RegisterClassCallbacks();
    static void InitializeClass();
    static void CleanupClass();

    // The root's mode; a camera-space root whose camera is missing counts as an overlay.
    RenderMode GetRenderMode() const;
    int32_t GetStoredRenderMode() const { return m_RenderMode; }
    void SetRenderMode(int32_t mode) { m_RenderMode = mode; }
    bool IsRootCanvas() const { return m_ParentCanvas == nullptr; }
    Canvas* GetParentCanvas() const { return m_ParentCanvas; }
    const Canvas& GetRootCanvas() const;
    Canvas& GetRootCanvas();
    // The root canvas's camera.
    Camera* GetWorldCamera() const;
    // Null when the reference names nothing, or something that is not a camera (damaged data).
    Camera* GetStoredCamera() const;
    void SetCamera(Camera* camera) { m_Camera = camera; }

    float GetScaleFactor() const { return GetRootCanvas().m_ScaleFactor; }
    // Forwarded to the root: raised to the minimum, a NaN or unchanged value ignored; a change
    // resizes the root and tells its subtree.
    void SetScaleFactor(float value);
    float GetReferencePixelsPerUnit() const { return GetRootCanvas().m_ReferencePixelsPerUnit; }
    void SetReferencePixelsPerUnit(float value);

    // Walks up while the override flag is set: a nested canvas with it takes the value above.
    bool GetPixelPerfect() const;
    void SetPixelPerfect(bool value) { m_PixelPerfect = value; }
    void SetOverridePixelPerfect(bool value) { m_OverridePixelPerfect = value; }
    float GetPlaneDistance() const { return m_PlaneDistance; }
    void SetPlaneDistance(float value) { m_PlaneDistance = value; }
    // The place in the manager's list, or the list's length when not listed.
    int32_t GetRenderOrder() const;
    int32_t GetSortingOrder() const { return m_SortingOrder; }
    void SetSortingOrder(int16_t value) { m_SortingOrder = value; }
    uint32_t GetSortingLayerID() const { return m_SortingLayerID; }
    void SetSortingLayerID(uint32_t value) { m_SortingLayerID = value; }
    int16_t GetSortingLayerValue() const { return m_SortingLayerValue; }
    bool GetOverrideSorting() const { return m_OverrideSorting; }
    // Changing it on an added nested canvas moves it between the parent's list and the
    // manager's, as the consistency check does.
    void SetOverrideSorting(bool value);
    bool GetReceivesEvents() const { return m_ReceivesEvents; }

    const std::vector<Canvas*>& GetNestedCanvases() const { return m_NestedCanvases; }
    bool IsOrderDirty() const { return m_OrderDirty; }
    bool IsGeometryDirty() const { return m_GeometryDirty; }
    bool IsBoundsDirty() const { return m_BoundsDirty; }
    void ClearDirtyFlags() { m_OrderDirty = m_GeometryDirty = m_VertexValuesDirty = false; }
    void SetOrderDirty() { m_OrderDirty = true; }
    // The meshes are generated again from the entries: depths, order, batches and vertices.
    void SetGeometryDirty() { m_GeometryDirty = true; }
    // Only values written into the vertices changed (colours, alphas): the last generation's
    // depths, order and batch cuts still hold, and only the vertices are written again.
    void SetVertexValuesDirty() { m_VertexValuesDirty = true; }
    void MarkBoundsDirty() { m_BoundsDirty = true; }

    // The element entries and the slots that own them (batching).
    // Appends a fresh entry for the slot and points the slot at it; both dirty flags set.
    void AddEntry(CanvasRendererSlot& slot);
    // Detaches the slot; its entry stays until the next order rebuild, which this requests.
    void RemoveEntry(CanvasRendererSlot& slot);
    std::vector<CanvasElementEntry>& GetEntries() { return m_Entries; }
    const std::vector<CanvasRendererSlot*>& GetSlots() const { return m_Slots; }
    const std::map<uint32_t, CanvasMeshBatch>& GetMeshBatches() const { return m_MeshBatches; }
    std::map<uint32_t, CanvasMeshBatch>& GetMeshBatches() { return m_MeshBatches; }
    // Brings the entries up to date and regenerates the meshes when needed; whether any batch
    // exists.
    bool PrepareBatches();
    // Rebuilds the entry list from the renderers below, in hierarchy order.
    void RebuildOrder();
    // Draws on top of the screen with the overlay projection (nested canvases at their places).
    void DrawOverlay();
    // Hands every batch to the camera (null: all cameras) as a renderer of its own, numbered
    // by the shared counter.
    void SubmitBatches(Camera* camera, uint16_t& counter);
    // The union of the meshes' and nested canvases' bounds in root-canvas space, cached.
    AABB GetCachedBounds();
    // Destroys the meshes and the texture copies; the entries and slots are let go too.
    void ReleaseMeshBatches();
    // The private copy of the material with the texture as "_MainTex", made once per pair.
    int32_t GetTextureMaterial(int32_t material, int32_t texture);
    // The root canvas's world-to-local matrix, which the batches are built in.
    const Matrix4x4f& GetCanvasMatrix() const { return m_CanvasMatrix; }
    float GetPlaceholderIndex() const { return m_PlaceholderIndex; }
    void SetPlaceholderIndex(float index) { m_PlaceholderIndex = index; }
    // Orders the nested canvases after an order rebuild.
    void SortNestedCanvases();

    // Drives a root canvas's rect transform to the screen or camera; with placeOnCamera, a
    // camera-space root is also moved in front of its camera. Descends into nested canvases.
    void UpdateRootRectTransform(bool placeOnCamera);
    // Moves a camera-space root in front of its camera; the change bits it noted.
    int32_t PlaceOnCamera();

    // Message handlers.
    void OnTransformChanged(int32_t bits);
    void OnCanvasHierarchyChanged();

private:
    // Re-links the parent canvas and moves between the lists when it changed.
    void UpdateParentCanvas();
    Canvas* FindParentCanvas() const;
    void LeaveListPlace();
    void TakeListPlace(Canvas* parent);
    void MarkBoundsDirtyUpFrom(Canvas* canvas);
    void UpdateCanvasMatrix();
    RectTransform* GetRectTransform() const;
    void BroadcastToSubtree(const MessageDefinition& message);

    int32_t m_RenderMode = kWorldSpace;
    PPtr<Camera> m_Camera;
    Matrix4x4f m_CanvasMatrix;
    Canvas* m_ParentCanvas = nullptr;
    float m_PlaceholderIndex = -1.0f;
    float m_ScaleFactor = 1.0f;
    float m_ReferencePixelsPerUnit = 100.0f;
    bool m_PixelPerfect = false;
    bool m_OverridePixelPerfect = false;
    bool m_ReceivesEvents = true;
    float m_PlaneDistance = 100.0f;
    uint32_t m_SortingLayerID = 0;
    int16_t m_SortingOrder = 0;
    bool m_OverrideSorting = false;
    bool m_BoundsDirty = true;
    bool m_OrderDirty = false;
    bool m_GeometryDirty = false;
    bool m_VertexValuesDirty = false;
    // Whether m_DrawOrder and m_DrawBatches are those of the entries as they are now.
    bool m_DrawOrderKept = false;
    int16_t m_SortingLayerValue = 0;
    std::vector<Canvas*> m_NestedCanvases;
    std::vector<CanvasRendererSlot*> m_Slots;
    std::vector<CanvasElementEntry> m_Entries;
    // The last generation's drawing order (entry indices) and its batches over that order, kept
    // for a generation that only writes the vertices again.
    std::vector<int32_t> m_DrawOrder;
    std::vector<CanvasBatch> m_DrawBatches;
    std::map<uint32_t, CanvasMeshBatch> m_MeshBatches;
    std::map<std::pair<int32_t, int32_t>, int32_t> m_TextureMaterials;
    MinMaxAABB m_Bounds;

    void ClearEntriesForRebuild();
    // With keepOrder, the kept drawing order is used instead of working it out again.
    void GenerateBatches(const CanvasElementEntry* entries, size_t count, float canvasAlpha, bool keepOrder);
    void ComputeDrawOrder(const CanvasElementEntry* entries, size_t count);
    void FillMesh(CanvasMeshBatch& meshBatch, const CanvasBatch* batches, size_t batchCount, float canvasAlpha);
    void DrawOverlayBatches(const Matrix4x4f& projection, size_t& nextNested);
    void SubmitWalk(Camera* camera, uint16_t& counter, size_t& nextNested, const Matrix4x4f& rootMatrix,
                    const AABB& rootBounds, uint32_t sortingKey);
};

template <class TransferFunction>
void Canvas::Transfer(TransferFunction& transfer)
{
    Base::Transfer(transfer);
    transfer.SetVersion(2);
    if constexpr (!TransferFunction::kIsRemapping)
        transfer.Transfer(m_RenderMode, "m_RenderMode");
    transfer.Transfer(m_Camera, "m_Camera", 2048);
    if constexpr (!TransferFunction::kIsRemapping)
    {
        transfer.Transfer(m_PlaneDistance, "m_PlaneDistance");
        transfer.Transfer(m_PixelPerfect, "m_PixelPerfect");
        transfer.Transfer(m_ReceivesEvents, "m_ReceivesEvents");
        transfer.Transfer(m_OverrideSorting, "m_OverrideSorting");
        transfer.Transfer(m_OverridePixelPerfect, "m_OverridePixelPerfect");
        transfer.Align();
        transfer.Transfer(m_SortingLayerID, "m_SortingLayerID", 1);
        transfer.Transfer(m_SortingOrder, "m_SortingOrder", 1);
    }
}
