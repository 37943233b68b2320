// The internal calls of the scripting Terrain component, of TerrainData and of TerrainCollider.
// The component's calls take the native instance it made with Construct and trust it: only the
// component itself hands it over. Missing components and terrain data raise the empty-message
// System.NullReferenceException.
#include "Modules/Terrain/TerrainClasses.h"
#include "Modules/Terrain/TerrainInstance.h"

#include "Kits/Lintra/LintraInternalCalls.h"
#include "Runtime/Mono/CommonScriptingClasses.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Mono/ScriptingBackend.h"
#include "Runtime/Mono/ScriptingComponentQueries.h"
#include "Runtime/Objects/ObjectOfClass.h"
#include "Runtime/Objects/ScriptComponentFunctions.h"
#include "Runtime/Objects/ScriptingObjectConversion.h"
#include "Runtime/Player/ModuleInterfaces.h"
#include "Runtime/Shaders/Assets/Material.h"

#include <type_traits>

namespace
{
template <class Function>
void RegisterTerrainCall(const char* name, Function* function)
{
    static_assert(std::is_function_v<Function>, "bindings are plain functions");
    lintra::runtime_api_add_internal_call(name, reinterpret_cast<const void*>(function));
}

TerrainInstance* Instance(intptr_t terrainInstance)
{
    return reinterpret_cast<TerrainInstance*>(terrainInstance);
}

// The scripting Terrain component on the terrain's game object; null when it has none.
ScriptingObject TerrainInstanceToScriptingObject(const TerrainInstance* terrain)
{
    ScriptingClass terrainClass = GetCommonScriptingClasses().terrain;
    GameObject* gameObject = terrain != nullptr ? terrain->GetGameObject() : nullptr;
    return gameObject != nullptr && terrainClass != nullptr ? GetComponentOfClass(*gameObject, terrainClass) : nullptr;
}

void Terrain_MakeSureObjectIsAlive(ScriptingObject self)
{
    ScriptingObjectToOrThrow<MonoBehaviour>(self);
}

intptr_t Terrain_Construct(ScriptingObject self)
{
    MonoBehaviour* behaviour = ScriptingObjectToOrThrow<MonoBehaviour>(self);
    return reinterpret_cast<intptr_t>(CreateTerrainInstance(behaviour->GetGameObject()));
}

void Terrain_Cleanup(intptr_t terrainInstance)
{
    DestroyTerrainInstance(Instance(terrainInstance));
}

ScriptingObject Terrain_GetTerrainData(intptr_t terrainInstance)
{
    return GetOrCreateScriptingWrapper(Instance(terrainInstance)->GetTerrainData());
}

void Terrain_SetTerrainData(intptr_t terrainInstance, ScriptingObject value)
{
    Instance(terrainInstance)->SetTerrainData(PPtr<TerrainData>(GetWrapperInstanceID(value)));
}

ScriptingObject Terrain_GetMaterialTemplate(intptr_t terrainInstance)
{
    return GetOrCreateScriptingWrapper(ResolveObjectOfClass(Instance(terrainInstance)->GetMaterialTemplate()));
}

void Terrain_SetMaterialTemplate(intptr_t terrainInstance, ScriptingObject value)
{
    const Material* material = ScriptingObjectTo<Material>(value);
    Instance(terrainInstance)->SetMaterialTemplate(PPtr<Material>(material != nullptr ? material->GetInstanceID() : 0));
}

// Booleans cross the managed boundary as 0 or 1.
template <class Value>
using ScriptValue = std::conditional_t<std::is_same_v<Value, bool>, int32_t, Value>;

// A plain setting: the getter reads the field, the setter stores through the instance's own
// setter.
template <class Value, Value (TerrainInstance::*Get)() const>
ScriptValue<Value> GetSetting(intptr_t terrainInstance)
{
    return static_cast<ScriptValue<Value>>((Instance(terrainInstance)->*Get)());
}

template <class Value, void (TerrainInstance::*Set)(Value)>
void SetSetting(intptr_t terrainInstance, ScriptValue<Value> value)
{
    if constexpr (std::is_same_v<Value, bool>)
        (Instance(terrainInstance)->*Set)(value != 0);
    else
        (Instance(terrainInstance)->*Set)(value);
}

// The lightmap size reads back as it was made: nothing sets it.
void Terrain_SetLightmapSize(intptr_t, int32_t)
{
}

void Terrain_OnEnable(intptr_t terrainInstance)
{
    Instance(terrainInstance)->OnEnable();
}

void Terrain_OnDisable(intptr_t terrainInstance)
{
    Instance(terrainInstance)->OnDisable();
}

void Terrain_Flush(intptr_t terrainInstance)
{
    Instance(terrainInstance)->Flush();
}

Vector3f Terrain_GetPosition(intptr_t terrainInstance)
{
    return Instance(terrainInstance)->GetPosition();
}

void Terrain_ApplyDelayedHeightmapModification(intptr_t terrainInstance)
{
    Instance(terrainInstance)->ApplyDelayedHeightmapModification();
}

float Terrain_SampleHeight(ScriptingObject, intptr_t terrainInstance, const Vector3f* worldPosition)
{
    return Instance(terrainInstance)->SampleHeight(*worldPosition);
}

// The scripts' TreeInstance has the engine record's layout.
void Terrain_AddTreeInstance(ScriptingObject, intptr_t terrainInstance, const TreeInstance* tree)
{
    Instance(terrainInstance)->AddTreeInstance(*tree);
}

void Terrain_RemoveTrees(ScriptingObject, intptr_t terrainInstance, const Vector2f* position, float radius,
                         int32_t prototypeIndex)
{
    Instance(terrainInstance)->RemoveTrees(*position, radius, prototypeIndex);
}

void Terrain_OnTerrainChanged(intptr_t terrainInstance, int32_t flags)
{
    Instance(terrainInstance)->OnTerrainChanged(flags);
}

void Terrain_SetNeighbors(intptr_t terrainInstance, intptr_t left, intptr_t top, intptr_t right, intptr_t bottom)
{
    Instance(terrainInstance)->SetNeighbors(Instance(left), Instance(top), Instance(right), Instance(bottom));
}

ScriptingObject Terrain_get_activeTerrain()
{
    ITerrainManager* manager = GetITerrainManager();
    return manager != nullptr ? TerrainInstanceToScriptingObject(manager->GetActiveTerrain()) : nullptr;
}

ScriptingArray Terrain_get_activeTerrains()
{
    ITerrainManager* manager = GetITerrainManager();
    // The walk below reaches no script, but the list is copied all the same so that nothing the
    // conversions do can change it under the loop.
    DynamicArray<TerrainInstance*> terrains(kMemTempAlloc);
    if (manager != nullptr)
        terrains = manager->GetTerrainList();
    ScriptingArray array = ScriptingArrayNew(GetCommonScriptingClasses().terrain, static_cast<int>(terrains.size()));
    for (size_t i = 0; i < terrains.size(); ++i)
        ScriptingArraySetObject(array, static_cast<int>(i), TerrainInstanceToScriptingObject(terrains[i]));
    return array;
}

int32_t TerrainData_HasUser(ScriptingObject self, ScriptingObject user)
{
    const TerrainData* terrainData = ScriptingObjectToOrThrow<TerrainData>(self);
    return terrainData->HasUser(ScriptingObjectTo<GameObject>(user)) ? 1 : 0;
}

void TerrainCollider_set_terrainData(ScriptingObject self, ScriptingObject value)
{
    ScriptingObjectToOrThrow<TerrainCollider>(self)->SetTerrainData(PPtr<TerrainData>(GetWrapperInstanceID(value)));
}

template <class Value, Value (TerrainInstance::*Get)() const, void (TerrainInstance::*Set)(Value)>
void RegisterSetting(const char* getName, const char* setName)
{
    RegisterTerrainCall(getName, &GetSetting<Value, Get>);
    RegisterTerrainCall(setName, &SetSetting<Value, Set>);
}
} // namespace

