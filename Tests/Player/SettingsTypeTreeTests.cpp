#include "Runtime/Player/BuildSettings.h"
#include "Runtime/Player/PlayerSettings.h"
#include "Runtime/Player/QualitySettings.h"
#include "Runtime/Player/TimeManager.h"
#include "Tests/Player/TypeTreeDescription.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using Lines = std::vector<std::string>;

TEST(SettingsTypeTrees, TimeManagerHasItsThreeFloats)
{
    TimeManager time(kMemManager, ObjectCreationMode::Default);
    EXPECT_EQ(DescribeTypeTreeChildren(time), (Lines{
                                                  "Base TimeManager 12 0x0 v1",
                                                  "Fixed Timestep float 4 0x800 v1",
                                                  "Maximum Allowed Timestep float 4 0x800 v1",
                                                  "m_TimeScale float 4 0x800 v1",
                                              }));
}

TEST(SettingsTypeTrees, QualitySettingsAndOneLevel)
{
    QualitySettings quality(kMemManager, ObjectCreationMode::Default);
    EXPECT_EQ(DescribeTypeTreeChildren(quality), (Lines{
                                                     "Base QualitySettings -1 0x0 v5",
                                                     "m_CurrentQuality int 4 0x800 v1",
                                                     "m_QualitySettings vector -1 0x800 v1",
                                                     "m_StrippedMaximumLODLevel int 4 0x0 v1",
                                                 }));
    EXPECT_EQ(DescribeTypeTreeChildren(quality, "m_QualitySettings.Array.data"),
              (Lines{
                  "data QualitySetting -1 0x800 v2",
                  "name string -1 0x800 v1 align",
                  "pixelLightCount int 4 0x800 v1",
                  "shadows int 4 0x800 v1",
                  "shadowResolution int 4 0x800 v1",
                  "shadowProjection int 4 0x800 v1",
                  "shadowCascades int 4 0x800 v1",
                  "shadowDistance float 4 0x800 v1",
                  "blendWeights int 4 0x800 v1",
                  "textureQuality int 4 0x800 v1",
                  "anisotropicTextures int 4 0x800 v1",
                  "antiAliasing int 4 0x800 v1",
                  "softParticles bool 1 0x800 v1",
                  "softVegetation bool 1 0x801 v1 align",
                  "vSyncCount int 4 0x800 v1",
                  "lodBias float 4 0x800 v1",
                  "maximumLODLevel int 4 0x800 v1",
                  "particleRaycastBudget int 4 0x800 v1 align",
              }));
}

TEST(SettingsTypeTrees, BuildSettingsFieldsInStreamOrder)
{
    BuildSettings build(kMemManager, ObjectCreationMode::Default);
    const Lines lines = DescribeTypeTreeChildren(build);
    ASSERT_EQ(lines.size(), 20u);
    EXPECT_EQ(lines[0], "Base BuildSettings -1 0x0 v2");
    EXPECT_EQ(lines[1], "levels vector -1 0x0 v1");
    for (int i = 2; i <= 12; ++i)
        EXPECT_NE(lines[i].find(" bool 1 0x0 v1"), std::string::npos) << lines[i];
    EXPECT_EQ(lines[13], "enableDynamicBatching bool 1 0x0 v1");
    EXPECT_EQ(lines[14], "isDebugBuild bool 1 0x0 v1");
    EXPECT_EQ(lines[15], "usesOnMouseEvents bool 1 0x0 v1");
    EXPECT_EQ(lines[16], "hasOculusPlugin bool 1 0x0 v1 align");
    EXPECT_EQ(lines[17], "m_Version string -1 0x0 v1 align");
    EXPECT_EQ(lines[18], "carriedString string -1 0x0 v1 align");
    EXPECT_EQ(lines[19], "runtimeClassHashes map -1 0x0 v1");
    EXPECT_EQ(DescribeTypeTreeChildren(build, "runtimeClassHashes.Array.data"),
              (Lines{"data pair 8 0x0 v1", "first int 4 0x0 v1", "second unsigned int 4 0x0 v1"}));
    // Each scene path is padded on its own.
    EXPECT_EQ(DescribeTypeTreeChildren(build, "levels.Array")[2], "data string -1 0x0 v1");
    EXPECT_EQ(DescribeTypeTreeChildren(build, "levels.Array.data")[1], "Array Array -1 0x0 v1 align");
}

