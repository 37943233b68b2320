#pragma once

#include "Kits/GuiKit/dfControl.h"

struct dfAtlasItem;
struct dfRenderData;

// One sprite of the atlas, drawn at the control's rectangle.
struct dfSprite : dfControl
{
    LINTRA_OBJECT(dfSprite, dfControl)

    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, lintra::String*, spriteName)

    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, lintra::String*, get_SpriteName)
    // Also takes the sprite's size in pixels when the atlas has it.
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, void, set_SpriteName, lintra::String* value)

    void OnRebuildRenderData() override;
};

// A sprite stretched over a rectangle of the given size from the control's corner: one quad, or
// nine when the sprite has borders, which keep their size in pixels (shrunk alike when the
// rectangle is smaller than both borders together).
void BuildSpriteQuads(dfRenderData* data, dfAtlasItem* sprite, KestoEngine::Vector2 size, KestoEngine::Color32 color);

// Fills the data with the named sprite of the control's atlas; nothing for an unknown name
// (warned once per name) or a control without an atlas (reported once).
void BuildControlSprite(dfControl* control, dfRenderData* data, lintra::String* spriteName, KestoEngine::Color32 color);

void LinkSpriteClasses();
