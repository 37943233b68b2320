#include "Kits/Host/HostFolders.h"
#include "Runtime/Objects/ObjectRegistry.h"
#include "Runtime/Serialize/FormerFieldNameRegistry.h"
#include "Runtime/Serialize/PersistentManager.h"
#include "Tools/Fixtures/MainDataFixture.h"
#include "Tests/Support/TemporaryDirectory.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
// Loads one object of the file the way the engine loads on demand: read, then awakened.
template <class Manager>
Manager* Load(const std::string& path, int32_t pathID)
{
    PersistentManager& manager = GetPersistentManager();
    Object* object = manager.LoadObject(manager.GetInstanceIDFromPathAndFileID(path, pathID));
    EXPECT_NE(object, nullptr);
    EXPECT_EQ(object != nullptr ? object->GetClassID() : -1, Manager::kClassID);
    return static_cast<Manager*>(object);
}
} // namespace

TEST(MainData, SettingsManagersReadBackUpgradedAndCorrected)
{
    TemporaryDirectory directory;
    // No saved quality preference.
    SetHostUserDataFolder(directory.Path());
    const std::vector<uint8_t> bytes = WriteSettingsMainData();
    directory.WriteFile("mainData", std::string(bytes.begin(), bytes.end()));
    const std::string path = directory / "mainData";

    PlayerSettings* player = Load<PlayerSettings>(path, kMainDataPlayerSettings);
    BuildSettings* build = Load<BuildSettings>(path, kMainDataBuildSettings);
    QualitySettings* quality = Load<QualitySettings>(path, kMainDataQualitySettings);
    TimeManager* time = Load<TimeManager>(path, kMainDataTimeManager);
    ASSERT_TRUE(player != nullptr && build != nullptr && quality != nullptr && time != nullptr);
    for (Object* object : {static_cast<Object*>(player), static_cast<Object*>(build), static_cast<Object*>(quality),
                           static_cast<Object*>(time)})
        object->CheckConsistency();

    // Upgrades happen in the read, corrections in the check.
    EXPECT_EQ(player->targetIOSGraphics, 4);
    EXPECT_TRUE(player->IsGraphicsAPIAllowed(4));
    EXPECT_EQ(player->targetResolution, 6);
    EXPECT_EQ(player->m_ActiveColorSpace, 1);
    EXPECT_EQ(player->m_RenderingPath, 0);
    EXPECT_EQ(player->defaultScreenWidthWeb, 1111);
    EXPECT_EQ(player->defaultScreenHeightWeb, 2222);
    EXPECT_EQ(player->companyName, "Cellara");
    EXPECT_EQ(player->productName, "Cell Reversi");
    EXPECT_EQ(player->cursorHotspot, Vector2f(3.0f, 4.0f));
    EXPECT_EQ(player->iPhoneBundleIdentifier, "org.cellara.reversi");

    EXPECT_EQ(build->levelFileNames, (std::vector<std::string>{"mainData", "level0", "level1"}));
    EXPECT_EQ(build->GetLevelIndex("reversi"), 2);
    EXPECT_EQ(build->GetHashOfClass(141), 0x8D8Du);
    EXPECT_FALSE(build->isDebugBuild);
    EXPECT_EQ(build->GetVersionNumber(), static_cast<int32_t>(0x04638001));

    // Awakened before the check: the stored level 9 was clamped to the last level on waking.
    EXPECT_EQ(quality->GetCurrentIndex(), 5);
    const QualitySetting& good = quality->GetLevels()[3];
    EXPECT_EQ(good.shadowCascades, 2);
    EXPECT_EQ(good.antiAliasing, 4);
    EXPECT_EQ(good.blendWeights, 2);
    EXPECT_EQ(good.shadowDistance, 0.0f);
    EXPECT_EQ(quality->GetStrippedMaximumLODLevel(), 2);

    EXPECT_FLOAT_EQ(time->GetFixedDeltaTime(), 0.0001f);
    EXPECT_FLOAT_EQ(time->GetMaximumTimestep(), 0.0001f);
    EXPECT_FLOAT_EQ(time->GetTimeScale(), 0.5f);

    for (Object* object : {static_cast<Object*>(player), static_cast<Object*>(build), static_cast<Object*>(quality),
                           static_cast<Object*>(time)})
        DeleteObject(object);
    GetPersistentManager().CloseFile(path);
    SetHostUserDataFolder("");
}

TEST(MainData, PlayerSettingsNameItsFormerFields)
{
    const FormerFieldNameRegistry::Map& renames = GetFormerFieldNameRegistry()->GetMap();
    const auto width = renames.find({"PlayerSettings", "defaultScreenWidthWeb"});
    const auto height = renames.find({"PlayerSettings", "defaultScreenHeightWeb"});
    ASSERT_NE(width, renames.end());
    ASSERT_NE(height, renames.end());
    EXPECT_EQ(width->second.count("defaultWebScreenWidth"), 1u);
    EXPECT_EQ(height->second.count("defaultWebScreenHeight"), 1u);
}
