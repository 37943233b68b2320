#pragma once

#include "Runtime/Foundation/Math/Matrix4x4.h"
#include "Runtime/Foundation/Math/Rect.h"
#include "Runtime/Foundation/Math/Vector2.h"
#include "Runtime/Foundation/Math/Vector3.h"

class GfxDevice;

// Small routines that cameras, render loops, shadows, image filters and the GUI share: viewport
// rectangles to whole pixels and to the device's origin, pixel and unit orthographic
// projections, projecting points for a camera, publishing its clip planes, and saving the
// device's matrices around nested drawing.

// The origin is rounded to nearest, and so are the far edges (not the sizes), so that
// rectangles that meet keep meeting after rounding.
RectInt RoundRectToPixels(const Rectf& rect);
// Rounds (sizes on their own), converts to the device's origin and sets the device viewport.
void SetViewportFromRect(const Rectf& rect);
// From bottom-left origin to the device's target origin, in place.
void FlipRectForRenderTarget(GfxDevice& device, RectInt& rect);

Matrix4x4f RectToOrthoMatrix(const Rectf& rect);
void LoadPixelMatrix(const Rectf& rect, GfxDevice& device, bool setViewToIdentity, bool flip);
// Viewport and pixel projection over the camera registry's window rectangle.
void SetupWindowPixelMatrix();
// Unit orthographic projection over the whole target, identity view.
void LoadFullTargetOrtho(bool ignoreHalfTexel, GfxDevice& device, float zNear = -1.0f, float zFar = 100.0f);

Vector2f GetHalfTexelOffset(const GfxDevice& device, bool flip);
void ApplyHalfTexelOffset(const GfxDevice& device, bool flip, Matrix4x4f& orthoMatrix);

// World point to screen point over a pixel viewport (z: distance in front of the camera).
bool CameraProject(const Vector3f& point, const Matrix4x4f& cameraToWorld, const Matrix4x4f& worldToClip,
                   const RectInt& viewport, Vector3f& out);
// Screen point (z: distance in front of the camera) to world point.
bool CameraUnproject(const Vector3f& point, const Matrix4x4f& cameraToWorld, const Matrix4x4f& clipToWorld,
                     const RectInt& viewport, Vector3f& out);

// The planes of the device's projection times view into "kesto_CameraWorldClipPlanes0" to 5.
void SetCameraWorldClipPlanes(GfxDevice& device);

// Saves the device's world, view and projection matrices and restores them (and the clip
// planes that follow from them) when it ends.
class DeviceMatrixScope
{
public:
    explicit DeviceMatrixScope(GfxDevice& device);
    ~DeviceMatrixScope();
    DeviceMatrixScope(const DeviceMatrixScope&) = delete;
    DeviceMatrixScope& operator=(const DeviceMatrixScope&) = delete;

private:
    GfxDevice& m_Device;
    Matrix4x4f m_World, m_View, m_Projection;
};

// The same for view and projection only.
class DeviceViewProjectionScope
{
public:
    explicit DeviceViewProjectionScope(GfxDevice& device);
    ~DeviceViewProjectionScope();
    DeviceViewProjectionScope(const DeviceViewProjectionScope&) = delete;
    DeviceViewProjectionScope& operator=(const DeviceViewProjectionScope&) = delete;

private:
    GfxDevice& m_Device;
    Matrix4x4f m_View, m_Projection;
};
