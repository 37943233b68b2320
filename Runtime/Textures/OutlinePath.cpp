#include "Runtime/Textures/OutlinePath.h"

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cmath>
#include <cstring>
#include <queue>

namespace
{
constexpr float kNormalEpsilon = 1e-5f;
constexpr float kCollinearDistance = 1e-4f;
constexpr int kMinimumSimplifiedCount = 5;
constexpr int kNoDirection = -1;

float OutlineCross(const OutlinePoint& a, const OutlinePoint& b, const OutlinePoint& c)
{
    return (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
}

int SignOf(float value)
{
    return (value > 0.0f) - (value < 0.0f);
}

// The direction number of a lattice step: 0 (-1, 0), 1 (-1, -1), 2 (0, -1), 3 (1, -1), 4 (1, 0),
// 5 (1, 1), 6 (0, 1), 7 (-1, 1); steps longer than one take their signs.
int DirectionNumber(float dx, float dy)
{
    static constexpr int kByStep[3][3] = {
        // dy = -1, 0, 1 for dx = -1
        {1, 0, 7},
        // dx = 0
        {2, kNoDirection, 6},
        // dx = 1
        {3, 4, 5},
    };
    return kByStep[SignOf(dx) + 1][SignOf(dy) + 1];
}

Vector2f UnitRightNormal(float dx, float dy)
{
    const float length = std::sqrt(dx * dx + dy * dy);
    if (length <= kNormalEpsilon)
        return {0.0f, 0.0f};
    return {dy / length, -dx / length};
}

// Floats within `units` representable steps of each other.
bool WithinUnitsInTheLastPlace(float a, float b, int units)
{
    int32_t ia = 0;
    int32_t ib = 0;
    std::memcpy(&ia, &a, sizeof(ia));
    std::memcpy(&ib, &b, sizeof(ib));
    // Map the sign-magnitude encoding onto a monotonic integer line.
    const int64_t la = ia < 0 ? static_cast<int64_t>(INT32_MIN) - ia : ia;
    const int64_t lb = ib < 0 ? static_cast<int64_t>(INT32_MIN) - ib : ib;
    return std::llabs(la - lb) <= units;
}

// Distance from p to the segment a b, measured to the nearer endpoint outside it.
float DistanceToSegment(Vector2f p, Vector2f a, Vector2f b)
{
    const float dx = b.x - a.x;
    const float dy = b.y - a.y;
    const float lengthSquared = dx * dx + dy * dy;
    float t = lengthSquared > 0.0f ? ((p.x - a.x) * dx + (p.y - a.y) * dy) / lengthSquared : 0.0f;
    t = std::clamp(t, 0.0f, 1.0f);
    const float ex = a.x + t * dx - p.x;
    const float ey = a.y + t * dy - p.y;
    return std::sqrt(ex * ex + ey * ey);
}

Vector2f PositionOf(const OutlinePoint& point)
{
    return {point.x, point.y};
}

int WrapIndex(int index, int count)
{
    const int wrapped = index % count;
    return wrapped < 0 ? wrapped + count : wrapped;
}
} // namespace

OutlinePath::OutlinePath(const std::vector<Vector2f>& traced, int regionWidth, int regionHeight, int32_t kind,
                         float area, float offset)
    : m_RegionWidth(regionWidth), m_RegionHeight(regionHeight), m_Kind(kind), m_Area(area)
{
    m_Points.reserve(traced.size());
    for (const Vector2f& point : traced)
    {
        OutlinePoint outlinePoint;
        outlinePoint.x = point.x;
        outlinePoint.y = point.y;
        m_Points.push_back(outlinePoint);
    }
    if (m_Points.size() >= 3)
    {
        ReduceToCorners();
        const int count = static_cast<int>(m_Points.size());
        for (int i = 0; i < count; ++i)
            ComputeNormal(i);
        for (OutlinePoint& point : m_Points)
        {
            point.x += point.normalX * offset;
            point.y += point.normalY * offset;
        }
    }
    ComputeBounds();
    m_InitialPoints = m_Points;
}

const OutlinePoint& OutlinePath::At(int index) const
{
    return m_Points[static_cast<size_t>(WrapIndex(index, static_cast<int>(m_Points.size())))];
}

OutlinePoint& OutlinePath::At(int index)
{
    return m_Points[static_cast<size_t>(WrapIndex(index, static_cast<int>(m_Points.size())))];
}

void OutlinePath::ReduceToCorners()
{
    const int count = static_cast<int>(m_Points.size());
    // Segments: runs of steps in at most two neighbouring directions.
    std::vector<int> corners{0};
    uint32_t seen = 0;
    int segmentDirection = kNoDirection;
    for (int i = 0; i < count; ++i)
    {
        const OutlinePoint& from = m_Points[static_cast<size_t>(i)];
        const OutlinePoint& to = At(i + 1);
        const int direction = DirectionNumber(from.x - to.x, from.y - to.y);
        if (direction == kNoDirection)
            continue;
        if (segmentDirection != kNoDirection)
        {
            const bool turns = direction != segmentDirection && direction != (segmentDirection + 1) % 8 &&
                               direction != (segmentDirection + 7) % 8;
            const uint32_t seenWithThis = seen | (1u << direction);
            if (turns || std::popcount(seenWithThis) > 2)
            {
                if (i != corners.back())
                    corners.push_back(i);
                seen = 0;
                segmentDirection = kNoDirection;
            }
        }
        seen |= 1u << direction;
        if (segmentDirection == kNoDirection)
            segmentDirection = direction;
    }

    // Each corner-to-corner run is split where it bends away from its chord by more than half
    // the chord's larger side, keeping the run's farthest point.
    std::vector<int> kept{corners.front()};
    const int cornerCount = static_cast<int>(corners.size());
    std::vector<std::pair<int, int>> pending;
    for (int c = 0; c < cornerCount; ++c)
    {
        pending.emplace_back(corners[static_cast<size_t>(c)], corners[static_cast<size_t>((c + 1) % cornerCount)]);
        while (!pending.empty())
        {
            const auto [start, end] = pending.back();
            pending.pop_back();
            if (end == start || end == (start + 1) % count)
            {
                kept.push_back(end);
                continue;
            }
            const OutlinePoint& s = m_Points[static_cast<size_t>(start)];
            const OutlinePoint& e = m_Points[static_cast<size_t>(end)];
            float largest = -1.0f;
            int farthest = start;
            for (int i = start;; i = (i + 1) % count)
            {
                const OutlinePoint& p = m_Points[static_cast<size_t>(i)];
                const float value = std::fabs((e.x - s.x) * (p.y - s.y) - (e.y - s.y) * (p.x - s.x));
                if (value > largest)
                {
                    largest = value;
                    farthest = i;
                }
                if (i == end)
                    break;
            }
            if (largest <= std::max(std::fabs(e.x - s.x), std::fabs(e.y - s.y)) / 2.0f || farthest == start ||
                farthest == end)
            {
                kept.push_back(end);
                continue;
            }
            // The first half is kept first: it goes on the stack last.
            pending.emplace_back(farthest, end);
            pending.emplace_back(start, farthest);
        }
    }
    // The last run ends where the first began.
    if (kept.size() > 1 && kept.back() == kept.front())
        kept.pop_back();
    std::vector<OutlinePoint> reduced;
    reduced.reserve(kept.size());
    for (const int index : kept)
        reduced.push_back(m_Points[static_cast<size_t>(index)]);
    m_Points = std::move(reduced);
}

void OutlinePath::ComputeBounds()
{
    if (m_Points.empty())
    {
        m_BoundsMin = m_BoundsMax = {0.0f, 0.0f};
        return;
    }
    float minX = m_Points.front().x;
    float minY = m_Points.front().y;
    float maxX = minX;
    float maxY = minY;
    for (const OutlinePoint& point : m_Points)
    {
        minX = std::min(minX, point.x);
        minY = std::min(minY, point.y);
        maxX = std::max(maxX, point.x);
        maxY = std::max(maxY, point.y);
    }
    const auto width = static_cast<float>(m_RegionWidth);
    const auto height = static_cast<float>(m_RegionHeight);
    m_BoundsMin = {std::clamp(minX, 0.0f, width), std::clamp(minY, 0.0f, height)};
    m_BoundsMax = {std::clamp(maxX, 0.0f, width), std::clamp(maxY, 0.0f, height)};
}

void OutlinePath::ComputeNormal(int index)
{
    if (m_Points.size() < 3)
        return;
    const OutlinePoint& previous = At(index - 1);
    OutlinePoint& current = At(index);
    const OutlinePoint& next = At(index + 1);
    const Vector2f in = UnitRightNormal(current.x - previous.x, current.y - previous.y);
    const Vector2f out = UnitRightNormal(next.x - current.x, next.y - current.y);
    const Vector2f sum{in.x + out.x, in.y + out.y};
    const float length = std::sqrt(sum.x * sum.x + sum.y * sum.y);
    current.normalX = length <= kNormalEpsilon ? 0.0f : sum.x / length;
    current.normalY = length <= kNormalEpsilon ? 0.0f : sum.y / length;
}

void OutlinePath::ComputeConvexity(int index)
{
    if (m_Points.size() < 3)
        return;
    const OutlinePoint& previous = At(index - 1);
    OutlinePoint& current = At(index);
    const OutlinePoint& next = At(index + 1);
    const float s = OutlineCross(previous, next, current);
    const bool reflex =
        s > 0.0f ||
        (s == 0.0f && (previous.y - next.y < 0.0f || (previous.y == next.y && next.x - previous.x < 0.0f)));
    current.convexity = reflex ? 1 : -1;
}

void OutlinePath::EvaluateReflexVertex(int index)
{
    if (m_Points.size() < 3)
        return;
    OutlinePoint& current = At(index);
    const float s = OutlineCross(At(index - 1), At(index + 1), current);
    current.removalCost = s >= 0.0f ? s : -1.0f;
}

void OutlinePath::EvaluateConvexVertex(int index)
{
    if (m_Points.size() <= 4)
        return;
    const OutlinePoint& previous2 = At(index - 2);
    const OutlinePoint& previous = At(index - 1);
    OutlinePoint& current = At(index);
    const OutlinePoint& next = At(index + 1);
    const OutlinePoint& next2 = At(index + 2);
    const float npx = previous.normalX;
    const float npy = previous.normalY;
    const float nnx = next.normalX;
    const float nny = next.normalY;
    current.removalCost = -1.0f;
    const float dot = npx * nnx + npy * nny;
    // Opposed or parallel normals give no single push that puts the point on the new edge.
    if (dot < 0.0f || WithinUnitsInTheLastPlace(dot, 0.0f, 10) || WithinUnitsInTheLastPlace(dot, 1.0f, 10))
        return;
    const float f = npy * nnx - nny * npx;
    const float g = npy * (previous.x - next.x) - (previous.y - next.y) * npx + (nnx - npx) * (current.y - previous.y) -
                    (nny - npy) * (current.x - previous.x);
    const float h = (previous.x - next.x) * (current.y - previous.y) - (previous.y - next.y) * (current.x - previous.x);
    float t = 0.0f;
    if (std::fabs(f) < kNormalEpsilon)
    {
        if (std::fabs(g) <= kNormalEpsilon)
            return;
        t = h / g;
    }
    else
    {
        const float d = g * g - 4.0f * f * h;
        if (d < 0.0f)
            return;
        const float r1 = (g + std::sqrt(d)) / (2.0f * f);
        const float r2 = (g - std::sqrt(d)) / (2.0f * f);
        t = r1 > 0.0f && r2 > 0.0f ? std::min(r1, r2) : std::max(r1, r2);
    }
    if (!(t >= 0.0f))
        return;
    OutlinePoint pushedPrevious;
    pushedPrevious.x = previous.x + t * npx;
    pushedPrevious.y = previous.y + t * npy;
    OutlinePoint pushedNext;
    pushedNext.x = next.x + t * nnx;
    pushedNext.y = next.y + t * nny;
    current.removalCost = OutlineCross(pushedPrevious, current, previous) + OutlineCross(previous2, pushedPrevious, previous) -
                          OutlineCross(current, next, pushedNext) - OutlineCross(pushedNext, next, next2);
    current.pushDistance = t;
}

int OutlinePath::FindCheapestVertex() const
{
    int cheapest = -1;
    float best = 0.0f;
    for (size_t i = 0; i < m_Points.size(); ++i)
    {
        const OutlinePoint& point = m_Points[i];
        if (!(point.removalCost >= 0.0f))
            continue;
        const float total = point.removalCost + point.accumulatedError;
        if (cheapest == -1 || total < best)
        {
            cheapest = static_cast<int>(i);
            best = total;
        }
    }
    return cheapest;
}

bool OutlinePath::SegmentCrossesPath(Vector2f a, Vector2f b, const Vector2f* alsoSkip, int alsoSkipCount) const
{
    const int count = static_cast<int>(m_Points.size());
    const auto skipped = [&](Vector2f point) {
        if (point == a || point == b)
            return true;
        for (int i = 0; i < alsoSkipCount; ++i)
        {
            if (point == alsoSkip[i])
                return true;
        }
        return false;
    };
    for (int i = 0; i < count; ++i)
    {
        const Vector2f e0 = PositionOf(m_Points[static_cast<size_t>(i)]);
        const Vector2f e1 = PositionOf(At(i + 1));
        if (skipped(e0) || skipped(e1))
            continue;
        const float g = (b.x - a.x) * (e1.y - e0.y) - (b.y - a.y) * (e1.x - e0.x);
        if (std::fabs(g) < kNormalEpsilon)
            continue;
        const double denominator = g;
        const double m = ((static_cast<double>(b.x) - a.x) * (static_cast<double>(a.y) - e0.y) -
                          (static_cast<double>(b.y) - a.y) * (static_cast<double>(a.x) - e0.x)) /
                         denominator;
        const double o = ((static_cast<double>(a.y) - e0.y) * (static_cast<double>(e1.x) - e0.x) -
                          (static_cast<double>(a.x) - e0.x) * (static_cast<double>(e1.y) - e0.y)) /
                         denominator;
        if (m >= 0.0 && m <= 1.0 && o >= 0.0 && o <= 1.0)
            return true;
    }
    return false;
}

bool OutlinePath::RemoveCheapestVertex()
{
    const int count = static_cast<int>(m_Points.size());
    if (count < kMinimumSimplifiedCount)
        return false;
    for (int attempt = 0; attempt < count; ++attempt)
    {
        const int i = FindCheapestVertex();
        if (i == -1)
            return false;
        OutlinePoint& current = m_Points[static_cast<size_t>(i)];
        OutlinePoint& previous = At(i - 1);
        OutlinePoint& next = At(i + 1);
        if (current.convexity < 1)
        {
            const float t = current.pushDistance;
            const Vector2f pushedPrevious{previous.x + t * previous.normalX, previous.y + t * previous.normalY};
            const Vector2f pushedNext{next.x + t * next.normalX, next.y + t * next.normalY};
            // The edges at the moved neighbours are the ones this removal replaces, so they are
            // not obstacles; the new edge passes through the removed point by construction.
            const Vector2f replaced[2] = {PositionOf(previous), PositionOf(next)};
            if (SegmentCrossesPath(PositionOf(At(i - 2)), pushedPrevious, replaced, 2) ||
                SegmentCrossesPath(pushedPrevious, pushedNext, replaced, 2) ||
                SegmentCrossesPath(pushedNext, PositionOf(At(i + 2)), replaced, 2))
            {
                current.removalCost = -1.0f;
                continue;
            }
            previous.x = pushedPrevious.x;
            previous.y = pushedPrevious.y;
            next.x = pushedNext.x;
            next.y = pushedNext.y;
            previous.accumulatedError += current.removalCost;
            next.accumulatedError += current.removalCost;
            for (const int offset : {-2, -1, 1, 2})
                m_WorkList.push_back(WrapIndex(i + offset, count));
        }
        else
        {
            if (SegmentCrossesPath(PositionOf(previous), PositionOf(next)))
            {
                current.removalCost = -1.0f;
                continue;
            }
            previous.accumulatedError += current.removalCost;
            next.accumulatedError += current.removalCost;
            m_WorkList.push_back(i);
            m_WorkList.push_back(WrapIndex(i + 1, count));
        }
        m_Points.erase(m_Points.begin() + i);
        const int newCount = count - 1;
        for (int& index : m_WorkList)
        {
            if (index > i)
                --index;
            if (index >= newCount)
                index = 0;
        }
        return true;
    }
    return false;
}

void OutlinePath::RemoveConservatively(int limit)
{
    m_WorkList.clear();
    for (int i = 0; i < static_cast<int>(m_Points.size()); ++i)
        m_WorkList.push_back(i);
    for (;;)
    {
        for (const int index : m_WorkList)
        {
            ComputeNormal(index);
            ComputeConvexity(index);
        }
        for (const int index : m_WorkList)
        {
            if (At(index).convexity < 1)
                EvaluateConvexVertex(index);
            else
                EvaluateReflexVertex(index);
        }
        m_WorkList.clear();
        const int countBefore = static_cast<int>(m_Points.size());
        if (!RemoveCheapestVertex() || countBefore <= limit)
            return;
    }
}

void OutlinePath::SelectFarthestPoints(int target)
{
    const int count = static_cast<int>(m_Points.size());
    const auto position = [this](int i) { return PositionOf(m_Points[static_cast<size_t>(i)]); };
    const auto distance = [](Vector2f p, Vector2f q) { return std::hypot(p.x - q.x, p.y - q.y); };
    const auto farthestFrom = [&](int from) {
        int farthest = 0;
        float best = -1.0f;
        for (int i = 0; i < count; ++i)
        {
            const float d = distance(position(i), position(from));
            if (d >= best)
            {
                best = d;
                farthest = i;
            }
        }
        return farthest;
    };
    const int a = farthestFrom(0);
    const int b = farthestFrom(a);

    struct Run
    {
        int start;
        int end;
        int farthest;
        int walked;
        int order;
    };
    const auto fewerWalked = [](const Run& x, const Run& y) {
        return x.walked != y.walked ? x.walked < y.walked : x.order > y.order;
    };
    std::priority_queue<Run, std::vector<Run>, decltype(fewerWalked)> runs(fewerWalked);
    int queued = 0;
    const auto queueRun = [&](int start, int end) {
        if (start == end)
            return;
        const Vector2f s = position(start);
        const Vector2f e = position(end);
        int farthest = -1;
        float best = -1.0f;
        int walked = 0;
        for (int i = start; i != end; i = (i + 1) % count, ++walked)
        {
            const float d = DistanceToSegment(position(i), s, e);
            if (d >= best)
            {
                best = d;
                farthest = i;
            }
        }
        if (farthest != -1)
            runs.push(Run{start, end, farthest, walked, queued++});
    };
    std::vector<uint8_t> selected(static_cast<size_t>(count), 0);
    selected[static_cast<size_t>(a)] = selected[static_cast<size_t>(b)] = 1;
    queueRun(a, b);
    queueRun(b, a);
    const int times = target < kMinimumSimplifiedCount ? 2 : target - 2;
    for (int time = 0; time < times && !runs.empty(); ++time)
    {
        const Run run = runs.top();
        runs.pop();
        selected[static_cast<size_t>(run.farthest)] = 1;
        if (time + 1 < times)
        {
            queueRun(run.start, run.farthest);
            queueRun(run.farthest, run.end);
        }
    }
    std::vector<OutlinePoint> kept;
    for (int i = 0; i < count; ++i)
    {
        if (selected[static_cast<size_t>(i)] != 0)
            kept.push_back(m_Points[static_cast<size_t>(i)]);
    }
    m_Points = std::move(kept);
}

void OutlinePath::ClipToBounds()
{
    struct Side
    {
        bool vertical;
        float value;
        bool keepAbove;
    };
    const Side sides[4] = {{true, m_BoundsMin.x, true},
                           {true, m_BoundsMax.x, false},
                           {false, m_BoundsMin.y, true},
                           {false, m_BoundsMax.y, false}};
    std::vector<OutlinePoint> clipped;
    for (const Side& side : sides)
    {
        const auto inside = [&side](const OutlinePoint& p) {
            const float v = side.vertical ? p.x : p.y;
            return side.keepAbove ? v >= side.value : v <= side.value;
        };
        const auto intersection = [&side](const OutlinePoint& p1, const OutlinePoint& p2) {
            const double slope = (static_cast<double>(p2.y) - p1.y) / (static_cast<double>(p2.x) - p1.x);
            OutlinePoint point;
            if (side.vertical)
            {
                point.x = side.value;
                point.y = static_cast<float>(p1.y + slope * (side.value - p1.x));
            }
            else
            {
                point.y = side.value;
                point.x = std::isfinite(slope) ? static_cast<float>((side.value - (p1.y - slope * p1.x)) / slope) : p1.x;
            }
            return point;
        };
        clipped.clear();
        const size_t count = m_Points.size();
        for (size_t i = 0; i < count; ++i)
        {
            const OutlinePoint& current = m_Points[i];
            const OutlinePoint& next = m_Points[(i + 1) % count];
            if (inside(next))
            {
                if (!inside(current))
                    clipped.push_back(intersection(current, next));
                OutlinePoint kept;
                kept.x = next.x;
                kept.y = next.y;
                clipped.push_back(kept);
            }
            else if (inside(current))
            {
                clipped.push_back(intersection(current, next));
            }
        }
        m_Points.swap(clipped);
    }
}

void OutlinePath::Simplify(int mode, float detail)
{
    m_Points = m_InitialPoints;
    const int count = static_cast<int>(m_Points.size());
    if (count >= kMinimumSimplifiedCount)
    {
        const int target = static_cast<int>(static_cast<float>(count) * (1.0f - ClampDetail(detail)));
        if (mode == 1)
            RemoveConservatively(std::max(kMinimumSimplifiedCount, target));
        else
            SelectFarthestPoints(target);
    }
    if (mode == 1 && m_Kind == kOuter)
        ClipToBounds();
}

void RemoveCollinearPoints(std::vector<Vector2f>& points)
{
    const auto near = [](Vector2f p, Vector2f a, Vector2f b) { return DistanceToSegment(p, a, b) <= kCollinearDistance; };
    size_t i = 0;
    while (i + 2 < points.size())
    {
        if (near(points[i + 1], points[i], points[i + 2]))
            points.erase(points.begin() + static_cast<ptrdiff_t>(i) + 1);
        else
            ++i;
    }
    if (points.size() >= 3 && near(points.front(), points.back(), points[1]))
        points.erase(points.begin());
    if (points.size() >= 3 && near(points.back(), points[points.size() - 2], points.front()))
        points.pop_back();
}
