#pragma once

#include "Kits/ClassLibrary/System/Exceptions.h"

#include <cstdint>
#include <string_view>

// System.Text.Encoding: the class library's own encodings (UTF-8, ASCII, Latin-1, UTF-16 in
// either byte order, UTF-32) by their web names and aliases, and every other character set
// glibc's iconv converts, by the name iconv knows it under. Decoding never fails: a byte
// sequence the encoding cannot read becomes U+FFFD ("?" for ASCII, as the class library does);
// encoding writes "?" for a character the character set lacks.
namespace System::Text
{
enum class EncodingKind : int32_t
{
    UTF8 = 0,
    ASCII = 1,
    Latin1 = 2,
    UTF16LE = 3,
    UTF16BE = 4,
    UTF32LE = 5,
    // Through iconv, by m_WebName.
    Converter = 6,
};

struct Encoding : Object
{
    LINTRA_OBJECT(Encoding, Object)
    int32_t m_Kind;
    String* m_WebName;

    static Encoding* s_UTF8;
    static Encoding* s_ASCII;
    static Encoding* s_Unicode;

    static Encoding* get_UTF8();
    static Encoding* get_ASCII();
    // UTF-16, little-endian.
    static Encoding* get_Unicode();
    // Names compare ignoring case; an unknown name raises System.ArgumentException.
    static Encoding* GetEncoding(String* name);
    // The same search without the raise: null for an unknown name (for code that treats an
    // unknown name as a normal outcome).
    static Encoding* Find(std::string_view name);

    String* get_WebName() { return m_WebName; }
    String* get_HeaderName() { return m_WebName; }
    String* get_BodyName() { return m_WebName; }
    EncodingKind Kind() const { return static_cast<EncodingKind>(m_Kind); }

    // Null raises System.ArgumentNullException.
    lintra::ArrayOf<uint8_t>* GetBytes(String* text);
    String* GetString(lintra::ArrayOf<uint8_t>* bytes);
    // A range outside the array raises System.ArgumentOutOfRangeException.
    String* GetString(lintra::ArrayOf<uint8_t>* bytes, int32_t index, int32_t count);

    // The same conversions on plain memory.
    lintra::ArrayOf<uint8_t>* Encode(const char16_t* chars, int32_t length);
    String* Decode(const uint8_t* bytes, int32_t count);
};
} // namespace System::Text
