#include "Game/Reversi/ReversiAnimation.h"

#include "Game/Reversi/ReversiAudio.h"
#include "Game/Reversi/ReversiDFGUI.h"
#include "Game/Reversi/ReversiGameplay.h"
#include "Game/Reversi/ReversiLight.h"
#include "Game/Reversi/ReversiSceneObjects.h"
#include "Game/Reversi/ReversiShownNumber.h"
#include "Game/Reversi/ReversiTile2D.h"
#include "Kits/ClassLibrary/System/Collections/IteratorBlock.h"
#include "Kits/GuiKit/dfLabel.h"
#include "Kits/GuiKit/dfTweenPlayableBase.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Core/YieldInstructions.h"

#include <algorithm>
#include <string>

// clang-format off
LINTRA_CLASS(ReversiAnimation, "Assembly-CSharp.dll", "", "ReversiAnimation", KestoEngine::MonoBehaviour, lintra::kClassPublic)
LINTRA_END()
// clang-format on

namespace
{
// The tiles' bursts (ReversiTile2D::PlayEffect).
constexpr int32_t kFirstUpgradeBurst = 0;
constexpr int32_t kFreezeBurst = 1;
constexpr int32_t kRevertBurst = 2;
constexpr int32_t kSplashBurst = 3;
constexpr int32_t kEveryUpgradeBurst = 4;

// The burst a tile of the player's move plays: the potion's own on the placed disc, the whole
// upgrade at the outermost ring, the first upgrade burst between; a splash splashes everywhere.
int32_t BurstOf(int32_t potion, int32_t depth, int32_t maxDepth)
{
    if (potion == ReversiGameplay::kSplashPotion)
        return kSplashBurst;
    if (depth == 0 && potion == ReversiGameplay::kStablePotion)
        return kFreezeBurst;
    if (depth == 0 && potion == ReversiGameplay::kEnvelopPotion)
        return kRevertBurst;
    return depth == maxDepth ? kEveryUpgradeBurst : kFirstUpgradeBurst;
}

// The combo word of an ordinary move by the tiles it listed (the placed disc included); -1 for
// none below five.
int32_t ComboWordOf(int32_t listed)
{
    struct Step
    {
        int32_t fewest, word;
    };
    constexpr Step kWords[] = {{20, 5}, {16, 4}, {12, 3}, {9, 2}, {7, 1}, {5, 0}};
    for (const Step& step : kWords)
        if (listed >= step.fewest)
            return step.word;
    return -1;
}

bool IsCorner(int32_t row, int32_t column)
{
    return (row == 0 || row == kReversiSize - 1) && (column == 0 || column == kReversiSize - 1);
}

KestoEngine::WaitForSeconds* Wait(float seconds)
{
    return KestoEngine::WaitForSeconds::New(seconds);
}

System::Collections::IteratorBlock Move(ReversiAnimation* self)
{
    ReversiGameplay* gameplay = self->rg_gameplayController;
    ReversiDFGUI* hud = self->rdfgui_GUIController;
    lintra::List<FlippedTile>* tiles = self->l_tilesToAnimate;
    if (gameplay == nullptr || tiles == nullptr)
    {
        self->b_moveAnimationInProgress = false;
        co_return;
    }
    // The move's player, potion and objective, as they were when it was made: a gem may pass the
    // turn while later rings still turn.
    const bool player = gameplay->GetCurrentPlayerTurn() == ReversiBoard::Green;
    const int32_t potion = gameplay->GetLastUsedPotion();
    const char16_t mode = gameplay->GetObjectiveMode();
    int32_t depth = 0, maxDepth = 0, flagsCaptured = 0, flagsStolen = 0;
    bool cornerTaken = false, newComboRecord = false;
    self->i_gemsActive = 0;
    self->b_gemAnimationInProgress = false;
    const int32_t hudScoreAtStart = ShownNumber(self->dfl_HUDScoreLabel);
    const int32_t listed = tiles->get_Count();
    auto* moveTiles = lintra::List<FlippedTile>::New();
    for (int32_t i = 0; i < listed; ++i)
    {
        const FlippedTile entry = tiles->get_Item(i);
        maxDepth = std::max(maxDepth, entry.depth);
        moveTiles->Add(entry);
        if (ReversiTile2D* tile = self->TileAt(entry.index))
        {
            // Where the tile stands, as the tile itself reads its square.
            const KestoEngine::Vector3 position = tile->get_transform()->get_position();
            cornerTaken = cornerTaken || IsCorner(static_cast<int32_t>(-position.z), static_cast<int32_t>(position.x));
        }
    }
    if (player)
    {
        // The placed disc brings the counter to 0: it counts the flipped discs only.
        if (mode == u'5' && listed >= 2)
            self->ShowCounter(-1, false);
        if (potion == ReversiGameplay::kNoPotion && listed <= 4 && cornerTaken)
            self->StartCoroutine(gameplay->ShowComboWord(ReversiAnimation::kCornerWord, ReversiAnimation::kComboWordSeconds));
    }

    while (tiles->get_Count() > 0 && !self->b_animationCancelled)
    {
        int32_t turned = 0;
        for (int32_t i = 0; i < tiles->get_Count(); ++i)
        {
            const FlippedTile entry = tiles->get_Item(i);
            if (entry.depth != depth)
                continue;
            ++turned;
            ReversiTile2D* tile = self->TileAt(entry.index);
            if (tile == nullptr)
                continue;
            const int32_t before = tile->GetCurrentColour();
            tile->UpdateSpriteColour(self->i_newColour);
            tile->SetUpgradeMagnitude(depth);
            if (tile->GetTileSpecial())
            {
                if (mode == u'3' && player)
                    self->ShowCounter(++flagsCaptured, true);
                else if (mode == u'3' && before == ReversiBoard::Green)
                    self->ShowCounter(-++flagsStolen, false);
                else if (mode == u'4' && self->StartGem(tile->get_transform()->get_position(), player))
                {
                    self->b_gemAnimationInProgress = true;
                    ++self->i_gemsActive;
                }
            }
            if (player)
                tile->PlayEffect(BurstOf(potion, depth, maxDepth));
        }
        for (int32_t i = tiles->get_Count() - 1; i >= 0; --i)
            if (tiles->get_Item(i).depth == depth)
                tiles->RemoveAt(i);
        if (player && (mode == u'1' || mode == u'2') && hud != nullptr)
            hud->IncrementScoreDisplay(turned, true);
        else if (player && mode == u'5' && self->dfl_comboScoreCounter != nullptr)
        {
            const int32_t combo = ShownNumber(self->dfl_comboScoreCounter) + turned;
            ShowNumber(self->dfl_comboScoreCounter, combo);
            newComboRecord = combo > hudScoreAtStart;
        }
        else if (!player && (mode == u'1' || mode == u'2') && depth >= 1 && hud != nullptr)
            hud->IncrementScoreDisplay(turned, false);
        co_yield Wait(depth == 0 ? ReversiAnimation::kAfterPlacedDisc : ReversiAnimation::kAfterRing);
        ++depth;
    }

    const bool cancelled = self->b_animationCancelled;
    if (cancelled)
    {
        for (int32_t i = 0; i < tiles->get_Count(); ++i)
            if (ReversiTile2D* tile = self->TileAt(tiles->get_Item(i).index))
                tile->UpdateSpriteColour(self->i_newColour);
        tiles->Clear();
    }
    if (player && potion == ReversiGameplay::kNoPotion)
    {
        if (const int32_t word = ComboWordOf(listed); word >= 0)
            self->StartCoroutine(gameplay->ShowComboWord(word, ReversiAnimation::kComboWordSeconds));
        for (int32_t i = 0; i < moveTiles->get_Count(); ++i)
            if (ReversiTile2D* tile = self->TileAt(moveTiles->get_Item(i).index))
                tile->MakeColourGold();
    }
    if (!cancelled)
        co_yield Wait(ReversiAnimation::kAfterMove);
    // The first gem's flight closes the move.
    if (self->b_gemAnimationInProgress)
        co_return;
    // The tiles keep refusing taps until the turn has passed: the counter's flight below would
    // otherwise leave half a second in which the player could move twice.
    self->b_animationCancelled = false;
    if (flagsStolen > 0)
    {
        PlayTween(self->dft_moveComboScoreToTop);
        co_yield Wait(ReversiAnimation::kCounterFlight);
        self->HideCounter();
        if (hud != nullptr)
            PlayTween(hud->dft_shrinkScorePanel);
    }
    if (player)
    {
        if (self->rl_lightController != nullptr)
            self->rl_lightController->StartBrighten();
        const bool counterFlies = (mode == u'3' && flagsCaptured > 0) || (mode == u'5' && newComboRecord);
        if (counterFlies)
        {
            PlayTween(self->dft_moveComboScoreToTop);
            co_yield Wait(ReversiAnimation::kCounterFlight);
            self->HideCounter();
            if (hud != nullptr)
                PlayTween(hud->dft_enlargeScorePanel);
        }
        else if (mode == u'5')
            self->HideCounter();
        if (gameplay->GetLevelProgress() == -1 && gameplay->i_tutorialMovesTaken <= 2 && hud != nullptr)
            hud->ShowFirstplayTutorial(gameplay->i_tutorialMovesTaken);
    }
    self->b_moveAnimationInProgress = false;
    if (hud != nullptr)
        hud->ResetScoreDisplay();
    gameplay->SwapTurn();
    gameplay->CheckForMoves();
}
} // namespace

