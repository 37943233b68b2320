#include "Game/Reversi/ReversiTile.h"

#include "Game/Reversi/ReversiAnimation.h"
#include "Game/Reversi/ReversiGameplay.h"
#include "Game/Reversi/ReversiSceneObjects.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Graphics/Renderer.h"

// clang-format off
LINTRA_CLASS(ReversiTile, "Assembly-CSharp.dll", "", "ReversiTile", KestoEngine::MonoBehaviour, lintra::kClassPublic)
LINTRA_END()
// clang-format on

namespace
{
constexpr int32_t kTileModels = 3;

void ShowRenderer(KestoEngine::GameObject* object, bool shown)
{
    if (KestoEngine::Renderer* renderer = object != nullptr ? object->get_renderer() : nullptr)
        renderer->set_enabled(shown);
}

KestoEngine::GameObject* Model(ReversiTile* tile, int32_t state)
{
    return ElementOrNull(tile->goA_tileModels, state);
}
} // namespace

void ReversiTile::Awake()
{
    i_currentState = 0;
    i_possibleStates = kTileModels;
    b_specialState = false;
    b_lockState = false;
    rg_gameplayController = FindSceneComponent<ReversiGameplay>("GameplayController", "ReversiGameplay");
    ran_animationController = FindSceneComponent<ReversiAnimation>("AnimationController", "ReversiAnimation");
    SetTileSpecial(false);
    SetTileLock(false);
    for (int32_t state = 0; state < kTileModels; ++state)
        ShowRenderer(Model(this, state), false);
}

// A tap during a move's animation asks the animation to finish at once; otherwise, in the
// player's turn, it plays the square by the active potion.
void ReversiTile::OnMouseDown()
{
    if (ran_animationController != nullptr && ran_animationController->b_moveAnimationInProgress)
    {
        ran_animationController->b_animationCancelled = true;
        return;
    }
    if (rg_gameplayController == nullptr || rg_gameplayController->GetGameState() != ReversiGameplay::kStatePlayerTurn)
        return;
    const int32_t potion = rg_gameplayController->GetActivePotion();
    if (potion < 0 || potion > ReversiGameplay::kLastMovePotion)
        return;
    const KestoEngine::Vector3 position = get_transform()->get_position();
    rg_gameplayController->MakePlayerPotionMove(potion, static_cast<int32_t>(-position.z), static_cast<int32_t>(position.x));
}

void ReversiTile::UpdateModel(int32_t colour)
{
    if (colour < -1 || colour > 1)
        return;
    ShowRenderer(Model(this, i_currentState), false);
    i_currentState = colour == -1 ? 2 : colour;
    ShowRenderer(Model(this, i_currentState), true);
    KestoEngine::Material* material = ElementOrNull(matA_tileMaterials, i_currentState);
    if (KestoEngine::Renderer* renderer = material != nullptr ? get_renderer() : nullptr)
        renderer->set_material(material);
}

void ReversiTile::SetTileSpecial(bool state)
{
    b_specialState = state;
    ShowRenderer(go_specialModel, state);
}

void ReversiTile::SetTileLock(bool state)
{
    b_lockState = state;
    ShowRenderer(go_lockModel, state);
}

int32_t ReversiTile::GetCurrentColour()
{
    return i_currentState == 2 ? -1 : i_currentState == 1 ? 1 : 0;
}
