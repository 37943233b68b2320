#include "Runtime/Text/Fonts/TextGenerator.h"

#include "Runtime/Foundation/Log/LogSink.h"
#include "Runtime/Text/Fonts/Font.h"
#include "Runtime/Text/Fonts/RichText.h"
#include "Runtime/Foundation/Utilities/UnicodeConversion.h"
#include "Runtime/Text/TextGeneratorCache.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>
#include <memory>
#include <utility>
#include <vector>

namespace
{
// A finished layout as the cache keeps it.
class CachedTextLayout : public TextLayout
{
public:
    DynamicArray<UIVertex> vertices;
    DynamicArray<UICharInfo> characters;
    DynamicArray<UILineInfo> lines;
    Vector2f extents;
    int32_t vertexCount = 0;
    int32_t fontSizeUsedForBestFit = 0;
};

struct LaidCharacter
{
    FontCharacterInfo glyph;
    float advance = 0.0f;
    bool hasGlyph = false;
};

struct Line
{
    int start = 0;
    int end = 0; // one past the last unit
    float width = 0.0f;
    float height = 0.0f;
    float ascent = 0.0f;
};

struct Layout
{
    std::vector<RichTextCharacter> styles;
    std::vector<LaidCharacter> laid;
    std::vector<Line> lines;
    // The (size, style) groups rasterised and the units of one group.
    std::vector<std::pair<int32_t, int32_t>> groups;
    std::vector<char16_t> groupUnits;
    int keptLines = 0;
    float maxWidth = 0.0f;
    float keptHeight = 0.0f;
    bool fits = true;
};

// The layout a generator works in, kept between layouts so that laying out allocates only for
// a text longer than any before it. A layout started while another runs (a font's rebuilt
// texture makes other texts lay out again from inside the first) gets one of its own.
class LayoutScratch
{
public:
    LayoutScratch()
    {
        if (!t_InUse)
        {
            t_InUse = true;
            m_Layout = &t_Shared;
        }
        else
        {
            m_Own = std::make_unique<Layout>();
            m_Layout = m_Own.get();
        }
    }
    ~LayoutScratch()
    {
        if (m_Own == nullptr)
            t_InUse = false;
    }
    LayoutScratch(const LayoutScratch&) = delete;
    LayoutScratch& operator=(const LayoutScratch&) = delete;

