#pragma once

#include "UI/Layout/LayoutGroup.h"

// The base of the row and the column: children side by side along the main axis with a gap,
// each sized on the cross axis on its own; force-expand makes every child at least 1 flexible.
namespace KestoEngine::UI
{
struct HorizontalOrVerticalLayoutGroup : LayoutGroup
{
    LINTRA_OBJECT(HorizontalOrVerticalLayoutGroup, LayoutGroup)

    float m_Spacing;
    bool m_ChildForceExpandWidth;
    bool m_ChildForceExpandHeight;

    void ctor();

    float get_spacing();
    void set_spacing(float value);
    bool get_childForceExpandWidth();
    void set_childForceExpandWidth(bool value);
    bool get_childForceExpandHeight();
    void set_childForceExpandHeight(bool value);

    // The axis is the main axis when `isVertical` equals (axis == 1).
    void CalcAlongAxis(int32_t axis, bool isVertical);
    // Uses the totals the calculation of the same rebuild stored.
    void SetChildrenAlongAxis(int32_t axis, bool isVertical);
};

// Named by RegisterUISystem so that this file's registrations are linked in.
void LinkHorizontalOrVerticalLayoutGroupClasses();
} // namespace KestoEngine::UI
