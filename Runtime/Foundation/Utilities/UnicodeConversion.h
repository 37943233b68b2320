#pragma once

// Conversions between UTF-16 and UTF-8 that never fail.

// Lenient UTF-16 to UTF-8: a surrogate pair becomes one 4-byte sequence, a lone surrogate
// its own 3-byte sequence. `output` needs room for 4 bytes per unit; no terminator is
// written. Returns the number of bytes written (also stored in *byteCount when given).
int ConvertUTF16ToUTF8(const char16_t* units, int count, char* output, int* byteCount = nullptr);

// UTF-8 to UTF-16: an invalid or truncated sequence becomes U+FFFD. `output` needs room for
// one unit per byte. Returns the number of units written.
int ConvertUTF8ToUTF16(const char* bytes, int count, char16_t* output);
