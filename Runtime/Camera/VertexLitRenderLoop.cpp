// CameraRenderLoop::RunVertexLit: every object lit by up to eight device lights and its
// lightmap, without per-pixel lights or shadows; consecutive draws of equal state share one pass
// set-up and one batch.
#include "Runtime/Camera/VertexLitRenderLoop.h"

#include "Runtime/Camera/BaseRenderer.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/CullResults.h"
#include "Runtime/Camera/ForwardObjectLights.h"
#include "Runtime/Camera/LightShaderParameters.h"
#include "Runtime/Camera/LightmapSettings.h"
#include "Runtime/Camera/RenderQueueSortKeys.h"
#include "Runtime/Camera/RenderSettings.h"
#include "Runtime/Camera/ReplacementDrawQueue.h"
#include "Runtime/Gfx/GfxDevice.h"
#include "Runtime/Gfx/RendererBatch.h"
#include "Runtime/Shaders/Assets/Material.h"
#include "Runtime/Shaders/Assets/Shader.h"
#include "Runtime/Shaders/ShaderPassGlobals.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace vertex_lit_render_loop
{
// The light records' first room (see the forward loop's).
constexpr size_t kLightRecordBytesPerEntry = 28;
constexpr size_t kLightRecordFirstBytes = 1024;
constexpr float kScaleTolerance = 1e-6f;
constexpr float kLODFadeTolerance = 0.0625f;

constexpr int32_t kModeAlways = static_cast<int32_t>(ShaderLightMode::Always);
constexpr int32_t kModeVertex = static_cast<int32_t>(ShaderLightMode::Vertex);
constexpr int32_t kModeVertexLM = static_cast<int32_t>(ShaderLightMode::VertexLM);
constexpr int32_t kModeVertexLMRGBM = static_cast<int32_t>(ShaderLightMode::VertexLMRGBM);

struct VertexLitLoopState
{
    VertexLitLoopState(CameraRenderLoop& renderLoop, const RenderQueue& queue) : loop(renderLoop), entries(queue) {}

    CameraRenderLoop& loop;
    const RenderQueue& entries;
    DynamicArray<ForwardObjectInfo> objects{kMemTempAlloc};
    LightRecordBuffer lightRecords{kMemTempAlloc};
    SharedLightRecords sharedLightRecords;
    DynamicArray<ForwardPassItem> items{kMemTempAlloc};
    RendererBatch batch;
};

// A renderer counts as lightmapped when its index selects a lightmap whose first texture is set.
bool HasUsableLightmap(const LightmapSettings* lightmaps, const BaseRenderer& renderer)
{
    const int32_t index = renderer.GetLightmapIndex();
    if (lightmaps == nullptr || index < 0 || index >= lightmaps->GetTextureCacheCount())
        return false;
    return lightmaps->GetTextureCache()[static_cast<size_t>(index)].textures[0] != 0;
}

// Inlined into the draw walk, which asks once per item.
[[gnu::always_inline]] inline bool SameDrawState(const VertexLitDrawState& a, const VertexLitDrawState& b)
{
    if (&a == &b)
        return true;
    if (a.rendererKind != b.rendererKind || a.transformType != b.transformType || a.material != b.material ||
        a.shader != b.shader)
        return false;
    if (a.lights == nullptr || b.lights == nullptr)
        return false;
    if (a.lights != b.lights &&
        (a.lights->count != b.lights->count ||
         std::memcmp(a.lights->GetLights(), b.lights->GetLights(),
                     sizeof(const ActiveLight*) * static_cast<size_t>(std::max(a.lights->count, 0))) != 0))
        return false;
    return a.subShader == b.subShader && a.passIndex == b.passIndex &&
           std::fabs(a.inverseScale - b.inverseScale) <= kScaleTolerance &&
           std::fabs(a.lodFade - b.lodFade) <= kLODFadeTolerance && a.lightmapIndex == b.lightmapIndex &&
           a.lightmapScaleOffset.x == b.lightmapScaleOffset.x && a.lightmapScaleOffset.y == b.lightmapScaleOffset.y &&
           a.lightmapScaleOffset.z == b.lightmapScaleOffset.z && a.lightmapScaleOffset.w == b.lightmapScaleOffset.w &&
           a.propertyHash == b.propertyHash;
}

// The words of the subshader's enabled passes in pass order; -1 when there are more than max.
int CollectPassWords(SubShader& subShader, uint32_t enabledOptions, bool lightmapped, bool rgbm, uint32_t* words, int max)
{
    const int passCount = std::min(subShader.GetPassCount(), static_cast<int>(kVertexLitPassIndexMask) + 1);
    int count = 0;
    for (int pass = 0; pass < passCount; ++pass)
    {
        const ShaderPass& shaderPass = subShader.GetPass(pass);
        if (!IsVertexLitPassEnabled(enabledOptions, shaderPass.GetRequiredOptions(),
                                    static_cast<int32_t>(shaderPass.GetLightMode()), lightmapped, rgbm))
            continue;
        if (count == max)
            return -1;
        words[count++] = static_cast<uint32_t>(pass);
    }
    MarkFirstAndMultiPass(words, count, kVertexLitPassFirstBit, kVertexLitPassMultiBit);
    return count;
}

[[gnu::always_inline]] inline VertexLitDrawState MakeDrawState(const RenderQueueEntry& entry, const ForwardObjectInfo& info,
                                                               int32_t passIndex, const VertexLitObjectLights& lights)
{
    VertexLitDrawState drawState;
    FillObjectDrawState(drawState, entry, info);
    drawState.passIndex = passIndex;
    drawState.lights = &lights;
    return drawState;
}

void DrawVertexLitPasses(VertexLitLoopState& state, bool sRGBWrite, bool clearFirst)
{
    GfxDevice* devicePointer = GetCurrentGfxDevice();
    if (devicePointer == nullptr)
        return;
    GfxDevice& device = *devicePointer;
    CameraRenderLoop& loop = state.loop;
    device.SetViewMatrix(loop.GetWorldToCamera());
    device.SetSRGBWrite(sRGBWrite);
    if (clearFirst)
        loop.GetCamera().Clear(false);

    const LightmapSettings* lightmaps = GetLightmapSettingsIfExists();
    const RenderSettings* renderSettings = GetRenderSettingsIfExists();
    CustomRendererWalk customRenderers(loop);
    int32_t lastQueue = loop.GetQueueRangeFirst();
    // The draw state of the run drawn now, and the entry and record of its first object.
    VertexLitDrawState previous;
    const RenderQueueEntry* previousEntry = nullptr;
    const ForwardObjectInfo* previousInfo = nullptr;
    bool previousComparesAsBytes = false;
    bool hasPrevious = false;
    MaterialPass applied;
    applied.flags = 1;
    PerObjectDeviceValues objectValues(device, renderSettings, true);

    // Held in locals: the walk's byte-sized stores could otherwise reach the arrays' own fields,
    // which would then be read again for every item.
    const size_t itemCount = state.items.size();
    const ForwardPassItem* const items = state.items.data();
    const RenderQueueEntry* const entries = state.entries.data();
    const ForwardObjectInfo* const objects = state.objects.data();
    // The last item joined the batch and nothing was set, drawn or flushed since (JoinOpenRun).
    bool runOpen = false;
    for (size_t itemIndex = 0; itemIndex < itemCount; ++itemIndex)
    {
        if (runOpen && previousComparesAsBytes)
        {
            const Material* const runMaterial = previousEntry->material;
            const Shader* const runShader = previousEntry->shader;
            const ForwardObjectInfo& runFirst = *previousInfo;
            const int32_t runPassIndex = previous.passIndex;
            const int32_t runQueue = lastQueue;
            itemIndex = JoinOpenRun(items, itemCount, itemIndex, entries, objects, state.batch, objectValues,
                                    [=, &runFirst](const ForwardPassItem& next, const RenderQueueEntry& nextEntry,
                                                   const ForwardObjectInfo& nextInfo) {
                                        return nextEntry.queue <= runQueue &&
                                               ((next.passWord & kVertexLitPassMultiBit) == 0 ||
                                                nextEntry.staticBatchKey != 0) &&
                                               nextEntry.material == runMaterial && nextEntry.shader == runShader &&
                                               static_cast<int32_t>(next.passWord & kVertexLitPassIndexMask) ==
                                                   runPassIndex &&
                                               SameObjectStateExactly(nextInfo, runFirst);
                                    });
            if (itemIndex == itemCount)
                break;
        }
        const ForwardPassItem& item = items[itemIndex];
        const RenderQueueEntry& entry = entries[item.objectIndex];
        const ForwardObjectInfo& info = objects[item.objectIndex];
        runOpen = false;
        bool queueChanged = false;
        if (entry.queue > lastQueue)
        {
            state.batch.Flush();
            customRenderers.RunUpTo(entry.queue);
            lastQueue = entry.queue;
            queueChanged = true;
            objectValues.Forget();
        }
        const bool staticBatched = entry.staticBatchKey != 0;
        const VertexLitObjectLights& lights = GetVertexLitObjectLights(state.lightRecords, info.lightRecordOffset);
        const int32_t passIndex = static_cast<int32_t>(item.passWord & kVertexLitPassIndexMask);

        const bool multiPass = (item.passWord & kVertexLitPassMultiBit) != 0;
        // Most objects of a run match its first exactly; the draw-state equality decides the rest.
        bool setUp = (multiPass && !staticBatched) || queueChanged || !hasPrevious;
        if (!setUp && !(entry.material == previousEntry->material && entry.shader == previousEntry->shader &&
                        passIndex == previous.passIndex && previousComparesAsBytes &&
                        SameObjectStateExactly(info, *previousInfo)))
            setUp = !SameDrawState(MakeDrawState(entry, info, passIndex, lights), previous);
        if (setUp)
        {
            state.batch.Flush();
            objectValues.Forget();
            previous = MakeDrawState(entry, info, passIndex, lights);
            previousEntry = &entry;
            previousInfo = &info;
            previousComparesAsBytes = ComparesAsBytes(info);
            hasPrevious = true;
        }

        objectValues.Set(info.lodFade, info.inverseScale);
        if (info.customProperties)
        {
            entry.node->renderer->ApplyCustomProperties(*entry.material, *entry.shader, info.subShader);
            objectValues.Forget();
        }
        if (setUp)
        {
            SetupLightmaps(lightmaps, info.lightmapIndex, info.lightmapScaleOffset, true);
            SetupVertexLights(lights.count, lights.GetLights(), device);
            applied.channels = entry.material->ApplyPassWithShader(passIndex, *entry.shader, info.subShader);
            objectValues.Forget();
        }
        if (applied.channels == nullptr)
            continue;
        if (info.batchable != nullptr && !setUp && !info.customProperties &&
            state.batch.AddToRun(info.batchable, entry.subMesh, entry.node->worldMatrix, info.transformType))
        {
            runOpen = true;
            continue;
        }
        if (info.batchable != nullptr)
        {
            const size_t queued = state.batch.GetQueuedCount();
            state.batch.Add(info.batchable, entry.subMesh, &applied, entry.node->worldMatrix, info.transformType);
            runOpen = state.batch.GetQueuedCount() == queued + 1;
            if (!runOpen)
                objectValues.Forget();
        }
        else
        {
            state.batch.Flush();
            DrawRendererNow(device, *entry.node, entry.subMesh, *applied.channels);
            objectValues.Forget();
        }
    }

    state.batch.Flush();
    device.SetSRGBWrite(false);
    device.SetViewMatrix(loop.GetWorldToCamera());
    customRenderers.RunRest();
}
} // namespace vertex_lit_render_loop

