#pragma once

#include <cstddef>
#include <string>

// Text helpers for the one GLSL text that holds both stages of an OpenGL ES program: the
// stages are "#ifdef VERTEX ... #endif" and "#ifdef FRAGMENT ... #endif" sections, and
// whatever stands outside both is shared by the two stages.

// The text between "#ifdef <stage>" and its matching "#endif" (inner "#if..." blocks are
// skipped over). When remainder is given it becomes the source without the section, its
// marker, its "#endif" and the one character after that. Without the marker, or when an
// "#endif" is missing, the result is empty and the remainder is left as it was.
std::string ExtractStageSection(const std::string& stageName, const std::string& source, std::string* remainder);

// Position of the first character that is neither white space nor part of a preprocessor
// line (a line whose first non-blank character is '#', up to its line break); the size of
// the text when there is none.
size_t SkipPreprocessorHead(const std::string& text);

// The fragment text with a default float precision after its leading preprocessor lines
// ("#extension" lines must come first).
std::string InsertDefaultFloatPrecision(const std::string& fragmentText, bool highPrecision);
