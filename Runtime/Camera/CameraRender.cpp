// Rendering one camera: the message order around its render loop, its target and viewport, the
// built-in values it publishes, its clear and skybox, depth textures and standalone renders.
#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/BuiltinParamSlots.h"
#include "Runtime/Shaders/Assets/BuiltinShaders.h"

#include "Runtime/Camera/Blit.h"
#include "Runtime/Camera/CameraRegistry.h"
#include "Runtime/Camera/CameraRenderLoop.h"
#include "Runtime/Camera/CameraUtility.h"
#include "Runtime/Camera/ColorSpaceConversion.h"
#include "Runtime/Camera/CullResults.h"
#include "Runtime/Camera/FlareLayer.h"
#include "Runtime/Camera/FlareManager.h"
#include "Runtime/Camera/RenderSettings.h"
#include "Runtime/Camera/SceneRendererRegistry.h"
#include "Runtime/Camera/ReplacementDrawQueue.h"
#include "Runtime/Camera/Skybox.h"
#include "Runtime/Foundation/Log/LogSink.h"
#include "Runtime/Foundation/Math/TimeConversion.h"
#include "Runtime/Gfx/GfxDevice.h"
#include "Runtime/Gfx/GraphicsCaps.h"
#include "Runtime/Gfx/GraphicsHelper.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/MessageDefinition.h"
#include "Runtime/Objects/ObjectRegistry.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Player/PlayerLoop.h"
#include "Runtime/Player/QualitySettings.h"
#include "Runtime/Player/TimeManager.h"
#include "Runtime/Shaders/Assets/ScriptMapper.h"
#include "Runtime/Shaders/Assets/Shader.h"
#include "Runtime/Shaders/Assets/ShaderRuntime.h"
#include "Runtime/Shaders/BuiltinShaderParamNames.h"
#include "Runtime/Shaders/FastPropertyName.h"
#include "Runtime/Shaders/ShaderKeywords.h"
#include "Runtime/Shaders/ShaderPassGlobals.h"
#include "Runtime/Shaders/ShaderPropertySheet.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace
{
constexpr int32_t kGUILayerClassID = 92;
constexpr int32_t kDepthRenderTextureFormat = 1;
constexpr int32_t kColorRenderTextureFormat = 0;
constexpr int32_t kLinearReadWrite = 1;
constexpr int32_t kNoCubeFace = -1;
constexpr float kMinimumDeltaTime = 0.005f;
constexpr float kMaximumDeltaTime = 0.2f;
// 0.52606636 raised to 2.4: the grey that reads as 0.5 after the sRGB conversion.
constexpr float kLinearGrey = 0.21404114f;
const float kDepthClearColor[4] = {1.0f, 1.0f, 1.0f, 1.0f};
const float kDepthNormalsClearColor[4] = {0.5f, 0.5f, 1.0f, 1.0f};

// Built-in vector and matrix indices, looked up once.
struct CameraBuiltins
{
    int worldSpaceCameraPos = -1, time = -1, sinTime = -1, cosTime = -1, piTime = -1, deltaTime = -1;
    int projectionParams = -1, screenParams = -1, zBufferParams = -1, colorSpaceGrey = -1;
    int worldToCamera = -1, cameraToWorld = -1;
    int32_t reflection = 0;
    int softParticles = -1;

    CameraBuiltins()
    {
        FindBuiltinVectorParam("_WorldSpaceCameraPos", worldSpaceCameraPos);
        FindBuiltinVectorParam("_Time", time);
        FindBuiltinVectorParam("_SinTime", sinTime);
        FindBuiltinVectorParam("_CosTime", cosTime);
        FindBuiltinVectorParam("_PiTime", piTime);
        FindBuiltinVectorParam("kesto_DeltaTime", deltaTime);
        FindBuiltinVectorParam("_ProjectionParams", projectionParams);
        FindBuiltinVectorParam("_ScreenParams", screenParams);
        FindBuiltinVectorParam("_ZBufferParams", zBufferParams);
        FindBuiltinVectorParam("kesto_ColorSpaceGrey", colorSpaceGrey);
        FindBuiltinMatrixParam("_WorldToCamera", worldToCamera);
        FindBuiltinMatrixParam("_CameraToWorld", cameraToWorld);
        reflection = FastPropertyName::FromString("_Reflection");
        softParticles = FindOrAddShaderKeyword("SOFTPARTICLES_ON");
    }
};

const CameraBuiltins& CameraBuiltinIndices()
{
    static const CameraBuiltins builtins;
    return builtins;
}


Object* ResolveCameraObject(int32_t instanceID)
{
    return instanceID != 0 ? DereferenceInstanceID(instanceID) : nullptr;
}

void ReleaseCameraTextureToPool(PPtr<Object>& slot)
{
    Object* texture = ResolveCameraObject(slot.GetInstanceID());
    const RenderTextureQueries& textures = GetRenderTextureQueries();
    if (texture != nullptr && textures.releaseTemporary != nullptr)
        textures.releaseTemporary(*texture);
    slot = PPtr<Object>();
}

bool IsGLESRendererOfCamera(GfxDeviceRenderer renderer)
{
    const int value = static_cast<int>(renderer);
    return value == 8 || value == 10 || value == 11;
}

bool IsEnabledBehaviour(Component* component)
{
    auto* behaviour = dynamic_cast<Behaviour*>(component);
    return behaviour != nullptr && behaviour->GetEnabled();
}

// A hidden shader usable on this device; null (and looked up again next time) otherwise.
Shader* FindUsableHiddenShader(const char* name)
{
    Shader* shader = FindShaderByName(name);
    GfxDevice* device = GetCurrentGfxDevice();
    if (shader == nullptr || device == nullptr || !shader->IsSupported() || !shader->PrepareForDevice(*device))
        return nullptr;
    return shader;
}
} // namespace

