#include "Runtime/Camera/DirectionalShadowProjection.h"

#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/CameraUtility.h"
#include "Runtime/Camera/Light.h"
#include "Runtime/Camera/ShadowCasterDrawing.h"
#include "Runtime/Camera/ShadowMaps.h"
#include "Runtime/Foundation/Geometry/BoundingSphere.h"
#include "Runtime/Foundation/Geometry/Frustum.h"
#include "Runtime/Foundation/Geometry/PolygonClipping.h"
#include "Runtime/Gfx/GfxDevice.h"
#include "Runtime/Player/QualitySettings.h"
#include "Runtime/Shaders/BuiltinShaderParamNames.h"
#include "Runtime/Shaders/FastPropertyName.h"
#include "Runtime/Shaders/ShaderPropertySheet.h"

#include <cmath>
#include <vector>

namespace directional_shadow_projection
{
constexpr float kEmptyRangeFraction = 1e-5f;
// The light sits this far (in half diagonals of the casters in view) behind their centre.
constexpr float kLightPullBack = 1.2f;
constexpr float kNearDepthFactor = 0.1f;
constexpr float kFarDepthFactor = 2.2f;
constexpr float kDepthPullBack = 1.1f;

Vector3f ClipCornerThrough(const Matrix4x4f& inverse)
{
    const Matrix4x4f& m = inverse;
    const float w = m.Get(3, 0) + m.Get(3, 1) + m.Get(3, 2) + m.Get(3, 3);
    if (std::fabs(w) <= 1e-7f)
        return Vector3f(0.0f, 0.0f, 0.0f);
    return Vector3f(m.Get(0, 0) + m.Get(0, 1) + m.Get(0, 2) + m.Get(0, 3),
                    m.Get(1, 0) + m.Get(1, 1) + m.Get(1, 2) + m.Get(1, 3),
                    m.Get(2, 0) + m.Get(2, 1) + m.Get(2, 2) + m.Get(2, 3)) /
           w;
}

void SetEmptyCascade(ShadowCascadeRecord& cascade)
{
    cascade.valid = false;
    cascade.lightMatrix.SetIdentity();
    cascade.projection.SetOrtho(-1.0f, 1.0f, -1.0f, 1.0f, 0.1f, 10.0f);
}
} // namespace directional_shadow_projection

Matrix4x4f GetLightToWorldMatrix(const Light& light)
{
    const Matrix4x4f& w = light.GetWorldToLocalMatrix();
    Matrix4x4f m;
    m.SetPositionAndAxes(light.GetWorldPosition(), Vector3f(w.Get(0, 0), w.Get(0, 1), w.Get(0, 2)),
                         Vector3f(w.Get(1, 0), w.Get(1, 1), w.Get(1, 2)), Vector3f(w.Get(2, 0), w.Get(2, 1), w.Get(2, 2)));
    return m;
}

