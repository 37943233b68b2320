#include "Runtime/Camera/Camera.h"

#include "Kits/Occlusion/OcclusionQuery.h"

#include "Runtime/Camera/BaseRenderer.h"
#include "Runtime/Camera/CullResults.h"
#include "Runtime/Camera/CullingArrays.h"
#include "Runtime/Camera/LODGroupRegistry.h"
#include "Runtime/Camera/Light.h"
#include "Runtime/Camera/LightCulling.h"
#include "Runtime/Camera/LightmapSettings.h"
#include "Runtime/Camera/SceneCulling.h"
#include "Runtime/Camera/SceneRendererRegistry.h"
#include "Runtime/Foundation/Geometry/ProjectionPlanes.h"
#include "Runtime/Foundation/Log/LogSink.h"
#include "Runtime/Gfx/GraphicsCaps.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/MessageDefinition.h"
#include "Runtime/Player/ModuleInterfaces.h"
#include "Runtime/Player/PlayerSettings.h"
#include "Runtime/Player/QualitySettings.h"
#include "Runtime/Shaders/Assets/Material.h"
#include "Runtime/Shaders/Assets/Shader.h"
#include "Runtime/Shaders/ShaderTags.h"

#include <algorithm>
#include <cmath>
#include <new>

namespace
{
// Below this length the camera's forward axis is taken as zero.
constexpr float kMinimumForwardLength = 0.00001f;
// Deferred lighting and forward need shader model 2 programs at least.
constexpr int32_t kMinimumForwardShaderLevel = 20;

// Sizes an index list for a node list, keeping its storage when it is large enough.
void SizeIndexList(DynamicArray<int32_t>& indices, size_t count)
{
    if (indices.capacity() < count)
        indices.Reserve(count);
    indices.ResizeUninitialized(0);
}

bool RendererNeedsForward(const BaseRenderer& renderer)
{
    const int32_t materialCount = renderer.GetMaterialCount();
    for (int32_t i = 0; i < materialCount; ++i)
    {
        const Material* material = renderer.GetMaterial(i);
        if (material == nullptr)
            continue;
        const Shader* shader = material->GetShader();
        if (shader != nullptr && shader->GetSubShaderForRenderPath(ShaderRenderPath::Deferred) == -1)
            return true;
    }
    return false;
}

void CopyRendererData(VisibleNode& visible)
{
    BaseRenderer& renderer = *visible.renderer;
    // Brings the matrix and bounds up to date first when the transform or bounds moved.
    visible.worldAABB = renderer.GetWorldAABB();
    visible.worldMatrix = renderer.GetWorldMatrix();
    visible.localAABB = renderer.GetLocalAABB();
    visible.inverseScale = renderer.GetInverseScale();
    visible.transformType = renderer.GetTransformType();
}
} // namespace

int32_t Camera::GetRenderingPath() const
{
    int32_t path = m_RenderingPath;
    if (path == kRenderPathUsePlayerSettings)
    {
        const PlayerSettings* settings = GetPlayerSettingsIfExists();
        path = settings != nullptr ? settings->GetMobileRenderingPath() : kRenderPathForward;
    }
    const GraphicsCaps& caps = GetGraphicsCaps();
    if (path == kRenderPathDeferredLighting &&
        (!caps.hasPrePassRenderLoop || m_Orthographic || !caps.hasRenderToTexture))
        path = kRenderPathForward;
    if (path == kRenderPathForward && caps.shaderCaps < kMinimumForwardShaderLevel)
        path = kRenderPathVertexLit;
    return path;
}

void Camera::SetLayerCullDistances(const float distances[32])
{
    for (int i = 0; i < kLayerCount; ++i)
        m_LayerCullDistances[i] = distances[i];
}

void Camera::SetReplacementShader(Shader* shader, const std::string& tagName)
{
    m_ReplacementShader = PPtr<Shader>(shader);
    m_ReplacementTag = tagName;
}

void Camera::ResetReplacementShader()
{
    m_ReplacementShader = PPtr<Shader>();
    m_ReplacementTag.clear();
}

