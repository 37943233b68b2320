#pragma once

#include <string>

// Seeds of the navigation set reader, written to folder/nav_mesh_set: sets from the mesh
// builder (tiles across borders, layers, off-mesh connections, tiles without a tree or surface
// detail) and damaged copies of them (cut short, wrong magic, counts and indices past the data).
bool WriteNavMeshSetSeeds(const std::string& folder);

// Seeds of the navigation classes' reader (folder/nav_mesh_read): NavMesh assets over flat and
// hilly grids around the origin (one completed by a terrain, one whose heights come from the
// provider), empty and damaged ones, and the agent, layers and settings as written.
bool WriteNavMeshReadSeeds(const std::string& folder);

// Seeds of carving (folder/nav_mesh_carve): boxes (a count byte, then centre, half extents and
// turn as floats) before a set from the mesh builder: boxes inside tiles, across borders, turned,
// flat, huge and not numbers, over connections and heights from the provider, and sets whose
// first tile passes the blob checks but is odd (a bent polygon, a repeated vertex, no width).
bool WriteNavMeshCarveSeeds(const std::string& folder);