void ComputeDirectionalShadowCascade(const ShadowCullContext& context, const Matrix4x4f& lightToWorld,
                                     int32_t shadowProjection, int32_t textureWidth, int32_t textureHeight,
                                     const MinMaxAABB& receiverBounds, const MinMaxAABB& inViewCasterBox,
                                     ShadowCascadeRecord& cascade)
{
    using namespace directional_shadow_projection;
    const Vector3f right = lightToWorld.GetAxisX();
    const Vector3f up = lightToWorld.GetAxisY();
    const Vector3f forward = lightToWorld.GetAxisZ();
    cascade = ShadowCascadeRecord();
    cascade.worldToShadow.SetIdentity();
    cascade.sphereCenter = Vector3f(0.0f, 0.0f, 0.0f);
    cascade.sphereRadius = -1e9f;
    const Camera& camera = *context.camera;
    const bool stable = shadowProjection == 1;
    const float nearPlane = context.projectionNear, farPlane = context.projectionFar;

    float scale = 1.0f;
    Matrix4x4f cornerSource = context.clipToWorld;
    if (stable)
    {
        const Matrix4x4f projection = camera.GetProjectionWithPlanes(nearPlane, farPlane);
        Matrix4x4f::InvertGeneral(projection, cornerSource);
        const Vector3f corner = ClipCornerThrough(cornerSource);
        const float ratio = Magnitude(corner) / farPlane;
        const float u = ratio * ratio;
        const float k0 = ShadowFadeSphereOffset(camera);
        scale = (k0 + std::sqrt(k0 * k0 + u * ((1.0f - k0) * (1.0f - k0) - k0 * k0))) / u;
    }
    const float fraction = (context.shadowDistance * scale - nearPlane) / (farPlane - nearPlane);
    if (!(fraction > kEmptyRangeFraction))
    {
        SetEmptyCascade(cascade);
        return;
    }
    cascade.splitNear = nearPlane;
    cascade.splitFar = nearPlane + (farPlane - nearPlane) * fraction;
    Vector3f corners[8];
    ComputeFrustumCorners(cornerSource, corners);
    InterpolateFrustumSlice(corners, corners, 0.0f, fraction);

    std::vector<Vector3f> clipped;
    if (shadowProjection == 0)
    {
        ClipFrustumSliceToBounds(corners, forward, receiverBounds, clipped);
        if (clipped.empty())
        {
            SetEmptyCascade(cascade);
            return;
        }
    }

    const AABB casterBox = inViewCasterBox.ToAABB();
    const Vector3f origin = casterBox.m_Center - forward * (Magnitude(casterBox.m_Extent) * kLightPullBack);
    cascade.lightMatrix.SetPositionAndAxes(origin, right, up, forward);
    Vector3f boxCorners[8];
    GetBoxCorners(MinMaxBoxUnion(inViewCasterBox, receiverBounds), boxCorners);
    float minDepth = INFINITY, maxDepth = -INFINITY;
    for (const Vector3f& corner : boxCorners)
    {
        const float depth = Dot(corner - origin, forward);
        minDepth = std::fmin(minDepth, depth);
        maxDepth = std::fmax(maxDepth, depth);
    }
    const float halfDepth = (maxDepth - minDepth) * 0.5f;
    const float midDepth = (maxDepth + minDepth) * 0.5f;

    float r0, r1, u0, u1, f0, f1, width, height;
    if (stable)
    {
        Vector3f center;
        float radius = 0.0f;
        FrustumSliceBoundingSphere(corners, center, radius);
        cascade.splitFar = std::fmin(context.shadowDistance, std::fabs(center.z) + radius);
        center = camera.GetCameraToWorldMatrix().MultiplyPoint3(center);
        cascade.sphereCenter = center;
        cascade.sphereRadius = radius;
        const float alongUp = Dot(center - origin, up), alongRight = Dot(center - origin, right);
        u0 = alongUp - radius;
        u1 = alongUp + radius;
        r0 = alongRight - radius;
        r1 = alongRight + radius;
        f0 = midDepth - radius;
        f1 = midDepth + radius;
        width = height = 2.0f * radius;
    }
    else
    {
        const Vector3f* points = shadowProjection == 0 ? clipped.data() : corners;
        const size_t count = shadowProjection == 0 ? clipped.size() : 8;
        r0 = u0 = INFINITY;
        r1 = u1 = -INFINITY;
        for (size_t i = 0; i < count; ++i)
        {
            const float x = Dot(points[i] - origin, right), y = Dot(points[i] - origin, up);
            r0 = std::fmin(r0, x);
            r1 = std::fmax(r1, x);
            u0 = std::fmin(u0, y);
            u1 = std::fmax(u1, y);
        }
        f0 = f1 = midDepth;
        width = r1 - r0;
        height = u1 - u0;
    }

    const Vector3f centered = origin + forward * ((f0 + f1) * 0.5f) + up * ((u0 + u1) * 0.5f) + right * ((r0 + r1) * 0.5f);
    // Whole texels in double precision: world coordinates far from the origin would otherwise
    // round the remainder away.
    const double texelX = static_cast<double>(width) / textureWidth;
    const double texelY = static_cast<double>(height) / textureHeight;
    const double a = std::fmod(static_cast<double>(Dot(right, centered)), texelX);
    const double b = std::fmod(static_cast<double>(Dot(up, centered)), texelY);
    const Vector3f snapped = centered - right * static_cast<float>(a) - up * static_cast<float>(b) -
                             forward * (kDepthPullBack * halfDepth);
    cascade.lightMatrix.SetPosition(snapped);

    cascade.projectionNear = kNearDepthFactor * halfDepth;
    cascade.projectionFar = kFarDepthFactor * halfDepth;
    cascade.projection.SetOrtho(-width * 0.5f, width * 0.5f, -height * 0.5f, height * 0.5f, cascade.projectionNear,
                                cascade.projectionFar);
    Matrix4x4f flipped = cascade.lightMatrix;
    flipped.Get(0, 2) = -forward.x;
    flipped.Get(1, 2) = -forward.y;
    flipped.Get(2, 2) = -forward.z;
    Matrix4x4f::InvertAffine(flipped, cascade.view);
    cascade.viewProjection = cascade.projection * cascade.view;
    cascade.worldToShadow = ShadowTextureMatrix() * cascade.viewProjection;
    cascade.valid = true;
}

