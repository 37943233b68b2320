#pragma once

#include <string>

// Seeds of the terrain data reader (folder/terrain_data_read): terrain data of 17, 33 (with every
// record) and 65 samples, one whose patch tables are left for the loader, and damaged ones (sizes
// that do not fit, too many levels, bytes cut short) and terrain colliders (with trees, without,
// a trigger); and of the strip builder (folder/stripify):
// patch triangle lists, the small cases and meshes it refuses, as 16-bit indices.
bool WriteTerrainSeeds(const std::string& folder);
