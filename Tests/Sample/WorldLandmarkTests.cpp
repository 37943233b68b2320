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
#include "Kits/GuiKit/dfPanel.h"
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
#include "ScriptingAPI/Graphics/Mesh.h"
#include "ScriptingAPI/Graphics/Renderer.h"
#include "ScriptingAPI/Graphics/Shader.h"
#include "ScriptingAPI/Particles/ParticleSystem.h"
#include "Tests/Sample/BuiltGameRun.h"
#include "Tests/Sample/WorldSceneRun.h"
#include "Tests/Support/GoldenFrame.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <memory>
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
    // Every achievement already confirmed, so that no banner covers the world.
    for (int i = 0; i < game->AchievementRefBools->Length(); ++i)
        game->AchievementRefBools->At(i) = 2;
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

std::set<int> AllTiles()
{
    std::set<int> all;
    for (int id = 0; id < 25; ++id)
        all.insert(id);
    return all;
}

bool RendererOn(const char* path)
{
    return ShownOf(Find(path)) == "shown";
}

KestoEngine::GameObject* NewObject(const char* name)
{
    auto* object = lintra::New<KestoEngine::GameObject>(&lintra::ClassStorage<KestoEngine::GameObject>());
    object->ctor(Game::GameText(name));
    return object;
}

// A box drawn with a new "Diffuse" material of that alpha, its renderer on.
KestoEngine::GameObject* NewBox(const char* name, float alpha)
{
    KestoEngine::GameObject* object = NewObject(name);
    object->AddComponent<KestoEngine::MeshFilter>();
    object->AddComponent(Game::GameText("MeshRenderer"));
    auto* material = lintra::New<KestoEngine::Material>(&lintra::ClassStorage<KestoEngine::Material>());
    material->ctor(KestoEngine::Shader::Find(Game::GameText("Diffuse")));
    material->set_color(KestoEngine::Color(0.8f, 0.6f, 0.4f, alpha));
    object->get_renderer()->set_material(material);
    return object;
}

std::string Two(double value)
{
    char text[32];
    std::snprintf(text, sizeof(text), "%.2f", value);
    return text;
}

// The end of the world's steps as a run sees them, each printed with the frame it first shows in:
// the rainbow's and the statue's renderers switched on, and the timer slot's step changing.
struct ChainWatch
{
    std::string step = "";
    bool armed = false, rainbow = false, lady = false;

    void Look(int frame, ComboAnimationManager* combo)
    {
        const std::string now = combo->setDelayTime ? Game::GameUtf8(combo->DelayName) : "idle";
        if (now != step)
            Print("step " + now + " " + std::to_string(frame));
        step = now;
        if (!rainbow && RendererOn("pfbTile12/Rainbow/default"))
            Print("rainbow " + std::to_string(frame) + " " + StateOf(Find("pfbTile12/Rainbow")));
        rainbow = rainbow || RendererOn("pfbTile12/Rainbow/default");
        if (!lady && RendererOn("Statue_Upgrade8"))
            Print("lady " + std::to_string(frame));
        lady = lady || RendererOn("Statue_Upgrade8");
    }
};

