// libFuzzer driver for the image views' PNG decoding: any byte string is decoded or refused
// with a reason, and a decoded picture holds exactly its pixels within the size limit.

#include "Tools/Fuzz/FuzzEngineStart.h"
#include "Kits/Host/HostPicture.h"

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    StartEngineForFuzzing();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::string error;
    const std::shared_ptr<HostPicture> picture = HostDecodePNGPicture(data, size, error);
    if (picture == nullptr && error.empty())
        __builtin_trap();
    if (picture != nullptr &&
        (picture->width <= 0 || picture->height <= 0 || picture->width > kHostPictureMaxSide ||
         picture->height > kHostPictureMaxSide ||
         picture->rgba.size() != static_cast<size_t>(picture->width) * picture->height * 4))
        __builtin_trap();
    return 0;
}
