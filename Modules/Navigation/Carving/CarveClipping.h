#pragma once
// The polygon work of carving, on small fixed arrays (nothing is allocated): the part of a
// polygon inside a carve shape, the rest of the polygon as triangles around it, and those
// triangles merged back into convex polygons the tile format can hold.

#include "Modules/Navigation/Carving/CarveShape.h"
#include "Modules/Navigation/Core/NavTileFormat.h"

#include <cmath>
#include <cstdint>

// A polygon of 6 clipped by 12 planes gains at most one vertex a plane; damaged (non-convex)
// polygons that would need more are left uncut.
constexpr int kMaxCarvePoints = 32;
// Tags below this name an edge of the polygon being clipped (the edge ending at that vertex);
// kCarvePlaneTag + j names carve plane j.
constexpr uint8_t kCarvePlaneTag = 128;

struct CarvePoints
{
    float p[kMaxCarvePoints][3];
    uint8_t tags[kMaxCarvePoints];
    int count = 0;
    bool overflow = false;

    void Add(const float* point, uint8_t tag)
    {
        if (count == kMaxCarvePoints)
        {
            overflow = true;
            return;
        }
        p[count][0] = point[0];
        p[count][1] = point[1];
        p[count][2] = point[2];
        tags[count++] = tag;
    }
};

struct CarvePiece
{
    float p[kNavMaxPolyVerts][3];
    int count = 0;
};

// The triangles around one hole and, once merged, the pieces they became.
constexpr int kMaxCarvePieces = 64;
struct CarvePieces
{
    CarvePiece items[kMaxCarvePieces];
    int count = 0;
};

// Onto the weld grid of step `cell`.
inline float CarveSnap(float value, float cell)
{
    return cell * std::floor(value / cell + 0.5f);
}

// The part of `polygon` inside the shape with its edge tags; false (empty) when the polygon lies
// outside. Distances closer to a plane than `cell` count as on it.
bool ClipPolygonByShape(const CarvePoints& polygon, const CarveShape& shape, float cell, CarvePoints& inside);
// The part of `polygon` with distance <= 0 to plane `plane` (distances given per vertex).
void SplitPolygonByPlane(const CarvePoints& polygon, const float* distances, int plane, CarvePoints& inner);
// Triangles covering `polygon` minus `inside` (its clipped part), each non-degenerate before and
// after its corners from `inside` were snapped to the grid.
void SubtractClippedPart(const CarvePoints& polygon, const CarvePoints& inside, const CarveShape& shape, float cell,
                         CarvePieces& triangles);
// Greedy: each polygon swallows the later ones it can, the last first.
void MergeIntoConvexPolygons(CarvePieces& polygons);
// A and B joined along a shared edge, when the result is strictly convex with at most 6 vertices.
bool TryMergePolygons(const CarvePiece& a, const CarvePiece& b, CarvePiece& merged);
