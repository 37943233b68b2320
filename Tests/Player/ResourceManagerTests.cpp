#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/Component.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/ManagerContext.h"
#include "Runtime/Objects/ObjectRegistry.h"
#include "Runtime/Objects/ScriptingObjectConversion.h"
#include "Runtime/Player/ResourceManager.h"
#include "Runtime/Serialize/PersistentManager.h"
#include "Runtime/Serialize/SerializedFileWriter.h"
#include "Tests/Player/ResourceTestSupport.h"
#include "Tests/Support/TemporaryDirectory.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
std::vector<int32_t> IDsInRange(const ResourceManager& manager, const std::string& path)
{
    std::vector<int32_t> ids;
    const ResourceManager::Range range = manager.GetPathRange(path);
    for (auto entry = range.first; entry != range.second; ++entry)
        ids.push_back(entry->second.GetInstanceID());
    return ids;
}

class ResourceManagerTest : public ResourceObjectsTest
{
protected:
    void SetUp() override
    {
        ResourceObjectsTest::SetUp();
        m_Previous = GetGlobalManagerIfExists(kResourceManagerSlot);
        m_Manager = static_cast<ResourceManager*>(Make(ResourceManager::kClassID, false));
        SetGlobalManager(kResourceManagerSlot, m_Manager);
    }
    void TearDown() override
    {
        SetGlobalManager(kResourceManagerSlot, m_Previous);
        ResourceObjectsTest::TearDown();
    }

    ResourceManager* m_Manager = nullptr;
    Object* m_Previous = nullptr;
};
} // namespace

