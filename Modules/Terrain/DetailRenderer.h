#pragma once

#include "Modules/Terrain/DetailDatabase.h"
#include "Modules/Terrain/DetailPatchNodeAllocator.h"

#include "Runtime/Camera/BaseRenderer.h"
#include "Runtime/Foundation/Math/Vector3.h"
#include "Runtime/Objects/PPtr.h"

#include <cstdint>
#include <functional>
#include <map>

class Camera;
class Material;
class Mesh;
class TerrainData;

// One patch's mesh of one render mode for one camera, kept between frames.
struct DetailPatchRender
{
    Mesh* mesh = nullptr;
    bool visible = false;
    // The database had nothing to build: not asked again until a reset.
    bool noMesh = false;
    bool initialized = false;
    int32_t lastUsed = 0;
    int32_t x = 0;
    int32_t y = 0;
};

// One camera's grass and detail objects of a terrain: per render mode the meshes of the patches
// near the camera, built the first time they are needed, culled by distance and frustum, and
// queued each frame with what the shaders need to wave the grass and turn billboards to the
// camera.
class DetailRenderer
{
public:
    static constexpr int32_t kModeCount = kDetailRenderModeCount;
    static constexpr float kCutoff = 0.375f;

    DetailRenderer(PPtr<TerrainData> terrainData, int32_t lightmapIndex, const Vector3f& position);
    ~DetailRenderer();
    DetailRenderer(const DetailRenderer&) = delete;
    DetailRenderer& operator=(const DetailRenderer&) = delete;

    PPtr<TerrainData> GetTerrainDataReference() const { return m_TerrainData; }
    const Vector3f& GetPosition() const { return m_Position; }
    int32_t GetLightmapIndex() const { return m_LightmapIndex; }
    void SetLightmapIndex(int32_t index) { m_LightmapIndex = index; }

    void Render(Camera& camera, int32_t layer, bool collectDetailPatches, float detailDistance, float density);
    // Drops the meshes of the patches the detail database marks dirty.
    void RemoveDirtyPatches();
    // Drops every patch mesh (the heightmap, the density or the whole detail set changed).
    void ResetAll();

    using PatchMap = std::map<int32_t, DetailPatchRender, std::less<int32_t>,
                              DetailPatchNodeAllocator<std::pair<const int32_t, DetailPatchRender>>>;
    const PatchMap& GetPatches(int32_t mode) const { return m_Patches[mode]; }
    Material* GetMaterial(int32_t mode) const { return m_Materials[mode]; }
    float GetWaveTime() const { return m_WaveTime; }

private:
    // The shader values of one mode for this frame: _maxDistanceSqr, then five vectors.
    struct ModeProperties
    {
        static constexpr int32_t kRecordCount = 6;
        static constexpr int32_t kValueCount = 1 + 4 * 5;
        CustomPropertyRecord records[kRecordCount];
        float values[kValueCount] = {};
        CustomPropertyBlock block;
        // The material holds these values already.
        bool materialCurrent = false;
    };

    void FillProperties(int32_t mode, const Vector3f& cameraOffset, float detailDistance, const Vector3f& right,
                        const Vector3f& up);
    DetailPatchRender& GetPatchRender(int32_t x, int32_t y, int32_t mode, int32_t patchCount, float density);

    Material* m_Materials[kModeCount] = {};
    PPtr<TerrainData> m_TerrainData;
    Vector3f m_TerrainSize;
    int32_t m_LightmapIndex;
    PatchMap m_Patches[kModeCount];
    Vector3f m_Position;
    int32_t m_Frame = 0;
    float m_WaveTime = 0.0f;
    // The queued renderers of a mode all point at its values, kept here between frames so that a
    // frame over cached patches allocates nothing; they are drawn before the next render.
    ModeProperties m_Properties[kModeCount];
};
