#pragma once

#include <string>

// Seeds of the navigation set reader, written to folder/nav_mesh_set: sets from the mesh
// builder (tiles across borders, layers, off-mesh connections, tiles without a tree or surface
// detail) and damaged copies of them (cut short, wrong magic, counts and indices past the data).
bool WriteNavMeshSetSeeds(const std::string& folder);
