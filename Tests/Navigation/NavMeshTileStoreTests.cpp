// The tile store: blob and set checks, slots and references, attaching, linking and detaching.

#include "Modules/Navigation/Core/NavMemory.h"
#include "Modules/Navigation/Core/NavTileValidation.h"
#include "Tests/Navigation/NavTestMeshes.h"
#include "Tests/Support/ConsoleCapture.h"
#include "Tests/Support/RefusingAllocator.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstring>
#include <functional>

using namespace navtest;

namespace
{
std::vector<uint8_t> TileBlob(const navbuilder::TileDescription& tile, const dtNavMeshParams& params = SmallParams())
{
    return navbuilder::WriteTileBlob(tile, params);
}

MeshPtr EmptyStore(int32_t slots, const dtNavMeshParams& params = SmallParams())
{
    MeshPtr mesh(dtNavMesh::create());
    EXPECT_EQ(mesh->setupTileStore(params, slots), kNavSuccess);
    return mesh;
}

template <typename T>
void Poke(std::vector<uint8_t>& blob, size_t offset, T value)
{
    std::memcpy(blob.data() + offset, &value, sizeof(T));
}

// A tile of a 2 x 2 grid of cells with one connection, as every damaged-blob case starts from.
std::vector<uint8_t> SampleBlob(NavTileLayout& layout)
{
    navbuilder::GridDescription grid;
    grid.cellsPerTile = 2;
    navbuilder::TileDescription tile = navbuilder::GridTile(grid, 0, 0);
    tile.connections.push_back({{1.0f, 0.0f, 1.0f}, {7.0f, 0.0f, 7.0f}});
    std::vector<uint8_t> blob = TileBlob(tile);
    ComputeTileLayout(*reinterpret_cast<const dtTileHeader*>(blob.data()), layout);
    return blob;
}
} // namespace

TEST(NavTileStore, MagicAndVersionAreCheckedBeforeAnythingElse)
{
    std::vector<uint8_t> tile = TileBlob(SquareTile(0, 0));
    struct Case
    {
        uint32_t magic;
        int32_t version;
        NavStatus expected;
    };
    const Case cases[] = {
        {kNavTileMagic, 13, kNavSuccess},
        {kNavSetMagic, 13, 0x80000001u},
        {kNavTileMagic, 12, 0x80000002u},
        {kNavTileMagic, 14, 0x80000002u},
    };
    for (const Case& c : cases)
    {
        MeshPtr mesh = EmptyStore(1);
        Poke(tile, offsetof(dtTileHeader, magic), c.magic);
        Poke(tile, offsetof(dtTileHeader, version), c.version);
        Blob blob(tile);
        EXPECT_EQ(mesh->attachTile(blob.data(), blob.size, 0, 0, nullptr), c.expected) << c.magic << " " << c.version;
    }

    const std::vector<uint8_t> set = navbuilder::WriteNavMeshSet(SmallParams(), {TileBlob(SquareTile(0, 0))});
    const Case setCases[] = {
        {kNavSetMagic, 1, kNavSuccess},
        {kNavTileMagic, 1, 0x80000001u},
        {kNavSetMagic, 2, 0x80000002u},
    };
    for (const Case& c : setCases)
    {
        std::vector<uint8_t> damaged = set;
        Poke(damaged, offsetof(dtNavMeshSetHeader, magic), c.magic);
        Poke(damaged, offsetof(dtNavMeshSetHeader, version), c.version);
        NavStatus status = 0;
        MeshPtr mesh = LoadSet(damaged, &status);
        EXPECT_EQ(status, c.expected);
        EXPECT_EQ(mesh->tileCount(), NavSucceeded(c.expected) ? 1 : 0);
    }
}

