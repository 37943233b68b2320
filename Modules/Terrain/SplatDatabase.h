#pragma once

#include "Runtime/Foundation/Math/Vector2.h"
#include "Runtime/Foundation/Utilities/DynamicArray.h"
#include "Runtime/Objects/PPtr.h"
#include "Runtime/Serialize/SerializeTraits.h"
#include "Runtime/Textures/Texture2D.h"

#include <cstdint>
#include <vector>

class TerrainData;

// One texture layer of a terrain: its colour texture, an optional normal map, and how it tiles.
struct SplatPrototype
{
    PPtr<Texture2D> texture;
    PPtr<Texture2D> normalMap;
    Vector2f tileSize = Vector2f(15.0f, 15.0f);
    Vector2f tileOffset = Vector2f(0.0f, 0.0f);

    static const char* GetTypeString() { return "SplatPrototype"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(texture, "texture");
        transfer.Transfer(normalMap, "normalMap");
        transfer.Transfer(tileSize, "tileSize");
        transfer.Transfer(tileOffset, "tileOffset");
    }
};

// The texturing part of a terrain data: its layers in order and the alphamaps that weight them,
// one per group of four layers (a channel each), and the base map, one run-time texture that
// pre-blends every layer for distant patches. Messages name the terrain data.
class SplatDatabase
{
public:
    static constexpr int32_t kDefaultResolution = 512;
    // Texture sides beyond this are refused by the textures themselves.
    static constexpr int32_t kMaxResolution = 10000;

    explicit SplatDatabase(TerrainData& owner) : m_TerrainData(&owner) {}
    // Destroys the base map; the alphamaps are assets and stay.
    ~SplatDatabase();
    SplatDatabase(const SplatDatabase&) = delete;
    SplatDatabase& operator=(const SplatDatabase&) = delete;

    TerrainData& GetTerrainData() const { return *m_TerrainData; }
    std::vector<SplatPrototype>& GetSplatPrototypes() { return m_Splats; }
    const std::vector<SplatPrototype>& GetSplatPrototypes() const { return m_Splats; }
    std::vector<PPtr<Texture2D>>& GetAlphaTextures() { return m_AlphaTextures; }
    const std::vector<PPtr<Texture2D>>& GetAlphaTextures() const { return m_AlphaTextures; }
    int32_t GetAlphamapResolution() const { return m_AlphamapResolution; }
    void SetAlphamapResolution(int32_t resolution) { m_AlphamapResolution = resolution; }
    int32_t GetBaseMapResolution() const { return m_BaseMapResolution; }
    void SetBaseMapResolution(int32_t resolution) { m_BaseMapResolution = resolution; }

    // Unless the mode says the loading thread ran (bit value 2): makes the alphamaps of groups
    // of four layers whose entry does not resolve (the first all layer 0, the others empty), then
    // marks the base map to be computed.
    void Awaken(int32_t awakeMode);
    // Blends every layer into the base map in 16.16 fixed point, one nearest-texel fetch per layer
    // and texel from a mip level of about one texel per base-map texel; uploads when asked (never
    // on the loading thread, which resolves textures through the thread-safe resolve).
    void RecalculateBasemap(bool upload);
    // True when it was dirty and was computed (and uploaded).
    bool RecalculateBasemapIfDirty();
    // Gives a first computed base map its identity and sends it to the device.
    void UploadBasemap();
    Texture2D* GetBasemap() const { return m_Basemap; }
    bool IsBasemapDirty() const { return m_BasemapDirty; }
    // Alphamap k when it resolves to a texture, else null.
    Texture2D* GetAlphaTexture(int32_t index) const;
    // One weight byte per (alphamap texel, layer), the layers of a texel together: texel t of
    // row r, column c (t = r × resolution + c, rows along the terrain's z) holds layer i at
    // t × layers + i. A first alphamap of another size gives the resolution its size (with a
    // warning); later ones that differ, and missing ones, weigh nothing (with errors). Empty,
    // with an error, when the resolution is outside 1..kMaxResolution.
    void GetAlphamaps(DynamicArray<uint8_t>& out);

    static const char* GetTypeString() { return "SplatDatabase"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(m_Splats, "m_Splats");
        transfer.Transfer(m_AlphaTextures, "m_AlphaTextures");
        transfer.Transfer(m_AlphamapResolution, "m_AlphamapResolution");
        transfer.Transfer(m_BaseMapResolution, "m_BaseMapResolution");
    }

private:
    // A readable alphamap of the resolution filled with the colour, named after its index, or null.
    Texture2D* CreateAlphaTexture(size_t index, float red, float green, float blue, float alpha);
    int32_t ContextID() const;

    TerrainData* m_TerrainData;
    std::vector<SplatPrototype> m_Splats;
    std::vector<PPtr<Texture2D>> m_AlphaTextures;
    int32_t m_AlphamapResolution = kDefaultResolution;
    int32_t m_BaseMapResolution = kDefaultResolution;
    Texture2D* m_Basemap = nullptr;
    bool m_BasemapDirty = true;
};
