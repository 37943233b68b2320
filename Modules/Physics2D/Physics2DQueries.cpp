#include "Modules/Physics2D/Physics2DManager.h"

#include "Modules/Physics2D/Box2DAdapter.h"
#include "Modules/Physics2D/Collider2D.h"
#include "Modules/Physics2D/Physics2DSettings.h"
#include "Modules/Physics2D/Physics2DWorld.h"

#include "Runtime/Objects/GameObject.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace
{
constexpr float kLargestFloat = std::numeric_limits<float>::max();
constexpr float kInfiniteDistance = std::numeric_limits<float>::infinity();
// The square of the float epsilon: a shorter segment has no direction to cast along.
constexpr float kMinSegmentLengthSquared = 1.42109e-14f;
constexpr float kInfiniteCastLength = 100000.0f;
constexpr float kMinDepthTravel = 1e-6f;

// A temporary array that starts in storage on the stack and moves to the temporary allocator
// only when a query finds more than fits, so a tap's query allocates nothing.
template <class T, size_t Capacity>
struct ScratchArray2D
{
    ScratchArray2D()
    {
        array.AttachExternal(storage, storage + Capacity);
        array.ResizeUninitialized(0);
    }
    ScratchArray2D(const ScratchArray2D&) = delete;
    ScratchArray2D& operator=(const ScratchArray2D&) = delete;

    T storage[Capacity];
    DynamicArray<T> array{kMemTempAlloc};
};

constexpr size_t kScratchCapacity = 16;

struct DepthRange
{
    float min;
    float max;
};

DepthRange NormalizeDepthRange(float minDepth, float maxDepth)
{
    // NaN bounds are open bounds, as infinite ones are.
    if (std::isnan(minDepth) || minDepth == -kInfiniteDistance)
        minDepth = -kLargestFloat;
    if (std::isnan(maxDepth) || maxDepth == kInfiniteDistance)
        maxDepth = kLargestFloat;
    if (!(minDepth < maxDepth))
        std::swap(minDepth, maxDepth);
    return DepthRange{minDepth, maxDepth};
}

bool HitsTriggers()
{
    const Physics2DSettings* settings = GetPhysics2DSettings();
    return settings == nullptr || settings->GetRaycastsHitTriggers();
}

bool StartsInColliders()
{
    const Physics2DSettings* settings = GetPhysics2DSettings();
    return settings == nullptr || settings->GetRaycastsStartInColliders();
}

bool IsFinitePoint(const Vector2f& point)
{
    return std::isfinite(point.x) && std::isfinite(point.y);
}

// The collider of a fixture when the query's mask and depth range admit it.
Collider2D* AdmittedCollider(b2Fixture& fixture, bool hitTriggers, int32_t layerMask, const DepthRange& depth)
{
    if (!hitTriggers && IsFixtureSensor2D(fixture))
        return nullptr;
    auto* collider = static_cast<Collider2D*>(GetFixtureUserData2D(fixture));
    if (collider == nullptr)
        return nullptr;
    GameObject* gameObject = collider->GetGameObject();
    if (gameObject == nullptr)
        return nullptr;
    const uint32_t layer = gameObject->GetLayer();
    if (layer >= 32 || (static_cast<uint32_t>(layerMask) & (1u << layer)) == 0)
        return nullptr;
    const float colliderDepth = collider->GetDepth();
    if (colliderDepth < depth.min || colliderDepth > depth.max)
        return nullptr;
    return collider;
}

Vector2f Normalized(const Vector2f& v)
{
    const float length = std::sqrt(v.x * v.x + v.y * v.y);
    return length > 0.0f ? Vector2f(v.x / length, v.y / length) : Vector2f(0.0f, 0.0f);
}

Vector3f Normalized(const Vector3f& v)
{
    const float length = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
    return length > 0.0f ? Vector3f(v.x / length, v.y / length, v.z / length) : Vector3f(0.0f, 0.0f, 0.0f);
}

int32_t CopyFirstHits(const DynamicArray<RaycastHit2D>& hits, RaycastHit2D* buffer, int32_t bufferLength)
{
    const int32_t count = std::min(bufferLength, static_cast<int32_t>(hits.size()));
    for (int32_t i = 0; i < count; ++i)
        buffer[i] = hits[static_cast<size_t>(i)];
    return count;
}
} // namespace

// Collects one hit per collider along a segment, each at its nearest entry.
class Raycast2DQuery
{
public:
    Raycast2DQuery(int32_t layerMask, DepthRange depth, const Vector2f& start, const Vector2f& end,
                   DynamicArray<RaycastHit2D>& results)
        : m_LayerMask(layerMask), m_Depth(depth), m_Start(start), m_End(end), m_Results(results),
          m_HitTriggers(HitsTriggers())
    {
    }

