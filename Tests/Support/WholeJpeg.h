#pragma once

#include <string>

// Whether libjpeg reads the whole picture without a warning: a file cut short would be filled
// out by the decoder with a warning, which counts as not whole here.
bool IsWholeJpeg(const std::string& bytes);
