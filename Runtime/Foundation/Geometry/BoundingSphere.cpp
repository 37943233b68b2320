#include "Runtime/Foundation/Geometry/BoundingSphere.h"

#include "Runtime/Foundation/Math/Matrix4x4.h"

#include <cmath>

namespace
{
// Determinant of the 4x4 matrix whose rows are the given rows.
float RowDeterminant(const float rows[4][4])
{
    Matrix4x4f m;
    for (int r = 0; r < 4; ++r)
    {
        for (int c = 0; c < 4; ++c)
            m.Get(r, c) = rows[r][c];
    }
    return static_cast<float>(m.GetDeterminant());
}
}

void FrustumSliceBoundingSphere(const Vector3f corners[8], Vector3f& outCenter, float& outRadius)
{
    const Vector3f& c0 = corners[0];
    const Vector3f& c3 = corners[3];
    const Vector3f& c5 = corners[5];
    const Vector3f& c7 = corners[7];

    Vector3f center = (c5 + c7) * 0.5f;
    float radiusSquared = SqrMagnitude(c5 - center);
    if (SqrMagnitude(c0 - center) <= radiusSquared && SqrMagnitude(c3 - center) <= radiusSquared)
    {
        outCenter = center;
        outRadius = std::sqrt(radiusSquared);
        return;
    }

    center = (c0 + c3) * 0.5f;
    radiusSquared = SqrMagnitude(c0 - center);
    if (SqrMagnitude(c5 - center) <= radiusSquared && SqrMagnitude(c7 - center) <= radiusSquared)
    {
        outCenter = center;
        outRadius = std::sqrt(radiusSquared);
        return;
    }

    const Vector3f points[4] = {c0, c3, c5, c7};
    CircumsphereOfFourPoints(points, outCenter, outRadius);
}

void CircumsphereOfFourPoints(const Vector3f points[4], Vector3f& outCenter, float& outRadius)
{
    float a[4][4], dx[4][4], dy[4][4], dz[4][4], c[4][4];
    for (int i = 0; i < 4; ++i)
    {
        const Vector3f& p = points[i];
        const float lengthSquared = p.x * p.x + p.y * p.y + p.z * p.z;
        const float rowA[4] = {p.x, p.y, p.z, 1.0f};
        const float rowDx[4] = {lengthSquared, p.y, p.z, 1.0f};
        const float rowDy[4] = {p.x, lengthSquared, p.z, 1.0f};
        const float rowDz[4] = {p.x, p.y, lengthSquared, 1.0f};
        const float rowC[4] = {lengthSquared, p.x, p.y, p.z};
        for (int k = 0; k < 4; ++k)
        {
            a[i][k] = rowA[k];
            dx[i][k] = rowDx[k];
            dy[i][k] = rowDy[k];
            dz[i][k] = rowDz[k];
            c[i][k] = rowC[k];
        }
    }
    const double detA = RowDeterminant(a);
    const double detDx = RowDeterminant(dx);
    const double detDy = RowDeterminant(dy);
    const double detDz = RowDeterminant(dz);
    const float detC = RowDeterminant(c);

    outCenter = Vector3f(static_cast<float>(detDx * 0.5 / detA), static_cast<float>(detDy * 0.5 / detA), static_cast<float>(detDz * 0.5 / detA));
    outRadius = std::sqrt(SqrMagnitude(outCenter) - detC / static_cast<float>(detA));
}
