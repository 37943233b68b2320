#pragma once

#include "Kits/GuiKit/dfControl.h"

// One sprite of the atlas, drawn at the control's rectangle.
struct dfSprite : dfControl
{
    LINTRA_OBJECT(dfSprite, dfControl)

    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, lintra::String*, spriteName)

    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, lintra::String*, get_SpriteName)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, void, set_SpriteName, lintra::String* value)
};

void LinkSpriteClasses();
