#include "Runtime/IMGUI/GUIStyle.h"

#include "Runtime/Gfx/GfxDevice.h"
#include "Runtime/IMGUI/DrawGUITexture.h"
#include "Runtime/IMGUI/GUIContent.h"
#include "Runtime/IMGUI/GUIState.h"
#include "Runtime/Shaders/Assets/Material.h"
#include "Runtime/Text/Fonts/Font.h"
#include "Runtime/Text/Fonts/TextGenerator.h"
#include "Runtime/Text/GUIStyleDefaultFont.h"
#include "Runtime/Textures/Texture2D.h"

#include <algorithm>
#include <cmath>

namespace
{
// One generator for all GUI text, kept for the process so its cached layouts stay valid
// between frames and a repeated text allocates nothing.
TextGenerator& GUITextGenerator()
{
    static TextGenerator& generator = *new TextGenerator;
    return generator;
}

ColorRGBA ToColor32(const ColorRGBAf& color)
{
    const auto channel = [](float value) {
        return static_cast<uint8_t>(std::lround(std::clamp(value, 0.0f, 1.0f) * 255.0f));
    };
    return ColorRGBA(channel(color.r), channel(color.g), channel(color.b), channel(color.a));
}

ColorRGBAf Multiply(const ColorRGBAf& a, const ColorRGBAf& b)
{
    return ColorRGBAf(a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a);
}

// Lays the text out in a rectangle of the size, origin at its upper left, y up.
bool LayOut(const GUIStyle& style, std::string_view text, float width, float height, bool wrap, ColorRGBA color)
{
    Font* font = style.GetCurrentFont();
    if (font == nullptr)
        return false;
    TextGenerationSettings settings;
    settings.font = font;
    settings.color = color;
    settings.fontSize = style.m_FontSize;
    settings.fontStyle = style.m_FontStyle;
    settings.richText = style.m_RichText;
    settings.anchor = std::clamp(style.m_Alignment, 0, 8);
    settings.extents = Vector2f(std::max(0.0f, width), std::max(0.0f, height));
    settings.pivot = Vector2f(0.0f, 1.0f);
    settings.horizontalOverflow = wrap ? HorizontalWrapMode::Wrap : HorizontalWrapMode::Overflow;
    settings.verticalOverflow = VerticalWrapMode::Overflow;
    return GUITextGenerator().Populate(text, settings);
}

// The laid-out text's size: its widest line and the sum of its line heights (one line at least).
Vector2f LaidOutSize(const GUIStyle& style)
{
    const TextGenerator& generator = GUITextGenerator();
    float right = 0.0f, left = 0.0f;
    bool first = true;
    for (const UICharInfo& character : generator.GetCharacters())
    {
        if (first || character.cursorPos.x < left)
            left = character.cursorPos.x;
        right = std::max(right, character.cursorPos.x + character.charWidth);
        first = false;
    }
    float height = 0.0f;
    for (const UILineInfo& line : generator.GetLines())
        height += static_cast<float>(line.height);
    return Vector2f(std::max(0.0f, right - left), std::max(height, style.GetLineHeight()));
}

Vector2f ImageSize(const GUIContent& content)
{
    const Texture2D* image = PPtr<Texture2D>(content.imageID);
    if (image == nullptr)
        return Vector2f(0.0f, 0.0f);
    return Vector2f(static_cast<float>(image->GetDataWidth()), static_cast<float>(image->GetDataHeight()));
}

GUIImagePosition PositionOf(const GUIStyle& style, const GUIContent& content)
{
    if (content.imageID == 0)
        return GUIImagePosition::TextOnly;
    if (content.text.empty())
        return GUIImagePosition::ImageOnly;
    return static_cast<GUIImagePosition>(std::clamp(style.m_ImagePosition, 0, 3));
}

// Draws the generator's quads with the font's material, moved to the text rectangle's corner
// (screen pixels) and cut to the clip rectangle.
void DrawLaidOutText(Font& font, float originX, float originY)
{
    GfxDevice* device = GetCurrentGfxDevice();
    Material* material = font.GetMaterial();
    if (device == nullptr || material == nullptr)
        return;
    float width = 0.0f, height = 0.0f;
    if (!SetupGUIProjection(*device, width, height) || material->ApplyPass(0) == nullptr)
        return;
    const Rectf clip = GetGUIDrawClipRect();
    const DynamicArray<UIVertex>& vertices = GUITextGenerator().GetVertices();
    device->ImmediateBegin(GfxPrimitiveType::Quads);
    for (size_t quad = 0; quad + 3 < vertices.size(); quad += 4)
    {
        // Corners: top left, top right, bottom right, bottom left; screen y runs down.
        const UIVertex& topLeft = vertices[quad];
        const UIVertex& bottomRight = vertices[quad + 2];
        const float x0 = originX + topLeft.position.x, x1 = originX + bottomRight.position.x;
        const float y0 = originY - topLeft.position.y, y1 = originY - bottomRight.position.y;
        if (x1 <= x0 || y1 <= y0)
            continue;
        const float cx0 = std::max(x0, clip.x), cy0 = std::max(y0, clip.y);
        const float cx1 = std::min(x1, clip.GetXMax()), cy1 = std::min(y1, clip.GetYMax());
        if (cx1 <= cx0 || cy1 <= cy0)
            continue;
        const auto u = [&](float x) { return topLeft.uv0.x + (bottomRight.uv0.x - topLeft.uv0.x) * (x - x0) / (x1 - x0); };
        const auto v = [&](float y) { return topLeft.uv0.y + (bottomRight.uv0.y - topLeft.uv0.y) * (y - y0) / (y1 - y0); };
        const ColorRGBA& c = topLeft.color;
        const float corners[4][2] = {{cx0, cy0}, {cx1, cy0}, {cx1, cy1}, {cx0, cy1}};
        for (const auto& corner : corners)
        {
            device->ImmediateColor(c.r / 255.0f, c.g / 255.0f, c.b / 255.0f, c.a / 255.0f);
            device->ImmediateTexCoordAll(u(corner[0]), v(corner[1]), 0.0f);
            device->ImmediateVertex(corner[0], corner[1], 0.0f);
        }
    }
    device->ImmediateEnd();
}
} // namespace

