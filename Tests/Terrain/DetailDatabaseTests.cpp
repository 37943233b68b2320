// The detail database: prototypes made ready (the grass quad, a prefab's mesh, nothing for the
// unusable ones) with their UVs moved into the packed atlas, the atlas packed on the loading
// thread taken over at the first refresh, and patch meshes placed by dithered counts and seeded
// randomness, kept within the vertex budget, coloured by the noise, and nothing read past the
// ends of short lists from a file.
#include "Tests/Terrain/DetailFixture.h"
#include "Tests/Terrain/TerrainLogCapture.h"

#include "Runtime/Foundation/Math/Xorshift128.h"
#include "Runtime/Renderers/PerlinNoise.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

namespace
{
struct MeshDeleter
{
    void operator()(Mesh* mesh) const { DestroyObjectChecked(mesh, true); }
};
using OwnedMesh = std::unique_ptr<Mesh, MeshDeleter>;

OwnedMesh Build(TerrainData& data, int32_t x, int32_t y, int32_t mode, float density)
{
    const Vector3f size = data.GetHeightmap().GetSize();
    return OwnedMesh(data.GetDetailDatabase().CreatePatchMesh(x, y, mode, size.x, size.z, density));
}

std::vector<Vector2f> SecondUVs(const Mesh& mesh)
{
    std::vector<Vector2f> uvs(mesh.GetVertexCount());
    mesh.ExtractUV(1, uvs.data());
    return uvs;
}

// Instances per cell of patch (0, 0), from where each instance's first vertex stands.
std::vector<int32_t> InstancesPerCell(const Mesh& mesh, uint32_t verticesPerInstance)
{
    std::vector<int32_t> cells(DetailTest::kCells * DetailTest::kCells, 0);
    const std::vector<Vector2f> uvs = SecondUVs(mesh);
    const float cellsPerUnit = float(DetailTest::kCells * DetailTest::kPatchCount);
    for (size_t v = 0; v < uvs.size(); v += verticesPerInstance)
        ++cells[size_t(int(uvs[v].y * cellsPerUnit)) * DetailTest::kCells + size_t(int(uvs[v].x * cellsPerUnit))];
    return cells;
}

constexpr uint8_t kBayer[8][8] = {
    {0, 32, 8, 40, 2, 34, 10, 42},  {48, 16, 56, 24, 50, 18, 58, 26}, {12, 44, 4, 36, 14, 46, 6, 38},
    {60, 28, 52, 20, 62, 30, 54, 22}, {3, 35, 11, 43, 1, 33, 9, 41},  {51, 19, 59, 27, 49, 17, 57, 25},
    {15, 47, 7, 39, 13, 45, 5, 37},  {63, 31, 55, 23, 61, 29, 53, 21}};
} // namespace

// The generator's first draws after seeding, worked out by hand from its recurrence.
TEST(DetailRandomTest, SeedingAndDrawsFollowTheXorshiftRecurrence)
{
    Xorshift128 random;
    random.Seed(7);
    EXPECT_EQ(random.x, 7u);
    EXPECT_EQ(random.y, 7u * 1812433253u + 1u);
    EXPECT_EQ(random.z, random.y * 1812433253u + 1u);
    EXPECT_EQ(random.w, random.z * 1812433253u + 1u);
    const uint32_t x = random.x;
    const uint32_t w = random.w;
    const uint32_t t = x ^ (x << 11);
    const uint32_t expected = w ^ (w >> 19) ^ t ^ (t >> 8);
    EXPECT_EQ(random.Next(), expected);
    const float value = random.NextFloat();
    EXPECT_GE(value, 0.0f);
    EXPECT_LT(value, 1.0f);
    EXPECT_EQ(value, float(random.w & 0x7FFFFFu) / 8388608.0f);
}

