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
