#include "Game/Reversi/ReversiTile2D.h"

#include "Game/Reversi/ReversiAnimation.h"
#include "Game/Reversi/ReversiAudio.h"
#include "Game/Reversi/ReversiDFGUI.h"
#include "Game/Reversi/ReversiGameplay.h"
#include "Game/Reversi/ReversiPopupManager.h"
#include "Game/Reversi/ReversiSceneObjects.h"
#include "Kits/ClassLibrary/System/Collections/IteratorBlock.h"
#include "Kits/ClassLibrary/System/String.h"
#include "ScriptingAPI/Core/Transform.h"

// clang-format off
LINTRA_CLASS(ReversiTile2D, "Assembly-CSharp.dll", "", "ReversiTile2D", KestoEngine::MonoBehaviour, lintra::kClassPublic)
LINTRA_END()
// clang-format on

namespace
{
System::Collections::IteratorBlock NoMaterialChange()
{
    co_return;
}
} // namespace

void ReversiTile2D::Awake()
{
    i_currentState = 0;
    b_specialState = false;
    b_lockState = false;
    b_selectableState = false;
    f_spriteFade = 1.0f;
    rg_gameplayController = FindSceneComponent<ReversiGameplay>("GameplayController");
    ran_animationController = FindSceneComponent<ReversiAnimation>("AnimationController");
    rdfgui_GUIController = FindSceneComponent<ReversiDFGUI>("GUIController");
    rpm_popupController = FindSceneComponent<ReversiPopupManager>("PopupController");
    rauc_audioController = FindSceneComponent<ReversiAudio>("AudioController");
}

// A tap outside the player's turn, during a move's animation or under a popup does nothing.
void ReversiTile2D::OnMouseDown()
{
    if (rg_gameplayController == nullptr || rg_gameplayController->GetGameState() != ReversiGameplay::kStatePlayerTurn)
        return;
    if (ran_animationController != nullptr && ran_animationController->b_moveAnimationInProgress)
    {
        ran_animationController->b_animationCancelled = true;
        return;
    }
    if ((rpm_popupController != nullptr &&
         (rpm_popupController->b_specialPotPopupVisible || rpm_popupController->b_generalPopupVisible)) ||
        (rdfgui_GUIController != nullptr && rdfgui_GUIController->b_objectivePopupShowing))
        return;
    const KestoEngine::Vector3 position = get_transform()->get_position();
    // Truncated towards zero: the squares stand on whole columns and rows.
    const int32_t row = static_cast<int32_t>(-position.z);
    const int32_t column = static_cast<int32_t>(position.x);
    const int32_t potion = rg_gameplayController->GetActivePotion();
    switch (potion)
    {
        case 0:
            // The tutorials force the square under their arrow; with no arrow up (the forced moves
            // are done) the player moves freely rather than being held on a square already played.
            if (rg_gameplayController->GetLevelProgress() < 1 && rg_gameplayController->b_arrowActive &&
                (row != rg_gameplayController->i_forcedMoveRow || column != rg_gameplayController->i_forcedMoveColumn))
                break;
            rg_gameplayController->SetLastUsedPotion(0);
            rg_gameplayController->MakeNormalMove(1, row, column);
            break;
        case 1:
            rg_gameplayController->SetLastUsedPotion(1);
            rg_gameplayController->MakeStableMove(1, row, column);
            break;
        case 2:
            rg_gameplayController->SetLastUsedPotion(2);
            rg_gameplayController->MakeEnvelopMove(1, row, column);
            break;
        case 3:
            rg_gameplayController->SetLastUsedPotion(3);
            rg_gameplayController->MakeSplashMove(1, row, column);
            break;
        default:
            break;
    }
    if (rauc_audioController != nullptr)
        rauc_audioController->PlayPlayerQuibSelect();
}

void ReversiTile2D::UpdateSpriteColour(int32_t newColour)
{
    i_currentState = newColour == 1 ? 1 : newColour == -1 ? 2 : 0;
}

void ReversiTile2D::SetTileLock(bool locked)
{
    b_lockState = locked;
}

void ReversiTile2D::SetTileSelectable(bool selectable)
{
    b_selectableState = selectable;
}

void ReversiTile2D::UpdateSpecialStates()
{
}

void ReversiTile2D::SpriteFade(float alpha)
{
    f_spriteFade = alpha;
}

void ReversiTile2D::SetAnimatorBool(lintra::String* name, bool value)
{
    if (System::StringMembers::Equals(name, Game::GameText("b_gemTaken")))
        b_gemTaken = value;
}

System::Collections::IEnumerator* ReversiTile2D::LateUpdateMaterial()
{
    return NoMaterialChange();
}

int32_t ReversiTile2D::GetCurrentColour()
{
    return i_currentState == 1 ? 1 : i_currentState == 2 ? -1 : 0;
}