TEST(NavTileStore, DamagedBlobsAreRefusedWithoutReadingPastThem)
{
    NavTileLayout layout;
    const std::vector<uint8_t> sample = SampleBlob(layout);
    const auto& header = *reinterpret_cast<const dtTileHeader*>(sample.data());
    const size_t poly0 = layout.polys;
    struct Case
    {
        const char* name;
        std::function<void(std::vector<uint8_t>&)> damage;
    };
    const Case cases[] = {
        {"shorter than its header", [](std::vector<uint8_t>& b) { b.resize(60); }},
        {"cut inside the connections", [](std::vector<uint8_t>& b) { b.resize(b.size() - 4); }},
        {"polygon count past the data", [](std::vector<uint8_t>& b) { Poke<int32_t>(b, offsetof(dtTileHeader, polyCount), 1000); }},
        {"negative vertex count", [](std::vector<uint8_t>& b) { Poke<int32_t>(b, offsetof(dtTileHeader, vertCount), -1); }},
        {"link capacity past the data", [&](std::vector<uint8_t>& b) { Poke<int32_t>(b, offsetof(dtTileHeader, maxLinkCount), header.maxLinkCount + 100); }},
        {"vertex index past the vertices", [&](std::vector<uint8_t>& b) { Poke<uint16_t>(b, poly0 + offsetof(dtTilePoly, verts) + 2, static_cast<uint16_t>(header.vertCount)); }},
        {"neighbour past the polygons", [&](std::vector<uint8_t>& b) { Poke<uint16_t>(b, poly0 + offsetof(dtTilePoly, neis), static_cast<uint16_t>(header.polyCount + 1)); }},
        {"neighbour that is a connection", [&](std::vector<uint8_t>& b) { Poke<uint16_t>(b, poly0 + offsetof(dtTilePoly, neis), static_cast<uint16_t>(header.offMeshBase + 1)); }},
        {"border direction past 7", [&](std::vector<uint8_t>& b) { Poke<uint16_t>(b, poly0 + offsetof(dtTilePoly, neis), uint16_t{0x8009}); }},
        {"seven vertices", [&](std::vector<uint8_t>& b) { Poke<uint8_t>(b, poly0 + offsetof(dtTilePoly, vertCount), 7); }},
        {"area past the costs", [&](std::vector<uint8_t>& b) { Poke<uint8_t>(b, poly0 + offsetof(dtTilePoly, areaAndType), 32); }},
        {"first connection polygon past the polygons", [&](std::vector<uint8_t>& b) { Poke<int32_t>(b, offsetof(dtTileHeader, offMeshBase), header.polyCount); }},
        {"connection naming another polygon", [&](std::vector<uint8_t>& b) { Poke<uint16_t>(b, layout.offMeshCons + offsetof(dtBakedOffMeshLink, poly), uint16_t{0}); }},
        {"detail triangles past their section", [&](std::vector<uint8_t>& b) { Poke<uint32_t>(b, layout.detailMeshes + offsetof(dtDetailSubMesh, triBase), static_cast<uint32_t>(header.detailTriCount)); }},
        {"detail vertex index past the detail", [&](std::vector<uint8_t>& b) { Poke<uint16_t>(b, layout.detailTris, uint16_t{40}); }},
        {"too few detail meshes", [&](std::vector<uint8_t>& b) { Poke<int32_t>(b, offsetof(dtTileHeader, detailMeshCount), 1); }},
        {"tree escape past the tree", [&](std::vector<uint8_t>& b) { Poke<int32_t>(b, layout.bvNodes + offsetof(dtTileBoundsNode, index), -header.bvNodeCount - 1); }},
        {"tree leaf past the polygons", [&](std::vector<uint8_t>& b) { Poke<int32_t>(b, layout.bvNodes + sizeof(dtTileBoundsNode) + offsetof(dtTileBoundsNode, index), header.polyCount); }},
    };
    for (const Case& c : cases)
    {
        std::vector<uint8_t> damaged = sample;
        c.damage(damaged);
        MeshPtr mesh = EmptyStore(1);
        Blob blob(damaged);
        EXPECT_EQ(mesh->attachTile(blob.data(), blob.size, 0, 0, nullptr), 0x80000008u) << c.name;
        EXPECT_EQ(mesh->tileCount(), 0) << c.name;
        Blob whole(sample);
        EXPECT_EQ(mesh->attachTile(whole.data(), whole.size, 0, 0, nullptr), kNavSuccess) << c.name << ": the slot stays free";
    }
}

