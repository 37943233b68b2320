#pragma once

#include "Runtime/Foundation/Math/Vector2.h"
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
// one per group of four layers (a channel each).
class SplatDatabase
{
public:
    static constexpr int32_t kDefaultResolution = 512;

    explicit SplatDatabase(TerrainData& owner) : m_TerrainData(&owner) {}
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
    TerrainData* m_TerrainData;
    std::vector<SplatPrototype> m_Splats;
    std::vector<PPtr<Texture2D>> m_AlphaTextures;
    int32_t m_AlphamapResolution = kDefaultResolution;
    int32_t m_BaseMapResolution = kDefaultResolution;
};
