// The move and end animations of the Reversi scene as the content builder writes it, played
// headless through the shell and the player on the pinned clock of a sixteenth of a second: the
// rings' times, words, gold, scores and the combo counter, the flags' and gems' effects, the end
// upgrade with its light and sweeps, and the light and line scripts. Times are worked out here
// from the frame time: a wait of w seconds resumes in the first frame at least w later.
#include "Game/Reversi/ReversiAnimation.h"
#include "Game/Reversi/ReversiAudio.h"
#include "Game/Reversi/ReversiDFGUI.h"
#include "Game/Reversi/ReversiGameplay.h"
#include "Game/Reversi/ReversiGem.h"
#include "Game/Reversi/ReversiLight.h"
#include "Game/Reversi/ReversiLineSpawn.h"
#include "Game/Reversi/ReversiTile2D.h"
#include "Game/Shell/GameLog.h"
#include "Game/Shell/GameManager.h"
#include "Kits/GuiKit/dfLabel.h"
#include "Kits/GuiKit/dfPanel.h"
#include "Kits/GuiKit/dfTweenPlayableBase.h"
#include "Runtime/Gfx/GLES/AppShellGLES.h"
#include "ScriptingAPI/Application/Time.h"
#include "ScriptingAPI/Audio/AudioSource.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Graphics/Light.h"
#include "ScriptingAPI/Graphics/Renderer.h"
#include "ScriptingAPI/Math/Quaternion.h"
#include "Tests/Sample/ReversiSceneRun.h"
#include "Tests/Support/GoldenFrame.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <utility>
#include <string>
#include <vector>

