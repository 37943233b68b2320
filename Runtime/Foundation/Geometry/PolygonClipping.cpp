#include "Runtime/Foundation/Geometry/PolygonClipping.h"

#include "Runtime/Foundation/Geometry/Intersection.h"
#include "Runtime/Foundation/Math/Matrix4x4.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace
{
// The clipper behind the public function, with explicit room in both outputs: a
// polygon that would need more is cut short rather than written past a buffer.
int ClipPolygon(const Vector3f* vertices, int vertexCount, const Plane& plane, Vector3f* out, int outCapacity,
                Vector3f* cutPoints, int& cutCount, int cutCapacity)
{
    if (vertexCount <= 2 || vertexCount > kMaxPolygonVertices)
        return 0;

    bool outside[kMaxPolygonVertices];
    for (int i = 0; i < vertexCount; ++i)
        outside[i] = plane.GetDistanceToPoint(vertices[i]) < 0.0f;

    int count = 0;
    auto emit = [&](const Vector3f& v) {
        if (count < outCapacity)
            out[count++] = v;
    };
    auto cut = [&](const Vector3f& v) {
        if (cutCount < cutCapacity)
            cutPoints[cutCount++] = v;
    };

    for (int k = 0; k < vertexCount; ++k)
    {
        const int next = k + 1 == vertexCount ? 0 : k + 1;
        const Vector3f& a = vertices[k];
        const Vector3f& b = vertices[next];
        Vector3f crossing;
        if (!outside[k] && !outside[next])
        {
            emit(b);
        }
        else if (!outside[k])
        {
            if (IntersectSegmentPlane(a, b, plane, crossing))
            {
                emit(crossing);
                cut(crossing);
            }
        }
        else if (!outside[next])
        {
            if (IntersectSegmentPlane(a, b, plane, crossing))
            {
                emit(crossing);
                cut(crossing);
            }
            emit(b);
        }
    }
    return count;
}

Vector3f ProjectPoint(const Matrix4x4f& m, const Vector3f& v)
{
    const float w = m.Get(3, 0) * v.x + m.Get(3, 1) * v.y + m.Get(3, 2) * v.z + m.Get(3, 3);
    if (std::fabs(w) > 1e-7f)
        return m.MultiplyPoint3(v) / w;
    return Vector3f::zero;
}

// One list of polygons: packed vertices and a count per polygon.
template<int MaxVertices, int MaxPolygons>
struct PolygonList
{
    Vector3f vertices[MaxVertices];
    uint8_t counts[MaxPolygons];
    int vertexCount = 0;
    int polygonCount = 0;

    void Clear()
    {
        vertexCount = 0;
        polygonCount = 0;
    }
    int VertexRoom() const { return std::min(MaxVertices - vertexCount, kMaxPolygonVertices); }
    bool HasPolygonRoom() const { return polygonCount < MaxPolygons; }
    void Commit(int count)
    {
        counts[polygonCount++] = static_cast<uint8_t>(count);
        vertexCount += count;
    }
};

// Where the ray from v along -direction leaves the box, scanning the slabs z, y, x.
bool ExitPointAlong(const Vector3f& v, const Vector3f& direction, const MinMaxAABB& box, Vector3f& outExit)
{
    constexpr float kFar = 1e30f;
    const Vector3f rayDirection = -direction;
    float tEnter = 0.0f;
    float tExit = kFar;
    for (int axis = 2; axis >= 0; --axis)
    {
        if (std::fabs(rayDirection[axis]) <= 1e-10f)
        {
            if (v[axis] < box.m_Min[axis] || v[axis] > box.m_Max[axis])
                return false;
            continue;
        }
        float t1 = (box.m_Min[axis] - v[axis]) / rayDirection[axis];
        float t2 = (box.m_Max[axis] - v[axis]) / rayDirection[axis];
        if (t1 > t2)
            std::swap(t1, t2);
        tEnter = std::max(tEnter, t1);
        tExit = std::min(tExit, t2);
        if (tEnter > tExit)
            return false;
    }
    outExit = v - direction * tExit;
    return true;
}
}

bool ClipPolygonAgainstPlane(int vertexCount, const Vector3f* vertices, const Plane& plane, uint8_t& outVertexCount,
                             Vector3f* outVertices, uint8_t& cutPointCount, Vector3f* cutPoints)
{
    int cutCount = cutPointCount;
    const int capacity = std::min(2 * std::max(vertexCount, 0), kMaxPolygonVertices);
    const int count = ClipPolygon(vertices, vertexCount, plane, outVertices, capacity, cutPoints, cutCount, kMaxPolygonVertices);
    outVertexCount = static_cast<uint8_t>(count);
    cutPointCount = static_cast<uint8_t>(cutCount);
    return count > 0;
}

