#include "Kits/GuiKit/dfLabel.h"

#include "Kits/ClassLibrary/System/String.h"
#include "Kits/GuiKit/dfDynamicFont.h"
#include "Kits/GuiKit/dfRenderData.h"
#include "Kits/Lintra/LintraHeap.h"
#include "Kits/Lintra/LintraStackTrace.h"

static const lintra::ClassDefinition& s_TextAlignment = lintra::DefineValueType<dfTextAlignment>(
    "Assembly-CSharp.dll", "", "TextAlignment", lintra::kClassPublic, nullptr, lintra::EnumBaseClass());
static const lintra::ClassDefinition& s_VerticalAlignment = lintra::DefineValueType<dfVerticalAlignment>(
    "Assembly-CSharp.dll", "", "dfVerticalAlignment", lintra::kClassPublic, nullptr, lintra::EnumBaseClass());

// clang-format off
LINTRA_STRUCT(dfPadding, "Assembly-CSharp.dll", "", "dfPadding", lintra::kClassPublic | lintra::kClassSerializable)
    LINTRA_FIELD(left, lintra::kFieldPublic)
    LINTRA_FIELD(right, lintra::kFieldPublic)
    LINTRA_FIELD(top, lintra::kFieldPublic)
    LINTRA_FIELD(bottom, lintra::kFieldPublic)
LINTRA_STRUCT_END()
LINTRA_CLASS(dfLabel, "Assembly-CSharp.dll", "", "dfLabel", dfControl, lintra::kClassPublic)
    LINTRA_CTOR(ctor)
LINTRA_END()
// clang-format on

void dfLabel::ctor()
{
    dfControl::ctor();
    shadowColor = KestoEngine::Color32(0, 0, 0, 255);
    disabledColor = KestoEngine::Color32(128, 128, 128, 255);
}

lintra::String* dfLabel::get_Text()
{
    return text;
}

void dfLabel::set_Text(lintra::String* value)
{
    if (System::StringMembers::Equals(text, value))
        return;
    text = value;
    Invalidate();
}

KestoEngine::Color32 dfLabel::get_ShadowColor()
{
    return shadowColor;
}

void dfLabel::set_ShadowColor(KestoEngine::Color32 value)
{
    shadowColor = value;
    Invalidate();
}

KestoEngine::Color32 dfLabel::get_DisabledColor()
{
    return disabledColor;
}

void dfLabel::set_DisabledColor(KestoEngine::Color32 value)
{
    disabledColor = value;
    Invalidate();
}

dfPadding dfLabel::get_Padding()
{
    return padding;
}

void dfLabel::set_Padding(dfPadding value)
{
    padding = value;
    Invalidate();
}

dfDynamicFont* dfLabel::get_Font()
{
    return font;
}

void dfLabel::set_Font(dfDynamicFont* value)
{
    font = value;
    Invalidate();
}

bool dfLabel::get_WordWrap()
{
    return wordWrap;
}

void dfLabel::set_WordWrap(bool value)
{
    wordWrap = value;
    Invalidate();
}

dfTextAlignment dfLabel::get_TextAlignment()
{
    return textAlignment;
}

void dfLabel::set_TextAlignment(dfTextAlignment value)
{
    textAlignment = value;
    Invalidate();
}

void dfLabel::OnRebuildRenderData()
{
    LINTRA_FRAME_AT(&dfLabel::OnRebuildRenderData, "dfLabel.cs", 300);
    if (System::StringMembers::IsNullOrEmpty(text))
        return;
    dfDynamicFont* resolved = ResolveFont(font);
    if (resolved == nullptr)
        return;
    const dfMarkupDocument document = ParseColorMarkup(System::StringMembers::View(text));
    dfTextBox box;
    box.left = static_cast<float>(padding.left);
    box.top = static_cast<float>(padding.top);
    box.width = size.x - static_cast<float>(padding.left + padding.right);
    box.height = size.y - static_cast<float>(padding.top + padding.bottom);
    box.wordWrap = wordWrap;
    box.alignment = textAlignment;
    box.verticalAlignment = verticalAlignment;
    dfTextColors colors;
    colors.base = isEnabled ? color : disabledColor;
    colors.shadow = shadow;
    colors.shadowColor = shadowColor;
    colors.opacity = renderedOpacity;
    dfTextLayout layout;
    BuildTextRenderData(resolved, fontSize, document, box, colors, renderData, layout);
}

int32_t dfLabel::GetResourceVersion()
{
    dfDynamicFont* found = FindFont(font);
    return found != nullptr ? found->get_TextureVersion() : 0;
}

void LinkLabelClasses()
{
}
