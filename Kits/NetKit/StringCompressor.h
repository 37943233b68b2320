#pragma once

#include <cstdint>

class BitStream;

// Text in bit streams: a 16-bit byte count, then the bytes. The language argument names a
// character table in the interface this replaces; only table 0 (bytes as they are) exists.
struct StringCompressor
{
    // At most maxCharacters - 1 bytes of input (and never more than 65535).
    static void EncodeString(const char* input, uint32_t maxCharacters, BitStream& output, uint8_t language = 0);
    // Into output (maxCharacters bytes, always terminated; longer text is cut, its rest skipped).
    // False, with output empty, when the stream holds no whole string or language is not 0.
    static bool DecodeString(char* output, uint32_t maxCharacters, BitStream& input, uint8_t language = 0);
};
