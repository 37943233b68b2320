#pragma once

#include "Kits/Lintra/LintraCorlib.h"
#include "Kits/Lintra/LintraRegistration.h"

#include <cstdint>

// Size questions about a rectangle, answered from all its layout elements: the highest
// priority that specifies a value wins, and among equal priorities the largest value. Axis 0
// is horizontal, 1 vertical.
namespace KestoEngine
{
struct RectTransform;
}

namespace KestoEngine::UI
{
struct LayoutUtility : lintra::Object
{
    LINTRA_OBJECT(LayoutUtility, lintra::Object)
    // One value an element reports (its receiver is an ILayoutElement). Plain functions, so
    // asking allocates nothing.
    using Property = float (*)(lintra::Object* element);

    static float GetMinSize(RectTransform* rect, int32_t axis);
    static float GetPreferredSize(RectTransform* rect, int32_t axis);
    static float GetFlexibleSize(RectTransform* rect, int32_t axis);
    static float GetMinWidth(RectTransform* rect);
    // Never below the minimum width.
    static float GetPreferredWidth(RectTransform* rect);
    static float GetFlexibleWidth(RectTransform* rect);
    static float GetMinHeight(RectTransform* rect);
    static float GetPreferredHeight(RectTransform* rect);
    static float GetFlexibleHeight(RectTransform* rect);
    // 0 for a missing rectangle; `defaultValue` when no enabled element specifies the value.
    static float GetLayoutProperty(RectTransform* rect, Property property, float defaultValue);
    // `source` is the element whose value won, or null.
    static float GetLayoutProperty(RectTransform* rect, Property property, float defaultValue, lintra::Object*& source);

    static float MinWidthOf(lintra::Object* element);
    static float PreferredWidthOf(lintra::Object* element);
    static float FlexibleWidthOf(lintra::Object* element);
    static float MinHeightOf(lintra::Object* element);
    static float PreferredHeightOf(lintra::Object* element);
    static float FlexibleHeightOf(lintra::Object* element);
};

// Named by RegisterUISystem so that this file's registrations are linked in.
void LinkLayoutUtilityClasses();
} // namespace KestoEngine::UI