void RegisterTerrainBindings()
{
    using T = TerrainInstance;
    RegisterTerrainCall("KestoEngine.Terrain::MakeSureObjectIsAlive", &Terrain_MakeSureObjectIsAlive);
    RegisterTerrainCall("KestoEngine.Terrain::Construct", &Terrain_Construct);
    RegisterTerrainCall("KestoEngine.Terrain::Cleanup", &Terrain_Cleanup);
    RegisterTerrainCall("KestoEngine.Terrain::Internal_GetTerrainData", &Terrain_GetTerrainData);
    RegisterTerrainCall("KestoEngine.Terrain::Internal_SetTerrainData", &Terrain_SetTerrainData);
    RegisterSetting<float, &T::GetTreeDistance, &T::SetTreeDistance>("KestoEngine.Terrain::Internal_GetTreeDistance",
                                                                      "KestoEngine.Terrain::Internal_SetTreeDistance");
    RegisterSetting<float, &T::GetTreeBillboardDistance, &T::SetTreeBillboardDistance>(
        "KestoEngine.Terrain::Internal_GetTreeBillboardDistance", "KestoEngine.Terrain::Internal_SetTreeBillboardDistance");
    RegisterSetting<float, &T::GetTreeCrossFadeLength, &T::SetTreeCrossFadeLength>(
        "KestoEngine.Terrain::Internal_GetTreeCrossFadeLength", "KestoEngine.Terrain::Internal_SetTreeCrossFadeLength");
    RegisterSetting<int32_t, &T::GetTreeMaximumFullLODCount, &T::SetTreeMaximumFullLODCount>(
        "KestoEngine.Terrain::Internal_GetTreeMaximumFullLODCount",
        "KestoEngine.Terrain::Internal_SetTreeMaximumFullLODCount");
    RegisterSetting<float, &T::GetDetailObjectDistance, &T::SetDetailObjectDistance>(
        "KestoEngine.Terrain::Internal_GetDetailObjectDistance", "KestoEngine.Terrain::Internal_SetDetailObjectDistance");
    RegisterSetting<float, &T::GetDetailObjectDensity, &T::SetDetailObjectDensity>(
        "KestoEngine.Terrain::Internal_GetDetailObjectDensity", "KestoEngine.Terrain::Internal_SetDetailObjectDensity");
    RegisterSetting<float, &T::GetHeightmapPixelError, &T::SetHeightmapPixelError>(
        "KestoEngine.Terrain::Internal_GetHeightmapPixelError", "KestoEngine.Terrain::Internal_SetHeightmapPixelError");
    RegisterSetting<int32_t, &T::GetHeightmapMaximumLOD, &T::SetHeightmapMaximumLOD>(
        "KestoEngine.Terrain::Internal_GetHeightmapMaximumLOD", "KestoEngine.Terrain::Internal_SetHeightmapMaximumLOD");
    RegisterSetting<float, &T::GetBasemapDistance, &T::SetBasemapDistance>(
        "KestoEngine.Terrain::Internal_GetBasemapDistance", "KestoEngine.Terrain::Internal_SetBasemapDistance");
    RegisterSetting<bool, &T::GetCastShadows, &T::SetCastShadows>("KestoEngine.Terrain::Internal_GetCastShadows",
                                                                   "KestoEngine.Terrain::Internal_SetCastShadows");
    RegisterSetting<int32_t, &T::GetLightmapIndex, &T::SetLightmapIndex>(
        "KestoEngine.Terrain::Internal_GetLightmapIndex", "KestoEngine.Terrain::Internal_SetLightmapIndex");
    RegisterTerrainCall("KestoEngine.Terrain::Internal_GetLightmapSize", &GetSetting<int32_t, &T::GetLightmapSize>);
    RegisterTerrainCall("KestoEngine.Terrain::Internal_SetLightmapSize", &Terrain_SetLightmapSize);
    RegisterSetting<bool, &T::GetDrawTreesAndFoliage, &T::SetDrawTreesAndFoliage>(
        "KestoEngine.Terrain::Internal_GetDrawTreesAndFoliage", "KestoEngine.Terrain::Internal_SetDrawTreesAndFoliage");
    RegisterSetting<bool, &T::GetCollectDetailPatches, &T::SetCollectDetailPatches>(
        "KestoEngine.Terrain::Internal_GetCollectDetailPatches", "KestoEngine.Terrain::Internal_SetCollectDetailPatches");
    RegisterTerrainCall("KestoEngine.Terrain::Internal_GetMaterialTemplate", &Terrain_GetMaterialTemplate);
    RegisterTerrainCall("KestoEngine.Terrain::Internal_SetMaterialTemplate", &Terrain_SetMaterialTemplate);
    RegisterSetting<int32_t, &T::GetEditorRenderFlags, &T::SetEditorRenderFlags>(
        "KestoEngine.Terrain::GetEditorRenderFlags", "KestoEngine.Terrain::SetEditorRenderFlags");
    RegisterTerrainCall("KestoEngine.Terrain::Internal_OnEnable", &Terrain_OnEnable);
    RegisterTerrainCall("KestoEngine.Terrain::Internal_OnDisable", &Terrain_OnDisable);
    RegisterTerrainCall("KestoEngine.Terrain::Internal_Flush", &Terrain_Flush);
    RegisterTerrainCall("KestoEngine.Terrain::Internal_GetPosition", &Terrain_GetPosition);
    RegisterTerrainCall("KestoEngine.Terrain::Internal_ApplyDelayedHeightmapModification",
                        &Terrain_ApplyDelayedHeightmapModification);
    RegisterTerrainCall("KestoEngine.Terrain::INTERNAL_CALL_Internal_SampleHeight", &Terrain_SampleHeight);
    RegisterTerrainCall("KestoEngine.Terrain::INTERNAL_CALL_Internal_AddTreeInstance", &Terrain_AddTreeInstance);
    RegisterTerrainCall("KestoEngine.Terrain::INTERNAL_CALL_Internal_RemoveTrees", &Terrain_RemoveTrees);
    RegisterTerrainCall("KestoEngine.Terrain::Internal_OnTerrainChanged", &Terrain_OnTerrainChanged);
    RegisterTerrainCall("KestoEngine.Terrain::Internal_SetNeighbors", &Terrain_SetNeighbors);
    RegisterTerrainCall("KestoEngine.Terrain::get_activeTerrain", &Terrain_get_activeTerrain);
    RegisterTerrainCall("KestoEngine.Terrain::get_activeTerrains", &Terrain_get_activeTerrains);
    RegisterTerrainCall("KestoEngine.TerrainData::HasUser", &TerrainData_HasUser);
    RegisterTerrainCall("KestoEngine.TerrainCollider::set_terrainData", &TerrainCollider_set_terrainData);
}
