#pragma once

#include "Runtime/Camera/RendererNode.h"
#include "Runtime/Foundation/Geometry/AABB.h"
#include "Runtime/Foundation/Geometry/Plane.h"
#include "Runtime/Foundation/Math/Matrix4x4.h"
#include "Runtime/Foundation/Math/Vector3.h"
#include "Runtime/Foundation/Utilities/DynamicArray.h"

#include <cstddef>
#include <cstdint>

struct ActiveLights;
class BaseRenderer;
class Camera;
class Shader;
struct CullingArrays;
struct ShadowCullContext;
namespace occlusion
{
class Query;
class Visibility;
} // namespace occlusion

// The lists culling walks, in this order; each is a node array beside a box array.
enum CullingNodeListIndex : int
{
    kCullStaticRenderers = 0,
    kCullDynamicRenderers = 1,
    kCullSceneIntermediateRenderers = 2,
    kCullCameraIntermediateRenderers = 3,
    kCullTerrainRenderers = 4,
    kCullingNodeListCount = 5,
};

enum LayerCullMode : int32_t
{
    kLayerCullNone = 0,
    kLayerCullPlanar = 1,
    kLayerCullSpherical = 2,
};

constexpr int kMaxCullingPlanes = 10;
constexpr int kLayerCount = 32;

// Bits of a culling request's flags.
enum CullingFlags : uint8_t
{
    kCullEvenWhenInactive = 1,
    kCullUseOcclusion = 2,
    kCullShadowCasters = 4,
};

// What a camera asks of culling; built on the stack by the caller.
struct CullingParameters
{
    Camera* camera = nullptr;
    Shader* replacementShader = nullptr;
    int32_t replacementTag = 0;
    bool replacementTagSet = false;
    uint8_t flags = 0;
};

// One visible renderer, copied so that the render loops never reach into the renderer for its
// matrices and bounds. A non-finite inverse scale marks a degenerate transform.
struct VisibleNode
{
    Matrix4x4f worldMatrix;
    AABB worldAABB;
    AABB localAABB;
    float inverseScale = 1.0f;
    int32_t transformType = 0;
    BaseRenderer* renderer = nullptr;
    int32_t extraWord = 0;
};

// One camera's view as the culling walk reads it. The planes' normals point inside.
struct SceneCullingParameters
{
    Vector3f position;
    float fieldOfView = 60.0f;
    float orthographicSize = 5.0f;
    int32_t pixelHeight = 0;
    Plane cullingPlanes[kMaxCullingPlanes];
    int32_t cullingPlaneCount = 0;
    uint32_t cullingMask = 0;
    // Spherical: plain distances (0 = no limit). Planar: the far plane's distance term for
    // each layer, the camera's offset already applied.
    float layerCullDistances[kLayerCount] = {};
    int32_t layerCullMode = kLayerCullNone;
    bool orthographic = false;
    Matrix4x4f worldToClip;
    Vector3f lodPosition;
};

// A list of nodes culling walks: node i and box i belong together.
struct CullingNodeList
{
    const AABB* bounds = nullptr;
    const RendererNode* nodes = nullptr;
    size_t count = 0;
};

// A camera's culling output for one render: the visible node indices of each list, the visible
// renderers' snapshots, the occlusion state used and the path the loops draw with. Created
// empty before culling and destroyed after rendering; its arrays come from a pool kept across
// cullings, so that a steady frame allocates nothing.
struct CullResults
{
    CullResults();
    ~CullResults();
    CullResults(const CullResults&) = delete;
    CullResults& operator=(const CullResults&) = delete;

    // The arrays, taken from the pool on first use.
    CullingArrays& GetArrays();
    bool HasArrays() const { return m_Arrays != nullptr; }
    DynamicArray<int32_t>& GetVisibleIndices(int list);
    DynamicArray<VisibleNode>& GetVisibleNodes();
    size_t GetVisibleNodeCount() const;
    // One mask byte and one fade per LOD group record.
    DynamicArray<uint8_t>& GetLODMasks();
    DynamicArray<float>& GetLODFades();
    // The camera's active lights and, per visible node, the indices of those that touch it
    // (filled only when the culling asked for lights, and only while forward objects exist).
    ActiveLights& GetActiveLights();
    DynamicArray<int32_t>& GetLightIndices();
    DynamicArray<int32_t>& GetLightOffsets();
    DynamicArray<int32_t>& GetShadowedLights();
    // The active-light indices of visible node `node`; null and 0 without per-node lists.
    const int32_t* GetNodeLights(size_t node, size_t& count);

    CullingNodeList nodeLists[kCullingNodeListCount];
    SceneCullingParameters sceneCullParameters;

    // Occlusion: whether data was there for this camera, and whether nodes and lights used it.
    bool occlusionDataPresent = false;
    bool useOcclusionForNodes = false;
    bool useOcclusionForLights = false;
    occlusion::Query* occlusionQuery = nullptr;
    const uint32_t* gateStates = nullptr;
    // The kit's record of what the query saw (null without occlusion data); its object list
    // writes into the static list's visible indices.
    occlusion::Visibility* occlusionVisibility = nullptr;
    // ORed with the query's own flag; 0 for camera culling.
    uint32_t occlusionQueryFlags = 0;

    bool realtimeLightForLightmapped = false;
    bool forwardObjectsPresent = true;
    bool cullShadowCasters = false;
    // Filled when the culling asked for shadow casters; lives in the pooled arrays.
    ShadowCullContext* shadowCullContext = nullptr;
    int32_t renderingPath = 1;

    Shader* replacementShader = nullptr;
    int32_t replacementTag = 0;
    bool replacementTagSet = false;

    bool valid = false;

private:
    CullingArrays* m_Arrays = nullptr;
};

// Frees the pooled arrays of finished cullings (at shutdown).
void FreeCullingArrayPool();
size_t GetCullingArrayPoolSize();
