#pragma once

#include "Kits/GuiKit/dfButton.h"

// The other skin and place of a button for a screen turned from upright: each sprite name given
// replaces the button's own (an empty one keeps it), and the button moves to (x, y) in any case.
namespace Game
{
struct ButtonReskin : KestoEngine::MonoBehaviour
{
    LINTRA_OBJECT(ButtonReskin, KestoEngine::MonoBehaviour)

    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, lintra::String*, backgroundSprite)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, lintra::String*, focusSprite)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, lintra::String*, hoverSprite)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, lintra::String*, pressedSprite)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, lintra::String*, disabledSprite)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, int32_t, x)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, int32_t, y)

    LINTRA_DECLARE_METHOD(lintra::kMethodPrivate, void, Start)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, void, ApplyAltSkin)
};
} // namespace Game
