#pragma once
// The explored tree of one path search, kept for the debugging and profiling views when the
// crowd is asked to: every node the search reached with its position and its parent.

#include "Modules/Navigation/Core/NavStatus.h"

#include <cstdint>

class dtNavMeshQuery;

struct dtSearchSnapshot
{
    int32_t member;
    PolyRef startRef;
    PolyRef endRef;
    float startPos[3];
    float endPos[3];
    int32_t* parents; // snapshot index of each node's parent, -1 for a root
    float* nodePositions; // x, y, z per node
    int32_t nodeCount;

    // Snapshots live in one block each behind a holder (a pointer that is null for none). A
    // refused allocation leaves the holder null (capture keeps its member index when it can).
    static bool capture(dtSearchSnapshot*& holder, PolyRef startRef, PolyRef endRef, const float* startPos,
                        const float* endPos, const dtNavMeshQuery& query);
    static bool copy(dtSearchSnapshot*& holder, const dtSearchSnapshot* source);
    static void setMember(dtSearchSnapshot*& holder, int32_t member);
    static void release(dtSearchSnapshot*& holder);
};
