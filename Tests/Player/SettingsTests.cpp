#include "Kits/Host/HostFolders.h"
#include "Runtime/Foundation/Utilities/PlayerPrefs.h"
#include "Runtime/Gfx/GraphicsCaps.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/ManagerContext.h"
#include "Runtime/Objects/ObjectRegistry.h"
#include "Runtime/Player/BuildSettings.h"
#include "Runtime/Player/ModuleInterfaces.h"
#include "Runtime/Player/PlayerSettings.h"
#include "Runtime/Player/QualitySettings.h"
#include "Tools/Fixtures/ObjectTransferHelpers.h"
#include "Tests/Support/ConsoleCapture.h"
#include "Tests/Support/TemporaryDirectory.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

namespace
{
template <class Manager>
Manager* CreateManager(int32_t slot)
{
    Manager* manager = static_cast<Manager*>(
        ClassRegistry::CreateObject(Manager::kClassID, 0, kMemManager, ObjectCreationMode::Default));
    SetGlobalManager(slot, manager);
    return manager;
}

// Writes the object and reads the bytes into a fresh object of the class.
template <class Manager>
void RoundTrip(Manager& source, Manager& target)
{
    const std::vector<uint8_t> bytes = WriteObjectBytes(source);
    EXPECT_EQ(ReadObjectBytes(target, bytes), bytes.size());
}
} // namespace

TEST(BuildSettings, LevelFileNamesAndSceneLookups)
{
    BuildSettings build(kMemManager, ObjectCreationMode::Default);
    build.Awaken(AwakeMode::LoadedOnDemand);
    EXPECT_EQ(build.GetLevelFileName(0), "mainData");
    EXPECT_EQ(build.GetLevelCount(), 1);
    EXPECT_EQ(build.GetLevelName(0), "");
    EXPECT_EQ(build.GetVersionNumber(), static_cast<int32_t>(0x01608000));

    build.levels = {"Assets/Start.kesto", "Assets/Game/World.kesto", "Assets/Other/world.scene"};
    build.Awaken(AwakeMode::LoadedOnDemand);
    EXPECT_EQ(build.levelFileNames, (std::vector<std::string>{"mainData", "level0", "level1"}));
    EXPECT_EQ(build.GetLevelName(1), "World");
    EXPECT_EQ(build.GetLevelIndex("WORLD"), 1);
    EXPECT_EQ(build.GetLevelIndex("start"), 0);
    EXPECT_EQ(build.GetLevelIndex("Missing"), -1);
    for (const int32_t outside : {-1, 3})
    {
        EXPECT_EQ(build.GetLevelFileName(outside), "");
        EXPECT_EQ(build.GetLevelName(outside), "");
    }
}

TEST(BuildSettings, ClassHashesAreFoundOnlyForListedClasses)
{
    BuildSettings build(kMemManager, ObjectCreationMode::Default);
    build.runtimeClassHashes.entries = {{4, 40u}, {20, 200u}, {141, 1410u}};
    EXPECT_EQ(build.GetHashOfClass(20), 200u);
    EXPECT_EQ(build.GetHashOfClass(141), 1410u);
    for (const int32_t missing : {1, 10, 200})
        EXPECT_EQ(build.GetHashOfClass(missing), 0u) << missing;
}

TEST(BuildSettings, EveryFieldSurvivesARoundTrip)
{
    BuildSettings source(kMemManager, ObjectCreationMode::Default);
    source.levels = {"a.kesto", "bb.kesto"};
    source.carriedFlags[10] = true;
    source.isDebugBuild = false;
    source.hasOculusPlugin = true;
    source.m_Version = "4.6.3f1";
    source.carriedString = "xyz";
    source.runtimeClassHashes.entries = {{1, 7u}, {5, 9u}};
    BuildSettings target(kMemManager, ObjectCreationMode::Default);
    RoundTrip(source, target);
    EXPECT_EQ(target.levels, source.levels);
    EXPECT_TRUE(target.carriedFlags[10]);
    EXPECT_FALSE(target.isDebugBuild);
    EXPECT_TRUE(target.hasOculusPlugin);
    EXPECT_EQ(target.m_Version, "4.6.3f1");
    EXPECT_EQ(target.carriedString, "xyz");
    EXPECT_EQ(target.runtimeClassHashes.entries, source.runtimeClassHashes.entries);
}

