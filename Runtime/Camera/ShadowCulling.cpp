#include "Runtime/Camera/ShadowCulling.h"

#include "Kits/Occlusion/OcclusionQuery.h"
#include "Runtime/Camera/BaseRenderer.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/Light.h"
#include "Runtime/Camera/SceneCulling.h"
#include "Runtime/Foundation/Geometry/Frustum.h"
#include "Runtime/Foundation/Geometry/Intersection.h"
#include "Runtime/Foundation/Geometry/ProjectionPlanes.h"
#include "Runtime/Foundation/Geometry/Sphere.h"
#include "Runtime/Player/QualitySettings.h"
#include "Runtime/Shaders/Assets/Material.h"
#include "Runtime/Shaders/Assets/Shader.h"

#include <cmath>
#include <cstdlib>
#include <new>

namespace shadow_culling
{
constexpr float kMinimumForwardLength = 0.00001f;
// A far corner this far (relative to the near-far distance, squared) from where a perspective
// scaling of its near corner puts it means the projection is not a plain frustum.
constexpr float kStandardFrustumTolerance = 0.01f;
constexpr float kNoFadeSphereRadius = 1e15f;
constexpr float kSpotCullNear = 0.0001f;

int32_t ShadowProjection()
{
    const QualitySettings* quality = GetQualitySettingsIfExists();
    return quality != nullptr ? quality->GetCurrent().shadowProjection : 0;
}

float QualityShadowDistance()
{
    const QualitySettings* quality = GetQualitySettingsIfExists();
    return quality != nullptr ? quality->GetShadowDistance() : 0.0f;
}

Vector3f CameraForward(const Camera& camera)
{
    const Vector3f axis = camera.GetCameraToWorldMatrix().GetAxisZ();
    const float length = Magnitude(axis);
    return length > kMinimumForwardLength ? -axis / length : Vector3f(0.0f, 0.0f, 0.0f);
}

// The world-to-clip matrix maps the view range as a plain frustum from the camera: each far
// corner lies where scaling its near corner from the camera puts it.
bool IsStandardFrustum(const Matrix4x4f& clipToWorld, const Vector3f& position, float nearPlane, float farPlane)
{
    Vector3f corners[8];
    ComputeFrustumCorners(clipToWorld, corners);
    for (int i = 0; i < 4; ++i)
    {
        const Vector3f expected = position + (corners[i] - position) * (farPlane / nearPlane);
        const float error = SqrMagnitude(expected - corners[i + 4]);
        // A comparison that fails on a non-finite value (a near plane at 0) counts as a miss.
        if (!(error <= kStandardFrustumTolerance * SqrMagnitude(corners[i + 4] - corners[i])))
            return false;
    }
    return true;
}

} // namespace shadow_culling

float ShadowFadeSphereOffset(const Camera& camera)
{
    const float c = 1.0f - camera.GetFov() / 180.0f;
    if (c < 0.0f)
        return 0.0f;
    if (c > 1.0f)
        return 0.4f;
    return 0.4f * c;
}

bool ShadowCullContext::ComputeFadeSphere(const Camera& camera, const Vector3f& cameraPosition,
                                          const Vector3f& cameraForward, Vector3f& center, float& radius)
{
    if (shadow_culling::ShadowProjection() == 0)
        return false;
    const float k = ShadowFadeSphereOffset(camera);
    center = cameraPosition + cameraForward * (k * radius);
    radius = (1.0f - k) * radius;
    return true;
}

