#include "Runtime/Camera/IntermediateRenderer.h"

IntermediateRenderer::~IntermediateRenderer()
{
    m_Visible = false;
}

void IntermediateRenderer::Initialize(const Matrix4x4f& matrix, const AABB& localBounds, PPtr<Material> material,
                                      int32_t layer, bool castShadows, bool receiveShadows)
{
    m_Material = material;
    m_Layer = static_cast<uint32_t>(layer) > 31u ? 0 : layer;
    m_CastShadows = castShadows;
    m_ReceiveShadows = receiveShadows;
    m_WorldMatrix = matrix;
    float scale = 1.0f;
    m_TransformType = static_cast<int32_t>(ClassifyMatrixScale(matrix, scale, 0.00001f));
    m_InverseScale = 1.0f / scale;
    m_LocalAABB = localBounds;
    m_WorldAABB = TransformAABB(localBounds, matrix);
    BecameVisible();
    m_TransformDirty = false;
    m_BoundsDirty = false;
}

void IntermediateRenderer::SetPropertyStorage(const CustomPropertyRecord* records, int32_t recordCount,
                                              const float* values, int32_t valueCount)
{
    recordCount = recordCount > 0 && records != nullptr ? recordCount : 0;
    valueCount = valueCount > 0 && values != nullptr ? valueCount : 0;
    m_PropertyRecords.AssignRange(records, records + recordCount);
    m_PropertyValues.AssignRange(values, values + valueCount);
    m_PropertyStorage.records = m_PropertyRecords.data();
    m_PropertyStorage.recordCount = recordCount;
    m_PropertyStorage.values = m_PropertyValues.data();
    m_PropertyStorage.valueCount = valueCount;
    if (m_CustomProperties == &m_PropertyStorage)
        RehashCustomProperties();
}

void IntermediateRendererList::Add(IntermediateRenderer& renderer, int32_t layer)
{
    RendererNode* node = m_Nodes.AppendSlot();
    if (node == nullptr)
    {
        renderer.Destroy();
        return;
    }
    AABB* bounds = m_Bounds.AppendSlot();
    if (bounds == nullptr)
    {
        m_Nodes.ResizeWithValue(m_Nodes.size() - 1, RendererNode{});
        renderer.Destroy();
        return;
    }
    *node = RendererNode{};
    node->renderer = &renderer;
    // Culling shifts by the layer, so the node never holds one outside 0..31 either.
    node->layer = static_cast<uint32_t>(layer) > 31u ? 0 : layer;
    *bounds = renderer.GetWorldAABB();
}

void IntermediateRendererList::Clear(size_t first)
{
    const size_t count = m_Nodes.size();
    if (first >= count)
        return;
    for (size_t i = first; i < count; ++i)
    {
        if (BaseRenderer* renderer = m_Nodes[i].renderer)
            static_cast<IntermediateRenderer*>(renderer)->Destroy();
    }
    m_Nodes.ResizeWithValue(first, RendererNode{});
    m_Bounds.ResizeWithValue(first, AABB::zero);
}

void IntermediateRendererList::Free()
{
    Clear(0);
    m_Nodes.Clear();
    m_Bounds.Clear();
}
