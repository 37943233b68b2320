#include "ScriptingAPI/IMGUI/GUILayoutEntry.h"

#include "Kits/Lintra/LintraHeap.h"
#include "ScriptingAPI/IMGUI/GUIStyle.h"
#include "ScriptingAPI/IMGUI/RectOffset.h"

#include <algorithm>

namespace KestoEngine
{
// clang-format off
LINTRA_CLASS(GUILayoutEntry, "KestoEngine.dll", "KestoEngine", "GUILayoutEntry", lintra::Object, lintra::kClassNotPublic)
    LINTRA_FIELD(minWidth, lintra::kFieldPublic)
    LINTRA_FIELD(maxWidth, lintra::kFieldPublic)
    LINTRA_FIELD(minHeight, lintra::kFieldPublic)
    LINTRA_FIELD(maxHeight, lintra::kFieldPublic)
    LINTRA_FIELD(rect, lintra::kFieldPublic)
    LINTRA_FIELD(stretchWidth, lintra::kFieldPublic)
    LINTRA_FIELD(stretchHeight, lintra::kFieldPublic)
    LINTRA_FIELD(consideredForMargin, lintra::kFieldPublic)
    LINTRA_FIELD(m_Style, lintra::kFieldPrivate)
    LINTRA_FIELD(m_MarginLeft, lintra::kFieldPrivate)
    LINTRA_FIELD(m_MarginRight, lintra::kFieldPrivate)
    LINTRA_FIELD(m_MarginTop, lintra::kFieldPrivate)
    LINTRA_FIELD(m_MarginBottom, lintra::kFieldPrivate)
    LINTRA_METHOD(get_style, lintra::kMethodPublic)
    LINTRA_METHOD(set_style, lintra::kMethodPublic)
LINTRA_END()
// clang-format on

void LinkGUILayoutEntryClasses()
{
}

GUILayoutEntry* GUILayoutEntry::New(float minWidth, float maxWidth, float minHeight, float maxHeight, GUIStyle* style,
                                    GUILayoutOptions* options)
{
    auto* entry = lintra::New<GUILayoutEntry>(&lintra::ClassStorage<GUILayoutEntry>());
    entry->ctor(minWidth, maxWidth, minHeight, maxHeight, style);
    entry->ApplyOptions(options);
    return entry;
}

void GUILayoutEntry::ctor(float minWidth_, float maxWidth_, float minHeight_, float maxHeight_, GUIStyle* style)
{
    minWidth = minWidth_;
    maxWidth = maxWidth_;
    minHeight = minHeight_;
    maxHeight = maxHeight_;
    rect = Rect(0.0f, 0.0f, 0.0f, 0.0f);
    consideredForMargin = true;
    set_style(style != nullptr ? style : GUIStyle::get_none());
}

void GUILayoutEntry::set_style(GUIStyle* style)
{
    m_Style = style;
    // A style of fixed size never stretches in that direction.
    stretchWidth = style->get_fixedWidth() == 0.0f && style->get_stretchWidth() ? 1 : 0;
    stretchHeight = style->get_fixedHeight() == 0.0f && style->get_stretchHeight() ? 1 : 0;
    RectOffset* margin = style->get_margin();
    m_MarginLeft = margin->get_left();
    m_MarginRight = margin->get_right();
    m_MarginTop = margin->get_top();
    m_MarginBottom = margin->get_bottom();
}

void GUILayoutEntry::SetHorizontal(float x, float width)
{
    rect.set_x(x);
    rect.set_width(width);
}

void GUILayoutEntry::SetVertical(float y, float height)
{
    rect.set_y(y);
    rect.set_height(height);
}

void GUILayoutEntry::ApplyOptions(GUILayoutOptions* options)
{
    if (options == nullptr)
        return;
    for (int32_t i = 0; i < options->Length(); ++i)
    {
        const GUILayoutOption* option = options->Elements()[i];
        if (option == nullptr)
            continue;
        const float value = option->value;
        switch (option->type)
        {
        case GUILayoutOption::fixedWidth:
            minWidth = maxWidth = value;
            stretchWidth = 0;
            break;
        case GUILayoutOption::fixedHeight:
            minHeight = maxHeight = value;
            stretchHeight = 0;
            break;
        case GUILayoutOption::minWidth:
            minWidth = value;
            maxWidth = std::max(maxWidth, minWidth);
            break;
        case GUILayoutOption::maxWidth:
            maxWidth = value;
            minWidth = std::min(minWidth, maxWidth);
            stretchWidth = 0;
            break;
        case GUILayoutOption::minHeight:
            minHeight = value;
            maxHeight = std::max(maxHeight, minHeight);
            break;
        case GUILayoutOption::maxHeight:
            maxHeight = value;
            minHeight = std::min(minHeight, maxHeight);
            stretchHeight = 0;
            break;
        case GUILayoutOption::stretchWidth:
            stretchWidth = static_cast<int32_t>(value);
            break;
        case GUILayoutOption::stretchHeight:
            stretchHeight = static_cast<int32_t>(value);
            break;
        default:
            break;
        }
    }
}
} // namespace KestoEngine
