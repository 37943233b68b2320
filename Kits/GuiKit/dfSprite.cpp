#include "Kits/GuiKit/dfSprite.h"

#include "Kits/Lintra/LintraHeap.h"
#include "Kits/Lintra/LintraStackTrace.h"

// clang-format off
LINTRA_CLASS(dfSprite, "Assembly-CSharp.dll", "", "dfSprite", dfControl, lintra::kClassPublic)
LINTRA_END()
// clang-format on

lintra::String* dfSprite::get_SpriteName()
{
    return spriteName;
}

void dfSprite::set_SpriteName(lintra::String* value)
{
    spriteName = value;
}

void LinkSpriteClasses()
{
}
