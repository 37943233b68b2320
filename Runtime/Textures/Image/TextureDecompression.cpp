#include "Runtime/Textures/Image/TextureDecompression.h"

#include "Runtime/Textures/Image/ETCDecoder.h"
#include "Runtime/Textures/Image/PVRTCDecoder.h"
#include "Runtime/Textures/Image/TextureFormat.h"

namespace
{
// Bytes the decoder of the format reads for an image of this size; 0 when it cannot decode it.
size_t GetDecodedSourceBytes(int format, int width, int height)
{
    switch (format)
    {
        case kTexFormatPVRTC_RGB2:
        case kTexFormatPVRTC_RGBA2: return GetPVRTCDecodedBytes(width, height, true);
        case kTexFormatPVRTC_RGB4:
        case kTexFormatPVRTC_RGBA4: return GetPVRTCDecodedBytes(width, height, false);
        case kTexFormatETC2_RGB:
        case kTexFormatETC2_RGBA1: return GetETCImageBytes(width, height, 8);
        case kTexFormatETC2_RGBA8: return GetETCImageBytes(width, height, 16);
        default: return 0;
    }
}
} // namespace

bool DecompressTextureImage(int format, int width, int height, const uint8_t* source, size_t sourceBytes,
                            int destinationWidth, int destinationHeight, uint8_t* destination)
{
    if (!HasSoftwareDecoder(format) || source == nullptr || destination == nullptr || width <= 0 || height <= 0 ||
        destinationWidth < width || destinationHeight < height)
        return false;
    const size_t needed = GetDecodedSourceBytes(format, width, height);
    if (needed == 0 || needed > sourceBytes)
        return false;
    switch (format)
    {
        case kTexFormatPVRTC_RGB2:
        case kTexFormatPVRTC_RGBA2:
            DecompressPVRTC(source, width, height, true, destination, destinationWidth);
            return true;
        case kTexFormatPVRTC_RGB4:
        case kTexFormatPVRTC_RGBA4:
            DecompressPVRTC(source, width, height, false, destination, destinationWidth);
            return true;
        case kTexFormatETC2_RGB:
            DecompressETC2RGB(destination, source, width, height, destinationWidth, destinationHeight);
            return true;
        case kTexFormatETC2_RGBA1:
            DecompressETC2RGBA1(destination, source, width, height, destinationWidth, destinationHeight);
            return true;
        case kTexFormatETC2_RGBA8:
            DecompressETC2RGBA8(destination, source, width, height, destinationWidth, destinationHeight);
            return true;
        default: return false;
    }
}
