#pragma once

#include "Runtime/Foundation/Math/ColorRGBA.h"
#include "Runtime/Foundation/Math/Rect.h"
#include "Runtime/Foundation/Math/Vector2.h"
#include "Runtime/IMGUI/RectOffset.h"
#include "Runtime/Objects/PPtr.h"

#include <cstdint>
#include <string>

class Font;
class GUIState;
class Texture2D;
struct GUIContent;

// How a style looks in one of its eight states: a background texture and the text colour.
struct GUIStyleState
{
    PPtr<Texture2D> m_Background;
    ColorRGBAf m_TextColor{0.0f, 0.0f, 0.0f, 1.0f};

    static const char* GetTypeString() { return "GUIStyleState"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(m_Background, "m_Background");
        transfer.Transfer(m_TextColor, "m_TextColor");
    }
};
static_assert(sizeof(GUIStyleState) == 20);

// Where a control's image goes beside its text.
enum class GUIImagePosition : int32_t
{
    ImageLeft = 0,
    ImageAbove = 1,
    ImageOnly = 2,
    TextOnly = 3,
};

// The look of an immediate-mode control: backgrounds stretched by their border, padding around
// the content, the font and how text is placed. Measures and draws content; the text is laid
// out by the text generator in the style's font (the default GUI font when it has none).
// Members are in their serialized order; the managed style reaches them by address.
class GUIStyle
{
public:
    std::string m_Name;
    GUIStyleState m_Normal, m_Hover, m_Active, m_Focused, m_OnNormal, m_OnHover, m_OnActive, m_OnFocused;
    RectOffset m_Border, m_Margin, m_Padding, m_Overflow;
    PPtr<Font> m_Font;
    int32_t m_FontSize = 0;
    int32_t m_FontStyle = 0;
    int32_t m_Alignment = 0;
    bool m_WordWrap = false;
    bool m_RichText = true;
    int32_t m_TextClipping = 0;
    int32_t m_ImagePosition = 0;
    Vector2f m_ContentOffset;
    float m_FixedWidth = 0.0f;
    float m_FixedHeight = 0.0f;
    bool m_StretchWidth = true;
    bool m_StretchHeight = false;

    static const char* GetTypeString() { return "GUIStyle"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

    // The GUI's default font (null asks the built-in one), used by styles without a font.
    static void SetDefaultFont(Font* font);
    static Font* GetDefaultFont();

    // The font the style draws with: its own, else the default GUI font; may be null.
    Font* GetCurrentFont() const;
    // The height of one line of text in the style's font and size (0 without a font).
    float GetLineHeight() const;

    // The size the content needs, padding included; fixed sizes win.
    Vector2f CalcSize(const GUIContent& content) const;
    // The height the content needs at the width (word-wrapped when the style wraps).
    float CalcHeight(const GUIContent& content, float width) const;
    // The narrowest width the content can take (its widest word when wrapping) and the width it
    // takes on one line; padding included, a fixed width wins.
    void CalcMinMaxWidth(const GUIContent& content, float& minWidth, float& maxWidth) const;
    // Where the cursor before the character at `index` (UTF-16 units, clamped) is drawn, in the
    // coordinates of `position`: the left edge and the top of its line.
    Vector2f GetCursorPixelPosition(const Rectf& position, const GUIContent& content, int32_t index) const;

    // Draws the background of the state the flags pick, then the content, in the current clip.
    void Draw(GUIState& state, const Rectf& position, const GUIContent& content, bool isHover, bool isActive, bool on,
              bool hasKeyboardFocus) const;
    // The same with the flags a control's ID gives: hover when the mouse is over it and no other
    // control is hot, active when it is the hot control, focused when it has the keyboard.
    void Draw(GUIState& state, const Rectf& position, const GUIContent& content, int32_t controlID, bool on) const;

    const GUIStyleState& PickState(bool isHover, bool isActive, bool on, bool hasKeyboardFocus) const;
};

template <class TransferFunction>
void GUIStyle::Transfer(TransferFunction& transfer)
{
    transfer.Transfer(m_Name, "m_Name");
    transfer.Align();
    transfer.Transfer(m_Normal, "m_Normal");
    transfer.Transfer(m_Hover, "m_Hover");
    transfer.Transfer(m_Active, "m_Active");
    transfer.Transfer(m_Focused, "m_Focused");
    transfer.Transfer(m_OnNormal, "m_OnNormal");
    transfer.Transfer(m_OnHover, "m_OnHover");
    transfer.Transfer(m_OnActive, "m_OnActive");
    transfer.Transfer(m_OnFocused, "m_OnFocused");
    transfer.Transfer(m_Border, "m_Border");
    transfer.Transfer(m_Margin, "m_Margin");
    transfer.Transfer(m_Padding, "m_Padding");
    transfer.Transfer(m_Overflow, "m_Overflow");
    transfer.Transfer(m_Font, "m_Font");
    transfer.Transfer(m_FontSize, "m_FontSize");
    transfer.Transfer(m_FontStyle, "m_FontStyle");
    transfer.Transfer(m_Alignment, "m_Alignment");
    transfer.Transfer(m_WordWrap, "m_WordWrap");
    transfer.Transfer(m_RichText, "m_RichText");
    transfer.Align();
    transfer.Transfer(m_TextClipping, "m_TextClipping");
    transfer.Transfer(m_ImagePosition, "m_ImagePosition");
    transfer.Transfer(m_ContentOffset, "m_ContentOffset", 0x200000);
    transfer.Transfer(m_FixedWidth, "m_FixedWidth");
    transfer.Transfer(m_FixedHeight, "m_FixedHeight");
    transfer.Transfer(m_StretchWidth, "m_StretchWidth");
    transfer.Transfer(m_StretchHeight, "m_StretchHeight");
    transfer.Align();
}
