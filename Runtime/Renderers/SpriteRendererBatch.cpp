// SpriteRenderer::RenderBatch: runs of sprite-renderer entries that share a pass, cut into groups
// of at most 2048 indices, each group's sprites transformed on the CPU into one dynamic batch.
#include "Runtime/Gfx/GfxDevice.h"
#include "Runtime/Renderers/SpriteRenderer.h"

namespace
{
// Batched indices are 16 bits, so a group's vertices must stay addressable by them.
constexpr uint32_t kMaxBatchVertices = 65535;

SpriteRenderer& RendererOf(const BatchInstance& instance)
{
    return *static_cast<SpriteRenderer*>(static_cast<Renderer*>(instance.renderer));
}

// A group: entries [begin, end) whose resolvable sprites add up to the totals.
struct SpriteGroup
{
    size_t begin = 0;
    size_t end = 0;
    uint32_t vertexCount = 0;
    uint32_t indexCount = 0;
};

// The group that starts at the first entry from `begin` on whose sprite resolves.
SpriteGroup NextGroup(const BatchInstance* instances, size_t begin, size_t count)
{
    SpriteGroup group;
    while (begin < count && RendererOf(instances[begin]).GetResolvedSprite() == nullptr)
        ++begin;
    group.begin = group.end = begin;
    bool empty = true;
    for (; group.end < count; ++group.end)
    {
        const Sprite* sprite = RendererOf(instances[group.end]).GetResolvedSprite();
        if (sprite == nullptr)
            continue;
        const SpriteRenderData& data = sprite->GetRenderData();
        const uint32_t indices = data.GetIndexCount();
        const uint32_t vertices = indices != 0 ? data.GetVertexCount() : 0;
        // A sprite larger than a whole group still starts one of its own.
        if (!empty && (group.indexCount + indices > SpriteRenderer::kMaxBatchIndices ||
                       group.vertexCount + vertices > kMaxBatchVertices))
            break;
        group.indexCount += indices;
        group.vertexCount += vertices;
        empty = false;
    }
    return group;
}

void DrawGroup(GfxDevice& device, const BatchInstance* instances, const SpriteGroup& group,
               const ShaderChannelMap& channels)
{
    if (group.indexCount == 0 || group.vertexCount > kMaxBatchVertices)
        return;
    if (const CustomPropertyBlock* properties = RendererOf(instances[group.begin]).GetCustomProperties())
        ApplyCustomPropertiesToDevice(*properties);
    const uint32_t mask = Sprite::GetBatchChannelMask(channels);
    const uint32_t fence = device.GetNextCPUFence();
    device.BeginDynamicBatching(channels, mask, group.vertexCount, group.indexCount, GfxPrimitiveType::Triangles);
    for (size_t i = group.begin; i < group.end; ++i)
    {
        const BatchInstance& entry = instances[i];
        SpriteRenderer& renderer = RendererOf(entry);
        Sprite* sprite = renderer.GetResolvedSprite();
        if (sprite == nullptr)
            continue;
        const SpriteRenderData& data = sprite->GetRenderData();
        const uint32_t indexCount = data.GetIndexCount();
        if (indexCount == 0)
            continue;
        sprite->RecordFence(fence);
        SpriteVertexSource source;
        source.vertices = data.vertices.data();
        device.DynamicBatchSprite(&entry.world, &source, data.GetVertexCount(), data.indices.data(), indexCount,
                                  renderer.GetDrawingColor());
    }
    device.SetBuiltinScale(1.0f);
    device.EndDynamicBatching(static_cast<uint32_t>(instances[group.begin].transformType));
    device.InsertCPUFence();
}
} // namespace

void SpriteRenderer::RenderBatch(const BatchInstance* instances, size_t count, const MaterialPass& pass)
{
    GfxDevice* device = GetCurrentGfxDevice();
    if (device == nullptr || instances == nullptr || count == 0 || pass.channels == nullptr)
        return;
    for (size_t position = 0; position < count;)
    {
        const SpriteGroup group = NextGroup(instances, position, count);
        if (group.begin >= count)
            break;
        DrawGroup(*device, instances, group, *pass.channels);
        position = group.end;
    }
}