    static float Report(void* user, b2Fixture& fixture, const Vector2f& point, const Vector2f& normal, float fraction)
    {
        return static_cast<Raycast2DQuery*>(user)->ReportFixture(fixture, point, normal, fraction);
    }

    float ReportFixture(b2Fixture& fixture, const Vector2f& point, const Vector2f& normal, float fraction)
    {
        Collider2D* collider = AdmittedCollider(fixture, m_HitTriggers, m_LayerMask, m_Depth);
        if (collider == nullptr)
            return -1.0f;
        RaycastHit2D hit;
        hit.m_Centroid = point;
        hit.m_Point = point;
        hit.m_Normal = normal;
        hit.m_Fraction = fraction;
        hit.m_Collider = collider;
        if (fraction > 0.0f)
        {
            const float dx = point.x - m_Start.x;
            const float dy = point.y - m_Start.y;
            hit.m_Distance = std::sqrt(dx * dx + dy * dy);
        }
        for (RaycastHit2D& held : m_Results)
        {
            if (held.m_Collider != collider)
                continue;
            if (held.m_Fraction > fraction)
                held = hit;
            return 1.0f;
        }
        m_Results.push_back(hit);
        // Going on over the whole segment reports every collider along it.
        return 1.0f;
    }

    int32_t Run(Physics2DManager& manager)
    {
        const float dx = m_End.x - m_Start.x;
        const float dy = m_End.y - m_Start.y;
        const float lengthSquared = dx * dx + dy * dy;
        if (StartsInColliders())
        {
            ScratchArray2D<Collider2D*, kScratchCapacity> scratch;
            DynamicArray<Collider2D*>& inside = scratch.array;
            manager.OverlapPoint(m_Start, m_LayerMask, inside, m_Depth.min, m_Depth.max);
            const Vector2f back = lengthSquared > kMinSegmentLengthSquared ? Normalized(Vector2f(-dx, -dy))
                                                                           : Vector2f(0.0f, 0.0f);
            m_Results.Reserve(m_Results.size() + inside.size());
            for (Collider2D* collider : inside)
            {
                RaycastHit2D hit;
                hit.m_Centroid = m_Start;
                hit.m_Point = m_Start;
                hit.m_Normal = back;
                hit.m_Collider = collider;
                m_Results.push_back(hit);
            }
        }
        b2World* world = GetPhysics2DWorld();
        if (world != nullptr && lengthSquared > kMinSegmentLengthSquared && IsFinitePoint(m_End))
        {
            RayCastWorld2D(*world, m_Start, m_End, &Raycast2DQuery::Report, this);
            std::sort(m_Results.begin(), m_Results.end(),
                      [](const RaycastHit2D& a, const RaycastHit2D& b) { return a.m_Fraction < b.m_Fraction; });
        }
        return static_cast<int32_t>(m_Results.size());
    }

private:
    int32_t m_LayerMask;
    DepthRange m_Depth;
    Vector2f m_Start;
    Vector2f m_End;
    DynamicArray<RaycastHit2D>& m_Results;
    bool m_HitTriggers;
};

// Collects every collider whose shape contains a point, each once.
class OverlapPointQuery2D
{
public:
    OverlapPointQuery2D(const Vector2f& point, int32_t layerMask, DepthRange depth, DynamicArray<Collider2D*>& results)
        : m_Point(point), m_LayerMask(layerMask), m_Depth(depth), m_Results(results), m_HitTriggers(HitsTriggers())
    {
    }

    static bool Report(void* user, b2Fixture& fixture)
    {
        return static_cast<OverlapPointQuery2D*>(user)->ReportFixture(fixture);
    }

    bool ReportFixture(b2Fixture& fixture)
    {
        Collider2D* collider = AdmittedCollider(fixture, m_HitTriggers, m_LayerMask, m_Depth);
        if (collider == nullptr || std::find(m_Results.begin(), m_Results.end(), collider) != m_Results.end())
            return true;
        if (FixtureTestPoint2D(fixture, m_Point))
            m_Results.push_back(collider);
        return true;
    }

    int32_t Run()
    {
        m_Results.ResizeUninitialized(0);
        b2World* world = GetPhysics2DWorld();
        if (world == nullptr || !IsFinitePoint(m_Point))
            return 0;
        QueryWorldBox2D(*world, m_Point, m_Point, &OverlapPointQuery2D::Report, this);
        std::sort(m_Results.begin(), m_Results.end(),
                  [](Collider2D* a, Collider2D* b) { return a->GetDepth() < b->GetDepth(); });
        return static_cast<int32_t>(m_Results.size());
    }

private:
    Vector2f m_Point;
    int32_t m_LayerMask;
    DepthRange m_Depth;
    DynamicArray<Collider2D*>& m_Results;
    bool m_HitTriggers;
};

