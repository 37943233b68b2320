#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/GameManager.h"
#include "Runtime/Objects/LoadAwakeQueue.h"
#include "Runtime/Objects/ManagerContext.h"
#include "Runtime/Objects/ObjectRegistry.h"
#include "Runtime/Serialize/GlobalManagerLoading.h"
#include "Runtime/Serialize/PersistentManager.h"
#include "Runtime/Serialize/SerializedFileWriter.h"
#include "Tests/Support/ConsoleCapture.h"
#include "Tests/Support/TemporaryDirectory.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

namespace
{
constexpr int32_t kPlayerSettings = 129;
constexpr int32_t kInputManager = 13;
constexpr int32_t kBuildSettings = 141;
constexpr int32_t kGraphicsSettings = 30;
constexpr int32_t kQualitySettings = 47;
constexpr int32_t kTimeManager = 5;
constexpr int32_t kRenderSettings = 104;

class GlobalManagerLoadingTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        InitializeManagerClassIDs();
        DeleteAllManagers();
    }

    void TearDown() override
    {
        if (!m_Path.empty())
            GetPersistentManager().CloseFile(m_Path);
        DeleteAllManagers();
    }

    static void DeleteAllManagers()
    {
        DynamicArray<Object*> managers;
        FindObjectsOfClass(GameManager::kClassID, &managers, false);
        for (size_t i = 0; i < managers.size(); ++i)
            DeleteObject(managers[i]);
        for (int32_t slot = 0; slot < kManagerSlotCount; ++slot)
            SetGlobalManager(slot, nullptr);
    }

    // A "mainData" holding one default object of each class, path IDs from 1.
    void WriteMainData(std::initializer_list<int32_t> classIDs)
    {
        SerializedFileWriter writer;
        std::vector<Object*> written;
        int32_t pathID = 1;
        for (int32_t classID : classIDs)
        {
            Object* object = ClassRegistry::CreateObject(classID, 0, kMemBaseObject, ObjectCreationMode::Default);
            object->Reset();
            writer.AddObject(pathID++, *object);
            written.push_back(object);
        }
        const std::vector<uint8_t> bytes = writer.Write();
        for (Object* object : written)
            DeleteObject(object);
        m_Directory.WriteFile("mainData", std::string(bytes.begin(), bytes.end()));
        m_Path = m_Directory / "mainData";
    }

    static int32_t SlotClass(int32_t slot)
    {
        Object* manager = GetGlobalManagerIfExists(slot);
        return manager != nullptr ? manager->GetClassID() : -1;
    }

    TemporaryDirectory m_Directory;
    std::string m_Path;
};
} // namespace

TEST_F(GlobalManagerLoadingTest, PreloadFillsTheFiveSettingsSlotsFromMainData)
{
    WriteMainData({kQualitySettings, kGraphicsSettings, kBuildSettings, kInputManager, kPlayerSettings, kTimeManager});
    EXPECT_EQ(PreloadGlobalManagers(m_Path), "");
    EXPECT_EQ(SlotClass(kPlayerSettingsSlot), kPlayerSettings);
    EXPECT_EQ(SlotClass(kInputManagerSlot), kInputManager);
    EXPECT_EQ(SlotClass(kBuildSettingsSlot), kBuildSettings);
    EXPECT_EQ(SlotClass(kGraphicsSettingsSlot), kGraphicsSettings);
    EXPECT_EQ(SlotClass(kQualitySettingsSlot), kQualitySettings);
    // Only the preload set is installed; the time manager waits for the second step.
    EXPECT_EQ(SlotClass(kTimeManagerSlot), -1);
    EXPECT_TRUE(GetPersistentManager().IsObjectAvailable(GetGlobalManager(kPlayerSettingsSlot)->GetInstanceID()));
}

TEST_F(GlobalManagerLoadingTest, PreloadNamesTheFirstMissingSettingsManager)
{
    WriteMainData({kPlayerSettings, kInputManager, kBuildSettings, kQualitySettings});
    EXPECT_EQ(PreloadGlobalManagers(m_Path), "Could..... not preload global game manager #6   i=3");
    // The slots filled before the failure stay filled.
    EXPECT_EQ(SlotClass(kBuildSettingsSlot), kBuildSettings);
    EXPECT_EQ(SlotClass(kQualitySettingsSlot), -1);

    // No file at all fails on the first slot.
    EXPECT_EQ(PreloadGlobalManagers(m_Directory / "absent"), "Could..... not preload global game manager #0   i=0");
}

