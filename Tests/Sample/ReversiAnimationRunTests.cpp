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
#include "Tests/Sample/ReversiSceneRun.h"
#include "Tests/Support/GoldenFrame.h"

#include <gtest/gtest.h>

#include <cmath>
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
