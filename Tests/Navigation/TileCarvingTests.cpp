#include "Modules/Navigation/Carving/CarveClipping.h"
#include "Modules/Navigation/Carving/CarveShape.h"
#include "Modules/Navigation/Carving/CarveTile.h"
#include "Modules/Navigation/Core/NavGeometry.h"
#include "Modules/Navigation/Core/NavTileValidation.h"
#include "Tests/Navigation/NavTestMeshes.h"
#include "Modules/Navigation/Core/NavMemory.h"
#include "Tests/Support/ConsoleCapture.h"
#include "Tests/Support/RefusingAllocator.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <vector>

namespace
{
constexpr float kPi = 3.14159265358979f;

// Boxes as the carving state hands them over: matrices, half extents and world bounds.
struct Boxes
{
    std::vector<float> matrices;
    std::vector<float> halfExtents;
    std::vector<float> bounds;

    // Turned by yaw about y; scaleX 0 flattens the first axis.
    void Add(float x, float y, float z, float ex, float ey, float ez, float yaw = 0.0f, float scaleX = 1.0f)
    {
        const float c = std::cos(yaw), s = std::sin(yaw);
        const float m[16] = {c * scaleX, 0, -s * scaleX, 0, 0, 1, 0, 0, s, 0, c, 0, x, y, z, 1};
        matrices.insert(matrices.end(), m, m + 16);
        halfExtents.insert(halfExtents.end(), {ex, ey, ez});
        const float wx = std::fabs(m[0]) * ex + std::fabs(m[8]) * ez;
        const float wz = std::fabs(m[2]) * ex + std::fabs(m[10]) * ez;
        bounds.insert(bounds.end(), {x - wx, y - ey, z - wz, x + wx, y + ey, z + wz});
    }
    int Count() const { return static_cast<int>(halfExtents.size() / 3); }
};

CarveOutcome Carve(dtNavMesh& store, const Boxes& boxes, int32_t slot = 0)
{
    return CarveTile(store, slot, boxes.Count(), boxes.matrices.data(), boxes.halfExtents.data(), boxes.bounds.data());
}

CarveShape ShapeOf(const Boxes& boxes, float h, float r)
{
    const float centre[3] = {0.0f, 0.0f, 0.0f};
    CarveShape shape;
    shape.planeCount = -1;
    if (!BuildCarveShape(boxes.matrices.data(), boxes.halfExtents.data(), boxes.bounds.data(), boxes.bounds.data() + 3,
                         h, r, centre, shape))
        shape.planeCount = 0;
    return shape;
}

bool Inside(const CarveShape& shape, float x, float y, float z)
{
    const float p[3] = {x, y, z};
    for (int i = 0; i < shape.planeCount; ++i)
        if (shape.planes[i].Distance(p) >= 0.0f)
            return false;
    return true;
}

float PolygonArea(const dtMeshTile& tile, const dtTilePoly& poly)
{
    float area = 0.0f;
    for (int k = 2; k < poly.vertCount; ++k)
        area += NavTriArea2D(PolyVertex(tile, poly, 0), PolyVertex(tile, poly, k - 1), PolyVertex(tile, poly, k));
    return area * 0.5f;
}

navtest::MeshPtr OneTile(const navbuilder::TileDescription& tile, int32_t maxPolys = 64)
{
    const dtNavMeshParams params = navtest::SmallParams(4, maxPolys);
    return navtest::LoadSet(navbuilder::WriteNavMeshSet(params, {navbuilder::WriteTileBlob(tile, params)}));
}
} // namespace