void GUIStyle::SetDefaultFont(Font* font)
{
    GUIDefaultFont::SetDefaultFont(reinterpret_cast<Object*>(font));
}

Font* GUIStyle::GetDefaultFont()
{
    Object* font = GUIDefaultFont::GetDefaultFont();
    return font != nullptr && font->GetClassID() == Font::kClassID ? static_cast<Font*>(font) : nullptr;
}

Font* GUIStyle::GetCurrentFont() const
{
    if (Font* font = m_Font)
        return font;
    return GetDefaultFont();
}

float GUIStyle::GetLineHeight() const
{
    Font* font = GetCurrentFont();
    return font != nullptr ? std::round(font->GetLineHeight(m_FontSize)) : 0.0f;
}

Vector2f GUIStyle::CalcSize(const GUIContent& content) const
{
    Vector2f text(0.0f, 0.0f);
    const GUIImagePosition position = PositionOf(*this, content);
    if (position != GUIImagePosition::ImageOnly && LayOut(*this, content.text, 0.0f, 0.0f, false, ColorRGBA()))
        text = LaidOutSize(*this);
    const Vector2f image = ImageSize(content);
    Vector2f size = text;
    switch (position)
    {
    case GUIImagePosition::ImageLeft:
        size = Vector2f(image.x + text.x, std::max(image.y, text.y));
        break;
    case GUIImagePosition::ImageAbove:
        size = Vector2f(std::max(image.x, text.x), image.y + text.y);
        break;
    case GUIImagePosition::ImageOnly:
        size = image;
        break;
    case GUIImagePosition::TextOnly:
        break;
    }
    size.x += static_cast<float>(m_Padding.GetHorizontal());
    size.y += static_cast<float>(m_Padding.GetVertical());
    if (m_FixedWidth != 0.0f)
        size.x = m_FixedWidth;
    if (m_FixedHeight != 0.0f)
        size.y = m_FixedHeight;
    return size;
}

float GUIStyle::CalcHeight(const GUIContent& content, float width) const
{
    if (m_FixedHeight != 0.0f)
        return m_FixedHeight;
    const float textWidth = width - static_cast<float>(m_Padding.GetHorizontal());
    float height = 0.0f;
    if (LayOut(*this, content.text, textWidth, 0.0f, m_WordWrap, ColorRGBA()))
        height = LaidOutSize(*this).y;
    if (PositionOf(*this, content) == GUIImagePosition::ImageAbove)
        height += ImageSize(content).y;
    else if (content.imageID != 0)
        height = std::max(height, ImageSize(content).y);
    return height + static_cast<float>(m_Padding.GetVertical());
}

void GUIStyle::CalcMinMaxWidth(const GUIContent& content, float& minWidth, float& maxWidth) const
{
    if (m_FixedWidth != 0.0f)
    {
        minWidth = maxWidth = m_FixedWidth;
        return;
    }
    maxWidth = CalcSize(content).x;
    if (!m_WordWrap)
    {
        minWidth = maxWidth;
        return;
    }
    // The widest word of the one-line layout: runs of characters between spaces.
    float widest = 0.0f;
    if (LayOut(*this, content.text, 0.0f, 0.0f, false, ColorRGBA()))
    {
        const DynamicArray<UICharInfo>& characters = GUITextGenerator().GetCharacters();
        size_t unit = 0;
        float wordLeft = 0.0f;
        bool inWord = false;
        const std::string& text = content.text;
        for (size_t byte = 0; byte < text.size() && unit < characters.size();)
        {
            const auto lead = static_cast<unsigned char>(text[byte]);
            const size_t length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
            const bool space = lead == ' ' || lead == '\t' || lead == '\n';
            const UICharInfo& info = characters[unit];
            if (!space && !inWord)
            {
                wordLeft = info.cursorPos.x;
                inWord = true;
            }
            if (space)
                inWord = false;
            else
                widest = std::max(widest, info.cursorPos.x + info.charWidth - wordLeft);
            byte += length;
            unit += length == 4 ? 2 : 1;
        }
    }
    minWidth = std::min(maxWidth, widest + static_cast<float>(m_Padding.GetHorizontal()));
}

