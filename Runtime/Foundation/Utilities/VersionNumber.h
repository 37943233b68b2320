#pragma once

#include <cstdint>

// Packs an engine version text ("4.6.3f1") into a number that compares like the versions:
// from bit 31 down, major tens and units, minor, patch, release type, and the build number's
// hundreds, tens and units, 4 bits each. Release types: 0x2 "d", 0x4 "a", 0x6 "b",
// 0x8 "f", "r" or none, 0xA "p" (either case), 0 for other letters.
// Any byte string is accepted; characters that are not digits where digits belong read as 0.
uint32_t ParseVersionNumber(const char* text);
