#include "ScriptingAPI/IMGUI/GUILayoutGroup.h"

#include "Kits/ClassLibrary/System/Exceptions.h"
#include "Kits/ClassLibrary/System/String.h"
#include "Kits/Lintra/LintraCast.h"
#include "Kits/Lintra/LintraException.h"
#include "Kits/Lintra/LintraHeap.h"
#include "ScriptingAPI/IMGUI/GUIStyle.h"
#include "ScriptingAPI/IMGUI/RectOffset.h"

#include <algorithm>
#include <vector>

namespace KestoEngine
{
// clang-format off
LINTRA_CLASS(GUILayoutGroup, "KestoEngine.dll", "KestoEngine", "GUILayoutGroup", GUILayoutEntry, lintra::kClassNotPublic)
    LINTRA_FIELD(entries, lintra::kFieldPublic)
    LINTRA_FIELD(isVertical, lintra::kFieldPublic)
    LINTRA_FIELD(resetCoords, lintra::kFieldPublic)
    LINTRA_FIELD(spacing, lintra::kFieldPublic)
    LINTRA_FIELD(windowID, lintra::kFieldPublic)
    LINTRA_FIELD(m_AbsorbMargins, lintra::kFieldPrivate)
    LINTRA_FIELD(m_Cursor, lintra::kFieldPrivate)
    LINTRA_FIELD(m_UserSpecifiedWidth, lintra::kFieldPrivate)
    LINTRA_FIELD(m_UserSpecifiedHeight, lintra::kFieldPrivate)
    LINTRA_FIELD(m_PaddingLeft, lintra::kFieldPrivate)
    LINTRA_FIELD(m_PaddingRight, lintra::kFieldPrivate)
    LINTRA_FIELD(m_PaddingTop, lintra::kFieldPrivate)
    LINTRA_FIELD(m_PaddingBottom, lintra::kFieldPrivate)
LINTRA_END()
// clang-format on

void LinkGUILayoutGroupClasses()
{
}

namespace
{
// The measures of an entry along one axis.
struct LayoutAxis
{
    bool horizontal;
    float& Min(GUILayoutEntry* e) const { return horizontal ? e->minWidth : e->minHeight; }
    float& Max(GUILayoutEntry* e) const { return horizontal ? e->maxWidth : e->maxHeight; }
    int32_t Stretch(GUILayoutEntry* e) const { return horizontal ? e->stretchWidth : e->stretchHeight; }
    float Before(GUILayoutEntry* e) const
    {
        return e->consideredForMargin ? static_cast<float>(horizontal ? e->m_MarginLeft : e->m_MarginTop) : 0.0f;
    }
    float After(GUILayoutEntry* e) const
    {
        return e->consideredForMargin ? static_cast<float>(horizontal ? e->m_MarginRight : e->m_MarginBottom) : 0.0f;
    }
    void SetMargins(GUILayoutEntry* e, float before, float after) const
    {
        (horizontal ? e->m_MarginLeft : e->m_MarginTop) = static_cast<int32_t>(before);
        (horizontal ? e->m_MarginRight : e->m_MarginBottom) = static_cast<int32_t>(after);
    }
    void Calc(GUILayoutEntry* e) const
    {
        if (horizontal)
            e->CalcWidth();
        else
            e->CalcHeight();
    }
    void Set(GUILayoutEntry* e, float position, float size) const
    {
        if (horizontal)
            e->SetHorizontal(position, size);
        else
            e->SetVertical(position, size);
    }
};

// The gaps before each entry and after the last: neighbouring margins collapse to the larger,
// the spacing comes between entries, and an entry outside the margins passes the margin on.
std::vector<float> LayoutGaps(lintra::List<GUILayoutEntry*>* entries, const LayoutAxis& axis, float spacing)
{
    std::vector<float> gaps;
    float pending = 0.0f;
    for (int32_t i = 0; i < entries->get_Count(); ++i)
    {
        GUILayoutEntry* e = entries->get_Item(i);
        float gap = i > 0 ? spacing : 0.0f;
        if (e->consideredForMargin)
        {
            gap += std::max(pending, axis.Before(e));
            pending = axis.After(e);
        }
        gaps.push_back(gap);
    }
    gaps.push_back(pending);
    return gaps;
}
} // namespace

GUILayoutGroup* GUILayoutGroup::New(GUIStyle* style, GUILayoutOptions* options, bool vertical, bool absorbMargins)
{
    auto* group = lintra::New<GUILayoutGroup>(&lintra::ClassStorage<GUILayoutGroup>());
    group->ctor(0.0f, 0.0f, 0.0f, 0.0f, style);
    group->entries = lintra::List<GUILayoutEntry*>::New();
    group->isVertical = vertical;
    group->windowID = -1;
    group->m_AbsorbMargins = absorbMargins;
    group->ReadPadding();
    group->ApplyOptions(options);
    return group;
}

void GUILayoutGroup::ReadPadding()
{
    RectOffset* padding = m_Style->get_padding();
    m_PaddingLeft = padding->get_left();
    m_PaddingRight = padding->get_right();
    m_PaddingTop = padding->get_top();
    m_PaddingBottom = padding->get_bottom();
}

void GUILayoutGroup::Add(GUILayoutEntry* entry)
{
    entries->Add(entry);
}

GUILayoutEntry* GUILayoutGroup::GetNext()
{
    if (m_Cursor < entries->get_Count())
        return entries->get_Item(m_Cursor++);
    using System::StringMembers::Format;
    lintra::String* message = Format(lintra::NewStringUTF8("Getting control {0}'s position in a group with only {1} controls"),
                                     lintra::BoxValue(m_Cursor), lintra::BoxValue(entries->get_Count()));
    lintra::Raise(System::ExceptionMembers::Create(&lintra::ClassStorage<lintra::ArgumentException>(), message, nullptr));
}

Rect GUILayoutGroup::GetLastRect()
{
    if (m_Cursor == 0 || m_Cursor > entries->get_Count())
        return Rect(0.0f, 0.0f, 1.0f, 1.0f);
    return entries->get_Item(m_Cursor - 1)->rect;
}

void GUILayoutGroup::ApplyOptions(GUILayoutOptions* options)
{
    GUILayoutEntry::ApplyOptions(options);
    if (options == nullptr)
        return;
    for (int32_t i = 0; i < options->Length(); ++i)
    {
        const GUILayoutOption* option = options->Elements()[i];
        if (option == nullptr)
            continue;
        switch (option->type)
        {
        case GUILayoutOption::fixedWidth:
        case GUILayoutOption::minWidth:
        case GUILayoutOption::maxWidth:
            m_UserSpecifiedWidth = true;
            break;
        case GUILayoutOption::fixedHeight:
        case GUILayoutOption::minHeight:
        case GUILayoutOption::maxHeight:
            m_UserSpecifiedHeight = true;
            break;
        default:
            break;
        }
    }
}

void GUILayoutGroup::CalcAlong(bool horizontal)
{
    const LayoutAxis axis{horizontal};
    float least = 0.0f, most = 0.0f;
    int32_t stretch = 0;
    // Children are measured first: a group's margins come from its children.
    for (int32_t i = 0; i < entries->get_Count(); ++i)
        axis.Calc(entries->get_Item(i));
    const std::vector<float> gaps = LayoutGaps(entries, axis, spacing);
    for (int32_t i = 0; i < entries->get_Count(); ++i)
    {
        GUILayoutEntry* e = entries->get_Item(i);
        least += gaps[i] + axis.Min(e);
        most += gaps[i] + axis.Max(e);
        stretch += axis.Stretch(e);
    }
    least += gaps.back();
    most += gaps.back();
    if (m_AbsorbMargins && entries->get_Count() > 0)
    {
        axis.SetMargins(this, gaps.front(), gaps.back());
        least -= gaps.front() + gaps.back();
        most -= gaps.front() + gaps.back();
    }
    if (stretch > 0)
        most = std::max(most, kLarge);
    const float padding = static_cast<float>(horizontal ? m_PaddingLeft + m_PaddingRight : m_PaddingTop + m_PaddingBottom);
    if (!(horizontal ? m_UserSpecifiedWidth : m_UserSpecifiedHeight))
    {
        axis.Min(this) = least + padding;
        axis.Max(this) = most + padding;
    }
}

void GUILayoutGroup::CalcAcross(bool horizontal)
{
    const LayoutAxis axis{horizontal};
    float least = 0.0f, most = 0.0f, before = 0.0f, after = 0.0f;
    int32_t stretch = 0;
    for (int32_t i = 0; i < entries->get_Count(); ++i)
    {
        GUILayoutEntry* e = entries->get_Item(i);
        axis.Calc(e);
        const float margins = axis.Before(e) + axis.After(e);
        least = std::max(least, axis.Min(e) + margins);
        most = std::max(most, axis.Max(e) + margins);
        stretch += axis.Stretch(e);
        before = std::max(before, axis.Before(e));
        after = std::max(after, axis.After(e));
    }
    if (m_AbsorbMargins && entries->get_Count() > 0)
    {
        axis.SetMargins(this, before, after);
        least = std::max(0.0f, least - before - after);
        most = std::max(0.0f, most - before - after);
    }
    if (stretch > 0)
        most = std::max(most, kLarge);
    const float padding = static_cast<float>(horizontal ? m_PaddingLeft + m_PaddingRight : m_PaddingTop + m_PaddingBottom);
    if (!(horizontal ? m_UserSpecifiedWidth : m_UserSpecifiedHeight))
    {
        axis.Min(this) = least + padding;
        axis.Max(this) = most + padding;
    }
}

void GUILayoutGroup::CalcWidth()
{
    if (isVertical)
        CalcAcross(true);
    else
        CalcAlong(true);
}

void GUILayoutGroup::CalcHeight()
{
    if (isVertical)
        CalcAlong(false);
    else
        CalcAcross(false);
}

void GUILayoutGroup::SetAlong(bool horizontal, float position, float size)
{
    const LayoutAxis axis{horizontal};
    const float start = static_cast<float>(horizontal ? m_PaddingLeft : m_PaddingTop);
    const float room = size - start - static_cast<float>(horizontal ? m_PaddingRight : m_PaddingBottom);
    const std::vector<float> gaps = LayoutGaps(entries, axis, spacing);
    float gapTotal = 0.0f, least = 0.0f, growable = 0.0f;
    int32_t stretch = 0;
    const int32_t count = entries->get_Count();
    for (int32_t i = 0; i < count; ++i)
    {
        GUILayoutEntry* e = entries->get_Item(i);
        gapTotal += gaps[i];
        least += axis.Min(e);
        growable += std::max(0.0f, axis.Max(e) - axis.Min(e));
        stretch += axis.Stretch(e);
    }
    gapTotal += gaps.back();
    float origin = (resetCoords ? 0.0f : position) + start;
    if (m_AbsorbMargins && count > 0)
    {
        // The outer margins lie outside the group, in the gaps its parent left.
        origin -= gaps.front();
        gapTotal -= gaps.front() + gaps.back();
    }
    // First every entry grows from its least towards its greatest size alike; room left after
    // that goes to the stretching entries by their weights.
    const float extra = std::max(0.0f, room - gapTotal - least);
    const float grow = growable > 0.0f ? std::min(1.0f, extra / growable) : 0.0f;
    const float rest = std::max(0.0f, extra - growable);
    float cursor = origin;
    for (int32_t i = 0; i < count; ++i)
    {
        GUILayoutEntry* e = entries->get_Item(i);
        float length = axis.Min(e) + grow * std::max(0.0f, axis.Max(e) - axis.Min(e));
        if (stretch > 0)
            length += rest * static_cast<float>(axis.Stretch(e)) / static_cast<float>(stretch);
        cursor += gaps[i];
        axis.Set(e, cursor, length);
        cursor += length;
    }
}

void GUILayoutGroup::SetAcross(bool horizontal, float position, float size)
{
    const LayoutAxis axis{horizontal};
    const float start = static_cast<float>(horizontal ? m_PaddingLeft : m_PaddingTop);
    const float room = size - start - static_cast<float>(horizontal ? m_PaddingRight : m_PaddingBottom);
    float origin = (resetCoords ? 0.0f : position) + start;
    float outside = 0.0f;
    if (m_AbsorbMargins)
    {
        // Children's margins up to the group's own lie outside it.
        origin -= axis.Before(this);
        outside = axis.Before(this) + axis.After(this);
    }
    for (int32_t i = 0; i < entries->get_Count(); ++i)
    {
        GUILayoutEntry* e = entries->get_Item(i);
        const float before = axis.Before(e);
        const float available = room + outside - before - axis.After(e);
        const float length =
            axis.Stretch(e) > 0 ? std::max(available, axis.Min(e)) : std::clamp(available, axis.Min(e), std::max(axis.Min(e), axis.Max(e)));
        axis.Set(e, origin + before, length);
    }
}

void GUILayoutGroup::SetHorizontal(float x, float width)
{
    GUILayoutEntry::SetHorizontal(x, width);
    if (isVertical)
        SetAcross(true, x, width);
    else
        SetAlong(true, x, width);
}

void GUILayoutGroup::SetVertical(float y, float height)
{
    GUILayoutEntry::SetVertical(y, height);
    if (isVertical)
        SetAlong(false, y, height);
    else
        SetAcross(false, y, height);
}
} // namespace KestoEngine
