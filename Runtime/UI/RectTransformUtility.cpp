#include "Runtime/UI/RectTransformUtility.h"

#include "Runtime/Camera/Camera.h"
#include "Runtime/Foundation/Geometry/Intersection.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/UI/Canvas.h"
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

namespace
{
// Below this the projective divide of pixel snapping is taken as degenerate.
constexpr float kDegenerateW = 1e-7f;

// The point through the full matrix with the divide by w; the origin when w is (nearly) 0.
Vector3f ProjectPoint(const Matrix4x4f& matrix, const Vector3f& point)
{
    const float w = matrix.Get(3, 0) * point.x + matrix.Get(3, 1) * point.y + matrix.Get(3, 2) * point.z + matrix.Get(3, 3);
    if (std::fabs(w) <= kDegenerateW)
        return Vector3f(0.0f, 0.0f, 0.0f);
    return matrix.MultiplyPoint3(point) / w;
}

// What snapping an element's points to a canvas's pixel grid needs.
struct PixelGrid
{
    Matrix4x4f elementToCanvas;
    Matrix4x4f canvasToElement;
    float scale = 1.0f;
    Vector2f origin;
    // Makes the element's ancestors' rounding part of the point, so that the element lands on
    // the pixel its parents' snapped positions put it on.
    Vector3f offset;
};

RectTransform* CanvasRectTransform(Canvas& canvas)
{
    GameObject* gameObject = canvas.GetGameObject();
    Transform* transform = gameObject != nullptr ? gameObject->GetTransform() : nullptr;
    if (transform == nullptr || !IsDerivedFrom(transform->GetClassID(), RectTransform::kClassID))
        return nullptr;
    return static_cast<RectTransform*>(transform);
}

// False when the input is to be returned as it is.
bool PreparePixelGrid(Transform* element, Canvas* canvas, PixelGrid& grid)
{
    if (canvas == nullptr || element == nullptr || canvas->GetRenderMode() == Canvas::kWorldSpace ||
        canvas->GetScaleFactor() == 0.0f)
        return false;
    RectTransform* canvasRect = CanvasRectTransform(*canvas);
    if (canvasRect == nullptr)
        return false;
    grid.elementToCanvas = canvasRect->GetWorldToLocalMatrix() * element->GetLocalToWorldMatrix();
    Matrix4x4f::InvertGeneral(grid.elementToCanvas, grid.canvasToElement);
    grid.scale = canvas->GetScaleFactor();
    const TransformRect rect = canvasRect->GetRect();
    grid.origin = Vector2f(rect.x, rect.y);
    const float s = grid.scale;
    Vector3f offset(0.0f, 0.0f, 0.0f);
    for (Transform* above = element->GetParent(); above != nullptr && above != canvasRect; above = above->GetParent())
    {
        const Vector3f& local = above->GetLocalPosition();
        offset.x += std::floor(local.x * s + 0.4999f) - local.x * s;
        offset.y += std::floor(local.y * s + 0.4999f) - local.y * s;
    }
    grid.offset = offset / s;
    return true;
}

Vector3f SnapPoint(const PixelGrid& grid, const Vector3f& point)
{
    Vector3f onCanvas = ProjectPoint(grid.elementToCanvas, point);
    const float s = grid.scale;
    onCanvas.x = (grid.origin.x + std::floor(s * onCanvas.x - grid.origin.x + 0.5f)) / s;
    onCanvas.y = (grid.origin.y + std::floor(s * onCanvas.y - grid.origin.y + 0.5f)) / s;
    return ProjectPoint(grid.canvasToElement, onCanvas);
}
} // namespace

Vector2f PixelAdjustPoint(const Vector2f& point, Transform* element, Canvas* canvas)
{
    PixelGrid grid;
    if (!PreparePixelGrid(element, canvas, grid))
        return point;
    const Vector3f snapped = SnapPoint(grid, Vector3f(point.x + grid.offset.x, point.y + grid.offset.y, 0.0f));
    return Vector2f(snapped.x, snapped.y);
}

TransformRect PixelAdjustRect(RectTransform* rectTransform, Canvas* canvas)
{
    if (rectTransform == nullptr)
        return TransformRect();
    const TransformRect rect = rectTransform->GetRect();
    PixelGrid grid;
    if (!PreparePixelGrid(rectTransform, canvas, grid))
        return rect;
    const Vector3f& o = grid.offset;
    const Vector3f left = SnapPoint(grid, Vector3f(rect.x, rect.y + rect.height * 0.5f, 0.0f) + o);
    const Vector3f bottom = SnapPoint(grid, Vector3f(rect.x + rect.width * 0.5f, rect.y, 0.0f) + o);
    const Vector3f right = SnapPoint(grid, Vector3f(rect.x + rect.width, rect.y + rect.height * 0.5f, 0.0f) + o);
    const Vector3f top = SnapPoint(grid, Vector3f(rect.x + rect.width * 0.5f, rect.y + rect.height, 0.0f) + o);
    return TransformRect{left.x, bottom.y, right.x - left.x, top.y - bottom.y};
}
