#include "Kits/GuiKit/dfButton.h"

#include "Kits/Lintra/LintraHeap.h"
#include "Kits/Lintra/LintraStackTrace.h"

// clang-format off
LINTRA_CLASS(dfButton, "Assembly-CSharp.dll", "", "dfButton", dfControl, lintra::kClassPublic)
LINTRA_END()
// clang-format on

lintra::String* dfButton::get_Text()
{
    return text;
}

void dfButton::set_Text(lintra::String* value)
{
    text = value;
}

lintra::String* dfButton::get_BackgroundSprite()
{
    return backgroundSprite;
}

void dfButton::set_BackgroundSprite(lintra::String* value)
{
    backgroundSprite = value;
}

lintra::String* dfButton::get_HoverSprite()
{
    return hoverSprite;
}

void dfButton::set_HoverSprite(lintra::String* value)
{
    hoverSprite = value;
}

lintra::String* dfButton::get_PressedSprite()
{
    return pressedSprite;
}

void dfButton::set_PressedSprite(lintra::String* value)
{
    pressedSprite = value;
}

lintra::String* dfButton::get_FocusSprite()
{
    return focusSprite;
}

void dfButton::set_FocusSprite(lintra::String* value)
{
    focusSprite = value;
}

lintra::String* dfButton::get_DisabledSprite()
{
    return disabledSprite;
}

void dfButton::set_DisabledSprite(lintra::String* value)
{
    disabledSprite = value;
}

void dfButton::DoClick()
{
    LINTRA_FRAME_AT(&dfButton::DoClick, "dfButton.cs", 120);
    dfMouseEventArgs* args = dfMouseEventArgs::New(this);
    const KestoEngine::Vector3 corner = get_Position();
    args->Position = KestoEngine::Vector2(corner.x + 0.5f * size.x, corner.y - 0.5f * size.y);
    args->FingerId = -1;
    RaiseClick(args);
}

void LinkButtonClasses()
{
}
