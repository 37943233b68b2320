// The sample application run headless through the shell and the player, as the program runs
// it: its scripts log Awake and Start once and an Update in every frame with the transform
// moving by its speed times the frame's time step; with scripted input, the input script logs
// the key and the touches in the frames they were scripted for.
#include "Runtime/Camera/ActiveLights.h"
#include "Runtime/Camera/CullResults.h"
#include "Runtime/Camera/FlareManager.h"
#include "Runtime/Camera/HaloManager.h"
#include "Runtime/Camera/Projector.h"
#include "Runtime/Camera/ForwardObjectLights.h"
#include "Runtime/Camera/RenderSettings.h"
#include "Runtime/Player/QualitySettings.h"
#include "Runtime/Camera/Light.h"
#include "Runtime/Camera/LightManager.h"
#include "Classes/KestoAppController.h"
#include "Classes/KestoEngineInterface.h"
#include "Classes/KestoShell.h"
#include "Classes/KestoShellOptions.h"
#include "Classes/DisplayManager.h"
#include "Classes/RenderPluginDelegate.h"
#include "Game/Sample/RegisterSample.h"
#include "Game/Sample/SampleBundles.h"
#include "Tools/Fixtures/AssetBundleFixtures.h"
#include "Kits/ClassLibrary/System/String.h"
#include "Kits/Lintra/LintraHeap.h"
#include "Kits/Lintra/LintraMetadata.h"
#include "Runtime/Player/CacheEntryInfo.h"
#include "Runtime/Player/CachePaths.h"
#include "Runtime/Player/DownloadCache.h"
#include "Kits/Host/HostApplication.h"
#include "Kits/PhysicsKit/NxCloth.h"
#include "Kits/PhysicsKit/NxPhysicsSDK.h"
#include "Modules/Physics/PhysicsManager.h"
#include "Modules/Physics/PhysicsWorld.h"
#include "Modules/Animation/AnimationBindingCache.h"
#include "Modules/Animation/AnimationPathHash.h"
#include "Modules/Animation/Kinetra/ChainedAllocator.h"
#include "Modules/Animator/Kinetra/GenericClipMotion.h"
#include "Modules/Animator/Kinetra/PlugID.h"
#include "Modules/Particles/EllipsoidParticleEmitter.h"
#include "Modules/Particles/ParticleRenderer.h"
#include "Modules/Particles/ParticleSystem.h"
#include "Modules/Particles/ParticleSystemManager.h"
#include "Modules/Particles/ParticleSystemRenderer.h"
#include "Modules/Physics2D/Box2DAdapter.h"
#include "Modules/Physics2D/Physics2DManager.h"
#include "Modules/Physics2D/Physics2DSettings.h"
#include "Modules/Physics2D/Physics2DWorld.h"
#include "Runtime/Serialize/FormerFieldNameRegistry.h"
#include "Kits/Host/HostDevice.h"
#include "Kits/Host/HostDisplayLink.h"
#include "Kits/Host/HostNotificationCenter.h"
#include "Kits/Host/HostRunLoop.h"
#include "Kits/Host/HostURLLoader.h"
#include "Kits/ClassLibrary/System/String.h"
#include "Kits/Lintra/LintraHeap.h"
#include "Platform/iOS/WWW.h"
#include "Platform/iOS/WebFileStreamingReader.h"
#include "Runtime/Player/WebFileReader.h"
#include "ScriptingAPI/Application/PlatformServices.h"
#include "Tests/Support/LocalHTTPServer.h"
#include "Tools/WebFile/WebFileWriter.h"
#include "Kits/AudioKit/System.h"
#include "Modules/Audio/AudioManager.h"
#include "Modules/Audio/WebCamTexture.h"
#include "Kits/Host/HostCapture.h"
#include "Runtime/Bindings/InternalCallRegistry.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/CameraRegistry.h"
#include "Runtime/Camera/CameraRenderLoop.h"
#include "Runtime/Textures/TempBufferPool.h"
#include "Kits/Occlusion/OcclusionData.h"
#include "Runtime/Camera/SceneRendererRegistry.h"
#include "Runtime/Renderers/MeshIntermediateRenderer.h"
#include "Runtime/Gfx/GLES/AppShellGLES.h"
#include "Runtime/Gfx/GLES/DynamicGLES3VBO.h"
#include "Runtime/Gfx/GLES/GLES3VBO.h"
#include "Runtime/Gfx/GLES/GLESDispatch.h"
#include "Runtime/Gfx/GLES/GLESEntryPoints.h"
#include "Runtime/Gfx/GLES/FixedFunctionProgramCacheGLES.h"
#include "Runtime/Gfx/GLES/FixedFunctionProgramGLES.h"
#include "Runtime/Gfx/GLES/GfxDeviceGLES20.h"
#include "Runtime/Mono/InternalCallRegistration.h"
#include "Modules/Animation/Animation.h"
#include "Runtime/Engine/EngineSeams.h"
#include "Runtime/Textures/ProceduralMaterial.h"
#include "Runtime/Textures/SubstanceSystem.h"
#include "Runtime/Foundation/Log/Console.h"
#include "Runtime/Foundation/Memory/MemoryHub.h"
#include "Runtime/Foundation/Utilities/UserAuthorization.h"
#include "Runtime/Gfx/GfxDevice.h"
#include "Runtime/Gfx/GpuProgram.h"
#include "Runtime/Shaders/ShaderLabTextureEnvironment.h"
#include "Runtime/Textures/RenderTexture.h"
#include "Runtime/Textures/Screen/ScreenManager.h"
#include "Runtime/Textures/TempBufferPool.h"
#include "Runtime/Textures/Texture2D.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Mono/ScriptingBackend.h"
#include "Runtime/Objects/LoadAwakeQueue.h"
#include "Runtime/Objects/ObjectRegistry.h"
#include "Runtime/Player/AsyncOperation.h"
#include "Runtime/Player/BuiltinResourceTable.h"
#include "Runtime/Shaders/Assets/BuiltinShaders.h"
#include "Runtime/Shaders/Assets/Material.h"
#include "Runtime/Shaders/Assets/ScriptMapper.h"
#include "Runtime/Shaders/Assets/ShaderFromText.h"
#include "Runtime/Renderers/BuiltinMeshes.h"
#include "Runtime/Renderers/Mesh.h"
#include "Runtime/Renderers/MeshRenderer.h"
#include "Runtime/Renderers/SpriteRenderer.h"
#include "Runtime/Renderers/TrailRenderer.h"
#include "Runtime/Renderers/WindZone.h"
#include "Runtime/Shaders/FastPropertyName.h"
#include "Runtime/Camera/SceneRendererRegistry.h"
#include "ScriptingAPI/Core/EngineObjects.h"
#include "ScriptingAPI/Core/Resources.h"
#include "ScriptingAPI/Graphics/Mesh.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Player/ModuleInterfaces.h"
#include "Runtime/Player/PlayerLoop.h"
#include "Runtime/Player/TimeManager.h"
#include "Tools/Fixtures/SampleLevel.h"
#include "Modules/Animation/AnimationPathHash.h"
#include "Modules/Animator/AnimatorClasses.h"
#include "Tests/Sample/BuiltGameRun.h"
#include "Runtime/Text/Fonts/TextMesh.h"
#include "Tests/Sample/MixFile.h"
#include "Tests/Sample/SampleApplicationData.h"
#include "Game/Sample/SampleTerrainMaker.h"
#include "Modules/Navigation/Scene/NavMeshAgent.h"
#include "Modules/Navigation/Scene/NavMeshManager.h"
#include "Modules/Navigation/Scene/NavMeshObstacle.h"
#include "Modules/Navigation/Scene/OffMeshLink.h"
#include "Modules/Terrain/TerrainData.h"
#include "Modules/Terrain/TerrainInstance.h"
#include "Runtime/Foundation/Log/FormatString.h"
#include "Tools/Fixtures/MadeObjects.h"
#include "Tools/TerrainWriter/TerrainAssetWriter.h"
#include "Tests/Support/AnalyticsRecorder.h"
#include "Tests/Support/ConsoleCapture.h"
#include "Tests/Support/GoldenFrame.h"
#include "Tests/Support/TemporaryDirectory.h"

#include <execinfo.h>
#include <algorithm>
#include <chrono>
#include <gtest/gtest.h>
#include <png.h>

#include <sys/stat.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <memory>
#include <map>
#include <sstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace
{
constexpr int32_t kMovers = 2;
constexpr const char* kFolderVariable = "KESTO_SAMPLE_RUN_FOLDER";

// The application delegate a run uses: a plain one unless a test makes its own.
using ControllerFactory = std::unique_ptr<KestoAppController> (*)(const KestoShellOptions& options);
ControllerFactory g_MakeController = nullptr;

// What a run tells after the application's end: that shutdown released the screen manager, the
// render-texture pool and both physics worlds.
void PrintShutdownState()
{
    ConsolePrintf("Screen manager and render-texture pool after shutdown: %d %d\n", GetScreenManagerPtr() != nullptr,
                  GetTempBufferPoolIfExists() != nullptr);
    ConsolePrintf("Physics worlds after shutdown: 2D %d 3D %d\n", GetPhysics2DWorld() != nullptr,
                  GetDynamicsSDK() != nullptr);
}

// The whole program in this (child) process; the console goes to `consoleFile`.
[[noreturn]] void RunSampleApplication(const std::vector<std::string>& arguments, const std::string& consoleFile,
                                       PlayerLoopObserver observer)
{
    RunPlayerInThisProcess(arguments, consoleFile,
                           InProcessPlayerRun{observer, false, g_MakeController, &PrintShutdownState});
}

class SampleRun : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_EQ(mkdir((folder / "Data").c_str(), 0755), 0);
        StartSampleScriptRuntime();
        const std::vector<uint8_t> mainData = WriteSampleScriptsMainData(kMovers);
        folder.WriteFile("Data/mainData", std::string(mainData.begin(), mainData.end()));
        const std::vector<uint8_t> shared = WriteSharedAssets(false, "", 0);
        folder.WriteFile("Data/sharedassets0.assets", std::string(shared.begin(), shared.end()));
    }

    // The console lines of a run of `frames` display-link frames. The run's process starts this
    // test anew with a folder of its own, so it is told the parent's folder through the
    // environment, where it finds the application and leaves its console.
    std::vector<std::string> Run(int frames, const std::string& inputScript = std::string(),
                                 PlayerLoopObserver observer = nullptr, const std::vector<std::string>& more = {})
    {
        const std::string application = ApplicationFolder();
        std::vector<std::string> arguments = {"-app", application, "-headless", "-frames", std::to_string(frames)};
        arguments.insert(arguments.end(), more.begin(), more.end());
        if (!inputScript.empty())
        {
            folder.WriteFile("input.txt", inputScript);
            arguments.insert(arguments.end(), {"-input", application + "/input.txt"});
        }
        const std::string consoleFile = application + "/console.txt";
        GTEST_FLAG_SET(death_test_style, "threadsafe");
        setenv(kFolderVariable, application.c_str(), 1);
        EXPECT_EXIT(RunSampleApplication(arguments, consoleFile, observer), ::testing::ExitedWithCode(0), "");
        unsetenv(kFolderVariable);
        std::ifstream input(consoleFile);
        std::vector<std::string> lines;
        for (std::string line; std::getline(input, line);)
            lines.push_back(line);
        return lines;
    }

    // The engine's own resources (built-in meshes, the GUI skin's textures, the font) as the data
    // tool writes them; the run's own process finds the file in the parent's folder.
    void WriteDefaultResources()
    {
        if (std::getenv(kFolderVariable) != nullptr)
            return;
        const std::string command = std::string("'") + KESTO_DATA_PROGRAM + "' write-default-resources '" +
                                    (folder / "Data/kesto default resources") + "' >/dev/null";
        ASSERT_EQ(std::system(command.c_str()), 0) << command;
    }

    // The whole sample application as the content builder writes it from its text sources, its
    // shaders and resources included; the run's own process finds it in the parent's folder.
    void WriteWholeApplication()
    {
        if (std::getenv(kFolderVariable) != nullptr)
            return;
        const std::string command = std::string("'") + KESTO_CONTENT_PROGRAM + "' build '" KESTO_SOURCE_DIR
                                    "/Data/Sample' '" + folder.Path() + "' >/dev/null";
        ASSERT_EQ(std::system(command.c_str()), 0) << command;
    }

    // The folder of the application the runs play: the parent's, also inside a run's process.
    std::string ApplicationFolder() const
    {
        const char* parentFolder = std::getenv(kFolderVariable);
        return parentFolder != nullptr ? parentFolder : folder.Path();
    }

    // The index of the first line equal to `text`, or -1.
    static int Find(const std::vector<std::string>& lines, const std::string& text)
    {
        for (size_t i = 0; i < lines.size(); ++i)
        {
            if (lines[i] == text)
                return static_cast<int>(i);
        }
        return -1;
    }

    TemporaryDirectory folder;
};

struct UpdateLine
{
    int line;
    int number;
    float deltaTime;
    float x, y, z;
};

// "Mover i: Update n deltaTime d position (x, y, z)" lines of one mover, in order.
std::vector<UpdateLine> UpdatesOf(const std::vector<std::string>& lines, const std::string& mover)
{
    std::vector<UpdateLine> updates;
    const std::string prefix = mover + ": Update ";
    for (size_t i = 0; i < lines.size(); ++i)
    {
        if (lines[i].compare(0, prefix.size(), prefix) != 0)
            continue;
        UpdateLine update{static_cast<int>(i), 0, 0.0f, 0.0f, 0.0f, 0.0f};
        EXPECT_EQ(std::sscanf(lines[i].c_str() + prefix.size(), "%d deltaTime %f position (%f, %f, %f)", &update.number,
                              &update.deltaTime, &update.x, &update.y, &update.z),
                  5)
            << lines[i];
        updates.push_back(update);
    }
    return updates;
}

int Count(const std::vector<std::string>& lines, const std::string& text)
{
    int count = 0;
    for (const std::string& line : lines)
        count += line == text ? 1 : 0;
    return count;
}
} // namespace

TEST_F(SampleRun, ScriptsAwakeAndStartOnceAndMoveTheirTransformEveryFrame)
{
    constexpr int kFrames = 6;
    const std::vector<std::string> lines = Run(kFrames);
    ASSERT_FALSE(lines.empty());
    for (int32_t i = 0; i < kMovers; ++i)
    {
        const std::string mover = "Mover " + std::to_string(i);
        SCOPED_TRACE(mover);
        EXPECT_EQ(Count(lines, mover + ": Awake"), 1);
        EXPECT_EQ(Count(lines, mover + ": Start"), 1);
        const std::vector<UpdateLine> updates = UpdatesOf(lines, mover);
        // The two frames at first showing (filling the surface, then shown), the display-link
        // frames and the last frame before quitting.
        ASSERT_EQ(updates.size(), static_cast<size_t>(kFrames + 3));
        EXPECT_LT(Find(lines, mover + ": Awake"), Find(lines, mover + ": Start"));
        EXPECT_LT(Find(lines, mover + ": Start"), updates.front().line);
        float x = 0.0f;
        for (size_t n = 0; n < updates.size(); ++n)
        {
            const UpdateLine& update = updates[n];
            EXPECT_EQ(update.number, static_cast<int>(n + 1));
            EXPECT_GT(update.deltaTime, 0.0f);
            // Speed 2 along x from where the scene put it; the texts are rounded to 3 and 4 places.
            x += 2.0f * update.deltaTime;
            EXPECT_NEAR(update.x, x, 0.001f * static_cast<float>(n + 1)) << "update " << update.number;
            EXPECT_FLOAT_EQ(update.y, static_cast<float>(i));
            EXPECT_FLOAT_EQ(update.z, 0.0f);
            // A frame on the test's fast clock may be too short to show in three places.
            if (n > 0)
            {
                EXPECT_GE(update.x, updates[n - 1].x);
            }
        }
        EXPECT_GT(updates.back().x, updates.front().x);
    }
    // Without input the input script says nothing; the script runtime found every class and
    // method the engine looks up when it starts.
    for (const std::string& line : lines)
    {
        EXPECT_NE(line.rfind("Input:", 0), 0u) << line;
        EXPECT_NE(line.rfind("Unable to find ", 0), 0u) << line;
    }
}

// The player's registration keeps every registering file in the link: one left out leaves its
// classes unnamed, and linking a class that implements or derives from one makes an unnamed record.
TEST_F(SampleRun, EveryClassTheRuntimeLinkedWasRegistered)
{
    lintra::ForEachClass([](const lintra::ClassInfo* klass) { EXPECT_STRNE(klass->name, "<unregistered>"); });
}

TEST_F(SampleRun, AScriptsKeyboardTakesTypedTextAndEndsWithDoneOrCancel)
{
    const std::vector<std::string> lines = Run(14, "3 key press k\n"
                                                   "5 text abc\n"
                                                   "6 keyboard done\n"
                                                   "8 key press l\n"
                                                   "10 text xyz\n"
                                                   "11 keyboard cancel\n");
    std::vector<std::string> keyboard;
    for (const std::string& line : lines)
    {
        if (line.find("keyboard") != std::string::npos && line.rfind("Input: ", 0) == 0)
            keyboard.push_back(line);
    }
    const std::vector<std::string> expected = {
        "Input: frame 3 keyboard opened",
        "Input: frame 6 keyboard done with \"abc\"",
        "Input: frame 8 keyboard opened",
        "Input: frame 11 keyboard canceled with \"start\"",
    };
    EXPECT_EQ(keyboard, expected);
}

TEST_F(SampleRun, ScriptedKeysAndTouchesReachTheInputScriptInTheirFrames)
{
    const std::vector<std::string> lines = Run(8, "3 key press space\n"
                                                  "4 key down a   # held to the end: down once\n"
                                                  "5 touch 0 down 100 200\n"
                                                  "6 touch 0 move 120 210\n"
                                                  "7 touch 0 up\n");
    std::vector<std::string> reactions;
    std::vector<int> reactionLines;
    for (size_t i = 0; i < lines.size(); ++i)
    {
        if (lines[i].rfind("Input: ", 0) == 0)
        {
            reactions.push_back(lines[i]);
            reactionLines.push_back(static_cast<int>(i));
        }
    }
    const std::vector<std::string> expected = {
        "Input: frame 3 key Space down",
        "Input: frame 4 key A down",
        "Input: frame 5 touch 0 began at (100.0, 200.0)",
        "Input: frame 7 touch 0 ended at (120.0, 210.0)",
    };
    ASSERT_EQ(reactions, expected);
    // Each reaction falls in the frame it names: after the mover's previous update and before
    // its next one.
    const std::vector<UpdateLine> updates = UpdatesOf(lines, "Mover 0");
    ASSERT_EQ(updates.size(), 11u);
    const int frames[] = {3, 4, 5, 7};
    for (size_t i = 0; i < expected.size(); ++i)
    {
        const int frame = frames[i];
        EXPECT_GT(reactionLines[i], updates[static_cast<size_t>(frame - 2)].line) << expected[i];
        EXPECT_LT(reactionLines[i], updates[static_cast<size_t>(frame)].line) << expected[i];
    }
}

TEST_F(SampleRun, ComponentMessagesReachTheScriptsHandlers)
{
    // The player tells every component the application quits through the message tables built
    // at graphics start; the movers handle it.
    constexpr int kFrames = 3;
    const std::vector<std::string> lines = Run(kFrames);
    for (int32_t i = 0; i < kMovers; ++i)
    {
        const std::string quit = "Mover " + std::to_string(i) + ": OnApplicationQuit after " +
                                 std::to_string(kFrames + 3) + " updates";
        EXPECT_EQ(Count(lines, quit), 1) << quit;
    }
}

// In the first script update: the execution order the awake queue sorts each script component by.
void ProbeExecutionOrders(PlayerLoopStep step)
{
    static bool s_Probed = false;
    if (step != PlayerLoopStep::BehaviourUpdate || s_Probed)
        return;
    s_Probed = true;
    DynamicArray<int32_t> ids(kMemTempAlloc);
    FindObjectIDsOfClass(MonoBehaviour::kClassID, &ids, true);
    for (int32_t id : ids)
        ConsolePrintf("Execution order %d\n", GetScriptExecutionOrder(id));
}

TEST_F(SampleRun, ScriptsRunInTheirExecutionOrder)
{
    // Mover 0's script runs at 10, mover 1's at -10: mover 1 updates first although it comes
    // later in the scene, and the awake queue sees both orders.
    const std::vector<uint8_t> mainData = WriteSampleScriptsMainData(kMovers, {}, {10, -10});
    folder.WriteFile("Data/mainData", std::string(mainData.begin(), mainData.end()));
    const std::vector<std::string> lines = Run(2, std::string(), &ProbeExecutionOrders);
    EXPECT_EQ(Count(lines, "Execution order -10"), 1);
    EXPECT_EQ(Count(lines, "Execution order 10"), 1);
    const std::vector<UpdateLine> first = UpdatesOf(lines, "Mover 1");
    const std::vector<UpdateLine> second = UpdatesOf(lines, "Mover 0");
    ASSERT_EQ(first.size(), second.size());
    ASSERT_FALSE(first.empty());
    for (size_t n = 0; n < first.size(); ++n)
        EXPECT_LT(first[n].line, second[n].line) << "update " << n + 1;
}

// The loaded scene's two movers with the given script execution orders: the Awake of the mover
// at -100 comes before the other's.
class SampleRunAwakeOrder : public SampleRun
{
protected:
    void ExpectTheEarlierMoverAwakensFirst(const std::vector<int32_t>& orders)
    {
        const std::string early = orders[0] == -100 ? "Mover 0: Awake" : "Mover 1: Awake";
        const std::string late = orders[0] == -100 ? "Mover 1: Awake" : "Mover 0: Awake";
        const std::vector<uint8_t> mainData = WriteSampleScriptsMainData(kMovers, {}, orders);
        folder.WriteFile("Data/mainData", std::string(mainData.begin(), mainData.end()));
        const std::vector<std::string> lines = Run(1);
        ASSERT_NE(Find(lines, early), -1);
        EXPECT_LT(Find(lines, early), Find(lines, late));
    }
};

// Mover 1 comes later in the scene than mover 0; either may be the one at -100.
TEST_F(SampleRunAwakeOrder, TheLaterScriptOfTheLoadedSceneAwakensFirstWhenItsOrderIsEarlier)
{
    ExpectTheEarlierMoverAwakensFirst({0, -100});
}

TEST_F(SampleRunAwakeOrder, TheFirstScriptOfTheLoadedSceneAwakensFirstWhenItsOrderIsEarlier)
{
    ExpectTheEarlierMoverAwakensFirst({-100, 0});
}

namespace
{
// Around each frame's render step: no camera is current before it; after it, the one the
// registry's walk rendered last.
void ProbeCameraWalk(PlayerLoopStep step)
{
    if (step == PlayerLoopStep::CanvasSubmit && HasCameraRegistry())
        GetCameraRegistry().SetCurrentCamera(nullptr);
    if (step != PlayerLoopStep::CoroutinesEndOfFrame)
        return;
    const Camera* camera = HasCameraRegistry() ? GetCameraRegistry().GetCurrentCamera() : nullptr;
    ConsolePrintf("Rendered camera: %s\n", camera != nullptr ? camera->GetName().c_str() : "none");
    const Camera* main = FindMainCamera();
    ConsolePrintf("Main camera: %s at depth %g\n", main != nullptr ? main->GetName().c_str() : "none",
                  main != nullptr ? main->GetDepth() : 0.0);
}
} // namespace

namespace
{
// After each frame's render: the main camera's end-of-frame filters, what its chain still
// holds, and the pool's textures out.
void ProbeImageFilters(PlayerLoopStep step)
{
    if (step != PlayerLoopStep::CoroutinesEndOfFrame)
        return;
    Camera* main = FindMainCamera();
    if (main == nullptr)
        return;
    const ImageFilters& filters = main->GetRenderLoop().GetImageFilters();
    const TempBufferPool* pool = GetTempBufferPoolIfExists();
    ConsolePrintf("Image filters %zu, scene target %s, pool textures out %zu\n", filters.GetFilters().size(),
                  filters.GetFirstTarget() != nullptr ? "held" : "none", pool != nullptr ? pool->GetTakenCount() : 0);
}
} // namespace

// The E key enables the camera's image-effect script, whose filter joins the camera's chain;
// the chain runs every frame and gives its textures back to the pool; a second E takes the
// filter out again.
TEST_F(SampleRun, TheEKeyJoinsTheCamerasImageEffectWhoseChainGivesItsTexturesBack)
{
    const std::vector<uint8_t> mainData = WriteSampleScriptsMainData(kMovers, {}, {}, false, false, true);
    folder.WriteFile("Data/mainData", std::string(mainData.begin(), mainData.end()));
    const std::vector<std::string> lines = Run(6, "2 key press e\n4 key press e\n", &ProbeImageFilters);
    EXPECT_EQ(Count(lines, "Input: frame 2 image effect on"), 1);
    EXPECT_EQ(Count(lines, "Input: frame 4 image effect off"), 1);
    std::vector<std::string> probes;
    for (const std::string& line : lines)
        if (line.rfind("Image filters ", 0) == 0)
            probes.push_back(line.substr(0, 15));
    // Frames 2 and 3 of the scripts, whichever frames the player's start added before them.
    ASSERT_GE(probes.size(), 4u);
    EXPECT_EQ(probes.front(), "Image filters 0");
    EXPECT_EQ(probes.back(), "Image filters 0");
    EXPECT_EQ(Count(probes, "Image filters 1"), 2);
    EXPECT_EQ(Count(lines, "Image filters 1, scene target none, pool textures out 0"), 2);
}

TEST_F(SampleRun, TheScenesCameraJoinsTheRegistryAndIsVisitedEveryFrame)
{
    constexpr int kFrames = 4;
    const std::vector<std::string> lines = Run(kFrames, std::string(), &ProbeCameraWalk);
    std::vector<std::string> rendered;
    for (const std::string& line : lines)
    {
        if (line.rfind("Rendered camera: ", 0) == 0)
            rendered.push_back(line);
    }
    // The two frames at first showing, the display-link frames and the last frame before quitting.
    EXPECT_EQ(rendered, std::vector<std::string>(kFrames + 3, "Rendered camera: Main Camera"));
    EXPECT_EQ(Count(lines, "Main camera: Main Camera at depth 0"), kFrames + 3);
}

namespace
{
// After each frame: the main camera culled again on its own, with the lights it found.
void ProbeLights(PlayerLoopStep step)
{
    if (step != PlayerLoopStep::CoroutinesEndOfFrame)
        return;
    Camera* main = FindMainCamera();
    if (main == nullptr || !HasLightManager())
    {
        ConsolePrintf("Lights: no %s\n", main == nullptr ? "main camera" : "light manager");
        return;
    }
    CullResults results;
    main->StandardCull(results);
    ActiveLights& lights = results.GetActiveLights();
    size_t litNodes = 0;
    for (size_t node = 0; node < results.GetVisibleNodeCount(); ++node)
    {
        size_t count = 0;
        results.GetNodeLights(node, count);
        litNodes += count > 0 ? 1 : 0;
    }
    ConsolePrintf("Lights: %zu in the scene, %zu active, main %s, %zu of %zu nodes lit\n", GetLightManager().GetCount(),
                  static_cast<size_t>(lights.lights.size()),
                  lights.hasMainLight ? lights.lights[0].light->GetName().c_str() : "none", litNodes,
                  results.GetVisibleNodeCount());
}
} // namespace

TEST_F(SampleRun, TheScenesSunLightsEveryVisibleNodeAsTheMainLight)
{
    constexpr int kFrames = 2;
    // With effects the movers carry meshes that the camera sees.
    const std::vector<uint8_t> mainData = WriteSampleScriptsMainData(kMovers, {}, {}, false, false, true);
    folder.WriteFile("Data/mainData", std::string(mainData.begin(), mainData.end()));
    const std::vector<std::string> lines = Run(kFrames, std::string(), &ProbeLights);
    int lit = 0;
    for (const std::string& line : lines)
    {
        size_t litNodes = 0;
        size_t visibleNodes = 0;
        // The two spot lights over the floor are the scene's other lights.
        if (std::sscanf(line.c_str(), "Lights: 3 in the scene, 3 active, main Sun, %zu of %zu nodes lit", &litNodes,
                        &visibleNodes) == 2 &&
            litNodes == visibleNodes && visibleNodes > 0)
            ++lit;
    }
    EXPECT_EQ(lit, kFrames + 3);
}

