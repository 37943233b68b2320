#include "Modules/Navigation/Crowd/dtCorridor.h"

#include "Modules/Navigation/Core/NavGeometry.h"
#include "Modules/Navigation/Core/NavMemory.h"
#include "Modules/Navigation/Core/dtNavMesh.h"
#include "Modules/Navigation/Core/dtNavMeshQuery.h"

#include <cstring>

namespace
{
// Corners this close to the position (squared, xz) are already reached.
constexpr float kReachedCornerSqr = 0.01f * 0.01f;
constexpr int kMaxSlideVisited = 16;
constexpr int kMaxShortcutVisited = 32;
// A shortcut ray must get this far toward the point to count as a clear view.
constexpr float kClearView = 0.99f;
constexpr int kTopologyIterations = 8;
constexpr int kMaxTopologyPath = 8;

// The indices of the polygon both lists share that lies furthest along the path (or nearest
// its start when fromStart is set), with the first place it occurs among the visited.
bool FindSharedPolygon(const PolyRef* path, int count, const PolyRef* visited, int visitedCount, bool fromStart,
                       int& pathIndex, int& visitedIndex)
{
    for (int k = 0; k < count; ++k)
    {
        const int i = fromStart ? k : count - 1 - k;
        for (int j = 0; j < visitedCount; ++j)
        {
            if (path[i] == visited[j])
            {
                pathIndex = i;
                visitedIndex = j;
                return true;
            }
        }
    }
    return false;
}

// Replaces path[0 .. keepFrom - 1] by `front` front entries written by `writeFront`, keeping the
// rest of the path behind them as far as the capacity allows.
template <typename WriteFront>
int ReplaceFront(PolyRef* path, int count, int capacity, int keepFrom, int front, WriteFront writeFront)
{
    if (front > capacity)
        front = capacity;
    int kept = count - keepFrom;
    if (kept < 0)
        kept = 0;
    if (front + kept > capacity)
        kept = capacity - front;
    if (kept > 0)
        std::memmove(path + front, path + keepFrom, sizeof(PolyRef) * static_cast<size_t>(kept));
    writeFront(front);
    return front + kept;
}
} // namespace

int MergeCorridorStartMoved(PolyRef* path, int count, int capacity, const PolyRef* visited, int visitedCount)
{
    int i = 0, j = 0;
    if (!FindSharedPolygon(path, count, visited, visitedCount, false, i, j))
        return count;
    // The slide ended in visited[k - 1]: the path now starts there and runs back over the
    // visited polygons to the shared one.
    return ReplaceFront(path, count, capacity, i + 1, visitedCount - j, [&](int front) {
        for (int n = 0; n < front; ++n)
            path[n] = visited[visitedCount - 1 - n];
    });
}

int MergeCorridorEndMoved(PolyRef* path, int count, int capacity, const PolyRef* visited, int visitedCount)
{
    int i = 0, j = 0;
    if (!FindSharedPolygon(path, count, visited, visitedCount, true, i, j))
        return count;
    int added = visitedCount - (j + 1);
    if (added > capacity - (i + 1))
        added = capacity - (i + 1);
    if (added < 0)
        added = 0;
    for (int n = 0; n < added; ++n)
        path[i + 1 + n] = visited[j + 1 + n];
    return i + 1 + added;
}

int MergeCorridorStartShortcut(PolyRef* path, int count, int capacity, const PolyRef* visited, int visitedCount)
{
    int i = 0, j = 0;
    if (!FindSharedPolygon(path, count, visited, visitedCount, false, i, j) || j == 0)
        return count;
    return ReplaceFront(path, count, capacity, i, j, [&](int front) {
        for (int n = 0; n < front; ++n)
            path[n] = visited[n];
    });
}

void dtCorridor::clear()
{
    NavSet(m_position, 0.0f, 0.0f, 0.0f);
    NavSet(m_target, 0.0f, 0.0f, 0.0f);
    m_mesh = nullptr;
    m_path = nullptr;
    m_pathCount = 0;
    m_pathCapacity = 0;
    m_flags = 0;
    m_linkVersion = 0;
}

