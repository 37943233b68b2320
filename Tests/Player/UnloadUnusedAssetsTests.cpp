#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Mono/ScriptingObjectWrapper.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/ManagerContext.h"
#include "Runtime/Objects/ObjectRegistry.h"
#include "Runtime/Objects/ScriptingObjectConversion.h"
#include "Runtime/Player/PreloadData.h"
#include "Runtime/Player/ResourceManager.h"
#include "Runtime/Player/UnloadUnusedAssets.h"
#include "Runtime/Serialize/PersistentManager.h"
#include "Runtime/Serialize/SerializedFileWriter.h"
#include "Tests/Player/ResourceTestSupport.h"
#include "Tests/Support/ConsoleCapture.h"
#include "Tests/Support/TemporaryDirectory.h"

#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <utility>
#include <vector>

namespace
{
constexpr int32_t kTexture2D = 28;
constexpr int32_t kMeshRenderer = 23;
constexpr int32_t kAssetBundle = 142;
constexpr int32_t kDontUnload = 4;

class UnloadUnusedAssetsTest : public ResourceObjectsTest
{
protected:
    UnloadUnusedAssetsResult Collect(UnloadObjectMapping mapping = UnloadObjectMapping::Automatic)
    {
        ConsoleCapture console;
        const UnloadUnusedAssetsResult result = UnloadUnusedAssets(true, mapping);
        m_Console = console.Text();
        return result;
    }

    // A script component of the class on the game object (or alone), with its instance.
    MonoBehaviour* AddScript(GameObject* gameObject, const char* className)
    {
        auto* behaviour = ConstructEngineObject<MonoBehaviour>(kMemBaseObject, ObjectCreationMode::Default);
        AssignNewInstanceID(behaviour);
        behaviour->Reset();
        Track(behaviour);
        if (gameObject != nullptr)
            gameObject->AddComponentEntry(behaviour);
        behaviour->SetScriptClass(ResourceTestClass("", className));
        return behaviour;
    }

    std::string m_Console;
};
} // namespace

TEST_F(UnloadUnusedAssetsTest, AnUnreferencedTextureAndMaterialGoTogetherAndTheConsoleSaysSo)
{
    Object* texture = Make(kTexture2D);
    ResourceTestMaterial* material = MakeMaterial(texture);
    Object* keptTexture = Make(kTexture2D);
    ResourceTestMaterial* keptMaterial = MakeMaterial(keptTexture);
    keptMaterial->SetHideFlags(kDontUnload);
    const int32_t ids[] = {texture->GetInstanceID(), material->GetInstanceID()};

    const UnloadUnusedAssetsResult result = Collect();
    for (int32_t id : ids)
        EXPECT_FALSE(Exists(id)) << id;
    EXPECT_TRUE(Exists(keptMaterial->GetInstanceID()));
    EXPECT_TRUE(Exists(keptTexture->GetInstanceID())) << "reached from a kept material";
    EXPECT_EQ(result.deleted, 2);
    EXPECT_FALSE(result.loadedWhileMarking);

    const std::regex lines("\nUnloading 2 unused Assets to reduce memory usage\\. Loaded Objects now: [0-9]+\\.\n"
                           "Total: [0-9.]+ ms \\(FindLiveObjects: [0-9.]+ ms CreateObjectMapping: [0-9.]+ ms "
                           "MarkObjects: [0-9.]+ ms  DeleteObjects: [0-9.]+ ms\\)\n\n");
    EXPECT_TRUE(std::regex_search(m_Console, lines)) << m_Console;
    EXPECT_NE(m_Console.find("Loaded Objects now: " + std::to_string(result.objectsAfter) + ".\n"), std::string::npos);
}

