#include "Runtime/Foundation/Math/Vector3.h"

#include "Runtime/Foundation/Math/Matrix3x3.h"

#include <cmath>

void OrthoNormalize(Vector3f* a, Vector3f* b)
{
    const float lengthA = Magnitude(*a);
    *a = lengthA > 1e-5f ? *a / lengthA : Vector3f(1.0f, 0.0f, 0.0f);

    *b -= *a * Dot(*a, *b);
    const float lengthB = Magnitude(*b);
    *b = lengthB < 1e-5f ? OrthoNormalVector(*a) : *b / lengthB;
}

Vector3f OrthoNormalVector(const Vector3f& n)
{
    constexpr float kHalfSqrt2 = 0.70710677f;
    if (std::fabs(n.z) > kHalfSqrt2)
    {
        const float k = 1.0f / std::sqrt(n.y * n.y + n.z * n.z);
        return {0.0f, -n.z * k, n.y * k};
    }
    const float k = 1.0f / std::sqrt(n.x * n.x + n.y * n.y);
    return {-n.y * k, n.x * k, 0.0f};
}

Vector3f SlerpVector(const Vector3f& from, const Vector3f& to, float t)
{
    const float lengthFrom = Magnitude(from);
    const float lengthTo = Magnitude(to);
    if (lengthFrom < 1e-5f || lengthTo < 1e-5f)
        return Lerp(from, to, t);

    const float cosine = Dot(from, to) / (lengthFrom * lengthTo);
    if (cosine > 0.99999f)
        return Lerp(from, to, t);

    const Vector3f unitFrom = from / lengthFrom;
    Matrix3x3f rotation;
    if (cosine < -0.99999f)
        rotation.SetAxisAngle(OrthoNormalVector(unitFrom), kPI * t);
    else
        rotation.SetAxisAngle(Normalize(Cross(from, to)), std::acos(cosine) * t);

    return rotation.MultiplyVector3(unitFrom) * (lengthFrom + (lengthTo - lengthFrom) * t);
}

Vector3f NormalizeRobust(const Vector3f& v, float& outInverseLength)
{
    float c[3];
    for (int i = 0; i < 3; ++i)
        c[i] = std::fabs(v[i]) < 1e-5f ? 0.0f : v[i];

    const float ax = std::fabs(c[0]);
    const float ay = std::fabs(c[1]);
    const float az = std::fabs(c[2]);
    int largest;
    if (ax >= ay && ax >= az)
        largest = 0;
    else if (ay >= az)
        largest = 1;
    else
        largest = 2;

    const float lengthOfLargest = std::fabs(c[largest]);
    if (lengthOfLargest == 0.0f)
    {
        outInverseLength = 0.0f;
        return {0.0f, 1.0f, 0.0f};
    }

    const int other0 = (largest + 1) % 3;
    const int other1 = (largest + 2) % 3;
    const float a = c[other0] / lengthOfLargest;
    const float b = c[other1] / lengthOfLargest;
    const float k = static_cast<float>(1.0 / std::sqrt(static_cast<double>(a) * a + static_cast<double>(b) * b + 1.0));

    Vector3f result;
    result[largest] = c[largest] < 0.0f ? -k : k;
    result[other0] = a * k;
    result[other1] = b * k;
    outInverseLength = k / lengthOfLargest;
    return result;
}

Vector3f NormalizeRobust(const Vector3f& v)
{
    float inverseLength;
    return NormalizeRobust(v, inverseLength);
}
