#include "Runtime/Gfx/GLES/GlslStageSection.h"

#include <algorithm>

namespace
{
bool IsGlslBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}
} // namespace

std::string ExtractStageSection(const std::string& stageName, const std::string& source, std::string* remainder)
{
    const std::string marker = "#ifdef " + stageName;
    const size_t markerAt = source.find(marker);
    if (markerAt == std::string::npos)
        return std::string();
    const size_t sectionStart = markerAt + marker.size();
    int depth = 1;
    size_t scan = sectionStart;
    // Each search result stays valid until the scan passes it, so every character is searched
    // once however deep the blocks nest.
    size_t endif = source.find("#endif", scan);
    size_t opening = source.find("#if", scan);
    for (;;)
    {
        if (endif == std::string::npos)
            return std::string();
        if (endif < scan)
            endif = source.find("#endif", scan);
        if (endif == std::string::npos)
            return std::string();
        if (opening != std::string::npos && opening < scan)
            opening = source.find("#if", scan);
        // "#if" also finds "#ifdef" and "#ifndef", which open a block just the same.
        if (opening != std::string::npos && opening < endif)
        {
            ++depth;
            scan = opening + 1;
            continue;
        }
        if (--depth > 0)
        {
            scan = endif + 1;
            continue;
        }
        std::string section = source.substr(sectionStart, endif - sectionStart);
        if (remainder != nullptr)
        {
            // The character after "#endif" (its line break) goes with it.
            const size_t after = std::min(source.size(), endif + 6 + 1);
            *remainder = source.substr(0, markerAt) + source.substr(after);
        }
        return section;
    }
}

size_t SkipPreprocessorHead(const std::string& text)
{
    size_t at = 0;
    while (at < text.size())
    {
        if (IsGlslBlank(text[at]))
        {
            ++at;
            continue;
        }
        if (text[at] != '#')
            return at;
        while (at < text.size() && text[at] != '\n' && text[at] != '\r')
            ++at;
    }
    return text.size();
}

std::string InsertDefaultFloatPrecision(const std::string& fragmentText, bool highPrecision)
{
    const size_t head = SkipPreprocessorHead(fragmentText);
    return fragmentText.substr(0, head) +
           (highPrecision ? "precision highp float;\n" : "precision mediump float;\n") + fragmentText.substr(head);
}