TEST(NavTileStore, ReferenceWidthsFollowTheParameters)
{
    struct Case
    {
        int32_t maxTiles, maxPolys;
        NavStatus status;
        int tileBits, polyBits, saltBits;
    };
    const Case cases[] = {
        {1024, 64, kNavSuccess, 10, 6, 16},
        {128, 1024, kNavSuccess, 7, 10, 15},
        {1000, 33, kNavSuccess, 10, 6, 16},
        {0, 1, kNavSuccess, 0, 0, 31},
        {4096, 65536, 0x80000008u, 0, 0, 0},
        // 22 + 22 bits do not fit a reference at all.
        {1 << 22, 1 << 22, 0x80000008u, 0, 0, 0},
    };
    for (const Case& c : cases)
    {
        MeshPtr mesh(dtNavMesh::create());
        EXPECT_EQ(mesh->setupTileStore(SmallParams(c.maxTiles, c.maxPolys), 1), c.status) << c.maxTiles << " " << c.maxPolys;
        if (NavFailed(c.status))
        {
            EXPECT_EQ(mesh->slotCount(), 0);
            continue;
        }
        EXPECT_EQ(mesh->tileBits(), c.tileBits);
        EXPECT_EQ(mesh->polyBits(), c.polyBits);
        EXPECT_EQ(mesh->saltBits(), c.saltBits);
    }
}

TEST(NavTileStore, SetUpRefusesWhatItCannotAllocateOrAddress)
{
    ConsoleCapture console;
    ScopedRefusingLabel refusing;
    SetNavMemoryLabel(kRefusingLabel);
    dtNavMesh store;
    EXPECT_EQ(store.setupTileStore(SmallParams(), 4), 0x80000004u);
    SetNavMemoryLabel(kMemNavigation);
    EXPECT_EQ(store.slotCount(), 0);
    // More slots than the tile field can name would give two slots one reference.
    EXPECT_EQ(store.setupTileStore(SmallParams(4, 64), 5), 0x80000008u);
    EXPECT_EQ(store.setupTileStore(SmallParams(4, 64), 4), kNavSuccess);
}

TEST(NavTileStore, ASetWithoutEntriesLeavesAStoreWithoutSlots)
{
    NavStatus status = 0;
    MeshPtr mesh = LoadSet(navbuilder::WriteNavMeshSet(SmallParams(), std::vector<std::vector<uint8_t>>{}), &status);
    EXPECT_EQ(status, kNavSuccess);
    EXPECT_EQ(mesh->slotCount(), 0);
    EXPECT_EQ(mesh->tileCount(), 0);
    EXPECT_FALSE(mesh->isValidPolyRef(1));
    EXPECT_EQ(mesh->tileFromRef(0x10000), nullptr);
    const float centre[3] = {1.0f, 0.0f, 1.0f};
    EXPECT_EQ(mesh->addDynamicOffMeshLink(centre, centre, 0, true, 0), 0u);
}

TEST(NavTileStore, SetEntriesKeepTheirSlotsAndSalts)
{
    const dtNavMeshParams params = SmallParams();
    const uint32_t savedRef = navbuilder::SavedTileRef(params, 1, 7);
    std::vector<uint8_t> set = navbuilder::WriteNavMeshSet(
        params, std::vector<navbuilder::SetEntry>{{0, TileBlob(SquareTile(0, 0))}, {savedRef, TileBlob(SquareTile(1, 0))}});
    NavStatus status = 0;
    MeshPtr mesh = LoadSet(set, &status);
    ASSERT_EQ(status, kNavSuccess);
    EXPECT_EQ(mesh->tileCount(), 1) << "an entry with reference 0 is skipped";
    EXPECT_EQ(mesh->tileRefOf(mesh->tileAt(1)), savedRef);
    EXPECT_TRUE(mesh->isValidPolyRef(savedRef));

    // A second entry for the same slot stops the load; what came before stays.
    std::vector<uint8_t> twice = navbuilder::WriteNavMeshSet(
        params, std::vector<navbuilder::SetEntry>{{savedRef, TileBlob(SquareTile(0, 0))}, {savedRef, TileBlob(SquareTile(1, 0))}});
    mesh = LoadSet(twice, &status);
    EXPECT_EQ(status, 0x80000004u);
    EXPECT_EQ(mesh->tileCount(), 1);

    // Counts and sizes the bytes cannot hold.
    std::vector<uint8_t> huge = set;
    Poke<int32_t>(huge, offsetof(dtNavMeshSetHeader, tileCount), 0x7FFFFFFF);
    LoadSet(huge, &status);
    EXPECT_EQ(status, 0x80000008u);
    std::vector<uint8_t> longEntry = set;
    Poke<int32_t>(longEntry, sizeof(dtNavMeshSetHeader) + 4, 0x7FFFFFF0);
    mesh = LoadSet(longEntry, &status);
    EXPECT_EQ(status, 0x80000008u);
}

