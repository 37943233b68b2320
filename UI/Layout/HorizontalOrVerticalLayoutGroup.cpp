#include "UI/Layout/HorizontalOrVerticalLayoutGroup.h"

#include "ScriptingAPI/Canvas/RectTransform.h"
#include "ScriptingAPI/Core/ScriptAttributes.h"
#include "ScriptingAPI/IMGUI/RectOffset.h"
#include "UI/Layout/LayoutUtility.h"
#include "UI/UIAssembly.h"

#include <algorithm>

namespace KestoEngine::UI
{
// clang-format off
LINTRA_CLASS(HorizontalOrVerticalLayoutGroup, kUIAssembly, "KestoEngine.UI", "HorizontalOrVerticalLayoutGroup", LayoutGroup,
             lintra::kClassPublic | lintra::kClassAbstract)
    LINTRA_FIELD(m_Spacing, lintra::kFieldFamily) LINTRA_ATTR(SerializeField)
    LINTRA_FIELD(m_ChildForceExpandWidth, lintra::kFieldFamily) LINTRA_ATTR(SerializeField)
    LINTRA_FIELD(m_ChildForceExpandHeight, lintra::kFieldFamily) LINTRA_ATTR(SerializeField)
    LINTRA_CTOR(ctor)
    LINTRA_METHOD(get_spacing, lintra::kMethodPublic)
    LINTRA_METHOD(set_spacing, lintra::kMethodPublic)
    LINTRA_METHOD(get_childForceExpandWidth, lintra::kMethodPublic)
    LINTRA_METHOD(set_childForceExpandWidth, lintra::kMethodPublic)
    LINTRA_METHOD(get_childForceExpandHeight, lintra::kMethodPublic)
    LINTRA_METHOD(set_childForceExpandHeight, lintra::kMethodPublic)
    LINTRA_METHOD(CalcAlongAxis, lintra::kMethodFamily)
    LINTRA_METHOD(SetChildrenAlongAxis, lintra::kMethodFamily)
LINTRA_END()
// clang-format on

void LinkHorizontalOrVerticalLayoutGroupClasses()
{
}

namespace
{
struct ChildSizes
{
    float min;
    float preferred;
    float flexible;
};

ChildSizes SizesOf(RectTransform* child, int32_t axis, bool forceExpand)
{
    ChildSizes sizes{LayoutUtility::GetMinSize(child, axis), LayoutUtility::GetPreferredSize(child, axis),
                     LayoutUtility::GetFlexibleSize(child, axis)};
    if (forceExpand)
        sizes.flexible = std::max(sizes.flexible, 1.0f);
    return sizes;
}

float Clamp01(float value)
{
    return value < 0.0f ? 0.0f : (value > 1.0f ? 1.0f : value);
}
} // namespace

void HorizontalOrVerticalLayoutGroup::ctor()
{
    m_ChildForceExpandWidth = true;
    m_ChildForceExpandHeight = true;
    LayoutGroup::ctor();
}

float HorizontalOrVerticalLayoutGroup::get_spacing()
{
    return m_Spacing;
}

void HorizontalOrVerticalLayoutGroup::set_spacing(float value)
{
    SetProperty(m_Spacing, value);
}

bool HorizontalOrVerticalLayoutGroup::get_childForceExpandWidth()
{
    return m_ChildForceExpandWidth;
}

void HorizontalOrVerticalLayoutGroup::set_childForceExpandWidth(bool value)
{
    SetProperty(m_ChildForceExpandWidth, value);
}

bool HorizontalOrVerticalLayoutGroup::get_childForceExpandHeight()
{
    return m_ChildForceExpandHeight;
}

void HorizontalOrVerticalLayoutGroup::set_childForceExpandHeight(bool value)
{
    SetProperty(m_ChildForceExpandHeight, value);
}

void HorizontalOrVerticalLayoutGroup::CalcAlongAxis(int32_t axis, bool isVertical)
{
    const float padding = static_cast<float>(axis == 0 ? m_Padding->get_horizontal() : m_Padding->get_vertical());
    const bool forceExpand = axis == 0 ? m_ChildForceExpandWidth : m_ChildForceExpandHeight;
    const bool mainAxis = isVertical == (axis == 1);
    float totalMin = padding;
    float totalPreferred = padding;
    float totalFlexible = 0.0f;
    const int32_t count = m_RectChildren->get_Count();
    for (int32_t i = 0; i < count; ++i)
    {
        const ChildSizes child = SizesOf(m_RectChildren->get_Item(i), axis, forceExpand);
        if (mainAxis)
        {
            totalMin += child.min + m_Spacing;
            totalPreferred += child.preferred + m_Spacing;
            totalFlexible += child.flexible;
        }
        else
        {
            totalMin = std::max(child.min + padding, totalMin);
            totalPreferred = std::max(child.preferred + padding, totalPreferred);
            totalFlexible = std::max(child.flexible, totalFlexible);
        }
    }
    if (mainAxis && count > 0)
    {
        totalMin -= m_Spacing;
        totalPreferred -= m_Spacing;
    }
    totalPreferred = std::max(totalMin, totalPreferred);
    SetLayoutInputForAxis(totalMin, totalPreferred, totalFlexible, axis);
}

void HorizontalOrVerticalLayoutGroup::SetChildrenAlongAxis(int32_t axis, bool isVertical)
{
    Vector2 rectSize = get_rectTransform()->get_rect().get_size();
    const float size = AxisOf(rectSize, axis);
    const float padding = static_cast<float>(axis == 0 ? m_Padding->get_horizontal() : m_Padding->get_vertical());
    const bool forceExpand = axis == 0 ? m_ChildForceExpandWidth : m_ChildForceExpandHeight;
    const bool mainAxis = isVertical == (axis == 1);
    const int32_t count = m_RectChildren->get_Count();
    if (!mainAxis)
    {
        const float inner = size - padding;
        for (int32_t i = 0; i < count; ++i)
        {
            RectTransform* child = m_RectChildren->get_Item(i);
            const ChildSizes sizes = SizesOf(child, axis, forceExpand);
            const float high = sizes.flexible > 0.0f ? size : sizes.preferred;
            const float childSize = inner < sizes.min ? sizes.min : std::min(inner, high);
            SetChildAlongAxis(child, axis, GetStartOffset(axis, childSize), childSize);
        }
        return;
    }

    const float totalMin = GetTotalMinSize(axis);
    const float totalPreferred = GetTotalPreferredSize(axis);
    const float totalFlexible = GetTotalFlexibleSize(axis);
    float pos = static_cast<float>(axis == 0 ? m_Padding->get_left() : m_Padding->get_top());
    if (totalFlexible == 0.0f && totalPreferred < size)
        pos = GetStartOffset(axis, totalPreferred - padding);
    const float lerp = totalMin == totalPreferred ? 0.0f : Clamp01((size - totalMin) / (totalPreferred - totalMin));
    const float multiplier = size > totalPreferred && totalFlexible > 0.0f ? (size - totalPreferred) / totalFlexible : 0.0f;
    for (int32_t i = 0; i < count; ++i)
    {
        RectTransform* child = m_RectChildren->get_Item(i);
        const ChildSizes sizes = SizesOf(child, axis, forceExpand);
        const float childSize = sizes.min + (sizes.preferred - sizes.min) * lerp + sizes.flexible * multiplier;
        SetChildAlongAxis(child, axis, pos, childSize);
        pos += childSize + m_Spacing;
    }
}
} // namespace KestoEngine::UI
