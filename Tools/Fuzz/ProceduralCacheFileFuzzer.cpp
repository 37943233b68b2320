// libFuzzer driver for the read of procedural cache files: the bytes are written to a file and
// read back as a cache file of an RGBA32 and of a DXT5 texture. A file taken must hold exactly
// the mip chain its header names, with the pixels of the data copied out whole.

#include "Runtime/Textures/Image/ImageSize.h"
#include "Runtime/Textures/Image/TextureFormat.h"
#include "Runtime/Textures/ProceduralTextureCache.h"
#include "Runtime/Textures/SubstanceSystem.h"
#include "Tools/Fuzz/FuzzEngineStart.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <unistd.h>

namespace
{
std::string g_Path;
}

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    StartEngineForFuzzing();
    g_Path = "/tmp/kesto-procedural-cache-fuzz-" + std::to_string(getpid()) + ".cache";
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::FILE* file = std::fopen(g_Path.c_str(), "wb");
    if (file == nullptr)
        return 0;
    const bool written = size == 0 || std::fwrite(data, 1, size, file) == size;
    std::fclose(file);
    if (!written)
        return 0;
    for (const int32_t format : {kTexFormatRGBA32, kTexFormatDXT5})
    {
        proceduralkit::OutputTexture image;
        if (!ReadProceduralCacheFile(g_Path, format, image))
        {
            if (image.pixels != nullptr)
                __builtin_trap();
            continue;
        }
        const int mips = image.mipCount == 0 ? CalculateMipMapCount3D(image.width, image.height, 1) : image.mipCount;
        if (size != kProceduralCacheHeaderSize + image.byteSize ||
            image.byteSize != GetMipChainSize(image.width, image.height, format, mips) ||
            std::memcmp(image.pixels, data + kProceduralCacheHeaderSize, image.byteSize) != 0)
            __builtin_trap();
        SubstanceSystem::OnFree(image.pixels);
    }
    std::remove(g_Path.c_str());
    return 0;
}
