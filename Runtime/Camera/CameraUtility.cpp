#include "Runtime/Camera/CameraUtility.h"

#include "Platform/iOS/ScreenManagerIPhone.h"
#include "Runtime/Camera/CameraRegistry.h"
#include "Runtime/Foundation/Geometry/ProjectionPlanes.h"
#include "Runtime/Gfx/GfxDevice.h"
#include "Runtime/Shaders/BuiltinShaderParamNames.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace
{
int32_t RoundSize(float size)
{
    return size > 0.0f ? static_cast<int32_t>(size + 0.5f) : 0;
}

constexpr float kDistanceEpsilon = 1e-6f;
// Unprojections go through a point well inside the depth range, where precision is good.
constexpr float kUnprojectDepth = 0.95f;

void Transform4(const Matrix4x4f& m, float x, float y, float z, float out[4])
{
    for (int row = 0; row < 4; ++row)
        out[row] = m.Get(row, 0) * x + m.Get(row, 1) * y + m.Get(row, 2) * z + m.Get(row, 3);
}

Vector3f Forward(const Matrix4x4f& cameraToWorld)
{
    return -cameraToWorld.GetAxisZ();
}

int ClipPlaneVectorIndex()
{
    static int s_Index = -1;
    if (s_Index < 0)
    {
        InitBuiltinParamNames();
        FindBuiltinVectorParam("kesto_CameraWorldClipPlanes0", s_Index);
    }
    return s_Index;
}
} // namespace

void SetViewportFromRect(const Rectf& rect)
{
    GfxDevice* device = GetCurrentGfxDevice();
    if (device == nullptr)
        return;
    RectInt pixels{RoundHalfUpToPixel(rect.x), RoundHalfUpToPixel(rect.y), RoundSize(rect.width), RoundSize(rect.height)};
    FlipRectForRenderTarget(*device, pixels);
    device->SetViewport(pixels.x, pixels.y, pixels.width, pixels.height);
}

void FlipRectForRenderTarget(GfxDevice& device, RectInt& rect)
{
    if (device.UsesOpenGLTextureCoords() && !device.GetInvertProjectionMatrix())
        return;
    if (device.GetActiveRenderTexture() != nullptr)
        return;
    const int32_t targetHeight = device.GetRenderer() == GfxDeviceRenderer::Metal ? device.GetCurrentTargetHeight()
                                                                                  : GetScreenManagerIPhone().GetHeight();
    const int32_t distance = targetHeight - rect.y;
    const int32_t y = std::max(0, std::min(distance, distance - rect.height));
    // A rectangle wholly past the flipped target keeps nothing of its height.
    rect.height = std::max(0, std::max(distance, distance - rect.height) - y);
    rect.y = y;
}

Matrix4x4f RectToOrthoMatrix(const Rectf& rect)
{
    Matrix4x4f matrix;
    matrix.SetOrtho(rect.x, rect.x + rect.width, rect.y, rect.y + rect.height, -1.0f, 100.0f);
    return matrix;
}

void LoadPixelMatrix(const Rectf& rect, GfxDevice& device, bool setViewToIdentity, bool flip)
{
    Matrix4x4f projection = RectToOrthoMatrix(rect);
    ApplyHalfTexelOffset(device, flip, projection);
    device.SetProjectionMatrix(projection);
    if (setViewToIdentity)
        device.SetViewMatrix(Matrix4x4f());
}

void SetupWindowPixelMatrix()
{
    GfxDevice* device = GetCurrentGfxDevice();
    if (device == nullptr)
        return;
    const Rectf window = GetCameraRegistry().GetWindowRect();
    RectInt viewport = RoundRectToPixels(window);
    FlipRectForRenderTarget(*device, viewport);
    device->SetViewport(viewport.x, viewport.y, viewport.width, viewport.height);
    LoadPixelMatrix(window, *device, true, false);
}

void LoadFullTargetOrtho(bool ignoreHalfTexel, GfxDevice& device, float zNear, float zFar)
{
    float dx = 0.0f;
    float dy = 0.0f;
    if (device.UsesHalfTexelOffset() && !ignoreHalfTexel)
    {
        int viewport[4] = {};
        device.GetViewport(viewport);
        if (viewport[2] > 0 && viewport[3] > 0)
        {
            dx = 0.5f / static_cast<float>(viewport[2]);
            dy = (device.GetActiveRenderTexture() != nullptr ? 0.5f : -0.5f) / static_cast<float>(viewport[3]);
        }
    }
    Matrix4x4f projection;
    projection.SetOrtho(dx, dx + 1.0f, dy, dy + 1.0f, zNear, zFar);
    device.SetProjectionMatrix(projection);
    device.SetViewMatrix(Matrix4x4f());
}

