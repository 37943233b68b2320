// The scripts' Terrain: its constructor's settings read with no native instance, the instance
// built on the first use and given every setting in order, the fields putting a native value
// changed behind their back right on the next read, the base map's two names, the lightmap
// index shifted, the clamped density and the material template as the bindings keep them, the
// active terrains, heights, neighbours and notices through the component, the ready terrain
// game object with its collider, reconnecting terrains to their data, and what raises.
#include "Modules/Physics/PhysicsClasses.h"
#include "Modules/Physics/PhysicsWorld.h"
#include "Modules/Terrain/TerrainChangedFlags.h"
#include "Modules/Terrain/TerrainClasses.h"
#include "Modules/Terrain/TerrainInstance.h"
#include "Modules/Terrain/TerrainManager.h"
#include "Kits/Lintra/LintraInternalCalls.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Mono/MonoScript.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/MessageDefinition.h"
#include "Runtime/Objects/MessageTables.h"
#include "Runtime/Objects/DestroyObject.h"
#include "Runtime/Objects/ObjectRegistry.h"
#include "Runtime/Objects/ScriptComponentFunctions.h"
#include "Runtime/Objects/ScriptingObjectConversion.h"
#include "ScriptingAPI/Core/InternalCallBinding.h"
#include "ScriptingAPI/Graphics/Material.h"
#include "ScriptingAPI/Graphics/Texture2D.h"
#include "ScriptingAPI/Terrain/Terrain.h"
#include "ScriptingAPI/Terrain/TerrainCollider.h"
#include "ScriptingAPI/Terrain/TerrainData.h"
#include "Tests/ScriptingAPI/GameObjectApiFixture.h"
#include "Tests/Support/ScriptManagerSetup.h"
#include "Tools/TerrainWriter/TerrainAssetWriter.h"

#include <string>
#include <vector>

