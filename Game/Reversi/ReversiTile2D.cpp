#include "Game/Reversi/ReversiTile2D.h"

#include "Game/Reversi/ReversiAnimation.h"
#include "Game/Reversi/ReversiAudio.h"
#include "Game/Reversi/ReversiDFGUI.h"
#include "Game/Reversi/ReversiGameplay.h"
#include "Game/Reversi/ReversiPopupManager.h"
#include "Game/Reversi/ReversiSceneObjects.h"
#include "Kits/ClassLibrary/System/Collections/IteratorBlock.h"
#include "Kits/ClassLibrary/System/String.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Graphics/Material.h"
#include "ScriptingAPI/Graphics/Renderer.h"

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

KestoEngine::Material* MaterialAt(lintra::ArrayOf<KestoEngine::Material*>* materials, int32_t index)
{
    return materials != nullptr && index >= 0 && index < materials->Length() ? materials->Elements()[index] : nullptr;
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
    if (newColour < -1 || newColour > 1)
        return;
    i_currentState = newColour == 1 ? 1 : newColour == -1 ? 2 : 0;
    ShowState();
}

void ReversiTile2D::ShowState()
{
    if (go_square != nullptr && go_square->get_renderer() != nullptr)
        if (KestoEngine::Material* background = MaterialAt(mA_tileMaterials, i_currentState))
            go_square->get_renderer()->set_material(background);
    if (go_characterSprite == nullptr)
        return;
    KestoEngine::Material* creature = MaterialAt(mA_creatureMaterials, i_currentState);
    const bool shown = creature != nullptr && (i_currentState != 0 || b_specialState);
    if (shown && go_characterSprite->get_renderer() != nullptr)
        go_characterSprite->get_renderer()->set_material(creature);
    go_characterSprite->SetActive(shown);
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
    ShowState();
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