// Every cell's count at density 1 stands there whole; at density 0.5 a count of 1 stands exactly
// in the cells whose dither threshold is 32 or more.
TEST_F(DetailTest, DitheredCountsPlaceTheInstancesOfEachCell)
{
    TerrainData& data = MakeGrassTerrain();
    Texture2D& grass = MakeTexture(4, 4, 90);
    data.GetDetailDatabase().GetDetailPrototypes() = {Billboard(&grass)};
    data.GetDetailDatabase().RefreshPrototypes();
    struct Case
    {
        float density;
        uint8_t count;
    };
    for (const Case& test : {Case{1.0f, 3}, Case{0.5f, 1}})
    {
        SCOPED_TRACE(test.density);
        Fill(data, 0, 0, {0}, test.count);
        OwnedMesh mesh = Build(data, 0, 0, kDetailRenderBillboard, test.density);
        ASSERT_NE(mesh, nullptr);
        const std::vector<int32_t> cells = InstancesPerCell(*mesh, 4);
        for (int32_t cy = 0; cy < kCells; ++cy)
            for (int32_t cx = 0; cx < kCells; ++cx)
            {
                const int32_t expected = test.density == 1.0f ? 3 : (kBayer[cy][cx] >= 32 ? 1 : 0);
                EXPECT_EQ(cells[size_t(cy * kCells + cx)], expected) << cx << ", " << cy;
            }
        EXPECT_EQ(mesh->GetIndexCount(), mesh->GetVertexCount() / 4 * 6);
    }
}

// Two builds of one patch are the same mesh, vertex for vertex; another patch is placed apart.
TEST_F(DetailTest, APatchIsBuiltTheSameEveryTime)
{
    TerrainData& data = MakeGrassTerrain();
    Texture2D& grass = MakeTexture(4, 4, 90);
    data.GetDetailDatabase().GetDetailPrototypes() = {Billboard(&grass)};
    data.GetDetailDatabase().RefreshPrototypes();
    Fill(data, 1, 0, {0}, 2);
    Fill(data, 0, 1, {0}, 2);
    OwnedMesh first = Build(data, 1, 0, kDetailRenderBillboard, 1.0f);
    OwnedMesh second = Build(data, 1, 0, kDetailRenderBillboard, 1.0f);
    OwnedMesh other = Build(data, 0, 1, kDetailRenderBillboard, 1.0f);
    ASSERT_TRUE(first && second && other);
    ASSERT_EQ(first->GetVertexCount(), 8u * 8u * 2u * 4u);
    ASSERT_EQ(first->GetVertexCount(), second->GetVertexCount());
    std::vector<Vector3f> a(first->GetVertexCount()), b(a.size()), c(a.size());
    first->ExtractPositions(a.data());
    second->ExtractPositions(b.data());
    other->ExtractPositions(c.data());
    EXPECT_EQ(a, b);
    EXPECT_EQ(SecondUVs(*first), SecondUVs(*second));
    // Patch (1, 0) lies in u 0.5..1, w 0..0.5 of the terrain, 64 m a side.
    for (const Vector3f& p : a)
    {
        EXPECT_TRUE(p.x >= 32.0f && p.x <= 64.0f && p.z >= 0.0f && p.z <= 32.0f) << p.x << ", " << p.z;
        EXPECT_EQ(p.y, 0.0f);
    }
    for (size_t v = 0; v < c.size(); ++v)
        c[v] = Vector3f(c[v].z, c[v].y, c[v].x);
    EXPECT_NE(a, c);
}

// Instances past 50,000 vertices are cut at the budget, and the fill never writes past what
// was counted, also when the density keeps only part of each cell.
TEST_F(DetailTest, APatchIsCutAtTheVertexBudget)
{
    TerrainData& data = MakeGrassTerrain();
    Texture2D& grass = MakeTexture(4, 4, 90);
    Texture2D& other = MakeTexture(4, 4, 30);
    data.GetDetailDatabase().GetDetailPrototypes() = {Billboard(&grass), Billboard(&other)};
    data.GetDetailDatabase().RefreshPrototypes();
    // Two layers of 255 a cell: 2 × 64 × 255 quads of 4 vertices, far past the budget.
    Fill(data, 0, 0, {0, 1}, 255);
    for (const float density : {1.0f, 0.9f, 0.45f})
    {
        SCOPED_TRACE(density);
        OwnedMesh mesh = Build(data, 0, 0, kDetailRenderBillboard, density);
        ASSERT_NE(mesh, nullptr);
        EXPECT_LE(mesh->GetVertexCount(), DetailDatabase::kMaxPatchVertices);
        EXPECT_EQ(mesh->GetIndexCount(), mesh->GetVertexCount() / 4 * 6);
        if (density == 1.0f)
            EXPECT_EQ(mesh->GetVertexCount(), DetailDatabase::kMaxPatchVertices);
        std::vector<int32_t> indices;
        mesh->GetAllTriangles(indices);
        EXPECT_LT(uint32_t(*std::max_element(indices.begin(), indices.end())), mesh->GetVertexCount());
    }
}

