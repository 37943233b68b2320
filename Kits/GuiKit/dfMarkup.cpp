#include "Kits/GuiKit/dfMarkup.h"

#include <algorithm>

namespace
{
constexpr char16_t kLeftDoubleQuote = u'\u201C';
constexpr char16_t kRightDoubleQuote = u'\u201D';

char16_t Lower(char16_t c)
{
    return c >= u'A' && c <= u'Z' ? static_cast<char16_t>(c - u'A' + u'a') : c;
}

bool EqualsIgnoringCase(std::u16string_view a, std::u16string_view b)
{
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (Lower(a[i]) != Lower(b[i]))
            return false;
    return true;
}

bool IsSpace(char16_t c)
{
    return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n';
}

std::u16string_view Trim(std::u16string_view text)
{
    while (!text.empty() && IsSpace(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && IsSpace(text.back()))
        text.remove_suffix(1);
    return text;
}

int HexDigit(char16_t c)
{
    if (c >= u'0' && c <= u'9')
        return c - u'0';
    c = Lower(c);
    if (c >= u'a' && c <= u'f')
        return c - u'a' + 10;
    return -1;
}

// Appends text to the last run when it has the same style and no break, else starts a run.
void AppendText(dfMarkupDocument& document, std::u16string_view text, const dfTextStyle& style, bool& pendingParagraph,
                bool& pendingLine)
{
    if (text.empty() && !pendingParagraph && !pendingLine)
        return;
    if (!pendingParagraph && !pendingLine && !document.runs.empty())
    {
        dfTextRun& last = document.runs.back();
        if (last.style.hasColor == style.hasColor && std::equal(last.style.color, last.style.color + 4, style.color) &&
            last.style.bold == style.bold && last.style.link == style.link)
        {
            last.text.append(text);
            return;
        }
    }
    dfTextRun run;
    run.text.assign(text);
    run.style = style;
    run.startsParagraph = pendingParagraph;
    run.startsLine = pendingLine;
    pendingParagraph = false;
    pendingLine = false;
    document.runs.push_back(std::move(run));
}

struct Tag
{
    bool closing = false;
    bool selfClosing = false;
    std::u16string_view name;
    std::u16string_view attributes;
};

// The text between '<' and '>' split into its name and attribute text.
Tag ReadTag(std::u16string_view inside)
{
    Tag tag;
    inside = Trim(inside);
    if (!inside.empty() && inside.front() == u'/')
    {
        tag.closing = true;
        inside.remove_prefix(1);
    }
    if (!inside.empty() && inside.back() == u'/')
    {
        tag.selfClosing = true;
        inside.remove_suffix(1);
    }
    size_t end = 0;
    while (end < inside.size() && !IsSpace(inside[end]) && inside[end] != u'=')
        ++end;
    tag.name = inside.substr(0, end);
    tag.attributes = inside.substr(end);
    return tag;
}

// The value of an attribute, quoted or bare; an unterminated quote ends at the end of the tag.
bool FindAttribute(std::u16string_view attributes, std::u16string_view wanted, std::u16string_view& value)
{
    size_t i = 0;
    while (i < attributes.size())
    {
        while (i < attributes.size() && IsSpace(attributes[i]))
            ++i;
        const size_t nameStart = i;
        while (i < attributes.size() && !IsSpace(attributes[i]) && attributes[i] != u'=')
            ++i;
        const std::u16string_view name = attributes.substr(nameStart, i - nameStart);
        while (i < attributes.size() && IsSpace(attributes[i]))
            ++i;
        std::u16string_view found;
        if (i < attributes.size() && attributes[i] == u'=')
        {
            ++i;
            while (i < attributes.size() && IsSpace(attributes[i]))
                ++i;
            if (i < attributes.size() && (attributes[i] == u'"' || attributes[i] == u'\'' || attributes[i] == kLeftDoubleQuote))
            {
                const char16_t open = attributes[i];
                const char16_t close = open == kLeftDoubleQuote ? kRightDoubleQuote : open;
                const size_t start = ++i;
                while (i < attributes.size() && attributes[i] != close && !(open == kLeftDoubleQuote && attributes[i] == u'"'))
                    ++i;
                found = attributes.substr(start, i - start);
                if (i < attributes.size())
                    ++i;
            }
            else
            {
                const size_t start = i;
                while (i < attributes.size() && !IsSpace(attributes[i]))
                    ++i;
                found = attributes.substr(start, i - start);
            }
        }
        if (name.empty() && i == nameStart)
            ++i;
        if (!name.empty() && EqualsIgnoringCase(name, wanted))
        {
            value = found;
            return true;
        }
    }
    return false;
}
} // namespace

bool ParseMarkupColor(std::u16string_view name, uint8_t rgba[4])
{
    name = Trim(name);
    if (!name.empty() && name.front() == u'#')
    {
        name.remove_prefix(1);
        if (name.size() != 6 && name.size() != 8)
            return false;
        uint8_t parsed[4] = {0, 0, 0, 255};
        for (size_t i = 0; i < name.size(); i += 2)
        {
            const int high = HexDigit(name[i]);
            const int low = HexDigit(name[i + 1]);
            if (high < 0 || low < 0)
                return false;
            parsed[i / 2] = static_cast<uint8_t>(high * 16 + low);
        }
        std::copy(parsed, parsed + 4, rgba);
        return true;
    }
    static const struct
    {
        const char16_t* name;
        uint8_t rgba[4];
    } kNamed[] = {{u"red", {255, 0, 0, 255}},      {u"green", {0, 255, 0, 255}},     {u"blue", {0, 0, 255, 255}},
                  {u"white", {255, 255, 255, 255}}, {u"black", {0, 0, 0, 255}},       {u"yellow", {255, 255, 0, 255}},
                  {u"cyan", {0, 255, 255, 255}},    {u"magenta", {255, 0, 255, 255}}, {u"orange", {255, 165, 0, 255}},
                  {u"grey", {128, 128, 128, 255}},  {u"gray", {128, 128, 128, 255}}};
    for (const auto& named : kNamed)
    {
        if (EqualsIgnoringCase(name, named.name))
        {
            std::copy(named.rgba, named.rgba + 4, rgba);
            return true;
        }
    }
    return false;
}

dfMarkupDocument ParseColorMarkup(std::u16string_view text)
{
    constexpr std::u16string_view kOpen = u"[color";
    dfMarkupDocument document;
    std::vector<dfTextStyle> styles{dfTextStyle{}};
    bool pendingParagraph = false, pendingLine = false;
    size_t plainStart = 0;
    size_t i = 0;
    while (i < text.size())
    {
        if (text[i] != u'[' || !EqualsIgnoringCase(text.substr(i, kOpen.size()), kOpen))
        {
            ++i;
            continue;
        }
        const size_t close = text.find(u']', i);
        if (close == std::u16string_view::npos)
            break;
        const std::u16string_view argument = text.substr(i + kOpen.size(), close - i - kOpen.size());
        // "[colorful]" is text: the tag's name ends at a space or the bracket.
        if (!argument.empty() && !IsSpace(argument.front()))
        {
            ++i;
            continue;
        }
        AppendText(document, text.substr(plainStart, i - plainStart), styles.back(), pendingParagraph, pendingLine);
        const std::u16string_view name = Trim(argument);
        if (name.empty())
        {
            if (styles.size() > 1)
                styles.pop_back();
        }
        else
        {
            dfTextStyle style = styles.back();
            uint8_t rgba[4];
            if (ParseMarkupColor(name, rgba))
            {
                style.hasColor = true;
                std::copy(rgba, rgba + 4, style.color);
            }
            styles.push_back(style);
        }
        i = close + 1;
        plainStart = i;
    }
    AppendText(document, text.substr(plainStart), styles.back(), pendingParagraph, pendingLine);
    return document;
}

dfMarkupDocument ParseRichTextMarkup(std::u16string_view text)
{
    dfMarkupDocument document;
    // What each open tag pushed, so its closing tag pops back to the style before it.
    struct Open
    {
        std::u16string name;
        dfTextStyle before;
    };
    std::vector<Open> open;
    dfTextStyle style;
    bool pendingParagraph = false, pendingLine = false;
    size_t plainStart = 0;
    size_t i = 0;
    while (i < text.size())
    {
        if (text[i] != u'<')
        {
            ++i;
            continue;
        }
        // A tag never closed runs to the end of the text.
        const size_t close = std::min(text.find(u'>', i), text.size());
        AppendText(document, text.substr(plainStart, i - plainStart), style, pendingParagraph, pendingLine);
        const Tag tag = ReadTag(text.substr(i + 1, close - i - 1));
        i = std::min(close + 1, text.size());
        plainStart = i;
        if (tag.closing)
        {
            for (size_t o = open.size(); o-- > 0;)
            {
                if (EqualsIgnoringCase(open[o].name, tag.name))
                {
                    style = open[o].before;
                    open.resize(o);
                    break;
                }
            }
            continue;
        }
        if (EqualsIgnoringCase(tag.name, u"br"))
        {
            pendingLine = true;
            continue;
        }
        const dfTextStyle before = style;
        if (EqualsIgnoringCase(tag.name, u"p"))
        {
            pendingParagraph = !document.runs.empty();
        }
        else if (EqualsIgnoringCase(tag.name, u"b"))
            style.bold = true;
        else if (EqualsIgnoringCase(tag.name, u"a"))
        {
            std::u16string_view href;
            FindAttribute(tag.attributes, u"href", href);
            style.link = static_cast<int32_t>(document.links.size());
            document.links.emplace_back(href);
            std::u16string_view colorName;
            uint8_t rgba[4];
            if (FindAttribute(tag.attributes, u"color", colorName) && ParseMarkupColor(colorName, rgba))
            {
                style.hasColor = true;
                std::copy(rgba, rgba + 4, style.color);
            }
        }
        else if (EqualsIgnoringCase(tag.name, u"color"))
        {
            std::u16string_view colorName;
            uint8_t rgba[4];
            if (FindAttribute(tag.attributes, u"value", colorName) && ParseMarkupColor(colorName, rgba))
            {
                style.hasColor = true;
                std::copy(rgba, rgba + 4, style.color);
            }
        }
        else
            continue;
        if (!tag.selfClosing)
            open.push_back(Open{std::u16string(tag.name), before});
        else
            style = before;
    }
    AppendText(document, text.substr(plainStart), style, pendingParagraph, pendingLine);
    return document;
}
