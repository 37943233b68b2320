#include "Runtime/Camera/Camera.h"

#include "Runtime/Camera/CameraRegistry.h"
#include "Runtime/Camera/CameraUtility.h"
#include "Runtime/Camera/CullResults.h"
#include "Runtime/Foundation/Log/LogSink.h"
#include "Runtime/Gfx/GfxDevice.h"
#include "Runtime/Gfx/GraphicsCaps.h"
#include "Runtime/Objects/ClassRegistration.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/GameObjectQueries.h"
#include "Runtime/Objects/MessageTables.h"
#include "Runtime/Objects/ObjectRegistry.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Player/PlayerSettings.h"
#include "Runtime/Player/QualitySettings.h"
#include "Runtime/Serialize/FormerFieldNameRegistry.h"

#include <algorithm>
#include <cmath>

namespace
{
constexpr float kMinimumPerspectiveNear = 0.01f;
constexpr float kMinimumPlaneGap = 0.01f;
constexpr float kMinimumViewportSize = 0.00001f;
constexpr float kMinimumProjectionSize = 0.000001f;
constexpr int32_t kMainCameraTag = 5;
const ColorRGBAf kDefaultBackgroundColor(49.0f / 255.0f, 77.0f / 255.0f, 121.0f / 255.0f, 5.0f / 255.0f);

int32_t (*g_DisplayCount)() = nullptr;
RenderTextureQueries g_RenderTextureQueries;
void (*g_GUILayerRender)(Camera& camera) = nullptr;

Object* ResolveRenderTexture(int32_t textureID)
{
    if (textureID == 0)
        return nullptr;
    Object* object = DereferenceInstanceID(textureID);
    return object != nullptr && IsDerivedFromChecked(object->GetClassID(), RenderTextureReference::kClassID) ? object : nullptr;
}

void OnTransformChangedMessage(Object* receiver, int32_t, const MessagePayload&)
{
    static_cast<Camera*>(receiver)->TransformChanged();
}
} // namespace

Camera::Camera(MemoryLabel label, ObjectCreationMode mode) : Behaviour(label, mode), m_BackGroundColor(kDefaultBackgroundColor)
{
    if (GfxDevice* device = GetCurrentGfxDevice())
    {
        m_TargetColorSurfaces[0] = device->GetBackBufferColorSurface();
        m_TargetDepthSurface = device->GetBackBufferDepthSurface();
    }
}

void Camera::Reset()
{
    Behaviour::Reset();
    m_NormalizedViewPortRect = Rectf(0.0f, 0.0f, 1.0f, 1.0f);
    m_BackGroundColor = kDefaultBackgroundColor;
    m_Depth = 0.0f;
    m_NearClip = 0.3f;
    m_FarClip = 1000.0f;
    m_RenderingPath = kRenderPathUsePlayerSettings;
    m_Aspect = 1.0f;
    m_Orthographic = false;
    m_HDR = false;
    m_TransparencySortMode = 0;
    m_OrthographicSize = 5.0f;
    m_FieldOfView = 60.0f;
    m_ClearFlags = kCameraClearSkybox;
    m_WorldToCameraDirty = m_ProjectionDirty = m_WorldToClipDirty = true;
    m_TargetDisplay = 0;
}

void Camera::CheckConsistency()
{
    Behaviour::CheckConsistency();
    m_RenderingPath = std::clamp(m_RenderingPath, static_cast<int32_t>(kRenderPathUsePlayerSettings),
                                 static_cast<int32_t>(kRenderPathDeferredLighting));
    if (!m_Orthographic && m_NearClip < kMinimumPerspectiveNear)
        m_NearClip = kMinimumPerspectiveNear;
    // Also for orthographic cameras, whose near plane may be zero or behind the camera. The
    // negated test also lifts a far plane that is not a number.
    if (!(m_FarClip >= m_NearClip + kMinimumPlaneGap))
        m_FarClip = m_NearClip + kMinimumPlaneGap;
}

