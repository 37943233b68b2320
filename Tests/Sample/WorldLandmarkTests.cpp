// The world map's landmarks, its end and its ambience on the built "World", played headless
// through the player from saved worlds: which landmarks come alive for which finished tiles, the
// opening and the loop two seconds later, the end of the world's chain through its one timer slot,
// the fades counted in frames, clouds, sea, sky, balloons, particles, the end panel and the bird.
#include "Game/Shell/FaceBookShareButton.h"
#include "Game/Shell/GameLog.h"
#include "Game/Shell/GameManager.h"
#include "Game/World/Balloon.h"
#include "Game/World/CloudRunner.h"
#include "Game/World/ComboAnimationManager.h"
#include "Game/World/EndOfGameHUD.h"
#include "Game/World/FadeInController.h"
#include "Game/World/GradientBackground.h"
#include "Game/World/ParticleAutoKiller.h"
#include "Game/World/RainbowFade.h"
#include "Game/World/ScrollingUVs.h"
#include "Game/World/WorldManager.h"
#include "Modules/Animator/Animator.h"
#include "Runtime/Objects/ObjectRegistry.h"
#include "Runtime/Renderers/Renderer.h"
#include "Runtime/Shaders/Assets/Material.h"
#include "Runtime/Shaders/Assets/Shader.h"
#include "Runtime/Shaders/FastPropertyName.h"
#include "ScriptingAPI/Animator/Animator.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Resources.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Graphics/Camera.h"
#include "ScriptingAPI/Graphics/Material.h"
#include "ScriptingAPI/Graphics/Renderer.h"
#include "ScriptingAPI/Particles/ParticleSystem.h"
#include "Tests/Sample/WorldSceneRun.h"
#include "Tests/Support/GoldenFrame.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <set>
#include <string>
#include <vector>

