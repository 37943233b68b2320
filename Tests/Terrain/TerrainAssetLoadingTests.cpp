// A terrain asset as kesto-data writes it, loaded by the engine's loader: read on the loading
// path with its splat textures, awakened from the awake queue, its marked patch tables computed
// and its physics height field built.
#include "Modules/Physics/PhysicsHeightField.h"
#include "Modules/Terrain/TerrainData.h"
#include "Tools/Fixtures/MemoryFileLoading.h"
#include "Tools/TerrainWriter/TerrainAssetWriter.h"

#include "Kits/PhysicsKit/NxHeightField.h"

#include <gtest/gtest.h>

#include <limits>

TEST(TerrainAssetLoading, AWrittenAssetLoadsWithItsTexturesAndAwakensWithTablesAndHeightField)
{
    TerrainAssetOptions options;
    options.name = "Loaded Hills";
    options.patchTablesComputed = false;
    const std::string path = "memory/terrain.assets";
    const std::vector<int32_t> loaded =
        memory_file_loading::Load(path, MemoryFileBlocks(WriteTerrainAsset(options).file));
    ASSERT_EQ(loaded.size(), 4u);
    TerrainData* terrain = nullptr;
    for (int32_t instanceID : loaded)
        if (Object* object = FindObjectByInstanceID(instanceID); object->GetClassID() == TerrainData::kClassID)
            terrain = static_cast<TerrainData*>(object);
    ASSERT_NE(terrain, nullptr);
    EXPECT_EQ(terrain->GetName(), "Loaded Hills");
    const Heightmap& heightmap = terrain->GetHeightmap();
    EXPECT_EQ(heightmap.GetWidth(), 129);
    for (float error : heightmap.GetPrecomputedErrors())
        EXPECT_NE(error, std::numeric_limits<float>::infinity());
    const SplatDatabase& splats = terrain->GetSplatDatabase();
    ASSERT_EQ(splats.GetSplatPrototypes().size(), 2u);
    const Texture2D* grass = splats.GetSplatPrototypes()[0].texture;
    ASSERT_NE(grass, nullptr);
    EXPECT_EQ(grass->GetName(), "Hills Grass");
    const Texture2D* alphamap = splats.GetAlphaTextures()[0];
    ASSERT_NE(alphamap, nullptr);
    EXPECT_EQ(alphamap->GetDataWidth(), splats.GetAlphamapResolution());
    PhysicsHeightField* field = terrain->GetHeightmap().GetNxHeightField();
    ASSERT_NE(field, nullptr);
    EXPECT_EQ(field->heightField->getNbRows(), 129u);
    memory_file_loading::Unload(path, loaded);
}
