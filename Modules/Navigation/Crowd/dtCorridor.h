#pragma once
// The path of one crowd member: the polygons from the one it stands on to the one of its target,
// with its position and target on the surface. The crowd moves both over the surface, asks for
// the next corners, shortens the path by visibility and by local re-search, checks it against
// changes of the mesh and carries it over off-mesh links.

#include "Modules/Navigation/Core/NavStatus.h"

#include <cstdint>

class dtNavMesh;
class dtNavMeshQuery;
struct dtQueryFilter;

// Corridor flags.
constexpr uint8_t kCorridorValid = 1;
// The path ends short of the target's polygon.
constexpr uint8_t kCorridorPartial = 2;

class dtCorridor
{
public:
    // Empties the record without freeing: no path, count 0, flags 0, version 0.
    void clear();
    // Allocates the path (freeing an earlier one); false when memory runs out, the record then
    // unchanged.
    bool init(const dtNavMesh* mesh, int capacity);
    void freePath();
    // Takes the mesh that link versions are read from (the crowd rebinding to a store).
    void setMesh(const dtNavMesh* mesh) { m_mesh = mesh; }

    void reset(PolyRef ref, const float* position);
    // Position = target; the path keeps only its last polygon.
    void collapseToTarget();
    // With a query the target takes the height of the last polygon under it.
    void setPath(const float* target, const PolyRef* refs, int count, bool partial, const dtNavMeshQuery* query);

    void setValid(bool valid) { setFlag(kCorridorValid, valid); }
    void setPartial(bool partial) { setFlag(kCorridorPartial, partial); }
    bool isValid() const { return (m_flags & kCorridorValid) != 0; }
    bool isPartial() const { return (m_flags & kCorridorPartial) != 0; }
    // True when the path was made before the mesh's off-mesh links last changed.
    bool isStale() const;
    void setStale(bool stale);
    uint32_t linkVersion() const { return m_linkVersion; }
    void setLinkVersion(uint32_t version) { m_linkVersion = version; }

    // The corners ahead, at most maxCorners: corners next to the position are dropped unless
    // they enter an off-mesh link, and the list ends at the first one that does.
    NavStatus findCorners(float* points, uint8_t* flags, PolyRef* refs, int* count, int maxCorners,
                          const dtNavMeshQuery& query) const;
    // Cuts the path's front short when the point can be seen from the position.
    void optimizeVisibility(const float* next, const dtNavMeshQuery& query, const dtQueryFilter& filter);
    // Re-searches the front of the path for a few iterations; true when it found a shorter way.
    bool optimizeTopology(dtNavMeshQuery& query, const dtQueryFilter& filter);
    // Moves the position over the link in the path; start and end are the link's ends.
    bool moveOverOffMeshLink(PolyRef link, float* start, float* end, const dtNavMeshQuery& query);
    void movePosition(const float* point, dtNavMeshQuery& query, const dtQueryFilter& filter);
    void moveTargetPosition(const float* point, dtNavMeshQuery& query, const dtQueryFilter& filter);
    // Checks the polygons up to the corner being walked to (cornerRefs[0], else the second polygon).
    void checkValidity(const dtNavMeshQuery& query, const dtQueryFilter& filter, const PolyRef* cornerRefs,
                       int cornerCount);

    const float* position() const { return m_position; }
    const float* target() const { return m_target; }
    const PolyRef* path() const { return m_path; }
    int pathCount() const { return m_pathCount; }
    int pathCapacity() const { return m_pathCapacity; }
    PolyRef firstPoly() const { return m_pathCount > 0 ? m_path[0] : 0; }
    PolyRef lastPoly() const { return m_pathCount > 0 ? m_path[m_pathCount - 1] : 0; }
    uint8_t flags() const { return m_flags; }

private:
    // Slides the position (front) or the target over the surface toward the point, from the path's
    // first or last polygon, and joins the polygons crossed to that end of the path.
    void slideEnd(float* end, const float* point, bool front, dtNavMeshQuery& query, const dtQueryFilter& filter);
    void setFlag(uint8_t flag, bool on) { m_flags = on ? (m_flags | flag) : (m_flags & ~flag); }

    float m_position[3] = {0.0f, 0.0f, 0.0f};
    float m_target[3] = {0.0f, 0.0f, 0.0f};
    const dtNavMesh* m_mesh = nullptr;
    PolyRef* m_path = nullptr;
    int32_t m_pathCount = 0;
    int32_t m_pathCapacity = 0;
    uint8_t m_flags = 0;
    uint32_t m_linkVersion = 0;
};

// The three ways a list of visited polygons joins a path of count polygons (capacity polygons
// at most); each returns the new count and leaves the path alone when the lists share nothing.
// A slide of the position: the visited polygons from the last shared one replace the path's front.
int MergeCorridorStartMoved(PolyRef* path, int count, int capacity, const PolyRef* visited, int visitedCount);
// A slide of the target: the visited polygons past the first shared one replace the path's end.
int MergeCorridorEndMoved(PolyRef* path, int count, int capacity, const PolyRef* visited, int visitedCount);
// A shortcut from the first polygon: the visited polygons before the shared one replace the front.
int MergeCorridorStartShortcut(PolyRef* path, int count, int capacity, const PolyRef* visited, int visitedCount);
