#include "Kits/Host/HostCoreVideo.h"

#include "Kits/Metal/MetalDevice.h"
#include "Kits/Metal/MetalTexture.h"

#include <GLES2/gl2.h>
#include <GLES2/gl2ext.h>

namespace
{
constexpr uint32_t kPixelBufferBytesPerPixel = 4;
// Metal's MTLPixelFormatBGRA8Unorm.
constexpr uint32_t kMetalBGRA8 = 80;

std::atomic<uint64_t> g_TexturesMade{0};
std::atomic<uint64_t> g_Uploads{0};
std::atomic<uint64_t> g_Flushes{0};
std::atomic<bool> g_FailCacheCreation{false};
std::atomic<bool> g_FailTextureCreation{false};
} // namespace

CVPixelBuffer::CVPixelBuffer(size_t width, size_t height)
    : width(width), height(height), bytesPerRow(width * kPixelBufferBytesPerPixel), bytes(width * height * kPixelBufferBytesPerPixel)
{
}

CVReturn CVPixelBufferCreate(size_t width, size_t height, uint32_t pixelFormat, const CVPixelBufferAttributes*,
                             CVPixelBufferRef* outBuffer)
{
    if (outBuffer == nullptr)
        return kCVReturnInvalidArgument;
    *outBuffer = nullptr;
    if (pixelFormat != kCVPixelFormatType_32BGRA)
        return kCVReturnInvalidPixelFormat;
    if (width == 0 || height == 0)
        return kCVReturnInvalidArgument;
    *outBuffer = new CVPixelBuffer(width, height);
    return kCVReturnSuccess;
}

void CVBufferRetain(CVObject* object)
{
    if (object != nullptr)
        object->Retain();
}

void CVBufferRelease(CVObject* object)
{
    if (object != nullptr)
        object->Release();
}

size_t CVPixelBufferGetWidth(CVPixelBufferRef buffer) { return buffer != nullptr ? buffer->width : 0; }
size_t CVPixelBufferGetHeight(CVPixelBufferRef buffer) { return buffer != nullptr ? buffer->height : 0; }
size_t CVPixelBufferGetBytesPerRow(CVPixelBufferRef buffer) { return buffer != nullptr ? buffer->bytesPerRow : 0; }

CVReturn CVPixelBufferLockBaseAddress(CVPixelBufferRef buffer, uint32_t)
{
    if (buffer == nullptr)
        return kCVReturnInvalidArgument;
    ++buffer->lockCount;
    return kCVReturnSuccess;
}

CVReturn CVPixelBufferUnlockBaseAddress(CVPixelBufferRef buffer, uint32_t)
{
    if (buffer == nullptr || buffer->lockCount == 0)
        return kCVReturnInvalidArgument;
    --buffer->lockCount;
    return kCVReturnSuccess;
}

void* CVPixelBufferGetBaseAddress(CVPixelBufferRef buffer)
{
    return buffer != nullptr && buffer->lockCount > 0 ? buffer->bytes.data() : nullptr;
}

CVOpenGLESTexture::~CVOpenGLESTexture()
{
    if (name != 0)
        glDeleteTextures(1, &name);
}

CVMetalTexture::~CVMetalTexture()
{
    MetalRelease(texture);
}

CVMetalTextureCache::~CVMetalTextureCache()
{
    MetalRelease(device);
}

CVReturn CVOpenGLESTextureCacheCreate(HostGLContext* context, CVOpenGLESTextureCacheRef* outCache)
{
    if (outCache == nullptr)
        return kCVReturnInvalidArgument;
    *outCache = nullptr;
    if (context == nullptr)
        return kCVReturnInvalidArgument;
    if (g_FailCacheCreation.exchange(false))
        return kCVReturnAllocationFailed;
    *outCache = new CVOpenGLESTextureCache();
    (*outCache)->context = context;
    return kCVReturnSuccess;
}