TEST_F(UnloadUnusedAssetsTest, DirectTableAndHashMapGiveTheSameResult)
{
    struct Case
    {
        int32_t largestID;
        UnloadObjectMapping mapping;
        bool directTable;
    };
    const Case cases[] = {
        {kUnloadDirectTableMaxInstanceID, UnloadObjectMapping::Automatic, true},
        {kUnloadDirectTableMaxInstanceID + 1, UnloadObjectMapping::Automatic, false},
        {kUnloadDirectTableMaxInstanceID, UnloadObjectMapping::HashMapOnly, false},
    };
    for (const Case& c : cases)
    {
        for (int32_t id = c.largestID - 3; id <= c.largestID; ++id)
            ASSERT_FALSE(IsInstanceIDAvailable(id)) << id;
        // Positive IDs as loaded assets have, and negative ones as assets made from code.
        Object* texture = Make(kTexture2D, true, c.largestID - 1);
        ResourceTestMaterial* material = MakeMaterial(texture, true, c.largestID);
        Object* keptTexture = Make(kTexture2D, true, c.largestID - 3);
        ResourceTestMaterial* keptMaterial = MakeMaterial(keptTexture, true, c.largestID - 2);
        keptMaterial->SetHideFlags(kDontUnload);
        Object* madeTexture = Make(kTexture2D, false);
        ResourceTestMaterial* madeMaterial = MakeMaterial(madeTexture, false);
        Object* keptMadeTexture = Make(kTexture2D, false);
        MakeMaterial(keptMadeTexture, false)->SetHideFlags(kDontUnload);
        const int32_t gone[] = {texture->GetInstanceID(), material->GetInstanceID(), madeTexture->GetInstanceID(),
                                madeMaterial->GetInstanceID()};

        const UnloadUnusedAssetsResult result = Collect(c.mapping);
        EXPECT_EQ(result.usedDirectTable, c.directTable) << c.largestID;
        EXPECT_EQ(result.deleted, 4) << c.largestID;
        for (int32_t id : gone)
            EXPECT_FALSE(Exists(id)) << id;
        EXPECT_TRUE(Exists(keptTexture->GetInstanceID())) << c.largestID;
        EXPECT_TRUE(Exists(keptMadeTexture->GetInstanceID())) << c.largestID;
        TearDown();
        SetUp();
    }
}

TEST_F(UnloadUnusedAssetsTest, ProtectedObjectsSurviveAndLeafHoldersKeepNothing)
{
    // Never deleted here, although nothing refers to them.
    GameObject* gameObject = MakeGameObject("Loose");
    Object* component = Make(kMeshRenderer, false);
    Object* bundle = Make(kAssetBundle, true);
    Object* madeBundle = Make(kAssetBundle, false);
    Object* hidden = Make(kTexture2D, true);
    hidden->SetHideFlags(kDontUnload);
    // Held only by leaf classes: the resource manager and a preload list.
    Object* inResources = Make(kTexture2D);
    Object* inPreloadList = Make(kTexture2D);
    auto* manager = static_cast<ResourceManager*>(Make(ResourceManager::kClassID, false));
    Object* previousManager = GetGlobalManagerIfExists(kResourceManagerSlot);
    SetGlobalManager(kResourceManagerSlot, manager);
    manager->AddResource("kept/not", PPtr<Object>(inResources));
    auto* preload = static_cast<PreloadData*>(Make(PreloadData::kClassID, true));
    preload->m_Assets.push_back(PPtr<Object>(inPreloadList));
    preload->SetHideFlags(kDontUnload);
    std::vector<std::pair<int32_t, std::string>> kept;
    for (Object* object : {static_cast<Object*>(gameObject), static_cast<Object*>(gameObject->GetComponentAtIndex(0)),
                           component, bundle, madeBundle, hidden, static_cast<Object*>(manager),
                           static_cast<Object*>(preload)})
        kept.emplace_back(object->GetInstanceID(), object->GetClassName());
    const int32_t inResourcesID = inResources->GetInstanceID();
    const int32_t inPreloadListID = inPreloadList->GetInstanceID();

    Collect();
    SetGlobalManager(kResourceManagerSlot, previousManager);
    for (const auto& [id, className] : kept)
        EXPECT_TRUE(Exists(id)) << className;
    EXPECT_FALSE(Exists(inResourcesID));
    EXPECT_FALSE(Exists(inPreloadListID));
}

