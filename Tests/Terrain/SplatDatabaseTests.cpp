// The splat database's run-time steps and the materials drawn with it: the alphamaps' weights,
// the fixed-point base map, and the pass and base-map materials of a terrain's layers.
#include "Modules/Terrain/SplatMaterials.h"
#include "Modules/Terrain/TerrainData.h"
#include "Tests/Terrain/TerrainLogCapture.h"
#include "Tests/Terrain/TerrainSceneFixture.h"
#include "Tools/Fixtures/NamedShaders.h"

#include "Runtime/Shaders/Assets/Material.h"
#include "Runtime/Shaders/Assets/ScriptMapper.h"
#include "Runtime/Shaders/FastPropertyName.h"
#include "Runtime/Textures/Image/TextureFormat.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace
{
class SplatDatabaseTest : public TerrainSceneTest
{
public:
    void TearDown() override
    {
        for (Texture2D* texture : m_Textures)
            DestroyObjectChecked(texture, true);
        TerrainSceneTest::TearDown();
    }

    // A readable texture whose every texel is given by its (column, row) as four bytes in the
    // format's order.
    Texture2D& MakeTexture(int size, int format, const std::function<std::array<uint8_t, 4>(int, int)>& texel)
    {
        auto* texture = NewEngineObject<Texture2D>(AwakeMode::CreatedFromCode, kMemBaseObject);
        texture->InitTexture(size, size, format, Texture2D::kMipMapFlag, 1, 0);
        uint8_t* pixel = texture->GetRawImageData();
        for (int row = 0; row < size; ++row)
            for (int column = 0; column < size; ++column, pixel += 4)
            {
                const std::array<uint8_t, 4> bytes = texel(column, row);
                std::memcpy(pixel, bytes.data(), 4);
            }
        texture->RebuildMipMap();
        m_Textures.push_back(texture);
        return *texture;
    }
    Texture2D& MakeWhite(int size = 4)
    {
        return MakeTexture(size, kTexFormatRGBA32, [](int, int) { return std::array<uint8_t, 4>{255, 255, 255, 255}; });
    }
    // An ARGB32 alphamap: bytes alpha, red, green, blue; red weighs the group's first layer.
    Texture2D& MakeAlphamap(int size, const std::function<std::array<uint8_t, 4>(int, int)>& rgba)
    {
        return MakeTexture(size, kTexFormatARGB32, [&](int c, int r) {
            const std::array<uint8_t, 4> w = rgba(c, r);
            return std::array<uint8_t, 4>{w[3], w[0], w[1], w[2]};
        });
    }

    static void AddLayer(SplatDatabase& splats, Texture2D* texture)
    {
        SplatPrototype layer;
        layer.texture = PPtr<Texture2D>(texture != nullptr ? texture->GetInstanceID() : 0);
        splats.GetSplatPrototypes().push_back(layer);
    }
    static void AddAlphamap(SplatDatabase& splats, Texture2D* alphamap)
    {
        splats.GetAlphaTextures().push_back(PPtr<Texture2D>(alphamap != nullptr ? alphamap->GetInstanceID() : 0));
    }
    static uint32_t BasemapTexel(const SplatDatabase& splats, int row, int column)
    {
        const Texture2D& basemap = *splats.GetBasemap();
        uint32_t texel = 0;
        std::memcpy(&texel, basemap.GetRawImageData() + (size_t(row) * basemap.GetDataWidth() + column) * 4, 4);
        return texel;
    }

    std::vector<Texture2D*> m_Textures;
};
} // namespace

