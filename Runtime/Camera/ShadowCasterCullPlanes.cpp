#include "Runtime/Camera/ShadowCasterCullPlanes.h"

#include "Runtime/Camera/Light.h"

#include <cmath>

namespace shadow_caster_cull_planes
{
// Clip-space direction of each frustum plane, in plane order.
constexpr float kPlaneDirections[6][3] = {{-1, 0, 0}, {1, 0, 0}, {0, -1, 0}, {0, 1, 0}, {0, 0, -1}, {0, 0, 1}};
// The side planes in an order where neighbours share an edge: left, bottom, right, top.
constexpr int kSideOrder[4] = {0, 2, 1, 3};
// A point light this close behind a plane still keeps the plane, moved through the light;
// this close on either side it takes part in no silhouette edge.
constexpr float kPlaneSlack = 0.01f;
constexpr float kMinimumEdgeCross = 0.001f;

Vector3f ClipToWorld(const Matrix4x4f& clipToWorld, float x, float y, float z, bool& nearEnd)
{
    nearEnd = z < 0.0f;
    const Matrix4x4f& m = clipToWorld;
    const float w = m.Get(3, 0) * x + m.Get(3, 1) * y + m.Get(3, 2) * z + m.Get(3, 3);
    if (std::fabs(w) <= 1e-7f)
        return Vector3f(0.0f, 0.0f, 0.0f);
    return Vector3f(m.Get(0, 0) * x + m.Get(0, 1) * y + m.Get(0, 2) * z + m.Get(0, 3),
                    m.Get(1, 0) * x + m.Get(1, 1) * y + m.Get(1, 2) * z + m.Get(1, 3),
                    m.Get(2, 0) * x + m.Get(2, 1) * y + m.Get(2, 2) * z + m.Get(2, 3)) /
           w;
}

Vector3f EdgePoint(const Matrix4x4f& clipToWorld, const Vector3f& cameraPosition, const Vector3f& clip, float nearScale,
                   float farScale)
{
    bool nearEnd = false;
    const Vector3f point = ClipToWorld(clipToWorld, clip.x, clip.y, clip.z, nearEnd);
    return cameraPosition + (point - cameraPosition) * (nearEnd ? nearScale : farScale);
}

bool Append(CasterCullPlanes& out, const Plane& plane)
{
    if (out.count >= kMaxCasterCullPlanes)
        return false;
    out.planes[out.count++] = plane;
    return true;
}
} // namespace shadow_caster_cull_planes

int BuildSilhouettePlane(const Plane frustumPlanes[6], const Matrix4x4f& clipToWorld, const Vector3f& cameraPosition,
                         int a, int b, int c, int32_t lightType, const Vector3f& lightVector, float nearScale,
                         float farScale, Plane& out)
{
    using namespace shadow_caster_cull_planes;
    const Vector3f da(kPlaneDirections[a][0], kPlaneDirections[a][1], kPlaneDirections[a][2]);
    const Vector3f db(kPlaneDirections[b][0], kPlaneDirections[b][1], kPlaneDirections[b][2]);
    const Vector3f dc(kPlaneDirections[c][0], kPlaneDirections[c][1], kPlaneDirections[c][2]);
    const Vector3f q1 = EdgePoint(clipToWorld, cameraPosition, da + db - dc, nearScale, farScale);
    const Vector3f q2 = EdgePoint(clipToWorld, cameraPosition, da + db + dc, nearScale, farScale);

    Vector3f normal;
    if (lightType == kLightDirectional)
    {
        const Vector3f edge = q2 - q1;
        const float length = Magnitude(edge);
        const Vector3f direction = length > 0.0f ? edge / length : Vector3f(0.0f, 0.0f, 0.0f);
        normal = Cross(direction, lightVector);
        const float cross = Magnitude(normal);
        if (cross < kMinimumEdgeCross)
            return 0;
        normal = normal / cross;
    }
    else
    {
        normal = Cross(q2 - q1, lightVector - q1);
        const float length = Magnitude(normal);
        if (!(length > 0.0f))
            return 0;
        normal = normal / length;
    }
    if (Dot(normal, frustumPlanes[a].normal + frustumPlanes[b].normal) < 0.0f)
        normal = -normal;
    out = Plane(normal, -Dot(normal, q1));
    return 1;
}

void BuildCasterCullPlanes(const Plane frustumPlanes[6], const Matrix4x4f& clipToWorld, const Vector3f& cameraPosition,
                           int32_t lightType, const Vector3f& lightVector, CasterCullPlanes& out, float nearScale,
                           float farScale)
{
    using namespace shadow_caster_cull_planes;
    out.count = 0;
    bool bounding[6];
    bool valid[6];
    for (int i = 0; i < 6; ++i)
    {
        Plane plane = frustumPlanes[i];
        valid[i] = true;
        if (lightType == kLightDirectional)
        {
            bounding[i] = Dot(plane.normal, lightVector) < 0.0f;
            if (!bounding[i])
                continue;
        }
        else
        {
            const float side = plane.GetDistanceToPoint(lightVector);
            bounding[i] = false;
            if (side <= -kPlaneSlack)
                continue;
            bounding[i] = true;
            if (side < kPlaneSlack)
                valid[i] = false;
            if (side < 0.0f)
                plane.distance -= side;
        }
        if (!Append(out, plane))
            return;
    }

    Plane silhouette;
    for (int j = 0; j < 4; ++j)
    {
        const int a = kSideOrder[j], b = kSideOrder[(j + 1) % 4];
        if (bounding[a] == bounding[b] || !valid[a] || !valid[b])
            continue;
        if (BuildSilhouettePlane(frustumPlanes, clipToWorld, cameraPosition, a, b, 5, lightType, lightVector, nearScale,
                                 farScale, silhouette) != 0 &&
            !Append(out, silhouette))
            return;
    }
    for (const int e : {4, 5})
    {
        for (int j = 0; j < 4; ++j)
        {
            const int b = kSideOrder[j], c = kSideOrder[(j + 1) % 4];
            if (bounding[e] == bounding[b] || !valid[e] || !valid[b])
                continue;
            if (BuildSilhouettePlane(frustumPlanes, clipToWorld, cameraPosition, e, b, c, lightType, lightVector,
                                     nearScale, farScale, silhouette) != 0 &&
                !Append(out, silhouette))
                return;
        }
    }
}

void BuildCasterCullPlanesForLight(const Plane frustumPlanes[6], const Matrix4x4f& clipToWorld,
                                   const Vector3f& cameraPosition, int32_t lightType, const Matrix4x4f& lightToWorld,
                                   CasterCullPlanes& out, float nearScale, float farScale)
{
    Vector3f lightVector;
    if (lightType == kLightDirectional)
        lightVector = NormalizeSafe(lightToWorld.MultiplyVector3(Vector3f(0.0f, 0.0f, 1.0f)));
    else
        lightVector = lightToWorld.GetPosition();
    BuildCasterCullPlanes(frustumPlanes, clipToWorld, cameraPosition, lightType, lightVector, out, nearScale, farScale);
}
