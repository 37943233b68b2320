#pragma once

#include "Runtime/Text/SystemFontTable.h"

#include <span>
#include <string>

// The built-in facts of the system's font files, one list per range of system versions:
// A for 7.0 up to 8.0, B for 8.0 up to 8.1, C for 8.1 up to 8.2 and D from 8.2 on. The
// platform's font files are not on this machine, so only the faces that were read from them
// carry their real names and flags; every other face answers its file key as family,
// "Regular", style flags 0 and face flags 2137 (scalable, SFNT, horizontal, kerning, hinter).

enum class SystemFontList
{
    A,
    B,
    C,
    D,
};

// The list of a system version ("7.1.2", "8.2"), compared numerically.
SystemFontList SystemFontListForVersion(const std::string& systemVersion);
std::span<const SystemFontRow> GetSystemFontListRows(SystemFontList list);
// The rows of the running system's list: the font table's row source on this platform.
std::span<const SystemFontRow> GetRunningSystemFontRows();
