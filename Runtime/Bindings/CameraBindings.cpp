#include "Runtime/Bindings/CameraBindings.h"

#include "Runtime/Bindings/InternalCallRegistry.h"
#include "Runtime/Bindings/ScriptingObjectTo.h"
#include "Runtime/Camera/Blit.h"
#include "Runtime/Camera/CameraRegistry.h"
#include "Runtime/Foundation/Geometry/AABB.h"
#include "Runtime/Foundation/Geometry/Intersection.h"
#include "Runtime/Foundation/Geometry/ProjectionPlanes.h"
#include "Runtime/IMGUI/DrawGUITexture.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/ScriptingExceptions.h"
#include "Runtime/Objects/ObjectRegistry.h"
#include "Runtime/Objects/ScriptComponentFunctions.h"
#include "ScriptingAPI/Graphics/Graphics.h"
#include "ScriptingAPI/Math/Bounds.h"
#include "ScriptingAPI/Math/Color.h"
#include "ScriptingAPI/Math/Color32.h"
#include "ScriptingAPI/Math/Matrix4x4.h"
#include "ScriptingAPI/Math/Plane.h"
#include "ScriptingAPI/Math/Ray.h"
#include "ScriptingAPI/Math/Rect.h"
#include "ScriptingAPI/Math/Vector3.h"

#include <cstddef>
#include <cstdint>
#include <vector>

// Values by reference arrive in the script types' memory, which is the engine types' layout.
static_assert(sizeof(KestoEngine::Rect) == sizeof(Rectf));
static_assert(sizeof(KestoEngine::Color) == sizeof(ColorRGBAf));
static_assert(sizeof(KestoEngine::Plane) == sizeof(Plane));
static_assert(sizeof(KestoEngine::Bounds) == sizeof(AABB));

