#pragma once

#include "Runtime/Camera/CameraRegistry.h"
#include "Runtime/Camera/IntermediateRenderer.h"
#include "Runtime/Foundation/Geometry/Ray.h"
#include "Runtime/Foundation/Math/ColorRGBA.h"
#include "Runtime/Foundation/Math/Matrix4x4.h"
#include "Runtime/Foundation/Math/Rect.h"
#include "Runtime/Foundation/Math/Vector3.h"
#include "Runtime/Foundation/Utilities/BitField.h"
#include "Runtime/Gfx/GfxDeviceTypes.h"
#include "Runtime/Objects/BareClasses.h"
#include "Runtime/Objects/Behaviour.h"
#include "Runtime/Objects/PPtr.h"
#include "Runtime/Objects/ScriptingObjectConversion.h"
#include "Runtime/Serialize/ObjectTransfer.h"

#include <cstdint>
#include <string>

class CameraRenderLoop;
struct ImageFilter;
class Material;
class Shader;
struct CullResults;
struct CullingArrays;
struct CullingParameters;
struct SceneCullingParameters;

// Cameras stand below the texture classes: they name the render texture by its table entry,
// which serializes as "PPtr<RenderTexture>" all the same.
using RenderTextureReference = BareClass<84>;

// Render flags of Camera::Render and Camera::RenderStandalone.
// Image effects, flares and "OnRenderObject" run even when the camera is disabled.
constexpr int32_t kRenderFlagForced = 1;
// Bind the camera's own target first.
constexpr int32_t kRenderFlagSetRenderTarget = 2;
// RenderStandalone only: the device state is neither saved nor restored.
constexpr int32_t kRenderFlagDontRestoreState = 8;
// A replacement render: no "OnPreRender"/"OnPostRender", no GUI layer.
constexpr int32_t kRenderFlagReplacement = 32;
// The renderers queued for this camera stay for its next render.
constexpr int32_t kRenderFlagKeepIntermediateRenderers = 64;

// Flags of Camera::SetupRender.
constexpr int32_t kSetupRenderTarget = 2;
constexpr int32_t kSetupImageFilters = 4;
constexpr int32_t kSetupFinalFilterTarget = 16;

// Bits of the depth texture mode.
constexpr int32_t kDepthTextureModeDepth = 1;
constexpr int32_t kDepthTextureModeDepthNormals = 2;

// Clear flags and rendering paths as stored.
enum CameraClearFlags : uint32_t
{
    kCameraClearSkybox = 1,
    kCameraClearSolidColor = 2,
    kCameraClearDepthOnly = 3,
    kCameraClearNothing = 4,
};

enum RenderingPath : int32_t
{
    kRenderPathUsePlayerSettings = -1,
    kRenderPathVertexLit = 0,
    kRenderPathForward = 1,
    kRenderPathDeferredLighting = 2,
};

// The component through which the scene is seen: projection, viewport, clipping planes,
// clearing, layers, depth order, rendering path and target. It derives its matrices from these
// and its transform, converts points between world, viewport and screen space, and keeps
// itself in the camera registry while it is active and enabled.
class Camera : public Behaviour
{
public:
    using Base = Behaviour;
    static constexpr int32_t kClassID = 20;
    static constexpr int32_t kBaseClassID = 8;
    static constexpr const char* kClassName = "Camera";
    static constexpr bool kIsAbstract = false;

    Camera(MemoryLabel label, ObjectCreationMode mode);
    ~Camera() override;

    int32_t GetClassID() const override { return kClassID; }
    void Awaken(AwakeMode mode) override;
    void CheckConsistency() override;
    void Reset() override;
    KESTO_DECLARE_OBJECT_TRANSFERS
    void AddToManager() override { JoinRegistry(); }
    void RemoveFromManager() override { LeaveRegistry(); }

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

    static void RegisterClassCallbacks();
    static void InitializeClass();

    void JoinRegistry();
    void LeaveRegistry();

