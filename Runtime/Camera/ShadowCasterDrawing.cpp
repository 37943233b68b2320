#include "Runtime/Camera/ShadowCasterDrawing.h"

#include "Runtime/Camera/BaseRenderer.h"
#include "Runtime/Camera/RenderLoopHelpers.h"
#include "Runtime/Camera/ReplacementDrawQueue.h"
#include "Runtime/Gfx/GfxDevice.h"
#include "Runtime/Gfx/RendererBatch.h"
#include "Runtime/Shaders/Assets/Material.h"
#include "Runtime/Shaders/Assets/Shader.h"

#include <algorithm>

namespace shadow_caster_drawing
{
constexpr uint64_t kDepthBits = 0x3FFFu;
constexpr float kDepthScale = 16383.0f;

float ProjectedDepth(const Matrix4x4f& viewProjection, const Vector3f& point)
{
    const float* m = viewProjection.GetPtr();
    const float z = m[2] * point.x + m[6] * point.y + m[10] * point.z + m[14];
    const float w = m[3] * point.x + m[7] * point.y + m[11] * point.z + m[15];
    return z / w;
}

void RefreshRenderer(BaseRenderer& renderer)
{
    if (renderer.IsTransformDirty() || renderer.IsBoundsDirty())
        renderer.GetWorldAABB();
}
} // namespace shadow_caster_drawing

uint64_t MakeShadowCasterSortKey(uint32_t casterHash, uintptr_t batchKey, int32_t transformType, float depth)
{
    using namespace shadow_caster_drawing;
    if (!(depth >= 0.0f))
        depth = 0.0f;
    const uint64_t depth14 = depth > 1.0f ? kDepthBits : static_cast<uint64_t>(static_cast<int32_t>(depth * kDepthScale)) & kDepthBits;
    return (static_cast<uint64_t>(casterHash) << 32) | ((static_cast<uint64_t>(batchKey) & 0xFFFFu) << 16) |
           ((static_cast<uint64_t>(transformType) & 3u) << 14) | depth14;
}

size_t BuildShadowCasterSortItems(int bit, const DynamicArray<ShadowCasterEntry>& casters,
                                  const DynamicArray<ShadowCasterMaterial>& materials, const ShadowCullContext& context,
                                  ShadowCasterSortItem* items)
{
    using namespace shadow_caster_drawing;
    size_t count = 0;
    for (size_t c = 0; c < casters.size(); ++c)
    {
        const ShadowCasterEntry& caster = casters[c];
        if ((caster.cascadeMask & (1 << bit)) == 0)
            continue;
        BaseRenderer& renderer = *caster.node->renderer;
        for (uint64_t j = caster.firstMaterial; j < caster.endMaterial; ++j)
        {
            RefreshRenderer(renderer);
            const ShadowCasterMaterial& entry = materials[j];
            const float depth = ProjectedDepth(context.cullingViewProjection, caster.bounds->m_Center);
            const uint32_t hash = entry.material->GetShadowCasterHash(*entry.shader);
            items[count++] = ShadowCasterSortItem{
                MakeShadowCasterSortKey(hash, renderer.GetStaticBatchKey(), renderer.GetTransformType(), depth), j, c};
        }
    }
    std::sort(items, items + count,
              [](const ShadowCasterSortItem& a, const ShadowCasterSortItem& b) { return a.key < b.key; });
    return count;
}

void RenderShadowCasters(int bit, DynamicArray<ShadowCasterEntry>& casters,
                         DynamicArray<ShadowCasterMaterial>& materials, const ShadowCullContext& context)
{
    using namespace shadow_caster_drawing;
    GfxDevice* devicePointer = GetCurrentGfxDevice();
    if (devicePointer == nullptr || materials.empty())
        return;
    GfxDevice& device = *devicePointer;
    const Matrix4x4f savedView(device.GetViewMatrix());
    const Matrix4x4f savedWorld(device.GetWorldMatrix());
    device.SetBuiltinScale(1.0f);

    // One slot per material entry; small sets stay on the stack.
    alignas(16) unsigned char stackItems[kShadowCasterStackBytes];
    DynamicArray<ShadowCasterSortItem, 16> heapItems(kMemTempAlloc);
    ShadowCasterSortItem* items = reinterpret_cast<ShadowCasterSortItem*>(stackItems);
    if (materials.size() * sizeof(ShadowCasterSortItem) >= kShadowCasterStackBytes)
    {
        heapItems.ResizeUninitialized(materials.size());
        if (heapItems.size() != materials.size())
            return;
        items = heapItems.data();
    }
    const size_t count = BuildShadowCasterSortItems(bit, casters, materials, context, items);
    device.GetFrameStats().shadowCasters += count;
    if (count == 0)
    {
        device.SetViewMatrix(savedView);
        device.SetWorldMatrix(savedWorld);
        return;
    }

    RendererBatch batch;
    MaterialPass pass;
    pass.flags = 1;
    {
        const ShadowCasterMaterial& first = materials[items[0].material];
        first.material->SetupShadowCasterPass(*first.shader, first.subShader, &pass.channels);
    }
    constexpr uint64_t kStateMask = ~kDepthBits;
    uint64_t previousKey = items[0].key & kStateMask;
    uint32_t previousHash = casters[items[0].caster].node->renderer->GetCustomPropertiesHash();
    for (size_t i = 0; i < count; ++i)
    {
        const ShadowCasterSortItem& item = items[i];
        const ShadowCasterMaterial& entry = materials[item.material];
        BaseRenderer& renderer = *casters[item.caster].node->renderer;
        RefreshRenderer(renderer);
        renderer.ApplyCustomProperties(*entry.material, *entry.shader, entry.subShader);
        const uint32_t propertyHash = renderer.GetCustomPropertiesHash();
        if (i > 0 && ((item.key & kStateMask) != previousKey || propertyHash != previousHash))
        {
            batch.Flush();
            entry.material->SetupShadowCasterPass(*entry.shader, entry.subShader, &pass.channels);
            previousKey = item.key & kStateMask;
            previousHash = propertyHash;
        }
        if (pass.channels == nullptr)
            continue;
        if (BatchableRenderer* batchable = GetBatchableRenderer(renderer))
            batch.Add(batchable, entry.subMesh, &pass, renderer.GetWorldMatrix(), renderer.GetTransformType());
        else
        {
            batch.Flush();
            SetDeviceWorldMatrix(device, renderer.GetWorldMatrix(), renderer.GetTransformType());
            renderer.Render(entry.subMesh, *pass.channels);
        }
    }
    batch.Flush();
    device.SetViewMatrix(savedView);
    device.SetWorldMatrix(savedWorld);
}