Shader* Camera::GetDepthShader() const
{
    if (Shader* shader = FindUsableHiddenShader("Hidden/Camera-DepthTexture"))
        return shader;
    // Before anything loaded it, the name map does not know the built-in shader yet.
    Shader* shader = FindBuiltinShader("Camera-DepthTexture.shader");
    GfxDevice* device = GetCurrentGfxDevice();
    if (shader == nullptr || device == nullptr || !shader->IsSupported() || !shader->PrepareForDevice(*device))
        return nullptr;
    return shader;
}

Camera::~Camera()
{
    delete m_RenderLoop;
}

CameraRenderLoop& Camera::GetRenderLoop()
{
    if (m_RenderLoop == nullptr)
        m_RenderLoop = new CameraRenderLoop(*this);
    return *m_RenderLoop;
}

Object* Camera::GetCurrentTarget() const
{
    return ResolveCameraObject(m_CurrentTarget.GetInstanceID());
}

void Camera::SetCurrentTarget(Object* texture)
{
    m_CurrentTarget = PPtr<Object>(texture != nullptr ? texture->GetInstanceID() : 0);
}

Object* Camera::GetTargetTextureObject() const
{
    return HasTargetTexture() ? ResolveCameraObject(m_TargetTexture.GetInstanceID()) : nullptr;
}

Object* Camera::GetDepthTexture() const
{
    return ResolveCameraObject(m_DepthTexture.GetInstanceID());
}

Object* Camera::GetDepthNormalsTexture() const
{
    return ResolveCameraObject(m_DepthNormalsTexture.GetInstanceID());
}

void Camera::Render(CullResults& results, int32_t renderFlags)
{
    if (CameraFrameHooks& hooks = GetCameraFrameHooks(); hooks.renderCamera != nullptr)
    {
        GetCameraRegistry().SetCurrentCamera(this);
        m_IsRendering = true;
        hooks.renderCamera(*this, results, renderFlags);
        m_IsRendering = false;
        if ((renderFlags & kRenderFlagKeepIntermediateRenderers) == 0)
            m_IntermediateRenderers.Clear(0);
        return;
    }
    RenderCulled(results, renderFlags);
}