void ShadowCullContext::InitForCamera(Camera& camera, const Vector3f& cameraPosition, Shader* replacementShader,
                                      int32_t replacementTag, bool replacementTagSet, CullResults& results,
                                      ShadowCullContext& context)
{
    using namespace shadow_culling;
    context.camera = &camera;
    context.cameraPosition = cameraPosition;
    const Rectf pixelRect = camera.GetPixelRect();
    context.viewWidth = pixelRect.width;
    context.viewHeight = pixelRect.height;
    context.cameraForward = CameraForward(camera);

    context.shadowDistance = std::fmin(camera.GetFar(), QualityShadowDistance());
    context.projectionNear = camera.GetProjectionNear();
    context.projectionFar = camera.GetProjectionFar();
    context.shadowDistanceRatio = context.shadowDistance / context.projectionFar;

    context.cameraWorldToClip = camera.GetWorldToClipMatrix();
    context.cullingViewProjection = context.cameraWorldToClip;
    // A singular matrix leaves whatever the general inverse gives.
    Matrix4x4f::InvertGeneral(context.cullingViewProjection, context.clipToWorld);
    if (!IsStandardFrustum(context.clipToWorld, cameraPosition, context.projectionNear, context.projectionFar))
    {
        context.cullingViewProjection =
            camera.GetProjectionWithPlanes(camera.GetNear(), camera.GetFar()) * camera.GetWorldToCameraMatrix();
        Matrix4x4f::InvertGeneral(context.cullingViewProjection, context.clipToWorld);
    }

    Plane* planes = context.planesToShadowDistance;
    ExtractProjectionPlanes(context.cullingViewProjection, planes);
    const Vector3f& forward = context.cameraForward;
    planes[kPlaneNear] = Plane(forward, -Dot(forward, cameraPosition + forward * camera.GetNear()));
    context.viewPlaneOffset = Dot(forward, cameraPosition);
    planes[kPlaneFar] = Plane(-forward, context.viewPlaneOffset + context.shadowDistance);
    for (int i = 0; i < 6; ++i)
        context.planesToCameraFar[i] = planes[i];
    context.planesToCameraFar[kPlaneFar].distance = context.viewPlaneOffset + camera.GetFar();

    context.fadeSphereCenter = Vector3f(0.0f, 0.0f, 0.0f);
    context.fadeSphereRadius = context.shadowDistance;
    if (ComputeFadeSphere(camera, cameraPosition, forward, context.fadeSphereCenter, context.fadeSphereRadius))
        context.usesFadeSphere = 1;
    else
    {
        context.usesFadeSphere = 0;
        context.fadeSphereRadius = kNoFadeSphereRadius;
    }
    context.fadeSphereRadiusSquared = context.fadeSphereRadius * context.fadeSphereRadius;

    const float* distances = camera.GetLayerCullDistances();
    for (int i = 0; i < kLayerCount; ++i)
        context.layerCullDistances[i] = distances[i];
    context.layerCullSpherical = camera.GetLayerCullSpherical();
    context.sceneResults = &results;
    context.occlusionResults =
        results.occlusionDataPresent && results.occlusionVisibility != nullptr ? &results : nullptr;
    context.sceneCullParameters = &results.sceneCullParameters;
    context.replacementShader = replacementShader;
    context.replacementTag = replacementTag;
    context.replacementTagSet = replacementTagSet;
    context.cascadeCount = 1;
}

bool ShadowCullContext::IsReceiverInShadowRange(const ShadowCullContext& context, const AABB& worldBounds)
{
    if (context.usesFadeSphere == 0)
        return AABBInsidePlanes(worldBounds, &context.planesToShadowDistance[kPlaneFar], 1);
    if (SqrMagnitude(worldBounds.m_Center - context.fadeSphereCenter) < context.fadeSphereRadiusSquared)
        return true;
    return SphereOverlapsAABB(worldBounds, Sphere(context.fadeSphereCenter, context.fadeSphereRadius));
}

bool ShadowCullContext::GetShadowFadeParams(const Camera& camera, Vector4f& data, Vector4f& fade, float strength)
{
    const float farPlane = camera.GetFar();
    const float range = std::fmin(farPlane, shadow_culling::QualityShadowDistance());
    float reach = range;
    Vector3f center = camera.GetPosition();
    const bool sphere = ComputeFadeSphere(camera, center, shadow_culling::CameraForward(camera), center, reach);
    data.x = 1.0f - strength;
    if (reach > 0.0f)
    {
        data.y = farPlane / range;
        const float start = reach - 0.2f * range;
        data.z = 1.0f / (reach - start);
        data.w = -start * data.z;
    }
    else
    {
        data.y = INFINITY;
        data.z = 0.0f;
        data.w = 1.0f;
    }
    fade = Vector4f(center.x, center.y, center.z, sphere ? 1.0f : 0.0f);
    return sphere;
}