TEST(PlayerSettings, StoredValuesAreUpgradedWhileRead)
{
    struct Case
    {
        int32_t storedGraphics;
        int32_t storedResolution;
        int32_t graphics;
        int32_t resolution;
    };
    for (const Case& c : {Case{9000, 1, 4, 6}, Case{3, 2, 3, 0}, Case{-1, 3, -1, 3}})
    {
        PlayerSettings source(kMemManager, ObjectCreationMode::Default);
        std::vector<uint8_t> bytes = WriteObjectBytes(source);
        // targetIOSGraphics and targetResolution follow the flag, its padding and three ints.
        const auto put = [&bytes](size_t offset, int32_t value) {
            for (int i = 0; i < 4; ++i)
                bytes[offset + i] = static_cast<uint8_t>(static_cast<uint32_t>(value) >> (8 * i));
        };
        put(16, c.storedGraphics);
        put(20, c.storedResolution);
        PlayerSettings target(kMemManager, ObjectCreationMode::Default);
        ReadObjectBytes(target, bytes);
        EXPECT_EQ(target.targetIOSGraphics, c.graphics);
        EXPECT_EQ(target.targetResolution, c.resolution);
    }
}

TEST(PlayerSettings, GraphicsGateAndAutorotation)
{
    PlayerSettings player(kMemManager, ObjectCreationMode::Default);
    struct Case
    {
        int32_t target;
        bool gles2, gles3, metal;
    };
    for (const Case& c : {Case{-1, true, true, true}, Case{4, true, true, true}, Case{3, true, true, false},
                          Case{2, true, false, false}})
    {
        player.targetIOSGraphics = c.target;
        EXPECT_EQ(player.IsGraphicsAPIAllowed(2), c.gles2) << c.target;
        EXPECT_EQ(player.IsGraphicsAPIAllowed(3), c.gles3) << c.target;
        EXPECT_EQ(player.IsGraphicsAPIAllowed(4), c.metal) << c.target;
    }

    player.allowedAutorotateToPortraitUpsideDown = false;
    player.allowedAutorotateToLandscapeLeft = false;
    EXPECT_TRUE(player.GetAutoRotationAllowed(0));
    EXPECT_FALSE(player.GetAutoRotationAllowed(1));
    EXPECT_TRUE(player.GetAutoRotationAllowed(2));
    EXPECT_FALSE(player.GetAutoRotationAllowed(3));
    for (const int32_t outside : {4, -1})
    {
        ConsoleCapture console;
        EXPECT_FALSE(player.GetAutoRotationAllowed(outside));
        EXPECT_TRUE(console.Contains("orientation out of range"));
    }
}

TEST(PlayerSettings, ColourSpaceNeedsTheSettingsAndAnSRGBDevice)
{
    EXPECT_EQ(QueryColorSpace(), -1);
    PlayerSettings* player = CreateManager<PlayerSettings>(kPlayerSettingsSlot);
    player->m_ActiveColorSpace = 5;
    player->m_RenderingPath = 7;
    player->CheckConsistency();
    EXPECT_EQ(player->m_ActiveColorSpace, 1);
    EXPECT_EQ(player->m_RenderingPath, 2);

    GraphicsCaps& caps = GetGraphicsCaps();
    const bool saved = caps.hasSRGBReadWrite;
    caps.hasSRGBReadWrite = false;
    EXPECT_EQ(QueryColorSpace(), 0);
    caps.hasSRGBReadWrite = true;
    EXPECT_EQ(QueryColorSpace(), 1);
    caps.hasSRGBReadWrite = saved;
    DeleteObject(player);
    EXPECT_EQ(GetPlayerSettingsIfExists(), nullptr);
}

