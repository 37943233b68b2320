#include "Runtime/Camera/LightCulling.h"

#include "Kits/Occlusion/OcclusionQuery.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/CullResults.h"
#include "Runtime/Camera/CullingArrays.h"
#include "Runtime/Camera/Light.h"
#include "Runtime/Camera/LightManager.h"
#include "Runtime/Foundation/Geometry/Intersection.h"
#include "Runtime/Foundation/Geometry/MinMaxAABB.h"
#include "Runtime/Foundation/Geometry/PolygonClipping.h"
#include "Runtime/Foundation/Log/LogSink.h"
#include "Runtime/Foundation/Math/MathUtility.h"
#include "Runtime/Player/QualitySettings.h"

#include <algorithm>
#include <cmath>

namespace
{
constexpr float kMinIntensity = 0.01f;
constexpr float kMinScreenRectSide = 1e-5f;
// The near plane the volumes are clipped at lies this fraction of its distance further out,
// so that volumes touching the near plane still project.
constexpr float kNearPlaneClipOffset = 1e-4f;
// Depth slack of a point light's sphere when it is tested against the clip planes.
constexpr float kSphereDepthSlack = 1.27f;
constexpr float kNearPlaneSlack = 1.001f;
constexpr float kFarPlaneSlack = 0.999f;
constexpr float kShadowScoreFactor = 16.0f;

struct SpotPyramid
{
    Vector3f points[5];
};

SpotPyramid MakeSpotPyramid(const Light& light)
{
    const Matrix4x4f& worldToLight = light.GetWorldToLocalMatrix();
    const Vector3f right(worldToLight.Get(0, 0), worldToLight.Get(0, 1), worldToLight.Get(0, 2));
    const Vector3f up(worldToLight.Get(1, 0), worldToLight.Get(1, 1), worldToLight.Get(1, 2));
    const Vector3f forward(worldToLight.Get(2, 0), worldToLight.Get(2, 1), worldToLight.Get(2, 2));
    const float range = light.GetRange();
    const float side = range / light.GetCotanHalfSpotAngle();
    const Vector3f& apex = light.GetWorldPosition();
    const Vector3f farCentre = apex + forward * range;
    SpotPyramid pyramid;
    pyramid.points[0] = apex;
    pyramid.points[1] = farCentre - right * side - up * side;
    pyramid.points[2] = farCentre + right * side - up * side;
    pyramid.points[3] = farCentre + right * side + up * side;
    pyramid.points[4] = farCentre - right * side + up * side;
    return pyramid;
}

float BoundingRadius(const Light& light)
{
    return light.GetType() == kLightSpot ? light.GetRange() * light.GetInvCosHalfSpotAngle() : light.GetRange();
}

float DirectionalScore(const Light& light)
{
    if (light.GetRenderMode() == kLightRenderModeNotImportant || light.GetType() == kLightArea ||
        (light.GetActuallyLightmapped() && light.GetLightmapping() == kLightmappingBakedOnly))
        return 0.0f;
    const ColorRGBAf& color = light.GetColor();
    float score = light.GetIntensity() * (0.3f * color.r + 0.59f * color.g + 0.11f * color.b);
    if (light.GetShadowType() != kShadowNone)
        score *= kShadowScoreFactor;
    return score;
}

void FillDirectionalActiveLight(Light& light, ActiveLight& active)
{
    active = ActiveLight();
    active.light = &light;
    active.lightmapping = light.GetEffectiveLightmapping();
    active.cullingMask = light.GetCullingMask();
    active.hasCookie = light.HasCookie();
    active.renderMode = light.GetRenderMode();
    active.type = light.GetType();
    active.castsShadowsHere = true;
    active.onScreen = true;
    active.bounds = AABB(Vector3f(0.0f, 0.0f, 0.0f), Vector3f(kInfinity, kInfinity, kInfinity));
    active.screenRect = Rectf(0.0f, 0.0f, 1.0f, 1.0f);
}

struct CullingContext
{
    const LightCullingCamera& camera;
    const ShadowCullData& shadowData;
    Plane viewPlane;
    bool shadowsPossible;
};

void FillActiveLight(const CullingContext& context, Light& light, bool onScreen, const Rectf& rect, float fade,
                     ActiveLight& active)
{
    const LightCullingCamera& camera = context.camera;
    active = ActiveLight();
    active.light = &light;
    active.lightmapping = light.GetEffectiveLightmapping();
    active.cullingMask = light.GetCullingMask();
    active.hasCookie = light.HasCookie();
    active.renderMode = light.GetRenderMode();
    active.type = light.GetType();
    active.onScreen = onScreen;
    active.offScreen = !onScreen;
    active.fade = fade;
    active.screenRect = rect;

    const Vector3f& position = light.GetWorldPosition();
    const float z = context.viewPlane.GetDistanceToPoint(position);
    const float radius = BoundingRadius(light);
    float nearest;
    if (light.GetType() == kLightPoint)
    {
        active.bounds = AABB(position, Vector3f(radius, radius, radius));
        active.crossesNearPlane = camera.nearClip * kNearPlaneSlack >= z - kSphereDepthSlack * radius;
        active.crossesFarPlane = camera.farClip * kFarPlaneSlack <= z + kSphereDepthSlack * radius;
        nearest = z - radius;
    }
    else
    {
        const SpotPyramid pyramid = MakeSpotPyramid(light);
        MinMaxAABB box;
        float minDepth = kInfinity;
        float maxDepth = -kInfinity;
        for (const Vector3f& point : pyramid.points)
        {
            box.Encapsulate(point);
            const float depth = context.viewPlane.GetDistanceToPoint(point);
            minDepth = std::min(minDepth, depth);
            maxDepth = std::max(maxDepth, depth);
        }
        active.crossesNearPlane = camera.nearClip * kNearPlaneSlack >= minDepth;
        active.crossesFarPlane = camera.farClip * kFarPlaneSlack <= maxDepth;
        nearest = std::max(z - radius, minDepth);
        if (nearest > camera.farClip)
        {
            active.onScreen = false;
            active.screenRect = Rectf();
        }
        active.bounds = box.ToAABB();
    }

    bool castsShadows = context.shadowsPossible && nearest < camera.shadowDistance;
    if (castsShadows && context.shadowData.hasCullingSphere)
    {
        const Sphere& sphere = context.shadowData.cullingSphere;
        const float reach = sphere.m_Radius + radius;
        castsShadows = SqrMagnitude(sphere.m_Center - position) < reach * reach;
    }
    active.castsShadowsHere = castsShadows;

    if (active.lightmapping == kLightmappingAuto && !castsShadows)
    {
        active.onScreen = false;
        active.screenRect = Rectf();
    }
}
} // namespace