namespace
{
constexpr const char* kCameraArrayTooSmall =
    "Passed in array to fill with cameras is to small to hold the number of cameras. Use Camera.allCamerasCount to "
    "get the needed size.";
constexpr int kFrustumPlaneCount = 6;

Camera& SelfCamera(ScriptingObject self)
{
    return *ScriptingObjectToCameraOrThrow(self);
}

float Camera_get_fieldOfView(ScriptingObject self)
{
    return SelfCamera(self).GetFov();
}

void Camera_set_fieldOfView(ScriptingObject self, float value)
{
    SelfCamera(self).SetFov(value);
}

float Camera_get_nearClipPlane(ScriptingObject self)
{
    return SelfCamera(self).GetNear();
}

void Camera_set_nearClipPlane(ScriptingObject self, float value)
{
    SelfCamera(self).SetNear(value);
}

float Camera_get_farClipPlane(ScriptingObject self)
{
    return SelfCamera(self).GetFar();
}

void Camera_set_farClipPlane(ScriptingObject self, float value)
{
    SelfCamera(self).SetFar(value);
}

void Camera_set_renderingPath(ScriptingObject self, int32_t value)
{
    SelfCamera(self).SetRenderingPath(value);
}

float Camera_get_orthographicSize(ScriptingObject self)
{
    return SelfCamera(self).GetOrthographicSize();
}

void Camera_set_orthographicSize(ScriptingObject self, float value)
{
    SelfCamera(self).SetOrthographicSize(value);
}

int32_t Camera_get_orthographic(ScriptingObject self)
{
    return SelfCamera(self).GetOrthographic() ? 1 : 0;
}

void Camera_set_orthographic(ScriptingObject self, int32_t value)
{
    SelfCamera(self).SetOrthographic(value != 0);
}

void Camera_set_transparencySortMode(ScriptingObject self, int32_t value)
{
    SelfCamera(self).SetTransparencySortMode(value);
}

float Camera_get_depth(ScriptingObject self)
{
    return SelfCamera(self).GetDepth();
}

// The camera moves to its place in the registry's depth order at once.
void Camera_set_depth(ScriptingObject self, float value)
{
    SelfCamera(self).SetDepth(value);
}

float Camera_get_aspect(ScriptingObject self)
{
    return SelfCamera(self).GetAspect();
}

int32_t Camera_get_cullingMask(ScriptingObject self)
{
    return static_cast<int32_t>(SelfCamera(self).GetCullingMask());
}

void Camera_set_cullingMask(ScriptingObject self, int32_t value)
{
    SelfCamera(self).SetCullingMask(static_cast<uint32_t>(value));
}

int32_t Camera_get_eventMask(ScriptingObject self)
{
    return static_cast<int32_t>(SelfCamera(self).GetEventMask());
}

void Camera_set_eventMask(ScriptingObject self, int32_t value)
{
    SelfCamera(self).SetEventMask(static_cast<uint32_t>(value));
}

void Camera_INTERNAL_set_backgroundColor(ScriptingObject self, const ColorRGBAf* value)
{
    SelfCamera(self).SetBackgroundColor(*value);
}

void Camera_INTERNAL_get_rect(ScriptingObject self, Rectf* value)
{
    *value = SelfCamera(self).GetNormalizedViewportRect();
}

void Camera_INTERNAL_set_rect(ScriptingObject self, const Rectf* value)
{
    SelfCamera(self).SetNormalizedViewportRect(*value);
}

void Camera_INTERNAL_get_pixelRect(ScriptingObject self, Rectf* value)
{
    *value = SelfCamera(self).GetPixelRect();
}

float Camera_get_pixelWidth(ScriptingObject self)
{
    return SelfCamera(self).GetPixelRect().width;
}

float Camera_get_pixelHeight(ScriptingObject self)
{
    return SelfCamera(self).GetPixelRect().height;
}

ScriptingObject Camera_get_targetTexture(ScriptingObject self)
{
    return GetOrCreateScriptingWrapper(DereferenceInstanceID(SelfCamera(self).GetTargetTextureID()));
}

void Camera_INTERNAL_get_worldToCameraMatrix(ScriptingObject self, Matrix4x4f* value)
{
    *value = SelfCamera(self).GetWorldToCameraMatrix();
}

void Camera_INTERNAL_get_projectionMatrix(ScriptingObject self, Matrix4x4f* value)
{
    *value = SelfCamera(self).GetProjectionMatrix();
}

void Camera_INTERNAL_set_projectionMatrix(ScriptingObject self, const Matrix4x4f* value)
{
    SelfCamera(self).SetProjectionMatrix(*value);
}

int32_t Camera_get_clearFlags(ScriptingObject self)
{
    return static_cast<int32_t>(SelfCamera(self).GetClearFlags());
}

void Camera_set_clearFlags(ScriptingObject self, int32_t value)
{
    SelfCamera(self).SetClearFlags(static_cast<uint32_t>(value));
}

KestoEngine::Vector3 Camera_INTERNAL_CALL_WorldToScreenPoint(ScriptingObject self, const Vector3f* point)
{
    const Vector3f result = SelfCamera(self).WorldToScreenPoint(*point);
    return KestoEngine::Vector3(result.x, result.y, result.z);
}

KestoEngine::Vector3 Camera_INTERNAL_CALL_WorldToViewportPoint(ScriptingObject self, const Vector3f* point)
{
    const Vector3f result = SelfCamera(self).WorldToViewportPoint(*point);
    return KestoEngine::Vector3(result.x, result.y, result.z);
}

KestoEngine::Vector3 Camera_INTERNAL_CALL_ViewportToWorldPoint(ScriptingObject self, const Vector3f* point)
{
    const Vector3f result = SelfCamera(self).ViewportToWorldPoint(*point);
    return KestoEngine::Vector3(result.x, result.y, result.z);
}

KestoEngine::Vector3 Camera_INTERNAL_CALL_ScreenToWorldPoint(ScriptingObject self, const Vector3f* point)
{
    const Vector3f result = SelfCamera(self).ScreenToWorldPoint(*point);
    return KestoEngine::Vector3(result.x, result.y, result.z);
}

KestoEngine::Vector3 Camera_INTERNAL_CALL_ScreenToViewportPoint(ScriptingObject self, const Vector3f* point)
{
    const Vector3f result = SelfCamera(self).ScreenToViewportPoint(*point);
    return KestoEngine::Vector3(result.x, result.y, result.z);
}

KestoEngine::Ray Camera_INTERNAL_CALL_ScreenPointToRay(ScriptingObject self, const Vector3f* point)
{
    const Ray ray = SelfCamera(self).ScreenPointToRay(Vector2f(point->x, point->y));
    KestoEngine::Ray result;
    result.m_Origin = KestoEngine::Vector3(ray.m_Origin.x, ray.m_Origin.y, ray.m_Origin.z);
    result.m_Direction = KestoEngine::Vector3(ray.m_Direction.x, ray.m_Direction.y, ray.m_Direction.z);
    return result;
}

void Camera_set_useOcclusionCulling(ScriptingObject self, int32_t value)
{
    SelfCamera(self).SetUseOcclusionCulling(value != 0);
}

ScriptingObject Camera_get_main()
{
    return GetOrCreateScriptingWrapper(FindMainCamera());
}

int32_t Camera_get_allCamerasCount()
{
    if (!HasCameraRegistry())
        return 0;
    const CameraRegistry& registry = GetCameraRegistry();
    return static_cast<int32_t>(registry.GetScreenCameras().size() + registry.GetTextureCameras().size());
}

// Screen cameras, then texture cameras, each list in the registry's depth order.
template <class Visit>
void ForEachRegisteredCamera(Visit&& visit)
{
    if (!HasCameraRegistry())
        return;
    const CameraRegistry& registry = GetCameraRegistry();
    for (const std::vector<int32_t>* list : {&registry.GetScreenCameras(), &registry.GetTextureCameras()})
    {
        for (int32_t id : *list)
            visit(DereferenceInstanceID(id));
    }
}

ScriptingClass CameraScriptingClass()
{
    MonoManager* manager = MonoManagerSingletonIfExists();
    return manager != nullptr ? manager->GetCommonClasses().camera : nullptr;
}

ScriptingArray Camera_get_allCameras()
{
    ScriptingArray array = ScriptingArrayNew(CameraScriptingClass(), Camera_get_allCamerasCount());
    int index = 0;
    ForEachRegisteredCamera([&](Object* camera) { ScriptingArraySetObject(array, index++, GetOrCreateScriptingWrapper(camera)); });
    return array;
}

int32_t Camera_GetAllCameras(ScriptingArray cameras)
{
    if (cameras == nullptr)
        RaiseNullReferenceException("(null)");
    const int32_t count = Camera_get_allCamerasCount();
    const int32_t length = ScriptingArrayLength(cameras);
    if (length < count)
        RaiseArgumentException("%s", kCameraArrayTooSmall);
    int index = 0;
    ForEachRegisteredCamera(
        [&](Object* camera) { ScriptingArraySetObject(cameras, index++, GetOrCreateScriptingWrapper(camera)); });
    for (; index < length; ++index)
        ScriptingArraySetObject(cameras, index, nullptr);
    return count;
}

// The managed argument record of Graphics.DrawTexture.
struct DrawTextureArguments
{
    Rectf screenRect;
    ScriptingObject texture;
    Rectf sourceRect;
    int32_t leftBorder;
    int32_t rightBorder;
    int32_t topBorder;
    int32_t bottomBorder;
    ColorRGBA color;
    ScriptingObject material;
};

// The record arrives in the script type's memory.
static_assert(sizeof(DrawTextureArguments) == sizeof(KestoEngine::InternalDrawTextureArguments));
static_assert(offsetof(DrawTextureArguments, color) == offsetof(KestoEngine::InternalDrawTextureArguments, color));
static_assert(offsetof(DrawTextureArguments, material) == offsetof(KestoEngine::InternalDrawTextureArguments, mat));

void Graphics_DrawTexture(const DrawTextureArguments* arguments)
{
    DrawGUITexture(arguments->screenRect, ScriptingObjectToTexture(arguments->texture), arguments->sourceRect,
                   arguments->leftBorder, arguments->rightBorder, arguments->topBorder, arguments->bottomBorder,
                   arguments->color, ScriptingObjectToMaterial(arguments->material));
}

void Graphics_Blit(ScriptingObject source, ScriptingObject destination)
{
    BlitCopy(ScriptingObjectToTexture(source), ScriptingObjectToRenderTexture(destination));
}

void Graphics_Internal_BlitMaterial(ScriptingObject source, ScriptingObject destination, ScriptingObject material,
                                    int32_t pass, bool setTarget)
{
    Blit(ScriptingObjectToTexture(source), ScriptingObjectToRenderTexture(destination),
         ScriptingObjectToMaterialOrThrow(material), pass, setTarget);
}

// The six planes go into the array's first six elements; a shorter array is refused before
// anything is written.
void GeometryUtility_INTERNAL_CALL_Internal_ExtractPlanes(ScriptingArray planes, const Matrix4x4f* matrix)
{
    if (planes == nullptr)
        RaiseNullReferenceException("(null)");
    if (ScriptingArrayLength(planes) < kFrustumPlaneCount)
        RaiseArgumentException("Planes array must be of length 6.");
    Plane extracted[kFrustumPlaneCount];
    ExtractProjectionPlanes(*matrix, extracted);
    auto* elements = static_cast<Plane*>(ScriptingArrayElementAddress(planes, 0, sizeof(Plane)));
    for (int i = 0; i < kFrustumPlaneCount; ++i)
        elements[i] = extracted[i];
}

int32_t GeometryUtility_INTERNAL_CALL_TestPlanesAABB(ScriptingArray planes, const AABB* bounds)
{
    if (planes == nullptr)
        RaiseNullReferenceException("(null)");
    const int length = ScriptingArrayLength(planes);
    const auto* elements =
        length > 0 ? static_cast<const Plane*>(ScriptingArrayElementAddress(planes, 0, sizeof(Plane))) : nullptr;
    return TestPlanesAABB(elements, length, *bounds) ? 1 : 0;
}

// Gizmos are an editing aid: the player draws none.
void Gizmos_INTERNAL_CALL_DrawLine(const Vector3f*, const Vector3f*) {}
void Gizmos_INTERNAL_CALL_DrawWireCube(const Vector3f*, const Vector3f*) {}
void Gizmos_INTERNAL_CALL_DrawCube(const Vector3f*, const Vector3f*) {}

void Gizmos_INTERNAL_get_color(ColorRGBAf* value)
{
    *value = ColorRGBAf(1.0f, 1.0f, 1.0f, 1.0f);
}

void Gizmos_INTERNAL_set_color(const ColorRGBAf*) {}
void Gizmos_INTERNAL_set_matrix(const Matrix4x4f*) {}
} // namespace

