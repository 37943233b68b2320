#pragma once

#include "Modules/Terrain/TreeDatabase.h"

#include "Runtime/Foundation/Geometry/AABB.h"
#include "Runtime/Foundation/Math/ColorRGBA.h"
#include "Runtime/Foundation/Math/Rect.h"
#include "Runtime/Foundation/Math/Vector2.h"
#include "Runtime/Foundation/Math/Vector3.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/PPtr.h"
#include "Runtime/Serialize/SerializeTraits.h"
#include "Runtime/Textures/Texture2D.h"

#include <cstdint>
#include <vector>

class Mesh;
class TerrainData;

// One square of detail cells: its bounds, the prototypes present in it, and per present
// prototype one count per cell.
struct DetailPatch
{
    AABB bounds;
    // Set by whoever edits the counts; the renderers drop this patch's meshes on the notice.
    bool dirty = false;
    std::vector<uint8_t> layerIndices;
    std::vector<uint8_t> numberOfObjects;

    static const char* GetTypeString() { return "DetailPatch"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(bounds, "bounds");
        transfer.Transfer(layerIndices, "layerIndices");
        transfer.Align();
        transfer.Transfer(numberOfObjects, "numberOfObjects");
        transfer.Align();
    }
};

// How a detail prototype is drawn; each mode has a material of its own.
enum DetailRenderMode : int32_t
{
    kDetailRenderBillboard = 0,
    kDetailRenderVertexLit = 1,
    kDetailRenderWavingMesh = 2,
    kDetailRenderModeCount = 3,
};

// Grass or a small detail object: the mesh prefab or texture it is drawn from, the range of its
// sizes, how it is coloured and how it is drawn.
struct DetailPrototype
{
    PPtr<GameObject> prototype;
    PPtr<Texture2D> prototypeTexture;
    float minWidth = 1.0f;
    float maxWidth = 2.0f;
    float minHeight = 1.0f;
    float maxHeight = 2.0f;
    float noiseSpread = 10.0f;
    float bendFactor = 1.0f;
    ColorRGBAf healthyColor = ColorRGBAf(67.0f / 255.0f, 249.0f / 255.0f, 42.0f / 255.0f, 1.0f);
    ColorRGBAf dryColor = ColorRGBAf(205.0f / 255.0f, 188.0f / 255.0f, 26.0f / 255.0f, 1.0f);
    float lightmapFactor = 1.0f;
    // 0 grass billboard, 1 vertex-lit mesh, 2 waving grass mesh.
    int32_t renderMode = 2;
    int32_t usePrototypeMesh = 0;

    // The geometry of one instance, made by the refresh (empty when the prototype cannot be
    // drawn): UVs already point into the atlas.
    std::vector<Vector3f> vertices;
    std::vector<Vector3f> normals;
    std::vector<Vector2f> uvs;
    std::vector<ColorRGBA> colors;
    std::vector<uint16_t> triangles;

    static const char* GetTypeString() { return "DetailPrototype"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.SetVersion(2);
        transfer.Transfer(prototype, "prototype");
        transfer.Transfer(prototypeTexture, "prototypeTexture");
        transfer.Transfer(minWidth, "minWidth");
        transfer.Transfer(maxWidth, "maxWidth");
        transfer.Transfer(minHeight, "minHeight");
        transfer.Transfer(maxHeight, "maxHeight");
        transfer.Transfer(noiseSpread, "noiseSpread");
        transfer.Transfer(bendFactor, "bendFactor");
        transfer.Transfer(healthyColor, "healthyColor");
        transfer.Transfer(dryColor, "dryColor");
        transfer.Transfer(lightmapFactor, "lightmapFactor");
        transfer.Transfer(renderMode, "renderMode");
        transfer.Transfer(usePrototypeMesh, "usePrototypeMesh");
    }
};

// The grass and detail objects of a terrain data: the prototypes, per patch how many of each
// stand in each cell, and how grass waves. The tree database's two lists are stored with it.
class DetailDatabase
{
public:
    static constexpr int32_t kDefaultPatchSamples = 8;
    // Vertices a patch mesh may hold, so that 16-bit indices reach all of them.
    static constexpr uint32_t kMaxPatchVertices = 50000;
    static constexpr int kMaxAtlasSize = 2048;
    // The atlas, the patch meshes and the detail materials: not saved, not shown.
    static constexpr int32_t kRuntimeHideFlags = 13;

    DetailDatabase(TerrainData& owner, TreeDatabase& trees) : m_TerrainData(&owner), m_TreeDatabase(&trees) {}
    ~DetailDatabase();
    DetailDatabase(const DetailDatabase&) = delete;
    DetailDatabase& operator=(const DetailDatabase&) = delete;