namespace vertex_lit_loop = vertex_lit_render_loop;

bool IsVertexLitPassEnabled(uint32_t enabledOptions, uint32_t requiredOptions, int32_t lightMode, bool lightmapped,
                            bool rgbmLightmaps)
{
    if ((requiredOptions & ~enabledOptions) != 0)
        return false;
    if (lightMode == vertex_lit_loop::kModeAlways)
        return true;
    if (!lightmapped)
        return lightMode == vertex_lit_loop::kModeVertex;
    return lightMode == (rgbmLightmaps ? vertex_lit_loop::kModeVertexLMRGBM : vertex_lit_loop::kModeVertexLM);
}

constexpr DrawStateSortKeys kVertexLitStateKeys{kVertexLitPassFirstBit, kVertexLitPassIndexMask, false, false};

bool CompareOpaqueVertexLitItems(const RenderQueueEntry* entries, const ForwardPassItem& a, const ForwardPassItem& b)
{
    return CompareOpaqueItems(kVertexLitStateKeys, entries, a, b);
}

bool CompareTransparentVertexLitItems(const RenderQueueEntry* entries, const ForwardPassItem& a,
                                      const ForwardPassItem& b)
{
    return CompareTransparentItems(kVertexLitStateKeys, entries, a, b);
}

bool VertexLitDrawState::Equals(const VertexLitDrawState& a, const VertexLitDrawState& b)
{
    return vertex_lit_loop::SameDrawState(a, b);
}