TEST(CarveShape, PlanesFollowHowTheBoxLiesAndTheAgentsReach)
{
    struct Case
    {
        const char* name;
        float yaw;
        float scaleX;
        int planes;
    };
    const Case cases[] = {
        {"unturned", 0.0f, 1.0f, 6},
        {"turned 9 degrees, still within 10 of the axes", 9.0f * kPi / 180.0f, 1.0f, 6},
        {"turned 45 degrees about y: x and z bevels", kPi / 4.0f, 1.0f, 10},
        {"flattened axis", 0.0f, 0.0f, 0},
    };
    for (const Case& c : cases)
    {
        Boxes box;
        box.Add(0.0f, 0.0f, 0.0f, 1.0f, 1.0f, 1.0f, c.yaw, c.scaleX);
        const CarveShape shape = ShapeOf(box, 2.0f, 0.5f);
        EXPECT_EQ(shape.planeCount, c.planes) << c.name;
        if (c.planes == 10)
        {
            const float expected[4][3] = {{-1, 0, 0}, {1, 0, 0}, {0, 0, -1}, {0, 0, 1}};
            for (int i = 0; i < 4; ++i)
                for (int k = 0; k < 3; ++k)
                    EXPECT_EQ(shape.planes[6 + i].normal[k], expected[i][k]) << c.name << " bevel " << i;
        }
    }
    // The unturned box of half size 1 grown by r = 0.5 sideways and h = 2 downward, never upward.
    Boxes box;
    box.Add(0.0f, 0.0f, 0.0f, 1.0f, 1.0f, 1.0f);
    const CarveShape shape = ShapeOf(box, 2.0f, 0.5f);
    EXPECT_TRUE(Inside(shape, 1.49f, 0.0f, 0.0f));
    EXPECT_FALSE(Inside(shape, 1.51f, 0.0f, 0.0f));
    EXPECT_TRUE(Inside(shape, 0.0f, 0.0f, -1.49f));
    EXPECT_FALSE(Inside(shape, 0.0f, 0.0f, -1.51f));
    EXPECT_TRUE(Inside(shape, 0.0f, -2.99f, 0.0f));
    EXPECT_FALSE(Inside(shape, 0.0f, -3.01f, 0.0f));
    EXPECT_TRUE(Inside(shape, 0.0f, 0.99f, 0.0f));
    EXPECT_FALSE(Inside(shape, 0.0f, 1.01f, 0.0f));
}

