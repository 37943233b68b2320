// kesto-data: writes serialized files with the engine's own writer and dumps any serialized
// file as text.
//   kesto-data write-sample <output> [--version N] [--big-endian]
//   kesto-data write-scene <output> [--version N] [--big-endian]
//   kesto-data write-maindata <output> [--version N] [--big-endian]
//   kesto-data write-level <folder> [--name NAME] [--pairs N]
//   kesto-data write-fuzz-seeds <folder>
//   kesto-data write-default-resources <output>
//   kesto-data write-resources <output> path=ClassName[>dependency-path]...
//   kesto-data write-texture <output>
//   kesto-data write-procedural <output>   (a procedural package with two materials and their textures)
//   kesto-data write-bundle <output>   (the crate prefab's asset bundle)
//   kesto-data write-terrain <output> [--samples N] [--name NAME] [--details]
//   kesto-data dump <file>
#include "Tools/Fuzz/ImageMeshBytes.h"
#include "Game/Sample/SampleBundleFile.h"
#include "Game/Shell/CsvTable.h"
#include "Kits/Host/HostBundle.h"
#include "Kits/Host/HostBundlePropertyList.h"
#include "Kits/Host/HostPNGWriter.h"
#include "Runtime/Foundation/Log/FormatString.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/GraphicsSettings.h"
#include "Runtime/Camera/LODGroup.h"
#include "Runtime/Camera/Light.h"
#include "Runtime/UI/Canvas.h"
#include "Runtime/UI/CanvasGroup.h"
#include "Runtime/UI/RectTransform.h"
#include "Runtime/Camera/LightmapSettings.h"
#include "Runtime/Camera/OcclusionArea.h"
#include "Runtime/Camera/OcclusionPortal.h"
#include "Runtime/Camera/Flare.h"
#include "Runtime/Camera/Halo.h"
#include "Runtime/Camera/LensFlare.h"
#include "Runtime/Camera/Projector.h"
#include "Runtime/Camera/RenderSettings.h"
#include "Runtime/Camera/Skybox.h"
#include "Runtime/Camera/SceneSettings.h"
#include "Runtime/Shaders/Assets/Material.h"
#include "Runtime/Shaders/Assets/ScriptMapper.h"
#include "Runtime/Shaders/FastPropertyName.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Textures/Cubemap.h"
#include "Runtime/Textures/SparseTexture.h"
#include "Runtime/Textures/Texture3D.h"
#include "Runtime/Engine/EngineRegistration.h"
#include "Runtime/Player/RuntimeInitialize.h"
#include "Runtime/Serialize/ObjectFile.h"
#include "Runtime/Serialize/PersistentManager.h"
#include "Tools/Fixtures/AssetBundleFixtures.h"
#include "Tools/Fixtures/MainDataFixture.h"
#include "Tools/Fixtures/MeshFixtures.h"
#include "Tools/Fixtures/TransferSample.h"
#include "Tools/Fixtures/RenderTextureFixtures.h"
#include "Tools/Fixtures/TextureFixtures.h"
#include "Tools/Fixtures/PlayerStartupData.h"
#include "Tools/Fixtures/SampleLevel.h"
#include "Tools/Fixtures/ScriptFieldStreams.h"
#include "UI/Controls/InputField.h"
#include "Tools/Fixtures/SampleScriptRuntime.h"
#include "UI/Core/Graphic.h"
#include "UI/Core/GraphicRaycaster.h"
#include "UI/EventSystems/EventSystem.h"
#include "UI/EventSystems/EventTrigger.h"
#include "UI/EventSystems/PhysicsRaycaster.h"
#include "UI/EventSystems/StandaloneInputModule.h"
#include "UI/EventSystems/TouchInputModule.h"
#include "UI/Core/RawImage.h"
#include "UI/Core/Text.h"
#include "UI/Core/VertexModifiers/Outline.h"
#include "UI/UIAssembly.h"
#include "UI/Layout/AspectRatioFitter.h"
#include "UI/Layout/CanvasScaler.h"
#include "UI/Layout/ContentSizeFitter.h"
#include "UI/Layout/GridLayoutGroup.h"
#include "UI/Layout/HorizontalLayoutGroup.h"
#include "UI/Layout/LayoutElement.h"
#include "ScriptingAPI/IMGUI/RectOffset.h"
#include "Runtime/Objects/TagManager.h"
#include "Tools/Fixtures/TwoRoomOcclusion.h"
#include "Tools/Fixtures/ObjectTransferHelpers.h"
#include "Tools/Fixtures/HostileFiles.h"
#include "Tools/Fixtures/SampleScene.h"
#include "Tools/Fixtures/SerializedFileFixtures.h"
#include "Tools/DataTool/DownloadCacheSeeds.h"
#include "Tools/DataTool/GUISeeds.h"
#include "Tools/DataTool/OutlineAndWindSeeds.h"
#include "Tools/DataTool/PhysicsComponentSeeds.h"
#include "Tools/DataTool/PlanarJointSeeds.h"
#include "Tools/DataTool/ProceduralSeeds.h"
#include "Tools/DataTool/ClothSeeds.h"
#include "Tools/DataTool/ControlSeeds.h"
#include "Tools/DataTool/RendererSeeds.h"
#include "Tools/DataTool/ResourceFiles.h"
#include "Tools/DataTool/SerializedFileDump.h"
#include "Tools/DataTool/AnimatorSeeds.h"
#include "Tools/DataTool/KinetraSeeds.h"
#include "Tools/DataTool/LegacyParticleSeeds.h"
#include "Tools/DataTool/NavMeshSeeds.h"
#include "Tools/DataTool/ShaderSeeds.h"
#include "Tools/DataTool/TerrainSeeds.h"
#include "Tools/DataTool/WebFileCommands.h"
#include "Modules/Terrain/Heightmap.h"
#include "Tools/TerrainWriter/TerrainAssetWriter.h"
#include "Tools/WebFile/WebFileWriter.h"