    // Matrices, rebuilt from the fields and the transform when dirty.
    const Matrix4x4f& GetWorldToCameraMatrix() const;
    const Matrix4x4f& GetCameraToWorldMatrix() const
    {
        if (m_WorldToCameraDirty || m_CameraToWorldDirty)
            RebuildCameraToWorld();
        return m_CameraToWorld;
    }
    const Matrix4x4f& GetProjectionMatrix() const;
    const Matrix4x4f& GetWorldToClipMatrix() const
    {
        if (m_WorldToClipDirty)
            RebuildWorldToClip();
        return m_WorldToClip;
    }
    Vector3f GetPosition() const;
    // Makes the projection explicit; without oblique near-plane terms it is also kept as the
    // camera's non-oblique projection.
    void SetProjectionMatrix(const Matrix4x4f& matrix);
    void ResetProjectionMatrix();
    void SetWorldToCameraMatrix(const Matrix4x4f& matrix);
    void ResetWorldToCameraMatrix();
    Matrix4x4f GetProjectionWithNear(float nearPlane) const;
    Matrix4x4f GetProjectionWithPlanes(float nearPlane, float farPlane) const;
    float GetProjectionNear() const;
    float GetProjectionFar() const;

    // The viewport in pixels, clipped to the target; without the window's origin when asked.
    Rectf GetPixelRect(bool dropWindowOrigin = true) const;
    void ResetAspect();
    void OnWindowRectChanged();
    bool IsValidForRendering() const;

    void SetTargetTexture(int32_t textureID);
    void SetTargetBuffers(int32_t textureID, int32_t count, const RenderSurfaceHandle* colorSurfaces,
                          RenderSurfaceHandle depthSurface, uintptr_t explicitValue);
    // Whether the target texture names a live render texture.
    bool HasTargetTexture() const;
    // The pixel rectangle without the window's origin, rounded to whole pixels; kept between
    // calls while the camera draws to the window and neither its rectangle nor the window's
    // changes.
    RectInt GetRoundedPixelRect() const
    {
        if (m_WindowViewportCached && m_CachedWindowGeneration == CameraRegistry::GetCurrentWindowGeneration() &&
            m_TargetTexture.GetInstanceID() == 0 && m_TargetExplicitValue == 0)
            return m_CachedWindowViewport;
        return ComputeRoundedPixelRect();
    }

    // Conversions; failures give zeros (or the fallback ray).
    Vector3f WorldToScreenPoint(const Vector3f& point, bool* ok = nullptr) const;
    Vector3f WorldToViewportPoint(const Vector3f& point) const;
    Vector3f ScreenToWorldPoint(const Vector3f& point, bool* ok = nullptr) const;
    Vector3f ScreenToViewportPoint(const Vector3f& point) const;
    Vector3f ViewportToWorldPoint(const Vector3f& point) const;
    Vector3f ViewportToScreenPoint(const Vector3f& point) const;
    Ray ScreenPointToRay(const Vector2f& point) const;
    Ray ViewportPointToRay(const Vector2f& point) const;
    Vector3f ViewportToCameraPoint(const Vector3f& point) const;
    float GetFarPlaneWidth() const;