Vector2f GUIStyle::GetCursorPixelPosition(const Rectf& position, const GUIContent& content, int32_t index) const
{
    const Rectf textRect = m_Padding.Remove(position);
    if (!LayOut(*this, content.text, textRect.width, textRect.height, m_WordWrap, ColorRGBA()))
        return Vector2f(textRect.x, textRect.y);
    const DynamicArray<UICharInfo>& characters = GUITextGenerator().GetCharacters();
    if (characters.empty())
        return Vector2f(textRect.x, textRect.y);
    const size_t at = static_cast<size_t>(std::clamp<int32_t>(index, 0, static_cast<int32_t>(characters.size()) - 1));
    const Vector2f cursor = characters[at].cursorPos;
    return Vector2f(textRect.x + m_ContentOffset.x + cursor.x, textRect.y + m_ContentOffset.y - cursor.y);
}

const GUIStyleState& GUIStyle::PickState(bool isHover, bool isActive, bool on, bool hasKeyboardFocus) const
{
    if (on)
    {
        if (isActive && isHover && !m_OnActive.m_Background.IsNull())
            return m_OnActive;
        if (hasKeyboardFocus && !m_OnFocused.m_Background.IsNull())
            return m_OnFocused;
        if (isHover && !m_OnHover.m_Background.IsNull())
            return m_OnHover;
        return m_OnNormal;
    }
    if (isActive && isHover && !m_Active.m_Background.IsNull())
        return m_Active;
    if (hasKeyboardFocus && !m_Focused.m_Background.IsNull())
        return m_Focused;
    if (isHover && !m_Hover.m_Background.IsNull())
        return m_Hover;
    return m_Normal;
}

void GUIStyle::Draw(GUIState& state, const Rectf& position, const GUIContent& content, bool isHover, bool isActive,
                    bool on, bool hasKeyboardFocus) const
{
    const GUIStyleState& look = PickState(isHover, isActive, on, hasKeyboardFocus);
    const Rectf screen = state.clipState.UnclipRect(position);
    const ColorRGBAf tint = state.enabled ? ColorRGBAf(1.0f, 1.0f, 1.0f, 1.0f) : ColorRGBAf(1.0f, 1.0f, 1.0f, 0.5f);
    if (Texture2D* background = look.m_Background)
    {
        const ColorRGBAf color = Multiply(Multiply(state.color, state.backgroundColor), tint);
        DrawGUITexture(m_Overflow.Add(screen), background, Rectf(0.0f, 0.0f, 1.0f, 1.0f), m_Border.left, m_Border.right,
                       m_Border.top, m_Border.bottom, ToColor32(color), nullptr);
    }
    const ColorRGBAf contentTint = Multiply(Multiply(state.color, state.contentColor), tint);
    Rectf inner = m_Padding.Remove(screen);
    inner.x += m_ContentOffset.x;
    inner.y += m_ContentOffset.y;
    const GUIImagePosition placement = PositionOf(*this, content);
    if (placement != GUIImagePosition::TextOnly)
    {
        Texture2D* image = PPtr<Texture2D>(content.imageID);
        const Vector2f size = ImageSize(content);
        if (image != nullptr)
        {
            const float width = std::min(size.x, inner.width), height = std::min(size.y, inner.height);
            const Rectf imageRect(inner.x, inner.y, width, height);
            DrawGUITexture(imageRect, image, Rectf(0.0f, 0.0f, 1.0f, 1.0f), 0, 0, 0, 0, ToColor32(contentTint), nullptr);
            if (placement == GUIImagePosition::ImageLeft)
            {
                inner.x += width;
                inner.width -= width;
            }
            else if (placement == GUIImagePosition::ImageAbove)
            {
                inner.y += height;
                inner.height -= height;
            }
        }
        if (placement == GUIImagePosition::ImageOnly)
            return;
    }
    if (content.text.empty())
        return;
    const ColorRGBA textColor = ToColor32(Multiply(look.m_TextColor, contentTint));
    Font* font = GetCurrentFont();
    if (font != nullptr && LayOut(*this, content.text, inner.width, inner.height, m_WordWrap, textColor))
        DrawLaidOutText(*font, inner.x, inner.y);
}

void GUIStyle::Draw(GUIState& state, const Rectf& position, const GUIContent& content, int32_t controlID, bool on) const
{
    const Vector2f mouse = state.GetMousePosition();
    const bool over = RectContains(position, state.clipState.Clip(mouse)) && state.clipState.IsVisible(mouse);
    const bool isHover = over && (state.hotControl == 0 || state.hotControl == controlID);
    const bool isActive = state.hotControl == controlID;
    Draw(state, position, content, isHover, isActive, on, state.keyboardControl == controlID);
}
