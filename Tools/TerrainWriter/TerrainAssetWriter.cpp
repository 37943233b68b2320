#include "Tools/TerrainWriter/TerrainAssetWriter.h"

#include "Modules/Terrain/TerrainData.h"

#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/ObjectRegistry.h"
#include "Runtime/Serialize/SerializedFileWriter.h"
#include "Runtime/Textures/Image/TextureFormat.h"
#include "Runtime/Textures/Texture2D.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <numbers>

namespace
{
constexpr int32_t kSplatTextureSize = 32;
constexpr int32_t kAlphamapResolution = 32;
constexpr int kClampWrap = 1;

struct ObjectDeleter
{
    void operator()(Object* object) const { DeleteObject(object); }
};
template <class T>
using OwnedObject = std::unique_ptr<T, ObjectDeleter>;

template <class T>
OwnedObject<T> MakeObject(const char* name)
{
    auto* object = static_cast<T*>(ClassRegistry::CreateObject(T::kClassID, 0, kMemBaseObject, ObjectCreationMode::Default));
    object->Reset();
    object->SetName(name);
    return OwnedObject<T>(object);
}

// A splat texture of a base colour with a small deterministic grain.
void PaintSplatTexture(Texture2D& texture, uint8_t red, uint8_t green, uint8_t blue, uint32_t seed)
{
    texture.InitTexture(kSplatTextureSize, kSplatTextureSize, kTexFormatRGB24, Texture2D::kMipMapFlag, 1, 0);
    uint8_t* pixel = texture.GetRawImageData();
    uint32_t state = seed;
    for (int32_t i = 0; i < kSplatTextureSize * kSplatTextureSize; ++i, pixel += 3)
    {
        state = state * 1664525u + 1013904223u;
        const int grain = int(state >> 28) - 8;
        pixel[0] = uint8_t(std::clamp(int(red) + grain, 0, 255));
        pixel[1] = uint8_t(std::clamp(int(green) + grain, 0, 255));
        pixel[2] = uint8_t(std::clamp(int(blue) + grain, 0, 255));
    }
    texture.RebuildMipMap();
}

void PaintGrass(Texture2D& texture)
{
    PaintSplatTexture(texture, 86, 128, 52, 7);
}

void PaintRock(Texture2D& texture)
{
    PaintSplatTexture(texture, 128, 121, 112, 11);
}

// Blades of grass fanning up from the bottom edge, darker at their roots, over a transparent
// ground: the grass billboards' texture.
void PaintGrassTuft(Texture2D& texture)
{
    constexpr int32_t kSize = 64;
    texture.InitTexture(kSize, kSize, kTexFormatRGBA32, Texture2D::kMipMapFlag, 1, 0);
    uint8_t* pixels = texture.GetRawImageData();
    std::fill(pixels, pixels + kSize * kSize * 4, uint8_t(0));
    constexpr int32_t kBlades = 11;
    uint32_t state = 23;
    for (int32_t blade = 0; blade < kBlades; ++blade)
    {
        state = state * 1664525u + 1013904223u;
        const float root = 10.0f + 44.0f * (float(blade) + 0.5f) / float(kBlades);
        const float lean = (float(state >> 24) / 255.0f - 0.5f) * 26.0f;
        const float height = 40.0f + float((state >> 16) & 0x1F) * 0.75f;
        const float width = 2.6f + float((state >> 8) & 3) * 0.5f;
        for (int32_t row = 0; row < int32_t(height) && row < kSize; ++row)
        {
            const float t = float(row) / height;
            // The blade curves with its lean and narrows to a point.
            const float centre = root + lean * t * t;
            const float half = width * (1.0f - t);
            for (int32_t column = std::max(0, int32_t(centre - half)); column <= int32_t(centre + half) && column < kSize;
                 ++column)
            {
                uint8_t* pixel = pixels + (size_t(row) * kSize + size_t(column)) * 4;
                const float shade = 0.55f + 0.45f * t;
                pixel[0] = uint8_t(std::lround(std::min(255.0f, 96.0f * shade + 20.0f * float(blade % 3))));
                pixel[1] = uint8_t(std::lround(std::min(255.0f, 170.0f * shade + 10.0f * float(blade % 2))));
                pixel[2] = uint8_t(std::lround(48.0f * shade));
                pixel[3] = 255;
            }
        }
    }
    texture.RebuildMipMap();
}

// Grass where the ground is flat, rock where it is steep: layer 0 in red, layer 1 in green.
void PaintAlphamap(Texture2D& alphamap, const Heightmap& heightmap)
{
    alphamap.InitTexture(kAlphamapResolution, kAlphamapResolution, kTexFormatARGB32, Texture2D::kMipMapFlag, 1, 0);
    alphamap.SetWrapMode(kClampWrap);
    uint8_t* pixel = alphamap.GetRawImageData();
    for (int32_t row = 0; row < kAlphamapResolution; ++row)
        for (int32_t column = 0; column < kAlphamapResolution; ++column, pixel += 4)
        {
            const float u = (float(column) + 0.5f) / float(kAlphamapResolution);
            const float v = (float(row) + 0.5f) / float(kAlphamapResolution);
            const float flat = std::clamp((heightmap.GetInterpolatedNormal(u, v).y - 0.8f) / 0.15f, 0.0f, 1.0f);
            const auto grass = uint8_t(std::lround(flat * 255.0f));
            // ARGB32 bytes: alpha, red, green, blue.
            pixel[0] = 0;
            pixel[1] = grass;
            pixel[2] = uint8_t(255 - grass);
            pixel[3] = 0;
        }
    alphamap.RebuildMipMap();
}

void FillDetailsAndTrees(TerrainData& terrain, const TerrainSplatTextures& textures)
{
    DetailDatabase& details = terrain.GetDetailDatabase();
    DetailPrototype grass;
    grass.prototypeTexture = textures.grass;
    grass.renderMode = 0;
    grass.minWidth = 0.6f;
    grass.maxWidth = 1.2f;
    DetailPrototype stones;
    stones.renderMode = 1;
    stones.usePrototypeMesh = 1;
    stones.healthyColor = ColorRGBAf(0.55f, 0.52f, 0.5f, 1.0f);
    stones.dryColor = ColorRGBAf(0.45f, 0.42f, 0.4f, 1.0f);
    details.GetDetailPrototypes() = {grass, stones};
    constexpr int32_t kPatchCount = 2;
    constexpr int32_t kPatchSamples = 4;
    details.SetPatchLayout(kPatchCount, kPatchSamples);
    const Vector3f size = terrain.GetHeightmap().GetSize();
    for (int32_t y = 0; y < kPatchCount; ++y)
        for (int32_t x = 0; x < kPatchCount; ++x)
        {
            DetailPatch patch;
            const Vector3f half(size.x / kPatchCount / 2.0f, size.y / 2.0f, size.z / kPatchCount / 2.0f);
            patch.bounds = AABB(Vector3f(half.x * float(2 * x + 1), half.y, half.z * float(2 * y + 1)), half);
            patch.layerIndices = x == y ? std::vector<uint8_t>{0, 1} : std::vector<uint8_t>{0};
            for (size_t layer = 0; layer < patch.layerIndices.size(); ++layer)
                for (int32_t cell = 0; cell < kPatchSamples * kPatchSamples; ++cell)
                    patch.numberOfObjects.push_back(uint8_t((cell * 7 + layer * 3 + x) % 5));
            details.GetPatches().push_back(patch);
        }
    details.GetRandomRotations() = {Vector3f(0.0f, 0.3f, 0.0f), Vector3f(0.1f, 1.7f, 0.0f)};
    details.SetWavingGrass(ColorRGBAf(0.6f, 0.7f, 0.4f, 0.0f), 0.4f, 0.6f, 0.3f);
    details.GetPreloadTextureAtlasData() = {textures.grass};

    TreeDatabase& trees = terrain.GetTreeDatabase();
    TreePrototype fir;
    TreePrototype birch;
    birch.bendFactor = 2.5f;
    trees.GetTreePrototypes() = {fir, birch};
    for (int32_t i = 0; i < 6; ++i)
    {
        TreeInstance tree;
        tree.position = Vector3f(0.1f + 0.13f * float(i), 0.0f, 0.8f - 0.11f * float(i));
        tree.position.y = terrain.GetHeightmap().GetInterpolatedHeight(tree.position.x, tree.position.z) / size.y;
        tree.widthScale = 0.8f + 0.05f * float(i);
        tree.heightScale = 0.9f + 0.07f * float(i);
        tree.color = ColorRGBA(uint8_t(200 + i * 9), 230, 210, 255);
        tree.lightmapColor = ColorRGBA(255, 255, 255, 255);
        tree.index = i % 2;
        trees.GetInstances().push_back(tree);
    }
}
} // namespace