void Camera::RenderCulled(CullResults& results, int32_t renderFlags)
{
    if (!IsValidForRendering() || !results.valid)
        return;
    if (m_IsRendering)
    {
        ReportLogMessage("Attempting to render from a camera that is currently rendering. Create a copy of the camera "
                         "(Camear.CopyFrom) if you wish to do this.",
                         0, "", __LINE__, kLogModeWarning, GetInstanceID());
        return;
    }
    m_IsRendering = true;
    const Vector3f position = GetPosition();
    const TimeManager* time = GetTimeManagerIfExists();
    const float deltaTime = time != nullptr ? time->GetDeltaTime() : 0.0f;
    m_Velocity = deltaTime > 0.0f ? (position - m_LastPosition) * (1.0f / deltaTime) : Vector3f::zero;
    m_LastPosition = position;

    GetCameraRegistry().SetCurrentCamera(this);
    RenderDepthTextures(results);
    SetupRender(renderFlags | kSetupImageFilters);

    const bool replacementRender = (renderFlags & kRenderFlagReplacement) != 0;
    if (!replacementRender)
        SendMessageToGameObject(kOnPreRender, MessagePayload{});
    GetRenderLoop().Render(results.renderingPath, results, false);
    if (!replacementRender)
        SendMessageToGameObject(kOnPostRender, MessagePayload{});
    if (GfxDevice* device = GetCurrentGfxDevice())
        device->SetWorldTransformType(0, false);
    ReplaceFailedShadersWithErrorShader();

    const bool forced = (renderFlags & kRenderFlagForced) != 0;
    if (forced || GetEnabled())
    {
        if (results.replacementShader == nullptr)
        {
            if (GameObject* gameObject = GetGameObject();
                gameObject != nullptr && IsEnabledBehaviour(gameObject->FindComponentExact(FlareLayer::kClassID)))
                GetFlareManager().Render();
            GetCameraRegistry().CallOnRenderObject();
        }
        GetRenderLoop().RenderImageEffects(GetTargetTextureObject(), false);
    }

    m_CurrentTarget = PPtr<Object>(m_TargetTexture.GetInstanceID());
    m_IsRendering = false;

    const bool drawGUILayer = !replacementRender && (forced || GetEnabled());
    GameObject* gameObject = GetGameObject();
    if (drawGUILayer && gameObject != nullptr && GetGUILayerRenderFunction() != nullptr &&
        IsEnabledBehaviour(gameObject->FindComponentExact(kGUILayerClassID)))
        GetGUILayerRenderFunction()(*this);

    if ((renderFlags & kRenderFlagKeepIntermediateRenderers) == 0)
        m_IntermediateRenderers.Clear(0);
    GetRenderLoop().ReleaseTemporaryTextures();
    ReleaseDepthTextures();
}

void Camera::ReleaseDepthTextures()
{
    ReleaseCameraTextureToPool(m_DepthTexture);
    ReleaseCameraTextureToPool(m_DepthNormalsTexture);
}

void Camera::RenderDepthTextures(CullResults& results)
{
    const CameraBuiltins& builtins = CameraBuiltinIndices();
    ShaderKeywordSet& keywords = GetGlobalShaderKeywords();
    keywords.Disable(builtins.softParticles);
    const QualitySettings* quality = GetQualitySettingsIfExists();
    const bool softParticles = quality != nullptr && quality->GetCurrent().softParticles;
    const bool deferred = GetRenderingPath() == kRenderPathDeferredLighting;
    if (softParticles && deferred)
        keywords.Enable(builtins.softParticles);

    const GraphicsCaps& caps = GetGraphicsCaps();
    int32_t mode = m_DepthTextureMode;
    if (deferred)
    {
        // The deferred loop makes the depth texture itself where the device has native ones.
        mode = caps.hasNativeDepthTexture ? (mode & ~kDepthTextureModeDepth) : (mode | kDepthTextureModeDepth);
        mode &= ~kDepthTextureModeDepthNormals;
    }
    if (mode == 0)
        return;
    const RenderTextureQueries& textures = GetRenderTextureQueries();
    if (textures.isUsable == nullptr || !textures.isUsable() || caps.shaderCaps < 20 ||
        !caps.supportsRenderTextureFormat[kDepthRenderTextureFormat])
        return;
    if ((mode & kDepthTextureModeDepth) != 0 && softParticles)
        keywords.Enable(builtins.softParticles);
    if (!IsValidForRendering())
        return;

    if ((mode & kDepthTextureModeDepth) != 0)
        RenderDepthTexture(results, m_DepthTexture, FindUsableHiddenShader("Hidden/Camera-DepthTexture"),
                           kDepthRenderTextureFormat, kDepthClearColor, "_CameraDepthTexture");
    if ((mode & kDepthTextureModeDepthNormals) != 0)
        RenderDepthTexture(results, m_DepthNormalsTexture, FindUsableHiddenShader("Hidden/Camera-DepthNormalTexture"),
                           kColorRenderTextureFormat, kDepthNormalsClearColor, "_CameraDepthNormalsTexture");

    GfxDevice* device = GetCurrentGfxDevice();
    if (device != nullptr && IsGLESRendererOfCamera(device->GetRenderer()) && textures.bindTargets != nullptr)
        textures.bindTargets(GetCurrentTarget(), 0, nullptr, nullptr, 0, kNoCubeFace);
}