namespace
{
// After each frame: the forward light records of the main camera's visible nodes, built from a
// fresh culling with the scene's light probes, the quality level's pixel lights and ambient.
void ProbeForwardLights(PlayerLoopStep step)
{
    if (step != PlayerLoopStep::CoroutinesEndOfFrame)
        return;
    Camera* main = FindMainCamera();
    if (main == nullptr || !HasLightManager())
        return;
    CullResults results;
    main->StandardCull(results);
    const ActiveLights& lights = results.GetActiveLights();
    ForwardObjectLightsOptions options;
    options.probes = GetSceneLightProbes();
    const QualitySettings* quality = GetQualitySettingsIfExists();
    options.pixelLightCount = quality != nullptr ? quality->GetCurrent().pixelLightCount : 0;
    if (const RenderSettings* settings = GetRenderSettingsIfExists())
        options.ambient = settings->GetAmbientLight();
    LightRecordBuffer buffer(kMemRenderer);
    size_t withSun = 0;
    size_t probeLit = 0;
    for (size_t node = 0; node < results.GetVisibleNodeCount(); ++node)
    {
        const VisibleNode& visible = results.GetVisibleNodes()[node];
        size_t count = 0;
        const int32_t* indices = results.GetNodeLights(node, count);
        const ForwardObjectLights& record =
            GetForwardObjectLights(buffer, BuildForwardObjectLights(buffer, indices, count, lights, visible, options));
        withSun += record.mainLight != nullptr && record.mainLight->light->GetName() == "Sun" ? 1 : 0;
        // Probe light adds to the ambient term.
        probeLit += visible.renderer->UsesLightProbes() && visible.renderer->GetLastLightProbeTetrahedron() >= 0 &&
                            record.sh[0] > options.ambient.r * 3.5449078f + 0.1f
                        ? 1
                        : 0;
    }
    ConsolePrintf("Forward lights: %zu records, %zu with main Sun, %zu probe-lit, probes %s\n",
                  results.GetVisibleNodeCount(), withSun, probeLit,
                  options.probes != nullptr ? options.probes->GetName().c_str() : "none");
}
} // namespace

TEST_F(SampleRun, TheScenesObjectsGetForwardLightRecordsWithTheSunAndTheProbes)
{
    constexpr int kFrames = 2;
    const std::vector<uint8_t> mainData = WriteSampleScriptsMainData(kMovers, {}, {}, false, false, true);
    folder.WriteFile("Data/mainData", std::string(mainData.begin(), mainData.end()));
    const std::vector<std::string> lines = Run(kFrames, std::string(), &ProbeForwardLights);
    int good = 0;
    for (const std::string& line : lines)
    {
        size_t records = 0, withSun = 0, probeLit = 0;
        char probes[64] = {};
        if (std::sscanf(line.c_str(), "Forward lights: %zu records, %zu with main Sun, %zu probe-lit, probes %63[^\n]",
                        &records, &withSun, &probeLit, probes) == 4 &&
            records > 0 && withSun == records && probeLit >= static_cast<size_t>(kMovers) &&
            std::string(probes) == "Sample Light Probes")
            ++good;
        else if (line.rfind("Forward lights: ", 0) == 0)
            ADD_FAILURE() << line;
    }
    EXPECT_EQ(good, kFrames + 3);
}

namespace
{
// A renderer in the player's scene registry that says when it is told about its visibility.
class ProbeRenderer : public BaseRenderer
{
public:
    ProbeRenderer() : BaseRenderer(0) {}
    void Render(int32_t, const ShaderChannelMap&) override {}
    void UpdateTransformInfo() override {}
    void BecameVisible() override
    {
        BaseRenderer::BecameVisible();
        ConsolePrintf("Probe renderer became visible\n");
    }
    void BecameInvisible() override
    {
        BaseRenderer::BecameInvisible();
        ConsolePrintf("Probe renderer became invisible\n");
    }
    int32_t GetLayer() const override { return 0; }
    int32_t GetMaterialCount() const override { return 0; }
    PPtr<Material> GetMaterial(int32_t) const override { return PPtr<Material>(); }
    void Place(const Vector3f& center) { m_WorldAABB = AABB(center, Vector3f(0.5f, 0.5f, 0.5f)); }
};

// Each frame a script-time draw-once renderer joins the scene's queue; the probe renderer is
// registered in the first frame in front of the main camera, whose culling sees it, and moves
// behind the camera in the second.
void ProbeSceneRenderers(PlayerLoopStep step)
{
    static ProbeRenderer probe;
    static int frame = 0;
    if (!HasSceneRendererRegistry())
        return;
    SceneRendererRegistry& registry = GetSceneRendererRegistry();
    if (step == PlayerLoopStep::BehaviourUpdate)
    {
        ++frame;
        AddMeshIntermediateRendererWithBounds(Matrix4x4f(), nullptr, AABB::zero, PPtr<Material>(), 0, true, true, 0,
                                              nullptr);
        if (frame == 1)
        {
            probe.Place(Vector3f(0.0f, 1.0f, 0.0f));
            probe.SetSceneHandle(registry.RegisterRenderer(probe));
        }
        else if (frame == 2)
        {
            probe.Place(Vector3f(0.0f, 1.0f, -30.0f));
            registry.UpdateNode(probe.GetSceneHandle(), probe.GetCachedWorldAABB(), 0, false, 0, 0);
        }
    }
    else if (step == PlayerLoopStep::CoroutinesEndOfFrame)
    {
        ConsolePrintf("Frame %d: draw-once renderers at the frame's end %d\n", frame,
                      static_cast<int>(registry.GetIntermediateRenderers().GetCount()));
    }
    else if (step == PlayerLoopStep::ApplyResolution)
        ConsolePrintf("Frame %d: draw-once renderers after the frame %d\n", frame,
                      static_cast<int>(registry.GetIntermediateRenderers().GetCount()));
}
} // namespace

TEST_F(SampleRun, ThePlayersFrameClearsTheScenesDrawOnceRenderersAndSendsVisibilityMessages)
{
    const std::vector<std::string> lines = Run(4, std::string(), &ProbeSceneRenderers);
    for (int frame = 1; frame <= 4; ++frame)
    {
        EXPECT_EQ(Count(lines, "Frame " + std::to_string(frame) + ": draw-once renderers at the frame's end 1"), 1);
        EXPECT_EQ(Count(lines, "Frame " + std::to_string(frame) + ": draw-once renderers after the frame 0"), 1);
    }
    // Seen in frame 1, unseen through frame 2: told at the start of frame 3.
    const int visible = Find(lines, "Probe renderer became visible");
    const int invisible = Find(lines, "Probe renderer became invisible");
    ASSERT_NE(visible, -1);
    EXPECT_GT(invisible, Find(lines, "Frame 2: draw-once renderers after the frame 0"));
    EXPECT_LT(invisible, Find(lines, "Frame 3: draw-once renderers at the frame's end 1"));
    EXPECT_EQ(Count(lines, "Probe renderer became visible"), 1);
    EXPECT_EQ(Count(lines, "Probe renderer became invisible"), 1);
}

namespace
{
// A request that is answered, not loaded: only its completion matters here.
class AuthorizationRequest : public AsyncOperation
{
public:
    ~AuthorizationRequest() override { ConsolePrintf("Authorization request released\n"); }
    bool IsDone() const override { return false; }
    float GetProgress() const override { return 0.0f; }
    void Perform() override {}
    void IntegrateMainThread() override {}
    bool HasIntegrateMainThread() const override { return false; }
    bool MustCompleteNextFrame() const override { return false; }
};

// In the first script update of the run: reports every seam whose state differs from what the
// seam list says, then asks for authorisation as a script would and answers it.
void ProbeStartedPlayer(PlayerLoopStep step)
{
    static bool s_Probed = false;
    if (step != PlayerLoopStep::BehaviourUpdate || s_Probed)
        return;
    s_Probed = true;
    for (const EngineSeam& seam : GetEngineSeams())
    {
        if (seam.isInstalled == nullptr)
            continue;
        if (seam.state == SeamState::Installed && !seam.isInstalled())
            ConsolePrintf("Seam missing: %s\n", seam.name);
    }
    // The package class's start-up made the procedural texture system with its kit context.
    if (GetSubstanceSystem() == nullptr || GetSubstanceSystem()->GetContext() == nullptr)
        ConsolePrintf("Seam missing: the procedural texture system\n");
    // The device of the player's start-up makes OpenGL ES programs from their text: the 3.0
    // device takes the texts marked for OpenGL ES 3.
    const GfxDeviceRenderer renderer = GetCurrentGfxDevice()->GetRenderer();
    const std::string marker = renderer == GfxDeviceRenderer::OpenGLES30 ? "!!GLES3" : "!!GLES";
    GpuProgramParameters parameters;
    std::unique_ptr<GpuProgram> program(GetCurrentGfxDevice()->CreateGpuProgram(
        (marker + "#ifdef VERTEX\nattribute vec4 _glesVertex;\nvoid main() { gl_Position = _glesVertex; }\n#endif\n"
        "#ifdef FRAGMENT\nuniform lowp vec4 _Color;\nvoid main() { gl_FragColor = _Color; }\n#endif\n")
            .c_str(),
        parameters));
    if (program != nullptr && program->IsSupported() && program->GetKind() == GpuProgramKind::GLES)
        ConsolePrintf("GLSL program made\n");
    // A fixed-function pass on the same device: one stage of texture times vertex colour
    // gets its generated program before the draw.
    if (renderer == GfxDeviceRenderer::OpenGLES20 || renderer == GfxDeviceRenderer::OpenGLES30)
    {
        if (renderer == GfxDeviceRenderer::OpenGLES30)
            ConsolePrintf("OpenGL ES 3.0 device in use\n");
        auto* gles = static_cast<GfxDeviceGLES20*>(GetCurrentGfxDevice());
        ShaderLabTextureEnvironment stage{};
        stage.textureNameID = stage.colorVectorNameID = -1;
        stage.textureDimension = 2;
        stage.colorCombiner = stage.alphaCombiner = 0x01010100u;
        TextureCombinersHandle* combiners = gles->CreateTextureCombiners(1, &stage, nullptr, false, false);
        gles->SetPassTextures(combiners, nullptr);
        gles->ApplyFixedFunctionOrProgram(false);
        // On the OpenGL ES 3 context its programs are the version-300 texts with uniform blocks.
        const auto& programs =
            (gles->UsesUniformBuffers() ? GetFixedFunctionCacheGLES30() : GetFixedFunctionCacheGLES20()).programs;
        if (gles->CanDraw() && !programs.empty() && programs.begin()->second->GetProgram() != 0)
            ConsolePrintf("Fixed-function program made\n");
        gles->DeleteTextureCombiners(combiners);
        // Meshes and dynamic geometry of the player on an OpenGL ES 3 context go through the
        // pooled 3.0 buffers.
        VBO* vbo = gles->CreateVBO();
        if (gles->UsesGLES3Buffers() && dynamic_cast<GLES3VBO*>(vbo) != nullptr &&
            dynamic_cast<DynamicGLES3VBO*>(&gles->GetDynamicVBO()) != nullptr)
            ConsolePrintf("Pooled 3.0 buffers in use\n");
        gles->DeleteVBO(vbo);
    }
    auto* request = new AuthorizationRequest();
    request->SetCompletionCallback([](Object*, void*) { ConsolePrintf("Authorization request completed\n"); },
                                   GetTimeManagerIfExists(), nullptr, nullptr);
    UserAuthorizationState& state = GetUserAuthorizationState();
    state.requestedKinds = 1;
    state.pendingOperation = request;
    ReplyToUserAuthorizationRequest(true);
    ConsolePrintf("Seams probed\n");
}

// In the first script update of the run: every built-in mesh asked for as a script asks,
// through Resources.GetBuiltinResource(typeof(Mesh), name), and its triangles cooked by the
// physics module the player published.
void ProbeBuiltinMeshes(PlayerLoopStep step)
{
    static bool s_Probed = false;
    if (step != PlayerLoopStep::BehaviourUpdate || s_Probed)
        return;
    s_Probed = true;
    for (const BuiltinResourceRow& row : GetBuiltinResourceRows())
    {
        if (std::strcmp(row.className, "Mesh") != 0)
            continue;
        KestoEngine::Object* wrapper = KestoEngine::Resources::GetBuiltinResource(
            KestoEngine::TypeObjectOf<KestoEngine::Mesh>(), lintra::NewStringUTF8(row.name));
        Mesh* mesh = wrapper != nullptr ? ScriptingObjectToMesh(wrapper) : nullptr;
        if (mesh == nullptr)
        {
            ConsolePrintf("Built-in mesh %s: none\n", row.name);
            continue;
        }
        ConsolePrintf("Built-in mesh %s: %s, %u vertices, %u triangles%s\n", row.name,
                      ScriptingClassGetName(ScriptingObjectGetClass(wrapper)), mesh->GetVertexCount(),
                      mesh->GetIndexCount() / 3, mesh->GetPhysicsTriangleMesh() != nullptr ? ", cooked" : "");
    }
    ConsolePrintf("Built-in meshes probed\n");
}
} // namespace

// The default resources as the data tool writes them, read by the player's start-up: each
// built-in mesh reaches a script as a Mesh of its shape's size, and physics cooks it.
TEST_F(SampleRun, ScriptsGetEveryBuiltinMeshFromTheDefaultResources)
{
    WriteDefaultResources();
    const std::vector<std::string> lines = Run(1, std::string(), &ProbeBuiltinMeshes);
    ASSERT_NE(Find(lines, "Built-in meshes probed"), -1);
    int meshes = 0;
    for (const BuiltinResourceRow& row : GetBuiltinResourceRows())
    {
        if (std::strcmp(row.className, "Mesh") != 0)
            continue;
        ++meshes;
        const BuiltinMeshShape* shape = FindBuiltinMeshShape(row.name);
        ASSERT_NE(shape, nullptr) << row.name;
        const std::string expected = std::string("Built-in mesh ") + row.name + ": Mesh, " +
                                     std::to_string(shape->vertexCount) + " vertices, " +
                                     std::to_string(shape->triangleCount) + " triangles, cooked";
        EXPECT_EQ(Count(lines, expected), 1) << expected;
    }
    EXPECT_EQ(meshes, 13);
}

TEST_F(SampleRun, InstalledSeamsAreFilledAndAnAuthorisationRequestCompletes)
{
    const std::vector<std::string> lines = Run(2, std::string(), &ProbeStartedPlayer);
    ASSERT_NE(Find(lines, "Seams probed"), -1);
    EXPECT_NE(Find(lines, "GLSL program made"), -1);
    EXPECT_NE(Find(lines, "Fixed-function program made"), -1);
    EXPECT_NE(Find(lines, "Pooled 3.0 buffers in use"), -1) << "the player runs on an OpenGL ES 3 context";
    EXPECT_NE(Find(lines, "OpenGL ES 3.0 device in use"), -1);
    for (const std::string& line : lines)
        EXPECT_NE(line.rfind("Seam ", 0), 0u) << line;
    EXPECT_LT(Find(lines, "Authorization request completed"), Find(lines, "Authorization request released"));
    EXPECT_EQ(Count(lines, "Authorization request completed"), 1);
}

namespace
{
constexpr const char* kAuthorizationCompleted = "Authorization request completed: ";

// In the first script update: a microphone request pending with nothing granted yet, as a
// script's request leaves it; its completion tells what the reply granted and remembered.
void RequestMicrophone(PlayerLoopStep step)
{
    static bool s_Asked = false;
    if (step != PlayerLoopStep::BehaviourUpdate || s_Asked)
        return;
    s_Asked = true;
    auto* request = new AuthorizationRequest();
    request->SetCompletionCallback(
        [](Object*, void*) {
            const UserAuthorizationState& state = GetUserAuthorizationState();
            ConsolePrintf("%sgranted %u, remembered %u\n", kAuthorizationCompleted, state.grantedKinds,
                          state.rememberedKinds);
        },
        GetTimeManagerIfExists(), nullptr, nullptr);
    UserAuthorizationState& state = GetUserAuthorizationState();
    state.grantedKinds = 0;
    state.requestedKinds = 2;
    state.pendingOperation = request;
}

std::vector<uint8_t> ReadFrameCrop(const std::string& file, int left, int top, int width, int height)
{
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, file.c_str()))
        return {};
    image.format = PNG_FORMAT_RGBA;
    std::vector<uint8_t> rgba(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, rgba.data(), 0, nullptr) ||
        left + width > static_cast<int>(image.width) || top + height > static_cast<int>(image.height))
        return {};
    std::vector<uint8_t> crop;
    for (int y = top; y < top + height; ++y)
        crop.insert(crop.end(), rgba.begin() + (static_cast<size_t>(y) * image.width + left) * 4,
                    rgba.begin() + (static_cast<size_t>(y) * image.width + left + width) * 4);
    return crop;
}
} // namespace

// The built-in dialog for a pending microphone request, made by the GUI of the player's frame:
// centred on a 640 x 960 screen with the microphone text, and no answer without a tap.
TEST_F(SampleRun, TheAuthorizationDialogShowsTheMicrophoneRequest)
{
    constexpr int kLeft = 128, kTop = 403, kWidth = 385, kHeight = 155;
    WriteDefaultResources();
    const std::string shown = ApplicationFolder() + "/dialog.png";
    const std::vector<std::string> lines =
        Run(6, std::string(), &RequestMicrophone, {"-screen", "640x960@1", "-png", shown});
    for (const std::string& line : lines)
        EXPECT_NE(line.rfind(kAuthorizationCompleted, 0), 0u) << "answered without a tap: " << line;
    const std::vector<uint8_t> crop = ReadFrameCrop(shown, kLeft, kTop, kWidth, kHeight);
    ASSERT_FALSE(crop.empty()) << shown;
    ExpectMatchesGoldenFrame(KESTO_SOURCE_DIR "/Tests/Sample/Golden/authorization_dialog.png", kWidth, kHeight, crop);
}

// A tap on "Always Allow for this Site" (its middle, counted from the screen's bottom left as
// touches are) grants and remembers the microphone and completes the request.
TEST_F(SampleRun, TheAuthorizationDialogsAlwaysAllowGrantsAndRemembers)
{
    WriteDefaultResources();
    const std::vector<std::string> lines = Run(8, "4 touch 0 down 327 425\n5 touch 0 up 327 425\n", &RequestMicrophone,
                                               {"-screen", "640x960@1"});
    EXPECT_EQ(Count(lines, kAuthorizationCompleted + std::string("granted 2, remembered 2")), 1);
}

// A screen too low for the window denies at once and remembers nothing.
TEST_F(SampleRun, TheAuthorizationDialogDeniesOnAScreenTooLowForIt)
{
    WriteDefaultResources();
    const std::vector<std::string> lines = Run(3, std::string(), &RequestMicrophone, {"-screen", "640x154@1"});
    EXPECT_EQ(Count(lines, "Screen is to small to display authorization dialog. Authorization denied."), 1);
    EXPECT_EQ(Count(lines, kAuthorizationCompleted + std::string("granted 0, remembered 0")), 1);
}

namespace
{
// In the first script update: the scene's texture, read on the loading thread and handed over,
// is on the device with its pixels still readable.
void ProbeSampleTexture(PlayerLoopStep step)
{
    static bool s_Probed = false;
    if (step != PlayerLoopStep::BehaviourUpdate || s_Probed)
        return;
    s_Probed = true;
    DynamicArray<Object*> textures(kMemTempAlloc);
    FindObjectsOfClass(Texture2D::kClassID, &textures, false);
    for (Object* object : textures)
    {
        const auto& texture = *static_cast<Texture2D*>(object);
        if (texture.GetName() != "Sample Ramp" && texture.GetName() != "Sample Blocks")
            continue;
        ColorRGBA corner[8 * 8];
        const bool read = texture.GetPixels32Level(0, corner);
        ConsolePrintf("Texture %s %dx%d uploaded %d id %d pixel %d,%d,%d mips %d queued %zu\n", texture.GetName().c_str(),
                      texture.GetDataWidth(), texture.GetDataHeight(), texture.IsUploaded() ? 1 : 0,
                      texture.GetTextureID() != 0 ? 1 : 0, read ? corner[7].r : -1, read ? corner[7].g : -1,
                      read ? corner[7].b : -1, texture.CountMipmaps(), Texture2D::GetQueuedUploadCount());
    }
}
} // namespace

TEST_F(SampleRun, TheScenesTextureIsReadOnTheLoadingThreadAndUploadedToTheDevice)
{
    const std::vector<std::string> lines = Run(2, std::string(), &ProbeSampleTexture);
    EXPECT_NE(Find(lines, "Texture Sample Ramp 6x4 uploaded 1 id 1 pixel 50,80,200 mips 3 queued 0"), -1);
    // Colour A (31, 16, 4) widened to 8 bits, decoded for the device and again for the read.
    EXPECT_NE(Find(lines, "Texture Sample Blocks 8x8 uploaded 1 id 1 pixel 255,132,66 mips 1 queued 0"), -1);
    // The player's OpenGL ES 3 context draws through the 3.0 device, which prints its own line.
    EXPECT_NE(Find(lines, "WARNING: PVRTC compressed texture format not supported, decompressing!"), -1);
    for (const std::string& line : lines)
        EXPECT_EQ(line.find("Decompressing level"), std::string::npos) << line;
}

namespace
{
// In the first script update: the scene's animation clip, read with the level, awakened and
// holding its compiled constant in the one block its stored size reserved.
void ProbeSampleClip(PlayerLoopStep step)
{
    static bool s_Probed = false;
    if (step != PlayerLoopStep::BehaviourUpdate || s_Probed)
        return;
    s_Probed = true;
    DynamicArray<Object*> clips(kMemTempAlloc);
    FindObjectsOfClass(AnimationClip::kClassID, &clips, false);
    for (Object* object : clips)
    {
        auto& clip = *static_cast<AnimationClip*>(object);
        const std::pair<float, float> range = clip.GetRange();
        ConsolePrintf("Clip %s range %.2f %.2f rotations %zu keys %d compressed %d animator %d constant %d blocks %zu\n",
                      clip.GetName().c_str(), range.first, range.second, clip.GetRotationCurves().size(),
                      clip.GetRotationCurves().empty() ? 0 : clip.GetRotationCurves()[0].curve.GetKeyCount(),
                      clip.IsCompressed() ? 1 : 0, clip.IsAnimatorMotion() ? 1 : 0,
                      clip.GetMuscleClipConstant() != nullptr ? 1 : 0, clip.GetAllocator().GetBlockCount());
        const kinetra::ClipMuscleConstant* constant = clip.GetMuscleClipConstant();
        if (constant == nullptr)
            continue;
        // Played as the animator plays a clip: its curves, root motion and pose.
        kinetra::memory::ChainedAllocator allocator;
        const uint32_t curveCount = kinetra::GetClipMuscleCurveCount(*constant);
        kinetra::ClipMemory* memory = kinetra::CreateClipMemory(*constant->m_Clip.Get(), curveCount, allocator);
        kinetra::ClipOutput* values = kinetra::CreateClipOutput(curveCount, allocator);
        kinetra::ClipMotionInput input;
        input.m_PreviousTime = 0.2f;
        input.m_Time = 0.5f;
        kinetra::MotionOutput motion;
        kinetra::ComputeGenericClipMotion(*constant, input, motion, *memory);
        kinetra::EvaluateClip(*constant->m_Clip.Get(), 0.25f, *memory, *values);
        kinetra::HumanPose pose;
        kinetra::HumanPoseFromClipValues(*constant, values->m_Values.Get(), pose);
        ConsolePrintf("Clip %s curves %u delta %.2f %.2f %.2f root %.2f %.2f %.2f %s %.2f\n", clip.GetName().c_str(),
                      curveCount, motion.m_DX.t.x, motion.m_DX.t.y, motion.m_DX.t.z, pose.m_RootX.t.x,
                      pose.m_RootX.t.y, pose.m_RootX.t.z, kinetra::GetClipMuscleSlotName(kinetra::kClipBodyMuscleSlot),
                      pose.m_DoFArray[0]);
    }
}
} // namespace

TEST_F(SampleRun, TheScenesAnimationClipIsReadWithItsCompiledConstant)
{
    const std::vector<std::string> lines = Run(2, std::string(), &ProbeSampleClip);
    EXPECT_NE(Find(lines, "Clip Sample Walk range 0.00 1.50 rotations 1 keys 4 compressed 1 animator 1 constant 1 blocks 1"), -1);
    // A step of 0.3 along z; the root swayed right, bobbed down and walked a quarter; the spine
    // leans by its constant, under the slot name the animator's start-up gave it.
    EXPECT_NE(Find(lines, "Clip Sample Walk curves 8 delta 0.00 0.00 0.30 root 0.05 0.98 0.25 Spine Front-Back 0.10"), -1);
}

namespace
{
// Once the level is loaded: the animator's assets as read and awakened with it.
void ProbeAnimatorAssets(PlayerLoopStep step)
{
    static bool s_Probed = false;
    if (step != PlayerLoopStep::BehaviourUpdate || s_Probed)
        return;
    s_Probed = true;
    DynamicArray<Object*> found(kMemTempAlloc);
    FindObjectsOfClass(Avatar::kClassID, &found, false);
    for (Object* object : found)
    {
        auto& avatar = *static_cast<Avatar*>(object);
        const kinetra::AvatarConstant* constant = avatar.GetAvatarConstant();
        ConsolePrintf("Avatar %s constant %d human %d mapped %u names %zu\n", avatar.GetName().c_str(),
                      constant != nullptr ? 1 : 0, avatar.HasHumanSkeleton() ? 1 : 0,
                      constant != nullptr ? constant->m_HumanSkeletonIndexCount : 0, avatar.GetNameTable().size());
    }
    found.Clear();
    FindObjectsOfClass(AnimatorController::kClassID, &found, false);
    for (Object* object : found)
    {
        auto& controller = *static_cast<AnimatorController*>(object);
        ControllerClipBindings* bindings = controller.GetClipBindingSet();
        ConsolePrintf("Controller %s constant %d bindings %d clips %zu dependencies %zu transforms %u base '%s'\n",
                      controller.GetName().c_str(), controller.GetControllerConstant() != nullptr ? 1 : 0,
                      bindings != nullptr ? 1 : 0, controller.GetAnimationClipList().size(),
                      controller.GetClipDependencyList().size(), bindings != nullptr ? bindings->transformBindingCount : 0,
                      controller.NameForID(ComputeCrc32("Base Layer")).c_str());
    }
}
} // namespace

TEST_F(SampleRun, TheScenesAvatarAndControllerAreReadAndAwakenedWithTheLevel)
{
    const std::vector<std::string> lines = Run(2, std::string(), &ProbeAnimatorAssets);
    EXPECT_NE(Find(lines, "Avatar Sample Avatar constant 1 human 1 mapped 20 names 4"), -1);
    // Every clip of the list is the walk, linked once per entry; its compiled constant carries no
    // generic bindings, so the merged set has no transform values.
    EXPECT_NE(Find(lines, "Controller Sample Controller constant 1 bindings 1 clips 5 dependencies 5 transforms 0 "
                          "base 'Base Layer'"),
              -1);
}

namespace
{
// Right after the frame's animation step of the third frame: the sample's legacy component,
// woken playing its default clip, has been advanced by the legacy animation manager.
void ProbeLegacyAnimation(PlayerLoopStep step)
{
    static int s_Frames = 0;
    if (step != PlayerLoopStep::NetworkUpdate || ++s_Frames != 3)
        return;
    DynamicArray<Object*> components(kMemTempAlloc);
    FindObjectsOfClass(Animation::kClassID, &components, false);
    for (Object* object : components)
    {
        auto& animation = *static_cast<Animation*>(object);
        const AnimationState* state = animation.GetStates().empty() ? nullptr : animation.GetStates()[0];
        ConsolePrintf("Legacy %s states %zu playing %d weight %.2f advanced %d listed %d\n", animation.GetName().c_str(),
                      animation.GetStates().size(), state != nullptr && state->IsEnabled() ? 1 : 0,
                      state != nullptr ? state->GetWeight() : 0.0f, state != nullptr && state->GetTime() > 0.0 ? 1 : 0,
                      animation.IsInManagerList() ? 1 : 0);
        // The pose the frame's pass wrote is the clip's clamped value at the state's time.
        AnimationClip* clip = state != nullptr ? state->GetClip() : nullptr;
        const Transform* transform = animation.GetGameObject()->GetTransform();
        if (clip == nullptr || clip->GetPositionCurves().empty() || clip->GetRotationCurves().empty())
            continue;
        const float time = state->GetWrappedTime();
        const Vector3f position = clip->GetPositionCurves()[0].curve.EvaluateClamp(time);
        const Quaternionf rotation = NormalizeSafe(clip->GetRotationCurves()[0].curve.EvaluateClamp(time));
        const bool posed = SqrMagnitude(transform->GetLocalPosition() - position) < 1e-10f &&
                           std::fabs(std::fabs(Dot(transform->GetLocalRotation(), rotation)) - 1.0f) < 1e-5f;
        ConsolePrintf("Legacy %s at %.3f posed %d height %.3f\n", animation.GetName().c_str(), time, posed ? 1 : 0,
                      transform->GetLocalPosition().y);
    }
}
} // namespace