    Layout& Get() { return *m_Layout; }

private:
    static thread_local Layout t_Shared;
    static thread_local bool t_InUse;
    std::unique_ptr<Layout> m_Own;
    Layout* m_Layout = nullptr;
};

thread_local Layout LayoutScratch::t_Shared;
thread_local bool LayoutScratch::t_InUse = false;

// Replaces an array's elements, growing its storage at least twofold: results that grow a
// little with each layout (typing) reallocate only now and then.
template <class T>
void CopyGrowing(DynamicArray<T>& target, const DynamicArray<T>& source)
{
    target.ResizeUninitialized(source.size());
    if (target.size() == source.size() && !source.empty())
        std::memcpy(static_cast<void*>(target.data()), source.data(), source.size() * sizeof(T));
}

bool IsSurrogate(char16_t unit)
{
    return unit >= 0xD800 && unit <= 0xDFFF;
}

bool IsBreakingSpace(char16_t unit)
{
    return unit == ' ' || unit == '\t';
}

// The sizes the font is asked for: a fixed font has only its own.
int32_t FontSizeArgument(const Font& font, int32_t size)
{
    return font.IsDynamic() ? size : 0;
}

// Rasterises every (size, style) group of the visible units, then measures every unit.
void MeasureCharacters(Font& font, const char16_t* text, int length, Layout& layout)
{
    std::vector<std::pair<int32_t, int32_t>>& groups = layout.groups;
    groups.clear();
    for (int i = 0; i < length; ++i)
    {
        const RichTextCharacter& style = layout.styles[static_cast<size_t>(i)];
        if (style.hidden)
            continue;
        const std::pair<int32_t, int32_t> group(FontSizeArgument(font, style.size), style.style);
        if (std::find(groups.begin(), groups.end(), group) == groups.end())
            groups.push_back(group);
    }
    std::vector<char16_t>& units = layout.groupUnits;
    for (const auto& [size, style] : groups)
    {
        units.clear();
        for (int i = 0; i < length; ++i)
        {
            const RichTextCharacter& character = layout.styles[static_cast<size_t>(i)];
            if (!character.hidden && FontSizeArgument(font, character.size) == size && character.style == style)
                units.push_back(text[i]);
        }
        font.RequestCharacters(units.data(), static_cast<int>(units.size()), size, style);
    }
    // Grown at least twofold: text that gains a character a frame must not reallocate each frame.
    if (static_cast<size_t>(length) > layout.laid.capacity())
        layout.laid.reserve(std::max(static_cast<size_t>(length), 2 * layout.laid.capacity()));
    layout.laid.assign(static_cast<size_t>(length), LaidCharacter());
    for (int i = 0; i < length; ++i)
    {
        const RichTextCharacter& style = layout.styles[static_cast<size_t>(i)];
        LaidCharacter& laid = layout.laid[static_cast<size_t>(i)];
        if (style.hidden || text[i] == '\n')
            continue;
        const int32_t size = FontSizeArgument(font, style.size);
        laid.hasGlyph = font.GetCharacterInfo(text[i], size, style.style, laid.glyph);
        if (laid.hasGlyph)
            laid.advance = laid.glyph.width * font.GetKerning();
    }
}

void FinishLine(Font& font, const char16_t* text, int baseSize, Layout& layout, int start, int end)
{
    Line line;
    line.start = start;
    line.end = end;
    // Trailing spaces and the line break do not count towards alignment.
    int visibleEnd = end;
    while (visibleEnd > start && (IsBreakingSpace(text[visibleEnd - 1]) || text[visibleEnd - 1] == '\n' ||
                                  layout.styles[static_cast<size_t>(visibleEnd - 1)].hidden))
        --visibleEnd;
    bool anyVisible = false;
    // The font is asked once per run of one size, not once a character.
    int32_t measuredSize = 0;
    float sizeHeight = 0.0f;
    float sizeAscent = 0.0f;
    for (int i = start; i < end; ++i)
    {
        if (i < visibleEnd)
            line.width += layout.laid[static_cast<size_t>(i)].advance;
        const RichTextCharacter& style = layout.styles[static_cast<size_t>(i)];
        if (style.hidden || text[i] == '\n')
            continue;
        const int32_t size = FontSizeArgument(font, style.size);
        if (!anyVisible || size != measuredSize)
        {
            measuredSize = size;
            sizeHeight = font.GetLineHeight(size);
            sizeAscent = font.GetAscent(size);
        }
        anyVisible = true;
        line.height = std::max(line.height, sizeHeight);
        line.ascent = std::max(line.ascent, sizeAscent);
    }
    if (!anyVisible)
    {
        line.height = font.GetLineHeight(FontSizeArgument(font, baseSize));
        line.ascent = font.GetAscent(FontSizeArgument(font, baseSize));
    }
    layout.lines.push_back(line);
}

// Breaks the measured units into lines: at line breaks always, and when wrapping, before the
// word that passes the width (inside a word that is wider than the width on its own).
void BreakLines(Font& font, const char16_t* text, int length, int baseSize, float width, bool wrap, Layout& layout)
{
    layout.lines.clear();
    int start = 0;
    float x = 0.0f;
    int lastSpace = -1;
    for (int i = 0; i < length; ++i)
    {
        if (text[i] == '\n' && !layout.styles[static_cast<size_t>(i)].hidden)
        {
            FinishLine(font, text, baseSize, layout, start, i + 1);
            start = i + 1;
            x = 0.0f;
            lastSpace = -1;
            continue;
        }
        const float advance = layout.laid[static_cast<size_t>(i)].advance;
        if (IsBreakingSpace(text[i]))
        {
            lastSpace = i;
            x += advance;
            continue;
        }
        if (wrap && x + advance > width && i > start && advance > 0.0f)
        {
            const int breakAt = lastSpace >= start ? lastSpace + 1 : i;
            FinishLine(font, text, baseSize, layout, start, breakAt);
            start = breakAt;
            lastSpace = -1;
            x = 0.0f;
            for (int j = start; j < i; ++j)
                x += layout.laid[static_cast<size_t>(j)].advance;
        }
        x += advance;
    }
    FinishLine(font, text, baseSize, layout, start, length);
}

// Lays the text out at a base size and decides which lines stay and whether all of it fits.
void LayOut(Font& font, const char16_t* text, int length, const TextGenerationSettings& settings, int baseSize,
            Layout& layout)
{
    RichTextCharacter base;
    base.size = baseSize;
    base.style = settings.fontStyle;
    base.color = settings.color;
    ParseRichText(text, length, settings.richText, base, layout.styles);
    MeasureCharacters(font, text, length, layout);
    const bool wrap = settings.horizontalOverflow == HorizontalWrapMode::Wrap;
    BreakLines(font, text, length, baseSize, settings.extents.x, wrap, layout);

    layout.keptLines = 0;
    layout.keptHeight = 0.0f;
    layout.maxWidth = 0.0f;
    layout.fits = true;
    // Out-of-bounds generation keeps the lines below the rectangle too (an input field measures
    // its whole content that way and shows only a window of it).
    const bool truncate = settings.verticalOverflow == VerticalWrapMode::Truncate && !settings.generateOutOfBounds;
    float y = 0.0f;
    for (size_t i = 0; i < layout.lines.size(); ++i)
    {
        const Line& line = layout.lines[i];
        // A line whose glyphs would pass the bottom is not drawn; the first line always is.
        if (truncate && i > 0 && y + line.height > settings.extents.y + 0.001f)
        {
            layout.fits = false;
            break;
        }
        if (truncate && i == 0 && line.height > settings.extents.y + 0.001f)
            layout.fits = false;
        y += line.height * settings.lineSpacing;
        ++layout.keptLines;
        layout.keptHeight = y;
        layout.maxWidth = std::max(layout.maxWidth, line.width);
    }
    if (layout.maxWidth > settings.extents.x + 0.001f)
        layout.fits = false;
}

// Whether an out-of-bounds layout is also the one the rectangle would have cut: no line was
// below it (or nothing is cut there) and no best fit chose a size by what fits.
bool SameLaidInBounds(const Layout& layout, const TextGenerationSettings& settings)
{
    if (!settings.generateOutOfBounds || settings.resizeTextForBestFit)
        return false;
    if (settings.verticalOverflow != VerticalWrapMode::Truncate)
        return true;
    float y = 0.0f;
    for (int i = 0; i < layout.keptLines; ++i)
    {
        const float height = layout.lines[static_cast<size_t>(i)].height;
        if (i > 0 && y + height > settings.extents.y + 0.001f)
            return false;
        y += height * settings.lineSpacing;
    }
    return true;
}

void AppendQuad(DynamicArray<UIVertex>& vertices, const FontCharacterInfo& glyph, float penX, float baseline,
                ColorRGBA color)
{
    const float left = penX + glyph.vert.x;
    const float top = baseline + glyph.vert.y;
    const float right = left + glyph.vert.width;
    const float bottom = top + glyph.vert.height;
    const float u0 = glyph.uv.x, u1 = glyph.uv.x + glyph.uv.width;
    const float v0 = glyph.uv.y, v1 = glyph.uv.y + glyph.uv.height;
    const float corners[4][4] = {{left, top, u0, v1}, {right, top, u1, v1}, {right, bottom, u1, v0}, {left, bottom, u0, v0}};
    const size_t first = vertices.size();
    vertices.ResizeUninitialized(first + 4);
    if (vertices.size() != first + 4)
        return;
    // Written in place: a vertex built aside and copied in costs a stall a vertex.
    for (size_t i = 0; i < 4; ++i)
    {
        UIVertex& vertex = vertices[first + i];
        vertex.position = Vector3f(corners[i][0], corners[i][1], 0.0f);
        vertex.normal = Vector3f(0.0f, 0.0f, -1.0f);
        vertex.color = color;
        vertex.uv0 = Vector2f(corners[i][2], corners[i][3]);
        vertex.uv1 = Vector2f(0.0f, 0.0f);
        vertex.tangent = Vector4f(1.0f, 0.0f, 0.0f, -1.0f);
    }
}

void EmitLayout(const char16_t* text, int length, const TextGenerationSettings& settings, const Layout& layout,
                CachedTextLayout& result)
{
    const float width = settings.extents.x;
    const float height = settings.extents.y;
    const float rectLeft = -settings.pivot.x * width;
    const float rectTop = (1.0f - settings.pivot.y) * height;
    const int column = settings.anchor >= kUpperLeft && settings.anchor <= kLowerRight ? settings.anchor % 3 : 0;
    const int row = settings.anchor >= kUpperLeft && settings.anchor <= kLowerRight ? settings.anchor / 3 : 0;
    float top = rectTop;
    if (row == 1)
        top = rectTop - (height - layout.keptHeight) * 0.5f;
    else if (row == 2)
        top = rectTop - height + layout.keptHeight;
    // Whole pixels keep glyph edges on texels.
    top = std::round(top);

    int quads = 0;
    bool warned = false;
    int lastCharacter = 0;
    float lineTop = top;
    for (int l = 0; l < layout.keptLines; ++l)
    {
        const Line& line = layout.lines[static_cast<size_t>(l)];
        float x = rectLeft;
        if (column == 1)
            x = rectLeft + (width - line.width) * 0.5f;
        else if (column == 2)
            x = rectLeft + width - line.width;
        x = std::round(x);
        const float baseline = std::round(lineTop - line.ascent);
        UILineInfo lineInfo;
        lineInfo.startCharIdx = line.start;
        lineInfo.height = static_cast<int32_t>(std::lround(line.height));
        result.lines.push_back(lineInfo);
        for (int i = line.start; i < line.end; ++i)
        {
            const LaidCharacter& laid = layout.laid[static_cast<size_t>(i)];
            UICharInfo info;
            info.cursorPos = Vector2f(x, lineTop);
            info.charWidth = laid.advance;
            result.characters.push_back(info);
            if (laid.hasGlyph && laid.glyph.vert.width != 0.0f && laid.glyph.vert.height != 0.0f)
            {
                if (quads < TextGenerator::kMaxQuads)
                {
                    AppendQuad(result.vertices, laid.glyph, x, baseline, layout.styles[static_cast<size_t>(i)].color);
                    ++quads;
                }
                else if (!warned)
                {
                    ReportLogMessage("Text needs more quads than a 16-bit index buffer addresses; the rest is not drawn.",
                                     0, __FILE__, __LINE__, kLogModeWarning, 0);
                    warned = true;
                }
            }
            x += laid.advance;
        }
        lastCharacter = line.end;
        // The end cursor sits after the last kept unit.
        if (l == layout.keptLines - 1)
        {
            UICharInfo end;
            end.cursorPos = Vector2f(x, lineTop);
            result.characters.push_back(end);
        }
        lineTop -= line.height * settings.lineSpacing;
    }
    (void)lastCharacter;
    (void)text;
    (void)length;
    result.extents = Vector2f(layout.maxWidth, layout.keptHeight);
    result.vertexCount = static_cast<int32_t>(result.vertices.size());
}

template <class T>
void AppendBytes(std::string& key, const T& value)
{
    key.append(reinterpret_cast<const char*>(&value), sizeof(value));
}
} // namespace