// Two swells, a ridge running across them and a gentle slope, never reaching the bottom or the top.
float HillHeight(float u, float v)
{
    const float pi = std::numbers::pi_v<float>;
    const float swell = 0.18f * std::sin(2.0f * pi * 1.3f * u) * std::cos(2.0f * pi * 0.9f * v);
    const float ridge = 0.12f * std::sin(2.0f * pi * (1.7f * u + 1.1f * v));
    return std::clamp(0.4f + swell + ridge + 0.1f * u, 0.02f, 0.98f);
}

bool TerrainLevelsForSamples(int64_t samples, int32_t& levels)
{
    constexpr int32_t kMostLevels = 8;
    for (int32_t candidate = 0; candidate <= kMostLevels; ++candidate)
        if ((int64_t(Heightmap::kPatchCells) << candidate) + 1 == samples)
        {
            levels = candidate;
            return true;
        }
    return false;
}

void FillHillHeights(Heightmap& heightmap, int32_t levels, const Vector3f& scale, bool patchTablesComputed)
{
    heightmap.SetScale(scale);
    heightmap.SetResolution(levels);
    const int32_t width = heightmap.GetWidth();
    const int32_t length = heightmap.GetLength();
    std::vector<int16_t> heights(size_t(width) * size_t(length));
    for (int32_t x = 0; x < width; ++x)
        for (int32_t z = 0; z < length; ++z)
        {
            const float height = HillHeight(float(x) / float(width - 1), float(z) / float(length - 1));
            heights[size_t(z) + size_t(x) * size_t(length)] = int16_t(std::lround(height * Heightmap::kMaxRawHeight));
        }
    heightmap.SetRawHeights(heights.data(), heights.size());
    if (!patchTablesComputed)
        return;
    DynamicArray<int32_t> computed(kMemTempAlloc);
    heightmap.RecomputeInvalidPatches(computed);
}