void Camera::StandardCull(CullResults& results)
{
    CullingParameters request;
    request.camera = this;
    request.flags = kCullShadowCasters | (m_OcclusionCulling ? kCullUseOcclusion : 0);
    Cull(request, results);
}

void Camera::ReplacementCull(Shader* shader, const std::string& tagName, CullResults& results)
{
    CullingParameters request;
    request.camera = this;
    request.replacementShader = shader;
    request.replacementTag = FindOrAddShaderTag(tagName);
    request.replacementTagSet = !tagName.empty();
    request.flags = kCullEvenWhenInactive | kCullShadowCasters | (m_OcclusionCulling ? kCullUseOcclusion : 0);
    Cull(request, results);
}

void Camera::Cull(const CullingParameters& request, CullResults& results)
{
    if (m_IsCulling)
    {
        ReportLogMessage("Recursive culling with the same camera is not possible.", 0, "", __LINE__, kLogModeError,
                         GetInstanceID());
        return;
    }
    if (!IsValidForRendering())
        return;
    GameObject* gameObject = GetGameObject();
    if (gameObject != nullptr)
        gameObject->SendMessageToComponents(kOnPreCull, MessagePayload::None());
    // A script may have switched the camera off in "OnPreCull".
    if ((request.flags & kCullEvenWhenInactive) == 0)
    {
        gameObject = GetGameObject();
        if (gameObject == nullptr || !gameObject->IsActiveInHierarchy() || !GetEnabled())
            return;
    }
    m_IsCulling = true;

    const uint32_t cullingMask = GetCullingMask();
    if (cullingMask != 0)
    {
        if (ITerrainManager* terrain = GetITerrainManager())
            terrain->CullAllTerrains(cullingMask);
    }
    if (HasSceneRendererRegistry())
        GetSceneRendererRegistry().RefreshDirtyBounds();
    PrepareSceneCulling(results, (request.flags & kCullUseOcclusion) != 0, GetRenderingPath());

    if (request.replacementShader != nullptr)
    {
        results.replacementShader = request.replacementShader;
        results.replacementTag = request.replacementTag;
        results.replacementTagSet = request.replacementTagSet;
    }
    else if (Shader* own = m_ReplacementShader)
    {
        results.replacementShader = own;
        results.replacementTag = FindOrAddShaderTag(m_ReplacementTag);
        results.replacementTagSet = !m_ReplacementTag.empty();
    }
    results.cullShadowCasters = (request.flags & kCullShadowCasters) != 0;
    results.shadowCullContext = nullptr;
    if (results.cullShadowCasters)
    {
        ShadowCullContext& context = results.GetArrays().shadowCullContext;
        context = ShadowCullContext();
        ShadowCullContext::InitForCamera(*this, GetPosition(), results.replacementShader, results.replacementTag,
                                         results.replacementTagSet, results, context);
        results.shadowCullContext = &context;
    }

    CullScene(results);
    results.valid = true;
    m_IsCulling = false;
}