int32_t Physics2DManager::RaycastSegment(const Vector2f& start, const Vector2f& end, int32_t layerMask,
                                         DynamicArray<RaycastHit2D>& results, float minDepth, float maxDepth)
{
    results.ResizeUninitialized(0);
    if (!IsFinitePoint(start))
        return 0;
    Raycast2DQuery query(layerMask, NormalizeDepthRange(minDepth, maxDepth), start, end, results);
    return query.Run(*this);
}

int32_t Physics2DManager::RaycastAll(const Vector2f& origin, const Vector2f& direction, int32_t layerMask,
                                     DynamicArray<RaycastHit2D>& results, float distance, float minDepth,
                                     float maxDepth)
{
    const Vector2f d = Normalized(direction);
    const bool infinite = distance == kInfiniteDistance;
    const float length = infinite ? kInfiniteCastLength : distance;
    Vector2f end(origin.x + length * d.x, origin.y + length * d.y);
    const float dx = end.x - origin.x;
    const float dy = end.y - origin.y;
    if (!std::isfinite(std::sqrt(dx * dx + dy * dy)))
        end = Vector2f(origin.x + kInfiniteCastLength * d.x, origin.y + kInfiniteCastLength * d.y);
    const int32_t count = RaycastSegment(origin, end, layerMask, results, minDepth, maxDepth);
    if (infinite)
    {
        for (RaycastHit2D& hit : results)
            hit.m_Fraction *= kInfiniteCastLength;
    }
    return count;
}

int32_t Physics2DManager::Raycast(const Vector2f& origin, const Vector2f& direction, int32_t layerMask,
                                  RaycastHit2D* buffer, int32_t bufferLength, float distance, float minDepth,
                                  float maxDepth)
{
    if (buffer == nullptr || bufferLength <= 0)
        return 0;
    ScratchArray2D<RaycastHit2D, kScratchCapacity> hits;
    RaycastAll(origin, direction, layerMask, hits.array, distance, minDepth, maxDepth);
    return CopyFirstHits(hits.array, buffer, bufferLength);
}

int32_t Physics2DManager::GetRayIntersectionAll(const Vector3f& origin, const Vector3f& direction, int32_t layerMask,
                                                DynamicArray<RaycastHit2D>& results, float distance)
{
    results.ResizeUninitialized(0);
    const Vector3f d = Normalized(direction);
    const bool infinite = distance == kInfiniteDistance;
    const float k = infinite ? 1.0f : 1.0f / distance;
    const float length = infinite ? kInfiniteCastLength : distance;
    const float farDepth = origin.z + length * d.z;
    if (!(std::fabs(origin.z - farDepth) >= kMinDepthTravel))
        return 0;

    ScratchArray2D<RaycastHit2D, kScratchCapacity> scratch;
    DynamicArray<RaycastHit2D>& candidates = scratch.array;
    const Vector2f start(origin.x, origin.y);
    const Vector2f end(origin.x + length * d.x, origin.y + length * d.y);
    if (RaycastSegment(start, end, layerMask, candidates, origin.z, farDepth) == 0)
        return 0;
    const bool towardsPositiveZ = farDepth > origin.z;
    std::sort(candidates.begin(), candidates.end(), [towardsPositiveZ](const RaycastHit2D& a, const RaycastHit2D& b) {
        return towardsPositiveZ ? a.m_Collider->GetDepth() < b.m_Collider->GetDepth()
                                : a.m_Collider->GetDepth() > b.m_Collider->GetDepth();
    });
    if (std::fabs(d.z) < kMinDepthTravel)
        return 0;
    results.Reserve(candidates.size());
    for (const RaycastHit2D& candidate : candidates)
    {
        const float t = (candidate.m_Collider->GetDepth() - origin.z) / d.z;
        if (!(t > 0.0f))
            continue;
        const Vector2f crossing(origin.x + t * d.x, origin.y + t * d.y);
        if (!candidate.m_Collider->OverlapPoint(crossing))
            continue;
        RaycastHit2D hit = candidate;
        hit.m_Point = crossing;
        hit.m_Distance = k * t;
        hit.m_Fraction = k * t;
        results.push_back(hit);
    }
    return static_cast<int32_t>(results.size());
}

int32_t Physics2DManager::GetRayIntersection(const Vector3f& origin, const Vector3f& direction, int32_t layerMask,
                                             RaycastHit2D* buffer, int32_t bufferLength, float distance)
{
    if (buffer == nullptr || bufferLength <= 0)
        return 0;
    ScratchArray2D<RaycastHit2D, kScratchCapacity> hits;
    GetRayIntersectionAll(origin, direction, layerMask, hits.array, distance);
    return CopyFirstHits(hits.array, buffer, bufferLength);
}

int32_t Physics2DManager::OverlapPoint(const Vector2f& point, int32_t layerMask, DynamicArray<Collider2D*>& results,
                                       float minDepth, float maxDepth)
{
    OverlapPointQuery2D query(point, layerMask, NormalizeDepthRange(minDepth, maxDepth), results);
    return query.Run();
}
