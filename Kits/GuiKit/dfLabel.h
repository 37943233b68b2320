#pragma once

#include "Kits/GuiKit/dfControl.h"
#include "Kits/GuiKit/dfPadding.h"
#include "Kits/GuiKit/dfTextRenderer.h"

// Text in the GUI's font with colour markup ("[color red]Low[color] memory"), "\n" line breaks,
// optional word wrap inside its padding, its own shadow and disabled colours.
struct dfLabel : dfControl
{
    LINTRA_OBJECT(dfLabel, dfControl)

    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, lintra::String*, text)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, KestoEngine::Color32, shadowColor)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, KestoEngine::Color32, disabledColor)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, dfPadding, padding)
    // The manager's default font when null; the font's own size when 0.
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, dfDynamicFont*, font)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, int32_t, fontSize)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, bool, wordWrap)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, bool, shadow)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, dfTextAlignment, textAlignment)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, dfVerticalAlignment, verticalAlignment)

    void ctor();

    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, lintra::String*, get_Text)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, void, set_Text, lintra::String* value)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, KestoEngine::Color32, get_ShadowColor)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, void, set_ShadowColor, KestoEngine::Color32 value)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, KestoEngine::Color32, get_DisabledColor)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, void, set_DisabledColor, KestoEngine::Color32 value)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, dfPadding, get_Padding)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, void, set_Padding, dfPadding value)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, dfDynamicFont*, get_Font)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, void, set_Font, dfDynamicFont* value)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, bool, get_WordWrap)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, void, set_WordWrap, bool value)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, dfTextAlignment, get_TextAlignment)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, void, set_TextAlignment, dfTextAlignment value)

    void OnRebuildRenderData() override;
    int32_t GetResourceVersion() override;
};

void LinkLabelClasses();