#include <limits>
#include <tuple>
#include <algorithm>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace
{
constexpr const char* kUsage =
    "usage: kesto-data write-sample <output> [--version N] [--big-endian]\n"
    "       kesto-data write-scene <output> [--version N] [--big-endian]\n"
    "       kesto-data write-maindata <output> [--version N] [--big-endian]\n"
    "       kesto-data write-level <folder> [--name NAME] [--pairs N]\n"
    "       kesto-data write-fuzz-seeds <folder>\n"
    "       kesto-data write-default-resources <output>\n"
    "       kesto-data write-resources <output> path=ClassName[>dependency-path]...\n"
    "       kesto-data write-texture <output>\n"
    "       kesto-data write-procedural <output>\n"
    "       kesto-data write-bundle <output>\n"
    "       kesto-data write-terrain <output> [--samples N] [--name NAME] [--details]\n"
    "       kesto-data dump <file>\n"
    "       kesto-data write-webfile <output> [--raw] [--levels-required N] name=path...\n"
    "       kesto-data dump-webfile <file>\n"
    "       kesto-data -h | --help\n";

constexpr int kMisuseStatus = 2;

int Usage()
{
    std::fputs(kUsage, stderr);
    return kMisuseStatus;
}

int Refuse(const std::string& problem)
{
    std::fprintf(stderr, "kesto-data: %s\n", problem.c_str());
    return Usage();
}

bool AsksForHelp(const char* argument)
{
    return std::strcmp(argument, "-h") == 0 || std::strcmp(argument, "--help") == 0 ||
           std::strcmp(argument, "-help") == 0;
}

// The whole argument as a number within [minimum, maximum]; atoi would take "abc" for 0.
bool ParseNumber(const char* text, int32_t minimum, int32_t maximum, int32_t& number)
{
    const char* end = text + std::strlen(text);
    const std::from_chars_result parsed = std::from_chars(text, end, number);
    return parsed.ec == std::errc() && parsed.ptr == end && end != text && number >= minimum && number <= maximum;
}

enum class SampleKind
{
    // Linked test objects.
    Hierarchy,
    // A game object with a child in its transform hierarchy.
    Scene,
    // The player, build, quality and time settings as a "mainData" holds them.
    MainData,
};

int WriteSample(int argc, char** argv, SampleKind kind)
{
    int32_t version = kSerializedFileVersion;
    bool bigEndian = false;
    for (int i = 3; i < argc; ++i)
    {
        if (std::strcmp(argv[i], "--version") == 0 && i + 1 < argc)
        {
            // The player and dump would refuse the file: the reader knows no other version, and
            // takes older files with objects only with type trees, which this writer leaves out.
            if (!ParseNumber(argv[++i], kSerializedFileVersionNamingEngine, kSerializedFileVersion, version) ||
                !IsReadableSerializedFileVersion(version))
                return Refuse(FormatString("--version %s is not a version the engine reads back (%d to %d)", argv[i],
                                           kSerializedFileVersionNamingEngine, kSerializedFileVersion));
        }
        else if (std::strcmp(argv[i], "--big-endian") == 0)
            bigEndian = true;
        else
            return Usage();
    }
    const std::vector<uint8_t> bytes = kind == SampleKind::Scene      ? WriteSampleScene(version, bigEndian)
                                       : kind == SampleKind::MainData ? WriteSettingsMainData(version, bigEndian)
                                                                      : WriteSampleHierarchy(version, bigEndian);
    std::ofstream output(argv[2], std::ios::binary);
    output.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    if (!output)
    {
        std::fprintf(stderr, "cannot write %s\n", argv[2]);
        return 1;
    }
    std::printf("wrote %s (%zu bytes, version %d)\n", argv[2], bytes.size(), version);
    return 0;
}
bool WriteBytes(const std::string& path, const std::vector<uint8_t>& bytes)
{
    std::ofstream output(path, std::ios::binary);
    output.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    if (!output)
    {
        std::fprintf(stderr, "cannot write %s\n", path.c_str());
        return false;
    }
    std::printf("wrote %s (%zu bytes)\n", path.c_str(), bytes.size());
    return true;
}

// Scene 1 of a build: "level0" (a scene with its level managers and N more game objects),
// its "sharedassets1.assets" with a preload list, and the "resources.assets" the list names.
int WriteLevel(int argc, char** argv)
{
    std::string name = "Level";
    int32_t pairs = 0;
    for (int i = 3; i < argc; ++i)
    {
        if (std::strcmp(argv[i], "--name") == 0 && i + 1 < argc)
            name = argv[++i];
        else if (std::strcmp(argv[i], "--pairs") == 0 && i + 1 < argc)
        {
            if (!ParseNumber(argv[++i], 0, 1000000, pairs))
                return Refuse(FormatString("--pairs needs a number from 0 to 1000000, not \"%s\"", argv[i]));
        }
        else
            return Usage();
    }
    constexpr int32_t kPreloadedAssets = 2;
    const std::string folder = argv[2];
    const bool written = WriteBytes(folder + "/level0", WriteSampleLevel(name, pairs)) &&
                         WriteBytes(folder + "/sharedassets1.assets",
                                    WriteSharedAssets(true, "resources.assets", kPreloadedAssets)) &&
                         WriteBytes(folder + "/resources.assets", WritePreloadedAssets(kPreloadedAssets));
    return written ? 0 : 1;
}
// The crate prefab with its script, as the sample application downloads it.
std::vector<uint8_t> WriteSampleBundle()
{
    CrateBundleOptions options;
    options.withScript = true;
    return WriteCrateBundle(options);
}

// Seeds of the asset-bundle opening: the sample's bundle and a plain one, a stored container, a
// bundle that refuses its checks, one without a bundle object, one with a run outside its table,
// containers named as no bundle is, one whose second file cannot be read, and one cut short.
bool WriteAssetBundleSeeds(const std::string& folder)
{
    const std::string seeds = folder + "/asset_bundle_open";
    std::error_code error;
    std::filesystem::create_directories(seeds, error);
    CrateBundleOptions noBundle;
    noBundle.bundlePathID = 0;
    CrateBundleOptions oldRuntime;
    oldRuntime.runtimeCompatibility = 0;
    CrateBundleOptions outside;
    outside.crateRunIndex = 3;
    outside.crateRunSize = 1000;
    WebFileWriteOptions raw;
    raw.compressed = false;
    std::vector<uint8_t> cut = WriteCrateBundle();
    cut.resize(cut.size() * 2 / 3);
    return WriteBytes(seeds + "/sample", WriteSampleBundle()) && WriteBytes(seeds + "/plain", WriteCrateBundle()) &&
           WriteBytes(seeds + "/stored", WriteWebFile({{"CustomAssetBundle-1", WriteCrateBundleFile()}}, raw)) &&
           WriteBytes(seeds + "/old_runtime", WriteCrateBundle(oldRuntime)) &&
           WriteBytes(seeds + "/no_bundle_object", WriteCrateBundle(noBundle)) &&
           WriteBytes(seeds + "/run_outside_table", WriteCrateBundle(outside)) &&
           WriteBytes(seeds + "/not_a_bundle", WriteCrateBundle({}, "readme", {{"CAB-2", WriteCrateBundleFile()}})) &&
           WriteBytes(seeds + "/unreadable_second", WriteCrateBundle({}, kCrateBundleFileName,
                                                                     {{"CAB-broken", std::vector<uint8_t>(64, 0xEE)}})) &&
           WriteBytes(seeds + "/cut_short", cut);
}

// Seeds of the camera reader: a default camera, one with every stored field set, one cut short,
// and graphics settings with three shaders and with a count far beyond its bytes.
bool WriteCameraSeeds(const std::string& folder)
{
    Camera plain(kMemBaseObject, ObjectCreationMode::FromLoadingThread);
    plain.Reset();
    Camera configured(kMemBaseObject, ObjectCreationMode::FromLoadingThread);
    configured.Reset();
    configured.SetClearFlags(kCameraClearDepthOnly);
    configured.SetNormalizedViewportRect(Rectf(0.25f, -0.5f, 0.5f, 1.5f));
    configured.SetOrthographic(true);
    configured.SetNear(-2.0f);
    configured.SetFar(-3.0f);
    configured.SetRenderingPath(7);
    configured.SetCullingMask(0x5A5A5A5Au);
    configured.SetTargetDisplay(9);
    configured.SetHDR(true);
    std::vector<uint8_t> cut = WriteObjectBytes(configured);
    cut.resize(cut.size() / 2);
    GraphicsSettings settings(kMemManager, ObjectCreationMode::FromLoadingThread);
    for (int32_t id : {-10, 22, -34})
        settings.GetAlwaysIncludedShaders().push_back(PPtr<Shader>(id));
    std::vector<uint8_t> huge = WriteObjectBytes(settings);
    huge[3] = 0x7F;
    return WriteBytes(folder + "/camera_read/camera", WriteObjectBytes(plain)) &&
           WriteBytes(folder + "/camera_read/camera_every_field", WriteObjectBytes(configured)) &&
           WriteBytes(folder + "/camera_read/camera_truncated", cut) &&
           WriteBytes(folder + "/camera_read/graphics_settings", WriteObjectBytes(settings)) &&
           WriteBytes(folder + "/camera_read/graphics_settings_huge_count", huge);
}

// Seeds of the render-settings reader: default settings, settings with fog, ambient and
// strengths set (density and halo strength out of range, as a damaged file has them), the same
// cut short, and a skybox with a material reference.
bool WriteRenderSettingsSeeds(const std::string& folder)
{
    std::error_code error;
    std::filesystem::create_directories(folder + "/render_settings_read", error);
    RenderSettings plain(kMemManager, ObjectCreationMode::FromLoadingThread);
    plain.Reset();
    RenderSettings configured(kMemManager, ObjectCreationMode::FromLoadingThread);
    configured.Reset();
    configured.SetFog(true);
    configured.SetFogMode(RenderSettings::kFogLinear);
    configured.SetFogDensity(3.0f);
    configured.SetLinearFogStart(5.0f);
    configured.SetLinearFogEnd(40.0f);
    configured.SetAmbientLight(ColorRGBAf(0.4f, 0.2f, 0.8f, 1.0f));
    configured.SetHaloStrength(-1.0f);
    configured.SetFlareFadeSpeed(9.0f);
    std::vector<uint8_t> cut = WriteObjectBytes(configured);
    cut.resize(cut.size() / 2);
    Skybox skybox(kMemBaseObject, ObjectCreationMode::FromLoadingThread);
    skybox.Reset();
    return WriteBytes(folder + "/render_settings_read/render_settings", WriteObjectBytes(plain)) &&
           WriteBytes(folder + "/render_settings_read/render_settings_every_field", WriteObjectBytes(configured)) &&
           WriteBytes(folder + "/render_settings_read/render_settings_truncated", cut) &&
           WriteBytes(folder + "/render_settings_read/skybox", WriteObjectBytes(skybox));
}

// Seeds of the light reader: a fresh light, a spot light with every field set (its angle and
// shadow values out of range, as a damaged file has them) and the same cut short.
bool WriteLightSeeds(const std::string& folder)
{
    std::error_code error;
    std::filesystem::create_directories(folder + "/light_read", error);
    Light plain(kMemBaseObject, ObjectCreationMode::FromLoadingThread);
    plain.Reset();
    Light configured(kMemBaseObject, ObjectCreationMode::FromLoadingThread);
    configured.Reset();
    configured.SetType(kLightSpot);
    configured.SetColor(ColorRGBAf(1.0f, 0.8f, 0.6f, 1.0f));
    configured.SetIntensity(2.0f);
    configured.SetRange(25.0f);
    configured.SetSpotAngle(190.0f);
    configured.GetShadows() = ShadowSettings{kShadowSoft, 1024, 0.8f, 20.0f, 0.5f, 9.0f};
    configured.SetCookie(PPtr<TextureClassName>(-12));
    configured.SetFlare(PPtr<Flare>(-14));
    configured.SetDrawHalo(true);
    configured.SetCullingMask(0x0000FFFFu);
    configured.SetLightmapping(kLightmappingBakedOnly);
    std::vector<uint8_t> cut = WriteObjectBytes(configured);
    cut.resize(cut.size() / 2);
    return WriteBytes(folder + "/light_read/light", WriteObjectBytes(plain)) &&
           WriteBytes(folder + "/light_read/light_every_field", WriteObjectBytes(configured)) &&
           WriteBytes(folder + "/light_read/light_truncated", cut);
}

// Seeds of the projector, flare, lens flare and halo reader: each fresh and with every field set
// (a projector whose planes touch, a flare of an unknown layout and image with a damaged colour),
// and a flare cut short inside its elements.
bool WriteCameraEffectsSeeds(const std::string& folder)
{
    std::error_code error;
    const std::string directory = folder + "/camera_effects_read";
    std::filesystem::create_directories(directory, error);
    Projector projector(kMemBaseObject, ObjectCreationMode::FromLoadingThread);
    projector.Reset();
    Projector touching(kMemBaseObject, ObjectCreationMode::FromLoadingThread);
    touching.Reset();
    touching.SetOrthographic(true);
    touching.SetNearClipPlane(3.0f);
    touching.SetFarClipPlane(3.0f);
    touching.SetAspectRatio(0.0f);
    touching.SetIgnoreLayers(0x0F0Fu);
    touching.SetMaterial(nullptr);
    Flare flare(kMemBaseObject, ObjectCreationMode::FromLoadingThread);
    flare.Reset();
    Flare odd(kMemBaseObject, ObjectCreationMode::FromLoadingThread);
    odd.Reset();
    odd.SetTextureLayout(1);
    FlareElement unknownImage;
    unknownImage.m_ImageIndex = 0x80000001u;
    unknownImage.m_Rotate = true;
    unknownImage.m_Color = ColorRGBAf(std::nanf(""), 2.0f, -1.0f, 1.0f);
    odd.GetElements() = {unknownImage, FlareElement(), FlareElement()};
    odd.SetTexture(PPtr<TextureClassName>(-16));
    std::vector<uint8_t> cut = WriteObjectBytes(odd);
    cut.resize(cut.size() - 20);
    Flare grid(kMemBaseObject, ObjectCreationMode::FromLoadingThread);
    grid.Reset();
    // The lowest layout there is, where its grid side would overflow.
    grid.SetTextureLayout(-2147483647 - 1);
    LensFlare lensFlare(kMemBaseObject, ObjectCreationMode::FromLoadingThread);
    lensFlare.Reset();
    lensFlare.SetFlare(PPtr<Flare>(-18));
    lensFlare.SetDirectional(true);
    lensFlare.SetFadeSpeed(-1.0f);
    Halo halo(kMemBaseObject, ObjectCreationMode::FromLoadingThread);
    halo.Reset();
    halo.SetSize(0.0f);
    return WriteBytes(directory + "/projector", WriteObjectBytes(projector)) &&
           WriteBytes(directory + "/projector_touching_planes", WriteObjectBytes(touching)) &&
           WriteBytes(directory + "/flare", WriteObjectBytes(flare)) &&
           WriteBytes(directory + "/flare_unknown_image", WriteObjectBytes(odd)) &&
           WriteBytes(directory + "/flare_truncated", cut) &&
           WriteBytes(directory + "/flare_negative_layout", WriteObjectBytes(grid)) &&
           WriteBytes(directory + "/lens_flare", WriteObjectBytes(lensFlare)) &&
           WriteBytes(directory + "/halo", WriteObjectBytes(halo));
}

// Seeds of the rect-transform reader: a fresh one, one with every vector set (a NaN anchor and an
// infinite size among them, as a damaged file has them) and the same cut inside its vectors.
bool WriteRectTransformSeeds(const std::string& folder)
{
    std::error_code error;
    std::filesystem::create_directories(folder + "/rect_transform_read", error);
    RectTransform plain(kMemBaseObject, ObjectCreationMode::FromLoadingThread);
    plain.Reset();
    RectTransform configured(kMemBaseObject, ObjectCreationMode::FromLoadingThread);
    configured.Reset();
    configured.SetLocalPosition(Vector3f(1.0f, 2.0f, 3.0f));
    configured.SetAnchorMin(Vector2f(0.25f, std::nanf("")));
    configured.SetAnchorMax(Vector2f(0.75f, 1.0f));
    configured.SetAnchoredPosition(Vector2f(12.0f, -4.0f));
    configured.SetSizeDelta(Vector2f(-20.0f, INFINITY));
    configured.SetPivot(Vector2f(0.0f, 1.0f));
    std::vector<uint8_t> cut = WriteObjectBytes(configured);
    cut.resize(cut.size() - 14);
    // The same driver reads canvases and canvas groups: a camera-space canvas without its camera,
    // one whose mode is no mode, and a group whose alpha is out of range.
    Canvas canvas(kMemBaseObject, ObjectCreationMode::FromLoadingThread);
    canvas.SetRenderMode(Canvas::kScreenSpaceCamera);
    canvas.SetCamera(nullptr);
    canvas.SetSortingOrder(-300);
    canvas.SetSortingLayerID(7);
    Canvas unknownMode(kMemBaseObject, ObjectCreationMode::FromLoadingThread);
    unknownMode.SetRenderMode(7);
    CanvasGroup group(kMemBaseObject, ObjectCreationMode::FromLoadingThread);
    group.SetAlpha(4.0f);
    group.SetIgnoreParentGroups(true);
    return WriteBytes(folder + "/rect_transform_read/canvas", WriteObjectBytes(canvas)) &&
           WriteBytes(folder + "/rect_transform_read/canvas_unknown_mode", WriteObjectBytes(unknownMode)) &&
           WriteBytes(folder + "/rect_transform_read/canvas_group", WriteObjectBytes(group)) &&
           WriteBytes(folder + "/rect_transform_read/rect_transform", WriteObjectBytes(plain)) &&
           WriteBytes(folder + "/rect_transform_read/rect_transform_every_vector", WriteObjectBytes(configured)) &&
           WriteBytes(folder + "/rect_transform_read/rect_transform_truncated", cut);
}

// Seeds of the render-node reader: lightmap settings fresh and with three lightmaps in
// directional mode, one whose lightmap count is far beyond its bytes; LOD groups fresh, with
// ten levels of renderers (more than a group keeps) and the same cut short.
bool WriteRenderNodeSeeds(const std::string& folder)
{
    std::error_code error;
    std::filesystem::create_directories(folder + "/render_node_read", error);
    LightmapSettings plain(kMemManager, ObjectCreationMode::FromLoadingThread);
    LightmapSettings lit(kMemManager, ObjectCreationMode::FromLoadingThread);
    LightmapSettings::LightmapList lightmaps(3);
    for (size_t i = 0; i < lightmaps.size(); ++i)
    {
        lightmaps[i].m_Lightmap = PPtr<Texture2DClassName>(static_cast<int32_t>(-20 - 2 * i));
        lightmaps[i].m_IndirectLightmap = PPtr<Texture2DClassName>(static_cast<int32_t>(-21 - 2 * i));
    }
    lit.SetLightmaps(lightmaps);
    lit.SetLightProbesReference(PPtr<LightProbesClassName>(-12));
    lit.SetLightmapsMode(LightmapSettings::kDirectionalLightmaps);
    lit.SetUseDualLightmapsInForward(true);
    std::vector<uint8_t> huge = WriteObjectBytes(lit);
    huge[11] = 0x7F;
    LODGroup group(kMemBaseObject, ObjectCreationMode::FromLoadingThread);
    group.Reset();
    LODGroup levels(kMemBaseObject, ObjectCreationMode::FromLoadingThread);
    levels.Reset();
    levels.SetScreenRelativeTransitionHeight(0.1f);
    for (int i = 0; i < 10; ++i)
    {
        LODGroup::LOD lod;
        lod.screenRelativeHeight = 0.5f / static_cast<float>(i + 1);
        for (int r = 0; r <= i % 3; ++r)
            lod.renderers.push_back(LODGroup::LODRenderer{PPtr<RendererClassName>(-100 - 10 * i - r)});
        levels.GetLODs().push_back(lod);
    }
    std::vector<uint8_t> cut = WriteObjectBytes(levels);
    cut.resize(cut.size() / 2);
    const std::string seeds = folder + "/render_node_read/";
    return WriteBytes(seeds + "lightmap_settings", WriteObjectBytes(plain)) &&
           WriteBytes(seeds + "lightmap_settings_directional", WriteObjectBytes(lit)) &&
           WriteBytes(seeds + "lightmap_settings_huge_count", huge) &&
           WriteBytes(seeds + "lod_group", WriteObjectBytes(group)) &&
           WriteBytes(seeds + "lod_group_ten_levels", WriteObjectBytes(levels)) &&
           WriteBytes(seeds + "lod_group_truncated", cut);
}

// Seeds of the occlusion kit's loader: two rooms with a gate, empty tables, and the same block
// with a wrong magic, cut short and with an object count far beyond its bytes. Seeds of the
// occlusion reader: scene settings with and without the block, one whose block is not ours, a
// closed portal and an area.
bool WriteOcclusionSeeds(const std::string& folder)
{
    std::error_code error;
    std::filesystem::create_directories(folder + "/occlusion_data", error);
    std::filesystem::create_directories(folder + "/occlusion_read", error);
    const std::vector<uint8_t> rooms = WriteTwoRoomOcclusion();
    std::vector<uint8_t> magic = rooms;
    magic[0] ^= 0xFF;
    const std::vector<uint8_t> cut(rooms.begin(), rooms.begin() + static_cast<std::ptrdiff_t>(rooms.size() / 2));
    std::vector<uint8_t> huge = rooms;
    huge[13] = 0x7F;
    const std::vector<uint8_t> empty = occlusion::DataWriter().Write();

    SceneSettings plain(kMemManager, ObjectCreationMode::FromLoadingThread);
    SceneSettings baked(kMemManager, ObjectCreationMode::FromLoadingThread);
    baked.SetOcclusionBytes(rooms.data(), rooms.size());
    baked.GetPVSObjects().push_back(PPtr<RendererClassName>(-30));
    baked.GetPVSObjects().push_back(PPtr<RendererClassName>(-32));
    baked.GetPVSPortals().push_back(PPtr<OcclusionPortal>(-34));
    std::vector<uint8_t> foreign = WriteObjectBytes(plain);
    // The empty block's count, then the two empty lists: a block of eight bytes not ours.
    foreign.resize(foreign.size() - 12);
    for (uint8_t byte : {8, 0, 0, 0, 1, 2, 3, 4, 5, 6, 7, 8, 0, 0, 0, 0, 0, 0, 0, 0})
        foreign.push_back(byte);
    OcclusionPortal portal(kMemBaseObject, ObjectCreationMode::FromLoadingThread);
    portal.SetOpen(false);
    portal.SetSize(Vector3f(2.0f, 3.0f, 0.5f));
    OcclusionArea area(kMemBaseObject, ObjectCreationMode::FromLoadingThread);
    area.Reset();
    const std::string data = folder + "/occlusion_data/";
    const std::string read = folder + "/occlusion_read/";
    return WriteBytes(data + "two_rooms", rooms) && WriteBytes(data + "empty_tables", empty) &&
           WriteBytes(data + "wrong_magic", magic) && WriteBytes(data + "truncated", cut) &&
           WriteBytes(data + "huge_object_count", huge) &&
           WriteBytes(read + "scene_settings", WriteObjectBytes(plain)) &&
           WriteBytes(read + "scene_settings_baked", WriteObjectBytes(baked)) &&
           WriteBytes(read + "scene_settings_foreign_block", foreign) &&
           WriteBytes(read + "occlusion_portal", WriteObjectBytes(portal)) &&
           WriteBytes(read + "occlusion_area", WriteObjectBytes(area));
}

// Seeds of the material reader: a reset material, one with a shader, keywords, a queue and a
// value of every kind, the same cut short, one whose colour count is far beyond its bytes, and
// a script mapper with two names.
bool WriteMaterialSeeds(const std::string& folder)
{
    Material plain(kMemShader, ObjectCreationMode::FromLoadingThread);
    plain.Reset();
    Material configured(kMemShader, ObjectCreationMode::FromLoadingThread);
    configured.Reset();
    configured.SetName("Seed Material");
    configured.SetShader(nullptr);
    configured.EnableKeyword("POINT");
    configured.EnableKeyword("SEED_KEYWORD");
    configured.SetCustomRenderQueue(3001);
    configured.SetFloat(FastPropertyName::FromString("_Cutoff"), 0.25f);
    configured.SetColor(FastPropertyName::FromString("_Color"), ColorRGBAf(0.5f, 0.25f, 1.0f, 0.75f));
    configured.SetTextureScale(FastPropertyName::FromString("_MainTex"), {2.0f, 4.0f});
    configured.SetTextureOffset(FastPropertyName::FromString("_MainTex"), {0.5f, -0.5f});
    const std::vector<uint8_t> every = WriteObjectBytes(configured);
    std::vector<uint8_t> cut = every;
    cut.resize(cut.size() / 2);
    Material counted(kMemShader, ObjectCreationMode::FromLoadingThread);
    counted.Reset();
    counted.SetFloat(FastPropertyName::FromString("_Cutoff"), 1.0f);
    std::vector<uint8_t> huge = WriteObjectBytes(counted);
    // The colour map's count is the last word.
    huge.back() = 0x7F;
    ScriptMapper mapper(kMemManager, ObjectCreationMode::FromLoadingThread);
    mapper.AddShader("Diffuse", nullptr);
    mapper.AddShader("UI/Default", nullptr);
    std::error_code error;
    std::filesystem::create_directories(folder + "/material_read", error);
    return WriteBytes(folder + "/material_read/material", WriteObjectBytes(plain)) &&
           WriteBytes(folder + "/material_read/material_every_field", every) &&
           WriteBytes(folder + "/material_read/material_truncated", cut) &&
           WriteBytes(folder + "/material_read/material_huge_count", huge) &&
           WriteBytes(folder + "/material_read/script_mapper", WriteObjectBytes(mapper));
}

// Seeds of the mesh reader: two coloured quads, a skinned mesh with bind poses and blend
// shapes, one cut short, one whose normal record is out of range and one whose sub-mesh runs
// past its index buffer.
bool WriteMeshSeeds(const std::string& folder)
{
    MeshPointer quads = NewTwoQuadMesh();
    MeshPointer skinned = NewTwoQuadMesh("Skinned");
    skinned->GetSkin().resize(skinned->GetVertexCount(), BoneInfluence{{0.5f, 0.5f, 0, 0}, {0, 1, 0, 0}});
    skinned->GetBindPoses().resize(2);
    skinned->GetBlendShapeData().vertices.push_back({Vector3f(0, 0, 1), Vector3f(), Vector3f(), 3});
    skinned->GetBlendShapeData().shapes.push_back({0, 1, false, false});
    skinned->GetBlendShapeData().channels.push_back({"Grow", 7, 0, 1});
    skinned->GetBlendShapeData().fullWeights.push_back(100.0f);
    std::vector<uint8_t> cut = WriteObjectBytes(*skinned);
    cut.resize(cut.size() * 2 / 3);
    MeshPointer badRecords = NewTwoQuadMesh("Bad records");
    ChannelInfo channels[kShaderChannelCount];
    std::copy(badRecords->GetVertexData().GetChannels(), badRecords->GetVertexData().GetChannels() + kShaderChannelCount,
              channels);
    channels[1].stream = 9;
    badRecords->GetVertexData().SetRecords(channels, badRecords->GetVertexData().GetStreams());
    MeshPointer badRange = NewTwoQuadMesh("Bad range");
    badRange->GetSubMeshes()[1].indexCount = 4000;
    return WriteBytes(folder + "/mesh_read/two_quads", WriteObjectBytes(*quads)) &&
           WriteBytes(folder + "/mesh_read/skinned", WriteObjectBytes(*skinned)) &&
           WriteBytes(folder + "/mesh_read/skinned_truncated", cut) &&
           WriteBytes(folder + "/mesh_read/bad_records", WriteObjectBytes(*badRecords)) &&
           WriteBytes(folder + "/mesh_read/sub_mesh_past_indices", WriteObjectBytes(*badRange));
}

// Compressed meshes for the mesh reader: one at each level, then the level-3 form with one
// stream damaged at a time (counts past the bytes, bit sizes past 32, data cut short, an index
// past the vertices, weights without their bones, a huge stream of 0-bit items).
bool WriteCompressedMeshSeeds(const std::string& folder)
{
    MeshPointer mesh = NewTwoQuadMesh("Compressed");
    const std::vector<Vector2f> second(mesh->GetVertexCount(), Vector2f(2.0f, -1.0f));
    mesh->SetUV(1, second.data(), mesh->GetVertexCount());
    mesh->GetSkin().resize(mesh->GetVertexCount(), BoneInfluence{{0.7f, 0.3f, 0, 0}, {0, 1, 0, 0}});
    mesh->GetSkin()[1] = BoneInfluence{{0.4f, 0.3f, 0.2f, 0.1f}, {0, 1, 2, 3}};
    bool written = true;
    for (uint8_t level = 1; level <= 3; ++level)
    {
        mesh->SetMeshCompression(level);
        written = written && WriteBytes(folder + "/mesh_read/compressed_level_" + std::to_string(level), WriteObjectBytes(*mesh));
    }
    // The compressed form sits just before the bounds (24 bytes) and the usage flags (4 bytes).
    constexpr size_t kBytesAfterCompressed = 28;
    const std::vector<uint8_t> whole = WriteObjectBytes(*mesh);
    CompressedMesh good;
    CompressMesh(good, *mesh, mesh->GetMeshCompression());
    auto formBytes = [](CompressedMesh& form) {
        BlockMemoryCacheWriter memory(kMemTempAlloc);
        WriteToMemory(form, memory);
        std::vector<uint8_t> bytes(memory.GetFileLength());
        for (size_t i = 0; i < bytes.size(); ++i)
            bytes[i] = memory.GetBlocks()[i / BlockMemoryCacheWriter::kBlockSize][i % BlockMemoryCacheWriter::kBlockSize];
        return bytes;
    };
    const size_t formSize = formBytes(good).size();
    const std::vector<uint8_t> prefix(whole.begin(), whole.end() - static_cast<ptrdiff_t>(kBytesAfterCompressed + formSize));
    const std::vector<uint8_t> suffix(whole.end() - static_cast<ptrdiff_t>(kBytesAfterCompressed), whole.end());
    struct Damage
    {
        const char* name;
        void (*apply)(CompressedMesh&);
    };
    const Damage damages[] = {
        {"vertex_count_past_data", [](CompressedMesh& c) { c.m_Vertices.m_NumItems = 0x7FFFFFFF; }},
        {"normal_bit_size_40", [](CompressedMesh& c) { c.m_Normals.m_BitSize = 40; }},
        {"index_data_cut_short", [](CompressedMesh& c) { c.m_Triangles.m_Data.resize(1); }},
        {"index_past_vertices",
         [](CompressedMesh& c) {
             const uint16_t indices[3] = {0, 1, 900};
             c.m_Triangles.PackUInt16s(indices, 3);
         }},
        {"weights_without_bones", [](CompressedMesh& c) { c.m_BoneIndices.m_NumItems /= 2; }},
        {"huge_zero_bit_colours", [](CompressedMesh& c) { c.m_Colors = PackedIntVector{0xFFFFFFF0u, {}, 0}; }},
        {"uv_count_odd", [](CompressedMesh& c) { c.m_UV.m_NumItems -= 3; }},
        {"huge_zero_bit_bind_poses", [](CompressedMesh& c) { c.m_BindPoses = PackedFloatVector{0x00FFFFF0u, 0.0f, 0.0f, {}, 0}; }},
    };
    for (const Damage& damage : damages)
    {
        CompressedMesh damaged = good;
        damage.apply(damaged);
        std::vector<uint8_t> bytes = prefix;
        const std::vector<uint8_t> form = formBytes(damaged);
        bytes.insert(bytes.end(), form.begin(), form.end());
        bytes.insert(bytes.end(), suffix.begin(), suffix.end());
        written = written && WriteBytes(folder + "/mesh_read/compressed_" + damage.name, bytes);
    }
    return written;
}

// Seeds of the texture reader: a mip-mapped RGB24 texture, a block-compressed one of a size
// that is not a power of two, a cube's six images, one whose image data is shorter than its
// images, and a non-readable one written after its upload dropped the pixels.
bool WriteTextureSeeds(const std::string& folder)
{
    Texture2DPointer mips = NewFilledTexture2D(9, 5, kTexFormatRGB24, true, "Mips");
    Texture2DPointer blocks = NewFilledTexture2D(20, 12, kTexFormatDXT5, false, "Blocks");
    Texture2DPointer cube = NewTexture2D("Cube");
    cube->InitTexture(4, 4, kTexFormatARGB32, Texture2D::kMipMapFlag, 6, 0);
    std::vector<uint8_t> shortData = WriteObjectBytes(*mips);
    // The last word before the pixels counts them: claim all, keep half.
    const size_t pixelBytes = static_cast<size_t>(mips->GetCompleteImageSize());
    shortData.resize(shortData.size() - (pixelBytes + 3) / 4 * 4 / 2);
    Texture2DPointer dropped = NewFilledTexture2D(4, 4, kTexFormatAlpha8, false, "Dropped");
    dropped->SetIsReadable(false);
    dropped->UploadTexture(false);
    std::error_code error;
    std::filesystem::create_directories(folder + "/texture_read", error);
    return WriteBytes(folder + "/texture_read/rgb24_mips", WriteObjectBytes(*mips)) &&
           WriteBytes(folder + "/texture_read/dxt5_not_power_of_two", WriteObjectBytes(*blocks)) &&
           WriteBytes(folder + "/texture_read/cube_images", WriteObjectBytes(*cube)) &&
           WriteBytes(folder + "/texture_read/short_image_data", shortData) &&
           WriteBytes(folder + "/texture_read/dropped_pixels", WriteObjectBytes(*dropped));
}

// Seeds of the render-texture reader: a multisampled half-float texture with a 16-bit depth
// buffer and trilinear clamped sampling, a mip-mapped sRGB one, a shadow map without depth
// buffer, one whose stored sides and sample count are out of range, and one whose sides are the
// largest an int holds (its memory estimate must saturate).
bool WriteRenderTextureSeeds(const std::string& folder)
{
    RenderTexturePointer multisampled = NewRenderTexture(640, 480, kRTFormatARGBHalf, kDepthFormat16, 4);
    multisampled->SetName("Multisampled");
    multisampled->GetSettingsForWriting().m_FilterMode = 2;
    RenderTexturePointer mips = NewRenderTexture(256, 256);
    mips->SetName("Mips");
    mips->SetMipMap(true);
    mips->SetGenerateMips(false);
    RenderTexturePointer shadow = NewRenderTexture(1024, 1024, kRTFormatShadowMap, kDepthFormatNone);
    shadow->SetName("Shadow");
    RenderTexturePointer damaged = NewRenderTexture(-16, 0);
    damaged->SetName("Damaged");
    std::vector<uint8_t> damagedBytes = WriteObjectBytes(*damaged);
    // The sample count is the word after the name (length, padded bytes) and the two sides.
    const size_t samplesAt = 4 + (std::string("Damaged").size() + 3) / 4 * 4 + 8;
    const uint32_t samples = 0x7FFFFFFF;
    std::memcpy(damagedBytes.data() + samplesAt, &samples, sizeof(samples));
    RenderTexturePointer huge = NewRenderTexture(0x7FFFFFFF, 0x7FFFFFFF, 11, kDepthFormat24Stencil, 8);
    huge->SetName("Huge");
    huge->SetMipMap(true);
    std::error_code error;
    std::filesystem::create_directories(folder + "/render_texture_read", error);
    return WriteBytes(folder + "/render_texture_read/multisampled_half", WriteObjectBytes(*multisampled)) &&
           WriteBytes(folder + "/render_texture_read/mip_mapped", WriteObjectBytes(*mips)) &&
           WriteBytes(folder + "/render_texture_read/shadow_map", WriteObjectBytes(*shadow)) &&
           WriteBytes(folder + "/render_texture_read/out_of_range", damagedBytes) &&
           WriteBytes(folder + "/render_texture_read/huge_sides", WriteObjectBytes(*huge));
}

// Seeds of LoadImage: PNG files of each colour type our encoder writes and a JPEG, each also cut
// short, all written by the engine's own encoders.
bool WriteLoadImageSeeds(const std::string& folder)
{
    std::error_code error;
    std::filesystem::create_directories(folder + "/load_image", error);
    const struct
    {
        const char* name;
        int format;
        int mode;
    } files[] = {
        {"rgb24.png", kTexFormatRGB24, 0},   {"argb32.png", kTexFormatARGB32, 0}, {"bgr24.png", kTexFormatBGR24, 0},
        {"alpha8.png", kTexFormatAlpha8, 0}, {"colour.jpg", kTexFormatRGB24, 1},
    };
    bool written = true;
    for (const auto& file : files)
    {
        Texture2DPointer texture = NewFilledTexture2D(13, 7, file.format, false, file.name);
        DynamicArray<uint8_t> output;
        written = written && texture->EncodeImage(output, file.mode, 75);
        const std::vector<uint8_t> bytes(output.begin(), output.end());
        written = written && WriteBytes(folder + "/load_image/" + file.name, bytes) &&
                  WriteBytes(folder + "/load_image/cut_" + file.name,
                             std::vector<uint8_t>(bytes.begin(), bytes.begin() + bytes.size() * 2 / 3));
    }
    return written;
}

// Seeds of the image views' PNG decoding: pictures our PNG writer made, one cut short, and one
// whose header claims a side larger than the decoder takes (the IHDR width rewritten).
bool WriteHostPictureSeeds(const std::string& folder)
{
    std::error_code error;
    std::filesystem::create_directories(folder + "/host_picture", error);
    std::vector<uint8_t> rgba;
    for (int i = 0; i < 5 * 3; ++i)
        rgba.insert(rgba.end(), {static_cast<uint8_t>(i * 17), 40, static_cast<uint8_t>(255 - i * 9),
                                 static_cast<uint8_t>(i % 2 == 0 ? 255 : 128)});
    std::string failure;
    const std::string path = folder + "/host_picture/rgba_5x3.png";
    if (!HostWritePNG(path, 5, 3, rgba.data(), failure))
        return false;
    std::ifstream file(path, std::ios::binary);
    const std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    std::vector<uint8_t> huge = bytes;
    // The width is the first field of the header chunk, right after its length and type.
    if (huge.size() < 24)
        return false;
    huge[16] = 0x00, huge[17] = 0x01, huge[18] = 0x86, huge[19] = 0xA0;
    return WriteBytes(folder + "/host_picture/cut_rgba_5x3.png",
                      std::vector<uint8_t>(bytes.begin(), bytes.begin() + bytes.size() * 2 / 3)) &&
           WriteBytes(folder + "/host_picture/huge_rgba.png", huge);
}

// Seeds of the cube, volume and sparse texture reader: a kind byte (0 cube, 1 volume, 2 sparse)
// before each object's bytes; a mip-mapped cube, a mip-mapped volume, one whose image data is
// shorter than its levels, and a sparse texture.
bool WriteTextureKindSeeds(const std::string& folder)
{
    std::error_code error;
    std::filesystem::create_directories(folder + "/texture_kinds_read", error);
    const auto withKind = [](uint8_t kind, std::vector<uint8_t> bytes) {
        bytes.insert(bytes.begin(), kind);
        return bytes;
    };
    auto* cube = static_cast<Cubemap*>(
        ClassRegistry::CreateObject(Cubemap::kClassID, 0, kMemBaseObject, ObjectCreationMode::Default));
    cube->Reset();
    cube->SetName("Cube");
    cube->InitTexture(4, 4, kTexFormatARGB32, Texture2D::kMipMapFlag, 6, 0);
    auto* volume = static_cast<Texture3D*>(
        ClassRegistry::CreateObject(Texture3D::kClassID, 0, kMemBaseObject, ObjectCreationMode::Default));
    volume->Reset();
    volume->SetName("Volume");
    volume->InitTexture(4, 4, 2, kTexFormatRGBA32, true);
    auto* sparse = static_cast<SparseTexture*>(
        ClassRegistry::CreateObject(SparseTexture::kClassID, 0, kMemBaseObject, ObjectCreationMode::Default));
    sparse->Reset();
    sparse->SetName("Sparse");
    std::vector<uint8_t> shortVolume = WriteObjectBytes(*volume);
    shortVolume.resize(shortVolume.size() - 64);
    const bool written =
        WriteBytes(folder + "/texture_kinds_read/cube", withKind(0, WriteObjectBytes(*cube))) &&
        WriteBytes(folder + "/texture_kinds_read/volume", withKind(1, WriteObjectBytes(*volume))) &&
        WriteBytes(folder + "/texture_kinds_read/short_volume", withKind(1, shortVolume)) &&
        WriteBytes(folder + "/texture_kinds_read/sparse", withKind(2, WriteObjectBytes(*sparse)));
    DeleteObject(cube);
    DeleteObject(volume);
    DeleteObject(sparse);
    return written;
}

// A serialized file holding one mip-mapped RGB24 texture with a colour ramp, for dump.
// A terrain asset: rolling hills of N samples a side (16 x 2^k + 1, 129 unless asked) with two
// splat layers and their alphamap, with --details also grass, detail prototypes and trees.
int WriteTerrain(int argc, char** argv)
{
    TerrainAssetOptions options;
    for (int i = 3; i < argc; ++i)
    {
        if (std::strcmp(argv[i], "--samples") == 0 && i + 1 < argc)
        {
            int32_t samples = 0;
            int32_t levels = 0;
            if (!ParseNumber(argv[++i], 17, 4097, samples) || !TerrainLevelsForSamples(samples, levels))
                return Refuse(FormatString("--samples needs %s, not \"%s\"", kTerrainSamplesRule, argv[i]));
            options.levels = levels;
        }
        else if (std::strcmp(argv[i], "--name") == 0 && i + 1 < argc)
            options.name = argv[++i];
        else if (std::strcmp(argv[i], "--details") == 0)
            options.detailsAndTrees = true;
        else
            return Usage();
    }
    return WriteBytes(argv[2], WriteTerrainAsset(options).file) ? 0 : 1;
}

int WriteTexture(const std::string& output)
{
    Texture2DPointer texture = NewTexture2D("Ramp");
    texture->InitTexture(8, 4, kTexFormatRGB24, Texture2D::kMipMapFlag, 1, 0);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 8; ++x)
        {
            uint8_t* pixel = texture->GetRawImageData() + (y * 8 + x) * 3;
            pixel[0] = static_cast<uint8_t>(x * 32);
            pixel[1] = static_cast<uint8_t>(y * 64);
            pixel[2] = 128;
        }
    texture->RebuildMipMap();
    SerializedFileWriter writer;
    writer.AddObject(1, *texture);
    return WriteBytes(output, writer.Write()) ? 0 : 1;
}

