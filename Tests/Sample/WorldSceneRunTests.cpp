// The world map's scene as the content builder writes it, played headless through the player:
// the start-up's order and the tutorial, the tiles built from the saved levels, the camera opening
// over the tile just played, the highlight wave, and fingers turned into taps, pans and pinches.
#include "Game/Shell/AchievementTable.h"
#include "Game/Shell/GameLog.h"
#include "Game/Shell/GameManager.h"
#include "Game/World/AspectRatio.h"
#include "Game/World/CameraManager.h"
#include "Game/World/WorldManager.h"
#include "Kits/TweenKit/TweenManager.h"
#include "Modules/Animator/Animator.h"
#include "Runtime/Objects/ObjectRegistry.h"
#include "Runtime/Renderers/Renderer.h"
#include "Runtime/Shaders/Assets/Material.h"
#include "Runtime/Shaders/FastPropertyName.h"
#include "ScriptingAPI/Animator/Animator.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Graphics/Camera.h"
#include "ScriptingAPI/Graphics/Material.h"
#include "ScriptingAPI/Graphics/Renderer.h"
#include "Tests/Sample/WorldSceneRun.h"
#include "Tests/Support/GoldenFrame.h"
#include "Tests/Window/VirtualDisplay.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace WorldSceneRunTests
{
namespace
{
using Game::CameraManager;
using Game::GameManager;
using Game::WorldManager;
using KestoEngine::Vector2;
using KestoEngine::Vector3;

std::string Number(double value)
{
    char text[32];
    std::snprintf(text, sizeof(text), "%.2f", value);
    return std::string(text) == "-0.00" ? "0.00" : text;
}

std::string VectorText(Vector3 v)
{
    return Number(v.x) + " " + Number(v.y) + " " + Number(v.z);
}

KestoEngine::GameObject* Find(const std::string& path)
{
    return KestoEngine::GameObject::Find(Game::GameText(path));
}

// Every tile at `level` (shown and earned), no game pending, the tutorial at `stage` with its first
// popup answered.
void SetWorld(GameManager* game, int level, int stage)
{
    for (int i = 0; i < game->world->Length(); ++i)
        game->world->At(i) = game->newWorld->At(i) = level;
    game->activeTile->At(0) = -1;
    game->activeTile->At(1) = -1;
    game->TutorialactiveTileStage = stage;
    game->worldTutorialStage = 1;
}

template <class Native, class Managed>
Native* NativeOf(Managed* managed)
{
    return managed != nullptr ? dynamic_cast<Native*>(FindObjectByInstanceID(managed->GetInstanceID())) : nullptr;
}

Material* NativeMaterialOf(KestoEngine::GameObject* object)
{
    auto* renderer = NativeOf<Renderer>(object != nullptr ? object->get_renderer() : nullptr);
    return renderer != nullptr && renderer->GetMaterialCount() > 0 ? static_cast<Material*>(renderer->GetMaterial(0)) : nullptr;
}

std::string MaterialNameOf(KestoEngine::GameObject* object)
{
    Material* material = NativeMaterialOf(object);
    return material != nullptr ? material->GetName() : "none";
}

std::string ColourOf(KestoEngine::GameObject* object)
{
    Material* material = NativeMaterialOf(object);
    if (material == nullptr)
        return "none";
    const ColorRGBAf colour = material->GetColor(FastPropertyName::FromString("_Color"));
    return Number(colour.r) + " " + Number(colour.g) + " " + Number(colour.b);
}

// The state the first animator below the object plays.
std::string AnimatorStateOf(const std::string& path)
{
    KestoEngine::GameObject* object = Find(path);
    if (object == nullptr)
        return "no object";
    lintra::ArrayOf<KestoEngine::Animator*>* animators = object->GetComponentsInChildren<KestoEngine::Animator>();
    auto* animator = animators->Length() > 0 ? NativeOf<Animator>(animators->At(0)) : nullptr;
    AnimatorStateInfo state;
    if (animator == nullptr || !animator->GetAnimatorStateInfo(0, true, state))
        return "none";
    for (const char* name : {"Hidden", "Appear", "Static"})
        if (state.nameHash == static_cast<uint32_t>(Animator::StringToHash(name)))
            return name;
    return "other";
}

// The sky's colour (the cameras' clear colour, 0.42 0.68 0.86), unlit.
const RGBAPixel kSky = {107, 173, 219, 255};

// The sky's gradient behind the world at a row from the top: from (0.25, 0.5, 0.8) at the top of the
// screen to the sky colour at the bottom, straight down the rows.
RGBAPixel SkyAt(int row, int height)
{
    const double t = (row + 0.5) / height;
    auto channel = [t](double top, double bottom) { return static_cast<uint8_t>(std::lround(255.0 * (top + (bottom - top) * t))); };
    return {channel(0.25, 0.42), channel(0.5, 0.68), channel(0.8, 0.86), 255};
}

// The frame against its golden picture: the sky above the world and in the band the 2:3 box
// leaves at the bottom, and a tile (not the sky) at the screen point given from the bottom left.
void ExpectWorldFrame(const std::string& frameFile, const char* golden, Vector2 tilePoint)
{
    std::vector<uint8_t> rgba;
    int width = 0, height = 0;
    ASSERT_TRUE(ReadFramePNG(frameFile, rgba, width, height)) << frameFile;
    ASSERT_EQ(width, 750);
    ASSERT_EQ(height, 1334);
    // (The first tutorial's popup stands below the HUD, the sea around the tiles below it.)
    ExpectPixelNear(FramePixel(rgba, width, 8, 160), SkyAt(160, height), 3, "the sky beside the popup");
    ExpectPixelNear(FramePixel(rgba, width, 375, 1310), SkyAt(1310, height), 3, "the band below the world's box");
    const RGBAPixel tile = FramePixel(rgba, width, static_cast<int>(tilePoint.x), height - static_cast<int>(tilePoint.y));
    EXPECT_GT(std::abs(tile[0] - kSky[0]) + std::abs(tile[1] - kSky[1]) + std::abs(tile[2] - kSky[2]), 60)
        << "the tile's point shows the sky";
    ExpectMatchesGoldenFrame(std::string(KESTO_SOURCE_DIR "/Tests/Sample/Golden/") + golden, width, height, rgba);
}

size_t RunningTweens()
{
    return Kits::TweenManager::Shared().GetRunningCount();
}
} // namespace

TEST(WorldTileNames, ResourcesByLevelAndTheTileLayer)
{
    const struct
    {
        int id, level;
        const char* path;
    } kPaths[] = {{7, 2, "UpgradeD/pfbTile7d"}, {23, 4, "UpgradeF/pfbTile23f"}, {0, 0, "UpgradeB/pfbTile0b"},
                  {24, 6, "UpgradeH/pfbTile24h"}, {12, -1, "UpgradeA/pfbTile12a"}};
    for (const auto& entry : kPaths)
        EXPECT_EQ(WorldManager::TileResourcePath(entry.id, entry.level), entry.path) << entry.id << " " << entry.level;
    const struct
    {
        int32_t mask, layer;
    } kLayers[] = {{(1 << 10) | (1 << 12), 10}, {(1 << 8) | (1 << 9), 8}, {1, 0}, {1 << 29, 29}, {0, 30}, {1 << 30, 30}};
    for (const auto& entry : kLayers)
        EXPECT_EQ(WorldManager::LayerOfMask(entry.mask), entry.layer) << entry.mask;
}

TEST(WorldAspectRatio, BoxesTheCameraToTwoByThree)
{
    const struct
    {
        float width, height;
        float x, y, w, h;
    } kScreens[] = {
        {768, 1024, 0.0556f, 0.0f, 0.8889f, 1.0f},   // 3:4, wider: pillar boxes
        {640, 960, 0.0f, 0.0f, 1.0f, 1.0f},          // 2:3 itself
        {720, 1280, 0.0f, 0.0781f, 1.0f, 0.84375f},  // 9:16, taller: letter boxes
    };
    for (const auto& screen : kScreens)
    {
        const KestoEngine::Rect box = Game::AspectRatio::BoxFor(screen.width, screen.height, 2.0f, 3.0f);
        EXPECT_NEAR(box.get_x(), screen.x, 1e-3f) << screen.width;
        EXPECT_NEAR(box.get_y(), screen.y, 1e-3f) << screen.width;
        EXPECT_NEAR(box.get_width(), screen.w, 1e-3f) << screen.width;
        EXPECT_NEAR(box.get_height(), screen.h, 1e-3f) << screen.width;
    }
}

// At tutorial step 2 the marker stands over tile 16 and the tile flashes without end; no popup
// opens (only step 0 opens the tutorial's first).
TEST(WorldSceneRun, TheTutorialMarksTheStepsTileAndFlashesItWithoutEnd)
{
    for (int stage : {0, 2})
    {
        const RunResult run = RunWorld({[stage](GameManager* game) { SetWorld(game, -1, stage); },
                                        [](int frame, WorldManager* world) {
                                            if (frame == 2)
                                            {
                                                KestoEngine::GameObject* marker = Find("TutorialMarker(Clone)");
                                                const int tile = world->TutorialactiveTile->At(world->gameManager->TutorialactiveTileStage);
                                                const Vector3 centre = world->TileCS->At(tile)->getRealCenter();
                                                Print("marker " + (marker != nullptr ? VectorText(marker->get_transform()->get_position() - centre)
                                                                                     : std::string("none")));
                                                Print("tile " + std::to_string(tile));
                                            }
                                            if (frame == 2 || frame == 7)
                                                Print("colour " + std::to_string(frame) + " " +
                                                      ColourOf(world->tiles->At(world->TutorialactiveTile->At(world->gameManager->TutorialactiveTileStage))));
                                            if (frame == 200)
                                                Print("tweens " + std::to_string(RunningTweens()));
                                            return frame < 200;
                                        }});
        EXPECT_EQ(run.Value("tile"), stage == 0 ? "12" : "16");
        EXPECT_EQ(run.Value("marker"), "0.00 -7.00 0.00");
        // Flashing towards white, and still at it after ten seconds.
        EXPECT_NE(run.Value("colour 2"), run.Value("colour 7"));
        EXPECT_EQ(run.Value("tweens"), "1");
        EXPECT_EQ(run.Logged("[World] popup TutorialA"), stage == 0) << stage;
        EXPECT_FALSE(run.Logged("Error")) << stage;
    }
}

// A tile's saved level chooses its object: level 4 of tile 23 from "UpgradeF/pfbTile23f", on the
// lowest layer of the mask (bits 10 and 12), its dressing standing; a level above the ceiling
// keeps the bare object.
TEST(WorldSceneRun, SavedLevelsBuildTheirTilesFromTheUpgradeResources)
{
    const RunResult run = RunWorld({[](GameManager* game) {
                                        SetWorld(game, -1, 5);
                                        GameManager::Cell(game->world, 3, 4) = 4; // tile 23
                                        GameManager::Cell(game->world, 2, 1) = 7; // tile 7
                                    },
                                    [](int frame, WorldManager* world) {
                                        if (frame == 3)
                                        {
                                            for (const char* name : {"pfbTile23", "pfbTile7", "pfbTile12"})
                                            {
                                                KestoEngine::GameObject* tile = Find(name);
                                                const std::string dressing =
                                                    std::string(name) + "/Tile" + (name[7] == '2' && name[8] == '3' ? "23" : name[7] == '7' ? "07" : "12") + "_Dressing";
                                                KestoEngine::GameObject* growth = Find(dressing + "/Growth");
                                                Print(std::string(name) + " " + (tile == nullptr ? "missing" :
                                                      MaterialNameOf(tile) + " layer " + std::to_string(tile->get_layer()) + " " +
                                                      AnimatorStateOf(dressing) + " pieces " +
                                                      std::to_string(growth != nullptr ? growth->get_transform()->get_childCount() : -1)));
                                            }
                                            Print("with a: " + std::string(Find("pfbTile23a") != nullptr ? "yes" : "no") + " " +
                                                  (Find("pfbTile7a") != nullptr ? "yes" : "no"));
                                            Print("grid " + std::string(world->tiles->At(23) == Find("pfbTile23") ? "holds" : "differs"));
                                        }
                                        return frame < 3;
                                    }});
    EXPECT_EQ(run.Value("pfbTile23"), "level-5 layer 10 Static pieces 6");
    EXPECT_EQ(run.Value("pfbTile7"), "level-0 layer 10 Static pieces 1");
    EXPECT_EQ(run.Value("pfbTile12"), "level-0 layer 10 Static pieces 1");
    EXPECT_EQ(run.Value("with a:"), "no no");
    EXPECT_EQ(run.Value("grid"), "holds");
}
// The world opens zoomed in over the tile just played (tile 13 at (3, 2), with its pan) and
// glides out; while the tile can still be upgraded the camera holds there (up to 5 s, the
// upgrade's own issue releases it sooner). The start-up's steps run in their order.
TEST(WorldSceneRun, AnActiveTileOpensTheCameraOverItAndGlidesOut)
{
    for (int level : {6, 3})
    {
        const RunResult run = RunWorld({[level](GameManager* game) {
                                            SetWorld(game, 2, 5);
                                            GameManager::Cell(game->world, 3, 2) = GameManager::Cell(game->newWorld, 3, 2) = level;
                                            game->activeTile->At(0) = 3;
                                            game->activeTile->At(1) = 2;
                                        },
                                        [](int frame, WorldManager* world) {
                                            CameraManager* camera = world->camMan;
                                            if (frame == 1 || frame == 90)
                                                Print("frame " + std::to_string(frame) + " pan " + Number(camera->pan.x) + " " +
                                                      Number(camera->pan.y) + " zoom " + Number(camera->zoom) + " " +
                                                      (camera->WatchingAndMovingAwayFromTile ? "flying out" : "user") +
                                                      (camera->paused ? " held" : ""));
                                            if (frame == 1)
                                            {
                                                Print("colour " + std::to_string(world->currentWorldColourID));
                                                const auto title = std::find(Game::kAchievementTitles.begin(), Game::kAchievementTitles.end(),
                                                                             std::string("The First Step"));
                                                const int index = static_cast<int>(title - Game::kAchievementTitles.begin());
                                                Print("first step " + std::to_string(world->gameManager->AchievementRefBools->At(index)));
                                            }
                                            if (!camera->WatchingAndMovingAwayFromTile && frame > 1)
                                            {
                                                Print("user control from " + std::to_string(frame) + " zoom " +
                                                      Number(camera->zoom - camera->zoomBackTarget) + " pan " +
                                                      Number(camera->pan.x) + " " + Number(camera->pan.y));
                                                return false;
                                            }
                                            return frame < 300;
                                        }});
        const std::string held = level < 6 ? " held" : "";
        if (level == 6)
        {
            // Two frames of the glide, each a quarter of the way towards the rest.
            EXPECT_EQ(run.Value("frame 1").substr(0, 20), "pan 10.12 33.75 zoom") << run.Value("frame 1");
            EXPECT_EQ(run.Value("frame 90"), "");
        }
        else
        {
            // Held: only the slow zoom factor of every frame.
            EXPECT_EQ(run.Value("frame 1"), "pan 18.00 60.00 zoom 434.91 flying out held");
            EXPECT_EQ(run.Value("frame 90").substr(0, 16), "pan 18.00 60.00 ") << run.Value("frame 90");
        }
        const std::string user = run.Value("user control from");
        ASSERT_FALSE(user.empty()) << level;
        const int from = std::atoi(user.c_str());
        // Unheld, the glide ends within two seconds; held, it starts only after the 5 s cap.
        if (level == 6)
            EXPECT_LT(from, 40) << user;
        else
            EXPECT_GT(from, 100) << user;
        float zoomLeft = 0, panX = 0, panY = 0;
        ASSERT_EQ(std::sscanf(user.c_str(), "%*d zoom %f pan %f %f", &zoomLeft, &panX, &panY), 3) << user;
        EXPECT_LT(zoomLeft, 5.0f) << user;
        EXPECT_LT(std::hypot(panX, panY), 2.0f) << user;
        EXPECT_EQ(run.Value("colour"), "2");
        EXPECT_EQ(run.Value("first step"), "1");
        // The start's steps in order: the links and achievements, the tiles with the camera, the
        // tutorial and the world colour, the balloon's log line.
        const int steps[] = {run.LogLine("NEW WORLD"), run.LogLine("currentWorldColourID = 2"),
                             run.LogLine("[World] Opening over tile 3, 2"), run.LogLine("WORLD===worldTutorialStage1")};
        for (size_t i = 0; i + 1 < std::size(steps); ++i)
        {
            EXPECT_GE(steps[i], 0) << i;
            EXPECT_LT(steps[i], steps[i + 1]) << i;
        }
    }
}

// After the last tutorial step the first world visit plays the highlight wave: five waves of
// tiles 0.2 s apart, each tile with its chain of six colour tweens; the stage then moves to 5,
// so that later visits play none.
TEST(WorldSceneRun, TheHighlightWavePlaysOnceAfterTheTutorial)
{
    for (int stage : {4, 5})
    {
        const RunResult run = RunWorld({[stage](GameManager* game) { SetWorld(game, 0, stage); },
                                        [](int frame, WorldManager* world) {
                                            if (frame >= 1 && frame <= 20)
                                                Print("chains " + std::to_string(frame) + " " + std::to_string(RunningTweens()));
                                            if (frame == 1)
                                                Print("stage " + std::to_string(world->gameManager->TutorialactiveTileStage));
                                            // Tile 20 leads: halfway to white, then grey 0.1 s after its first 3 s.
                                            if (frame == 30 || frame == 63)
                                                Print("tile 20 at " + std::to_string(frame) + " " + ColourOf(world->tiles->At(20)));
                                            if (frame == 160)
                                                Print("chains at the end " + std::to_string(RunningTweens()));
                                            return frame < 160;
                                        }});
        EXPECT_EQ(run.Value("stage"), "5");
        std::string counts;
        for (int frame = 1; frame <= 20; ++frame)
            counts += run.Value("chains " + std::to_string(frame)) + " ";
        if (stage == 4)
        {
            EXPECT_EQ(counts, "1 1 1 1 1 4 4 4 4 9 9 9 9 16 16 16 16 25 25 25 ");
            // Halfway through its first 3 s, eased from the tile's own 0.62 to white.
            EXPECT_NEAR(std::atof(run.Value("tile 20 at 30").c_str()), 0.81, 0.03) << run.Value("tile 20 at 30");
            EXPECT_EQ(run.Value("tile 20 at 63"), "0.50 0.50 0.50");
        }
        else
        {
            EXPECT_EQ(counts, "0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 ");
        }
        EXPECT_EQ(run.Value("chains at the end"), "0");
    }
}
namespace
{
// One finger event of a touch case, at a frame of the case, offset in pixels from tile 12's
// centre on the screen at rest.
struct FingerStep
{
    int frame;
    int finger;
    const char* phase;
    float dx, dy;
};

// A gesture played from the camera at rest; `act` runs at every frame of the case (frame 1 is
// the first after the reset) and prints what the case shows.
struct TouchCase
{
    const char* name;
    std::vector<FingerStep> fingers;
    int frames;
    void (*act)(int frame, CameraManager* camera);
    int taps;
};

void Nothing(int, CameraManager*) {}

void PrintZoom(int frame, CameraManager* camera)
{
    Print("zoom " + std::to_string(frame) + " " + Number(camera->zoom));
}

void PrintPan(int frame, CameraManager* camera)
{
    if (frame == 12)
        Print("pan after 24 px " + Number(camera->pan.x));
}

void PrintFingers(int frame, CameraManager* camera)
{
    if (frame == 5)
        Print("fingers followed " + std::to_string(camera->touchCount));
}

void DiamondLimit(int frame, CameraManager* camera)
{
    camera->movmentSpeedxStore = camera->movmentSpeedyStore = 0.0f;
    if (frame == 2)
        camera->pan = Vector3(80.0f, 100.0f, 0.0f);
    if (frame == 4)
        camera->pan = Vector3(80.0f, 50.0f, 0.0f);
    if (frame == 3 || frame == 5)
        Print("diamond " + std::to_string(frame) + " " + Number(camera->pan.x));
}

void SwallowNextTap(int frame, CameraManager* camera)
{
    if (frame == 1)
        camera->b_ignoreNextTouchEnd = true;
}

Vector3 TileCentre(CameraManager* camera, int id)
{
    return camera->worldManager->TileCS->At(id)->getRealCenter();
}

void FlyOutThenFinger(int frame, CameraManager* camera)
{
    if (frame == 1)
        camera->StartWithTarget(13, TileCentre(camera, 13), 0.0f, false);
    if (frame >= 2 && frame <= 7)
        Print("fly-out " + std::to_string(frame) + " " + (camera->WatchingAndMovingAwayFromTile ? "flying" : "user"));
}

void HeldFlyOut(int frame, CameraManager* camera)
{
    if (frame == 1)
        camera->StartWithTarget(13, TileCentre(camera, 13), 0.0f, true);
    if (frame == 95 || frame == 105)
        Print("held " + std::to_string(frame) + " " + (camera->paused ? "yes" : "no"));
}

const std::vector<TouchCase>& TouchCases()
{
    static const std::vector<TouchCase> kCases = {
        {"lifted 8 px from its start", {{2, 0, "down", 0, 0}, {3, 0, "move", 4, 0}, {4, 0, "move", 8, 0}, {5, 0, "up", 8, 0}}, 10,
         &Nothing, 1},
        {"lifted 24 px from its start",
         {{2, 0, "down", 0, 0}, {3, 0, "move", 8, 0}, {4, 0, "move", 16, 0}, {5, 0, "move", 24, 0}, {6, 0, "up", 24, 0}}, 12,
         &PrintPan, 0},
        {"two fingers, then one",
         {{2, 0, "down", 0, 0}, {2, 1, "down", 60, 0}, {5, 0, "up", 0, 0}, {8, 1, "up", 60, 0}, {12, 0, "down", 0, 0},
          {13, 0, "up", 0, 0}},
         18, &Nothing, 1},
        {"a pinch",
         {{2, 0, "down", -50, 0}, {2, 1, "down", 50, 0}, {3, 0, "move", -60, 0}, {3, 1, "move", 60, 0}, {4, 0, "move", -70, 0},
          {4, 1, "move", 70, 0}, {5, 0, "move", -80, 0}, {5, 1, "move", 80, 0}, {6, 0, "move", -90, 0}, {6, 1, "move", 90, 0},
          {7, 0, "move", -100, 0}, {7, 1, "move", 100, 0}, {8, 0, "move", -110, 0}, {8, 1, "move", 110, 0},
          {9, 0, "move", -120, 0}, {9, 1, "move", 120, 0}, {10, 0, "up", -120, 0}, {10, 1, "up", 120, 0}},
         12, &PrintZoom, 0},
        {"the diamond pan limit", {}, 6, &DiamondLimit, 0},
        {"a tap after a popup closed", {{2, 0, "down", 0, 0}, {3, 0, "up", 0, 0}, {8, 0, "down", 0, 0}, {9, 0, "up", 0, 0}}, 12,
         &SwallowNextTap, 1},
        // The engine numbers fingers by the lowest free slot: the sixth finger down is finger 5.
        {"six fingers",
         {{2, 0, "down", -100, 0}, {2, 1, "down", -60, 0}, {2, 2, "down", -20, 0}, {2, 3, "down", 20, 0}, {2, 4, "down", 60, 0},
          {2, 5, "down", 100, 0}, {6, 0, "up", -100, 0}, {6, 1, "up", -60, 0}, {6, 2, "up", -20, 0}, {6, 3, "up", 20, 0},
          {6, 4, "up", 60, 0}, {6, 5, "up", 100, 0}},
         9, &PrintFingers, 0},
        {"a finger during the fly-out", {{4, 0, "down", 300, 300}}, 8, &FlyOutThenFinger, 0},
        {"a held fly-out", {{1, 0, "up", 300, 300}}, 106, &HeldFlyOut, 0},
    };
    return kCases;
}

// Brings the camera back to rest with no finger down, as between two gestures.
void ResetCamera(CameraManager* camera)
{
    camera->WatchingAndMovingAwayFromTile = camera->shouldLookAt = camera->paused = false;
    camera->pan = Vector3::get_zero();
    camera->movmentSpeedxStore = camera->movmentSpeedyStore = 0.0f;
    camera->zoom = camera->zoomBackTarget;
    camera->pinching = camera->pinchchecker = 0;
    camera->b_ignoreNextTouchEnd = false;
    for (int slot = 0; slot < CameraManager::MAX_TOUCHES; ++slot)
        camera->FreeSlot(slot);
}

constexpr int kSettleFrames = 30;
} // namespace

// Scripted fingers through the shell's input, as a table of gestures played one after another
// from the camera at rest; a tap is the world controller's "requestTileUpgradeOrPlayReversi" of
// the tile the camera's ray meets (a finished one, so that no game leaves the scene).
TEST(WorldSceneRun, FingersTapPanAndPinchAsTheirGesturesSay)
{
    const RunResult run = RunWorld(
        // Tile 12 finished: its taps reach the world controller, which plays no game on it.
        {[](GameManager* game) {
             SetWorld(game, 1, 5);
             GameManager::Cell(game->world, 2, 2) = game->MAX_WORLDCOLOURID;
         },
         [](int frame, WorldManager* world) {
             static size_t s_Case = 0;
             static int s_CaseStart = kSettleFrames;
             static Vector2 s_Point;
             const std::vector<TouchCase>& cases = TouchCases();
             if (frame < kSettleFrames)
                 return true;
             if (s_Case >= cases.size())
                 return false;
             CameraManager* camera = world->camMan;
             const TouchCase& entry = cases[s_Case];
             const int caseFrame = frame - s_CaseStart;
             if (caseFrame == 0)
             {
                 Print(std::string("case ") + entry.name);
                 ResetCamera(camera);
             }
             if (caseFrame == 1)
                 s_Point = ScreenPointOfTile(world, 12);
             for (const FingerStep& step : entry.fingers)
                 if (step.frame == caseFrame)
                     Finger(step.finger, step.phase, Vector2(s_Point.x + step.dx, s_Point.y + step.dy));
             if (caseFrame >= 1)
                 entry.act(caseFrame, camera);
             if (caseFrame == entry.frames)
             {
                 ++s_Case;
                 s_CaseStart = frame + 1;
             }
             return true;
         }});
    // Each case's taps: the lines the world controller logged between its start and the next.
    for (const TouchCase& entry : TouchCases())
    {
        const int start = run.LogLine(std::string("run: case ") + entry.name);
        ASSERT_GE(start, 0) << entry.name;
        int taps = 0;
        for (size_t line = static_cast<size_t>(start) + 1; line < run.log.size(); ++line)
        {
            if (run.log[line].compare(0, 10, "run: case ") == 0)
                break;
            taps += run.log[line] == "requestTileUpgradeOrPlayReversi,  pfbTile12" ? 1 : 0;
        }
        EXPECT_EQ(taps, entry.taps) << entry.name;
    }
    EXPECT_TRUE(run.Logged("should requestTileUpgradeOrPlayReversi1"));
    EXPECT_NE(run.Value("pan after 24 px"), "0.00");
    // The pinch: its fingers are seen from frame 3; four frames of it hold the zoom, then it grows.
    const std::string rest = run.Value("zoom 3");
    for (int frame = 4; frame <= 6; ++frame)
        EXPECT_EQ(run.Value("zoom " + std::to_string(frame)), rest) << frame;
    EXPECT_GT(std::atof(run.Value("zoom 8").c_str()), std::atof(rest.c_str()) + 1.0);
    // At the upward limit no sideways pan is left; halfway up, half of it.
    EXPECT_EQ(run.Value("fingers followed"), "5");
    EXPECT_EQ(run.Value("diamond 3"), "0.00");
    EXPECT_EQ(run.Value("diamond 5"), "40.00");
    // The fly-out runs until the finger comes down, then the player has the camera.
    EXPECT_EQ(run.Value("fly-out 4"), "flying");
    EXPECT_EQ(run.Value("fly-out 6"), "user");
    EXPECT_EQ(run.Value("held 95"), "yes");
    EXPECT_EQ(run.Value("held 105"), "no");
}
// The save of a player whose story has been read.
constexpr char kStoryRead[] = "currentStoryProgress : 1 : System.Int32\n";

namespace
{
// The script's pan and tap: tile 12 at rest, where the pan's glide leaves it, and the tap on it
// there that the camera's ray finds and hands on with one finger down.
void ExpectThePanAndTheTapOnTileTwelve(const std::vector<std::string>& lines)
{
    EXPECT_TRUE(AnyLineHolds(lines, "tile 12 at 375 678 from frame 30"));
    EXPECT_TRUE(AnyLineHolds(lines, "tile 12 at 375 807 from frame 90"));
    EXPECT_TRUE(AnyLineHolds(lines, "should requestTileUpgradeOrPlayReversi1"));
    EXPECT_TRUE(AnyLineHolds(lines, "requestTileUpgradeOrPlayReversi,  pfbTile12"));
}
} // namespace

// The player's own run: from a save whose story has been read, the script taps the start
// panel's play button, waits for the world, pans it with one finger and taps tile 12 where it
// then stands; the camera's ray finds the tile and hands it on.
TEST(WorldSceneRun, ThePlayersScriptPansTheWorldAndTapsTileTwelve)
{
    const std::string script = "wait scene Start within 600\n"
                               "wait object UI Root/StartPanel(Clone)/Card/Play Game Button within 1500\n"
                               "1 tap UI Root/StartPanel(Clone)/Card/Play Game Button\n"
                               "wait scene World within 2500\n"
                               "40 touch 0 down 300 500\n"
                               "41 touch 0 move 300 530\n"
                               "42 touch 0 move 300 560\n"
                               "43 touch 0 move 300 590\n"
                               "44 touch 0 up 300 590\n"
                               // Where tile 12 stands once that pan's glide has settled (its
                               // centre at rest is at 375 678; the run prints both).
                               "90 touch 0 down 375 807\n"
                               "91 touch 0 up 375 807\n"
                               "wait log should requestTileUpgradeOrPlayReversi within 60\n"
                               "20 quit\n";
    const std::string frameFile = WorldApplication() + "/../panned.png";
    const std::vector<std::string> lines = RunWorldScript("pan-and-tap", script, kStoryRead, frameFile);
    ExpectThePanAndTheTapOnTileTwelve(lines);
    ExpectWorldFrame(frameFile, "world-panned.png", Vector2(375, 807));
}

// The same pan and tap in a desktop window by the mouse, which the shell makes touch 0: a click
// on the start panel's play button, a press dragged up and released in the frames the finger
// moved, and a click where tile 12 then stands. The script only waits for the world and quits
// after the tap; nothing of it touches.
TEST(WorldSceneRun, TheMouseInAWindowPansTheWorldAndClicksTileTwelveAsAFingerDoes)
{
    std::string error;
    const std::string display =
        VirtualDisplayForRuns(kWindowedRunDisplayVariable, WorldApplication() + "/../xvfb.log", error);
    if (display.empty())
    {
        if (!VirtualDisplay::ServerInstalled())
            GTEST_SKIP() << error;
        FAIL() << error;
    }
    using Kind = WindowMouseStep::Kind;
    const auto at = [](Kind kind, int frame, float x, float y) {
        WindowMouseStep step;
        step.kind = kind;
        step.frame = frame;
        step.x = x;
        step.y = y;
        return step;
    };
    WindowMouseStep press = at(Kind::Press, 2, 0, 0);
    press.object = "UI Root/StartPanel(Clone)/Card/Play Game Button";
    press.waitObject = press.object;
    WindowMouseStep release = press;
    release.kind = Kind::Release;
    release.frame = 3;
    release.waitObject.clear();
    WindowMouseStep pan = at(Kind::Press, 40, 300, 500);
    pan.waitScene = "World";
    const std::vector<WindowMouseStep> steps = {press,
                                                release,
                                                pan,
                                                at(Kind::Move, 41, 300, 530),
                                                at(Kind::Move, 42, 300, 560),
                                                at(Kind::Move, 43, 300, 590),
                                                at(Kind::Release, 44, 300, 590),
                                                at(Kind::Press, 90, 375, 807),
                                                at(Kind::Release, 91, 375, 807)};
    const std::string script = "wait scene World within 3000\n"
                               "wait log should requestTileUpgradeOrPlayReversi within 150\n"
                               "20 quit\n";
    const std::vector<std::string> lines = RunWorldScriptInAWindow("mouse-pan-and-tap", script, kStoryRead, display, steps);
    // The play button took the click (no script tap went there).
    EXPECT_TRUE(AnyLineHolds(lines, "Next: World")) << "the play button took no click";
    ExpectThePanAndTheTapOnTileTwelve(lines);
}

// A new player's world from the camera at rest: every tile bare, the tutorial's gem over tile 12
// (the front tile, 22, checked at its middle).
TEST(WorldSceneRun, TheFreshWorldsOverview)
{
    const std::string frameFile = WorldApplication() + "/../overview.png";
    RunWorld({[](GameManager* game) { SetWorld(game, -1, 0); }, [](int frame, WorldManager*) { return frame < 40; }},
             frameFile);
    ExpectWorldFrame(frameFile, "world-overview.png", Vector2(375, 234));
}
// A scene without its popup manager, the HUD's link or the camera's manager: each is named once in
// the log and the world goes on without what needs it (the tutorial's popup, the HUD's fade, the
// camera's opening over the tile just played).
TEST(WorldSceneRun, AWorldSceneMissingItsPartsNamesEachOnceAndGoesOn)
{
    const RunResult run = RunWorld({[](GameManager* game) {
                                        SetWorld(game, -1, 0);
                                        game->activeTile->At(0) = 3;
                                        game->activeTile->At(1) = 2;
                                    },
                                    [](int frame, WorldManager* world) {
                                        if (frame == 20)
                                            Print("tiles " + std::string(Find("pfbTile24") != nullptr && world->tiles->At(24) != nullptr ? "built" : "missing"));
                                        return frame < 20;
                                    }},
                                   "", 600, true);
    EXPECT_EQ(run.Value("tiles"), "built");
    const char* const kMissing[] = {"[World] The world's popup manager (popupmanGO's WorldPopUpManager) is missing",
                                    "[World] The world's HUD panel (hud) is missing",
                                    "[World] The world has no main camera with its CameraManager"};
    for (const char* line : kMissing)
    {
        int count = 0;
        for (const std::string& logged : run.log)
            count += logged.find(line) != std::string::npos ? 1 : 0;
        EXPECT_EQ(count, 1) << line;
    }
    EXPECT_FALSE(run.Logged("[World] popup TutorialA"));
}
} // namespace WorldSceneRunTests
