#pragma once
// Sphere of a center and a radius.

#include "Runtime/Foundation/Math/Vector3.h"

struct Sphere
{
    Vector3f m_Center;
    float m_Radius = 0.0f;

    constexpr Sphere() = default;
    constexpr Sphere(const Vector3f& center, float radius) : m_Center(center), m_Radius(radius) {}
};