namespace ReversiSceneRunTests
{
namespace
{
std::string LabelText(const char* path)
{
    KestoEngine::GameObject* object = Find(path);
    dfLabel* label = object != nullptr ? object->GetComponent<dfLabel>() : nullptr;
    return label != nullptr ? Game::GameUtf8(label->get_Text()) : "none";
}

bool LabelShown(const char* path)
{
    KestoEngine::GameObject* object = Find(path);
    dfLabel* label = object != nullptr ? object->GetComponent<dfLabel>() : nullptr;
    return label != nullptr && label->get_IsVisible();
}

// Frames a wait of `seconds` takes at the pinned frame time.
int FramesOf(double seconds)
{
    return static_cast<int>(std::ceil(seconds / kFrameSeconds - 1e-6));
}

std::string Seconds(int frames)
{
    return Number(frames * kFrameSeconds);
}

bool PlayerMayTap(ReversiGameplay* gameplay)
{
    return gameplay->GetGameState() == ReversiGameplay::kStatePlayerTurn && gameplay->i_currentPlayerTurn == 1 &&
           !gameplay->GetAILock() && !gameplay->ran_animationController->b_moveAnimationInProgress;
}

int GoldTiles(ReversiGameplay* gameplay, const std::vector<int>& squares)
{
    int gold = 0;
    for (int square : squares)
        gold += MaterialNameOf(gameplay->GetTileObject(square)) == "gold" ? 1 : 0;
    return gold;
}

// Pixels of the palette's colour (within 12 a channel) in the 40-pixel box around a square's
// middle on the 750 x 1334 frame: the camera shows 7.4 units above and below the board's middle
// (row 3.9, column 3.5), a square a unit.
int PaletteCount(const std::vector<uint8_t>& rgba, double row, double column, const char* colour)
{
    const double unit = 1334.0 / (2 * 7.4);
    const int x = static_cast<int>(375 + (column - 3.5) * unit);
    const int y = static_cast<int>(667 + (row - 3.9) * unit);
    const std::array<int, 3> wanted = PaletteColour(colour);
    int count = 0;
    for (int dy = -20; dy <= 20; ++dy)
        for (int dx = -20; dx <= 20; ++dx)
        {
            const RGBAPixel pixel = FramePixel(rgba, 750, x + dx, y + dy);
            count += std::abs(pixel[0] - wanted[0]) <= 12 && std::abs(pixel[1] - wanted[1]) <= 12 &&
                             std::abs(pixel[2] - wanted[2]) <= 12
                         ? 1
                         : 0;
        }
    return count;
}

// The frame saved by a run, checked for its size; empty when it does not read.
std::vector<uint8_t> SavedFrame(const std::string& name)
{
    std::vector<uint8_t> rgba;
    int width = 0, height = 0;
    if (!ReadFramePNG(Application() + "/../" + name + ".png", rgba, width, height) || width != 750 || height != 1334)
        rgba.clear();
    return rgba;
}

void ExpectGolden(const std::string& name, const std::vector<uint8_t>& rgba)
{
    ExpectMatchesGoldenFrame(std::string(KESTO_SOURCE_DIR "/Tests/Sample/Golden/reversi_") + name + ".png", 750, 1334, rgba);
}

// The ten squares the move (0, 7) of level 912 lists, and their rings.
const std::vector<int> kTenSquares = {7, 6, 15, 5, 23, 4, 31, 3, 2, 1};
} // namespace

// A move of ten from (0, 7): the placed disc turns at once, its first ring (0, 6) and (1, 7)
// 0.3 s later, each further ring 0.2 s after the one before (ideally 0.5 and 0.7 s for depths 2
// and 3), and the turn passes 0.2 + 0.5 s after the last ring: with rings to depth 3 at 1.4 s,
// here to depth 6 at 2 s (a sixteenth of a second quantises each wait upwards). The shown score
// counts up ring by ring to the real one; the word for ten is "Awesome!" and every tile of the
// move is gold when it shows. The player's next move cancelled after its first ring turns the
// rest at the next step and passes the turn there, without the half second.
TEST(ReversiAnimationRun, RingsTurnOutwardWithTheirScoreWordAndGoldAndACancelTurnsTheRest)
{
    Scenario scenario;
    scenario.prepare = [](Game::GameManager* game) { PlayTile(game, 0, 0, 0, 912); };
    scenario.step = [](int frame, ReversiGameplay* gameplay) {
        static int movedAt = -1, cancelAt = -1, cancelledMove = -1;
        static int ringSeen[7] = {-1, -1, -1, -1, -1, -1, -1};
        static bool wordSeen = false, turnSeen = false;
        static std::string scores;
        static std::vector<int> cancelled;
        ReversiAnimation* animation = gameplay->ran_animationController;
        if (frame == 2)
        {
            Print("score before " + LabelText("UI Root/Score Panel/Score Number"));
            movedAt = frame;
            Tap(gameplay, 0, 7);
            Print("after the tap placed " + std::to_string(Tile(gameplay, 0, 7)->GetCurrentColour()) + " ring 1 " +
                  std::to_string(Tile(gameplay, 0, 6)->GetCurrentColour()));
        }
        if (movedAt < 0)
            return true;
        const int since = frame - movedAt;
        // The ring of depth d along the row is (0, 7 - d).
        for (int depth = 1; depth <= 6; ++depth)
            if (ringSeen[depth] < 0 && Tile(gameplay, 0, 7 - depth)->GetCurrentColour() == 1)
            {
                ringSeen[depth] = since;
                scores += (scores.empty() ? "" : " ") + LabelText("UI Root/Score Panel/Score Number");
                if (depth == 1)
                    Print("column ring 1 " + std::to_string(Tile(gameplay, 1, 7)->GetCurrentColour()) + " ring 2 " +
                          std::to_string(Tile(gameplay, 2, 7)->GetCurrentColour()));
            }
        // The frame after the first ring, for the golden: the move seen in two directions at once.
        if (ringSeen[1] >= 0 && since == ringSeen[1] + 1)
            SaveLastPresentedFramePNG(Application() + "/../first_ring.png");
        if (!wordSeen && LabelShown("UI Root/Combo Word"))
        {
            wordSeen = true;
            Print("word " + LabelText("UI Root/Combo Word") + " at " + Seconds(since) + " gold " +
                  std::to_string(GoldTiles(gameplay, kTenSquares)));
        }
        if (!turnSeen && gameplay->i_currentPlayerTurn == -1)
        {
            turnSeen = true;
            std::string rings;
            for (int depth = 1; depth <= 6; ++depth)
                rings += " " + Seconds(ringSeen[depth]);
            Print("rings" + rings);
            Print("turn passes at " + Seconds(since) + " animating " + (animation->b_moveAnimationInProgress ? "yes" : "no") +
                  " scores " + scores + " then " + LabelText("UI Root/Score Panel/Score Number"));
        }
        // The player's next move, cancelled in the frame after its first ring.
        if (turnSeen && cancelAt < 0 && PlayerMayTap(gameplay))
        {
            for (int square = 0; square < 64 && cancelledMove < 0; ++square)
                if (gameplay->IsValidMove(1, square / 8, square % 8))
                    cancelledMove = square;
            cancelAt = frame;
            const int before = gameplay->GetColourCount(1);
            Tap(gameplay, cancelledMove / 8, cancelledMove % 8);
            Print("second move lists " + std::to_string(gameplay->GetColourCount(1) - before));
            cancelled.clear();
            for (int i = 0; i < animation->l_tilesToAnimate->get_Count(); ++i)
                cancelled.push_back(animation->l_tilesToAnimate->get_Item(i).index);
        }
        if (cancelAt > 0)
        {
            const int step = frame - cancelAt;
            if (step == FramesOf(ReversiAnimation::kAfterPlacedDisc) + 1)
                animation->CancelAnimation();
            int turned = 0;
            for (int square : cancelled)
                turned += gameplay->rtA_tileScripts->At(square)->GetCurrentColour() == 1 ? 1 : 0;
            if (gameplay->i_currentPlayerTurn == -1 || step > 60)
            {
                Print("cancelled turned " + std::to_string(turned) + " of " + std::to_string(cancelled.size()) +
                      ", turn passes at " + Seconds(step) + " cancelled flag " + (animation->b_animationCancelled ? "yes" : "no"));
                return false;
            }
        }
        return frame < 400;
    };
    const std::string frameFile = Application() + "/../rings.png";
    const RunResult run = RunScene(scenario, false, frameFile);
    EXPECT_TRUE(run.Printed("score before 04")) << run.Value("score before");
    // The placed disc turns in the frame of the tap; the first ring waits.
    EXPECT_TRUE(run.Printed("after the tap placed 1 ring 1 -1")) << run.Value("after the tap placed");
    EXPECT_TRUE(run.Printed("column ring 1 1 ring 2 -1")) << run.Value("column ring 1");
    std::string rings;
    int at = FramesOf(ReversiAnimation::kAfterPlacedDisc);
    for (int depth = 1; depth <= 6; ++depth, at += FramesOf(ReversiAnimation::kAfterRing))
        rings += " " + Seconds(at);
    EXPECT_EQ(run.Value("rings"), rings.substr(1));
    // After the last ring: a ring's wait, then half a second.
    const int passes = at - FramesOf(ReversiAnimation::kAfterRing) + FramesOf(ReversiAnimation::kAfterRing) +
                       FramesOf(ReversiAnimation::kAfterMove);
    const int lastRing = at - FramesOf(ReversiAnimation::kAfterRing);
    // 4 green before; the placed disc and the first ring's two make 7, then two rings of two and
    // three of one.
    EXPECT_TRUE(run.Printed("turn passes at " + Seconds(passes) + " animating no scores 07 09 11 12 13 14 then 14"))
        << run.Value("turn passes at");
    EXPECT_TRUE(run.Printed("word Awesome! at " + Seconds(lastRing + FramesOf(ReversiAnimation::kAfterRing)) + " gold 10"))
        << run.Value("word");
    const std::string second = run.Value("second move lists");
    ASSERT_FALSE(second.empty());
    // The placed disc turned in the frame of the tap; the rest were still listed.
    const int rest = std::stoi(second) - 1;
    // Cancelled in the frame after the first ring: the next step turns everything and the turn
    // passes with it.
    EXPECT_TRUE(run.Printed("cancelled turned " + std::to_string(rest) + " of " + std::to_string(rest) +
                            ", turn passes at " +
                            Seconds(FramesOf(ReversiAnimation::kAfterPlacedDisc) + FramesOf(ReversiAnimation::kAfterRing)) +
                            " cancelled flag no"))
        << run.Value("cancelled turned");
    // The move after its first ring: (0, 6) and (1, 7) turned green beside the placed disc, in
    // two directions, while (0, 5) and (2, 7) further out are still the computer's rocks.
    const std::vector<uint8_t> rgba = SavedFrame("first_ring");
    ASSERT_FALSE(rgba.empty());
    for (const auto& [row, column] : {std::pair{0, 7}, std::pair{0, 6}, std::pair{1, 7}})
    {
        EXPECT_GT(PaletteCount(rgba, row, column, "quib-green"), 100) << row << " " << column;
        // A few sparks of the colour cycle's frame come near the rock's grey.
        EXPECT_LT(PaletteCount(rgba, row, column, "rock"), 40) << row << " " << column;
    }
    for (const auto& [row, column] : {std::pair{0, 5}, std::pair{2, 7}})
    {
        EXPECT_GT(PaletteCount(rgba, row, column, "rock"), 100) << row << " " << column;
        EXPECT_EQ(PaletteCount(rgba, row, column, "quib-green"), 0) << row << " " << column;
    }
    ExpectGolden("first_ring", rgba);
}
} // namespace ReversiSceneRunTests