void Camera::RenderDepthTexture(CullResults& results, PPtr<Object>& slot, Shader* shader, int32_t format,
                                const float clearColor[4], const char* propertyName)
{
    if (shader == nullptr)
        return;
    const RenderTextureQueries& textures = GetRenderTextureQueries();
    ReleaseCameraTextureToPool(slot);
    if (textures.acquireTemporary == nullptr)
        return;
    Object* texture = textures.acquireTemporary(-1, -1, 1, format, kLinearReadWrite, 1);
    if (texture == nullptr)
        return;
    slot = PPtr<Object>(texture->GetInstanceID());
    if (textures.setPointFiltering != nullptr)
        textures.setPointFiltering(*texture);
    if (textures.bindTargets != nullptr)
        textures.bindTargets(texture, 0, nullptr, nullptr, 0, kNoCubeFace);
    GraphicsHelper::Clear(kGfxClearAll, clearColor, 1.0f, 0);
    SetupRender(0);
    DrawNodesWithReplacement(results.GetVisibleNodes(), *shader, "RenderType");
    if (GfxDevice* device = GetCurrentGfxDevice())
        device->SetWorldTransformType(0, false);
    if (textures.setGlobalTexture != nullptr)
        textures.setGlobalTexture(propertyName, texture);
}

void Camera::SetupRender(int32_t setupFlags)
{
    GfxDevice* device = GetCurrentGfxDevice();
    const GraphicsCaps& caps = GetGraphicsCaps();
    const QualitySettings* quality = GetQualitySettingsIfExists();
    const int32_t antiAliasing = quality != nullptr ? quality->GetCurrent().antiAliasing : 0;
    const bool deferred = GetRenderingPath() == kRenderPathDeferredLighting;
    const int32_t hdrFormat = device != nullptr ? device->GetDefaultHDRRTFormat() : -1;
    const bool hdrSupported =
        hdrFormat >= 0 && hdrFormat < GraphicsCaps::kRenderTextureFormatCount && caps.supportsRenderTextureFormat[hdrFormat];
    m_HDRActive = m_HDR && hdrSupported && (antiAliasing == 0 || deferred);

    const bool needsIntermediate = NeedsIntermediate();
    ImageFilters& filters = GetRenderLoop().GetImageFilters();
    if ((setupFlags & kSetupImageFilters) != 0)
        filters.Prepare(needsIntermediate, m_HDRActive, IntermediateSampleCount());
    Object* targetTexture = GetTargetTextureObject();
    Object* chainTarget = nullptr;
    if (!MustGrabBackBuffer(needsIntermediate))
    {
        if ((setupFlags & kSetupFinalFilterTarget) != 0)
            chainTarget = filters.GetFinalTarget();
        else
        {
            chainTarget = filters.GetFirstTarget();
            // The camera draws over what its texture holds, so the chain starts from that.
            if (chainTarget != nullptr && targetTexture != nullptr &&
                (m_ClearFlags == kCameraClearDepthOnly || m_ClearFlags == kCameraClearNothing))
                BlitCopy(targetTexture, chainTarget);
        }
    }
    SetCurrentTarget(chainTarget != nullptr ? chainTarget : targetTexture);
    CameraRegistry& registry = GetCameraRegistry();
    registry.SetCurrentPixelViewport(RoundRectToPixels(GetPixelRect(false)));

    if ((setupFlags & kSetupRenderTarget) != 0 && device != nullptr)
    {
        const RenderTextureQueries& textures = GetRenderTextureQueries();
        Object* target = GetCurrentTarget();
        if (target != nullptr)
            target = textures.ensureCreated != nullptr ? textures.ensureCreated(target) : nullptr;
        m_CurrentTarget = PPtr<Object>(target != nullptr ? target->GetInstanceID() : 0);
        if (textures.bindTargets != nullptr)
        {
            if (target != nullptr)
            {
                const bool cube = textures.isCubemap != nullptr && textures.isCubemap(*target);
                textures.bindTargets(target, 0, nullptr, nullptr, 0, cube ? m_CubeFace : kNoCubeFace);
            }
            else if (m_TargetColorSurfaces[0] != nullptr)
                textures.bindTargets(nullptr, m_TargetColorSurfaceCount, m_TargetColorSurfaces, m_TargetDepthSurface, 0,
                                     kNoCubeFace);
            else
                textures.bindTargets(nullptr, 0, nullptr, nullptr, 0, kNoCubeFace);
        }
        if (m_TargetDisplay == 0)
        {
            const RenderSurfaceHandle bound = device->GetActiveRenderColorSurface(0);
            RectInt viewport = bound == nullptr || bound->backBuffer ? registry.GetCurrentPixelViewport()
                                                                      : RoundRectToPixels(GetTargetRect());
            FlipRectForRenderTarget(*device, viewport);
            device->SetViewport(viewport.x, viewport.y, viewport.width, viewport.height);
        }
    }
    if (device != nullptr)
    {
        device->SetProjectionMatrix(GetProjectionMatrix());
        device->SetViewMatrix(GetWorldToCameraMatrix());
    }
    SetCameraShaderProperties();
}

