#include "Runtime/UI/RectTransformUtility.h"

#include "Runtime/Camera/Camera.h"
#include "Runtime/Foundation/Geometry/Intersection.h"
#include "Runtime/UI/RectTransform.h"

#include <cmath>

namespace
{
// The distance from the point to the segment ab, in three dimensions.
float DistanceToSegment(const Vector3f& point, const Vector3f& a, const Vector3f& b)
{
    const Vector3f along = b - a;
    const float lengthSquared = Dot(along, along);
    float t = lengthSquared > 0.0f ? Dot(point - a, along) / lengthSquared : 0.0f;
    t = t < 0.0f ? 0.0f : (t > 1.0f ? 1.0f : t);
    return Magnitude(point - (a + along * t));
}

// Crossing-number test of the point against the closed polygon of the corners' x and y.
bool CrossesOddly(const Vector2f& point, const Vector3f (&corners)[4])
{
    bool inside = false;
    for (int i = 0, j = 3; i < 4; j = i++)
    {
        const Vector3f& a = corners[i];
        const Vector3f& b = corners[j];
        if ((a.y > point.y) != (b.y > point.y) && point.x < (b.x - a.x) * (point.y - a.y) / (b.y - a.y) + a.x)
            inside = !inside;
    }
    return inside;
}
} // namespace

bool RectangleContainsScreenPoint(RectTransform* rectTransform, const Vector2f& screenPoint, const Camera* camera)
{
    if (rectTransform == nullptr)
        return true;
    const TransformRect rect = rectTransform->GetRect();
    const Vector3f local[4] = {Vector3f(rect.x, rect.y, 0.0f), Vector3f(rect.x, rect.y + rect.height, 0.0f),
                               Vector3f(rect.x + rect.width, rect.y + rect.height, 0.0f),
                               Vector3f(rect.x + rect.width, rect.y, 0.0f)};
    Vector3f corners[4];
    for (int i = 0; i < 4; ++i)
        corners[i] = rectTransform->TransformPoint(local[i]);

    if (camera != nullptr)
    {
        const Ray ray = camera->ScreenPointToRay(screenPoint);
        return IntersectRayTriangle(ray, corners[0], corners[1], corners[2]) ||
               IntersectRayTriangle(ray, corners[0], corners[2], corners[3]);
    }

    if (CrossesOddly(screenPoint, corners))
        return true;
    // The crossing test leaves out some edges; a point exactly on any of them is inside.
    const Vector3f point(screenPoint.x, screenPoint.y, 0.0f);
    float nearest = INFINITY;
    for (int i = 0, j = 3; i < 4; j = i++)
    {
        const Vector3f a(corners[j].x, corners[j].y, 0.0f);
        const Vector3f b(corners[i].x, corners[i].y, 0.0f);
        nearest = std::fmin(nearest, DistanceToSegment(point, a, b));
    }
    return nearest == 0.0f;
}

Vector2f PixelAdjustPoint(const Vector2f& point, Transform*, Object*)
{
    return point;
}

TransformRect PixelAdjustRect(RectTransform* rectTransform, Object*)
{
    if (rectTransform == nullptr)
        return TransformRect();
    return rectTransform->GetRect();
}
