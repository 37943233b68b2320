#pragma once

#include <cstdint>
#include <string>

// Finding a system font by family name. Names of the fonts the game's original platform
// carries ("Helvetica", "Arial", "Courier", ...) stand for the installed fonts of this one
// through an alias table that a program may extend. A family with no installed file is
// reported with a warning, and the caller falls back to the built-in default font.

struct SystemFontMatch
{
    std::string path;
    int32_t faceIndex = 0;
    std::string familyName;
    std::string styleName;
};

// The family this platform uses for a family name: the alias when there is one, else the name.
std::string ResolveSystemFontFamily(const std::string& familyName);
// Adds or replaces an alias; an empty target removes it. Names compare ignoring ASCII case.
void SetSystemFontAlias(const std::string& familyName, const std::string& installedFamily);
void ResetSystemFontAliases();

// The installed face of the family (after the alias table) whose style flags (1 italic,
// 2 bold) match, the one with the shortest style name among several, else the family's
// first face. False, with the warning
// "System font '<name>' is not installed; the default font is used instead", when no file
// of the family is found.
bool FindSystemFont(const std::string& familyName, int32_t styleFlags, SystemFontMatch& match);
