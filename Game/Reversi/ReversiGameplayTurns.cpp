// The timed sequences of a turn: the computer player's turn, the turn sprite's slide, the combo
// words and the periodic clean-up. Every wait is in scaled game time, so a pause holds them.
#include "Game/Reversi/ReversiAI.h"
#include "Game/Reversi/ReversiAudio.h"
#include "Game/Reversi/ReversiDFGUI.h"
#include "Game/Reversi/ReversiGameplay.h"
#include "Game/Reversi/ReversiTile2D.h"
#include "Game/Shell/GameLog.h"
#include "Kits/ClassLibrary/System/Collections/IteratorBlock.h"
#include "Kits/ClassLibrary/System/String.h"
#include "Kits/GuiKit/dfLabel.h"
#include "Kits/GuiKit/dfTweenPlayableBase.h"
#include "Kits/Lintra/LintraHeap.h"
#include "ScriptingAPI/Application/Application.h"
#include "ScriptingAPI/Application/Time.h"
#include "ScriptingAPI/Core/Resources.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Core/YieldInstructions.h"

#include <algorithm>

namespace
{
constexpr float kBeforeChoosing = 1.5f;
constexpr float kCandidatesShown = 1.0f;
constexpr float kChoiceShown = 1.0f;
constexpr float kBeforeSlideUp = 0.5f;
constexpr float kSlideRate = 4.0f; // per second: a slide takes 0.25 s
constexpr float kBeforeSelectable = 0.25f;
constexpr float kCleanUpPeriod = 10.0f;
// The clean-up runs only in a scene of this name (the scene of the older board), as it always did.
constexpr const char* kCleanUpScene = "Reversi";

KestoEngine::WaitForSeconds* Wait(float seconds)
{
    return KestoEngine::WaitForSeconds::New(seconds);
}

bool ObjectivePopupShowing(ReversiGameplay* self)
{
    return self->rdfgui_GUIController != nullptr && self->rdfgui_GUIController->b_objectivePopupShowing;
}

System::Collections::IteratorBlock ComputerTurn(ReversiGameplay* self, int32_t colour)
{
    self->DeleteHighlights(true, -1);
    self->b_turnOneTaken = true;
    while (ObjectivePopupShowing(self))
        co_yield nullptr;
    co_yield Wait(kBeforeChoosing);
    ReversiBoard* board = self->rb_gameplayBoard;
    const int32_t count = board->GetValidMoveCount(colour);
    if (count == 0)
    {
        self->b_AILock = false;
        co_return;
    }
    auto* candidates = lintra::NewArrayOf<KestoEngine::Vector2>(lintra::ClassOf<KestoEngine::Vector2>(), count);
    int32_t next = 0;
    for (int32_t row = 0; row < kReversiSize; ++row)
        for (int32_t column = 0; column < kReversiSize; ++column)
            if (next < count && board->IsValidMove(colour, row, column))
                candidates->At(next++) = KestoEngine::Vector2(static_cast<float>(row), static_cast<float>(column));
    self->i_chosenMove = self->rai_AIController->ChooseMove(colour, candidates, board);
    for (int32_t i = 0; i < count; ++i)
    {
        const KestoEngine::Vector2 square = candidates->At(i);
        if (ReversiTile2D* tile = self->rtA_tileScripts->At(
                ReversiIndex(static_cast<int32_t>(square.x), static_cast<int32_t>(square.y))))
            tile->SetTileSelectable(true);
    }
    co_yield Wait(kCandidatesShown);
    self->DeleteHighlights(false, self->i_chosenMove);
    self->rauc_audioController->PlayEnemyQuibSelect();
    co_yield Wait(kChoiceShown);
    self->MakeNormalMove(colour, self->i_chosenMove / kReversiSize, self->i_chosenMove % kReversiSize);
    self->b_AILock = false;
}

// One frame of the turn sprite's slide from `from` to `to`; true once it arrived.
bool SlideStep(ReversiGameplay* self, KestoEngine::Vector3 from, KestoEngine::Vector3 to, float& progress)
{
    progress = std::clamp(progress + KestoEngine::Time::get_deltaTime() * kSlideRate, 0.0f, 1.0f);
    self->go_enemyTurnSprite->get_transform()->set_position(KestoEngine::Vector3::Lerp(from, to, progress));
    return progress >= 1.0f;
}

System::Collections::IteratorBlock TurnSwap(ReversiGameplay* self)
{
    if (self->i_gameState > ReversiGameplay::kStateComputerTurn)
    {
        co_yield nullptr;
        co_return;
    }
    const bool slides = self->go_enemyTurnSprite != nullptr && self->go_enemyQuibTargetTop != nullptr &&
                        self->go_enemyQuibTargetBot != nullptr;
    const KestoEngine::Vector3 top = slides ? self->go_enemyQuibTargetTop->get_transform()->get_position() : KestoEngine::Vector3();
    const KestoEngine::Vector3 bottom = slides ? self->go_enemyQuibTargetBot->get_transform()->get_position() : KestoEngine::Vector3();
    ReversiDFGUI* hud = self->rdfgui_GUIController;
    if (self->i_currentPlayerTurn == ReversiBoard::Grey)
    {
        if (self->i_levelProgress == 1 && hud != nullptr && !hud->b_rockQuibTutorialSeen)
        {
            hud->ShowRockQuibTutorial();
            while (ObjectivePopupShowing(self))
                co_yield nullptr;
            hud->b_rockQuibTutorialSeen = true;
        }
        co_yield Wait(kBeforeSlideUp);
        for (float progress = 0.0f; slides && !SlideStep(self, bottom, top, progress);)
            co_yield nullptr;
    }
    else if (self->b_turnOneTaken)
    {
        if (self->i_levelProgress == 1 && hud != nullptr && !hud->b_secondRockQuibTutorialSeen)
        {
            hud->ShowSecondRockQuibTutorial();
            while (ObjectivePopupShowing(self))
                co_yield nullptr;
            hud->b_secondRockQuibTutorialSeen = true;
        }
        for (float progress = 0.0f; slides && !SlideStep(self, top, bottom, progress);)
            co_yield nullptr;
    }
    if (self->b_anyValidMoves)
    {
        co_yield Wait(kBeforeSelectable);
        self->UpdateTileSprites();
        // The moment the player's taps count again, for whoever follows the game by its log.
        if (self->i_currentPlayerTurn == ReversiBoard::Green)
            Game::GameLog("[ReversiGameplay] Green to move");
    }
}

System::Collections::IteratorBlock ComboWordShown(ReversiGameplay* self, int32_t index, float seconds)
{
    if (self->dfl_comboWord != nullptr && self->sA_comboWords != nullptr && index >= 0 &&
        index < self->sA_comboWords->Length())
    {
        self->dfl_comboWord->set_Text(self->sA_comboWords->At(index));
        self->dfl_comboWord->Show();
    }
    if (self->dft_showComboQuib != nullptr)
        self->dft_showComboQuib->Play();
    co_yield Wait(seconds);
    if (self->dfl_comboWord != nullptr)
        self->dfl_comboWord->Hide();
}

System::Collections::IteratorBlock CleanUp()
{
    while (Game::GameUtf8(KestoEngine::Application::get_loadedLevelName()) == kCleanUpScene)
    {
        KestoEngine::Resources::UnloadUnusedAssets();
        lintra::CollectGarbage();
        co_yield Wait(kCleanUpPeriod);
    }
}
} // namespace

System::Collections::IEnumerator* ReversiGameplay::ComputerMove(int32_t colour)
{
    return ComputerTurn(this, colour);
}

System::Collections::IEnumerator* ReversiGameplay::AnimateTurnSwap()
{
    return TurnSwap(this);
}

System::Collections::IEnumerator* ReversiGameplay::ShowComboWord(int32_t index, float seconds)
{
    return ComboWordShown(this, index, seconds);
}

System::Collections::IEnumerator* ReversiGameplay::GCThread()
{
    return CleanUp();
}