namespace TerrainApiTests
{
namespace
{
using KestoEngine::Terrain;

// The names of the native setters the component called, in order, while recording.
std::vector<std::string>& SetterCalls()
{
    static std::vector<std::string> calls;
    return calls;
}

// A native setter passed through with its name recorded: installed in place of the engine's
// before the first call of the suite resolves it.
template <const char* Name, class Value>
struct RecordedSetter
{
    static inline void (*s_Engine)(intptr_t, Value) = nullptr;
    static void Call(intptr_t instance, Value value)
    {
        SetterCalls().push_back(Name);
        s_Engine(instance, value);
    }
    static void Install()
    {
        const std::string name = std::string("KestoEngine.Terrain::") + Name;
        s_Engine = reinterpret_cast<void (*)(intptr_t, Value)>(
            const_cast<void*>(lintra::runtime_resolve_internal_call(name.c_str())));
        ASSERT_NE(s_Engine, nullptr) << name;
        lintra::runtime_api_add_internal_call(name.c_str(), reinterpret_cast<const void*>(&Call));
    }
};

constexpr char kSetTerrainData[] = "Internal_SetTerrainData";
constexpr char kSetTreeDistance[] = "Internal_SetTreeDistance";
constexpr char kSetTreeBillboardDistance[] = "Internal_SetTreeBillboardDistance";
constexpr char kSetTreeCrossFadeLength[] = "Internal_SetTreeCrossFadeLength";
constexpr char kSetTreeMaximumFullLODCount[] = "Internal_SetTreeMaximumFullLODCount";
constexpr char kSetDetailObjectDistance[] = "Internal_SetDetailObjectDistance";
constexpr char kSetDetailObjectDensity[] = "Internal_SetDetailObjectDensity";
constexpr char kSetHeightmapPixelError[] = "Internal_SetHeightmapPixelError";
constexpr char kSetBasemapDistance[] = "Internal_SetBasemapDistance";
constexpr char kSetHeightmapMaximumLOD[] = "Internal_SetHeightmapMaximumLOD";
constexpr char kSetCastShadows[] = "Internal_SetCastShadows";
constexpr char kSetLightmapIndex[] = "Internal_SetLightmapIndex";
constexpr char kSetLightmapSize[] = "Internal_SetLightmapSize";
constexpr char kSetDrawTreesAndFoliage[] = "Internal_SetDrawTreesAndFoliage";
constexpr char kSetCollectDetailPatches[] = "Internal_SetCollectDetailPatches";
constexpr char kSetMaterialTemplate[] = "Internal_SetMaterialTemplate";

void RecordSetters()
{
    RecordedSetter<kSetTerrainData, lintra::Object*>::Install();
    RecordedSetter<kSetTreeDistance, float>::Install();
    RecordedSetter<kSetTreeBillboardDistance, float>::Install();
    RecordedSetter<kSetTreeCrossFadeLength, float>::Install();
    RecordedSetter<kSetTreeMaximumFullLODCount, int32_t>::Install();
    RecordedSetter<kSetDetailObjectDistance, float>::Install();
    RecordedSetter<kSetDetailObjectDensity, float>::Install();
    RecordedSetter<kSetHeightmapPixelError, float>::Install();
    RecordedSetter<kSetBasemapDistance, float>::Install();
    RecordedSetter<kSetHeightmapMaximumLOD, int32_t>::Install();
    RecordedSetter<kSetCastShadows, int32_t>::Install();
    RecordedSetter<kSetLightmapIndex, int32_t>::Install();
    RecordedSetter<kSetLightmapSize, int32_t>::Install();
    RecordedSetter<kSetDrawTreesAndFoliage, int32_t>::Install();
    RecordedSetter<kSetCollectDetailPatches, int32_t>::Install();
    RecordedSetter<kSetMaterialTemplate, lintra::Object*>::Install();
}

// A native internal call of the component, resolved by its name.
template <class Function>
Function Binding(const char* name)
{
    return reinterpret_cast<Function>(const_cast<void*>(lintra::runtime_resolve_internal_call(name)));
}

// The terrain module as the player's start-up has it (this binary runs no class start-ups): the
// physics world for the colliders and the terrain manager the terrain data class publishes.
class TerrainApiTest : public GameObjectApiTest
{
protected:
    static void SetUpTestSuite()
    {
        // The classes first: installing the modules enters their internal calls.
        EnsureScriptManagerOverTestAssemblies();
        if (GetDynamicsScene() == nullptr)
        {
            PhysicsManager::InitializeClass();
            s_StartedWorld = true;
        }
        if (GetITerrainManager() == nullptr)
        {
            CreateTerrainManager();
            s_StartedManager = true;
        }
        // Engine messages reach scripts as in the player, whose start-up runs every class's
        // initialisation before the tables are built.
        const MessageHandlerTable* table = GetMessageHandlerTable();
        if (!table->HasMessageSupport(::MonoBehaviour::kClassID, kOnTerrainChanged.messageID))
        {
            ::MonoBehaviour::InitializeClass();
            BuildMessageTables();
        }
        RecordSetters();
    }
    static void TearDownTestSuite()
    {
        // The script asset that adding the first terrain made for its class.
        if (MonoScript* script = FindScriptForClass(&lintra::ClassStorage<Terrain>()))
            DeleteObject(script);
        if (s_StartedManager)
            DestroyTerrainManager();
        if (s_StartedWorld)
            PhysicsManager::CleanupClass();
        s_StartedManager = s_StartedWorld = false;
    }
    void TearDown() override
    {
        GameObjectApiTest::TearDown();
        for (::Object* asset : m_Assets)
            DestroyObjectChecked(asset, true);
        m_Assets.clear();
        SetterCalls().clear();
    }

    // The writer's hills as the scripts hold them.
    KestoEngine::TerrainData* NewHills()
    {
        auto* data = static_cast<::TerrainData*>(
            ClassRegistry::CreateObject(::TerrainData::kClassID, 0, kMemBaseObject, ObjectCreationMode::Default));
        FillHillHeights(data->GetHeightmap(), 1, Vector3f(2.0f, 40.0f, 2.0f));
        m_Assets.push_back(data);
        return lintra::Cast<KestoEngine::TerrainData>(GetOrCreateScriptingWrapper(data));
    }