TEST(SettingsTypeTrees, PlayerSettingsFieldsInStreamOrder)
{
    PlayerSettings player(kMemManager, ObjectCreationMode::Default);
    const Lines lines = DescribeTypeTreeChildren(player);
    ASSERT_EQ(lines.size(), 63u);
    EXPECT_EQ(lines[0], "Base PlayerSettings -1 0x0 v3");
    const Lines expectedNames = {
        "AndroidProfiler", "defaultScreenOrientation", "targetDevice", "targetGlesGraphics", "targetIOSGraphics",
        "targetResolution", "accelerometerFrequency", "companyName", "productName", "defaultCursor",
        "cursorHotspot", "defaultScreenWidth", "defaultScreenHeight", "defaultScreenWidthWeb",
        "defaultScreenHeightWeb", "m_RenderingPath", "m_MobileRenderingPath", "m_ActiveColorSpace", "m_MTRendering",
        "m_MobileMTRendering", "m_UseDX11", "m_Stereoscopic3D", "iosShowActivityIndicatorOnLoading",
        "androidShowActivityIndicatorOnLoading", "displayResolutionDialog", "allowedAutorotateToPortrait",
        "allowedAutorotateToPortraitUpsideDown", "allowedAutorotateToLandscapeRight",
        "allowedAutorotateToLandscapeLeft", "useOSAutorotation", "use32BitDisplayBuffer", "use24BitDepthBuffer",
        "defaultIsFullScreen", "defaultIsNativeResolution", "runInBackground", "captureSingleScreen",
        "Override IPod Music", "Prepare IOS For Recording", "enableHWStatistics", "usePlayerLog", "stripPhysics",
        "forceSingleInstance", "resizableWindow", "carriedFlag", "gpuSkinning", "xboxPIXTextureCapture",
        "xboxEnableAvatar", "xboxEnableKinect", "xboxEnableKinectAutoTracking", "xboxEnableFitness",
        "visibleInBackground", "macFullscreenMode", "d3d9FullscreenMode", "d3d11ForceExclusiveMode", "xboxSpeechDB",
        "xboxEnableHeadOrientation", "xboxEnableGuest", "videoMemoryForVertexBuffers", "m_SupportedAspectRatios",
        "iPhoneBundleIdentifier", "metroEnableIndependentInputSource", "metroEnableLowLatencyPresentationAPI"};
    for (size_t i = 0; i < expectedNames.size(); ++i)
        EXPECT_EQ(lines[i + 1].substr(0, expectedNames[i].size() + 1), expectedNames[i] + " ") << i;
    // Padding follows exactly the fields the layout pads after.
    for (const size_t padded : {1, 7, 8, 9, 22, 32, 51, 54, 57, 60, 62})
        EXPECT_NE(lines[padded].find(" align"), std::string::npos) << lines[padded];
    EXPECT_EQ(lines[10], "defaultCursor PPtr<Texture2D> 8 0x0 v1");
    EXPECT_EQ(lines[11], "cursorHotspot Vector2f 8 0x200000 v1");
    EXPECT_EQ(lines[55], "xboxSpeechDB unsigned int 4 0x0 v1");
    EXPECT_EQ(DescribeTypeTreeChildren(player, "m_SupportedAspectRatios"),
              (Lines{"m_SupportedAspectRatios AspectRatios 5 0x0 v1", "4:3 bool 1 0x0 v1", "5:4 bool 1 0x0 v1",
                     "16:10 bool 1 0x0 v1", "16:9 bool 1 0x0 v1", "Others bool 1 0x0 v1 align"}));
}