bool ShadowCasterCulling::PassesCasterFilter(const ShadowCasterFilter& filter, const RendererNode& node,
                                             const AABB& worldBounds)
{
    const BaseRenderer* renderer = node.renderer;
    if (renderer == nullptr || !renderer->GetCastShadows())
        return false;
    if (filter.excludeLightmapped && renderer->HasLightmapIndex())
        return false;
    const uint32_t layer = static_cast<uint32_t>(node.layer) & 31u;
    if ((filter.layerMask & (1u << layer)) == 0)
        return false;
    const ShadowCullContext& context = *filter.context;
    const float distance = context.layerCullDistances[layer];
    if (distance == 0.0f)
        return true;
    if (context.layerCullSpherical)
        return SqrMagnitude(worldBounds.m_Center - context.cameraPosition) <= distance * distance;
    const Plane limit(context.planesToShadowDistance[kPlaneFar].normal, distance + context.viewPlaneOffset);
    return AABBInsidePlanes(worldBounds, &limit, 1);
}

void ShadowCasterCulling::CullForLight(const Light& light, const ShadowCullContext& context, bool excludeLightmapped,
                                       DynamicArray<int32_t> lists[kCullingNodeListCount])
{
    using namespace shadow_culling;
    for (int list = 0; list < kCullingNodeListCount; ++list)
        lists[list].ResizeUninitialized(0);
    CullResults* results = context.sceneResults;
    if (results == nullptr || context.camera == nullptr)
        return;
    const Matrix4x4f& worldToLight = light.GetWorldToLocalMatrix();
    Matrix4x4f lightToWorld;
    lightToWorld.SetPositionAndAxes(light.GetWorldPosition(), Vector3f(worldToLight.Get(0, 0), worldToLight.Get(0, 1), worldToLight.Get(0, 2)),
                                    Vector3f(worldToLight.Get(1, 0), worldToLight.Get(1, 1), worldToLight.Get(1, 2)),
                                    light.GetWorldDirection());
    CasterCullPlanes casterPlanes;
    BuildCasterCullPlanesForLight(context.planesToShadowDistance, context.clipToWorld, context.cameraPosition,
                                  light.GetType(), lightToWorld, casterPlanes, 1.0f, context.shadowDistanceRatio);

    SceneCullingParameters parameters = context.sceneCullParameters != nullptr ? *context.sceneCullParameters
                                                                               : results->sceneCullParameters;
    Camera& camera = *context.camera;
    parameters.position = camera.GetPosition();
    parameters.fieldOfView = camera.GetFov();
    parameters.orthographicSize = camera.GetOrthographicSize();
    parameters.pixelHeight = static_cast<int32_t>(camera.GetPixelRect().height);
    parameters.cullingMask = camera.GetCullingMask();
    parameters.orthographic = camera.GetOrthographic();
    parameters.worldToClip = camera.GetWorldToClipMatrix();
    parameters.lodPosition = parameters.position;
    for (int i = 0; i < casterPlanes.count; ++i)
        parameters.cullingPlanes[i] = casterPlanes.planes[i];
    parameters.cullingPlaneCount = casterPlanes.count;
    parameters.layerCullMode = kLayerCullNone;

    const int32_t type = light.GetType();
    bool walked = false;
    if (type == kLightDirectional && results->useOcclusionForNodes && context.occlusionResults != nullptr)
        walked = CullShadowCastersWithOcclusion(parameters, context, -light.GetWorldDirection(), lists);
    if (!walked)
    {
        DynamicArray<uint8_t>& lodMasks = results->GetLODMasks();
        CullNodeListsByFrustum(parameters, results->nodeLists, lists, lodMasks.data(), lodMasks.size());
    }

    const ShadowCasterFilter filter{&context, excludeLightmapped, light.GetCullingMask() & camera.GetCullingMask()};
    Plane spotPlanes[6];
    Matrix4x4f spotViewProjection;
    if (type == kLightSpot)
    {
        Matrix4x4f projection;
        projection.SetPerspectiveCotan(light.GetCotanHalfSpotAngle(), kSpotCullNear, light.GetRange());
        Matrix4x4f flip;
        flip.SetScale(Vector3f(1.0f, 1.0f, -1.0f));
        spotViewProjection = projection * flip * worldToLight;
        ExtractProjectionPlanes(spotViewProjection, spotPlanes);
    }
    const Sphere lightSphere(light.GetWorldPosition(), light.GetRange());
    for (int list = 0; list < kCullingNodeListCount; ++list)
    {
        const CullingNodeList& nodeList = results->nodeLists[list];
        DynamicArray<int32_t>& indices = lists[list];
        size_t kept = 0;
        for (size_t i = 0; i < indices.size(); ++i)
        {
            const int32_t index = indices[i];
            const RendererNode& node = nodeList.nodes[index];
            const AABB& bounds = nodeList.bounds[index];
            if (!PassesCasterFilter(filter, node, bounds))
                continue;
            if (type == kLightPoint && !SphereOverlapsAABB(bounds, lightSphere))
                continue;
            if (type == kLightSpot)
            {
                if (!AABBInsideFrustum(bounds, spotPlanes))
                    continue;
                BaseRenderer& renderer = *node.renderer;
                if (renderer.IsTransformDirty() || renderer.IsBoundsDirty())
                    renderer.GetWorldAABB();
                Plane localPlanes[6];
                ExtractProjectionPlanes(spotViewProjection * renderer.GetWorldMatrix(), localPlanes);
                if (!AABBInsideFrustum(renderer.GetLocalAABB(), localPlanes))
                    continue;
            }
            indices[kept++] = index;
        }
        indices.ResizeUninitialized(kept);
    }
}