void CameraRenderLoop::RunVertexLit(RenderQueue& entries, bool opaque, bool clearFirst)
{
    if (GetCurrentGfxDevice() == nullptr)
        return;
    vertex_lit_loop::VertexLitLoopState state(*this, entries);
    const bool rgbm = AreRGBMLightmapsSupported();
    const uint32_t enabledOptions = GetSoftVegetation() ? 1u : 0u;
    const LightmapSettings* lightmaps = GetLightmapSettingsIfExists();
    CullResults* results = m_CullResults;
    ActiveLights noLights;
    const ActiveLights& activeLights = results != nullptr ? results->GetActiveLights() : noLights;

    PassSelectionCache& passSelections = GetPassSelections(true);
    const uint64_t selectionEpoch = passSelections.Renew(Shader::GetFormGeneration(), enabledOptions, rgbm);
    PassSelection uncachedSelection;
    const VisibleNodeRange visibleNodes(results);
    const size_t count = entries.size();
    state.objects.ResizeUninitialized(count);
    state.lightRecords.Reserve(
        std::min(count * vertex_lit_loop::kLightRecordBytesPerEntry, vertex_lit_loop::kLightRecordFirstBytes));
    state.items.Reserve(count * 2);
    PassItemAppender itemAppender(state.items);
    // A call without room for its records draws no object (the allocator has reported it); it
    // still clears and calls the custom renderers.
    const size_t walked = state.objects.size() == count ? count : 0;
    // In locals, as in the draw walk.
    const RenderQueueEntry* const entryData = entries.data();
    ForwardObjectInfo* const objects = state.objects.data();
    for (size_t i = 0; i < walked; ++i)
    {
        const RenderQueueEntry& entry = entryData[i];
        if (entry.node == nullptr || entry.node->renderer == nullptr || entry.shader == nullptr ||
            entry.material == nullptr)
            continue;
        BaseRenderer& renderer = *entry.node->renderer;
        Shader& shader = *entry.shader;
        bool lightmapped = vertex_lit_loop::HasUsableLightmap(lightmaps, renderer);
        const PassSelection& selection = SelectThroughMemo<false>(
            passSelections, selectionEpoch, entry, lightmapped, uncachedSelection, [&](PassSelection& chosen) {
                const int32_t subShader =
                    entry.subShader >= 0 ? entry.subShader : FindVertexLitSubShader(shader, lightmapped);
                if (subShader < 0 || subShader >= shader.GetSubShaderCount())
                    return;
                chosen.subShader = subShader;
                const int words = vertex_lit_loop::CollectPassWords(shader.GetSubShader(subShader), enabledOptions,
                                                                    lightmapped, rgbm, chosen.passWords[0],
                                                                    PassSelection::kMaxPasses);
                chosen.overflow = words < 0;
                chosen.passCount[0] = static_cast<uint8_t>(std::max(words, 0));
            });
        if (selection.subShader < 0)
            continue;
        const int32_t subShader = selection.subShader;
        SubShader& sub = shader.GetSubShader(subShader);

        ForwardObjectInfo& info = objects[i];
        info.subShader = subShader;
        ReadRendererStateFromMemo(entry, results, info);
        size_t lightCount = 0;
        const int32_t* lightIndices = nullptr;
        if (const int64_t node = visibleNodes.IndexOf(entry.node); node >= 0)
            lightIndices = results->GetNodeLights(static_cast<size_t>(node), lightCount);
        info.lightRecordOffset =
            state.sharedLightRecords.VertexLit(state.lightRecords, lightIndices, lightCount, activeLights, *entry.node);
        // Out of memory for its lights: the object gets no pass items and is not drawn.
        if (info.lightRecordOffset == kNoLightRecord)
            continue;

        if (selection.overflow)
        {
            constexpr int kMaxPasses = static_cast<int>(kVertexLitPassIndexMask) + 1;
            uint32_t words[kMaxPasses];
            const int passes =
                vertex_lit_loop::CollectPassWords(sub, enabledOptions, lightmapped, rgbm, words, kMaxPasses);
            for (int pass = 0; pass < passes; ++pass)
                itemAppender.Append(ForwardPassItem{static_cast<uint32_t>(i), words[pass]});
        }
        else
            AppendSelectedPassItems(itemAppender, static_cast<uint32_t>(i), selection, 0);
    }
    itemAppender.Done();

    SortPassItems(kVertexLitStateKeys, entries.data(), state.items, opaque, &GetLastPassOrder(true, opaque));

    const bool sRGBWrite = IsLinearColorSpace() && m_Camera.GetTargetTextureID() == 0;
    vertex_lit_loop::DrawVertexLitPasses(state, sRGBWrite, clearFirst);
}