void ReversiAnimation::Start()
{
    rg_gameplayController = FindSceneComponent<ReversiGameplay>("GameplayController");
    rauc_audioController = FindSceneComponent<ReversiAudio>("AudioController");
    rl_lightController = FindSceneComponent<ReversiLight>("DirectionalLight");
    rdfgui_GUIController = FindSceneComponent<ReversiDFGUI>("GUIController");
}

void ReversiAnimation::NewAnimationList(lintra::List<FlippedTile>* tiles, int32_t colour)
{
    l_tilesToAnimate = tiles;
    i_newColour = colour;
}

void ReversiAnimation::StartMoveAnimation()
{
    b_animationCancelled = false;
    b_moveAnimationInProgress = true;
    // Potion moves dimmed every tile: the move's own tiles come back bright as they turn.
    ReversiGameplay* gameplay = rg_gameplayController;
    if (gameplay != nullptr && l_tilesToAnimate != nullptr && gameplay->b_anyValidMoves &&
        gameplay->i_currentPlayerTurn == ReversiBoard::Green && gameplay->i_lastUsedPotion >= 1)
        for (int32_t i = 0; i < l_tilesToAnimate->get_Count(); ++i)
            if (ReversiTile2D* tile = TileAt(l_tilesToAnimate->get_Item(i).index))
                tile->SpriteFade(1.0f);
    StartCoroutine(AnimateMove());
}

