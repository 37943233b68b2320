#pragma once

#include "Runtime/Foundation/Math/Matrix4x4.h"
#include "Runtime/Foundation/Math/Rect.h"
#include "Runtime/Foundation/Math/Vector2.h"
#include "Runtime/Foundation/Math/Vector3.h"

class GfxDevice;

// A projected point whose w is this close to zero lies on the camera plane and has no position.
constexpr float kProjectionEpsilon = 1e-7f;

// Small routines that cameras, render loops, shadows, image filters and the GUI share: viewport
// rectangles to whole pixels and to the device's origin, pixel and unit orthographic
// projections, projecting points for a camera, publishing its clip planes, and saving the
// device's matrices around nested drawing.

// Nearest whole number by truncation; negative values first step down by just under one, so
// that truncation rounds them down as well.
inline int32_t RoundHalfUpToPixel(float value)
{
    const float shifted = value + 0.5f;
    return static_cast<int32_t>(shifted >= 0.0f ? shifted : shifted - 0.99999994f);
}

// The origin is rounded to nearest, and so are the far edges (not the sizes), so that
// rectangles that meet keep meeting after rounding. A far edge below zero rounds as the origin
// does rather than wrapping as unsigned.
inline RectInt RoundRectToPixels(const Rectf& rect)
{
    RectInt out;
    out.x = RoundHalfUpToPixel(rect.x);
    out.y = RoundHalfUpToPixel(rect.y);
    out.width = RoundHalfUpToPixel(rect.x + rect.width) - out.x;
    out.height = RoundHalfUpToPixel(rect.y + rect.height) - out.y;
    return out;
}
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
// Inline: it is the whole of every world-to-screen conversion.
inline bool CameraProject(const Vector3f& point, const Matrix4x4f& cameraToWorld, const Matrix4x4f& worldToClip,
                          const RectInt& viewport, Vector3f& out)
{
    constexpr float kProjectionEpsilon = 1e-7f;
    const float* m = worldToClip.GetPtr();
    const float w = m[3] * point.x + m[7] * point.y + m[11] * point.z + m[15];
    if (!(w > kProjectionEpsilon || w < -kProjectionEpsilon))
    {
        out = Vector3f::zero;
        return false;
    }
    const float x = m[0] * point.x + m[4] * point.y + m[8] * point.z + m[12];
    const float y = m[1] * point.x + m[5] * point.y + m[9] * point.z + m[13];
    const float inverseW = 1.0f / w;
    out.x = static_cast<float>(viewport.x) + (x * inverseW + 1.0f) * static_cast<float>(viewport.width) * 0.5f;
    out.y = static_cast<float>(viewport.y) + (y * inverseW + 1.0f) * static_cast<float>(viewport.height) * 0.5f;
    // The distance along the view axis: the camera looks down the negated third column.
    out.z = -Dot(point - cameraToWorld.GetPosition(), cameraToWorld.GetAxisZ());
    return true;
}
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
