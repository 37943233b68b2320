// The gems' flights of a mode '4' move, the end-of-level upgrade and the closing sweeps.
#include "Game/Reversi/ReversiAnimation.h"
#include "Game/Reversi/ReversiAudio.h"
#include "Game/Reversi/ReversiCreatureParameters.h"
#include "Game/Reversi/ReversiDFGUI.h"
#include "Game/Reversi/ReversiGameplay.h"
#include "Game/Reversi/ReversiLight.h"
#include "Game/Reversi/ReversiTile2D.h"
#include "Game/Shell/GameLog.h"
#include "Kits/ClassLibrary/System/Collections/IteratorBlock.h"
#include "ScriptingAPI/Application/Time.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Core/YieldInstructions.h"
#include "ScriptingAPI/Math/Quaternion.h"

#include <algorithm>

namespace
{
constexpr const char* kGemMiddle = "Gem_Target_Middle";
constexpr const char* kGemTop = "Gem_Target_Top";
// Gems start above the tile, a little up and left of its middle.
const KestoEngine::Vector3 kGemOffset(-0.25f, 2.0f, 0.25f);
constexpr float kGemSwell = 6.0f;
constexpr float kBeforeGemFlight = 0.2f;
constexpr float kGemLeg = 0.5f;
constexpr float kWinGemHold = 0.25f;
constexpr float kWinGemToTop = 0.25f;
constexpr float kLoseGemHold = 0.5f;

KestoEngine::Transform* TargetOf(const char* name)
{
    KestoEngine::GameObject* object = KestoEngine::GameObject::Find(Game::GameText(name));
    return object != nullptr ? object->get_transform() : nullptr;
}

// One frame of a timed leg: the progress made, clamped at 1.
float LegStep(float progress, float seconds)
{
    return std::min(progress + KestoEngine::Time::get_deltaTime() / seconds, 1.0f);
}

KestoEngine::GameObject* MakeGem(ReversiAnimation* self, KestoEngine::Vector3 tilePosition)
{
    return lintra::As<KestoEngine::GameObject>(KestoEngine::Object::Instantiate(
        self->rg_gameplayController->go_gemPrefab, tilePosition + kGemOffset, KestoEngine::Quaternion::get_identity()));
}

// A gem taken on the square: a win gem flies to the middle, swells, flies to the top and scores;
// a lose gem drops onto its square, swells and shrinks away. The first of a move closes it.
System::Collections::IteratorBlock GemFlight(ReversiAnimation* self, KestoEngine::Vector3 tilePosition, int32_t index,
                                             bool win)
{
    KestoEngine::GameObject* gem = MakeGem(self, tilePosition);
    KestoEngine::Transform* transform = gem->get_transform();
    co_yield KestoEngine::WaitForSeconds::New(kBeforeGemFlight);
    const KestoEngine::Vector3 start = transform->get_position();
    for (float progress = 0.0f; progress < 1.0f;)
    {
        progress = LegStep(progress, kGemLeg);
        KestoEngine::Transform* middle = win ? TargetOf(kGemMiddle) : nullptr;
        if (!win || middle != nullptr)
            transform->set_position(KestoEngine::Vector3::Lerp(start, win ? middle->get_position() : tilePosition, progress));
        co_yield nullptr;
    }
    const KestoEngine::Vector3 scale = transform->get_localScale();
    for (float progress = 0.0f; progress < 1.0f;)
    {
        progress = LegStep(progress, kGemLeg);
        transform->set_localScale(KestoEngine::Vector3::Lerp(scale, scale * kGemSwell, progress));
        co_yield nullptr;
    }
    co_yield KestoEngine::WaitForSeconds::New(win ? kWinGemHold : kLoseGemHold);
    const KestoEngine::Vector3 swollen = transform->get_localScale();
    for (float progress = 0.0f; progress < 1.0f;)
    {
        progress = LegStep(progress, win ? kWinGemToTop : kGemLeg);
        KestoEngine::Transform* middle = TargetOf(kGemMiddle);
        KestoEngine::Transform* top = TargetOf(kGemTop);
        if (!win)
            transform->set_localScale(KestoEngine::Vector3::Lerp(swollen, KestoEngine::Vector3(0.0f, 0.0f, 0.0f), progress));
        else if (middle != nullptr && top != nullptr)
            transform->set_position(KestoEngine::Vector3::Lerp(middle->get_position(), top->get_position(), progress));
        co_yield nullptr;
    }
    if (win && self->rdfgui_GUIController != nullptr)
        self->rdfgui_GUIController->IncrementScoreDisplay(1, true);
    if (!win)
        co_yield KestoEngine::WaitForSeconds::New(kLoseGemHold);
    KestoEngine::Object::Destroy(gem);
    if (index == 0)
        self->CloseMove(win);
}

System::Collections::IteratorBlock EndUpgrade(ReversiAnimation* self)
{
    co_yield KestoEngine::WaitForSeconds::New(ReversiAnimation::kBeforeEndUpgrade);
    lintra::List<FlippedTile>* tiles = self->l_tilesToAnimate;
    // One square a frame; a cancel turns the rest at once.
    while (tiles != nullptr && tiles->get_Count() > 0)
    {
        const int32_t now = self->b_animationCancelled ? tiles->get_Count() : 1;
        for (int32_t i = 0; i < now; ++i)
        {
            if (ReversiTile2D* tile = self->TileAt(tiles->get_Item(0).index))
                tile->UpdateSpriteColour(self->i_newColour);
            tiles->RemoveAt(0);
        }
        co_yield nullptr;
    }
    self->b_endAnimationInProgress = false;
    self->b_endAnimationCompleted = true;
    if (self->rg_gameplayController != nullptr)
        self->rg_gameplayController->b_startCelebrationAnimation = true;
}

System::Collections::IteratorBlock EndCelebration(ReversiAnimation* self, lintra::List<KestoEngine::GameObject*>* tiles)
{
    co_yield KestoEngine::WaitForSeconds::New(ReversiAnimation::kBeforeSweep);
    ReversiAudio* audio = self->rauc_audioController;
    const bool won = self->b_playerWon;
    if (audio != nullptr)
        won ? audio->PlayWinCheering() : audio->PlayRubbleLoop();
    for (int32_t i = 0; tiles != nullptr && i < tiles->get_Count(); ++i)
    {
        KestoEngine::GameObject* object = tiles->get_Item(i);
        if (ReversiTile2D* tile = object != nullptr ? object->GetComponent<ReversiTile2D>() : nullptr)
        {
            if (won)
            {
                tile->SetAnimatorBool(CreatureParameters().playerWonGame, true);
                tile->MakeUpgradeColourTwo();
            }
            else
                tile->MakeDormantLose();
        }
        co_yield KestoEngine::WaitForSeconds::New(ReversiAnimation::kSweepPerTile);
    }
    if (!won && audio != nullptr)
        audio->StopLoopingFX();
}
} // namespace