void Camera::SetupCurrent()
{
    GetCameraRegistry().SetCurrentCamera(this);
    SetupRender(kRenderFlagForced | kSetupRenderTarget);
}

void Camera::SetCameraShaderProperties()
{
    GfxDevice* device = GetCurrentGfxDevice();
    if (device == nullptr)
        return;
    const CameraBuiltins& builtins = CameraBuiltinIndices();
    GameObject* gameObject = GetGameObject();
    Transform* transform = gameObject != nullptr ? gameObject->GetTransform() : nullptr;
    const Vector3f position = transform != nullptr ? transform->GetPosition() : Vector3f::zero;
    const Quaternionf rotation = transform != nullptr ? transform->GetRotation() : Quaternionf::identity();

    SetBuiltinVector(*device, builtins.worldSpaceCameraPos, position.x, position.y, position.z, 0.0f);
    Matrix4x4f worldToCamera, cameraToWorld;
    worldToCamera.SetTRInverse(position, rotation);
    cameraToWorld.SetTR(position, rotation);
    SetBuiltinMatrix(*device, builtins.worldToCamera, worldToCamera);
    SetBuiltinMatrix(*device, builtins.cameraToWorld, cameraToWorld);
    Matrix4x4f reflection;
    reflection.SetTR(Vector3f::zero, rotation);
    reflection.Scale(Vector3f(1.0f, -1.0f, 1.0f));
    GetGlobalShaderProperties().SetMatrix(builtins.reflection, reflection.GetPtr());
    SetCameraWorldClipPlanes(*device);

    const TimeManager* time = GetTimeManagerIfExists();
    const float t = time != nullptr ? static_cast<float>(time->GetTimeSinceLevelLoad()) : 0.0f;
    SetBuiltinVector(*device, builtins.time, t / 20.0f, t, 2.0f * t, 3.0f * t);
    SetBuiltinVector(*device, builtins.sinTime, std::sin(t / 8.0f), std::sin(t / 4.0f), std::sin(t / 2.0f), std::sin(t));
    SetBuiltinVector(*device, builtins.cosTime, std::cos(t / 8.0f), std::cos(t / 4.0f), std::cos(t / 2.0f), std::cos(t));
    const float pi = std::numbers::pi_v<float>;
    SetBuiltinVector(*device, builtins.piTime, std::fmod(t, pi), std::fmod(2.0f * t, pi), std::fmod(3.0f * t, pi),
              std::fmod(4.0f * t, pi));
    const float dt = std::clamp(time != nullptr ? time->GetDeltaTime() : 0.0f, kMinimumDeltaTime, kMaximumDeltaTime);
    const float smoothDt =
        std::clamp(time != nullptr ? time->GetSmoothDeltaTime() : 0.0f, kMinimumDeltaTime, kMaximumDeltaTime);
    SetBuiltinVector(*device, builtins.deltaTime, dt, 1.0f / dt, smoothDt, 1.0f / smoothDt);

    const float nearPlane = GetProjectionNear();
    const float farPlane = GetProjectionFar();
    SetBuiltinVector(*device, builtins.projectionParams, device->GetInvertProjectionMatrix() ? -1.0f : 1.0f, nearPlane,
              farPlane, 1.0f / farPlane);
    const Rectf pixels = GetPixelRect(true);
    SetBuiltinVector(*device, builtins.screenParams, pixels.width, pixels.height, 1.0f + 1.0f / pixels.width,
              1.0f + 1.0f / pixels.height);
    const float farOverNear = farPlane / nearPlane;
    SetBuiltinVector(*device, builtins.zBufferParams, 1.0f - farOverNear, farOverNear, (1.0f - farOverNear) / farPlane,
              farOverNear / farPlane);
    const float grey = IsLinearColorSpace() ? kLinearGrey : 0.5f;
    SetBuiltinVector(*device, builtins.colorSpaceGrey, grey, grey, grey, 0.5f);
}