TEST(TileCarving, ABoxInASquareLeavesConvexPiecesAroundAHoleOfTheGrownBox)
{
    navtest::MeshPtr store = OneTile(navtest::SquareTile(0, 0));
    const PolyRef before = store->tileRefOf(store->tileAt(0));
    Boxes box;
    box.Add(4.0f, 0.5f, 4.0f, 1.0f, 1.0f, 1.0f);
    ASSERT_EQ(Carve(*store, box), CarveOutcome::Carved);

    const dtMeshTile& tile = *store->tileAt(0);
    ASSERT_NE(tile.header, nullptr);
    EXPECT_EQ(store->tileRefOf(&tile), before);
    EXPECT_EQ(ValidateTileBlob(tile.data, tile.dataSize), kNavSuccess);
    EXPECT_EQ(tile.header->bvNodeCount, 0);
    float area = 0.0f;
    int holeCorners = 0;
    for (int32_t v = 0; v < tile.header->vertCount; ++v)
    {
        const float* p = &tile.verts[v * 3];
        const bool onX = std::fabs(p[0] - 2.5f) < 1e-3f || std::fabs(p[0] - 5.5f) < 1e-3f;
        const bool onZ = std::fabs(p[2] - 2.5f) < 1e-3f || std::fabs(p[2] - 5.5f) < 1e-3f;
        holeCorners += onX && onZ ? 1 : 0;
    }
    EXPECT_EQ(holeCorners, 4);
    for (int32_t i = 0; i < tile.header->polyCount; ++i)
    {
        const dtTilePoly& poly = tile.polys[i];
        ASSERT_TRUE(poly.isGround());
        ASSERT_GE(poly.vertCount, 3);
        ASSERT_LE(poly.vertCount, 6);
        area += PolygonArea(tile, poly);
        float centroid[3] = {0.0f, 0.0f, 0.0f};
        for (int k = 0; k < poly.vertCount; ++k)
        {
            const int next = (k + 1) % poly.vertCount;
            const float* a = PolyVertex(tile, poly, k);
            const float* b = PolyVertex(tile, poly, next);
            EXPECT_GT(NavTriArea2D(a, b, PolyVertex(tile, poly, (k + 2) % poly.vertCount)), 0.0f) << "convex " << i;
            for (int c = 0; c < 3; ++c)
                centroid[c] += a[c] / poly.vertCount;
            // Border edges name their side; the hole's edges and the rest name nothing or a
            // neighbour that names this polygon back.
            const uint16_t code = poly.neis[k];
            uint16_t expected = 0;
            if (std::fabs(a[0] - 8.0f) < 0.01f && std::fabs(b[0] - 8.0f) < 0.01f)
                expected = 0x8000;
            else if (std::fabs(a[2] - 8.0f) < 0.01f && std::fabs(b[2] - 8.0f) < 0.01f)
                expected = 0x8002;
            else if (std::fabs(a[0]) < 0.01f && std::fabs(b[0]) < 0.01f)
                expected = 0x8004;
            else if (std::fabs(a[2]) < 0.01f && std::fabs(b[2]) < 0.01f)
                expected = 0x8006;
            if (expected != 0 || (code & 0x8000) != 0)
            {
                EXPECT_EQ(code, expected) << i << " edge " << k;
                continue;
            }
            if (code == 0)
            {
                const float mid[2] = {(a[0] + b[0]) * 0.5f, (a[2] + b[2]) * 0.5f};
                EXPECT_TRUE(std::fabs(mid[0] - 2.5f) < 1e-3f || std::fabs(mid[0] - 5.5f) < 1e-3f ||
                            std::fabs(mid[1] - 2.5f) < 1e-3f || std::fabs(mid[1] - 5.5f) < 1e-3f)
                    << "an open edge lies on the hole: " << i << " edge " << k;
                continue;
            }
            const dtTilePoly& other = tile.polys[code - 1];
            bool namesBack = false;
            for (int e = 0; e < other.vertCount; ++e)
                namesBack = namesBack || other.neis[e] == i + 1;
            EXPECT_TRUE(namesBack) << i << " edge " << k;
        }
        EXPECT_FALSE(centroid[0] > 2.5f && centroid[0] < 5.5f && centroid[2] > 2.5f && centroid[2] < 5.5f) << i;
    }
    EXPECT_NEAR(area, 64.0f - 9.0f, 1e-3f);
    // The carved tile is a tile like any other: paths go round the hole.
    const float inHole[3] = {4.0f, 0.0f, 4.0f};
    const float extents[3] = {0.1f, 1.0f, 0.1f};
    float nearest[3];
    EXPECT_EQ(store->findNearestPolyInTile(&tile, inHole, extents, nearest), 0u);
}

TEST(TileCarving, ATileOutsideEveryShapeKeepsItsBlob)
{
    navtest::MeshPtr store = OneTile(navtest::SquareTile(0, 0));
    const uint8_t* data = store->tileAt(0)->data;
    Boxes box;
    box.Add(20.0f, 0.0f, 4.0f, 1.0f, 1.0f, 1.0f);
    box.Add(4.0f, 0.5f, 4.0f, 1.0f, 1.0f, 1.0f, 0.0f, 0.0f);
    EXPECT_EQ(Carve(*store, box), CarveOutcome::NothingCut);
    EXPECT_EQ(store->tileAt(0)->data, data);
}

