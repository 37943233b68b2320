#pragma once

#include "ScriptingAPI/Math/Vector2.h"
#include "ScriptingAPI/Math/Vector3.h"

#include <cstdint>

namespace KestoEngine
{
// Screen and GUI rectangle; width and height may be negative. The maximum edges lie outside.
struct Rect
{
    float m_XMin = 0.0f;
    float m_YMin = 0.0f;
    float m_Width = 0.0f;
    float m_Height = 0.0f;

    constexpr Rect() = default;
    constexpr Rect(float left, float top, float width, float height)
        : m_XMin(left), m_YMin(top), m_Width(width), m_Height(height)
    {
    }

    static Rect MinMaxRect(float left, float top, float right, float bottom);

    float get_x() const { return m_XMin; }
    void set_x(float value) { m_XMin = value; }
    float get_y() const { return m_YMin; }
    void set_y(float value) { m_YMin = value; }
    float get_width() const { return m_Width; }
    void set_width(float value) { m_Width = value; }
    float get_height() const { return m_Height; }
    void set_height(float value) { m_Height = value; }
    Vector2 get_position() const { return {m_XMin, m_YMin}; }
    Vector2 get_size() const { return {m_Width, m_Height}; }
    Vector2 get_center() const { return {m_XMin + m_Width * 0.5f, m_YMin + m_Height * 0.5f}; }
    float get_xMin() const { return m_XMin; }
    float get_yMin() const { return m_YMin; }
    float get_xMax() const { return m_XMin + m_Width; }
    float get_yMax() const { return m_YMin + m_Height; }

    bool Contains(const Vector2& point) const;
    // z is ignored.
    bool Contains(const Vector3& point) const;
    // With allowInverse, a negative width or height spans from the minimum edge backwards.
    bool Contains(const Vector3& point, bool allowInverse) const;

    lintra::String* ToString() const;
    bool Equals(const lintra::Object* other) const;
    int32_t GetHashCode() const;

    // Exact, no tolerance.
    friend bool operator==(const Rect& a, const Rect& b)
    {
        return a.m_XMin == b.m_XMin && a.m_YMin == b.m_YMin && a.m_Width == b.m_Width && a.m_Height == b.m_Height;
    }
};
} // namespace KestoEngine
