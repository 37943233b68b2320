#pragma once

#include "Kits/Lintra/LintraCorlib.h"
#include "Kits/Lintra/LintraRegistration.h"
#include "ScriptingAPI/Core/EngineObjects.h"
#include "ScriptingAPI/Math/Vector2.h"
#include "ScriptingAPI/Math/Vector3.h"
#include "ScriptingAPI/Terrain/TerrainEnums.h"
#include "ScriptingAPI/Terrain/TreeInstance.h"

#include <cstdint>

// KestoEngine.Terrain: the terrain component as scripts see it. A script component that keeps
// the terrain's settings in its own serialized fields and owns a native terrain instance, made on
// its first use and kept in step with the fields: every setter stores the field and passes the
// value on, every getter puts the field back on the native side when the two differ, so the
// fields are the authority.
namespace KestoEngine
{
struct Material;
struct TerrainData;

struct Terrain : MonoBehaviour
{
    LINTRA_OBJECT(Terrain, MonoBehaviour)

    TerrainData* m_TerrainData;
    float m_TreeDistance;
    float m_TreeBillboardDistance;
    float m_TreeCrossFadeLength;
    int32_t m_TreeMaximumFullLODCount;
    float m_DetailObjectDistance;
    float m_DetailObjectDensity;
    float m_HeightmapPixelError;
    // The base map distance.
    float m_SplatMapDistance;
    int32_t m_HeightmapMaximumLOD;
    bool m_CastShadows;
    int32_t m_LightmapIndex;
    int32_t m_LightmapSize;
    bool m_DrawTreesAndFoliage;
    bool m_CollectDetailPatches;
    Material* m_MaterialTemplate;
    // The native instance; 0 until the first use builds it.
    intptr_t m_TerrainInstance;

    void ctor();

    // The native instance, built on the first call and given every setting; a destroyed
    // component raises System.NullReferenceException.
    intptr_t get_InstanceObject();
    void set_InstanceObject(intptr_t value);

    LINTRA_DECLARE_METHOD(lintra::kMethodPrivate, void, OnEnable)
    LINTRA_DECLARE_METHOD(lintra::kMethodPrivate, void, OnDisable)
    LINTRA_DECLARE_METHOD(lintra::kMethodPrivate, void, OnDestroy)
    LINTRA_DECLARE_METHOD(lintra::kMethodPrivate, void, OnTerrainChanged, TerrainChangedFlags flags)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, void, SetLightmapIndex, int32_t value)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, void, ShiftLightmapIndex, int32_t offset)

    void Flush();
    void ApplyDelayedHeightmapModification();
    TerrainRenderFlags get_editorRenderFlags();
    void set_editorRenderFlags(TerrainRenderFlags value);

    static Terrain* get_activeTerrain();
    // A new array of every enabled terrain, in the order they were first enabled.
    static lintra::ArrayOf<Terrain*>* get_activeTerrains();

    TerrainData* get_terrainData();
    void set_terrainData(TerrainData* value);
    float get_treeDistance();
    void set_treeDistance(float value);
    float get_treeBillboardDistance();
    void set_treeBillboardDistance(float value);
    float get_treeCrossFadeLength();
    void set_treeCrossFadeLength(float value);
    int32_t get_treeMaximumFullLODCount();
    void set_treeMaximumFullLODCount(int32_t value);
    float get_detailObjectDistance();
    void set_detailObjectDistance(float value);
    float get_detailObjectDensity();
    void set_detailObjectDensity(float value);
    float get_heightmapPixelError();
    void set_heightmapPixelError(float value);
    int32_t get_heightmapMaximumLOD();
    void set_heightmapMaximumLOD(int32_t value);
    float get_basemapDistance();
    void set_basemapDistance(float value);
    // The base map distance under its former name.
    float get_splatmapDistance();
    void set_splatmapDistance(float value);
    bool get_castShadows();
    void set_castShadows(bool value);
    int32_t get_lightmapIndex();
    void set_lightmapIndex(int32_t value);
    int32_t get_lightmapSize();
    void set_lightmapSize(int32_t value);
    Material* get_materialTemplate();
    void set_materialTemplate(Material* value);
    bool get_drawTreesAndFoliage();
    void set_drawTreesAndFoliage(bool value);
    bool get_collectDetailPatches();
    void set_collectDetailPatches(bool value);

    // The surface height under the point, above the terrain's position.
    float SampleHeight(Vector3 worldPosition);
    // Terrains whose borders meet this one's; null for none on that side.
    void SetNeighbors(Terrain* left, Terrain* top, Terrain* right, Terrain* bottom);
    Vector3 GetPosition();
    // Plants the tree on the ground (its position's y is not used); nothing is planted without
    // terrain data or for a prototype that does not exist, which is logged.
    void AddTreeInstance(TreeInstance instance);
    // Removes the trees of the prototype (-1: of every prototype) within the radius of the
    // position, both in the terrain's normalized x and z.
    void RemoveTrees(Vector2 position, float radius, int32_t prototypeIndex);

    // A static game object named "Terrain" with a Terrain and a TerrainCollider on the asset,
    // enabled.
    static GameObject* CreateTerrainGameObject(TerrainData* assignTerrain);
    // Disables the enabled terrains without data and enables again those their data no longer
    // lists as users.
    static void ReconnectTerrainData();

    // Raises System.NullReferenceException once the component is destroyed.
    void MakeSureObjectIsAlive();
    // A new native instance for this component's game object.
    intptr_t Construct();
};

// Named by the scripting API's registration so that this file's registrations are linked in.
void LinkTerrainClasses();
} // namespace KestoEngine