TEST(NavTileStore, OneLocationTakesEachLayerOnceAndLinksTheLayers)
{
    // Layer 0 covers the west half of the tile and layer 1 the east half; their meeting edges are
    // portals toward each other.
    navbuilder::TileDescription west = RectangleTile(0, 0, 0.0f, 0.0f, 4.0f, 8.0f);
    navbuilder::TileDescription east = RectangleTile(0, 0, 4.0f, 0.0f, 8.0f, 8.0f, 0.2f);
    east.layer = 1;
    // Vertices (x0, z0), (x0, z1), (x1, z1), (x1, z0): edge 2 faces +x, edge 0 faces -x.
    west.polygons[0].neighbourCodes = {0, 0, kNavBorderEdge | 0, 0};
    east.polygons[0].neighbourCodes = {kNavBorderEdge | 4, 0, 0, 0};
    MeshPtr mesh = EmptyStore(3);
    Blob westBlob(TileBlob(west)), eastBlob(TileBlob(east)), again(TileBlob(west));
    PolyRef westRef = 0, eastRef = 0;
    ASSERT_EQ(mesh->attachTile(westBlob.data(), westBlob.size, 0, 0, &westRef), kNavSuccess);
    EXPECT_EQ(mesh->attachTile(again.data(), again.size, 0, 0, nullptr), 0x80000000u);
    ASSERT_EQ(mesh->attachTile(eastBlob.data(), eastBlob.size, 0, 0, &eastRef), kNavSuccess);

    const std::vector<dtPolyLink> westLinks = LinksOf(mesh->tileFromRef(westRef), 0);
    const std::vector<dtPolyLink> eastLinks = LinksOf(mesh->tileFromRef(eastRef), 0);
    ASSERT_EQ(westLinks.size(), 1u);
    ASSERT_EQ(eastLinks.size(), 1u);
    EXPECT_EQ(westLinks[0].ref, eastRef);
    EXPECT_EQ(westLinks[0].side, 0);
    EXPECT_EQ(eastLinks[0].ref, westRef);
    EXPECT_EQ(eastLinks[0].side, 4);

    const dtMeshTile* layers[4];
    EXPECT_EQ(mesh->findTilesAtLocation(0, 0, layers, 4), 2);
    EXPECT_EQ(mesh->findTileAtLayer(0, 0, 1), mesh->tileFromRef(eastRef));
}

TEST(NavTileStore, DetachHandsBackWhatTheStoreDoesNotOwnAndRetiresReferences)
{
    MeshPtr mesh = EmptyStore(2);
    Blob borrowed(TileBlob(SquareTile(0, 0)));
    PolyRef first = 0;
    ASSERT_EQ(mesh->attachTile(borrowed.data(), borrowed.size, 0, 0, &first), kNavSuccess);
    uint8_t* data = nullptr;
    int32_t size = -1;
    ASSERT_EQ(mesh->detachTile(first, &data, &size), kNavSuccess);
    EXPECT_EQ(data, borrowed.data());
    EXPECT_EQ(size, borrowed.size);
    EXPECT_EQ(mesh->tileCount(), 0);
    EXPECT_EQ(mesh->detachTile(first, &data, &size), 0x80000008u) << "twice";
    EXPECT_EQ(mesh->detachTile(0, &data, &size), 0x80000008u);

    // The freed slot is taken again first, with a new salt: the old reference stays dead.
    const std::vector<uint8_t> bytes = TileBlob(SquareTile(0, 0));
    auto* owned = static_cast<uint8_t*>(NavAlloc(bytes.size()));
    std::memcpy(owned, bytes.data(), bytes.size());
    PolyRef second = 0;
    ASSERT_EQ(mesh->attachTile(owned, static_cast<int32_t>(bytes.size()), kNavTileFreeData, 0, &second), kNavSuccess);
    EXPECT_EQ(mesh->slotOf(second), mesh->slotOf(first));
    EXPECT_NE(mesh->saltOf(second), mesh->saltOf(first));
    const dtMeshTile* tile = nullptr;
    const dtTilePoly* poly = nullptr;
    EXPECT_EQ(mesh->resolvePolyRef(first, &tile, &poly), 0x80000008u);
    EXPECT_EQ(mesh->resolvePolyRef(second, &tile, &poly), kNavSuccess);
    ASSERT_EQ(mesh->detachTile(second, &data, &size), kNavSuccess);
    EXPECT_EQ(data, nullptr) << "owned data is freed";
    EXPECT_EQ(size, 0);

    // A wanted reference must name a free slot, with salt bits.
    Blob again(bytes);
    EXPECT_EQ(mesh->attachTile(again.data(), again.size, 0, navbuilder::SavedTileRef(SmallParams(), 5), nullptr), 0x80000004u);
    EXPECT_EQ(mesh->attachTile(again.data(), again.size, 0, navbuilder::SavedTileRef(SmallParams(), 1, 0) | 1u << 7, nullptr), 0x80000008u);
}