// Seed inputs of the fuzz drivers that read whole serialized files: <folder>/serialized_file
// gets the main data files, the settings, a tag manager and a scene; <folder>/loading gets a
// scene, a level, a main data file and the hostile examples the loading tests use; and the
// camera reader's objects in <folder>/camera_read; the mesh reader's in <folder>/mesh_read.
bool WriteWebFileSeeds(const std::string& folder)
{
    std::error_code error;
    std::filesystem::create_directories(folder + "/web_file", error);
    auto bytes = [](const std::string& text) { return std::vector<uint8_t>(text.begin(), text.end()); };
    const std::vector<WebFileInnerFile> fox = {{"CAB-first", bytes("The quick brown fox ")},
                                               {"CAB-second", bytes("jumps over the lazy dog")}};
    std::vector<WebFileInnerFile> blocks = fox;
    blocks.push_back({"CAB-blocks.resource", std::vector<uint8_t>(110000)});
    for (size_t i = 0; i < blocks.back().bytes.size(); ++i)
        blocks.back().bytes[i] = uint8_t(i * 7 + i / 300);
    WebFileWriteOptions raw;
    raw.compressed = false;
    WebFileWriteOptions oldRaw = raw;
    oldRaw.formatVersion = 1;
    WebFileWriteOptions version2;
    version2.formatVersion = 2;
    version2.levelsRequired = 2;
    // The reader's driver: the same containers, one spanning several download segments, and
    // damaged ones: a coded byte changed, a byte short, a header that pushes the LZMA prologue
    // across the first segment's end.
    std::filesystem::create_directories(folder + "/web_file_reader", error);
    std::vector<WebFileInnerFile> segments = blocks;
    segments.push_back({"CAB-segments.resource", std::vector<uint8_t>(160000)});
    for (size_t i = 0; i < segments.back().bytes.size(); ++i)
        segments.back().bytes[i] = uint8_t(i * 13 + i / 700);
    std::vector<uint8_t> damaged = WriteWebFile(blocks);
    damaged[damaged.size() / 2] ^= 0x5A;
    std::vector<uint8_t> short1 = WriteWebFile(blocks);
    short1.pop_back();
    WebFileWriteOptions acrossSegment;
    acrossSegment.headerPadding = uint32_t(131072 - 5 - (WriteWebFile(fox).size() - LzmaCompress(WriteWebFileData(fox)).size()));
    const std::string reader = folder + "/web_file_reader/";
    const bool readerSeeds = WriteBytes(reader + "compressed", WriteWebFile(fox)) &&
                             WriteBytes(reader + "raw", WriteWebFile(fox, raw)) &&
                             WriteBytes(reader + "empty", WriteWebFile({})) &&
                             WriteBytes(reader + "version_2", WriteWebFile(fox, version2)) &&
                             WriteBytes(reader + "two_blocks", WriteWebFile(blocks)) &&
                             WriteBytes(reader + "segments_raw", WriteWebFile(segments, raw)) &&
                             WriteBytes(reader + "damaged_code", damaged) &&
                             WriteBytes(reader + "one_byte_short", short1) &&
                             WriteBytes(reader + "prologue_across_segment", WriteWebFile(fox, acrossSegment));
    return readerSeeds && WriteBytes(folder + "/web_file/compressed", WriteWebFile(fox)) &&
           WriteBytes(folder + "/web_file/raw", WriteWebFile(fox, raw)) &&
           WriteBytes(folder + "/web_file/empty", WriteWebFile({})) &&
           WriteBytes(folder + "/web_file/raw_version_1", WriteWebFile(fox, oldRaw)) &&
           WriteBytes(folder + "/web_file/version_2", WriteWebFile(fox, version2)) &&
           WriteBytes(folder + "/web_file/two_blocks", WriteWebFile(blocks)) &&
           WriteBytes(folder + "/web_file/two_blocks_raw", WriteWebFile(blocks, raw));
}

