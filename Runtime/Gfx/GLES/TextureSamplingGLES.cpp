#include "Runtime/Gfx/GLES/TextureSamplingGLES.h"

#include "Runtime/Gfx/GLES/GLESDispatch.h"
#include "Runtime/Gfx/GraphicsCaps.h"

#include <GLES2/gl2.h>
#include <GLES2/gl2ext.h>

#include <algorithm>

void ApplyTextureSamplingGLES(const GLESDispatch& gl, const GraphicsCaps& caps, unsigned target, int filter, int wrap,
                              int anisoLevel, bool hasMipMaps)
{
    if (caps.hasAnisoFilter)
        gl.TexParameterf(target, GL_TEXTURE_MAX_ANISOTROPY_EXT,
                         static_cast<GLfloat>(std::min(anisoLevel, caps.maxAnisoLevel)));
    const GLint wrapMode = wrap == 0 ? GL_REPEAT : GL_CLAMP_TO_EDGE;
    gl.TexParameteri(target, GL_TEXTURE_WRAP_S, wrapMode);
    gl.TexParameteri(target, GL_TEXTURE_WRAP_T, wrapMode);
    // Trilinear needs a mip chain; without one it is bilinear.
    if (filter == 2 && !hasMipMaps)
        filter = 1;
    const GLint magnification = filter == 0 ? GL_NEAREST : GL_LINEAR;
    GLint minification = magnification;
    if (hasMipMaps)
        minification = filter == 0   ? GL_NEAREST_MIPMAP_NEAREST
                       : filter == 1 ? GL_LINEAR_MIPMAP_NEAREST
                                     : GL_LINEAR_MIPMAP_LINEAR;
    gl.TexParameteri(target, GL_TEXTURE_MAG_FILTER, magnification);
    gl.TexParameteri(target, GL_TEXTURE_MIN_FILTER, minification);
}
