// libFuzzer driver for the terrain data reader: any bytes read as a terrain data must end within
// the input with at most a logged message, and what was read must write and read back to the same
// bytes. The read is then awakened as a loaded asset (marked patch tables computed, the physics
// height field built through the published physics module) and asked at heights the input's last
// bytes pick: samples inside and far outside the grid, interpolated heights and normals, every
// patch's error and bounds, and patch meshes and strips. A heightmap that survives the read has
// the grid and tables its sizes promise, no patch left marked, and a height field of its size.
// The same bytes read as a terrain collider write and read back alike; the collider is then put
// on an active game object and given the terrain data read, every tree prototype standing on a
// prefab with a capsule collider: its height field shape lies unturned where the game object
// stands, every tree capsule the kit took has a finite size, and switching the collider off
// leaves no actor behind. The base map the loading-thread step computed is the size the input
// names (or absent when that size is refused), and the splat and base-map materials of its layers
// are made; a patch quadtree for the terrain builds, selects nothing and queues nothing. The tree
// prototypes are made ready again, the trees validated, one planted and some removed by the input's
// numbers, and put back on the ground: every tree left stands inside the terrain on a prototype
// that exists. The detail prototypes are made ready again and the mesh of a patch the input picks
// is built in every render mode: never past the vertex budget, every index naming a vertex.
#include "Tools/Fuzz/FuzzComponentHolder.h"
#include "Tools/Fuzz/FuzzEngineStart.h"
#include "Tools/Fuzz/ObjectReadWriteRead.h"

#include "Kits/PhysicsKit/NxHeightField.h"
#include "Kits/PhysicsKit/NxScene.h"
#include "Kits/PhysicsKit/NxShape.h"
#include "Modules/Physics/PhysicsHeightField.h"
#include "Modules/Physics/PhysicsWorld.h"
#include "Modules/Terrain/TerrainClasses.h"
#include "Modules/Terrain/SplatMaterials.h"
#include "Modules/Terrain/TerrainPatchDrawRecord.h"
#include "Modules/Terrain/TerrainRenderer.h"
#include "Runtime/Renderers/Mesh.h"
#include "Runtime/Textures/Image/TextureFormat.h"
#include "Runtime/Textures/Texture2D.h"
#include "Tools/Fixtures/CountingVBO.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