void TextGenerator::BuildKey(std::u16string_view units, const TextGenerationSettings& settings)
{
    m_Key.clear();
    AppendBytes(m_Key, settings.font->GetInstanceID());
    AppendBytes(m_Key, settings.font->GetTextureRebuildCount());
    AppendBytes(m_Key, settings.color.GetPacked());
    AppendBytes(m_Key, settings.fontSize);
    AppendBytes(m_Key, settings.fontStyle);
    const uint8_t flags = static_cast<uint8_t>(settings.richText) | static_cast<uint8_t>(settings.resizeTextForBestFit) << 1 |
                          static_cast<uint8_t>(settings.updateBounds) << 2 | static_cast<uint8_t>(settings.keepVertsInPlace) << 3 |
                          static_cast<uint8_t>(settings.generateOutOfBounds) << 4;
    AppendBytes(m_Key, flags);
    AppendBytes(m_Key, settings.lineSpacing);
    AppendBytes(m_Key, settings.resizeTextMinSize);
    AppendBytes(m_Key, settings.resizeTextMaxSize);
    AppendBytes(m_Key, settings.verticalOverflow);
    AppendBytes(m_Key, settings.horizontalOverflow);
    AppendBytes(m_Key, settings.anchor);
    AppendBytes(m_Key, settings.extents);
    AppendBytes(m_Key, settings.pivot);
    m_Key.append(reinterpret_cast<const char*>(units.data()), units.size() * sizeof(char16_t));
}