void Camera::Awaken(AwakeMode mode)
{
    Behaviour::Awaken(mode);
    if ((static_cast<int32_t>(mode) & 1) == 0 && IsAddedToManager())
    {
        LeaveRegistry();
        JoinRegistry();
    }
    m_WorldToCameraDirty = m_ProjectionDirty = m_WorldToClipDirty = true;
    if (m_ImplicitAspect)
        ResetAspect();
    if (m_HDR)
        WarnAboutHDRSupport();
}

void Camera::JoinRegistry()
{
    GetCameraRegistry().AddCamera(*this);
    if (m_ImplicitAspect)
        ResetAspect();
    m_LastPosition = GetPosition();
    m_Velocity = Vector3f::zero;
    const int32_t displays = g_DisplayCount != nullptr ? g_DisplayCount() : 1;
    if (static_cast<int64_t>(m_TargetDisplay) >= displays)
        SetEnabled(false);
}

void Camera::LeaveRegistry()
{
    GetCameraRegistry().RemoveCamera(*this);
}

void Camera::TransformChanged()
{
    m_WorldToCameraDirty = true;
    m_WorldToClipDirty = true;
}

// Matrices

const Matrix4x4f& Camera::GetWorldToCameraMatrix() const
{
    if (m_WorldToCameraDirty && m_ImplicitWorldToCamera)
    {
        Matrix4x4f flipZ;
        flipZ.SetScale(Vector3f(1.0f, 1.0f, -1.0f));
        const GameObject* gameObject = GetGameObject();
        Transform* transform = gameObject != nullptr ? const_cast<GameObject*>(gameObject)->GetTransform() : nullptr;
        m_WorldToCamera = transform != nullptr ? flipZ * transform->GetWorldToLocalRTMatrix() : flipZ;
        m_WorldToCameraDirty = false;
        m_CameraToWorldDirty = true;
    }
    return m_WorldToCamera;
}

// An explicit world-to-camera matrix keeps its dirty flag (nothing rebuilds it), so the
// inverse is then made anew on every call rather than kept stale.
void Camera::RebuildCameraToWorld() const
{
    const Matrix4x4f& worldToCamera = GetWorldToCameraMatrix();
    if (m_CameraToWorldDirty || m_WorldToCameraDirty)
    {
        Matrix4x4f::InvertGeneral(worldToCamera, m_CameraToWorld);
        m_CameraToWorldDirty = false;
    }
}

Matrix4x4f Camera::BuildImplicitProjection(float nearPlane, float farPlane) const
{
    Matrix4x4f matrix;
    if (m_Orthographic)
        matrix.SetOrtho(-m_OrthographicSize * m_Aspect, m_OrthographicSize * m_Aspect, -m_OrthographicSize,
                        m_OrthographicSize, nearPlane, farPlane);
    else
        matrix.SetPerspective(m_FieldOfView, m_Aspect, nearPlane, farPlane);
    return matrix;
}

const Matrix4x4f& Camera::GetProjectionMatrix() const
{
    if (m_ProjectionDirty && m_ImplicitProjection)
    {
        m_Projection = BuildImplicitProjection(m_NearClip, m_FarClip);
        m_ProjectionDirty = false;
    }
    return m_Projection;
}

void Camera::RebuildWorldToClip() const
{
    m_WorldToClip = GetProjectionMatrix() * GetWorldToCameraMatrix();
    m_WorldToClipDirty = false;
}

Vector3f Camera::GetPosition() const
{
    const GameObject* gameObject = GetGameObject();
    const Transform* transform = gameObject != nullptr ? const_cast<GameObject*>(gameObject)->GetTransform() : nullptr;
    return transform != nullptr ? transform->GetPosition() : Vector3f::zero;
}

void Camera::SetProjectionMatrix(const Matrix4x4f& matrix)
{
    m_Projection = matrix;
    m_ImplicitProjection = false;
    m_ProjectionDirty = false;
    m_WorldToClipDirty = true;
    // Row 2 of columns 0 and 1 carries an oblique near plane.
    if (matrix.Get(2, 0) == 0.0f && matrix.Get(2, 1) == 0.0f)
    {
        m_NonObliqueProjection = matrix;
        m_ImplicitNonObliqueProjection = false;
    }
}

