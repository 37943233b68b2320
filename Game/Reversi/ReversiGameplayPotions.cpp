// The special moves paid for with potions, and which squares each potion lets the player tap.
#include "Game/Reversi/ReversiDFGUI.h"
#include "Game/Reversi/ReversiAudio.h"
#include "Game/Reversi/ReversiGameplay.h"
#include "Game/Reversi/ReversiLight.h"
#include "Game/Reversi/ReversiAnimation.h"
#include "Game/Reversi/ReversiResourceLoader.h"
#include "Game/Reversi/ReversiTile2D.h"
#include "Game/Shell/GameLog.h"
#include "Kits/Lintra/LintraHeap.h"
#include "ScriptingAPI/Math/Quaternion.h"
#include "ScriptingAPI/Math/Vector3.h"

#include <algorithm>

namespace
{
constexpr int32_t kSplashWord = 7;
constexpr int32_t kFreezeWord = 8;
constexpr int32_t kReverseWord = 9;
constexpr float kSpecialMoveFade = 0.75f;

bool OnSplashBoard(int32_t row, int32_t column)
{
    return row >= 0 && row < kReversiSize && column >= 0 && column < kReversiSize;
}
} // namespace

void ReversiGameplay::MakeStableMove(int32_t colour, int32_t row, int32_t column)
{
    if (!OnSplashBoard(row, column) || !rb_gameplayBoard->IsValidMove(colour, row, column) ||
        GetPotionQuantity(kStablePotion) < 1)
        return;
    DeleteHighlights(true, -1);
    StartCoroutine(ShowComboWord(kFreezeWord, kComboWordSeconds));
    // Locked first, so the placed disc can never be flipped or used to close a line.
    rb_gameplayBoard->SetTileLocked(true, row, column);
    lintra::List<FlippedTile>* flips = rb_gameplayBoard->MakeAnimatedMove(colour, row, column);
    FinishSpecialMove(colour, kStablePotion, flips->get_Count() - 1, flips);
}

void ReversiGameplay::MakeEnvelopMove(int32_t colour, int32_t row, int32_t column)
{
    if (!OnSplashBoard(row, column) || rb_gameplayBoard->GetTileColour(row, column) != -colour ||
        GetPotionQuantity(kEnvelopPotion) < 1)
        return;
    DeleteHighlights(true, -1);
    StartCoroutine(ShowComboWord(kReverseWord, kComboWordSeconds));
    lintra::List<FlippedTile>* flips = rb_gameplayBoard->MakeAnimatedMove(colour, row, column);
    // The disc taken counts as reversed.
    FinishSpecialMove(colour, kEnvelopPotion, flips->get_Count(), flips);
}

void ReversiGameplay::MakeSplashMove(int32_t colour, int32_t row, int32_t column)
{
    if (!OnSplashBoard(row, column) || !rb_gameplayBoard->IsValidMove(colour, row, column) ||
        GetPotionQuantity(kSplashPotion) < 1)
        return;
    DeleteHighlights(true, -1);
    StartCoroutine(ShowComboWord(kSplashWord, kComboWordSeconds));
    int32_t greyDiscs = 0;
    for (int32_t r = row - 1; r <= row + 1; ++r)
        for (int32_t k = column - 1; k <= column + 1; ++k)
            greyDiscs += OnSplashBoard(r, k) && rb_gameplayBoard->GetTileColour(r, k) == ReversiBoard::Grey ? 1 : 0;
    auto* flips = lintra::List<FlippedTile>::New();
    // The tapped square itself stays empty: the splash colours only its neighbours.
    for (int32_t r = row - 1; r <= row + 1; ++r)
    {
        for (int32_t k = column - 1; k <= column + 1; ++k)
        {
            if (!OnSplashBoard(r, k) || (r == row && k == column))
                continue;
            const int32_t current = rb_gameplayBoard->GetTileColour(r, k);
            if (current != ReversiBoard::Blue && current != ReversiBoard::Grey)
                continue;
            rb_gameplayBoard->SetTileColour(colour, r, k);
            flips->Add(FlippedTile{ReversiIndex(r, k), 0});
        }
    }
    rb_gameplayBoard->UpdateCounts();
    FinishSpecialMove(colour, kSplashPotion, greyDiscs, flips);
}