namespace ReversiSceneRunTests
{
namespace
{
// The texts the combo word showed, each time it was shown anew, joined by blanks.
struct WordWatch
{
    std::string words;
    bool shown = false;
    void Look()
    {
        const bool now = LabelShown("UI Root/Combo Word");
        if (now && !shown)
            words += (words.empty() ? "" : " ") + LabelText("UI Root/Combo Word");
        shown = now;
    }
};

dfTweenPlayableBase* Tween(const char* path)
{
    KestoEngine::GameObject* object = Find(path);
    return object != nullptr ? object->GetComponent<dfTweenPlayableBase>() : nullptr;
}
} // namespace

// A corner placement listing two shows "Corner!"; the stable potion's move of ten from the
// corner (0, 7) shows only its own "Freeze!" (no word for ten, no corner word) and gilds nothing:
// its last ring is still in its colour cycle when the move ends.
TEST(ReversiAnimationRun, CornerWordsAndPotionMovesWithoutWordsOrGold)
{
    struct Case
    {
        int level;
        int potion;
        int row, column;
        const char* expected;
    };
    const Case cases[] = {
        {906, 0, 0, 0, "words Corner! gold on the last ring 1"},
        {912, 1, 0, 7, "words Freeze! gold on the last ring 0"},
    };
    for (const Case& test : cases)
    {
        SCOPED_TRACE(test.level);
        Scenario scenario;
        scenario.prepare = [test](Game::GameManager* game) {
            PlayTile(game, 0, 0, 0, test.level);
            SetSpecialPotions(game, 0, 1, 0);
        };
        scenario.step = [test](int frame, ReversiGameplay* gameplay) {
            static WordWatch watch;
            static int movedAt = -1, lastRing = -1;
            static KestoEngine::GameObject* lastTile = nullptr;
            if (frame == 2)
            {
                gameplay->SetActivePotion(test.potion);
                Tap(gameplay, test.row, test.column);
                movedAt = frame;
                // The move's outermost tile: the one of the greatest depth.
                int deepest = -1;
                lintra::List<FlippedTile>* tiles = gameplay->ran_animationController->l_tilesToAnimate;
                for (int i = 0; i < tiles->get_Count(); ++i)
                    if (tiles->get_Item(i).depth > deepest)
                    {
                        deepest = tiles->get_Item(i).depth;
                        lastTile = gameplay->GetTileObject(tiles->get_Item(i).index);
                        lastRing = FramesOf(ReversiAnimation::kAfterPlacedDisc) +
                                   (deepest - 1) * FramesOf(ReversiAnimation::kAfterRing);
                    }
            }
            watch.Look();
            // The frame after the move's finish, a ring's wait after its last ring.
            if (movedAt > 0 && frame == movedAt + lastRing + FramesOf(ReversiAnimation::kAfterRing) + 1)
            {
                Print("words " + watch.words + " gold on the last ring " +
                      std::to_string(MaterialNameOf(lastTile) == "gold" ? 1 : 0));
                return false;
            }
            return frame < 200;
        };
        const RunResult run = RunScene(scenario);
        EXPECT_TRUE(run.Printed(test.expected)) << run.Value("words");
    }
}

// Mode '5': a move flipping eight counts the counter from -1 (the placed disc brings it to 0)
// to 8 ring by ring; 8 beats the shown score, so the counter flies to the HUD, goes, and the
// score panel swells. The next move, flipping fewer than the score, only hides the counter.
TEST(ReversiAnimationRun, TheComboCounterCountsAFlightBeatsTheScoreAndASmallerMoveHidesIt)
{
    Scenario scenario;
    scenario.prepare = [](Game::GameManager* game) { PlayTile(game, 0, 0, 0, 913); };
    scenario.step = [](int frame, ReversiGameplay* gameplay) {
        static std::string counts;
        static int movedAt = -1, secondAt = -1;
        static bool flew = false, swelled = false, turnSeen = false;
        dfTweenPlayableBase* flight = Tween("UI Root/Combo Counter");
        if (frame == 2)
        {
            Tap(gameplay, 0, 7);
            movedAt = frame;
        }
        if (movedAt < 0)
            return true;
        const std::string count = LabelShown("UI Root/Combo Counter") ? LabelText("UI Root/Combo Counter") : "hidden";
        if (counts.empty() || counts.substr(counts.rfind(' ') + 1) != count)
            counts += " " + count;
        flew = flew || flight->get_IsPlaying();
        swelled = swelled || Tween("UI Root/Score Panel/Enlarge")->get_IsPlaying();
        if (!turnSeen && gameplay->i_currentPlayerTurn == -1)
        {
            turnSeen = true;
            Print("first counts" + counts + " flew " + (flew ? "yes" : "no") + " swelled " + (swelled ? "yes" : "no") +
                  " score " + LabelText("UI Root/Score Panel/Score Number"));
            counts.clear();
            flew = swelled = false;
        }
        if (turnSeen && secondAt < 0 && PlayerMayTap(gameplay))
        {
            for (int square = 0; square < 64 && secondAt < 0; ++square)
                if (gameplay->IsValidMove(1, square / 8, square % 8))
                {
                    secondAt = frame;
                    Tap(gameplay, square / 8, square % 8);
                }
            counts.clear();
            flew = false;
        }
        if (secondAt > 0 && gameplay->i_currentPlayerTurn == -1)
        {
            Print("second ends " + counts.substr(counts.rfind(' ') + 1) + " flew " + (flew ? "yes" : "no"));
            return false;
        }
        return frame < 500;
    };
    const RunResult run = RunScene(scenario);
    // -1 at the tap, 0 with the placed disc, then the rings: two, two, one, one, one, one.
    EXPECT_TRUE(run.Printed("first counts 0 2 4 5 6 7 8 hidden flew yes swelled yes score 08")) << run.Value("first counts");
    EXPECT_TRUE(run.Printed("second ends hidden flew no")) << run.Value("second ends");
}

// Mode '3': the computer's move onto a blank flag that flips two of the player's flags shows
// "-2" (the blank flag it took counts nothing), flies the counter to the HUD and then shrinks the
// score panel, and passes the turn after that.
TEST(ReversiAnimationRun, FlagsTheComputerStealsCountDownAndShrinkTheScore)
{
    Scenario scenario;
    scenario.prepare = [](Game::GameManager* game) { PlayTile(game, 0, 0, 0, 914); };
    scenario.step = [](int frame, ReversiGameplay* gameplay) {
        static int movedAt = -1;
        static std::string counts;
        static bool flew = false, shrank = false;
        if (frame == 2)
        {
            // The player holds the flags (0, 1) and (0, 2); the computer answers from (0, 3).
            for (int column : {1, 2})
            {
                gameplay->rb_gameplayBoard->SetTileColour(1, 0, column);
                Tile(gameplay, 0, column)->UpdateSpriteColour(1);
            }
            gameplay->rb_gameplayBoard->UpdateCounts();
            gameplay->i_keyPositionsCaptured = 2;
            gameplay->rdfgui_GUIController->ResetScoreDisplay();
            gameplay->i_currentPlayerTurn = -1;
            gameplay->SetGameState(ReversiGameplay::kStateComputerTurn);
            gameplay->MakeNormalMove(-1, 0, 3);
            movedAt = frame;
        }
        if (movedAt < 0)
            return true;
        const std::string count = LabelShown("UI Root/Combo Counter") ? LabelText("UI Root/Combo Counter") : "hidden";
        if (counts.empty() || counts.substr(counts.rfind(' ') + 1) != count)
            counts += " " + count;
        flew = flew || Tween("UI Root/Combo Counter")->get_IsPlaying();
        shrank = shrank || Tween("UI Root/Score Panel/Shrink")->get_IsPlaying();
        if (gameplay->i_currentPlayerTurn == 1)
        {
            Print("counts" + counts + " flew " + (flew ? "yes" : "no") + " shrank " + (shrank ? "yes" : "no") + " score " +
                  LabelText("UI Root/Score Panel/Score Number") + " passes at " + Seconds(frame - movedAt));
            return false;
        }
        return frame < 200;
    };
    const RunResult run = RunScene(scenario);
    // Two rings, the half second, the counter's half-second flight.
    const int passes = FramesOf(ReversiAnimation::kAfterPlacedDisc) + 2 * FramesOf(ReversiAnimation::kAfterRing) +
                       FramesOf(ReversiAnimation::kAfterMove) + FramesOf(ReversiAnimation::kCounterFlight);
    EXPECT_TRUE(run.Printed("counts hidden -1 -2 hidden flew yes shrank yes score 00 passes at " + Seconds(passes)))
        << run.Value("counts");
}
} // namespace ReversiSceneRunTests