void Camera::ResetProjectionMatrix()
{
    m_ImplicitProjection = true;
    m_ImplicitNonObliqueProjection = true;
    MarkProjectionDirty();
}

void Camera::SetWorldToCameraMatrix(const Matrix4x4f& matrix)
{
    m_WorldToCamera = matrix;
    m_ImplicitWorldToCamera = false;
    m_WorldToCameraDirty = false;
    m_CameraToWorldDirty = true;
    m_WorldToClipDirty = true;
}

void Camera::ResetWorldToCameraMatrix()
{
    m_ImplicitWorldToCamera = true;
    m_WorldToCameraDirty = true;
    m_WorldToClipDirty = true;
}

Matrix4x4f Camera::GetProjectionWithNear(float nearPlane) const
{
    if (m_ImplicitNonObliqueProjection)
        return BuildImplicitProjection(nearPlane, m_FarClip);
    const Matrix4x4f& m = m_NonObliqueProjection;
    const float n = m_NearClip;
    const float scale = nearPlane / n;
    const float horizontal = 2.0f * n / m.Get(0, 0);
    const float vertical = 2.0f * n / m.Get(1, 1);
    const float right = scale * horizontal * (m.Get(0, 2) + 1.0f) * 0.5f;
    const float left = scale * horizontal * ((m.Get(0, 2) + 1.0f) * 0.5f - 1.0f);
    const float top = scale * vertical * (m.Get(1, 2) + 1.0f) * 0.5f;
    const float bottom = scale * vertical * ((m.Get(1, 2) + 1.0f) * 0.5f - 1.0f);
    Matrix4x4f frustum;
    frustum.SetFrustum(left, right, top, bottom, nearPlane, m_FarClip);
    return frustum;
}

Matrix4x4f Camera::GetProjectionWithPlanes(float nearPlane, float farPlane) const
{
    return BuildImplicitProjection(nearPlane, farPlane);
}

float Camera::GetProjectionNear() const
{
    const Matrix4x4f& m = GetProjectionMatrix();
    if (m_ImplicitProjection || m.Get(0, 1) != 0.0f || m.Get(0, 2) != 0.0f || m.Get(1, 0) != 0.0f ||
        m.Get(1, 2) != 0.0f || m.Get(2, 0) != 0.0f || m.Get(2, 1) != 0.0f)
        return m_NearClip;
    const Vector3f normal(m.Get(3, 0) + m.Get(2, 0), m.Get(3, 1) + m.Get(2, 1), m.Get(3, 2) + m.Get(2, 2));
    return -(m.Get(3, 3) + m.Get(2, 3)) / Magnitude(normal);
}

float Camera::GetProjectionFar() const
{
    const Matrix4x4f& m = GetProjectionMatrix();
    if (m_ImplicitProjection || m.Get(0, 1) != 0.0f || m.Get(0, 2) != 0.0f || m.Get(1, 0) != 0.0f ||
        m.Get(1, 2) != 0.0f || m.Get(2, 0) != 0.0f || m.Get(2, 1) != 0.0f)
        return m_FarClip;
    const Vector3f normal(m.Get(3, 0) - m.Get(2, 0), m.Get(3, 1) - m.Get(2, 1), m.Get(3, 2) - m.Get(2, 2));
    return (m.Get(3, 3) - m.Get(2, 3)) / Magnitude(normal);
}

// Pixel rectangle and aspect