bool TextGenerator::Populate(std::string_view text, const TextGenerationSettings& settings)
{
    // One unit a byte is always room enough; texts past INT_MAX / 2 bytes are cut there.
    const int byteCount = text.size() > static_cast<size_t>(INT_MAX / 2) ? INT_MAX / 2 : static_cast<int>(text.size());
    m_Units.ResizeUninitialized(static_cast<size_t>(byteCount) + 1);
    if (m_Units.size() != static_cast<size_t>(byteCount) + 1)
    {
        m_Valid = false;
        return false;
    }
    const int length = ConvertUTF8ToUTF16(text.data(), byteCount, m_Units.data());
    return PopulateUnits(std::u16string_view(m_Units.data(), static_cast<size_t>(length)), settings);
}

bool TextGenerator::Populate(std::u16string_view text, const TextGenerationSettings& settings)
{
    // Text without surrogates reads the same after a trip through UTF-8; text with them makes
    // the trip, so that a lone surrogate is laid out as the UTF-8 entry would lay it out.
    if (std::none_of(text.begin(), text.end(), IsSurrogate))
        return PopulateUnits(text, settings);
    const int count = text.size() > static_cast<size_t>(INT_MAX / 8) ? INT_MAX / 8 : static_cast<int>(text.size());
    m_Bytes.resize(static_cast<size_t>(count) * 4);
    const int bytes = ConvertUTF16ToUTF8(text.data(), count, m_Bytes.data());
    return Populate(std::string_view(m_Bytes.data(), static_cast<size_t>(bytes)), settings);
}

