#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// The two markups the kit's text controls read, turned into runs of plain text with a style:
// labels' colour markup ("[color red]Low[color] memory") and rich-text labels' tags (p, b, br,
// a with href and color). Plain data, no engine: the fuzz drivers and the layout take it as is.

struct dfTextStyle
{
    bool hasColor = false;
    uint8_t color[4] = {255, 255, 255, 255};
    bool bold = false;
    // Index into the document's links, or -1.
    int32_t link = -1;
};

struct dfTextRun
{
    std::u16string text;
    dfTextStyle style;
    // The run starts a new paragraph (rich text's <p>), or a new line (<br>).
    bool startsParagraph = false;
    bool startsLine = false;
};

struct dfMarkupDocument
{
    std::vector<dfTextRun> runs;
    // The href of each link, as written between its quotes.
    std::vector<std::u16string> links;
};

// "[color name]" or "[color #rrggbb[aa]]" opens a colour, "[color]" goes back to the previous
// one; an unclosed colour lasts to the end. Anything else in brackets is text.
dfMarkupDocument ParseColorMarkup(std::u16string_view text);

// Tags p, b, br and a (href and color attributes; values in "", '' or the typographic quotes
// U+201C and U+201D). Unknown tags are skipped and not shown; a tag whose ">" is missing runs
// to the end of the text, a tag never closed lasts to the end, and an attribute without its
// closing quote ends at the end of its tag.
dfMarkupDocument ParseRichTextMarkup(std::u16string_view text);

// Colour names the game's texts use ("red", "green", "blue", "white", "black", "yellow",
// "cyan", "magenta", "orange", "grey"/"gray") and "#rrggbb" or "#rrggbbaa".
bool ParseMarkupColor(std::u16string_view name, uint8_t rgba[4]);
