#include "Modules/Physics2D/Polygon2D.h"

#include "Runtime/Foundation/Log/LogSink.h"
#include "Runtime/Textures/Sprite.h"

#include <cmath>

Polygon2D::Polygon2D()
{
    Reset();
}

void Polygon2D::Reset()
{
    const Vector2f square[] = {Vector2f(-1.0f, -1.0f), Vector2f(-1.0f, 1.0f), Vector2f(1.0f, 1.0f),
                               Vector2f(1.0f, -1.0f)};
    m_Paths.clear();
    m_Paths.emplace_back(kMemDynamicArray);
    for (const Vector2f& corner : square)
        m_Paths.back().push_back(corner);
}

void Polygon2D::SetPathCount(size_t count)
{
    m_Paths.resize(count, Path(kMemDynamicArray));
}

void Polygon2D::SetPath(int32_t index, const Vector2f* points, size_t count)
{
    if (index == 0 && m_Paths.empty())
        m_Paths.emplace_back(kMemDynamicArray);
    if (index < 0 || static_cast<size_t>(index) >= m_Paths.size())
    {
        ReportLogMessage("Failed setting path. Index is out of bounds.", 0, "", 0, kLogModeError, 0);
        return;
    }
    Path& path = m_Paths[static_cast<size_t>(index)];
    path.Clear();
    path.Reserve(count);
    for (size_t i = 0; i < count; ++i)
        path.push_back(points[i]);
}

void Polygon2D::GenerateFromSprite(Sprite& sprite, const Vector2f& offset, int alphaTolerance, bool detectHoles,
                                   int extrude, float detail)
{
    m_Paths.clear();
    std::vector<std::vector<Vector2f>> outline;
    sprite.GenerateOutline(alphaTolerance, detectHoles, extrude, outline, detail);
    const bool moves = offset.x != 0.0f || offset.y != 0.0f;
    for (const std::vector<Vector2f>& traced : outline)
    {
        m_Paths.emplace_back(kMemDynamicArray);
        Path& path = m_Paths.back();
        path.Reserve(traced.size());
        for (const Vector2f& point : traced)
            path.push_back(moves ? Vector2f(point.x + offset.x, point.y + offset.y) : point);
    }
}

void MakeRegularPolygonPath(int32_t vertexCount, Polygon2D& polygon, float radiusX, float radiusY, float centerX,
                            float centerY)
{
    std::vector<Vector2f> points;
    points.reserve(vertexCount > 0 ? static_cast<size_t>(vertexCount) : 0);
    const float step = 6.2831855f / static_cast<float>(vertexCount);
    float angle = 0.0f;
    for (int32_t i = 0; i < vertexCount; ++i)
    {
        points.emplace_back(std::sin(angle) * radiusX + centerX, std::cos(angle) * radiusY + centerY);
        angle += step;
    }
    polygon.SetPathCount(1);
    polygon.SetPath(0, points.data(), points.size());
}
