#pragma once

#include <cstdarg>
#include <string>

// printf formatting into a new string; results are cut at kFormatStringLimit - 1 characters.
constexpr int kFormatStringLimit = 10240;

std::string FormatString(const char* format, ...) __attribute__((format(printf, 1, 2)));
std::string FormatStringV(const char* format, va_list arguments);
