#pragma once

#include "Kits/GuiKit/dfControl.h"
#include "Kits/GuiKit/dfTextRenderer.h"

// A clickable control with a text and five sprites by state: the disabled sprite while it is
// not enabled, the pressed one while a finger holds it, else the background (a state without a
// sprite of its own shows the background). Its text is centred in the font's text colour. DoClick
// runs the same click path as a press and release inside it.
struct dfButton : dfControl
{
    LINTRA_OBJECT(dfButton, dfControl)

    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, lintra::String*, text)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, lintra::String*, backgroundSprite)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, lintra::String*, hoverSprite)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, lintra::String*, pressedSprite)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, lintra::String*, focusSprite)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, lintra::String*, disabledSprite)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, dfDynamicFont*, font)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, int32_t, fontSize)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, KestoEngine::Color32, textColor)

    void ctor();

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
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, dfDynamicFont*, get_Font)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, void, set_Font, dfDynamicFont* value)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, KestoEngine::Color32, get_TextColor)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, void, set_TextColor, KestoEngine::Color32 value)
    // The sprite of the current state.
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, lintra::String*, GetStateSprite)

    void OnRebuildRenderData() override;
    int32_t GetResourceVersion() override;
};

void LinkButtonClasses();
