#pragma once
// Two-component float vector: screen positions, hotspots, texture coordinates.

struct Vector2f
{
    float x = 0.0f;
    float y = 0.0f;

    constexpr Vector2f() = default;
    constexpr Vector2f(float inX, float inY) : x(inX), y(inY) {}

    friend constexpr bool operator==(const Vector2f& a, const Vector2f& b) { return a.x == b.x && a.y == b.y; }
};
