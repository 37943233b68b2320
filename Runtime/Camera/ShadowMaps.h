#pragma once
// A light's shadow map: its size from the camera, the light's resolution and the video memory;
// the casters culled and collected for it; the light's projections (one orthographic fit for a
// directional light, a perspective for a spot light, six cube faces for a point light); and the
// keywords and constants receivers sample it with.
#include "Runtime/Foundation/Geometry/MinMaxAABB.h"
#include "Runtime/Foundation/Math/Matrix4x4.h"
#include "Runtime/Foundation/Math/Vector4.h"

#include <cstdint>

struct ActiveLight;
struct ShadowCullContext;
class Camera;
class Light;
class Object;

// Registers the shadow keywords and "_ShadowProjectionParams"; part of the camera library's start.
void InitializeShadowKeywords();
// "SHADOWS_OFF" on, every other shadow keyword off.
void ResetShadowKeywords();
// screenSpace: the light is the main directional light of a forward base pass.
void SetShadowKeywords(int32_t lightType, int32_t shadowType, bool screenSpace, bool softAllowed);
bool ShadowsSupportedByDevice();
bool SoftShadowsEnabled();

// Render-texture format codes a shadow map is made in.
constexpr int32_t kShadowMapColorFormat = 0;
constexpr int32_t kShadowMapDepthFormat = 1;
constexpr int32_t kShadowMapCompareFormat = 3;

struct ShadowMapSizeInput
{
    int32_t lightType = 1;
    float pixelWidth = 0.0f, pixelHeight = 0.0f;
    // The light's screen rectangle as a fraction of the view.
    float lightRectWidth = 1.0f, lightRectHeight = 1.0f;
    int32_t resolutionShift = 0;
    float videoMemoryMB = 0.0f;
    int32_t maxRenderBufferSize = 0;
    int32_t maxCubeMapSize = 0;
};
// The side of a light's map before the memory budget.
int32_t ComputeShadowMapSize(const ShadowMapSizeInput& input);
// Halves both sides until estimateKB says the map fits the budget (KB), or a side gets too
// small to halve further.
void FitShadowMapToBudget(int32_t& width, int32_t& height, int32_t budgetKB, int32_t (*estimateKB)(int32_t, int32_t, void*),
                          void* user);

// The map of one light, or null (the light is drawn unshadowed): with empty receiver bounds, a
// point light on a device without cube render textures, a map the memory budget shrinks below
// 5 texels, a map that cannot be made, or no caster. Nothing is logged on these paths.
// matrices receive the world-to-shadow matrices (spot lights fill entry 0; the directional fit
// fills entry 0; entries 1 to 3 are zeroed).
Object* RenderShadowMapForLight(ShadowCullContext& context, const ActiveLight& light, const MinMaxAABB& receiverBounds,
                                bool unusedLightmapFlag, Matrix4x4f matrices[4]);

// What receivers read to sample a light's map: the map as "_ShadowMapTexture", "_World2Shadow",
// the fade values ("_LightShadowData" without its distance fade when dual lightmaps draw the far
// shadows), "_LightPositionRange" for a point light and the four texel offsets.
void SetLightShadowParams(const Camera& camera, const Light& light, Object& shadowMap, const Matrix4x4f& worldToShadow,
                          bool dualLightmaps);

// "_World2Shadow1" to 3, the split distances and the cascade spheres.
void SetCascadeShaderParams(const Matrix4x4f matrices[4], const float distances[5], const Vector4f spheres[4]);

// The view of cube face `face` (+X, -X, +Y, -Y, +Z, -Z) of a point light at lightPosition.
void PointLightFaceView(int face, const Vector3f& lightPosition, Matrix4x4f& view);

// The texture matrix from clip space to the map's [0, 1] coordinates.
Matrix4x4f ShadowTextureMatrix();
