#include "ScriptingAPI/Web/WWW.h"

#include "Kits/ClassLibrary/System/String.h"
#include "Kits/Lintra/LintraException.h"
#include "Kits/Lintra/LintraHeap.h"
#include "ScriptingAPI/Core/AssetBundle.h"
#include "ScriptingAPI/Core/Debug.h"
#include "ScriptingAPI/Core/InternalCallBinding.h"
#include "ScriptingAPI/Core/KestoException.h"
#include "ScriptingAPI/Graphics/Texture2D.h"
#include "ScriptingAPI/Web/WWWForm.h"
#include "ScriptingAPI/Web/WWWTranscoder.h"

#include <string>
#include <string_view>

namespace KestoEngine
{
// clang-format off
LINTRA_CLASS(WWW, "KestoEngine.dll", "KestoEngine", "WWW", lintra::Object, lintra::kClassPublic | lintra::kClassSealed)
    LINTRA_FIELD(m_Ptr, lintra::kFieldPrivate)
    LINTRA_CTOR_OVERLOAD(ctor, void (Self::*)(lintra::String*))
    LINTRA_CTOR_OVERLOAD(ctor, void (Self::*)(lintra::String*, WWWForm*))
    LINTRA_CTOR_OVERLOAD(ctor, void (Self::*)(lintra::String*, lintra::ArrayOf<uint8_t>*, WWW::HeaderDictionary*))
    LINTRA_METHOD(Dispose, lintra::kMethodPublic)
    LINTRA_METHOD(get_isDone, lintra::kMethodPublic)
    LINTRA_METHOD(get_progress, lintra::kMethodPublic)
    LINTRA_METHOD(get_error, lintra::kMethodPublic)
    LINTRA_METHOD(get_bytes, lintra::kMethodPublic)
    LINTRA_METHOD(get_text, lintra::kMethodPublic)
    LINTRA_METHOD(get_responseHeadersString, lintra::kMethodPublic)
    LINTRA_METHOD(get_responseHeaders, lintra::kMethodPublic)
    LINTRA_METHOD(get_texture, lintra::kMethodPublic)
    LINTRA_METHOD(get_textureNonReadable, lintra::kMethodPublic)
    LINTRA_METHOD(get_assetBundle, lintra::kMethodPublic)
    LINTRA_METHOD(GetTextEncoder, lintra::kMethodPrivate)
    LINTRA_METHOD(get_DefaultEncoding, lintra::kMethodPrivate)
    LINTRA_METHOD_OVERLOAD(LoadFromCacheOrDownload, WWW* (*)(lintra::String*, int32_t), lintra::kMethodPublic)
    LINTRA_METHOD_OVERLOAD(LoadFromCacheOrDownload, WWW* (*)(lintra::String*, int32_t, uint32_t), lintra::kMethodPublic)
    LINTRA_METHOD_OVERLOAD(EscapeURL, lintra::String* (*)(lintra::String*), lintra::kMethodPublic)
    LINTRA_METHOD_OVERLOAD(EscapeURL, lintra::String* (*)(lintra::String*, System::Text::Encoding*), lintra::kMethodPublic)
    LINTRA_METHOD(ParseHTTPHeaderString, lintra::kMethodPrivate)
LINTRA_END()
// clang-format on

void LinkWWWClasses()
{
}

namespace
{
lintra::String* Text(std::u16string_view text)
{
    return lintra::NewString(text.data(), static_cast<int32_t>(text.size()));
}

std::u16string_view View(lintra::String* text)
{
    return std::u16string_view(text->Chars(), static_cast<size_t>(text->length));
}

bool IsWhiteSpace(char16_t c)
{
    return c == u' ' || (c >= u'\t' && c <= u'\r') || c == 0x85 || c == 0xA0 || c == 0x1680 || (c >= 0x2000 && c <= 0x200A) ||
           c == 0x2028 || c == 0x2029 || c == 0x202F || c == 0x205F || c == 0x3000;
}

template <class Predicate>
std::u16string_view TrimBy(std::u16string_view text, Predicate trimmed)
{
    while (!text.empty() && trimmed(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && trimmed(text.back()))
        text.remove_suffix(1);
    return text;
}

char16_t LowerAscii(char16_t c)
{
    return c >= u'A' && c <= u'Z' ? static_cast<char16_t>(c + 32) : c;
}

// Ordinal search ignoring case, for an ASCII needle.
size_t FindIgnoringCase(std::u16string_view text, std::u16string_view needle)
{
    if (needle.size() > text.size())
        return std::u16string_view::npos;
    for (size_t start = 0; start + needle.size() <= text.size(); ++start)
    {
        size_t i = 0;
        while (i < needle.size() && LowerAscii(text[start + i]) == LowerAscii(needle[i]))
            ++i;
        if (i == needle.size())
            return start;
    }
    return std::u16string_view::npos;
}

template <class Collection>
lintra::ArrayOf<lintra::String*>* Flatten(Collection* headers)
{
    if (headers == nullptr)
        return nullptr;
    auto* flat = lintra::NewArrayOf<lintra::String*>(lintra::ClassOf<lintra::String*>(), 2 * static_cast<intptr_t>(headers->get_Count()));
    int32_t i = 0;
    for (const auto entry : *headers)
    {
        // A key or value of null has no text to send; it stays null, which the request layer skips.
        flat->Elements()[i++] = entry.get_Key() != nullptr ? entry.get_Key()->ToString() : nullptr;
        flat->Elements()[i++] = entry.get_Value() != nullptr ? entry.get_Value()->ToString() : nullptr;
    }
    return flat;
}
} // namespace

void WWW::ctor(lintra::String* url)
{
    InitWWW(url, nullptr, nullptr);
}

void WWW::ctor(lintra::String* url, WWWForm* form)
{
    if (form == nullptr)
        lintra::RaiseNullReference();
    lintra::ArrayOf<lintra::String*>* headers = FlattenedHeadersFrom(form->get_headers());
    InitWWW(url, form->get_data(), headers);
}

void WWW::ctor(lintra::String* url, lintra::ArrayOf<uint8_t>* postData)
{
    InitWWW(url, postData, nullptr);
}

void WWW::ctor(lintra::String* url, lintra::ArrayOf<uint8_t>* postData, HeaderDictionary* headers)
{
    InitWWW(url, postData, FlattenedHeadersFrom(headers));
}

void WWW::ctor(lintra::String* url, lintra::ArrayOf<uint8_t>* postData, lintra::ArrayOf<lintra::String*>* headers)
{
    InitWWW(url, postData, headers);
}

WWW* WWW::LoadFromCacheOrDownload(lintra::String* url, int32_t version)
{
    return LoadFromCacheOrDownload(url, version, 0);
}

WWW* WWW::LoadFromCacheOrDownload(lintra::String* url, int32_t version, uint32_t crc)
{
    auto* request = lintra::New<WWW>(&lintra::ClassStorage<WWW>());
    request->InitCachedWWW(url, version, crc);
    return request;
}

void WWW::Dispose()
{
    DestroyWWW(true);
}

void WWW::Finalize()
{
    DestroyWWW(false);
}

lintra::ArrayOf<lintra::String*>* WWW::FlattenedHeadersFrom(System::Collections::Hashtable* headers)
{
    return Flatten(headers);
}

lintra::ArrayOf<lintra::String*>* WWW::FlattenedHeadersFrom(HeaderDictionary* headers)
{
    return Flatten(headers);
}

WWW::HeaderDictionary* WWW::ParseHTTPHeaderString(lintra::String* input)
{
    if (input == nullptr)
        lintra::RaiseNew<lintra::ArgumentException>("input was null to ParseHTTPHeaderString");
    HeaderDictionary* headers = HeaderDictionary::New();
    const std::u16string_view text = View(input);
    size_t position = 0;
    bool firstLine = true;
    while (position < text.size())
    {
        const size_t end = text.find_first_of(u"\r\n", position);
        const std::u16string_view line = text.substr(position, end == std::u16string_view::npos ? std::u16string_view::npos : end - position);
        position = end == std::u16string_view::npos ? text.size() : end + 1;
        if (end != std::u16string_view::npos && text[end] == u'\r' && position < text.size() && text[position] == u'\n')
            ++position;
        if (firstLine)
        {
            firstLine = false;
            if (line.starts_with(u"HTTP"))
            {
                headers->set_Item(System::StringMembers::FromUTF8("STATUS"), Text(line));
                continue;
            }
        }
        const size_t separator = line.find(u": ");
        if (separator == std::u16string_view::npos)
            continue;
        lintra::String* key = System::StringMembers::ToUpper(Text(line.substr(0, separator)));
        headers->set_Item(key, Text(line.substr(separator + 2)));
    }
    return headers;
}

WWW::HeaderDictionary* WWW::get_responseHeaders()
{
    if (!get_isDone())
        lintra::RaiseNew<KestoException>("WWW is not finished downloading yet");
    return ParseHTTPHeaderString(get_responseHeadersString());
}

System::Text::Encoding* WWW::GetTextEncoder()
{
    return TextEncoderFor(get_responseHeaders());
}

System::Text::Encoding* WWW::TextEncoderFor(HeaderDictionary* headers)
{
    lintra::String* contentType = nullptr;
    if (headers->TryGetValue(System::StringMembers::FromUTF8("CONTENT-TYPE"), contentType) && contentType != nullptr)
    {
        const std::u16string_view value = View(contentType);
        const size_t charset = FindIgnoringCase(value, u"charset");
        const size_t equals = charset == std::u16string_view::npos ? charset : value.find(u'=', charset);
        if (equals != std::u16string_view::npos)
        {
            // Parameters after the charset are cut off first, so that a quoted name followed
            // by "; more" still loses its quotes.
            std::u16string_view name = value.substr(equals + 1);
            name = name.substr(0, name.find(u';'));
            name = TrimBy(name, IsWhiteSpace);
            name = TrimBy(name, [](char16_t c) { return c == u'\'' || c == u'"'; });
            name = TrimBy(name, IsWhiteSpace);
            lintra::String* nameText = Text(name);
            const std::string utf8 = System::StringMembers::ToUTF8(nameText);
            if (System::Text::Encoding* encoding = System::Text::Encoding::Find(utf8))
                return encoding;
            Debug::Log(System::StringMembers::FromUTF8("Unsupported encoding: '" + utf8 + "'"));
        }
    }
    return System::Text::Encoding::get_UTF8();
}

lintra::String* WWW::get_text()
{
    if (!get_isDone())
        lintra::RaiseNew<KestoException>("WWW is not ready downloading yet");
    lintra::ArrayOf<uint8_t>* data = get_bytes();
    if (data == nullptr)
        lintra::RaiseNullReference();
    return GetTextEncoder()->GetString(data, 0, data->Length());
}

System::Text::Encoding* WWW::get_DefaultEncoding()
{
    return System::Text::Encoding::get_ASCII();
}

lintra::String* WWW::EscapeURL(lintra::String* s)
{
    return EscapeURL(s, System::Text::Encoding::get_UTF8());
}

lintra::String* WWW::EscapeURL(lintra::String* s, System::Text::Encoding* e)
{
    if (s == nullptr)
        return nullptr;
    if (s->length == 0)
        return s;
    if (e == nullptr)
        return nullptr;
    return WWWTranscoder::URLEncode(s, e);
}

bool WWW::get_isDone()
{
    static int32_t (*s_Function)(WWW*) = nullptr;
    return BindInternalCall(s_Function, "KestoEngine.WWW::get_isDone()")(this) != 0;
}

float WWW::get_progress()
{
    static float (*s_Function)(WWW*) = nullptr;
    return BindInternalCall(s_Function, "KestoEngine.WWW::get_progress()")(this);
}

lintra::String* WWW::get_error()
{
    static lintra::String* (*s_Function)(WWW*) = nullptr;
    return BindInternalCall(s_Function, "KestoEngine.WWW::get_error()")(this);
}

lintra::String* WWW::get_responseHeadersString()
{
    static lintra::String* (*s_Function)(WWW*) = nullptr;
    return BindInternalCall(s_Function, "KestoEngine.WWW::get_responseHeadersString()")(this);
}

lintra::ArrayOf<uint8_t>* WWW::get_bytes()
{
    static lintra::ArrayOf<uint8_t>* (*s_Function)(WWW*) = nullptr;
    return BindInternalCall(s_Function, "KestoEngine.WWW::get_bytes()")(this);
}

Texture2D* WWW::get_texture()
{
    return GetTexture(false);
}

Texture2D* WWW::get_textureNonReadable()
{
    return GetTexture(true);
}

Texture2D* WWW::GetTexture(bool markNonReadable)
{
    static Texture2D* (*s_Function)(WWW*, int32_t) = nullptr;
    return BindInternalCall(s_Function, "KestoEngine.WWW::GetTexture(System.Boolean)")(this, markNonReadable ? 1 : 0);
}

AssetBundle* WWW::get_assetBundle()
{
    static lintra::Object* (*s_Function)(WWW*) = nullptr;
    return static_cast<AssetBundle*>(BindInternalCall(s_Function, "KestoEngine.WWW::get_assetBundle()")(this));
}

void WWW::InitWWW(lintra::String* url, lintra::ArrayOf<uint8_t>* postData, lintra::ArrayOf<lintra::String*>* headers)
{
    static void (*s_Function)(WWW*, lintra::String*, lintra::ArrayOf<uint8_t>*, lintra::ArrayOf<lintra::String*>*) = nullptr;
    BindInternalCall(s_Function, "KestoEngine.WWW::InitWWW(System.String,System.Byte[],System.String[])")(this, url, postData, headers);
}

void WWW::InitCachedWWW(lintra::String* url, int32_t version, uint32_t crc)
{
    static void (*s_Function)(WWW*, lintra::String*, int32_t, uint32_t) = nullptr;
    BindInternalCall(s_Function, "KestoEngine.WWW::InitCachedWWW(System.String,System.Int32,System.UInt32)")(this, url, version, crc);
}

void WWW::DestroyWWW(bool cancel)
{
    static void (*s_Function)(WWW*, int32_t) = nullptr;
    BindInternalCall(s_Function, "KestoEngine.WWW::DestroyWWW(System.Boolean)")(this, cancel ? 1 : 0);
}
} // namespace KestoEngine
