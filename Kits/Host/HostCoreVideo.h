#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <vector>

class HostGLContext;
class MTLDevice;
class MTLTexture;

// Core Video in our host layer: 32-bit BGRA pixel buffers, and texture caches that wrap a buffer
// as an OpenGL ES texture (its pixels uploaded once, when the texture is made) or as a Metal
// texture of the recording layer. Objects are reference-counted like Core Video's; the
// functions below keep Core Video's names and status codes.

using CVReturn = int32_t;
constexpr CVReturn kCVReturnSuccess = 0;
constexpr CVReturn kCVReturnError = -6660;
constexpr CVReturn kCVReturnInvalidArgument = -6661;
constexpr CVReturn kCVReturnInvalidPixelFormat = -6680;
constexpr CVReturn kCVReturnAllocationFailed = -6662;

// The four characters "BGRA".
constexpr uint32_t kCVPixelFormatType_32BGRA = 0x42475241;
constexpr uint32_t kCVPixelBufferLock_ReadOnly = 1;

class CVObject
{
public:
    virtual ~CVObject() = default;
    void Retain() { m_References.fetch_add(1); }
    void Release()
    {
        if (m_References.fetch_sub(1) == 1)
            delete this;
    }

protected:
    CVObject() = default;

private:
    std::atomic<int> m_References{1};
};

// Rows of 4-byte pixels, top row first.
class CVPixelBuffer final : public CVObject
{
public:
    CVPixelBuffer(size_t width, size_t height);
    size_t width;
    size_t height;
    size_t bytesPerRow;
    std::vector<uint8_t> bytes;
    int lockCount = 0;
};
using CVPixelBufferRef = CVPixelBuffer*;
using CVImageBufferRef = CVPixelBuffer*;

// What a pixel buffer is made with; the compatibility flags say which API will wrap it.
struct CVPixelBufferAttributes
{
    uint32_t pixelFormat = kCVPixelFormatType_32BGRA;
    size_t width = 0;
    size_t height = 0;
    bool hasIOSurfaceProperties = false;
    bool openGLESCompatibility = false;
    bool metalCompatibility = false;
};

CVReturn CVPixelBufferCreate(size_t width, size_t height, uint32_t pixelFormat, const CVPixelBufferAttributes* attributes,
                             CVPixelBufferRef* outBuffer);
// Null is allowed.
void CVBufferRetain(CVObject* object);
void CVBufferRelease(CVObject* object);
size_t CVPixelBufferGetWidth(CVPixelBufferRef buffer);
size_t CVPixelBufferGetHeight(CVPixelBufferRef buffer);
size_t CVPixelBufferGetBytesPerRow(CVPixelBufferRef buffer);
CVReturn CVPixelBufferLockBaseAddress(CVPixelBufferRef buffer, uint32_t flags);
CVReturn CVPixelBufferUnlockBaseAddress(CVPixelBufferRef buffer, uint32_t flags);
// Null unless the buffer is locked.
void* CVPixelBufferGetBaseAddress(CVPixelBufferRef buffer);

// A texture a cache made over a pixel buffer.
class CVOpenGLESTexture final : public CVObject
{
public:
    ~CVOpenGLESTexture() override;
    uint32_t name = 0;
    uint32_t target = 0;
};
using CVOpenGLESTextureRef = CVOpenGLESTexture*;

class CVOpenGLESTextureCache final : public CVObject
{
public:
    HostGLContext* context = nullptr;
};
using CVOpenGLESTextureCacheRef = CVOpenGLESTextureCache*;

class CVMetalTexture final : public CVObject
{
public:
    ~CVMetalTexture() override;
    MTLTexture* texture = nullptr;
};
using CVMetalTextureRef = CVMetalTexture*;

class CVMetalTextureCache final : public CVObject
{
public:
    ~CVMetalTextureCache() override;
    MTLDevice* device = nullptr;
};
using CVMetalTextureCacheRef = CVMetalTextureCache*;

// A cache in the context's share group; fails without a context.
CVReturn CVOpenGLESTextureCacheCreate(HostGLContext* context, CVOpenGLESTextureCacheRef* outCache);
// A GL texture of plane 0 of the buffer (the context's current). Internal format GL_RGBA with
// format GL_BGRA_EXT and type GL_UNSIGNED_BYTE is what BGRA buffers take; other combinations,
// a size other than the buffer's or a plane other than 0 fail.
CVReturn CVOpenGLESTextureCacheCreateTextureFromImage(CVOpenGLESTextureCacheRef cache, CVImageBufferRef buffer,
                                                      uint32_t target, int32_t internalFormat, int32_t width,
                                                      int32_t height, uint32_t format, uint32_t type, size_t plane,
                                                      CVOpenGLESTextureRef* outTexture);
uint32_t CVOpenGLESTextureGetName(CVOpenGLESTextureRef texture);
uint32_t CVOpenGLESTextureGetTarget(CVOpenGLESTextureRef texture);
// Rows of a buffer run from the top, GL's from the bottom.
bool CVOpenGLESTextureIsFlipped(CVOpenGLESTextureRef texture);
void CVOpenGLESTextureCacheFlush(CVOpenGLESTextureCacheRef cache, uint64_t options);

CVReturn CVMetalTextureCacheCreate(MTLDevice* device, CVMetalTextureCacheRef* outCache);
// A texture of the pixel format (80 for BGRA buffers) over plane 0 of the buffer.
CVReturn CVMetalTextureCacheCreateTextureFromImage(CVMetalTextureCacheRef cache, CVImageBufferRef buffer,
                                                   uint32_t pixelFormat, size_t width, size_t height, size_t plane,
                                                   CVMetalTextureRef* outTexture);
MTLTexture* CVMetalTextureGetTexture(CVMetalTextureRef texture);
void CVMetalTextureCacheFlush(CVMetalTextureCacheRef cache, uint64_t options);

// What the caches did, for tests and benchmarks.
struct CVTextureCacheCounters
{
    uint64_t texturesMade = 0;
    uint64_t uploads = 0;
    uint64_t flushes = 0;
};
CVTextureCacheCounters CVTextureCacheCountersNow();
// Tests make cache creation fail, as a system does when it is out of resources.
void CVInjectTextureCacheFailure(bool cacheCreation, bool textureCreation);