    // Culling fills the results with what the camera sees: "OnPreCull" first, then the scene's
    // node lists against the frustum, layers, LODs, cull distances and occlusion data, and
    // "OnWillRenderObject" to the visible renderers that want it. Results stay invalid for a
    // camera that cannot render, is inactive or is already culling.
    void Cull(const CullingParameters& request, CullResults& results);
    // Flags 4, or 6 with occlusion culling.
    void StandardCull(CullResults& results);
    // With a replacement shader and tag; also for an inactive camera.
    void ReplacementCull(Shader* shader, const std::string& tagName, CullResults& results);
    // Draws the culled camera: depth textures, target, viewport and built-in values,
    // "OnPreRender", the render loop, "OnPostRender", "OnRenderObject", the GUI layer. A frame
    // hook installed in its place (tests) is called instead, with the camera made current.
    void Render(CullResults& results, int32_t renderFlags);
    // Culls and renders this camera on its own, optionally with a replacement shader and tag,
    // saving and restoring the device state around it unless flag 8 is given.
    void RenderStandalone(int32_t renderFlags, Shader* replacementShader, const std::string& replacementTag);
    void SetupRender(int32_t setupFlags);
    // Makes the camera the registry's current camera and sets up its target and viewport.
    void SetupCurrent();
    void SetCameraShaderProperties();
    // Clears the target rectangle as the clear flags say; colourOnly keeps only the colour.
    void Clear(bool colourOnly);
    // The skybox material drawn around the camera, for clear flags 1.
    void RenderSkybox();
    // The enabled Skybox component's material, else the render settings' one; null for none.
    Material* GetSkyboxMaterial() const;
    // The rectangle to draw into on the current target.
    Rectf GetTargetRect() const;
    bool NeedsIntermediate() const;
    int32_t IntermediateSampleCount() const;
    bool MustGrabBackBuffer(bool needsIntermediate) const;
    // A script behaviour's "OnRenderImage" filter joins or leaves the camera's chain.
    void AddImageFilter(const ImageFilter& filter);
    void RemoveImageFilter(const ImageFilter& filter);
    bool IsHDRActive() const { return m_HDRActive; }
    // "Hidden/Camera-DepthTexture" when it is found and supported, else null.
    Shader* GetDepthShader() const;
    // The render texture drawn into now (null for the camera's surfaces); only while rendering.
    Object* GetCurrentTarget() const;
    void SetCurrentTarget(Object* texture);
    // The live render texture of m_TargetTexture; null when it has none.
    Object* GetTargetTextureObject() const;
    Object* GetDepthTexture() const;
    Object* GetDepthNormalsTexture() const;
    CameraRenderLoop& GetRenderLoop();
    // The rendering path this camera draws with now: its own or the player's, deferred falling
    // back to forward, forward to vertex-lit, where the device or the camera cannot do them.
    int32_t GetRenderingPath() const;
    // The view as the culling walk reads it.
    void CalculateSceneCullingParameters(SceneCullingParameters& parameters) const;

    // Properties.
    float GetFov() const { return m_FieldOfView; }
    void SetFov(float degrees);
    float GetNear() const { return m_NearClip; }
    void SetNear(float distance);
    float GetFar() const { return m_FarClip; }
    void SetFar(float distance);
    float GetOrthographicSize() const { return m_OrthographicSize; }
    void SetOrthographicSize(float size);
    bool GetOrthographic() const { return m_Orthographic; }
    void SetOrthographic(bool orthographic);
    float GetAspect() const { return m_Aspect; }
    void SetAspect(float aspect);
    bool IsAspectImplicit() const { return m_ImplicitAspect; }
    const Rectf& GetNormalizedViewportRect() const { return m_NormalizedViewPortRect; }
    void SetNormalizedViewportRect(const Rectf& rect);
    float GetDepth() const { return m_Depth; }
    void SetDepth(float depth);
    uint32_t GetClearFlags() const { return m_ClearFlags; }
    void SetClearFlags(uint32_t flags) { m_ClearFlags = flags; }
    uint32_t GetCullingMask() const { return m_CullingMask.m_Bits; }
    void SetCullingMask(uint32_t mask) { m_CullingMask.m_Bits = mask; }
    uint32_t GetEventMask() const { return m_EventMask; }
    void SetEventMask(uint32_t mask) { m_EventMask = mask; }
    const ColorRGBAf& GetBackgroundColor() const { return m_BackGroundColor; }
    void SetBackgroundColor(const ColorRGBAf& color) { m_BackGroundColor = color; }
    // The stored path; -1 means the player's.
    int32_t GetRenderingPathSetting() const { return m_RenderingPath; }
    void SetRenderingPath(int32_t path) { m_RenderingPath = path; }
    int32_t GetTransparencySortMode() const { return m_TransparencySortMode; }
    void SetTransparencySortMode(int32_t mode) { m_TransparencySortMode = mode; }
    bool GetUseOcclusionCulling() const { return m_OcclusionCulling; }
    void SetUseOcclusionCulling(bool use) { m_OcclusionCulling = use; }
    bool GetHDR() const { return m_HDR; }
    void SetHDR(bool hdr) { m_HDR = hdr; }
    uint32_t GetTargetDisplay() const { return m_TargetDisplay; }
    void SetTargetDisplay(uint32_t display) { m_TargetDisplay = display; }
    int32_t GetTargetTextureID() const { return m_TargetTexture.GetInstanceID(); }
    // Whether the camera draws into the surface (one of its colour targets or its depth).
    bool TargetsSurface(RenderSurfaceHandle surface) const
    {
        for (int32_t i = 0; i < m_TargetColorSurfaceCount && i < 4; ++i)
            if (m_TargetColorSurfaces[i] == surface)
                return true;
        return m_TargetDepthSurface == surface;
    }
    float GetStereoSeparation() const { return m_StereoSeparation; }
    float GetStereoConvergence() const { return m_StereoConvergence; }
    int32_t GetDepthTextureMode() const { return m_DepthTextureMode; }
    void SetDepthTextureMode(int32_t mode) { m_DepthTextureMode = mode; }
    const Vector3f& GetVelocity() const { return m_Velocity; }
    bool IsRendering() const { return m_IsRendering; }
    bool IsCulling() const { return m_IsCulling; }
    const float* GetLayerCullDistances() const { return m_LayerCullDistances; }
    void SetLayerCullDistances(const float distances[32]);
    bool GetLayerCullSpherical() const { return m_LayerCullSpherical; }
    void SetLayerCullSpherical(bool spherical) { m_LayerCullSpherical = spherical; }
    bool IsWorldToCameraImplicit() const { return m_ImplicitWorldToCamera; }
    // The shader and tag this camera renders with in place of the materials' (none by default).
    void SetReplacementShader(Shader* shader, const std::string& tagName);
    void ResetReplacementShader();