TEST_F(GlobalManagerLoadingTest, PlayerLoadCreatesMissingManagersFromCodeAndValidates)
{
    WriteMainData({kPlayerSettings, kInputManager, kBuildSettings, kGraphicsSettings, kQualitySettings, kTimeManager});
    ASSERT_EQ(PreloadGlobalManagers(m_Path), "");
    Object* loadedTime = nullptr;
    {
        ConsoleCapture console;
        EXPECT_EQ(PlayerLoadGlobalManagers(m_Path), "");
        EXPECT_TRUE(console.Contains("Loading manager failed, creating from code 78\n"));
        EXPECT_TRUE(console.Contains("Loading manager failed, creating from code 98\n"));
        EXPECT_FALSE(console.Contains("creating from code 5\n"));
    }
    const ManagerContext& table = GetManagerTable();
    for (int32_t slot = 0; slot < kManagerSlotCount; ++slot)
    {
        if (slot < kFirstLevelManagerSlot && table.classIDs[slot] != -1)
            EXPECT_EQ(SlotClass(slot), table.classIDs[slot]) << "slot " << slot;
        else
            EXPECT_EQ(SlotClass(slot), -1) << "slot " << slot;
    }
    loadedTime = GetGlobalManager(kTimeManagerSlot);
    EXPECT_TRUE(loadedTime->IsPersistent());
    EXPECT_EQ(GetGlobalManager(kTagManagerSlot)->GetName(), "TagManager");
    EXPECT_FALSE(GetGlobalManager(kTagManagerSlot)->IsPersistent());

    // Objects loaded or created from now on get IDs past the reserved marks.
    Object* later = ClassRegistry::CreateObject(1, 0, kMemBaseObject, ObjectCreationMode::Default);
    EXPECT_LE(later->GetInstanceID(), -10000);
    DeleteObject(later);
}

TEST_F(GlobalManagerLoadingTest, ValidationReportsSurplusAndMissingManagers)
{
    WriteMainData({kPlayerSettings, kInputManager, kBuildSettings, kGraphicsSettings, kQualitySettings, kTimeManager});
    Object* extra = CreateManagerFromCode(kTimeManager);
    EXPECT_EQ(PlayerLoadGlobalManagers(m_Path), "PlayerLoadGlobalManagers:  Too many instances of TimeManager\n");
    EXPECT_EQ(SlotClass(kTimeManagerSlot), -1);
    DeleteObject(extra);
    DeleteObject(GetGlobalManager(kDelayedCallManagerSlot));
    DeleteObject(GetGlobalManager(kBuildSettingsSlot));
    EXPECT_EQ(ValidateGlobalManagers(), " Missing DelayedCallManager Missing BuildSettings");
}

TEST_F(GlobalManagerLoadingTest, InstallingCreatesMissingSceneManagersAndReportsDuplicates)
{
    LoadAwakeQueue empty(kMemTempAlloc);
    InstallLoadedManagers(empty);
    const ManagerContext& table = GetManagerTable();
    for (int32_t slot = 0; slot < kManagerSlotCount; ++slot)
    {
        if (table.classIDs[slot] != -1)
        {
            EXPECT_EQ(SlotClass(slot), table.classIDs[slot]) << "slot " << slot;
        }
    }
    const int32_t createdID = GetGlobalManager(kRenderSettingsSlot)->GetInstanceID();

    DynamicArray<int32_t> levelManagers;
    CollectLevelGameManagers(levelManagers);
    EXPECT_EQ(levelManagers.size(), 5u);
    DestroyLevelGameManagers();
    EXPECT_EQ(SlotClass(kRenderSettingsSlot), -1);
    EXPECT_EQ(SlotClass(kSceneSettingsSlot), -1);
    EXPECT_EQ(FindObjectByInstanceID(createdID), nullptr);

    // Two loaded render settings: the error, and the first by address is installed.
    Object* a = ClassRegistry::CreateObject(kRenderSettings, 0, kMemBaseObject, ObjectCreationMode::Default);
    Object* b = ClassRegistry::CreateObject(kRenderSettings, 0, kMemBaseObject, ObjectCreationMode::Default);
    ConsoleCapture console;
    InstallLoadedManagers(empty);
    EXPECT_TRUE(console.Contains("Multiple managers are loaded of type: RenderSettings"));
    EXPECT_EQ(GetGlobalManager(kRenderSettingsSlot), std::min(a, b));
}
