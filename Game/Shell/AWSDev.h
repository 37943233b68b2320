#pragma once

#include "Kits/GuiKit/dfControl.h"

// A developer-panel button: a click switches the classification client and the saved game
// state to the Dev dataset. Without both of them a click changes nothing.
namespace Game
{
struct AWSDev : KestoEngine::MonoBehaviour
{
    LINTRA_OBJECT(AWSDev, KestoEngine::MonoBehaviour)

    LINTRA_DECLARE_METHOD(lintra::kMethodPrivate, void, Start)
    LINTRA_DECLARE_METHOD(lintra::kMethodPrivate, void, Update)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, void, OnClick, dfControl* control, dfMouseEventArgs* mouseEvent)
};
} // namespace Game