bool LightHasValidShape(const Light& light)
{
    switch (light.GetType())
    {
    case kLightSpot:
        return light.GetRange() >= 0.001f && light.GetSpotAngle() >= 0.001f;
    case kLightPoint:
        return light.GetRange() >= 1e-8f;
    default:
        return true;
    }
}

bool ComputeLightScreenRect(const Light& light, const LightCullingCamera& camera, Rectf& rect)
{
    Vector3f vertices[24];
    uint8_t counts[6];
    int polygonCount = 0;
    if (light.GetType() == kLightPoint)
    {
        const float range = light.GetRange();
        Vector3f corners[8];
        AABBGetCorners(AABB(light.GetWorldPosition(), Vector3f(range, range, range)), corners);
        // Corner i has x from bit 0, y from bit 1, z from bit 2.
        static constexpr int kFaces[6][4] = {{0, 1, 3, 2}, {4, 6, 7, 5}, {0, 4, 5, 1},
                                             {2, 3, 7, 6}, {0, 2, 6, 4}, {1, 5, 7, 3}};
        int next = 0;
        for (const auto& face : kFaces)
        {
            for (int corner : face)
                vertices[next++] = corners[corner];
            counts[polygonCount++] = 4;
        }
    }
    else
    {
        const SpotPyramid pyramid = MakeSpotPyramid(light);
        const Vector3f* p = pyramid.points;
        int next = 0;
        for (int i = 1; i <= 4; ++i)
            vertices[next++] = p[i];
        counts[polygonCount++] = 4;
        for (int i = 1; i <= 4; ++i)
        {
            vertices[next++] = p[0];
            vertices[next++] = p[i];
            vertices[next++] = p[i == 4 ? 1 : i + 1];
            counts[polygonCount++] = 3;
        }
    }
    const float nearDistance = camera.nearClip * (1.0f + kNearPlaneClipOffset);
    const Plane nearPlane(camera.forward, -(Dot(camera.forward, camera.position) + nearDistance));
    MinMaxAABB bounds;
    CalculateProjectedBoundsOfClippedPolygons(vertices, counts, polygonCount, nearPlane, camera.worldToClip, bounds);
    const float minX = bounds.m_Min.x;
    const float minY = bounds.m_Min.y;
    const float maxX = bounds.m_Max.x;
    const float maxY = bounds.m_Max.y;
    if (!(maxX > minX || maxY > minY))
        return false;
    rect = Rectf((minX + 1.0f) * 0.5f, (minY + 1.0f) * 0.5f, (maxX - minX) * 0.5f, (maxY - minY) * 0.5f);
    return true;
}