// Localisation tables from our table writer, as the text reaches the reader: UTF-16 code units,
// low byte first.
bool WriteCsvTableSeeds(const std::string& folder)
{
    std::error_code error;
    std::filesystem::create_directories(folder + "/csv_table", error);
    const std::vector<std::pair<const char*, std::vector<std::vector<std::string>>>> tables = {
        {"two_languages", {{"GREETING", "Hello", "Hola", "Bonjour"}, {"FAREWELL", "Bye", "", "Au revoir, ami"}}},
        {"quotes_and_empty_last", {{"QUOTE", "say \"hi\"", "\""}, {"EMPTY", "a", ""}, {""}}},
        {"carriage_returns", {{"CR", "a\rb"}, {"NOTEtwo", "Come back", "Vuelve", "Reviens", "Komm", "Torna"}}},
    };
    bool written = true;
    for (const auto& [name, rows] : tables)
    {
        const std::string text = Game::WriteCsvTable(rows) + "\n";
        std::vector<uint8_t> bytes;
        for (unsigned char c : text)
        {
            bytes.push_back(c);
            bytes.push_back(0);
        }
        written = written && WriteBytes(folder + "/csv_table/" + name, bytes);
    }
    return written;
}

// Seeds of the graphic-field reader: a graphic's script fields as the sample's swatches write
// them (no material, white), with a half-transparent colour, with a NaN channel, and cut inside
// the colour.
bool WriteGraphicFieldSeeds(const std::string& folder)
{
    std::error_code error;
    std::filesystem::create_directories(folder + "/graphic_fields_read", error);
    // A script manager that knows the engine's classes decides which fields are stored.
    MonoManager scripts(kMemManager, ObjectCreationMode::Default);
    scripts.GetAssemblyNames() = {"KestoEngine.dll", "Assembly-CSharp.dll"};
    scripts.Awaken(AwakeMode::ManagerFromCode);
    ScriptingImage image = ScriptingImageOpen("Assembly-CSharp.dll");
    ScriptingClass klass = image != nullptr ? ScriptingClassFromName(image, "Sample", "Swatches") : nullptr;
    if (klass == nullptr)
        return false;
    auto* graphic = static_cast<KestoEngine::UI::Graphic*>(ScriptingObjectNew(klass));
    const auto fieldsWith = [&](KestoEngine::Color color) {
        graphic->m_Color = color;
        return WriteScriptFields(graphic, klass);
    };
    const std::vector<uint8_t> white = fieldsWith(KestoEngine::Color(1.0f, 1.0f, 1.0f, 1.0f));
    std::vector<uint8_t> cut = white;
    cut.resize(cut.size() > 6 ? cut.size() - 6 : 0);
    return WriteBytes(folder + "/graphic_fields_read/white", white) &&
           WriteBytes(folder + "/graphic_fields_read/half_transparent", fieldsWith(KestoEngine::Color(0.5f, 0.25f, 1.0f, 0.5f))) &&
           WriteBytes(folder + "/graphic_fields_read/nan_channel", fieldsWith(KestoEngine::Color(std::nanf(""), 0.0f, 1.0f, 1.0f))) &&
           WriteBytes(folder + "/graphic_fields_read/truncated", cut);
}