void RenderDirectionalShadowMap(ShadowCullContext& context, const Light& light, Object& texture,
                                const MinMaxAABB& receiverBounds, const MinMaxAABB& inViewCasterBox,
                                DynamicArray<ShadowCasterEntry>& casters, DynamicArray<ShadowCasterMaterial>& materials,
                                Matrix4x4f matrices[4])
{
    GfxDevice* devicePointer = GetCurrentGfxDevice();
    if (devicePointer == nullptr)
        return;
    GfxDevice& device = *devicePointer;
    const RenderTextureQueries& textures = GetRenderTextureQueries();
    if (textures.bindTargets != nullptr)
        textures.bindTargets(&texture, 0, nullptr, nullptr, 0, -1);
    const float white[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    device.Clear(kGfxClearColor | kGfxClearDepth | kGfxClearStencil, white, 1.0f, 0);

    int32_t width = 1, height = 1;
    if (textures.getSize != nullptr)
        textures.getSize(texture, width, height);
    const QualitySettings* quality = GetQualitySettingsIfExists();
    const int32_t projection = quality != nullptr ? quality->GetCurrent().shadowProjection : 0;
    const Matrix4x4f lightToWorld = GetLightToWorldMatrix(light);
    ShadowCascadeRecord cascade;
    ComputeDirectionalShadowCascade(context, lightToWorld, projection, width, height, receiverBounds, inViewCasterBox,
                                    cascade);
    matrices[0] = cascade.worldToShadow;
    context.cascadeSpheres[0] = Vector4f(cascade.sphereCenter.x, cascade.sphereCenter.y, cascade.sphereCenter.z,
                                         cascade.sphereRadius * cascade.sphereRadius);

    ShadowCascadeSphere sphere;
    sphere.valid = cascade.valid;
    sphere.center = cascade.sphereCenter;
    sphere.radius = cascade.sphereRadius;
    ShadowCasterCulling::AssignCascadeMasks(casters, &sphere, 1, lightToWorld, context);
    if (!cascade.valid)
    {
        matrices[0].SetIdentity();
        return;
    }
    device.SetProjectionMatrix(cascade.projection);
    device.SetViewMatrix(cascade.view);
    SetCameraWorldClipPlanes(device);
    static int biasSlot = [] {
        int index = -1;
        InitBuiltinParamNames();
        FindBuiltinVectorParam("kesto_LightShadowBias", index);
        return index;
    }();
    if (biasSlot >= 0)
    {
        float* bias = device.GetBuiltinParamValues().vectors[biasSlot];
        bias[0] = -light.GetShadows().m_Bias * device.GetDeviceProjectionMatrix()[10];
        bias[1] = 1.0f;
        bias[2] = 0.0f;
        bias[3] = 0.0f;
    }
    static const int32_t projectionParams = FastPropertyName::FromString("_ShadowProjectionParams");
    const float params[4] = {0.0f, cascade.projectionNear, cascade.projectionFar, 0.0f};
    GetGlobalShaderProperties().SetVector(projectionParams, params);
    device.SetViewport(1, 1, width - 2, height - 2);
    RenderShadowCasters(0, casters, materials, context);
}