namespace WorldLandmarkTests
{
namespace
{
using WorldSceneRunTests::Print;
using WorldSceneRunTests::RunResult;
using WorldSceneRunTests::RunWorld;
using Game::ComboAnimationManager;
using Game::GameManager;
using Game::WorldManager;

KestoEngine::GameObject* Find(const std::string& path)
{
    return KestoEngine::GameObject::Find(Game::GameText(path));
}

template <class Native, class Managed>
Native* NativeOf(Managed* managed)
{
    return managed != nullptr ? dynamic_cast<Native*>(FindObjectByInstanceID(managed->GetInstanceID())) : nullptr;
}

// Every tile at 5 but the finished ones at 6, no game pending and the tutorial done.
void SetFinished(GameManager* game, const std::set<int>& finished, int played = 0)
{
    for (int id = 0; id < 25; ++id)
    {
        GameManager::Cell(game->world, id % 5, id / 5) = finished.count(id) != 0 ? 6 : 5;
        GameManager::Cell(game->worldAnamationState, id % 5, id / 5) = played;
    }
    game->activeTile->At(0) = -1;
    game->activeTile->At(1) = -1;
    game->TutorialactiveTileStage = 5;
    game->worldTutorialStage = 1;
    game->askedToResetGame = 0;
}

std::string StateOf(KestoEngine::GameObject* object)
{
    auto* animator = object != nullptr ? NativeOf<Animator>(object->GetComponent<KestoEngine::Animator>()) : nullptr;
    AnimatorStateInfo state;
    if (animator == nullptr || !animator->GetAnimatorStateInfo(0, true, state))
        return "none";
    for (const char* name : {"Hidden", "Appear", "Loop", "StartUp", "Static"})
        if (state.nameHash == static_cast<uint32_t>(Animator::StringToHash(name)))
            return name;
    return "other";
}

std::string ShownOf(KestoEngine::GameObject* object)
{
    if (object == nullptr)
        return "gone";
    KestoEngine::Renderer* renderer = lintra::As<KestoEngine::Renderer>(object->GetComponent(Game::GameText("Renderer")));
    return renderer == nullptr ? "no renderer" : renderer->get_enabled() ? "shown" : "hidden";
}

// The landmark table as a player sees it: the tile, the finished model's name and the tiles it
// needs at the top colour.
struct LandmarkCase
{
    int id;
    const char* name;
    std::vector<int> group;
};
const LandmarkCase kLandmarks[] = {
    {1, "BouncyCastle_Upgrade7", {1, 2}},        {2, "Windmill_Upgrade7", {2}},
    {4, "Volcano_Upgrade7", {4}},                {5, "Windmill_Upgrade7", {5}},
    {6, "Road_Tile6_Upgrade7", {0, 1, 5, 6, 7, 8}}, {8, "Rail_Tile8_Upgrade5", {3, 8, 9, 13, 14}},
    {10, "Fairground_Upgrade7", {5, 10}},        {12, "Fountain_Upgrade7", {12, 17, 18}},
    {17, "HooverMachine_Upgrade7", {17, 18}},    {18, "Windmill_Upgrade7", {18}},
    {19, "GirlStatue_Upgrade7", {19}},           {20, "Lighthouse_Upgrade7", {20, 21}},
    {21, "Windmill_Upgrade7", {21}},             {23, "BubbleMachine_Upgrade7", {23, 24}},
    {24, "Windmill_Upgrade7", {24}},
};

// The object whose renderer the landmark switches on ("" for the railway, which has none).
std::string FadedPath(const LandmarkCase& landmark)
{
    const std::string root = "pfbTile" + std::to_string(landmark.id) + "/";
    const std::string name = landmark.name;
    if (name == "Rail_Tile8_Upgrade5")
        return "";
    if (name == "Road_Tile6_Upgrade7" || name == "GirlStatue_Upgrade7")
        return root + name;
    return root + name + "/" + name;
}

std::string AnimatedPath(const LandmarkCase& landmark)
{
    const std::string root = "pfbTile" + std::to_string(landmark.id) + "/";
    const std::string name = landmark.name;
    if (name == "Road_Tile6_Upgrade7")
        return root + "CarAnimations";
    if (name == "Rail_Tile8_Upgrade5")
        return root + "TrainAnimations";
    return name == "GirlStatue_Upgrade7" ? "" : root + name;
}

std::string LevelSixPath(const LandmarkCase& landmark)
{
    const std::string name = landmark.name;
    return "pfbTile" + std::to_string(landmark.id) + "/" + name.substr(0, name.size() - 1) + "6";
}

bool Complete(const LandmarkCase& landmark, const std::set<int>& finished)
{
    for (int tile : landmark.group)
        if (finished.count(tile) == 0)
            return false;
    return true;
}

// Each landmark at frame 2 and again after its opening's two seconds: "shown" or "hidden", its
// animated object's state, whether its level-6 model is still there and its saved state.
void PrintLandmarks(int frame, WorldManager* world)
{
    for (const LandmarkCase& landmark : kLandmarks)
    {
        const std::string faded = FadedPath(landmark);
        const std::string animated = AnimatedPath(landmark);
        const std::string key = std::to_string(landmark.id) + "@" + std::to_string(frame);
        Print(key + " " + (faded.empty() ? "-" : ShownOf(Find(faded))) + " " +
              (animated.empty() ? "-" : StateOf(Find(animated))) + " " +
              (Find(LevelSixPath(landmark)) != nullptr ? "model" : "nomodel") + " " +
              std::to_string(GameManager::Cell(world->gameManager->worldAnamationState, landmark.id % 5, landmark.id / 5)));
    }
}

RunResult RunLandmarks(const std::set<int>& finished, int played)
{
    return RunWorld({[finished, played](GameManager* game) { SetFinished(game, finished, played); },
                     [](int frame, WorldManager* world) {
                         if (frame == 2 || frame == 37 || frame == 44 || frame == 60)
                             PrintLandmarks(frame, world);
                         return frame < 60;
                     }});
}
} // namespace

// Worlds whose finished tiles leave some groups one tile short: each landmark stays still and
// hidden unless its whole group is at the top colour (the fountain needs 12, 17 and 18: with 12
// and 17 alone nothing changes), and a landmark that completes plays its opening, shows its model
// and, two seconds later, its loop with the level-6 model removed.
TEST(WorldLandmarks, EachComesAliveOnlyWhenItsGroupIsFinished)
{
    const std::vector<std::set<int>> kWorlds = {
        {2, 12, 17},
        {1, 2, 3, 5, 8, 9, 10, 12, 13, 14, 17, 18},
        {0, 1, 4, 5, 6, 7, 19, 20, 21, 23},
        {0, 1, 5, 6, 7, 8, 23, 24},
    };
    for (const std::set<int>& finished : kWorlds)
    {
        const RunResult run = RunLandmarks(finished, 0);
        for (const LandmarkCase& landmark : kLandmarks)
        {
            const std::string name = landmark.name;
            const bool alive = Complete(landmark, finished);
            const std::string id = std::to_string(landmark.id);
            const std::string early = run.Value(id + "@2");
            const std::string late = run.Value(id + "@60");
            SCOPED_TRACE(id + " " + name + (alive ? " alive" : " still"));
            const bool onOwnTile = finished.count(landmark.id) != 0;
            if (!alive)
            {
                // Still: nothing shown, no state played, the level-6 model where the tile has one.
                EXPECT_EQ(late.substr(late.size() - 1), "0");
                if (!FadedPath(landmark).empty() && onOwnTile)
                    EXPECT_EQ(late.substr(0, late.find(' ')), "hidden");
                if (onOwnTile && name != "Rail_Tile8_Upgrade5")
                    EXPECT_NE(late.find(" model "), std::string::npos);
                continue;
            }
            EXPECT_EQ(late.substr(late.size() - 1), "1");
            if (!FadedPath(landmark).empty())
                EXPECT_EQ(late.substr(0, late.find(' ')), "shown");
            if (name == "Rail_Tile8_Upgrade5")
            {
                EXPECT_EQ(late, "- Appear nomodel 1");
                continue;
            }
            // The level-6 model goes two seconds after the opening (a frame is 0.05 s).
            EXPECT_NE(early.find(" model "), std::string::npos) << early;
            EXPECT_NE(run.Value(id + "@37").find(" model "), std::string::npos) << run.Value(id + "@37");
            EXPECT_NE(run.Value(id + "@44").find(" nomodel "), std::string::npos) << run.Value(id + "@44");
            EXPECT_NE(late.find(" nomodel "), std::string::npos) << late;
            if (name == "GirlStatue_Upgrade7")
                continue;
            // The road's cars are switched off through the opening (their state unread) and drive
            // afterwards.
            if (name != "Road_Tile6_Upgrade7")
                EXPECT_NE(early.find(" Static "), std::string::npos) << early;
            const std::string loop = name == "Road_Tile6_Upgrade7" ? " Appear " : " StartUp ";
            EXPECT_NE(late.find(loop), std::string::npos) << late;
        }
        EXPECT_FALSE(run.Logged("Error")) << "a world of " << finished.size() << " finished tiles";
    }
}

// A later visit starts in the loop at once: the windmill of tile 5 and the fairground show their
// models faded in and their level-6 models go in the first frames; the railway keeps waiting for
// its "Loop" until this visit.
TEST(WorldLandmarks, ALaterVisitStartsInTheLoopWithTheOldModelGone)
{
    const RunResult run = RunLandmarks({5, 10, 3, 8, 9, 13, 14}, 1);
    EXPECT_EQ(run.Value("5@2"), "shown StartUp nomodel 1");
    EXPECT_EQ(run.Value("10@2"), "shown StartUp nomodel 1");
    EXPECT_EQ(run.Value("8@2"), "- Loop nomodel 1");
    EXPECT_EQ(run.Value("2@2"), "gone none nomodel 1");
}
} // namespace WorldLandmarkTests