void Camera::PrepareSceneCulling(CullResults& results, bool useOcclusion, int32_t renderingPath)
{
    CullingArrays& arrays = results.GetArrays();
    for (CullingNodeList& list : results.nodeLists)
        list = CullingNodeList();
    occlusion::Query* query = nullptr;
    const uint32_t* gateStates = nullptr;
    if (HasSceneRendererRegistry())
    {
        SceneRendererRegistry& registry = GetSceneRendererRegistry();
        if (useOcclusion)
        {
            query = registry.GetOcclusionQuery();
            gateStates = registry.GetGateStates();
        }
        results.nodeLists[kCullStaticRenderers] = {registry.GetNodeBounds(), registry.GetNodes(),
                                                   registry.GetStaticNodeCount()};
        results.nodeLists[kCullDynamicRenderers] = {registry.GetDynamicNodeBounds(), registry.GetDynamicNodes(),
                                                    registry.GetDynamicNodeCount()};
        const IntermediateRendererList& scene = registry.GetIntermediateRenderers();
        results.nodeLists[kCullSceneIntermediateRenderers] = {scene.GetBounds(), scene.GetNodes(), scene.GetCount()};
    }
    results.nodeLists[kCullCameraIntermediateRenderers] = {m_IntermediateRenderers.GetBounds(),
                                                           m_IntermediateRenderers.GetNodes(),
                                                           m_IntermediateRenderers.GetCount()};
    if (ITerrainManager* terrain = GetITerrainManager())
    {
        CullingNodeList& list = results.nodeLists[kCullTerrainRenderers];
        terrain->CollectTerrainRenderers(list.nodes, list.bounds, list.count);
        if (list.nodes == nullptr || list.bounds == nullptr)
            list = CullingNodeList();
    }
    for (int list = 0; list < kCullingNodeListCount; ++list)
        SizeIndexList(arrays.visibleIndices[list], results.nodeLists[list].count);
    results.occlusionQuery = query;
    results.gateStates = gateStates;
    results.occlusionVisibility = nullptr;
    if (query != nullptr)
    {
        DynamicArray<int32_t>& staticIndices = arrays.visibleIndices[kCullStaticRenderers];
        const size_t staticCount = results.nodeLists[kCullStaticRenderers].count;
        arrays.occlusionObjects.Bind(staticIndices.data(),
                                     static_cast<int32_t>(std::min(staticIndices.capacity(), staticCount)));
        arrays.occlusionBuffer.ResizeUninitialized(occlusion::kOcclusionBufferSize);
        arrays.occlusionAreaIndices.ResizeUninitialized(static_cast<size_t>(query->GetAreaListLength()));
        arrays.occlusionAreas.Bind(arrays.occlusionAreaIndices.data(),
                                   static_cast<int32_t>(arrays.occlusionAreaIndices.size()));
        if (arrays.occlusionBuffer.size() == occlusion::kOcclusionBufferSize)
        {
            auto* visibility = new (arrays.visibilityStorage) occlusion::Visibility(
                &arrays.occlusionObjects, arrays.occlusionBuffer.data(), arrays.occlusionBuffer.size());
            visibility->SetAreaList(&arrays.occlusionAreas);
            results.occlusionVisibility = visibility;
        }
    }

    CalculateSceneCullingParameters(results.sceneCullParameters);

    results.occlusionDataPresent = useOcclusion && (query != nullptr || gateStates != nullptr);
    results.useOcclusionForNodes = results.occlusionDataPresent && query != nullptr;
    results.useOcclusionForLights = results.useOcclusionForNodes;

    const LightmapSettings* lightmaps = GetLightmapSettingsIfExists();
    results.realtimeLightForLightmapped =
        renderingPath == kRenderPathForward && !(lightmaps != nullptr && lightmaps->IsDualLightmapsInForward());

    if (renderingPath == kRenderPathDeferredLighting)
    {
        bool anyForward = false;
        for (const CullingNodeList& list : results.nodeLists)
        {
            for (size_t i = 0; i < list.count; ++i)
            {
                BaseRenderer* renderer = list.nodes[i].renderer;
                if (renderer == nullptr)
                    continue;
                const bool needsForward = RendererNeedsForward(*renderer);
                renderer->SetNeedsForward(needsForward);
                anyForward = anyForward || needsForward;
            }
        }
        results.forwardObjectsPresent = anyForward;
    }
    else
        results.forwardObjectsPresent = true;
    results.renderingPath = renderingPath;

    if (HasLODGroupRegistry())
    {
        const LODGroupRegistry& lods = GetLODGroupRegistry();
        const size_t records = lods.GetRecordCount();
        arrays.lodMasks.ResizeWithValue(records, 0);
        arrays.lodFades.ResizeWithValue(records, 0.0f);
        if (arrays.lodMasks.size() == records && arrays.lodFades.size() == records)
        {
            LODCameraParameters camera;
            camera.position = results.sceneCullParameters.lodPosition;
            camera.fieldOfView = m_FieldOfView;
            camera.orthographicSize = m_OrthographicSize;
            camera.orthographic = m_Orthographic;
            lods.ComputeLODMasks(camera, arrays.lodMasks.data(), arrays.lodFades.data());
        }
        else
        {
            arrays.lodMasks.ResizeUninitialized(0);
            arrays.lodFades.ResizeUninitialized(0);
        }
    }
}

