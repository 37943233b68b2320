#pragma once

#include "Kits/Host/HostCoreVideo.h"

#include <cstdint>

class MTLTexture;

// Core Video texture caches for the selected rendering API: an OpenGL ES or Metal texture over a
// pixel buffer. Only on systems that have caches (5.0 and later); otherwise every function
// answers null, 0 or nothing. Caches and textures of either kind are Core Video objects that
// the caller releases with CVBufferRelease.
using CVTextureCacheRef = CVObject*;
using CVTextureRef = CVObject*;

// Whether the system has Core Video texture caches.
bool KestoSystemAtLeast50();

// A cache for Metal (API 4, with the shell's Metal device) or OpenGL ES (with the main display's
// context); null without cache support or on failure, which is printed.
CVTextureCacheRef NewVideoTextureCache();
void FlushVideoTextureCache(CVTextureCacheRef cache);
// A texture of the cache over plane 0 of the buffer (BGRA); null on failure, which is printed.
CVTextureRef NewTextureFromImageBuffer(CVTextureCacheRef cache, CVImageBufferRef buffer, int width, int height);
// The OpenGL ES name of a cache texture; only with OpenGL ES selected.
uint32_t GetGLTextureFromCVTextureCache(CVTextureRef texture);
// The Metal texture of a cache texture; only with Metal selected.
MTLTexture* GetMetalTextureFromCVTextureCache(CVTextureRef texture);
// Whichever of the two the selected API draws with, as one pointer-sized value.
uintptr_t TextureHandleOfCacheTexture(CVTextureRef texture);
// Whether the OpenGL ES cache texture's rows run the other way from GL's.
bool IsCacheTextureFlipped(CVTextureRef texture);
// A BGRA pixel buffer that the selected API can wrap.
CVPixelBufferRef NewBGRAPixelBuffer(int width, int height);
// A cache texture over a new pixel buffer (handed out through outBuffer); the caller releases
// both.
CVTextureRef NewCacheBackedTarget(CVTextureCacheRef cache, int width, int height, CVPixelBufferRef* outBuffer);