TEST_F(SampleRun, TheScenesLegacyAnimationPlaysThroughThePlayersFrame)
{
    // With effects, so that the Waver's script plays its part.
    const std::vector<uint8_t> mainData = WriteSampleScriptsMainData(kMovers, {}, {}, false, false, true);
    folder.WriteFile("Data/mainData", std::string(mainData.begin(), mainData.end()));
    const std::vector<std::string> lines = Run(4, std::string(), &ProbeLegacyAnimation);
    EXPECT_NE(Find(lines, "Legacy Waver states 1 playing 1 weight 1.00 advanced 1 listed 1"), -1);
    // The script finds the wave by name through the scripts' Animation and sees it move on.
    EXPECT_NE(Find(lines, "Waver: Sample Wave playing True, length 0.20, layer 0"), -1);
    EXPECT_NE(Find(lines, "Waver: Sample Wave in update 3: weight 1.00, moving True"), -1);
    // Three frames in, the Waver has risen from where it stood, as its clip says.
    const auto posed = std::find_if(lines.begin(), lines.end(),
                                    [](const std::string& line) { return line.starts_with("Legacy Waver at "); });
    ASSERT_NE(posed, lines.end());
    EXPECT_NE(posed->find(" posed 1 "), std::string::npos) << *posed;
    EXPECT_EQ(posed->find("height 0.400"), std::string::npos) << *posed;
}

namespace
{
std::atomic<int> s_AnimatorJobSteps{0};

void CountAnimatorJobStep(Animator&)
{
    s_AnimatorJobSteps.fetch_add(1);
}

// After the frame's animator passes: where the walker stands, how its hips and spine sit, and
// how many of the animators' steps the frame handed to the job scheduler.
void ProbeAnimator(PlayerLoopStep step)
{
    static int s_Frames = 0;
    if (AnimatorManager* manager = GetAnimatorManager(); manager != nullptr && manager->jobObserver == nullptr)
        manager->jobObserver = &CountAnimatorJobStep;
    if (step != PlayerLoopStep::NetworkUpdate)
        return;
    ++s_Frames;
    DynamicArray<Object*> animators(kMemTempAlloc);
    FindObjectsOfClass(Animator::kClassID, &animators, false);
    for (Object* object : animators)
    {
        auto& animator = *static_cast<Animator*>(object);
        Transform* root = animator.GetGameObject()->GetTransform();
        const Transform* hips = root->GetChildCount() != 0 ? root->ChildAt(0) : nullptr;
        const Transform* spine = hips != nullptr && hips->GetChildCount() != 0 ? hips->ChildAt(0) : nullptr;
        const Vector3f position = root->GetPosition();
        const Quaternionf spineRotation = spine != nullptr ? spine->GetLocalRotation() : Quaternionf();
        ConsolePrintf("Animator %s frame %d bound %d at %.3f %.3f %.3f hips %.3f spine %.3f %.3f %.3f %.3f "
                      "job steps %d\n",
                      animator.GetName().c_str(), s_Frames, animator.GetRuntime() != nullptr ? 1 : 0, position.x,
                      position.y, position.z, hips != nullptr ? hips->GetLocalPosition().y : 0.0f, spineRotation.x,
                      spineRotation.y, spineRotation.z, spineRotation.w, s_AnimatorJobSteps.load());
    }
    s_AnimatorJobSteps.store(0);
}
} // namespace

TEST_F(SampleRun, TheScenesAnimatorPlaysItsControllerThroughThePlayersFrame)
{
    const std::vector<std::string> lines = Run(4, std::string(), &ProbeAnimator);
    // Bound at its awakening and updated every frame: the walk's root motion carries the walker
    // along z from where it stood, and the spine leans by the walk's constant muscle.
    const auto frame = [&lines](int number) -> std::string {
        const std::string prefix = "Animator Walker frame " + std::to_string(number) + " bound 1 at 3.000 0.000 ";
        for (const std::string& line : lines)
            if (line.rfind(prefix, 0) == 0)
                return line.substr(prefix.size());
        return std::string();
    };
    const std::string first = frame(1);
    const std::string third = frame(3);
    ASSERT_FALSE(first.empty());
    ASSERT_FALSE(third.empty());
    EXPECT_GE(std::stof(first), 0.0f);
    EXPECT_GT(std::stof(third), 0.0f);
    EXPECT_GE(std::stof(third), std::stof(first));
    EXPECT_NE(third.find("spine 0.000 0.000 0.025 1.000"), std::string::npos);
    // The walker alone: its controller step and evaluation, then its human pose and IK steps,
    // each through the player's job scheduler.
    const size_t steps = third.find("job steps ");
    ASSERT_NE(steps, std::string::npos) << third;
    EXPECT_GE(std::stoi(third.substr(steps + 10)), 2) << third;
}

namespace
{
// In the first script update: what the animator module's start-up left, the former field names of
// the constants (an avatar's and a state's) and the plug table, built once before any frame.
void ProbeAnimatorRuntime(PlayerLoopStep step)
{
    static bool s_Probed = false;
    if (step != PlayerLoopStep::BehaviourUpdate || s_Probed)
        return;
    s_Probed = true;
    const FormerFieldNameRegistry::Map& renames = GetFormerFieldNameRegistry()->GetMap();
    const auto avatar = renames.find({"AvatarConstant", "m_AvatarSkeleton"});
    const auto state = renames.find({"StateConstant", "m_PathID"});
    ConsolePrintf("Animator runtime renames %d %d plug tables %u\n", avatar != renames.end() ? 1 : 0,
                  state != renames.end() ? 1 : 0, kinetra::GetPlugTableBuildCount());
}
} // namespace

namespace
{
// In the first script update: the binding cache the start-up created binds each sprite renderer's
// "m_Sprite" through the renderer's own custom binding and reads its sprite back.
void ProbeAnimationBindings(PlayerLoopStep step)
{
    static bool s_Probed = false;
    if (step != PlayerLoopStep::BehaviourUpdate || s_Probed)
        return;
    s_Probed = true;
    AnimationBindingCache* cache = GetAnimationBindingCache();
    int registered = 0;
    for (int32_t type = kCustomBindingBlendShape; type <= kCustomBindingMonoBehaviour; ++type)
        registered += GetCustomAnimationBinding(type) != nullptr ? 1 : 0;
    ConsolePrintf("Animation binding cache %d custom bindings %d\n", cache != nullptr ? 1 : 0, registered);
    DynamicArray<Object*> objects(kMemTempAlloc);
    FindObjectsOfClass(SpriteRenderer::kClassID, &objects, false);
    for (Object* object : objects)
    {
        auto* renderer = static_cast<SpriteRenderer*>(object);
        GenericBinding binding;
        binding.path = ComputeCrc32(renderer->GetGameObject()->GetNameText());
        binding.classID = SpriteRenderer::kClassID;
        binding.customType = kCustomBindingSprite;
        binding.isPPtrCurve = 1;
        CurveTarget target;
        const int32_t result =
            cache != nullptr ? cache->BindObjectReference(binding, *renderer->GetGameObject()->GetTransform(), target) : -1;
        ConsolePrintf("Sprite binding %s %d reads its sprite %d\n", renderer->GetGameObject()->GetNameText(), result,
                      result != -1 && GetCurveTargetReference(target) == renderer->GetSprite().GetInstanceID() ? 1 : 0);
    }
}
} // namespace

TEST_F(SampleRun, ThePlayersStartUpCreatesTheAnimationBindingCache)
{
    // The scene with its sprite, as the sprite's own run has it.
    const std::vector<uint8_t> mainData = WriteSampleScriptsMainData(kMovers, {}, {}, false, false, true);
    folder.WriteFile("Data/mainData", std::string(mainData.begin(), mainData.end()));
    const std::vector<std::string> lines = Run(1, std::string(), &ProbeAnimationBindings);
    EXPECT_NE(Find(lines, "Animation binding cache 1 custom bindings 5"), -1);
    bool sawSprite = false;
    for (const std::string& line : lines)
        if (line.rfind("Sprite binding ", 0) == 0)
        {
            sawSprite = true;
            EXPECT_NE(line.find(" 213 reads its sprite 1"), std::string::npos) << line;
        }
    EXPECT_TRUE(sawSprite);
}

TEST_F(SampleRun, ThePlayersStartUpInstallsTheAnimatorRuntime)
{
    const std::vector<std::string> lines = Run(1, std::string(), &ProbeAnimatorRuntime);
    EXPECT_NE(Find(lines, "Animator runtime renames 1 1 plug tables 1"), -1);
}

// The level is a text resource of the application's data, read by the game's level loader
// through Resources.Load and TextAsset.text in the player: nothing stands in for the engine.
TEST_F(SampleRun, AReversiLevelLoadsFromTheApplicationsTextResources)
{
    const std::string level = "2 15\n........\n........\n........\n...ab...\n...ba...\n........\n........\n...a....\n\n";
    const std::vector<uint8_t> mainData =
        WriteSampleScriptsMainData(kMovers, {{"Levels Linear 1/reversilevel1", level}});
    folder.WriteFile("Data/mainData", std::string(mainData.begin(), mainData.end()));
    const std::vector<std::string> lines = Run(1);
    EXPECT_EQ(Count(lines, "Reversi: Reversi level 1: objective 2 target 15, 3 black and 2 white pieces"), 1);
    for (const std::string& line : lines)
        EXPECT_EQ(line.find("ReversiLevelLoader"), std::string::npos) << line;
    // The managed classes behind these engine values exist: the start-up finds every one.
    for (const char* name : {"TextAsset", "AnimationCurve", "Gradient", "GradientColorKey", "GradientAlphaKey", "Keyframe"})
    {
        const std::string missing = std::string("KestoEngine.") + name;
        for (const std::string& line : lines)
        {
            if (line.find("Unable to find") == std::string::npos)
                continue;
            EXPECT_FALSE(line.size() >= missing.size() && line.compare(line.size() - missing.size(), missing.size(), missing) == 0)
                << line;
        }
    }
}

// The script kits in the player's frames: the JSON reader answers, the save file is written in
// the application's persistent data folder (owner-only), and the bounce tween is stepped by the
// frames (its completion on a fixed clock is shown by the tween kit's own tests).
TEST_F(SampleRun, TheScriptKitsWorkInThePlayersFrames)
{
    const std::vector<uint8_t> mainData = WriteSampleScriptsMainData(kMovers, {}, {}, true);
    folder.WriteFile("Data/mainData", std::string(mainData.begin(), mainData.end()));
    const char* parentHome = std::getenv("KESTO_DATA_HOME");
    const std::string dataHome = parentHome != nullptr ? std::string(parentHome) : folder / "data-home";
    setenv("KESTO_DATA_HOME", dataHome.c_str(), 1);
    const std::vector<std::string> lines = Run(3);
    unsetenv("KESTO_DATA_HOME");

    EXPECT_EQ(Count(lines, "Kits: permission granted"), 1);
    EXPECT_EQ(Count(lines, "Kits: run 1 saved"), 1);
    EXPECT_EQ(Count(lines, "Kits: bounce rising"), 1);
    EXPECT_LT(Find(lines, "Kits: run 1 saved"), Find(lines, "Kits: bounce rising"));
    const std::string savePath = dataHome + "/Documents/PlayerPrefs.txt";
    std::ifstream save(savePath);
    std::stringstream text;
    text << save.rdbuf();
    // The game state shares the store: its keys are saved beside the sample's.
    EXPECT_NE(text.str().find("Sample.Runs : 1 : System.Int32"), std::string::npos);
    EXPECT_NE(text.str().find("currentSceneName : Start : System.String"), std::string::npos);
    EXPECT_NE(text.str().find("ReversiLevelProgress : -1 : System.Int32"), std::string::npos);
    EXPECT_EQ(Count(lines, "[LoadPrefs] appRatingSubmitted: False"), 1);
    struct stat status{};
    ASSERT_EQ(stat(savePath.c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 0777, 0600u);
}

// The game shell's service objects start with the player: the localisation table is read from
// the application's resources (its counts, its dump and the thank-you in French), the saved
// option turns the reminder on, the push client starts with the game's live account, and the
// advert glue answers the failed fetches of the offline advertising client by fetching again,
// three times in all.
TEST_F(SampleRun, TheGamesServiceObjectsStartWithThePlayer)
{
    const std::vector<uint8_t> mainData = WriteSampleScriptsMainData(kMovers, {}, {}, true);
    folder.WriteFile("Data/mainData", std::string(mainData.begin(), mainData.end()));
    const std::vector<std::string> lines = Run(8);

    // Their behaviours carry their scripts' fields, so the file reads to its end.
    for (const std::string& line : lines)
        EXPECT_EQ(line.find("is corrupted!"), std::string::npos) << line;
    EXPECT_EQ(Count(lines, "<color=red>Languages = </color>5, Tokens = 3"), 1);
    EXPECT_EQ(Count(lines, "Merci"), 1);
    EXPECT_EQ(Count(lines, "[Notifications] SetNotificationsEnabled(True)"), 1);
    EXPECT_LT(Find(lines, "Using GameThrive Live config."), Find(lines, "GameThrive App ID set to: 00000000-0000-0000-0000-000000000000"));
    EXPECT_EQ(Count(lines, "GameThrive Google Project ID set to: 000000000000"), 1);
    // The sample's own fetch fails, then each of the glue's three.
    EXPECT_EQ(Count(lines, "[Chartboost] Interstitial failed to load."), 4);
    EXPECT_EQ(Count(lines, "[Chartboost] TryCacheInterstitial."), 3);
}

// The scene's rect transforms are read, linked and placed at their awakening: the panel's script
// reads the rect its anchors give inside the root's 400 x 300 rectangle.
TEST_F(SampleRun, TheScenesRectPanelLogsTheRectItsAnchorsGive)
{
    const std::vector<uint8_t> mainData = WriteSampleScriptsMainData(kMovers, {}, {}, true);
    folder.WriteFile("Data/mainData", std::string(mainData.begin(), mainData.end()));
    const std::vector<std::string> lines = Run(2);
    EXPECT_EQ(Count(lines, "Rect Panel: rect (0, -300, 180, 300)"), 1);
}

// The player's frame sends the mouse messages: a scripted tap on the scene's tap target (a
// texture element in the middle of the screen, found through the main camera's GUI layer)
// reaches its script as "OnMouseDown" and, released over it, "OnMouseUpAsButton"; a tap
// elsewhere reaches nothing.
TEST_F(SampleRun, AScriptedTapOnTheTapTargetReachesItsScriptAsMouseMessages)
{
    const std::vector<uint8_t> mainData = WriteSampleScriptsMainData(kMovers, {}, {}, true);
    folder.WriteFile("Data/mainData", std::string(mainData.begin(), mainData.end()));
    const std::vector<std::string> lines = Run(8, "2 touch 0 down 10 10\n3 touch 0 up 10 10\n"
                                                  "5 touch 0 down 512 384\n6 touch 0 up 512 384\n",
                                               nullptr, {"-screen", "1024x768"});
    EXPECT_EQ(Count(lines, "Tap Target: OnMouseDown"), 1);
    EXPECT_EQ(Count(lines, "Tap Target: OnMouseUpAsButton"), 1);
    EXPECT_LT(Find(lines, "Tap Target: OnMouseDown"), Find(lines, "Tap Target: OnMouseUpAsButton"));
}

// The mouse messages' 3D query is the physics ray cast: a scripted tap a quarter of the screen in
// from the left reaches the left tile's box collider and its script, one from the right the right
// tile; neither reaches the other, and the tap target between them hears neither. A tap by the
// tile's path lands there too: the script aims at the collider's bounds through the main camera.
TEST_F(SampleRun, AScriptedTapOnATileReachesThatTilesScriptThroughItsBoxCollider)
{
    const std::vector<uint8_t> mainData = WriteSampleScriptsMainData(kMovers, {}, {}, true);
    folder.WriteFile("Data/mainData", std::string(mainData.begin(), mainData.end()));
    for (const char* script : {"2 touch 0 down 256 384\n3 touch 0 up 256 384\n5 touch 0 down 768 384\n6 touch 0 up 768 384\n",
                               "2 tap Tile Left\n5 tap Tile Right\n"})
    {
        const std::vector<std::string> lines = Run(8, script, nullptr, {"-screen", "1024x768"});
        EXPECT_EQ(Count(lines, "Tile Left: OnMouseDown"), 1) << script;
        EXPECT_EQ(Count(lines, "Tile Left: OnMouseUpAsButton"), 1) << script;
        EXPECT_EQ(Count(lines, "Tile Right: OnMouseDown"), 1) << script;
        EXPECT_EQ(Count(lines, "Tile Right: OnMouseUpAsButton"), 1) << script;
        EXPECT_LT(Find(lines, "Tile Left: OnMouseDown"), Find(lines, "Tile Right: OnMouseDown")) << script;
        EXPECT_EQ(Count(lines, "Tap Target: OnMouseDown"), 0) << script;
    }
}

namespace
{
// Switches the 2D queries' start-in-collider pass off before the first frame's input.
void StopRaycastsStartingInColliders(PlayerLoopStep)
{
    if (Physics2DSettings* settings = GetPhysics2DSettings())
        settings->SetRaycastsStartInColliders(false);
}

// A tap on the board reaches the tile under it through the 2D ray intersection: the board
// camera looks straight along z, so its ray's 2D shadow has no length and the tile comes from the
// colliders containing the ray's start. 1024 x 768 pixels show 4 units of height: a unit is 192
// pixels, so the tile right of the middle one sits 192 pixels right of the screen's centre.
constexpr const char* kBoardTileTap = "2 touch 0 down 704 384\n3 touch 0 up 704 384\n";

// The lines the board's tile scripts log.
int CountBoardLines(const std::vector<std::string>& lines)
{
    int count = 0;
    for (const std::string& line : lines)
        count += line.rfind("Board ", 0) == 0 ? 1 : 0;
    return count;
}
} // namespace

TEST_F(SampleRun, AScriptedTapOnABoardTileReachesItsScriptThroughThe2DRayIntersection)
{
    const std::vector<uint8_t> mainData = WriteSampleScriptsMainData(kMovers, {}, {}, true);
    folder.WriteFile("Data/mainData", std::string(mainData.begin(), mainData.end()));
    const std::vector<std::string> lines = Run(5, kBoardTileTap, nullptr, {"-screen", "1024x768"});
    EXPECT_EQ(Count(lines, "Board 2 1: OnMouseDown"), 1);
    EXPECT_EQ(Count(lines, "Board 2 1: OnMouseUpAsButton"), 1);
    EXPECT_EQ(CountBoardLines(lines), 2);
}

// With the start-in-collider pass switched off in the 2D settings the same tap reaches no board tile.
TEST_F(SampleRun, ABoardTileTapReachesNothingWithoutTheStartInColliderPass)
{
    const std::vector<uint8_t> mainData = WriteSampleScriptsMainData(kMovers, {}, {}, true);
    folder.WriteFile("Data/mainData", std::string(mainData.begin(), mainData.end()));
    const std::vector<std::string> lines =
        Run(5, kBoardTileTap, &StopRaycastsStartingInColliders, {"-screen", "1024x768"});
    EXPECT_EQ(CountBoardLines(lines), 0);
}

namespace
{
// Each frame's canvas step, and after each frame the main camera rendered once more on its own.
void ProbeCanvasSteps(PlayerLoopStep step)
{
    if (step == PlayerLoopStep::CanvasSubmit)
        ConsolePrintf("Canvas step\n");
    if (step != PlayerLoopStep::CoroutinesEndOfFrame)
        return;
    if (Camera* main = FindMainCamera())
    {
        main->RenderStandalone(0, nullptr, std::string());
        ConsolePrintf("Standalone render\n");
    }
}
} // namespace

// The scene's overlay canvas is sized to the screen before its script starts, and the script's
// will-render subscriber runs once in every frame's canvas step and once in every camera
// render started on its own, and once more when the control panel's list, in its first late
// update, has the canvases updated at once to get its layout built.
TEST_F(SampleRun, TheScenesCanvasFillsTheScreenAndItsScriptHearsEachWillRender)
{
    const std::vector<uint8_t> mainData = WriteSampleScriptsMainData(kMovers, {}, {}, true);
    folder.WriteFile("Data/mainData", std::string(mainData.begin(), mainData.end()));
    const std::vector<std::string> lines = Run(3, std::string(), &ProbeCanvasSteps, {"-screen", "1024x768"});
    EXPECT_EQ(Count(lines, "UI Canvas: root rect (-512, -384, 1024, 768)"), 1);
    const int joined = Find(lines, "UI Canvas: joined willRenderCanvases");
    ASSERT_NE(joined, -1);
    int canvasSteps = 0;
    int standalone = 0;
    std::vector<std::string> heard;
    for (size_t i = static_cast<size_t>(joined); i < lines.size(); ++i)
    {
        canvasSteps += lines[i] == "Canvas step" ? 1 : 0;
        standalone += lines[i] == "Standalone render" ? 1 : 0;
        if (lines[i].rfind("UI Canvas: will render canvases ", 0) == 0)
            heard.push_back(lines[i]);
    }
    EXPECT_GE(canvasSteps, 3);
    EXPECT_GE(standalone, 3);
    ASSERT_EQ(static_cast<int>(heard.size()), canvasSteps + standalone + 1);
    EXPECT_EQ(heard.back(), "UI Canvas: will render canvases " + std::to_string(heard.size()));
}

// The managed UI in the player's frames: the scene's swatches join the canvas update registry
// when they wake and are rebuilt in the first frame's canvas step, then not again while nothing
// changes them.
TEST_F(SampleRun, TheScenesSwatchesAreRebuiltOnceThroughTheCanvasUpdate)
{
    const std::vector<uint8_t> mainData = WriteSampleScriptsMainData(kMovers, {}, {}, true);
    folder.WriteFile("Data/mainData", std::string(mainData.begin(), mainData.end()));
    const std::vector<std::string> lines = Run(4);
    EXPECT_EQ(Count(lines, "Swatches: rebuilt on the canvas"), 1);
}

namespace
{
// Where the laid-out panel lands on one screen: its scale and the pixels the panel covers in
// full (counted from the frame's top left), read back against a golden image.
struct LaidOutList
{
    const char* screen;
    const char* line;
    int left, top, width, height;
    const char* golden;
};

// The list's log line and its pixels: the panel, the header's three blocks and the four rows
// drawn over the scene wherever the canvas's scale put them.
void ExpectLaidOutList(const LaidOutList& list, const std::vector<std::string>& lines, const std::string& frame)
{
    EXPECT_EQ(Count(lines, list.line), 1) << "the column, the header and the fitted panel as the layout made them";
    const std::vector<uint8_t> crop = ReadFrameCrop(frame, list.left, list.top, list.width, list.height);
    ASSERT_FALSE(crop.empty()) << frame;
    ExpectMatchesGoldenFrame(std::string(KESTO_SOURCE_DIR "/Tests/Sample/Golden/") + list.golden, list.width, list.height, crop);
}
} // namespace

// The sample's laid-out list on a wide screen: the canvas scaler follows the width (1280 over
// the design's 1024 is 1.25), the content-size fitter makes the panel as high as its column
// asks (8 + 40 + 4 x (6 + 24) + 8 = 176 units), and it sits 16 units in from the left edge,
// centred: 300 x 220 pixels from (20, 250).
TEST_F(SampleRun, TheLaidOutListFollowsAWideScreen)
{
    const LaidOutList list = {"1280x720@1", "Layout List: scale 1.25, list 240 x 176, header 224 x 40", 20, 250, 300, 220,
                              "layout_list_1280x720.png"};
    WriteWholeApplication();
    const std::string frame = ApplicationFolder() + "/list.png";
    const std::vector<std::string> lines = Run(4, std::string(), nullptr, {"-screen", list.screen, "-png", frame});
    ExpectLaidOutList(list, lines, frame);
}

// The same design on a tall screen: scale 720 / 1024, the panel 168.75 x 123.75 pixels whose
// edges fall inside pixels, so the crop keeps to the pixels it covers whole.
TEST_F(SampleRun, TheLaidOutListFollowsATallScreen)
{
    const LaidOutList list = {"720x1280@1", "Layout List: scale 0.703125, list 240 x 176, header 224 x 40", 12, 579, 167, 122,
                              "layout_list_720x1280.png"};
    WriteWholeApplication();
    const std::string frame = ApplicationFolder() + "/list.png";
    const std::vector<std::string> lines = Run(4, std::string(), nullptr, {"-screen", list.screen, "-png", frame});
    ExpectLaidOutList(list, lines, frame);
}

// The sample's images on a wide screen (the canvas at scale 1.25): the panel of 440 x 100 units
// centred 16 units above the bottom edge, 550 x 125 pixels from (365, 575), holding the frame
// sprite sliced (its border kept), tiled (its centre repeated, cut at the far ends) and filled
// radially from the top to 65 %, and the mask window whose child, slid in over four frames,
// is clipped at the window's left edge; the child draws with the one-mask stencil copy.
TEST_F(SampleRun, TheImageGalleryShowsSlicedTiledFilledAndMaskedImages)
{
    constexpr int kLeft = 365, kTop = 575, kWidth = 550, kHeight = 125;
    WriteWholeApplication();
    const std::string frame = ApplicationFolder() + "/gallery.png";
    const std::vector<std::string> lines = Run(4, std::string(), nullptr, {"-screen", "1280x720@1", "-png", frame});
    EXPECT_EQ(Count(lines, "Image Gallery: mover draws with Stencil 1 (Default UI Material)"), 1);
    const std::vector<uint8_t> crop = ReadFrameCrop(frame, kLeft, kTop, kWidth, kHeight);
    ASSERT_FALSE(crop.empty()) << frame;
    ExpectMatchesGoldenFrame(KESTO_SOURCE_DIR "/Tests/Sample/Golden/image_gallery_1280x720.png", kWidth, kHeight, crop);
}

// The sample's controls in the player's frames, driven by touches on a pinned clock (the canvas at
// scale 1.25; the panel of 264 x 104 units 16 in from the left and 86 up, 330 x 130 pixels from
// (20, 482.5)): the button held down shows the pressed tint, released over it logs one click; a
// tap turns the check box on; a press beside the slider's handle jumps to half and a drag takes
// it to 0.8 through 0.65; a flick up the list flings it, and it coasts to rest a third of the way
// down, its scroll bar following. The panel's pixels at the press and after the fling match.
TEST_F(SampleRun, TheControlPanelFollowsScriptedTouchesOnItsButtonToggleSliderAndList)
{
    constexpr int kLeft = 20, kTop = 483, kWidth = 330, kHeight = 129;
    const std::string script = "3 touch 0 down 67 206\n10 touch 0 up 67 206\n"
                               "12 touch 0 down 136 206\n13 touch 0 up 136 206\n"
                               "15 touch 0 down 108 142\n16 touch 0 move 128 142\n17 touch 0 move 148 142\n"
                               "18 touch 0 up 148 142\n"
                               "20 touch 0 down 265 140\n21 touch 0 move 265 156\n22 touch 0 move 265 176\n"
                               "23 touch 0 move 265 196\n24 touch 0 up 265 196\n";
    WriteWholeApplication();
    const std::string pressed = ApplicationFolder() + "/pressed.png";
    const std::string flung = ApplicationFolder() + "/flung.png";
    const std::vector<std::string> lines =
        Run(96, script, nullptr,
            {"-screen", "1280x720@1", "-frametime", "0.05", "-screenshot", pressed, "-screenshotframe", "5", "-png", flung});
    EXPECT_EQ(Count(lines, "Control Panel: button clicked"), 1);
    EXPECT_EQ(Count(lines, "Control Panel: toggle on"), 1);
    EXPECT_EQ(Count(lines, "Control Panel: toggle off"), 0);
    const int half = Find(lines, "Control Panel: slider 0.50");
    const int between = Find(lines, "Control Panel: slider 0.65");
    const int last = Find(lines, "Control Panel: slider 0.80");
    EXPECT_NE(half, -1);
    EXPECT_GT(between, half);
    EXPECT_GT(last, between);
    EXPECT_EQ(Count(lines, "Control Panel: list at rest at 0.314"), 1);
    for (const auto& [frame, golden] : {std::pair{pressed, "control_panel_pressed.png"}, std::pair{flung, "control_panel_flung.png"}})
    {
        const std::vector<uint8_t> crop = ReadFrameCrop(frame, kLeft, kTop, kWidth, kHeight);
        ASSERT_FALSE(crop.empty()) << frame;
        ExpectMatchesGoldenFrame(std::string(KESTO_SOURCE_DIR "/Tests/Sample/Golden/") + golden, kWidth, kHeight, crop);
    }
}

// The sample's painted corner on a wide screen (the canvas at scale 1.25): 52 x 100 units, 8 in
// from the right edge and 28 down from the top, 65 x 125 pixels from (1205, 35). Its script hands
// each canvas renderer its quad: the dark backdrop and the red quad share a batch, the checker
// quad (another texture) is drawn over the red, the mask's blue child shows only inside the
// grey mask, and the green quad of the nested canvas, which sorts on its own, is drawn last.
TEST_F(SampleRun, TheCanvasPainterFeedsItsRenderersThroughSetVertices)
{
    constexpr int kLeft = 1205, kTop = 35, kWidth = 65, kHeight = 125;
    WriteWholeApplication();
    const std::string frame = ApplicationFolder() + "/painter.png";
    const std::vector<std::string> lines = Run(4, std::string(), nullptr, {"-screen", "1280x720@1", "-png", frame});
    EXPECT_EQ(Count(lines, "Canvas Painter: drawn after red: checker +1, mask +2, masked +3; nested canvas from 0"), 1);
    const std::vector<uint8_t> crop = ReadFrameCrop(frame, kLeft, kTop, kWidth, kHeight);
    ASSERT_FALSE(crop.empty()) << frame;
    ExpectMatchesGoldenFrame(KESTO_SOURCE_DIR "/Tests/Sample/Golden/canvas_painter_1280x720.png", kWidth, kHeight, crop);
}

namespace
{
// The UI title on one screen: the pixels of the title (with its outline and shadow) and the raw
// image under it, counted from the frame's top left, read back against a golden image.
struct ShownTitle
{
    const char* screen;
    const char* line;
    int left, top, width, height;
    const char* golden;
};

void ExpectShownTitle(const ShownTitle& title, const std::vector<std::string>& lines, const std::string& frame)
{
    EXPECT_EQ(Count(lines, title.line), 1) << "the glyphs are asked for at the canvas's scale";
    const std::vector<uint8_t> crop = ReadFrameCrop(frame, title.left, title.top, title.width, title.height);
    ASSERT_FALSE(crop.empty()) << frame;
    ExpectMatchesGoldenFrame(std::string(KESTO_SOURCE_DIR "/Tests/Sample/Golden/") + title.golden, title.width,
                             title.height, crop);
}
} // namespace

// The UI title at the design's width (the canvas at scale 1): "Kesto UI" in the built-in font's
// bold at size 28, centred in a 240 x 48 rect 56 units below the top edge and 260 right of the
// centre, outlined and shadowed, over the backdrop raw image of the same rect showing the
// middle 4 x 4 texels of its 8 x 8 texture.
TEST_F(SampleRun, TheUITitleDrawsOutlinedAndShadowedAtScaleOne)
{
    const ShownTitle title = {"1024x640@1", "UI Title: laid out at font size 28, 28 glyph vertices", 652, 56, 240, 48,
                              "ui_title_scale1.png"};
    WriteWholeApplication();
    const std::string frame = ApplicationFolder() + "/title.png";
    const std::vector<std::string> lines = Run(4, std::string(), nullptr, {"-screen", title.screen, "-png", frame});
    ExpectShownTitle(title, lines, frame);
}

// Twice as wide a screen doubles the canvas's scale: the generator is asked for size 56, so the
// glyphs are rasterised at the size they are shown and stay sharp, at twice the pixels.
TEST_F(SampleRun, TheUITitleIsRasterisedAtScreenSizeAtScaleTwo)
{
    const ShownTitle title = {"2048x1280@1", "UI Title: laid out at font size 56, 28 glyph vertices", 1304, 112, 480, 96,
                              "ui_title_scale2.png"};
    WriteWholeApplication();
    const std::string frame = ApplicationFolder() + "/title.png";
    const std::vector<std::string> lines = Run(4, std::string(), nullptr, {"-screen", title.screen, "-png", frame});
    ExpectShownTitle(title, lines, frame);
}

// The sample UI's event system in the player's frames: a scripted tap on the clear tap image over
// the gallery's sliced image reaches its event trigger through the touch module and the canvas's
// graphic raycaster as enter, down, initialize-potential-drag, up, click and exit, in that order.
TEST_F(SampleRun, AScriptedTapOnTheTapImageReachesItsEventTriggerInOrder)
{
    WriteWholeApplication();
    const std::vector<std::string> lines =
        Run(6, "2 touch 0 down 446 83\n3 touch 0 up 446 83\n", nullptr, {"-screen", "1280x720@1"});
    const char* const order[] = {"Tap Image: enter", "Tap Image: down", "Tap Image: initialize potential drag",
                                 "Tap Image: up", "Tap Image: click", "Tap Image: exit"};
    int previous = -1;
    for (const char* line : order)
    {
        EXPECT_EQ(Count(lines, line), 1) << line;
        EXPECT_GT(Find(lines, line), previous) << line;
        previous = Find(lines, line);
    }
}

// The main camera's physics raycaster casts the pointer into the scene's colliders: a scripted tap
// a quarter of the screen in from the right reaches the right tile's box collider and its event
// trigger's click through the scripts' physics ray casts, and the UI's tap image hears nothing.
TEST_F(SampleRun, AScriptedTapOnATileReachesItsEventTriggerThroughThePhysicsRaycaster)
{
    WriteWholeApplication();
    const std::vector<std::string> lines =
        Run(6, "2 touch 0 down 768 384\n3 touch 0 up 768 384\n", nullptr, {"-screen", "1024x768@1"});
    EXPECT_EQ(Count(lines, "Tile Right: click through the physics raycaster"), 1);
    EXPECT_EQ(Count(lines, "Tap Image: click"), 0);
}

// The GUI kit in the player's frames: the sample's button in the GUI's bottom-right corner takes a scripted
// touch (the desktop mouse's path) as a press, a release and a click with its bound method, each
// once and in that order; the press stays in the frame's touches for the scene's own scripts.
TEST_F(SampleRun, AScriptedTouchClicksTheSampleGuisButton)
{
    const std::vector<uint8_t> mainData = WriteSampleScriptsMainData(kMovers, {}, {}, true);
    folder.WriteFile("Data/mainData", std::string(mainData.begin(), mainData.end()));
    const char* parentHome = std::getenv("KESTO_DATA_HOME");
    const std::string dataHome = parentHome != nullptr ? std::string(parentHome) : folder / "data-home";
    setenv("KESTO_DATA_HOME", dataHome.c_str(), 1);
    const std::vector<std::string> lines = Run(6, "3 touch 0 down 700 30\n5 touch 0 up 700 30\n");
    unsetenv("KESTO_DATA_HOME");

    EXPECT_EQ(Count(lines, "Gui: built UI Root"), 1);
    const int down = Find(lines, "Play Button: mouse down, 1 touch in the frame");
    const int up = Find(lines, "Play Button: mouse up");
    const int click = Find(lines, "Play Button: click");
    int bound = -1;
    int boundCount = 0;
    for (size_t i = 0; i < lines.size(); ++i)
    {
        if (lines[i].rfind("Gui: frame ", 0) == 0 && lines[i].find(" Play Button clicked") != std::string::npos)
        {
            bound = static_cast<int>(i);
            ++boundCount;
        }
    }
    EXPECT_GE(down, 0);
    EXPECT_LT(down, up);
    EXPECT_LT(up, click);
    EXPECT_LT(click, bound);
    EXPECT_EQ(Count(lines, "Play Button: mouse down, 1 touch in the frame"), 1);
    EXPECT_EQ(Count(lines, "Play Button: click"), 1);
    EXPECT_EQ(boundCount, 1);
    // The scene's input script saw the same press.
    int began = 0;
    for (const std::string& line : lines)
        began += line.rfind("Input: frame ", 0) == 0 && line.find(" touch 0 began at ") != std::string::npos ? 1 : 0;
    EXPECT_EQ(began, 1);
}

// The GUI script's immediate-mode GUI in the player's frames: a scripted tap on its button logs
// the click once; the engine finds every GUI class it calls and the built-in skin of the
// default resources the data tool writes.
TEST_F(SampleRun, AScriptedTapClicksTheImmediateModeGUIButtonOnce)
{
    if (std::getenv(kFolderVariable) == nullptr)
    {
        const std::string command = std::string("'") + KESTO_DATA_PROGRAM + "' write-default-resources '" +
                                    (folder / "Data/kesto default resources") + "' >/dev/null";
        ASSERT_EQ(std::system(command.c_str()), 0) << command;
    }
    const std::vector<uint8_t> mainData = WriteSampleScriptsMainData(kMovers, {}, {}, true);
    folder.WriteFile("Data/mainData", std::string(mainData.begin(), mainData.end()));
    const std::vector<std::string> lines = Run(8, "3 touch 0 down 40 40\n5 touch 0 up 40 40\n");

    int clicks = 0;
    for (const std::string& line : lines)
    {
        clicks += line.rfind("Gui: frame ", 0) == 0 && line.find(" GUI button clicked") != std::string::npos ? 1 : 0;
        EXPECT_EQ(line.find("GUI skin"), std::string::npos) << line;
        const bool missing = line.find("Unable to find") != std::string::npos;
        EXPECT_FALSE(missing && (line.find(".GUI") != std::string::npos || line.find(".Event") != std::string::npos))
            << line;
    }
    EXPECT_EQ(clicks, 1);
}

namespace
{
// The service demo's lines ("Services: frame N what"), as (frame, what) in order.
std::vector<std::pair<int, std::string>> ServiceLines(const std::vector<std::string>& lines)
{
    std::vector<std::pair<int, std::string>> found;
    const std::string prefix = "Services: frame ";
    for (const std::string& line : lines)
    {
        if (line.compare(0, prefix.size(), prefix) != 0)
            continue;
        const size_t space = line.find(' ', prefix.size());
        found.emplace_back(std::stoi(line.substr(prefix.size(), space - prefix.size())), line.substr(space + 1));
    }
    return found;
}

int FrameOf(const std::vector<std::pair<int, std::string>>& lines, const std::string& what)
{
    for (const auto& [frame, text] : lines)
        if (text == what)
            return frame;
    ADD_FAILURE() << "no line \"" << what << "\"";
    return -100;
}

// The call log's lines ("[Services] ...") in order.
std::vector<std::string> CallLog(const std::vector<std::string>& lines)
{
    std::vector<std::string> calls;
    for (const std::string& line : lines)
        if (line.rfind("[Services] ", 0) == 0)
            calls.push_back(line.substr(11));
    return calls;
}
} // namespace

// Without a settings file every service is offline: each call is logged with its arguments and
// answered as an unreachable service would, never in the frame of the call.
TEST_F(SampleRun, OfflineServicesLogEveryCallAndAnswerAFrameLater)
{
    const std::vector<uint8_t> mainData = WriteSampleScriptsMainData(kMovers, {}, {}, true);
    folder.WriteFile("Data/mainData", std::string(mainData.begin(), mainData.end()));
    const std::vector<std::string> lines = Run(4);
    const auto services = ServiceLines(lines);

    const int start = FrameOf(services, "calls made");
    EXPECT_EQ(FrameOf(services, "hasInterstitial False"), start);
    // The social platform is refused within the call, and its score needs a signed-in player.
    EXPECT_EQ(FrameOf(services, "social signed in False"), start);
    EXPECT_EQ(FrameOf(services, "social score reported False"), start);
    EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [](const std::string& line) {
        return line.find("Must authenticate first") != std::string::npos;
    }));
    const std::pair<std::string, int> answers[] = {
        {"didFailToLoadInterstitial Internet unavailable: the advertising service is offline here at location Default", 1},
        {"early login error FB is not initialised: call FB.Init first", 1},
        {"FB.Init completed: Is user logged in? False", 1},
        {"GCOnPlayerFailedToAuthenticate Game Center is not available here", 1},
        {"login error The social network is not reachable here (offline) logged in False", 2},
        {"feed error The social network is not reachable here (offline)", 3},
        {"permissions error The social network is not reachable here (offline)", 3},
        {"GCOnReportAchievementFailed Game Center is not available here (sample.first)", 2},
    };
    for (const auto& [what, frames] : answers)
        EXPECT_EQ(FrameOf(services, what), start + frames) << what;
    for (const auto& [frame, what] : services)
        EXPECT_EQ(what.find("didCacheInterstitial"), std::string::npos);
    // Without a tracking endpoint the analytics request fails at once, and the run goes on.
    EXPECT_GT(FrameOf(services, "Sending to Kiss UN-successfully"), start);

    const std::vector<std::string> calls = CallLog(lines);
    const std::vector<std::string> firstCalls(calls.begin(), calls.begin() + std::min<size_t>(calls.size(), 9));
    EXPECT_EQ(firstCalls, (std::vector<std::string>{
                              "Chartboost.cacheInterstitial(Default)",
                              "Chartboost.hasInterstitial(Default) -> false",
                              "Chartboost.showInterstitial(Default)",
                              "FB.Login(publish_actions)",
                              "FB.Init(callback, null, null)",
                              "FB.Init(callback, null, null)",
                              "FB.Init ignored: already initialised",
                              "GameThrive.Init(sample-push-app, 000000000000, callback)",
                              "GameCenterPlugin.authenticateLocalPlayer(True)",
                          }));
}

