#pragma once

#include "Runtime/Camera/ImageFilters.h"
#include "Runtime/Camera/PassSelectionCache.h"
#include "Runtime/Camera/RememberedPassOrder.h"
#include "Runtime/Foundation/Math/Matrix4x4.h"
#include "Runtime/Foundation/Math/Rect.h"
#include "Runtime/Foundation/Math/Vector3.h"
#include "Runtime/Foundation/Utilities/DynamicArray.h"

#include <cstdint>

class Camera;
class Material;
class Object;
class Shader;
struct CullResults;
struct VisibleNode;

// Render queues up to this one are opaque and drawn before the skybox.
constexpr int32_t kLastOpaqueRenderQueue = 2500;
constexpr int32_t kOpaqueQueueRangeEnd = 2501;
constexpr int32_t kTransparentQueueRangeEnd = 5000;
constexpr int32_t kMaxCameraTemporaryTextures = 8;

// One draw of one material slot of a visible node.
struct RenderQueueEntry
{
    Material* material = nullptr;
    int16_t queue = 0;
    int16_t subMesh = 0;
    // Index of the replacement shader's subshader; -1 draws the material shader's own.
    int16_t subShader = -1;
    uint16_t materialIndex = 0;
    uint16_t lightmapIndex = 0;
    int16_t secondarySortKey = 0;
    int32_t staticBatchKey = 0;
    float sortDistance = 0.0f;
    // Distance in front of the camera along its view axis.
    float viewDepth = 0.0f;
    const VisibleNode* node = nullptr;
    Shader* shader = nullptr;
    // Sorting layer in the low 16 bits, sorting order in the high 16 bits.
    int32_t sortingKey = 0;
};

using RenderQueue = DynamicArray<RenderQueueEntry>;

// A camera's per-render work: it turns the visible nodes into an opaque and a transparent
// queue and hands each range to the loop of the camera's rendering path, with the skybox
// between them. The queues keep their storage across frames.
class CameraRenderLoop
{
public:
    explicit CameraRenderLoop(Camera& camera) : m_Camera(camera) {}
    CameraRenderLoop(const CameraRenderLoop&) = delete;
    CameraRenderLoop& operator=(const CameraRenderLoop&) = delete;
    ~CameraRenderLoop();

    // Copies the camera's view, empties the queues and the temporary textures; the target rectangle.
    Rectf Prepare(bool skipCustomRenderers, bool hasReplacementShader);
    void Render(int32_t renderingPath, CullResults& results, bool skipCustomRenderers);
    // Fills the two queues from the results' visible nodes (part of Render).
    void BuildQueues(CullResults& results);

    // The loops of the forward and vertex-lit paths over a list of entries of the current queue
    // range (Runtime/Camera/ForwardRenderLoop.cpp, VertexLitRenderLoop.cpp). opaque picks the
    // sort; afterPrePass (the deferred path's leftovers) draws every object in its own batch;
    // clearFirst clears the camera's target before drawing.
    void RunForward(RenderQueue& entries, bool opaque, bool afterPrePass, bool clearFirst);
    void RunVertexLit(RenderQueue& entries, bool opaque, bool clearFirst);

    // A texture released when the camera finished; past the limit the texture is handed back at
    // once with an error.
    void AddTemporaryTexture(Object* texture);
    void ReleaseTemporaryTextures();
    int32_t GetTemporaryTextureCount() const { return m_TemporaryTextureCount; }

    ImageFilters& GetImageFilters() { return m_ImageFilters; }
    // The opaque or the end-of-frame filters into target (null: the screen); when the camera
    // cannot draw into the chain, the back buffer is copied into it first
    // (Runtime/Camera/CameraImageEffects.cpp).
    void RenderImageEffects(Object* target, bool opaqueOnly);

    Camera& GetCamera() const { return m_Camera; }
    CullResults* GetCullResults() const { return m_CullResults; }
    const Matrix4x4f& GetWorldToCamera() const { return m_WorldToCamera; }
    const Vector3f& GetCameraPosition() const { return m_CameraPosition; }
    const Rectf& GetTargetRect() const { return m_TargetRect; }
    bool SortsOrthographically() const { return m_SortOrthographic; }
    bool SkipsCustomRenderers() const { return m_SkipCustomRenderers; }
    bool HasReplacementShader() const { return m_ReplacementShaderInUse; }
    int32_t GetQueueRangeFirst() const { return m_QueueFirst; }
    int32_t GetQueueRangeEnd() const { return m_QueueEnd; }
    RenderQueue& GetOpaqueQueue() { return m_OpaqueQueue; }
    RenderQueue& GetTransparentQueue() { return m_TransparentQueue; }
    // What the forward (or vertex-lit) loop's last opaque (or transparent) sort found, where
    // the next one starts.
    RememberedPassOrder& GetLastPassOrder(bool vertexLit, bool opaque)
    {
        return m_LastPassOrders[(vertexLit ? 2 : 0) + (opaque ? 1 : 0)];
    }
    // The forward (or vertex-lit) loop's pass selections, kept from call to call.
    PassSelectionCache& GetPassSelections(bool vertexLit) { return m_PassSelections[vertexLit ? 1 : 0]; }

private:
    void RunRange(int32_t renderingPath, RenderQueue& queue, bool opaqueRange);

    Camera& m_Camera;
    CullResults* m_CullResults = nullptr;
    const void* m_ShadowCullData = nullptr;
    Matrix4x4f m_WorldToCamera;
    Rectf m_TargetRect;
    Vector3f m_CameraPosition;
    bool m_SortOrthographic = false;
    bool m_SkipCustomRenderers = false;
    bool m_ReplacementShaderInUse = false;
    int32_t m_QueueFirst = 0;
    int32_t m_QueueEnd = kOpaqueQueueRangeEnd;
    RenderQueue m_OpaqueQueue;
    RenderQueue m_TransparentQueue;
    ImageFilters m_ImageFilters;
    RememberedPassOrder m_LastPassOrders[4];
    PassSelectionCache m_PassSelections[2];
    Object* m_TemporaryTextures[kMaxCameraTemporaryTextures] = {};
    int32_t m_TemporaryTextureCount = 0;
};

// The loops of the rendering paths, each installed by the library that builds it (the camera
// library installs the forward and vertex-lit ones at its registration). A loop draws the
// entries of the loop's current queue range; with clearFirst it clears the camera's target
// before drawing. Without an installed loop, a range only clears (when asked) and draws the
// registry's custom queue renderers in it.
struct RenderPathLoops
{
    void (*runForward)(CameraRenderLoop& loop, RenderQueue& queue, bool opaque, bool afterPrePass,
                       bool clearFirst) = nullptr;
    void (*runVertexLit)(CameraRenderLoop& loop, RenderQueue& queue, bool opaque, bool clearFirst) = nullptr;
    // The deferred lighting loop over the opaque queue; it leaves in forwardEntries what still
    // needs the forward loop.
    void (*runPrePassLighting)(CameraRenderLoop& loop, RenderQueue& opaque, RenderQueue& forwardEntries) = nullptr;
};
RenderPathLoops& GetRenderPathLoops();
// Installs the forward and vertex-lit loops of this library.
void InstallForwardAndVertexLitLoops();

// Draws the registry's custom queue renderers whose queue lies in [first, end), in queue order.
void DrawCustomRenderersInRange(CullResults& results, int32_t first, int32_t end);