namespace
{
// What the last applied level set outside the manager.
struct AppliedQuality
{
    int32_t anisotropic = -1;
    int32_t mipLimit = 0;
    int32_t mipLimitChanges = 0;
    float lodBias = -1.0f;
    int32_t maximumLOD = -1;
};

// Quality settings whose engine preferences live in a folder of their own.
class QualitySettingsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        SetHostUserDataFolder(m_Folder.Path());
        quality = CreateManager<QualitySettings>(kQualitySettingsSlot);
        ASSERT_NE(quality, nullptr);
        SetQualityTargets(QualityTargets{&SetAnisotropic, &SetMipLimit, &GetMipLimit, &SetBias, &SetMaximumLOD});
        s_Applied = AppliedQuality{};
    }
    void TearDown() override
    {
        SetQualityTargets(QualityTargets{});
        DeleteObject(quality);
        SetHostUserDataFolder("");
    }

    static inline AppliedQuality s_Applied;
    static void SetAnisotropic(int32_t mode) { s_Applied.anisotropic = mode; }
    static void SetMipLimit(int32_t limit)
    {
        s_Applied.mipLimit = limit;
        ++s_Applied.mipLimitChanges;
    }
    static int32_t GetMipLimit() { return s_Applied.mipLimit; }
    static void SetBias(float bias) { s_Applied.lodBias = bias; }
    static void SetMaximumLOD(int32_t level) { s_Applied.maximumLOD = level; }

    TemporaryDirectory m_Folder;
    QualitySettings* quality = nullptr;
};
} // namespace

TEST_F(QualitySettingsTest, ResetGivesTheSixDefaultLevelsAtGood)
{
    quality->Reset();
    ASSERT_EQ(quality->GetLevels().size(), 6u);
    const char* names[] = {"Fastest", "Fast", "Simple", "Good", "Beautiful", "Fantastic"};
    for (size_t i = 0; i < 6; ++i)
        EXPECT_EQ(quality->GetLevels()[i].name, names[i]);
    EXPECT_EQ(quality->GetCurrentIndex(), 3);
    EXPECT_EQ(quality->GetCurrent().particleRaycastBudget, 256);
    EXPECT_EQ(quality->GetLevels()[5].shadowCascades, 4);
    EXPECT_FLOAT_EQ(quality->GetLevels()[1].lodBias, 0.4f);
}

TEST_F(QualitySettingsTest, ThePreferenceOverridesTheStoredLevelWithinRange)
{
    quality->Reset();
    quality->SetCurrentIndexForLoading(2);
    quality->Awaken(AwakeMode::LoadedOnDemand);
    EXPECT_EQ(quality->GetCurrentIndex(), 2);
    struct Case
    {
        int preference;
        int32_t expected;
    };
    for (const Case& c : {Case{99, 5}, Case{-2, 0}, Case{4, 4}})
    {
        PlayerPrefs::SetInt(QualitySettings::kPreferenceKey, c.preference);
        quality->Awaken(AwakeMode::LoadedOnDemand);
        EXPECT_EQ(quality->GetCurrentIndex(), c.expected) << c.preference;
    }
    // The applied level is the chosen one.
    EXPECT_EQ(s_Applied.anisotropic, 2);
    EXPECT_FLOAT_EQ(s_Applied.lodBias, 1.5f);
    PlayerPrefs::SetString(QualitySettings::kPreferenceKey, "5");
    quality->SetCurrentIndexForLoading(1);
    quality->Awaken(AwakeMode::LoadedOnDemand);
    EXPECT_EQ(quality->GetCurrentIndex(), 1);
}