void ShadowCasterCulling::CollectCasters(const Light& light, const ShadowCullContext& context,
                                         const DynamicArray<int32_t> lists[kCullingNodeListCount],
                                         MinMaxAABB& inViewCasterBox, DynamicArray<ShadowCasterEntry>& casters,
                                         DynamicArray<ShadowCasterMaterial>& materials)
{
    using namespace shadow_culling;
    const CullResults* results = context.sceneResults;
    if (results == nullptr)
        return;
    const bool directional = light.GetType() == kLightDirectional;
    for (int list = 0; list < kCullingNodeListCount; ++list)
    {
        const CullingNodeList& nodeList = results->nodeLists[list];
        for (const int32_t index : lists[list])
        {
            const RendererNode& node = nodeList.nodes[index];
            const AABB& bounds = nodeList.bounds[index];
            BaseRenderer& renderer = *node.renderer;
            const bool inView = directional && AABBInsideFrustum(bounds, context.planesToCameraFar);
            const uint64_t first = materials.size();
            const int32_t slots = renderer.GetMaterialCount();
            for (int32_t slot = 0; slot < slots; ++slot)
            {
                Material* material = renderer.GetMaterial(slot);
                if (material == nullptr)
                    continue;
                Shader* shader = material->GetShader();
                if (shader == nullptr)
                    continue;
                Shader* drawing = shader;
                int subShader = 0;
                if (context.replacementShader != nullptr)
                {
                    drawing = context.replacementShader;
                    if (context.replacementTagSet)
                    {
                        const int32_t value = shader->GetTagValue(context.replacementTag, true);
                        if (value < 0)
                            continue;
                        subShader = drawing->FindSubShaderWithTag(context.replacementTag, value);
                        if (subShader < 0)
                            continue;
                    }
                }
                else
                    subShader = shader->GetActiveSubShaderIndex();
                if (subShader < 0 || subShader >= drawing->GetSubShaderCount() ||
                    drawing->GetShadowCasterPass(subShader) == nullptr)
                    continue;
                materials.push_back(ShadowCasterMaterial{renderer.GetSubMeshIndex(slot), subShader, drawing, material});
            }
            if (materials.size() == first)
                continue;
            casters.push_back(ShadowCasterEntry{&node, &bounds, first, materials.size(), 1});
            if (inView)
                inViewCasterBox = MinMaxBoxUnion(inViewCasterBox, MinMaxAABB(bounds));
        }
    }
}

void ShadowCasterCulling::AssignCascadeMasks(DynamicArray<ShadowCasterEntry>& casters,
                                             const ShadowCascadeSphere* cascades, int32_t cascadeCount,
                                             const Matrix4x4f& lightToWorld, const ShadowCullContext& context)
{
    (void)context;
    if (shadow_culling::ShadowProjection() == 0)
        return;
    const Vector3f right = lightToWorld.GetAxisX();
    const Vector3f up = lightToWorld.GetAxisY();
    const bool valid = cascadeCount > 0 && cascades[0].valid;
    const float circleX = valid ? Dot(right, cascades[0].center) : 0.0f;
    const float circleY = valid ? Dot(up, cascades[0].center) : 0.0f;
    for (ShadowCasterEntry& caster : casters)
    {
        caster.cascadeMask = 1;
        if (!valid)
            continue;
        const AABB& box = *caster.bounds;
        const float dx = Dot(right, box.m_Center) - circleX;
        const float dy = Dot(up, box.m_Center) - circleY;
        const float reach = Magnitude(box.m_Extent) + cascades[0].radius;
        if (dx * dx + dy * dy > reach * reach)
            caster.cascadeMask &= ~1;
    }
}