void ReversiAnimation::CancelAnimation()
{
    b_animationCancelled = true;
}

bool ReversiAnimation::MoveAnimationInProgress()
{
    return b_moveAnimationInProgress;
}

bool ReversiAnimation::EndAnimationInProgress()
{
    return b_endAnimationInProgress;
}

bool ReversiAnimation::EndAnimationCompleted()
{
    return b_endAnimationCompleted;
}

System::Collections::IEnumerator* ReversiAnimation::AnimateMove()
{
    return Move(this);
}

ReversiTile2D* ReversiAnimation::TileAt(int32_t index)
{
    lintra::ArrayOf<ReversiTile2D*>* tiles = rg_gameplayController != nullptr ? rg_gameplayController->rtA_tileScripts : nullptr;
    return ElementOrNull(tiles, index);
}

void ReversiAnimation::HideCounter()
{
    if (dfl_comboScoreCounter != nullptr)
        dfl_comboScoreCounter->Hide();
}

void ReversiAnimation::ShowCounter(int32_t value, bool withPlus)
{
    dfLabel* counter = dfl_comboScoreCounter;
    if (counter == nullptr)
        return;
    if (dft_moveComboScoreToTop != nullptr && !dft_moveComboScoreToTop->get_IsPlaying())
        counter->set_Position(dft_moveComboScoreToTop->get_StartValue());
    if (withPlus && value > 0)
        counter->set_Text(Game::GameText("+" + std::to_string(value)));
    else
        ShowNumber(counter, value);
    counter->Show();
}