TEST_F(SplatDatabaseTest, WithoutLayersTheBaseMapIsOpaqueWhite)
{
    SplatDatabase& splats = MakeHills().GetSplatDatabase();
    splats.SetBaseMapResolution(8);
    splats.RecalculateBasemap(false);
    ASSERT_NE(splats.GetBasemap(), nullptr);
    EXPECT_EQ(splats.GetBasemap()->GetDataWidth(), 8);
    EXPECT_EQ(splats.GetBasemap()->GetTextureFormat(), kTexFormatRGBA32);
    EXPECT_FALSE(splats.IsBasemapDirty());
    for (int row = 0; row < 8; ++row)
        for (int column = 0; column < 8; ++column)
            EXPECT_EQ(BasemapTexel(splats, row, column), 0xFFFFFFFFu);
}

// Each layer adds floor(channel × weight / 256) to red, green and blue, nothing to alpha; a
// layer whose texture is missing adds its weight of white, and says so naming the terrain data.
TEST_F(SplatDatabaseTest, ALayerWithoutTextureAddsItsWeightOfWhite)
{
    TerrainData& hills = MakeHills();
    SplatDatabase& splats = hills.GetSplatDatabase();
    splats.SetBaseMapResolution(8);
    splats.SetAlphamapResolution(8);
    Texture2D& red = MakeTexture(4, kTexFormatRGBA32, [](int, int) { return std::array<uint8_t, 4>{200, 100, 0, 255}; });
    AddLayer(splats, nullptr);
    AddLayer(splats, &red);
    AddAlphamap(splats, &MakeAlphamap(8, [](int, int) { return std::array<uint8_t, 4>{128, 64, 0, 0}; }));
    TerrainLogCapture log;
    splats.RecalculateBasemap(false);
    const std::vector<TerrainLogReport> null = TerrainLogCapture::Exactly("Terrain splat 0 is null.");
    ASSERT_EQ(null.size(), 1u);
    EXPECT_EQ(null[0].mode & kLogModeError, kLogModeError);
    EXPECT_EQ(null[0].instanceID, hills.GetInstanceID());
    // White × 128 gives 127 in each colour; the red layer × 64 gives 50, 25 and 0.
    const uint32_t expected = (127u + 50u) | (127u + 25u) << 8 | 127u << 16;
    EXPECT_EQ(BasemapTexel(splats, 0, 0), expected);
    EXPECT_EQ(BasemapTexel(splats, 7, 5), expected);
}

// A base map of half the alphamap's resolution takes the weights of alphamap texel (2c, 2r).
TEST_F(SplatDatabaseTest, BaseMap512OverAlphamap1024ReadsEverySecondAlphamapTexel)
{
    SplatDatabase& splats = MakeHills().GetSplatDatabase();
    splats.SetAlphamapResolution(1024);
    AddLayer(splats, &MakeWhite());
    const auto weight = [](int column, int row) { return uint8_t((column * 7 + row * 13) & 0xFF); };
    AddAlphamap(splats, &MakeAlphamap(1024, [&](int c, int r) { return std::array<uint8_t, 4>{weight(c, r), 0, 0, 0}; }));
    splats.RecalculateBasemap(false);
    for (const auto& [row, column] : {std::pair{0, 0}, {1, 3}, {200, 100}, {37, 511}, {511, 511}})
    {
        const uint32_t channel = 255u * weight(2 * column, 2 * row) / 256u;
        EXPECT_EQ(BasemapTexel(splats, row, column), channel | channel << 8 | channel << 16)
            << "row " << row << ", column " << column;
    }
}