TEST(NavTileStore, RestoringPutsAnEntryBackIntoTheSlotItFrees)
{
    const std::vector<uint8_t> set = navbuilder::WriteGridSet(navbuilder::Grid(2, 1, 2));
    MeshPtr mesh = LoadSet(set);
    const PolyRef before = mesh->tileRefOf(mesh->tileAt(1));
    EXPECT_EQ(mesh->restoreTileFromSet(set.data(), static_cast<int32_t>(set.size()), 1), kNavSuccess);
    const PolyRef after = mesh->tileRefOf(mesh->tileAt(1));
    EXPECT_NE(after, before);
    EXPECT_EQ(mesh->slotOf(after), 1u);
    EXPECT_EQ(mesh->tileCount(), 2);
    EXPECT_EQ(LinksOf(mesh->tileAt(0), 1).size(), 3u) << "relinked to its neighbour";
    EXPECT_EQ(mesh->restoreTileFromSet(set.data(), static_cast<int32_t>(set.size()), 2), 0x80000000u);
}

TEST(NavTileStore, BorderEdgesLinkAlongTheAxesWithScaledPortals)
{
    // Tile 0 is one square; tile 1, east of it, splits the shared side in two.
    navbuilder::TileDescription east;
    east.x = 1;
    east.vertices = {{8, 0, 0}, {8, 0, 4}, {8, 0, 8}, {16, 0, 8}, {16, 0, 4}, {16, 0, 0}};
    east.polygons.resize(2);
    east.polygons[0].verts = {0, 1, 4, 5};
    east.polygons[1].verts = {1, 2, 3, 4};
    MeshPtr mesh = EmptyStore(4);
    Blob west(TileBlob(SquareTile(0, 0))), eastBlob(TileBlob(east)), north(TileBlob(SquareTile(0, 1, 0.3f)));
    PolyRef westRef = 0, eastRef = 0, northRef = 0;
    ASSERT_EQ(mesh->attachTile(west.data(), west.size, 0, 0, &westRef), kNavSuccess);
    ASSERT_EQ(mesh->attachTile(eastBlob.data(), eastBlob.size, 0, 0, &eastRef), kNavSuccess);
    ASSERT_EQ(mesh->attachTile(north.data(), north.size, 0, 0, &northRef), kNavSuccess);

    struct Expected
    {
        PolyRef ref;
        uint8_t edge, side, portalMin, portalMax;
    };
    // The west square's +x edge runs from z = 8 down to z = 0.
    const Expected expected[] = {
        {eastRef | 1, 2, 0, 0, 127},
        {eastRef | 0, 2, 0, 127, 255},
        {northRef, 1, 2, 0, 255},
    };
    const std::vector<dtPolyLink> links = LinksOf(mesh->tileFromRef(westRef), 0);
    ASSERT_EQ(links.size(), 3u);
    for (const Expected& e : expected)
    {
        bool found = false;
        for (const dtPolyLink& link : links)
        {
            if (link.ref == e.ref)
            {
                found = true;
                EXPECT_EQ(link.edge, e.edge);
                EXPECT_EQ(link.side, e.side);
                EXPECT_EQ(link.portalMin, e.portalMin);
                EXPECT_EQ(link.portalMax, e.portalMax);
            }
        }
        EXPECT_TRUE(found) << e.ref;
    }
    EXPECT_EQ(LinksOf(mesh->tileFromRef(eastRef), 0).size(), 2u) << "its neighbour inside and the west square";

    ASSERT_EQ(mesh->detachTile(eastRef, nullptr, nullptr), kNavSuccess);
    EXPECT_EQ(LinksOf(mesh->tileFromRef(westRef), 0).size(), 1u) << "links into a detached tile go";
}

