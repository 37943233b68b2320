#pragma once

#include "Runtime/Foundation/Math/Vector3.h"

#include <cstdint>
#include <vector>

// Merges vertices with identical positions and rewrites the 16-bit index list to match;
// remap[i] receives the new index of old vertex i. True when at least one vertex merged.
// False, with vertices and indices untouched, when nothing merged or when an index lies
// outside the vertices (that case is reported as an error).
bool WeldVertices(std::vector<Vector3f>& vertices, std::vector<uint16_t>& indices, std::vector<int32_t>& remap);