uint32_t GetCameraClearMask(uint32_t clearFlags, bool colourOnly)
{
    const uint32_t colour = colourOnly ? kGfxClearColor : kGfxClearAll;
    switch (clearFlags)
    {
    case kCameraClearSkybox:
    case kCameraClearSolidColor: return kGfxClearAll & colour;
    case kCameraClearDepthOnly: return (kGfxClearDepth | kGfxClearStencil) & colour;
    case kCameraClearNothing: return 0;
    default: return kGfxClearAll & colour;
    }
}

void Camera::Clear(bool colourOnly)
{
    const uint32_t mask = GetCameraClearMask(m_ClearFlags, colourOnly);
    GfxDevice* device = GetCurrentGfxDevice();
    if (mask == 0 || device == nullptr)
        return;
    const ColorRGBAf color = IsLinearColorSpace() ? LinearColorFromSRGB(m_BackGroundColor) : m_BackGroundColor;
    const float values[4] = {color.r, color.g, color.b, color.a};
    RectInt rect = RoundRectToPixels(GetTargetRect());
    FlipRectForRenderTarget(*device, rect);
    device->SetViewport(rect.x, rect.y, rect.width, rect.height);
    device->SetScissorRect(rect.x, rect.y, rect.width, rect.height);
    const uint64_t start = GetPlatformTicks();
    GraphicsHelper::Clear(mask, values, 1.0f, 0);
    device->GetFrameStats().clearTicks += GetPlatformTicks() - start;
    device->DisableScissor();
}

Material* Camera::GetSkyboxMaterial() const
{
    GameObject* gameObject = const_cast<Camera*>(this)->GetGameObject();
    if (gameObject != nullptr)
    {
        auto* skybox = static_cast<Skybox*>(gameObject->FindComponentExact(Skybox::kClassID));
        if (skybox != nullptr && skybox->GetEnabled())
            if (Material* material = skybox->GetMaterial())
                return material;
    }
    const RenderSettings* settings = GetRenderSettingsIfExists();
    return settings != nullptr ? settings->GetSkyboxMaterial() : nullptr;
}

void Camera::RenderSkybox()
{
    if (m_ClearFlags != kCameraClearSkybox)
        return;
    if (Material* material = GetSkyboxMaterial())
        DrawSkyboxMaterial(material, *this);
}

Rectf Camera::GetTargetRect() const
{
    Object* current = GetCurrentTarget();
    if (current == nullptr || current->GetInstanceID() == m_TargetTexture.GetInstanceID())
        return GetPixelRect(false);
    int32_t width = 0, height = 0;
    const RenderTextureQueries& textures = GetRenderTextureQueries();
    if (textures.getSize == nullptr || !textures.getSize(*current, width, height))
        return GetPixelRect(false);
    return Rectf(0.0f, 0.0f, static_cast<float>(width), static_cast<float>(height));
}

bool Camera::NeedsIntermediate() const
{
    if (GetRenderingPath() == kRenderPathDeferredLighting)
        return true;
    const QualitySettings* quality = GetQualitySettingsIfExists();
    if (GetGraphicsCaps().hasMultiSampleRT && quality != nullptr && quality->GetCurrent().antiAliasing > 1)
        return false;
    return m_RenderLoop != nullptr && m_RenderLoop->GetImageFilters().HasFilters();
}