// Seeds of the image-field reader: a new image's script fields as the UI assembly writes them, the
// same cut inside its fill settings and after its first reference, and every byte past the
// graphic's colour set, so that the type, fill method and origin read as values outside their
// lists and the fill amount as a NaN.
bool WriteImageFieldSeeds(const std::string& folder)
{
    std::error_code error;
    std::filesystem::create_directories(folder + "/image_fields_read", error);
    MonoManager scripts(kMemManager, ObjectCreationMode::Default);
    scripts.GetAssemblyNames() = {"KestoEngine.dll", "KestoEngine.UI.dll"};
    scripts.Awaken(AwakeMode::ManagerFromCode);
    ScriptingImage image = ScriptingImageOpen("KestoEngine.UI.dll");
    ScriptingClass klass = image != nullptr ? ScriptingClassFromName(image, "KestoEngine.UI", "Image") : nullptr;
    if (klass == nullptr)
        return false;
    const std::vector<uint8_t> fresh = WriteScriptFields(ScriptingObjectNew(klass), klass);
    std::vector<uint8_t> cutLate = fresh;
    cutLate.resize(cutLate.size() > 6 ? cutLate.size() - 6 : 0);
    std::vector<uint8_t> cutEarly = fresh;
    cutEarly.resize(std::min<size_t>(cutEarly.size(), 10));
    std::vector<uint8_t> saturated = fresh;
    for (size_t i = std::min<size_t>(saturated.size(), 40); i < saturated.size(); ++i)
        saturated[i] = 0xFF;
    return WriteBytes(folder + "/image_fields_read/fresh", fresh) &&
           WriteBytes(folder + "/image_fields_read/truncated_fill", cutLate) &&
           WriteBytes(folder + "/image_fields_read/truncated_reference", cutEarly) &&
           WriteBytes(folder + "/image_fields_read/saturated", saturated);
}

