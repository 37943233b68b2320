#pragma once
// Which renderers can throw a shadow into what a camera sees, light by light: the per-camera
// record that culling fills (planes, shadow distance, fade sphere), the receiver test of the
// render loops, the per-light walk with the caster planes and the caster lists the shadow maps
// are drawn from.
#include "Runtime/Camera/CullResults.h"
#include "Runtime/Camera/ShadowCasterCullPlanes.h"
#include "Runtime/Foundation/Geometry/MinMaxAABB.h"
#include "Runtime/Foundation/Math/Matrix4x4.h"
#include "Runtime/Foundation/Math/Vector4.h"
#include "Runtime/Foundation/Utilities/DynamicArray.h"

#include <cstdint>

class Camera;
class Light;
class Material;
class Shader;

constexpr int kMaxShadowCascades = 4;

struct ShadowCullContext
{
    Camera* camera = nullptr;
    Matrix4x4f clipToWorld;
    Matrix4x4f cullingViewProjection;
    Matrix4x4f cameraWorldToClip;
    Vector3f cameraPosition;
    // (0, 0, 0) for a camera whose forward axis has no length.
    Vector3f cameraForward;
    float viewWidth = 0.0f, viewHeight = 0.0f;
    float layerCullDistances[kLayerCount] = {};
    bool layerCullSpherical = false;
    // The distance term of the plane across the view axis through the camera.
    float viewPlaneOffset = 0.0f;
    Plane planesToCameraFar[6];
    Plane planesToShadowDistance[6];
    Vector3f fadeSphereCenter;
    float fadeSphereRadius = 1e15f;
    float fadeSphereRadiusSquared = 1e30f;
    int32_t usesFadeSphere = 0;
    // The smaller of the camera's far clip and the quality level's shadow distance.
    float shadowDistance = 0.0f;
    float projectionNear = 0.0f, projectionFar = 0.0f;
    float shadowDistanceRatio = 0.0f;
    // The camera's own culling when occlusion data answered for it; null otherwise.
    CullResults* occlusionResults = nullptr;
    // The camera's culling: its node lists and LOD choices are walked again per light.
    CullResults* sceneResults = nullptr;
    const SceneCullingParameters* sceneCullParameters = nullptr;
    Shader* replacementShader = nullptr;
    int32_t replacementTag = 0;
    bool replacementTagSet = false;
    int32_t cascadeCount = 1;
    float splitDistances[kMaxShadowCascades + 1] = {};
    float splitFractions[kMaxShadowCascades + 1] = {};
    // (centre, squared radius).
    Vector4f cascadeSpheres[kMaxShadowCascades];
    int32_t resolutionShift = 0;

    // Fills the record from the camera at the end of its scene-culling preparation.
    static void InitForCamera(Camera& camera, const Vector3f& cameraPosition, Shader* replacementShader,
                              int32_t replacementTag, bool replacementTagSet, CullResults& results,
                              ShadowCullContext& context);
    // Stable fit only: the sphere the shadows fade out in, reaching `radius` along the view.
    static bool ComputeFadeSphere(const Camera& camera, const Vector3f& cameraPosition,
                                  const Vector3f& cameraForward, Vector3f& center, float& radius);
    static bool IsReceiverInShadowRange(const ShadowCullContext& context, const AABB& worldBounds);
    // data: x = 1 - strength, y, z, w the distance fade; fade: (centre, 1 with the sphere).
    static bool GetShadowFadeParams(const Camera& camera, Vector4f& data, Vector4f& fade, float strength);
};

// How far along the view the stable-fit sphere's centre lies, as a fraction of its reach.
float ShadowFadeSphereOffset(const Camera& camera);

// One caster: its node, its world box and its run of material entries.
struct ShadowCasterEntry
{
    const RendererNode* node = nullptr;
    const AABB* bounds = nullptr;
    uint64_t firstMaterial = 0;
    uint64_t endMaterial = 0;
    // Bit 0: drawn into the map being rendered.
    int32_t cascadeMask = 1;
};

struct ShadowCasterMaterial
{
    int32_t subMesh = 0;
    int32_t subShader = 0;
    Shader* shader = nullptr;
    Material* material = nullptr;
};

// The stable-fit cascade as caster masking reads it.
struct ShadowCascadeSphere
{
    bool valid = false;
    Vector3f center;
    float radius = 0.0f;
};

struct ShadowCasterFilter
{
    const ShadowCullContext* context = nullptr;
    bool excludeLightmapped = false;
    uint32_t layerMask = 0;
};

namespace ShadowCasterCulling
{
// Walks the camera's node lists with the light's caster planes; lists receive the survivors
// of each of the five node lists, in order (each sized by the caller to its node list).
void CullForLight(const Light& light, const ShadowCullContext& context, bool excludeLightmapped,
                  DynamicArray<int32_t> lists[kCullingNodeListCount]);
bool PassesCasterFilter(const ShadowCasterFilter& filter, const RendererNode& node, const AABB& worldBounds);
// Appends every surviving renderer with at least one material that can draw a shadow caster;
// for a directional light the boxes of casters in view grow inViewCasterBox.
void CollectCasters(const Light& light, const ShadowCullContext& context,
                    const DynamicArray<int32_t> lists[kCullingNodeListCount], MinMaxAABB& inViewCasterBox,
                    DynamicArray<ShadowCasterEntry>& casters, DynamicArray<ShadowCasterMaterial>& materials);
// lightToWorld's first two columns are the light's right and up axes.
void AssignCascadeMasks(DynamicArray<ShadowCasterEntry>& casters, const ShadowCascadeSphere* cascades,
                        int32_t cascadeCount, const Matrix4x4f& lightToWorld, const ShadowCullContext& context);
} // namespace ShadowCasterCulling

// A directional light's casters as the occlusion data answers for them: the objects that can
// shadow what the camera's own culling saw. False when the data could not answer.
bool CullShadowCastersWithOcclusion(const SceneCullingParameters& parameters, const ShadowCullContext& context,
                                    const Vector3f& towardsLight, DynamicArray<int32_t> lists[kCullingNodeListCount]);
