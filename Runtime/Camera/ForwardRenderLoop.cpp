// CameraRenderLoop::RunForward: every object drawn with a base pass carrying its main light,
// vertex lights and spherical-harmonics term, and one additive pass per extra per-pixel light;
// consecutive draws of equal state share one pass set-up and one batch.
#include "Runtime/Camera/ForwardRenderLoop.h"

#include "Runtime/Camera/BaseRenderer.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/ColorSpaceConversion.h"
#include "Runtime/Camera/CullResults.h"
#include "Runtime/Camera/ForwardObjectLights.h"
#include "Runtime/Camera/Light.h"
#include "Runtime/Camera/LightShaderParameters.h"
#include "Runtime/Camera/LightmapSettings.h"
#include "Runtime/Camera/RenderQueueSortKeys.h"
#include "Runtime/Camera/RenderSettings.h"
#include "Runtime/Camera/VertexLitRenderLoop.h"
#include "Runtime/Camera/ReplacementDrawQueue.h"
#include "Runtime/Camera/ShadowCulling.h"
#include "Runtime/Camera/ShadowMaps.h"
#include "Runtime/Gfx/GfxDevice.h"
#include "Runtime/Gfx/RendererBatch.h"
#include "Runtime/Player/QualitySettings.h"
#include "Runtime/Shaders/Assets/Material.h"
#include "Runtime/Shaders/Assets/Shader.h"
#include "Runtime/Shaders/ShaderPassGlobals.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace forward_render_loop
{
// The light records' first room: a record per entry at most, up to a cap, as most objects share a
// record (see SharedLightRecords); the buffer grows for the rest, and records are found by offset,
// so growing moves none that is used.
constexpr size_t kLightRecordBytesPerEntry = 160;
constexpr size_t kLightRecordFirstBytes = 4096;
constexpr float kScaleTolerance = 1e-6f;
constexpr float kLightFadeTolerance = 1e-6f;
constexpr float kLODFadeTolerance = 0.0625f;

constexpr int32_t kModeAlways = static_cast<int32_t>(ShaderLightMode::Always);
constexpr int32_t kModeVertex = static_cast<int32_t>(ShaderLightMode::Vertex);
constexpr int32_t kModeVertexLM = static_cast<int32_t>(ShaderLightMode::VertexLM);
constexpr int32_t kModeVertexLMRGBM = static_cast<int32_t>(ShaderLightMode::VertexLMRGBM);
constexpr int32_t kModeForwardBase = static_cast<int32_t>(ShaderLightMode::ForwardBase);
constexpr int32_t kModeForwardAdd = static_cast<int32_t>(ShaderLightMode::ForwardAdd);

// Receivers' bounds grow by this much before a map is fitted to them.
constexpr float kReceiverBoundsMargin = 0.01f;

// A local light that gets a shadow map in this call.
struct ShadowedLight
{
    const ActiveLight* light = nullptr;
    Object* map = nullptr;
    Matrix4x4f worldToShadow;
    MinMaxAABB bounds;
    // A directional light's cascade constants as its map left them, published with the map: the
    // split-sphere variants read whether a receiver lies inside the map's sphere.
    Matrix4x4f cascades[kMaxShadowCascades];
    float splitDistances[kMaxShadowCascades + 1] = {};
    Vector4f cascadeSpheres[kMaxShadowCascades];
};

// The shadow constants of a light's map for its receivers.
void BindShadowedLight(const Camera& camera, const Light& light, const ShadowedLight& shadowed)
{
    SetLightShadowParams(camera, light, *shadowed.map, shadowed.worldToShadow, false);
    if (light.GetType() == kLightDirectional)
        SetCascadeShaderParams(shadowed.cascades, shadowed.splitDistances, shadowed.cascadeSpheres);
}

// The loop's working record for one call; every array is temporary memory.
struct ForwardLoopState
{
    ForwardLoopState(CameraRenderLoop& renderLoop, const RenderQueue& queue) : loop(renderLoop), entries(queue) {}

    CameraRenderLoop& loop;
    const RenderQueue& entries;
    // Indexed by the entry's position; skipped entries keep an unused record.
    DynamicArray<ForwardObjectInfo> objects{kMemTempAlloc};
    LightRecordBuffer lightRecords{kMemTempAlloc};
    SharedLightRecords sharedLightRecords;
    DynamicArray<ForwardPassItem> items{kMemTempAlloc};
    // Shadows: the main light's receivers, the local lights with maps, and per object whether
    // it receives shadows in this call.
    const ActiveLight* shadowedMainLight = nullptr;
    MinMaxAABB mainReceiverBounds;
    ShadowedLight mainShadow;
    DynamicArray<ShadowedLight> shadowedLights{kMemTempAlloc};
    DynamicArray<int32_t> receivers{kMemTempAlloc};
    DynamicArray<uint8_t> receivesShadows{kMemTempAlloc};
    RendererBatch batch;
    // The unshadowed additive pass drawn last, while nothing else was set up since: objects of
    // one material lit by the same light, which the order puts in a row, draw with it as it
    // stands (the light's values, keywords and the pass are those the next would set).
    struct AdditiveSetup
    {
        const Light* light = nullptr;
        float fade = 0.0f;
        const Material* material = nullptr;
        const Shader* shader = nullptr;
        int32_t passIndex = -1;
        int32_t subShader = -1;
        float lodFade = 0.0f;
        const ShaderChannelMap* channels = nullptr;
    } lastAdditive;
};

ShadowedLight* FindShadowedLight(ForwardLoopState& state, const ActiveLight* light)
{
    for (ShadowedLight& shadowed : state.shadowedLights)
    {
        if (shadowed.light == light)
            return &shadowed;
    }
    return nullptr;
}

// Step 6 of the per-entry walk: the object's part in this call's shadows.
void CollectShadowReceiver(ForwardLoopState& state, uint32_t objectIndex, const VisibleNode& node,
                           const ForwardObjectLights& record, const SubShader& subShader, const ShadowCullContext& context,
                           bool localShadows, float shadowDistance)
{
    if (!ShadowCullContext::IsReceiverInShadowRange(context, node.worldAABB))
        return;
    state.receivers.push_back(static_cast<int32_t>(objectIndex));
    if (!node.renderer->GetReceiveShadows())
        return;
    state.receivesShadows[objectIndex] = 1;
    const MinMaxAABB bounds(node.worldAABB);
    if (record.mainLight != nullptr && record.mainLight->light != nullptr &&
        record.mainLight->light->GetShadowType() != kShadowNone)
    {
        if (state.shadowedMainLight == nullptr)
            state.shadowedMainLight = record.mainLight;
        if (record.mainLight == state.shadowedMainLight)
            state.mainReceiverBounds = MinMaxBoxUnion(state.mainReceiverBounds, bounds);
    }
    if (!localShadows || !subShader.forwardAddSupportsShadows)
        return;
    const Matrix4x4f& worldToCamera = state.loop.GetWorldToCamera();
    for (int32_t i = 0; i < record.additiveLightCount; ++i)
    {
        const ActiveLight* active = record.GetAdditiveLights()[i];
        if (active == nullptr || active->light == nullptr || active->light->GetShadowType() == kShadowNone)
            continue;
        if (ShadowedLight* shadowed = FindShadowedLight(state, active))
        {
            shadowed->bounds = MinMaxBoxUnion(shadowed->bounds, bounds);
            continue;
        }
        if (active->type != kLightDirectional)
        {
            const float depth = -worldToCamera.MultiplyPoint3(active->light->GetWorldPosition()).z;
            if (depth - active->light->GetRange() > shadowDistance)
                continue;
        }
        ShadowedLight added;
        added.light = active;
        added.bounds = bounds;
        state.shadowedLights.push_back(added);
    }
}

void GrowBounds(MinMaxAABB& bounds, float margin)
{
    const Vector3f grow(margin, margin, margin);
    bounds.m_Min = bounds.m_Min - grow;
    bounds.m_Max = bounds.m_Max + grow;
}

void RenderLightShadowMap(ForwardLoopState& state, ShadowedLight& shadowed, bool soft, bool dualLightmaps)
{
    ShadowCullContext* context = state.loop.GetCullResults() != nullptr ? state.loop.GetCullResults()->shadowCullContext
                                                                       : nullptr;
    GfxDevice* device = GetCurrentGfxDevice();
    if (context == nullptr || device == nullptr)
        return;
    const Light& light = *shadowed.light->light;
    SetShadowKeywords(light.GetType(), light.GetShadowType(), false, soft);
    device->SetViewMatrix(state.loop.GetCamera().GetWorldToCameraMatrix());
    Matrix4x4f matrices[kMaxShadowCascades];
    shadowed.map = RenderShadowMapForLight(*context, *shadowed.light, shadowed.bounds, !dualLightmaps, matrices);
    shadowed.worldToShadow = matrices[0];
    for (int i = 0; i < kMaxShadowCascades; ++i)
    {
        shadowed.cascades[i] = matrices[i];
        shadowed.cascadeSpheres[i] = context->cascadeSpheres[i];
    }
    std::copy(std::begin(context->splitDistances), std::end(context->splitDistances), shadowed.splitDistances);
    ResetShadowKeywords();
}

// Renders the maps of the shadowed lights before the camera's target is touched; false when
// none was asked for.
bool RenderShadowMaps(ForwardLoopState& state, bool soft, bool dualLightmaps)
{
    bool any = false;
    if (state.shadowedMainLight != nullptr)
    {
        state.mainShadow.light = state.shadowedMainLight;
        state.mainShadow.bounds = state.mainReceiverBounds;
        GrowBounds(state.mainShadow.bounds, kReceiverBoundsMargin);
        RenderLightShadowMap(state, state.mainShadow, soft, dualLightmaps);
        any = true;
    }
    for (ShadowedLight& shadowed : state.shadowedLights)
    {
        GrowBounds(shadowed.bounds, kReceiverBoundsMargin);
        RenderLightShadowMap(state, shadowed, soft, false);
        any = true;
    }
    return any;
}

void ReleaseShadowMaps(ForwardLoopState& state)
{
    const RenderTextureQueries& textures = GetRenderTextureQueries();
    if (textures.releaseTemporary == nullptr)
        return;
    if (state.mainShadow.map != nullptr)
        textures.releaseTemporary(*state.mainShadow.map);
    state.mainShadow.map = nullptr;
    for (ShadowedLight& shadowed : state.shadowedLights)
    {
        if (shadowed.map != nullptr)
            textures.releaseTemporary(*shadowed.map);
        shadowed.map = nullptr;
    }
}

bool SameLightRecords(const ForwardObjectLights* a, const ForwardObjectLights* b)
{
    if (a == b)
        return true;
    if (a == nullptr || b == nullptr)
        return false;
    if (a->mainLight != b->mainLight || a->vertexLightCount != b->vertexLightCount ||
        a->additiveLightCount != b->additiveLightCount)
        return false;
    const int32_t count = a->additiveLightCount + a->vertexLightCount;
    if (std::memcmp(a->GetLights(), b->GetLights(), sizeof(const ActiveLight*) * static_cast<size_t>(count)) != 0)
        return false;
    if (std::memcmp(a->sh, b->sh, sizeof(a->sh)) != 0)
        return false;
    return std::fabs(a->pixelFade - b->pixelFade) <= kLightFadeTolerance &&
           std::fabs(a->vertexFade - b->vertexFade) <= kLightFadeTolerance;
}

// Inlined into the draw walk, which asks once per item.
[[gnu::always_inline]] inline bool SameDrawState(const ForwardDrawState& a, const ForwardDrawState& b)
{
    if (&a == &b)
        return true;
    return a.rendererKind == b.rendererKind && a.transformType == b.transformType && a.material == b.material &&
           a.shader == b.shader && (a.lights == b.lights || SameLightRecords(a.lights, b.lights)) &&
           a.subShader == b.subShader &&
           a.lightMode == b.lightMode && a.passIndex == b.passIndex &&
           std::fabs(a.inverseScale - b.inverseScale) <= kScaleTolerance &&
           std::fabs(a.lodFade - b.lodFade) <= kLODFadeTolerance && a.receivesShadows == b.receivesShadows &&
           a.lightmapIndex == b.lightmapIndex && a.lightmapScaleOffset.x == b.lightmapScaleOffset.x &&
           a.lightmapScaleOffset.y == b.lightmapScaleOffset.y && a.lightmapScaleOffset.z == b.lightmapScaleOffset.z &&
           a.lightmapScaleOffset.w == b.lightmapScaleOffset.w && a.propertyHash == b.propertyHash;
}

// The words of the subshader's enabled passes in pass order; -1 when there are more than max.
int CollectPassWords(SubShader& subShader, uint32_t enabledOptions, bool lightmapped, bool rgbm, bool fallback,
                     bool hasAdditiveLights, uint32_t* words, int max)
{
    const int passCount = std::min(subShader.GetPassCount(), static_cast<int>(kForwardPassIndexMask) + 1);
    int count = 0;
    for (int pass = 0; pass < passCount; ++pass)
    {
        const ShaderPass& shaderPass = subShader.GetPass(pass);
        const int32_t mode = static_cast<int32_t>(shaderPass.GetLightMode());
        if (!IsForwardPassEnabled(enabledOptions, shaderPass.GetRequiredOptions(), mode, lightmapped, rgbm, fallback,
                                  hasAdditiveLights))
            continue;
        if (count == max)
            return -1;
        words[count++] = static_cast<uint32_t>(pass) | (static_cast<uint32_t>(mode) << kForwardPassLightModeShift);
    }
    MarkFirstAndMultiPass(words, count, kForwardPassFirstBit, kForwardPassMultiBit);
    return count;
}

// Queues the draw with the pass set up last, or draws it at once for renderers that do not batch;
// true when it only joined the batch (nothing was drawn). inRun: nothing was set up since the
// last draw joined it. Inlined into the draw walk.
[[gnu::always_inline]] inline bool AddDraw(ForwardLoopState& state, GfxDevice& device, const RenderQueueEntry& entry,
                                           const ForwardObjectInfo& info, const MaterialPass& pass, bool inRun)
{
    if (info.batchable != nullptr)
    {
        if (inRun && state.batch.AddToRun(info.batchable, entry.subMesh, entry.node->worldMatrix, info.transformType))
            return true;
        const size_t queued = state.batch.GetQueuedCount();
        state.batch.Add(info.batchable, entry.subMesh, &pass, entry.node->worldMatrix, info.transformType);
        return state.batch.GetQueuedCount() == queued + 1;
    }
    state.batch.Flush();
    DrawRendererNow(device, *entry.node, entry.subMesh, *pass.channels);
    return false;
}

// One additive pass per additive light, each drawn at once; local lights draw inside their
// screen rectangle.
void DrawAdditivePasses(ForwardLoopState& state, GfxDevice& device, const RenderQueueEntry& entry,
                        const ForwardObjectInfo& info, const ForwardObjectLights& lights, int32_t passIndex,
                        const Rectf& cameraPixelRect, bool scissorWasOn, const int32_t scissorRect[4], bool receiver,
                        bool soft)
{
    ForwardLoopState::AdditiveSetup& last = state.lastAdditive;
    for (int32_t i = 0; i < lights.additiveLightCount; ++i)
    {
        const ActiveLight& active = *lights.GetAdditiveLights()[i];
        if (active.light == nullptr)
            continue;
        const float fade = i == lights.additiveLightCount - 1 ? lights.pixelFade : 1.0f;
        const bool shadowed = receiver && active.light->GetShadowType() != kShadowNone;
        const bool alreadySetUp = !shadowed && last.light == active.light && last.fade == fade &&
                           last.material == entry.material && last.shader == entry.shader &&
                           last.passIndex == passIndex && last.subShader == info.subShader &&
                           last.lodFade == info.lodFade;
        if (!alreadySetUp)
            SetupForwardAddLight(*active.light, fade, device);
        const bool local = active.type != kLightDirectional;
        if (local)
            SetLightScissor(active.screenRect, cameraPixelRect, device);
        if (shadowed)
        {
            const ShadowedLight* map = FindShadowedLight(state, &active);
            if (map != nullptr && map->map != nullptr)
            {
                BindShadowedLight(state.loop.GetCamera(), *active.light, *map);
                SetShadowKeywords(active.type, active.light->GetShadowType(), active.type == kLightDirectional, soft);
            }
        }
        const ShaderChannelMap* channels =
            alreadySetUp ? last.channels
                         : entry.material->ApplyPassWithShader(passIndex, *entry.shader, info.subShader);
        if (channels != nullptr)
            DrawRendererNow(device, *entry.node, entry.subMesh, *channels);
        if (shadowed)
            ResetShadowKeywords();
        if (local)
            RestoreScissor(scissorWasOn, scissorRect, device);
        // An object's own properties or a shadow map leave the state its own.
        last = shadowed || info.customProperties
                   ? ForwardLoopState::AdditiveSetup{}
                        : ForwardLoopState::AdditiveSetup{active.light, fade, entry.material, entry.shader, passIndex,
                                                          info.subShader, info.lodFade, channels};
    }
}

// The pass word's bits that are part of the draw state: the light mode and pass index.
constexpr uint32_t kDrawStateBits = kForwardPassIndexMask | 0xFFu << kForwardPassLightModeShift;

[[gnu::always_inline]] inline ForwardDrawState MakeDrawState(const RenderQueueEntry& entry, const ForwardObjectInfo& info,
                                                             uint32_t passWord, const ForwardObjectLights& lights,
                                                             bool receivesShadows)
{
    ForwardDrawState drawState;
    FillObjectDrawState(drawState, entry, info);
    drawState.lightMode = ForwardPassLightMode(passWord);
    drawState.passIndex = static_cast<int32_t>(ForwardPassIndex(passWord));
    drawState.lights = &lights;
    drawState.receivesShadows = receivesShadows;
    return drawState;
}

void DrawForwardPasses(ForwardLoopState& state, bool afterPrePass, bool sRGBWrite, bool clearFirst)
{
    GfxDevice* devicePointer = GetCurrentGfxDevice();
    if (devicePointer == nullptr)
        return;
    GfxDevice& device = *devicePointer;
    CameraRenderLoop& loop = state.loop;
    Camera& camera = loop.GetCamera();
    const bool scissorWasOn = device.IsScissorEnabled();
    int32_t scissorRect[4] = {0, 0, 0, 0};
    device.GetScissorRect(scissorRect);
    ResetShadowKeywords();
    const bool soft = SoftShadowsEnabled();
    const LightmapSettings* lightmapSettings = GetLightmapSettingsIfExists();
    const bool dual = lightmapSettings != nullptr && lightmapSettings->IsDualLightmapsInForward();
    // The maps render before the camera's target is touched; drawing them moved the target.
    if (RenderShadowMaps(state, soft, dual))
    {
        camera.SetupRender(kSetupRenderTarget);
        ResetShadowKeywords();
    }
    const bool mainShadowed = state.mainShadow.map != nullptr;

    device.SetViewMatrix(loop.GetWorldToCamera());
    device.SetSRGBWrite(sRGBWrite);
    if (clearFirst)
        camera.Clear(false);

    const LightmapSettings* lightmaps = GetLightmapSettingsIfExists();
    const RenderSettings* renderSettings = GetRenderSettingsIfExists();
    static const float kZeroSH[kLightProbeCoefficientCount] = {};
    CustomRendererWalk customRenderers(loop);
    int32_t lastQueue = loop.GetQueueRangeFirst();
    // The draw state of the run drawn now, and the entry and record of its first object.
    ForwardDrawState previous;
    const RenderQueueEntry* previousEntry = nullptr;
    const ForwardObjectInfo* previousInfo = nullptr;
    bool previousComparesAsBytes = false;
    uint32_t previousPassBits = 0;
    bool hasPrevious = false;
    // The pass the batch draws with: the one set up last (no channels when it did not apply).
    MaterialPass applied;
    applied.flags = 1;
    PerObjectDeviceValues objectValues(device, renderSettings, false);
    // Whether anything since the keywords were last reset may have set shadow keywords (a pass
    // set-up, custom properties or renderers): a base pass resets them only then, as resetting
    // them again changes nothing.
    bool shadowKeywordsSet = false;

    // Held in locals: the walk's byte-sized stores could otherwise reach the arrays' own fields,
    // which would then be read again for every item.
    const size_t itemCount = state.items.size();
    const ForwardPassItem* const items = state.items.data();
    const RenderQueueEntry* const entries = state.entries.data();
    const ForwardObjectInfo* const objects = state.objects.data();
    const uint8_t* const receivesShadowsAt = state.receivesShadows.data();
    const bool anyShadowMaps = mainShadowed || !state.shadowedLights.empty();
    // The last item joined the batch and nothing was set, drawn or flushed since (JoinOpenRun).
    bool runOpen = false;
    state.lastAdditive = {};
    int32_t lastAdditiveQueue = -1;
    for (size_t itemIndex = 0; itemIndex < itemCount; ++itemIndex)
    {
        if (runOpen && previousComparesAsBytes)
        {
            const Material* const runMaterial = previousEntry->material;
            const Shader* const runShader = previousEntry->shader;
            const ForwardObjectInfo& runFirst = *previousInfo;
            const uint32_t runPassBits = previousPassBits;
            const bool runReceivesShadows = previous.receivesShadows;
            const int32_t runQueue = lastQueue;
            const bool castersBreak = mainShadowed;
            const bool multiPassBreaks = afterPrePass;
            itemIndex = JoinOpenRun(items, itemCount, itemIndex, entries, objects, state.batch, objectValues,
                                    [=, &runFirst](const ForwardPassItem& next, const RenderQueueEntry& nextEntry,
                                        const ForwardObjectInfo& nextInfo) {
                                        const bool staticBatched = nextEntry.staticBatchKey != 0;
                                        return nextEntry.queue <= runQueue && nextEntry.material == runMaterial &&
                                               nextEntry.shader == runShader &&
                                               (next.passWord & kDrawStateBits) == runPassBits &&
                                               (anyShadowMaps && receivesShadowsAt[next.objectIndex] != 0) ==
                                                   runReceivesShadows &&
                                               SameObjectStateExactly(nextInfo, runFirst) &&
                                               (staticBatched ||
                                                ((next.passWord & kForwardPassMultiBit) == 0 && !multiPassBreaks &&
                                                 !(castersBreak && nextInfo.castShadows)));
                                    });
            if (itemIndex == itemCount)
                break;
        }
        const ForwardPassItem& item = items[itemIndex];
        const RenderQueueEntry& entry = entries[item.objectIndex];
        const ForwardObjectInfo& info = objects[item.objectIndex];
        runOpen = false;
        if (entry.queue > lastQueue)
        {
            state.batch.Flush();
            customRenderers.RunUpTo(entry.queue);
            lastQueue = entry.queue;
            objectValues.Forget();
            shadowKeywordsSet = true;
        }
        const bool staticBatched = entry.staticBatchKey != 0;
        const ForwardObjectLights& lights = GetForwardObjectLights(state.lightRecords, info.lightRecordOffset);
        const int32_t mode = ForwardPassLightMode(item.passWord);
        const int32_t passIndex = static_cast<int32_t>(ForwardPassIndex(item.passWord));

        const bool receiver = receivesShadowsAt[item.objectIndex] != 0;
        const bool receivesShadows = receiver && anyShadowMaps;
        // Within a run of equal state most objects match the run's first exactly; the draw-state
        // equality, with its tolerances and light records compared by content, decides the rest.
        bool sameState = false;
        if (mode != kModeForwardAdd && hasPrevious)
        {
            sameState = entry.material == previousEntry->material && entry.shader == previousEntry->shader &&
                        (item.passWord & kDrawStateBits) == previousPassBits && receivesShadows == previous.receivesShadows &&
                        previousComparesAsBytes && SameObjectStateExactly(info, *previousInfo);
            if (!sameState)
                sameState = SameDrawState(MakeDrawState(entry, info, item.passWord, lights, receivesShadows), previous);
        }
        bool setUp = true;
        if (sameState)
        {
            const bool breaksBatch = (((item.passWord & kForwardPassMultiBit) != 0 || afterPrePass) && !staticBatched) ||
                                     (mainShadowed && !staticBatched && info.castShadows);
            if (breaksBatch)
            {
                state.batch.Flush();
                objectValues.Forget();
            }
            setUp = false;
        }
        else
        {
            state.batch.Flush();
            objectValues.Forget();
            previous = MakeDrawState(entry, info, item.passWord, lights, receivesShadows);
            previousEntry = &entry;
            previousInfo = &info;
            previousComparesAsBytes = ComparesAsBytes(info);
            previousPassBits = item.passWord & kDrawStateBits;
            hasPrevious = true;
        }

        objectValues.Set(info.lodFade, info.inverseScale);
        if (info.customProperties)
        {
            entry.node->renderer->ApplyCustomProperties(*entry.material, *entry.shader, info.subShader);
            objectValues.Forget();
            shadowKeywordsSet = true;
        }

        if (mode == kModeForwardAdd)
        {
            // Custom properties or renderers run since the last additive pass changed what it set.
            if (info.customProperties || entry.queue != lastAdditiveQueue)
                state.lastAdditive = {};
            lastAdditiveQueue = entry.queue;
            DrawAdditivePasses(state, device, entry, info, lights, passIndex, camera.GetPixelRect(), scissorWasOn,
                               scissorRect, receiver, soft);
            applied.channels = nullptr;
            objectValues.Forget();
            continue;
        }
        state.lastAdditive = {};
        if (setUp)
        {
            SetDeviceWorldMatrix(device, Matrix4x4f(), 0);
            switch (mode)
            {
            case kModeVertex:
            case kModeVertexLM:
            case kModeVertexLMRGBM:
                SetupLightmaps(lightmaps, info.lightmapIndex, info.lightmapScaleOffset, true);
                SetupVertexLights(lights.vertexLightCount, lights.GetVertexLights(), device);
                break;
            case kModeForwardBase:
                SetupForwardBaseLights(lights, device);
                SetupLightmaps(lightmaps, info.lightmapIndex, info.lightmapScaleOffset, false);
                if (receiver && mainShadowed && lights.mainLight == state.mainShadow.light)
                {
                    const Light& light = *lights.mainLight->light;
                    BindShadowedLight(camera, light, state.mainShadow);
                    SetShadowKeywords(light.GetType(), light.GetShadowType(), true, soft);
                }
                break;
            default:
                SetupVertexLights(0, nullptr, device);
                SetSHConstants(kZeroSH, device);
                SetupLightmaps(lightmaps, info.lightmapIndex, info.lightmapScaleOffset, false);
                break;
            }
            applied.channels = entry.material->ApplyPassWithShader(passIndex, *entry.shader, info.subShader);
            objectValues.Forget();
            shadowKeywordsSet = true;
        }
        if (applied.channels != nullptr)
        {
            runOpen = AddDraw(state, device, entry, info, applied, !setUp && !info.customProperties);
            if (!runOpen)
                objectValues.Forget();
        }
        if (mode == kModeForwardBase && shadowKeywordsSet)
        {
            ResetShadowKeywords();
            shadowKeywordsSet = false;
        }
    }

    state.batch.Flush();
    ResetShadowKeywords();
    RestoreScissor(scissorWasOn, scissorRect, device);
    ReleaseShadowMaps(state);
    customRenderers.RunRest();
    device.SetSRGBWrite(false);
    device.SetViewMatrix(loop.GetWorldToCamera());
}
} // namespace forward_render_loop