void Camera::CalculateSceneCullingParameters(SceneCullingParameters& parameters) const
{
    const Matrix4x4f& worldToClip = GetWorldToClipMatrix();
    ExtractProjectionPlanes(worldToClip, parameters.cullingPlanes);
    const Vector3f position = GetPosition();
    float farBase;
    if (m_ImplicitWorldToCamera)
    {
        Vector3f forward = -GetCameraToWorldMatrix().GetAxisZ();
        const float length = Magnitude(forward);
        forward = length > kMinimumForwardLength ? forward / length : Vector3f(0.0f, 0.0f, 0.0f);
        const Vector3f nearPoint = position + forward * m_NearClip;
        const Vector3f farPoint = position + forward * m_FarClip;
        parameters.cullingPlanes[kPlaneNear] = Plane(forward, -Dot(forward, nearPoint));
        parameters.cullingPlanes[kPlaneFar] = Plane(-forward, Dot(forward, farPoint));
        farBase = Dot(position, forward);
    }
    else
        farBase = parameters.cullingPlanes[kPlaneFar].distance - m_FarClip;

    parameters.position = position;
    parameters.fieldOfView = m_FieldOfView;
    parameters.orthographicSize = m_OrthographicSize;
    parameters.pixelHeight = static_cast<int32_t>(GetPixelRect(true).height);
    parameters.cullingPlaneCount = kPlaneCount;
    parameters.cullingMask = GetCullingMask();
    parameters.orthographic = m_Orthographic;
    parameters.worldToClip = worldToClip;
    parameters.lodPosition = position;
    if (m_LayerCullSpherical)
    {
        for (int i = 0; i < kLayerCount; ++i)
            parameters.layerCullDistances[i] = m_LayerCullDistances[i];
        parameters.layerCullMode = kLayerCullSpherical;
    }
    else
    {
        for (int i = 0; i < kLayerCount; ++i)
            parameters.layerCullDistances[i] =
                farBase + (m_LayerCullDistances[i] != 0.0f ? m_LayerCullDistances[i] : m_FarClip);
        parameters.layerCullMode = kLayerCullPlanar;
    }
}

void Camera::CullScene(CullResults& results)
{
    CullingArrays& arrays = results.GetArrays();
    if (results.occlusionDataPresent)
        CullNodeListsWithOcclusion(results.sceneCullParameters, results);
    else
        CullNodeListsByFrustum(results.sceneCullParameters, results);

    size_t visibleCount = 0;
    for (const DynamicArray<int32_t>& indices : arrays.visibleIndices)
        visibleCount += indices.size();
    arrays.visibleNodes.ResizeUninitialized(visibleCount);
    arrays.willRenderObjects.ResizeUninitialized(0);
    if (arrays.visibleNodes.size() != visibleCount)
    {
        arrays.visibleNodes.ResizeUninitialized(0);
        return;
    }
    VisibleNode* visible = arrays.visibleNodes.data();
    for (int list = 0; list < kCullingNodeListCount; ++list)
    {
        const RendererNode* nodes = results.nodeLists[list].nodes;
        for (int32_t index : arrays.visibleIndices[list])
        {
            const RendererNode& node = nodes[index];
            if (node.willRender)
                arrays.willRenderObjects.push_back(node.renderer);
            visible->renderer = node.renderer;
            visible->extraWord = 0;
            ++visible;
        }
    }

    if (results.cullShadowCasters)
        CullLightsAndNodeLights(results);

    if (HasSceneRendererRegistry())
    {
        SceneRendererRegistry& registry = GetSceneRendererRegistry();
        const DynamicArray<int32_t>& staticIndices = arrays.visibleIndices[kCullStaticRenderers];
        const DynamicArray<int32_t>& dynamicIndices = arrays.visibleIndices[kCullDynamicRenderers];
        registry.RecordVisibleNodes(staticIndices.data(), staticIndices.size(), dynamicIndices.data(),
                                    dynamicIndices.size());
        // Renderers destroyed by these scripts stay in their nodes until the camera is done.
        registry.DeferRemovals(true);
        for (BaseRenderer* renderer : arrays.willRenderObjects)
            renderer->WillRenderObject();
        registry.DeferRemovals(false);
    }
    else
    {
        for (BaseRenderer* renderer : arrays.willRenderObjects)
            renderer->WillRenderObject();
    }

    FillVisibleNodes(arrays);
}

