#pragma once
// Bounding spheres of frustum slices (for shadow cascades) and the circumsphere of four
// points.

#include "Runtime/Foundation/Math/Vector3.h"

// Uses corners 0, 3, 5 and 7: the sphere over the far diagonal or the near edge when it
// holds the other two, else the circumsphere of all four.
void FrustumSliceBoundingSphere(const Vector3f corners[8], Vector3f& outCenter, float& outRadius);

// Four coplanar points have no circumsphere: the result is then not finite.
void CircumsphereOfFourPoints(const Vector3f points[4], Vector3f& outCenter, float& outRadius);
