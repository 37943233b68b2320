#include "ScriptingAPI/Web/WWWTranscoder.h"

#include "Kits/Lintra/LintraClassInit.h"
#include "Kits/Lintra/LintraException.h"
#include "Kits/Lintra/LintraHeap.h"

#include <array>
#include <cstring>
#include <string_view>

namespace KestoEngine
{
// clang-format off
LINTRA_CLASS(WWWTranscoder, "KestoEngine.dll", "KestoEngine", "WWWTranscoder", lintra::Object, lintra::kClassNotPublic | lintra::kClassSealed)
    LINTRA_STATIC_FIELD(ucHexChars, lintra::kFieldPrivate)
    LINTRA_STATIC_FIELD(lcHexChars, lintra::kFieldPrivate)
    LINTRA_STATIC_FIELD(urlEscapeChar, lintra::kFieldPrivate)
    LINTRA_STATIC_FIELD(urlSpace, lintra::kFieldPrivate)
    LINTRA_STATIC_FIELD(urlForbidden, lintra::kFieldPrivate)
    LINTRA_STATIC_FIELD(qpEscapeChar, lintra::kFieldPrivate)
    LINTRA_STATIC_FIELD(qpSpace, lintra::kFieldPrivate)
    LINTRA_STATIC_FIELD(qpForbidden, lintra::kFieldPrivate)
    LINTRA_CCTOR(StaticConstructor)
    LINTRA_METHOD_OVERLOAD(URLEncode, lintra::String* (*)(lintra::String*, System::Text::Encoding*), lintra::kMethodPublic)
    LINTRA_METHOD_OVERLOAD(URLEncode, lintra::ArrayOf<uint8_t>* (*)(lintra::ArrayOf<uint8_t>*), lintra::kMethodPublic)
    LINTRA_METHOD(QPEncode, lintra::kMethodPublic)
    LINTRA_METHOD(Encode, lintra::kMethodPublic)
    LINTRA_METHOD_OVERLOAD(SevenBitClean, bool (*)(lintra::String*, System::Text::Encoding*), lintra::kMethodPublic)
LINTRA_END()
// clang-format on

lintra::ArrayOf<uint8_t>* WWWTranscoder::ucHexChars = nullptr;
lintra::ArrayOf<uint8_t>* WWWTranscoder::lcHexChars = nullptr;
uint8_t WWWTranscoder::urlEscapeChar = 0;
uint8_t WWWTranscoder::urlSpace = 0;
lintra::ArrayOf<uint8_t>* WWWTranscoder::urlForbidden = nullptr;
uint8_t WWWTranscoder::qpEscapeChar = 0;
uint8_t WWWTranscoder::qpSpace = 0;
lintra::ArrayOf<uint8_t>* WWWTranscoder::qpForbidden = nullptr;

void LinkWWWTranscoderClasses()
{
}

namespace
{
constexpr std::string_view kUpperHexDigits = "0123456789ABCDEF";
constexpr std::string_view kLowerHexDigits = "0123456789abcdef";
constexpr std::string_view kURLForbidden = "@&;:<>=?\"'/\\!#%+$,{}|^[]`";
constexpr std::string_view kQPForbidden = "&;=?\"'%+_";

lintra::ArrayOf<uint8_t>* AsciiBytes(std::string_view text)
{
    auto* bytes = lintra::NewArrayOf<uint8_t>(lintra::ClassOf<uint8_t>(), static_cast<intptr_t>(text.size()));
    std::memcpy(bytes->Elements(), text.data(), text.size());
    return bytes;
}

lintra::String* AsciiText(const lintra::ArrayOf<uint8_t>* bytes)
{
    const int32_t length = bytes->Length();
    lintra::String* text = lintra::NewString(nullptr, length);
    char16_t* chars = text->Chars();
    for (int32_t i = 0; i < length; ++i)
        chars[i] = bytes->Elements()[i];
    return text;
}

// Which bytes pass unescaped: 33..126 outside the forbidden list.
using PassTable = std::array<bool, 256>;

PassTable MakePassTable(const uint8_t* forbidden, size_t count)
{
    PassTable pass{};
    for (int b = 33; b <= 126; ++b)
        pass[b] = true;
    for (size_t i = 0; i < count; ++i)
        pass[forbidden[i]] = false;
    return pass;
}

const PassTable& URLPassTable()
{
    static const PassTable table = MakePassTable(reinterpret_cast<const uint8_t*>(kURLForbidden.data()), kURLForbidden.size());
    return table;
}

const PassTable& QPPassTable()
{
    static const PassTable table = MakePassTable(reinterpret_cast<const uint8_t*>(kQPForbidden.data()), kQPForbidden.size());
    return table;
}

size_t EncodedSize(const uint8_t* input, size_t size, const PassTable& pass)
{
    size_t escaped = 0;
    for (size_t i = 0; i < size; ++i)
        escaped += (input[i] != ' ' && !pass[input[i]]) ? 1 : 0;
    return size + 2 * escaped;
}

// Writes exactly EncodedSize bytes.
void EncodeInto(uint8_t* out, const uint8_t* input, size_t size, const PassTable& pass, uint8_t escapeChar, uint8_t space,
                const char* hexDigits)
{
    for (size_t i = 0; i < size; ++i)
    {
        const uint8_t b = input[i];
        if (b == ' ')
            *out++ = space;
        else if (pass[b])
            *out++ = b;
        else
        {
            *out++ = escapeChar;
            *out++ = static_cast<uint8_t>(hexDigits[b >> 4]);
            *out++ = static_cast<uint8_t>(hexDigits[b & 15]);
        }
    }
}

void AppendEncoded(std::string& out, const uint8_t* input, size_t size, const PassTable& pass, uint8_t escapeChar, uint8_t space,
                   const char* hexDigits)
{
    const size_t start = out.size();
    out.resize(start + EncodedSize(input, size, pass));
    EncodeInto(reinterpret_cast<uint8_t*>(out.data() + start), input, size, pass, escapeChar, space, hexDigits);
}

lintra::ArrayOf<uint8_t>* EncodeToArray(const uint8_t* input, size_t size, const PassTable& pass, uint8_t escapeChar, uint8_t space,
                                        const char* hexDigits)
{
    auto* out = lintra::NewArrayOf<uint8_t>(lintra::ClassOf<uint8_t>(), static_cast<intptr_t>(EncodedSize(input, size, pass)));
    EncodeInto(out->Elements(), input, size, pass, escapeChar, space, hexDigits);
    return out;
}

void EnsureTables()
{
    lintra::EnsureClassInitialized(&lintra::ClassStorage<WWWTranscoder>());
}
} // namespace

void WWWTranscoder::StaticConstructor()
{
    ucHexChars = AsciiBytes(kUpperHexDigits);
    lcHexChars = AsciiBytes(kLowerHexDigits);
    urlEscapeChar = '%';
    urlSpace = '+';
    urlForbidden = AsciiBytes(kURLForbidden);
    qpEscapeChar = '=';
    qpSpace = '_';
    qpForbidden = AsciiBytes(kQPForbidden);
}

lintra::ArrayOf<uint8_t>* WWWTranscoder::Encode(lintra::ArrayOf<uint8_t>* input, uint8_t escapeChar, uint8_t space,
                                                lintra::ArrayOf<uint8_t>* forbidden, bool uppercase)
{
    EnsureTables();
    if (input == nullptr || forbidden == nullptr)
        lintra::RaiseNullReference();
    const PassTable pass = MakePassTable(forbidden->Elements(), static_cast<size_t>(forbidden->Length()));
    const char* digits = reinterpret_cast<const char*>((uppercase ? ucHexChars : lcHexChars)->Elements());
    return EncodeToArray(input->Elements(), static_cast<size_t>(input->Length()), pass, escapeChar, space, digits);
}

lintra::ArrayOf<uint8_t>* WWWTranscoder::URLEncode(lintra::ArrayOf<uint8_t>* toEncode)
{
    if (toEncode == nullptr)
        lintra::RaiseNullReference();
    return EncodeToArray(toEncode->Elements(), static_cast<size_t>(toEncode->Length()), URLPassTable(), '%', '+', kLowerHexDigits.data());
}

lintra::String* WWWTranscoder::URLEncode(lintra::String* toEncode, System::Text::Encoding* e)
{
    if (e == nullptr)
        lintra::RaiseNullReference();
    return AsciiText(URLEncode(e->GetBytes(toEncode)));
}

lintra::String* WWWTranscoder::QPEncode(lintra::String* toEncode, System::Text::Encoding* e)
{
    if (e == nullptr)
        lintra::RaiseNullReference();
    lintra::ArrayOf<uint8_t>* bytes = e->GetBytes(toEncode);
    return AsciiText(EncodeToArray(bytes->Elements(), static_cast<size_t>(bytes->Length()), QPPassTable(), '=', '_', kUpperHexDigits.data()));
}

void WWWTranscoder::AppendURLEncoded(std::string& out, const uint8_t* input, size_t size)
{
    AppendEncoded(out, input, size, URLPassTable(), '%', '+', kLowerHexDigits.data());
}

void WWWTranscoder::AppendQPEncoded(std::string& out, const uint8_t* input, size_t size)
{
    AppendEncoded(out, input, size, QPPassTable(), '=', '_', kUpperHexDigits.data());
}

lintra::ArrayOf<uint8_t>* WWWTranscoder::Byte2Hex(uint8_t b, lintra::ArrayOf<uint8_t>* hexChars)
{
    if (hexChars == nullptr)
        lintra::RaiseNullReference();
    auto* out = lintra::NewArrayOf<uint8_t>(lintra::ClassOf<uint8_t>(), 2);
    out->Elements()[0] = hexChars->At(b >> 4);
    out->Elements()[1] = hexChars->At(b & 15);
    return out;
}

bool WWWTranscoder::ByteArrayContains(lintra::ArrayOf<uint8_t>* array, uint8_t b)
{
    if (array == nullptr)
        lintra::RaiseNullReference();
    return std::memchr(array->Elements(), b, static_cast<size_t>(array->Length())) != nullptr;
}

bool WWWTranscoder::SevenBitClean(lintra::String* s, System::Text::Encoding* e)
{
    if (e == nullptr)
        lintra::RaiseNullReference();
    return SevenBitClean(e->GetBytes(s));
}

bool WWWTranscoder::SevenBitClean(lintra::ArrayOf<uint8_t>* input)
{
    if (input == nullptr)
        lintra::RaiseNullReference();
    for (int32_t i = 0; i < input->Length(); ++i)
        if (input->Elements()[i] < 32 || input->Elements()[i] > 126)
            return false;
    return true;
}
} // namespace KestoEngine
