#pragma once

#include "Kits/GuiKit/dfSpriteAnimation.h"

// Plays a button's sprite animation forward while it is pressed and back when it is released.
namespace Game
{
struct ButtonAnimation : KestoEngine::MonoBehaviour
{
    LINTRA_OBJECT(ButtonAnimation, KestoEngine::MonoBehaviour)

    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, dfSpriteAnimation*, buttonAnimation)

    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, void, OnMouseDown, dfControl* control, dfMouseEventArgs* mouseEvent)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, void, OnMouseUp, dfControl* control, dfMouseEventArgs* mouseEvent)
};
} // namespace Game
