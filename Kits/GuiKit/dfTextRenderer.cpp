#include "Kits/GuiKit/dfTextRenderer.h"

#include "Kits/ClassLibrary/System/String.h"
#include "Kits/GuiKit/dfDynamicFont.h"
#include "Kits/GuiKit/dfRenderData.h"
#include "Kits/Lintra/LintraHeap.h"

#include <cmath>
#include <string>

namespace
{
// The engine's style numbers.
constexpr int32_t kRunStyleNormal = 0;
constexpr int32_t kRunStyleBold = 1;

uint8_t ScaleAlpha(uint8_t alpha, float factor)
{
    return static_cast<uint8_t>(static_cast<float>(alpha) * factor + 0.5f);
}
} // namespace

bool BuildTextRenderData(dfDynamicFont* font, int32_t fontSize, const dfMarkupDocument& document, const dfTextBox& box,
                         const dfTextColors& colors, dfRenderData* data, dfTextLayout& layout)
{
    layout.Clear();
    if (font == nullptr || !font->get_IsValid())
        return false;
    const int32_t size = fontSize > 0 ? fontSize : font->get_FontSize();
    // Every glyph first, so a texture rebuild happens before any coordinate is read.
    std::u16string regular, bold;
    for (const dfTextRun& run : document.runs)
        (run.style.bold ? bold : regular).append(run.text);
    if (!regular.empty())
        font->RequestCharacters(lintra::NewString(regular.data(), static_cast<int32_t>(regular.size())), size, kRunStyleNormal);
    if (!bold.empty())
        font->RequestCharacters(lintra::NewString(bold.data(), static_cast<int32_t>(bold.size())), size, kRunStyleBold);
    KestoEngine::Material* material = font->get_Material();
    if (!KestoEngine::Object::op_Implicit(material))
        return false;

    dfTextLayoutSettings settings;
    settings.maxWidth = box.width;
    settings.wordWrap = box.wordWrap;
    settings.lineHeight = font->GetLineHeight(size);
    settings.ascent = font->GetAscent(size);
    settings.paragraphSpacing = box.paragraphSpacing;
    dfFontGlyphSource glyphs(font, size);
    LayoutText(document, settings, glyphs, layout);

    // Whole pixels keep glyph edges on texels.
    float x = box.left;
    if (box.alignment == dfTextAlignment::Center)
        x += std::floor((box.width - layout.width) * 0.5f);
    else if (box.alignment == dfTextAlignment::Right)
        x += std::floor(box.width - layout.width);
    float y = box.top;
    if (box.verticalAlignment == dfVerticalAlignment::Middle)
        y += std::floor((box.height - layout.height) * 0.5f);
    else if (box.verticalAlignment == dfVerticalAlignment::Bottom)
        y += std::floor(box.height - layout.height);
    x = std::round(x);
    y = std::round(y);

    data->Material = material;
    if (colors.shadow)
    {
        KestoEngine::Color32 shadow = colors.shadowColor;
        shadow.a = ScaleAlpha(shadow.a, colors.opacity);
        for (const dfLaidGlyph& glyph : layout.glyphs)
            data->AddQuad(x + glyph.left + 1.0f, y + glyph.top + 1.0f, x + glyph.right + 1.0f, y + glyph.bottom + 1.0f,
                          glyph.u0, glyph.v0, glyph.u1, glyph.v1, shadow);
    }
    for (const dfLaidGlyph& glyph : layout.glyphs)
    {
        KestoEngine::Color32 color = colors.base;
        if (glyph.style.hasColor)
            color = KestoEngine::Color32(glyph.style.color[0], glyph.style.color[1], glyph.style.color[2],
                                         static_cast<uint8_t>(glyph.style.color[3] * colors.base.a / 255));
        color.a = ScaleAlpha(color.a, colors.opacity);
        data->AddQuad(x + glyph.left, y + glyph.top, x + glyph.right, y + glyph.bottom, glyph.u0, glyph.v0, glyph.u1,
                      glyph.v1, color);
    }
    // Link rectangles and sizes are read in the box's place.
    for (dfLinkBox& link : layout.linkBoxes)
    {
        link.left += x;
        link.right += x;
        link.top += y;
        link.bottom += y;
    }
    return true;
}
