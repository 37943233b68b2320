#include "Kits/ClassLibrary/System/Text/Encoding.h"

#include "Kits/ClassLibrary/System/String.h"
#include "Kits/Lintra/LintraHeap.h"

#include <iconv.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <string>
#include <vector>

namespace System::Text
{
// clang-format off
LINTRA_CLASS(Encoding, lintra::kCorlibName, "System.Text", "Encoding", Object, lintra::kClassPublic | lintra::kClassSerializable)
    LINTRA_FIELD(m_Kind, lintra::kFieldPrivate)
    LINTRA_FIELD(m_WebName, lintra::kFieldPrivate)
    LINTRA_STATIC_FIELD(s_UTF8, lintra::kFieldPrivate)
    LINTRA_STATIC_FIELD(s_ASCII, lintra::kFieldPrivate)
    LINTRA_STATIC_FIELD(s_Unicode, lintra::kFieldPrivate)
LINTRA_END()
// clang-format on

Encoding* Encoding::s_UTF8 = nullptr;
Encoding* Encoding::s_ASCII = nullptr;
Encoding* Encoding::s_Unicode = nullptr;

namespace
{
struct EncodingName
{
    const char* name;
    EncodingKind kind;
    const char* webName;
};

// The class library's own encodings under their names and aliases.
constexpr EncodingName kEncodingNames[] = {
    {"utf-8", EncodingKind::UTF8, "utf-8"},
    {"utf8", EncodingKind::UTF8, "utf-8"},
    {"unicode-1-1-utf-8", EncodingKind::UTF8, "utf-8"},
    {"unicode-2-0-utf-8", EncodingKind::UTF8, "utf-8"},
    {"x-unicode11utf8", EncodingKind::UTF8, "utf-8"},
    {"x-unicode20utf8", EncodingKind::UTF8, "utf-8"},
    {"us-ascii", EncodingKind::ASCII, "us-ascii"},
    {"ascii", EncodingKind::ASCII, "us-ascii"},
    {"us", EncodingKind::ASCII, "us-ascii"},
    {"ansi_x3.4-1968", EncodingKind::ASCII, "us-ascii"},
    {"ansi_x3.4-1986", EncodingKind::ASCII, "us-ascii"},
    {"cp367", EncodingKind::ASCII, "us-ascii"},
    {"csascii", EncodingKind::ASCII, "us-ascii"},
    {"ibm367", EncodingKind::ASCII, "us-ascii"},
    {"iso-ir-6", EncodingKind::ASCII, "us-ascii"},
    {"iso646-us", EncodingKind::ASCII, "us-ascii"},
    {"iso_646.irv:1991", EncodingKind::ASCII, "us-ascii"},
    {"iso-8859-1", EncodingKind::Latin1, "iso-8859-1"},
    {"latin1", EncodingKind::Latin1, "iso-8859-1"},
    {"l1", EncodingKind::Latin1, "iso-8859-1"},
    {"iso_8859-1", EncodingKind::Latin1, "iso-8859-1"},
    {"iso_8859-1:1987", EncodingKind::Latin1, "iso-8859-1"},
    {"iso-ir-100", EncodingKind::Latin1, "iso-8859-1"},
    {"cp819", EncodingKind::Latin1, "iso-8859-1"},
    {"ibm819", EncodingKind::Latin1, "iso-8859-1"},
    {"csisolatin1", EncodingKind::Latin1, "iso-8859-1"},
    {"utf-16", EncodingKind::UTF16LE, "utf-16"},
    {"utf-16le", EncodingKind::UTF16LE, "utf-16"},
    {"unicode", EncodingKind::UTF16LE, "utf-16"},
    {"ucs-2", EncodingKind::UTF16LE, "utf-16"},
    {"iso-10646-ucs-2", EncodingKind::UTF16LE, "utf-16"},
    {"utf-16be", EncodingKind::UTF16BE, "utf-16BE"},
    {"unicodefffe", EncodingKind::UTF16BE, "utf-16BE"},
    {"utf-32", EncodingKind::UTF32LE, "utf-32"},
    {"utf-32le", EncodingKind::UTF32LE, "utf-32"},
};

constexpr char16_t kReplacementCharacter = 0xFFFD;
// A character-set name beyond this, or with characters no name has, is not looked up: the
// names come from outside (response headers), and iconv reads suffixes such as "//IGNORE".
constexpr size_t kLongestCharsetName = 64;

std::string Lower(std::string_view name)
{
    std::string lower(name);
    std::transform(lower.begin(), lower.end(), lower.begin(), [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; });
    return lower;
}

bool IsPlausibleCharsetName(std::string_view name)
{
    if (name.empty() || name.size() > kLongestCharsetName)
        return false;
    return std::all_of(name.begin(), name.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_' || c == '.' || c == ':';
    });
}

Encoding* NewEncoding(EncodingKind kind, std::string_view webName)
{
    auto* encoding = lintra::New<Encoding>(&lintra::ClassStorage<Encoding>());
    encoding->m_Kind = static_cast<int32_t>(kind);
    encoding->m_WebName = StringMembers::FromUTF8(webName);
    return encoding;
}

// One iconv descriptor for the length of a conversion.
class IconvHandle
{
public:
    IconvHandle(const char* to, const char* from) : m_Handle(iconv_open(to, from)) {}
    ~IconvHandle()
    {
        if (IsOpen())
            iconv_close(m_Handle);
    }
    IconvHandle(const IconvHandle&) = delete;
    IconvHandle& operator=(const IconvHandle&) = delete;
    bool IsOpen() const { return m_Handle != reinterpret_cast<iconv_t>(-1); }
    iconv_t Get() const { return m_Handle; }

private:
    iconv_t m_Handle;
};

void AppendUTF8(std::vector<uint8_t>& out, uint32_t code)
{
    if (code < 0x80)
        out.push_back(static_cast<uint8_t>(code));
    else if (code < 0x800)
    {
        out.push_back(static_cast<uint8_t>(0xC0 | (code >> 6)));
        out.push_back(static_cast<uint8_t>(0x80 | (code & 0x3F)));
    }
    else if (code < 0x10000)
    {
        out.push_back(static_cast<uint8_t>(0xE0 | (code >> 12)));
        out.push_back(static_cast<uint8_t>(0x80 | ((code >> 6) & 0x3F)));
        out.push_back(static_cast<uint8_t>(0x80 | (code & 0x3F)));
    }
    else
    {
        out.push_back(static_cast<uint8_t>(0xF0 | (code >> 18)));
        out.push_back(static_cast<uint8_t>(0x80 | ((code >> 12) & 0x3F)));
        out.push_back(static_cast<uint8_t>(0x80 | ((code >> 6) & 0x3F)));
        out.push_back(static_cast<uint8_t>(0x80 | (code & 0x3F)));
    }
}

// Code points of UTF-16 text; an unpaired surrogate reads as U+FFFD.
template <class Visit>
void ForEachCodePoint(const char16_t* chars, int32_t length, Visit visit)
{
    for (int32_t i = 0; i < length; ++i)
    {
        const uint32_t unit = chars[i];
        if (unit >= 0xD800 && unit <= 0xDBFF && i + 1 < length && chars[i + 1] >= 0xDC00 && chars[i + 1] <= 0xDFFF)
        {
            visit(0x10000 + ((unit - 0xD800) << 10) + (chars[i + 1] - 0xDC00u));
            ++i;
        }
        else if (unit >= 0xD800 && unit <= 0xDFFF)
            visit(kReplacementCharacter);
        else
            visit(unit);
    }
}

void AppendUTF16(std::u16string& out, uint32_t code)
{
    if (code >= 0x10000 && code <= 0x10FFFF)
    {
        out.push_back(static_cast<char16_t>(0xD800 + ((code - 0x10000) >> 10)));
        out.push_back(static_cast<char16_t>(0xDC00 + ((code - 0x10000) & 0x3FF)));
    }
    else if (code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
        out.push_back(kReplacementCharacter);
    else
        out.push_back(static_cast<char16_t>(code));
}

// Converts between UTF-16 (little-endian bytes) and the named set, one unreadable or
// unwritable unit at a time replaced.
std::vector<uint8_t> ConvertWithIconv(const char* to, const char* from, const uint8_t* input, size_t size, size_t unitSize,
                                      const uint8_t* replacement, size_t replacementSize)
{
    std::vector<uint8_t> output;
    IconvHandle handle(to, from);
    if (!handle.IsOpen())
        return output;
    output.resize(size * 4 + 16);
    char* in = const_cast<char*>(reinterpret_cast<const char*>(input));
    size_t inLeft = size;
    size_t written = 0;
    for (;;)
    {
        char* out = reinterpret_cast<char*>(output.data() + written);
        size_t outLeft = output.size() - written;
        const size_t result = iconv(handle.Get(), inLeft > 0 ? &in : nullptr, inLeft > 0 ? &inLeft : nullptr, &out, &outLeft);
        written = output.size() - outLeft;
        if (result != static_cast<size_t>(-1))
        {
            if (inLeft == 0)
                break;
            continue;
        }
        if (errno == E2BIG)
        {
            output.resize(output.size() * 2);
            continue;
        }
        // An unreadable sequence, or one cut at the end: one unit of it is replaced.
        if (output.size() - written < replacementSize)
            output.resize(output.size() * 2);
        std::memcpy(output.data() + written, replacement, replacementSize);
        written += replacementSize;
        const size_t skip = std::min(unitSize, inLeft);
        in += skip;
        inLeft -= skip;
        if (inLeft == 0)
            break;
    }
    output.resize(written);
    return output;
}

lintra::ArrayOf<uint8_t>* NewByteArray(const uint8_t* data, size_t size)
{
    auto* bytes = lintra::NewArrayOf<uint8_t>(lintra::ClassOf<uint8_t>(), static_cast<intptr_t>(size));
    if (size > 0)
        std::memcpy(bytes->Elements(), data, size);
    return bytes;
}
} // namespace

Encoding* Encoding::get_UTF8()
{
    if (s_UTF8 == nullptr)
        s_UTF8 = NewEncoding(EncodingKind::UTF8, "utf-8");
    return s_UTF8;
}

Encoding* Encoding::get_ASCII()
{
    if (s_ASCII == nullptr)
        s_ASCII = NewEncoding(EncodingKind::ASCII, "us-ascii");
    return s_ASCII;
}

Encoding* Encoding::get_Unicode()
{
    if (s_Unicode == nullptr)
        s_Unicode = NewEncoding(EncodingKind::UTF16LE, "utf-16");
    return s_Unicode;
}

Encoding* Encoding::Find(std::string_view name)
{
    const std::string lower = Lower(name);
    for (const EncodingName& known : kEncodingNames)
        if (lower == known.name)
        {
            switch (known.kind)
            {
            case EncodingKind::UTF8: return get_UTF8();
            case EncodingKind::ASCII: return get_ASCII();
            case EncodingKind::UTF16LE: return get_Unicode();
            default: return NewEncoding(known.kind, known.webName);
            }
        }
    if (!IsPlausibleCharsetName(name))
        return nullptr;
    IconvHandle probe("UTF-16LE", lower.c_str());
    if (!probe.IsOpen())
        return nullptr;
    return NewEncoding(EncodingKind::Converter, lower);
}

Encoding* Encoding::GetEncoding(String* name)
{
    if (name == nullptr)
        RaiseArgumentNull("name");
    const std::string text = StringMembers::ToUTF8(name);
    Encoding* encoding = Find(text);
    if (encoding == nullptr)
    {
        const std::string message = "'" + text + "' is not a supported encoding name.";
        lintra::RaiseNew<ArgumentException>(message.c_str());
    }
    return encoding;
}

lintra::ArrayOf<uint8_t>* Encoding::GetBytes(String* text)
{
    if (text == nullptr)
        RaiseArgumentNull("s");
    return Encode(text->Chars(), text->length);
}

lintra::ArrayOf<uint8_t>* Encoding::Encode(const char16_t* chars, int32_t length)
{
    std::vector<uint8_t> out;
    out.reserve(static_cast<size_t>(length));
    switch (Kind())
    {
    case EncodingKind::UTF8: ForEachCodePoint(chars, length, [&](uint32_t code) { AppendUTF8(out, code); }); break;
    case EncodingKind::ASCII:
        for (int32_t i = 0; i < length; ++i)
            out.push_back(chars[i] < 0x80 ? static_cast<uint8_t>(chars[i]) : uint8_t('?'));
        break;
    case EncodingKind::Latin1:
        for (int32_t i = 0; i < length; ++i)
            out.push_back(chars[i] < 0x100 ? static_cast<uint8_t>(chars[i]) : uint8_t('?'));
        break;
    case EncodingKind::UTF16LE:
    case EncodingKind::UTF16BE:
    {
        const bool big = Kind() == EncodingKind::UTF16BE;
        for (int32_t i = 0; i < length; ++i)
        {
            const auto low = static_cast<uint8_t>(chars[i] & 0xFF);
            const auto high = static_cast<uint8_t>(chars[i] >> 8);
            out.push_back(big ? high : low);
            out.push_back(big ? low : high);
        }
        break;
    }
    case EncodingKind::UTF32LE:
        ForEachCodePoint(chars, length, [&](uint32_t code) {
            for (int shift = 0; shift < 32; shift += 8)
                out.push_back(static_cast<uint8_t>(code >> shift));
        });
        break;
    case EncodingKind::Converter:
    {
        const std::string charset = StringMembers::ToUTF8(m_WebName);
        static constexpr uint8_t kQuestionMark[] = {'?'};
        // iconv meets a lone surrogate as an unreadable input unit of two bytes.
        out = ConvertWithIconv(charset.c_str(), "UTF-16LE", reinterpret_cast<const uint8_t*>(chars),
                               static_cast<size_t>(length) * 2, 2, kQuestionMark, sizeof(kQuestionMark));
        break;
    }
    }
    return NewByteArray(out.data(), out.size());
}

String* Encoding::GetString(lintra::ArrayOf<uint8_t>* bytes)
{
    if (bytes == nullptr)
        RaiseArgumentNull("bytes");
    return Decode(bytes->Elements(), bytes->Length());
}

String* Encoding::GetString(lintra::ArrayOf<uint8_t>* bytes, int32_t index, int32_t count)
{
    if (bytes == nullptr)
        RaiseArgumentNull("bytes");
    if (index < 0 || count < 0)
        RaiseArgumentOutOfRange(index < 0 ? "index" : "count", "Non-negative number required.");
    if (bytes->Length() - index < count)
        RaiseArgumentOutOfRange("bytes", "Index and count must refer to a location within the buffer.");
    return Decode(bytes->Elements() + index, count);
}

String* Encoding::Decode(const uint8_t* bytes, int32_t count)
{
    if (count <= 0)
        return lintra::NewString(nullptr, 0);
    const auto size = static_cast<size_t>(count);
    std::u16string out;
    switch (Kind())
    {
    case EncodingKind::UTF8: return lintra::NewStringUTF8(reinterpret_cast<const char*>(bytes), size);
    case EncodingKind::ASCII:
        out.resize(size);
        for (size_t i = 0; i < size; ++i)
            out[i] = bytes[i] < 0x80 ? bytes[i] : u'?';
        break;
    case EncodingKind::Latin1:
        out.resize(size);
        for (size_t i = 0; i < size; ++i)
            out[i] = bytes[i];
        break;
    case EncodingKind::UTF16LE:
    case EncodingKind::UTF16BE:
    {
        const bool big = Kind() == EncodingKind::UTF16BE;
        out.reserve(size / 2 + 1);
        for (size_t i = 0; i + 1 < size; i += 2)
            out.push_back(big ? static_cast<char16_t>(bytes[i] << 8 | bytes[i + 1]) : static_cast<char16_t>(bytes[i + 1] << 8 | bytes[i]));
        if (size % 2 != 0)
            out.push_back(kReplacementCharacter);
        break;
    }
    case EncodingKind::UTF32LE:
        for (size_t i = 0; i + 3 < size; i += 4)
            AppendUTF16(out, static_cast<uint32_t>(bytes[i]) | bytes[i + 1] << 8 | bytes[i + 2] << 16 | static_cast<uint32_t>(bytes[i + 3]) << 24);
        if (size % 4 != 0)
            out.push_back(kReplacementCharacter);
        break;
    case EncodingKind::Converter:
    {
        const std::string charset = StringMembers::ToUTF8(m_WebName);
        static constexpr uint8_t kReplacement[] = {0xFD, 0xFF};
        const std::vector<uint8_t> units = ConvertWithIconv("UTF-16LE", charset.c_str(), bytes, size, 1, kReplacement, sizeof(kReplacement));
        out.resize(units.size() / 2);
        for (size_t i = 0; i < out.size(); ++i)
            out[i] = static_cast<char16_t>(units[2 * i] | units[2 * i + 1] << 8);
        break;
    }
    }
    return lintra::NewString(out.data(), static_cast<int32_t>(out.size()));
}
} // namespace System::Text
