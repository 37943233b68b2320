#include "Kits/GuiKit/dfRichTextLabel.h"

#include "Kits/ClassLibrary/System/String.h"
#include "Kits/GuiKit/dfDynamicFont.h"
#include "Kits/GuiKit/dfEventBinding.h"
#include "Kits/GuiKit/dfRenderData.h"
#include "Kits/GuiKit/dfTextRenderer.h"
#include "Kits/Lintra/LintraHeap.h"
#include "Kits/Lintra/LintraStackTrace.h"

// clang-format off
LINTRA_STRUCT(dfLinkArea, "Assembly-CSharp.dll", "", "dfLinkArea", lintra::kClassPublic)
    LINTRA_FIELD(link, lintra::kFieldPublic)
    LINTRA_FIELD(left, lintra::kFieldPublic)
    LINTRA_FIELD(top, lintra::kFieldPublic)
    LINTRA_FIELD(right, lintra::kFieldPublic)
    LINTRA_FIELD(bottom, lintra::kFieldPublic)
LINTRA_STRUCT_END()
LINTRA_CLASS(dfMarkupTagAnchor, "Assembly-CSharp.dll", "", "dfMarkupTagAnchor", lintra::Object, lintra::kClassPublic)
LINTRA_END()
LINTRA_CLASS(dfRichTextLabel, "Assembly-CSharp.dll", "", "dfRichTextLabel", dfControl, lintra::kClassPublic)
    LINTRA_CTOR(ctor)
LINTRA_END()
// clang-format on

dfMarkupTagAnchor* dfMarkupTagAnchor::New(lintra::String* target)
{
    auto* anchor = lintra::New<dfMarkupTagAnchor>(&lintra::ClassStorage<dfMarkupTagAnchor>());
    anchor->href = target;
    return anchor;
}

lintra::String* dfMarkupTagAnchor::get_HRef()
{
    return href;
}

void dfRichTextLabel::ctor()
{
    dfControl::ctor();
    linkColor = KestoEngine::Color32(64, 128, 255, 255);
}

lintra::String* dfRichTextLabel::get_Text()
{
    return text;
}

void dfRichTextLabel::set_Text(lintra::String* value)
{
    if (System::StringMembers::Equals(text, value))
        return;
    text = value;
    Invalidate();
}

dfDynamicFont* dfRichTextLabel::get_Font()
{
    return font;
}

void dfRichTextLabel::set_Font(dfDynamicFont* value)
{
    font = value;
    Invalidate();
}

void dfRichTextLabel::PerformLayout()
{
    UpdateRenderData();
}

int32_t dfRichTextLabel::get_LinkAreaCount()
{
    return linkAreas != nullptr ? linkAreas->get_Count() : 0;
}

dfLinkArea dfRichTextLabel::GetLinkArea(int32_t index)
{
    if (linkAreas == nullptr || index < 0 || index >= linkAreas->get_Count())
        return dfLinkArea{};
    return linkAreas->get_Item(index);
}

dfMarkupTagAnchor* dfRichTextLabel::HitTestLink(KestoEngine::Vector2 local)
{
    const int32_t count = get_LinkAreaCount();
    for (int32_t i = 0; i < count; ++i)
    {
        const dfLinkArea area = linkAreas->get_Item(i);
        if (local.x >= area.left && local.x < area.right && local.y >= area.top && local.y < area.bottom &&
            area.link >= 0 && area.link < linkTargets->get_Count())
            return dfMarkupTagAnchor::New(linkTargets->get_Item(area.link));
    }
    return nullptr;
}

void dfRichTextLabel::RaiseClick(dfMouseEventArgs* args)
{
    LINTRA_FRAME_AT(&dfRichTextLabel::RaiseClick, "dfRichTextLabel.cs", 420);
    const KestoEngine::Vector3 corner = get_Position();
    const KestoEngine::Vector2 local(args->Position.x - corner.x, corner.y - args->Position.y);
    if (dfMarkupTagAnchor* anchor = HitTestLink(local))
    {
        lintra::ClassInfo* labelClass = &lintra::ClassStorage<dfRichTextLabel>();
        lintra::ClassInfo* anchorClass = &lintra::ClassStorage<dfMarkupTagAnchor>();
        SendGuiMessage(get_gameObject(), "OnLinkClicked", labelClass, this, anchorClass, anchor);
        RaiseBoundEvent(this, "LinkClicked", labelClass, this, anchorClass, anchor);
    }
    dfControl::RaiseClick(args);
}

void dfRichTextLabel::OnRebuildRenderData()
{
    LINTRA_FRAME_AT(&dfRichTextLabel::OnRebuildRenderData, "dfRichTextLabel.cs", 300);
    if (linkAreas == nullptr)
    {
        linkAreas = lintra::List<dfLinkArea>::New();
        linkTargets = lintra::List<lintra::String*>::New();
    }
    linkAreas->Clear();
    linkTargets->Clear();
    if (System::StringMembers::IsNullOrEmpty(text))
        return;
    dfDynamicFont* resolved = ResolveFont(font);
    if (resolved == nullptr)
        return;
    dfMarkupDocument document = ParseRichTextMarkup(System::StringMembers::View(text));
    for (dfTextRun& run : document.runs)
    {
        if (run.style.link >= 0 && !run.style.hasColor)
        {
            run.style.hasColor = true;
            run.style.color[0] = linkColor.r;
            run.style.color[1] = linkColor.g;
            run.style.color[2] = linkColor.b;
            run.style.color[3] = linkColor.a;
        }
    }
    dfTextBox box;
    box.left = static_cast<float>(padding.left);
    box.top = static_cast<float>(padding.top);
    box.width = size.x - static_cast<float>(padding.left + padding.right);
    box.wordWrap = true;
    box.paragraphSpacing = static_cast<float>(paragraphSpacing);
    dfTextColors colors;
    colors.base = color;
    colors.opacity = renderedOpacity;
    dfTextLayout layout;
    if (!BuildTextRenderData(resolved, fontSize, document, box, colors, renderData, layout))
        return;
    for (const std::u16string& target : document.links)
        linkTargets->Add(lintra::NewString(target.data(), static_cast<int32_t>(target.size())));
    for (const dfLinkBox& area : layout.linkBoxes)
        linkAreas->Add(dfLinkArea{area.link, area.left, area.top, area.right, area.bottom});
    // The height follows the text; the width stays what the screen gave it.
    const float height = layout.height + static_cast<float>(padding.top + padding.bottom);
    size.y = height;
}

int32_t dfRichTextLabel::GetResourceVersion()
{
    dfDynamicFont* found = FindFont(font);
    return found != nullptr ? found->get_TextureVersion() : 0;
}

void LinkRichTextLabelClasses()
{
}