// Each instance's colour blends healthy and dry by the noise where it stands, and each channel is
// then scaled by the prototype's own vertex colour as ((instance + 1) × prototype) >> 8.
TEST_F(DetailTest, ColoursBlendHealthyAndDryByTheNoise)
{
    TerrainData& data = MakeGrassTerrain();
    Texture2D& grass = MakeTexture(4, 4, 90);
    DetailPrototype prototype = Billboard(&grass);
    prototype.healthyColor = ColorRGBAf(1.0f, 0.0f, 0.2f, 1.0f);
    prototype.dryColor = ColorRGBAf(0.0f, 1.0f, 0.6f, 1.0f);
    prototype.noiseSpread = 0.37f;
    data.GetDetailDatabase().GetDetailPrototypes() = {prototype};
    data.GetDetailDatabase().RefreshPrototypes();
    Fill(data, 0, 0, {0}, 1);
    OwnedMesh mesh = Build(data, 0, 0, kDetailRenderBillboard, 1.0f);
    ASSERT_NE(mesh, nullptr);
    std::vector<ColorRGBA> colors(mesh->GetVertexCount());
    mesh->ExtractColors(colors.data());
    const std::vector<Vector2f> uvs = SecondUVs(*mesh);
    // The quad's own colours: grey without alpha at the ground, white at the top.
    const ColorRGBA quad[4] = {ColorRGBA(160, 160, 160, 0), ColorRGBA(255, 255, 255, 255),
                               ColorRGBA(255, 255, 255, 255), ColorRGBA(160, 160, 160, 0)};
    const auto channel = [](float healthy, float dry, float q, uint8_t own) {
        const float blended = std::clamp(healthy * q + dry * (1.0f - q), 0.0f, 1.0f);
        return uint8_t(((uint32_t(std::lround(blended * 255.0f)) + 1u) * own) >> 8);
    };
    bool sawSpread = false;
    for (size_t v = 0; v < colors.size(); ++v)
    {
        const float q = (PerlinNoise::Noise(0.37f * uvs[v].x * 64.0f, 0.37f * uvs[v].y * 64.0f) + 0.69f) / 1.483f;
        const ColorRGBA& own = quad[v % 4];
        EXPECT_EQ(colors[v], ColorRGBA(channel(1.0f, 0.0f, q, own.r), channel(0.0f, 1.0f, q, own.g),
                                       channel(0.2f, 0.6f, q, own.b), channel(1.0f, 1.0f, q, own.a)))
            << v;
        sawSpread = sawSpread || std::fabs(q - 0.465f) > 0.1f;
    }
    EXPECT_TRUE(sawSpread) << "the noise should vary over the patch";
}

