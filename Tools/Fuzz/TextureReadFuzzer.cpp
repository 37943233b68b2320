// libFuzzer driver for the binary read of 2D textures: any bytes read as a texture must end
// within the input with at most logged errors (image data shorter than the images, fields that
// describe no texture), never a fault or a huge allocation; whatever was read must write and
// read back to the same bytes. Small textures that kept pixels are then read through the
// pixel calls and their upload copies, which must stay inside the pixel block.

#include "Tools/Fuzz/FuzzEngineStart.h"
#include "Runtime/Textures/Image/TextureFormat.h"
#include "Runtime/Textures/Texture2D.h"
#include "Tools/Fuzz/ObjectReadWriteRead.h"

#include <vector>

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    StartEngineForFuzzing();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz_object_read::ReadWriteRead<Texture2D>(data, size);
    std::vector<uint8_t> bytes(data, data + size);
    bytes.resize((size + 4) & ~size_t(3));
    uint8_t* block = bytes.data();
    MemoryCacherReadBlocks source(&block, static_cast<int32_t>(size), bytes.size());
    Texture2D texture(kMemBaseObject, ObjectCreationMode::Default);
    ReadFromSource(texture, source, size);
    if (!texture.HasPixelData())
        return 0;
    // Keep the work small: the checks are about bounds, not sizes.
    constexpr int kLargestChecked = 256;
    if (texture.GetDataWidth() > kLargestChecked || texture.GetDataHeight() > kLargestChecked ||
        texture.GetImageCount() > 6)
        return 0;
    std::vector<ColorRGBA> level(static_cast<size_t>(texture.GetDataWidth() + 16) * (texture.GetDataHeight() + 16));
    for (int mip = 0; mip < texture.GetImageMipCount(); ++mip)
        texture.GetPixels32Level(mip, level.data());
    std::vector<uint8_t> small(8 * 8 * 4);
    ImageView view(8, 8, 32, kTexFormatRGBA32, small.data());
    for (int image = 0; image < texture.GetImageCount(); ++image)
    {
        texture.ExtractImageInternal(view, true, image);
        texture.ExtractImageInternal(view, false, image);
        texture.GetPixelBilinear(image, 0.3f, 0.7f);
    }
    // No device is current: the upload builds its copies and sends nothing.
    if (texture.GetGLWidth() <= kLargestChecked && texture.GetGLHeight() <= kLargestChecked)
        texture.UploadTexture(true);
    return 0;
}