int FrameOf(const RunResult& run, const std::string& key)
{
    const std::string value = run.Value(key);
    return value.empty() ? -1000 : std::stoi(value);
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
// Every tile finished and the end not yet played: the check answers true and runs the chain
// through the one timer slot, the rainbow 1 s after it, the statue 1.7 s later, the achievement
// 2.4 s after that and the end panel 6 s after that; a second check answers true without starting
// it again.
TEST(WorldEnd, TheChainRunsThroughTheTimerSlotAtItsDelays)
{
    constexpr int kCheck = 5;
    auto watch = std::make_shared<ChainWatch>();
    const RunResult run = RunWorld({[](GameManager* game) { SetFinished(game, AllTiles(), 0); },
                                    [watch](int frame, WorldManager* world) {
                                        ComboAnimationManager* combo = world->comboanimation;
                                        if (frame == kCheck)
                                            Print(std::string("check ") + (combo->CheckforEndWorldAnimation() ? "true" : "false"));
                                        if (frame >= kCheck)
                                            watch->Look(frame, combo);
                                        // The world's bookkeeping and its panel, each at the frame it happens.
                                        static bool counted = false, shown = false;
                                        if (!counted && world->gameManager->CompleteWorldCount > 0)
                                            Print("counted " + std::to_string(frame)), counted = true;
                                        if (!shown && Find("endUI") != nullptr)
                                            Print("panel " + std::to_string(frame)), shown = true;
                                        if (frame == 70)
                                        {
                                            const std::string before = Game::GameUtf8(combo->DelayName);
                                            const bool again = combo->CheckforEndWorldAnimation();
                                            Print(std::string("again ") + (again ? "true " : "false ") +
                                                  (Game::GameUtf8(combo->DelayName) == before ? "kept" : "replaced"));
                                        }
                                        if (frame == 250)
                                            Print("reset " + std::to_string(world->gameManager->askedToResetGame) + " sleeping " +
                                                  (Find("GirlStatue_Upgrade7") != nullptr ? "there" : "gone"));
                                        return frame < 250;
                                    }});
    EXPECT_EQ(run.Value("check"), "true");
    const int rainbow = FrameOf(run, "step Lady");
    EXPECT_NEAR(rainbow - kCheck, 20, 1);
    EXPECT_EQ(FrameOf(run, "rainbow"), rainbow);
    EXPECT_EQ(run.Value("rainbow").substr(run.Value("rainbow").find(' ') + 1), "Appear");
    const int lady = FrameOf(run, "step AchievementCheck");
    EXPECT_NEAR(lady - rainbow, 34, 1);
    EXPECT_EQ(FrameOf(run, "lady"), lady);
    const int achievement = FrameOf(run, "step TriggerEndOfWorldPopUp");
    EXPECT_NEAR(achievement - lady, 48, 1);
    const int panel = FrameOf(run, "step idle");
    EXPECT_NEAR(panel - achievement, 120, 1);
    EXPECT_EQ(run.Value("again"), "true kept");
    EXPECT_EQ(run.Value("reset"), "1 sleeping gone");
    ASSERT_FALSE(run.Value("counted").empty()) << "the completed world was not counted";
    ASSERT_FALSE(run.Value("panel").empty()) << "the end panel did not open";
    EXPECT_NEAR(std::stoi(run.Value("counted")) - kCheck, 102, 2);
    EXPECT_NEAR(std::stoi(run.Value("panel")) - kCheck, 222, 2);
    EXPECT_EQ(run.LogLine("-----PLAYING END ANIMATION-------"), run.LogLine("PLAYING END ANIMATION"));
    int started = 0;
    for (const std::string& line : run.log)
        started += line.find("-----PLAYING END ANIMATION-------") != std::string::npos ? 1 : 0;
    EXPECT_EQ(started, 1);
    EXPECT_FALSE(run.Logged("Error"));
}

// The end's objects missing from the scene: each is named once in the log and the chain goes on
// to the end panel.
TEST(WorldEnd, MissingObjectsAreNamedAndTheChainGoesOn)
{
    const RunResult run = RunWorld({[](GameManager* game) { SetFinished(game, AllTiles(), 0); },
                                    [](int frame, WorldManager* world) {
                                        if (frame == 3)
                                            for (const char* path : {"Statue_Base", "GirlAwakenParticles", "pfbTile12/Rainbow"})
                                                KestoEngine::Object::DestroyImmediate(Find(path));
                                        if (frame == 5)
                                            world->comboanimation->CheckforEndWorldAnimation();
                                        if (frame == 239)
                                            Print(std::string("panel ") + (Find("endUI") != nullptr ? "open" : "missing"));
                                        return frame < 240;
                                    }});
    for (const char* name : {"Statue_Base", "GirlAwakenParticles", "pfbTile12/Rainbow", "pfbTile12/Rainbow/default"})
    {
        int named = 0;
        for (const std::string& line : run.log)
            named += line.find(std::string("The end of the world has no object \"") + name + "\"") != std::string::npos;
        EXPECT_EQ(named, 1) << name;
    }
    EXPECT_EQ(run.Value("panel"), "open");
}

// A later visit to an ended world shows the awakened statue and the rainbow at rest at once.
TEST(WorldEnd, ALaterVisitShowsTheStatueAndTheRainbowAtRest)
{
    const RunResult run = RunWorld({[](GameManager* game) {
                                        SetFinished(game, AllTiles(), 1);
                                        game->askedToResetGame = 1;
                                    },
                                    [](int frame, WorldManager*) {
                                        if (frame == 3)
                                            Print(std::string("ended ") + ShownOf(Find("Statue_Upgrade8")) + " " +
                                                  ShownOf(Find("Statue_Base")) + " " + ShownOf(Find("GirlStatue_Upgrade7")) + " " +
                                                  ShownOf(Find("pfbTile12/Rainbow/default")) + " " + StateOf(Find("pfbTile12/Rainbow")));
                                        return frame < 3;
                                    }});
    EXPECT_EQ(run.Value("ended"), "shown shown gone shown Static");
}

// A fade is counted in frames whatever the material's alpha: 200 for a landmark's model, which
// keeps the fade shader and ends at its own alpha, 150 for the rainbow's tint; a model whose
// renderer is off waits.
TEST(WorldAmbience, FadesCompleteInTheirFrames)
{
    struct Fade
    {
        int started = -1, done = -1;
    };
    auto fades = std::make_shared<std::vector<Fade>>(4);
    const RunResult run = RunWorld({[](GameManager* game) { SetFinished(game, {}, 0); },
                                    [fades](int frame, WorldManager*) {
                                        const char* names[] = {"Fade Full", "Fade Half", "Fade Rainbow", "Fade Off"};
                                        if (frame == 3)
                                        {
                                            NewBox(names[0], 1.0f)->AddComponent<Game::FadeInController>();
                                            NewBox(names[1], 0.5f)->AddComponent<Game::FadeInController>();
                                            NewBox(names[2], 1.0f)->AddComponent<Game::RainbowFade>();
                                            KestoEngine::GameObject* off = NewBox(names[3], 1.0f);
                                            off->get_renderer()->set_enabled(false);
                                            off->AddComponent<Game::FadeInController>();
                                        }
                                        if (frame < 3)
                                            return true;
                                        for (int i = 0; i < 4; ++i)
                                        {
                                            KestoEngine::GameObject* object = Find(names[i]);
                                            Fade& fade = (*fades)[static_cast<size_t>(i)];
                                            auto* controller = object->GetComponent<Game::FadeInController>();
                                            auto* rainbow = object->GetComponent<Game::RainbowFade>();
                                            const float time = controller != nullptr ? controller->FadeInTime
                                                                                      : rainbow != nullptr ? rainbow->FadeInTime : -1.0f;
                                            if (fade.started < 0 && time > 0.0f)
                                                fade.started = frame;
                                            if (fade.done < 0 && controller == nullptr && rainbow == nullptr)
                                            {
                                                fade.done = frame;
                                                Material* material = NativeOf<Material>(object->get_renderer()->get_material());
                                                const int32_t id = FastPropertyName::FromString(i == 2 ? "_TintColor" : "_Color");
                                                // Seen a frame after the first step and a frame
                                                // after the last: the steps it took.
                                                Print(std::string(names[i]) + " " + std::to_string(fade.done - fade.started + 1) + " " +
                                                      Two(material->GetColor(id).a) + " " + material->GetShader()->GetShaderName());
                                            }
                                        }
                                        return frame < 260;
                                    }});
    EXPECT_EQ(run.Value("Fade Full"), "200 1.00 Custom/Fadein");
    EXPECT_EQ(run.Value("Fade Half"), "200 0.50 Custom/Fadein");
    EXPECT_EQ(run.Value("Fade Rainbow").substr(0, 8), "150 0.60");
    EXPECT_EQ(run.Value("Fade Off"), "");
}

// The world's movement: a cloud past its limit comes back at the other side and the scene's own
// drift on; the sea's offset and a faster one grow without wrapping, a material index past the
// renderer's is named once; the sky's gradient camera sees only its layer (a layer past 31 is
// 31, a gradient on an object without a camera is an error); a balloon asked to go after 0.25 s is
// gone in the first frame after; a finished particle system removes its object.
TEST(WorldAmbience, CloudsSeaSkyBalloonsAndParticles)
{
    struct State
    {
        float lastX = 0.0f;
        bool jumped = false, balloonSeen = false, particlesSeen = false;
    };
    auto state = std::make_shared<State>();
    const RunResult run = RunWorld({[](GameManager* game) { SetFinished(game, {}, 0); },
                                    [state](int frame, WorldManager*) {
                                        if (frame == 3)
                                        {
                                            auto* cloud = NewObject("Test Cloud")->AddComponent<Game::CloudRunner>();
                                            cloud->windDirection = 236.0f; // 11.8 a frame
                                            cloud->get_transform()->set_localPosition(KestoEngine::Vector3(990.0f, 5.0f, 7.0f));
                                            auto* fast = NewBox("Fast Sea", 1.0f)->AddComponent<Game::ScrollingUVs>();
                                            fast->uvAnimationRate = KestoEngine::Vector2(1.0f, 0.5f);
                                            NewBox("Wrong Index", 1.0f)->AddComponent<Game::ScrollingUVs>()->materialIndex = 2;
                                            KestoEngine::GameObject* sky = NewObject("Test Sky");
                                            sky->SetActive(false);
                                            sky->AddComponent<KestoEngine::Camera>()->set_cullingMask(-1);
                                            sky->AddComponent<Game::GradientBackground>()->gradientLayer = 35;
                                            sky->SetActive(true);
                                            NewObject("No Camera")->AddComponent<Game::GradientBackground>();
                                            NewObject("Test Balloon")->AddComponent<Game::Balloon>();
                                            KestoEngine::GameObject* burst = NewObject("Test Burst");
                                            auto* particles = lintra::As<KestoEngine::ParticleSystem>(
                                                burst->AddComponent(Game::GameText("ParticleSystem")));
                                            particles->set_loop(false);
                                            particles->Play();
                                            burst->AddComponent<Game::ParticleAutoKiller>();
                                        }
                                        if (frame < 3)
                                            return true;
                                        if (KestoEngine::GameObject* cloud = Find("Test Cloud"))
                                        {
                                            const float x = cloud->get_transform()->get_localPosition().x;
                                            if (!state->jumped && x < 0.0f && frame > 3)
                                                Print("jump " + Two(state->lastX) + " " + Two(x) + " " +
                                                      Two(cloud->get_transform()->get_localPosition().z));
                                            state->jumped = state->jumped || x < 0.0f;
                                            state->lastX = x;
                                        }
                                        if (frame == 5)
                                            lintra::As<Game::Balloon>(Find("Test Balloon")->GetComponent<Game::Balloon>())
                                                ->killWithDelayAndAnimation(0.25f, Game::GameText("Pop"));
                                        if (frame == 9 || frame == 11)
                                            Print("balloon " + std::to_string(frame) + " " + (Find("Test Balloon") != nullptr ? "there" : "gone"));
                                        if (frame == 10 || frame == 110)
                                        {
                                            Print("scene cloud " + std::to_string(frame) + " " +
                                                  Two(Find("Clouds/Cloud0")->get_transform()->get_localPosition().x));
                                            const int32_t id = FastPropertyName::FromString("_MainTex");
                                            Material* sea = NativeOf<Material>(Find("Sea")->get_renderer()->get_material());
                                            Print("sea " + std::to_string(frame) + " " + Two(sea->GetTextureOffset(id).x) + " " +
                                                  Two(sea->GetTextureOffset(id).y));
                                            Material* fast = NativeOf<Material>(Find("Fast Sea")->get_renderer()->get_material());
                                            Print("fast " + std::to_string(frame) + " " + Two(fast->GetTextureOffset(id).x) + " " +
                                                  Two(fast->GetTextureOffset(id).y));
                                            KestoEngine::GameObject* gradient = Find("Gradient Cam");
                                            KestoEngine::Camera* sky = KestoEngine::Camera::get_main();
                                            Print("gradient " + Two(gradient->GetComponent<KestoEngine::Camera>()->get_depth()) + " " +
                                                  std::to_string(gradient->GetComponent<KestoEngine::Camera>()->get_cullingMask()) + " " +
                                                  std::to_string(Find("Gradient Plane")->get_layer()) + " main " +
                                                  std::to_string(static_cast<int>(sky->get_clearFlags())) + " " +
                                                  std::to_string(sky->get_cullingMask()));
                                            KestoEngine::Camera* own = Find("Test Sky")->GetComponent<KestoEngine::Camera>();
                                            Print("clamped " + std::to_string(own->get_cullingMask()) + " " +
                                                  std::to_string(static_cast<int>(own->get_clearFlags())));
                                        }
                                        if (Find("Test Burst") != nullptr)
                                            state->particlesSeen = true;
                                        else if (state->particlesSeen)
                                        {
                                            Print("burst gone " + std::to_string(frame));
                                            state->particlesSeen = false;
                                        }
                                        return frame < 400;
                                    }});
    // From 990 one step of 11.8 passes the limit: the cloud is put at -1000 in the same frame.
    EXPECT_EQ(run.Value("jump"), "990.00 -1000.00 7.00");
    EXPECT_EQ(run.Value("balloon 9"), "there");
    EXPECT_EQ(run.Value("balloon 11"), "gone");
    // 100 frames of 0.05 s: the scene's cloud 11.8 x 5 further, the sea (0.02, 0.01) a second on
    // and the fast one (1, 0.5) five whole widths on, unwrapped.
    EXPECT_NEAR(std::stod(run.Value("scene cloud 110")) - std::stod(run.Value("scene cloud 10")), 59.0, 0.02);
    EXPECT_NEAR(std::stod(run.Value("sea 110")) - std::stod(run.Value("sea 10")), 0.1, 0.006);
    EXPECT_EQ(run.Value("fast 110").substr(0, 4), "5.35");
    // The world camera at depth 0 keeps every layer but the GUI's 8 and now the gradient's 30.
    EXPECT_EQ(run.Value("gradient"), "-1.00 1073741824 30 main 3 " + std::to_string(static_cast<int32_t>(0xBFFFFEFFu)));
    EXPECT_EQ(run.Value("clamped"), std::to_string(0x7fffffff) + " 3");
    EXPECT_FALSE(run.Value("burst gone").empty());
    int wrong = 0;
    for (const std::string& line : run.log)
        wrong += line.find("ScrollingUVs on \"Wrong Index\": material 2") != std::string::npos;
    EXPECT_EQ(wrong, 1);
    EXPECT_TRUE(run.Logged("Must attach GradientBackground script to the camera"));
}
// The end panel made from its prefab under the GUI root: its share button posts no text of its
// own, reset opens the reset's question and home leaves for the start screen through the loading
// scene.
TEST(WorldEnd, TheEndPanelsButtonsReachTheWorldController)
{
    const RunResult run = RunWorld({[](GameManager* game) { SetFinished(game, AllTiles(), 1); },
                                    [](int frame, WorldManager* world) {
                                        if (frame == 3)
                                        {
                                            auto* prefab = KestoEngine::Resources::Load(Game::GameText("World/EndOfGameHUD"));
                                            auto* panel = lintra::As<KestoEngine::GameObject>(KestoEngine::Object::Instantiate(prefab));
                                            panel->set_name(Game::GameText("endUI"));
                                            world->setRoot(panel);
                                        }
                                        if (frame == 5)
                                        {
                                            auto* hud = Find("endUI")->GetComponent<Game::EndOfGameHUD>();
                                            Print(std::string("panel ") + (hud->wm == world ? "linked" : "unlinked") + " share \"" +
                                                  Game::GameUtf8(hud->facebookbutton->stringtoSend) + "\" " +
                                                  (Find("endUI/dfSprite/dfLabel") != nullptr ? "label" : "nolabel") + " " +
                                                  (Find("endUI/dfPanel/endofworld") != nullptr ? "button" : "nobutton"));
                                            hud->resetWorld();
                                            Print(std::string("question ") + (Find("ResetPopUp") != nullptr ? "open" : "missing"));
                                            hud->goHome();
                                        }
                                        return frame < 12;
                                    }});
    EXPECT_EQ(run.Value("panel"), "linked share \"\" label button");
    EXPECT_EQ(run.Value("question"), "open");
    EXPECT_TRUE(run.Printed("scene LoadScene"));
}

namespace
{
// A save entry of the 5 x 5 grid with each tile's value (the save holds a column's five values
// a row, the columns apart by ";").
std::string GridEntry(const char* key, const std::function<int(int id)>& value)
{
    std::string text = std::string(key) + " : ";
    for (int x = 0; x < 5; ++x)
        for (int y = 0; y < 5; ++y)
            text += (y > 0 ? "," : x > 0 ? ";" : "") + std::to_string(value(x + 5 * y));
    return text + " : System.String";
}

// The save of a player one upgrade from the end: every tile at the top colour but tile 22, which
// has earned it and still shows 5, the camera's tile; the game's return already settled, every
// landmark seen before and every achievement confirmed.
std::string LastTilePending()
{
    std::string achievements;
    for (int i = 0; i < 38; ++i)
        achievements += (i > 0 ? "," : "") + std::string("2");
    return "currentStoryProgress : 1 : System.Int32 ; " + GridEntry("world", [](int id) { return id == 22 ? 5 : 6; }) +
           " ; " + GridEntry("newWorld", [](int) { return 6; }) + " ; " +
           GridEntry("worldAnamationState", [](int) { return 1; }) +
           " ; activeTile : 2,4 : System.String"
           " ; potions : 7,0,0,0,0,0,0 : System.String"
           " ; ReversiReturnSuccessfully : -1 : System.Int32"
           " ; TutorialactiveTileStage : 5 : System.Int32"
           " ; worldTutorialStage : 1 : System.Int32"
           " ; askedToResetGame : 0 : System.Int32"
           " ; AchievementRefBools : " + achievements + " : System.String\n";
}

// What the world shows, printed as "world <text> from frame <n>" each time it changes: the tiles
// at the top colour, the bare ones, the end panel, the HUD and the worlds completed.
void WatchTheEnd(int frame, WorldManager* world)
{
    static std::string last;
    if (world == nullptr || world->gameManager == nullptr)
        return;
    int top = 0, bare = 0;
    for (int id = 0; id < 25; ++id)
    {
        top += GameManager::Cell(world->gameManager->world, id % 5, id / 5) == 6 ? 1 : 0;
        // Bare land in the grids and on the ground: the tile's object drawn with the bare top.
        KestoEngine::GameObject* tile = world->tiles->At(id);
        KestoEngine::Material* top = tile != nullptr && tile->get_renderer() != nullptr ? tile->get_renderer()->get_material() : nullptr;
        bare += GameManager::Cell(world->gameManager->world, id % 5, id / 5) == -1 &&
                GameManager::Cell(world->gameManager->newWorld, id % 5, id / 5) == -1 && top != nullptr &&
                Game::GameUtf8(top->get_name()).find("level-0") != std::string::npos;
    }
    const std::string now = std::to_string(top) + " top " + std::to_string(bare) + " bare panel " +
                            (Find("UI Root/endUI") != nullptr ? "shown" : "none") + " hud " +
                            (world->hud != nullptr && world->hud->get_IsVisible() ? "shown" : "hidden") + " count " +
                            std::to_string(world->gameManager->CompleteWorldCount);
    if (now != last)
        Print("world " + now + " from frame " + std::to_string(frame));
    last = now;
}

// The index of the first line that is `text` (or begins with it) at or after `from`; -1 when none.
int LineFrom(const std::vector<std::string>& lines, const std::string& text, int from)
{
    for (size_t i = std::max(from, 0); i < lines.size(); ++i)
        if (lines[i].compare(0, text.size(), text) == 0)
            return static_cast<int>(i);
    return -1;
}

// Each line found after the one before it, in this order.
void ExpectInOrder(const std::vector<std::string>& lines, const std::vector<std::string>& wanted)
{
    int at = 0;
    for (const std::string& line : wanted)
    {
        const int found = LineFrom(lines, line, at);
        EXPECT_GE(found, 0) << "\"" << line << "\" (in this order)";
        at = found >= 0 ? found + 1 : at;
    }
}

const std::string kPlayToTheEndPanel = "wait scene Start within 600\n"
                                       "wait object UI Root/StartPanel(Clone)/Card/Play Game Button within 1500\n"
                                       "1 tap UI Root/StartPanel(Clone)/Card/Play Game Button\n"
                                       "wait scene World within 2500\n"
                                       "wait object UI Root/endUI/dfPanel/Reset within 700\n";
} // namespace

// The player's own run from the save one upgrade from the end: the last tile is raised, the camera
// flies out and the end plays (the rainbow, the statue, the world counted, the end panel, the HUD
// put away); the script taps the panel's reset button and yes to both questions, and the world
// starts again in place, every tile bare land, the panel gone and the HUD back.
TEST(WorldEnd, ThePlayersLastTileEndsTheWorldAndThePanelStartsItAgain)
{
    const std::string script = kPlayToTheEndPanel + "10 tap UI Root/endUI/dfPanel/Reset\n"
                                                     "wait object UI Root/ResetPopUp/YES within 40\n"
                                                     "10 tap UI Root/ResetPopUp/YES\n"
                                                     "wait object UI Root/ResetPopUpSure/YES within 40\n"
                                                     "10 tap UI Root/ResetPopUpSure/YES\n"
                                                     "wait log [World] The world starts again from bare land within 200\n"
                                                     "20 quit\n";
    const std::vector<std::string> lines =
        WorldSceneRunTests::RunWorldScript("end-and-reset", script, LastTilePending(), "", &WatchTheEnd);
    ExpectInOrder(lines, {"run: world 24 top 0 bare panel none hud shown count 0", "Upgrade finished: shown 6, earned 6",
                          "run: world 25 top 0 bare panel none hud shown count 0", "-----PLAYING END ANIMATION-------",
                          "run: world 25 top 0 bare panel none hud hidden count 0", "[World] The rainbow",
                          "[World] The statue awakens", "run: world 25 top 0 bare panel none hud hidden count 1",
                          "run: world 25 top 0 bare panel shown hud hidden count 1", "ResetPopUppopupEnded With optionsTrue",
                          "ResetPopUpSurepopupEnded With optionsTrue", "[World] The world starts again from bare land",
                          "run: world 0 top 25 bare panel none hud shown count 1"});
    EXPECT_FALSE(AnyLineHolds(lines, "requestTileUpgradeOrPlayReversi,")) << "a tap on the panel or a question reached a tile";
}

// The same end, and the panel's home button leaves the world for the start screen through the
// loading scene.
TEST(WorldEnd, ThePlayersEndPanelGoesHome)
{
    const std::string script = kPlayToTheEndPanel + "10 tap UI Root/endUI/dfPanel/Home\n"
                                                     "wait scene LoadScene within 100\n"
                                                     "wait scene Start within 400\n"
                                                     "5 quit\n";
    const std::vector<std::string> lines =
        WorldSceneRunTests::RunWorldScript("end-and-home", script, LastTilePending(), "", &WatchTheEnd);
    ExpectInOrder(lines, {"run: world 25 top 0 bare panel shown hud hidden count 1", "[Scene] Previous: World, Next: Start"});
    EXPECT_FALSE(AnyLineHolds(lines, "ResetPopUp")) << "home asked the reset's question";
}

namespace
{
// A won upgrade pending on `tile` (shown `from`, earned `to`) in a world at 2 but for the tiles
// at the top colour.
struct HoldCase
{
    int tile, from, to;
    std::set<int> atTop;
    double holdSeconds;
    bool fountain;
};
} // namespace

// The upgrade that completes a landmark's group (tile 18, the last of the fountain's 12, 17 and
// 18) holds the camera two seconds after its finish and opens the landmarks one second after it;
// a tile that completes none (11, in no group; 18 raised short of the top) lets the camera go after
// one second and opens nothing.
TEST(WorldLandmarks, AFinishedGroupHoldsTheCameraTwoSecondsWhileItsLandmarkOpens)
{
    const HoldCase kCases[] = {
        {18, 5, 6, {12, 17}, 2.0, true},
        {11, 5, 6, {12, 17}, 1.0, false},
        {18, 4, 5, {12, 17}, 1.0, false},
    };
    for (const HoldCase& entry : kCases)
    {
        SCOPED_TRACE("tile " + std::to_string(entry.tile) + " to " + std::to_string(entry.to));
        const RunResult run = RunWorld(
            {[entry](GameManager* game) {
                 for (int i = 0; i < game->AchievementRefBools->Length(); ++i)
                     game->AchievementRefBools->At(i) = 2;
                 for (int id = 0; id < 25; ++id)
                 {
                     const int level = entry.atTop.count(id) != 0 ? 6 : 2;
                     GameManager::Cell(game->world, id % 5, id / 5) = GameManager::Cell(game->newWorld, id % 5, id / 5) = level;
                     GameManager::Cell(game->worldAnamationState, id % 5, id / 5) = 0;
                 }
                 GameManager::Cell(game->world, entry.tile % 5, entry.tile / 5) = entry.from;
                 GameManager::Cell(game->newWorld, entry.tile % 5, entry.tile / 5) = entry.to;
                 game->activeTile->At(0) = entry.tile % 5;
                 game->activeTile->At(1) = entry.tile / 5;
                 game->ReversiReturnSuccessfully = -1;
                 game->TutorialactiveTileStage = 5;
                 game->worldTutorialStage = 1;
                 game->askedToResetGame = 0;
             },
             [entry](int frame, WorldManager* world) {
                 static int finished = -1;
                 static bool released = false, opened = false;
                 if (finished < 0 && GameManager::Cell(world->gameManager->world, entry.tile % 5, entry.tile / 5) == entry.to)
                 {
                     finished = frame;
                     Print("finished " + std::to_string(frame) + " camera " + (world->camMan->paused ? "held" : "free"));
                 }
                 if (finished >= 0 && !released && !world->camMan->paused)
                     Print("released " + std::to_string(frame));
                 released = released || (finished >= 0 && !world->camMan->paused);
                 if (!opened && RendererOn("pfbTile12/Fountain_Upgrade7/Fountain_Upgrade7"))
                     Print("fountain " + std::to_string(frame) + " " + StateOf(Find("pfbTile12/Fountain_Upgrade7")));
                 opened = opened || RendererOn("pfbTile12/Fountain_Upgrade7/Fountain_Upgrade7");
                 return finished < 0 ? frame < 200 : frame < finished + 60;
             }});
        const std::string finished = run.Value("finished");
        if (finished.empty())
        {
            ADD_FAILURE() << "the upgrade never finished";
            continue;
        }
        const int finish = std::stoi(finished);
        EXPECT_NE(finished.find("camera held"), std::string::npos) << finished;
        EXPECT_NEAR(FrameOf(run, "released") - finish, entry.holdSeconds / WorldSceneRunTests::kFrameSeconds, 1.0);
        if (entry.fountain)
        {
            const std::string fountain = run.Value("fountain");
            EXPECT_FALSE(fountain.empty()) << "the fountain never came alive";
            if (!fountain.empty())
            {
                EXPECT_NEAR(std::stoi(fountain) - finish, 1.0 / WorldSceneRunTests::kFrameSeconds, 1.0) << fountain;
                EXPECT_NE(fountain.find(" Static"), std::string::npos) << "the fountain's opening: " << fountain;
            }
        }
        else
            EXPECT_EQ(run.Value("fountain"), "") << "a landmark opened for a group not finished";
        EXPECT_FALSE(run.Logged("Error"));
    }
}

// The reward bird over the world stays unseen until the reward is granted, then shows.
TEST(WorldAmbience, TheBirdShowsOnlyOnceItIsEarned)
{
    const RunResult run = RunWorld({[](GameManager* game) {
                                        SetFinished(game, {}, 0);
                                        game->GotTheBird = false;
                                    },
                                    [](int frame, WorldManager* world) {
                                        if (frame == 5 || frame == 8)
                                            Print("bird " + std::to_string(frame) + " " + ShownOf(Find("RewardBird/Body")));
                                        if (frame == 6)
                                            world->gameManager->GotTheBird = true;
                                        return frame < 8;
                                    }});
    EXPECT_EQ(run.Value("bird 5"), "hidden");
    EXPECT_EQ(run.Value("bird 8"), "shown");
    EXPECT_FALSE(run.Logged("Error"));
}
namespace
{
// Prints where a point `up` above the object stands on the screen (pixels from the top left) as
// "<key> <x> <y>".
void PrintScreenPoint(const std::string& key, const char* path, KestoEngine::Vector3 local)
{
    KestoEngine::GameObject* object = Find(path);
    if (object == nullptr)
    {
        Print(key + " missing");
        return;
    }
    const KestoEngine::Vector3 world = object->get_transform()->TransformPoint(local);
    const KestoEngine::Vector3 screen = KestoEngine::Camera::get_main()->WorldToScreenPoint(world);
    Print(key + " " + std::to_string(static_cast<int>(screen.x)) + " " + std::to_string(1334 - static_cast<int>(screen.y)));
}

// The frame's pixel at the point a run printed under `key`.
RGBAPixel PixelAt(const std::vector<uint8_t>& rgba, int width, const RunResult& run, const std::string& key)
{
    const std::string value = run.Value(key);
    const size_t space = value.find(' ');
    if (value.empty() || space == std::string::npos)
    {
        ADD_FAILURE() << key << " was not printed";
        return {0, 0, 0, 0};
    }
    return FramePixel(rgba, width, std::stoi(value.substr(0, space)), std::stoi(value.substr(space + 1)));
}

void ReadFrame(const std::string& frameFile, std::vector<uint8_t>& rgba, int& width, int& height)
{
    ASSERT_TRUE(ReadFramePNG(frameFile, rgba, width, height)) << frameFile;
    ASSERT_EQ(width, 750);
    ASSERT_EQ(height, 1334);
}
} // namespace

// Three landmarks alive at the front of the island, their 200-frame fades done: the red lighthouse
// of tiles 20 and 21 and the white windmills of tiles 21 and 24, under the sky's gradient.
TEST(WorldLandmarkFrames, ThreeLandmarksAlive)
{
    const std::string frameFile = WorldSceneRunTests::WorldApplication() + "/../landmarks.png";
    const RunResult run = RunWorld({[](GameManager* game) { SetFinished(game, {20, 21, 24}, 0); },
                                    [](int frame, WorldManager*) {
                                        if (frame == 220)
                                        {
                                            PrintScreenPoint("lighthouse", "pfbTile20/Lighthouse_Upgrade7/Lighthouse_Upgrade7", {0, 30, 0});
                                            PrintScreenPoint("windmill", "pfbTile21/Windmill_Upgrade7/Windmill_Upgrade7", {0, 9, 0});
                                        }
                                        return frame < 220;
                                    }},
                                   frameFile);
    std::vector<uint8_t> rgba;
    int width = 0, height = 0;
    ReadFrame(frameFile, rgba, width, height);
    const RGBAPixel lighthouse = PixelAt(rgba, width, run, "lighthouse");
    EXPECT_GT(lighthouse[0], lighthouse[1] + 60) << "the lighthouse's red at " << run.Value("lighthouse");
    EXPECT_GT(lighthouse[0], lighthouse[2] + 60) << "the lighthouse's red at " << run.Value("lighthouse");
    const RGBAPixel windmill = PixelAt(rgba, width, run, "windmill");
    EXPECT_GT(windmill[0] + windmill[1] + windmill[2], 480) << "the windmill's white tower at " << run.Value("windmill");
    ExpectMatchesGoldenFrame(std::string(KESTO_SOURCE_DIR "/Tests/Sample/Golden/") + "world-landmarks.png", width, height,
                             rgba);
}

// The ended world on a later visit: the rainbow over the fountain's tile faded in to its 0.6 and
// the awakened rose statue on tile 19, the HUD put away.
TEST(WorldLandmarkFrames, TheEndedWorldWithTheRainbowAndTheStatue)
{
    const std::string frameFile = WorldSceneRunTests::WorldApplication() + "/../ended.png";
    const RunResult run = RunWorld({[](GameManager* game) {
                                        SetFinished(game, AllTiles(), 1);
                                        game->askedToResetGame = 1;
                                    },
                                    [](int frame, WorldManager*) {
                                        if (frame == 170)
                                        {
                                            // The middle of the outer (red) band at the arc's top.
                                            PrintScreenPoint("rainbow", "pfbTile12/Rainbow", {0, 127.5f, 0});
                                            PrintScreenPoint("statue", "Statue_Upgrade8", {0, 14.4f, 0});
                                        }
                                        return frame < 170;
                                    }},
                                   frameFile);
    std::vector<uint8_t> rgba;
    int width = 0, height = 0;
    ReadFrame(frameFile, rgba, width, height);
    const RGBAPixel rainbow = PixelAt(rgba, width, run, "rainbow");
    EXPECT_GT(rainbow[0], rainbow[2] + 20) << "the rainbow's red band over the blue sky";
    const RGBAPixel statue = PixelAt(rgba, width, run, "statue");
    EXPECT_GT(statue[0], statue[2] + 40) << "the statue's rose marble at " << run.Value("statue");
    ExpectMatchesGoldenFrame(std::string(KESTO_SOURCE_DIR "/Tests/Sample/Golden/") + "world-ended.png", width, height, rgba);
}
} // namespace WorldLandmarkTests