TEST(TileCarving, PolygonsMergeOnlyIntoConvexPolygonsOfAtMostSixVertices)
{
    // A convex heptagon, clockwise seen from above.
    float heptagon[7][3];
    for (int k = 0; k < 7; ++k)
    {
        const float angle = -2.0f * kPi * static_cast<float>(k) / 7.0f;
        heptagon[k][0] = 4.0f * std::cos(angle);
        heptagon[k][1] = 0.0f;
        heptagon[k][2] = 4.0f * std::sin(angle);
    }
    auto piece = [&heptagon](std::initializer_list<int> corners) {
        CarvePiece made;
        for (int corner : corners)
        {
            for (int c = 0; c < 3; ++c)
                made.p[made.count][c] = heptagon[corner][c];
            ++made.count;
        }
        return made;
    };
    struct Case
    {
        CarvePiece a, b;
        int merged; // 0: no merge
    };
    const Case cases[] = {
        {piece({0, 1, 2, 3}), piece({3, 4, 5, 6, 0}), 0}, // would have 7 vertices
        {piece({0, 1, 2}), piece({2, 3, 4, 5, 6, 0}), 0},
        {piece({0, 1, 2}), piece({2, 3, 4, 0}), 5},
        {piece({0, 1, 2}), piece({3, 4, 5}), 0}, // no shared edge
    };
    for (const Case& c : cases)
    {
        CarvePiece merged;
        const bool ok = TryMergePolygons(c.a, c.b, merged);
        EXPECT_EQ(ok ? merged.count : 0, c.merged);
    }
    // The heptagon's fan merges into pieces of at most six, never into one.
    CarvePieces fan;
    for (int k = 1; k + 1 < 7; ++k)
        fan.items[fan.count++] = piece({0, k, k + 1});
    MergeIntoConvexPolygons(fan);
    EXPECT_GT(fan.count, 1);
    EXPECT_LT(fan.count, 5);
    for (int i = 0; i < fan.count; ++i)
        EXPECT_LE(fan.items[i].count, 6);
}

TEST(TileCarving, OffMeshConnectionsFollowTheGroundVerticesInOrder)
{
    navbuilder::TileDescription description = navtest::SquareTile(0, 0);
    description.connections.push_back({{1.0f, 0.0f, 1.0f}, {7.0f, 0.0f, 1.0f}, 0.5f, true, 2});
    description.connections.push_back({{1.0f, 0.0f, 7.0f}, {7.0f, 0.0f, 7.0f}, 0.5f, false, 3});
    navtest::MeshPtr store = OneTile(description);
    Boxes box;
    box.Add(4.0f, 0.5f, 4.0f, 1.0f, 1.0f, 1.0f);
    ASSERT_EQ(Carve(*store, box), CarveOutcome::Carved);
    const dtMeshTile& tile = *store->tileAt(0);
    const dtTileHeader& header = *tile.header;
    ASSERT_EQ(header.offMeshConCount, 2);
    const int32_t ground = header.offMeshBase;
    const int32_t groundVerts = header.vertCount - 4;
    EXPECT_EQ(header.polyCount, ground + 2);
    for (int i = 0; i < 2; ++i)
    {
        const dtTilePoly& poly = tile.polys[ground + i];
        EXPECT_EQ(poly.type(), kNavPolyOffMesh);
        EXPECT_EQ(poly.verts[0], groundVerts + 2 * i);
        EXPECT_EQ(poly.verts[1], groundVerts + 2 * i + 1);
        EXPECT_EQ(tile.offMeshCons[i].poly, ground + i);
        for (int c = 0; c < 3; ++c)
        {
            EXPECT_EQ(tile.verts[(groundVerts + 2 * i) * 3 + c], description.connections[i].start[c]);
            EXPECT_EQ(tile.verts[(groundVerts + 2 * i + 1) * 3 + c], description.connections[i].end[c]);
        }
    }
    EXPECT_EQ(tile.offMeshCons[1].flags & kNavOffMeshBothWays, 0);
    // Both still join the ground at their starts.
    for (int i = 0; i < 2; ++i)
        EXPECT_NE(tile.polys[ground + i].firstLink, kNavNullLink) << i;
}

