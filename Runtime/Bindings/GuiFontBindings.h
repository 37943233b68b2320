#pragma once

// The native side of the GUI kit's dynamic font: a font asset found by name (the built-in
// "Arial.ttf" by default), its glyphs requested into and read from its glyph texture, its line
// metrics, texture and rebuild count. The managed script-side Font class is not needed for it.
void RegisterGuiFontBindings();
