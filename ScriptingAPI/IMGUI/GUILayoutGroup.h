#pragma once

#include "Kits/Lintra/LintraList.h"
#include "ScriptingAPI/IMGUI/GUILayoutEntry.h"

// A row or column of layout entries (groups nest). The layout pass adds the entries and then
// sizes them: widths first (CalcWidth, SetHorizontal), then heights. Every later pass walks the
// entries again in the same order and hands out the rectangles found.
namespace KestoEngine
{
struct GUILayoutGroup : GUILayoutEntry
{
    LINTRA_OBJECT(GUILayoutGroup, GUILayoutEntry)

    lintra::List<GUILayoutEntry*>* entries;
    bool isVertical;
    // The group's children are placed from (0, 0): a window's contents are drawn in its clip.
    bool resetCoords;
    float spacing;
    int32_t windowID;
    // A group without a style of its own takes its children's outer margins as its own, so
    // they meet the margins of the group's neighbours as a single control's would.
    bool m_AbsorbMargins;
    int32_t m_Cursor;
    bool m_UserSpecifiedWidth;
    bool m_UserSpecifiedHeight;
    int32_t m_PaddingLeft;
    int32_t m_PaddingRight;
    int32_t m_PaddingTop;
    int32_t m_PaddingBottom;

    static GUILayoutGroup* New(GUIStyle* style, GUILayoutOptions* options, bool vertical, bool absorbMargins = false);

    void Add(GUILayoutEntry* entry);
    void ResetCursor() { m_Cursor = 0; }
    // The next entry of a pass after the layout; a pass that asks for more entries than the
    // layout pass made raises System.ArgumentException.
    GUILayoutEntry* GetNext();
    // The rectangle of the entry handed out last (a dummy one before any).
    Rect GetLastRect();

    void ApplyOptions(GUILayoutOptions* options) override;
    void CalcWidth() override;
    void CalcHeight() override;
    void SetHorizontal(float x, float width) override;
    void SetVertical(float y, float height) override;

private:
    void ReadPadding();
    // Along the group's direction children follow each other; across it each takes the room.
    void CalcAlong(bool horizontal);
    void CalcAcross(bool horizontal);
    void SetAlong(bool horizontal, float position, float size);
    void SetAcross(bool horizontal, float position, float size);
};

void LinkGUILayoutGroupClasses();
} // namespace KestoEngine