    // A terrain on a game object that is not active yet, so that nothing has used it.
    Terrain* NewTerrain(const char* name, bool active = true)
    {
        KestoEngine::GameObject* gameObject = NewGameObject(name);
        gameObject->SetActive(false);
        Terrain* terrain = gameObject->AddComponent<Terrain>();
        if (active)
            gameObject->SetActive(true);
        return terrain;
    }

    static TerrainInstance& Native(Terrain* terrain) { return *reinterpret_cast<TerrainInstance*>(terrain->m_TerrainInstance); }

    static std::vector<Terrain*> ActiveTerrains()
    {
        lintra::ArrayOf<Terrain*>* terrains = Terrain::get_activeTerrains();
        return std::vector<Terrain*>(terrains->Elements(), terrains->Elements() + terrains->Length());
    }

    std::vector<::Object*> m_Assets;
    static bool s_StartedWorld;
    static bool s_StartedManager;
};

bool TerrainApiTest::s_StartedWorld = false;
bool TerrainApiTest::s_StartedManager = false;
} // namespace

TEST_F(TerrainApiTest, AFreshTerrainReadsItsConstructorsValuesAndTheFirstReadBuildsItsInstanceInOrder)
{
    Terrain* terrain = NewTerrain("Terrain", false);
    EXPECT_EQ(terrain->m_TerrainInstance, 0);
    EXPECT_EQ(terrain->m_TreeDistance, 5000.0f);
    EXPECT_EQ(terrain->get_treeDistance(), 5000.0f);
    ASSERT_NE(terrain->m_TerrainInstance, 0);
    EXPECT_EQ(SetterCalls(),
              (std::vector<std::string>{kSetTerrainData, kSetTreeDistance, kSetTreeBillboardDistance,
                                        kSetTreeCrossFadeLength, kSetTreeMaximumFullLODCount, kSetDetailObjectDistance,
                                        kSetDetailObjectDensity, kSetHeightmapPixelError, kSetBasemapDistance,
                                        kSetHeightmapMaximumLOD, kSetCastShadows, kSetLightmapIndex, kSetLightmapSize,
                                        kSetDrawTreesAndFoliage, kSetCollectDetailPatches, kSetMaterialTemplate}));
    EXPECT_EQ(terrain->get_treeBillboardDistance(), 50.0f);
    EXPECT_EQ(terrain->get_treeCrossFadeLength(), 5.0f);
    EXPECT_EQ(terrain->get_treeMaximumFullLODCount(), 50);
    EXPECT_EQ(terrain->get_detailObjectDistance(), 80.0f);
    EXPECT_EQ(terrain->get_detailObjectDensity(), 1.0f);
    EXPECT_EQ(terrain->get_heightmapPixelError(), 5.0f);
    EXPECT_EQ(terrain->get_heightmapMaximumLOD(), 0);
    EXPECT_EQ(terrain->get_basemapDistance(), 1000.0f);
    EXPECT_TRUE(terrain->get_castShadows());
    EXPECT_EQ(terrain->get_lightmapIndex(), -1);
    EXPECT_EQ(terrain->get_lightmapSize(), 1024);
    EXPECT_TRUE(terrain->get_drawTreesAndFoliage());
    EXPECT_TRUE(terrain->get_collectDetailPatches());
    EXPECT_EQ(terrain->get_materialTemplate(), nullptr);
    EXPECT_EQ(terrain->get_terrainData(), nullptr);
    EXPECT_EQ(terrain->get_editorRenderFlags(), KestoEngine::TerrainRenderFlags::all);
    // The instance is the component's game object's; the component ends it once it has woken.
    EXPECT_EQ(Native(terrain).GetGameObject(), ScriptingObjectTo<::GameObject>(terrain->get_gameObject()));
    terrain->get_gameObject()->SetActive(true);
}

// A value changed on the native side is put right by the next read, which answers the field.
TEST_F(TerrainApiTest, AValueChangedNativelyIsUndoneByTheNextRead)
{
    Terrain* terrain = NewTerrain("Terrain");
    KestoEngine::TerrainData* hills = NewHills();
    terrain->set_terrainData(hills);
    terrain->set_treeDistance(300.0f);
    TerrainInstance& native = Native(terrain);
    native.SetTreeDistance(1.0f);
    native.SetCastShadows(false);
    native.SetTerrainData(PPtr<::TerrainData>());
    EXPECT_EQ(terrain->get_treeDistance(), 300.0f);
    EXPECT_EQ(native.GetTreeDistance(), 300.0f);
    EXPECT_TRUE(terrain->get_castShadows());
    EXPECT_TRUE(native.GetCastShadows());
    EXPECT_EQ(terrain->get_terrainData(), hills);
    EXPECT_EQ(native.GetTerrainDataReference().GetInstanceID(), hills->GetInstanceID());
}

TEST_F(TerrainApiTest, BasemapAndSplatmapDistanceAreOneSettingAndTheLightmapIndexShifts)
{
    Terrain* terrain = NewTerrain("Terrain");
    terrain->set_splatmapDistance(300.0f);
    EXPECT_EQ(terrain->get_basemapDistance(), 300.0f);
    terrain->set_basemapDistance(700.0f);
    EXPECT_EQ(terrain->get_splatmapDistance(), 700.0f);
    EXPECT_EQ(Native(terrain).GetBasemapDistance(), 700.0f);
    terrain->ShiftLightmapIndex(3);
    EXPECT_EQ(terrain->get_lightmapIndex(), 2);
    EXPECT_EQ(Native(terrain).GetLightmapIndex(), 2);
    terrain->SetLightmapIndex(6);
    EXPECT_EQ(Native(terrain).GetLightmapIndex(), 6);
    // Nothing sets the size the native side reports.
    terrain->set_lightmapSize(512);
    EXPECT_EQ(Native(terrain).GetLightmapSize(), 1024);
}

// The bindings keep the density within 0..1, and a template that is no material as none.
TEST_F(TerrainApiTest, TheBindingsClampTheDensityAndKeepNoTemplateThatIsNoMaterial)
{
    Terrain* terrain = NewTerrain("Terrain");
    const intptr_t instance = terrain->get_InstanceObject();
    auto setDensity = Binding<void (*)(intptr_t, float)>("KestoEngine.Terrain::Internal_SetDetailObjectDensity");
    auto getDensity = Binding<float (*)(intptr_t)>("KestoEngine.Terrain::Internal_GetDetailObjectDensity");
    for (const auto& [value, stored] : {std::pair{1.5f, 1.0f}, {-0.2f, 0.0f}, {0.4f, 0.4f}})
    {
        setDensity(instance, value);
        EXPECT_EQ(getDensity(instance), stored) << value;
    }
    auto* texture = lintra::New<KestoEngine::Texture2D>(&lintra::ClassStorage<KestoEngine::Texture2D>());
    texture->ctor(4, 4);
    Remember(texture);
    auto setTemplate = Binding<void (*)(intptr_t, lintra::Object*)>("KestoEngine.Terrain::Internal_SetMaterialTemplate");
    auto getTemplate = Binding<lintra::Object* (*)(intptr_t)>("KestoEngine.Terrain::Internal_GetMaterialTemplate");
    setTemplate(instance, texture);
    EXPECT_EQ(getTemplate(instance), nullptr);
    EXPECT_EQ(Native(terrain).GetMaterialTemplate().GetInstanceID(), 0);
}

TEST_F(TerrainApiTest, TheLastEnabledIsActiveAndDisablingItLeavesNoneWhileOthersStayListed)
{
    EXPECT_EQ(Terrain::get_activeTerrains()->Length(), 0);
    EXPECT_EQ(Terrain::get_activeTerrain(), nullptr);
    Terrain* a = NewTerrain("A");
    Terrain* b = NewTerrain("B");
    EXPECT_EQ(Terrain::get_activeTerrain(), b);
    b->set_enabled(false);
    EXPECT_EQ(Terrain::get_activeTerrain(), nullptr);
    EXPECT_EQ(ActiveTerrains(), std::vector<Terrain*>{a});
    b->set_enabled(true);
    a->OnEnable();
    EXPECT_EQ(Terrain::get_activeTerrain(), a);
    EXPECT_EQ(ActiveTerrains(), (std::vector<Terrain*>{a, b}));
    // Each call answers a new array.
    EXPECT_NE(Terrain::get_activeTerrains(), Terrain::get_activeTerrains());
}

TEST_F(TerrainApiTest, HeightsNeighboursAndNoticesGoThroughTheComponent)
{
    Terrain* terrain = NewTerrain("Terrain");
    KestoEngine::TerrainData* hills = NewHills();
    terrain->set_terrainData(hills);
    terrain->get_transform()->set_position(KestoEngine::Vector3{10.0f, 3.0f, -4.0f});
    const KestoEngine::Vector3 point{30.5f, 0.0f, 20.25f};
    EXPECT_EQ(terrain->SampleHeight(point), Native(terrain).SampleHeight(Vector3f(30.5f, 0.0f, 20.25f)));
    EXPECT_GT(terrain->SampleHeight(point), 0.0f);
    const KestoEngine::Vector3 position = terrain->GetPosition();
    EXPECT_EQ(position.x, 10.0f);
    EXPECT_EQ(position.z, -4.0f);

    Terrain* right = NewTerrain("Right");
    terrain->SetNeighbors(nullptr, nullptr, right, nullptr);
    EXPECT_EQ(Native(terrain).GetRightNeighbor(), &Native(right));
    EXPECT_EQ(Native(terrain).GetLeftNeighbor(), nullptr);
    EXPECT_EQ(Native(terrain).GetTopNeighbor(), nullptr);
    EXPECT_EQ(Native(terrain).GetBottomNeighbor(), nullptr);
    terrain->SetNeighbors(nullptr, nullptr, nullptr, nullptr);
    EXPECT_EQ(Native(terrain).GetRightNeighbor(), nullptr);

    // The terrain data's notice reaches the component as a script message once its game object is
    // a user, which enabling with the data makes it.
    terrain->OnEnable();
    static_cast<::TerrainData*>(ScriptingObjectTo<::TerrainData>(hills))->NotifyUsers(kTerrainHeightmap);
    EXPECT_EQ(Native(terrain).GetPendingChanges(), kTerrainHeightmap);
    terrain->OnTerrainChanged(KestoEngine::TerrainChangedFlags::TreeInstances);
    EXPECT_EQ(Native(terrain).GetPendingChanges(), kTerrainHeightmap | kTerrainTreeInstances);
}

// A script plants a tree through the component, every field reaching the engine's record, and
// removes it by circle; a prototype that does not exist plants nothing.
TEST_F(TerrainApiTest, ScriptsPlantAndRemoveTreesThroughTheComponent)
{
    Terrain* terrain = NewTerrain("Terrain");
    KestoEngine::TerrainData* hills = NewHills();
    terrain->set_terrainData(hills);
    TreeDatabase& trees = ScriptingObjectTo<::TerrainData>(hills)->GetTreeDatabase();
    trees.GetTreePrototypes().resize(2);

    KestoEngine::TreeInstance tree;
    tree.set_position(KestoEngine::Vector3{0.25f, 0.9f, 0.75f});
    tree.set_widthScale(1.5f);
    tree.set_heightScale(2.0f);
    tree.set_color(KestoEngine::Color32(10, 20, 30, 40));
    tree.set_lightmapColor(KestoEngine::Color32(50, 60, 70, 80));
    tree.set_prototypeIndex(1);
    terrain->AddTreeInstance(tree);
    tree.set_prototypeIndex(2);
    terrain->AddTreeInstance(tree);
    ASSERT_EQ(trees.GetInstances().size(), 1u);
    const ::TreeInstance& planted = trees.GetInstances()[0];
    EXPECT_EQ(planted.position.x, 0.25f);
    EXPECT_EQ(planted.position.z, 0.75f);
    EXPECT_FLOAT_EQ(planted.position.y, ScriptingObjectTo<::TerrainData>(hills)->GetHeightmap().GetInterpolatedHeight(
                                            0.25f, 0.75f) / 40.0f);
    EXPECT_EQ(planted.widthScale, 1.5f);
    EXPECT_EQ(planted.heightScale, 2.0f);
    EXPECT_EQ(planted.color.g, 20);
    EXPECT_EQ(planted.lightmapColor.a, 80);
    EXPECT_EQ(planted.index, 1);

    terrain->RemoveTrees(KestoEngine::Vector2(0.9f, 0.9f), 0.1f, -1);
    EXPECT_EQ(trees.GetInstances().size(), 1u);
    terrain->RemoveTrees(KestoEngine::Vector2(0.25f, 0.75f), 0.1f, 1);
    EXPECT_TRUE(trees.GetInstances().empty());
}

TEST_F(TerrainApiTest, CreateTerrainGameObjectMakesAStaticEnabledTerrainWithItsCollider)
{
    KestoEngine::TerrainData* hills = NewHills();
    KestoEngine::GameObject* gameObject = Terrain::CreateTerrainGameObject(hills);
    Remember(gameObject);
    EXPECT_EQ(Utf8(gameObject->get_name()), "Terrain");
    Terrain* terrain = gameObject->GetComponent<Terrain>();
    ASSERT_NE(terrain, nullptr);
    EXPECT_EQ(terrain->get_terrainData(), hills);
    EXPECT_EQ(Terrain::get_activeTerrain(), terrain);
    EXPECT_EQ(ActiveTerrains().size(), 1u);
    EXPECT_TRUE(hills->HasUser(gameObject));
    auto* collider = ScriptingObjectTo<::TerrainCollider>(gameObject->GetComponent<KestoEngine::TerrainCollider>());
    ASSERT_NE(collider, nullptr);
    EXPECT_EQ(collider->GetTerrainData().GetInstanceID(), hills->GetInstanceID());
    EXPECT_NE(collider->GetShape(), nullptr);
}

TEST_F(TerrainApiTest, ReconnectDisablesTerrainsWithoutDataAndReenablesThoseTheirDataForgot)
{
    KestoEngine::TerrainData* hills = NewHills();
    Terrain* bare = NewTerrain("Bare");
    Terrain* forgotten = NewTerrain("Forgotten");
    forgotten->set_terrainData(hills);
    forgotten->OnEnable();
    Terrain* known = NewTerrain("Known");
    known->set_terrainData(hills);
    known->OnEnable();
    auto* native = ScriptingObjectTo<::TerrainData>(hills);
    native->RemoveUser(ScriptingObjectTo<::GameObject>(forgotten->get_gameObject()));
    Terrain::ReconnectTerrainData();
    EXPECT_TRUE(hills->HasUser(forgotten->get_gameObject()));
    EXPECT_EQ(ActiveTerrains(), (std::vector<Terrain*>{known, forgotten}));
    EXPECT_EQ(Terrain::get_activeTerrain(), forgotten);
    (void)bare;
}

TEST_F(TerrainApiTest, ADestroyedTerrainAndAMissingTerrainDataRaiseNullReferenceWithoutAMessage)
{
    Terrain* terrain = NewTerrain("Terrain");
    ASSERT_NE(terrain->get_InstanceObject(), 0);
    KestoEngine::Object::DestroyImmediate(terrain);
    EXPECT_EQ(terrain->m_TerrainInstance, 0);
    EXPECT_TRUE(ActiveTerrains().empty());
    for (const std::function<void()>& call : std::vector<std::function<void()>>{
             [&] { terrain->Construct(); }, [&] { terrain->get_treeDistance(); }, [&] { terrain->MakeSureObjectIsAlive(); }})
    {
        const RaisedException raised = CatchRaise(call);
        EXPECT_EQ(raised.className, "System.NullReferenceException");
        EXPECT_EQ(raised.message, "");
    }
    KestoEngine::TerrainData* hills = NewHills();
    ::Object* native = ScriptingObjectTo<::TerrainData>(hills);
    std::erase(m_Assets, native);
    DestroyObjectChecked(native, true);
    const RaisedException raised = CatchRaise([&] { hills->HasUser(nullptr); });
    EXPECT_EQ(raised.className, "System.NullReferenceException");
    EXPECT_EQ(raised.message, "");
}
} // namespace TerrainApiTests