// The scripted mode from the settings file beside the information file: the advert caches,
// shows, then dismisses and closes a frame apart; the login finds the permission declined,
// revokes it and is seen logged out two frames after the logout; the three posts answer an id,
// a cancellation and a text that is not JSON; the push notification arrives; the two reports
// finish in the order sent. No account value reaches the log.
TEST_F(SampleRun, ScriptedServicesPlayTheirOutcomes)
{
    const std::vector<uint8_t> mainData = WriteSampleScriptsMainData(kMovers, {}, {}, true);
    folder.WriteFile("Data/mainData", std::string(mainData.begin(), mainData.end()));
    AnalyticsRecorder recorder;
    const std::string key = "0123456789abcdef0123456789abcdef01234567";
    folder.WriteFile("Services.json", R"({"mode": "scripted",
        "analytics": {"baseURL": ")" + recorder.BaseURL() + R"(", "apiKey": ")" + key + R"("},
        "accounts": {"pushAppId": "sample-push-app", "pushProjectNumber": "000000000000"},
        "script": {"adCloseFrames": 1, "permission": "declined", "logoutFrames": 2,
                   "feed": ["id", "cancelled", "text"], "reports": "finish"}})");
    // The analytics request goes to a local server over a real socket: frames run as fast as the
    // machine allows, so a loaded machine needs more of them before it answers.
    const std::vector<std::string> lines = Run(40);
    const auto services = ServiceLines(lines);

    const int start = FrameOf(services, "calls made");
    EXPECT_EQ(FrameOf(services, "didCacheInterstitial Default ready True"), start + 1);
    EXPECT_EQ(FrameOf(services, "didDisplayInterstitial Default"), start + 2);
    EXPECT_EQ(FrameOf(services, "didDismissInterstitial Default"), start + 3);
    EXPECT_EQ(FrameOf(services, "didCloseInterstitial Default"), start + 4);
    EXPECT_EQ(FrameOf(services, "login text {\"user_id\":\"100000000000001\",\"granted_scopes\":\"publish_actions\"} logged in True"),
              start + 2);
    EXPECT_EQ(FrameOf(services, "permissions text {\"data\":[{\"permission\":\"publish_actions\",\"status\":\"declined\"}]}"),
              start + 3);
    const int revoked = FrameOf(services, "revoke text {}");
    EXPECT_EQ(revoked, start + 4);
    EXPECT_EQ(FrameOf(services, "logout asked"), revoked);
    EXPECT_EQ(FrameOf(services, "logged out"), revoked + 2);
    EXPECT_EQ(FrameOf(services, "feed text {\"id\":\"100000000000001_1\"}"), start + 3);
    EXPECT_EQ(FrameOf(services, "feed text {\"cancelled\":\"true\"}"), start + 3);
    EXPECT_EQ(FrameOf(services, "feed text Post not sent: the dialog closed"), start + 3);
    EXPECT_EQ(FrameOf(services, "HandleNotification: Your world map misses you active True"), start + 1);
    EXPECT_EQ(FrameOf(services, "GCOnPlayerAuthenticated"), start + 1);

    const std::vector<std::string> calls = CallLog(lines);
    std::vector<std::string> reports;
    for (const std::string& call : calls)
        if (call.rfind("GameCenterPlugin event report", 0) == 0)
            reports.push_back(call);
    EXPECT_EQ(reports, (std::vector<std::string>{"GameCenterPlugin event reportAchievementFinished() for sample.first",
                                                 "GameCenterPlugin event reportAchievementFinished() for sample.second"}));
    EXPECT_NE(std::find(calls.begin(), calls.end(), "GameThrive.Init(***, ***, callback)"), calls.end());
    for (const std::string& line : lines)
    {
        EXPECT_EQ(line.find("sample-push-app"), std::string::npos) << line;
        EXPECT_EQ(line.find(key), std::string::npos) << line;
    }

    // The analytics event went through the engine's WWW to the endpoint of the settings.
    EXPECT_GT(FrameOf(services, "Sending to Kiss successfully"), start);
    EXPECT_EQ(recorder.GetEvents(), std::vector<std::string>{"/e?_k=***&_p=Random_ID_SAMPLE&_n=Opened%20game"});
}

// A damaged settings file gives one warning and leaves every service offline.
TEST_F(SampleRun, DamagedServiceSettingsWarnOnceAndStayOffline)
{
    const std::vector<uint8_t> mainData = WriteSampleScriptsMainData(kMovers, {}, {}, true);
    folder.WriteFile("Data/mainData", std::string(mainData.begin(), mainData.end()));
    folder.WriteFile("Services.json", "{\"mode\": \"scripted\", \"script\": ");
    const std::vector<std::string> lines = Run(4);
    int warnings = 0;
    for (const std::string& line : lines)
        warnings += line.rfind("Service settings are damaged (", 0) == 0 ? 1 : 0;
    EXPECT_EQ(warnings, 1);
    EXPECT_GT(FrameOf(ServiceLines(lines), "GCOnPlayerFailedToAuthenticate Game Center is not available here"), 0);
}

// Scripted achievement reports that fail name their identifiers, in the order sent.
TEST_F(SampleRun, ScriptedReportFailuresArriveInOrder)
{
    const std::vector<uint8_t> mainData = WriteSampleScriptsMainData(kMovers, {}, {}, true);
    folder.WriteFile("Data/mainData", std::string(mainData.begin(), mainData.end()));
    folder.WriteFile("Services.json", R"({"mode": "scripted", "script": {"reports": ["fail", "finish"]}})");
    std::vector<std::string> reports;
    for (const std::string& call : CallLog(Run(4)))
        if (call.rfind("GameCenterPlugin event report", 0) == 0)
            reports.push_back(call);
    ASSERT_EQ(reports.size(), 2u);
    EXPECT_EQ(reports[0].rfind("GameCenterPlugin event reportAchievementFailed(", 0), 0u) << reports[0];
    EXPECT_NE(reports[0].find("sample.first"), std::string::npos) << reports[0];
    EXPECT_EQ(reports[1], "GameCenterPlugin event reportAchievementFinished() for sample.second");
}

namespace
{
constexpr int kWarmUpFrames = 10;
constexpr int kCountedFrames = 100;

std::atomic<int64_t> s_Allocations{0};
int s_Frame = 0;
// The first few blocks asked for, with the thread and the calls that asked, to name the culprit
// when there are any (an allocation seen only on a loaded machine is otherwise untraceable).
struct ObservedAllocation
{
    size_t size;
    MemoryLabel label;
    bool onMainThread;
    int frameCount;
    void* frames[24];
};
ObservedAllocation s_FirstAllocations[4];
std::thread::id s_CountingThread;

void CountAllocation(size_t size, MemoryLabel label)
{
    const int64_t index = s_Allocations.fetch_add(1);
    if (index >= static_cast<int64_t>(std::size(s_FirstAllocations)))
        return;
    ObservedAllocation& observed = s_FirstAllocations[index];
    observed.size = size;
    observed.label = label;
    observed.onMainThread = std::this_thread::get_id() == s_CountingThread;
    observed.frameCount = backtrace(observed.frames, static_cast<int>(std::size(observed.frames)));
}

// Counts the blocks asked of the engine's allocators from the start of the frame after the
// warm-up frames to the start of the frame after the counted ones.
void CountWarmFrameAllocations(PlayerLoopStep step)
{
    if (step != PlayerLoopStep::UpdateProceduralTextures)
        return;
    ++s_Frame;
    if (s_Frame == kWarmUpFrames + 1)
    {
        // The first backtrace loads the unwinder, which allocates: not inside the observer.
        void* warm[4];
        backtrace(warm, 4);
        s_CountingThread = std::this_thread::get_id();
        SetAllocationObserver(&CountAllocation);
    }
    if (s_Frame == kWarmUpFrames + kCountedFrames + 1)
    {
        SetAllocationObserver(nullptr);
        const int64_t count = s_Allocations.load();
        ConsolePrintf("Allocations in %d warm frames: %lld\n", kCountedFrames, static_cast<long long>(count));
        for (int64_t i = 0; i < std::min<int64_t>(count, std::size(s_FirstAllocations)); ++i)
        {
            const ObservedAllocation& observed = s_FirstAllocations[i];
            ConsolePrintf("Allocation of %zu bytes under label %d on %s\n", observed.size,
                          static_cast<int>(observed.label), observed.onMainThread ? "the main thread" : "another thread");
            backtrace_symbols_fd(observed.frames, observed.frameCount, 2);
        }
    }
}
} // namespace

TEST_F(SampleRun, AWarmFrameAllocatesNothing)
{
    // The sample without its movers (and the flip tile, which comes with them): their updates
    // build log lines from managed strings (the game's own allocations) and the test's console
    // capture keeps every line it is given.
    const std::vector<uint8_t> mainData = WriteSampleScriptsMainData(0);
    folder.WriteFile("Data/mainData", std::string(mainData.begin(), mainData.end()));
    s_Frame = 0;
    s_Allocations = 0;
    const std::vector<std::string> lines = Run(kWarmUpFrames + kCountedFrames + 2, std::string(), &CountWarmFrameAllocations);
    EXPECT_EQ(Count(lines, "Allocations in 100 warm frames: 0"), 1);
    for (const std::string& line : lines)
        EXPECT_NE(line.rfind("Allocation of", 0), 0u) << line;
}

namespace
{
// Stands in front of the published audio module for the rest of the run and prints each call
// among the frame's steps, so the console shows where the player calls audio.
class TracingAudio final : public IAudio
{
public:
    explicit TracingAudio(IAudio& inner) : m_Inner(inner) {}
    void SetPause(bool paused) override
    {
        m_Inner.SetPause(paused);
        const AudioManager* manager = GetAudioManagerIfExists();
        ConsolePrintf("IAudio SetPause %d, manager paused %d\n", paused ? 1 : 0, manager != nullptr && manager->IsPaused() ? 1 : 0);
    }
    void FixedUpdate() override
    {
        ConsolePrintf("IAudio FixedUpdate\n");
        m_Inner.FixedUpdate();
    }
    void Update() override
    {
        ConsolePrintf("IAudio Update\n");
        m_Inner.Update();
    }
    void StopVideoTextures() override { m_Inner.StopVideoTextures(); }
    void UpdateVideoTextures() override { m_Inner.UpdateVideoTextures(); }
    void PauseVideoTextures() override { m_Inner.PauseVideoTextures(); }
    AudioClip* CreateAudioClip(WWW* request, bool is3D, bool stream, bool compressed, int type) override
    {
        return m_Inner.CreateAudioClip(request, is3D, stream, compressed, type);
    }
    AudioClip* CreateCompressedAudioClip(WWW* request) override { return m_Inner.CreateCompressedAudioClip(request); }
    bool IsSupportedAudioPath(const char* path) override { return m_Inner.IsSupportedAudioPath(path); }
    AudioKit::DSP* GetOrCreateCustomFilterDSP(AudioCustomFilter* filter) override { return m_Inner.GetOrCreateCustomFilterDSP(filter); }
    AudioCustomFilter* CreateCustomFilter(MonoBehaviour* behaviour) override { return m_Inner.CreateCustomFilter(behaviour); }
    AudioKit::DSP* GetCustomFilterDSP(AudioCustomFilter* filter) override { return m_Inner.GetCustomFilterDSP(filter); }
    void SetDSPBypass(AudioKit::DSP* dsp, bool bypass) override { m_Inner.SetDSPBypass(dsp, bypass); }
    void AwakenAudioManager(AwakeMode mode) override { m_Inner.AwakenAudioManager(mode); }

private:
    IAudio& m_Inner;
};

// From the first script update on: prints the steps around the audio calls; in the third
// frame the player pauses and resumes.
void TraceAudio(PlayerLoopStep step)
{
    static std::unique_ptr<TracingAudio> s_Tracing;
    static int s_Frame = 0;
    if (step == PlayerLoopStep::UpdateProceduralTextures)
        ++s_Frame;
    if (s_Tracing == nullptr)
    {
        if (step != PlayerLoopStep::BehaviourUpdate || GetIAudio() == nullptr)
            return;
        const AudioManager* manager = GetAudioManagerIfExists();
        int output = -1;
        if (manager != nullptr && manager->GetSystem() != nullptr)
            manager->GetSystem()->getOutput(&output);
        ConsolePrintf("Audio manager loaded %d, sound system started %d, output %d\n", manager != nullptr ? 1 : 0,
                      manager != nullptr && manager->IsSystemStarted() ? 1 : 0, output);
        s_Tracing = std::make_unique<TracingAudio>(*GetIAudio());
        SetIAudio(s_Tracing.get());
        return;
    }
    switch (step)
    {
    case PlayerLoopStep::AudioFixedUpdate:
    case PlayerLoopStep::FixedBehaviourUpdate:
    case PlayerLoopStep::LateBehaviourUpdate:
    case PlayerLoopStep::AudioUpdate:
        ConsolePrintf("Step %s\n", GetPlayerLoopStepName(step));
        break;
    case PlayerLoopStep::RenderFrame:
        if (s_Frame == 3)
        {
            SetPlayerPause(2);
            SetPlayerPause(0);
        }
        break;
    default:
        break;
    }
}
} // namespace

TEST_F(SampleRun, ThePlayerDrivesAudioThroughTheModuleInterface)
{
    const std::vector<std::string> lines = Run(8, std::string(), &TraceAudio);
    // Headless: no device, the no-sound output.
    EXPECT_NE(Find(lines, "Audio manager loaded 1, sound system started 1, output 2"), -1);
    int fixedUpdates = 0;
    int updates = 0;
    for (size_t i = 0; i < lines.size(); ++i)
    {
        if (lines[i] == "IAudio FixedUpdate")
        {
            ++fixedUpdates;
            ASSERT_GT(i, 0u);
            ASSERT_LT(i + 1, lines.size());
            EXPECT_EQ(lines[i - 1], "Step AudioFixedUpdate");
            EXPECT_EQ(lines[i + 1], "Step FixedBehaviourUpdate");
        }
        if (lines[i] == "IAudio Update")
        {
            ++updates;
            ASSERT_GT(i, 1u);
            EXPECT_EQ(lines[i - 1], "Step AudioUpdate");
            // After every behaviour's LateUpdate of the frame.
            EXPECT_EQ(lines[i - 2], "Step LateBehaviourUpdate");
        }
    }
    EXPECT_GT(fixedUpdates, 0);
    EXPECT_GE(updates, 6);
    EXPECT_NE(Find(lines, "IAudio SetPause 1, manager paused 1"), -1);
    EXPECT_LT(Find(lines, "IAudio SetPause 1, manager paused 1"), Find(lines, "IAudio SetPause 0, manager paused 0"));
    for (const std::string& line : lines)
        EXPECT_EQ(line.find("FMOD"), std::string::npos) << line;
}