void RegisterCameraBindings()
{
    RegisterInternalCall("KestoEngine.Camera::get_fieldOfView", &Camera_get_fieldOfView);
    RegisterInternalCall("KestoEngine.Camera::set_fieldOfView", &Camera_set_fieldOfView);
    RegisterInternalCall("KestoEngine.Camera::get_nearClipPlane", &Camera_get_nearClipPlane);
    RegisterInternalCall("KestoEngine.Camera::set_nearClipPlane", &Camera_set_nearClipPlane);
    RegisterInternalCall("KestoEngine.Camera::get_farClipPlane", &Camera_get_farClipPlane);
    RegisterInternalCall("KestoEngine.Camera::set_farClipPlane", &Camera_set_farClipPlane);
    RegisterInternalCall("KestoEngine.Camera::set_renderingPath", &Camera_set_renderingPath);
    RegisterInternalCall("KestoEngine.Camera::get_orthographicSize", &Camera_get_orthographicSize);
    RegisterInternalCall("KestoEngine.Camera::set_orthographicSize", &Camera_set_orthographicSize);
    RegisterInternalCall("KestoEngine.Camera::get_orthographic", &Camera_get_orthographic);
    RegisterInternalCall("KestoEngine.Camera::set_orthographic", &Camera_set_orthographic);
    RegisterInternalCall("KestoEngine.Camera::set_transparencySortMode", &Camera_set_transparencySortMode);
    RegisterInternalCall("KestoEngine.Camera::get_depth", &Camera_get_depth);
    RegisterInternalCall("KestoEngine.Camera::set_depth", &Camera_set_depth);
    RegisterInternalCall("KestoEngine.Camera::get_aspect", &Camera_get_aspect);
    RegisterInternalCall("KestoEngine.Camera::get_cullingMask", &Camera_get_cullingMask);
    RegisterInternalCall("KestoEngine.Camera::set_cullingMask", &Camera_set_cullingMask);
    RegisterInternalCall("KestoEngine.Camera::get_eventMask", &Camera_get_eventMask);
    RegisterInternalCall("KestoEngine.Camera::set_eventMask", &Camera_set_eventMask);
    RegisterInternalCall("KestoEngine.Camera::INTERNAL_set_backgroundColor", &Camera_INTERNAL_set_backgroundColor);
    RegisterInternalCall("KestoEngine.Camera::INTERNAL_get_rect", &Camera_INTERNAL_get_rect);
    RegisterInternalCall("KestoEngine.Camera::INTERNAL_set_rect", &Camera_INTERNAL_set_rect);
    RegisterInternalCall("KestoEngine.Camera::INTERNAL_get_pixelRect", &Camera_INTERNAL_get_pixelRect);
    RegisterInternalCall("KestoEngine.Camera::get_pixelWidth", &Camera_get_pixelWidth);
    RegisterInternalCall("KestoEngine.Camera::get_pixelHeight", &Camera_get_pixelHeight);
    RegisterInternalCall("KestoEngine.Camera::get_targetTexture", &Camera_get_targetTexture);
    RegisterInternalCall("KestoEngine.Camera::INTERNAL_get_worldToCameraMatrix",
                         &Camera_INTERNAL_get_worldToCameraMatrix);
    RegisterInternalCall("KestoEngine.Camera::INTERNAL_get_projectionMatrix", &Camera_INTERNAL_get_projectionMatrix);
    RegisterInternalCall("KestoEngine.Camera::INTERNAL_set_projectionMatrix", &Camera_INTERNAL_set_projectionMatrix);
    RegisterInternalCall("KestoEngine.Camera::get_clearFlags", &Camera_get_clearFlags);
    RegisterInternalCall("KestoEngine.Camera::set_clearFlags", &Camera_set_clearFlags);
    RegisterInternalCall("KestoEngine.Camera::INTERNAL_CALL_WorldToScreenPoint",
                         &Camera_INTERNAL_CALL_WorldToScreenPoint);
    RegisterInternalCall("KestoEngine.Camera::INTERNAL_CALL_WorldToViewportPoint",
                         &Camera_INTERNAL_CALL_WorldToViewportPoint);
    RegisterInternalCall("KestoEngine.Camera::INTERNAL_CALL_ViewportToWorldPoint",
                         &Camera_INTERNAL_CALL_ViewportToWorldPoint);
    RegisterInternalCall("KestoEngine.Camera::INTERNAL_CALL_ScreenToWorldPoint",
                         &Camera_INTERNAL_CALL_ScreenToWorldPoint);
    RegisterInternalCall("KestoEngine.Camera::INTERNAL_CALL_ScreenToViewportPoint",
                         &Camera_INTERNAL_CALL_ScreenToViewportPoint);
    RegisterInternalCall("KestoEngine.Camera::INTERNAL_CALL_ScreenPointToRay", &Camera_INTERNAL_CALL_ScreenPointToRay);
    RegisterInternalCall("KestoEngine.Camera::set_useOcclusionCulling", &Camera_set_useOcclusionCulling);
    RegisterInternalCall("KestoEngine.Camera::get_main", &Camera_get_main);
    RegisterInternalCall("KestoEngine.Camera::get_allCamerasCount", &Camera_get_allCamerasCount);
    RegisterInternalCall("KestoEngine.Camera::get_allCameras", &Camera_get_allCameras);
    RegisterInternalCall("KestoEngine.Camera::GetAllCameras", &Camera_GetAllCameras);

    RegisterInternalCall("KestoEngine.Graphics::DrawTexture", &Graphics_DrawTexture);
    RegisterInternalCall("KestoEngine.Graphics::Blit", &Graphics_Blit);
    RegisterInternalCall("KestoEngine.Graphics::Internal_BlitMaterial", &Graphics_Internal_BlitMaterial);
    RegisterInternalCall("KestoEngine.GeometryUtility::INTERNAL_CALL_Internal_ExtractPlanes",
                         &GeometryUtility_INTERNAL_CALL_Internal_ExtractPlanes);
    RegisterInternalCall("KestoEngine.GeometryUtility::INTERNAL_CALL_TestPlanesAABB",
                         &GeometryUtility_INTERNAL_CALL_TestPlanesAABB);
    RegisterInternalCall("KestoEngine.Gizmos::INTERNAL_CALL_DrawLine", &Gizmos_INTERNAL_CALL_DrawLine);
    RegisterInternalCall("KestoEngine.Gizmos::INTERNAL_CALL_DrawWireCube", &Gizmos_INTERNAL_CALL_DrawWireCube);
    RegisterInternalCall("KestoEngine.Gizmos::INTERNAL_CALL_DrawCube", &Gizmos_INTERNAL_CALL_DrawCube);
    RegisterInternalCall("KestoEngine.Gizmos::INTERNAL_get_color", &Gizmos_INTERNAL_get_color);
    RegisterInternalCall("KestoEngine.Gizmos::INTERNAL_set_color", &Gizmos_INTERNAL_set_color);
    RegisterInternalCall("KestoEngine.Gizmos::INTERNAL_set_matrix", &Gizmos_INTERNAL_set_matrix);
}
