#pragma once

#include "Runtime/Gfx/TextureID.h"
#include "Runtime/Gfx/GfxDeviceTypes.h"

#include <cstddef>
#include <cstdint>

class GfxDeviceGLES30;

// How an engine texture format reaches OpenGL ES 3.0.
enum class TextureFormatKindGLES30 : int32_t
{
    None = 0,       // no GL form: converted when it can be, else refused
    Plain = 1,
    Conversion = 2, // converted to the target format first
    Compressed = 3,
};

struct TextureFormatRowGLES30
{
    TextureFormatKindGLES30 kind = TextureFormatKindGLES30::None;
    uint32_t linearFormat = 0;
    uint32_t srgbFormat = 0; // 0: no sRGB form
    uint32_t pixelFormat = 0;
    uint32_t type = 0;
    int32_t target = 0;      // the format converted to
};

TextureFormatRowGLES30 GetTextureFormatRowGLES30(int format);
// "DXT", "PVRTC", "ETC1", "ATC", "EAC", "ETC2" or "UNKNOWN".
const char* CompressedFamilyName(int format);

// Level uploaders: every level of a chain, largest first, into the bound texture's target;
// each returns the bytes placed in GPU memory.
size_t UploadLevelsPlain(uint32_t target, int format, bool srgb, int width, int height, int levels,
                         const uint8_t* data);
size_t UploadLevelsCompressed(uint32_t target, int format, bool srgb, int width, int height, int levels,
                              const uint8_t* data);
size_t UploadLevelsConverted(uint32_t target, int format, int targetFormat, bool srgb, int width, int height,
                             int levels, const uint8_t* data);
size_t UploadLevelsDecompressed(uint32_t target, int format, bool srgb, int width, int height, int levels,
                                const uint8_t* data);

// The device's texture operations. A data size of 0 is the engine's own data (its chain's
// size); a given size bounds what is read.
void UploadTexture2DGLES30(GfxDeviceGLES30& device, TextureID texture, const uint8_t* data, int dataSize, int width,
                           int height, int format, int mipCount, int skippedLevels, int colorSpace);
void UploadTextureSubData2DGLES30(GfxDeviceGLES30& device, TextureID texture, const uint8_t* data, int dataSize,
                                  int mipLevel, int x, int y, int width, int height, int format);
void UploadTextureCubeGLES30(GfxDeviceGLES30& device, TextureID texture, const uint8_t* data, int dataSize,
                             int bytesPerFace, int size, int format, int mipCount, int colorSpace);
void UploadTexture3DGLES30(GfxDeviceGLES30& device, TextureID texture, const uint8_t* data, int dataSize, int width,
                           int height, int depth, int format, int mipCount);
