#include "Runtime/Player/Crc32.h"

#include <zlib.h>

uint32_t Crc32Update(uint32_t crc, const void* data, size_t length)
{
    // zlib's crc32 takes and gives the complemented value; the running value here is not.
    return ~uint32_t(crc32_z(~crc & 0xFFFFFFFFu, static_cast<const Bytef*>(data), length));
}
