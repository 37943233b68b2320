#pragma once

#include "Game/Shell/GameManager.h"
#include "Kits/GuiKit/dfTextbox.h"

// A developer panel over the world map's 5 x 5 grid and the Reversi level progress: text box
// "<panel>/Holder/col<c>/B<r>" holds cell (c, r), "<panel>/Holder/ReversiLevel" the level.
// Applying (setVars, the panel's apply button) takes the edited values only when every box reads
// as a whole number, so a slip of the keyboard never leaves a half-edited grid to be saved.
namespace Game
{
struct DebugPanelManager : KestoEngine::MonoBehaviour
{
    LINTRA_OBJECT(DebugPanelManager, KestoEngine::MonoBehaviour)

    LINTRA_DECLARE_FIELD(lintra::kFieldPrivate, GameManager*, gameManager)

    LINTRA_DECLARE_METHOD(lintra::kMethodPrivate, void, Start)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, void, refreshText)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, void, setVars)

private:
    // The box at that path under the panel, or null with an error naming it.
    dfTextbox* FindBox(const std::string& path);
};
} // namespace Game