namespace
{
// The physics world the player's own start-up made, seen from its frames: at the first step
// the world is described; a ball is dropped into the main scene, at once or, with the clock to
// be stopped, once the first frame (whose fixed step a reset always runs) is past its fixed
// steps; then each fixed step, stopped clock and interpolation is told, the last with the
// ball's height.
void TracePhysics(PlayerLoopStep step, bool stopTheClock)
{
    static bool s_Described = false;
    static NxActor* s_Ball = nullptr;
    if (!s_Described)
    {
        s_Described = true;
        const PlayerLoopHooks& hooks = GetPlayerLoopHooks();
        const bool hooksSet = hooks.physicsFixedStep != nullptr && hooks.physicsInterpolation != nullptr &&
                              hooks.physicsStoppedClock != nullptr && hooks.physicsBeforeFirstFixedStep != nullptr &&
                              hooks.physicsCloth != nullptr;
        PhysicsManager* manager = GetPhysicsManagerIfExists();
        ConsolePrintf("Physics world: sdk %d main %d parked %d manager %d module %d raycast %d hooks %d\n",
                      GetDynamicsSDK() != nullptr, GetDynamicsScene() != nullptr, GetInactiveActorScene() != nullptr,
                      manager != nullptr, GetIPhysics() != nullptr, GetIRaycast() != nullptr, hooksSet);
        if (GetDynamicsScene() == nullptr || manager == nullptr)
            ExitRemovingTemporaryDirectories(3);
        manager->SetGravity(Vector3f(0.0f, -9.81f, 0.0f));
        GetDynamicsScene()->setGravity(NxVec3{0.0f, -1.0f, 0.0f});
        ConsolePrintf("Module gravity %.2f\n", GetIPhysics()->GetGravity().y);
        manager->Awaken(AwakeMode::ManagerFromCode);
        if (stopTheClock)
            GetTimeManager().SetTimeScale(0.0f);
    }
    if (s_Ball == nullptr && (!stopTheClock || step == PlayerLoopStep::PhysicsInterpolation))
    {
        NxShapeDesc shape;
        shape.type = NxShapeType::Sphere;
        shape.radius = 0.5f;
        NxBodyDesc body;
        NxActorDesc actor;
        actor.globalPose.position = NxVec3{0.0f, 100.0f, 0.0f};
        actor.shapes = &shape;
        actor.shapeCount = 1;
        actor.body = &body;
        s_Ball = GetDynamicsScene()->createActor(actor);
        ConsolePrintf("Ball dropped\n");
    }
    if (step == PlayerLoopStep::PhysicsFixedStep)
        ConsolePrintf("Physics fixed step\n");
    else if (step == PlayerLoopStep::PhysicsStoppedClock)
        ConsolePrintf("Physics stopped clock\n");
    else if (step == PlayerLoopStep::PhysicsInterpolation)
        ConsolePrintf("Ball at %.6f\n", s_Ball->getGlobalPosition().y);
}
} // namespace

TEST_F(SampleRun, ThePlayersStartUpMakesThePhysicsWorldAndItsFixedStepsMoveABody)
{
    const std::vector<std::string> lines =
        Run(6, std::string(), [](PlayerLoopStep step) { TracePhysics(step, false); });
    const int world = Find(lines, "Physics world: sdk 1 main 1 parked 1 manager 1 module 1 raycast 1 hooks 1");
    ASSERT_NE(world, -1);
    EXPECT_EQ(Find(lines, "Module gravity -9.81"), world + 1);
    int fixedSteps = 0;
    int interpolations = 0;
    for (const std::string& line : lines)
    {
        EXPECT_NE(line, "Physics stopped clock");
        fixedSteps += line == "Physics fixed step" ? 1 : 0;
        float y = 0.0f;
        if (std::sscanf(line.c_str(), "Ball at %f", &y) == 1)
        {
            ++interpolations;
            EXPECT_NEAR(y, 100.0 - 9.81 * 0.02 * 0.02 * fixedSteps * (fixedSteps + 1) / 2.0, 1e-3) << fixedSteps;
        }
    }
    EXPECT_GE(interpolations, 6);
    EXPECT_GT(fixedSteps, 0);
}

TEST_F(SampleRun, WithTheClockStoppedThePlayerStepsPhysicsWithoutTimeEveryFrame)
{
    const std::vector<std::string> lines = Run(4, std::string(), [](PlayerLoopStep step) { TracePhysics(step, true); });
    const int dropped = Find(lines, "Ball dropped");
    ASSERT_NE(dropped, -1);
    int stoppedSinceLastFrame = 0;
    int frames = 0;
    for (size_t i = static_cast<size_t>(dropped) + 2; i < lines.size(); ++i)
    {
        const std::string& line = lines[i];
        EXPECT_NE(line, "Physics fixed step");
        if (line == "Physics stopped clock")
            ++stoppedSinceLastFrame;
        float y = 0.0f;
        if (std::sscanf(line.c_str(), "Ball at %f", &y) == 1)
        {
            ++frames;
            EXPECT_EQ(stoppedSinceLastFrame, 1);
            stoppedSinceLastFrame = 0;
            EXPECT_EQ(y, 100.0f);
        }
    }
    EXPECT_GE(frames, 4);
}

namespace
{
// A script's web request for a web-file container, in the player's frames: the request is made
// in the first frame; each frame waits at the web-stream step until the download and the
// reader's worker are through, so the number of frames does not depend on the machine; the
// step's own update then takes the levels in, and the next frame lists the reader's files.
KestoEngine::WWW* s_ContainerRequest = nullptr;

std::vector<WebFileInnerFile> ContainerFiles()
{
    std::vector<uint8_t> large(250000);
    for (size_t i = 0; i < large.size(); ++i)
        large[i] = uint8_t(i * 7 + i / 1000);
    return {{"CAB-scene", std::vector<uint8_t>(100, 1)}, {"CAB-textures.resource", large}};
}

void DownloadContainerInFrames(PlayerLoopStep step)
{
    static LocalHTTPServer* s_Server = nullptr;
    static bool s_Listed = false;
    if (step != PlayerLoopStep::UpdateWebFileReaders || s_Listed)
        return;
    if (s_ContainerRequest == nullptr)
    {
        const std::vector<uint8_t> container = WriteWebFile(ContainerFiles());
        const std::string body(container.begin(), container.end());
        s_Server = new LocalHTTPServer(
            [body](const LocalHTTPRequest&, LocalHTTPReply& reply) { reply.Respond(200, "OK", {}, body); });
        s_ContainerRequest = lintra::New<KestoEngine::WWW>(&lintra::ClassStorage<KestoEngine::WWW>());
        s_ContainerRequest->ctor(System::StringMembers::FromUTF8(s_Server->URL("/bundle.kesto").c_str()));
        return;
    }
    auto* request = reinterpret_cast<::WWW*>(s_ContainerRequest->m_Ptr);
    auto* reader = dynamic_cast<WebFileStreamingReader*>(request->GetStreamingReader());
    if (s_ContainerRequest->get_isDone())
    {
        ConsolePrintf("Container done, error %s\n", reader != nullptr ? reader->GetError().c_str() : "no reader");
        if (reader != nullptr && reader->GetReader().GetStream() != nullptr)
        {
            const FileStream& stream = *reader->GetReader().GetStream();
            for (const WebFileEntry& entry : stream.GetFiles())
            {
                std::vector<uint8_t> bytes;
                stream.ReadFileBytes(entry, bytes);
                ConsolePrintf("Container file %s %u bytes\n", entry.name.c_str(), unsigned(bytes.size()));
            }
        }
        s_Listed = true;
        return;
    }
    for (int round = 0; round < 2000 && !request->IsDownloadDone(); ++round)
        HostMainURLLoader().Pump(5);
    reader = dynamic_cast<WebFileStreamingReader*>(request->GetStreamingReader());
    if (reader == nullptr)
        return;
    for (long round = 0; round < 100000000 && !reader->GetReader().IsComplete() && !reader->GetReader().IsFailed(); ++round)
        std::this_thread::yield();
}
} // namespace

TEST_F(SampleRun, AScriptsDownloadOfAContainerEndsWithAReaderListingItsFiles)
{
    const std::vector<std::string> lines = Run(4, std::string(), &DownloadContainerInFrames);
    EXPECT_NE(Find(lines, "Container done, error "), -1);
    for (const WebFileInnerFile& file : ContainerFiles())
        EXPECT_NE(Find(lines, "Container file " + file.name + " " + std::to_string(file.bytes.size()) + " bytes"), -1)
            << file.name;
}

namespace
{
// The 2D world the player's own start-up made, seen from its frames: at the first step the world
// and the loaded settings are described and the four physics hooks are wrapped so that each tells
// when it runs; after each frame's fixed steps every rigid body of the scene tells its pose.
struct Physics2DTrace
{
    static inline void (*fixedStep3D)() = nullptr;
    static inline void (*fixedStep2D)() = nullptr;
    static inline void (*interpolation3D)() = nullptr;
    static inline void (*interpolation2D)() = nullptr;
    static inline int steps2D = 0;

    static void Step3D()
    {
        ConsolePrintf("Hook 3D step\n");
        fixedStep3D();
    }
    static void Step2D()
    {
        ConsolePrintf("Hook 2D step\n");
        ++steps2D;
        fixedStep2D();
    }
    static void Interpolate3D()
    {
        ConsolePrintf("Hook 3D interpolation\n");
        interpolation3D();
    }
    static void Interpolate2D()
    {
        ConsolePrintf("Hook 2D interpolation\n");
        interpolation2D();
    }
};

void TracePhysics2D(PlayerLoopStep step)
{
    static bool s_Described = false;
    if (!s_Described)
    {
        s_Described = true;
        PlayerLoopHooks& hooks = GetPlayerLoopHooks();
        b2World* world = GetPhysics2DWorld();
        const Vector2f gravity = world != nullptr ? GetWorldGravity2D(*world) : Vector2f(0.0f, 0.0f);
        b2Body* ground = GetPhysics2DGroundBody();
        const FormerFieldNameRegistry::Map& renames = GetFormerFieldNameRegistry()->GetMap();
        const bool renamed = renames.find({"Physics2DSettings", "m_ChangeStopsCallbacks"}) != renames.end();
        ConsolePrintf("2D world: manager %d module %d settings %d renamed %d gravity %.2f %.2f ground %d bodies %d "
                      "fixed step %.3f\n",
                      GetPhysics2DManager() != nullptr, GetIPhysics2D() == GetPhysics2DManager(),
                      GetPhysics2DSettings() != nullptr, renamed, gravity.x, gravity.y,
                      ground != nullptr && GetBodyType2D(*ground) == Body2DType::Static,
                      world != nullptr ? GetBodyCount2D(*world) : 0, GetTimeManager().GetFixedDeltaTime());
        if (world == nullptr || hooks.physics2DFixedStep == nullptr || hooks.physics2DInterpolation == nullptr ||
            hooks.physicsFixedStep == nullptr || hooks.physicsInterpolation == nullptr)
            ExitRemovingTemporaryDirectories(3);
        Physics2DTrace::fixedStep3D = std::exchange(hooks.physicsFixedStep, &Physics2DTrace::Step3D);
        Physics2DTrace::fixedStep2D = std::exchange(hooks.physics2DFixedStep, &Physics2DTrace::Step2D);
        Physics2DTrace::interpolation3D = std::exchange(hooks.physicsInterpolation, &Physics2DTrace::Interpolate3D);
        Physics2DTrace::interpolation2D = std::exchange(hooks.physics2DInterpolation, &Physics2DTrace::Interpolate2D);
    }
    if (step != PlayerLoopStep::PhysicsInterpolation)
        return;
    DynamicArray<Object*> bodies(kMemTempAlloc);
    FindObjectsOfClass(Rigidbody2D::kClassID, &bodies, true);
    for (Object* object : bodies)
    {
        auto* body = static_cast<Rigidbody2D*>(object);
        const Transform& transform = *body->GetTransformIfAttached();
        const Vector3f p = transform.GetPosition();
        const Quaternionf q = transform.GetRotation();
        ConsolePrintf("%s after %d: %.9g %.9g %.9g | %.9g %.9g %.9g %.9g\n", body->GetGameObject()->GetNameText(),
                      Physics2DTrace::steps2D, p.x, p.y, p.z, q.x, q.y, q.z, q.w);
    }
}

// The fall of a unit-mass body under gravity y with linear drag, step by step as the simulation
// integrates it: velocity first, damped, then the position.
float FallenY(float y, float drag, float step, int steps)
{
    float velocity = 0.0f;
    for (int i = 0; i < steps; ++i)
    {
        velocity = velocity + step * (1.0f * (1.0f * 1.0f * -9.81f));
        velocity = velocity * (1.0f / (1.0f + step * drag));
        y = y + step * velocity;
    }
    return y;
}
} // namespace

TEST_F(SampleRun, ThePlayersStartUpMakesThe2DWorldWhoseStepsMoveTheSampleBodies)
{
    const std::vector<uint8_t> mainData = WriteSampleScriptsMainData(kMovers, {}, {}, false, true);
    folder.WriteFile("Data/mainData", std::string(mainData.begin(), mainData.end()));
    const std::vector<std::string> lines = Run(8, std::string(), &TracePhysics2D);
    // Four falling bodies, the contact box and the three jointed bodies besides the ground body.
    const int world = Find(lines, "2D world: manager 1 module 1 settings 1 renamed 1 gravity 0.00 -9.81 ground 1 "
                                  "bodies 9 fixed step 0.020");
    ASSERT_NE(world, -1);
    // The class clean-up of the player's shutdown destroyed both physics worlds.
    EXPECT_EQ(lines.back(), "Physics worlds after shutdown: 2D 0 3D 0");

    int steps = 0;
    int poses = 0;
    for (size_t i = static_cast<size_t>(world); i < lines.size(); ++i)
    {
        const std::string& line = lines[i];
        // The 2D step right after the 3D one, the 2D interpolation right after the 3D one.
        if (line == "Hook 2D step")
        {
            ++steps;
            EXPECT_EQ(lines[i - 1], "Hook 3D step");
        }
        if (line == "Hook 2D interpolation")
        {
            EXPECT_EQ(lines[i - 1], "Hook 3D interpolation");
        }
        char name[32] = {};
        int n = 0;
        float x = 0.0f, y = 0.0f, z = 0.0f, qx = 0.0f, qy = 0.0f, qz = 0.0f, qw = 0.0f;
        if (std::sscanf(line.c_str(), "Body %31[A-Za-z] after %d: %f %f %f | %f %f %f %f", name, &n, &x, &y, &z, &qx,
                        &qy, &qz, &qw) != 9)
            continue;
        ++poses;
        EXPECT_EQ(n, steps);
        SCOPED_TRACE(line);
        const std::string body = name;
        if (body == "Parent")
        {
            EXPECT_NEAR(y, FallenY(10.0f, 0.0f, 0.02f, n), 1e-5);
        }
        else if (body == "Child")
        {
            // Written after its parent moved it, it stands where its own body fell.
            EXPECT_NEAR(x, 1.0f, 1e-5);
            EXPECT_NEAR(y, FallenY(12.0f, 0.0f, 0.02f, n), 1e-5);
        }
        else if (body == "Tilted")
        {
            EXPECT_NEAR(y, FallenY(20.0f, 0.5f, 0.02f, n), 1e-5);
            EXPECT_NEAR(qx, std::sin(15.0f * 0.017453292f), 1e-6);
            EXPECT_NEAR(qw, std::cos(15.0f * 0.017453292f), 1e-6);
            EXPECT_EQ(qz, 0.0f);
        }
        else if (body == "Asleep")
        {
            EXPECT_EQ(x, 4.0f);
            EXPECT_EQ(y, 5.0f);
        }
        else
            ADD_FAILURE() << "unknown body";
    }
    EXPECT_GT(steps, 0);
    EXPECT_GE(poses, 4 * 8);
}

namespace
{
// Where the sample's 3D boxes stand after 200 fixed steps of 0.02 s: the simulation is the same
// on every run, so a change here is a change in the physics.
struct SettledBox
{
    const char* name;
    Vector3f position;
};
constexpr SettledBox kSettledBoxes[] = {
    {"Physics Box 0", Vector3f(196.000000f, 0.500000f, 0.000000f)},
    {"Physics Box 1", Vector3f(198.000000f, 0.500000f, 0.499829f)},
    {"Physics Box 2", Vector3f(200.324600f, 0.500000f, -0.019108f)},
    {"Physics Box 3", Vector3f(201.999900f, 0.500000f, -0.500466f)},
    {"Physics Box 4", Vector3f(204.523300f, 0.500000f, -0.005103f)},
};
} // namespace

TEST_F(SampleRun, TheSamplesBoxesDropOntoTheFloorAndTheirScriptsHearTheTouchesStartAndEnd)
{
    const std::vector<uint8_t> mainData = WriteSampleScriptsMainData(kMovers, {}, {}, false, true);
    folder.WriteFile("Data/mainData", std::string(mainData.begin(), mainData.end()));
    // One fixed step a frame on a pinned clock: 205 frames see step 200.
    const std::vector<std::string> lines = Run(205, std::string(), nullptr, {"-frametime", "0.02"});
    std::map<std::string, Vector3f> settled;
    std::map<std::string, int> enters;
    int freeSteps = 0;
    for (const std::string& line : lines)
    {
        char name[32] = {};
        int step = 0;
        float x = 0.0f, y = 0.0f, z = 0.0f;
        if (std::sscanf(line.c_str(), "Physics %31[A-Za-z0-9 ]: step %d position (%f, %f, %f)", name, &step, &x, &y,
                        &z) == 5)
        {
            const std::string body = std::string("Physics ") + name;
            if (body == "Physics Free")
            {
                // Nothing below it: y0 - g dt^2 n(n + 1) / 2.
                EXPECT_NEAR(y, 100.0 - 9.81 * 0.02 * 0.02 * step * (step + 1) / 2.0, 1e-3) << line;
                EXPECT_EQ(x, 240.0f);
                ++freeSteps;
            }
            else if (step == 200)
                settled[body] = Vector3f(x, y, z);
            continue;
        }
        // Touches that go on are never heard of: no script on either side handles them (the 2D
        // contact box beside them hears its own, in 2D).
        EXPECT_EQ(line.find(": OnCollisionStay with"), std::string::npos) << line;
        if (line.find(": OnCollisionEnter with Physics Floor normal (0.00, 1.00, 0.00) this ") != std::string::npos)
        {
            const std::string body = line.substr(0, line.find(':'));
            // The receiver's own collider is the contact's "this".
            EXPECT_EQ(line.substr(line.rfind(" this ") + 6), body);
            ++enters[body];
        }
    }
    EXPECT_EQ(freeSteps, 4);
    for (const SettledBox& box : kSettledBoxes)
    {
        SCOPED_TRACE(box.name);
        ASSERT_EQ(settled.count(box.name), 1u);
        EXPECT_NEAR(settled[box.name].x, box.position.x, 1e-4);
        EXPECT_NEAR(settled[box.name].y, box.position.y, 1e-4);
        EXPECT_NEAR(settled[box.name].z, box.position.z, 1e-4);
        EXPECT_GE(enters[box.name], 1);
    }
    // The tipping box left the floor once and came down again.
    EXPECT_EQ(Count(lines, "Physics Box 4: OnCollisionExit with Physics Floor"), 1);
    EXPECT_EQ(enters["Physics Box 4"], 2);
}

namespace
{
// After each frame's fixed steps the jointed bodies tell where their bodies are, with the number
// of 2D steps so far and of joints in the world.
struct JointTrace
{
    static inline void (*fixedStep2D)() = nullptr;
    static inline int steps = 0;
    static void Step2D()
    {
        ++steps;
        fixedStep2D();
    }
};

void TraceJointedBodies(PlayerLoopStep step)
{
    if (JointTrace::fixedStep2D == nullptr)
        JointTrace::fixedStep2D = std::exchange(GetPlayerLoopHooks().physics2DFixedStep, &JointTrace::Step2D);
    if (step != PlayerLoopStep::PhysicsInterpolation)
        return;
    DynamicArray<Object*> bodies(kMemTempAlloc);
    FindObjectsOfClass(Rigidbody2D::kClassID, &bodies, true);
    for (Object* object : bodies)
    {
        auto* body = static_cast<Rigidbody2D*>(object);
        const std::string name = body->GetGameObject()->GetNameText();
        if ((name != "Pendulum" && name != "Weight" && name != "Slider") || body->GetBody() == nullptr)
            continue;
        const Body2DPose pose = GetBodyPose2D(*body->GetBody());
        ConsolePrintf("%s after %d at %.9g %.9g joints %d\n", name.c_str(), JointTrace::steps, pose.position.x,
                      pose.position.y, GetJointCount2D(*GetPhysics2DWorld()));
    }
}
} // namespace

TEST_F(SampleRun, TheSamplesWalkerWalksOnTheFloorAndItsHingedBodySwingsOnItsArm)
{
    const std::vector<uint8_t> mainData = WriteSampleScriptsMainData(kMovers, {}, {}, false, true);
    folder.WriteFile("Data/mainData", std::string(mainData.begin(), mainData.end()));
    const std::vector<std::string> lines = Run(205, std::string(), nullptr, {"-frametime", "0.02"});
    int walkerLines = 0;
    int hingedLines = 0;
    const Vector3f pivot = kSampleHingedStart - Vector3f(kSampleHingeArm, 0.0f, 0.0f);
    for (const std::string& line : lines)
    {
        int step = 0;
        int flags = 0;
        float x = 0.0f, y = 0.0f, z = 0.0f;
        if (std::sscanf(line.c_str(), "Physics Walker: step %d position (%f, %f, %f) flags %d", &step, &x, &y, &z,
                        &flags) == 5)
        {
            // It stands on the floor (a skin width above it) and has gone 0.02 along x a step.
            ++walkerLines;
            EXPECT_EQ(flags, 4) << line;
            EXPECT_NEAR(y, 1.08f, 0.02f) << line;
            EXPECT_NEAR(x, kSampleWalkerStart.x + 0.02f * step, 1e-3f) << line;
            EXPECT_EQ(z, kSampleWalkerStart.z);
        }
        if (std::sscanf(line.c_str(), "Physics Hinged: step %d position (%f, %f, %f)", &step, &x, &y, &z) == 4)
        {
            // The arm keeps its length as the body swings below the pivot, in its plane.
            ++hingedLines;
            EXPECT_NEAR(Magnitude(Vector3f(x, y, z) - pivot), kSampleHingeArm, 0.02f) << line;
            EXPECT_LT(y, pivot.y) << line;
            EXPECT_NEAR(z, 0.0f, 1e-3f) << line;
        }
    }
    EXPECT_EQ(walkerLines, 4);
    EXPECT_EQ(hingedLines, 4);
    EXPECT_EQ(Count(lines, "Physics Walker: hit Physics Floor"), 1);
}

// The built sample's physics corner: its car drives along +x on wheels that spin past their
// forward curve's asymptote, so it gains half of g (the asymptote 0.5 times its weight), then
// brakes with locked wheels that slow it by the same and hold it still; its walker climbs the
// 20-degree ramp in its way.
TEST_F(SampleRun, TheSamplesCarDrivesAndBrakesByItsForwardGripAndItsWalkerClimbsTheRamp)
{
    WriteWholeApplication();
    const std::vector<std::string> lines = Run(130, std::string(), nullptr, {"-frametime", "0.02"});
    std::map<int, float> carAt;
    std::map<int, float> rpmAt;
    float walkerHeight = 0.0f;
    for (const std::string& line : lines)
    {
        int step = 0;
        int flags = 0;
        float x = 0.0f, y = 0.0f, z = 0.0f, rpm = 0.0f;
        if (std::sscanf(line.c_str(), "Physics Car: step %d position (%f, %f, %f) rpm %f", &step, &x, &y, &z, &rpm) == 5)
        {
            carAt[step] = x;
            rpmAt[step] = rpm;
            EXPECT_NEAR(z, -5.0f, 1e-3f) << line;
        }
        if (std::sscanf(line.c_str(), "Physics Walker: step %d position (%f, %f, %f) flags %d", &step, &x, &y, &z,
                        &flags) == 5 &&
            step == 100)
        {
            walkerHeight = y;
            EXPECT_EQ(flags, 4) << line;
        }
    }
    ASSERT_EQ(carAt.size(), 13u);
    // Ten steps of 0.02 s between logs: the second difference of three is a x 0.04.
    const auto acceleration = [&](int middle) { return (carAt[middle + 10] - 2.0f * carAt[middle] + carAt[middle - 10]) / 0.04f; };
    constexpr float kPull = 0.5f * 9.81f;
    EXPECT_NEAR(acceleration(30), kPull, 0.05f * kPull);
    EXPECT_NEAR(acceleration(40), kPull, 0.05f * kPull);
    EXPECT_NEAR(acceleration(70), -kPull, 0.05f * kPull);
    EXPECT_GT(rpmAt[50], 1000.0f) << "spinning";
    for (int step : {60, 90, 130})
        EXPECT_EQ(rpmAt[step], 0.0f) << "braked at step " << step;
    EXPECT_NEAR(carAt[130], carAt[110], 0.03f) << "stopped and held";
    // A skin width above the floor at 1.08 before the ramp; well up it after 100 steps.
    EXPECT_GT(walkerHeight, 1.08f + 0.2f);
}

TEST_F(SampleRun, TheSampleBoxHearsItsCollisionsAndTheJointsHoldTheirBodies)
{
    const std::vector<uint8_t> mainData = WriteSampleScriptsMainData(kMovers, {}, {}, false, true);
    folder.WriteFile("Data/mainData", std::string(mainData.begin(), mainData.end()));
    const std::vector<std::string> lines = Run(8, std::string(), &TraceJointedBodies);
    // The box rests on the ground from the first step: one enter, then a stay after each step,
    // the normal pointing from the ground up to the box.
    int enters = 0;
    int stays = 0;
    for (const std::string& line : lines)
    {
        if (line.rfind("Contact Box: OnCollisionEnter2D Contact Ground normal 0.00 1.00 relative velocity ", 0) == 0)
        {
            ++enters;
            EXPECT_EQ(stays, 0);
        }
        if (line.rfind("Contact Box: OnCollisionStay2D Contact Ground normal 0.00 1.00 relative velocity ", 0) == 0)
            ++stays;
        EXPECT_EQ(line.find("OnCollisionExit2D"), std::string::npos) << line;
    }
    EXPECT_EQ(enters, 1);
    EXPECT_GT(stays, 1);

    // Checked against the joints' own geometry: the pendulum's arm and the weight's rod keep their
    // lengths while both swing down; the slider moves along its axis only, at the motor's speed
    // per step until the limit holds it.
    const float speedStep = kSampleSliderSpeedDegrees * 0.017453292f * 0.02f;
    int poses = 0;
    float pendulumLowest = kSamplePendulumPivot.y;
    float sliderTravel = 0.0f;
    int lastSteps = 0;
    for (const std::string& line : lines)
    {
        char name[16] = {};
        int steps = 0;
        int joints = 0;
        float x = 0.0f, y = 0.0f;
        if (std::sscanf(line.c_str(), "%15s after %d at %f %f joints %d", name, &steps, &x, &y, &joints) != 5)
            continue;
        ++poses;
        lastSteps = steps;
        SCOPED_TRACE(line);
        EXPECT_EQ(joints, 3);
        const std::string body = name;
        if (body == "Pendulum")
        {
            EXPECT_NEAR(std::hypot(x - kSamplePendulumPivot.x, y - kSamplePendulumPivot.y), 1.0f, 1e-4);
            pendulumLowest = std::min(pendulumLowest, y);
        }
        else if (body == "Weight")
            EXPECT_NEAR(std::hypot(x - kSampleWeightAnchor.x, y - kSampleWeightAnchor.y), kSampleWeightRodLength, 1e-4);
        else if (body == "Slider")
        {
            sliderTravel = kSampleSliderPosition.x - x;
            EXPECT_NEAR(y, kSampleSliderPosition.y, 1e-4);
            EXPECT_NEAR(sliderTravel, std::min(speedStep * static_cast<float>(steps), kSampleSliderUpper), 1e-4);
        }
        else
            ADD_FAILURE() << "unknown body";
    }
    EXPECT_GE(poses, 3 * 8);
    EXPECT_LT(pendulumLowest, kSamplePendulumPivot.y - 0.01f);
    ASSERT_GT(lastSteps, 2);
    EXPECT_NEAR(sliderTravel, kSampleSliderUpper, 1e-4);
}

namespace
{
// On the first frame a temporary render texture is taken and given back; each frame then says
// whether it still exists when the pool's ageing step is reached.
void TraceTempBuffer(PlayerLoopStep step)
{
    static int32_t s_Texture = 0;
    static int s_Frame = 0;
    if (step != PlayerLoopStep::ReleaseUnusedTempBuffers)
        return;
    ++s_Frame;
    if (s_Texture == 0)
    {
        const ScreenManager* screen = GetScreenManagerPtr();
        TempBufferPool* pool = GetTempBufferPoolIfExists();
        ConsolePrintf("Screen manager %d autorotation %d, pool %d\n", screen != nullptr,
                      screen != nullptr ? screen->GetEnabledOrientations() : -1, pool != nullptr);
        if (pool == nullptr)
            ExitRemovingTemporaryDirectories(3);
        RenderTexture* texture = pool->Acquire(64, 64, 0, 0, 0, 1, 1);
        s_Texture = texture->GetInstanceID();
        pool->Release(texture);
    }
    ConsolePrintf("Temp buffer at frame %d: %s\n", s_Frame, FindObjectByInstanceID(s_Texture) != nullptr ? "kept" : "gone");
}
} // namespace