bool dtCorridor::init(const dtNavMesh* mesh, int capacity)
{
    if (capacity < 1)
        return false;
    PolyRef* path = static_cast<PolyRef*>(NavAlloc(sizeof(PolyRef) * static_cast<size_t>(capacity)));
    if (path == nullptr)
        return false;
    freePath();
    m_mesh = mesh;
    m_path = path;
    m_pathCapacity = capacity;
    m_pathCount = 0;
    m_flags = kCorridorValid;
    m_linkVersion = mesh != nullptr ? mesh->linkVersion() : 0;
    return true;
}

void dtCorridor::freePath()
{
    NavFree(m_path);
    m_path = nullptr;
    m_pathCount = 0;
    m_pathCapacity = 0;
}

void dtCorridor::reset(PolyRef ref, const float* position)
{
    NavCopy(m_position, position);
    NavCopy(m_target, position);
    m_pathCount = 0;
    if (m_pathCapacity > 0)
    {
        m_path[0] = ref;
        m_pathCount = 1;
    }
    m_flags = kCorridorValid;
    m_linkVersion = m_mesh != nullptr ? m_mesh->linkVersion() : 0;
}

void dtCorridor::collapseToTarget()
{
    NavCopy(m_position, m_target);
    if (m_pathCount > 1)
    {
        m_path[0] = m_path[m_pathCount - 1];
        m_pathCount = 1;
    }
}

void dtCorridor::setPath(const float* target, const PolyRef* refs, int count, bool partial,
                         const dtNavMeshQuery* query)
{
    NavCopy(m_target, target);
    if (count < 0)
        count = 0;
    if (count > m_pathCapacity)
        count = m_pathCapacity;
    if (count > 0)
        std::memmove(m_path, refs, sizeof(PolyRef) * static_cast<size_t>(count));
    m_pathCount = count;
    m_flags = static_cast<uint8_t>(3 - (count == 0 ? 1 : 0) - (partial ? 0 : 2));
    float height;
    if (query != nullptr && count > 0 && !NavFailed(query->polyHeight(m_path[count - 1], m_target, &height)))
        m_target[1] = height;
}

bool dtCorridor::isStale() const
{
    return m_linkVersion == 0 || m_mesh == nullptr || m_linkVersion != m_mesh->linkVersion();
}

void dtCorridor::setStale(bool stale)
{
    m_linkVersion = stale || m_mesh == nullptr ? 0 : m_mesh->linkVersion();
}

NavStatus dtCorridor::findCorners(float* points, uint8_t* flags, PolyRef* refs, int* count, int maxCorners,
                                  const dtNavMeshQuery& query) const
{
    *count = 0;
    int found = 0;
    const NavStatus status =
        query.buildCornerPath(m_position, m_target, m_path, m_pathCount, points, flags, refs, &found, maxCorners);
    if (NavFailed(status))
        return status;
    int skipped = 0;
    while (skipped < found && (flags[skipped] & kNavCornerOffMesh) == 0 &&
           NavDist2DSqr(&points[skipped * 3], m_position) <= kReachedCornerSqr)
        ++skipped;
    const int kept = found - skipped;
    if (skipped > 0 && kept > 0)
    {
        std::memmove(points, points + skipped * 3, sizeof(float) * 3 * static_cast<size_t>(kept));
        std::memmove(flags, flags + skipped, static_cast<size_t>(kept));
        if (refs != nullptr)
            std::memmove(refs, refs + skipped, sizeof(PolyRef) * static_cast<size_t>(kept));
    }
    int corners = kept;
    for (int i = 0; i < kept; ++i)
    {
        if ((flags[i] & kNavCornerOffMesh) != 0)
        {
            corners = i + 1;
            break;
        }
    }
    *count = corners;
    return kNavSuccess | (status & kNavPartialResult);
}

