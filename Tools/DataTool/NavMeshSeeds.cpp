#include "Tools/DataTool/NavMeshSeeds.h"

#include "Modules/Navigation/Core/NavTileValidation.h"
#include "Modules/Navigation/Scene/NavigationClasses.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/ObjectRegistry.h"
#include "Tools/Fixtures/ObjectTransferHelpers.h"
#include "Tools/NavMeshBuilder/NavMeshBuilder.h"
#include "Tools/NavMeshBuilder/NavMeshGrid.h"

#include <cmath>
#include <cstddef>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <vector>

// Named, not anonymous: the data tool compiles its files in batches.
namespace nav_mesh_seeds
{
bool WriteSeed(const std::string& path, const std::vector<uint8_t>& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(out);
}

template <typename T>
void Poke(std::vector<uint8_t>& bytes, size_t offset, T value)
{
    if (offset + sizeof(T) <= bytes.size())
        std::memcpy(bytes.data() + offset, &value, sizeof(T));
}

// Two tiles side by side (the west one with holes, areas and two connections, one into the east
// tile) and a second layer over the east tile joined to it by a portal.
std::vector<uint8_t> LinkedSet()
{
    navbuilder::GridDescription grid = navbuilder::Grid(2, 1, 3, 6.0f);
    grid.cellArea = [](int32_t x, int32_t y) { return x == 1 && y == 1 ? -1 : (x + y) % 3; };
    grid.heightAt = [](float x, float) { return x * 0.05f; };
    dtNavMeshParams params = navbuilder::GridParams(grid);
    // Three tiles: two locations and a second layer.
    params.maxTiles = 4;
    navbuilder::TileDescription west = navbuilder::GridTile(grid, 0, 0);
    west.connections.push_back({{1.0f, 0.05f, 5.0f}, {8.0f, 0.4f, 5.0f}, 0.6f, true, 2, -1.0f, 7});
    west.connections.push_back({{5.0f, 0.25f, 1.0f}, {1.0f, 0.05f, 1.0f}, 0.6f, false, 3, 2.5f, 8});
    navbuilder::TileDescription east = navbuilder::GridTile(grid, 1, 0);
    navbuilder::TileDescription upper;
    upper.x = 1;
    upper.layer = 1;
    upper.vertices = {{6.0f, 0.6f, 0.0f}, {6.0f, 0.6f, 6.0f}, {9.0f, 0.6f, 6.0f}, {9.0f, 0.6f, 0.0f}};
    upper.polygons.emplace_back().verts = {0, 1, 2, 3};
    upper.polygons[0].neighbourCodes = {kNavBorderEdge | 4, kNavBorderEdge | 2, 0, kNavBorderEdge | 6};
    upper.boundsTree = false;
    return navbuilder::WriteNavMeshSet(params, {navbuilder::WriteTileBlob(west, params), navbuilder::WriteTileBlob(east, params),
                                                navbuilder::WriteTileBlob(upper, params)});
}

// One tile whose heights come from a provider and that has no tree, beside a plain one.
std::vector<uint8_t> ProviderSet()
{
    navbuilder::GridDescription grid = navbuilder::Grid(2, 1, 2, 4.0f);
    const dtNavMeshParams params = navbuilder::GridParams(grid);
    navbuilder::TileDescription provided = navbuilder::GridTile(grid, 0, 0);
    provided.heightsFromProvider = true;
    provided.boundsTree = false;
    return navbuilder::WriteNavMeshSet(params, {navbuilder::WriteTileBlob(provided, params),
                                                navbuilder::WriteTileBlob(navbuilder::GridTile(grid, 1, 0), params)});
}

// Where the first tile's blob and its sections start inside a set.
struct FirstTile
{
    size_t blob;
    NavTileLayout layout;
};

FirstTile LocateFirstTile(const std::vector<uint8_t>& set)
{
    FirstTile first{sizeof(dtNavMeshSetHeader) + sizeof(dtNavMeshSetEntry), {}};
    ComputeTileLayout(*reinterpret_cast<const dtTileHeader*>(set.data() + first.blob), first.layout);
    return first;
}
} // namespace nav_mesh_seeds

