#pragma once

#include "Runtime/Camera/BaseRenderer.h"
#include "Runtime/Camera/RendererNode.h"
#include "Runtime/Foundation/Utilities/DynamicArray.h"
#include "Runtime/Objects/PPtr.h"

#include <cstdint>

class Material;

// A renderer drawn for one frame (or one camera's next render) without a game object: its
// world bounds are fixed when it is made, so culling reads them straight from its list. The
// list that holds it deletes it. Terrain and world-space canvases queue them; the terrain
// derives renderer kinds of its own.
class IntermediateRenderer : public BaseRenderer
{
public:
    IntermediateRenderer() : BaseRenderer(kRendererTypeIntermediate) {}
    ~IntermediateRenderer() override;

    // Stores what to draw with and fixes the world matrix and bounds; a layer outside 0..31
    // becomes 0.
    void Initialize(const Matrix4x4f& matrix, const AABB& localBounds, PPtr<Material> material, int32_t layer,
                    bool castShadows, bool receiveShadows);

    // Returns the renderer to wherever it came from; lists call it when they are cleared.
    virtual void Destroy() = 0;

    void UpdateTransformInfo() override {}
    int32_t GetLayer() const override { return m_Layer; }
    int32_t GetMaterialCount() const override { return 1; }
    PPtr<Material> GetMaterial(int32_t) const override { return m_Material; }
    uint32_t GetLayerMask() const { return 1u << m_Layer; }

    // Per-renderer property values kept in the renderer; pointing the renderer at them is the
    // caller's choice (SetCustomProperties(&GetPropertyStorage())), after filling them.
    void SetPropertyStorage(const CustomPropertyRecord* records, int32_t recordCount, const float* values,
                            int32_t valueCount);
    const CustomPropertyBlock& GetPropertyStorage() const { return m_PropertyStorage; }

protected:
    PPtr<Material> m_Material;
    DynamicArray<CustomPropertyRecord> m_PropertyRecords{kMemDynamicArray};
    DynamicArray<float> m_PropertyValues{kMemDynamicArray};
    CustomPropertyBlock m_PropertyStorage;
    int32_t m_Layer = 0;
};

// Draw-once renderers with their world boxes, as culling reads them: node i and box i belong
// together. The list owns its renderers; its arrays keep their storage when cleared.
class IntermediateRendererList
{
public:
    explicit IntermediateRendererList(MemoryLabel label = kMemDynamicArray) : m_Nodes(label), m_Bounds(label) {}
    ~IntermediateRendererList() { Clear(0); }
    IntermediateRendererList(const IntermediateRendererList&) = delete;
    IntermediateRendererList& operator=(const IntermediateRendererList&) = delete;

    void Add(IntermediateRenderer& renderer, int32_t layer);
    // Deletes the renderers from index `first` on and keeps the ones before it.
    void Clear(size_t first);
    // Clears and frees the storage too.
    void Free();

    const RendererNode* GetNodes() const { return m_Nodes.data(); }
    const AABB* GetBounds() const { return m_Bounds.data(); }
    size_t GetCount() const { return m_Nodes.size(); }
    size_t GetBoundsCount() const { return m_Bounds.size(); }
    size_t GetCapacity() const { return m_Nodes.capacity(); }

private:
    DynamicArray<RendererNode> m_Nodes;
    DynamicArray<AABB> m_Bounds;
};