TEST(NavTileStore, DiagonalEdgeCodesNeverLink)
{
    navbuilder::TileDescription west = SquareTile(0, 0);
    west.polygons[0].neighbourCodes = {0, 0, kNavBorderEdge | 1, 0};
    navbuilder::TileDescription corner = SquareTile(1, 1);
    corner.polygons[0].neighbourCodes = {kNavBorderEdge | 5, 0, 0, kNavBorderEdge | 5};
    MeshPtr mesh = EmptyStore(3);
    Blob a(TileBlob(west)), b(TileBlob(SquareTile(1, 0))), c(TileBlob(corner));
    PolyRef westRef = 0, eastRef = 0, cornerRef = 0;
    ASSERT_EQ(mesh->attachTile(a.data(), a.size, 0, 0, &westRef), kNavSuccess);
    ASSERT_EQ(mesh->attachTile(b.data(), b.size, 0, 0, &eastRef), kNavSuccess);
    ASSERT_EQ(mesh->attachTile(c.data(), c.size, 0, 0, &cornerRef), kNavSuccess);
    EXPECT_TRUE(LinksOf(mesh->tileFromRef(westRef), 0).empty());
    EXPECT_TRUE(LinksOf(mesh->tileFromRef(cornerRef), 0).empty());
    EXPECT_EQ(LinksOf(mesh->tileFromRef(eastRef), 0).size(), 0u) << "its -x edge finds no +x edge facing it";
}

TEST(NavTileStore, LinksBeyondATilesCapacityAreDroppedSilently)
{
    navbuilder::GridDescription grid;
    grid.cellsPerTile = 3;
    navbuilder::TileDescription tile = navbuilder::GridTile(grid, 0, 0);
    tile.linkCapacity = 5;
    MeshPtr mesh = EmptyStore(1);
    Blob blob(TileBlob(tile));
    PolyRef ref = 0;
    ASSERT_EQ(mesh->attachTile(blob.data(), blob.size, 0, 0, &ref), kNavSuccess);
    size_t links = 0;
    for (int p = 0; p < 9; ++p)
        links += LinksOf(mesh->tileFromRef(ref), p).size();
    EXPECT_EQ(links, 5u) << "the 24 internal links of a 3 x 3 grid, cut to the capacity";
}

TEST(NavTileStore, TileLocationsIncludeTheirMinimumBorder)
{
    MeshPtr mesh = EmptyStore(1);
    struct Case
    {
        float x, z;
        int32_t tileX, tileY;
    };
    const Case cases[] = {
        {0.0f, 0.0f, 0, 0}, {7.999f, 7.999f, 0, 0}, {8.0f, 0.0f, 1, 0}, {0.0f, 8.0f, 0, 1},
        {-0.001f, 0.0f, -1, 0}, {1e30f, -1e30f, 16777216, -16777216},
    };
    for (const Case& c : cases)
    {
        const float position[3] = {c.x, 0.0f, c.z};
        int32_t x = 0, y = 0;
        mesh->tileLocationOf(position, x, y);
        EXPECT_EQ(x, c.tileX) << c.x;
        EXPECT_EQ(y, c.tileY) << c.z;
    }
}

TEST(NavTileStore, PolygonsInABoxArriveInBatchesOf32)
{
    navbuilder::GridDescription grid;
    grid.cellsPerTile = 7;
    struct Counter : dtQueryCallback
    {
        std::vector<int> batches;
        void process(const dtMeshTile*, const PolyRef*, const dtTilePoly* const*, int count) override
        {
            batches.push_back(count);
        }
    };
    for (const bool tree : {true, false})
    {
        navbuilder::TileDescription tile = navbuilder::GridTile(grid, 0, 0);
        tile.boundsTree = tree;
        MeshPtr mesh = EmptyStore(1);
        Blob blob(TileBlob(tile));
        ASSERT_EQ(mesh->attachTile(blob.data(), blob.size, 0, 0, nullptr), kNavSuccess);
        Counter all, corner;
        const float centre[3] = {4.0f, 0.0f, 4.0f};
        const float everything[3] = {5.0f, 1.0f, 5.0f};
        mesh->collectPolys(centre, everything, all);
        EXPECT_EQ(all.batches, (std::vector<int>{32, 17})) << tree;
        const float nearCorner[3] = {0.5f, 0.0f, 0.5f};
        const float small[3] = {0.1f, 1.0f, 0.1f};
        mesh->collectPolys(nearCorner, small, corner);
        EXPECT_EQ(corner.batches, (std::vector<int>{1})) << tree;
    }
}