bool WriteNavMeshSetSeeds(const std::string& folder)
{
    using namespace nav_mesh_seeds;
    const std::string seeds = folder + "/nav_mesh_set/";
    std::error_code error;
    std::filesystem::create_directories(seeds, error);
    const std::vector<uint8_t> linked = LinkedSet();
    const FirstTile first = LocateFirstTile(linked);
    const size_t tile = first.blob;
    struct Damage
    {
        const char* name;
        std::function<void(std::vector<uint8_t>&)> apply;
    };
    const Damage damages[] = {
        {"cut_in_second_tile", [](std::vector<uint8_t>& b) { b.resize(b.size() * 2 / 3); }},
        {"set_magic_wrong", [](std::vector<uint8_t>& b) { Poke<uint32_t>(b, 0, kNavTileMagic); }},
        {"tile_version_12", [&](std::vector<uint8_t>& b) { Poke<int32_t>(b, tile + offsetof(dtTileHeader, version), 12); }},
        {"tile_count_huge", [](std::vector<uint8_t>& b) { Poke<int32_t>(b, offsetof(dtNavMeshSetHeader, tileCount), 0x3FFFFFFF); }},
        {"entry_size_past_end", [](std::vector<uint8_t>& b) { Poke<int32_t>(b, sizeof(dtNavMeshSetHeader) + 4, 0x7FFFFFF0); }},
        {"poly_count_past_data", [&](std::vector<uint8_t>& b) { Poke<int32_t>(b, tile + offsetof(dtTileHeader, polyCount), 5000); }},
        {"neighbour_past_polys", [&](std::vector<uint8_t>& b) { Poke<uint16_t>(b, tile + first.layout.polys + offsetof(dtTilePoly, neis), uint16_t{0x7000}); }},
        {"vertex_past_verts", [&](std::vector<uint8_t>& b) { Poke<uint16_t>(b, tile + first.layout.polys + offsetof(dtTilePoly, verts), uint16_t{900}); }},
        {"tree_escape_past_tree", [&](std::vector<uint8_t>& b) { Poke<int32_t>(b, tile + first.layout.bvNodes + offsetof(dtTileBoundsNode, index), -4000); }},
        {"off_mesh_base_past_polys", [&](std::vector<uint8_t>& b) { Poke<int32_t>(b, tile + offsetof(dtTileHeader, offMeshBase), 4000); }},
        {"same_slot_twice", [](std::vector<uint8_t>& b) {
             dtNavMeshSetEntry entry;
             std::memcpy(&entry, b.data() + sizeof(dtNavMeshSetHeader), sizeof(entry));
             Poke<uint32_t>(b, sizeof(dtNavMeshSetHeader) + sizeof(entry) + static_cast<size_t>(entry.dataSize), entry.tileRef);
         }},
        {"tiny_tiles", [](std::vector<uint8_t>& b) { Poke<float>(b, offsetof(dtNavMeshSetHeader, params) + offsetof(dtNavMeshParams, tileWidth), 1e-30f); }},
    };
    bool written = WriteSeed(seeds + "linked_tiles_and_layers", linked) && WriteSeed(seeds + "heights_from_provider", ProviderSet()) &&
                   WriteSeed(seeds + "no_entries", navbuilder::WriteNavMeshSet(navbuilder::GridParams(navbuilder::Grid(1, 1, 1)),
                                                                               std::vector<std::vector<uint8_t>>{}));
    for (const Damage& damage : damages)
    {
        std::vector<uint8_t> bytes = linked;
        damage.apply(bytes);
        written = written && WriteSeed(seeds + damage.name, bytes);
    }
    return written;
}