void ReversiGameplay::MakePlayerPotionMove(int32_t potion, int32_t row, int32_t column)
{
    switch (potion)
    {
        case 0: MakeNormalMove(ReversiBoard::Green, row, column); break;
        case kStablePotion: MakeStableMove(ReversiBoard::Green, row, column); break;
        case kEnvelopPotion: MakeEnvelopMove(ReversiBoard::Green, row, column); break;
        case kSplashPotion: MakeSplashMove(ReversiBoard::Green, row, column); break;
        default: break;
    }
}

void ReversiGameplay::FinishSpecialMove(int32_t colour, int32_t potion, int32_t reversals,
                                        lintra::List<FlippedTile>* flips)
{
    if (i_currentPlayerTurn == ReversiBoard::Green)
    {
        i_mostFlipped = std::max(i_mostFlipped, reversals);
        rl_lightController->StartCoroutine(Game::GameText("FadeLight"));
    }
    for (int32_t i = 0; i < rtA_tileScripts->Length(); ++i)
        if (ReversiTile2D* square = rtA_tileScripts->At(i))
            square->SpriteFade(kSpecialMoveFade);
    UpdateTiles(colour, flips);
    --iA_potionQuantities->At(potion);
    // The resource loader's potion types run stable, envelop, splash from 0.
    rrl_resourceLoader->UseSpecialPotion(potion - 1);
    if (potion != kEnvelopPotion)
        rauc_audioController->PlayPotUseSound(potion);
    rdfgui_GUIController->SetPotionOne();
}

void ReversiGameplay::UpdateTileSprites()
{
    const bool playerMayTap = i_currentPlayerTurn == ReversiBoard::Green && !MoveAnimationInProgress();
    for (int32_t row = 0; row < kReversiSize; ++row)
    {
        for (int32_t column = 0; column < kReversiSize; ++column)
        {
            ReversiTile2D* square = rtA_tileScripts->At(ReversiIndex(row, column));
            if (square == nullptr)
                continue;
            bool selectable = false;
            if (playerMayTap)
                selectable = i_activePotion == kEnvelopPotion
                                 ? rb_gameplayBoard->GetTileColour(row, column) == ReversiBoard::Grey
                                 : rb_gameplayBoard->IsValidMove(ReversiBoard::Green, row, column);
            square->SetTileSelectable(selectable);
            square->UpdateSpecialStates();
        }
    }
}

void ReversiGameplay::UpdateHighlights(int32_t colour)
{
    DeleteHighlights(true, -1);
    goL_tileHighlights = lintra::List<KestoEngine::GameObject*>::New();
    for (int32_t i = 0; i < kReversiSize; ++i)
    {
        for (int32_t j = 0; j < kReversiSize; ++j)
        {
            bool marked = false;
            KestoEngine::GameObject* prefab = go_highlightPrefabGreen;
            if (colour == ReversiBoard::Green)
            {
                if (i_activePotion == kEnvelopPotion)
                    marked = rb_gameplayBoard->GetTileColour(i, j) == ReversiBoard::Grey;
                else if (i_activePotion == kSplashPotion)
                    marked = rb_gameplayBoard->GetTileColour(i, j) == ReversiBoard::Blue;
                else
                    marked = rb_gameplayBoard->IsValidMove(ReversiBoard::Green, i, j);
            }
            else
            {
                prefab = go_highlightPrefabGrey;
                marked = rb_gameplayBoard->IsValidMove(colour, i, j);
            }
            if (!marked || prefab == nullptr)
                continue;
            const KestoEngine::Vector3 position(static_cast<float>(j), 0.2f + 0.1f * static_cast<float>(i),
                                                static_cast<float>(-i));
            goL_tileHighlights->Add(lintra::As<KestoEngine::GameObject>(
                KestoEngine::Object::Instantiate(prefab, position, KestoEngine::Quaternion::get_identity())));
        }
    }
}
