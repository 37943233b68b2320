#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Conversions between UTF-8 and UTF-16. One decoder and one encoder do the work: the core
// steps below, which follow the reference converter of the Unicode Consortium with the
// legality rules of UTF-8. Everything else here is built on them.

enum class ConversionResult : int
{
    Ok = 0,
    // The source ends inside a sequence.
    SourceExhausted = 1,
    TargetExhausted = 2,
    SourceIllegal = 3,
};

// The core steps. Both advance *source and *target to where they stopped; on an illegal or
// non-fitting sequence the source is left at that sequence's start. Lenient: UTF-8 that
// encodes a surrogate or a value above U+10FFFF gives U+FFFD (malformed UTF-8 stays
// illegal); UTF-16 surrogates that do not pair are encoded as they are.
ConversionResult ConvertUTF8toUTF16(const uint8_t** source, const uint8_t* sourceEnd, char16_t** target,
                                    char16_t* targetEnd, bool lenient);
ConversionResult ConvertUTF16toUTF8(const char16_t** source, const char16_t* sourceEnd, uint8_t** target,
                                    uint8_t* targetEnd, bool lenient);

// Lenient conversion into a buffer with room for one unit per byte. False with a count of 0
// for malformed UTF-8; a sequence cut off by the end keeps what came before it.
bool UTF8ToUTF16Buffer(const char* bytes, int byteCount, char16_t* buffer, int& unitCount);
bool UTF8StringToUTF16Vector(const std::string& text, std::vector<char16_t>& units);
// Lenient conversion into a buffer with room for 4 bytes per unit; false with a count of 0
// only for a source the encoder refuses.
bool UTF16ToUTF8Buffer(const char16_t* units, int unitCount, char* buffer, int& byteCount);

// Lenient UTF-16 to UTF-8 that never fails: a surrogate pair becomes one 4-byte sequence, a
// lone surrogate its own 3-byte sequence. `output` needs room for 4 bytes per unit; no
// terminator is written. Returns the number of bytes written (also stored in *byteCount).
int ConvertUTF16ToUTF8(const char16_t* units, int count, char* output, int* byteCount = nullptr);

// UTF-8 to UTF-16 that never fails, for text that must survive whatever its bytes: each byte
// the decoder refuses, and a sequence cut off by the end, becomes U+FFFD. `output` needs
// room for one unit per byte. Returns the number of units written.
int ConvertUTF8ToUTF16(const char* bytes, int count, char16_t* output);