bool CullShadowCastersWithOcclusion(const SceneCullingParameters& parameters, const ShadowCullContext& context,
                                    const Vector3f& towardsLight, DynamicArray<int32_t> lists[kCullingNodeListCount])
{
    CullResults* results = context.occlusionResults;
    if (results == nullptr || results->occlusionQuery == nullptr || results->occlusionVisibility == nullptr)
        return false;
    occlusion::CameraDescriptor camera;
    SetupOcclusionCameraDescriptor(parameters, camera);

    // Lists 1 to 4 as one run of boxes, and the camera's own visible nodes of them as offsets
    // into that run.
    size_t offsets[kCullingNodeListCount] = {};
    size_t total = 0;
    for (int list = 1; list < kCullingNodeListCount; ++list)
    {
        offsets[list] = total;
        total += results->nodeLists[list].count;
    }
    DynamicArray<occlusion::Box> boxes(kMemTempAlloc);
    DynamicArray<int32_t> visible(kMemTempAlloc);
    boxes.ResizeUninitialized(total);
    size_t visibleCount = 0;
    for (int list = 1; list < kCullingNodeListCount; ++list)
        visibleCount += results->GetVisibleIndices(list).size();
    visible.ResizeUninitialized(visibleCount);
    if (boxes.size() != total || visible.size() != visibleCount)
        return false;
    size_t at = 0;
    for (int list = 1; list < kCullingNodeListCount; ++list)
    {
        const CullingNodeList& nodeList = results->nodeLists[list];
        for (size_t k = 0; k < nodeList.count; ++k)
        {
            const Vector3f min = nodeList.bounds[k].GetMin(), max = nodeList.bounds[k].GetMax();
            occlusion::Box& box = boxes[offsets[list] + k];
            box = occlusion::Box{{min.x, min.y, min.z}, {max.x, max.y, max.z}};
        }
        for (const int32_t index : results->GetVisibleIndices(list))
            visible[at++] = static_cast<int32_t>(offsets[list]) + index;
    }

    DynamicArray<int32_t>& staticList = lists[kCullStaticRenderers];
    staticList.ResizeUninitialized(results->nodeLists[kCullStaticRenderers].count);
    DynamicArray<int32_t> dynamic(kMemTempAlloc);
    dynamic.ResizeUninitialized(total);
    DynamicArray<uint8_t, 16> workArea(kMemTempAlloc);
    workArea.ResizeUninitialized(occlusion::kShadowWorkAreaSize);
    if (staticList.size() != results->nodeLists[kCullStaticRenderers].count || dynamic.size() != total ||
        workArea.size() != occlusion::kShadowWorkAreaSize)
        return false;
    occlusion::IndexList staticCasters, dynamicCasters;
    staticCasters.Bind(staticList.data(), static_cast<int32_t>(staticList.size()));
    dynamicCasters.Bind(dynamic.data(), static_cast<int32_t>(dynamic.size()));
    const float light[3] = {towardsLight.x, towardsLight.y, towardsLight.z};
    const int32_t status = occlusion::QueryShadowCasters(
        workArea.data(), workArea.size(), results->occlusionQuery->GetData(), *results->occlusionVisibility, light,
        boxes.data(), static_cast<int32_t>(total), visible.data(), static_cast<int32_t>(visible.size()), staticCasters,
        dynamicCasters);
    if (status != occlusion::kQueryStatusOK)
        return false;
    staticList.ResizeUninitialized(static_cast<size_t>(staticCasters.size));
    for (int list = 1; list < kCullingNodeListCount; ++list)
    {
        lists[list].ResizeUninitialized(0);
        lists[list].Reserve(results->nodeLists[list].count);
    }
    for (int32_t i = 0; i < dynamicCasters.size; ++i)
    {
        const int32_t index = dynamicCasters.indices[i];
        for (int list = kCullingNodeListCount - 1; list >= 1; --list)
        {
            if (offsets[list] <= static_cast<size_t>(index))
            {
                lists[list].push_back(index - static_cast<int32_t>(offsets[list]));
                break;
            }
        }
    }
    DynamicArray<uint8_t>& lodMasks = results->GetLODMasks();
    for (int list = 0; list < kCullingNodeListCount; ++list)
        FilterNodeList(lists[list], results->nodeLists[list].bounds, results->nodeLists[list].nodes, parameters,
                       lodMasks.data(), lodMasks.size());
    return true;
}