Rectf Camera::GetPixelRect(bool dropWindowOrigin) const
{
    Rectf target;
    int32_t width = 0;
    int32_t height = 0;
    Object* texture = ResolveRenderTexture(m_TargetTexture.GetInstanceID());
    if (texture != nullptr && g_RenderTextureQueries.getSize != nullptr &&
        g_RenderTextureQueries.getSize(*texture, width, height))
        target = Rectf(0.0f, 0.0f, static_cast<float>(width), static_cast<float>(height));
    // The back buffer every camera starts with is the screen, which the window rectangle
    // describes; only buffers set explicitly size the camera by themselves.
    else if (m_TargetExplicitValue != 0 && m_TargetColorSurfaces[0] != nullptr)
        target = Rectf(0.0f, 0.0f, static_cast<float>(m_TargetColorSurfaces[0]->width),
                       static_cast<float>(m_TargetColorSurfaces[0]->height));
    else
    {
        target = GetCameraRegistry().GetWindowRect();
        if (dropWindowOrigin)
            target.x = target.y = 0.0f;
    }
    const Rectf& v = m_NormalizedViewPortRect;
    Rectf rect(target.x + v.x * target.width, target.y + v.y * target.height, v.width * target.width,
               v.height * target.height);
    const float xMax = std::min(rect.GetXMax(), target.GetXMax());
    const float yMax = std::min(rect.GetYMax(), target.GetYMax());
    rect.x = std::max(rect.x, target.x);
    rect.y = std::max(rect.y, target.y);
    rect.width = std::max(0.0f, xMax - rect.x);
    rect.height = std::max(0.0f, yMax - rect.y);
    return rect;
}

RectInt Camera::ComputeRoundedPixelRect() const
{
    const RectInt viewport = RoundRectToPixels(GetPixelRect(true));
    if (m_TargetTexture.GetInstanceID() == 0 && m_TargetExplicitValue == 0)
    {
        m_CachedWindowViewport = viewport;
        m_CachedWindowGeneration = GetCameraRegistry().GetWindowGeneration();
        m_WindowViewportCached = true;
    }
    return viewport;
}

void Camera::ResetAspect()
{
    const Rectf rect = GetPixelRect(true);
    m_Aspect = rect.height != 0.0f ? rect.width / rect.height : 1.0f;
    MarkProjectionDirty();
    m_ImplicitAspect = true;
}

void Camera::OnWindowRectChanged()
{
    if (m_ImplicitAspect)
        ResetAspect();
}

bool Camera::IsValidForRendering() const
{
    const Rectf& v = m_NormalizedViewPortRect;
    if (!(v.width > kMinimumViewportSize && v.height > kMinimumViewportSize))
        return false;
    if (!(v.x < 1.0f && v.x + v.width > 0.0f && v.y < 1.0f && v.y + v.height > 0.0f))
        return false;
    if (!(m_FarClip > m_NearClip))
        return false;
    if (m_Orthographic)
        return std::fabs(m_OrthographicSize) >= kMinimumProjectionSize;
    return m_NearClip > 0.0f && std::fabs(m_FieldOfView) >= kMinimumProjectionSize;
}

// Targets

bool Camera::HasTargetTexture() const
{
    return ResolveRenderTexture(m_TargetTexture.GetInstanceID()) != nullptr;
}

bool Camera::DrawsToScreen() const
{
    return !HasTargetTexture() && m_TargetExplicitValue == 0;
}

void Camera::SetTargetTexture(int32_t textureID)
{
    RenderSurfaceHandle color = nullptr;
    RenderSurfaceHandle depth = nullptr;
    Object* texture = ResolveRenderTexture(textureID);
    if (texture != nullptr)
    {
        if (g_RenderTextureQueries.getSurfaces != nullptr)
            g_RenderTextureQueries.getSurfaces(*texture, color, depth);
    }
    else if (GfxDevice* device = GetCurrentGfxDevice())
    {
        color = device->GetBackBufferColorSurface();
        depth = device->GetBackBufferDepthSurface();
    }
    SetTargetBuffers(textureID, 1, &color, depth, 0);
}