// The player's start-up makes the screen manager (with the settings' autorotation applied) and
// the render-texture pool; each frame ages the pool, so a texture given back in the first frame
// is destroyed by the sixteenth ageing step; the shutdown deletes both.
TEST_F(SampleRun, ThePlayersFramesAgeTheRenderTexturePool)
{
    const std::vector<std::string> lines = Run(18, std::string(), &TraceTempBuffer);
    EXPECT_NE(Find(lines, "Screen manager 1 autorotation 15, pool 1"), -1);
    EXPECT_NE(Find(lines, "Temp buffer at frame 16: kept"), -1);
    EXPECT_NE(Find(lines, "Temp buffer at frame 17: gone"), -1);
    EXPECT_NE(Find(lines, "Screen manager and render-texture pool after shutdown: 0 0"), -1);
}

namespace
{
// After the scene's load: every particle system, whether it plays and is listed with the manager,
// and whether it brought its renderer.
void TraceEffects(PlayerLoopStep step)
{
    static bool s_Described = false;
    if (s_Described || step != PlayerLoopStep::PhysicsInterpolation)
        return;
    s_Described = true;
    DynamicArray<Object*> systems(kMemTempAlloc);
    FindObjectsOfClass(ParticleSystem::kClassID, &systems, true);
    const ParticleSystemManager* manager = GetParticleSystemManager();
    for (Object* object : systems)
    {
        auto* system = static_cast<ParticleSystem*>(object);
        ConsolePrintf("Effect %s: alive %d playing %d listed %d of %d duration %.2f\n",
                      system->GetGameObject()->GetNameText(), system->IsAlive(),
                      system->GetRuntimeState().playing, system->GetManagerIndex() >= 0,
                      manager != nullptr ? static_cast<int>(manager->activeSystems.size()) : -1,
                      system->GetMainState().lengthInSec);
    }
}
} // namespace

TEST_F(SampleRun, TheScenesEffectWakesPlayingAndListedWithTheParticleManager)
{
    const std::vector<uint8_t> mainData = WriteSampleScriptsMainData(kMovers, {}, {}, false, false, true);
    folder.WriteFile("Data/mainData", std::string(mainData.begin(), mainData.end()));
    const std::vector<std::string> lines = Run(3, std::string(), &TraceEffects);
    // "Sparks", "Streaks" and "Chunks" all play on awake; "Burst" is played by its script's Start.
    EXPECT_NE(Find(lines, "Effect Sparks: alive 1 playing 1 listed 1 of 4 duration 2.00"), -1);
}

namespace
{
// At the twentieth frame, after the particle jobs are complete: what each effect's modules made
// of its particles.
void TraceEffectModules(PlayerLoopStep step)
{
    static int s_Frames = 0;
    // While the jobs run, the frame's wind records are there for them to read.
    if (step == PlayerLoopStep::LateBehaviourUpdate && s_Frames == 10)
    {
        DynamicArray<Object*> systems(kMemTempAlloc);
        FindObjectsOfClass(ParticleSystem::kClassID, &systems, true);
        for (Object* object : systems)
        {
            auto* system = static_cast<ParticleSystem*>(object);
            if (system->GetExternalForcesModule().enabled)
                ConsolePrintf("Wind records of %s during the frame: %d, strength %.2f\n",
                              system->GetGameObject()->GetNameText(),
                              static_cast<int>(system->GetRuntimeState().windZoneCount),
                              system->GetRuntimeState().windZoneCount > 0 ? system->GetRuntimeState().windZones[0].strength
                                                                          : 0.0f);
        }
    }
    if (step != PlayerLoopStep::PluginMessages || ++s_Frames != 20)
        return;
    DynamicArray<Object*> systems(kMemTempAlloc);
    FindObjectsOfClass(ParticleSystem::kClassID, &systems, true);
    for (Object* object : systems)
    {
        auto* system = static_cast<ParticleSystem*>(object);
        const ParticleBuffer& particles = system->GetParticles();
        const size_t count = particles.GetParticleCount();
        std::vector<ColorRGBA> colors(count);
        std::vector<float> sizes(count);
        std::vector<float> frames(count);
        ParticleRenderData drawn;
        drawn.colors = colors.data();
        drawn.sizes = sizes.data();
        drawn.sheetFrames = frames.data();
        drawn.capacity = count;
        system->UpdateModulesForRendering(particles, drawn, 0, count);
        // Facts of the particles older than a fifth of a second, which every module has had.
        bool inCone = true, faded = true, shrunk = true, spun = true;
        float fastest = 0.0f;
        size_t older = 0;
        for (size_t i = 0; i < count; ++i)
        {
            if (particles.startLifetime[i] - particles.lifetime[i] < 0.2f)
                continue;
            ++older;
            const Vector3f v = particles.velocity[i] + particles.animatedVelocity[i];
            inCone = inCone && v.z >= std::cos(30.0f / 180.0f * 3.1415927f) * Magnitude(v) - 1e-4f;
            faded = faded && colors[i].a < particles.color[i].a;
            shrunk = shrunk && sizes[i] < particles.size[i];
            spun = spun && (!particles.GetUsesRotationalSpeed() || particles.rotationalSpeed[i] == 3.0f);
            fastest = std::max(fastest, Magnitude(v));
        }
        const char* name = system->GetGameObject()->GetNameText();
        ConsolePrintf("Modules of %s: older particles %d, faded %d\n", name, older > 0, faded);
        if (std::string(name) == "Sparks")
            ConsolePrintf("Sparks leave within the cone: %d\n", inCone);
        else if (std::string(name) == "Streaks")
            ConsolePrintf("Streaks held below 2.6: %d\n", fastest < 2.6f);
        else
            ConsolePrintf("Chunks shrink %d and spin at 3: %d\n", shrunk, spun);
    }
}
} // namespace

// Through the player's own frames: each effect's modules act on its particles.
TEST_F(SampleRun, TheScenesEffectsShowTheirModules)
{
    const std::vector<uint8_t> mainData = WriteSampleScriptsMainData(kMovers, {}, {}, false, false, true);
    folder.WriteFile("Data/mainData", std::string(mainData.begin(), mainData.end()));
    const std::vector<std::string> lines = Run(24, std::string(), &TraceEffectModules, {"-frametime", "0.05"});
    for (const char* effect : {"Sparks", "Streaks", "Chunks"})
        EXPECT_NE(Find(lines, std::string("Modules of ") + effect + ": older particles 1, faded 1"), -1) << effect;
    EXPECT_NE(Find(lines, "Sparks leave within the cone: 1"), -1);
    EXPECT_NE(Find(lines, "Streaks held below 2.6: 1"), -1);
    EXPECT_NE(Find(lines, "Wind records of Streaks during the frame: 1, strength 2.00"), -1);
    EXPECT_NE(Find(lines, "Chunks shrink 1 and spin at 3: 1"), -1);
}

namespace
{
ParticleSystem* FindEffect(const char* name)
{
    DynamicArray<Object*> systems(kMemTempAlloc);
    FindObjectsOfClass(ParticleSystem::kClassID, &systems, true);
    for (Object* object : systems)
    {
        auto* system = static_cast<ParticleSystem*>(object);
        if (std::string(system->GetGameObject()->GetNameText()) == name)
            return system;
    }
    return nullptr;
}

// After each frame: whether a streak got past its ceiling, how many splashes the bounces gave,
// and "Chunks" moved out of every camera's view for a while and back.
void TraceBouncesAndCulling(PlayerLoopStep step)
{
    static int s_Frames = 0;
    static bool s_Above = false;
    static size_t s_Splashes = 0;
    if (step != PlayerLoopStep::PluginMessages)
        return;
    ++s_Frames;
    ParticleSystem* streaks = FindEffect("Streaks");
    ParticleSystem* splash = FindEffect("Streak Splash");
    ParticleSystem* chunks = FindEffect("Chunks");
    if (streaks == nullptr || splash == nullptr || chunks == nullptr)
        return;
    // The streaks simulate in their own space, where the ceiling is 1.5 up.
    const ParticleBuffer& particles = streaks->GetParticles();
    for (size_t i = 0; i < particles.GetParticleCount(); ++i)
        s_Above = s_Above || particles.position[i].y > 1.5f;
    s_Splashes = std::max(s_Splashes, splash->GetParticleCount());
    Transform* chunksTransform = chunks->GetGameObject()->GetTransform();
    const ParticleSystemRuntimeState& state = chunks->GetRuntimeState();
    if (s_Frames == 8)
        ConsolePrintf("Chunks in view: procedural %d culled %d listed %d\n", chunks->IsProcedural(), state.culled,
                      chunks->GetManagerIndex() >= 0);
    if (s_Frames == 10)
        chunksTransform->SetPosition(Vector3f(7.0f, 500.0f, 0.0f));
    if (s_Frames == 14)
    {
        ConsolePrintf("Chunks out of view: culled %d listed %d particles %d playing %d\n", state.culled,
                      chunks->GetManagerIndex() >= 0, static_cast<int>(chunks->GetParticleCount()), state.playing);
        chunksTransform->SetPosition(Vector3f(7.0f, -0.3f, 0.0f));
    }
    if (s_Frames == 18)
        ConsolePrintf("Chunks back in view: culled %d listed %d particles %d\n", state.culled,
                      chunks->GetManagerIndex() >= 0, chunks->GetParticleCount() > 0);
    if (s_Frames == 40)
    {
        ConsolePrintf("Streaks past the ceiling: %d\n", s_Above);
        ConsolePrintf("Streak Splash: splashed %d, a sub-emitter %d, drawn by the streaks %d\n", s_Splashes > 0,
                      splash->GetRuntimeState().isSubEmitter,
                      splash->GetGameObject()->FindComponentExact(ParticleSystemRenderer::kClassID) == nullptr);
    }
}
} // namespace

// Through the player's own frames: the streaks bounce off their ceiling and splash at each bounce,
// and an effect no camera sees is culled until it is seen again (the cameras draw, so that they
// see).
TEST_F(SampleRun, TheScenesEffectsBounceSplashAndCull)
{
    const std::vector<uint8_t> mainData = WriteSampleScriptsMainData(kMovers, {}, {}, false, false, true);
    folder.WriteFile("Data/mainData", std::string(mainData.begin(), mainData.end()));
    const std::vector<std::string> lines = Run(42, std::string(), &TraceBouncesAndCulling, {"-frametime", "0.05", "-screen", "96x64@1"});
    EXPECT_NE(Find(lines, "Chunks in view: procedural 1 culled 0 listed 1"), -1);
    EXPECT_NE(Find(lines, "Chunks out of view: culled 1 listed 0 particles 0 playing 1"), -1);
    EXPECT_NE(Find(lines, "Chunks back in view: culled 0 listed 1 particles 1"), -1);
    EXPECT_NE(Find(lines, "Streaks past the ceiling: 0"), -1);
    EXPECT_NE(Find(lines, "Streak Splash: splashed 1, a sub-emitter 1, drawn by the streaks 1"), -1);
}

namespace
{
// Before the eleventh legacy step: what the legacy "Embers" made of its particles in ten frames
// and whether its renderer stands in the scene; the frame's legacy step runs after LateUpdate and
// the audio update.
void TraceEmbers(PlayerLoopStep step)
{
    static int s_Frames = 0;
    static bool s_StepAfterAudio = false;
    static bool s_AudioRan = false;
    if (step == PlayerLoopStep::AudioUpdate)
        s_AudioRan = true;
    if (step != PlayerLoopStep::LegacyParticleEmitters)
        return;
    s_StepAfterAudio = s_AudioRan;
    s_AudioRan = false;
    if (++s_Frames != 11)
        return;
    DynamicArray<Object*> emitters(kMemTempAlloc);
    FindObjectsOfClass(EllipsoidParticleEmitter::kClassID, &emitters, true);
    for (Object* object : emitters)
    {
        auto* emitter = static_cast<EllipsoidParticleEmitter*>(object);
        GameObject* gameObject = emitter->GetGameObject();
        auto* renderer = static_cast<ParticleRenderer*>(gameObject->FindComponentExact(ParticleRenderer::kClassID));
        int faded = 1, risen = 1;
        for (const Particle& p : emitter->GetParticles())
        {
            faded = faded && p.color.GetPacked() != 0xFFFFFFFFu;
            risen = risen && p.position.y > 1.79f;
        }
        ConsolePrintf("Legacy %s: %d particles (listed %d, after audio %d), faded %d, risen %d, in scene %d, frames %u\n",
                      gameObject->GetNameText(), static_cast<int>(emitter->GetParticles().size()),
                      emitter->IsInEmitterList(), s_StepAfterAudio, faded, risen,
                      renderer != nullptr && renderer->IsInScene(), renderer != nullptr ? renderer->GetUVFrameCount() : 0u);
    }
}
} // namespace

// The scene's legacy emitter streams through the player's own frame: 120 particles a second of
// about a second's life, coloured by its animator and handed to the scene by its renderer (the
// scene's golden frames show them drawn).
TEST_F(SampleRun, TheScenesLegacyEmbersStreamThroughThePlayersFrame)
{
    const std::vector<uint8_t> mainData = WriteSampleScriptsMainData(kMovers, {}, {}, false, false, true);
    folder.WriteFile("Data/mainData", std::string(mainData.begin(), mainData.end()));
    const std::vector<std::string> lines = Run(14, std::string(), &TraceEmbers, {"-frametime", "0.05"});
    // Four first frames of 0.02 s and six of 0.05 s at 120 a second: 45, none old enough to die.
    EXPECT_NE(Find(lines, "Legacy Embers: 45 particles (listed 1, after audio 1), faded 1, risen 1, in scene 1, frames 4"),
              -1);
}

namespace
{
// After each frame's skinning pass: the arm's place in the skinned list, its buffer and its top
// corner in the lower bone's space.
void TraceSkinnedArm(PlayerLoopStep step)
{
    if (step != PlayerLoopStep::PluginMessages)
        return;
    DynamicArray<Object*> renderers(kMemTempAlloc);
    FindObjectsOfClass(SkinnedMeshRenderer::kClassID, &renderers, true);
    for (Object* object : renderers)
    {
        auto* renderer = static_cast<SkinnedMeshRenderer*>(object);
        VBO* vbo = renderer->GetSkinnedVertexBuffer();
        float top[3] = {0, 0, 0};
        VertexStreamData mapped;
        auto* gles3 = dynamic_cast<GLES3VBO*>(vbo);
        const DataBufferGLES30* feedback =
            gles3 != nullptr ? gles3->GetStream(0).buffers[gles3->GetStream(0).current] : nullptr;
        const bool gpu = renderer->GetGPUSkinningInfo() != nullptr && feedback != nullptr &&
                         feedback->GetBinding() == kDataBufferFeedbackOutput;
        if (gpu && gles3->GetVertexCount() == 10)
        {
            // Skinned by transform feedback: read back what the GPU wrote.
            const uint32_t stride = gles3->GetStream(0).stride;
            GLES().BindBuffer(GL_COPY_READ_BUFFER, feedback->GetName());
            if (const void* written = GetGLESEntryPoints().MapBufferRange(GL_COPY_READ_BUFFER, 9 * stride, sizeof(top),
                                                                          GL_MAP_READ_BIT))
                std::memcpy(top, written, sizeof(top));
            GetGLESEntryPoints().UnmapBuffer(GL_COPY_READ_BUFFER);
            GLES().BindBuffer(GL_COPY_READ_BUFFER, 0);
        }
        else if (!gpu && vbo != nullptr && vbo->MapStream(mapped, 0))
        {
            if (mapped.vertexCount == 10)
                std::memcpy(top, mapped.buffer + 9 * mapped.stride, sizeof(top));
            vbo->UnmapStream(0);
        }
        ConsolePrintf("Skinned renderer %s: listed %d buffer %d top %.3f %.3f gpu %d\n",
                      renderer->GetGameObject()->GetNameText(), renderer->IsInSkinnedList(), vbo != nullptr, top[0],
                      top[1], gpu);
    }
}
} // namespace

// The scene's arm is skinned by the player's own frame: it becomes visible through the main
// camera's culling, joins the skinned list, and the frame's pass bends it as its script turns
// the upper bone. On the 3.0 device the sample's settings skin it on the GPU.
TEST_F(SampleRun, TheScenesSkinnedArmBendsAsItsScriptTurnsTheBone)
{
    const std::vector<uint8_t> mainData = WriteSampleScriptsMainData(kMovers, {}, {}, false, false, true);
    folder.WriteFile("Data/mainData", std::string(mainData.begin(), mainData.end()));
    const std::vector<std::string> lines = Run(5, std::string(), &TraceSkinnedArm);
    const bool turned = std::any_of(lines.begin(), lines.end(), [](const std::string& line) {
        return line.rfind("Arm Upper: Update 2 bone angle ", 0) == 0;
    });
    EXPECT_TRUE(turned) << [&] {
        std::string seen;
        for (const std::string& line : lines)
            seen += line.find("Arm") != std::string::npos ? line + "\n" : std::string();
        return seen;
    }();
    int bentFrames = 0, gpuFrames = 0;
    for (const std::string& line : lines)
    {
        float x = 0.0f, y = 0.0f;
        int gpu = 0;
        if (std::sscanf(line.c_str(), "Skinned renderer Arm: listed 1 buffer 1 top %f %f gpu %d", &x, &y, &gpu) == 3 &&
            x < 0.199f && y > 1.0f)
        {
            ++bentFrames;
            gpuFrames += gpu;
        }
    }
    const bool gles30 = std::any_of(lines.begin(), lines.end(), [](const std::string& line) {
        return line.find("Creating OpenGL ES 3.0 graphics device") != std::string::npos;
    });
    if (gles30)
    {
        EXPECT_EQ(gpuFrames, bentFrames) << "the 3.0 device skins the arm by transform feedback";
    }
    EXPECT_GE(bentFrames, 2) << [&] {
        std::string seen;
        for (const std::string& line : lines)
            seen += line.find("Arm") != std::string::npos ? line + "\n" : std::string();
        return seen;
    }();
}

namespace
{
// At each frame's end: the scene registry's occlusion state after the main camera's culling.
void TraceOcclusion(PlayerLoopStep step)
{
    if (step != PlayerLoopStep::CoroutinesEndOfFrame || !HasSceneRendererRegistry())
        return;
    const SceneRendererRegistry& registry = GetSceneRendererRegistry();
    DynamicArray<Object*> portals(kMemTempAlloc);
    FindObjectsOfClass(OcclusionPortal::kClassID, &portals, true);
    const OcclusionPortal* portal = portals.empty() ? nullptr : static_cast<OcclusionPortal*>(portals[0]);
    ConsolePrintf("Occlusion: query %d, static nodes %d, portal gate %d open %d\n",
                  registry.GetOcclusionQuery() != nullptr, static_cast<int>(registry.GetStaticNodeCount()),
                  portal != nullptr ? portal->GetGateIndex() : -2,
                  occlusion::IsGateOpen(registry.GetGateStates(), 0));
}
} // namespace

// The scene's settings carry occlusion data: the registry builds its static part and the query
// before the main camera's first culling, and the portal gets its gate.
TEST_F(SampleRun, TheScenesOcclusionDataIsInPlaceBeforeTheFirstCameraCulls)
{
    const std::vector<uint8_t> mainData = WriteSampleScriptsMainData(kMovers, {}, {}, false, false, true);
    folder.WriteFile("Data/mainData", std::string(mainData.begin(), mainData.end()));
    const std::vector<std::string> lines = Run(3, std::string(), &TraceOcclusion);
    // Every frame of the run: the two at first showing, three display-link frames and the last.
    EXPECT_EQ(Count(lines, "Occlusion: query 1, static nodes 2, portal gate 0 open 1"), 6);
    EXPECT_EQ(Count(lines, "Loading deprecated Occlusion Culling"), 0);
}

namespace
{
// At each frame's end: the scene's glows as their managers hold them, and the main camera's
// brightness of each flare.
void TraceGlows(PlayerLoopStep step)
{
    if (step != PlayerLoopStep::CoroutinesEndOfFrame || !HasCameraRegistry())
        return;
    std::string queues;
    for (const auto& [queue, renderer] : GetCameraRegistry().GetCustomRenderers())
        queues += std::string(dynamic_cast<Projector*>(renderer) != nullptr      ? " projector "
                              : dynamic_cast<HaloManager*>(renderer) != nullptr ? " halos "
                                                                               : " other ") +
                  std::to_string(queue);
    const HaloManager* halos = GetHaloManager();
    std::string sizes;
    if (halos != nullptr)
        for (const HaloEntry& halo : halos->GetHalos())
            sizes += " " + std::to_string(halo.size).substr(0, 3);
    Camera* camera = nullptr;
    for (int32_t id : GetCameraRegistry().GetScreenCameras())
        if (Object* object = FindObjectByInstanceID(id); object != nullptr && object->GetName() == "Main Camera")
            camera = static_cast<Camera*>(object);
    std::string brightness;
    if (const std::vector<float>* values = camera != nullptr ? GetFlareManager().GetBrightness(*camera) : nullptr)
        for (float value : *values)
            brightness += " " + std::to_string(value).substr(0, 3);
    ConsolePrintf("Glows: queues%s; halo sizes%s; main camera flares%s\n", queues.c_str(), sizes.c_str(),
                  brightness.c_str());
}
} // namespace

// The scene's projector joins the custom renderers after the opaque queues, its halo manager at
// 3000 with both halos, and the main camera's flare layer gives it the flare, which the built-in
// flare shader of the default resources draws fully faded in from the first frame (its fade speed
// outruns any frame).
TEST_F(SampleRun, TheScenesGlowsJoinTheirManagersAndTheMainCameraSeesTheFlare)
{
    if (std::getenv(kFolderVariable) == nullptr)
    {
        const std::string command = std::string("'") + KESTO_DATA_PROGRAM + "' write-default-resources '" +
                                    (folder / "Data/kesto default resources") + "' >/dev/null";
        ASSERT_EQ(std::system(command.c_str()), 0) << command;
    }
    const std::vector<uint8_t> mainData = WriteSampleScriptsMainData(kMovers, {}, {}, false, false, true);
    folder.WriteFile("Data/mainData", std::string(mainData.begin(), mainData.end()));
    const std::vector<std::string> lines = Run(3, std::string(), &TraceGlows);
    std::vector<std::string> glows;
    for (const std::string& line : lines)
        if (line.rfind("Glows: ", 0) == 0)
            glows.push_back(line);
    EXPECT_EQ(glows, std::vector<std::string>(6, "Glows: queues projector 2501 halos 3000; halo sizes 0.9 0.5; main "
                                                 "camera flares 1.0"));
}

namespace
{
// The particle frame of the sample's effect as the player runs it: where the main thread was when
// the job began and on which thread, and whether the frame was complete before the renderers.
struct EffectFrameTrace
{
    std::atomic<int> mainStep{-1};
    std::atomic<int> jobs{0};
    std::atomic<int> stepAtJob{-1};
    std::atomic<bool> jobOnWorker{false};
    std::thread::id mainThread;
    int frames = 0;
};
EffectFrameTrace s_EffectFrame;

// Where and when the frame's first job began: the one the late update waits for. The main thread
// may run the later ones itself when it waits for them before the renderers, as it does on a
// loaded machine.
void RecordEffectJob(ParticleSystem&)
{
    int unset = -1;
    if (s_EffectFrame.stepAtJob.compare_exchange_strong(unset, s_EffectFrame.mainStep.load()))
        s_EffectFrame.jobOnWorker.store(std::this_thread::get_id() != s_EffectFrame.mainThread);
    s_EffectFrame.jobs.fetch_add(1);
}

void TraceEffectFrames(PlayerLoopStep step)
{
    EffectFrameTrace& trace = s_EffectFrame;
    trace.mainStep.store(static_cast<int>(step));
    ParticleSystemManager* manager = GetParticleSystemManager();
    if (manager == nullptr)
        return;
    if (step == PlayerLoopStep::TimeUpdate && manager->jobObserver == nullptr)
    {
        trace.mainThread = std::this_thread::get_id();
        manager->jobObserver = &RecordEffectJob;
    }
    if (step == PlayerLoopStep::ParticlesStartFrame)
    {
        trace.stepAtJob.store(-1);
        trace.jobs.store(0);
    }
    if (step == PlayerLoopStep::LateBehaviourUpdate)
    {
        // The late update goes on only once a worker has the job in hand.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (trace.jobs.load() == 0 && std::chrono::steady_clock::now() < deadline)
            std::this_thread::yield();
    }
    if (step != PlayerLoopStep::UpdateCameraRenderers || ++trace.frames != 4)
        return;
    DynamicArray<Object*> systems(kMemTempAlloc);
    FindObjectsOfClass(ParticleSystem::kClassID, &systems, true);
    for (Object* object : systems)
    {
        auto* system = static_cast<ParticleSystem*>(object);
        ConsolePrintf("Effect %s frame: jobs %d, on a worker %d, begun during the late update %d, complete before "
                      "the renderers %d, cycle advanced %d\n",
                      system->GetGameObject()->GetNameText(), trace.jobs.load(), trace.jobOnWorker.load() ? 1 : 0,
                      trace.stepAtJob.load() >= static_cast<int>(PlayerLoopStep::ParticlesStartFrame) &&
                          trace.stepAtJob.load() <= static_cast<int>(PlayerLoopStep::LateBehaviourUpdate),
                      manager->jobsRunning ? 0 : 1, system->GetRuntimeState().t > 0.0f ? 1 : 0);
    }
}
} // namespace

namespace
{
// In the third frame's script update: every mesh renderer of the scene, whether the queued pass
// put it in the scene registry, the mesh it draws and whether its node's box is where the
// renderer's world box is now (moved renderers' nodes wait in the dirty list for culling).
void TraceMeshRenderers(PlayerLoopStep step)
{
    static int s_Updates = 0;
    if (step != PlayerLoopStep::BehaviourUpdate || ++s_Updates != 3)
        return;
    DynamicArray<Object*> renderers(kMemTempAlloc);
    FindObjectsOfClass(MeshRenderer::kClassID, &renderers, false);
    const SceneRendererRegistry& registry = GetSceneRendererRegistry();
    ConsolePrintf("Mesh renderers %zu, dynamic scene nodes %zu\n", renderers.size(), registry.GetDynamicNodeCount());
    for (Object* object : renderers)
    {
        auto* renderer = static_cast<MeshRenderer*>(object);
        const int32_t handle = renderer->GetSceneHandle();
        const Mesh* mesh = renderer->GetMeshForRendering();
        const float nodeX = handle >= 0 ? registry.GetNodeBounds()[handle].m_Center.x : -1.0f;
        const float objectX = renderer->GetWorldAABB().m_Center.x;
        ConsolePrintf("Mesh renderer %s: in scene %d, mesh %s\n", renderer->GetGameObject()->GetNameText(), handle >= 0,
                      mesh != nullptr ? mesh->GetName().c_str() : "none");
        ConsolePrintf("Mesh renderer %s: node box current %d\n", renderer->GetGameObject()->GetNameText(),
                      handle >= 0 && std::fabs(nodeX - objectX) < 0.001f);
    }
    DynamicArray<Object*> textMeshes(kMemTempAlloc);
    FindObjectsOfClass(TextMesh::kClassID, &textMeshes, false);
    for (Object* object : textMeshes)
    {
        auto* textMesh = static_cast<TextMesh*>(object);
        const Mesh* mesh = textMesh->GetMesh();
        ConsolePrintf("Text mesh %s: \"%s\" in %s, %u quads\n", textMesh->GetGameObject()->GetNameText(),
                      textMesh->GetText().c_str(), textMesh->GetFont() != nullptr ? textMesh->GetFont()->GetName().c_str() : "no font",
                      mesh != nullptr ? mesh->GetVertexCount() / 4 : 0u);
    }
}
} // namespace

// The one-shot "Burst" is played by its script in Start and, on the pinned clock, destroyed by it
// in the first frame its half-second particles are gone in; the other effects play on.
TEST_F(SampleRun, TheBurstsScriptPlaysItAndDestroysItOnceItIsNoLongerAlive)
{
    const std::vector<uint8_t> mainData = WriteSampleScriptsMainData(kMovers, {}, {}, false, false, true);
    folder.WriteFile("Data/mainData", std::string(mainData.begin(), mainData.end()));
    const std::vector<std::string> lines = Run(60, std::string(), nullptr, {"-frametime", "0.02"});
    const int played = Find(lines, "Burst: Burst played");
    const int over = Find(lines, "Burst: Burst over after 0.48 s, destroyed");
    EXPECT_NE(played, -1);
    EXPECT_GT(over, played) << [&] {
        std::string seen;
        for (const std::string& line : lines)
            seen += line.find("Burst") != std::string::npos ? line + "\n" : std::string();
        return seen;
    }();
    EXPECT_NE(Find(lines, "Sparks: Effect after a second: alive True"), -1);
}