// Seeds of the text-field reader: a first byte naming the component (text, raw image, outline, as
// the driver orders them), then its script fields as the UI assembly writes them: a new text, one
// whose stored sizes lie outside 0..300, the same cut inside its font settings, a raw image with a
// NaN uvRect and an outline pushed past its distance limit.
bool WriteTextFieldSeeds(const std::string& folder)
{
    using namespace KestoEngine::UI;
    std::error_code error;
    std::filesystem::create_directories(folder + "/text_fields_read", error);
    MonoManager scripts(kMemManager, ObjectCreationMode::Default);
    scripts.GetAssemblyNames() = {"KestoEngine.dll", KestoEngine::UI::kUIAssembly};
    scripts.Awaken(AwakeMode::ManagerFromCode);
    ScriptingImage image = ScriptingImageOpen(kUIAssembly);
    if (image == nullptr)
        return false;
    bool written = true;
    const auto fields = [&](uint8_t index, const char* className, auto configure) {
        ScriptingClass klass = ScriptingClassFromName(image, "KestoEngine.UI", className);
        if (klass == nullptr)
        {
            written = false;
            return std::vector<uint8_t>();
        }
        lintra::Object* object = static_cast<lintra::Object*>(ScriptingObjectNew(klass));
        configure(object);
        std::vector<uint8_t> bytes = WriteScriptFields(object, klass);
        bytes.insert(bytes.begin(), index);
        return bytes;
    };
    const auto write = [&](const char* name, const std::vector<uint8_t>& bytes) {
        written = written && !bytes.empty() && WriteBytes(folder + "/text_fields_read/" + name, bytes);
    };
    write("text_new", fields(0, "Text", [](lintra::Object* object) { static_cast<Text*>(object)->ctor(); }));
    const std::vector<uint8_t> sizes = fields(0, "Text", [](lintra::Object* object) {
        auto* text = static_cast<Text*>(object);
        text->ctor();
        text->m_Text = lintra::NewStringUTF8("Kesto UI");
        text->m_FontData->m_FontSize = 400;
        text->m_FontData->m_MinSize = -3;
        text->m_FontData->m_Alignment = KestoEngine::TextAnchor::LowerRight;
    });
    write("text_sizes_out_of_range", sizes);
    std::vector<uint8_t> cut = sizes;
    cut.resize(cut.size() > 24 ? cut.size() - 24 : 0);
    write("text_truncated", cut);
    write("raw_image_nan_uv", fields(1, "RawImage", [](lintra::Object* object) {
        auto* raw = static_cast<RawImage*>(object);
        raw->ctor();
        raw->m_UVRect = KestoEngine::Rect(std::nanf(""), 0.0f, 0.5f, -1.0f);
    }));
    write("outline_far", fields(2, "Outline", [](lintra::Object* object) {
        auto* outline = static_cast<Outline*>(object);
        outline->ctor();
        outline->m_EffectDistance = KestoEngine::Vector2(1e30f, -1e30f);
        outline->m_UseGraphicAlpha = false;
    }));
    return written;
}

// Seeds of the input-field driver. An even first byte and a field's script fields as the UI
// assembly writes them: a new field, one with a password preset, a limit and a text, and the
// same cut inside its events. An odd first byte, the content type, line type, limit and keyboard
// switch, then steps: typed characters, editing keys (128 + key, + 15 with shift, + 30 with
// control), 0 with a count and a keyboard text, 1 done, 2 cancel, 3 refocus, others a frame.
bool WriteInputFieldSeeds(const std::string& folder)
{
    using KestoEngine::UI::InputField;
    std::error_code error;
    std::filesystem::create_directories(folder + "/input_field", error);
    MonoManager scripts(kMemManager, ObjectCreationMode::Default);
    scripts.GetAssemblyNames() = {"KestoEngine.dll", KestoEngine::UI::kUIAssembly};
    scripts.Awaken(AwakeMode::ManagerFromCode);
    ScriptingImage image = ScriptingImageOpen(KestoEngine::UI::kUIAssembly);
    ScriptingClass klass = image != nullptr ? ScriptingClassFromName(image, "KestoEngine.UI", "InputField") : nullptr;
    if (klass == nullptr)
        return false;
    const auto fields = [&](auto configure) {
        auto* field = static_cast<InputField*>(ScriptingObjectNew(klass));
        field->ctor();
        configure(field);
        std::vector<uint8_t> bytes = WriteScriptFields(field, klass);
        bytes.insert(bytes.begin(), 0);
        return bytes;
    };
    const std::vector<uint8_t> fresh = fields([](InputField*) {});
    const std::vector<uint8_t> password = fields([](InputField* field) {
        field->set_contentType(InputField::ContentType::Pin);
        field->m_CharacterLimit = 4;
        field->m_AsteriskChar = u'#';
        field->m_Text = lintra::NewStringUTF8("1234");
    });
    std::vector<uint8_t> cut = password;
    cut.resize(cut.size() > 12 ? cut.size() - 12 : 0);
    const auto steps = [](std::initializer_list<uint8_t> settings, const std::string& typed) {
        std::vector<uint8_t> bytes = {1};
        bytes.insert(bytes.end(), settings.begin(), settings.end());
        bytes.insert(bytes.end(), typed.begin(), typed.end());
        return bytes;
    };
    // Keys: 128 backspace, 130 home, 131 end, 132 left, 133 right, 136 return, 138 escape; with
    // shift 147 left; with control 169 A, 170 C, 171 V, 172 X, 162 left.
    const std::string editing = std::string("red, blue") + char(162) + char(162) + char(147) + char(128) + char(4) +
                                char(169) + char(172) + char(171) + char(171) + char(4) + char(136);
    const std::string keyboard = std::string("\x00\x08Kesto 42", 10) + char(4) + char(1) + char(4);
    const std::string submit = std::string("\x00\x04hi\nx", 6) + char(4) + char(3) + char(4) + char(2) + char(4);
    return WriteBytes(folder + "/input_field/fields_fresh", fresh) &&
           WriteBytes(folder + "/input_field/fields_pin", password) &&
           WriteBytes(folder + "/input_field/fields_truncated", cut) &&
           WriteBytes(folder + "/input_field/edit_keys_standard", steps({0, 0, 0, 0}, editing)) &&
           WriteBytes(folder + "/input_field/edit_keys_name_multiline", steps({5, 2, 6, 0}, "o'brien o'x\r" + editing)) &&
           WriteBytes(folder + "/input_field/edit_keys_email", steps({6, 0, 0, 0}, "a..b@@c(~" + std::string(1, char(4)))) &&
           WriteBytes(folder + "/input_field/keyboard_integer_limit", steps({2, 0, 5, 1}, "12" + keyboard)) &&
           WriteBytes(folder + "/input_field/keyboard_multiline_submit", steps({0, 1, 0, 1}, submit)) &&
           WriteBytes(folder + "/input_field/keyboard_decimal_newline", steps({3, 2, 0, 1}, keyboard + submit));
}