    // The prototypes' run-time geometry is to be rebuilt before the next use (after a load).
    void SetPrototypesDirty() { m_PrototypesDirty = true; }
    bool ArePrototypesDirty() const { return m_PrototypesDirty; }
    void RefreshPrototypesIfDirty()
    {
        if (m_PrototypesDirty)
            RefreshPrototypes();
    }
    // Each prototype's geometry (its mesh or the grass quad; nothing for one that cannot be
    // drawn, silently) and the atlas of their textures, every UV moved into its rectangle.
    void RefreshPrototypes();
    // The loading thread's share of a load: packs the listed textures into an atlas that the
    // first refresh registers instead of packing again. Nothing when one is not there.
    void BuildPreloadedAtlas();

    // A patch outside the list (a short list from a file) is empty and never dirty.
    bool IsPatchEmpty(int32_t x, int32_t y) const;
    bool IsPatchDirty(int32_t x, int32_t y) const;
    // The mesh of the patch's prototypes of one render mode in terrain space, placed the same on
    // every call; the caller owns it. Null when the patch holds nothing of that mode.
    Mesh* CreatePatchMesh(int32_t x, int32_t y, int32_t renderMode, float sizeX, float sizeZ, float density);

    Texture2D* GetAtlas() const { return m_Atlas; }
    const std::vector<Rectf>& GetAtlasRects() const { return m_AtlasRects; }

    TerrainData& GetTerrainData() const { return *m_TerrainData; }
    std::vector<DetailPatch>& GetPatches() { return m_Patches; }
    const std::vector<DetailPatch>& GetPatches() const { return m_Patches; }
    std::vector<DetailPrototype>& GetDetailPrototypes() { return m_DetailPrototypes; }
    const std::vector<DetailPrototype>& GetDetailPrototypes() const { return m_DetailPrototypes; }
    int32_t GetPatchCount() const { return m_PatchCount; }
    int32_t GetPatchSamples() const { return m_PatchSamples; }
    // Patches per side and cells per patch side; the patch list is the caller's to size.
    void SetPatchLayout(int32_t patchCount, int32_t patchSamples)
    {
        m_PatchCount = patchCount;
        m_PatchSamples = patchSamples;
    }
    std::vector<Vector3f>& GetRandomRotations() { return m_RandomRotations; }
    ColorRGBAf GetWavingGrassTint() const { return m_WavingGrassTint; }
    float GetWavingGrassStrength() const { return m_WavingGrassStrength; }
    float GetWavingGrassAmount() const { return m_WavingGrassAmount; }
    float GetWavingGrassSpeed() const { return m_WavingGrassSpeed; }
    void SetWavingGrass(const ColorRGBAf& tint, float strength, float amount, float speed)
    {
        m_WavingGrassTint = tint;
        m_WavingGrassStrength = strength;
        m_WavingGrassAmount = amount;
        m_WavingGrassSpeed = speed;
    }
    std::vector<PPtr<Texture2D>>& GetPreloadTextureAtlasData() { return m_PreloadTextureAtlasData; }

    static const char* GetTypeString() { return "DetailDatabase"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(m_Patches, "m_Patches");
        transfer.Transfer(m_DetailPrototypes, "m_DetailPrototypes");
        transfer.Transfer(m_PatchCount, "m_PatchCount");
        transfer.Transfer(m_PatchSamples, "m_PatchSamples");
        transfer.Transfer(m_RandomRotations, "m_RandomRotations");
        transfer.Transfer(m_WavingGrassTint, "WavingGrassTint");
        transfer.Transfer(m_WavingGrassStrength, "m_WavingGrassStrength");
        transfer.Transfer(m_WavingGrassAmount, "m_WavingGrassAmount");
        transfer.Transfer(m_WavingGrassSpeed, "m_WavingGrassSpeed");
        transfer.Transfer(m_TreeDatabase->GetInstances(), "m_TreeInstances");
        transfer.Transfer(m_TreeDatabase->GetTreePrototypes(), "m_TreePrototypes");
        transfer.Transfer(m_PreloadTextureAtlasData, "m_PreloadTextureAtlasData");
        if constexpr (TransferFunction::kIsReading)
            m_PrototypesDirty = true;
    }

private:
    const DetailPatch* FindPatch(int32_t x, int32_t y) const;
    bool CreateAtlas();

    bool m_PrototypesDirty = true;
    std::vector<DetailPatch> m_Patches;
    std::vector<DetailPrototype> m_DetailPrototypes;
    TerrainData* m_TerrainData;
    TreeDatabase* m_TreeDatabase;
    int32_t m_PatchCount = 0;
    int32_t m_PatchSamples = kDefaultPatchSamples;
    std::vector<Vector3f> m_RandomRotations;
    ColorRGBAf m_WavingGrassTint = ColorRGBAf(0.7f, 0.6f, 0.5f, 0.0f);
    float m_WavingGrassStrength = 0.5f;
    float m_WavingGrassAmount = 0.5f;
    float m_WavingGrassSpeed = 0.5f;
    std::vector<PPtr<Texture2D>> m_PreloadTextureAtlasData;
    Texture2D* m_Atlas = nullptr;
    std::vector<Rectf> m_AtlasRects;
};