// The first alphamap's size becomes the resolution (with the warning); a later one of another
// size, or one that does not resolve, weighs nothing (with the errors).
TEST_F(SplatDatabaseTest, AFirstAlphamapOfAnotherSizeIsAdoptedAndALaterOneRefused)
{
    TerrainData& hills = MakeHills();
    SplatDatabase& splats = hills.GetSplatDatabase();
    for (int i = 0; i < 9; ++i)
        AddLayer(splats, &MakeWhite());
    AddAlphamap(splats, &MakeAlphamap(16, [](int, int) { return std::array<uint8_t, 4>{10, 20, 30, 40}; }));
    AddAlphamap(splats, &MakeAlphamap(8, [](int, int) { return std::array<uint8_t, 4>{50, 60, 70, 80}; }));
    AddAlphamap(splats, nullptr);
    TerrainLogCapture log;
    DynamicArray<uint8_t> weights(kMemTempAlloc);
    splats.GetAlphamaps(weights);
    EXPECT_EQ(splats.GetAlphamapResolution(), 16);
    ASSERT_EQ(weights.size(), 16u * 16u * 9u);
    for (size_t t : {size_t(0), size_t(255)})
        EXPECT_EQ(std::vector<uint8_t>(weights.begin() + t * 9, weights.begin() + t * 9 + 9),
                  (std::vector<uint8_t>{10, 20, 30, 40, 0, 0, 0, 0, 0}));
    struct Expected
    {
        const char* message;
        int mode;
    };
    for (const Expected& expected :
         {Expected{"splatdatabase alphamap 0 texture size doesn't match alphamap resolution setting: please resave the "
                   "terrain asset.",
                   kLogModeWarning},
          Expected{"splatdatabase alphamap 1 texture size doesn't match to other alphamap textures.", kLogModeError},
          Expected{"splatdatabase alphamap 1 is invalid", kLogModeError},
          Expected{"splatdatabase alphamap 2 is null", kLogModeError},
          Expected{"splatdatabase alphamap 2 is invalid", kLogModeError}})
    {
        const std::vector<TerrainLogReport> found = TerrainLogCapture::Exactly(expected.message);
        ASSERT_EQ(found.size(), 1u) << expected.message;
        EXPECT_EQ(found[0].mode & (kLogModeError | kLogModeWarning), expected.mode) << expected.message;
        EXPECT_EQ(found[0].instanceID, hills.GetInstanceID());
    }
}

namespace
{
class SplatMaterialsTest : public SplatDatabaseTest
{
public:
    static int32_t ID(const char* name) { return FastPropertyName::FromString(name); }
};
} // namespace

// Five layers: awakening from code makes the two alphamaps their groups need; the materials are
// two passes, the second with layer 4 in its first slot and nothing in the others.
TEST_F(SplatMaterialsTest, FiveLayersMakeTwoAlphamapsAndTwoPasses)
{
    NamedShaders shaders;
    TerrainData& hills = MakeHills();
    SplatDatabase& splats = hills.GetSplatDatabase();
    std::vector<Texture2D*> layers;
    for (int i = 0; i < 5; ++i)
    {
        layers.push_back(&MakeWhite());
        AddLayer(splats, layers.back());
    }
    splats.SetAlphamapResolution(16);
    splats.SetBaseMapResolution(16);
    hills.Awaken(AwakeMode::CreatedFromCode);
    ASSERT_EQ(splats.GetAlphaTextures().size(), 2u);
    ASSERT_NE(splats.GetAlphaTexture(0), nullptr);
    ASSERT_NE(splats.GetAlphaTexture(1), nullptr);
    m_Textures.push_back(splats.GetAlphaTexture(0));
    m_Textures.push_back(splats.GetAlphaTexture(1));
    EXPECT_EQ(splats.GetAlphaTexture(1)->GetName(), "SplatAlpha 1");
    // The first alphamap gives everything to layer 0.
    DynamicArray<uint8_t> weights(kMemTempAlloc);
    splats.GetAlphamaps(weights);
    EXPECT_EQ(std::vector<uint8_t>(weights.begin(), weights.begin() + 5), (std::vector<uint8_t>{255, 0, 0, 0, 0}));

    SplatMaterials materials((PPtr<TerrainData>(&hills)));
    int32_t passes = 0;
    Material* const* pass = materials.GetSplatMaterials(nullptr, passes);
    ASSERT_EQ(passes, 2);
    EXPECT_EQ(pass[0]->GetShader()->GetName(), "Hidden/TerrainEngine/Splatmap/Lightmap-FirstPass");
    EXPECT_EQ(pass[1]->GetShader()->GetName(), "Hidden/TerrainEngine/Splatmap/Lightmap-AddPass");
    EXPECT_EQ(pass[1]->GetRenderQueue(), pass[1]->GetShader()->GetQueue() + 1);
    for (int slot = 0; slot < 4; ++slot)
        EXPECT_EQ(pass[0]->GetTexture(ID(("_Splat" + std::to_string(slot)).c_str())), layers[size_t(slot)]) << slot;
    EXPECT_EQ(pass[1]->GetTexture(ID("_Splat0")), layers[4]);
    for (const char* empty : {"_Splat1", "_Splat2", "_Splat3"})
        EXPECT_EQ(pass[1]->GetTexture(ID(empty)), nullptr) << empty;
    EXPECT_EQ(pass[0]->GetTexture(ID("_Control")), splats.GetAlphaTexture(0));
    EXPECT_EQ(pass[1]->GetTexture(ID("_Control")), splats.GetAlphaTexture(1));
    // The layers tile every 15 m over the terrain's 64 m.
    EXPECT_FLOAT_EQ(pass[0]->GetTextureScale(ID("_Splat0")).x, 64.0f / 15.0f);

    Material* basemap = materials.GetBasemapMaterial(nullptr);
    ASSERT_NE(basemap, nullptr);
    EXPECT_EQ(basemap->GetShader()->GetName(), "Diffuse");
    EXPECT_EQ(basemap->GetTexture(ID("_MainTex")), splats.GetBasemap());
    EXPECT_EQ(materials.GetBasemapMaterial(nullptr), basemap) << "kept while its base map is set";
}

