#pragma once

#include <cstddef>
#include <cstdint>

// How one engine texture format reaches OpenGL ES 2.0: the GL format for linear and for sRGB
// colour, the pixel type, and the format to use instead when the GPU lacks it. A missing GL
// value is -1, a missing fall-back 0 (which means RGBA32).
struct TextureFormatGLES
{
    int32_t linearFormat = -1;
    int32_t srgbFormat = -1;
    int32_t type = -1;
    int32_t fallback = 0;
};

TextureFormatGLES GetTextureFormatGLES(int format);
// The format uploaded in place of one the GPU lacks.
int GetFallbackTextureFormatGLES(int format);
// GL_RGBA for BGRA32 (whose external format is GL_BGRA_EXT); the format itself otherwise.
int32_t GetInternalFormatGLES(int format, int32_t glFormat);
// Formats sent to GL as compressed blocks when the GPU has them.
bool IsCompressedTextureFormatGLES(int format);
// Bytes glCompressedTexImage2D takes for one level; 0 for formats without a rule.
size_t GetCompressedLevelSizeGLES(int format, int width, int height);
// The line printed when a compressed format is decompressed in software; null for others.
const char* GetDecompressionWarningGLES(int format);
