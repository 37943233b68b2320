#pragma once
// Corners of view frustums and spot-light pyramids for the light and shadow code.
// Corners 0 to 3 lie on the near plane and 4 to 7 on the far plane, each quadruple in
// the order (x, y) = (-1, -1), (+1, -1), (+1, +1), (-1, +1); corner i + 4 lies behind i.

#include "Runtime/Foundation/Math/Vector3.h"

class Matrix4x4f;

// Corners whose w is (nearly) 0 come out as (0, 0, 0).
void GetFrustumCornersFromClipToWorld(const Matrix4x4f& clipToWorld, Vector3f outCorners[8]);

// The slice between the fractions a and b of the frustum's depth (0 near, 1 far).
void LerpFrustumCorners(const Vector3f inCorners[8], Vector3f outCorners[8], float nearFraction, float farFraction);

// The apex (the matrix's translation), then the four corners of the base, which lies at
// distance range along the matrix's Z axis with half-size range / factor on X and Y.
void CalculateSpotPyramidPoints(const Matrix4x4f& matrix, float range, float factor, Vector3f outPoints[5]);

// The names the shadow code uses for the slices of a view range.
inline void ComputeFrustumCorners(const Matrix4x4f& clipToWorld, Vector3f outCorners[8])
{
    GetFrustumCornersFromClipToWorld(clipToWorld, outCorners);
}
inline void InterpolateFrustumSlice(const Vector3f corners[8], Vector3f outCorners[8], float nearFraction,
                                    float farFraction)
{
    LerpFrustumCorners(corners, outCorners, nearFraction, farFraction);
}
