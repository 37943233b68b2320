#pragma once

#include "Kits/Lintra/LintraCorlib.h"
#include "Kits/Lintra/LintraRegistration.h"
#include "ScriptingAPI/Core/EngineObjects.h"
#include "ScriptingAPI/Math/Color.h"
#include "ScriptingAPI/Math/Matrix4x4.h"
#include "ScriptingAPI/Math/Ray.h"
#include "ScriptingAPI/Math/Rect.h"
#include "ScriptingAPI/Math/Vector3.h"

#include <cstdint>

namespace KestoEngine
{
struct Texture;

// Numbered as the engine's camera stores them.
enum class RenderingPath : int32_t
{
    UsePlayerSettings = -1,
    VertexLit = 0,
    Forward = 1,
    DeferredLighting = 2,
};

enum class TransparencySortMode : int32_t
{
    Default = 0,
    Perspective = 1,
    Orthographic = 2,
};

enum class CameraClearFlags : int32_t
{
    Skybox = 1,
    SolidColor = 2,
    Depth = 3,
    Nothing = 4,
};

// The scripts' face of a camera: every member reads or writes the engine's camera through one
// internal call; it keeps nothing of its own.
struct Camera : Behaviour
{
    LINTRA_OBJECT(Camera, Behaviour)
    void ctor();

    float get_fieldOfView();
    void set_fieldOfView(float value);
    float get_nearClipPlane();
    void set_nearClipPlane(float value);
    float get_farClipPlane();
    void set_farClipPlane(float value);
    void set_renderingPath(RenderingPath value);
    float get_orthographicSize();
    void set_orthographicSize(float value);
    bool get_orthographic();
    void set_orthographic(bool value);
    // The same call, through the same resolved slot, as orthographic.
    bool get_isOrthoGraphic();
    void set_transparencySortMode(TransparencySortMode value);
    float get_depth();
    void set_depth(float value);
    float get_aspect();
    int32_t get_cullingMask();
    void set_cullingMask(int32_t value);
    int32_t get_eventMask();
    void set_eventMask(int32_t value);
    void set_backgroundColor(Color value);
    Rect get_rect();
    void set_rect(Rect value);
    Rect get_pixelRect();
    Texture* get_targetTexture();
    float get_pixelWidth();
    float get_pixelHeight();
    Matrix4x4 get_worldToCameraMatrix();
    Matrix4x4 get_projectionMatrix();
    CameraClearFlags get_clearFlags();
    void set_clearFlags(CameraClearFlags value);
    void set_useOcclusionCulling(bool value);

    void INTERNAL_set_backgroundColor(Color& value);
    void INTERNAL_get_rect(Rect& value);
    void INTERNAL_set_rect(Rect& value);
    void INTERNAL_get_pixelRect(Rect& value);
    void INTERNAL_get_worldToCameraMatrix(Matrix4x4& value);
    void INTERNAL_get_projectionMatrix(Matrix4x4& value);
    // A projection of the script's own; the camera stops deriving it from its settings.
    void set_projectionMatrix(Matrix4x4 value);
    void INTERNAL_set_projectionMatrix(Matrix4x4& value);

    Vector3 WorldToScreenPoint(Vector3 position);
    Vector3 WorldToViewportPoint(Vector3 position);
    Vector3 ViewportToWorldPoint(Vector3 position);
    Vector3 ScreenToWorldPoint(Vector3 position);
    Vector3 ScreenToViewportPoint(Vector3 position);
    Ray ScreenPointToRay(Vector3 position);
    static Vector3 INTERNAL_CALL_WorldToScreenPoint(Camera* self, Vector3& position);
    static Vector3 INTERNAL_CALL_WorldToViewportPoint(Camera* self, Vector3& position);
    static Vector3 INTERNAL_CALL_ViewportToWorldPoint(Camera* self, Vector3& position);
    static Vector3 INTERNAL_CALL_ScreenToWorldPoint(Camera* self, Vector3& position);
    static Vector3 INTERNAL_CALL_ScreenToViewportPoint(Camera* self, Vector3& position);
    static Ray INTERNAL_CALL_ScreenPointToRay(Camera* self, Vector3& position);

    // The enabled camera of the first active "MainCamera" game object, or null.
    static Camera* get_main();
    // Screen cameras, then cameras with a target texture, each in ascending depth.
    static lintra::ArrayOf<Camera*>* get_allCameras();
    static int32_t get_allCamerasCount();
    // Fills the array in allCameras' order, nulls after the cameras; answers the count.
    static int32_t GetAllCameras(lintra::ArrayOf<Camera*>* cameras);
};

void LinkCameraClasses();
} // namespace KestoEngine
