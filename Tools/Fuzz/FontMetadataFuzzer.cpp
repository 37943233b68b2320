// Font metadata over arbitrary bytes: FreeType must reject what is not a font without harm.
#include "Tools/Fuzz/FuzzEngineStart.h"
#include "Runtime/Text/FontMetadata.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    StartEngineForFuzzing();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FontMetadata metadata;
    for (int32_t face = 0; face < 2; ++face)
        GetFontMetadataFromMemory(data, size, face, metadata);
    return 0;
}