// A billboard prototype without its texture and a mesh prototype with two materials are left out
// silently; a usable mesh prototype keeps its triangles, white colours and upward normals.
TEST_F(DetailTest, UnusablePrototypesProduceNothingSilently)
{
    TerrainData& data = MakeGrassTerrain();
    Texture2D& stoneTexture = MakeTexture(2, 2, 120);
    Mesh& triangle = MakeTriangleMesh();
    Material& stone = MakeMaterial(&stoneTexture);
    DetailPrototype missingTexture = Billboard(nullptr);
    DetailPrototype twoMaterials;
    twoMaterials.usePrototypeMesh = 1;
    twoMaterials.renderMode = kDetailRenderVertexLit;
    twoMaterials.prototype = PPtr<GameObject>(&MakePrefab(&triangle, {&stone, &stone}));
    DetailPrototype usable = twoMaterials;
    usable.prototype = PPtr<GameObject>(&MakePrefab(&triangle, {&stone}));
    DetailDatabase& details = data.GetDetailDatabase();
    details.GetDetailPrototypes() = {missingTexture, twoMaterials, usable};
    TerrainLogCapture capture;
    details.RefreshPrototypes();
    EXPECT_TRUE(capture.Reports().empty());
    EXPECT_FALSE(details.ArePrototypesDirty());
    const std::vector<DetailPrototype>& prototypes = details.GetDetailPrototypes();
    for (size_t i = 0; i < 2; ++i)
        EXPECT_TRUE(prototypes[i].vertices.empty() && prototypes[i].triangles.empty() && prototypes[i].uvs.empty()) << i;
    EXPECT_EQ(prototypes[2].triangles, (std::vector<uint16_t>{0, 1, 2}));
    EXPECT_EQ(prototypes[2].colors, std::vector<ColorRGBA>(3, ColorRGBA(255, 255, 255, 255)));
    EXPECT_EQ(prototypes[2].normals, std::vector<Vector3f>(3, Vector3f(0, 1, 0)));

    Fill(data, 0, 0, {0}, 4);
    EXPECT_EQ(Build(data, 0, 0, kDetailRenderBillboard, 1.0f), nullptr);
    Fill(data, 0, 0, {1}, 4);
    EXPECT_EQ(Build(data, 0, 0, kDetailRenderVertexLit, 1.0f), nullptr);
    Fill(data, 0, 0, {2}, 1);
    OwnedMesh mesh = Build(data, 0, 0, kDetailRenderVertexLit, 1.0f);
    ASSERT_NE(mesh, nullptr);
    EXPECT_EQ(mesh->GetVertexCount(), 64u * 3u);
    EXPECT_EQ(Build(data, 0, 0, kDetailRenderWavingMesh, 1.0f), nullptr) << "only its own mode draws it";
}

// The prototypes' textures share one atlas, each prototype's UVs moved into its rectangle.
TEST_F(DetailTest, PrototypeTexturesArePackedIntoOneAtlasAndTheUVsRemapped)
{
    TerrainData& data = MakeGrassTerrain();
    Texture2D& wide = MakeTexture(16, 8, 90);
    Texture2D& small = MakeTexture(8, 8, 30);
    DetailDatabase& details = data.GetDetailDatabase();
    details.GetDetailPrototypes() = {Billboard(&wide), Billboard(&small)};
    details.RefreshPrototypes();
    Texture2D* atlas = details.GetAtlas();
    ASSERT_NE(atlas, nullptr);
    EXPECT_NE(atlas->GetInstanceID(), 0);
    EXPECT_LE(std::max(atlas->GetDataWidth(), atlas->GetDataHeight()), DetailDatabase::kMaxAtlasSize);
    const std::vector<Rectf>& rects = details.GetAtlasRects();
    ASSERT_EQ(rects.size(), 2u);
    EXPECT_FLOAT_EQ(rects[0].width * float(atlas->GetDataWidth()), 16.0f);
    EXPECT_FLOAT_EQ(rects[1].height * float(atlas->GetDataHeight()), 8.0f);
    const Vector2f quad[4] = {Vector2f(0, 0), Vector2f(0, 1), Vector2f(1, 1), Vector2f(1, 0)};
    for (size_t i = 0; i < 2; ++i)
    {
        const Rectf& r = rects[i];
        for (size_t v = 0; v < 4; ++v)
            EXPECT_EQ(details.GetDetailPrototypes()[i].uvs[v],
                      Vector2f(r.x + r.width * quad[v].x, r.y + r.height * quad[v].y))
                << i << ", " << v;
    }
}