TEST_F(QualitySettingsTest, AwakeningAnEmptyListPicksGood)
{
    quality->SetCurrentIndexForLoading(4);
    quality->Awaken(AwakeMode::LoadedOnDemand);
    ASSERT_EQ(quality->GetLevels().size(), 1u);
    EXPECT_EQ(quality->GetCurrent().name, "Good");
    EXPECT_EQ(quality->GetCurrentIndex(), 0);
    quality->GetLevels().clear();
    quality->CheckConsistency();
    ASSERT_EQ(quality->GetLevels().size(), 1u);
    EXPECT_EQ(quality->GetCurrent().name, "Good");
}

TEST_F(QualitySettingsTest, ConsistencyCorrectsEveryValue)
{
    struct Case
    {
        int32_t cascades, antiAliasing, blendWeights;
        int32_t expectedCascades, expectedAntiAliasing, expectedBlendWeights;
    };
    const Case cases[] = {{3, 3, 3, 2, 2, 2}, {0, 6, 0, 1, 4, 1}, {9, 16, 9, 4, 8, 4}, {2, 1, 4, 2, 0, 4}};
    quality->GetLevels().resize(std::size(cases));
    for (size_t i = 0; i < std::size(cases); ++i)
    {
        QualitySetting& level = quality->GetLevels()[i];
        level.shadowCascades = cases[i].cascades;
        level.antiAliasing = cases[i].antiAliasing;
        level.blendWeights = cases[i].blendWeights;
    }
    QualitySetting& odd = quality->GetLevels()[0];
    odd.pixelLightCount = -3;
    odd.shadows = 5;
    odd.shadowResolution = -1;
    odd.shadowProjection = 4;
    odd.shadowDistance = -2.0f;
    odd.textureQuality = 12;
    odd.anisotropicTextures = 3;
    odd.vSyncCount = 9;
    odd.lodBias = std::numeric_limits<float>::quiet_NaN();
    odd.maximumLODLevel = 8;
    odd.particleRaycastBudget = -7;
    quality->GetLevels()[1].shadowDistance = std::numeric_limits<float>::quiet_NaN();
    quality->SetCurrentIndexForLoading(17);
    quality->CheckConsistency();

    for (size_t i = 0; i < std::size(cases); ++i)
    {
        const QualitySetting& level = quality->GetLevels()[i];
        EXPECT_EQ(level.shadowCascades, cases[i].expectedCascades) << i;
        EXPECT_EQ(level.antiAliasing, cases[i].expectedAntiAliasing) << i;
        EXPECT_EQ(level.blendWeights, cases[i].expectedBlendWeights) << i;
    }
    EXPECT_EQ(odd.pixelLightCount, 0);
    EXPECT_EQ(odd.shadows, 2);
    EXPECT_EQ(odd.shadowResolution, 0);
    EXPECT_EQ(odd.shadowProjection, 1);
    EXPECT_EQ(odd.shadowDistance, 0.0f);
    EXPECT_EQ(odd.textureQuality, 10);
    EXPECT_EQ(odd.anisotropicTextures, 3);
    EXPECT_EQ(odd.vSyncCount, 2);
    EXPECT_EQ(odd.lodBias, 0.0f);
    EXPECT_EQ(odd.maximumLODLevel, 7);
    EXPECT_EQ(odd.particleRaycastBudget, -7);
    EXPECT_TRUE(std::isnan(quality->GetLevels()[1].shadowDistance));
    EXPECT_EQ(quality->GetCurrentIndex(), 3);
}

TEST_F(QualitySettingsTest, ApplyingReloadsTexturesOnlyWhenTheLimitChanges)
{
    quality->Reset();
    quality->SetStrippedMaximumLODLevel(2);
    quality->SetCurrentIndexForLoading(2);
    s_Applied.mipLimit = 1;
    quality->ApplySettings();
    EXPECT_EQ(s_Applied.mipLimitChanges, 1);
    EXPECT_EQ(s_Applied.mipLimit, 0);
    EXPECT_EQ(s_Applied.maximumLOD, 2);
    quality->ApplySettings();
    EXPECT_EQ(s_Applied.mipLimitChanges, 1);
    EXPECT_FLOAT_EQ(quality->GetShadowDistance(), 20.0f);
}