void Camera::SetTargetBuffers(int32_t textureID, int32_t count, const RenderSurfaceHandle* colorSurfaces,
                              RenderSurfaceHandle depthSurface, uintptr_t explicitValue)
{
    count = std::clamp(count, 0, 4);
    if (textureID == m_TargetTexture.GetInstanceID())
    {
        bool unchanged = count == m_TargetColorSurfaceCount && depthSurface == m_TargetDepthSurface;
        for (int32_t i = 0; unchanged && i < count; ++i)
            unchanged = colorSurfaces[i] == m_TargetColorSurfaces[i];
        if (textureID != 0 || unchanged)
            return;
    }
    const bool drewToScreen = DrawsToScreen();
    CameraRegistry& registry = GetCameraRegistry();
    const bool wasCurrent = registry.GetCurrentCameraID() == GetInstanceID();

    m_TargetTexture = PPtr<RenderTextureReference>(textureID);
    for (int32_t i = 0; i < 4; ++i)
        m_TargetColorSurfaces[i] = i < count ? colorSurfaces[i] : nullptr;
    m_TargetColorSurfaceCount = count;
    m_TargetDepthSurface = depthSurface;
    m_TargetExplicitValue = explicitValue;
    m_WindowViewportCached = false;
    if (m_ImplicitAspect)
        ResetAspect();

    if (IsAddedToManager())
    {
        LeaveRegistry();
        JoinRegistry();
        if (wasCurrent && !drewToScreen && (HasTargetTexture() || explicitValue != 0))
            registry.SetCurrentCamera(this);
    }
}

void Camera::WarnAboutHDRSupport()
{
    const QualitySettings* quality = GetQualitySettingsIfExists();
    if (quality != nullptr && quality->GetCurrent().antiAliasing > 0 && GetRenderingPath() == kRenderPathForward)
        ReportLogMessage("HDR and MultisampleAntiAliasing (in Forward Rendering Path) is not supported. This camera "
                         "will render without HDR buffers. Disable Antialiasing in the Quality settings if you want "
                         "to use HDR.",
                         0, "", __LINE__, kLogModeWarning, GetInstanceID());
    const GfxDevice* device = GetCurrentGfxDevice();
    const int32_t format = device != nullptr ? device->GetDefaultHDRRTFormat() : 2;
    const GraphicsCaps& caps = GetGraphicsCaps();
    const bool supported =
        format >= 0 && format < GraphicsCaps::kRenderTextureFormatCount && caps.supportsRenderTextureFormat[format];
    if (!supported)
        ReportLogMessage("HDR RenderTexture format is not supported on this platform. This camera will render "
                         "without HDR buffers.",
                         0, "", __LINE__, kLogModeWarning, GetInstanceID());
}

// Properties

void Camera::SetFov(float degrees)
{
    m_FieldOfView = degrees;
    MarkProjectionDirty();
}

void Camera::SetNear(float distance)
{
    m_NearClip = distance;
    MarkProjectionDirty();
}

void Camera::SetFar(float distance)
{
    m_FarClip = distance;
    MarkProjectionDirty();
}

void Camera::SetOrthographicSize(float size)
{
    m_OrthographicSize = size;
    MarkProjectionDirty();
}

void Camera::SetOrthographic(bool orthographic)
{
    m_Orthographic = orthographic;
    MarkProjectionDirty();
}

void Camera::SetAspect(float aspect)
{
    m_Aspect = aspect;
    MarkProjectionDirty();
    m_ImplicitAspect = false;
}

void Camera::SetNormalizedViewportRect(const Rectf& rect)
{
    m_NormalizedViewPortRect = rect;
    m_WindowViewportCached = false;
    if (m_ImplicitAspect)
        ResetAspect();
}

void Camera::SetDepth(float depth)
{
    m_Depth = depth;
    const GameObject* gameObject = GetGameObject();
    if (GetEnabled() && gameObject != nullptr && const_cast<GameObject*>(gameObject)->IsActiveInHierarchy() &&
        IsAddedToManager())
    {
        LeaveRegistry();
        JoinRegistry();
    }
}

// Registration

void Camera::VirtualTransferWrite(BinaryWriteTransfer& transfer)
{
    Transfer(transfer);
}

