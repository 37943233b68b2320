#pragma once

#include <cstddef>
#include <cstdint>

// The 32-bit MurmurHash2A of a byte range (blocks read little-endian). Callers pick seeds.
uint32_t MurmurHash2A(const void* data, size_t length, uint32_t seed);
