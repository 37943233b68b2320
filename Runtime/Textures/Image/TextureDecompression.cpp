#include "Runtime/Textures/Image/TextureDecompression.h"

bool DecompressTextureImage(int, int, int, const uint8_t*, int, int, uint8_t*)
{
    // No software decoder is built in yet; callers treat every format as refused.
    return false;
}