Vector2f GetHalfTexelOffset(const GfxDevice& device, bool flip)
{
    if (!device.UsesHalfTexelOffset())
        return Vector2f(0.0f, 0.0f);
    Vector2f offset(0.5f, device.GetActiveRenderTexture() != nullptr ? 0.5f : -0.5f);
    if (flip)
        offset.y = -offset.y;
    return offset;
}

void ApplyHalfTexelOffset(const GfxDevice& device, bool flip, Matrix4x4f& orthoMatrix)
{
    const Vector2f offset = GetHalfTexelOffset(device, flip);
    orthoMatrix.Get(0, 3) -= offset.x * orthoMatrix.Get(0, 0);
    orthoMatrix.Get(1, 3) -= offset.y * orthoMatrix.Get(1, 1);
}

bool CameraUnproject(const Vector3f& point, const Matrix4x4f& cameraToWorld, const Matrix4x4f& clipToWorld,
                     const RectInt& viewport, Vector3f& out)
{
    const float nx = (point.x - static_cast<float>(viewport.x)) * 2.0f / static_cast<float>(viewport.width) - 1.0f;
    const float ny = (point.y - static_cast<float>(viewport.y)) * 2.0f / static_cast<float>(viewport.height) - 1.0f;
    float world[4];
    Transform4(clipToWorld, nx, ny, kUnprojectDepth, world);
    // An empty viewport divides to infinities; treat it as the degenerate case it is.
    if (std::fabs(world[3]) <= kProjectionEpsilon || !std::isfinite(nx) || !std::isfinite(ny))
    {
        out = Vector3f::zero;
        return false;
    }
    const Vector3f onRay(world[0] / world[3], world[1] / world[3], world[2] / world[3]);
    const Vector3f position = cameraToWorld.GetPosition();
    const Vector3f forward = Forward(cameraToWorld);
    const float distance = Dot(onRay - position, forward);
    if (std::fabs(distance) < kDistanceEpsilon)
    {
        out = Vector3f::zero;
        return false;
    }
    const bool orthographic = clipToWorld.Get(3, 0) == 0.0f && clipToWorld.Get(3, 1) == 0.0f &&
                              clipToWorld.Get(3, 2) == 0.0f && clipToWorld.Get(3, 3) == 1.0f;
    if (orthographic)
        out = onRay + forward * (point.z - distance);
    else
        out = position + (onRay - position) * (point.z / distance);
    return true;
}

void SetCameraWorldClipPlanes(GfxDevice& device)
{
    const int first = ClipPlaneVectorIndex();
    if (first < 0)
        return;
    const Matrix4x4f viewProjection =
        Matrix4x4f(device.GetDeviceProjectionMatrix()) * Matrix4x4f(device.GetViewMatrix());
    Plane planes[kPlaneCount];
    ExtractProjectionPlanes(viewProjection, planes);
    BuiltinShaderParamValues& values = device.GetBuiltinParamValues();
    for (int i = 0; i < kPlaneCount; ++i)
        std::memcpy(values.vectors[first + i], planes[i].GetPtr(), sizeof(float) * 4);
}

DeviceMatrixScope::DeviceMatrixScope(GfxDevice& device)
    : m_Device(device), m_World(device.GetWorldMatrix()), m_View(device.GetViewMatrix()),
      m_Projection(device.GetProjectionMatrix())
{
}

DeviceMatrixScope::~DeviceMatrixScope()
{
    m_Device.SetProjectionMatrix(m_Projection);
    m_Device.SetViewMatrix(m_View);
    m_Device.SetWorldMatrix(m_World);
    SetCameraWorldClipPlanes(m_Device);
}

DeviceViewProjectionScope::DeviceViewProjectionScope(GfxDevice& device)
    : m_Device(device), m_View(device.GetViewMatrix()), m_Projection(device.GetProjectionMatrix())
{
}

DeviceViewProjectionScope::~DeviceViewProjectionScope()
{
    m_Device.SetProjectionMatrix(m_Projection);
    m_Device.SetViewMatrix(m_View);
    SetCameraWorldClipPlanes(m_Device);
}