void dtCorridor::optimizeVisibility(const float* next, const dtNavMeshQuery& query, const dtQueryFilter& filter)
{
    float t = 0.0f;
    PolyRef visited[kMaxShortcutVisited];
    int visitedCount = 0;
    query.castRay(firstPoly(), m_position, next, filter, &t, nullptr, nullptr, visited, &visitedCount,
                  kMaxShortcutVisited);
    if (visitedCount > 1 && t > kClearView)
        m_pathCount = MergeCorridorStartShortcut(m_path, m_pathCount, m_pathCapacity, visited, visitedCount);
}

bool dtCorridor::optimizeTopology(dtNavMeshQuery& query, const dtQueryFilter& filter)
{
    if (m_pathCount < 3)
        return false;
    query.beginPathSearch(m_path[0], m_path[m_pathCount - 1], m_position, m_target, filter);
    query.stepPathSearch(kTopologyIterations, nullptr);
    PolyRef shortcut[kMaxTopologyPath];
    int count = 0;
    const NavStatus status = query.finishPartialPathSearch(m_path, m_pathCount, shortcut, &count, kMaxTopologyPath);
    if (!NavSucceeded(status) || count < 1)
        return false;
    m_pathCount = MergeCorridorStartShortcut(m_path, m_pathCount, m_pathCapacity, shortcut, count);
    return true;
}

bool dtCorridor::moveOverOffMeshLink(PolyRef link, float* start, float* end, const dtNavMeshQuery& query)
{
    int index = 0;
    while (index < m_pathCount && m_path[index] != link)
        ++index;
    if (index >= m_pathCount - 1)
        return false;
    PolyRef previous = 0;
    if (index >= 1)
    {
        previous = m_path[index - 1];
        const int removed = index + 1;
        std::memmove(m_path, m_path + removed, sizeof(PolyRef) * static_cast<size_t>(m_pathCount - removed));
        m_pathCount -= removed;
    }
    if (NavFailed(query.mesh()->offMeshEndPoints(previous, link, start, end)))
        return false;
    NavCopy(m_position, end);
    return true;
}

void dtCorridor::movePosition(const float* point, dtNavMeshQuery& query, const dtQueryFilter& filter)
{
    if (point[0] == m_position[0] && point[2] == m_position[2])
        return;
    slideEnd(m_position, point, true, query, filter);
}

void dtCorridor::moveTargetPosition(const float* point, dtNavMeshQuery& query, const dtQueryFilter& filter)
{
    slideEnd(m_target, point, false, query, filter);
}

void dtCorridor::slideEnd(float* end, const float* point, bool front, dtNavMeshQuery& query,
                          const dtQueryFilter& filter)
{
    float result[3];
    PolyRef visited[kMaxSlideVisited];
    int visitedCount = 0;
    if (NavFailed(query.slideAlongSurface(front ? firstPoly() : lastPoly(), end, point, filter, result, visited,
                                          &visitedCount, kMaxSlideVisited)))
    {
        setValid(false);
        return;
    }
    m_pathCount = front ? MergeCorridorStartMoved(m_path, m_pathCount, m_pathCapacity, visited, visitedCount)
                        : MergeCorridorEndMoved(m_path, m_pathCount, m_pathCapacity, visited, visitedCount);
    float height;
    if (!NavFailed(query.polyHeight(front ? firstPoly() : lastPoly(), result, &height)))
        result[1] = height;
    NavCopy(end, result);
}

void dtCorridor::checkValidity(const dtNavMeshQuery& query, const dtQueryFilter& filter, const PolyRef* cornerRefs,
                               int cornerCount)
{
    if (!isValid() || m_pathCount < 1)
        return;
    PolyRef lookAhead = m_path[m_pathCount > 1 ? 1 : 0];
    if (cornerCount > 0 && cornerRefs[0] != 0)
        lookAhead = cornerRefs[0];
    if (lookAhead == 0)
        return;
    for (int i = 0; i < m_pathCount; ++i)
    {
        if (!query.passesFilter(m_path[i], filter))
        {
            setValid(false);
            return;
        }
        if (m_path[i] == lookAhead)
        {
            setValid(i == 0 || query.mesh()->isDynamicStepValid(m_path[i - 1], lookAhead));
            return;
        }
    }
}
