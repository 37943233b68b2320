#pragma once
// Terrain data made in code for the tests: a heightmap of 16 × 2^levels + 1 samples a side whose
// raw heights come from a function of the sample, its patches left marked.
#include "Modules/Terrain/TerrainData.h"
#include "Tools/Fixtures/MadeObjects.h"

#include <vector>

template <class RawHeight>
TerrainData& MakeTerrainOfHeights(MadeObjects& made, int32_t levels, const Vector3f& scale, RawHeight rawHeight)
{
    auto* terrain = made.Make<TerrainData>();
    Heightmap& heightmap = terrain->GetHeightmap();
    heightmap.SetScale(scale);
    heightmap.SetResolution(levels);
    const int32_t side = heightmap.GetWidth();
    std::vector<int16_t> raw(size_t(side) * size_t(side));
    for (int32_t x = 0; x < side; ++x)
        for (int32_t z = 0; z < side; ++z)
            raw[size_t(z) + size_t(x) * size_t(side)] = rawHeight(x, z);
    heightmap.SetRawHeights(raw.data(), raw.size());
    return *terrain;
}