void FillTerrainData(TerrainData& terrain, const TerrainAssetOptions& options, const TerrainSplatTextures& textures)
{
    FillHillHeights(terrain.GetHeightmap(), options.levels, options.scale, options.patchTablesComputed);
    SplatDatabase& splats = terrain.GetSplatDatabase();
    SplatPrototype grass;
    grass.texture = textures.grass;
    grass.tileSize = Vector2f(8.0f, 8.0f);
    SplatPrototype rock;
    rock.texture = textures.rock;
    rock.tileSize = Vector2f(12.0f, 12.0f);
    rock.tileOffset = Vector2f(3.0f, 1.0f);
    splats.GetSplatPrototypes() = {grass, rock};
    splats.GetAlphaTextures() = {textures.alphamap};
    splats.SetAlphamapResolution(kAlphamapResolution);
    splats.SetBaseMapResolution(2 * kAlphamapResolution);
    if (options.detailsAndTrees)
        FillDetailsAndTrees(terrain, textures);
    else if (options.meadow)
        FillMeadow(terrain);
    if (options.meadow && options.trees)
        FillGrove(terrain);
}

void FillGrove(TerrainData& terrain)
{
    // The ground's normal is at least this upright on the flattest half of the hills.
    constexpr float kMeadowUpright = 0.985f;
    constexpr float kSpacing = 8.0f;
    TreeDatabase& trees = terrain.GetTreeDatabase();
    trees.GetTreePrototypes() = {TreePrototype{}};
    trees.GetInstances().clear();
    const Heightmap& heightmap = terrain.GetHeightmap();
    const Vector3f size = heightmap.GetSize();
    const int32_t columns = std::max(1, int32_t(size.x / kSpacing));
    const int32_t rows = std::max(1, int32_t(size.z / kSpacing));
    for (int32_t row = 0; row < rows; ++row)
        for (int32_t column = 0; column < columns; ++column)
        {
            const uint32_t hash = uint32_t(column) * 73856093u ^ uint32_t(row) * 19349663u ^ 0x5bd1e995u;
            const float u = (float(column) + float((hash >> 4) % 1000u) / 1000.0f) / float(columns);
            const float v = (float(row) + float((hash >> 14) % 1000u) / 1000.0f) / float(rows);
            if (hash % 2u != 0u || heightmap.GetInterpolatedNormal(u, v).y >= kMeadowUpright)
                continue;
            TreeInstance tree;
            tree.position = Vector3f(u, heightmap.GetInterpolatedHeight(u, v) / size.y, v);
            const float scale = 0.8f + float((hash >> 24) % 50u) / 100.0f;
            tree.widthScale = scale;
            tree.heightScale = scale * (0.95f + float((hash >> 8) % 10u) / 100.0f);
            tree.color = ColorRGBA(uint8_t(225 + (hash >> 20) % 31u), uint8_t(215 + (hash >> 12) % 41u), 215, 255);
            tree.lightmapColor = ColorRGBA(255, 255, 255, 255);
            trees.GetInstances().push_back(tree);
        }
}

