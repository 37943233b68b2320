#include "Runtime/Camera/LightmapSettings.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/LoadAwakeQueue.h"
#include "Runtime/Objects/ManagerContext.h"
#include "Tests/Camera/ObjectBytes.h"
#include "Tests/Camera/TestRenderer.h"
#include "Tests/Support/ConsoleCapture.h"
#include "Tools/Fixtures/MadeObjects.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace lightmap_settings_tests
{
LightmapSettings::LightmapList Lightmaps(size_t count, int32_t firstID)
{
    LightmapSettings::LightmapList lightmaps(count);
    for (size_t i = 0; i < count; ++i)
    {
        lightmaps[i].m_Lightmap = PPtr<Texture2DClassName>(firstID + static_cast<int32_t>(2 * i));
        lightmaps[i].m_IndirectLightmap = PPtr<Texture2DClassName>(firstID + static_cast<int32_t>(2 * i) + 1);
    }
    return lightmaps;
}

TEST(LightmapSettings, FreshSettingsAreDualWithNothingAndNoProbes)
{
    LightmapSettings settings(kMemManager, ObjectCreationMode::Default);
    EXPECT_EQ(settings.GetLightmapsMode(), LightmapSettings::kDualLightmaps);
    EXPECT_TRUE(settings.GetLightmaps().empty());
    EXPECT_EQ(settings.GetLightProbes(), nullptr);
    EXPECT_FALSE(settings.IsDualLightmapsInForward());
}

TEST(LightmapSettings, DualLightmapsInForwardNeedTheDualModeAndTheFlag)
{
    for (int32_t mode = 0; mode < 4; ++mode)
    {
        for (bool flag : {false, true})
        {
            LightmapSettings settings(kMemManager, ObjectCreationMode::Default);
            settings.SetLightmapsMode(mode);
            settings.SetUseDualLightmapsInForward(flag);
            EXPECT_EQ(settings.IsDualLightmapsInForward(), mode == 1 && flag) << mode << flag;
        }
    }
}

TEST(LightmapSettings, WrittenAndReadBackGivesTheSameBytes)
{
    LightmapSettings settings(kMemManager, ObjectCreationMode::Default);
    settings.SetLightmaps(Lightmaps(3, 40));
    settings.SetLightProbesReference(PPtr<LightProbesClassName>(12));
    settings.SetLightmapsMode(LightmapSettings::kDirectionalLightmaps);
    settings.SetBakedColorSpace(1);
    settings.SetUseDualLightmapsInForward(true);
    const std::vector<uint8_t> bytes = ObjectBytes(settings);
    // Reference, count, two references per lightmap, two ints, the flag padded to four bytes.
    EXPECT_EQ(bytes.size(), 8u + 4u + 3u * 16u + 8u + 4u);

    LightmapSettings again(kMemManager, ObjectCreationMode::Default);
    again.SetLightmaps(Lightmaps(5, 900));
    EXPECT_EQ(ReadObjectBytes(again, bytes), bytes.size());
    EXPECT_EQ(ObjectBytes(again), bytes);
    ASSERT_EQ(again.GetLightmaps().size(), 3u);
    EXPECT_EQ(again.GetLightmaps()[2].m_IndirectLightmap.GetInstanceID(), 45);
    EXPECT_TRUE(again.GetLightmaps()[0].m_ThirdLightmap.IsNull());
    EXPECT_EQ(again.GetLightmapsMode(), LightmapSettings::kDirectionalLightmaps);
    EXPECT_TRUE(again.GetUseDualLightmapsInForward());
}

TEST(LightmapSettings, AppendingStopsAtTheLimitOf254)
{
    struct Row
    {
        size_t present;
        size_t appended;
        size_t total;
        const char* message;
    };
    const Row rows[] = {
        {240, 20, 254, "Can't append 20 lightmaps, since that would exceed the 254 lightmaps limit. Appending only 14 "
                       "lightmaps. Objects that use lightmaps past that limit won't get proper lightmaps."},
        {250, 10, 254, "Can't append 10 lightmaps, since that would exceed the 254 lightmaps limit. Appending only 4 "
                       "lightmaps."},
        {254, 1, 254, "Can't append 1 lightmaps, since that would exceed the 254 lightmaps limit. Appending only 0 "
                      "lightmaps."},
        {200, 54, 254, nullptr},
        {0, 3, 3, nullptr},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.present);
        LightmapSettings settings(kMemManager, ObjectCreationMode::Default);
        settings.SetLightmaps(Lightmaps(row.present, 100));
        const LightmapSettings::LightmapList appended = Lightmaps(row.appended, 5000);
        ConsoleCapture console;
        settings.AppendLightmaps(appended.data(), appended.size());
        EXPECT_EQ(settings.GetLightmaps().size(), row.total);
        EXPECT_EQ(settings.GetTextureCacheCount(), static_cast<int32_t>(row.total));
        if (row.message != nullptr)
            EXPECT_TRUE(console.Contains(row.message)) << console.Text();
        else
            EXPECT_FALSE(console.Contains("Can't append"));
        if (row.total > row.present)
        {
            EXPECT_EQ(settings.GetLightmaps()[row.present].m_Lightmap.GetInstanceID(), 5000);
        }
    }
}