int32_t Camera::IntermediateSampleCount() const
{
    Object* texture = HasTargetTexture() ? ResolveCameraObject(m_TargetTexture.GetInstanceID()) : nullptr;
    const RenderTextureQueries& textures = GetRenderTextureQueries();
    if (texture != nullptr && GetGraphicsCaps().hasMultiSampleRT && GetRenderingPath() != kRenderPathDeferredLighting &&
        textures.getAntiAliasing != nullptr)
        return textures.getAntiAliasing(*texture);
    return 1;
}

bool Camera::MustGrabBackBuffer(bool needsIntermediate) const
{
    if (needsIntermediate || HasTargetTexture())
        return false;
    const RenderSurfaceHandle first = m_TargetColorSurfaces[0];
    if (first != nullptr && !first->backBuffer)
        return false;
    const QualitySettings* quality = GetQualitySettingsIfExists();
    const bool multisampled =
        GetGraphicsCaps().hasMultiSampleRT && quality != nullptr && quality->GetCurrent().antiAliasing > 1;
    return multisampled || m_ClearFlags == kCameraClearDepthOnly || m_ClearFlags == kCameraClearNothing;
}

void Camera::RenderStandalone(int32_t renderFlags, Shader* replacementShader, const std::string& replacementTag)
{
    PrepareRenderersForFrame();
    const PlayerLoopHooks& loop = GetPlayerLoopHooks();
    for (void (*hook)() : {loop.canvasRects, loop.canvasCameraSpace, loop.canvasWillRender})
        if (hook != nullptr)
            hook();

    GfxDevice* device = GetCurrentGfxDevice();
    if (device == nullptr)
        return;
    CameraRegistry& registry = GetCameraRegistry();
    const bool restore = (renderFlags & kRenderFlagDontRestoreState) == 0;
    int savedViewport[4] = {0, 0, 0, 0};
    device->GetViewport(savedViewport);
    const RenderTextureQueries& textures = GetRenderTextureQueries();
    const int32_t savedActive = [&] {
        Object* active = textures.getActive != nullptr ? textures.getActive() : nullptr;
        return active != nullptr ? active->GetInstanceID() : 0;
    }();
    const int32_t savedCamera = registry.GetCurrentCameraID();
    const Matrix4x4f savedView(device->GetViewMatrix());
    const Matrix4x4f savedWorld(device->GetWorldMatrix());
    const Matrix4x4f savedProjection(device->GetProjectionMatrix());

    registry.SetCurrentCamera(this);
    if (m_ImplicitAspect)
        ResetAspect();
    // What the canvases add to the scene's queue is for this render alone: the frame submits
    // its own, and a second copy would draw them twice.
    const size_t sceneIntermediates =
        HasSceneRendererRegistry() ? GetSceneRendererRegistry().GetIntermediateRenderers().GetCount() : 0;
    if (GetCameraFrameHooks().submitCanvasesForCamera != nullptr)
        GetCameraFrameHooks().submitCanvasesForCamera(*this);
    CullResults results;
    ReplacementCull(replacementShader, replacementShader != nullptr ? replacementTag : std::string(), results);

    const bool openedFrame = !device->IsInsideFrame();
    if (openedFrame)
        device->BeginFrame();
    if (device->IsValidState())
        Render(results, renderFlags | (replacementShader != nullptr ? kRenderFlagForced | kRenderFlagReplacement
                                                                    : kRenderFlagForced));

    if (restore && device->IsValidState())
    {
        Camera* previous = dynamic_cast<Camera*>(ResolveCameraObject(savedCamera));
        registry.SetCurrentCamera(previous);
        if (previous != nullptr)
            previous->SetupRender(0);
        if (textures.bindTargets != nullptr)
            textures.bindTargets(ResolveCameraObject(savedActive), 0, nullptr, nullptr, 0, kNoCubeFace);
        device->SetViewport(savedViewport[0], savedViewport[1], savedViewport[2], savedViewport[3]);
        device->SetProjectionMatrix(savedProjection);
        device->SetViewMatrix(savedView);
        device->SetWorldMatrix(savedWorld);
        SetCameraWorldClipPlanes(*device);
    }
    if (HasSceneRendererRegistry())
        GetSceneRendererRegistry().GetIntermediateRenderers().Clear(sceneIntermediates);
    if (openedFrame)
        device->EndFrame();
}
