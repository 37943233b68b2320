#pragma once

// The native side of KestoEngine.Font: its material, size and dynamic flag, glyph queries and
// the requests that rasterise glyphs into its texture.
void RegisterFontBindings();