TEST(LightmapSettings, ModeNamesCoverDamagedModes)
{
    EXPECT_STREQ(LightmapSettings::GetModeName(0), "Single Lightmaps");
    EXPECT_STREQ(LightmapSettings::GetModeName(3), "RNM");
    EXPECT_STREQ(LightmapSettings::GetModeName(-5), "Unknown");
    EXPECT_STREQ(LightmapSettings::GetModeName(4), "Unknown");
}

// The loaded level's renderers are game objects here, each standing for a test renderer.
std::map<Object*, TestRenderer*>& StandIns()
{
    static std::map<Object*, TestRenderer*> standIns;
    return standIns;
}

BaseRenderer* RendererOfStandIn(Object& object)
{
    auto found = StandIns().find(&object);
    return found != StandIns().end() ? found->second : nullptr;
}

TEST(LightmapSettings, AnAdditiveLoadAppendsItsLightmapsAndShiftsItsRenderers)
{
    MadeObjects objects;
    LightmapSettings* current = objects.Make<LightmapSettings>();
    current->SetLightmaps(Lightmaps(4, 100));
    current->SetLightmapsMode(LightmapSettings::kDualLightmaps);
    SetGlobalManager(kLightmapSettingsSlot, current);
    LightmapSettings* loaded = objects.Make<LightmapSettings>();
    loaded->SetLightmaps(Lightmaps(2, 300));
    loaded->SetLightmapsMode(LightmapSettings::kDirectionalLightmaps);

    TestRenderer lightmapped, unlit, notLightmapped;
    lightmapped.SetLightmapIndex(1);
    notLightmapped.SetLightmapIndex(254);
    LoadAwakeQueue queue(kMemTempAlloc);
    for (TestRenderer* renderer : {&lightmapped, &unlit, &notLightmapped})
    {
        GameObject* standIn = objects.Make<GameObject>();
        StandIns()[standIn] = renderer;
        queue.Add(standIn);
    }
    SetRendererOfObjectFunction(&RendererOfStandIn);
    ConsoleCapture console;
    MergeLoadedLightmapSettings(queue, *loaded);
    SetRendererOfObjectFunction(nullptr);
    StandIns().clear();
    SetGlobalManager(kLightmapSettingsSlot, nullptr);

    EXPECT_TRUE(console.Contains("The loaded level has a different lightmaps mode than the current one. Current: Dual "
                                 "Lightmaps. Loaded: Directional Lightmaps. Will use: Dual Lightmaps."));
    EXPECT_EQ(current->GetLightmapsMode(), LightmapSettings::kDualLightmaps);
    ASSERT_EQ(current->GetLightmaps().size(), 6u);
    EXPECT_EQ(current->GetLightmaps()[4].m_Lightmap.GetInstanceID(), 300);
    EXPECT_EQ(lightmapped.GetLightmapIndex(), 5);
    EXPECT_EQ(unlit.GetLightmapIndex(), -1);
    EXPECT_EQ(notLightmapped.GetLightmapIndex(), 254);
}
} // namespace lightmap_settings_tests
