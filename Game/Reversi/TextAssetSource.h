#pragma once

#include "Kits/Lintra/LintraObject.h"

// The text of a text asset at a resource path (no extension), or null when there is none: what
// the game reads through Resources.Load and TextAsset.text. The resource manager installs the
// real source; until then, and in tests, whoever installs one decides what exists.
using TextAssetSource = lintra::String* (*)(lintra::String* path);

// Null removes the source: every load then finds nothing.
void SetTextAssetSource(TextAssetSource source);
lintra::String* LoadTextAsset(lintra::String* path);
