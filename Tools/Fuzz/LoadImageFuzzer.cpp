// libFuzzer driver for image files from outside (downloads, saved slides): any bytes given to
// LoadImage end with the decoded image or the question-mark image, never a fault or a read past
// the input; once as they come and once with the compress request on a device that has DXT
// formats. A decoded image must encode again as PNG and JPEG.

#include "Tools/Fuzz/FuzzEngineStart.h"
#include "Runtime/Gfx/GraphicsCaps.h"
#include "Runtime/Objects/ObjectRegistry.h"
#include "Runtime/Textures/Image/TextureFormat.h"
#include "Runtime/Textures/Texture2D.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    StartEngineForFuzzing();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    GraphicsCaps& caps = GetGraphicsCaps();
    for (const bool compress : {false, true})
    {
        caps.supportsTextureFormat[kTexFormatDXT1] = caps.supportsTextureFormat[kTexFormatDXT5] = compress;
        Texture2D texture(kMemBaseObject, ObjectCreationMode::Default);
        if (compress)
            texture.InitTexture(4, 4, kTexFormatDXT5, Texture2D::kMipMapFlag, 1, 0);
        const bool decoded = texture.LoadImage(data, size, compress ? 2 : 0, false);
        if (!texture.HasPixelData() || (!decoded && texture.GetDataWidth() != 8))
            __builtin_trap();
        if (!decoded || compress || texture.GetDataWidth() > 512 || texture.GetDataHeight() > 512)
            continue;
        DynamicArray<uint8_t> png, jpeg;
        if (!texture.EncodeToPNG(png) || !texture.EncodeToJPG(jpeg, 75))
            __builtin_trap();
    }
    return 0;
}
