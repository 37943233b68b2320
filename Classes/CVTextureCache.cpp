#include "Classes/CVTextureCache.h"

#include "Classes/DisplayManager.h"
#include "Classes/KestoAppController.h"
#include "Classes/KestoDisplaySurfaceMTL.h"
#include "Classes/KestoDisplaySurface.h"
#include "Classes/KestoDisplaySurfaceGLES.h"
#include "Classes/KestoShell.h"
#include "Runtime/Foundation/Log/Console.h"
#include "Runtime/Gfx/GfxDeviceCreation.h"

#include <GLES2/gl2.h>
#include <GLES2/gl2ext.h>

namespace
{
constexpr uint32_t kMetalPixelFormatBGRA8 = 80;

bool MetalSelected()
{
    return GetSelectedRenderingAPI() == apiMetal;
}

// The device chosen with the API; the main display's surface holds the same one.
MTLDevice* CacheMetalDevice()
{
    if (auto* device = static_cast<MTLDevice*>(KestoMetalDevice()))
        return device;
    DisplayManager* displays = DisplayManager::InstanceIfExists();
    const KestoDisplaySurfaceMTL* main =
        displays != nullptr && displays->MainDisplay() != nullptr ? displays->MainDisplay()->GetSurfaceMTL() : nullptr;
    return main != nullptr ? main->device : nullptr;
}
} // namespace

bool KestoSystemAtLeast50()
{
    return GetKestoOSVersionFlags().iOS50;
}

CVTextureCacheRef NewVideoTextureCache()
{
    if (!KestoSystemAtLeast50())
        return nullptr;
    CVReturn status = kCVReturnSuccess;
    CVTextureCacheRef cache = nullptr;
    if (MetalSelected())
    {
        CVMetalTextureCacheRef metal = nullptr;
        status = CVMetalTextureCacheCreate(CacheMetalDevice(), &metal);
        cache = metal;
    }
    else
    {
        CVOpenGLESTextureCacheRef gles = nullptr;
        status = CVOpenGLESTextureCacheCreate(KestoMainScreenContextGLES(), &gles);
        cache = gles;
    }
    if (status != kCVReturnSuccess)
        ConsolePrintf("Error at CVOpenGLESTextureCacheCreate: %d\n", status);
    return cache;
}

void FlushVideoTextureCache(CVTextureCacheRef cache)
{
    if (cache == nullptr)
        return;
    if (MetalSelected())
        CVMetalTextureCacheFlush(static_cast<CVMetalTextureCacheRef>(cache), 0);
    else
        CVOpenGLESTextureCacheFlush(static_cast<CVOpenGLESTextureCacheRef>(cache), 0);
}

CVTextureRef NewTextureFromImageBuffer(CVTextureCacheRef cache, CVImageBufferRef buffer, int width, int height)
{
    if (cache == nullptr || buffer == nullptr || !KestoSystemAtLeast50())
        return nullptr;
    CVReturn status = kCVReturnSuccess;
    CVTextureRef texture = nullptr;
    if (MetalSelected())
    {
        CVMetalTextureRef metal = nullptr;
        status = CVMetalTextureCacheCreateTextureFromImage(static_cast<CVMetalTextureCacheRef>(cache), buffer,
                                                           kMetalPixelFormatBGRA8, static_cast<size_t>(width),
                                                           static_cast<size_t>(height), 0, &metal);
        texture = metal;
    }
    else
    {
        CVOpenGLESTextureRef gles = nullptr;
        status = CVOpenGLESTextureCacheCreateTextureFromImage(static_cast<CVOpenGLESTextureCacheRef>(cache), buffer,
                                                              GL_TEXTURE_2D, GL_RGBA, width, height, GL_BGRA_EXT,
                                                              GL_UNSIGNED_BYTE, 0, &gles);
        texture = gles;
    }
    if (status != kCVReturnSuccess)
        ConsolePrintf("Error at CVOpenGLESTextureCacheCreateTextureFromImage: %d\n", status);
    return texture;
}

uint32_t GetGLTextureFromCVTextureCache(CVTextureRef texture)
{
    if (!KestoSystemAtLeast50())
        return 0;
    if (MetalSelected())
    {
        KestoShellAssertionFailure("KestoSelectedRenderingAPI() != apiMetal");
        return 0;
    }
    return CVOpenGLESTextureGetName(static_cast<CVOpenGLESTextureRef>(texture));
}

MTLTexture* GetMetalTextureFromCVTextureCache(CVTextureRef texture)
{
    if (!KestoSystemAtLeast50())
        return nullptr;
    if (!MetalSelected())
    {
        KestoShellAssertionFailure("KestoSelectedRenderingAPI() == apiMetal");
        return nullptr;
    }
    return CVMetalTextureGetTexture(static_cast<CVMetalTextureRef>(texture));
}

uintptr_t TextureHandleOfCacheTexture(CVTextureRef texture)
{
    if (texture == nullptr)
        return 0;
    if (MetalSelected())
        return reinterpret_cast<uintptr_t>(GetMetalTextureFromCVTextureCache(texture));
    return GetGLTextureFromCVTextureCache(texture);
}

bool IsCacheTextureFlipped(CVTextureRef texture)
{
    return texture != nullptr && !MetalSelected() &&
           CVOpenGLESTextureIsFlipped(static_cast<CVOpenGLESTextureRef>(texture));
}

CVPixelBufferRef NewBGRAPixelBuffer(int width, int height)
{
    if (width <= 0 || height <= 0)
        return nullptr;
    CVPixelBufferAttributes attributes;
    attributes.pixelFormat = kCVPixelFormatType_32BGRA;
    attributes.width = static_cast<size_t>(width);
    attributes.height = static_cast<size_t>(height);
    attributes.hasIOSurfaceProperties = true;
    attributes.metalCompatibility = MetalSelected();
    attributes.openGLESCompatibility = !MetalSelected();
    CVPixelBufferRef buffer = nullptr;
    CVPixelBufferCreate(attributes.width, attributes.height, kCVPixelFormatType_32BGRA, &attributes, &buffer);
    return buffer;
}

CVTextureRef NewCacheBackedTarget(CVTextureCacheRef cache, int width, int height, CVPixelBufferRef* outBuffer)
{
    CVPixelBufferRef buffer = NewBGRAPixelBuffer(width, height);
    if (outBuffer != nullptr)
        *outBuffer = buffer;
    return NewTextureFromImageBuffer(cache, buffer, width, height);
}