namespace ReversiSceneRunTests
{
namespace
{
std::string Vector(KestoEngine::Vector3 v)
{
    return Number(std::round(v.x * 1000) / 1000) + " " + Number(std::round(v.y * 1000) / 1000) + " " +
           Number(std::round(v.z * 1000) / 1000);
}

int TilesWithMaterial(ReversiGameplay* gameplay, const std::string& name)
{
    int count = 0;
    for (int square = 0; square < 64; ++square)
        count += MaterialNameOf(gameplay->GetTileObject(square)) == name ? 1 : 0;
    return count;
}

// The gem a move made: the object whose face spins.
KestoEngine::GameObject* FlyingGem()
{
    KestoEngine::GameObject* face = Find("Face");
    return face != nullptr ? face->get_transform()->get_parent()->get_gameObject() : nullptr;
}

float LightIntensity()
{
    return Find("DirectionalLight")->GetComponent<KestoEngine::Light>()->get_intensity();
}
} // namespace

// Mode '4': the player's gem rises from its square, flies to the middle in half a second,
// swells to six times its size in the next, waits a quarter, flies to the top in a quarter and
// adds 1 to the shown score; it spins a turn a second all the while, and the turn passes when it
// is done. The won level then resets the light and dims it, waits a second and turns its 61
// other squares one a frame, and the closing sweep glows every tile, one per frame, with the
// cheering. The frame of the gem half-way to the middle is a golden.
TEST(ReversiAnimationRun, APlayerGemFliesSwellsAndScoresThenTheWonLevelUpgradesAndGlows)
{
    Scenario scenario;
    scenario.prepare = [](Game::GameManager* game) { PlayTile(game, 0, 0, 0, 910); };
    scenario.step = [](int frame, ReversiGameplay* gameplay) {
        static int movedAt = -1, middleAt = -1, swollenAt = -1, goneAt = -1, decidedAt = -1;
        static int firstUpgrade = -1, lastUpgrade = -1, singleSteps = 0, lastGreen = 0;
        static int firstGlow = -1, lastGlow = -1, lastGlowCount = 0;
        static KestoEngine::Vector3 startScale;
        static KestoEngine::Quaternion lastTurn;
        static std::string spins, light;
        KestoEngine::GameObject* gem = FlyingGem();
        if (frame == 2)
        {
            Tap(gameplay, 0, 2);
            movedAt = frame;
        }
        if (movedAt < 0)
            return true;
        const int since = frame - movedAt;
        // The gem is made by the move's first step and seen from the next frame, still waiting to rise.
        static bool seen = false;
        if (gem != nullptr && !seen)
        {
            seen = true;
            Print("gem starts at " + Vector(gem->get_transform()->get_position()) + " score " +
                  LabelText("UI Root/Score Panel/Score Number"));
            startScale = gem->get_transform()->get_localScale();
        }
        if (gem != nullptr)
        {
            // The face's turn since the frame before, from the two rotations.
            const KestoEngine::Quaternion turn = Find("Face")->get_transform()->get_localRotation();
            if (since > 1 && since <= 4)
            {
                const float dot = std::min(1.0f, std::fabs(turn.x * lastTurn.x + turn.y * lastTurn.y + turn.z * lastTurn.z +
                                                            turn.w * lastTurn.w));
                spins += " " + Number(std::round(2.0f * std::acos(dot) * 180.0f / 3.14159265f * 10) / 10);
            }
            lastTurn = turn;
            const std::string position = Vector(gem->get_transform()->get_position());
            if (middleAt < 0 && position == Vector(Find("Gem_Target_Middle")->get_transform()->get_position()))
                middleAt = since;
            if (swollenAt < 0 && gem->get_transform()->get_localScale().x >= startScale.x * 6 - 1e-4f)
                swollenAt = since;
            if (since == 6)
                SaveLastPresentedFramePNG(Application() + "/../gem_in_flight.png");
        }
        else if (seen && goneAt < 0)
        {
            goneAt = since;
            Print("gem gone at " + Seconds(since) + " score " + LabelText("UI Root/Score Panel/Score Number") +
                  " animating " + (gameplay->ran_animationController->b_moveAnimationInProgress ? "yes" : "no"));
            Print("gem middle at " + Seconds(middleAt) + " swollen at " + Seconds(swollenAt) + " spins" + spins);
        }
        if (decidedAt < 0 && gameplay->GetGameState() >= ReversiGameplay::kStateDecided)
            decidedAt = frame;
        if (decidedAt < 0)
            return frame < 200;
        const int end = frame - decidedAt;
        if (end < 6)
            light += " " + Number(std::round(LightIntensity() * 100000) / 100000);
        int green = 0;
        for (int square = 0; square < 64; ++square)
            green += gameplay->rtA_tileScripts->At(square)->GetCurrentColour() == 1 ? 1 : 0;
        if (green > lastGreen && end > 0)
        {
            firstUpgrade = firstUpgrade < 0 ? end : firstUpgrade;
            lastUpgrade = end;
            singleSteps += green == lastGreen + 1 ? 1 : 0;
        }
        lastGreen = green;
        // The tile state of a bare world tile is 1.
        const int glowing = TilesWithMaterial(gameplay, "glow-1");
        if (glowing > lastGlowCount)
        {
            firstGlow = firstGlow < 0 ? end : firstGlow;
            lastGlow = end;
        }
        lastGlowCount = glowing;
        if (glowing == 64 || end > 250)
        {
            Print("light" + light);
            Print("upgrade from " + Seconds(firstUpgrade) + " over " + std::to_string(lastUpgrade - firstUpgrade + 1) +
                  " frames, one square each " + std::to_string(singleSteps) + ", green " + std::to_string(green));
            Print("glow from " + Seconds(firstGlow - lastUpgrade) + " after the upgrade over " +
                  std::to_string(lastGlow - firstGlow + 1) + " frames, " + std::to_string(glowing) + " glowing, cheering " +
                  (HeardAt("WinCheering") >= 0 ? "yes" : "no"));
            return false;
        }
        return true;
    };
    const std::string frameFile = Application() + "/../glow_sweep.png";
    const RunResult run = RunScene(scenario, false, frameFile);
    // The tile (0, 2) stands at (2, 0.1, 0): the gem starts up and left of it.
    EXPECT_TRUE(run.Printed("gem starts at 1.75 2.1 0.25 score 00")) << run.Value("gem starts at");
    const int rise = FramesOf(0.2), leg = FramesOf(0.5);
    const int gone = rise + 2 * leg + FramesOf(0.25) + FramesOf(0.25);
    EXPECT_TRUE(run.Printed("gem gone at " + Seconds(gone) + " score 01 animating no")) << run.Value("gem gone at");
    // A turn a second: 22.5 degrees a frame.
    // Each leg's first step is made in the frame its wait ends.
    EXPECT_TRUE(run.Printed("gem middle at " + Seconds(rise + leg - 1) + " swollen at " + Seconds(rise + 2 * leg - 1) +
                            " spins 22.5 22.5 22.5"))
        << run.Value("gem middle at");
    // Reset to 0.9, then 1.5 a second down to 0.45, where it stays.
    std::string light = " 0.9";
    for (float intensity = 0.9f, i = 1; i < 6; ++i)
    {
        intensity -= 1.5f * static_cast<float>(kFrameSeconds);
        light += " " + Number(std::round(std::max(intensity, 0.45f) * 100000) / 100000);
        intensity = std::max(intensity, 0.45f);
    }
    EXPECT_EQ(run.Value("light"), light.substr(1));
    EXPECT_TRUE(run.Printed("upgrade from " + Seconds(FramesOf(ReversiAnimation::kBeforeEndUpgrade)) +
                            " over 61 frames, one square each 61, green 64"))
        << run.Value("upgrade from");
    // A frame for the upgrade to end, one for the gameplay controller to start the sweep.
    EXPECT_TRUE(run.Printed("glow from " + Seconds(FramesOf(ReversiAnimation::kBeforeSweep) + 2) +
                            " after the upgrade over 64 frames, 64 glowing, cheering yes"))
        << run.Value("glow from");
    // The gem on its way from (0, 2) to the middle: three steps of its half-second leg, 3/8 of the
    // way from row -0.25 to 3.5 and from column 1.75 to 3.5, seen from above.
    const std::vector<uint8_t> rgba = SavedFrame("gem_in_flight");
    ASSERT_FALSE(rgba.empty());
    const double progress = 3 * kFrameSeconds / 0.5;
    EXPECT_GT(PaletteCount(rgba, -0.25 + progress * 3.75, 1.75 + progress * 1.75, "gem"), 20);
    EXPECT_EQ(PaletteCount(rgba, 5.5, 5.5, "gem"), 0);
    ExpectGolden("gem_in_flight", rgba);
}
} // namespace ReversiSceneRunTests