namespace forward_loop = forward_render_loop;

bool IsForwardPassEnabled(uint32_t enabledOptions, uint32_t requiredOptions, int32_t lightMode, bool lightmapped,
                          bool rgbmLightmaps, bool vertexLitFallback, bool hasAdditiveLights)
{
    if ((requiredOptions & ~enabledOptions) != 0)
        return false;
    if (lightMode == forward_loop::kModeAlways)
        return true;
    if (vertexLitFallback)
        return IsVertexLitPassEnabled(enabledOptions, requiredOptions, lightMode, lightmapped, rgbmLightmaps);
    return lightMode == forward_loop::kModeForwardBase || (lightMode == forward_loop::kModeForwardAdd && hasAdditiveLights);
}

constexpr DrawStateSortKeys kForwardStateKeys{kForwardPassFirstBit, kForwardPassIndexMask, true, true};

bool CompareOpaqueForwardItems(const RenderQueueEntry* entries, const ForwardPassItem& a, const ForwardPassItem& b)
{
    return CompareOpaqueItems(kForwardStateKeys, entries, a, b);
}

bool CompareTransparentForwardItems(const RenderQueueEntry* entries, const ForwardPassItem& a,
                                    const ForwardPassItem& b)
{
    return CompareTransparentItems(kForwardStateKeys, entries, a, b);
}