CVReturn CVOpenGLESTextureCacheCreateTextureFromImage(CVOpenGLESTextureCacheRef cache, CVImageBufferRef buffer,
                                                      uint32_t target, int32_t internalFormat, int32_t width,
                                                      int32_t height, uint32_t format, uint32_t type, size_t plane,
                                                      CVOpenGLESTextureRef* outTexture)
{
    if (outTexture == nullptr)
        return kCVReturnInvalidArgument;
    *outTexture = nullptr;
    if (cache == nullptr || buffer == nullptr || plane != 0 || target != GL_TEXTURE_2D || internalFormat != GL_RGBA ||
        format != GL_BGRA_EXT || type != GL_UNSIGNED_BYTE || width != static_cast<int32_t>(buffer->width) ||
        height != static_cast<int32_t>(buffer->height))
        return kCVReturnInvalidArgument;
    if (g_FailTextureCreation.exchange(false))
        return kCVReturnAllocationFailed;
    // The one upload of the stand-in: a system's cache shares the buffer's memory instead. GL
    // ES on Mesa takes RGBA, so the pixels are swizzled on the way.
    std::vector<uint8_t> rgba(buffer->bytes.size());
    for (size_t i = 0; i < rgba.size(); i += kPixelBufferBytesPerPixel)
    {
        rgba[i + 0] = buffer->bytes[i + 2];
        rgba[i + 1] = buffer->bytes[i + 1];
        rgba[i + 2] = buffer->bytes[i + 0];
        rgba[i + 3] = buffer->bytes[i + 3];
    }
    GLint previous = 0;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &previous);
    auto* texture = new CVOpenGLESTexture();
    texture->target = target;
    glGenTextures(1, &texture->name);
    glBindTexture(GL_TEXTURE_2D, texture->name);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(previous));
    g_TexturesMade.fetch_add(1);
    g_Uploads.fetch_add(1);
    *outTexture = texture;
    return kCVReturnSuccess;
}

uint32_t CVOpenGLESTextureGetName(CVOpenGLESTextureRef texture) { return texture != nullptr ? texture->name : 0; }
uint32_t CVOpenGLESTextureGetTarget(CVOpenGLESTextureRef texture) { return texture != nullptr ? texture->target : 0; }

bool CVOpenGLESTextureIsFlipped(CVOpenGLESTextureRef texture)
{
    return texture != nullptr;
}

void CVOpenGLESTextureCacheFlush(CVOpenGLESTextureCacheRef cache, uint64_t)
{
    if (cache != nullptr)
        g_Flushes.fetch_add(1);
}

CVReturn CVMetalTextureCacheCreate(MTLDevice* device, CVMetalTextureCacheRef* outCache)
{
    if (outCache == nullptr)
        return kCVReturnInvalidArgument;
    *outCache = nullptr;
    if (device == nullptr)
        return kCVReturnInvalidArgument;
    if (g_FailCacheCreation.exchange(false))
        return kCVReturnAllocationFailed;
    *outCache = new CVMetalTextureCache();
    MetalAssign((*outCache)->device, device);
    return kCVReturnSuccess;
}

CVReturn CVMetalTextureCacheCreateTextureFromImage(CVMetalTextureCacheRef cache, CVImageBufferRef buffer,
                                                   uint32_t pixelFormat, size_t width, size_t height, size_t plane,
                                                   CVMetalTextureRef* outTexture)
{
    if (outTexture == nullptr)
        return kCVReturnInvalidArgument;
    *outTexture = nullptr;
    if (cache == nullptr || buffer == nullptr || plane != 0 || pixelFormat != kMetalBGRA8 || width != buffer->width ||
        height != buffer->height)
        return kCVReturnInvalidArgument;
    if (g_FailTextureCreation.exchange(false))
        return kCVReturnAllocationFailed;
    MTLTextureDescriptor* descriptor = MTLTextureDescriptor::texture2DDescriptorWithPixelFormat(
        pixelFormat, static_cast<uint32_t>(width), static_cast<uint32_t>(height), false);
    MTLTexture* metal = cache->device->newTextureWithDescriptor(descriptor);
    MetalRelease(descriptor);
    if (metal == nullptr)
        return kCVReturnAllocationFailed;
    const MTLRegion region{{0, 0, 0}, {static_cast<uint32_t>(width), static_cast<uint32_t>(height), 1}};
    metal->replaceRegion(region, 0, buffer->bytes.data(), static_cast<uint32_t>(buffer->bytesPerRow));
    auto* texture = new CVMetalTexture();
    texture->texture = metal;
    g_TexturesMade.fetch_add(1);
    g_Uploads.fetch_add(1);
    *outTexture = texture;
    return kCVReturnSuccess;
}

MTLTexture* CVMetalTextureGetTexture(CVMetalTextureRef texture) { return texture != nullptr ? texture->texture : nullptr; }

void CVMetalTextureCacheFlush(CVMetalTextureCacheRef cache, uint64_t)
{
    if (cache != nullptr)
        g_Flushes.fetch_add(1);
}

CVTextureCacheCounters CVTextureCacheCountersNow()
{
    return CVTextureCacheCounters{g_TexturesMade.load(), g_Uploads.load(), g_Flushes.load()};
}

void CVInjectTextureCacheFailure(bool cacheCreation, bool textureCreation)
{
    g_FailCacheCreation = cacheCreation;
    g_FailTextureCreation = textureCreation;
}