namespace ReversiSceneRunTests
{
// A lost level: the rubble loop starts 0.1 s after the end, the sweep takes the dormant look over
// the board a tile a frame in index order, and the loop stops after the last tile. The lost board
// at the end is a golden.
TEST(ReversiAnimationRun, ALostLevelSweepsTheBoardDormantOverTheRubbleLoop)
{
    Scenario scenario;
    scenario.prepare = [](Game::GameManager* game) { PlayTile(game, 0, 0, 0, 908); };
    scenario.step = [](int frame, ReversiGameplay* gameplay) {
        static int decidedAt = -1, rubbleAt = -1, activeGoneAt = -1;
        static bool playingDuring = false;
        if (frame == 2)
            Tap(gameplay, 0, 2);
        if (decidedAt < 0 && gameplay->GetGameState() >= ReversiGameplay::kStateDecided)
            decidedAt = frame;
        if (decidedAt < 0)
            return frame < 200;
        const int end = frame - decidedAt;
        KestoEngine::AudioSource* loop = gameplay->rauc_audioController->as_loopingSoundFX;
        if (rubbleAt < 0 && HeardAt("Rubble starts") >= 0)
            rubbleAt = end;
        if (rubbleAt >= 0 && end == rubbleAt + 32)
            playingDuring = loop->get_isPlaying();
        // The lost look is the bare land's dormant square, whatever the tile's state.
        if (rubbleAt >= 0 && activeGoneAt < 0 && TilesWithMaterial(gameplay, "dormant-0") == 64)
            activeGoneAt = end;
        if (rubbleAt >= 0 && end == rubbleAt + 64 * FramesOf(ReversiAnimation::kSweepPerTile) + 2)
        {
            Print("rubble at " + Seconds(rubbleAt) + " all dormant " + std::to_string(activeGoneAt - rubbleAt) +
                  " frames after, loop during " + (playingDuring ? "yes" : "no") + " after " +
                  (loop->get_isPlaying() ? "yes" : "no") + " state " + std::to_string(gameplay->GetGameState()));
            return false;
        }
        return end < 300;
    };
    const std::string frameFile = Application() + "/../lost_board.png";
    const RunResult run = RunScene(scenario, false, frameFile);
    // The first tile goes dormant in the frame the loop starts, the last 63 frames later.
    EXPECT_TRUE(run.Printed("rubble at " + Seconds(FramesOf(ReversiAnimation::kBeforeSweep)) + " all dormant " +
                            std::to_string(64 * FramesOf(ReversiAnimation::kSweepPerTile) - 1) +
                            " frames after, loop during yes after no state 4"))
        << run.Value("rubble at");
    // The lost board: no Quib stands green any more, not even the three the last move made, and
    // the lost panel shows below the board.
    const std::vector<uint8_t> rgba = SavedFrame("lost_board");
    ASSERT_FALSE(rgba.empty());
    for (int column = 0; column < 3; ++column)
        EXPECT_EQ(PaletteCount(rgba, 0, column, "quib-green"), 0) << column;
    EXPECT_GT(PaletteCount(rgba, 9.2, 0.5, "panel"), 100);
    ExpectGolden("lost_board", rgba);
}

// Mode '4': the computer's move takes two gems (the placed disc's and, set here, one on a disc it
// flips); the first gem's flight closes the move, 2.7 s after it began (here quantised), and the
// turn passes once.
TEST(ReversiAnimationRun, AComputerMoveTakingTwoGemsPassesTheTurnOnce)
{
    Scenario scenario;
    scenario.prepare = [](Game::GameManager* game) { PlayTile(game, 0, 0, 0, 909); };
    scenario.step = [](int frame, ReversiGameplay* gameplay) {
        static int movedAt = -1, passes = 0, passedAt = -1, gems = 0;
        static bool marked = false;
        static int lastTurn = 1;
        if (frame == 2)
            Tap(gameplay, 0, 4);
        if (!marked && gameplay->i_currentPlayerTurn == -1)
        {
            marked = true;
            Tile(gameplay, 0, 3)->b_specialState = true;
        }
        if (movedAt < 0 && gameplay->GetTileColour(0, 5) == -1)
            movedAt = frame;
        if (movedAt < 0)
            return frame < 300;
        gems = std::max(gems, gameplay->ran_animationController->i_gemsActive);
        if (gameplay->i_currentPlayerTurn != lastTurn && gameplay->i_currentPlayerTurn == 1)
        {
            ++passes;
            passedAt = passedAt < 0 ? frame - movedAt : passedAt;
        }
        lastTurn = gameplay->i_currentPlayerTurn;
        if (frame - movedAt == 90)
        {
            Print("gems " + std::to_string(gems) + " passes " + std::to_string(passes) + " at " + Seconds(passedAt));
            return false;
        }
        return true;
    };
    const RunResult run = RunScene(scenario);
    const int rise = FramesOf(0.2), leg = FramesOf(0.5), hold = FramesOf(0.5);
    EXPECT_TRUE(run.Printed("gems 2 passes 1 at " + Seconds(rise + 3 * leg + 2 * hold))) << run.Value("gems");
}

// The light: a reset during a fade stops it at the normal intensity; a fade from below the dim
// intensity puts it there at once. A line loses 0.01 of alpha at both ends per 0.05 s frame (the
// pinned sixteenth of a second at a time scale of 0.8). A gem carrying its own flight waits a
// second, reaches the middle target, swells by 2 over a second and goes after reaching the top.
TEST(ReversiAnimationRun, TheLightResetsAndDimsLinesFadeAndAGemFliesByItself)
{
    Scenario scenario;
    scenario.prepare = [](Game::GameManager* game) { PlayTile(game, 0, 0, 0, 905); };
    scenario.step = [](int frame, ReversiGameplay* gameplay) {
        static ReversiLineSpawn* line = nullptr;
        static ReversiGem* gem = nullptr;
        static bool atMiddle = false;
        static float widest = 0.0f;
        ReversiLight* light = Find("DirectionalLight")->GetComponent<ReversiLight>();
        const auto intensity = [] { return Number(std::round(LightIntensity() * 10000) / 10000); };
        if (frame == 2)
            light->StartFade();
        if (frame == 4)
        {
            Print("fading " + intensity());
            light->ResetLight();
        }
        if (frame == 8)
        {
            Print("reset " + intensity());
            light->l_sceneLight->set_intensity(0.3f);
            light->StartFade();
            Print("fade from below " + intensity());
        }
        if (frame == 10)
        {
            KestoEngine::Time::set_timeScale(0.8f);
            KestoEngine::GameObject* object = NewObject("Line");
            object->AddComponent<KestoEngine::LineRenderer>();
            line = object->AddComponent<ReversiLineSpawn>();
            line->c_startColour = KestoEngine::Color(1.0f, 1.0f, 1.0f, 1.0f);
            line->c_endColour = KestoEngine::Color(0.0f, 0.5f, 1.0f, 0.8f);
            gem = NewObject("Flying Gem")->AddComponent<ReversiGem>();
        }
        if (frame == 12)
            gem->StartCoroutine(gem->GemMoveAnimation());
        if (frame == 15)
            Print("line " + Number(std::round(line->c_currentStartColour.a * 10000) / 10000) + " " +
                  Number(std::round(line->c_currentEndColour.a * 10000) / 10000));
        KestoEngine::GameObject* flying = Find("Flying Gem");
        if (frame > 12 && flying != nullptr)
        {
            KestoEngine::Transform* transform = flying->get_transform();
            atMiddle = atMiddle || Vector(transform->get_position()) == Vector(Find("Gem_Target_Middle")->get_transform()->get_position());
            widest = std::max(widest, transform->get_localScale().x);
        }
        if (frame > 12 && flying == nullptr)
        {
            Print("gem flew middle " + std::string(atMiddle ? "yes" : "no") + " swelled by " +
                  Number(std::round((widest - 1.0f) * 100) / 100) + " gone by " + Seconds(frame - 12));
            return false;
        }
        return frame < 300;
    };
    const RunResult run = RunScene(scenario);
    EXPECT_TRUE(run.Printed("reset 0.9")) << run.Value("reset");
    EXPECT_NE(run.Value("fading"), "0.9");
    EXPECT_TRUE(run.Printed("fade from below 0.45")) << run.Value("fade from below");
    // Five frames of 0.05 s since it was made: 0.05 less at both ends.
    EXPECT_TRUE(run.Printed("line 0.95 0.75")) << run.Value("line");
    // At 0.05 s a frame: a second's wait, 34 steps of 0.03 to the middle, a second's swell (2 a
    // second) and 20 steps of 0.05 to the top, a frame each.
    EXPECT_TRUE(run.Printed("gem flew middle yes swelled by 2 gone by " + Seconds(20 + 34 + 20 + 20))) << run.Value("gem flew");
}
} // namespace ReversiSceneRunTests

