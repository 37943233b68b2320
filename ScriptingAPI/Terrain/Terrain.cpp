#include "ScriptingAPI/Terrain/Terrain.h"

#include "Kits/Lintra/LintraCast.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/InternalCallBinding.h"
#include "ScriptingAPI/Core/ScriptAttributes.h"
#include "ScriptingAPI/Graphics/Material.h"
#include "ScriptingAPI/Terrain/TerrainCollider.h"
#include "ScriptingAPI/Terrain/TerrainData.h"

#include <type_traits>

namespace KestoEngine
{
// clang-format off
LINTRA_CLASS(Terrain, "KestoEngine.dll", "KestoEngine", "Terrain", MonoBehaviour, lintra::kClassPublic | lintra::kClassSealed)
    LINTRA_FIELD(m_TerrainData, lintra::kFieldPrivate) LINTRA_ATTR(SerializeField)
    LINTRA_FIELD(m_TreeDistance, lintra::kFieldPrivate) LINTRA_ATTR(SerializeField)
    LINTRA_FIELD(m_TreeBillboardDistance, lintra::kFieldPrivate) LINTRA_ATTR(SerializeField)
    LINTRA_FIELD(m_TreeCrossFadeLength, lintra::kFieldPrivate) LINTRA_ATTR(SerializeField)
    LINTRA_FIELD(m_TreeMaximumFullLODCount, lintra::kFieldPrivate) LINTRA_ATTR(SerializeField)
    LINTRA_FIELD(m_DetailObjectDistance, lintra::kFieldPrivate) LINTRA_ATTR(SerializeField)
    LINTRA_FIELD(m_DetailObjectDensity, lintra::kFieldPrivate) LINTRA_ATTR(SerializeField)
    LINTRA_FIELD(m_HeightmapPixelError, lintra::kFieldPrivate) LINTRA_ATTR(SerializeField)
    LINTRA_FIELD(m_SplatMapDistance, lintra::kFieldPrivate) LINTRA_ATTR(SerializeField)
    LINTRA_FIELD(m_HeightmapMaximumLOD, lintra::kFieldPrivate) LINTRA_ATTR(SerializeField)
    LINTRA_FIELD(m_CastShadows, lintra::kFieldPrivate) LINTRA_ATTR(SerializeField)
    LINTRA_FIELD(m_LightmapIndex, lintra::kFieldPrivate) LINTRA_ATTR(SerializeField)
    LINTRA_FIELD(m_LightmapSize, lintra::kFieldPrivate) LINTRA_ATTR(SerializeField)
    LINTRA_FIELD(m_DrawTreesAndFoliage, lintra::kFieldPrivate) LINTRA_ATTR(SerializeField)
    LINTRA_FIELD(m_CollectDetailPatches, lintra::kFieldPrivate) LINTRA_ATTR(SerializeField)
    LINTRA_FIELD(m_MaterialTemplate, lintra::kFieldPrivate) LINTRA_ATTR(SerializeField)
    LINTRA_FIELD(m_TerrainInstance, lintra::kFieldPrivate)
    LINTRA_CTOR(ctor)
    LINTRA_METHOD(get_InstanceObject, lintra::kMethodPrivate)
    LINTRA_METHOD(set_InstanceObject, lintra::kMethodPrivate)
    LINTRA_METHOD(Flush, lintra::kMethodPublic)
    LINTRA_METHOD(ApplyDelayedHeightmapModification, lintra::kMethodPublic)
    LINTRA_METHOD(get_editorRenderFlags, lintra::kMethodPublic)
    LINTRA_METHOD(set_editorRenderFlags, lintra::kMethodPublic)
    LINTRA_METHOD(get_activeTerrain, lintra::kMethodPublic)
    LINTRA_METHOD(get_activeTerrains, lintra::kMethodPublic)
    LINTRA_METHOD(get_terrainData, lintra::kMethodPublic)
    LINTRA_METHOD(set_terrainData, lintra::kMethodPublic)
    LINTRA_METHOD(get_treeDistance, lintra::kMethodPublic)
    LINTRA_METHOD(set_treeDistance, lintra::kMethodPublic)
    LINTRA_METHOD(get_treeBillboardDistance, lintra::kMethodPublic)
    LINTRA_METHOD(set_treeBillboardDistance, lintra::kMethodPublic)
    LINTRA_METHOD(get_treeCrossFadeLength, lintra::kMethodPublic)
    LINTRA_METHOD(set_treeCrossFadeLength, lintra::kMethodPublic)
    LINTRA_METHOD(get_treeMaximumFullLODCount, lintra::kMethodPublic)
    LINTRA_METHOD(set_treeMaximumFullLODCount, lintra::kMethodPublic)
    LINTRA_METHOD(get_detailObjectDistance, lintra::kMethodPublic)
    LINTRA_METHOD(set_detailObjectDistance, lintra::kMethodPublic)
    LINTRA_METHOD(get_detailObjectDensity, lintra::kMethodPublic)
    LINTRA_METHOD(set_detailObjectDensity, lintra::kMethodPublic)
    LINTRA_METHOD(get_heightmapPixelError, lintra::kMethodPublic)
    LINTRA_METHOD(set_heightmapPixelError, lintra::kMethodPublic)
    LINTRA_METHOD(get_heightmapMaximumLOD, lintra::kMethodPublic)
    LINTRA_METHOD(set_heightmapMaximumLOD, lintra::kMethodPublic)
    LINTRA_METHOD(get_basemapDistance, lintra::kMethodPublic)
    LINTRA_METHOD(set_basemapDistance, lintra::kMethodPublic)
    LINTRA_METHOD(get_splatmapDistance, lintra::kMethodPublic)
    LINTRA_METHOD(set_splatmapDistance, lintra::kMethodPublic)
    LINTRA_METHOD(get_castShadows, lintra::kMethodPublic)
    LINTRA_METHOD(set_castShadows, lintra::kMethodPublic)
    LINTRA_METHOD(get_lightmapIndex, lintra::kMethodPublic)
    LINTRA_METHOD(set_lightmapIndex, lintra::kMethodPublic)
    LINTRA_METHOD(get_lightmapSize, lintra::kMethodPublic)
    LINTRA_METHOD(set_lightmapSize, lintra::kMethodPublic)
    LINTRA_METHOD(get_materialTemplate, lintra::kMethodPublic)
    LINTRA_METHOD(set_materialTemplate, lintra::kMethodPublic)
    LINTRA_METHOD(get_drawTreesAndFoliage, lintra::kMethodPublic)
    LINTRA_METHOD(set_drawTreesAndFoliage, lintra::kMethodPublic)
    LINTRA_METHOD(get_collectDetailPatches, lintra::kMethodPublic)
    LINTRA_METHOD(set_collectDetailPatches, lintra::kMethodPublic)
    LINTRA_METHOD(SampleHeight, lintra::kMethodPublic)
    LINTRA_METHOD(SetNeighbors, lintra::kMethodPublic)
    LINTRA_METHOD(GetPosition, lintra::kMethodPublic)
    LINTRA_METHOD(AddTreeInstance, lintra::kMethodPublic)
    LINTRA_METHOD(RemoveTrees, lintra::kMethodPublic)
    LINTRA_METHOD(CreateTerrainGameObject, lintra::kMethodPublic)
    LINTRA_METHOD(ReconnectTerrainData, lintra::kMethodPublic)
    LINTRA_METHOD(MakeSureObjectIsAlive, lintra::kMethodPrivate)
    LINTRA_METHOD(Construct, lintra::kMethodPrivate)
LINTRA_END()
// clang-format on

void LinkTerrainClasses()
{
}

namespace
{
// One setting's pair of internal calls, each resolved on its first use. Booleans cross as 0 or
// 1, engine objects as their wrappers.
template <class Native>
struct SettingCalls
{
    const char* getSignature;
    const char* setSignature;
    Native (*get)(intptr_t) = nullptr;
    void (*set)(intptr_t, Native) = nullptr;
};

template <class Field>
using NativeOf = std::conditional_t<std::is_same_v<Field, bool>, int32_t,
                                    std::conditional_t<std::is_pointer_v<Field>, Object*, Field>>;

template <class Field>
NativeOf<Field> ToNative(Field value)
{
    if constexpr (std::is_same_v<Field, bool>)
        return value ? 1 : 0;
    else
        return value;
}

bool Differs(Object* a, Object* b)
{
    return Object::op_Inequality(a, b);
}

template <class Value>
bool Differs(Value a, Value b)
{
    return a != b;
}

SettingCalls<Object*> s_TerrainData{"KestoEngine.Terrain::Internal_GetTerrainData(System.IntPtr)",
                                    "KestoEngine.Terrain::Internal_SetTerrainData(System.IntPtr,KestoEngine.TerrainData)"};
SettingCalls<float> s_TreeDistance{"KestoEngine.Terrain::Internal_GetTreeDistance(System.IntPtr)",
                                   "KestoEngine.Terrain::Internal_SetTreeDistance(System.IntPtr,System.Single)"};
SettingCalls<float> s_TreeBillboardDistance{
    "KestoEngine.Terrain::Internal_GetTreeBillboardDistance(System.IntPtr)",
    "KestoEngine.Terrain::Internal_SetTreeBillboardDistance(System.IntPtr,System.Single)"};
SettingCalls<float> s_TreeCrossFadeLength{"KestoEngine.Terrain::Internal_GetTreeCrossFadeLength(System.IntPtr)",
                                          "KestoEngine.Terrain::Internal_SetTreeCrossFadeLength(System.IntPtr,System.Single)"};
SettingCalls<int32_t> s_TreeMaximumFullLODCount{
    "KestoEngine.Terrain::Internal_GetTreeMaximumFullLODCount(System.IntPtr)",
    "KestoEngine.Terrain::Internal_SetTreeMaximumFullLODCount(System.IntPtr,System.Int32)"};
SettingCalls<float> s_DetailObjectDistance{
    "KestoEngine.Terrain::Internal_GetDetailObjectDistance(System.IntPtr)",
    "KestoEngine.Terrain::Internal_SetDetailObjectDistance(System.IntPtr,System.Single)"};
SettingCalls<float> s_DetailObjectDensity{
    "KestoEngine.Terrain::Internal_GetDetailObjectDensity(System.IntPtr)",
    "KestoEngine.Terrain::Internal_SetDetailObjectDensity(System.IntPtr,System.Single)"};
SettingCalls<float> s_HeightmapPixelError{
    "KestoEngine.Terrain::Internal_GetHeightmapPixelError(System.IntPtr)",
    "KestoEngine.Terrain::Internal_SetHeightmapPixelError(System.IntPtr,System.Single)"};
SettingCalls<float> s_BasemapDistance{"KestoEngine.Terrain::Internal_GetBasemapDistance(System.IntPtr)",
                                      "KestoEngine.Terrain::Internal_SetBasemapDistance(System.IntPtr,System.Single)"};
SettingCalls<int32_t> s_HeightmapMaximumLOD{
    "KestoEngine.Terrain::Internal_GetHeightmapMaximumLOD(System.IntPtr)",
    "KestoEngine.Terrain::Internal_SetHeightmapMaximumLOD(System.IntPtr,System.Int32)"};
SettingCalls<int32_t> s_CastShadows{"KestoEngine.Terrain::Internal_GetCastShadows(System.IntPtr)",
                                    "KestoEngine.Terrain::Internal_SetCastShadows(System.IntPtr,System.Boolean)"};
SettingCalls<int32_t> s_LightmapIndex{"KestoEngine.Terrain::Internal_GetLightmapIndex(System.IntPtr)",
                                      "KestoEngine.Terrain::Internal_SetLightmapIndex(System.IntPtr,System.Int32)"};
SettingCalls<int32_t> s_LightmapSize{"KestoEngine.Terrain::Internal_GetLightmapSize(System.IntPtr)",
                                     "KestoEngine.Terrain::Internal_SetLightmapSize(System.IntPtr,System.Int32)"};
SettingCalls<int32_t> s_DrawTreesAndFoliage{
    "KestoEngine.Terrain::Internal_GetDrawTreesAndFoliage(System.IntPtr)",
    "KestoEngine.Terrain::Internal_SetDrawTreesAndFoliage(System.IntPtr,System.Boolean)"};
SettingCalls<int32_t> s_CollectDetailPatches{
    "KestoEngine.Terrain::Internal_GetCollectDetailPatches(System.IntPtr)",
    "KestoEngine.Terrain::Internal_SetCollectDetailPatches(System.IntPtr,System.Boolean)"};
SettingCalls<Object*> s_MaterialTemplate{
    "KestoEngine.Terrain::Internal_GetMaterialTemplate(System.IntPtr)",
    "KestoEngine.Terrain::Internal_SetMaterialTemplate(System.IntPtr,KestoEngine.Material)"};
SettingCalls<int32_t> s_EditorRenderFlags{"KestoEngine.Terrain::GetEditorRenderFlags(System.IntPtr)",
                                          "KestoEngine.Terrain::SetEditorRenderFlags(System.IntPtr,System.Int32)"};

template <class Native>
void PushSetting(SettingCalls<Native>& calls, intptr_t instance, Native value)
{
    BindInternalCall(calls.set, calls.setSignature)(instance, value);
}

// The field, written back to the native side when that side holds another value.
template <class Field>
Field ReadSetting(Terrain* self, SettingCalls<NativeOf<Field>>& calls, Field field)
{
    const intptr_t instance = self->get_InstanceObject();
    if (Differs(BindInternalCall(calls.get, calls.getSignature)(instance), ToNative(field)))
        PushSetting(calls, instance, ToNative(field));
    return field;
}

template <class Field>
void WriteSetting(Terrain* self, SettingCalls<NativeOf<Field>>& calls, Field& field, Field value)
{
    field = value;
    PushSetting(calls, self->get_InstanceObject(), ToNative(value));
}

// The instance's call with no result beyond its pointer.
void CallOnInstance(void (*&cache)(intptr_t), const char* signature, intptr_t instance)
{
    BindInternalCall(cache, signature)(instance);
}
} // namespace

void Terrain::ctor()
{
    MonoBehaviour::ctor();
    m_TerrainData = nullptr;
    m_TreeDistance = 5000.0f;
    m_TreeBillboardDistance = 50.0f;
    m_TreeCrossFadeLength = 5.0f;
    m_TreeMaximumFullLODCount = 50;
    m_DetailObjectDistance = 80.0f;
    m_DetailObjectDensity = 1.0f;
    m_HeightmapPixelError = 5.0f;
    m_SplatMapDistance = 1000.0f;
    m_HeightmapMaximumLOD = 0;
    m_CastShadows = true;
    m_LightmapIndex = -1;
    m_LightmapSize = 1024;
    m_DrawTreesAndFoliage = true;
    m_CollectDetailPatches = true;
    m_MaterialTemplate = nullptr;
    m_TerrainInstance = 0;
}

void Terrain::MakeSureObjectIsAlive()
{
    static void (*s_Function)(Terrain*) = nullptr;
    BindInternalCall(s_Function, "KestoEngine.Terrain::MakeSureObjectIsAlive()")(this);
}

intptr_t Terrain::Construct()
{
    static intptr_t (*s_Function)(Terrain*) = nullptr;
    return BindInternalCall(s_Function, "KestoEngine.Terrain::Construct()")(this);
}

intptr_t Terrain::get_InstanceObject()
{
    MakeSureObjectIsAlive();
    if (m_TerrainInstance != 0)
        return m_TerrainInstance;
    const intptr_t instance = Construct();
    m_TerrainInstance = instance;
    PushSetting(s_TerrainData, instance, static_cast<Object*>(m_TerrainData));
    PushSetting(s_TreeDistance, instance, m_TreeDistance);
    PushSetting(s_TreeBillboardDistance, instance, m_TreeBillboardDistance);
    PushSetting(s_TreeCrossFadeLength, instance, m_TreeCrossFadeLength);
    PushSetting(s_TreeMaximumFullLODCount, instance, m_TreeMaximumFullLODCount);
    PushSetting(s_DetailObjectDistance, instance, m_DetailObjectDistance);
    PushSetting(s_DetailObjectDensity, instance, m_DetailObjectDensity);
    PushSetting(s_HeightmapPixelError, instance, m_HeightmapPixelError);
    PushSetting(s_BasemapDistance, instance, m_SplatMapDistance);
    PushSetting(s_HeightmapMaximumLOD, instance, m_HeightmapMaximumLOD);
    PushSetting(s_CastShadows, instance, ToNative(m_CastShadows));
    PushSetting(s_LightmapIndex, instance, m_LightmapIndex);
    PushSetting(s_LightmapSize, instance, m_LightmapSize);
    PushSetting(s_DrawTreesAndFoliage, instance, ToNative(m_DrawTreesAndFoliage));
    PushSetting(s_CollectDetailPatches, instance, ToNative(m_CollectDetailPatches));
    PushSetting(s_MaterialTemplate, instance, static_cast<Object*>(m_MaterialTemplate));
    return instance;
}

void Terrain::set_InstanceObject(intptr_t value)
{
    m_TerrainInstance = value;
}

void Terrain::OnEnable()
{
    static void (*s_Function)(intptr_t) = nullptr;
    CallOnInstance(s_Function, "KestoEngine.Terrain::Internal_OnEnable(System.IntPtr)", get_InstanceObject());
}

void Terrain::OnDisable()
{
    static void (*s_Function)(intptr_t) = nullptr;
    CallOnInstance(s_Function, "KestoEngine.Terrain::Internal_OnDisable(System.IntPtr)", get_InstanceObject());
}

void Terrain::OnDestroy()
{
    OnDisable();
    static void (*s_Function)(intptr_t) = nullptr;
    CallOnInstance(s_Function, "KestoEngine.Terrain::Cleanup(System.IntPtr)", m_TerrainInstance);
    m_TerrainInstance = 0;
}

void Terrain::Flush()
{
    static void (*s_Function)(intptr_t) = nullptr;
    CallOnInstance(s_Function, "KestoEngine.Terrain::Internal_Flush(System.IntPtr)", get_InstanceObject());
}

void Terrain::OnTerrainChanged(TerrainChangedFlags flags)
{
    static void (*s_Function)(intptr_t, int32_t) = nullptr;
    BindInternalCall(s_Function, "KestoEngine.Terrain::Internal_OnTerrainChanged(System.IntPtr,"
                                 "KestoEngine.TerrainChangedFlags)")(get_InstanceObject(), static_cast<int32_t>(flags));
}

void Terrain::ApplyDelayedHeightmapModification()
{
    static void (*s_Function)(intptr_t) = nullptr;
    CallOnInstance(s_Function, "KestoEngine.Terrain::Internal_ApplyDelayedHeightmapModification(System.IntPtr)",
                   get_InstanceObject());
}

TerrainRenderFlags Terrain::get_editorRenderFlags()
{
    const intptr_t instance = get_InstanceObject();
    return static_cast<TerrainRenderFlags>(
        BindInternalCall(s_EditorRenderFlags.get, s_EditorRenderFlags.getSignature)(instance));
}

void Terrain::set_editorRenderFlags(TerrainRenderFlags value)
{
    PushSetting(s_EditorRenderFlags, get_InstanceObject(), static_cast<int32_t>(value));
}

Terrain* Terrain::get_activeTerrain()
{
    static Terrain* (*s_Function)() = nullptr;
    return BindInternalCall(s_Function, "KestoEngine.Terrain::get_activeTerrain()")();
}

lintra::ArrayOf<Terrain*>* Terrain::get_activeTerrains()
{
    static lintra::Array* (*s_Function)() = nullptr;
    return CastToArrayOf<Terrain>(BindInternalCall(s_Function, "KestoEngine.Terrain::get_activeTerrains()")());
}

TerrainData* Terrain::get_terrainData()
{
    ReadSetting(this, s_TerrainData, static_cast<Object*>(m_TerrainData));
    return m_TerrainData;
}

void Terrain::set_terrainData(TerrainData* value)
{
    m_TerrainData = value;
    PushSetting(s_TerrainData, get_InstanceObject(), static_cast<Object*>(value));
}

float Terrain::get_treeDistance()
{
    return ReadSetting(this, s_TreeDistance, m_TreeDistance);
}

void Terrain::set_treeDistance(float value)
{
    WriteSetting(this, s_TreeDistance, m_TreeDistance, value);
}

float Terrain::get_treeBillboardDistance()
{
    return ReadSetting(this, s_TreeBillboardDistance, m_TreeBillboardDistance);
}

void Terrain::set_treeBillboardDistance(float value)
{
    WriteSetting(this, s_TreeBillboardDistance, m_TreeBillboardDistance, value);
}

float Terrain::get_treeCrossFadeLength()
{
    return ReadSetting(this, s_TreeCrossFadeLength, m_TreeCrossFadeLength);
}

void Terrain::set_treeCrossFadeLength(float value)
{
    WriteSetting(this, s_TreeCrossFadeLength, m_TreeCrossFadeLength, value);
}

int32_t Terrain::get_treeMaximumFullLODCount()
{
    return ReadSetting(this, s_TreeMaximumFullLODCount, m_TreeMaximumFullLODCount);
}

void Terrain::set_treeMaximumFullLODCount(int32_t value)
{
    WriteSetting(this, s_TreeMaximumFullLODCount, m_TreeMaximumFullLODCount, value);
}

float Terrain::get_detailObjectDistance()
{
    return ReadSetting(this, s_DetailObjectDistance, m_DetailObjectDistance);
}

void Terrain::set_detailObjectDistance(float value)
{
    WriteSetting(this, s_DetailObjectDistance, m_DetailObjectDistance, value);
}

float Terrain::get_detailObjectDensity()
{
    return ReadSetting(this, s_DetailObjectDensity, m_DetailObjectDensity);
}

void Terrain::set_detailObjectDensity(float value)
{
    WriteSetting(this, s_DetailObjectDensity, m_DetailObjectDensity, value);
}

float Terrain::get_heightmapPixelError()
{
    return ReadSetting(this, s_HeightmapPixelError, m_HeightmapPixelError);
}

void Terrain::set_heightmapPixelError(float value)
{
    WriteSetting(this, s_HeightmapPixelError, m_HeightmapPixelError, value);
}

int32_t Terrain::get_heightmapMaximumLOD()
{
    return ReadSetting(this, s_HeightmapMaximumLOD, m_HeightmapMaximumLOD);
}

void Terrain::set_heightmapMaximumLOD(int32_t value)
{
    WriteSetting(this, s_HeightmapMaximumLOD, m_HeightmapMaximumLOD, value);
}

float Terrain::get_basemapDistance()
{
    return ReadSetting(this, s_BasemapDistance, m_SplatMapDistance);
}

void Terrain::set_basemapDistance(float value)
{
    WriteSetting(this, s_BasemapDistance, m_SplatMapDistance, value);
}

float Terrain::get_splatmapDistance()
{
    return get_basemapDistance();
}

void Terrain::set_splatmapDistance(float value)
{
    set_basemapDistance(value);
}

bool Terrain::get_castShadows()
{
    return ReadSetting(this, s_CastShadows, m_CastShadows);
}

void Terrain::set_castShadows(bool value)
{
    WriteSetting(this, s_CastShadows, m_CastShadows, value);
}

int32_t Terrain::get_lightmapIndex()
{
    return ReadSetting(this, s_LightmapIndex, m_LightmapIndex);
}

void Terrain::set_lightmapIndex(int32_t value)
{
    WriteSetting(this, s_LightmapIndex, m_LightmapIndex, value);
}

int32_t Terrain::get_lightmapSize()
{
    return ReadSetting(this, s_LightmapSize, m_LightmapSize);
}

void Terrain::set_lightmapSize(int32_t value)
{
    WriteSetting(this, s_LightmapSize, m_LightmapSize, value);
}

Material* Terrain::get_materialTemplate()
{
    ReadSetting(this, s_MaterialTemplate, static_cast<Object*>(m_MaterialTemplate));
    return m_MaterialTemplate;
}

void Terrain::set_materialTemplate(Material* value)
{
    m_MaterialTemplate = value;
    PushSetting(s_MaterialTemplate, get_InstanceObject(), static_cast<Object*>(value));
}

bool Terrain::get_drawTreesAndFoliage()
{
    return ReadSetting(this, s_DrawTreesAndFoliage, m_DrawTreesAndFoliage);
}

void Terrain::set_drawTreesAndFoliage(bool value)
{
    WriteSetting(this, s_DrawTreesAndFoliage, m_DrawTreesAndFoliage, value);
}

bool Terrain::get_collectDetailPatches()
{
    return ReadSetting(this, s_CollectDetailPatches, m_CollectDetailPatches);
}

void Terrain::set_collectDetailPatches(bool value)
{
    WriteSetting(this, s_CollectDetailPatches, m_CollectDetailPatches, value);
}

void Terrain::SetLightmapIndex(int32_t value)
{
    set_lightmapIndex(value);
}

void Terrain::ShiftLightmapIndex(int32_t offset)
{
    set_lightmapIndex(get_lightmapIndex() + offset);
}

float Terrain::SampleHeight(Vector3 worldPosition)
{
    static float (*s_Function)(Terrain*, intptr_t, Vector3*) = nullptr;
    const intptr_t instance = get_InstanceObject();
    return BindInternalCall(s_Function, "KestoEngine.Terrain::INTERNAL_CALL_Internal_SampleHeight(KestoEngine.Terrain,"
                                        "System.IntPtr,KestoEngine.Vector3&)")(this, instance, &worldPosition);
}

void Terrain::AddTreeInstance(TreeInstance instance)
{
    static void (*s_Function)(Terrain*, intptr_t, TreeInstance*) = nullptr;
    const intptr_t terrainInstance = get_InstanceObject();
    BindInternalCall(s_Function, "KestoEngine.Terrain::INTERNAL_CALL_Internal_AddTreeInstance(KestoEngine.Terrain,"
                                 "System.IntPtr,KestoEngine.TreeInstance&)")(this, terrainInstance, &instance);
}

void Terrain::RemoveTrees(Vector2 position, float radius, int32_t prototypeIndex)
{
    static void (*s_Function)(Terrain*, intptr_t, Vector2*, float, int32_t) = nullptr;
    const intptr_t terrainInstance = get_InstanceObject();
    BindInternalCall(s_Function, "KestoEngine.Terrain::INTERNAL_CALL_Internal_RemoveTrees(KestoEngine.Terrain,"
                                 "System.IntPtr,KestoEngine.Vector2&,System.Single,System.Int32)")(
        this, terrainInstance, &position, radius, prototypeIndex);
}

void Terrain::SetNeighbors(Terrain* left, Terrain* top, Terrain* right, Terrain* bottom)
{
    const auto instanceOf = [](Terrain* neighbor) {
        return Object::op_Equality(neighbor, nullptr) ? intptr_t(0) : neighbor->get_InstanceObject();
    };
    const intptr_t leftInstance = instanceOf(left);
    const intptr_t topInstance = instanceOf(top);
    const intptr_t rightInstance = instanceOf(right);
    const intptr_t bottomInstance = instanceOf(bottom);
    static void (*s_Function)(intptr_t, intptr_t, intptr_t, intptr_t, intptr_t) = nullptr;
    BindInternalCall(s_Function, "KestoEngine.Terrain::Internal_SetNeighbors(System.IntPtr,System.IntPtr,"
                                 "System.IntPtr,System.IntPtr,System.IntPtr)")(get_InstanceObject(), leftInstance,
                                                                               topInstance, rightInstance,
                                                                               bottomInstance);
}

Vector3 Terrain::GetPosition()
{
    static Vector3 (*s_Function)(intptr_t) = nullptr;
    return BindInternalCall(s_Function, "KestoEngine.Terrain::Internal_GetPosition(System.IntPtr)")(get_InstanceObject());
}

GameObject* Terrain::CreateTerrainGameObject(TerrainData* assignTerrain)
{
    auto* components = lintra::NewArrayOf<lintra::Type*>(lintra::ClassOf<lintra::Type*>(), 2);
    components->Elements()[0] = TypeObjectOf<Terrain>();
    components->Elements()[1] = TypeObjectOf<TerrainCollider>();
    auto* gameObject = lintra::New<GameObject>(&lintra::ClassStorage<GameObject>());
    gameObject->ctor(lintra::NewStringUTF8("Terrain"), components);
    gameObject->set_isStatic(true);
    Terrain* terrain = gameObject->GetComponent<Terrain>();
    gameObject->GetComponent<TerrainCollider>()->set_terrainData(assignTerrain);
    terrain->set_terrainData(assignTerrain);
    terrain->OnEnable();
    return gameObject;
}

void Terrain::ReconnectTerrainData()
{
    // The array is the engine's fresh copy, so the changes below do not disturb the walk.
    lintra::ArrayOf<Terrain*>* terrains = get_activeTerrains();
    for (int32_t i = 0; i < terrains->Length(); ++i)
    {
        Terrain* terrain = terrains->Elements()[i];
        if (terrain == nullptr)
            continue;
        TerrainData* data = terrain->get_terrainData();
        if (Object::op_Equality(data, nullptr))
        {
            terrain->OnDisable();
        }
        else if (!data->HasUser(terrain->get_gameObject()))
        {
            terrain->OnDisable();
            terrain->OnEnable();
        }
    }
}
} // namespace KestoEngine
