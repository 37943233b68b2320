#pragma once

#include <cstddef>
#include <cstdint>

// The CRC-32 of zlib, gzip and PNG, one step at a time: start from 0xFFFFFFFF, feed every
// piece through Crc32Update and complement the result.
uint32_t Crc32Update(uint32_t crc, const void* data, size_t length);
