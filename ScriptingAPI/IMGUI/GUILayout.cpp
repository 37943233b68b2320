#include "ScriptingAPI/IMGUI/GUILayout.h"

#include "Kits/Lintra/LintraCast.h"
#include "ScriptingAPI/Application/PlatformServices.h"
#include "ScriptingAPI/IMGUI/GUI.h"
#include "ScriptingAPI/IMGUI/GUIContent.h"
#include "ScriptingAPI/IMGUI/GUILayoutUtility.h"
#include "ScriptingAPI/IMGUI/GUISkin.h"
#include "ScriptingAPI/IMGUI/GUIStyle.h"

namespace KestoEngine
{
// clang-format off
LINTRA_CLASS(GUILayout, "KestoEngine.dll", "KestoEngine", "GUILayout", lintra::Object, lintra::kClassPublic)
    LINTRA_METHOD_OVERLOAD(Label, void (*)(lintra::String*, GUILayoutOptions*), lintra::kMethodPublic)
    LINTRA_METHOD_OVERLOAD(Label, void (*)(Texture*, GUILayoutOptions*), lintra::kMethodPublic)
    LINTRA_METHOD_OVERLOAD(Button, bool (*)(lintra::String*, GUILayoutOptions*), lintra::kMethodPublic)
    LINTRA_METHOD(Space, lintra::kMethodPublic)
    LINTRA_METHOD(FlexibleSpace, lintra::kMethodPublic)
    LINTRA_METHOD_OVERLOAD(BeginHorizontal, void (*)(GUILayoutOptions*), lintra::kMethodPublic)
    LINTRA_METHOD_OVERLOAD(BeginHorizontal, void (*)(GUIStyle*, GUILayoutOptions*), lintra::kMethodPublic)
    LINTRA_METHOD(EndHorizontal, lintra::kMethodPublic)
    LINTRA_METHOD_OVERLOAD(BeginVertical, void (*)(GUILayoutOptions*), lintra::kMethodPublic)
    LINTRA_METHOD(EndVertical, lintra::kMethodPublic)
    LINTRA_METHOD(Width, lintra::kMethodPublic)
    LINTRA_METHOD(Height, lintra::kMethodPublic)
LINTRA_END()
// clang-format on

void LinkGUILayoutClasses()
{
}

namespace
{
// The weight a flexible space stretches with: far above a control's 1, so it takes nearly all.
constexpr float kFlexibleWeight = 10000.0f;

bool IsGUILayoutPass()
{
    return static_cast<EventType>(Event::get_current()->get_type()) == EventType::Layout;
}

GUILayoutOptions* OneOption(GUILayoutOption* option)
{
    GUILayoutOptions* options = lintra::NewArrayOf<GUILayoutOption*>(lintra::ClassOf<GUILayoutOption*>(), 1);
    options->Elements()[0] = option;
    return options;
}

// Spaces pass their neighbours' margins through.
void LeaveMargins()
{
    if (!IsGUILayoutPass())
        return;
    lintra::List<GUILayoutEntry*>* entries = GUILayoutUtility::Current()->topLevel->entries;
    entries->get_Item(entries->get_Count() - 1)->consideredForMargin = false;
}

void BeginGUILayoutGroup(GUIStyle* style, GUILayoutOptions* options, bool vertical)
{
    GUILayoutGroup* group = GUILayoutUtility::BeginLayoutGroup(style, options, vertical);
    if (style != GUIStyle::get_none() && static_cast<EventType>(Event::get_current()->get_type()) == EventType::Repaint)
        style->Draw(group->rect, GUIContent::get_none(), false, false, false, false);
}
} // namespace

void GUILayout::Label(lintra::String* text, GUILayoutOptions* options)
{
    Label(text, GUI::get_skin()->get_label(), options);
}

void GUILayout::Label(Texture* image, GUILayoutOptions* options)
{
    GUIStyle* style = GUI::get_skin()->get_label();
    GUIContent* content = GUIContent::Temp(image);
    GUI::Label(GUILayoutUtility::GetRect(content, style, options), content, style);
}

void GUILayout::Label(lintra::String* text, GUIStyle* style, GUILayoutOptions* options)
{
    GUIContent* content = GUIContent::Temp(text);
    GUI::Label(GUILayoutUtility::GetRect(content, style, options), content, style);
}

bool GUILayout::Button(lintra::String* text, GUILayoutOptions* options)
{
    return Button(text, GUI::get_skin()->get_button(), options);
}

bool GUILayout::Button(lintra::String* text, GUIStyle* style, GUILayoutOptions* options)
{
    GUIContent* content = GUIContent::Temp(text);
    return GUI::Button(GUILayoutUtility::GetRect(content, style, options), content, style);
}

void GUILayout::Box(lintra::String* text, GUILayoutOptions* options)
{
    GUIStyle* style = GUI::get_skin()->get_box();
    GUIContent* content = GUIContent::Temp(text);
    GUI::Box(GUILayoutUtility::GetRect(content, style, options), content, style);
}

void GUILayout::Space(float pixels)
{
    GUIStyle* space = GUILayoutUtility::get_spaceStyle();
    if (GUILayoutUtility::Current()->topLevel->isVertical)
        GUILayoutUtility::GetRect(0.0f, pixels, space, OneOption(Height(pixels)));
    else
        GUILayoutUtility::GetRect(pixels, 0.0f, space, OneOption(Width(pixels)));
    LeaveMargins();
}

void GUILayout::FlexibleSpace()
{
    const bool vertical = GUILayoutUtility::Current()->topLevel->isVertical;
    GUILayoutOption* option = GUILayoutOption::New(vertical ? GUILayoutOption::stretchHeight : GUILayoutOption::stretchWidth,
                                                   kFlexibleWeight);
    GUILayoutUtility::GetRect(0.0f, 0.0f, GUILayoutUtility::get_spaceStyle(), OneOption(option));
    LeaveMargins();
}

void GUILayout::BeginHorizontal(GUILayoutOptions* options)
{
    BeginGUILayoutGroup(GUIStyle::get_none(), options, false);
}

void GUILayout::BeginHorizontal(GUIStyle* style, GUILayoutOptions* options)
{
    BeginGUILayoutGroup(style != nullptr ? style : GUIStyle::get_none(), options, false);
}

void GUILayout::EndHorizontal()
{
    GUILayoutUtility::EndLayoutGroup();
}

void GUILayout::BeginVertical(GUILayoutOptions* options)
{
    BeginGUILayoutGroup(GUIStyle::get_none(), options, true);
}

void GUILayout::BeginVertical(GUIStyle* style, GUILayoutOptions* options)
{
    BeginGUILayoutGroup(style != nullptr ? style : GUIStyle::get_none(), options, true);
}

void GUILayout::EndVertical()
{
    GUILayoutUtility::EndLayoutGroup();
}

GUILayoutOption* GUILayout::Width(float width)
{
    return GUILayoutOption::New(GUILayoutOption::fixedWidth, width);
}

GUILayoutOption* GUILayout::Height(float height)
{
    return GUILayoutOption::New(GUILayoutOption::fixedHeight, height);
}

GUILayoutOption* GUILayout::ExpandWidth(bool expand)
{
    return GUILayoutOption::New(GUILayoutOption::stretchWidth, expand ? 1.0f : 0.0f);
}

GUILayoutOption* GUILayout::ExpandHeight(bool expand)
{
    return GUILayoutOption::New(GUILayoutOption::stretchHeight, expand ? 1.0f : 0.0f);
}
} // namespace KestoEngine
