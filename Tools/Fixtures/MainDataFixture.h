#pragma once
// A "mainData" holding the four settings managers, written with the engine's writer from
// values an older or damaged build could have stored: each needs an upgrade or a correction
// when read. Shared by the tests and the data tool.
#include "Runtime/Player/BuildSettings.h"
#include "Runtime/Player/PlayerSettings.h"
#include "Runtime/Player/QualitySettings.h"
#include "Runtime/Player/TimeManager.h"
#include "Runtime/Serialize/SerializedFileWriter.h"

#include <cstdint>
#include <vector>

// Path IDs of the managers in the file, in the order the engine preloads them.
enum MainDataPathID : int32_t
{
    kMainDataPlayerSettings = 1,
    kMainDataBuildSettings = 2,
    kMainDataQualitySettings = 3,
    kMainDataTimeManager = 4,
};

inline std::vector<uint8_t> WriteSettingsMainData(int32_t version = kSerializedFileVersion, bool bigEndian = false)
{
    PlayerSettings player(kMemManager, ObjectCreationMode::Default);
    BuildSettings build(kMemManager, ObjectCreationMode::Default);
    QualitySettings quality(kMemManager, ObjectCreationMode::Default);
    TimeManager time(kMemManager, ObjectCreationMode::Default);
    // Stand-in IDs: the writer only needs them to tell the objects apart.
    player.SetInstanceID(-2001);
    build.SetInstanceID(-2003);
    quality.SetInstanceID(-2005);
    time.SetInstanceID(-2007);

    player.companyName = "Cellara";
    player.productName = "Cell Reversi";
    player.targetIOSGraphics = 9000;
    player.targetResolution = 1;
    player.m_ActiveColorSpace = 5;
    player.m_RenderingPath = -3;
    // Stored by an older build under the names "defaultWebScreenWidth" and "defaultWebScreenHeight".
    player.defaultScreenWidthWeb = 1111;
    player.defaultScreenHeightWeb = 2222;
    player.cursorHotspot = Vector2f(3.0f, 4.0f);
    player.iPhoneBundleIdentifier = "org.cellara.reversi";

    build.levels = {"Assets/Scenes/Loading.kesto", "Assets/Scenes/World.kesto", "Assets/Scenes/Reversi.kesto"};
    build.m_Version = "4.6.3f1";
    build.isDebugBuild = false;
    build.usesOnMouseEvents = true;
    build.runtimeClassHashes.entries = {{1, 0x1111u}, {4, 0x4444u}, {141, 0x8D8Du}};

    quality.Reset();
    quality.SetCurrentIndexForLoading(9);
    quality.SetStrippedMaximumLODLevel(2);
    QualitySetting& good = quality.GetLevels()[3];
    good.shadowCascades = 3;
    good.antiAliasing = 6;
    good.blendWeights = 3;
    good.shadowDistance = -5.0f;

    time.SetFixedDeltaTime(0.0f);
    time.SetMaximumTimestep(-1.0f);
    time.SetTimeScale(0.5f);

    SerializedFileWriter writer;
    writer.GetLayout().version = version;
    writer.GetLayout().bigEndian = bigEndian;
    writer.AddObject(kMainDataPlayerSettings, player);
    writer.AddObject(kMainDataBuildSettings, build);
    writer.AddObject(kMainDataQualitySettings, quality);
    writer.AddObject(kMainDataTimeManager, time);
    return writer.Write();
}
