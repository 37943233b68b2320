#pragma once

#include "Kits/GuiKit/dfControl.h"
#include "Kits/GuiKit/dfPadding.h"
#include "Kits/GuiKit/dfTextRenderer.h"

// A one-line text field: its background sprite and, inside its padding, its text on one line,
// left-aligned and centred in height, in the manager's default font unless it names one.
struct dfTextbox : dfControl
{
    LINTRA_OBJECT(dfTextbox, dfControl)

    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, lintra::String*, text)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, lintra::String*, backgroundSprite)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, dfDynamicFont*, font)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, int32_t, fontSize)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, KestoEngine::Color32, textColor)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, dfPadding, padding)

    void ctor();

    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, lintra::String*, get_Text)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, void, set_Text, lintra::String* value)

    void OnRebuildRenderData() override;
    int32_t GetResourceVersion() override;
};

void LinkTextboxClasses();