LightCullingCamera MakeLightCullingCamera(const Camera& camera, const CullResults& results)
{
    LightCullingCamera view;
    view.position = camera.GetPosition();
    Vector3f forward = -camera.GetCameraToWorldMatrix().GetAxisZ();
    const float length = Magnitude(forward);
    view.forward = length > 0.00001f ? forward / length : Vector3f(0.0f, 0.0f, 1.0f);
    view.nearClip = camera.GetNear();
    view.farClip = camera.GetFar();
    view.worldToClip = camera.GetWorldToClipMatrix();
    view.planes = results.sceneCullParameters.cullingPlanes;
    view.planeCount = results.sceneCullParameters.cullingPlaneCount;
    view.cullingMask = camera.GetCullingMask();
    const QualitySettings* quality = GetQualitySettingsIfExists();
    view.shadowDistance = quality != nullptr ? quality->GetShadowDistance() : 0.0f;
    if (results.useOcclusionForLights && results.occlusionVisibility != nullptr)
        view.occlusion = results.occlusionVisibility->GetBuffer();
    return view;
}

void CullLightsForCamera(const LightCullingCamera& camera, const ShadowCullData& shadowData, ActiveLights& output)
{
    output.Clear();
    if (!HasLightManager())
        return;
    const CullingContext context{camera, shadowData,
                                 Plane(camera.forward, -Dot(camera.forward, camera.position)),
                                 camera.shadowDistance > camera.nearClip};

    LightCullingScratch& scratch = output.scratch;
    DynamicArray<Light*>& directional = scratch.directional;
    DynamicArray<Light*>& local = scratch.local;
    for (Light* light = GetLightManager().GetFirst(); light != nullptr; light = LightManager::GetNext(*light))
    {
        const int32_t type = light->GetType();
        if (type == kLightArea ||
            (light->GetActuallyLightmapped() && light->GetLightmapping() == kLightmappingBakedOnly) ||
            (light->GetCullingMask() & camera.cullingMask) == 0 || light->GetIntensity() < kMinIntensity ||
            !LightHasValidShape(*light))
            continue;
        if (type == kLightDirectional)
            directional.push_back(light);
        else if (type == kLightSpot || type == kLightPoint)
            local.push_back(light);
        else
            ReportLogMessage("Unsupported light type", 0, __FILE__, __LINE__, kLogModeError, light->GetInstanceID());
    }

    DynamicArray<float>& spheres = scratch.spheres;
    spheres.ResizeUninitialized(local.size() * 4);
    DynamicArray<int32_t>& visible = scratch.visible;
    DynamicArray<ActiveLightCandidate>& offScreen = scratch.offScreen;
    visible.Reserve(local.size());
    for (size_t i = 0; i < local.size(); ++i)
    {
        const Vector3f& centre = local[i]->GetWorldPosition();
        const float radius = BoundingRadius(*local[i]);
        float* sphere = spheres.data() + i * 4;
        sphere[0] = centre.x;
        sphere[1] = centre.y;
        sphere[2] = centre.z;
        sphere[3] = radius;
        const float outside = PointOutsidePlanesDistance(centre, camera.planes, camera.planeCount);
        if (outside < radius)
            visible.push_back(static_cast<int32_t>(i));
        else if (outside < 2.0f * radius)
            offScreen.push_back(ActiveLightCandidate{local[i], 1.0f - (outside - radius) / radius});
    }

    if (camera.occlusion != nullptr && !visible.empty())
    {
        size_t kept = 0;
        for (int32_t index : visible)
        {
            const float* sphere = spheres.data() + index * 4;
            const float min[3] = {sphere[0] - sphere[3], sphere[1] - sphere[3], sphere[2] - sphere[3]};
            const float max[3] = {sphere[0] + sphere[3], sphere[1] + sphere[3], sphere[2] + sphere[3]};
            if (camera.occlusion->IsBoxVisible(min, max, 0))
                visible[kept++] = index;
        }
        int32_t count = static_cast<int32_t>(kept);
        camera.occlusion->CullSpheres(spheres.data(), visible.data(), count);
        visible.ResizeUninitialized(static_cast<size_t>(std::max(count, 0)));
    }

    output.lights.Reserve(directional.size() + visible.size() + offScreen.size());

    // The main light: the best-scoring directional light, the first of equals.
    int32_t mainIndex = -1;
    float bestScore = 0.0f;
    for (size_t i = 0; i < directional.size(); ++i)
    {
        const float score = DirectionalScore(*directional[i]);
        if (score > bestScore)
        {
            bestScore = score;
            mainIndex = static_cast<int32_t>(i);
        }
    }
    if (mainIndex >= 0)
    {
        FillDirectionalActiveLight(*directional[mainIndex], *output.lights.AppendSlot());
        output.hasMainLight = true;
    }
    for (size_t i = 0; i < directional.size(); ++i)
    {
        if (static_cast<int32_t>(i) != mainIndex)
            FillDirectionalActiveLight(*directional[i], *output.lights.AppendSlot());
    }
    output.counts[ActiveLights::kDirectional] = directional.size();

    // Lights whose volume projects to nothing join the near-frustum ones off screen.
    for (const int32_t type : {kLightSpot, kLightPoint})
    {
        const ActiveLights::Group group = type == kLightSpot ? ActiveLights::kOnScreenSpot : ActiveLights::kOnScreenPoint;
        for (int32_t index : visible)
        {
            Light& light = *local[index];
            if (light.GetType() != type)
                continue;
            Rectf rect;
            if (!ComputeLightScreenRect(light, camera, rect))
            {
                offScreen.push_back(ActiveLightCandidate{&light, 1.0f});
                continue;
            }
            if (rect.width > kMinScreenRectSide && rect.height > kMinScreenRectSide)
            {
                FillActiveLight(context, light, true, rect, 1.0f, *output.lights.AppendSlot());
                ++output.counts[group];
            }
        }
    }
    for (const int32_t type : {kLightSpot, kLightPoint})
    {
        const ActiveLights::Group group =
            type == kLightSpot ? ActiveLights::kOffScreenSpot : ActiveLights::kOffScreenPoint;
        for (const ActiveLightCandidate& entry : offScreen)
        {
            if (entry.light->GetType() != type)
                continue;
            FillActiveLight(context, *entry.light, false, Rectf(), entry.fade, *output.lights.AppendSlot());
            ++output.counts[group];
        }
    }
}