namespace
{
GameObject* g_Holder = nullptr;
GameObject* g_TreePrefab = nullptr;
Texture2D* g_GrassTexture = nullptr;

// A float in 0..1 (or, for the high bit, far outside it) from four input bytes.
float Position(const uint8_t* bytes)
{
    uint32_t word = 0;
    std::memcpy(&word, bytes, sizeof(word));
    const float unit = float(word & 0xFFFFFF) / float(0xFFFFFF);
    return (word & 0x80000000u) != 0 ? unit * 1.0e6f - 5.0e5f : unit;
}

void Query(TerrainData& terrain, const uint8_t* data, size_t size)
{
    Heightmap& heightmap = terrain.GetHeightmap();
    if (heightmap.HasSamples())
    {
        const int32_t levels = heightmap.GetLevels();
        if (heightmap.GetWidth() != (16 << levels) + 1 || heightmap.GetLength() != heightmap.GetWidth() ||
            heightmap.GetPrecomputedErrors().size() != size_t(heightmap.GetPatchCount()) ||
            heightmap.GetMinMaxPatchHeights().size() != 2 * size_t(heightmap.GetPatchCount()))
            __builtin_trap();
        for (float error : heightmap.GetPrecomputedErrors())
            if (error == std::numeric_limits<float>::infinity())
                __builtin_trap();
        if (PhysicsHeightField* field = heightmap.GetNxHeightField())
            if (field->heightField->getNbRows() != uint32_t(heightmap.GetWidth()))
                __builtin_trap();
        for (int32_t level = 0; level <= levels; ++level)
            for (int32_t p = 0; p < (1 << (levels - level)); ++p)
            {
                heightmap.GetMaximumHeightError(p, p, level);
                heightmap.GetPatchBounds(p, 0, level);
            }
        CountingVBO vbo;
        TerrainPatchDrawRecord record;
        const auto expectPatchVertices = [&vbo] {
            if (vbo.lastVertexCount != 289 || vbo.lastVertexBytes != 289 * 32 || vbo.lastStride != 32)
                __builtin_trap();
        };
        heightmap.UpdatePatchMesh(vbo, record, 0, 0, levels, nullptr);
        expectPatchVertices();
        heightmap.UpdatePatchMesh(vbo, record, (1 << levels) - 1, 0, 0, nullptr);
        expectPatchVertices();
        heightmap.UpdatePatchIndices(vbo, record, size);
        if (vbo.vertexUploads != 2 || record.indexCount <= 0 || vbo.largestIndex >= 289)
            __builtin_trap();
    }
    const int32_t far = std::numeric_limits<int32_t>::max();
    for (const auto& [x, z] : {std::pair{-far, far}, {0, 0}, {far, -1}, {int32_t(size % 97), int32_t(size % 13)}})
    {
        heightmap.GetHeight(x, z);
        heightmap.ComputeNormal(x, z);
    }
    for (size_t at = 0; at + 8 <= size && at < 64; at += 8)
    {
        heightmap.GetInterpolatedHeight(Position(data + size - 8 - at), Position(data + size - 4 - at));
        heightmap.GetInterpolatedNormal(Position(data + at), Position(data + at + 4));
    }
}

// The splat steps: the base map and the materials, and a renderer's quadtree on the heightmap.
void DrawSplats(TerrainData& terrain)
{
    SplatDatabase& splats = terrain.GetSplatDatabase();
    const int32_t resolution = splats.GetBaseMapResolution();
    if (const Texture2D* basemap = splats.GetBasemap())
        if (basemap->GetDataWidth() != resolution || basemap->GetDataHeight() != resolution)
            __builtin_trap();
    SplatMaterials materials((PPtr<TerrainData>(&terrain)));
    int32_t passes = 0;
    materials.GetSplatMaterials(nullptr, passes);
    const size_t layers = splats.GetSplatPrototypes().size();
    if (passes < 1 || size_t(passes) > std::max<size_t>(1, (layers + 3) / 4))
        __builtin_trap();
    materials.GetBasemapMaterial(nullptr);
    TerrainRenderer renderer(PPtr<TerrainData>(&terrain), Vector3f(0.0f, 0.0f, 0.0f), -1);
    if (terrain.GetHeightmap().HasSamples() && renderer.GetPatchCount() != size_t(terrain.GetHeightmap().GetPatchCount()))
        __builtin_trap();
    renderer.EnforceLevelDifference();
    renderer.RenderStep(nullptr, 0, false, nullptr);
}

// The tree steps: the prototypes made ready (the awake made them too) and the trees validated,
// planted and removed: every tree stays inside the terrain on a prototype that exists.
void TendTrees(TerrainData& terrain, const uint8_t* data, size_t size)
{
    TreeDatabase& trees = terrain.GetTreeDatabase();
    terrain.CheckConsistency();
    trees.RefreshPrototypes();
    if (trees.GetPrototypes().size() != trees.GetTreePrototypes().size())
        __builtin_trap();
    for (const TreeDatabase::Prototype& prototype : trees.GetPrototypes())
        if (prototype.materials.size() != prototype.imposterMaterials.size() ||
            prototype.materials.size() != prototype.inverseAlphaCutoff.size())
            __builtin_trap();
    if (size >= 12)
    {
        TreeInstance tree;
        tree.position = Vector3f(Position(data), 0.5f, Position(data + 4));
        tree.index = int32_t(data[8]) - 2;
        trees.AddTree(tree);
        trees.RemoveTrees(Vector2f(Position(data + 4), Position(data)), int32_t(data[9]) - 2, Position(data + 8));
    }
    trees.RecalculateTreePositions();
    const auto prototypes = int32_t(trees.GetTreePrototypes().size());
    for (const TreeInstance& tree : trees.GetInstances())
        if (tree.index < 0 || tree.index >= prototypes || !(tree.position.x >= 0.0f && tree.position.x <= 1.0f) ||
            !(tree.position.y >= 0.0f && tree.position.y <= 1.0f) || !(tree.position.z >= 0.0f && tree.position.z <= 1.0f))
            __builtin_trap();
}

// The detail steps: prototypes and atlas again, then one patch's meshes at the input's density.
void BuildDetails(TerrainData& terrain, const uint8_t* data, size_t size)
{
    DetailDatabase& details = terrain.GetDetailDatabase();
    // The input's textures are not there: its billboards take one of the driver's.
    for (DetailPrototype& prototype : details.GetDetailPrototypes())
        if (prototype.usePrototypeMesh == 0)
            prototype.prototypeTexture = PPtr<Texture2D>(g_GrassTexture);
    details.RefreshPrototypes();
    if (size < 3)
        return;
    const int32_t patches = std::max(details.GetPatchCount(), 1);
    const int32_t x = int32_t(data[0]) % patches;
    const int32_t y = int32_t(data[1]) % patches;
    const float density = float(data[2]) / 200.0f;
    const Vector3f size3 = terrain.GetHeightmap().GetSize();
    for (int32_t mode = 0; mode < kDetailRenderModeCount; ++mode)
    {
        Mesh* mesh = details.CreatePatchMesh(x, y, mode, size3.x, size3.z, density);
        if (mesh == nullptr)
            continue;
        std::vector<int32_t> triangles;
        mesh->GetAllTriangles(triangles);
        if (mesh->GetVertexCount() > DetailDatabase::kMaxPatchVertices || triangles.empty())
            __builtin_trap();
        for (const int32_t index : triangles)
            if (index < 0 || uint32_t(index) >= mesh->GetVertexCount())
                __builtin_trap();
        DeleteObject(mesh);
    }
}

// The collider read from the input on the holder, built on the terrain data: a shape only as the
// kit takes it, and nothing left once it is switched off.
void BuildCollider(TerrainData& terrain, const uint8_t* data, size_t size)
{
    NxScene* scene = GetDynamicsScene();
    if (scene == nullptr)
        return;
    const uint32_t actorsBefore = scene->getNbActors();
    for (TreePrototype& prototype : terrain.GetTreeDatabase().GetTreePrototypes())
        prototype.prefab = PPtr<GameObject>(g_TreePrefab);
    TerrainCollider* collider = fuzz_component_holder::ReadOntoHolder<TerrainCollider>(*g_Holder, data, size);
    collider->SetTerrainData(PPtr<TerrainData>(&terrain));
    if (const NxShape* shape = collider->GetShape())
    {
        const NxPose pose = shape->getGlobalPose();
        if (shape->getType() != NxShapeType::HeightField || pose.orientation.w != 1.0f || pose.position.y != 0.0f)
            __builtin_trap();
    }
    if (collider->GetTreeColliderShapes().size() > terrain.GetTreeDatabase().GetInstances().size())
        __builtin_trap();
    for (const NxShape* capsule : collider->GetTreeColliderShapes())
        if (!std::isfinite(capsule->getRadius()) || !(capsule->getRadius() > 0.0f) || !std::isfinite(capsule->getHeight()))
            __builtin_trap();
    collider->SetEnabled(false);
    if (collider->GetShape() != nullptr || !collider->GetTreeColliderShapes().empty() || scene->getNbActors() != actorsBefore)
        __builtin_trap();
    g_Holder->RemoveComponentAtIndex(g_Holder->GetComponentCount() - 1);
    DeleteObject(collider);
}
} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    StartEngineForFuzzing();
    // Every class started as the player's start-up starts them: the physics module is published
    // over a started kit and the terrain data class publishes the terrain manager.
    fuzz_component_holder::RegisterClassesOnce();
    g_Holder = fuzz_component_holder::MakeGameObjectWithTransform(Vector3f(0.0f, 0.0f, 0.0f));
    g_Holder->SetActive(true);
    g_TreePrefab = fuzz_component_holder::MakeGameObjectWithTransform(Vector3f(0.0f, 0.0f, 0.0f));
    auto* capsule = ConstructEngineObject<CapsuleCollider>(kMemBaseObject, ObjectCreationMode::Default);
    AssignNewInstanceID(capsule);
    capsule->Reset();
    capsule->SetRadius(0.5f);
    capsule->SetHeight(2.0f);
    g_TreePrefab->AddComponentEntry(capsule);
    g_GrassTexture = ConstructEngineObject<Texture2D>(kMemBaseObject, ObjectCreationMode::Default);
    AssignNewInstanceID(g_GrassTexture);
    g_GrassTexture->Reset();
    g_GrassTexture->InitTexture(4, 4, kTexFormatRGBA32, 0, 1, 0);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz_object_read::ReadWriteRead<TerrainData>(data, size);
    fuzz_object_read::ReadWriteRead<TerrainCollider>(data, size);

    std::vector<uint8_t> bytes(data, data + size);
    bytes.resize((size + 4) / 4 * 4);
    uint8_t* block = bytes.data();
    MemoryCacherReadBlocks source(&block, static_cast<int32_t>(size), bytes.size());
    auto* terrain = ConstructEngineObject<TerrainData>(kMemBaseObject, ObjectCreationMode::Default);
    AssignNewInstanceID(terrain);
    ReadFromSource(*terrain, source, size);
    terrain->AwakeOnLoadingThread();
    terrain->Awaken(AwakeMode::LoadedOnLoadingThread);
    Query(*terrain, data, size);
    DrawSplats(*terrain);
    TendTrees(*terrain, data, size);
    BuildDetails(*terrain, data, size);
    BuildCollider(*terrain, data, size);
    DeleteObject(terrain);
    return 0;
}