    // "OnTransformChanged": the matrices that depend on the transform are stale.
    void TransformChanged();

    // Draw-once renderers queued for this camera only; cleared after each of its renders.
    IntermediateRendererList& GetIntermediateRenderers() { return m_IntermediateRenderers; }

private:
    void MarkProjectionDirty()
    {
        m_ProjectionDirty = true;
        m_WorldToClipDirty = true;
    }
    Matrix4x4f BuildImplicitProjection(float nearPlane, float farPlane) const;
    void RebuildWorldToClip() const;
    void RebuildCameraToWorld() const;
    RectInt ComputeRoundedPixelRect() const;
    void WarnAboutHDRSupport();
    bool DrawsToScreen() const;

    void PrepareSceneCulling(CullResults& results, bool useOcclusion, int32_t renderingPath);
    void CullScene(CullResults& results);
    // Copies each visible renderer's matrices and bounds into its node.
    void FillVisibleNodes(CullingArrays& arrays);
    // Active lights, the lights of each visible node and the shadowed lights.
    void CullLightsAndNodeLights(CullResults& results);
    void RenderCulled(CullResults& results, int32_t renderFlags);
    void RenderDepthTextures(CullResults& results);
    void RenderDepthTexture(CullResults& results, PPtr<Object>& slot, Shader* shader, int32_t format,
                            const float clearColor[4], const char* propertyName);
    void ReleaseDepthTextures();

    CameraRenderLoop* m_RenderLoop = nullptr;
    PPtr<Object> m_CurrentTarget;
    PPtr<Object> m_DepthTexture;
    PPtr<Object> m_DepthNormalsTexture;

