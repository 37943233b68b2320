#include "Game/Reversi/ReversiAnimation.h"

#include "Game/Reversi/ReversiGameplay.h"
#include "Game/Reversi/ReversiSceneObjects.h"
#include "Game/Reversi/ReversiTile2D.h"
#include "Kits/ClassLibrary/System/Collections/IteratorBlock.h"

// clang-format off
LINTRA_CLASS(ReversiAnimation, "Assembly-CSharp.dll", "", "ReversiAnimation", KestoEngine::MonoBehaviour, lintra::kClassPublic)
LINTRA_END()
// clang-format on

namespace
{
// Every square of the list takes the new colour on its tile.
void ColourTiles(ReversiAnimation* self)
{
    if (self->l_tilesToAnimate == nullptr || self->rg_gameplayController == nullptr)
        return;
    for (int32_t i = 0; i < self->l_tilesToAnimate->get_Count(); ++i)
    {
        KestoEngine::GameObject* tile = self->rg_gameplayController->GetTileObject(self->l_tilesToAnimate->get_Item(i).index);
        if (ReversiTile2D* square = tile != nullptr ? tile->GetComponent<ReversiTile2D>() : nullptr)
            square->UpdateSpriteColour(self->i_newColour);
    }
}

System::Collections::IteratorBlock Move(ReversiAnimation* self)
{
    // A frame later, so that the move's own bookkeeping (locks, flags and gems) is done before
    // the turn passes and the end check reads it.
    co_yield nullptr;
    ColourTiles(self);
    self->b_moveAnimationInProgress = false;
    if (self->rg_gameplayController != nullptr)
    {
        self->rg_gameplayController->SwapTurn();
        self->rg_gameplayController->CheckForMoves();
    }
}

System::Collections::IteratorBlock EndUpgrade(ReversiAnimation* self)
{
    co_yield nullptr;
    ColourTiles(self);
    self->b_endAnimationInProgress = false;
    self->b_endAnimationCompleted = true;
}

System::Collections::IteratorBlock EndCelebration(ReversiAnimation* self)
{
    co_yield nullptr;
    self->b_endAnimationCompleted = true;
}
} // namespace

void ReversiAnimation::Awake()
{
    rg_gameplayController = FindSceneComponent<ReversiGameplay>("GameplayController");
}

void ReversiAnimation::StartMoveAnimation()
{
    b_animationCancelled = false;
    b_moveAnimationInProgress = true;
    StartCoroutine(AnimateMove());
}

void ReversiAnimation::StartEndUpgradeAnimation()
{
    b_animationCancelled = false;
    b_endAnimationInProgress = true;
    StartCoroutine(AnimateEndUpgrade());
}

System::Collections::IEnumerator* ReversiAnimation::AnimateMove()
{
    return Move(this);
}

System::Collections::IEnumerator* ReversiAnimation::AnimateEndUpgrade()
{
    return EndUpgrade(this);
}

System::Collections::IEnumerator* ReversiAnimation::AnimateEndCelebration(lintra::List<KestoEngine::GameObject*>*)
{
    return EndCelebration(this);
}
