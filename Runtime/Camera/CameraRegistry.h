#pragma once

#include "Runtime/Foundation/Math/Rect.h"

#include <cstdint>
#include <map>
#include <vector>

class Camera;
struct CullResults;

// An object that draws itself when a render loop's queue walk reaches its queue position.
class CustomQueueRenderer
{
public:
    virtual ~CustomQueueRenderer() = default;
    virtual void RenderCustom(CullResults& cullResults) = 0;
};

// The one registry of enabled cameras: those that draw into a render texture and those that
// draw to the screen, each kept in ascending depth (equal depths in joining order) and rendered
// once a frame, texture cameras first. Cameras added or removed while a pass runs (from script
// callbacks) wait in pending lists until the pass ends. It also holds the window rectangle
// screen cameras size themselves by, the camera being rendered, queue-keyed custom renderers
// and the scripts that want "OnRenderObject". Main thread only.
class CameraRegistry
{
public:
    CameraRegistry();
    ~CameraRegistry();
    CameraRegistry(const CameraRegistry&) = delete;
    CameraRegistry& operator=(const CameraRegistry&) = delete;

    void AddCamera(Camera& camera);
    void RemoveCamera(Camera& camera);

    void RenderTextureTargetCameras();
    void RenderScreenCameras();

    void SetWindowRect(const Rectf& rect);
    const Rectf& GetWindowRect() const { return m_WindowRect; }
    // Changes whenever the window rectangle is set (and differs between registries), so that
    // what was derived from it can tell.
    uint32_t GetWindowGeneration() const { return m_WindowGeneration; }
    // The generation of the one registry there is, read without reaching for the registry.
    static uint32_t GetCurrentWindowGeneration() { return s_LatestWindowGeneration; }

    int32_t GetCurrentCameraID() const { return m_CurrentCamera; }
    // Null when there is none or it no longer exists.
    Camera* GetCurrentCamera() const;
    void SetCurrentCamera(Camera* camera);
    const RectInt& GetCurrentPixelViewport() const { return m_CurrentPixelViewport; }
    void SetCurrentPixelViewport(const RectInt& viewport) { m_CurrentPixelViewport = viewport; }
    bool IsRendering() const { return m_Rendering; }

    // Entries of equal queue keep their insertion order.
    void AddCustomRenderer(CustomQueueRenderer& renderer, int32_t queue);
    void RemoveCustomRenderer(CustomQueueRenderer& renderer);
    using CustomRendererMap = std::multimap<int32_t, CustomQueueRenderer*>;
    const CustomRendererMap& GetCustomRenderers() const { return m_CustomRenderers; }

    // "OnRenderObject" on each script of the bridge's render-object list; scripts that join
    // during the walk wait for the next one.
    void CallOnRenderObject();

    // The enabled cameras as scripts list them: screen cameras in depth order, then texture
    // cameras in depth order (instance IDs; some may no longer resolve).
    int32_t GetCameraCount() const;
    std::vector<int32_t> ListCameras() const;
    const std::vector<int32_t>& GetScreenCameras() const { return m_ScreenCameras; }
    const std::vector<int32_t>& GetTextureCameras() const { return m_TextureCameras; }

private:
    void RenderCamera(int32_t cameraID);
    void ApplyPendingChanges();
    void RemoveEverywhere(int32_t cameraID);

    int32_t m_CurrentCamera = 0;
    std::vector<int32_t> m_ScreenCameras;
    std::vector<int32_t> m_TextureCameras;
    std::vector<int32_t> m_PendingAdditions;
    std::vector<int32_t> m_PendingRemovals;
    // The pending lists are swapped into these while they are applied, so that nothing is
    // allocated per frame once they have grown.
    std::vector<int32_t> m_ApplyingAdditions;
    std::vector<int32_t> m_ApplyingRemovals;
    bool m_Rendering = false;
    Rectf m_WindowRect{0.0f, 0.0f, 128.0f, 128.0f};
    uint32_t m_WindowGeneration = 0;
    static inline uint32_t s_LatestWindowGeneration = 0;
    RectInt m_CurrentPixelViewport{0, 0, 128, 128};
    CustomRendererMap m_CustomRenderers;
};

// The registry lives from the graphics settings class's initialisation to its clean-up.
void CreateCameraRegistry();
void DestroyCameraRegistry();
bool HasCameraRegistry();
CameraRegistry& GetCameraRegistry();

// The work around each camera of a pass that later parts of the renderer supply; each empty
// entry is skipped.
struct CameraFrameHooks
{
    // The scene renderer registry: rebuild when asked, before each screen camera; carry out
    // the renderer removals deferred during a camera, after it.
    void (*rebuildSceneRenderersIfRequested)() = nullptr;
    void (*applyDeferredRendererRemovals)() = nullptr;
    // Rendering one camera (Camera::Render), after the camera has made itself current.
    void (*renderCamera)(Camera& camera, CullResults& results, int32_t renderFlags) = nullptr;
    // The frame's renderer preparation: the particle jobs are waited for, then the renderers'
    // queued per-frame updates run.
    void (*waitForParticleJobs)() = nullptr;
    void (*runQueuedRendererUpdates)() = nullptr;
    // A camera rendered on its own (Camera::RenderStandalone) outside the frame's render step:
    // the world-space canvases and the camera's own camera-space canvases join the queues first.
    void (*submitCanvasesForCamera)(Camera& camera) = nullptr;
};
CameraFrameHooks& GetCameraFrameHooks();

// Before drawing: the particle jobs of the frame finish, then the renderers' queued updates.
void PrepareRenderersForFrame();
