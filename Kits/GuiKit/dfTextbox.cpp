#include "Kits/GuiKit/dfTextbox.h"

#include "Kits/ClassLibrary/System/String.h"
#include "Kits/GuiKit/dfMarkup.h"
#include "Kits/GuiKit/dfSprite.h"
#include "Kits/Lintra/LintraHeap.h"
#include "Kits/Lintra/LintraStackTrace.h"

// clang-format off
LINTRA_CLASS(dfTextbox, "Assembly-CSharp.dll", "", "dfTextbox", dfControl, lintra::kClassPublic)
    LINTRA_CTOR(ctor)
LINTRA_END()
// clang-format on

void dfTextbox::ctor()
{
    dfControl::ctor();
    textColor = KestoEngine::Color32(255, 255, 255, 255);
}

lintra::String* dfTextbox::get_Text()
{
    return text;
}

void dfTextbox::set_Text(lintra::String* value)
{
    text = value;
    Invalidate();
}

void dfTextbox::OnRebuildRenderData()
{
    LINTRA_FRAME_AT(&dfTextbox::OnRebuildRenderData, "dfTextbox.cs", 200);
    if (!System::StringMembers::IsNullOrEmpty(backgroundSprite))
        BuildControlSprite(this, renderData, backgroundSprite, ApplyOpacity(color));
    if (System::StringMembers::IsNullOrEmpty(text))
        return;
    dfDynamicFont* resolved = ResolveFont(font);
    if (resolved == nullptr)
        return;
    dfTextBox box;
    box.left = static_cast<float>(padding.left);
    box.top = static_cast<float>(padding.top);
    box.width = size.x - static_cast<float>(padding.left + padding.right);
    box.height = size.y - static_cast<float>(padding.top + padding.bottom);
    box.alignment = dfTextAlignment::Left;
    box.verticalAlignment = dfVerticalAlignment::Middle;
    dfTextColors colors;
    colors.base = textColor;
    colors.opacity = renderedOpacity;
    // What is typed is shown as typed: no colour markup.
    dfMarkupDocument document;
    dfTextRun run;
    run.text = std::u16string(System::StringMembers::View(text));
    document.runs.push_back(run);
    dfTextLayout layout;
    BuildTextRenderData(resolved, fontSize, document, box, colors, textRenderData, layout);
}

int32_t dfTextbox::GetResourceVersion()
{
    dfDynamicFont* found = FindFont(font);
    return found != nullptr ? found->get_TextureVersion() : 0;
}

void LinkTextboxClasses()
{
}
