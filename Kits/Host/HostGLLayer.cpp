#include "Kits/Host/HostGLLayer.h"

#include <GLES3/gl3.h>

const HostGLFrame& HostGLLayer::GetLastFrame() const
{
    return m_ShowsInWindow ? HostGLLastPresentedFrame() : m_LastFrame;
}

bool HostGLLayer::RenderbufferStorageFromDrawable(HostGLLayer* layer)
{
    if (HostGLCurrentContext() == nullptr)
        return false;
    if (layer == nullptr)
    {
        glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, 0, 0);
        return true;
    }
    const GLenum format = layer->m_ColorFormat == HostGLColorFormat::RGB565 ? GL_RGB565 : GL_RGBA8;
    layer->m_StorageWidth = layer->GetDrawableWidth();
    layer->m_StorageHeight = layer->GetDrawableHeight();
    glRenderbufferStorage(GL_RENDERBUFFER, format, layer->m_StorageWidth, layer->m_StorageHeight);
    return glGetError() == GL_NO_ERROR;
}

bool HostGLLayer::PresentRenderbuffer(uint32_t renderbuffer)
{
    if (HostGLCurrentContext() == nullptr || renderbuffer == 0 || m_StorageWidth <= 0 || m_StorageHeight <= 0)
        return false;
    GLint previousFramebuffer = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previousFramebuffer);
    // The drawable is read through a framebuffer of the layer's own, made once.
    if (m_ReadFramebuffer == 0)
        glGenFramebuffers(1, &m_ReadFramebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, m_ReadFramebuffer);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, renderbuffer);
    const bool presented =
        HostGLPresentFramebuffer(m_ReadFramebuffer, m_StorageWidth, m_StorageHeight, &m_LastFrame, m_ShowsInWindow);
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(previousFramebuffer));
    if (presented)
        ++m_PresentCount;
    return presented;
}

void HostGLLayer::ReleaseGLObjects()
{
    if (m_ReadFramebuffer != 0 && HostGLCurrentContext() != nullptr)
        glDeleteFramebuffers(1, &m_ReadFramebuffer);
    m_ReadFramebuffer = 0;
}
