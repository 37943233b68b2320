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
