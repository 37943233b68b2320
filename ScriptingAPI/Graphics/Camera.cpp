#include "ScriptingAPI/Graphics/Camera.h"

#include "Kits/Lintra/LintraCast.h"
#include "ScriptingAPI/Core/InternalCallBinding.h"
#include "ScriptingAPI/Graphics/Texture2D.h"

namespace KestoEngine
{
// clang-format off
LINTRA_CLASS(Camera, "KestoEngine.dll", "KestoEngine", "Camera", Behaviour, lintra::kClassPublic | lintra::kClassSealed)
    LINTRA_CTOR(ctor)
    LINTRA_METHOD(get_fieldOfView, lintra::kMethodPublic)
    LINTRA_METHOD(set_fieldOfView, lintra::kMethodPublic)
    LINTRA_METHOD(get_nearClipPlane, lintra::kMethodPublic)
    LINTRA_METHOD(set_nearClipPlane, lintra::kMethodPublic)
    LINTRA_METHOD(get_farClipPlane, lintra::kMethodPublic)
    LINTRA_METHOD(set_farClipPlane, lintra::kMethodPublic)
    LINTRA_METHOD(get_orthographicSize, lintra::kMethodPublic)
    LINTRA_METHOD(set_orthographicSize, lintra::kMethodPublic)
    LINTRA_METHOD(get_depth, lintra::kMethodPublic)
    LINTRA_METHOD(set_depth, lintra::kMethodPublic)
    LINTRA_METHOD(get_cullingMask, lintra::kMethodPublic)
    LINTRA_METHOD(set_cullingMask, lintra::kMethodPublic)
    LINTRA_METHOD(get_eventMask, lintra::kMethodPublic)
    LINTRA_METHOD(set_eventMask, lintra::kMethodPublic)
    LINTRA_METHOD(get_aspect, lintra::kMethodPublic)
    LINTRA_METHOD(get_pixelWidth, lintra::kMethodPublic)
    LINTRA_METHOD(get_pixelHeight, lintra::kMethodPublic)
    LINTRA_METHOD(set_renderingPath, lintra::kMethodPublic)
    LINTRA_METHOD(get_orthographic, lintra::kMethodPublic)
    LINTRA_METHOD(set_orthographic, lintra::kMethodPublic)
    LINTRA_METHOD(get_isOrthoGraphic, lintra::kMethodPublic)
    LINTRA_METHOD(set_transparencySortMode, lintra::kMethodPublic)
    LINTRA_METHOD(set_backgroundColor, lintra::kMethodPublic)
    LINTRA_METHOD(get_rect, lintra::kMethodPublic)
    LINTRA_METHOD(set_rect, lintra::kMethodPublic)
    LINTRA_METHOD(get_pixelRect, lintra::kMethodPublic)
    LINTRA_METHOD(get_targetTexture, lintra::kMethodPublic)
    LINTRA_METHOD(get_worldToCameraMatrix, lintra::kMethodPublic)
    LINTRA_METHOD(get_projectionMatrix, lintra::kMethodPublic)
    LINTRA_METHOD(get_clearFlags, lintra::kMethodPublic)
    LINTRA_METHOD(set_clearFlags, lintra::kMethodPublic)
    LINTRA_METHOD(set_useOcclusionCulling, lintra::kMethodPublic)
    LINTRA_METHOD(INTERNAL_set_backgroundColor, lintra::kMethodPrivate)
    LINTRA_METHOD(INTERNAL_get_rect, lintra::kMethodPrivate)
    LINTRA_METHOD(INTERNAL_set_rect, lintra::kMethodPrivate)
    LINTRA_METHOD(INTERNAL_get_pixelRect, lintra::kMethodPrivate)
    LINTRA_METHOD(INTERNAL_get_worldToCameraMatrix, lintra::kMethodPrivate)
    LINTRA_METHOD(INTERNAL_get_projectionMatrix, lintra::kMethodPrivate)
    LINTRA_METHOD(set_projectionMatrix, lintra::kMethodPublic)
    LINTRA_METHOD(INTERNAL_set_projectionMatrix, lintra::kMethodPrivate)
    LINTRA_METHOD(WorldToScreenPoint, lintra::kMethodPublic)
    LINTRA_METHOD(WorldToViewportPoint, lintra::kMethodPublic)
    LINTRA_METHOD(ViewportToWorldPoint, lintra::kMethodPublic)
    LINTRA_METHOD(ScreenToWorldPoint, lintra::kMethodPublic)
    LINTRA_METHOD(ScreenToViewportPoint, lintra::kMethodPublic)
    LINTRA_METHOD(ScreenPointToRay, lintra::kMethodPublic)
    LINTRA_METHOD(INTERNAL_CALL_WorldToScreenPoint, lintra::kMethodPrivate)
    LINTRA_METHOD(INTERNAL_CALL_WorldToViewportPoint, lintra::kMethodPrivate)
    LINTRA_METHOD(INTERNAL_CALL_ViewportToWorldPoint, lintra::kMethodPrivate)
    LINTRA_METHOD(INTERNAL_CALL_ScreenToWorldPoint, lintra::kMethodPrivate)
    LINTRA_METHOD(INTERNAL_CALL_ScreenToViewportPoint, lintra::kMethodPrivate)
    LINTRA_METHOD(INTERNAL_CALL_ScreenPointToRay, lintra::kMethodPrivate)
    LINTRA_METHOD(get_main, lintra::kMethodPublic)
    LINTRA_METHOD(get_allCameras, lintra::kMethodPublic)
    LINTRA_METHOD(get_allCamerasCount, lintra::kMethodPublic)
    LINTRA_METHOD(GetAllCameras, lintra::kMethodPublic)
LINTRA_END()
// clang-format on

void LinkCameraClasses()
{
}

void Camera::ctor()
{
}

void Camera::set_renderingPath(RenderingPath value)
{
    static void (*s_Function)(Camera*, int32_t) = nullptr;
    BindInternalCall(s_Function, "KestoEngine.Camera::set_renderingPath(KestoEngine.RenderingPath)")(
        lintra::NotNull(this), static_cast<int32_t>(value));
}

namespace
{
// orthographic and isOrthoGraphic resolve and call through this one slot.
int32_t (*s_GetOrthographic)(Camera*) = nullptr;
} // namespace

bool Camera::get_orthographic()
{
    return BindInternalCall(s_GetOrthographic, "KestoEngine.Camera::get_orthographic()")(lintra::NotNull(this)) != 0;
}

void Camera::set_orthographic(bool value)
{
    static void (*s_Function)(Camera*, int32_t) = nullptr;
    BindInternalCall(s_Function, "KestoEngine.Camera::set_orthographic(System.Boolean)")(lintra::NotNull(this), value ? 1 : 0);
}

bool Camera::get_isOrthoGraphic()
{
    return BindInternalCall(s_GetOrthographic, "KestoEngine.Camera::get_orthographic()")(lintra::NotNull(this)) != 0;
}

void Camera::set_transparencySortMode(TransparencySortMode value)
{
    static void (*s_Function)(Camera*, int32_t) = nullptr;
    BindInternalCall(s_Function, "KestoEngine.Camera::set_transparencySortMode(KestoEngine.TransparencySortMode)")(
        lintra::NotNull(this), static_cast<int32_t>(value));
}

void Camera::set_backgroundColor(Color value)
{
    INTERNAL_set_backgroundColor(value);
}

void Camera::INTERNAL_set_backgroundColor(Color& value)
{
    static void (*s_Function)(Camera*, Color*) = nullptr;
    BindInternalCall(s_Function, "KestoEngine.Camera::INTERNAL_set_backgroundColor(KestoEngine.Color&)")(
        lintra::NotNull(this), &value);
}

Rect Camera::get_rect()
{
    Rect value;
    INTERNAL_get_rect(value);
    return value;
}

void Camera::set_rect(Rect value)
{
    INTERNAL_set_rect(value);
}

void Camera::INTERNAL_get_rect(Rect& value)
{
    static void (*s_Function)(Camera*, Rect*) = nullptr;
    BindInternalCall(s_Function, "KestoEngine.Camera::INTERNAL_get_rect(KestoEngine.Rect&)")(lintra::NotNull(this),
                                                                                             &value);
}

void Camera::INTERNAL_set_rect(Rect& value)
{
    static void (*s_Function)(Camera*, Rect*) = nullptr;
    BindInternalCall(s_Function, "KestoEngine.Camera::INTERNAL_set_rect(KestoEngine.Rect&)")(lintra::NotNull(this),
                                                                                             &value);
}

Rect Camera::get_pixelRect()
{
    Rect value;
    INTERNAL_get_pixelRect(value);
    return value;
}

void Camera::INTERNAL_get_pixelRect(Rect& value)
{
    static void (*s_Function)(Camera*, Rect*) = nullptr;
    BindInternalCall(s_Function, "KestoEngine.Camera::INTERNAL_get_pixelRect(KestoEngine.Rect&)")(
        lintra::NotNull(this), &value);
}

Texture* Camera::get_targetTexture()
{
    static Texture* (*s_Function)(Camera*) = nullptr;
    return BindInternalCall(s_Function, "KestoEngine.Camera::get_targetTexture()")(lintra::NotNull(this));
}

Matrix4x4 Camera::get_worldToCameraMatrix()
{
    Matrix4x4 value;
    INTERNAL_get_worldToCameraMatrix(value);
    return value;
}

void Camera::INTERNAL_get_worldToCameraMatrix(Matrix4x4& value)
{
    static void (*s_Function)(Camera*, Matrix4x4*) = nullptr;
    BindInternalCall(s_Function, "KestoEngine.Camera::INTERNAL_get_worldToCameraMatrix(KestoEngine.Matrix4x4&)")(
        lintra::NotNull(this), &value);
}

Matrix4x4 Camera::get_projectionMatrix()
{
    Matrix4x4 value;
    INTERNAL_get_projectionMatrix(value);
    return value;
}

void Camera::set_projectionMatrix(Matrix4x4 value)
{
    INTERNAL_set_projectionMatrix(value);
}

void Camera::INTERNAL_set_projectionMatrix(Matrix4x4& value)
{
    static void (*s_Function)(Camera*, Matrix4x4*) = nullptr;
    BindInternalCall(s_Function, "KestoEngine.Camera::INTERNAL_set_projectionMatrix(KestoEngine.Matrix4x4&)")(
        lintra::NotNull(this), &value);
}

void Camera::INTERNAL_get_projectionMatrix(Matrix4x4& value)
{
    static void (*s_Function)(Camera*, Matrix4x4*) = nullptr;
    BindInternalCall(s_Function, "KestoEngine.Camera::INTERNAL_get_projectionMatrix(KestoEngine.Matrix4x4&)")(
        lintra::NotNull(this), &value);
}

CameraClearFlags Camera::get_clearFlags()
{
    static int32_t (*s_Function)(Camera*) = nullptr;
    return static_cast<CameraClearFlags>(
        BindInternalCall(s_Function, "KestoEngine.Camera::get_clearFlags()")(lintra::NotNull(this)));
}

void Camera::set_clearFlags(CameraClearFlags value)
{
    static void (*s_Function)(Camera*, int32_t) = nullptr;
    BindInternalCall(s_Function, "KestoEngine.Camera::set_clearFlags(KestoEngine.CameraClearFlags)")(
        lintra::NotNull(this), static_cast<int32_t>(value));
}

void Camera::set_useOcclusionCulling(bool value)
{
    static void (*s_Function)(Camera*, int32_t) = nullptr;
    BindInternalCall(s_Function, "KestoEngine.Camera::set_useOcclusionCulling(System.Boolean)")(lintra::NotNull(this),
                                                                                                 value ? 1 : 0);
}

Vector3 Camera::WorldToScreenPoint(Vector3 position)
{
    return INTERNAL_CALL_WorldToScreenPoint(this, position);
}

Vector3 Camera::INTERNAL_CALL_WorldToScreenPoint(Camera* self, Vector3& position)
{
    static Vector3 (*s_Function)(Camera*, Vector3*) = nullptr;
    return BindInternalCall(s_Function,
                            "KestoEngine.Camera::INTERNAL_CALL_WorldToScreenPoint(KestoEngine.Camera,KestoEngine.Vector3&)")(
        self, &position);
}

Vector3 Camera::WorldToViewportPoint(Vector3 position)
{
    return INTERNAL_CALL_WorldToViewportPoint(this, position);
}

Vector3 Camera::INTERNAL_CALL_WorldToViewportPoint(Camera* self, Vector3& position)
{
    static Vector3 (*s_Function)(Camera*, Vector3*) = nullptr;
    return BindInternalCall(s_Function,
                            "KestoEngine.Camera::INTERNAL_CALL_WorldToViewportPoint(KestoEngine.Camera,KestoEngine.Vector3&)")(
        self, &position);
}

Vector3 Camera::ViewportToWorldPoint(Vector3 position)
{
    return INTERNAL_CALL_ViewportToWorldPoint(this, position);
}

Vector3 Camera::INTERNAL_CALL_ViewportToWorldPoint(Camera* self, Vector3& position)
{
    static Vector3 (*s_Function)(Camera*, Vector3*) = nullptr;
    return BindInternalCall(s_Function,
                            "KestoEngine.Camera::INTERNAL_CALL_ViewportToWorldPoint(KestoEngine.Camera,KestoEngine.Vector3&)")(
        self, &position);
}

Vector3 Camera::ScreenToWorldPoint(Vector3 position)
{
    return INTERNAL_CALL_ScreenToWorldPoint(this, position);
}

Vector3 Camera::INTERNAL_CALL_ScreenToWorldPoint(Camera* self, Vector3& position)
{
    static Vector3 (*s_Function)(Camera*, Vector3*) = nullptr;
    return BindInternalCall(s_Function,
                            "KestoEngine.Camera::INTERNAL_CALL_ScreenToWorldPoint(KestoEngine.Camera,KestoEngine.Vector3&)")(
        self, &position);
}

Vector3 Camera::ScreenToViewportPoint(Vector3 position)
{
    return INTERNAL_CALL_ScreenToViewportPoint(this, position);
}

Vector3 Camera::INTERNAL_CALL_ScreenToViewportPoint(Camera* self, Vector3& position)
{
    static Vector3 (*s_Function)(Camera*, Vector3*) = nullptr;
    return BindInternalCall(s_Function,
                            "KestoEngine.Camera::INTERNAL_CALL_ScreenToViewportPoint(KestoEngine.Camera,KestoEngine.Vector3&)")(
        self, &position);
}

Ray Camera::ScreenPointToRay(Vector3 position)
{
    return INTERNAL_CALL_ScreenPointToRay(this, position);
}

Ray Camera::INTERNAL_CALL_ScreenPointToRay(Camera* self, Vector3& position)
{
    static Ray (*s_Function)(Camera*, Vector3*) = nullptr;
    return BindInternalCall(s_Function,
                            "KestoEngine.Camera::INTERNAL_CALL_ScreenPointToRay(KestoEngine.Camera,KestoEngine.Vector3&)")(
        self, &position);
}

Camera* Camera::get_main()
{
    static Camera* (*s_Function)() = nullptr;
    return BindInternalCall(s_Function, "KestoEngine.Camera::get_main()")();
}

lintra::ArrayOf<Camera*>* Camera::get_allCameras()
{
    // Named first, so that the engine's array is built as Camera[].
    lintra::RegisterArrayTypeOf<Camera*>();
    static lintra::ArrayOf<Camera*>* (*s_Function)() = nullptr;
    return BindInternalCall(s_Function, "KestoEngine.Camera::get_allCameras()")();
}

int32_t Camera::get_allCamerasCount()
{
    static int32_t (*s_Function)() = nullptr;
    return BindInternalCall(s_Function, "KestoEngine.Camera::get_allCamerasCount()")();
}

int32_t Camera::GetAllCameras(lintra::ArrayOf<Camera*>* cameras)
{
    static int32_t (*s_Function)(lintra::ArrayOf<Camera*>*) = nullptr;
    return BindInternalCall(s_Function, "KestoEngine.Camera::GetAllCameras(KestoEngine.Camera[])")(cameras);
}

float Camera::get_fieldOfView()
{
    static float (*s_Function)(Camera*) = nullptr;
    return BindInternalCall(s_Function, "KestoEngine.Camera::get_fieldOfView()")(lintra::NotNull(this));
}

void Camera::set_fieldOfView(float value)
{
    static void (*s_Function)(Camera*, float) = nullptr;
    BindInternalCall(s_Function, "KestoEngine.Camera::set_fieldOfView(System.Single)")(lintra::NotNull(this), value);
}

float Camera::get_nearClipPlane()
{
    static float (*s_Function)(Camera*) = nullptr;
    return BindInternalCall(s_Function, "KestoEngine.Camera::get_nearClipPlane()")(lintra::NotNull(this));
}

void Camera::set_nearClipPlane(float value)
{
    static void (*s_Function)(Camera*, float) = nullptr;
    BindInternalCall(s_Function, "KestoEngine.Camera::set_nearClipPlane(System.Single)")(lintra::NotNull(this), value);
}

float Camera::get_farClipPlane()
{
    static float (*s_Function)(Camera*) = nullptr;
    return BindInternalCall(s_Function, "KestoEngine.Camera::get_farClipPlane()")(lintra::NotNull(this));
}

void Camera::set_farClipPlane(float value)
{
    static void (*s_Function)(Camera*, float) = nullptr;
    BindInternalCall(s_Function, "KestoEngine.Camera::set_farClipPlane(System.Single)")(lintra::NotNull(this), value);
}

float Camera::get_orthographicSize()
{
    static float (*s_Function)(Camera*) = nullptr;
    return BindInternalCall(s_Function, "KestoEngine.Camera::get_orthographicSize()")(lintra::NotNull(this));
}

void Camera::set_orthographicSize(float value)
{
    static void (*s_Function)(Camera*, float) = nullptr;
    BindInternalCall(s_Function, "KestoEngine.Camera::set_orthographicSize(System.Single)")(lintra::NotNull(this), value);
}

float Camera::get_depth()
{
    static float (*s_Function)(Camera*) = nullptr;
    return BindInternalCall(s_Function, "KestoEngine.Camera::get_depth()")(lintra::NotNull(this));
}

void Camera::set_depth(float value)
{
    static void (*s_Function)(Camera*, float) = nullptr;
    BindInternalCall(s_Function, "KestoEngine.Camera::set_depth(System.Single)")(lintra::NotNull(this), value);
}

int32_t Camera::get_cullingMask()
{
    static int32_t (*s_Function)(Camera*) = nullptr;
    return BindInternalCall(s_Function, "KestoEngine.Camera::get_cullingMask()")(lintra::NotNull(this));
}

void Camera::set_cullingMask(int32_t value)
{
    static void (*s_Function)(Camera*, int32_t) = nullptr;
    BindInternalCall(s_Function, "KestoEngine.Camera::set_cullingMask(System.Int32)")(lintra::NotNull(this), value);
}

int32_t Camera::get_eventMask()
{
    static int32_t (*s_Function)(Camera*) = nullptr;
    return BindInternalCall(s_Function, "KestoEngine.Camera::get_eventMask()")(lintra::NotNull(this));
}

void Camera::set_eventMask(int32_t value)
{
    static void (*s_Function)(Camera*, int32_t) = nullptr;
    BindInternalCall(s_Function, "KestoEngine.Camera::set_eventMask(System.Int32)")(lintra::NotNull(this), value);
}

float Camera::get_aspect()
{
    static float (*s_Function)(Camera*) = nullptr;
    return BindInternalCall(s_Function, "KestoEngine.Camera::get_aspect()")(lintra::NotNull(this));
}

float Camera::get_pixelWidth()
{
    static float (*s_Function)(Camera*) = nullptr;
    return BindInternalCall(s_Function, "KestoEngine.Camera::get_pixelWidth()")(lintra::NotNull(this));
}

float Camera::get_pixelHeight()
{
    static float (*s_Function)(Camera*) = nullptr;
    return BindInternalCall(s_Function, "KestoEngine.Camera::get_pixelHeight()")(lintra::NotNull(this));
}
} // namespace KestoEngine