    IntermediateRendererList m_IntermediateRenderers{kMemDynamicArray};
    PPtr<Shader> m_ReplacementShader;
    std::string m_ReplacementTag;
    mutable Matrix4x4f m_WorldToCamera;
    mutable Matrix4x4f m_Projection;
    mutable Matrix4x4f m_WorldToClip;
    // The inverse of world-to-camera, made again after that changes.
    mutable Matrix4x4f m_CameraToWorld;
    mutable bool m_CameraToWorldDirty = true;
    // The rounded window viewport and the window rectangle's generation it was made for.
    mutable RectInt m_CachedWindowViewport;
    mutable uint32_t m_CachedWindowGeneration = 0;
    mutable bool m_WindowViewportCached = false;
    Matrix4x4f m_NonObliqueProjection;
    PPtr<RenderTextureReference> m_TargetTexture;
    RenderSurfaceHandle m_TargetColorSurfaces[4] = {};
    int32_t m_TargetColorSurfaceCount = 1;
    RenderSurfaceHandle m_TargetDepthSurface = nullptr;
    uintptr_t m_TargetExplicitValue = 0;
    uint32_t m_TargetDisplay = 0;
    uint32_t m_ClearFlags = kCameraClearSkybox;
    ColorRGBAf m_BackGroundColor;
    Rectf m_NormalizedViewPortRect{0.0f, 0.0f, 1.0f, 1.0f};
    BitField m_CullingMask{0xFFFFFFFFu};
    uint32_t m_EventMask = 0xFFFFFFFFu;
    float m_Depth = 0.0f;
    Vector3f m_Velocity;
    Vector3f m_LastPosition;
    float m_OrthographicSize = 5.0f;
    float m_FieldOfView = 60.0f;
    float m_NearClip = 0.3f;
    float m_FarClip = 1000.0f;
    int32_t m_RenderingPath = kRenderPathUsePlayerSettings;
    float m_LayerCullDistances[32] = {};
    float m_Aspect = 1.0f;
    int32_t m_TransparencySortMode = 0;
    int32_t m_CubeFace = -1;
    int32_t m_DepthTextureMode = 0;
    mutable bool m_WorldToCameraDirty = true;
    mutable bool m_ProjectionDirty = true;
    mutable bool m_WorldToClipDirty = true;
    bool m_ImplicitWorldToCamera = true;
    bool m_ImplicitProjection = true;
    bool m_ImplicitNonObliqueProjection = true;
    bool m_ImplicitAspect = true;
    bool m_Orthographic = false;
    bool m_OcclusionCulling = true;
    bool m_LayerCullSpherical = false;
    bool m_HDR = false;
    bool m_HDRActive = false;
    bool m_IsRendering = false;
    bool m_IsCulling = false;
    float m_StereoSeparation = 0.022f;
    float m_StereoConvergence = 10.0f;
};

template <class TransferFunction>
void Camera::Transfer(TransferFunction& transfer)
{
    Base::Transfer(transfer);
    transfer.SetVersion(2);
    if constexpr (TransferFunction::kIsRemapping)
    {
        transfer.Transfer(m_TargetTexture, "m_TargetTexture");
    }
    else
    {
        transfer.Transfer(m_ClearFlags, "m_ClearFlags", 0x800);
        transfer.Transfer(m_BackGroundColor, "m_BackGroundColor", 0x800);
        transfer.Transfer(m_NormalizedViewPortRect, "m_NormalizedViewPortRect");
        transfer.Transfer(m_NearClip, "near clip plane");
        transfer.Transfer(m_FarClip, "far clip plane");
        transfer.Transfer(m_FieldOfView, "field of view", 0x800);
        transfer.Transfer(m_Orthographic, "orthographic");
        transfer.Align();
        transfer.Transfer(m_OrthographicSize, "orthographic size");
        transfer.Transfer(m_Depth, "m_Depth");
        transfer.Transfer(m_CullingMask, "m_CullingMask");
        transfer.Transfer(m_RenderingPath, "m_RenderingPath");
        transfer.Transfer(m_TargetTexture, "m_TargetTexture");
        transfer.Transfer(m_TargetDisplay, "m_TargetDisplay");
        transfer.Transfer(m_HDR, "m_HDR");
        transfer.Transfer(m_OcclusionCulling, "m_OcclusionCulling");
        transfer.Align();
        transfer.Transfer(m_StereoConvergence, "m_StereoConvergence");
        transfer.Transfer(m_StereoSeparation, "m_StereoSeparation");
    }
}

// The device clear mask of clear flags: 1 and 2 (and unknown values) colour, depth and stencil,
// 3 depth and stencil, 4 nothing; colourOnly keeps only the colour bit.
uint32_t GetCameraClearMask(uint32_t clearFlags, bool colourOnly);