namespace
{
// A spare layout emptied for refilling, or a new one.
std::unique_ptr<CachedTextLayout> TakeEmptyLayout()
{
    std::unique_ptr<TextLayout> spare = TakeSpareTextLayout();
    std::unique_ptr<CachedTextLayout> layout(dynamic_cast<CachedTextLayout*>(spare.get()));
    if (layout == nullptr)
        return std::make_unique<CachedTextLayout>();
    spare.release();
    layout->vertices.ResizeUninitialized(0);
    layout->characters.ResizeUninitialized(0);
    layout->lines.ResizeUninitialized(0);
    return layout;
}
} // namespace

void TextGenerator::CacheInBoundsCopy(std::u16string_view text, const TextGenerationSettings& settings,
                                      const TextLayout& layout)
{
    const auto& laid = static_cast<const CachedTextLayout&>(layout);
    TextGenerationSettings inBounds = settings;
    inBounds.generateOutOfBounds = false;
    BuildKey(text, inBounds);
    if (FindCachedTextLayout(m_Key) != nullptr)
        return;
    std::unique_ptr<CachedTextLayout> copy = TakeEmptyLayout();
    CopyGrowing(copy->vertices, laid.vertices);
    CopyGrowing(copy->characters, laid.characters);
    CopyGrowing(copy->lines, laid.lines);
    copy->extents = laid.extents;
    copy->vertexCount = laid.vertexCount;
    copy->fontSizeUsedForBestFit = laid.fontSizeUsedForBestFit;
    CacheTextLayout(m_Key, std::move(copy));
}

bool TextGenerator::PopulateUnits(std::u16string_view text, const TextGenerationSettings& settings)
{
    ++m_PopulateCount;
    m_Valid = false;
    m_LastLayoutCached = false;
    Font* font = settings.font;
    if (font == nullptr)
        return false;

    BuildKey(text, settings);
    auto* cached = static_cast<CachedTextLayout*>(FindCachedTextLayout(m_Key));
    if (cached == nullptr)
    {
        const char16_t* units = text.data();
        const int length = static_cast<int>(text.size());
        std::unique_ptr<CachedTextLayout> made = TakeEmptyLayout();
        LayoutScratch scratch;
        Layout& layout = scratch.Get();
        int size = settings.fontSize != 0 ? settings.fontSize : font->GetFontSize();
        if (settings.resizeTextForBestFit && font->IsDynamic())
        {
            // The largest size in [min, max] at which the whole text fits; the minimum when none does.
            int low = std::max(1, settings.resizeTextMinSize);
            int high = std::min(std::max(low, settings.resizeTextMaxSize), FontFace::kMaxPixelSize);
            int best = low;
            while (low <= high)
            {
                const int middle = (low + high) / 2;
                LayOut(*font, units, length, settings, middle, layout);
                if (layout.fits)
                {
                    best = middle;
                    low = middle + 1;
                }
                else
                    high = middle - 1;
            }
            size = best;
        }
        LayOut(*font, units, length, settings, size, layout);
        // Requests may have rebuilt the texture: the key names the texture the layout ends on.
        EmitLayout(units, length, settings, layout, *made);
        made->fontSizeUsedForBestFit = size;
        BuildKey(text, settings);
        cached = static_cast<CachedTextLayout*>(CacheTextLayout(m_Key, std::move(made)));
        // An input field lays its whole content out of bounds and then shows it in its text: when
        // the rectangle would have cut nothing, that text finds this layout under its own key.
        if (SameLaidInBounds(layout, settings))
            CacheInBoundsCopy(text, settings, *cached);
    }
    else
        m_LastLayoutCached = true;

    CopyGrowing(m_Vertices, cached->vertices);
    CopyGrowing(m_Characters, cached->characters);
    CopyGrowing(m_Lines, cached->lines);
    m_Extents = cached->extents;
    m_VertexCount = cached->vertexCount;
    m_FontSizeUsedForBestFit = cached->fontSizeUsedForBestFit;
    m_Valid = true;
    return true;
}
