#pragma once

#include "Kits/Metal/MetalTypes.h"

// The Metal pixel format of an engine texture format (0 when it has none); sRGB picks the
// sRGB variant where one exists.
MTLPixelFormat GetMetalPixelFormat(int textureFormat, bool sRGB);
// The format the data is uploaded in: 24-bit and ARGB formats become RGBA32, ARGB4444 becomes
// RGBA4444; the others upload as they are.
int GetMetalUploadFormat(int textureFormat);
