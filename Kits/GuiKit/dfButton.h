#pragma once

#include "Kits/GuiKit/dfControl.h"

// A clickable control with a text and five sprites by state. DoClick runs the same click path as a press and
// release inside it.
struct dfButton : dfControl
{
    LINTRA_OBJECT(dfButton, dfControl)

    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, lintra::String*, text)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, lintra::String*, backgroundSprite)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, lintra::String*, hoverSprite)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, lintra::String*, pressedSprite)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, lintra::String*, focusSprite)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, lintra::String*, disabledSprite)

    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, lintra::String*, get_Text)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, void, set_Text, lintra::String* value)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, lintra::String*, get_BackgroundSprite)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, void, set_BackgroundSprite, lintra::String* value)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, lintra::String*, get_HoverSprite)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, void, set_HoverSprite, lintra::String* value)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, lintra::String*, get_PressedSprite)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, void, set_PressedSprite, lintra::String* value)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, lintra::String*, get_FocusSprite)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, void, set_FocusSprite, lintra::String* value)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, lintra::String*, get_DisabledSprite)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, void, set_DisabledSprite, lintra::String* value)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, void, DoClick)
};

void LinkButtonClasses();