void FillMeadow(TerrainData& terrain)
{
    DetailDatabase& details = terrain.GetDetailDatabase();
    DetailPrototype grass;
    grass.renderMode = 0;
    grass.minWidth = 0.5f;
    grass.maxWidth = 0.9f;
    grass.minHeight = 0.3f;
    grass.maxHeight = 0.6f;
    grass.noiseSpread = 0.08f;
    grass.healthyColor = ColorRGBAf(0.52f, 0.85f, 0.35f, 1.0f);
    grass.dryColor = ColorRGBAf(0.85f, 0.78f, 0.42f, 1.0f);
    DetailPrototype stones;
    stones.renderMode = 1;
    stones.usePrototypeMesh = 1;
    stones.minWidth = 0.3f;
    stones.maxWidth = 0.6f;
    stones.minHeight = 0.12f;
    stones.maxHeight = 0.25f;
    stones.healthyColor = ColorRGBAf(0.62f, 0.6f, 0.56f, 1.0f);
    stones.dryColor = ColorRGBAf(0.5f, 0.47f, 0.43f, 1.0f);
    details.GetDetailPrototypes() = {grass, stones};
    constexpr int32_t kPatchCells = 8;
    const Heightmap& heightmap = terrain.GetHeightmap();
    const Vector3f size = heightmap.GetSize();
    // Patches of 16 m: 8 cells of 2 m a side.
    const int32_t patchCount = std::max(1, int32_t(std::lround(size.x / 16.0f)));
    details.SetPatchLayout(patchCount, kPatchCells);
    details.GetPatches().clear();
    const int32_t cellsPerSide = patchCount * kPatchCells;
    for (int32_t y = 0; y < patchCount; ++y)
        for (int32_t x = 0; x < patchCount; ++x)
        {
            DetailPatch patch;
            patch.layerIndices = {0, 1};
            patch.numberOfObjects.assign(2 * kPatchCells * kPatchCells, 0);
            for (int32_t cy = 0; cy < kPatchCells; ++cy)
                for (int32_t cx = 0; cx < kPatchCells; ++cx)
                {
                    const int32_t column = x * kPatchCells + cx;
                    const int32_t row = y * kPatchCells + cy;
                    const float u = (float(column) + 0.5f) / float(cellsPerSide);
                    const float v = (float(row) + 0.5f) / float(cellsPerSide);
                    const float flat = std::clamp((heightmap.GetInterpolatedNormal(u, v).y - 0.8f) / 0.15f, 0.0f, 1.0f);
                    const size_t cell = size_t(cy * kPatchCells + cx);
                    patch.numberOfObjects[cell] = uint8_t(std::lround(flat * 4.0f));
                    const uint32_t hash = uint32_t(column) * 73856093u ^ uint32_t(row) * 19349663u;
                    patch.numberOfObjects[size_t(kPatchCells * kPatchCells) + cell] = hash % 16u == 0u ? 1 : 0;
                }
            const Vector3f half(size.x / float(patchCount) / 2.0f, size.y / 2.0f, size.z / float(patchCount) / 2.0f);
            patch.bounds = AABB(Vector3f(half.x * float(2 * x + 1), half.y, half.z * float(2 * y + 1)), half);
            details.GetPatches().push_back(std::move(patch));
        }
    details.SetWavingGrass(ColorRGBAf(0.7f, 0.6f, 0.5f, 0.0f), 0.5f, 0.5f, 0.5f);
}

WrittenTerrainAsset WriteTerrainAsset(const TerrainAssetOptions& options)
{
    OwnedObject<TerrainData> terrain = MakeObject<TerrainData>(options.name.c_str());
    OwnedObject<Texture2D> grass = MakeObject<Texture2D>("Hills Grass");
    PaintGrass(*grass);
    OwnedObject<Texture2D> rock = MakeObject<Texture2D>("Hills Rock");
    PaintRock(*rock);
    OwnedObject<Texture2D> alphamap = MakeObject<Texture2D>("Hills Alphamap");
    FillTerrainData(*terrain, options, {grass.get(), rock.get(), alphamap.get()});
    PaintAlphamap(*alphamap, terrain->GetHeightmap());
    SerializedFileWriter writer;
    writer.AddObject(1, *terrain);
    writer.AddObject(2, *grass);
    writer.AddObject(3, *rock);
    writer.AddObject(4, *alphamap);
    WrittenTerrainAsset written;
    written.file = writer.Write();
    for (const SerializedFileLayout::Object& object : writer.GetLayout().objects)
        if (object.pathID == 1)
            written.terrainData = object.data;
    return written;
}

bool FillHillsTexture(Texture2D& texture, const std::string& which, int32_t levels)
{
    if (which == "grass")
        PaintGrass(texture);
    else if (which == "rock")
        PaintRock(texture);
    else if (which == "tuft")
        PaintGrassTuft(texture);
    else if (which == "alphamap")
    {
        OwnedObject<TerrainData> hills = MakeObject<TerrainData>("Hills");
        FillHillHeights(hills->GetHeightmap(), levels, TerrainAssetOptions().scale);
        PaintAlphamap(texture, hills->GetHeightmap());
    }
    else
        return false;
    return true;
}