TEST(NavTileStore, BakedConnectionsLinkTheirEndsAcrossTiles)
{
    navbuilder::TileDescription west = SquareTile(0, 0);
    west.connections.push_back({{6.0f, 0.0f, 4.0f}, {10.0f, 0.4f, 4.0f}, 1.0f, true, 2, -1.0f, 77});
    west.connections.push_back({{1.0f, 0.0f, 1.0f}, {3.0f, 0.0f, 3.0f}, 1.0f, false, 3, 5.0f, 78});
    MeshPtr mesh = EmptyStore(2);
    Blob westBlob(TileBlob(west)), eastBlob(TileBlob(SquareTile(1, 0, 0.4f)));
    PolyRef westRef = 0, eastRef = 0;
    ASSERT_EQ(mesh->attachTile(westBlob.data(), westBlob.size, 0, 0, &westRef), kNavSuccess);
    const dtMeshTile* tile = mesh->tileFromRef(westRef);
    EXPECT_EQ(LinksOf(tile, 1).size(), 1u) << "the far end waits for its tile";
    ASSERT_EQ(mesh->attachTile(eastBlob.data(), eastBlob.size, 0, 0, &eastRef), kNavSuccess);
    ASSERT_EQ(LinksOf(tile, 1).size(), 2u);
    EXPECT_EQ(LinksOf(tile, 1)[0].ref, eastRef);
    EXPECT_EQ(LinksOf(tile, 1)[0].edge, 1);
    bool eastEntersConnection = false;
    for (const dtPolyLink& link : LinksOf(mesh->tileFromRef(eastRef), 0))
        eastEntersConnection = eastEntersConnection || link.ref == (westRef | 1);
    EXPECT_TRUE(eastEntersConnection) << "usable both ways";

    float start[3], end[3];
    ASSERT_EQ(mesh->offMeshEndPoints(eastRef, westRef | 1, start, end), kNavSuccess);
    EXPECT_FLOAT_EQ(start[0], 10.0f);
    EXPECT_FLOAT_EQ(end[0], 6.0f);
    ASSERT_EQ(mesh->offMeshEndPoints(westRef, westRef | 2, start, end), kNavSuccess);
    EXPECT_FLOAT_EQ(start[0], 1.0f);

    uint32_t userId = 0;
    EXPECT_EQ(mesh->offMeshLinkIndex(westRef | 2), 1);
    EXPECT_EQ(mesh->bakedOffMeshLinkRef(0, 1), westRef | 2);
    EXPECT_EQ(mesh->setOffMeshLinkUserId(westRef | 2, 90), kNavSuccess);
    EXPECT_EQ(mesh->offMeshLinkUserId(westRef | 2, &userId), kNavSuccess);
    EXPECT_EQ(userId, 90u);
    const uint32_t version = mesh->linkVersion();
    EXPECT_EQ(mesh->setOffMeshLinkActive(westRef | 1, false), kNavSuccess);
    EXPECT_EQ(mesh->tileFromRef(westRef)->polys[1].flags, 0u);
    EXPECT_EQ(mesh->setOffMeshLinkActive(westRef | 1, true), kNavSuccess);
    EXPECT_EQ(mesh->tileFromRef(westRef)->polys[1].flags, 1u << 2);
    EXPECT_EQ(mesh->linkVersion(), version + 2);
    EXPECT_EQ(mesh->setOffMeshLinkActive(westRef, true), 0x80000000u) << "a ground polygon";

    ASSERT_EQ(mesh->detachTile(eastRef, nullptr, nullptr), kNavSuccess);
    EXPECT_EQ(LinksOf(tile, 1).size(), 1u);
}

