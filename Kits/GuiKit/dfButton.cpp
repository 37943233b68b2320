#include "Kits/GuiKit/dfButton.h"

#include "Kits/ClassLibrary/System/String.h"
#include "Kits/GuiKit/dfDynamicFont.h"
#include "Kits/GuiKit/dfGUIManager.h"
#include "Kits/GuiKit/dfRenderData.h"
#include "Kits/GuiKit/dfSprite.h"
#include "Kits/Lintra/LintraHeap.h"
#include "Kits/Lintra/LintraStackTrace.h"

// clang-format off
LINTRA_CLASS(dfButton, "Assembly-CSharp.dll", "", "dfButton", dfControl, lintra::kClassPublic)
    LINTRA_CTOR(ctor)
LINTRA_END()
// clang-format on

lintra::String* dfButton::get_Text()
{
    return text;
}

void dfButton::set_Text(lintra::String* value)
{
    text = value;
    Invalidate();
}

lintra::String* dfButton::get_BackgroundSprite()
{
    return backgroundSprite;
}

void dfButton::set_BackgroundSprite(lintra::String* value)
{
    backgroundSprite = value;
    Invalidate();
}

lintra::String* dfButton::get_HoverSprite()
{
    return hoverSprite;
}

void dfButton::set_HoverSprite(lintra::String* value)
{
    hoverSprite = value;
    Invalidate();
}

lintra::String* dfButton::get_PressedSprite()
{
    return pressedSprite;
}

void dfButton::set_PressedSprite(lintra::String* value)
{
    pressedSprite = value;
    Invalidate();
}

lintra::String* dfButton::get_FocusSprite()
{
    return focusSprite;
}

void dfButton::set_FocusSprite(lintra::String* value)
{
    focusSprite = value;
    Invalidate();
}

lintra::String* dfButton::get_DisabledSprite()
{
    return disabledSprite;
}

void dfButton::set_DisabledSprite(lintra::String* value)
{
    disabledSprite = value;
    Invalidate();
}

void dfButton::DoClick()
{
    LINTRA_FRAME_AT(&dfButton::DoClick, "dfButton.cs", 120);
    dfMouseEventArgs* args = dfMouseEventArgs::New(this);
    const KestoEngine::Vector3 corner = get_Position();
    args->Position = KestoEngine::Vector2(corner.x + 0.5f * size.x, corner.y - 0.5f * size.y);
    args->FingerId = -1;
    RaiseClick(args);
}

void dfButton::ctor()
{
    dfControl::ctor();
    textColor = KestoEngine::Color32(255, 255, 255, 255);
}

dfDynamicFont* dfButton::get_Font()
{
    return font;
}

void dfButton::set_Font(dfDynamicFont* value)
{
    font = value;
    Invalidate();
}

KestoEngine::Color32 dfButton::get_TextColor()
{
    return textColor;
}

void dfButton::set_TextColor(KestoEngine::Color32 value)
{
    textColor = value;
    Invalidate();
}

lintra::String* dfButton::GetStateSprite()
{
    lintra::String* state = nullptr;
    if (!isEnabled)
        state = disabledSprite;
    else if (dfGUIManager* manager = GetManager(); manager != nullptr && manager->IsPressed(this))
        state = pressedSprite;
    return System::StringMembers::IsNullOrEmpty(state) ? backgroundSprite : state;
}

void dfButton::OnRebuildRenderData()
{
    LINTRA_FRAME_AT(&dfButton::OnRebuildRenderData, "dfButton.cs", 200);
    BuildControlSprite(this, renderData, GetStateSprite(), ApplyOpacity(color));
    if (System::StringMembers::IsNullOrEmpty(text))
        return;
    dfDynamicFont* resolved = ResolveFont(font);
    if (resolved == nullptr)
        return;
    dfTextBox box;
    box.width = size.x;
    box.height = size.y;
    box.alignment = dfTextAlignment::Center;
    box.verticalAlignment = dfVerticalAlignment::Middle;
    dfTextColors colors;
    colors.base = textColor;
    colors.opacity = renderedOpacity;
    dfTextLayout layout;
    BuildTextRenderData(resolved, fontSize, ParseColorMarkup(System::StringMembers::View(text)), box, colors,
                        textRenderData, layout);
}

int32_t dfButton::GetResourceVersion()
{
    dfDynamicFont* found = FindFont(font);
    return found != nullptr ? found->get_TextureVersion() : 0;
}

void LinkButtonClasses()
{
}
