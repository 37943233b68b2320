#pragma once

#include <cstdint>

// The frame number dynamic fonts stamp on the glyphs they use, so glyphs unused for a while can
// be dropped from the font texture. The player loop advances it once per frame.
void AdvanceDynamicFontFrameCounter();
uint32_t GetDynamicFontFrameCounter();