TEST(NavTileStore, RunTimeLinksNeedBothEndsNearTheSurface)
{
    MeshPtr mesh = LoadSet(navbuilder::WriteGridSet(navbuilder::Grid(2, 1, 2)));
    struct Case
    {
        const char* name;
        float end[3];
        bool made;
    };
    // Walkable radius 0.5 and climb 0.5 of the builder's tiles; the mesh ends at x = 16.
    const Case cases[] = {
        {"on the next tile", {12.0f, 0.0f, 4.0f}, true},
        {"in the same tile", {3.0f, 0.3f, 3.0f}, true},
        {"beyond the radius", {16.6f, 0.0f, 4.0f}, false},
        {"above the climb", {12.0f, 0.6f, 4.0f}, false},
        {"beyond every tile", {30.0f, 0.0f, 4.0f}, false},
    };
    const float start[3] = {2.0f, 0.0f, 2.0f};
    for (const Case& c : cases)
    {
        const uint32_t version = mesh->linkVersion();
        const PolyRef link = mesh->addDynamicOffMeshLink(start, c.end, 5, true, 3);
        EXPECT_EQ(link != 0, c.made) << c.name;
        EXPECT_EQ(mesh->linkVersion(), c.made ? version + 1 : version) << c.name;
        if (link == 0)
            continue;
        EXPECT_TRUE(mesh->isDynamicLinkRef(link));
        EXPECT_FALSE(mesh->isValidPolyRef(link)) << "run-time links never resolve as polygons";
        const dtDynamicOffMeshLink* record = mesh->dynamicOffMeshLink(link);
        ASSERT_NE(record, nullptr);
        EXPECT_EQ(record->polyFlags, 1u << 3);
        EXPECT_EQ(record->userId, 5u);
        mesh->removeDynamicOffMeshLink(link);
        const uint32_t removed = mesh->linkVersion();
        EXPECT_EQ(mesh->dynamicOffMeshLink(link), nullptr);
        mesh->removeDynamicOffMeshLink(link);
        EXPECT_EQ(mesh->linkVersion(), removed) << c.name << ": the second removal changes nothing";
    }
}

TEST(NavTileStore, RunTimeLinksJoinBothPolygonsAndGoWithTheirTiles)
{
    MeshPtr mesh = LoadSet(navbuilder::WriteGridSet(navbuilder::Grid(2, 1, 2)));
    const float start[3] = {2.0f, 0.0f, 2.0f};
    const float end[3] = {13.0f, 0.0f, 6.0f};
    const PolyRef link = mesh->addDynamicOffMeshLink(start, end, 0, true, 2);
    ASSERT_NE(link, 0u);
    const dtMeshTile* west = mesh->tileAt(0);
    const dtMeshTile* east = mesh->tileAt(1);
    const PolyRef startPoly = mesh->tileRefOf(west) | 0;
    const PolyRef endPoly = mesh->tileRefOf(east) | 3;
    std::vector<PolyRef> reached;
    for (const dtPolyLink* l = mesh->firstDynamicLink(west, link); l != nullptr; l = mesh->nextDynamicLink(west, l))
        reached.push_back(l->ref);
    EXPECT_EQ(reached, (std::vector<PolyRef>{startPoly, endPoly}));
    EXPECT_TRUE(mesh->isDynamicStepValid(startPoly, link));
    EXPECT_TRUE(mesh->isDynamicStepValid(endPoly, link));
    EXPECT_FALSE(mesh->isDynamicStepValid(startPoly + 1, link)) << "a polygon the link does not touch";
    float a[3], b[3];
    ASSERT_EQ(mesh->offMeshEndPoints(endPoly, link, a, b), kNavSuccess);
    EXPECT_FLOAT_EQ(a[0], 13.0f);
    EXPECT_FLOAT_EQ(b[0], 2.0f);
    EXPECT_EQ(mesh->setOffMeshLinkCost(link, 4.0f), kNavSuccess);
    EXPECT_FLOAT_EQ(mesh->dynamicOffMeshLink(link)->costOverride, 4.0f);

    // The end tile goes: the link goes with it, and so does its entry on the start polygon.
    ASSERT_EQ(mesh->detachTile(mesh->tileRefOf(east), nullptr, nullptr), kNavSuccess);
    EXPECT_EQ(mesh->dynamicOffMeshLink(link), nullptr);
    EXPECT_EQ(mesh->firstDynamicLink(west, startPoly), nullptr);

    const float near[3] = {3.0f, 0.0f, 3.0f};
    const PolyRef inside = mesh->addDynamicOffMeshLink(start, near, 0, false, 1);
    EXPECT_NE(inside, 0u);
    mesh->clearDynamicOffMeshLinks();
    EXPECT_EQ(mesh->dynamicOffMeshLink(inside), nullptr);
    EXPECT_EQ(mesh->firstDynamicLink(west, startPoly), nullptr);
}