// Through the player's own loop: the effect is prepared at the particle step, simulated by a job
// on a worker while LateUpdate runs and complete before the renderers' update, its cycle advancing
// (frames take real time here, too little for a particle by the fourth).
TEST_F(SampleRun, TheEffectIsSimulatedOnAWorkerWhileLateUpdateRuns)
{
    const std::vector<uint8_t> mainData = WriteSampleScriptsMainData(kMovers, {}, {}, false, false, true);
    folder.WriteFile("Data/mainData", std::string(mainData.begin(), mainData.end()));
    const std::vector<std::string> lines = Run(6, std::string(), &TraceEffectFrames);
    // One job for each of the scene's four playing effects.
    const std::string expected = "Effect Sparks frame: jobs 4, on a worker 1, begun during the late update 1, "
                                 "complete before the renderers 1, cycle advanced 1";
    EXPECT_NE(Find(lines, expected), -1) << [&] {
        std::string seen;
        for (const std::string& line : lines)
            seen += line.rfind("Effect", 0) == 0 ? line + "\n" : std::string();
        return seen;
    }();
    // The effect's script tints and plays it and asks whether it is alive.
    EXPECT_NE(Find(lines, "Sparks: Effect started: alive True"), -1);
    EXPECT_NE(Find(lines, "Sparks: Effect at quit: alive True"), -1);
}

// The scene's floor and the cubes on its movers are read with their filters and renderers; the
// player's renderer preparation puts them into the scene registry (the floor's box is current;
// the movers' boxes are refreshed by culling).
TEST_F(SampleRun, TheScenesMeshRenderersEnterTheSceneThroughTheFramesQueuedPass)
{
    const std::vector<uint8_t> mainData = WriteSampleScriptsMainData(kMovers, {}, {}, false, false, true);
    folder.WriteFile("Data/mainData", std::string(mainData.begin(), mainData.end()));
    const std::vector<std::string> lines = Run(4, std::string(), &TraceMeshRenderers);
    // The skinned arm, the sprite renderer, the trail, the four effects' particle renderers and
    // the embers' legacy renderer are dynamic nodes beside the mesh renderers; the mesh maker's
    // two quads, made by its script, the Waver's cube, the post, the text mesh, the flip tile's bar
    // and the procedural cube are mesh renderers too.
    EXPECT_NE(Find(lines, "Mesh renderers " + std::to_string(kMovers + 8) + ", dynamic scene nodes " + std::to_string(kMovers + 16)), -1);
    for (const char* quad : {"Scripted Quad", "Text Shader Quad"})
        EXPECT_NE(Find(lines, std::string("Mesh renderer ") + quad + ": in scene 1, mesh "), -1) << quad;
    if (HasFailure())
        for (const std::string& line : lines)
            std::printf("console: %s\n", line.c_str());
    EXPECT_NE(Find(lines, "Mesh renderer Floor: in scene 1, mesh Sample Floor"), -1);
    EXPECT_NE(Find(lines, "Mesh renderer Floor: node box current 1"), -1);
    for (int32_t i = 0; i < kMovers; ++i)
        EXPECT_NE(Find(lines, "Mesh renderer Mover " + std::to_string(i) + ": in scene 1, mesh Sample Cube"), -1);
}

namespace
{
// In the fourth script update: each sprite renderer with its sprite, whether its texture is bound
// as "_MainTex", whether the sprite's coordinates were generated when it woke (the corner's), and
// whether the queued pass put it into the scene; each trail with its points, its newest point
// at its object.
void TraceSpritesAndTrails(PlayerLoopStep step)
{
    static int s_Updates = 0;
    if (step != PlayerLoopStep::BehaviourUpdate || ++s_Updates != 4)
        return;
    DynamicArray<Object*> objects(kMemTempAlloc);
    FindObjectsOfClass(SpriteRenderer::kClassID, &objects, false);
    for (Object* object : objects)
    {
        auto* renderer = static_cast<SpriteRenderer*>(object);
        const Sprite* sprite = renderer->GetResolvedSprite();
        TextureID texture = 0;
        const ShaderPropertyBlock* block = renderer->GetTextureProperties();
        const bool bound = block != nullptr && block->GetTexture(FastPropertyName::FromString("_MainTex"), texture) &&
                           texture != 0;
        const bool generated = sprite != nullptr && !sprite->GetRenderData().uvsDirty &&
                               sprite->GetRenderData().vertices.size() == 4;
        const Vector2f corner = generated ? sprite->GetRenderData().vertices[2].uv : Vector2f(-1, -1);
        ConsolePrintf("Sprite renderer %s: sprite %s, texture bound %d, coordinates generated %d, corner %.2f %.2f, "
                      "in scene %d\n",
                      renderer->GetGameObject()->GetNameText(), sprite != nullptr ? sprite->GetName().c_str() : "none",
                      bound, generated, corner.x, corner.y, renderer->GetSceneHandle() >= 0);
    }
    objects.Clear();
    FindObjectsOfClass(TrailRenderer::kClassID, &objects, false);
    for (Object* object : objects)
    {
        auto* trail = static_cast<TrailRenderer*>(object);
        const Vector3f at = trail->GetGameObject()->GetTransform()->GetPosition();
        const bool newestAtObject = !trail->GetPoints().empty() && SqrMagnitude(trail->GetPoints().front() - at) < 1e-8f;
        ConsolePrintf("Trail on %s: more than one point %d, newest at the object %d, updated every frame %d\n",
                      trail->GetGameObject()->GetNameText(), trail->GetPoints().size() > 1, newestAtObject,
                      trail->IsUpdateQueued());
        const Vector4f wind = GetWindForceAt(GetWindZoneList(), trail->GetWorldAABB());
        // Rounded to the printed digits, and adding zero turns -0 into 0.
        const auto shown = [](float value) { return std::round(value * 100.0f) / 100.0f + 0.0f; };
        ConsolePrintf("Wind on %s: %.2f %.2f %.2f turbulence %.2f\n", trail->GetGameObject()->GetNameText(),
                      shown(wind.x), shown(wind.y), shown(wind.z), shown(wind.w));
    }
}
} // namespace

// The scene's sprite and the trail behind its first mover are read and run through the player's
// frames: the sprite's coordinates are made at its awakening, its renderer binds the texture and
// enters the scene; the trail gathers the mover's path.
TEST_F(SampleRun, TheScenesSpriteAndTrailRunThroughThePlayersFrames)
{
    const std::vector<uint8_t> mainData = WriteSampleScriptsMainData(kMovers, {}, {}, false, false, true);
    folder.WriteFile("Data/mainData", std::string(mainData.begin(), mainData.end()));
    const std::vector<std::string> lines = Run(6, std::string(), &TraceSpritesAndTrails);
    EXPECT_NE(Find(lines, "Sprite renderer Sprite: sprite Sample Sprite, texture bound 1, coordinates generated 1, "
                          "corner 1.00 1.00, in scene 1"),
              -1);
    EXPECT_NE(Find(lines, "Trail on Mover 0: more than one point 1, newest at the object 1, updated every frame 1"), -1);
    // The scene's wind zone joined the zone list when its object became active.
    EXPECT_NE(Find(lines, "Wind on Mover 0: 2.00 0.00 0.00 turbulence 0.50"), -1);
    // The mesh maker's Start made its quads, materials and checker texture through the bindings
    // (without the default resources, both materials are of its text shader).
    EXPECT_NE(Find(lines, "Mesh Maker: Made quads: Sample/Scripted Tint and Sample/Scripted Tint, checker 64x64"), -1);
}

// The sample's terrain maker, through the player's own start-up and first frame: it makes a
// terrain game object of the scene's hills (the terrain writer's, 129 samples a side, 2 m a cell
// and 40 m high), which becomes the active terrain; its heights at two points are the hills'
// there, and a ray straight down meets the terrain's collider at the first one's height above
// the terrain's position.
TEST_F(SampleRun, TheTerrainMakersTerrainIsActiveAndItsColliderMeetsARayAtItsHeight)
{
    WriteWholeApplication();
    const std::vector<std::string> lines = Run(2);
    EXPECT_NE(Find(lines, "Terrain Maker: Active terrain: Terrain of Sample Hills"), -1);
    MadeObjects made;
    auto* hills = made.Make<TerrainData>();
    FillHillHeights(hills->GetHeightmap(), 3, Vector3f(2.0f, 40.0f, 2.0f));
    const float* position = Sample::kSampleTerrainPosition;
    std::vector<float> heights;
    for (const auto& [x, z] : Sample::kSampleTerrainPoints)
    {
        const std::string prefix = "Terrain Maker: Height at (" + FormatString("%g, %g", x, z) + "): ";
        float height = -1.0f;
        for (const std::string& line : lines)
            if (line.compare(0, prefix.size(), prefix) == 0)
                EXPECT_EQ(std::sscanf(line.c_str() + prefix.size(), "%f", &height), 1) << line;
        EXPECT_NEAR(height,
                    hills->GetHeightmap().GetInterpolatedHeight((x - position[0]) / 256.0f, (z - position[2]) / 256.0f),
                    0.0006f)
            << prefix;
        heights.push_back(height);
    }
    ASSERT_EQ(heights.size(), 2u);
    EXPECT_GT(std::fabs(heights[0] - heights[1]), 1.0f);
    const std::string ray = FormatString("Terrain Maker: Ray down at (%g, %g) hits Terrain at y ",
                                         Sample::kSampleTerrainPoints[0][0], Sample::kSampleTerrainPoints[0][1]);
    float hitY = 0.0f;
    for (const std::string& line : lines)
        if (line.compare(0, ray.size(), ray) == 0)
            EXPECT_EQ(std::sscanf(line.c_str() + ray.size(), "%f", &hitY), 1) << line;
    EXPECT_NEAR(hitY, position[1] + heights[0], 0.0015f);
    if (HasFailure())
        for (const std::string& line : lines)
            std::printf("console: %s\n", line.c_str());
}

namespace
{
// Where the meadow frame's camera stands: 1.4 m above the hills' ground at this point, looking
// along +z and 14 degrees down, across the grass of a flat stretch.
constexpr float kMeadowEye[2] = {-58.0f, 70.0f};

// Seats the main camera in the meadow before each frame's scripts run, once the terrain maker
// has made the terrain.
void SeatCameraInTheMeadow(PlayerLoopStep step)
{
    if (step != PlayerLoopStep::BehaviourUpdate || GetITerrainManager() == nullptr)
        return;
    TerrainInstance* terrain = GetITerrainManager()->GetActiveTerrain();
    Camera* camera = FindMainCamera();
    if (terrain == nullptr || camera == nullptr || camera->GetGameObject() == nullptr)
        return;
    Transform* eye = camera->GetGameObject()->GetTransform();
    const Vector3f ground(kMeadowEye[0], 0.0f, kMeadowEye[1]);
    eye->SetPosition(Vector3f(ground.x, terrain->SampleHeight(ground) + Sample::kSampleTerrainPosition[1] + 1.4f, ground.z));
    eye->SetRotation(AxisAngleToQuaternion(Vector3f(1.0f, 0.0f, 0.0f), 14.0f * 3.14159265f / 180.0f));
}
} // namespace

// The sample hills' meadow through the player's frames: grass billboards stand thick on the flat
// ground before the camera (their tufts packed into the detail atlas while the scene loaded) and
// thin out towards the detail distance, with stones among them; the wave time is pinned by the
// frame time, so every run draws the same frame. The crop lies between the GUI's panels. The
// hills' own ground is an even, lighter green there (without grass no pixel of the lower band is
// dark green); the tufts' shaded blades over it make a fifth of the band dark green.
TEST_F(SampleRun, TheMeadowsGrassStandsOnTheSampleHills)
{
    constexpr int kLeft = 360, kTop = 330, kWidth = 460, kHeight = 240;
    WriteWholeApplication();
    const std::string frame = ApplicationFolder() + "/meadow.png";
    const std::vector<std::string> lines =
        Run(4, std::string(), &SeatCameraInTheMeadow, {"-screen", "1280x720@1", "-frametime", "0.05", "-png", frame});
    EXPECT_EQ(Find(lines, "Unable to find shaders used for the terrain engine. Please include Nature/Terrain/Diffuse "
                          "shader in Graphics settings."),
              -1);
    const std::vector<uint8_t> crop = ReadFrameCrop(frame, kLeft, kTop, kWidth, kHeight);
    ASSERT_FALSE(crop.empty()) << frame;
    int darkBlades = 0, band = 0;
    for (int y = kHeight - 60; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x, ++band)
        {
            const uint8_t* pixel = crop.data() + (size_t(y) * kWidth + size_t(x)) * 4;
            darkBlades += pixel[1] < 80 && pixel[1] > pixel[0] && pixel[1] > pixel[2] ? 1 : 0;
        }
    EXPECT_GT(darkBlades, band / 10) << "dark green pixels of " << band;
    EXPECT_LT(darkBlades, band * 9 / 10) << "the ground shows between the tufts";
    ExpectMatchesGoldenFrame(KESTO_SOURCE_DIR "/Tests/Sample/Golden/sample_meadow.png", kWidth, kHeight, crop);
    if (HasFailure())
        for (const std::string& line : lines)
            std::printf("console: %s\n", line.c_str());
}

namespace
{
// Where each navigation agent and obstacle stands when the scripts' Update begins, whether the
// agent is a member of the crowd and the obstacle carves, and whether each off-mesh link has its
// run-time link.
void TraceNavigation(PlayerLoopStep step)
{
    NavMeshManager* manager = GetNavMeshManager();
    if (step != PlayerLoopStep::BehaviourUpdate || manager == nullptr)
        return;
    for (size_t i = 0; i < manager->GetOffMeshLinkCount(); ++i)
    {
        const OffMeshLink* link = manager->GetOffMeshLink(i);
        ConsolePrintf("Off-mesh link %s built %d\n", link->GetGameObject()->GetName().c_str(),
                      link->GetDynamicLinkRef() != 0 ? 1 : 0);
    }
    for (size_t i = 0; i < manager->GetObstacleCount(); ++i)
    {
        NavMeshObstacle* obstacle = manager->GetObstacle(i);
        const Vector3f at = obstacle->GetGameObject()->GetTransform()->GetPosition();
        ConsolePrintf("Obstacle %s carving %d at %.4f %.4f %.4f\n", obstacle->GetGameObject()->GetName().c_str(),
                      obstacle->CarvingIndex() != -1 ? 1 : 0, at.x, at.y, at.z);
    }
    for (size_t i = 0; i < manager->GetAgentCount(); ++i)
    {
        NavMeshAgent* agent = manager->GetAgent(i);
        const Vector3f at = agent->GetGameObject()->GetTransform()->GetPosition();
        ConsolePrintf("Agent %s crowd %d at %.4f %.4f %.4f\n", agent->GetGameObject()->GetName().c_str(),
                      agent->IsInCrowd() ? 1 : 0, at.x, at.y, at.z);
    }
}

struct AgentLine
{
    int crowd = 0;
    float x = 0.0f, y = 0.0f, z = 0.0f;
};

// The traced positions of one agent ("Agent Nav Walker crowd") or obstacle ("Obstacle Nav Door
// carving"), frame by frame.
std::vector<AgentLine> TracedLines(const std::vector<std::string>& lines, const std::string& what = "Agent Nav Walker crowd")
{
    std::vector<AgentLine> traced;
    const std::string format = what + " %d at %f %f %f";
    for (const std::string& line : lines)
    {
        AgentLine at;
        if (std::sscanf(line.c_str(), format.c_str(), &at.crowd, &at.x, &at.y, &at.z) == 4)
            traced.push_back(at);
    }
    return traced;
}
} // namespace

TEST_F(SampleRun, TheNavWalkerWalksOverTheHillsRoundTheSlidingDoorToTheNavigationGoal)
{
    WriteWholeApplication();
    const float* corner = Sample::kSampleTerrainPosition;
    const float goal[3] = {corner[0] + 70.0f, corner[1] + 10.0f, corner[2] + 120.0f};
    const std::vector<std::string> more = {"-frametime", "0.2", "-navgoal",
                                           FormatString("%g,%g,%g", goal[0], goal[1], goal[2])};
    const std::vector<std::string> lines = Run(50, std::string(), &TraceNavigation, more);
    const std::vector<AgentLine> walker = TracedLines(lines);
    ASSERT_GE(walker.size(), 40u);
    // The scene's off-mesh link joins its ends on the hills from the first frame on.
    EXPECT_NE(Find(lines, "Off-mesh link Nav Link built 1"), -1);
    EXPECT_EQ(Find(lines, "Off-mesh link Nav Link built 0"), -1);
    // On the mesh from the first frame, starting where the scene put it.
    EXPECT_EQ(walker.front().crowd, 1);
    EXPECT_NEAR(walker.front().x, corner[0] + 40.5f, 1e-3f);
    EXPECT_NEAR(walker.front().z, corner[2] + 100.25f, 1e-3f);
    // At the end within its stopping distance of the goal, its feet on the hills: the terrain maker
    // logs their height under its start, half a metre below the capsule's centre.
    const AgentLine& last = walker.back();
    EXPECT_EQ(last.crowd, 1);
    EXPECT_LT(std::hypot(last.x - goal[0], last.z - goal[2]), 0.5f + 0.05f);
    MadeObjects made;
    auto* hills = made.Make<TerrainData>();
    FillHillHeights(hills->GetHeightmap(), 3, Vector3f(2.0f, 40.0f, 2.0f));
    const float ground =
        corner[1] + hills->GetHeightmap().GetInterpolatedHeight((last.x - corner[0]) / 256.0f, (last.z - corner[2]) / 256.0f);
    EXPECT_NEAR(last.y - 0.5f, ground, 0.05f);
    // It went there by walking: no frame jumps further than its speed allows, but for the few
    // centimetres a hole the door cut where it stood moves it to the nearest ground.
    for (size_t i = 1; i < walker.size(); ++i)
        EXPECT_LE(std::hypot(walker[i].x - walker[i - 1].x, walker[i].z - walker[i - 1].z), 6.0f * 0.2f + 0.05f) << i;

    // The door (1 x 4 metres, its long side along z) slides along z across the straight way and
    // carves itself out of the mesh as it goes; the walker never stands in it and leaves the
    // straight way to go round it.
    const std::vector<AgentLine> door = TracedLines(lines, "Obstacle Nav Door carving");
    ASSERT_EQ(door.size(), walker.size());
    EXPECT_EQ(door.front().crowd, 1);
    EXPECT_GT(std::fabs(door[20].z - door.front().z), 5.0f);
    float widest = 0.0f;
    const float start[2] = {walker.front().x, walker.front().z};
    const float way[2] = {goal[0] - start[0], goal[2] - start[1]};
    const float wayLength = std::hypot(way[0], way[1]);
    for (size_t i = 0; i < walker.size(); ++i)
    {
        EXPECT_FALSE(std::fabs(walker[i].x - door[i].x) < 0.95f && std::fabs(walker[i].z - door[i].z) < 2.0f) << i;
        const float off = std::fabs(way[0] * (walker[i].z - start[1]) - way[1] * (walker[i].x - start[0])) / wayLength;
        widest = std::max(widest, off);
    }
    // Over the hills alone it strays about 1.4 metres from the straight way.
    EXPECT_GT(widest, 3.0f);

    // The same walk on every run.
    const std::vector<AgentLine> again = TracedLines(Run(50, std::string(), &TraceNavigation, more));
    ASSERT_EQ(again.size(), walker.size());
    for (size_t i = 0; i < walker.size(); ++i)
        EXPECT_TRUE(again[i].x == walker[i].x && again[i].y == walker[i].y && again[i].z == walker[i].z) << i;
    if (HasFailure())
        for (const std::string& line : lines)
            std::printf("console: %s\n", line.c_str());
}

namespace
{
// In the first script update: the clear shader from the default resources, parsed from its text,
// the shaders found by name, each prepared on the player's device, and a material made from the
// game's own shader text.
void ProbeShaders(PlayerLoopStep step)
{
    static bool s_Probed = false;
    if (step != PlayerLoopStep::BehaviourUpdate || s_Probed)
        return;
    s_Probed = true;
    GfxDevice* device = GetCurrentGfxDevice();
    for (const char* name : {"UI/Default", "UI/Default Font", "Diffuse", "Self-Illumin/Diffuse", "Custom/Fadein",
                             "Hidden/TerrainEngine/Splatmap/Lightmap-FirstPass", "Hidden/TerrainEngine/BillboardTree"})
    {
        Shader* shader = FindShaderByName(name);
        const bool prepared = shader != nullptr && device != nullptr && shader->PrepareForDevice(*device);
        ConsolePrintf("Shader %s: found %d prepared %d passes %d\n", name, shader != nullptr, prepared,
                      shader != nullptr ? shader->GetPassCount() : -1);
    }
    // The engine's own hidden shaders are in no mapper: cameras find their depth shaders by name.
    for (const char* name : {"Hidden/Camera-DepthTexture", "Hidden/Camera-DepthNormalTexture"})
    {
        Shader* shader = FindShaderByName(name);
        ConsolePrintf("Hidden shader %s: found %d prepared %d\n", name, shader != nullptr,
                      shader != nullptr && device != nullptr && shader->PrepareForDevice(*device));
    }
    if (Shader* terrain = FindShaderByName("Hidden/TerrainEngine/Splatmap/Lightmap-FirstPass"))
        if (Shader* addPass = terrain->GetDependency("AddPassShader"))
            ConsolePrintf("Terrain add pass: %s\n", addPass->GetShaderName().c_str());
    if (Shader* clear = GetBuiltinClearShader())
        ConsolePrintf("Clear shader %s: %d passes, text %d\n", clear->GetShaderName().c_str(), clear->GetPassCount(),
                      !clear->GetScriptText().empty());
    Material* material = CreateMaterialWithShaderText(
        "Shader \"Vertex Color Only\"{Subshader{BindChannels{Bind \"vertex\", vertex Bind \"color\", color}Pass{}}}");
    if (material != nullptr)
        ConsolePrintf("Material %s: pass usable %d\n", material->GetName().c_str(), material->ApplyPass(0) != nullptr);
}
} // namespace

// The default resources as the data tool writes them: the player's clear shader is parsed from
// its text, and a script's material from the game's own shader text draws.
TEST_F(SampleRun, ThePlayersShadersAreReadFromTheirText)
{
    if (std::getenv(kFolderVariable) == nullptr)
    {
        const std::string command = std::string("'") + KESTO_DATA_PROGRAM + "' write-default-resources '" +
                                    (folder / "Data/kesto default resources") + "' >/dev/null";
        ASSERT_EQ(std::system(command.c_str()), 0) << command;
    }
    const std::vector<std::string> lines = Run(1, std::string(), &ProbeShaders);
    for (const char* line : {"Clear shader Hidden/Internal-Clear: 8 passes, text 1", "Material Vertex Color Only: pass usable 1",
                             "Hidden shader Hidden/Camera-DepthTexture: found 1 prepared 1",
                             "Hidden shader Hidden/Camera-DepthNormalTexture: found 1 prepared 1"})
        EXPECT_NE(Find(lines, line), -1) << line;
    if (HasFailure())
        for (const std::string& line : lines)
            std::printf("console: %s\n", line.c_str());
}

// With the default resources the data tool writes, the text maker's Start finds the built-in
// font, lays its line out through the managed text generator and shows it in a mesh with the
// font's material, through the player's own start-up and frames.
TEST_F(SampleRun, TheTextMakerLaysItsLineOutWithTheBuiltInFont)
{
    if (std::getenv(kFolderVariable) == nullptr)
    {
        const std::string command = std::string("'") + KESTO_DATA_PROGRAM + "' write-default-resources '" +
                                    (folder / "Data/kesto default resources") + "' >/dev/null";
        ASSERT_EQ(std::system(command.c_str()), 0) << command;
    }
    const std::vector<uint8_t> mainData = WriteSampleScriptsMainData(kMovers, {}, {}, false, false, true);
    folder.WriteFile("Data/mainData", std::string(mainData.begin(), mainData.end()));
    const std::vector<std::string> lines = Run(2, std::string(), &TraceMeshRenderers);
    EXPECT_NE(Find(lines, "Text Maker: Laid out \"Kesto 4.6\": 8 glyphs on 1 line(s)"), -1);
    // The scene's text mesh laid its word out in the built-in font and its renderer shows it.
    EXPECT_NE(Find(lines, "Text mesh Text Mesh: \"Kesto\" in Arial.ttf, 5 quads"), -1);
    EXPECT_NE(Find(lines, "Mesh renderer Text Mesh: in scene 1, mesh TextMesh"), -1);
    if (HasFailure())
        for (const std::string& line : lines)
            std::printf("console: %s\n", line.c_str());
}


TEST_F(SampleRun, TheMusicLoopsFromTheStartAndATapPlaysTheEffectIntoTheMixFile)
{
    const std::vector<uint8_t> mainData = WriteSampleScriptsMainData(kMovers, {}, {}, false, false, false, true);
    folder.WriteFile("Data/mainData", std::string(mainData.begin(), mainData.end()));
    const std::string mixFile = ApplicationFolder() + "/mix.wav";
    const std::vector<std::string> lines =
        Run(80, "70 touch 0 down 100 200\n71 touch 0 up\n", nullptr, {"-audio-out", mixFile});
    EXPECT_NE(Find(lines, "Music: frame 70 tap sound played"), -1);
    // The script filter hears each mixed block (800 frames a frame) and leaves it as it is, as
    // does the distortion filter at level 0; the reverb zone is too far off to be heard.
    EXPECT_NE(Find(lines, "Music: frame 60 script filter heard 800 frames a block"), -1);

    // The listener at the origin looks along +z with +x on its right; the music plays 5 units
    // away (logarithmic rolloff from 1), 3 of them to the right.
    const std::vector<int16_t> music = SampleMusicSamples();
    const float gain = kSampleMusicVolume * (1.0f / 5.0f);
    const float left = 1.0f - 3.0f / 5.0f;
    const float right = 1.0f;
    const std::vector<float> mix = ReadWavSamples(mixFile);
    // 79 mixing frames of 800 samples each: the first update only starts the clock.
    ASSERT_GE(mix.size(), size_t(2 * 79 * 800));
    // Within the 16-bit file's rounding.
    constexpr float kTolerance = 1.5f / 32768.0f;
    for (int32_t frame = 0; frame < kSampleSoundRate; ++frame)
    {
        const float m = music[frame % music.size()] / 32768.0f * gain;
        ASSERT_NEAR(mix[2 * frame], m * left, kTolerance) << frame;
        ASSERT_NEAR(mix[2 * frame + 1], m * right, kTolerance) << frame;
    }
    // After the tap the effect sounds above the music.
    float loudestDifference = 0.0f;
    for (size_t frame = kSampleSoundRate; 2 * frame + 1 < mix.size(); ++frame)
    {
        const float m = music[frame % music.size()] / 32768.0f * gain;
        loudestDifference = std::max(loudestDifference, std::fabs(mix[2 * frame + 1] - m * right));
    }
    EXPECT_GT(loudestDifference, 0.05f);
}

namespace
{
// After each frame's video-texture update: which camera frame of the synthetic camera's pattern
// a camera texture that got one shows in its image buffer (its rows bottom first).
void ProbeCameraTexture(PlayerLoopStep step)
{
    static int s_Frame = 0;
    static uint64_t s_NextCameraFrame = 0;
    if (step == PlayerLoopStep::BehaviourUpdate)
        ++s_Frame;
    if (step != PlayerLoopStep::CanvasSubmit)
        return;
    DynamicArray<Object*> textures(kMemTempAlloc);
    FindObjectsOfClass(WebCamTexture::kClassID, &textures, false);
    for (Object* object : textures)
    {
        auto& texture = *static_cast<WebCamTexture*>(object);
        if (!texture.WasUpdatedThisFrame())
            continue;
        const uint32_t* pixels = texture.GetImageBuffer();
        const int width = texture.GetVideoWidth(), height = texture.GetVideoHeight();
        CVPixelBufferRef expected = nullptr;
        if (pixels == nullptr ||
            CVPixelBufferCreate(size_t(width), size_t(height), kCVPixelFormatType_32BGRA, nullptr, &expected) !=
                kCVReturnSuccess)
            continue;
        // The frames are numbered from the first this texture's capture made; later ones are
        // looked for from the one after the last seen.
        int64_t shown = -1;
        for (uint64_t candidate = s_NextCameraFrame; candidate < s_NextCameraFrame + 8 && shown < 0; ++candidate)
        {
            HostFillTestPattern(expected, candidate);
            bool same = true;
            for (int row = 0; row < height && same; ++row)
                same = std::memcmp(pixels + size_t(row) * width, expected->bytes.data() + size_t(height - 1 - row) * expected->bytesPerRow,
                                   size_t(width) * 4) == 0;
            if (same)
                shown = static_cast<int64_t>(candidate);
        }
        CVBufferRelease(expected);
        if (shown >= 0)
            s_NextCameraFrame = static_cast<uint64_t>(shown) + 1;
        ConsolePrintf("Frame %d camera texture %dx%d shows camera frame %lld\n", s_Frame, width, height,
                      static_cast<long long>(shown));
    }
}
} // namespace

