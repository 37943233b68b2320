#pragma once

#include <cstddef>
#include <string>

// The SHA-1 digest of the bytes as 40 lower-case hexadecimal digits, two per digest byte in
// digest order; cached web files are named by it.
std::string Sha1Hex(const void* data, size_t length);
