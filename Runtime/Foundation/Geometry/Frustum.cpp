#include "Runtime/Foundation/Geometry/Frustum.h"

#include "Runtime/Foundation/Math/Matrix4x4.h"

#include <cmath>

void GetFrustumCornersFromClipToWorld(const Matrix4x4f& m, Vector3f outCorners[8])
{
    static constexpr float kClipCorners[8][3] = {
        {-1, -1, -1}, {1, -1, -1}, {1, 1, -1}, {-1, 1, -1},
        {-1, -1, 1},  {1, -1, 1},  {1, 1, 1},  {-1, 1, 1},
    };
    for (int i = 0; i < 8; ++i)
    {
        const float x = kClipCorners[i][0];
        const float y = kClipCorners[i][1];
        const float z = kClipCorners[i][2];
        const float w = m.Get(3, 0) * x + m.Get(3, 1) * y + m.Get(3, 2) * z + m.Get(3, 3);
        if (std::fabs(w) > 1e-7f)
        {
            const float inverseW = 1.0f / w;
            outCorners[i] = Vector3f((m.Get(0, 0) * x + m.Get(0, 1) * y + m.Get(0, 2) * z + m.Get(0, 3)) * inverseW,
                                     (m.Get(1, 0) * x + m.Get(1, 1) * y + m.Get(1, 2) * z + m.Get(1, 3)) * inverseW,
                                     (m.Get(2, 0) * x + m.Get(2, 1) * y + m.Get(2, 2) * z + m.Get(2, 3)) * inverseW);
        }
        else
        {
            outCorners[i] = Vector3f::zero;
        }
    }
}

void LerpFrustumCorners(const Vector3f inCorners[8], Vector3f outCorners[8], float a, float b)
{
    // Read everything first: the output may be the input.
    Vector3f result[8];
    for (int i = 0; i < 4; ++i)
    {
        result[i] = inCorners[i + 4] * a + inCorners[i] * (1.0f - a);
        result[i + 4] = inCorners[i + 4] * b + inCorners[i] * (1.0f - b);
    }
    for (int i = 0; i < 8; ++i)
        outCorners[i] = result[i];
}

void CalculateSpotPyramidPoints(const Matrix4x4f& matrix, float range, float factor, Vector3f outPoints[5])
{
    const Vector3f t = matrix.GetPosition();
    const Vector3f x = matrix.GetAxisX();
    const Vector3f y = matrix.GetAxisY();
    const Vector3f z = matrix.GetAxisZ();
    const float h = range / factor;
    const Vector3f base = t + z * range;
    outPoints[0] = t;
    outPoints[1] = base - x * h - y * h;
    outPoints[2] = base + x * h - y * h;
    outPoints[3] = base + x * h + y * h;
    outPoints[4] = base - x * h + y * h;
}