// Seeds of the event-field reader: a first byte naming the component (event system, standalone
// module, touch module, graphic raycaster, physics raycaster, event trigger, as the driver orders
// them), then its script fields as a new one holds them and with settings of every kind: renamed
// axes and buttons, a module allowed everywhere, a raycaster blocked by everything on a few
// layers, a trigger with entries; and the trigger's bytes cut inside its entries.
bool WriteEventFieldSeeds(const std::string& folder)
{
    using namespace KestoEngine::EventSystems;
    std::error_code error;
    std::filesystem::create_directories(folder + "/event_system_fields_read", error);
    MonoManager scripts(kMemManager, ObjectCreationMode::Default);
    scripts.GetAssemblyNames() = {"KestoEngine.dll", KestoEngine::UI::kUIAssembly};
    scripts.Awaken(AwakeMode::ManagerFromCode);
    ScriptingImage image = ScriptingImageOpen(KestoEngine::UI::kUIAssembly);
    if (image == nullptr)
        return false;
    bool written = true;
    const auto write = [&](const char* name, uint8_t index, const char* nameSpace, const char* className, auto configure) {
        ScriptingClass klass = ScriptingClassFromName(image, nameSpace, className);
        if (klass == nullptr)
        {
            written = false;
            return std::vector<uint8_t>();
        }
        lintra::Object* object = static_cast<lintra::Object*>(ScriptingObjectNew(klass));
        configure(object);
        std::vector<uint8_t> bytes = WriteScriptFields(object, klass);
        bytes.insert(bytes.begin(), index);
        written = written && WriteBytes(folder + "/event_system_fields_read/" + name, bytes);
        return bytes;
    };
    constexpr const char* kEvents = "KestoEngine.EventSystems";
    write("system_new", 0, kEvents, "EventSystem", [](lintra::Object* object) { static_cast<EventSystem*>(object)->ctor(); });
    write("system_quiet", 0, kEvents, "EventSystem", [](lintra::Object* object) {
        auto* system = static_cast<EventSystem*>(object);
        system->ctor();
        system->m_sendNavigationEvents = false;
        system->m_DragThreshold = -3;
    });
    write("standalone_new", 1, kEvents, "StandaloneInputModule",
          [](lintra::Object* object) { static_cast<StandaloneInputModule*>(object)->ctor(); });
    write("standalone_renamed", 1, kEvents, "StandaloneInputModule", [](lintra::Object* object) {
        auto* module = static_cast<StandaloneInputModule*>(object);
        module->ctor();
        module->m_HorizontalAxis = lintra::NewStringUTF8("Pad X");
        module->m_SubmitButton = lintra::NewStringUTF8("");
        module->m_InputActionsPerSecond = 0.0f;
        module->m_AllowActivationOnMobileDevice = true;
    });
    write("touch_standalone", 2, kEvents, "TouchInputModule", [](lintra::Object* object) {
        auto* module = static_cast<TouchInputModule*>(object);
        module->ctor();
        module->m_AllowActivationOnStandalone = true;
    });
    write("graphic_blocked", 3, "KestoEngine.UI", "GraphicRaycaster", [](lintra::Object* object) {
        auto* raycaster = static_cast<KestoEngine::UI::GraphicRaycaster*>(object);
        raycaster->ctor();
        raycaster->m_IgnoreReversedGraphics = false;
        raycaster->m_BlockingObjects = KestoEngine::UI::GraphicRaycaster::BlockingObjects::All;
        raycaster->m_BlockingMask = 0x0F;
    });
    write("physics_masked", 4, kEvents, "PhysicsRaycaster", [](lintra::Object* object) {
        auto* raycaster = static_cast<PhysicsRaycaster*>(object);
        raycaster->ctor();
        raycaster->m_EventMask = 1 << 8;
    });
    const std::vector<uint8_t> trigger = write("trigger_entries", 5, kEvents, "EventTrigger", [](lintra::Object* object) {
        auto* trigger = static_cast<EventTrigger*>(object);
        trigger->ctor();
        trigger->delegates = lintra::List<EventTrigger::Entry*>::New();
        for (EventTriggerType id : {EventTriggerType::PointerClick, EventTriggerType::Drag, EventTriggerType::PointerClick})
        {
            EventTrigger::Entry* entry = EventTrigger::Entry::New();
            entry->eventID = id;
            trigger->delegates->Add(entry);
        }
    });
    std::vector<uint8_t> cut = trigger;
    cut.resize(cut.size() / 2);
    return written && !trigger.empty() && WriteBytes(folder + "/event_system_fields_read/trigger_truncated", cut);
}

// Seeds of the layout-field reader: a first byte naming the component (layout element, row,
// grid, content-size fitter, aspect-ratio fitter, canvas scaler, as the driver orders them),
// then its script fields as a new one holds them and with settings of every kind: a grid with
// a constraint count of 0 and cells of no size, a NaN aspect ratio, the scaler in each sizing
// mode, and a grid cut inside its cell size.
// Seeds of the image-mesh driver: each mesh type over a bordered sprite, the tiled cap, the
// three radial fills with an origin outside 0..3, and a rect of NaN and infinite edges.
bool WriteImageMeshSeeds(const std::string& folder)
{
    using Input = image_mesh_bytes::MeshInput;
    using Type = KestoEngine::UI::Image::Type;
    using Fill = KestoEngine::UI::Image::FillMethod;
    std::error_code error;
    std::filesystem::create_directories(folder + "/image_mesh", error);
    const auto sprite = [](Type type, float width, float height) {
        Input input;
        input.type = type;
        input.rect = KestoEngine::Rect(-width / 2, -height / 2, width, height);
        input.pivot = KestoEngine::Vector2(0.5f, 0.5f);
        input.hasSprite = true;
        input.hasBorder = true;
        input.outerUV = KestoEngine::Vector4(0, 0, 1, 1);
        input.innerUV = KestoEngine::Vector4(1 / 3.0f, 1 / 3.0f, 2 / 3.0f, 2 / 3.0f);
        input.border = KestoEngine::Vector4(10, 10, 10, 10);
        input.spriteSize = KestoEngine::Vector2(30, 30);
        input.pixelsPerUnit = 1;
        return input;
    };
    std::vector<std::pair<const char*, Input>> seeds = {
        {"simple", sprite(Type::Simple, 100, 50)},
        {"sliced", sprite(Type::Sliced, 100, 50)},
        {"tiled", sprite(Type::Tiled, 70, 50)},
        {"tiled_capped", sprite(Type::Tiled, 100020, 1020)},
    };
    for (auto [name, method, origin] : {std::tuple{"radial90", Fill::Radial90, 6}, std::tuple{"radial180", Fill::Radial180, -3},
                                        std::tuple{"radial360", Fill::Radial360, 2}})
    {
        Input input = sprite(Type::Filled, 80, 80);
        input.fillMethod = method;
        input.fillOrigin = origin;
        input.fillAmount = 0.65f;
        seeds.emplace_back(name, input);
    }
    Input broken = sprite(Type::Tiled, 10, 10);
    broken.rect = KestoEngine::Rect(std::numeric_limits<float>::quiet_NaN(), 0, std::numeric_limits<float>::infinity(), 10);
    broken.pixelsPerUnit = 0;
    seeds.emplace_back("nan_and_infinity", broken);
    bool written = true;
    for (const auto& [name, input] : seeds)
        written = written && WriteBytes(folder + "/image_mesh/" + name, image_mesh_bytes::Encode(input));
    return written;
}

