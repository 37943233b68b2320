#include "Modules/Navigation/Carving/CarveShape.h"

#include <cmath>

namespace
{
// cos(10 degrees): a box axis this close to a world axis already bounds the shape along it.
constexpr float kAlignedCosine = 0.9848077f;

void AddPlane(CarveShape& shape, float x, float y, float z, float d)
{
    CarvePlane& plane = shape.planes[shape.planeCount++];
    plane.normal[0] = x;
    plane.normal[1] = y;
    plane.normal[2] = z;
    plane.d = d;
}
} // namespace

bool BuildCarveShape(const float* matrix, const float* halfExtents, const float* boundsMin, const float* boundsMax,
                     float h, float r, const float* centre, CarveShape& shape)
{
    shape.planeCount = 0;
    const float p[3] = {matrix[12] - centre[0], matrix[13] - centre[1], matrix[14] - centre[2]};
    float normals[3][3];
    for (int k = 0; k < 3; ++k)
    {
        const float* a = &matrix[4 * k];
        const float lengthSqr = a[0] * a[0] + a[1] * a[1] + a[2] * a[2];
        // Also refuses NaN, which fails every comparison.
        if (!(lengthSqr >= 1e-8f) || !std::isfinite(lengthSqr))
        {
            shape.planeCount = 0;
            return false;
        }
        const float length = std::sqrt(lengthSqr);
        const float n[3] = {a[0] / length, a[1] / length, a[2] / length};
        const float e = halfExtents[k];
        // The face at p - a e, outward -n, pushed out by the agent's reach on that side.
        const float m[3] = {p[0] - a[0] * e + (n[0] > 0.0f ? -r : r), p[1] - a[1] * e + (n[1] > 0.0f ? -h : 0.0f),
                            p[2] - a[2] * e + (n[2] > 0.0f ? -r : r)};
        AddPlane(shape, -n[0], -n[1], -n[2], n[0] * m[0] + n[1] * m[1] + n[2] * m[2]);
        const float M[3] = {p[0] + a[0] * e + (n[0] < 0.0f ? -r : r), p[1] + a[1] * e + (n[1] < 0.0f ? -h : 0.0f),
                            p[2] + a[2] * e + (n[2] < 0.0f ? -r : r)};
        AddPlane(shape, n[0], n[1], n[2], -(n[0] * M[0] + n[1] * M[1] + n[2] * M[2]));
        for (int c = 0; c < 3; ++c)
            normals[k][c] = n[c];
    }
    const float b0[3] = {boundsMin[0] - centre[0], boundsMin[1] - centre[1], boundsMin[2] - centre[2]};
    const float b1[3] = {boundsMax[0] - centre[0], boundsMax[1] - centre[1], boundsMax[2] - centre[2]};
    // The reach of the agent along each world axis: below by h, never above.
    const float below[3] = {r, h, r};
    const float above[3] = {r, 0.0f, r};
    for (int axis = 0; axis < 3; ++axis)
    {
        bool aligned = false;
        for (const auto& n : normals)
            aligned = aligned || std::fabs(n[axis]) > kAlignedCosine;
        if (aligned)
            continue;
        float lower[3] = {0.0f, 0.0f, 0.0f};
        lower[axis] = -1.0f;
        AddPlane(shape, lower[0], lower[1], lower[2], b0[axis] - below[axis]);
        float upper[3] = {0.0f, 0.0f, 0.0f};
        upper[axis] = 1.0f;
        AddPlane(shape, upper[0], upper[1], upper[2], -(b1[axis] + above[axis]));
    }
    return true;
}