// An atlas packed on the loading thread is registered by the first refresh and not packed again;
// when one listed texture is not there, none is made and the refresh packs its own.
TEST_F(DetailTest, TheLoadingThreadsAtlasIsTakenOverAtTheFirstRefresh)
{
    TerrainData& data = MakeGrassTerrain();
    Texture2D& grass = MakeTexture(8, 8, 90);
    DetailDatabase& details = data.GetDetailDatabase();
    details.GetDetailPrototypes() = {Billboard(&grass)};

    details.GetPreloadTextureAtlasData() = {PPtr<Texture2D>(&grass), PPtr<Texture2D>()};
    details.BuildPreloadedAtlas();
    EXPECT_EQ(details.GetAtlas(), nullptr);

    details.GetPreloadTextureAtlasData() = {PPtr<Texture2D>(&grass)};
    details.BuildPreloadedAtlas();
    Texture2D* preloaded = details.GetAtlas();
    ASSERT_NE(preloaded, nullptr);
    EXPECT_EQ(preloaded->GetInstanceID(), 0) << "nobody else may reach it before the main thread";
    const std::vector<Rectf> rects = details.GetAtlasRects();
    ASSERT_EQ(rects.size(), 1u);

    data.Awaken(AwakeMode::LoadedOnLoadingThread);
    EXPECT_FALSE(details.ArePrototypesDirty());
    EXPECT_EQ(details.GetAtlas(), preloaded);
    EXPECT_NE(preloaded->GetInstanceID(), 0);
    EXPECT_EQ(details.GetAtlasRects(), rects);
    EXPECT_EQ(details.GetDetailPrototypes()[0].uvs[2], Vector2f(rects[0].x + rects[0].width, rects[0].y + rects[0].height));
}

// Lists from a file that are too short, and layers naming no prototype, build nothing for what
// is missing and never read past their ends.
TEST_F(DetailTest, ShortListsAndMissingPrototypesBuildNothing)
{
    TerrainData& data = MakeGrassTerrain();
    Texture2D& grass = MakeTexture(4, 4, 90);
    DetailDatabase& details = data.GetDetailDatabase();
    details.GetDetailPrototypes() = {Billboard(&grass)};
    details.RefreshPrototypes();

    Fill(data, 0, 0, {7}, 3);
    EXPECT_EQ(Build(data, 0, 0, kDetailRenderBillboard, 1.0f), nullptr);

    // Layer 0 complete, layer 1's counts cut after three cells.
    Fill(data, 0, 0, {0, 0}, 1);
    details.GetPatches()[0].numberOfObjects.resize(kCells * kCells + 3);
    OwnedMesh mesh = Build(data, 0, 0, kDetailRenderBillboard, 1.0f);
    ASSERT_NE(mesh, nullptr);
    EXPECT_EQ(mesh->GetVertexCount(), (64u + 3u) * 4u);

    details.GetPatches().resize(1);
    EXPECT_TRUE(details.IsPatchEmpty(1, 1));
    EXPECT_FALSE(details.IsPatchDirty(1, 1));
    EXPECT_EQ(Build(data, 1, 1, kDetailRenderBillboard, 1.0f), nullptr);
    EXPECT_TRUE(details.IsPatchEmpty(-1, 0));
    EXPECT_FALSE(details.IsPatchEmpty(0, 0));
}

// A billboard mesh's points stand on the ground: its bounds grow by the tallest quad's height
// upwards and by the widest reach sideways, so that culling keeps quads the shader spans out.
TEST_F(DetailTest, BillboardBoundsMakeRoomForTheQuads)
{
    TerrainData& data = MakeGrassTerrain();
    Texture2D& grass = MakeTexture(4, 4, 90);
    DetailPrototype prototype = Billboard(&grass);
    prototype.minWidth = prototype.maxWidth = 3.0f;
    prototype.minHeight = prototype.maxHeight = 2.0f;
    data.GetDetailDatabase().GetDetailPrototypes() = {prototype};
    data.GetDetailDatabase().RefreshPrototypes();
    Fill(data, 0, 0, {0}, 1);
    OwnedMesh mesh = Build(data, 0, 0, kDetailRenderBillboard, 1.0f);
    ASSERT_NE(mesh, nullptr);
    std::vector<Vector3f> positions(mesh->GetVertexCount());
    mesh->ExtractPositions(positions.data());
    float minX = 1e9f, maxX = -1e9f;
    for (const Vector3f& p : positions)
    {
        minX = std::min(minX, p.x);
        maxX = std::max(maxX, p.x);
    }
    const AABB& bounds = mesh->GetLocalAABB();
    EXPECT_FLOAT_EQ(bounds.m_Center.y, 1.0f);
    EXPECT_FLOAT_EQ(bounds.m_Extent.y, 1.0f);
    // Half width 1.5 against height 2: the height is the wider reach.
    EXPECT_NEAR(bounds.m_Extent.x, (maxX - minX) / 2.0f + 2.0f, 1e-4f);
}
