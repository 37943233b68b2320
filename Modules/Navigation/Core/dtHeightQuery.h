#pragma once
// A height provider the NavMesh asset attaches to its query: it answers surface heights for
// tiles whose detail meshes hold height meshes, or from terrains. It may be asked from crowd jobs
// on worker threads.

#include "Modules/Navigation/Core/NavStatus.h"

struct dtMeshTile;
struct dtTilePoly;

class dtHeightQuery
{
public:
    virtual ~dtHeightQuery() = default;
    virtual NavStatus getHeight(const dtMeshTile* tile, const dtTilePoly* poly, const float* position,
                                float* height) const = 0;
};