void CollectLightsAffectingBounds(const ActiveLights& activeLights, const AABB& worldBounds, const AABB& localBounds,
                                  const Matrix4x4f& worldMatrix, int32_t rendererType, uint32_t layerMask,
                                  bool skipBakedAuto, bool dualLightmaps, float inverseScale,
                                  DynamicArray<int32_t>& output)
{
    const size_t directionalCount = activeLights.counts[ActiveLights::kDirectional];
    const size_t count = activeLights.lights.size();
    const bool skipAutoLightmapped = skipBakedAuto && !dualLightmaps;
    bool haveObjectSpace = false;
    Matrix4x4f worldToObject;
    for (size_t i = 0; i < count; ++i)
    {
        const ActiveLight& active = activeLights.lights[i];
        if ((active.cullingMask & layerMask) == 0 ||
            (skipAutoLightmapped && active.lightmapping == kLightmappingAuto))
            continue;
        if (i < directionalCount)
        {
            output.push_back(static_cast<int32_t>(i));
            continue;
        }
        if (!AABBOverlap(active.bounds, worldBounds))
            continue;
        const Light& light = *active.light;
        if (active.type == kLightSpot)
        {
            // The spot's cone in light space (looking down +z), brought into the object's space:
            // a plane p of light space is the plane M^T p of object space, M = object to light.
            const float cotangent = light.GetCotanHalfSpotAngle();
            const float range = light.GetRange();
            const float nearDistance = std::max(range * 1e-5f, 1e-4f);
            const float lightPlanes[6][4] = {{cotangent, 0.0f, 1.0f, 0.0f}, {-cotangent, 0.0f, 1.0f, 0.0f},
                                             {0.0f, cotangent, 1.0f, 0.0f}, {0.0f, -cotangent, 1.0f, 0.0f},
                                             {0.0f, 0.0f, 1.0f, -nearDistance}, {0.0f, 0.0f, -1.0f, range}};
            const Matrix4x4f objectToLight = light.GetWorldToLocalMatrix() * worldMatrix;
            Plane planes[6];
            for (int p = 0; p < 6; ++p)
            {
                float transformed[4];
                for (int column = 0; column < 4; ++column)
                {
                    transformed[column] = 0.0f;
                    for (int row = 0; row < 4; ++row)
                        transformed[column] += objectToLight.Get(row, column) * lightPlanes[p][row];
                }
                planes[p] = Plane(transformed[0], transformed[1], transformed[2], transformed[3]);
            }
            if (AABBInsidePlanes(localBounds, planes, 6))
                output.push_back(static_cast<int32_t>(i));
            continue;
        }
        if (rendererType == kRendererKindTouchedByEveryPointLight)
        {
            output.push_back(static_cast<int32_t>(i));
            continue;
        }
        if (!haveObjectSpace)
        {
            if (!Matrix4x4f::InvertAffine(worldMatrix, worldToObject))
                worldToObject.SetIdentity();
            haveObjectSpace = true;
        }
        const Sphere sphere(worldToObject.MultiplyPoint3(light.GetWorldPosition()), light.GetRange() * inverseScale);
        if (SphereOverlapsAABB(localBounds, sphere))
            output.push_back(static_cast<int32_t>(i));
    }
}
