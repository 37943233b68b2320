#include "Runtime/Text/Fonts/RichText.h"

#include <algorithm>
#include <string_view>

namespace
{
enum class TagKind
{
    Bold,
    Italic,
    Size,
    Color,
};

struct Tag
{
    TagKind kind = TagKind::Bold;
    bool closing = false;
    int32_t size = 0;
    ColorRGBA color;
    int end = 0; // one past '>'
};

constexpr int kMaxTagLength = 32;
constexpr int32_t kMaxRichTextSize = 500;

bool Matches(const char16_t* text, int length, int at, std::string_view word)
{
    if (at + static_cast<int>(word.size()) > length)
        return false;
    for (size_t i = 0; i < word.size(); ++i)
        if (text[at + static_cast<int>(i)] != static_cast<char16_t>(word[i]))
            return false;
    return true;
}

int HexDigit(char16_t unit)
{
    if (unit >= '0' && unit <= '9')
        return unit - '0';
    if (unit >= 'a' && unit <= 'f')
        return unit - 'a' + 10;
    if (unit >= 'A' && unit <= 'F')
        return unit - 'A' + 10;
    return -1;
}

// The tag starting at `at` ('<'), or false when the units there are no tag we know.
bool ReadTag(const char16_t* text, int length, int at, Tag& tag)
{
    int close = -1;
    for (int i = at + 1; i < length && i <= at + kMaxTagLength; ++i)
        if (text[i] == '>')
        {
            close = i;
            break;
        }
    if (close < 0)
        return false;
    int p = at + 1;
    tag.closing = text[p] == '/';
    if (tag.closing)
        ++p;
    tag.end = close + 1;
    const auto bodyIs = [&](std::string_view word) { return close - p == static_cast<int>(word.size()) && Matches(text, length, p, word); };
    if (bodyIs("b"))
    {
        tag.kind = TagKind::Bold;
        return true;
    }
    if (bodyIs("i"))
    {
        tag.kind = TagKind::Italic;
        return true;
    }
    if (tag.closing)
    {
        if (bodyIs("size"))
        {
            tag.kind = TagKind::Size;
            return true;
        }
        if (bodyIs("color"))
        {
            tag.kind = TagKind::Color;
            return true;
        }
        return false;
    }
    if (Matches(text, length, p, "size="))
    {
        tag.kind = TagKind::Size;
        int32_t size = 0;
        int digits = 0;
        for (int i = p + 5; i < close; ++i, ++digits)
        {
            if (text[i] < '0' || text[i] > '9')
                return false;
            size = size * 10 + (text[i] - '0');
            if (size > kMaxRichTextSize)
                return false;
        }
        tag.size = size;
        return digits > 0 && size > 0;
    }
    if (Matches(text, length, p, "color=#"))
    {
        tag.kind = TagKind::Color;
        const int first = p + 7;
        const int count = close - first;
        if (count != 6 && count != 8)
            return false;
        uint8_t channels[4] = {0, 0, 0, 255};
        for (int c = 0; c < count / 2; ++c)
        {
            const int high = HexDigit(text[first + 2 * c]);
            const int low = HexDigit(text[first + 2 * c + 1]);
            if (high < 0 || low < 0)
                return false;
            channels[c] = static_cast<uint8_t>(high * 16 + low);
        }
        tag.color = ColorRGBA(channels[0], channels[1], channels[2], channels[3]);
        return true;
    }
    return false;
}

bool HasClosingTag(const char16_t* text, int length, int from, TagKind kind)
{
    for (int i = from; i < length; ++i)
    {
        Tag later;
        if (text[i] == '<' && ReadTag(text, length, i, later) && later.closing && later.kind == kind)
            return true;
    }
    return false;
}
} // namespace

void ParseRichText(const char16_t* text, int length, bool richText, const RichTextCharacter& base,
                   std::vector<RichTextCharacter>& characters)
{
    // A reused vector grows at least twofold, so text that gains a character a frame does not
    // reallocate it each frame.
    const size_t count = static_cast<size_t>(std::max(length, 0));
    if (count > characters.capacity())
        characters.reserve(std::max(count, 2 * characters.capacity()));
    characters.assign(count, base);
    if (!richText)
        return;
    std::vector<Tag> open;
    RichTextCharacter current = base;
    const auto recompute = [&] {
        current = base;
        for (const Tag& tag : open)
        {
            switch (tag.kind)
            {
            case TagKind::Bold: current.style |= 1; break;
            case TagKind::Italic: current.style |= 2; break;
            case TagKind::Size: current.size = tag.size; break;
            case TagKind::Color: current.color = tag.color; break;
            }
        }
    };
    for (int i = 0; i < length;)
    {
        Tag tag;
        if (text[i] == '<' && ReadTag(text, length, i, tag))
        {
            const bool markup = tag.closing ? !open.empty() && open.back().kind == tag.kind
                                            : HasClosingTag(text, length, tag.end, tag.kind);
            if (markup)
            {
                for (int j = i; j < tag.end; ++j)
                {
                    characters[static_cast<size_t>(j)] = current;
                    characters[static_cast<size_t>(j)].hidden = true;
                }
                if (tag.closing)
                    open.pop_back();
                else
                    open.push_back(tag);
                recompute();
                i = tag.end;
                continue;
            }
        }
        characters[static_cast<size_t>(i)] = current;
        ++i;
    }
}
