#pragma once

#include "Kits/Lintra/LintraCorlib.h"

#include <cstdint>

namespace KestoEngine
{
// One entry of the download cache as scripts see it: the cached file's name, the bytes it uses
// and when it expires.
struct CacheIndex
{
    lintra::String* name = nullptr;
    int32_t bytesUsed = 0;
    int32_t expires = 0;
};

void LinkCacheIndexClasses();
} // namespace KestoEngine