// The sample's camera view plays a camera texture over the shell's synthetic camera: with the
// clock pinned, the camera's frames (30 a second) reach the texture at the start of the shown
// frames (50 a second) they are due by, each frame's pattern in the texture's image buffer,
// none dropped and every run alike.
TEST_F(SampleRun, TheCameraViewsTextureShowsEachFrameOfTheSyntheticCameraOnThePinnedClock)
{
    const std::vector<uint8_t> mainData = WriteSampleScriptsMainData(kMovers, {}, {}, false, false, false, true);
    folder.WriteFile("Data/mainData", std::string(mainData.begin(), mainData.end()));
    const std::vector<std::string> lines = Run(12, std::string(), &ProbeCameraTexture, {"-frametime", "0.02"});
    std::vector<std::string> shown;
    for (const std::string& line : lines)
        if (line.find(" camera texture ") != std::string::npos || line.find("camera frame 352") != std::string::npos)
            shown.push_back(line);
    // Played in the script's Start; the first frame is due at once, each next one 1/30 s later.
    const std::vector<std::string> expected = {"Frame 3 camera texture 352x288 shows camera frame 0",
                                               "Camera View: update 4 first camera frame 352x288, playing True",
                                               "Frame 5 camera texture 352x288 shows camera frame 1",
                                               "Frame 7 camera texture 352x288 shows camera frame 2",
                                               "Frame 8 camera texture 352x288 shows camera frame 3",
                                               "Frame 10 camera texture 352x288 shows camera frame 4",
                                               "Frame 12 camera texture 352x288 shows camera frame 5",
                                               "Frame 13 camera texture 352x288 shows camera frame 6"};
    EXPECT_EQ(shown, expected);
}


namespace
{
// The crate bundle served over loopback to the sample's bundle script; each frame lets the URL
// loader and the reader's worker move, so the download ends within the run on any machine.
void ServeCrateBundleInFrames(PlayerLoopStep step)
{
    static LocalHTTPServer* s_Server = nullptr;
    if (s_Server == nullptr)
    {
        CrateBundleOptions options;
        options.withScript = true;
        const std::vector<uint8_t> container = WriteCrateBundle(options);
        const std::string body(container.begin(), container.end());
        s_Server = new LocalHTTPServer(
            [body](const LocalHTTPRequest&, LocalHTTPReply& reply) { reply.Respond(200, "OK", {}, body); });
        Sample::SetBundleDemoURL(s_Server->URL("/Crate.kesto3d"));
    }
    if (step != PlayerLoopStep::UpdateWebFileReaders)
        return;
    for (int round = 0; round < 4; ++round)
        HostMainURLLoader().Pump(5);
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
}
} // namespace

// A script downloads the crate bundle from a local server, takes the bundle, loads the prefab by
// name and type and places it; the copy's own script wakes, starts and updates. Asked again, the
// request gives the same bundle; the bundle's refusals reach the script as exceptions; after an
// unload keeping its objects the prefab still places, while the bundle itself is gone; the same
// download opens anew and an unload with its objects takes the prefab.
TEST_F(SampleRun, AScriptLoadsAPrefabFromADownloadedBundleAndPlacesIt)
{
    const std::vector<uint8_t> mainData = WriteSampleScriptsMainData(kMovers, {}, {}, false, false, false, false, true);
    folder.WriteFile("Data/mainData", std::string(mainData.begin(), mainData.end()));
    const std::vector<std::string> lines = Run(40, std::string(), &ServeCrateBundleInFrames);

    const std::vector<std::string> expected = {
        "Bundles: opened True",
        "Bundles: asked again, same bundle True",
        "Bundles: loaded Crate",
        "Bundles: main asset Crate",
        "Bundles: notes A crate with a lid.",
        "Bundles: load without type raises System.NullReferenceException '(null)'",
        "Bundles: request asset is the prefab True",
        "Bundles: request without bundle raises System.NullReferenceException '",
        "Bundles: create request without operation raises System.NullReferenceException 'GetRef'",
        "Crate(Clone): Awake",
        "Bundles: placed Crate(Clone)",
        "Bundles: unloaded keeping its objects, prefab alive True",
        "Bundles: after unload Load raises System.NullReferenceException ''",
        "Bundles: after unload mainAsset raises System.NullReferenceException ''",
        "Bundles: reopened, new bundle True",
        "Bundles: unloaded with its objects, prefab alive False",
    };
    // In order; a line ending in an open quote stands for any message.
    int previous = -1;
    for (const std::string& line : expected)
    {
        int at = -1;
        for (size_t i = 0; i < lines.size() && at < 0; ++i)
            if (lines[i] == line || (line.back() == '\'' && lines[i].rfind(line, 0) == 0 && lines[i].size() > line.size()))
                at = static_cast<int>(i);
        EXPECT_GT(at, previous) << line;
        previous = std::max(previous, at);
    }
    // Both copies wake, start and update, each once.
    EXPECT_EQ(Count(lines, "Crate(Clone): Awake"), 2);
    EXPECT_EQ(Count(lines, "Crate(Clone): Start"), 2);
    EXPECT_EQ(Count(lines, "Crate(Clone): Update"), 2);
    EXPECT_LT(Find(lines, "Crate(Clone): Awake"), Find(lines, "Crate(Clone): Start"));
    EXPECT_LT(Find(lines, "Crate(Clone): Start"), Find(lines, "Crate(Clone): Update"));
    for (const std::string& line : lines)
        EXPECT_EQ(line.find("Bundles: download failed"), std::string::npos) << line;
}

namespace
{
// The run's cache budget: the whole of it, or too little for the crate.
uint64_t s_CrateCacheMaximum = DownloadCache::kSharedMaximum;
constexpr int32_t kCrateCacheVersion = 2;

void ServeCrateBundleForTheCache(PlayerLoopStep step)
{
    static bool s_Prepared = false;
    if (!s_Prepared)
    {
        s_Prepared = true;
        GetDownloadCache().SetCurrentCache(DownloadCache::kSharedFolderName, s_CrateCacheMaximum);
    }
    ServeCrateBundleInFrames(step);
}
} // namespace

// The bundle script's crate download made for the download cache at version 2: with
// room its files become an entry of the cache on disk (the cache has no load-back, so the bundle
// does not open); without room the download goes on in memory and the script places the prefab.
// (One run per test: a run is a death test, whose child process replays the test up to its run.)
void ExpectCrateDownloadMadeForTheCache(SampleRun& test, const std::vector<std::string>& lines, const std::string& entry,
                                        bool cached)
{
    int cachedLines = 0;
    for (const std::string& line : lines)
        cachedLines += line.find("/Crate.kesto3d cached to " + entry) != std::string::npos;
    EXPECT_EQ(cachedLines, cached ? 1 : 0);
    EXPECT_EQ(Count(lines, "Bundles: opened True") > 0, !cached);
    EXPECT_EQ(Count(lines, "Bundles: opened False") > 0, cached);
    EXPECT_EQ(Count(lines, "Crate(Clone): Awake"), cached ? 0 : 2);
    EXPECT_EQ(Count(lines, "Bundles: placed Crate(Clone)") > 0, !cached);
    for (const std::string& line : lines)
        EXPECT_EQ(line.find("Bundles: download failed"), std::string::npos) << line;

    std::vector<std::string> names;
    EXPECT_EQ(ReadCacheEntryInfo(entry, nullptr, &names), cached);
    EXPECT_EQ(names.empty(), !cached);
    struct stat status{};
    EXPECT_EQ(stat((entry + "/__lock").c_str(), &status), -1);
    for (const std::string& name : names)
        EXPECT_EQ(stat((entry + "/" + name).c_str(), &status), 0) << name;
    if (test.HasFailure())
        for (const std::string& line : lines)
            std::printf("console: %s\n", line.c_str());
}

TEST_F(SampleRun, ABundleDownloadMadeForTheCacheLeavesItsEntryOnDisk)
{
    const std::vector<uint8_t> mainData = WriteSampleScriptsMainData(kMovers, {}, {}, false, false, false, false, true, kCrateCacheVersion);
    folder.WriteFile("Data/mainData", std::string(mainData.begin(), mainData.end()));
    // The run's process finds the parent's folder in the environment.
    const char* parentHome = std::getenv("KESTO_DATA_HOME");
    const std::string dataHome = parentHome != nullptr ? std::string(parentHome) : folder / "data-home";
    s_CrateCacheMaximum = DownloadCache::kSharedMaximum;
    setenv("KESTO_DATA_HOME", dataHome.c_str(), 1);
    const std::vector<std::string> lines = Run(40, std::string(), &ServeCrateBundleForTheCache);
    unsetenv("KESTO_DATA_HOME");
    ExpectCrateDownloadMadeForTheCache(*this, lines,
                                       dataHome + "/Library/KestoCache/Shared/" + GetCacheEntryName("/Crate.kesto3d", kCrateCacheVersion), true);
}

TEST_F(SampleRun, ABundleDownloadMadeForTheCacheWithoutRoomOpensFromMemory)
{
    const std::vector<uint8_t> mainData = WriteSampleScriptsMainData(kMovers, {}, {}, false, false, false, false, true, kCrateCacheVersion);
    folder.WriteFile("Data/mainData", std::string(mainData.begin(), mainData.end()));
    // The run's process finds the parent's folder in the environment.
    const char* parentHome = std::getenv("KESTO_DATA_HOME");
    const std::string dataHome = parentHome != nullptr ? std::string(parentHome) : folder / "data-home";
    s_CrateCacheMaximum = 64;
    setenv("KESTO_DATA_HOME", dataHome.c_str(), 1);
    const std::vector<std::string> lines = Run(40, std::string(), &ServeCrateBundleForTheCache);
    unsetenv("KESTO_DATA_HOME");
    ExpectCrateDownloadMadeForTheCache(*this, lines,
                                       dataHome + "/Library/KestoCache/Shared/" + GetCacheEntryName("/Crate.kesto3d", kCrateCacheVersion), false);
}

namespace
{
// Prints every render hook it hears with what the hook can see of the main surface.
class PrintingRenderDelegate : public RenderPluginDelegate
{
public:
    bool Answers(KestoSelector) const override { return true; }
    void MainDisplayInited(KestoDisplaySurfaceBase* surface) override
    {
        RenderPluginDelegate::MainDisplayInited(surface);
        ConsolePrintf("hook mainDisplayInited buffers %d\n", Built());
    }
    void OnBeforeMainDisplaySurfaceRecreate(const RenderingSurfaceParams* params) override
    {
        ConsolePrintf("hook before %dx%d samples %d\n", params->renderWidth, params->renderHeight, params->sampleCount);
    }
    void OnAfterMainDisplaySurfaceRecreate() override { ConsolePrintf("hook after buffers %d\n", Built()); }
    void OnOrientationChange(int orientation) override { ConsolePrintf("hook orientation %d\n", orientation); }
    void OnFrameResolved() override { ConsolePrintf("hook frameResolved\n"); }

private:
    int Built() const
    {
        const KestoDisplaySurfaceBase* surface = GetMainDisplaySurface();
        return surface != nullptr && surface->engineColorBuffer != nullptr ? 1 : 0;
    }
};

class PrintingDelegateController : public KestoAppController
{
public:
    using KestoAppController::KestoAppController;
    void ShouldAttachRenderDelegate() override { SetRenderDelegate(std::make_shared<PrintingRenderDelegate>()); }
    void WillTerminate(HostApplication& application) override
    {
        ConsolePrintf("presented frames %llu\n", static_cast<unsigned long long>(GetPresentedFrameCount()));
        KestoAppController::WillTerminate(application);
    }
};

std::vector<std::string> HookLines(const std::vector<std::string>& lines)
{
    std::vector<std::string> hooks;
    for (const std::string& line : lines)
        if (line.rfind("hook ", 0) == 0)
            hooks.push_back(line);
    return hooks;
}
} // namespace

// The plug-in's delegate hears the main display before its buffers exist, each rebuild between
// its two hooks, the orientation before the game turns to it, and one resolved frame per
// presented frame of the one display.
TEST_F(SampleRun, ARenderDelegateHearsItsHooksInTheShellsOrder)
{
    g_MakeController = [](const KestoShellOptions& options) -> std::unique_ptr<KestoAppController> {
        return std::make_unique<PrintingDelegateController>(options);
    };
    const std::vector<std::string> lines = Run(3);
    g_MakeController = nullptr;
    const std::vector<std::string> hooks = HookLines(lines);
    ASSERT_GE(hooks.size(), 4u);
    EXPECT_EQ(hooks[0], "hook mainDisplayInited buffers 0");
    int rebuilds = 0, resolved = 0, orientations = 0;
    for (size_t i = 1; i < hooks.size(); ++i)
    {
        if (hooks[i].rfind("hook before ", 0) == 0)
        {
            ++rebuilds;
            ASSERT_LT(i + 1, hooks.size());
            EXPECT_EQ(hooks[i + 1], "hook after buffers 1");
        }
        if (hooks[i] == "hook frameResolved")
        {
            ++resolved;
            EXPECT_GT(orientations, 0) << "the orientation comes before the first frame";
        }
        if (hooks[i].rfind("hook orientation ", 0) == 0)
            ++orientations;
    }
    EXPECT_GE(rebuilds, 1);
    unsigned long long presented = 0;
    for (const std::string& line : lines)
        std::sscanf(line.c_str(), "presented frames %llu", &presented);
    EXPECT_GT(presented, 0u);
    EXPECT_EQ(static_cast<unsigned long long>(resolved), presented);
}

namespace
{
// After each frame's animator passes: the flip tile's turn about z, in degrees.
void ProbeFlipTile(PlayerLoopStep step)
{
    static int s_Frames = 0;
    if (step != PlayerLoopStep::NetworkUpdate)
        return;
    ++s_Frames;
    DynamicArray<Object*> animators(kMemTempAlloc);
    FindObjectsOfClass(Animator::kClassID, &animators, false);
    for (Object* object : animators)
    {
        auto& animator = *static_cast<Animator*>(object);
        Transform* root = animator.GetGameObject()->GetTransform();
        if (animator.GetGameObject()->GetName() != std::string("Flip Tile") || root->GetChildCount() == 0)
            continue;
        const Quaternionf turn = root->ChildAt(0)->GetLocalRotation();
        AnimatorStateInfo state;
        const bool known = animator.GetAnimatorStateInfo(0, true, state);
        ConsolePrintf("Flip Tile frame %d turn %.2f state %s\n", s_Frames,
                      2.0f * std::atan2(turn.z, turn.w) * 180.0f / 3.14159265f,
                      !known                                          ? "none"
                      : state.nameHash == Animator::StringToHash("Flip") ? "Flip"
                                                                       : "Rest");
    }
}
} // namespace

namespace
{
// Each frame, once the procedural textures have been updated: the sample's procedural material's
// time and how its gradient texture was last uploaded.
void ProbeDawn(PlayerLoopStep step)
{
    if (step != PlayerLoopStep::BehaviourUpdate)
        return;
    DynamicArray<Object*> materials(kMemTempAlloc);
    FindObjectsOfClass(ProceduralMaterial::kClassID, &materials, true);
    for (Object* object : materials)
    {
        auto& material = *static_cast<ProceduralMaterial*>(object);
        const SubstanceInput* time = material.FindInput("$time");
        const ProceduralTexture* texture =
            material.GetOutputTextures().empty() ? nullptr : material.GetOutputTextures().front();
        if (material.GetName() == std::string("Sample Dawn") && time != nullptr && texture != nullptr)
            ConsolePrintf("Dawn time %.2f state %d upload %u broken %d\n", time->value.scalar[0],
                          texture->GetUploadState(), texture->GetLastUploadFlags(),
                          material.HasFlag(ProceduralMaterial::kFlagBroken) ? 1 : 0);
    }
}
} // namespace

// The tile rests until its script triggers "Flip" in its 30th update; the 0.2 transition and the
// flip clip then turn it a quarter turn over half a second of the pinned 0.02 frames, where it
// stays, its events calling the script on the way. The script's SetBool on the float "Speed" is
// refused with the parameter's message.
TEST_F(SampleRun, TheFlipTilesAnimatorTurnsItOnceItsScriptTriggersFlip)
{
    const std::vector<std::string> lines = Run(60, std::string(), &ProbeFlipTile, {"-frametime", "0.02"});
    const auto turnAt = [&lines](int frame) -> float {
        const std::string prefix = "Flip Tile frame " + std::to_string(frame) + " turn ";
        for (const std::string& line : lines)
            if (line.rfind(prefix, 0) == 0)
                return std::stof(line.substr(prefix.size()));
        ADD_FAILURE() << "no frame " << frame;
        return -1.0f;
    };
    // The script takes the root over: asked once in each of the 29 updates before.
    EXPECT_NE(Find(lines, "Flip Tile: Update 30 trigger Flip, hash " +
                              std::to_string(static_cast<int32_t>(Animator::StringToHash("Flip"))) + ", moves 29"),
              -1);
    // The flip's events in order, in the frames whose step passes them: 0.25 s is passed 13 frames
    // after frame 30, the end (0.5 s) 25 frames after.
    const int halfway = Find(lines, "Flip Tile: Halfway in update 43");
    const int flipped = Find(lines, "Flip Tile: Flipped in update 55");
    EXPECT_NE(halfway, -1);
    EXPECT_GT(flipped, halfway);
    EXPECT_NE(Find(lines, "Parameter type 'Speed' does not match."), -1);
    // Resting before the trigger.
    EXPECT_NEAR(turnAt(29), 0.0f, 0.01f);
    // Frame 30 steps the machine into the transition, which starts the flip at its first key.
    EXPECT_NEAR(turnAt(30), 0.0f, 0.01f);
    // Frame 35: half through the transition, so about half of the flip's pose at 0.1 s.
    const float step = 90.0f * 0.02f / kSampleFlipDuration;
    EXPECT_NEAR(turnAt(35), 5.0f * step * (5.0f * 0.02f / kSampleFlipTransition), 0.5f);
    // Frame 40: the transition is over, the flip 0.2 s in.
    EXPECT_NEAR(turnAt(40), 10.0f * step, 0.5f);
    // Frame 60: past the clip's end, held at the quarter turn.
    EXPECT_NEAR(turnAt(60), 90.0f, 0.05f);
}

// The scene's procedural cube: its gradient is generated while the scene loads, so the first
// frame shows it, and as the game time passes its "$time" moves and the worker generates it
// again, uploaded in place.
TEST_F(SampleRun, TheProceduralMaterialIsGeneratedAtLoadAndAgainAsItsTimeMoves)
{
    const std::vector<uint8_t> mainData = WriteSampleScriptsMainData(kMovers, {}, {}, false, false, true);
    folder.WriteFile("Data/mainData", std::string(mainData.begin(), mainData.end()));
    const std::vector<std::string> lines = Run(16, std::string(), &ProbeDawn, {"-frametime", "0.25"});
    std::vector<std::string> dawn;
    for (const std::string& line : lines)
        if (line.rfind("Dawn time ", 0) == 0)
            dawn.push_back(line);
    ASSERT_GE(dawn.size(), 10u);
    EXPECT_EQ(dawn.front(), "Dawn time 0.00 state 4 upload 1 broken 0");
    float last = 0.0f;
    int regenerated = 0;
    for (const std::string& line : dawn)
    {
        float time = 0.0f;
        int state = 0, broken = 1;
        unsigned upload = 1;
        ASSERT_EQ(std::sscanf(line.c_str(), "Dawn time %f state %d upload %u broken %d", &time, &state, &upload, &broken), 4)
            << line;
        EXPECT_EQ(state, ProceduralTexture::kStateGenerated) << line;
        EXPECT_EQ(broken, 0) << line;
        EXPECT_GE(time, last) << line;
        regenerated += time > last && upload == 0 ? 1 : 0;
        last = time;
    }
    EXPECT_GE(last, 1.0f);
    EXPECT_GE(regenerated, 1);
}

namespace
{
// At the end of each frame the flag says how its cloth stands: its particles
// and the attached ones, its renderer's bounds and its free corner.
void TraceFlag(PlayerLoopStep step)
{
    if (step != PlayerLoopStep::CoroutinesEndOfFrame)
        return;
    DynamicArray<Object*> cloths(kMemTempAlloc);
    FindObjectsOfClass(InteractiveCloth::kClassID, &cloths, true);
    for (Object* object : cloths)
    {
        auto* cloth = static_cast<InteractiveCloth*>(object);
        if (std::string(cloth->GetGameObject()->GetNameText()) != "Flag" || cloth->GetKitCloth() == nullptr)
            continue;
        auto* renderer = static_cast<ClothRenderer*>(cloth->GetGameObject()->FindComponentExact(ClothRenderer::kClassID));
        const Vector3f corner = cloth->GetSimulatedPositions()[kSampleFlagColumns];
        const AABB& box = renderer->GetClothBounds();
        ConsolePrintf("Flag particles %u attached %u corner %.4f %.4f %.4f box %.4f %.4f %.4f %.4f %.4f %.4f\n",
                      cloth->GetKitCloth()->getNumberOfParticles(), cloth->GetKitCloth()->getNbAttachedParticles(),
                      corner.x, corner.y, corner.z, box.m_Center.x, box.m_Center.y, box.m_Center.z, box.m_Extent.x,
                      box.m_Extent.y, box.m_Extent.z);
    }
}
} // namespace

// The scene's flag is made from its mesh at load, hangs from its pole by its left edge, and
// blows out to the right and sags in the fixed steps; its renderer keeps its bounds around it.
TEST_F(SampleRun, TheSampleFlagHangsFromItsPoleAndBlowsInTheWind)
{
    const std::vector<uint8_t> mainData = WriteSampleScriptsMainData(kMovers, {}, {}, false, true, true);
    folder.WriteFile("Data/mainData", std::string(mainData.begin(), mainData.end()));
    const std::vector<std::string> lines = Run(40, std::string(), &TraceFlag, {"-frametime", "0.02"});
    int traced = 0;
    Vector3f lastCorner;
    for (const std::string& line : lines)
    {
        unsigned particles = 0, attached = 0;
        float c[3], b[6];
        if (std::sscanf(line.c_str(), "Flag particles %u attached %u corner %f %f %f box %f %f %f %f %f %f", &particles,
                        &attached, &c[0], &c[1], &c[2], &b[0], &b[1], &b[2], &b[3], &b[4], &b[5]) != 11)
            continue;
        SCOPED_TRACE(line);
        ++traced;
        EXPECT_EQ(particles, static_cast<unsigned>((kSampleFlagColumns + 1) * (kSampleFlagRows + 1)));
        // The pole holds the left column.
        EXPECT_EQ(attached, static_cast<unsigned>(kSampleFlagRows + 1));
        lastCorner = Vector3f(c[0], c[1], c[2]);
        // The box holds the corner (as far as the last upload saw it) and starts at the pole.
        EXPECT_LE(std::fabs(c[0] - b[0]), b[3] + 0.05f);
        EXPECT_LE(std::fabs(c[1] - b[1]), b[4] + 0.05f);
        EXPECT_NEAR(b[0] - b[3], kSampleFlagTop.x, 0.05f);
    }
    EXPECT_GE(traced, 35);
    // The free top corner has sagged below the pole's top, and the wind keeps it out to the right.
    EXPECT_LT(lastCorner.y, kSampleFlagTop.y - 0.05f);
    EXPECT_GT(lastCorner.x, kSampleFlagTop.x + 0.5f * kSampleFlagWidth);
    EXPECT_LT(lastCorner.x, kSampleFlagTop.x + kSampleFlagWidth + 0.01f);
}

// The input panel's name field edited through the on-screen keyboard as the player's frames run
// it: a scripted tap on the field (through the touch module and the canvas's raycaster) opens
// the keyboard, "Kesto 42" typed there reaches the field in its next LateUpdate and Done ends the
// edit with it. At 1280 x 720 (the canvas at scale 1.25) the panel of 300 x 100 units, 300 right
// of and 80 above the centre, covers 375 x 125 pixels from (827.5, 197.5): before the tap it shows
// the placeholder, after Done the name.
TEST_F(SampleRun, TheInputPanelsFieldIsEditedThroughTheOnScreenKeyboard)
{
    constexpr int kLeft = 828, kTop = 198, kWidth = 374, kHeight = 124;
    WriteWholeApplication();
    const std::string before = ApplicationFolder() + "/before.png";
    const std::string after = ApplicationFolder() + "/after.png";
    const std::vector<std::string> lines =
        Run(10, "2 touch 0 down 1015 445\n3 touch 0 up 1015 445\n6 text Kesto 42\n8 keyboard done\n", nullptr,
            {"-screen", "1280x720@1", "-screenshot", before, "-screenshotframe", "2", "-png", after});
    EXPECT_EQ(Count(lines, "Name Field: value \"Kesto 42\""), 1);
    EXPECT_EQ(Count(lines, "Name Field: end edit \"Kesto 42\""), 1);
    EXPECT_LT(Find(lines, "Name Field: value \"Kesto 42\""), Find(lines, "Name Field: end edit \"Kesto 42\""));
    for (const auto& [frame, golden] : {std::pair{before, "input_panel_before.png"}, std::pair{after, "input_panel_after.png"}})
    {
        const std::vector<uint8_t> crop = ReadFrameCrop(frame, kLeft, kTop, kWidth, kHeight);
        ASSERT_FALSE(crop.empty()) << frame;
        ExpectMatchesGoldenFrame(std::string(KESTO_SOURCE_DIR "/Tests/Sample/Golden/") + golden, kWidth, kHeight, crop);
    }
}

// While the keyboard is open the field already shows what was typed on it: the frame after the
// typing, before Done, shows "Kesto 42" in the field (its box in its selected look) and the log
// of the frames has its change but no end of the edit yet (the field may end it as the
// application quits and its objects go).
TEST_F(SampleRun, TheInputPanelsFieldShowsTheTypedTextWhileTheKeyboardIsOpen)
{
    constexpr int kLeft = 828, kTop = 198, kWidth = 374, kHeight = 124;
    WriteWholeApplication();
    const std::string editing = ApplicationFolder() + "/editing.png";
    const std::vector<std::string> lines = Run(8, "2 touch 0 down 1015 445\n3 touch 0 up 1015 445\n6 text Kesto 42\n",
                                               nullptr, {"-screen", "1280x720@1", "-png", editing});
    EXPECT_EQ(Count(lines, "Name Field: value \"Kesto 42\""), 1);
    const auto quit = std::find_if(lines.begin(), lines.end(),
                                   [](const std::string& line) { return line.find("OnApplicationQuit") != std::string::npos; });
    EXPECT_EQ(std::count(lines.begin(), quit, "Name Field: end edit \"Kesto 42\""), 0);
    const std::vector<uint8_t> crop = ReadFrameCrop(editing, kLeft, kTop, kWidth, kHeight);
    ASSERT_FALSE(crop.empty()) << editing;
    ExpectMatchesGoldenFrame(KESTO_SOURCE_DIR "/Tests/Sample/Golden/input_panel_editing.png", kWidth, kHeight, crop);
}

// The whole sample as its text sources describe it, in one run of its frames: the rectangle
// under its root gets the rect its anchors give, the particle system and the legacy wave play
// from their waking, the animated tile flips when its script triggers it, the crate comes out
// of the bundle the build wrote beside the data, and the music's script filter hears its clip.
TEST_F(SampleRun, TheTextBuiltSampleRunsItsScenesBundleAndSound)
{
    WriteWholeApplication();
    const std::vector<std::string> lines = Run(60, std::string(), nullptr, {"-frametime", "0.02"});
    for (const char* line : {"Rect Panel: rect (0, -300, 180, 300)", "Sparks: Effect started: alive True",
                             "Waver: Sample Wave playing True, length 0.20, layer 0", "Flip Tile: Halfway in update 43",
                             "Bundles: loaded Crate", "Bundles: notes A crate with a lid.", "Crate(Clone): Awake"})
        EXPECT_NE(Find(lines, line), -1) << line;
    EXPECT_NE(std::find_if(lines.begin(), lines.end(),
                           [](const std::string& line) { return line.rfind("Music: frame 60 script filter heard", 0) == 0; }),
              lines.end());
}
