// CameraRenderLoop's deferred lighting path: the base pass, the depth texture, the light pass
// (PrePassLightPass.cpp), the final pass and the depth-normals combine.
#include "Runtime/Camera/PrePassRenderLoop.h"

#include "Runtime/Camera/ActiveLights.h"
#include "Runtime/Camera/BaseRenderer.h"
#include "Runtime/Camera/BuiltinParamSlots.h"
#include "Runtime/Camera/Blit.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/ColorSpaceConversion.h"
#include "Runtime/Camera/CullResults.h"
#include "Runtime/Camera/ForwardObjectLights.h"
#include "Runtime/Camera/HiddenMaterial.h"
#include "Runtime/Camera/Light.h"
#include "Runtime/Camera/LightManager.h"
#include "Runtime/Camera/LightProbes.h"
#include "Runtime/Camera/LightShaderParameters.h"
#include "Runtime/Camera/LightmapSettings.h"
#include "Runtime/Camera/RenderLoopHelpers.h"
#include "Runtime/Camera/RenderSettings.h"
#include "Runtime/Camera/ReplacementDrawQueue.h"
#include "Runtime/Camera/ShadowCulling.h"
#include "Runtime/Gfx/GfxDevice.h"
#include "Runtime/Gfx/GraphicsCaps.h"
#include "Runtime/Gfx/GraphicsHelper.h"
#include "Runtime/Gfx/RendererBatch.h"
#include "Runtime/Player/QualitySettings.h"
#include "Runtime/Shaders/Assets/Material.h"
#include "Runtime/Shaders/Assets/Shader.h"
#include "Runtime/Shaders/BuiltinShaderParamNames.h"
#include "Runtime/Shaders/FastPropertyName.h"
#include "Runtime/Shaders/ShaderKeywords.h"
#include "Runtime/Shaders/ShaderPassGlobals.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace prepass_render_loop
{
constexpr int32_t kModePrePassBase = static_cast<int32_t>(ShaderLightMode::PrePassBase);
constexpr int32_t kModePrePassFinal = static_cast<int32_t>(ShaderLightMode::PrePassFinal);
constexpr int32_t kCameraSide = -1;
constexpr int32_t kColorFormatARGB = 0;
constexpr int32_t kColorFormatDepth = 1;
constexpr int32_t kReadWriteLinear = 1;
constexpr int32_t kWholeTextureFace = -1;
constexpr int32_t kDepth24 = 2;
constexpr int32_t kRendererGLES20 = 8;
constexpr int32_t kRendererGLES30 = 11;
constexpr float kScaleTolerance = 1e-6f;
constexpr float kBaseLODFadeTolerance = 0.0625f;
constexpr float kFinalLODFadeTolerance = 1e-6f;
// 2·sqrt(pi): the ambient colour as the first spherical-harmonics coefficient.
constexpr float kAmbientToSH = 3.5449078f;

HiddenMaterial g_CombineMaterial("Hidden/Internal-CombineDepthNormals", "Internal-CombineDepthNormals.shader");
PrePassSeams g_Seams;

struct Names
{
    int ambient = -1, lightmapFade = -1, fadeCenterAndType = -1;
    int32_t depthNormals = 0, lightBuffer = 0;
    int hdrKeyword = -1;
};

const Names& GetNames()
{
    static const Names names = [] {
        InitBuiltinParamNames();
        Names n;
        FindBuiltinVectorParam("kesto_Ambient", n.ambient);
        FindBuiltinVectorParam("kesto_LightmapFade", n.lightmapFade);
        FindBuiltinVectorParam("kesto_ShadowFadeCenterAndType", n.fadeCenterAndType);
        n.depthNormals = FastPropertyName::FromString("_CameraDepthNormalsTexture");
        n.lightBuffer = FastPropertyName::FromString("_LightBuffer");
        n.hdrKeyword = FindOrAddShaderKeyword("HDR_LIGHT_PREPASS_ON");
        return n;
    }();
    return names;
}

void BindAlone(Object* texture)
{
    if (const RenderTextureQueries& textures = GetRenderTextureQueries(); textures.bindTargets != nullptr)
        textures.bindTargets(texture, 0, nullptr, nullptr, 0, kWholeTextureFace);
}

int32_t DeferredSubShader(const RenderQueueEntry& entry)
{
    if (entry.subShader != -1)
        return entry.subShader;
    return entry.shader != nullptr ? entry.shader->GetSubShaderForRenderPath(ShaderRenderPath::Deferred) : -1;
}

bool IsUsableEntry(const RenderQueueEntry& entry)
{
    return entry.node != nullptr && entry.node->renderer != nullptr && entry.material != nullptr &&
           entry.shader != nullptr;
}

// The draw with the pass set up last: batched when the renderer batches, else at once.
void AddDraw(RendererBatch& batch, GfxDevice& device, const RenderQueueEntry& entry, const MaterialPass& pass)
{
    if (BatchableRenderer* batchable = GetBatchableRenderer(*entry.node->renderer))
    {
        batch.Add(batchable, entry.subMesh, &pass, entry.node->worldMatrix, entry.node->transformType);
        return;
    }
    batch.Flush();
    DrawRendererNow(device, *entry.node, entry.subMesh, *pass.channels);
}

// What consecutive draws must share to stay in one batch.
struct BatchKeys
{
    int32_t transformType = 0;
    const Material* material = nullptr;
    const Shader* shader = nullptr;
    int32_t subShader = -1;
    uint32_t propertyHash = 0;
    float inverseScale = 0.0f;
    float lodFade = 0.0f;
    int32_t lightmapIndex = -1;
    Vector4f lightmapScaleOffset;
};

bool InShadowRange(const RenderQueueEntry& entry, const Matrix4x4f& worldToCamera, float shadowDistance)
{
    const float depth = entry.viewDepth;
    if (!(depth > shadowDistance))
        return true;
    const Vector3f& extents = entry.node->worldAABB.m_Extent;
    const float nearest = depth - (std::fabs(worldToCamera.Get(2, 0)) * extents.x +
                                   std::fabs(worldToCamera.Get(2, 1)) * extents.y +
                                   std::fabs(worldToCamera.Get(2, 2)) * extents.z);
    return !(nearest > shadowDistance);
}

void GrowBounds(MinMaxAABB& bounds, const AABB& box)
{
    bounds.Encapsulate(box.GetMin());
    bounds.Encapsulate(box.GetMax());
}

bool ProbeConditionHolds()
{
    const LightmapSettings* lightmaps = GetLightmapSettingsIfExists();
    return GetSceneLightProbes() != nullptr &&
           !(lightmaps != nullptr && lightmaps->GetLightmapsMode() == LightmapSettings::kDualLightmaps);
}

bool IsProbeLit(const BaseRenderer& renderer)
{
    return renderer.GetRendererType() != kRendererTypeIntermediate && renderer.UsesLightProbes();
}

const DeviceStencilState* BaseStencilState(GfxDevice& device)
{
    GfxStencilState state;
    state.stencilEnable = true;
    state.readMask = 0xFF;
    state.writeMask = 0xEF;
    state.stencilFuncFront = state.stencilFuncBack = 8;
    state.stencilPassOpFront = state.stencilPassOpBack = 2;
    state.stencilFailOpFront = state.stencilFailOpBack = 0;
    state.stencilZFailOpFront = state.stencilZFailOpBack = 0;
    return device.CreateStencilState(state);
}

Object* RenderBase(PrePassContext& context, Object* cameraTarget, const LayerStencilTable& table,
                   RenderQueue& forwardEntries, MinMaxAABB& receiverBounds)
{
    GfxDevice& device = *GetCurrentGfxDevice();
    CameraRenderLoop& loop = *context.loop;
    Camera& camera = loop.GetCamera();
    device.SetWorldTransformType(0, false);
    const DeviceStencilState* stencil = BaseStencilState(device);

    Object* normals = AcquirePrePassTexture(kCameraSide, kCameraSide, 0, kColorFormatARGB, kReadWriteLinear);
    if (normals == nullptr)
        return nullptr;
    BindPrePassColorWithDepth(normals, cameraTarget);
    loop.AddTemporaryTexture(normals);
    const float clearColor[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    GraphicsHelper::Clear(camera.GetClearFlags() == kCameraClearNothing ? kGfxClearColor : kGfxClearAll, clearColor,
                          1.0f, 0);
    device.SetViewMatrix(loop.GetWorldToCamera());

    const bool probes = ProbeConditionHolds();
    const RenderQueue& queue = *context.queue;
    forwardEntries.Reserve(queue.size() / 16);
    const ShadowCullContext* shadows = loop.GetCullResults() != nullptr ? loop.GetCullResults()->shadowCullContext : nullptr;
    // Without a shadow culling (a render outside the camera's culling) the quality level decides.
    const QualitySettings* quality = GetQualitySettingsIfExists();
    const float shadowDistance = shadows != nullptr ? shadows->shadowDistance
                                 : quality != nullptr ? std::min(quality->GetShadowDistance(), camera.GetFar())
                                                      : 0.0f;
    RendererBatch batch;
    BatchKeys remembered;
    int32_t counter = 0;
    int32_t lastPass = -1;
    uint32_t lastRef = 0xFFFFFFFFu;
    MaterialPass applied;
    applied.flags = 1;
    for (const RenderQueueEntry& entry : queue)
    {
        if (!IsUsableEntry(entry))
            continue;
        BaseRenderer& renderer = *entry.node->renderer;
        const bool inRange = InShadowRange(entry, loop.GetWorldToCamera(), shadowDistance);
        const int32_t subShaderIndex = DeferredSubShader(entry);
        if (subShaderIndex < 0 || subShaderIndex >= entry.shader->GetSubShaderCount())
        {
            if (inRange && renderer.GetReceiveShadows())
                GrowBounds(receiverBounds, entry.node->worldAABB);
            forwardEntries.push_back(entry);
            continue;
        }
        const float lodFade = GetNodeLODFade(loop.GetCullResults(), *entry.node);
        const bool continues = renderer.GetStaticBatchKey() != 0 && remembered.transformType == entry.node->transformType &&
                               remembered.material == entry.material && remembered.shader == entry.shader &&
                               remembered.subShader == subShaderIndex &&
                               remembered.propertyHash == renderer.GetCustomPropertiesHash() &&
                               std::fabs(remembered.inverseScale - entry.node->inverseScale) < kScaleTolerance &&
                               std::fabs(remembered.lodFade - lodFade) < kBaseLODFadeTolerance;
        if (continues)
            ++counter;
        else
        {
            batch.Flush();
            counter = 0;
            remembered = {entry.node->transformType, entry.material, entry.shader, subShaderIndex,
                          renderer.GetCustomPropertiesHash(), entry.node->inverseScale, lodFade, -1, Vector4f()};
        }
        SetLODFadeAndInverseScale(device, lodFade, entry.node->inverseScale);
        renderer.ApplyCustomProperties(*entry.material, *entry.shader, subShaderIndex);

        uint32_t stencilBase = kPrePassStencilDeferred | kPrePassStencilNotLightmapped;
        if ((probes && IsProbeLit(renderer)) || renderer.IsLightmapped())
            stencilBase = kPrePassStencilDeferred;
        if (!inRange)
            stencilBase |= kPrePassStencilBeyondShadows;
        const int32_t layer = renderer.GetLayer();
        const int32_t layerBit = layer >= 0 && layer < 32 ? table.stencilBit[layer] : -1;
        const uint32_t ref = layerBit >= 0 ? stencilBase | (1u << layerBit) : stencilBase;

        SubShader& subShader = entry.shader->GetSubShader(subShaderIndex);
        for (int pass = 0; pass < subShader.GetPassCount(); ++pass)
        {
            if (static_cast<int32_t>(subShader.GetPass(pass).GetLightMode()) != kModePrePassBase)
                continue;
            bool setUp = true;
            if (pass != lastPass || ref != lastRef)
            {
                batch.Flush();
                counter = 0;
            }
            else if (counter > 1)
                setUp = false;
            if (setUp)
            {
                device.SetStencilState(stencil, static_cast<int>(ref));
                applied.channels = entry.material->ApplyPassWithShader(pass, *entry.shader, subShaderIndex);
                lastPass = pass;
                lastRef = ref;
            }
            GrowBounds(receiverBounds, entry.node->worldAABB);
            if (applied.channels != nullptr)
                AddDraw(batch, device, entry, applied);
        }
    }
    batch.Flush();
    return normals;
}

// The 2.0 device's depth texture: the deferred objects' base passes into a depth texture.
Object* RenderSeparateDepth(PrePassContext& context)
{
    GfxDevice& device = *GetCurrentGfxDevice();
    CameraRenderLoop& loop = *context.loop;
    Object* depth = AcquirePrePassTexture(kCameraSide, kCameraSide, kDepth24, kColorFormatDepth, kReadWriteLinear);
    if (depth == nullptr)
        return nullptr;
    BindAlone(depth);
    loop.AddTemporaryTexture(depth);
    const float clearColor[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    GraphicsHelper::Clear(kGfxClearAll, clearColor, 1.0f, 0);
    device.SetViewMatrix(loop.GetWorldToCamera());
    for (const RenderQueueEntry& entry : *context.queue)
    {
        if (!IsUsableEntry(entry))
            continue;
        const int32_t subShaderIndex = entry.shader->GetSubShaderForRenderPath(ShaderRenderPath::Deferred);
        if (subShaderIndex < 0)
            continue;
        BaseRenderer& renderer = *entry.node->renderer;
        SetLODFadeAndInverseScale(device, GetNodeLODFade(loop.GetCullResults(), *entry.node), entry.node->inverseScale);
        renderer.ApplyCustomProperties(*entry.material, *entry.shader, subShaderIndex);
        SubShader& subShader = entry.shader->GetSubShader(subShaderIndex);
        for (int pass = 0; pass < subShader.GetPassCount(); ++pass)
        {
            if (static_cast<int32_t>(subShader.GetPass(pass).GetLightMode()) != kModePrePassBase)
                continue;
            if (const ShaderChannelMap* channels = entry.material->ApplyPassWithShader(pass, *entry.shader, subShaderIndex))
            {
                SetDeviceWorldMatrix(device, entry.node->worldMatrix, entry.node->transformType);
                DrawRendererNow(device, *entry.node, entry.subMesh, *channels);
            }
        }
    }
    return depth;
}

void RenderFinal(PrePassContext& context, Object* cameraTarget, Object* lightBuffer, bool hdr, bool linear)
{
    GfxDevice& device = *GetCurrentGfxDevice();
    CameraRenderLoop& loop = *context.loop;
    Camera& camera = loop.GetCamera();
    const Names& names = GetNames();
    const RenderTextureQueries& textures = GetRenderTextureQueries();
    device.SetWorldTransformType(0, false);
    BindAlone(cameraTarget);
    device.SetSRGBWrite(!hdr && linear && cameraTarget == nullptr);
    camera.Clear(true);
    if (lightBuffer != nullptr && textures.setGlobalTexture != nullptr)
        textures.setGlobalTexture("_LightBuffer", lightBuffer);
    ShaderKeywordSet& keywords = GetGlobalShaderKeywords();
    if (hdr)
        keywords.Enable(names.hdrKeyword);
    else
        keywords.Disable(names.hdrKeyword);

    const LightProbes* probes = GetSceneLightProbes();
    ColorRGBAf ambient = GetRenderSettingsIfExists() != nullptr ? GetRenderSettingsIfExists()->GetAmbientLight()
                                                                : ColorRGBAf(0.0f, 0.0f, 0.0f, 0.0f);
    if (linear)
        ambient = LinearColorFromSRGB(ambient);
    const LightmapSettings* lightmaps = GetLightmapSettingsIfExists();

    RendererBatch batch;
    BatchKeys remembered;
    int32_t counter = 0;
    int32_t lastPass = -1;
    MaterialPass applied;
    applied.flags = 1;
    for (const RenderQueueEntry& entry : *context.queue)
    {
        if (!IsUsableEntry(entry))
            continue;
        const int32_t subShaderIndex = DeferredSubShader(entry);
        if (subShaderIndex < 0 || subShaderIndex >= entry.shader->GetSubShaderCount())
            continue;
        BaseRenderer& renderer = *entry.node->renderer;
        const bool staticBatched = renderer.GetStaticBatchKey() != 0;
        const Vector4f scaleOffset = staticBatched ? Vector4f(1.0f, 1.0f, 0.0f, 0.0f) : renderer.GetLightmapTilingOffset();
        const float lodFade = GetNodeLODFade(loop.GetCullResults(), *entry.node);
        const bool continues =
            staticBatched && remembered.transformType == entry.node->transformType &&
            remembered.material == entry.material && remembered.shader == entry.shader &&
            remembered.subShader == subShaderIndex && remembered.lightmapIndex == renderer.GetLightmapIndex() &&
            std::memcmp(&remembered.lightmapScaleOffset, &scaleOffset, sizeof(Vector4f)) == 0 &&
            std::fabs(remembered.inverseScale - entry.node->inverseScale) < kScaleTolerance &&
            std::fabs(remembered.lodFade - lodFade) < kFinalLODFadeTolerance &&
            remembered.propertyHash == renderer.GetCustomPropertiesHash();
        if (continues)
            ++counter;
        else
        {
            batch.Flush();
            counter = 0;
            remembered = {entry.node->transformType, entry.material, entry.shader, subShaderIndex,
                          renderer.GetCustomPropertiesHash(), entry.node->inverseScale, lodFade,
                          renderer.GetLightmapIndex(), scaleOffset};
        }
        SetLODFadeAndInverseScale(device, lodFade, entry.node->inverseScale);
        renderer.ApplyCustomProperties(*entry.material, *entry.shader, subShaderIndex);
        SubShader& subShader = entry.shader->GetSubShader(subShaderIndex);
        for (int pass = 0; pass < subShader.GetPassCount(); ++pass)
        {
            if (static_cast<int32_t>(subShader.GetPass(pass).GetLightMode()) != kModePrePassFinal)
                continue;
            bool setUp = true;
            if (pass != lastPass)
            {
                batch.Flush();
                counter = 0;
            }
            else if (counter > 1)
                setUp = false;
            if (setUp)
            {
                SetupLightmaps(lightmaps, renderer.GetLightmapIndex(), scaleOffset, false);
                float sh[kLightProbeCoefficientCount] = {};
                if (probes != nullptr && IsProbeLit(renderer))
                {
                    float weights[4];
                    float hull = 0.0f;
                    int32_t hint = -1;
                    LightProbes::Interpolate(*probes, renderer.GetLightProbePosition(entry.node->worldAABB.m_Center),
                                             &renderer, sh, hint, weights, hull);
                }
                sh[0] += ambient.r * kAmbientToSH;
                sh[1] += ambient.g * kAmbientToSH;
                sh[2] += ambient.b * kAmbientToSH;
                SetSHConstants(sh, device);
                applied.channels = entry.material->ApplyPassWithShader(pass, *entry.shader, subShaderIndex);
            }
            if (applied.channels != nullptr)
                AddDraw(batch, device, entry, applied);
            lastPass = pass;
        }
    }
    batch.Flush();
    device.SetSRGBWrite(false);
}

Object* CombineDepthNormals(CameraRenderLoop& loop)
{
    Material* material = g_CombineMaterial.Get();
    if (material == nullptr)
        return nullptr;
    Object* combined = AcquirePrePassTexture(kCameraSide, kCameraSide, 0, kColorFormatARGB, kReadWriteLinear);
    if (combined == nullptr)
        return nullptr;
    BindAlone(combined);
    const float clearColor[4] = {0.5f, 0.5f, 1.0f, 1.0f};
    GraphicsHelper::Clear(kGfxClearColor, clearColor, 1.0f, 0);
    Blit(nullptr, combined, material, 0, false);
    loop.AddTemporaryTexture(combined);
    if (const RenderTextureQueries& textures = GetRenderTextureQueries(); textures.setGlobalTexture != nullptr)
        textures.setGlobalTexture("_CameraDepthNormalsTexture", combined);
    return combined;
}
} // namespace prepass_render_loop

namespace prepass_loop = prepass_render_loop;

void GetPrePassSurfaces(Object* texture, RenderSurfaceHandle& color, RenderSurfaceHandle& depth)
{
    color = depth = nullptr;
    const RenderTextureQueries& textures = GetRenderTextureQueries();
    if (texture != nullptr && textures.getSurfaces != nullptr)
        textures.getSurfaces(*texture, color, depth);
}

void BindPrePassColorWithDepth(Object* colorTexture, Object* depthTexture)
{
    RenderSurfaceHandle color = nullptr, unused = nullptr, depth = nullptr;
    GetPrePassSurfaces(colorTexture, color, unused);
    GetPrePassSurfaces(depthTexture, unused, depth);
    if (const RenderTextureQueries& textures = GetRenderTextureQueries(); textures.bindTargets != nullptr)
        textures.bindTargets(colorTexture, 1, &color, depth, 0, prepass_loop::kWholeTextureFace);
}

Object* AcquirePrePassTexture(int32_t width, int32_t height, int32_t depth, int32_t format, int32_t readWrite)
{
    const RenderTextureQueries& textures = GetRenderTextureQueries();
    if (textures.acquireTemporary == nullptr)
        return nullptr;
    Object* texture = textures.acquireTemporary(width, height, depth, format, readWrite, 1);
    if (texture == nullptr)
        return nullptr;
    if (textures.setPointFiltering != nullptr)
        textures.setPointFiltering(*texture);
    RenderSurfaceHandle color = nullptr, depthSurface = nullptr;
    GetPrePassSurfaces(texture, color, depthSurface);
    if (color == nullptr && depthSurface == nullptr && textures.ensureCreated != nullptr)
        textures.ensureCreated(texture);
    return texture;
}

PrePassSeams& GetPrePassSeams()
{
    return prepass_loop::g_Seams;
}

void BuildLayerStencilTable(LayerStencilTable& table, uint32_t excludedLayers)
{
    int32_t next = 3;
    table.count = 0;
    for (int32_t layer = 0; layer < 32; ++layer)
    {
        table.stencilBit[layer] = -1;
        if ((excludedLayers & (1u << layer)) == 0)
            continue;
        if (table.count <= 3)
            table.stencilBit[layer] = next;
        ++table.count;
        --next;
    }
    table.excludedLayers = excludedLayers;
}

bool CompareDeferredQueueEntries(const RenderQueueEntry& a, const RenderQueueEntry& b)
{
    if (EntrySortingLayer(a) != EntrySortingLayer(b))
        return EntrySortingLayer(a) < EntrySortingLayer(b);
    if (EntrySortingOrder(a) != EntrySortingOrder(b))
        return EntrySortingOrder(a) < EntrySortingOrder(b);
    if (a.queue != b.queue)
        return a.queue < b.queue;
    if (a.lightmapIndex != b.lightmapIndex)
        return a.lightmapIndex < b.lightmapIndex;
    if (a.staticBatchKey != b.staticBatchKey)
        return a.staticBatchKey > b.staticBatchKey;
    if (a.material != b.material)
    {
        const int32_t idA = a.material != nullptr ? a.material->GetInstanceID() : 0;
        const int32_t idB = b.material != nullptr ? b.material->GetInstanceID() : 0;
        if (idA != idB)
            return idA < idB;
    }
    const float distanceA = EntrySortDistance(a), distanceB = EntrySortDistance(b);
    if (distanceA != distanceB)
        return distanceA > distanceB;
    return static_cast<uint16_t>(a.secondarySortKey) > static_cast<uint16_t>(b.secondarySortKey);
}

void RunPrePassLighting(CameraRenderLoop& loop, RenderQueue& opaque, RenderQueue& forwardEntries,
                        PrePassOutputs& outputs)
{
    using namespace prepass_loop;
    outputs = PrePassOutputs();
    forwardEntries.ResizeUninitialized(0);
    GfxDevice* devicePointer = GetCurrentGfxDevice();
    if (devicePointer == nullptr)
        return;
    GfxDevice& device = *devicePointer;
    Camera& camera = loop.GetCamera();
    const Names& names = GetNames();
    const bool linear = IsLinearColorSpace();
    const RenderTextureQueries& textures = GetRenderTextureQueries();
    std::sort(opaque.begin(), opaque.end(), &CompareDeferredQueueEntries);

    Vector4f fade, centerAndType;
    ShadowCullContext::GetShadowFadeParams(camera, fade, centerAndType, 1.0f);
    SetBuiltinVector(device, names.lightmapFade, fade.x, fade.y, fade.z, fade.w);
    SetBuiltinVector(device, names.fadeCenterAndType, centerAndType.x, centerAndType.y, centerAndType.z, centerAndType.w);
    ColorRGBAf ambient = GetRenderSettingsIfExists() != nullptr ? GetRenderSettingsIfExists()->GetAmbientLight()
                                                                : ColorRGBAf(0.0f, 0.0f, 0.0f, 0.0f);
    if (linear)
        ambient = LinearColorFromSRGB(ambient);
    SetBuiltinVector(device, names.ambient, ambient.r, ambient.g, ambient.b, ambient.a);

    Object* cameraTarget = camera.GetCurrentTarget();
    RenderSurfaceHandle targetColor = nullptr, targetDepth = nullptr;
    GetPrePassSurfaces(cameraTarget, targetColor, targetDepth);
    if (cameraTarget != nullptr && targetColor == nullptr && targetDepth == nullptr && textures.ensureCreated != nullptr)
        textures.ensureCreated(cameraTarget);

    uint32_t everyLight = 0xFFFFFFFFu;
    for (Light* light = HasLightManager() ? GetLightManager().GetFirst() : nullptr; light != nullptr;
         light = LightManager::GetNext(*light))
        everyLight &= light->GetCullingMask() == 0 ? 0xFFFFFFFFu : light->GetCullingMask();
    LayerStencilTable table;
    BuildLayerStencilTable(table, ~everyLight);

    SetShaderPassStencilEnabled(false);
    MinMaxAABB receiverBounds;
    PrePassContext context{&loop, &opaque};
    Object* normals = RenderBase(context, cameraTarget, table, forwardEntries, receiverBounds);
    outputs.normalsBuffer = normals;
    outputs.depthTexture = normals;
    if (normals == nullptr)
    {
        SetShaderPassStencilEnabled(true);
        return;
    }

    const int32_t renderer = static_cast<int32_t>(device.GetRenderer());
    const GraphicsCaps& caps = GetGraphicsCaps();
    Object* depthForwardTarget = cameraTarget;
    Object* depthForwardColor = normals;
    if (renderer == kRendererGLES20)
    {
        outputs.depthTexture = RenderSeparateDepth(context);
        outputs.depthTextureIsOwn = true;
        depthForwardTarget = depthForwardColor = outputs.depthTexture;
    }

    // Forward objects write their depth where the lights read it.
    const ActiveLights& lights = loop.GetCullResults()->GetActiveLights();
    const ActiveLight* main = lights.GetMainLight();
    const bool mainShadowed = main != nullptr && main->light != nullptr && main->type == kLightDirectional &&
                              main->light->GetShadowType() != kShadowNone;
    const bool askedForDepth = (camera.GetDepthTextureMode() & kDepthTextureModeDepth) != 0;
    if (caps.hasNativeDepthTexture && (mainShadowed || askedForDepth) && !forwardEntries.empty() &&
        outputs.depthTexture != nullptr)
    {
        if (Shader* depthShader = camera.GetDepthShader())
        {
            RenderQueue drawn(kMemTempAlloc);
            for (const RenderQueueEntry& entry : forwardEntries)
                if (askedForDepth || (entry.node->renderer->GetReceiveShadows() &&
                                      entry.shader->GetSubShaderForRenderPath(ShaderRenderPath::Forward) != -1))
                    drawn.push_back(entry);
            if (!drawn.empty())
            {
                BindPrePassColorWithDepth(depthForwardColor, depthForwardTarget);
                DrawQueueWithReplacement(drawn, *depthShader, "RenderType");
            }
        }
    }

    if (renderer == kRendererGLES30)
    {
        if (Object* copy = AcquirePrePassTexture(kCameraSide, kCameraSide, kDepth24, kColorFormatDepth, kReadWriteLinear))
        {
            loop.AddTemporaryTexture(copy);
            RenderSurfaceHandle copyColor = nullptr, copyDepth = nullptr;
            GetPrePassSurfaces(copy, copyColor, copyDepth);
            BindPrePassColorWithDepth(normals, cameraTarget);
            device.ResolveDepthIntoTexture(copyColor, copyDepth);
            outputs.depthTexture = copy;
            outputs.depthTextureIsOwn = true;
        }
    }

    PrePassRenderLighting(context, lights, cameraTarget, outputs.depthTexture, *normals, outputs.lightBuffer, fade, table,
                          receiverBounds);
    SetShaderPassStencilEnabled(true);
    RenderFinal(context, cameraTarget, outputs.lightBuffer, camera.IsHDRActive(), linear);
    if (outputs.lightBuffer != nullptr)
        loop.AddTemporaryTexture(outputs.lightBuffer);

    if ((camera.GetDepthTextureMode() & kDepthTextureModeDepthNormals) != 0)
    {
        outputs.depthNormalsTexture = CombineDepthNormals(loop);
        BindAlone(cameraTarget);
    }
    device.SetViewMatrix(loop.GetWorldToCamera());
    device.SetWorldTransformType(0, false);
}

void InstallPrePassLightingLoop()
{
    GetRenderPathLoops().runPrePassLighting = [](CameraRenderLoop& loop, RenderQueue& opaque,
                                                 RenderQueue& forwardEntries) {
        PrePassOutputs outputs;
        RunPrePassLighting(loop, opaque, forwardEntries, outputs);
    };
}
