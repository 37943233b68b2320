#pragma once

#include "Kits/GuiKit/dfControl.h"

// A developer-panel button: a click switches the classification client and the saved game
// state to the Production dataset. Without both of them a click changes nothing.
namespace Game
{
struct AWSProd : KestoEngine::MonoBehaviour
{
    LINTRA_OBJECT(AWSProd, KestoEngine::MonoBehaviour)

    LINTRA_DECLARE_METHOD(lintra::kMethodPrivate, void, Start)
    LINTRA_DECLARE_METHOD(lintra::kMethodPrivate, void, Update)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, void, OnClick, dfControl* control, dfMouseEventArgs* mouseEvent)
};
} // namespace Game
