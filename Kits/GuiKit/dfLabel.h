#pragma once

#include "Kits/GuiKit/dfControl.h"
#include "Kits/GuiKit/dfPadding.h"

// A line of text with its own shadow and disabled colours and the padding around it.
struct dfLabel : dfControl
{
    LINTRA_OBJECT(dfLabel, dfControl)

    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, lintra::String*, text)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, KestoEngine::Color32, shadowColor)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, KestoEngine::Color32, disabledColor)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, dfPadding, padding)

    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, lintra::String*, get_Text)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, void, set_Text, lintra::String* value)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, KestoEngine::Color32, get_ShadowColor)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, void, set_ShadowColor, KestoEngine::Color32 value)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, KestoEngine::Color32, get_DisabledColor)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, void, set_DisabledColor, KestoEngine::Color32 value)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, dfPadding, get_Padding)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, void, set_Padding, dfPadding value)
};

void LinkLabelClasses();