bool ForwardDrawState::Equals(const ForwardDrawState& a, const ForwardDrawState& b)
{
    return forward_loop::SameDrawState(a, b);
}

void CameraRenderLoop::RunForward(RenderQueue& entries, bool opaque, bool afterPrePass, bool clearFirst)
{
    if (GetCurrentGfxDevice() == nullptr)
        return;
    forward_loop::ForwardLoopState state(*this, entries);
    const bool linear = IsLinearColorSpace();
    const bool rgbm = AreRGBMLightmapsSupported();
    const uint32_t enabledOptions = GetSoftVegetation() ? 1u : 0u;
    // Shadows are considered only for opaque lists.
    const QualitySettings* qualitySettings = GetQualitySettingsIfExists();
    const float shadowDistance = qualitySettings != nullptr ? qualitySettings->GetShadowDistance() : 0.0f;
    const ShadowCullContext* shadowContext = m_CullResults != nullptr ? m_CullResults->shadowCullContext : nullptr;
    const bool shadows = opaque && shadowContext != nullptr && ShadowsSupportedByDevice() &&
                         qualitySettings != nullptr && qualitySettings->GetCurrent().shadows != 0 && shadowDistance > 0.0f;
    const bool localShadows = shadows;

    ForwardObjectLightsOptions options;
    const QualitySettings* quality = GetQualitySettingsIfExists();
    options.pixelLightCount = quality != nullptr ? quality->GetCurrent().pixelLightCount : 0;
    const LightmapSettings* lightmaps = GetLightmapSettingsIfExists();
    options.dualLightmaps = lightmaps != nullptr && lightmaps->GetLightmapsMode() == LightmapSettings::kDualLightmaps;
    if (const RenderSettings* renderSettings = GetRenderSettingsIfExists())
        options.ambient = renderSettings->GetAmbientLight();
    if (linear)
        options.ambient = LinearColorFromSRGB(options.ambient);
    options.probes = GetSceneLightProbes();

    CullResults* results = m_CullResults;
    ActiveLights noLights;
    const ActiveLights& activeLights = results != nullptr ? results->GetActiveLights() : noLights;

    PassSelectionCache& passSelections = GetPassSelections(false);
    const uint64_t selectionEpoch = passSelections.Renew(Shader::GetFormGeneration(), enabledOptions, rgbm);
    PassSelection uncachedSelection;
    state.sharedLightRecords.FindSharing(options, activeLights);
    const VisibleNodeRange visibleNodes(results);
    const size_t count = entries.size();
    state.objects.ResizeUninitialized(count);
    state.receivesShadows.ResizeUninitialized(count);
    if (count > 0 && state.receivesShadows.size() == count)
        std::memset(state.receivesShadows.data(), 0, count);
    state.lightRecords.Reserve(std::min(count * forward_loop::kLightRecordBytesPerEntry, forward_loop::kLightRecordFirstBytes));
    state.items.Reserve(count * 2);
    PassItemAppender itemAppender(state.items);
    // A call without room for its records draws no object (the allocator has reported it); it
    // still clears and calls the custom renderers.
    const size_t walked = state.objects.size() == count && state.receivesShadows.size() == count ? count : 0;
    // In locals, as in the draw walk.
    const RenderQueueEntry* const entryData = entries.data();
    ForwardObjectInfo* const objects = state.objects.data();
    for (size_t i = 0; i < walked; ++i)
    {
        const RenderQueueEntry& entry = entryData[i];
        if (entry.node == nullptr || entry.node->renderer == nullptr || entry.shader == nullptr ||
            entry.material == nullptr)
            continue;
        Shader& shader = *entry.shader;
        bool lightmapped = false;
        const PassSelection& selection = SelectThroughMemo<true>(
            passSelections, selectionEpoch, entry, lightmapped, uncachedSelection, [&](PassSelection& chosen) {
                int32_t subShader = entry.subShader;
                bool fallback = false;
                if (subShader < 0)
                {
                    subShader = shader.GetSubShaderForRenderPath(ShaderRenderPath::Forward);
                    if (subShader < 0)
                    {
                        subShader = FindVertexLitSubShader(shader, lightmapped);
                        fallback = true;
                    }
                }
                if (subShader < 0 || subShader >= shader.GetSubShaderCount())
                    return;
                chosen.subShader = subShader;
                chosen.vertexLitFallback = fallback;
                chosen.noAdditivePass = !fallback && !shader.GetSubShader(subShader).hasForwardAddPass;
                for (int additive = 0; additive < 2; ++additive)
                {
                    const int words = forward_loop::CollectPassWords(
                        shader.GetSubShader(subShader), enabledOptions, lightmapped, rgbm, fallback, additive != 0,
                        chosen.passWords[additive], PassSelection::kMaxPasses);
                    chosen.overflow = chosen.overflow || words < 0;
                    chosen.passCount[additive] = static_cast<uint8_t>(std::max(words, 0));
                }
            });
        if (selection.subShader < 0)
            continue;
        const int32_t subShader = selection.subShader;
        const bool fallback = selection.vertexLitFallback;

        ForwardObjectInfo& info = objects[i];
        info.subShader = subShader;
        size_t lightCount = 0;
        const int32_t* lightIndices = nullptr;
        if (const int64_t node = visibleNodes.IndexOf(entry.node); node >= 0)
            lightIndices = results->GetNodeLights(static_cast<size_t>(node), lightCount);
        bool hasAdditiveLights = false;
        info.lightRecordOffset = state.sharedLightRecords.Forward(state.lightRecords, lightIndices, lightCount,
                                                                  activeLights, *entry.node, options, lightmapped,
                                                                  fallback, selection.noAdditivePass,
                                                                  hasAdditiveLights);
        // Out of memory for its lights: the object gets no pass items and is not drawn.
        if (info.lightRecordOffset == kNoLightRecord)
            continue;
        if (shadows)
            forward_loop::CollectShadowReceiver(state, static_cast<uint32_t>(i), *entry.node,
                                                GetForwardObjectLights(state.lightRecords, info.lightRecordOffset),
                                                shader.GetSubShader(subShader), *shadowContext,
                                                localShadows, shadowDistance);
        ReadRendererStateFromMemo(entry, results, info);
        if (selection.overflow)
        {
            // More passes than a selection holds: one item per enabled pass in pass order.
            constexpr int kMaxPasses = static_cast<int>(kForwardPassIndexMask) + 1;
            uint32_t words[kMaxPasses];
            const int passes = forward_loop::CollectPassWords(shader.GetSubShader(subShader), enabledOptions,
                                                              lightmapped, rgbm, fallback, hasAdditiveLights, words,
                                                              kMaxPasses);
            for (int pass = 0; pass < passes; ++pass)
                itemAppender.Append(ForwardPassItem{static_cast<uint32_t>(i), words[pass]});
        }
        else
            AppendSelectedPassItems(itemAppender, static_cast<uint32_t>(i), selection, hasAdditiveLights ? 1 : 0);
    }
    itemAppender.Done();

    SortPassItems(kForwardStateKeys, entries.data(), state.items, opaque, &GetLastPassOrder(false, opaque));

    const bool sRGBWrite = linear && m_Camera.GetTargetTextureID() == 0;
    forward_loop::DrawForwardPasses(state, afterPrePass, sRGBWrite, clearFirst);
}
