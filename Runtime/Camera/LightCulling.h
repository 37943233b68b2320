#pragma once

#include "Runtime/Camera/ActiveLights.h"
#include "Runtime/Foundation/Geometry/Plane.h"
#include "Runtime/Foundation/Geometry/Sphere.h"
#include "Runtime/Foundation/Math/Matrix4x4.h"
#include "Runtime/Foundation/Math/Vector3.h"

#include <cstdint>

class Camera;
class Light;
struct CullResults;
namespace occlusion
{
struct OcclusionBuffer;
}

// What light culling reads of a camera; the planes are the culling planes (normals inside).
struct LightCullingCamera
{
    Vector3f position;
    // Unit forward direction.
    Vector3f forward{0.0f, 0.0f, 1.0f};
    float nearClip = 0.3f;
    float farClip = 1000.0f;
    Matrix4x4f worldToClip;
    const Plane* planes = nullptr;
    int32_t planeCount = 0;
    uint32_t cullingMask = 0xFFFFFFFFu;
    // The quality level's shadow distance.
    float shadowDistance = 0.0f;
    // The occlusion kit's view of this camera when lights are culled with occlusion data.
    const occlusion::OcclusionBuffer* occlusion = nullptr;
};

// What the shadow-caster culling tells light culling.
struct ShadowCullData
{
    bool hasCullingSphere = false;
    Sphere cullingSphere;
};

// The culling view of a camera whose scene culling has filled the results.
LightCullingCamera MakeLightCullingCamera(const Camera& camera, const CullResults& results);

// Turns the light manager's lights into the camera's active lights (see ActiveLights).
// The output keeps its storage and that of its working lists from one culling to the next.
void CullLightsForCamera(const LightCullingCamera& camera, const ShadowCullData& shadowData, ActiveLights& output);

// Appends the indices of the active lights that touch an object: directional lights by layer,
// spot lights by their frustum against the object's local box, point lights by their sphere in
// the object's space (always, for renderer kind 4). Lights baked into lightmaps the object
// uses are skipped when skipBakedAuto is set and the lightmaps are not dual.
void CollectLightsAffectingBounds(const ActiveLights& activeLights, const AABB& worldBounds, const AABB& localBounds,
                                  const Matrix4x4f& worldMatrix, int32_t rendererType, uint32_t layerMask,
                                  bool skipBakedAuto, bool dualLightmaps, float inverseScale,
                                  DynamicArray<int32_t>& output);

// Spot lights need range and angle of at least 0.001, point lights a range of at least 1e-8.
bool LightHasValidShape(const Light& light);

// The viewport rectangle of the light's volume clipped at the near plane; false when nothing of
// it projects to an area.
bool ComputeLightScreenRect(const Light& light, const LightCullingCamera& camera, Rectf& rect);

// The renderer kind every point light touches without a sphere test.
constexpr int32_t kRendererKindTouchedByEveryPointLight = 4;