void CalculateProjectedBoundsOfClippedPolygons(const Vector3f* vertices, const uint8_t* polygonVertexCounts, int polygonCount,
                                               const Plane& plane, const Matrix4x4f& matrix, MinMaxAABB& bounds)
{
    constexpr int kMaxVertices = 128;
    constexpr int kMaxPolygons = 64;
    constexpr int kMaxCutPoints = 128;
    PolygonList<kMaxVertices, kMaxPolygons> clipped;
    Vector3f cutPoints[kMaxCutPoints];
    int cutCount = 0;

    const Vector3f* polygon = vertices;
    const int polygons = std::min(polygonCount, kMaxPolygons);
    for (int i = 0; i < polygons; ++i)
    {
        const int count = polygonVertexCounts[i];
        const int emitted = ClipPolygon(polygon, count, plane, clipped.vertices + clipped.vertexCount, clipped.VertexRoom(),
                                        cutPoints, cutCount, kMaxCutPoints);
        clipped.Commit(emitted);
        polygon += count;
    }

    for (int i = 0; i < clipped.vertexCount; ++i)
        bounds.Encapsulate(ProjectPoint(matrix, clipped.vertices[i]));

    bounds.m_Min.x = std::max(bounds.m_Min.x, -1.0f);
    bounds.m_Min.y = std::max(bounds.m_Min.y, -1.0f);
    bounds.m_Max.x = std::min(bounds.m_Max.x, 1.0f);
    bounds.m_Max.y = std::min(bounds.m_Max.y, 1.0f);
}

void ClipFrustumToBoxAndExtrude(const Vector3f corners[8], const Vector3f& direction, const MinMaxAABB& box,
                                std::vector<Vector3f>& outPoints)
{
    constexpr int kMaxVertices = 256;
    constexpr int kMaxPolygons = 128;
    constexpr int kMaxCutPoints = 256;
    using List = PolygonList<kMaxVertices, kMaxPolygons>;

    static constexpr int kFaces[6][4] = {{0, 1, 2, 3}, {7, 6, 5, 4}, {0, 3, 7, 4}, {1, 5, 6, 2}, {4, 5, 1, 0}, {6, 7, 3, 2}};
    List lists[2];
    List* current = &lists[0];
    List* next = &lists[1];
    for (const auto& face : kFaces)
    {
        for (int k = 0; k < 4; ++k)
            current->vertices[current->vertexCount + k] = corners[face[k]];
        current->Commit(4);
    }

    const Plane planes[6] = {
        Plane(0, 1, 0, -box.m_Min.y), Plane(0, -1, 0, box.m_Max.y), Plane(1, 0, 0, -box.m_Min.x),
        Plane(-1, 0, 0, box.m_Max.x), Plane(0, 0, 1, -box.m_Min.z), Plane(0, 0, -1, box.m_Max.z),
    };

    Vector3f cutPoints[kMaxCutPoints];
    for (int p = 0; p < 6; ++p)
    {
        next->Clear();
        int cutCount = 0;
        const Vector3f* polygon = current->vertices;
        for (int i = 0; i < current->polygonCount && next->HasPolygonRoom(); ++i)
        {
            const int count = current->counts[i];
            const int emitted = ClipPolygon(polygon, count, planes[p], next->vertices + next->vertexCount, next->VertexRoom(),
                                            cutPoints, cutCount, kMaxPolygonVertices);
            if (emitted > 0)
                next->Commit(emitted);
            polygon += count;
        }

        // The cut points close the hole the plane made, so later planes clip the cap too.
        if (cutCount > 0 && p != 5 && next->HasPolygonRoom())
        {
            const int capCount = std::min(cutCount, next->VertexRoom());
            std::copy(cutPoints, cutPoints + capCount, next->vertices + next->vertexCount);
            next->Commit(capCount);
        }

        std::swap(current, next);
        if (current->polygonCount == 0)
            return;
    }

    outPoints.reserve(outPoints.size() + 2 * static_cast<size_t>(current->vertexCount));
    for (int i = 0; i < current->vertexCount; ++i)
    {
        const Vector3f& v = current->vertices[i];
        outPoints.push_back(v);
        Vector3f exit;
        if (ExitPointAlong(v, direction, box, exit))
            outPoints.push_back(exit);
    }
}
