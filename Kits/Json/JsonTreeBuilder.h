#pragma once

#include "Kits/Lintra/LintraCorlib.h"

#include <cstdint>

namespace Json
{
struct JsonNode;

// Deepest nesting of arrays and objects a text may have; deeper texts are refused.
inline constexpr int kJsonMaxDepth = 512;
// Longest text read, in UTF-16 units: the tree of a longer one is refused before anything is
// allocated for it.
inline constexpr int32_t kJsonMaxLength = 64 * 1024 * 1024;

// JsonNode::Parse: the tree of a text through the program's one JSON reader.
JsonNode* BuildJsonTree(lintra::String* text);
} // namespace Json