// The number of displays cameras may target; one when the shell has installed nothing.
void SetDisplayCountFunction(int32_t (*displayCount)());
bool IsDisplayCountFunctionInstalled();

// Draws the camera's GUI layer as the last step of its render; the immediate-mode GUI library
// installs it. Without it a camera draws no GUI layer.
void SetGUILayerRenderFunction(void (*renderGUILayer)(Camera& camera));
void (*GetGUILayerRenderFunction())(Camera& camera);

// What cameras ask of render textures; the textures library answers. Without it a target
// texture has no size and no surfaces of its own.
struct RenderTextureQueries
{
    bool (*getSize)(Object& texture, int32_t& width, int32_t& height) = nullptr;
    void (*getSurfaces)(Object& texture, RenderSurfaceHandle& color, RenderSurfaceHandle& depth) = nullptr;
    // Whether the device can render into textures at all.
    bool (*isUsable)() = nullptr;
    // The texture with its surfaces made; null when it cannot have them (or render textures
    // are unusable).
    Object* (*ensureCreated)(Object* texture) = nullptr;
    // Binds surfaces (the texture's own when colors is null; the back buffer when both are
    // null) and notes the texture as the active one.
    void (*bindTargets)(Object* texture, int32_t count, RenderSurfaceHandle* colors, RenderSurfaceHandle depth,
                        int32_t mipLevel, int32_t face) = nullptr;
    // The render texture the device draws into now; null for the back buffer.
    Object* (*getActive)() = nullptr;
    int32_t (*getAntiAliasing)(Object& texture) = nullptr;
    bool (*isCubemap)(Object& texture) = nullptr;
    // The temporary-texture pool: a side of -1 is the current camera's; null when it has none.
    Object* (*acquireTemporary)(int32_t width, int32_t height, int32_t depth, int32_t format, int32_t readWrite,
                                int32_t antiAliasing) = nullptr;
    void (*releaseTemporary)(Object& texture) = nullptr;
    void (*setPointFiltering)(Object& texture) = nullptr;
    void (*setGlobalTexture)(const char* name, Object* texture) = nullptr;
    // A shadow map from the temporary pool with a 16-bit depth buffer and its surfaces made,
    // filtered bilinearly or by point; null (nothing kept from the pool) when it cannot be made.
    Object* (*acquireShadowMap)(int32_t width, int32_t height, int32_t format, bool cube, bool bilinear) = nullptr;
    // Bytes a render texture of that description with a 16-bit depth buffer takes on the device.
    int32_t (*estimateMemory)(int32_t width, int32_t height, int32_t format, bool cube) = nullptr;
    // What image filters and blits need. The sign of the vertical texel size: upright, or
    // stored upside down (a copy of the back buffer).
    void (*setUpright)(Object& texture, bool upright) = nullptr;
    bool (*isFlipped)(Object& texture) = nullptr;
    // The used part of a texture stored padded (image size over stored size); 1 otherwise.
    void (*getBlitScale)(Object& texture, float& uScale, float& vScale) = nullptr;
    // Binds colour and depth as the single target (mip 0, no face) with the bind flags and
    // sets sRGB writing for the texture (null: the back buffer).
    void (*bindBlitTarget)(Object* texture, RenderSurfaceHandle color, RenderSurfaceHandle depth,
                           uint32_t flags) = nullptr;
    // Copies a rectangle of the current target into the texture.
    void (*grabCurrentTarget)(Object& texture, int32_t x, int32_t y, int32_t width, int32_t height) = nullptr;
};
void SetRenderTextureQueries(const RenderTextureQueries& queries);
const RenderTextureQueries& GetRenderTextureQueries();

// The enabled camera of the first "MainCamera" game object that has one.
Camera* FindMainCamera();

// The camera behind a managed wrapper (see ScriptingObjectConversion.h).
Camera* ScriptingObjectToCamera(ScriptingObjectPtr wrapper);
Camera* ScriptingObjectToCameraOrThrow(ScriptingObjectPtr wrapper);
