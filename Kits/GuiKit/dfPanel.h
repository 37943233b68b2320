#pragma once

#include "Kits/GuiKit/dfControl.h"

// A rectangle with a background sprite; the usual parent of other controls.
struct dfPanel : dfControl
{
    LINTRA_OBJECT(dfPanel, dfControl)

    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, lintra::String*, backgroundSprite)

    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, lintra::String*, get_BackgroundSprite)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, void, set_BackgroundSprite, lintra::String* value)

    void OnRebuildRenderData() override;
};

void LinkPanelClasses();
