#pragma once

#include "Kits/ClassLibrary/System/Text/Encoding.h"
#include "Kits/Lintra/LintraCorlib.h"
#include "Kits/Lintra/LintraRegistration.h"

#include <cstdint>
#include <string>

// The byte-level encoders behind web forms and URL escaping: "%" escapes with "+" for a blank
// (lower-case hexadecimal) and the quoted-printable form of non-ASCII field names ("=" escapes,
// "_" for a blank, upper-case hexadecimal).
namespace KestoEngine
{
struct WWWTranscoder : lintra::Object
{
    LINTRA_OBJECT(WWWTranscoder, lintra::Object)

    static lintra::ArrayOf<uint8_t>* ucHexChars;
    static lintra::ArrayOf<uint8_t>* lcHexChars;
    static uint8_t urlEscapeChar;
    static uint8_t urlSpace;
    static lintra::ArrayOf<uint8_t>* urlForbidden;
    static uint8_t qpEscapeChar;
    static uint8_t qpSpace;
    static lintra::ArrayOf<uint8_t>* qpForbidden;

    static void StaticConstructor();

    static lintra::String* URLEncode(lintra::String* toEncode, System::Text::Encoding* e);
    static lintra::ArrayOf<uint8_t>* URLEncode(lintra::ArrayOf<uint8_t>* toEncode);
    static lintra::String* QPEncode(lintra::String* toEncode, System::Text::Encoding* e);
    // Blanks become `space`; bytes 33..126 outside `forbidden` stay; every other byte becomes
    // `escapeChar` and two hexadecimal digits. A null input or forbidden list raises
    // System.NullReferenceException.
    static lintra::ArrayOf<uint8_t>* Encode(lintra::ArrayOf<uint8_t>* input, uint8_t escapeChar, uint8_t space,
                                            lintra::ArrayOf<uint8_t>* forbidden, bool uppercase);
    static lintra::ArrayOf<uint8_t>* Byte2Hex(uint8_t b, lintra::ArrayOf<uint8_t>* hexChars);
    static bool ByteArrayContains(lintra::ArrayOf<uint8_t>* array, uint8_t b);
    static bool SevenBitClean(lintra::String* s, System::Text::Encoding* e);
    // True when every byte lies in 32..126.
    static bool SevenBitClean(lintra::ArrayOf<uint8_t>* input);

    // The same encodings appended to native memory, for bodies assembled in one piece.
    static void AppendURLEncoded(std::string& out, const uint8_t* input, size_t size);
    static void AppendQPEncoded(std::string& out, const uint8_t* input, size_t size);
};

void LinkWWWTranscoderClasses();
} // namespace KestoEngine
