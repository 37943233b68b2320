#include "Classes/CMVideoSampling.h"

#include "Classes/KestoDisplaySurface.h"
#include "Kits/Host/HostCapture.h"
#include "Runtime/Gfx/GLES/GLESDispatch.h"
#include "Runtime/Gfx/GfxDeviceCreation.h"

#include <GLES2/gl2.h>
#include <GLES2/gl2ext.h>

#include <utility>

namespace
{
void CheckSamplingGL(const char* file = __builtin_FILE(), int line = __builtin_LINE())
{
    CheckErrorGLES(file, line);
}

bool GLESSelected()
{
    const int api = GetSelectedRenderingAPI();
    return api == apiOpenGLES2 || api == apiOpenGLES3;
}
} // namespace

void InitVideoSampling(CMVideoSampling* sampling)
{
    *sampling = CMVideoSampling();
    if (KestoSystemAtLeast50())
        sampling->cvTextureCache = NewVideoTextureCache();
    else
    {
        GLES().GenTextures(2, sampling->glTex);
        CheckSamplingGL();
    }
}

void ReleaseVideoSampling(CMVideoSampling* sampling)
{
    CVBufferRelease(sampling->cvImageBuffer);
    CVBufferRelease(sampling->cvTextureCacheTexture);
    CVBufferRelease(sampling->cvTextureCache);
    sampling->cvImageBuffer = nullptr;
    sampling->cvTextureCacheTexture = nullptr;
    sampling->cvTextureCache = nullptr;
    if (sampling->glTex[0] != 0 || sampling->glTex[1] != 0)
    {
        GLES().DeleteTextures(2, sampling->glTex);
        CheckSamplingGL();
        sampling->glTex[0] = sampling->glTex[1] = 0;
    }
}

uintptr_t SampleVideoBuffer(CMVideoSampling* sampling, const HostSampleBuffer* sample, int* outWidth, int* outHeight)
{
    CVBufferRelease(sampling->cvImageBuffer);
    sampling->cvImageBuffer = nullptr;
    CVImageBufferRef image = CMSampleBufferGetImageBuffer(sample);
    CVBufferRetain(image);
    const int width = static_cast<int>(CVPixelBufferGetWidth(image));
    const int height = static_cast<int>(CVPixelBufferGetHeight(image));
    if (outWidth != nullptr)
        *outWidth = width;
    if (outHeight != nullptr)
        *outHeight = height;

    uintptr_t texture = 0;
    if (sampling->cvTextureCache != nullptr)
    {
        CVBufferRelease(sampling->cvTextureCacheTexture);
        sampling->cvTextureCacheTexture = nullptr;
        FlushVideoTextureCache(sampling->cvTextureCache);
        sampling->cvTextureCacheTexture = NewTextureFromImageBuffer(sampling->cvTextureCache, image, width, height);
        texture = TextureHandleOfCacheTexture(sampling->cvTextureCacheTexture);
    }
    else if (sampling->glTex[1] != 0 && image != nullptr)
    {
        CVPixelBufferLockBaseAddress(image, 0);
        GLES().BindTexture(GL_TEXTURE_2D, sampling->glTex[1]);
        CheckSamplingGL();
        // OpenGL ES takes BGRA pixels only as their own internal format (the BGRA8888
        // extension); the platform's driver also took RGBA there.
        GLES().TexImage2D(GL_TEXTURE_2D, 0, GL_BGRA_EXT, width, height, 0, GL_BGRA_EXT, GL_UNSIGNED_BYTE,
                          CVPixelBufferGetBaseAddress(image));
        CheckSamplingGL();
        CVPixelBufferUnlockBaseAddress(image, 0);
        std::swap(sampling->glTex[0], sampling->glTex[1]);
        texture = sampling->glTex[0];
    }
    sampling->cvImageBuffer = image;

    if (texture != 0 && GLESSelected())
    {
        GLES().BindTexture(GL_TEXTURE_2D, static_cast<GLuint>(texture));
        CheckSamplingGL();
        GLES().TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        CheckSamplingGL();
        GLES().TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        CheckSamplingGL();
        GLES().TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        CheckSamplingGL();
        GLES().TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        CheckSamplingGL();
        GLES().BindTexture(GL_TEXTURE_2D, 0);
        CheckSamplingGL();
    }
    return texture;
}

uintptr_t CurrentSampledTexture(CMVideoSampling* sampling)
{
    return TextureHandleOfCacheTexture(sampling->cvTextureCacheTexture);
}