TEST_F(ResourceManagerTest, PathsAreFoundByTheirLowerCaseFormOnly)
{
    m_Manager->AddResource("textures/stone", PPtr<Object>(1001));
    m_Manager->AddResource("textures/stone", PPtr<Object>(1002));
    m_Manager->AddResource("Textures/Upper", PPtr<Object>(1003));
    m_Manager->AddResource("textures/inner/leaf", PPtr<Object>(1004));
    m_Manager->AddResource("caf\xC3\x89", PPtr<Object>(1005));
    struct Case
    {
        const char* query;
        std::vector<int32_t> expected;
    };
    const Case cases[] = {
        {"textures/stone", {1001, 1002}},
        {"TEXTURES/Stone", {1001, 1002}},
        {"Textures/Upper", {}},
        {"textures/upper", {}},
        {"textures", {}},
        {"textures/inner", {}},
        {"CAF\xC3\x89", {1005}},
        {"caf\xC3\xA9", {}},
        {"", {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(IDsInRange(*m_Manager, c.query), c.expected) << c.query;
}

TEST_F(ResourceManagerTest, ContainerOrdersKeysAsUnsignedBytesAndKeepsEqualKeysInReadOrder)
{
    m_Manager->AddResource("a\xFF", PPtr<Object>(1));
    m_Manager->AddResource("ab", PPtr<Object>(2));
    m_Manager->AddResource("a", PPtr<Object>(3));
    m_Manager->AddResource("ab", PPtr<Object>(4));
    std::vector<std::pair<std::string, int32_t>> order;
    for (const auto& [path, asset] : m_Manager->GetContainer())
        order.emplace_back(path, asset.GetInstanceID());
    const std::vector<std::pair<std::string, int32_t>> expected = {{"a", 3}, {"ab", 2}, {"ab", 4}, {"a\xFF", 1}};
    EXPECT_EQ(order, expected);
}

// The build's file: the manager at path ID 1 and five assets, with dependencies stored out of
// order. Read back, the container keeps its order and the list is sorted by instance ID.
class ResourceManagerFileTest : public ResourceManagerTest
{
protected:
    void SetUp() override
    {
        ResourceManagerTest::SetUp();
        // A global manager: only the main data file may hold one.
        m_Path = m_Directory / "mainData";
        ResourceManager* stored = static_cast<ResourceManager*>(Make(ResourceManager::kClassID, false));
        SerializedFileWriter writer;
        writer.AddObject(1, *stored);
        std::vector<Object*> assets;
        for (int32_t pathID = 2; pathID <= 6; ++pathID)
        {
            assets.push_back(Make(28, false));
            writer.AddObject(pathID, *assets.back());
        }
        // A: 2, B: 3, C: 4, D: 5 (no record of its own), E: 6 (unrelated).
        auto ref = [&](int index) { return PPtr<Object>(assets[static_cast<size_t>(index)]); };
        stored->AddResource("level/a", ref(0));
        stored->AddResource("level/a", ref(3));
        stored->AddResource("level/e", ref(4));
        stored->AddDependency({ref(2), {ref(3)}});
        stored->AddDependency({ref(1), {ref(0)}});
        stored->AddDependency({ref(0), {ref(1), ref(2)}});
        ASSERT_TRUE(writer.WriteToFile(m_Path));
    }

    int32_t IDOf(int32_t pathID) { return GetPersistentManager().GetInstanceIDFromPathAndFileID(m_Path, pathID); }

    ResourceManager* LoadStored()
    {
        auto* loaded = static_cast<ResourceManager*>(DereferenceInstanceID(IDOf(1)));
        if (loaded != nullptr)
            Track(loaded);
        return loaded;
    }

    TemporaryDirectory m_Directory;
    std::string m_Path;
};

TEST_F(ResourceManagerFileTest, ReadKeepsTheContainerAndSortsDependenciesByInstanceID)
{
    ResourceManager* loaded = LoadStored();
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(IDsInRange(*loaded, "Level/A"), (std::vector<int32_t>{IDOf(2), IDOf(5)}));
    EXPECT_EQ(IDsInRange(*loaded, "level/e"), (std::vector<int32_t>{IDOf(6)}));
    const std::vector<ResourceManager_Dependency>& records = loaded->GetDependentAssets();
    ASSERT_EQ(records.size(), 3u);
    for (size_t i = 1; i < records.size(); ++i)
        EXPECT_LT(records[i - 1].m_Object.GetInstanceID(), records[i].m_Object.GetInstanceID());
}

TEST_F(ResourceManagerFileTest, DependenciesLoadDepthFirstAndEndOnCycles)
{
    ResourceManager* loaded = LoadStored();
    ASSERT_NE(loaded, nullptr);
    for (int32_t pathID = 2; pathID <= 6; ++pathID)
        ASSERT_FALSE(Exists(IDOf(pathID))) << pathID;

    // A needs B and C, B needs A back, C needs D, which has no record.
    loaded->PreloadDependencies(IDOf(2));
    for (int32_t pathID = 2; pathID <= 5; ++pathID)
    {
        EXPECT_TRUE(Exists(IDOf(pathID))) << pathID;
        if (Object* object = FindObjectByInstanceID(IDOf(pathID)))
            Track(object);
    }
    EXPECT_FALSE(Exists(IDOf(6)));
}

TEST_F(ResourceManagerFileTest, LoadReturnsTheFirstEntryOfTheTypeAndLoadsDependenciesOfEveryEntryTried)
{
    ResourceManager* loaded = LoadStored();
    ASSERT_NE(loaded, nullptr);
    SetGlobalManager(kResourceManagerSlot, loaded);

    // Neither entry under the path is a font, yet the first entry's dependencies are loaded.
    EXPECT_EQ(LoadResourceFromScript("LEVEL/A", ResourceTestType("KestoEngine", "Font")), nullptr);
    for (int32_t pathID = 2; pathID <= 5; ++pathID)
    {
        EXPECT_TRUE(Exists(IDOf(pathID))) << pathID;
        if (Object* object = FindObjectByInstanceID(IDOf(pathID)))
            Track(object);
    }
    ScriptingObject texture = LoadResourceFromScript("level/a", ResourceTestType("KestoEngine", "Texture"));
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(GetWrapperInstanceID(texture), IDOf(2));
}

TEST_F(ResourceManagerTest, LoadMatchesTheRequestedTypeOrAGameObjectsComponent)
{
    Object* texture = Make(28);
    Object* material = Make(21);
    GameObject* prefab = MakeGameObject("Prefab");
    Object* fallback = Make(28);
    m_Manager->AddResource("shared", PPtr<Object>(texture));
    m_Manager->AddResource("shared", PPtr<Object>(material));
    m_Manager->AddResource("prefab", PPtr<Object>(prefab));
    m_Manager->AddResource("prefab", PPtr<Object>(fallback));
    m_Manager->AddResource("missing", PPtr<Object>(987654));

    struct Case
    {
        const char* path;
        const char* ns;
        const char* type;
        int32_t expected;
    };
    const Case cases[] = {
        {"Shared", "KestoEngine", "Material", material->GetInstanceID()},
        {"shared", "KestoEngine", "Object", texture->GetInstanceID()},
        {"SHARED", "KestoEngine", "Texture", texture->GetInstanceID()},
        {"shared", "KestoEngine", "Font", 0},
        {"prefab", "KestoEngine", "Transform", prefab->GetComponentAtIndex(0)->GetInstanceID()},
        {"prefab", "KestoEngine", "Texture2D", fallback->GetInstanceID()},
        {"prefab", "KestoEngine", "Renderer", 0},
        {"missing", "KestoEngine", "Object", 0},
        {"nowhere", "KestoEngine", "Object", 0},
    };
    for (const Case& c : cases)
    {
        ScriptingObject found = LoadResourceFromScript(c.path, ResourceTestType(c.ns, c.type));
        EXPECT_EQ(found != nullptr ? GetWrapperInstanceID(found) : 0, c.expected) << c.path << " as " << c.type;
    }
}

TEST_F(ResourceManagerTest, LoadWithoutTypeRaisesNullReference)
{
    m_Manager->AddResource("shared", PPtr<Object>(Make(28)));
    const RaisedScriptException raised = CatchScriptRaise([] { LoadResourceFromScript("shared", nullptr); });
    EXPECT_EQ(raised.className, "System.NullReferenceException");
    EXPECT_EQ(raised.message, "(null)");
}

// Many records of one object are where an unstable sort reorders: enough of them that the
// sort leaves insertion sorting behind.
TEST(ResourceManagerDependencies, RecordsOfOneObjectKeepTheirOrderThroughTheSort)
{
    constexpr int32_t kRecordsPerObject = 40;
    ResourceManager manager(kMemManager, ObjectCreationMode::Default);
    for (int32_t i = 0; i < kRecordsPerObject; ++i)
        for (int32_t object : {30, 10, 20})
            manager.AddDependency({PPtr<Object>(object), {PPtr<Object>(1000 + i)}});
    manager.SortDependencies();
    const std::vector<ResourceManager_Dependency>& records = manager.GetDependentAssets();
    ASSERT_EQ(records.size(), 3u * kRecordsPerObject);
    for (size_t i = 0; i < records.size(); ++i)
    {
        EXPECT_EQ(records[i].m_Object.GetInstanceID(), 10 + 10 * static_cast<int32_t>(i / kRecordsPerObject)) << i;
        EXPECT_EQ(records[i].m_Dependencies[0].GetInstanceID(), 1000 + static_cast<int32_t>(i % kRecordsPerObject)) << i;
    }
}