// A stream that ends inside the camera is reported by the reader, which reads zeros from
// there on; the camera then keeps the values it had rather than a half-read mixture.
void Camera::VirtualTransferRead(BinaryReadTransfer& transfer)
{
    const uint32_t clearFlags = m_ClearFlags;
    const ColorRGBAf background = m_BackGroundColor;
    const Rectf viewport = m_NormalizedViewPortRect;
    const float nearClip = m_NearClip, farClip = m_FarClip, fieldOfView = m_FieldOfView;
    const bool orthographic = m_Orthographic;
    const float orthographicSize = m_OrthographicSize, depth = m_Depth;
    const BitField cullingMask = m_CullingMask;
    const int32_t renderingPath = m_RenderingPath;
    const PPtr<RenderTextureReference> targetTexture = m_TargetTexture;
    const uint32_t targetDisplay = m_TargetDisplay;
    const bool hdr = m_HDR, occlusionCulling = m_OcclusionCulling;
    const float stereoConvergence = m_StereoConvergence, stereoSeparation = m_StereoSeparation;
    Transfer(transfer);
    if (!transfer.GetCache().IsOutOfBounds())
        return;
    m_ClearFlags = clearFlags;
    m_BackGroundColor = background;
    m_NormalizedViewPortRect = viewport;
    m_NearClip = nearClip;
    m_FarClip = farClip;
    m_FieldOfView = fieldOfView;
    m_Orthographic = orthographic;
    m_OrthographicSize = orthographicSize;
    m_Depth = depth;
    m_CullingMask = cullingMask;
    m_RenderingPath = renderingPath;
    m_TargetTexture = targetTexture;
    m_TargetDisplay = targetDisplay;
    m_HDR = hdr;
    m_OcclusionCulling = occlusionCulling;
    m_StereoConvergence = stereoConvergence;
    m_StereoSeparation = stereoSeparation;
}

void Camera::VirtualTransferRemap(PPtrRemapper& transfer)
{
    Transfer(transfer);
}

void Camera::VirtualTransferTypeTree(TypeTreeBuilder& builder)
{
    TransferObjectTypeTree(*this, builder);
}

void Camera::InitializeClass()
{
    RegisterRenamedFieldsOfClass(kClassName);
    // Message handlers are taken while the tables are being filled; a start-up without them
    // (tools) has no messages to deliver.
    if (GetMessageHandlerTable() != nullptr)
        RegisterMessageHandler(kClassID, kOnTransformChanged, &OnTransformChangedMessage, kOnTransformChanged.parameterKind);
}

void Camera::RegisterClassCallbacks()
{
    ClassRegistration<Camera>::RegisterClassCallbacks(&Camera::InitializeClass);
}

void SetDisplayCountFunction(int32_t (*displayCount)())
{
    g_DisplayCount = displayCount;
}

bool IsDisplayCountFunctionInstalled()
{
    return g_DisplayCount != nullptr;
}

void SetGUILayerRenderFunction(void (*renderGUILayer)(Camera& camera))
{
    g_GUILayerRender = renderGUILayer;
}

void (*GetGUILayerRenderFunction())(Camera& camera)
{
    return g_GUILayerRender;
}

void SetRenderTextureQueries(const RenderTextureQueries& queries)
{
    g_RenderTextureQueries = queries;
}

const RenderTextureQueries& GetRenderTextureQueries()
{
    return g_RenderTextureQueries;
}

Camera* FindMainCamera()
{
    std::vector<GameObject*> tagged;
    FindGameObjectsWithTag(kMainCameraTag, tagged);
    for (GameObject* gameObject : tagged)
    {
        auto* camera = static_cast<Camera*>(gameObject->FindComponentExact(Camera::kClassID));
        if (camera != nullptr && camera->GetEnabled())
            return camera;
    }
    return nullptr;
}

Camera* ScriptingObjectToCamera(ScriptingObjectPtr wrapper)
{
    return ScriptingObjectTo<Camera>(wrapper);
}

Camera* ScriptingObjectToCameraOrThrow(ScriptingObjectPtr wrapper)
{
    return ScriptingObjectToOrThrow<Camera>(wrapper);
}
