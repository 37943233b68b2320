#include "Modules/Animation/AnimationPathHash.h"

#include "Runtime/Player/Crc32.h"

#include <zlib.h>

const void* BuildCrc32Table()
{
    return get_crc_table();
}

uint32_t AppendCrc32(uint32_t state, std::string_view bytes)
{
    return Crc32Update(state, bytes.data(), bytes.size());
}

uint32_t AppendNameHash(uint32_t state, char separator, std::string_view name)
{
    if (state != kPathHashRootState)
        state = Crc32Update(state, &separator, 1);
    return Crc32Update(state, name.data(), name.size());
}
