#pragma once

#include "Kits/Lintra/LintraList.h"
#include "ScriptingAPI/Canvas/DrivenTransformProperties.h"
#include "ScriptingAPI/Math/Vector2.h"
#include "ScriptingAPI/Text/TextEnums.h"
#include "UI/EventSystems/UIBehaviour.h"
#include "UI/Core/SetPropertyUtility.h"

// The base of the groups that size and place their children: it selects the children taking
// part, keeps the totals the children ask for, aligns content inside the padding and writes
// child rectangles. Axis 0 is horizontal, 1 vertical; vertical positions run down from the top.
namespace KestoEngine
{
struct RectOffset;
struct RectTransform;
} // namespace KestoEngine

namespace KestoEngine::UI
{
struct LayoutGroup : EventSystems::UIBehaviour
{
    LINTRA_OBJECT(LayoutGroup, EventSystems::UIBehaviour)

    RectOffset* m_Padding;
    TextAnchor m_ChildAlignment;
    RectTransform* m_Rect;
    DrivenRectTransformTracker m_Tracker;
    Vector2 m_TotalMinSize;
    Vector2 m_TotalPreferredSize;
    Vector2 m_TotalFlexibleSize;
    lintra::List<RectTransform*>* m_RectChildren;

    void ctor();

    RectOffset* get_padding();
    void set_padding(RectOffset* value);
    TextAnchor get_childAlignment();
    void set_childAlignment(TextAnchor value);
    RectTransform* get_rectTransform();
    lintra::List<RectTransform*>* get_rectChildren();

    // Selects the children; the concrete groups then compute their columns.
    virtual void CalculateLayoutInputHorizontal();
    virtual void CalculateLayoutInputVertical();
    virtual float get_minWidth();
    virtual float get_preferredWidth();
    virtual float get_flexibleWidth();
    virtual float get_minHeight();
    virtual float get_preferredHeight();
    virtual float get_flexibleHeight();
    virtual int32_t get_layoutPriority();
    virtual void SetLayoutHorizontal();
    virtual void SetLayoutVertical();
    virtual void OnTransformChildrenChanged();

    void OnEnable() override;
    void OnDisable() override;
    void OnRectTransformDimensionsChange() override;
    void OnDidApplyAnimationProperties() override;

    float GetTotalMinSize(int32_t axis);
    float GetTotalPreferredSize(int32_t axis);
    float GetTotalFlexibleSize(int32_t axis);
    void SetLayoutInputForAxis(float totalMin, float totalPreferred, float totalFlexible, int32_t axis);
    // Where content `requiredSpaceWithoutPadding` long starts on the axis under the alignment;
    // content longer than the room starts before the padding when centred or end-aligned.
    float GetStartOffset(int32_t axis, float requiredSpaceWithoutPadding);
    // Anchors the child to the left (axis 0) or top (axis 1) edge at inset `pos`, `size` long.
    void SetChildAlongAxis(RectTransform* rect, int32_t axis, float pos, float size);
    void SetDirty();
    // Every setter of the groups: a changed value is stored and marks the layout.
    template <class T>
    void SetProperty(T& currentValue, T newValue)
    {
        if (SetPropertyUtility::SetStruct(currentValue, newValue))
            SetDirty();
    }

    // No parent, or a parent without any layout group, enabled or not.
    bool get_isRootLayoutGroup();
};

// Component `axis` of a vector, as the groups index them.
inline float& AxisOf(Vector2& vector, int32_t axis)
{
    return axis == 0 ? vector.x : vector.y;
}

// Named by RegisterUISystem so that this file's registrations are linked in.
void LinkLayoutGroupClasses();
} // namespace KestoEngine::UI