namespace nav_mesh_seeds
{
// A grid of 2 x 2 tiles of 4 x 4 cells, 8 metres a side around the origin.
navbuilder::GridDescription SeedGrid()
{
    navbuilder::GridDescription grid = navbuilder::Grid(2, 2, 4, 4.0f);
    grid.origin[0] = -4.0f;
    grid.origin[2] = -4.0f;
    return grid;
}

std::vector<uint8_t> MeshBytes(const std::vector<uint8_t>& set, bool withTerrain)
{
    auto* mesh = static_cast<NavMesh*>(
        ClassRegistry::CreateObject(NavMesh::kClassID, 0, kMemBaseObject, ObjectCreationMode::Default));
    mesh->SetName("Seed");
    mesh->SetMeshData(set.data(), set.size());
    if (withTerrain)
    {
        HeightmapData heights;
        heights.position = Vector3f(-4.0f, -1.0f, -4.0f);
        mesh->GetHeightmaps().push_back(heights);
    }
    std::vector<uint8_t> bytes = WriteObjectBytes(*mesh);
    DeleteObject(mesh);
    return bytes;
}

template <class T>
std::vector<uint8_t> DefaultBytes(const std::function<void(T&)>& change = {})
{
    auto* object = static_cast<T*>(ClassRegistry::CreateObject(T::kClassID, 0, kMemBaseObject, ObjectCreationMode::Default));
    if (change)
        change(*object);
    std::vector<uint8_t> bytes = WriteObjectBytes(*object);
    DeleteObject(object);
    return bytes;
}
} // namespace nav_mesh_seeds

bool WriteNavMeshReadSeeds(const std::string& folder)
{
    using namespace nav_mesh_seeds;
    const std::string seeds = folder + "/nav_mesh_read/";
    std::error_code error;
    std::filesystem::create_directories(seeds, error);
    navbuilder::GridDescription hills = SeedGrid();
    hills.heightAt = [](float x, float z) { return 0.3f * std::sin(x) + 0.2f * std::cos(z); };
    const dtNavMeshParams params = navbuilder::GridParams(SeedGrid());
    navbuilder::TileDescription provided = navbuilder::GridTile(SeedGrid(), 0, 0);
    provided.heightsFromProvider = true;
    const std::vector<uint8_t> flat = MeshBytes(navbuilder::WriteGridSet(SeedGrid()), false);
    // The set's bytes start after the name (4 bytes of length and "Seed") and the array's count.
    constexpr size_t kSetStart = 12;
    auto damaged = [&flat](size_t offset, uint32_t word) {
        std::vector<uint8_t> bytes = flat;
        Poke(bytes, offset, word);
        return bytes;
    };
    std::vector<uint8_t> cut = flat;
    cut.resize(flat.size() / 2);
    std::vector<uint8_t> blocked;
    {
        navbuilder::GridDescription holes = SeedGrid();
        holes.cellArea = [](int32_t x, int32_t y) { return (x + y) % 3 == 0 ? -1 : (x % 2 == 0 ? 0 : 2); };
        blocked = MeshBytes(navbuilder::WriteGridSet(holes), false);
    }
    return WriteSeed(seeds + "flat", flat) && WriteSeed(seeds + "hills_over_terrain", MeshBytes(navbuilder::WriteGridSet(hills), true)) &&
           WriteSeed(seeds + "heights_from_provider",
                     MeshBytes(navbuilder::WriteNavMeshSet(params, {navbuilder::WriteTileBlob(provided, params)}), false)) &&
           WriteSeed(seeds + "blocked_cells_and_jumps", blocked) && WriteSeed(seeds + "empty", MeshBytes({}, false)) &&
           WriteSeed(seeds + "set_magic_wrong", damaged(kSetStart, 0x12345678u)) &&
           WriteSeed(seeds + "set_version_wrong", damaged(kSetStart + 4, 7u)) &&
           WriteSeed(seeds + "tile_count_huge", damaged(kSetStart + 8, 0x7FFFFFFFu)) &&
           WriteSeed(seeds + "array_count_huge", damaged(8, 0x7FFFFFF0u)) && WriteSeed(seeds + "cut_short", cut) &&
           WriteSeed(seeds + "agent", DefaultBytes<NavMeshAgent>()) &&
           WriteSeed(seeds + "agent_fast_and_wide", DefaultBytes<NavMeshAgent>([](NavMeshAgent& agent) {
                         agent.SetSpeed(1e15f);
                         agent.SetRadius(50.0f);
                         agent.SetAvoidancePriority(150);
                     })) &&
           WriteSeed(seeds + "layers", DefaultBytes<NavMeshLayers>()) &&
           WriteSeed(seeds + "settings", DefaultBytes<NavMeshSettings>([](NavMeshSettings& settings) {
                         settings.SetNavMesh(PPtr<NavMesh>(12345));
                     }));
}

