// The two markups as plain runs: colour markup of labels and the tags of rich text.
#include "Kits/GuiKit/dfMarkup.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
std::string Narrow(const std::u16string& text)
{
    std::string narrow;
    for (char16_t c : text)
        narrow += c < 128 ? static_cast<char>(c) : '?';
    return narrow;
}

// Each run as "[flags]text": p paragraph, l line, b bold, c=r,g,b colour, a=n link.
std::string Describe(const dfMarkupDocument& document)
{
    std::string text;
    for (const dfTextRun& run : document.runs)
    {
        text += "[";
        text += run.startsParagraph ? "p" : "";
        text += run.startsLine ? "l" : "";
        text += run.style.bold ? "b" : "";
        if (run.style.hasColor)
            text += "c=" + std::to_string(run.style.color[0]) + "," + std::to_string(run.style.color[1]) + "," +
                    std::to_string(run.style.color[2]);
        if (run.style.link >= 0)
            text += "a=" + std::to_string(run.style.link);
        text += "]" + Narrow(run.text);
    }
    for (const std::u16string& link : document.links)
        text += " href:" + Narrow(link);
    return text;
}
} // namespace

TEST(GuiMarkup, ColourMarkupRunsAndTheirColours)
{
    struct Case
    {
        const char16_t* text;
        const char* runs;
    };
    const Case cases[] = {
        {u"[color red]Low[color] memory", "[c=255,0,0]Low[] memory"},
        {u"[color #00ff00]go", "[c=0,255,0]go"},
        {u"a[color blue]b[color yellow]c[color]d[color]e", "[]a[c=0,0,255]b[c=255,255,0]c[c=0,0,255]d[]e"},
        // Unknown colours keep the colour they had; extra closings change nothing.
        {u"[color nope]x[color][color]y", "[]xy"},
        // Not colour markup: kept as text.
        {u"[colorful] [b] [color red", "[][colorful] [b] [color red"},
        {u"", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Describe(ParseColorMarkup(c.text)), c.runs) << Narrow(c.text);
}

TEST(GuiMarkup, RichTextTagsAndWhatBrokenMarkupBecomes)
{
    struct Case
    {
        const char16_t* text;
        const char* runs;
    };
    const Case cases[] = {
        {u"<p>One <b>two</b></p><p>three</p>", "[]One [b]two[p]three"},
        {u"a<br>b<br/>c", "[]a[l]b[l]c"},
        {u"<a href=\u201Chttp://example.org\u201D color=red>here</a>!", "[c=255,0,0a=0]here[]! href:http://example.org"},
        {u"<a href='x'>1</a><a href=\"y\">2</a>", "[a=0]1[a=1]2 href:x href:y"},
        // Unknown tags are skipped, never shown.
        {u"a<split>b</split>c", "[]abc"},
        // A tag never closed lasts to the end; a closing tag never opened changes nothing.
        {u"<b>bold to the end</i>", "[b]bold to the end"},
        // An unterminated attribute ends with its tag, a tag without ">" with the text.
        {u"<a href=\"http://x color=red>link</a>", "[a=0]link href:http://x color=red"},
        {u"text <b", "[]text "},
        {u"<>", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Describe(ParseRichTextMarkup(c.text)), c.runs) << Narrow(c.text);
}