namespace ReversiSceneRunTests
{
// Bad scene data: a score label whose text is not a number reads as 0 and the move still counts
// to the real score and passes the turn on time; a gem level whose middle target is missing
// names it once and the move closes as a move without a gem (the disc, its one flip 0.3 s later,
// 0.2 s, then 0.5 s).
TEST(ReversiAnimationRun, ALabelThatIsNoNumberOrAMissingGemTargetStillPassesTheTurn)
{
    struct Case
    {
        int level;
        int row, column;
        bool removeTarget;
        int passes; // frames
        const char* score;
    };
    const int ringFrames = FramesOf(ReversiAnimation::kAfterPlacedDisc) + 5 * FramesOf(ReversiAnimation::kAfterRing);
    const Case cases[] = {
        {912, 0, 7, false, ringFrames + FramesOf(ReversiAnimation::kAfterRing) + FramesOf(ReversiAnimation::kAfterMove), "14"},
        {910, 0, 2, true,
         FramesOf(ReversiAnimation::kAfterPlacedDisc) + FramesOf(ReversiAnimation::kAfterRing) +
             FramesOf(ReversiAnimation::kAfterMove),
         "01"},
    };
    for (const Case& test : cases)
    {
        SCOPED_TRACE(test.level);
        Scenario scenario;
        scenario.prepare = [test](Game::GameManager* game) { PlayTile(game, 0, 0, 0, test.level); };
        scenario.step = [test](int frame, ReversiGameplay* gameplay) {
            static int movedAt = -1;
            if (frame == 2)
            {
                Find("UI Root/Score Panel/Score Number")->GetComponent<dfLabel>()->set_Text(Game::GameText("--"));
                if (test.removeTarget)
                    Find("Gem_Target_Middle")->set_name(Game::GameText("Gem_Target_Elsewhere"));
                Tap(gameplay, test.row, test.column);
                movedAt = frame;
            }
            if (movedAt > 0 && !gameplay->ran_animationController->b_moveAnimationInProgress)
            {
                Print("passes at " + std::to_string(frame - movedAt) + " score " +
                      LabelText("UI Root/Score Panel/Score Number"));
                return false;
            }
            return frame < 200;
        };
        const RunResult run = RunScene(scenario);
        EXPECT_TRUE(run.Printed("passes at " + std::to_string(test.passes) + " score " + test.score)) << run.Value("passes at");
        int named = 0;
        for (const std::string& line : run.log)
            named += line.find("[ReversiAnimation] The gem cannot fly: the scene has no \"Gem_Target_Middle\"") !=
                             std::string::npos
                         ? 1
                         : 0;
        EXPECT_EQ(named, test.removeTarget ? 1 : 0);
    }
}
} // namespace ReversiSceneRunTests
