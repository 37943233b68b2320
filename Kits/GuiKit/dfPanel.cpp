#include "Kits/GuiKit/dfPanel.h"

#include "Kits/GuiKit/dfRenderData.h"
#include "Kits/GuiKit/dfSprite.h"
#include "Kits/Lintra/LintraHeap.h"
#include "Kits/Lintra/LintraStackTrace.h"

// clang-format off
LINTRA_CLASS(dfPanel, "Assembly-CSharp.dll", "", "dfPanel", dfControl, lintra::kClassPublic)
LINTRA_END()
// clang-format on

lintra::String* dfPanel::get_BackgroundSprite()
{
    return backgroundSprite;
}

void dfPanel::set_BackgroundSprite(lintra::String* value)
{
    backgroundSprite = value;
    Invalidate();
}

void dfPanel::OnRebuildRenderData()
{
    BuildControlSprite(this, renderData, backgroundSprite, ApplyOpacity(color));
}

void LinkPanelClasses()
{
}
