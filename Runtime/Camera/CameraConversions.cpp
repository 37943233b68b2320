// The camera's conversions between world, viewport and screen space. Screen space is the pixel
// rectangle without the window's origin; projections use it rounded to whole pixels.
#include "Runtime/Camera/Camera.h"

#include "Runtime/Camera/CameraUtility.h"

#include <cmath>

namespace
{
// The second point of a perspective ray lies this far beyond the near plane.
constexpr float kRayProbeDistance = 1000.0f;
const Ray kFallbackRay(Vector3f::zero, Vector3f(0.0f, 0.0f, 1.0f));

// A rectangle without area maps everything to the origin rather than to infinities.
float SafeDivide(float value, float size)
{
    return size != 0.0f ? value / size : 0.0f;
}
} // namespace

Vector3f Camera::WorldToScreenPoint(const Vector3f& point, bool* ok) const
{
    const RectInt viewport = GetRoundedPixelRect();
    Vector3f out;
    const bool projected = CameraProject(point, GetCameraToWorldMatrix(), GetWorldToClipMatrix(), viewport, out);
    if (ok != nullptr)
        *ok = projected;
    return out;
}

Vector3f Camera::WorldToViewportPoint(const Vector3f& point) const
{
    return ScreenToViewportPoint(WorldToScreenPoint(point));
}

Vector3f Camera::ScreenToViewportPoint(const Vector3f& point) const
{
    const Rectf rect = GetPixelRect(true);
    return Vector3f(SafeDivide(point.x - rect.x, rect.width), SafeDivide(point.y - rect.y, rect.height), point.z);
}

Vector3f Camera::ViewportToScreenPoint(const Vector3f& point) const
{
    const Rectf rect = GetPixelRect(true);
    return Vector3f(rect.x + point.x * rect.width, rect.y + point.y * rect.height, point.z);
}

Vector3f Camera::ViewportToWorldPoint(const Vector3f& point) const
{
    return ScreenToWorldPoint(ViewportToScreenPoint(point));
}

Vector3f Camera::ScreenToWorldPoint(const Vector3f& point, bool* ok) const
{
    const RectInt viewport = GetRoundedPixelRect();
    Matrix4x4f clipToWorld;
    Matrix4x4f::InvertGeneral(GetWorldToClipMatrix(), clipToWorld);
    Vector3f out;
    const bool unprojected = CameraUnproject(point, GetCameraToWorldMatrix(), clipToWorld, viewport, out);
    if (ok != nullptr)
        *ok = unprojected;
    return out;
}

Ray Camera::ScreenPointToRay(const Vector2f& point) const
{
    const RectInt viewport = GetRoundedPixelRect();
    const Matrix4x4f& cameraToWorld = GetCameraToWorldMatrix();
    Matrix4x4f clipToWorld;
    Matrix4x4f::InvertGeneral(GetWorldToClipMatrix(), clipToWorld);
    Vector3f nearPoint;
    if (!CameraUnproject(Vector3f(point.x, point.y, m_NearClip), cameraToWorld, clipToWorld, viewport, nearPoint))
        return Ray(GetPosition(), kFallbackRay.m_Direction);
    if (m_Orthographic)
        return Ray(nearPoint, NormalizeSafe(-cameraToWorld.GetAxisZ(), kFallbackRay.m_Direction));
    Vector3f farPoint;
    if (!CameraUnproject(Vector3f(point.x, point.y, m_NearClip + kRayProbeDistance), cameraToWorld, clipToWorld,
                         viewport, farPoint))
        return Ray(GetPosition(), kFallbackRay.m_Direction);
    return Ray(nearPoint, NormalizeSafe(farPoint - nearPoint, kFallbackRay.m_Direction));
}

Ray Camera::ViewportPointToRay(const Vector2f& point) const
{
    const Vector3f screen = ViewportToScreenPoint(Vector3f(point.x, point.y, 0.0f));
    return ScreenPointToRay(Vector2f(screen.x, screen.y));
}

Vector3f Camera::ViewportToCameraPoint(const Vector3f& point) const
{
    Matrix4x4f clipToCamera;
    Matrix4x4f::InvertGeneral(GetProjectionMatrix(), clipToCamera);
    const float x = 2.0f * point.x - 1.0f;
    const float y = 2.0f * point.y - 1.0f;
    const float z = 2.0f * (point.z - m_NearClip) / m_FarClip - 1.0f;
    float camera[4];
    for (int row = 0; row < 4; ++row)
        camera[row] = clipToCamera.Get(row, 0) * x + clipToCamera.Get(row, 1) * y + clipToCamera.Get(row, 2) * z +
                      clipToCamera.Get(row, 3);
    if (std::fabs(camera[3]) <= kProjectionEpsilon)
        return Vector3f(0.0f, 0.0f, point.z);
    return Vector3f(camera[0] / camera[3], camera[1] / camera[3], point.z);
}

float Camera::GetFarPlaneWidth() const
{
    const RectInt viewport = GetRoundedPixelRect();
    const float left = static_cast<float>(viewport.x);
    const float right = static_cast<float>(viewport.x + viewport.width);
    const float bottom = static_cast<float>(viewport.y);
    const Vector3f bottomLeft = ScreenToWorldPoint(Vector3f(left, bottom, m_FarClip));
    const Vector3f bottomRight = ScreenToWorldPoint(Vector3f(right, bottom, m_FarClip));
    return Magnitude(bottomRight - bottomLeft);
}
