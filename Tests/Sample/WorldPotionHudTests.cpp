// The world HUD's potion row, refill countdown and rank on the built "World", played headless
// through the player: the countdown on an injected UTC clock that moves with the frames, and on
// the player's own clock across a restart; the rank's one check three seconds in; the bottles'
// shake, jump and looping jump; and a frame with all of them moving.
#include "Game/Shell/GameClock.h"
#include "Game/Shell/GameLog.h"
#include "Game/Shell/GameManager.h"
#include "Game/World/PotionAnimator.h"
#include "Game/World/RankManager.h"
#include "Game/World/Tile.h"
#include "Game/World/ReversiPotionSpriteUpgrade.h"
#include "Game/World/WorldManager.h"
#include "Kits/ClassLibrary/System/DateTime.h"
#include "Kits/GuiKit/dfLabel.h"
#include "Modules/Audio/AudioSource.h"
#include "Runtime/Objects/ObjectRegistry.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Resources.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Graphics/Camera.h"
#include "Tests/Sample/BuiltGameRun.h"
#include "Tests/Sample/WorldSceneRun.h"
#include "Tests/Support/GoldenFrame.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace WorldPotionHudTests
{
using Game::GameManager;
using Game::WorldManager;
using WorldSceneRunTests::Print;
using WorldSceneRunTests::RunResult;
using WorldSceneRunTests::RunWorld;

namespace
{
constexpr char kTimerPath[] = "UI Root/HUD/Potions/Potion 0/PotionTimer";
constexpr char kTimerLabelPath[] = "UI Root/HUD/Potions/Potion 0/PotionTimer/Time";

// The injected clock's start; each world frame moves it on by the frame's 0.05 s.
System::DateTime Start()
{
    return System::DateTime::New(2026, 6, 1, 12, 0, 0, System::DateTimeKind::Utc);
}

void FollowTheFrames(int frame)
{
    Game::SetGameClockForTesting(Start().AddSeconds(frame * WorldSceneRunTests::kFrameSeconds));
}

KestoEngine::GameObject* Find(const std::string& path)
{
    return KestoEngine::GameObject::Find(Game::GameText(path));
}

std::string Text(const std::string& path)
{
    KestoEngine::GameObject* object = Find(path);
    dfLabel* label = object != nullptr ? object->GetComponent<dfLabel>() : nullptr;
    return label != nullptr ? Game::GameUtf8(label->get_Text()) : "none";
}

// An empty world with the tutorial over and no lives potion.
void NoLives(GameManager* game)
{
    for (int i = 0; i < game->world->Length(); ++i)
        game->world->At(i) = game->newWorld->At(i) = -1;
    game->activeTile->At(0) = game->activeTile->At(1) = -1;
    game->TutorialactiveTileStage = 5;
    game->worldTutorialStage = 1;
    game->ReversiReturnSuccessfully = -1;
    game->LOCALISATION_ENABLED = false;
    game->potions->At(0) = 0;
}

// Prints "timer <frame> <text>" whenever the countdown's label changes, and "lives <frame> <n>"
// whenever the lives count does.
struct Watch
{
    std::string label = "none";
    int lives = -1;
    void Look(int frame, GameManager* game)
    {
        const std::string now = Text(kTimerLabelPath);
        if (now != label && now != "none")
            Print("timer " + std::to_string(frame) + " " + now);
        label = now;
        if (game->potions->At(0) != lives)
            Print("lives " + std::to_string(frame) + " " + std::to_string(game->potions->At(0)));
        lives = game->potions->At(0);
    }
};
Watch g_Watch;

// The clips of the one-shots the world's effects source is playing, joined by blanks.
std::string EffectsPlaying()
{
    DynamicArray<Object*> sources(kMemTempAlloc);
    FindObjectsOfClass(AudioSource::kClassID, &sources, false);
    std::string clips;
    for (Object* object : sources)
    {
        AudioSource& source = *static_cast<AudioSource*>(object);
        if (source.GetName() == std::string("Sound FX"))
            for (const auto& shot : source.GetOneShots())
                if (AudioClip* clip = shot->clip)
                    clips += (clips.empty() ? "" : " ") + std::string(clip->GetName());
    }
    return clips.empty() ? "none" : clips;
}

// The pixels of a frame's rectangle (pixels from the top left) that pass `test`.
template <class Test>
int CountPixels(const std::vector<uint8_t>& rgba, int width, int left, int top, int right, int bottom, Test test)
{
    int count = 0;
    for (int y = top; y < bottom; ++y)
        for (int x = left; x < right; ++x)
            count += test(FramePixel(rgba, width, x, y)) ? 1 : 0;
    return count;
}

int FrameOf(const RunResult& run, const std::string& prefix, const std::string& value)
{
    for (const std::string& line : run.printed)
        if (line.compare(0, prefix.size() + 1, prefix + " ") == 0 && line.size() > value.size() &&
            line.compare(line.size() - value.size(), value.size(), value) == 0 && line[line.size() - value.size() - 1] == ' ')
            return std::atoi(line.c_str() + prefix.size() + 1);
    return -1;
}

std::string Seconds(float value)
{
    char text[32];
    std::snprintf(text, sizeof(text), "%.1f", value);
    return text;
}
} // namespace

// A saved countdown of 125.3 s shows "2:05" at once and counts the clock's seconds; 61.5 s show
// "1:01", 0.4 s "0:00", and the potion comes only at -1, a second or more later, once; the timer
// is then gone. Below one potion again a new 120 s countdown starts; a potion from elsewhere ends
// it without a grant.
TEST(WorldPotionHud, TheRefillTimerCountsTheClockAndGrantsOnePotionAtMinusOne)
{
    const RunResult run = RunWorld(
        {[](GameManager* game) {
             NoLives(game);
             game->PotionTimer = 125.3f;
             game->PotionTimerPreviousDateTime = Start();
             FollowTheFrames(0);
             g_Watch = {};
         },
         [](int frame, WorldManager* world) {
             GameManager* game = world->gameManager;
             FollowTheFrames(frame);
             g_Watch.Look(frame, game);
             if (frame == 40)
                 game->PotionTimer = 61.5f;
             if (frame == 60)
                 game->PotionTimer = 0.4f;
             if (frame == 105)
                 Print("after the grant " + std::string(Find(kTimerPath) != nullptr ? "timer" : "no timer") + " " +
                       Seconds(game->PotionTimer));
             if (frame == 110)
             {
                 game->potions->At(0) = 2;
                 world->UpdatePotionLabels();
             }
             if (frame == 125)
                 Print("new countdown " + Seconds(game->PotionTimer));
             if (frame == 130)
             {
                 game->potions->At(0) = 3;
                 world->UpdatePotionLabels();
             }
             if (frame == 140)
                 Print("ended by a potion " + std::string(Find(kTimerPath) != nullptr ? "timer" : "no timer") + " " +
                       Seconds(game->PotionTimer) + " lives " + std::to_string(game->potions->At(0)));
             return frame < 142;
         }});
    const int first = FrameOf(run, "timer", "2:05");
    ASSERT_GE(first, 0) << "the saved countdown is shown at once";
    EXPECT_LE(first, 2);
    EXPECT_GE(FrameOf(run, "timer", "2:04"), first + 1);
    EXPECT_GE(FrameOf(run, "timer", "2:03"), 0);
    EXPECT_GE(FrameOf(run, "timer", "1:01"), 40);
    const int zero = FrameOf(run, "timer", "0:00");
    const int granted = FrameOf(run, "lives", "3");
    ASSERT_GE(zero, 60);
    ASSERT_GE(granted, 0) << "the countdown's end grants one potion";
    // 0.4 s left reach -1 after 1.4 s of the clock, stepped every half second.
    EXPECT_GE(granted - zero, 18);
    EXPECT_LE(granted - zero, 40);
    EXPECT_EQ(run.Value("after the grant"), "no timer -1.0");
    EXPECT_TRUE(run.Logged("[World] word POTION EARNED"));
    // Made at frame 110, it starts on its first update a frame later and steps half a second on.
    EXPECT_EQ(FrameOf(run, "timer", "1:59"), 121);
    const float started = std::strtof(run.Value("new countdown").c_str(), nullptr);
    EXPECT_GT(started, 119.0f);
    EXPECT_LT(started, 120.0f);
    EXPECT_EQ(run.Value("ended by a potion"), "no timer -1.0 lives 3");
    int grants = 0;
    for (const std::string& line : run.log)
        grants += line.find("[World] the lives potion refilled") != std::string::npos ? 1 : 0;
    EXPECT_EQ(grants, 1);
}

// The countdown counts wall-clock time while the game is closed: a save with 100 s left whose
// last step lies 30 s back shows 1:10; one five minutes back grants the potion at its first step.
TEST(WorldPotionHud, ASavedCountdownHasGoneOnWhileTheGameWasClosed)
{
    struct Case
    {
        int closedSeconds;
        const char* shown;
    };
    for (const Case& c : {Case{30, "timer 1:10 lives 0"}, Case{300, "no timer lives 3"}})
    {
        static int closed = 0;
        closed = c.closedSeconds;
        const RunResult run = RunWorld({[](GameManager* game) {
                                            NoLives(game);
                                            game->PotionTimer = 100.0f;
                                            game->PotionTimerPreviousDateTime = Start().AddSeconds(-closed);
                                            FollowTheFrames(0);
                                        },
                                        [](int frame, WorldManager* world) {
                                            FollowTheFrames(frame);
                                            if (frame == 8)
                                                Print("shown " +
                                                      (Find(kTimerPath) != nullptr ? "timer " + Text(kTimerLabelPath) : std::string("no timer")) +
                                                      " lives " + std::to_string(world->gameManager->potions->At(0)));
                                            return frame < 9;
                                        }});
        EXPECT_EQ(run.Value("shown"), c.shown) << c.closedSeconds;
    }
}

// The rank is read once, three seconds after the world starts: Reversi level progress 1 (the
// tutorial's) changes nothing; progress 5 promotes once to the third title, in the player's
// language, saved in the game state, with the sound, the panel's shake and the sparkles in front
// of the camera; a later progress waits for the next visit.
TEST(WorldPotionHud, TheRankIsCheckedOnceThreeSecondsInAndPromotesOnce)
{
    struct Case
    {
        int progress;
        const char* before;
        const char* after;
    };
    for (const Case& c : {Case{1, "Beginner", "0 Beginner still no sparkles"}, Case{5, "Anfänger", "2 Unterstützer tilted sparkles"}})
    {
        static int progress = 0;
        progress = c.progress;
        const RunResult run = RunWorld({[](GameManager* game) {
                                            NoLives(game);
                                            game->potions->At(0) = 15;
                                            game->RankID = 0;
                                            game->SetreversiLevelProgress(progress);
                                            game->LOCALISATION_ENABLED = progress > 1;
                                            game->LOCALISATION_LANGUAGE = 4;
                                        },
                                        [](int frame, WorldManager* world) {
                                            Game::RankManager* rank = world->rankMan;
                                            if (frame == 61)
                                                Print("sound " + EffectsPlaying());
                                            if (frame == 58)
                                                Print("before " + Text("UI Root/HUD/Rank/Title") + " caption " +
                                                      Text("UI Root/HUD/Rank/Your Rank") + " rank " +
                                                      std::to_string(world->gameManager->RankID));
                                            if (frame == 90)
                                            {
                                                const float tilt = rank->RankdfPanel->get_transform()->get_eulerAngles().z;
                                                KestoEngine::GameObject* sparkles = Find("Main Camera/RankParticles(Clone)");
                                                Print("after " + std::to_string(world->gameManager->RankID) + " " +
                                                      Text("UI Root/HUD/Rank/Title") + " " +
                                                      (tilt > 0.5f && tilt < 359.5f ? "tilted" : "still") + " " +
                                                      (sparkles != nullptr ? "sparkles" : "no sparkles"));
                                                world->gameManager->SetreversiLevelProgress(30);
                                            }
                                            if (frame == 100)
                                                Print("later " + std::to_string(world->gameManager->RankID));
                                            return frame < 101;
                                        }});
        EXPECT_EQ(run.Value("before"), std::string(c.before) + " caption " + (c.progress > 1 ? "Dein Rang" : "Your Rank") + " rank 0")
            << c.progress;
        EXPECT_EQ(run.Value("after"), c.after) << c.progress;
        EXPECT_EQ(run.Value("later"), c.progress > 1 ? "2" : "0") << c.progress;
        EXPECT_EQ(run.Value("sound"), c.progress > 1 ? "RankUp" : "none") << c.progress;
        EXPECT_EQ(run.Logged("[World] rank 0 -> 2 at Reversi progress 5"), c.progress > 1) << c.progress;
    }
}

// A shake tilts a bottle without lifting it; a jump lifts it; the looping jump on bottle 2 starts
// again whenever any bottle's animation ends; an ended animation leaves its bottle at rest.
TEST(WorldPotionHud, TheBottlesShakeJumpAndLoop)
{
    const RunResult run = RunWorld(
        {[](GameManager* game) {
             NoLives(game);
             game->potions->At(0) = 15;
         },
         [](int frame, WorldManager* world) {
             static KestoEngine::Vector3 rest[3];
             static float tilt[3], lift[3];
             Game::PotionAnimator* animator = world->potionanimator;
             const auto transformOf = [world](int id) { return world->potionButtons->At(id)->get_transform(); };
             if (frame == 4)
                 for (int id = 0; id < 3; ++id)
                 {
                     rest[id] = transformOf(id)->get_position();
                     tilt[id] = lift[id] = 0.0f;
                 }
             if (frame == 5)
                 animator->shakePotion(1);
             if (frame == 40)
             {
                 animator->jumpPotion(0);
                 animator->jumpPotionLoop(2);
             }
             for (int id = 0; id < 3 && frame > 5; ++id)
             {
                 const float z = transformOf(id)->get_eulerAngles().z;
                 tilt[id] = std::max(tilt[id], std::min(z, 360.0f - z));
                 lift[id] = std::max(lift[id], transformOf(id)->get_position().y - rest[id].y);
             }
             if (frame == 39 || frame == 80)
                 for (int id = 0; id < 3; ++id)
                 {
                     char text[80];
                     std::snprintf(text, sizeof(text), "%d bottle %d tilt %.0f lift %.3f", frame, id, tilt[id], lift[id]);
                     Print(text);
                     tilt[id] = lift[id] = 0.0f;
                 }
             if (frame == 215)
             {
                 const KestoEngine::Vector3 at = transformOf(1)->get_position();
                 Print(std::string("shaken bottle at rest ") +
                       (std::fabs(at.y - rest[1].y) < 1e-4f && std::fabs(transformOf(1)->get_eulerAngles().z) < 1e-3f ? "yes" : "no"));
             }
             return frame < 215;
         }},
        "", 900);
    // The shake tilts bottle 1 up to 30 degrees and lifts nothing.
    const std::string shaken = run.Value("39 bottle 1");
    EXPECT_EQ(shaken.substr(shaken.find("lift")), "lift 0.000");
    EXPECT_GT(std::atof(shaken.substr(5).c_str()), 20.0);
    EXPECT_EQ(run.Value("39 bottle 0"), "tilt 0 lift 0.000");
    // The jump lifts bottle 0 and tilts it a little; the loop lifts bottle 2 a fifth as high and
    // does not tilt it (the weights the last start set hold for every bottle).
    const double jumped = std::atof(run.Value("80 bottle 0").substr(run.Value("80 bottle 0").find("lift") + 5).c_str());
    const double looped = std::atof(run.Value("80 bottle 2").substr(run.Value("80 bottle 2").find("lift") + 5).c_str());
    EXPECT_GT(looped, 0.001);
    EXPECT_NEAR(jumped, looped, 1e-4) << "both lift with the loop's weight, the last one set";
    // Bottle 1's end (frame 205) starts bottle 2's loop again.
    int loops = 0;
    for (const std::string& line : run.log)
        loops += line.find("[World] potion 2 jumps on") != std::string::npos ? 1 : 0;
    EXPECT_EQ(loops, 2);
    EXPECT_EQ(run.Value("shaken bottle at rest"), "yes");
}

// A world frame with the HUD moving: the countdown over the empty lives potion, the bottles
// jumping, the rank panel shaken by its promotion with the sparkles rising, and a special potion
// floating up over the middle tile, whose sprite is the one asked; it is gone two seconds later.
TEST(WorldPotionHud, AFrameOfTheMovingHud)
{
    const std::string frameFile = WorldSceneRunTests::WorldApplication() + "/../potion-hud.png";
    const RunResult run = RunWorld(
        {[](GameManager* game) {
             NoLives(game);
             game->RankID = 0;
             game->SetreversiLevelProgress(5);
             game->PotionTimer = 125.3f;
             game->PotionTimerPreviousDateTime = Start();
             FollowTheFrames(0);
         },
         [](int frame, WorldManager* world) {
             FollowTheFrames(frame);
             static KestoEngine::GameObject* floating = nullptr;
             if (frame == 70)
             {
                 world->potionanimator->shakePotion(1);
                 world->potionanimator->jumpPotion(0);
                 world->potionanimator->jumpPotionLoop(3);
                 auto* prefab = lintra::As<KestoEngine::GameObject>(
                     KestoEngine::Resources::Load(Game::GameText("World/ReversiPotionSprite")));
                 const KestoEngine::Vector3 centre = world->tiles->At(12)->GetComponent<Game::Tile>()->getRealCenter();
                 floating = lintra::As<KestoEngine::GameObject>(KestoEngine::Object::Instantiate(
                     prefab, centre + KestoEngine::Vector3(-20.0f, 10.0f, 20.0f), KestoEngine::Quaternion::get_identity()));
                 auto* upgrade = floating->GetComponent<Game::ReversiPotionSpriteUpgrade>();
                 upgrade->changeSprite(1);
                 Print("sprite " + Game::GameUtf8(upgrade->Sprites->At(1)->get_name()) + " of " +
                       std::to_string(upgrade->Sprites->Length()));
             }
             if (frame == 83)
                 Print(std::string("floating ") + (KestoEngine::Object::op_Implicit(floating) ? "shown" : "gone"));
             if (frame == 84)
                 Print("timer " + Text(kTimerLabelPath) + " rank " + Text("UI Root/HUD/Rank/Title"));
             return frame < 84;
         }},
        frameFile, 300);
    EXPECT_EQ(run.Value("sprite"), "reverse of 3");
    EXPECT_EQ(run.Value("floating"), "shown");
    EXPECT_EQ(run.Value("timer"), "2:01 rank Supporter");
    std::vector<uint8_t> rgba;
    int width = 0, height = 0;
    ASSERT_TRUE(ReadFramePNG(frameFile, rgba, width, height)) << frameFile;
    ASSERT_EQ(width, 750);
    ASSERT_EQ(height, 1334);
    const auto gold = [](const RGBAPixel& p) { return p[0] > 220 && p[1] > 170 && p[2] < 140; };
    const auto lightText = [](const RGBAPixel& p) { return p[0] > 220 && p[1] > 210 && p[2] > 120 && p[2] < 200; };
    const auto night = [](const RGBAPixel& p) { return p[0] < 80 && p[1] < 100 && p[2] < 130; };
    // The countdown: light digits on the dark plate over the lives card's top left.
    EXPECT_GT(CountPixels(rgba, width, 30, 1085, 125, 1120, lightText), 60) << "the countdown's digits";
    EXPECT_GT(CountPixels(rgba, width, 30, 1085, 125, 1120, night), 800) << "the countdown's plate";
    // The medal of the rank panel, shaken up to the left end of the HUD's strip.
    EXPECT_GT(CountPixels(rgba, width, 40, 100, 90, 160, gold), 150) << "the rank's medal";
    // The sparkles rising from the bottom middle over the grey land.
    EXPECT_GT(CountPixels(rgba, width, 220, 950, 560, 1180, gold), 300) << "the promotion's sparkles";
    // The floating potion over the middle tile: the reverse potion's purple.
    EXPECT_GT(CountPixels(rgba, width, 350, 635, 400, 685, [](const RGBAPixel& p) { return p[0] > 90 && p[2] > 120 && p[1] < 90; }), 20)
        << "the floating potion";
    ExpectMatchesGoldenFrame(std::string(KESTO_SOURCE_DIR "/Tests/Sample/Golden/") + "world-potion-hud.png", width, height, rgba);
}

namespace
{
const std::string kToTheWorld = "wait scene Start within 600\n"
                                "wait object UI Root/StartPanel(Clone)/Card/Play Game Button within 1500\n"
                                "1 tap UI Root/StartPanel(Clone)/Card/Play Game Button\n"
                                "wait scene World within 2500\n";

// The value of a save's entry ("key : value : type", entries apart by " ; ", a colon in a value
// written "\\:"); empty when none.
std::string Entry(const std::string& prefs, const std::string& key)
{
    const size_t at = prefs.find(key + " : ");
    if (at == std::string::npos)
        return "";
    const size_t start = at + key.size() + 3;
    std::string value = prefs.substr(start, prefs.find(" : ", start) - start);
    for (size_t colon = value.find("\\:"); colon != std::string::npos; colon = value.find("\\:", colon))
        value.erase(colon, 1);
    return value;
}

std::string Replaced(std::string prefs, const std::string& key, std::string value)
{
    for (size_t colon = value.find(':'); colon != std::string::npos; colon = value.find(':', colon + 2))
        value.insert(colon, "\\");
    const size_t start = prefs.find(key + " : ") + key.size() + 3;
    return prefs.replace(start, prefs.find(" : ", start) - start, value);
}
} // namespace

// The player's own run on its own clock: a save without lives potions starts the countdown; the
// game quits, and its save, its last step moved a minute back as if the game had been closed that
// long, is started again: the countdown goes on from a minute less.
TEST(WorldPotionHud, ThePlayersCountdownGoesOnAcrossARestart)
{
    const std::string save = "currentStoryProgress : 1 : System.Int32 ; potions : 0,0,0,0,0,0,0 : System.String"
                             " ; TutorialactiveTileStage : 5 : System.Int32 ; worldTutorialStage : 1 : System.Int32\n";
    const std::string& application = WorldSceneRunTests::WorldApplication();
    WorldSceneRunTests::RunWorldScript("countdown-first", kToTheWorld + "40 quit\n", save);
    const std::string first = SavedPrefs(application + "/../countdown-first.console.txt");
    const float left = std::strtof(Entry(first, "PotionTimer").c_str(), nullptr);
    EXPECT_GT(left, 100.0f) << first;
    EXPECT_LE(left, 120.0f);
    System::DateTime last;
    ASSERT_TRUE(System::DateTime::TryParse(Entry(first, "PotionTimerPreviousDateTime"), last))
        << Entry(first, "PotionTimerPreviousDateTime");
    const std::string closed = Replaced(first, "PotionTimerPreviousDateTime", last.AddSeconds(-60).ToText());
    const std::vector<std::string> lines = WorldSceneRunTests::RunWorldScript(
        "countdown-again", kToTheWorld + "20 quit\n", closed, "", [](int frame, WorldManager* world) {
            if (frame == 15)
                Print("left " + Seconds(world->gameManager->PotionTimer) + " shows " + Text(kTimerLabelPath));
        });
    float again = -1.0f;
    std::string shown;
    for (const std::string& line : lines)
        if (const size_t at = line.find("run: left "); at != std::string::npos)
        {
            again = std::strtof(line.c_str() + at + 10, nullptr);
            shown = line.substr(line.find("shows ") + 6);
        }
    // A minute less, and the few seconds the second run's start took.
    EXPECT_LT(again, left - 59.0f);
    EXPECT_GT(again, left - 75.0f);
    const int minutes = again >= 60.0f ? 1 : 0;
    const int seconds = static_cast<int>(again) - 60 * minutes;
    char expected[16];
    std::snprintf(expected, sizeof(expected), "%d:%02d", minutes, seconds);
    EXPECT_EQ(shown, expected);
}
} // namespace WorldPotionHudTests