TEST_F(UnloadUnusedAssetsTest, AssetsReachedFromScriptFieldsAndStaticFieldsSurvive)
{
    Object* fromStatic = Make(kTexture2D);
    Object* fromScript = Make(kTexture2D);
    Object* unreferenced = Make(kTexture2D);

    // A static field holds a managed object whose field holds the texture's wrapper.
    auto* holder = lintra::New<resourcetest::AssetHolder>(ResourceTestClass("ResourceTests", "AssetHolder"));
    holder->held = CreateOrGetScriptingWrapper(fromStatic);
    resourcetest::AssetHolder::s_Held = holder;
    GameObject* gameObject = MakeGameObject("Scripted");
    MonoBehaviour* script = AddScript(gameObject, "HoldingScript");
    ASSERT_NE(script->GetInstance(), nullptr);
    static_cast<resourcetest::HoldingScript*>(script->GetInstance())->held = CreateOrGetScriptingWrapper(fromScript);
    // Wrappers of unreferenced assets are not enough: the wrapper itself must be reachable.
    CreateOrGetScriptingWrapper(unreferenced);
    const int32_t unreferencedID = unreferenced->GetInstanceID();

    Collect();
    EXPECT_TRUE(Exists(fromStatic->GetInstanceID()));
    EXPECT_TRUE(Exists(fromScript->GetInstanceID()));
    EXPECT_FALSE(Exists(unreferencedID));
    EXPECT_TRUE(Exists(script->GetInstanceID()));
}

TEST_F(UnloadUnusedAssetsTest, AnUnreferencedScriptableObjectIsDisabledThenDeleted)
{
    MonoBehaviour* loose = AddScript(nullptr, "HoldingScript");
    ASSERT_NE(loose->GetInstance(), nullptr);
    const int32_t id = loose->GetInstanceID();
    Collect();
    EXPECT_FALSE(Exists(id));
    EXPECT_EQ(resourcetest::HoldingScript::s_Disabled, 1);
}

TEST_F(UnloadUnusedAssetsTest, LoadsDuringMarkingAreReportedAndTheCollectionGoesOn)
{
    TemporaryDirectory directory;
    const std::string path = directory / "late.assets";
    {
        Object* stored = Make(kTexture2D, false);
        SerializedFileWriter writer;
        writer.AddObject(1, *stored);
        ASSERT_TRUE(writer.WriteToFile(path));
    }
    const int32_t lateID = GetPersistentManager().GetInstanceIDFromPathAndFileID(path, 1);
    ASSERT_FALSE(Exists(lateID));
    ResourceTestMaterial* holder = MakeMaterial(nullptr);
    holder->m_Texture = PPtr<Object>(lateID);
    holder->SetHideFlags(kDontUnload);
    const int32_t unreferencedID = Make(kTexture2D)->GetInstanceID();

    ResourceLogCapture logs;
    const UnloadUnusedAssetsResult result = Collect();
    EXPECT_TRUE(result.loadedWhileMarking);
    EXPECT_EQ(logs.Count("UnloadUnusedAssets incorrect caused some assets to load. This can easily cause deadlocks or "
                         "crashes."),
              1);
    EXPECT_FALSE(Exists(unreferencedID));
    ASSERT_TRUE(Exists(lateID));
    Track(FindObjectByInstanceID(lateID));
}

TEST_F(UnloadUnusedAssetsTest, TheQueuedOperationCollectsOnTheMainThreadStep)
{
    const int32_t textureID = Make(kTexture2D)->GetInstanceID();
    UnloadUnusedAssetsOperation operation;
    EXPECT_TRUE(operation.HasIntegrateMainThread());
    EXPECT_FALSE(operation.MustCompleteNextFrame());
    operation.Perform();
    EXPECT_TRUE(Exists(textureID));
    EXPECT_FALSE(operation.IsDone());
    {
        ConsoleCapture console;
        operation.IntegrateMainThread();
    }
    EXPECT_TRUE(operation.IsDone());
    EXPECT_EQ(operation.GetProgress(), 1.0f);
    EXPECT_FALSE(Exists(textureID));
}