bool ReversiAnimation::StartGem(KestoEngine::Vector3 tilePosition, bool playerGem)
{
    if (rg_gameplayController->go_gemPrefab == nullptr || TargetOf(kGemMiddle) == nullptr ||
        (playerGem && TargetOf(kGemTop) == nullptr))
    {
        Game::GameError(std::string("[ReversiAnimation] The gem cannot fly: the scene has no ") +
                        (rg_gameplayController->go_gemPrefab == nullptr ? "gem prefab"
                         : TargetOf(kGemMiddle) == nullptr         ? "\"Gem_Target_Middle\""
                                                                    : "\"Gem_Target_Top\""));
        return false;
    }
    const int32_t index = i_gemsActive;
    StartCoroutine(playerGem ? WinGemAnimation(tilePosition, index) : LoseGemAnimation(tilePosition, index));
    return true;
}

void ReversiAnimation::CloseMove(bool brighten)
{
    b_moveAnimationInProgress = false;
    b_animationCancelled = false;
    if (brighten && rl_lightController != nullptr)
        rl_lightController->StartCoroutine(Game::GameText("BrightenLight"));
    if (rdfgui_GUIController != nullptr)
        rdfgui_GUIController->ResetScoreDisplay();
    rg_gameplayController->SwapTurn();
    rg_gameplayController->CheckForMoves();
}

void ReversiAnimation::StartEndUpgradeAnimation()
{
    b_animationCancelled = false;
    b_endAnimationInProgress = true;
    if (rl_lightController != nullptr)
    {
        rl_lightController->ResetLight();
        rl_lightController->StartCoroutine(Game::GameText("FadeLight"));
    }
    b_playerWon = rg_gameplayController != nullptr && rg_gameplayController->CheckForEnd() == ReversiGameplay::kWon;
    StartCoroutine(AnimateEndUpgrade());
}

void ReversiAnimation::StartEndCelebrateAnimation(lintra::List<KestoEngine::GameObject*>* tilesToAnimate)
{
    StartCoroutine(AnimateEndCelebration(tilesToAnimate));
}

System::Collections::IEnumerator* ReversiAnimation::WinGemAnimation(KestoEngine::Vector3 tilePosition, int32_t index)
{
    return GemFlight(this, tilePosition, index, true);
}

System::Collections::IEnumerator* ReversiAnimation::LoseGemAnimation(KestoEngine::Vector3 tilePosition, int32_t index)
{
    return GemFlight(this, tilePosition, index, false);
}

System::Collections::IEnumerator* ReversiAnimation::AnimateEndUpgrade()
{
    return EndUpgrade(this);
}

System::Collections::IEnumerator* ReversiAnimation::AnimateEndCelebration(lintra::List<KestoEngine::GameObject*>* tilesToAnimate)
{
    return EndCelebration(this, tilesToAnimate);
}
