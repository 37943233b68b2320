#pragma once

#include <cstddef>
#include <string>

// The MD5 digest of the statistics protocol, as 32 lower-case hexadecimal digits.
std::string HardwareStatsMD5Hex(const void* data, size_t size);
