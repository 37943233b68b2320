#include "Kits/GuiKit/dfTextLayout.h"

#include <algorithm>

namespace
{
enum class ItemKind : uint8_t
{
    Character,
    Space,
    LineBreak,
    ParagraphBreak,
};

struct Item
{
    ItemKind kind;
    char32_t character;
    uint32_t run;
    bool hasGlyph;
    dfGlyphMetrics metrics;
};

// Characters of the runs in order, surrogate pairs joined, with breaks where runs start them.
void CollectItems(const dfMarkupDocument& document, dfGlyphSource& font, std::vector<Item>& items)
{
    for (uint32_t r = 0; r < document.runs.size(); ++r)
    {
        const dfTextRun& run = document.runs[r];
        if (run.startsParagraph)
            items.push_back(Item{ItemKind::ParagraphBreak, 0, r, false, {}});
        else if (run.startsLine)
            items.push_back(Item{ItemKind::LineBreak, 0, r, false, {}});
        const std::u16string& text = run.text;
        for (size_t i = 0; i < text.size(); ++i)
        {
            char32_t c = text[i];
            if (c >= 0xD800 && c <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF)
            {
                c = 0x10000 + ((c - 0xD800) << 10) + (text[i + 1] - 0xDC00);
                ++i;
            }
            if (c == U'\r')
                continue;
            if (c == U'\n')
            {
                items.push_back(Item{ItemKind::LineBreak, 0, r, false, {}});
                continue;
            }
            Item item{c == U' ' || c == U'\t' ? ItemKind::Space : ItemKind::Character, c == U'\t' ? U' ' : c, r, false, {}};
            item.hasGlyph = font.GetGlyph(item.character, run.style.bold, item.metrics);
            if (!item.hasGlyph)
                item.metrics = dfGlyphMetrics{};
            items.push_back(item);
        }
    }
}

class LineWriter
{
public:
    LineWriter(const dfMarkupDocument& document, const dfTextLayoutSettings& settings, dfTextLayout& layout)
        : m_Document(document), m_Settings(settings), m_Layout(layout)
    {
    }

    float PenX() const { return m_PenX; }

    void Place(const Item& item)
    {
        const dfTextStyle& style = m_Document.runs[item.run].style;
        if (item.hasGlyph && item.metrics.vertWidth != 0.0f && item.metrics.vertHeight != 0.0f)
        {
            dfLaidGlyph glyph;
            const float baseline = m_LineTop + m_Settings.ascent;
            glyph.left = m_PenX + item.metrics.vertX;
            glyph.right = glyph.left + item.metrics.vertWidth;
            glyph.top = baseline - item.metrics.vertY;
            glyph.bottom = glyph.top - item.metrics.vertHeight;
            glyph.u0 = item.metrics.uvX;
            glyph.u1 = item.metrics.uvX + item.metrics.uvWidth;
            glyph.v0 = item.metrics.uvY + item.metrics.uvHeight;
            glyph.v1 = item.metrics.uvY;
            glyph.style = style;
            m_Layout.glyphs.push_back(glyph);
        }
        const float next = m_PenX + item.metrics.advance;
        if (style.link >= 0)
        {
            dfLinkBox* box = m_Layout.linkBoxes.empty() ? nullptr : &m_Layout.linkBoxes.back();
            if (box != nullptr && box->link == style.link && box->top == m_LineTop && box->right == m_PenX)
                box->right = next;
            else
                m_Layout.linkBoxes.push_back(dfLinkBox{style.link, m_PenX, m_LineTop, next, m_LineTop + m_Settings.lineHeight});
        }
        m_PenX = next;
        m_LineWidth = std::max(m_LineWidth, m_PenX);
        m_LineUsed = true;
    }

    void NewLine(float extraSpacing)
    {
        EndLine();
        m_LineTop += m_Settings.lineHeight + extraSpacing;
        m_PenX = 0.0f;
        m_LineWidth = 0.0f;
        m_LineUsed = true;
    }

    void Finish()
    {
        EndLine();
    }

private:
    void EndLine()
    {
        if (!m_LineUsed)
            return;
        m_Layout.width = std::max(m_Layout.width, m_LineWidth);
        m_Layout.height = m_LineTop + m_Settings.lineHeight;
        m_Layout.lineCount += 1;
        m_LineUsed = false;
    }

    const dfMarkupDocument& m_Document;
    const dfTextLayoutSettings& m_Settings;
    dfTextLayout& m_Layout;
    float m_PenX = 0.0f;
    float m_LineTop = 0.0f;
    float m_LineWidth = 0.0f;
    bool m_LineUsed = false;
};
} // namespace

void LayoutText(const dfMarkupDocument& document, const dfTextLayoutSettings& settings, dfGlyphSource& font,
                dfTextLayout& layout)
{
    layout.Clear();
    std::vector<Item> items;
    CollectItems(document, font, items);
    const bool wrap = settings.wordWrap && settings.maxWidth > 0.0f;
    LineWriter writer(document, settings, layout);
    size_t i = 0;
    while (i < items.size())
    {
        const Item& item = items[i];
        if (item.kind == ItemKind::LineBreak || item.kind == ItemKind::ParagraphBreak)
        {
            writer.NewLine(item.kind == ItemKind::ParagraphBreak ? settings.paragraphSpacing : 0.0f);
            ++i;
            continue;
        }
        if (item.kind == ItemKind::Space)
        {
            // Spaces that would run past the edge end the line and are not carried over.
            if (wrap && writer.PenX() + item.metrics.advance > settings.maxWidth && writer.PenX() > 0.0f)
            {
                writer.NewLine(0.0f);
                while (i < items.size() && items[i].kind == ItemKind::Space)
                    ++i;
                continue;
            }
            writer.Place(item);
            ++i;
            continue;
        }
        size_t end = i;
        float wordWidth = 0.0f;
        while (end < items.size() && items[end].kind == ItemKind::Character)
            wordWidth += items[end++].metrics.advance;
        if (wrap && writer.PenX() > 0.0f && writer.PenX() + wordWidth > settings.maxWidth)
            writer.NewLine(0.0f);
        for (; i < end; ++i)
        {
            // A word wider than the whole line breaks where it reaches the edge.
            if (wrap && writer.PenX() > 0.0f && writer.PenX() + items[i].metrics.advance > settings.maxWidth)
                writer.NewLine(0.0f);
            writer.Place(items[i]);
        }
    }
    writer.Finish();
}
