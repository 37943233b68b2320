#include "Runtime/Camera/ReplacementDrawQueue.h"

#include "Runtime/Camera/BaseRenderer.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/CameraRegistry.h"
#include "Runtime/Camera/CullResults.h"
#include "Runtime/Gfx/GfxDevice.h"
#include "Runtime/Shaders/Assets/Material.h"
#include "Runtime/Shaders/Assets/Shader.h"
#include "Runtime/Shaders/ShaderKeywords.h"
#include "Runtime/Shaders/ShaderTags.h"

#include <algorithm>
#include <cmath>

namespace
{
// The fade value at which an object is drawn without cross-fading.
constexpr float kLODFadeOff = 0.999f;

struct TagLookup
{
    int32_t tagID = -1;
    bool empty = true;
};

TagLookup InternTag(const std::string& tagName)
{
    TagLookup lookup;
    lookup.empty = tagName.empty();
    if (!lookup.empty)
        lookup.tagID = FindOrAddShaderTag(tagName);
    return lookup;
}

// Appends the record of one material slot of the node's renderer when its shader matches.
void AppendSlotRecord(DynamicArray<ReplacementDrawRecord>& records, const VisibleNode& node, int32_t slot,
                      float distance, Shader& replacement, const TagLookup& tag)
{
    BaseRenderer& renderer = *node.renderer;
    Material* material = renderer.GetMaterial(slot);
    if (material == nullptr)
        material = Material::GetDefault();
    if (material == nullptr)
        return;
    int32_t subShader = 0;
    if (!tag.empty)
    {
        Shader* own = material->GetShader();
        const int32_t value = own != nullptr ? own->GetTagValue(tag.tagID, false) : -1;
        if (value < 0)
            return;
        subShader = replacement.FindSubShaderWithTag(tag.tagID, value);
        if (subShader < 0)
            return;
    }
    if (subShader >= replacement.GetSubShaderCount())
        return;
    ReplacementDrawRecord record;
    record.distance = distance;
    record.subShader = subShader;
    record.material = material;
    record.node = &node;
    record.shader = &replacement;
    record.materialIndex = slot;
    const uint32_t key = static_cast<uint32_t>(renderer.GetSortingKey());
    record.sortingLayer = static_cast<int16_t>(key & 0xFFFFu);
    record.sortingOrder = static_cast<int16_t>(key >> 16);
    record.secondaryKey = static_cast<uint16_t>(renderer.GetSecondarySortKey());
    records.push_back(record);
}

void DrawRecords(DynamicArray<ReplacementDrawRecord>& records)
{
    GfxDevice* device = GetCurrentGfxDevice();
    if (device == nullptr || records.empty())
        return;
    std::sort(records.begin(), records.end(), ReplacementRecordLess);
    if (Camera* camera = HasCameraRegistry() ? GetCameraRegistry().GetCurrentCamera() : nullptr)
        device->SetViewMatrix(camera->GetWorldToCameraMatrix());
    for (const ReplacementDrawRecord& record : records)
    {
        device->SetBuiltinScale(1.0f);
        BaseRenderer& renderer = *record.node->renderer;
        renderer.ApplyCustomProperties(*record.material, *record.shader, record.subShader);
        const int passCount = record.shader->GetSubShader(record.subShader).GetPassCount();
        for (int pass = 0; pass < passCount; ++pass)
        {
            const ShaderChannelMap* channels =
                record.material->ApplyPassWithShader(pass, *record.shader, record.subShader);
            if (channels == nullptr)
                continue;
            SetDeviceWorldMatrix(*device, record.node->worldMatrix, record.node->transformType);
            renderer.Render(renderer.GetSubMeshIndex(record.materialIndex), *channels);
        }
    }
}

float ViewZ(const Matrix4x4f& view, const Vector3f& point)
{
    return view.Get(2, 0) * point.x + view.Get(2, 1) * point.y + view.Get(2, 2) * point.z + view.Get(2, 3);
}
} // namespace

bool ReplacementRecordLess(const ReplacementDrawRecord& a, const ReplacementDrawRecord& b)
{
    if (a.sortingLayer != b.sortingLayer)
        return a.sortingLayer < b.sortingLayer;
    if (a.sortingOrder != b.sortingOrder)
        return a.sortingOrder < b.sortingOrder;
    if (a.subShader != b.subShader)
        return a.subShader < b.subShader;
    if (a.distance == b.distance)
        return a.secondaryKey > b.secondaryKey;
    return a.distance > b.distance;
}

void DrawNodesWithReplacement(const DynamicArray<VisibleNode>& nodes, Shader& shader, const std::string& tagName)
{
    const TagLookup tag = InternTag(tagName);
    Matrix4x4f view;
    if (Camera* camera = HasCameraRegistry() ? GetCameraRegistry().GetCurrentCamera() : nullptr)
        view = camera->GetWorldToCameraMatrix();
    DynamicArray<ReplacementDrawRecord> records(kMemTempAlloc);
    records.Reserve(nodes.size() / 4 + 1);
    for (const VisibleNode& node : nodes)
    {
        // A degenerate transform is not drawn.
        if (node.renderer == nullptr || !std::isfinite(node.inverseScale))
            continue;
        const float distance = ViewZ(view, node.worldAABB.m_Center);
        for (int32_t slot = 0, count = node.renderer->GetMaterialCount(); slot < count; ++slot)
            AppendSlotRecord(records, node, slot, distance, shader, tag);
    }
    DrawRecords(records);
}

void DrawQueueWithReplacement(const RenderQueue& queue, Shader& shader, const std::string& tagName)
{
    const TagLookup tag = InternTag(tagName);
    DynamicArray<ReplacementDrawRecord> records(kMemTempAlloc);
    records.Reserve(queue.size() / 4 + 1);
    for (const RenderQueueEntry& entry : queue)
    {
        if (entry.node != nullptr && entry.node->renderer != nullptr)
            AppendSlotRecord(records, *entry.node, entry.materialIndex, entry.sortDistance, shader, tag);
    }
    DrawRecords(records);
}

void SetLODFadeAndInverseScale(GfxDevice& device, float fade, float inverseScale)
{
    static const int s_LODFadeKeyword = FindOrAddShaderKeyword("ENABLE_LOD_FADE");
    device.SetBuiltinScale(inverseScale);
    device.GetBuiltinParamValues().scale[2] = fade;
    if (fade == kLODFadeOff)
        GetGlobalShaderKeywords().Disable(s_LODFadeKeyword);
    else
        GetGlobalShaderKeywords().Enable(s_LODFadeKeyword);
}