namespace nav_mesh_seeds
{
struct SeedBox
{
    float centre[3];
    float halfExtents[3];
    float yaw;
};

std::vector<uint8_t> CarveSeed(const std::vector<SeedBox>& boxes, const std::vector<uint8_t>& set)
{
    std::vector<uint8_t> bytes(1, static_cast<uint8_t>(boxes.size()));
    for (const SeedBox& box : boxes)
    {
        const float values[7] = {box.centre[0],      box.centre[1],      box.centre[2], box.halfExtents[0],
                                 box.halfExtents[1], box.halfExtents[2], box.yaw};
        const auto* raw = reinterpret_cast<const uint8_t*>(values);
        bytes.insert(bytes.end(), raw, raw + sizeof(values));
    }
    bytes.insert(bytes.end(), set.begin(), set.end());
    return bytes;
}
} // namespace nav_mesh_seeds

bool WriteNavMeshCarveSeeds(const std::string& folder)
{
    using namespace nav_mesh_seeds;
    const std::string seeds = folder + "/nav_mesh_carve/";
    std::error_code error;
    std::filesystem::create_directories(seeds, error);
    const std::vector<uint8_t> grid = navbuilder::WriteGridSet(navbuilder::Grid(2, 2, 4, 8.0f));
    navbuilder::GridDescription hillsGrid = navbuilder::Grid(2, 1, 4, 8.0f);
    hillsGrid.heightAt = [](float x, float z) { return 0.3f * std::sin(x) + 0.2f * std::cos(z); };
    const std::vector<uint8_t> hills = navbuilder::WriteGridSet(hillsGrid);
    const float nan = std::nanf("");
    const SeedBox middle{{4.0f, 0.0f, 4.0f}, {1.0f, 1.0f, 1.0f}, 0.0f};
    struct Seed
    {
        const char* name;
        std::vector<SeedBox> boxes;
        std::vector<uint8_t> set;
    };
    std::vector<Seed> written = {
        {"no_boxes", {}, grid},
        {"box_in_a_tile", {middle}, grid},
        {"boxes_across_borders", {{{8.0f, 0.0f, 8.0f}, {1.5f, 1.0f, 0.5f}, 0.0f}, {{7.0f, 0.0f, 3.0f}, {2.0f, 1.0f, 2.0f}, 0.3f}}, grid},
        {"turned_box", {{{5.0f, 0.0f, 5.0f}, {2.0f, 1.0f, 0.5f}, 0.785f}}, grid},
        {"flat_box", {{{4.0f, 0.0f, 4.0f}, {0.0f, 0.0f, 0.0f}, 0.0f}}, grid},
        {"box_over_everything", {{{8.0f, 0.0f, 8.0f}, {100.0f, 10.0f, 100.0f}, 0.0f}}, grid},
        {"box_not_a_number", {{{nan, 0.0f, 4.0f}, {1.0f, nan, 1.0f}, nan}}, grid},
        {"box_far_away", {{{1e30f, -1e30f, 1e30f}, {1e30f, 1e30f, 1e30f}, 1e30f}}, grid},
        {"seven_boxes",
         {{{1.0f, 0.0f, 1.0f}, {0.3f, 1.0f, 0.3f}, 0.0f},
          {{3.0f, 0.0f, 1.5f}, {0.3f, 1.0f, 0.6f}, 0.2f},
          {{5.0f, 0.0f, 2.0f}, {0.5f, 1.0f, 0.3f}, 0.4f},
          {{7.0f, 0.0f, 2.5f}, {0.3f, 1.0f, 0.3f}, 0.6f},
          {{9.0f, 0.0f, 3.0f}, {0.7f, 1.0f, 0.3f}, 0.8f},
          {{11.0f, 0.0f, 3.5f}, {0.3f, 1.0f, 0.9f}, 1.0f},
          {{13.0f, 0.0f, 4.0f}, {0.3f, 1.0f, 0.3f}, 1.2f}},
         grid},
        {"box_over_connections_and_layers", {{{2.0f, 0.0f, 3.0f}, {1.0f, 1.0f, 1.0f}, 0.1f}}, LinkedSet()},
        {"box_over_provided_heights", {{{2.0f, 0.0f, 2.0f}, {0.5f, 1.0f, 0.5f}, 0.0f}}, ProviderSet()},
        {"box_over_hills", {{{8.0f, 0.2f, 4.0f}, {1.0f, 1.0f, 2.0f}, 0.5f}}, hills},
        {"box_then_cut_set", {middle}, std::vector<uint8_t>(grid.begin(), grid.begin() + static_cast<std::ptrdiff_t>(grid.size() / 2))},
        {"box_alone", {middle}, {}},
    };
    // First tiles that pass the blob checks but are odd.
    const FirstTile first = LocateFirstTile(grid);
    const size_t tile = first.blob;
    auto damaged = [&grid](const std::function<void(std::vector<uint8_t>&)>& apply) {
        std::vector<uint8_t> bytes = grid;
        apply(bytes);
        return bytes;
    };
    const size_t poly0 = tile + first.layout.polys;
    written.push_back({"bent_polygon", {middle}, damaged([&](std::vector<uint8_t>& b) {
                           // The first polygon's first corner pulled into its middle.
                           uint16_t corner = 0;
                           std::memcpy(&corner, b.data() + poly0 + offsetof(dtTilePoly, verts), sizeof(corner));
                           Poke<float>(b, tile + first.layout.verts + corner * 12u, 1.0f);
                           Poke<float>(b, tile + first.layout.verts + corner * 12u + 8u, 1.0f);
                       })});
    written.push_back({"repeated_vertex", {{{1.0f, 0.0f, 1.0f}, {0.5f, 1.0f, 0.5f}, 0.0f}}, damaged([&](std::vector<uint8_t>& b) {
                           uint16_t corner = 0;
                           std::memcpy(&corner, b.data() + poly0 + offsetof(dtTilePoly, verts), sizeof(corner));
                           Poke<uint16_t>(b, poly0 + offsetof(dtTilePoly, verts) + 2, corner);
                       })});
    written.push_back({"tile_without_width", {middle}, damaged([&](std::vector<uint8_t>& b) {
                           Poke<float>(b, tile + offsetof(dtTileHeader, bmax), 0.0f);
                       })});
    written.push_back({"tile_bounds_not_a_number", {middle}, damaged([&](std::vector<uint8_t>& b) {
                           Poke<float>(b, tile + offsetof(dtTileHeader, bmin) + 8, nan);
                       })});
    written.push_back({"agent_huge", {middle}, damaged([&](std::vector<uint8_t>& b) {
                           Poke<float>(b, tile + offsetof(dtTileHeader, walkableRadius), 1e30f);
                           Poke<float>(b, tile + offsetof(dtTileHeader, walkableHeight), -1e30f);
                       })});
    written.push_back({"area_and_flags_high", {middle}, damaged([&](std::vector<uint8_t>& b) {
                           Poke<uint8_t>(b, poly0 + offsetof(dtTilePoly, areaAndType), uint8_t{31});
                       })});
    bool ok = true;
    for (const Seed& seed : written)
        ok = ok && WriteSeed(seeds + seed.name, CarveSeed(seed.boxes, seed.set));
    return ok;
}