bool WriteLayoutFieldSeeds(const std::string& folder)
{
    using namespace KestoEngine::UI;
    std::error_code error;
    std::filesystem::create_directories(folder + "/layout_fields_read", error);
    MonoManager scripts(kMemManager, ObjectCreationMode::Default);
    scripts.GetAssemblyNames() = {"KestoEngine.dll", "Assembly-CSharp.dll"};
    scripts.Awaken(AwakeMode::ManagerFromCode);
    ScriptingImage image = ScriptingImageOpen(kUIAssembly);
    if (image == nullptr)
        return false;
    // A new component of the class, set up by `configure` (its constructor first), as seed bytes.
    bool written = true;
    const auto write = [&](const char* name, uint8_t index, const char* className, auto configure) {
        ScriptingClass klass = ScriptingClassFromName(image, "KestoEngine.UI", className);
        if (klass == nullptr)
        {
            written = false;
            return std::vector<uint8_t>();
        }
        lintra::Object* object = static_cast<lintra::Object*>(ScriptingObjectNew(klass));
        configure(object);
        std::vector<uint8_t> bytes = WriteScriptFields(object, klass);
        bytes.insert(bytes.begin(), index);
        written = written && WriteBytes(folder + "/layout_fields_read/" + name, bytes);
        return bytes;
    };
    write("element_new", 0, "LayoutElement", [](lintra::Object* object) { static_cast<LayoutElement*>(object)->ctor(); });
    write("element_sizes", 0, "LayoutElement", [](lintra::Object* object) {
        auto* element = static_cast<LayoutElement*>(object);
        element->ctor();
        element->m_IgnoreLayout = true;
        element->m_MinWidth = 20.0f;
        element->m_PreferredHeight = 80.0f;
        element->m_FlexibleWidth = 1.0f;
    });
    write("row_padded", 1, "HorizontalLayoutGroup", [](lintra::Object* object) {
        auto* row = static_cast<HorizontalLayoutGroup*>(object);
        row->ctor();
        row->m_Padding->set_left(8);
        row->m_Padding->set_top(4);
        row->m_Spacing = 6.0f;
        row->m_ChildForceExpandHeight = false;
        row->m_ChildAlignment = KestoEngine::TextAnchor::MiddleCenter;
    });
    const std::vector<uint8_t> grid = write("grid_fixed_columns", 2, "GridLayoutGroup", [](lintra::Object* object) {
        auto* grid = static_cast<GridLayoutGroup*>(object);
        grid->ctor();
        grid->m_StartCorner = GridLayoutGroup::Corner::LowerRight;
        grid->m_StartAxis = GridLayoutGroup::Axis::Vertical;
        grid->m_CellSize = KestoEngine::Vector2(50.0f, 40.0f);
        grid->m_Spacing = KestoEngine::Vector2(5.0f, 5.0f);
        grid->m_Constraint = GridLayoutGroup::Constraint::FixedColumnCount;
        grid->m_ConstraintCount = 3;
    });
    write("grid_zero_count", 2, "GridLayoutGroup", [](lintra::Object* object) {
        auto* grid = static_cast<GridLayoutGroup*>(object);
        grid->ctor();
        grid->m_CellSize = KestoEngine::Vector2(0.0f, 0.0f);
        grid->m_Constraint = GridLayoutGroup::Constraint::FixedRowCount;
        grid->m_ConstraintCount = 0;
    });
    write("content_fitter_preferred", 3, "ContentSizeFitter", [](lintra::Object* object) {
        auto* fitter = static_cast<ContentSizeFitter*>(object);
        fitter->ctor();
        fitter->m_HorizontalFit = ContentSizeFitter::FitMode::PreferredSize;
        fitter->m_VerticalFit = ContentSizeFitter::FitMode::MinSize;
    });
    write("aspect_nan_ratio", 4, "AspectRatioFitter", [](lintra::Object* object) {
        auto* fitter = static_cast<AspectRatioFitter*>(object);
        fitter->ctor();
        fitter->m_AspectMode = AspectRatioFitter::AspectMode::EnvelopeParent;
        fitter->m_AspectRatio = std::nanf("");
    });
    write("scaler_screen_size", 5, "CanvasScaler", [](lintra::Object* object) {
        auto* scaler = static_cast<CanvasScaler*>(object);
        scaler->ctor();
        scaler->m_UiScaleMode = CanvasScaler::ScaleMode::ScaleWithScreenSize;
        scaler->m_ReferenceResolution = KestoEngine::Vector2(1024.0f, 768.0f);
        scaler->m_ScreenMatchMode = CanvasScaler::ScreenMatchMode::Expand;
        scaler->m_MatchWidthOrHeight = 0.5f;
    });
    write("scaler_physical", 5, "CanvasScaler", [](lintra::Object* object) {
        auto* scaler = static_cast<CanvasScaler*>(object);
        scaler->ctor();
        scaler->m_UiScaleMode = CanvasScaler::ScaleMode::ConstantPhysicalSize;
        scaler->m_PhysicalUnit = CanvasScaler::Unit::Millimeters;
        scaler->m_FallbackScreenDPI = 0.0f;
    });
    std::vector<uint8_t> cut = grid;
    cut.resize(cut.size() > 30 ? cut.size() - 30 : 1);
    return written && WriteBytes(folder + "/layout_fields_read/grid_truncated", cut);
}

int WriteFuzzSeeds(const std::string& folder)
{
    std::error_code error;
    for (const char* driver : {"serialized_file", "loading", "camera_read", "mesh_read"})
        std::filesystem::create_directories(folder + "/" + driver, error);
    TagManager tags(kMemManager, ObjectCreationMode::Default);
    tags.SetInstanceID(-4000);
    tags.ResetSortingLayers();
    tags.GetSortingLayers().push_back(SortingLayerEntry{"Front", 77, 1234, false});
    SerializedFileWriter tagWriter;
    tagWriter.AddObject(1, tags);
    bool written = WriteBytes(folder + "/serialized_file/tag_manager.assets", tagWriter.Write()) &&
                   WriteBytes(folder + "/serialized_file/settings_main_data", WriteSettingsMainData()) &&
                   WriteBytes(folder + "/serialized_file/scene.assets", WriteSampleScene()) &&
                   WriteBytes(folder + "/loading/scene", WriteSampleScene()) &&
                   WriteBytes(folder + "/loading/level", WriteSampleLevel("Level", 2));
    for (const hostile_files::Example& example : hostile_files::Examples())
        written = written && WriteBytes(folder + "/loading/" + example.name, example.write());
    written = written && WriteCameraSeeds(folder) && WriteRenderSettingsSeeds(folder) && WriteLightSeeds(folder) && WriteCameraEffectsSeeds(folder) && WriteRectTransformSeeds(folder) && WriteAssetBundleSeeds(folder) && WriteMaterialSeeds(folder) && WriteWebFileSeeds(folder) && WriteMeshSeeds(folder) &&
              WriteCompressedMeshSeeds(folder) && WriteTextureSeeds(folder) && WriteCsvTableSeeds(folder) &&
              WriteRenderTextureSeeds(folder) &&
              WriteLoadImageSeeds(folder) && WriteHostPictureSeeds(folder) && WriteTextureKindSeeds(folder) && WriteRenderNodeSeeds(folder) && WriteOcclusionSeeds(folder) &&
              WriteShaderTextSeeds(folder) && WriteKinetraConstantSeeds(folder) && WriteClipSampleSeeds(folder) &&
              WriteRendererSeeds(folder) && WriteClothSeeds(folder) &&
              WriteDownloadCacheSeeds(folder) && WriteGUISeeds(folder) && WriteSkinnedMeshRendererSeeds(folder) &&
              WriteSpriteSeeds(folder) && WriteStreamedRendererSeeds(folder) && WriteSpriteOutlineSeeds(folder) &&
              WriteWindZoneSeeds(folder) && WriteAnimatorSeeds(folder) && WriteProceduralSeeds(folder) && WriteGraphicFieldSeeds(folder) &&
              WriteLayoutFieldSeeds(folder) && WritePlanarJointSeeds(folder) && WritePhysicsComponentSeeds(folder) &&
              WriteLegacyParticleSeeds(folder) && WriteImageMeshSeeds(folder) &&
              WriteImageFieldSeeds(folder) && WriteTextFieldSeeds(folder) && WriteEventFieldSeeds(folder) &&
              WriteControlFieldSeeds(folder) && WriteInputFieldSeeds(folder) && WriteNavMeshSetSeeds(folder) && WriteNavMeshReadSeeds(folder) && WriteNavMeshCarveSeeds(folder) &&
              WriteTerrainSeeds(folder);
    return written ? 0 : 1;
}
} // namespace

int main(int argc, char** argv)
{
    for (int i = 1; i < argc; ++i)
    {
        if (AsksForHelp(argv[i]))
        {
            std::fputs(kUsage, stdout);
            return 0;
        }
    }
    if (argc < 3)
        return Usage();
    // Commands that take exactly one path.
    for (const char* command :
         {"write-default-resources", "write-fuzz-seeds", "write-texture", "write-procedural", "write-bundle", "dump",
          "dump-webfile"})
        if (std::strcmp(argv[1], command) == 0 && argc != 3)
            return Usage();
    // The sample's script classes in a running runtime, so that script components are written
    // with the fields their classes hold, as the player reads them after the native ones.
    StartSampleScriptRuntime();
    RuntimeInitialize();
    RegisterAllClasses();
    ClassRegistry::Initialize();
    SampleAsset::Register();
    InitPersistentManager();

    int result = 0;
    if (std::strcmp(argv[1], "write-sample") == 0)
        result = WriteSample(argc, argv, SampleKind::Hierarchy);
    else if (std::strcmp(argv[1], "write-scene") == 0)
        result = WriteSample(argc, argv, SampleKind::Scene);
    else if (std::strcmp(argv[1], "write-maindata") == 0)
        result = WriteSample(argc, argv, SampleKind::MainData);
    else if (std::strcmp(argv[1], "write-level") == 0)
        result = WriteLevel(argc, argv);
    else if (std::strcmp(argv[1], "write-fuzz-seeds") == 0)
        result = WriteFuzzSeeds(argv[2]);
    else if (std::strcmp(argv[1], "write-texture") == 0)
        result = WriteTexture(argv[2]);
    else if (std::strcmp(argv[1], "write-procedural") == 0)
        result = WriteBytes(argv[2], WriteProceduralSample()) ? 0 : 1;
    else if (std::strcmp(argv[1], "write-bundle") == 0)
        result = WriteBytes(argv[2], WriteSampleBundle()) ? 0 : 1;
    else if (std::strcmp(argv[1], "write-terrain") == 0)
        result = WriteTerrain(argc, argv);
    else if (std::strcmp(argv[1], "write-default-resources") == 0)
        result = WriteDefaultResources(argv[2]) ? 0 : 1;
    else if (std::strcmp(argv[1], "write-resources") == 0)
        result = WriteResources(argv[2], std::vector<std::string>(argv + 3, argv + argc)) ? 0 : 1;
    else if (std::strcmp(argv[1], "write-webfile") == 0)
    {
        std::string problem;
        result = WriteWebFileCommand(argv[2], std::vector<std::string>(argv + 3, argv + argc), problem);
        if (!problem.empty())
            result = Refuse(problem);
    }
    else if (std::strcmp(argv[1], "dump-webfile") == 0)
    {
        std::string text;
        result = DumpWebFile(argv[2], text) ? 0 : 1;
        std::fputs(text.c_str(), stdout);
    }
    else if (std::strcmp(argv[1], "dump") == 0)
    {
        std::string text;
        result = DumpSerializedFile(argv[2], text) ? 0 : 1;
        std::fputs(text.c_str(), stdout);
    }
    else
        result = Usage();
    CleanupPersistentManager();
    return result;
}