void Camera::FillVisibleNodes(CullingArrays& arrays)
{
    // The renderers lie wherever their components do: ask for the ones a few nodes ahead while
    // copying this one.
    constexpr size_t kPrefetchDistance = 8;
    VisibleNode* nodes = arrays.visibleNodes.data();
    const size_t count = arrays.visibleNodes.size();
    for (size_t i = 0; i < count; ++i)
    {
        if (i + kPrefetchDistance < count)
            __builtin_prefetch(nodes[i + kPrefetchDistance].renderer);
        CopyRendererData(nodes[i]);
    }
}

void Camera::CullLightsAndNodeLights(CullResults& results)
{
    CullingArrays& arrays = results.GetArrays();
    ShadowCullData shadowData;
    if (const ShadowCullContext* context = results.shadowCullContext; context != nullptr && context->usesFadeSphere != 0)
    {
        shadowData.hasCullingSphere = true;
        shadowData.cullingSphere = Sphere(context->fadeSphereCenter, context->fadeSphereRadius);
    }
    CullLightsForCamera(MakeLightCullingCamera(*this, results), shadowData, arrays.activeLights);
    FillVisibleNodes(arrays);

    arrays.lightIndices.ResizeUninitialized(0);
    arrays.lightOffsets.ResizeUninitialized(0);
    if (results.forwardObjectsPresent)
    {
        const size_t count = arrays.visibleNodes.size();
        arrays.lightIndices.Reserve(count * 3);
        arrays.lightOffsets.ResizeUninitialized(count + 1);
        const LightmapSettings* lightmaps = GetLightmapSettingsIfExists();
        const bool dualLightmaps = lightmaps != nullptr && lightmaps->GetLightmapsMode() == LightmapSettings::kDualLightmaps;
        const bool probesSkipBaked = !dualLightmaps && lightmaps != nullptr && lightmaps->GetLightProbes() != nullptr &&
                                     results.renderingPath != kRenderPathVertexLit;
        const bool deferred = results.renderingPath == kRenderPathDeferredLighting;
        for (size_t i = 0; i < count; ++i)
        {
            arrays.lightOffsets[i] = static_cast<int32_t>(arrays.lightIndices.size());
            const VisibleNode& node = arrays.visibleNodes[i];
            BaseRenderer& renderer = *node.renderer;
            if (deferred && !renderer.GetNeedsForward())
                continue;
            const bool skipBaked =
                renderer.IsLightmapped() || (probesSkipBaked && renderer.GetRendererType() != kRendererTypeIntermediate &&
                                             renderer.UsesLightProbes());
            CollectLightsAffectingBounds(arrays.activeLights, node.worldAABB, node.localAABB, node.worldMatrix,
                                         renderer.GetRendererType(), 1u << (renderer.GetLayer() & 31), skipBaked,
                                         dualLightmaps, node.inverseScale, arrays.lightIndices);
        }
        arrays.lightOffsets[count] = static_cast<int32_t>(arrays.lightIndices.size());
    }

    arrays.shadowedLights.ResizeUninitialized(0);
    const QualitySettings* quality = GetQualitySettingsIfExists();
    const bool shadowsOn = quality != nullptr && quality->GetCurrent().shadows != 0;
    for (size_t i = 0; i < arrays.activeLights.lights.size(); ++i)
    {
        ActiveLight& active = arrays.activeLights.lights[i];
        active.shadowedLightIndex = -1;
        if (shadowsOn && active.onScreen && active.castsShadowsHere && active.light->GetShadowType() != kShadowNone)
        {
            active.shadowedLightIndex = static_cast<int32_t>(arrays.shadowedLights.size());
            arrays.shadowedLights.push_back(static_cast<int32_t>(i));
        }
    }
}
