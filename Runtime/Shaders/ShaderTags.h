#pragma once

#include <cstdint>
#include <string>

// Shader tag names and values are interned: each text becomes a small ID once, compared as an
// integer afterwards. Tag names and tag values share one table.

// The ID of the text, added when new; -1 for an empty text.
int32_t FindOrAddShaderTag(const std::string& text);
// The ID of a known text; -1 when unknown.
int32_t FindShaderTag(const std::string& text);
// The text of an ID; empty for an unknown ID.
const std::string& GetShaderTagName(int32_t id);
