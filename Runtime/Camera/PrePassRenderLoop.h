#pragma once
// The deferred lighting (light pre-pass) path: a base pass writes normals and a stencil
// classification of every deferred object, each visible light is drawn as a volume or a
// screen quad into a light buffer, and a final pass draws the objects again with that buffer,
// their lightmaps, probes and the ambient light. Objects without a deferred subshader are
// handed back for the forward loop.

#include "Runtime/Camera/CameraRenderLoop.h"
#include "Runtime/Foundation/Geometry/MinMaxAABB.h"
#include "Runtime/Foundation/Math/Matrix4x4.h"
#include "Runtime/Foundation/Math/Vector4.h"
#include "Runtime/Gfx/GfxDeviceTypes.h"

#include <cstdint>

class Object;
class ShaderChannelMap;
struct ActiveLight;
struct ActiveLights;
struct DeviceStencilState;
struct ShadowCullContext;

// The stencil bit of each layer some light leaves out: the first four such layers get bits 3,
// 2, 1 and 0, later ones none.
struct LayerStencilTable
{
    uint32_t excludedLayers = 0;
    int32_t stencilBit[32] = {};
    int32_t count = 0;
};
void BuildLayerStencilTable(LayerStencilTable& table, uint32_t excludedLayers);

// Bits of the base pass's stencil value.
constexpr uint32_t kPrePassStencilDeferred = 0x80;
constexpr uint32_t kPrePassStencilNotLightmapped = 0x40;
constexpr uint32_t kPrePassStencilBeyondShadows = 0x20;
constexpr uint32_t kPrePassStencilMark = 0x10;

// True when a is drawn before b on this path.
bool CompareDeferredQueueEntries(const RenderQueueEntry& a, const RenderQueueEntry& b);

// What one call of the path gives back.
struct PrePassOutputs
{
    Object* depthTexture = nullptr;
    Object* depthNormalsTexture = nullptr;
    // The depth texture is a render texture of its own (the OpenGL ES devices).
    bool depthTextureIsOwn = false;
    Object* normalsBuffer = nullptr;
    Object* lightBuffer = nullptr;
};

void RunPrePassLighting(CameraRenderLoop& loop, RenderQueue& opaque, RenderQueue& forwardEntries,
                        PrePassOutputs& outputs);

// The working record of one call.
struct PrePassContext
{
    CameraRenderLoop* loop = nullptr;
    RenderQueue* queue = nullptr;
};

// The light buffer from the lights of the call (a 16 x 16 neutral one when none drew).
void PrePassRenderLighting(PrePassContext& context, const ActiveLights& lights, Object* cameraTarget,
                           Object* depthTexture, Object& normalsBuffer, Object*& lightBuffer, const Vector4f& shadowFade,
                           const LayerStencilTable& table, const MinMaxAABB& receiverBounds);

// The stencil bits of the layers the light leaves out; 0 for a light of every layer.
uint32_t LightLayerStencilBits(uint32_t cullingMask, const LayerStencilTable& table);

// Which light mesh a light is drawn with, or none for a screen quad.
enum class PrePassLightShape
{
    Quad,
    Icosahedron,
    Icosphere,
    Pyramid,
};
PrePassLightShape ChoosePrePassLightShape(const ActiveLight& light);

// What the light pass needs from the libraries above: drawing a mesh with a world matrix.
struct PrePassSeams
{
    void (*drawMesh)(const ShaderChannelMap& channels, Object& mesh, const Matrix4x4f& matrix) = nullptr;
};
PrePassSeams& GetPrePassSeams();

// The path's render-target helpers (PrePassRenderLoop.cpp): a texture's surfaces; a texture's
// colour bound with another's depth; a point-filtered temporary with its surfaces made (null
// when the pool has none).
void GetPrePassSurfaces(Object* texture, RenderSurfaceHandle& color, RenderSurfaceHandle& depth);
void BindPrePassColorWithDepth(Object* colorTexture, Object* depthTexture);
Object* AcquirePrePassTexture(int32_t width, int32_t height, int32_t depth, int32_t format, int32_t readWrite);

// Installs the deferred loop into the render-path table.
void InstallPrePassLightingLoop();