TEST(TileCarving, ACarveBeyondTheLimitsIsRefusedWithOneErrorAndTheTileStaysBaked)
{
    struct Case
    {
        const char* name;
        navbuilder::TileDescription tile;
        const char* message;
    };
    // 64 x 64 cells of 1/8: a speck in one cell turns it into more pieces than the limit allows.
    navbuilder::GridDescription grid = navbuilder::Grid(1, 1, 64, 8.0f);
    navbuilder::TileDescription cells = navbuilder::GridTile(grid, 0, 0);
    cells.walkableRadius = 0.001f;
    cells.boundsTree = false;
    // One square over more vertices than 16-bit indices can name.
    navbuilder::TileDescription crowded = navtest::SquareTile(0, 0);
    for (int i = 1; crowded.vertices.size() < 65600; ++i)
        crowded.vertices.push_back({0.001f * static_cast<float>(i % 1000), 0.0f, 0.001f * static_cast<float>(i / 1000)});
    crowded.boundsTree = false;
    const Case cases[] = {
        {"polygons", cells, "NavMesh carving failed. Too many polygons created ("},
        {"vertices", crowded, "NavMesh carving failed. Too many vertices created (65600 where maximum is 65535)"},
    };
    for (const Case& c : cases)
    {
        navtest::MeshPtr store = OneTile(c.tile, 4200);
        ASSERT_NE(store->tileAt(0)->header, nullptr) << c.name;
        const uint8_t* data = store->tileAt(0)->data;
        Boxes box;
        box.Add(10.5f * 0.125f, 0.0f, 10.5f * 0.125f, 0.02f, 0.5f, 0.02f);
        ConsoleCapture capture;
        EXPECT_EQ(Carve(*store, box), CarveOutcome::Refused) << c.name;
        EXPECT_EQ(store->tileAt(0)->data, data) << c.name;
        ASSERT_EQ(capture.Prints().size(), 1u) << c.name;
        EXPECT_NE(capture.Text().find(c.message), std::string::npos) << capture.Text();
        int count = 0, maximum = 0;
        if (std::string(c.name) == "polygons")
        {
            ASSERT_EQ(std::sscanf(capture.Text().c_str() + capture.Text().find('('), "(%d where maximum is %d)", &count,
                                  &maximum),
                      2);
            EXPECT_GT(count, 4096);
            EXPECT_EQ(maximum, 4096);
        }
    }
}

TEST(TileCarving, WithoutMemoryOrRoomInTheReferencesTheTileStaysBaked)
{
    Boxes box;
    box.Add(4.0f, 0.5f, 4.0f, 1.0f, 1.0f, 1.0f);
    {
        navtest::MeshPtr store = OneTile(navtest::SquareTile(0, 0));
        const uint8_t* data = store->tileAt(0)->data;
        ScopedRefusingLabel refusing;
        SetNavMemoryLabel(kRefusingLabel);
        const CarveOutcome outcome = Carve(*store, box);
        SetNavMemoryLabel(kMemNavigation);
        EXPECT_EQ(outcome, CarveOutcome::Refused);
        EXPECT_EQ(store->tileAt(0)->data, data);
    }
    // 16 cells in a store whose references name 16 polygons a tile: the pieces round the hole
    // would not fit, and an attach refused would leave the slot empty.
    navbuilder::TileDescription cells = navbuilder::GridTile(navbuilder::Grid(1, 1, 4, 8.0f), 0, 0);
    navtest::MeshPtr store = OneTile(cells, 16);
    ASSERT_NE(store->tileAt(0)->header, nullptr);
    const uint8_t* data = store->tileAt(0)->data;
    ConsoleCapture capture;
    EXPECT_EQ(Carve(*store, box), CarveOutcome::Refused);
    EXPECT_EQ(store->tileAt(0)->data, data);
    EXPECT_TRUE(capture.Contains("NavMesh carving failed. Too many polygons created (")) << capture.Text();
    EXPECT_TRUE(capture.Contains(" where maximum is 16)")) << capture.Text();
}
