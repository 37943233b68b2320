#pragma once

#include "Runtime/Foundation/Math/Vector2.h"
#include "Runtime/Objects/PPtr.h"

#include <cstdint>
#include <vector>

class Material;
class Shader;
class TerrainData;
class Texture2D;

// The materials one terrain renderer draws its patches with: one pass material per group of four
// splat layers (the first-pass shader, then the add-pass shader, each pass one queue later) and
// one material showing the pre-blended base map. They follow a custom material template when the
// terrain has one (its shader and dependencies, its properties and keywords); a different template
// starts over. Every material is a hidden run-time object of its own.
class SplatMaterials
{
public:
    explicit SplatMaterials(PPtr<TerrainData> terrainData);
    ~SplatMaterials() { Cleanup(); }
    SplatMaterials(const SplatMaterials&) = delete;
    SplatMaterials& operator=(const SplatMaterials&) = delete;

    Material* GetBasemapMaterial(Material* materialTemplate);
    // The pass materials and their count: max(1, ceil(layers / 4)), or fewer when a pass's shader
    // does not blend four splats (then the first pass shows the base map).
    Material* const* GetSplatMaterials(Material* materialTemplate, int32_t& passes);
    // Destroys every material made here.
    void Cleanup();

    Shader* GetFirstPassShader() const { return m_FirstPassShader; }
    Shader* GetAddPassShader() const { return m_AddPassShader; }
    Shader* GetBasemapShader() const { return m_BasemapShader; }

private:
    // What a pass material was last given: setting the same again each frame would cost every
    // property's lookup by name.
    struct AppliedPass
    {
        bool valid = false;
        bool blendsFourSplats = false;
        int32_t basemap = 0;
        int32_t control = 0;
        int32_t textures[4] = {};
        int32_t normals[4] = {};
        bool layers[4] = {};
        Vector2f scales[4];
        Vector2f offsets[4];
        bool operator==(const AppliedPass& other) const;
    };

    void FindShaders(Material* materialTemplate);
    // The pass's values: the control texture and the four slots' layers (nothing past the last).
    AppliedPass PassValues(int32_t pass, const TerrainData& terrainData, Texture2D* basemap) const;
    void Apply(Material& material, const AppliedPass& values);

    PPtr<TerrainData> m_TerrainData;
    Shader* m_BasemapShader = nullptr;
    Shader* m_FirstPassShader = nullptr;
    Shader* m_AddPassShader = nullptr;
    // Pass p at index p; grows with the layer count.
    std::vector<Material*> m_PassMaterials;
    std::vector<AppliedPass> m_Applied;
    Material* m_BasemapMaterial = nullptr;
    PPtr<Material> m_Template;
};
