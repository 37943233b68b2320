#include "Runtime/Gfx/GLES/GfxDeviceGLES20.h"

#include "Runtime/Gfx/GLES/GLESDispatch.h"
#include "Runtime/Gfx/GLES/TextureFormatsGLES.h"
#include "Runtime/Textures/Image/ImageOperations.h"
#include "Runtime/Textures/Image/TextureFormat.h"

#include <memory>

namespace
{
bool IsReadableImageFormat(int format)
{
    return format == kTexFormatAlpha8 || format == kTexFormatRGB24 || format == kTexFormatRGBA32 ||
           format == kTexFormatARGB32 || format == kTexFormatRGB565;
}

GLint ImplementationReadValue(GLenum name)
{
    GLint value = 0;
    GLES().GetIntegerv(name, &value);
    return value;
}
} // namespace

bool GfxDeviceGLES20::ReadbackImage(ImageView& image, int left, int bottom, int width, int height, int destX,
                                    int destY)
{
    BindTargetsIfNeeded();
    const GLESDispatch& gl = GLES();
    GLint remembered = 0;
    gl.GetIntegerv(GL_FRAMEBUFFER_BINDING, &remembered);
    RenderSurfaceGLES20* temporary = ResolveCurrentIntoTemporary();
    gl.PixelStorei(GL_PACK_ALIGNMENT, 1);
    const int format = image.GetFormat();
    bool done = false;
    if (IsReadableImageFormat(format) && image.HasPixels() && width > 0 && height > 0)
    {
        const TextureFormatGLES entry = GetTextureFormatGLES(format);
        const bool matchesRead = entry.linearFormat != -1 &&
                                 entry.linearFormat == ImplementationReadValue(GL_IMPLEMENTATION_COLOR_READ_FORMAT) &&
                                 entry.type == ImplementationReadValue(GL_IMPLEMENTATION_COLOR_READ_TYPE);
        const ImageView region = image.GetSubImage(destX, destY, width, height);
        if (matchesRead && image.GetWidth() == width && region.HasPixels() && region.GetHeight() == height)
            gl.ReadPixels(left, bottom, width, height, static_cast<GLenum>(entry.linearFormat),
                          static_cast<GLenum>(entry.type), region.GetPixels());
        else
        {
            std::unique_ptr<uint8_t[]> scratch(new uint8_t[static_cast<size_t>(width) * height * 4]);
            gl.ReadPixels(left, bottom, width, height, GL_RGBA, GL_UNSIGNED_BYTE, scratch.get());
            const ImageView read(width, height, width * 4, kTexFormatRGBA32, scratch.get());
            BlitImageAt(image, destX, destY, read);
        }
        done = true;
    }
    gl.BindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(remembered));
    DestroyTemporarySurface(temporary);
    return done;
}