// A template whose shader does not blend four splats draws one pass showing the base map.
TEST_F(SplatMaterialsTest, AShaderWithoutSplatCount4DrawsOnePassShowingTheBaseMap)
{
    NamedShaders shaders;
    TerrainData& hills = MakeHills();
    SplatDatabase& splats = hills.GetSplatDatabase();
    for (int i = 0; i < 6; ++i)
        AddLayer(splats, &MakeWhite());
    splats.SetAlphamapResolution(16);
    splats.SetBaseMapResolution(16);
    hills.Awaken(AwakeMode::CreatedFromCode);
    for (size_t k = 0; k < 2; ++k)
        m_Textures.push_back(splats.GetAlphaTexture(int32_t(k)));
    Material* custom = Material::CreateWithShader(FindShaderByName("Diffuse"), 0);
    SplatMaterials materials((PPtr<TerrainData>(&hills)));
    int32_t passes = 0;
    Material* const* pass = materials.GetSplatMaterials(custom, passes);
    EXPECT_EQ(passes, 1);
    EXPECT_EQ(pass[0]->GetShader()->GetName(), "Diffuse");
    EXPECT_EQ(pass[0]->GetTexture(ID("_MainTex")), splats.GetBasemap());
    materials.Cleanup();
    DestroyObjectChecked(custom, true);
}

// Without the terrain shaders both passes draw with "Diffuse", and the error says what to include.
TEST_F(SplatMaterialsTest, MissingNamedShadersFallBackToDiffuseWithTheError)
{
    NamedShaders diffuseOnly({"Diffuse"});
    TerrainData& hills = MakeHills();
    SplatMaterials materials((PPtr<TerrainData>(&hills)));
    TerrainLogCapture log;
    int32_t passes = 0;
    Material* const* pass = materials.GetSplatMaterials(nullptr, passes);
    ASSERT_EQ(passes, 1);
    EXPECT_EQ(pass[0]->GetShader()->GetName(), "Diffuse");
    EXPECT_EQ(materials.GetAddPassShader(), materials.GetFirstPassShader());
    const std::vector<TerrainLogReport> found = TerrainLogCapture::Exactly(
        "Unable to find shaders used for the terrain engine. Please include Nature/Terrain/Diffuse shader in Graphics "
        "settings.");
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0].instanceID, hills.GetInstanceID());
}
