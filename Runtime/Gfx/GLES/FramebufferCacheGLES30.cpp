#include "Runtime/Gfx/GLES/FramebufferCacheGLES30.h"

#include "Runtime/Foundation/Log/FormatString.h"
#include "Runtime/Foundation/Log/LogSink.h"
#include "Runtime/Gfx/GLES/BackBufferGLES30.h"
#include "Runtime/Gfx/GLES/GLESDispatch.h"

#include <GLES3/gl3.h>

#include <functional>
#include <vector>

namespace
{
GLuint CurrentFramebufferBinding()
{
    GLint framebuffer = 0;
    GLES().GetIntegerv(GL_FRAMEBUFFER_BINDING, &framebuffer);
    return static_cast<GLuint>(framebuffer);
}

void FreeRecord(FramebufferGLES30* record)
{
    if (record->framebuffer != 0 && !record->adopted)
        GLES().DeleteFramebuffers(1, &record->framebuffer);
    record->~FramebufferGLES30();
    MemoryFree(record, kMemGfxDevice);
}
} // namespace

bool FramebufferKeyGLES30::Uses(const RenderSurfaceGLES30* surface) const
{
    for (int i = 0; i < colorCount && i < 4; ++i)
        if (colors[i] == surface)
            return true;
    return depth == surface;
}

bool FramebufferKeyOrderGLES30::operator()(const FramebufferKeyGLES30& a, const FramebufferKeyGLES30& b) const
{
    const std::less<const void*> before;
    if (a.colorCount != b.colorCount)
        return a.colorCount < b.colorCount;
    if (a.depth != b.depth)
        return before(a.depth, b.depth);
    if (a.face != b.face)
        return a.face < b.face;
    for (int i = 0; i < 4; ++i)
        if (a.colors[i] != b.colors[i])
            return before(a.colors[i], b.colors[i]);
    return false;
}

RenderSurfaceGLES30* FramebufferGLES30::FirstColorAttachment() const
{
    const int index = FirstColorAttachmentIndex();
    return index >= 0 ? key.colors[index] : nullptr;
}

int FramebufferGLES30::FirstColorAttachmentIndex() const
{
    for (int i = 0; i < key.colorCount && i < 4; ++i)
        if (key.colors[i] != nullptr && !key.colors[i]->IsDummy())
            return i;
    return -1;
}

const char* FramebufferStatusNameGLES30(uint32_t status)
{
    switch (status)
    {
    case GL_FRAMEBUFFER_INCOMPLETE_ATTACHMENT: return "INCOMPLETE_ATTACHMENT";
    case GL_FRAMEBUFFER_INCOMPLETE_MISSING_ATTACHMENT: return "INCOMPLETE_MISSING_ATTACHMENT";
    case GL_FRAMEBUFFER_INCOMPLETE_DIMENSIONS: return "INCOMPLETE_DIMENSIONS";
    case GL_FRAMEBUFFER_UNSUPPORTED: return "UNSUPPORTED";
    default: return "unknown error";
    }
}

FramebufferCacheGLES30::~FramebufferCacheGLES30()
{
    DeleteAll();
}

FramebufferGLES30* FramebufferCacheGLES30::GetOrCreate(const FramebufferKeyGLES30& key, int64_t existingName)
{
    const auto found = m_Framebuffers.find(key);
    if (found != m_Framebuffers.end())
    {
        if (existingName != -1)
        {
            found->second->framebuffer = static_cast<uint32_t>(existingName);
            found->second->adopted = true;
        }
        return found->second;
    }
    void* memory = MemoryAllocate(sizeof(FramebufferGLES30), alignof(FramebufferGLES30), kMemGfxDevice, 0, "",
                                  __LINE__);
    FramebufferGLES30* record = new (memory) FramebufferGLES30();
    record->key = key;
    if (existingName != -1)
    {
        record->framebuffer = static_cast<uint32_t>(existingName);
        record->adopted = true;
        m_Framebuffers[record->key] = record;
        return record;
    }
    const GLESDispatch& gl = GLES();
    const GLuint previous = CurrentFramebufferBinding();
    gl.GenFramebuffers(1, &record->framebuffer);
    gl.BindFramebuffer(GL_FRAMEBUFFER, record->framebuffer);
    for (int i = 0; i < key.colorCount && i < 4; ++i)
        if (key.colors[i] != nullptr && !key.colors[i]->IsDummy())
            key.colors[i]->AttachAsColor(i, key.face);
    if (key.depth != nullptr)
        key.depth->AttachAsDepth(key.face);
    const GLenum status = gl.CheckFramebufferStatus(GL_FRAMEBUFFER);
    if (status != GL_FRAMEBUFFER_COMPLETE)
    {
        const std::string message =
            FormatString("Framebuffer is not complete: %s", FramebufferStatusNameGLES30(status));
        ReportLogMessage(message.c_str(), 0, "", 0, kLogModeError, 0);
    }
    gl.BindFramebuffer(GL_FRAMEBUFFER, previous);
    m_Framebuffers[record->key] = record;
    return record;
}

RenderBufferGLES30* FramebufferCacheGLES30::GetOrCreateRenderbuffer(uint32_t internalFormat, int width, int height)
{
    RenderBufferGLES30*& entry = m_Renderbuffers[{internalFormat, width, height}];
    if (entry == nullptr)
        entry = NewSurfaceGLES30<RenderBufferGLES30>(internalFormat, width, height, 1, 0u);
    return entry;
}

FramebufferGLES30* FramebufferCacheGLES30::GetOrCreateForFormats(uint32_t colorFormat, uint32_t depthFormat, int width,
                                                                 int height)
{
    FramebufferKeyGLES30 key;
    if (colorFormat != 0)
    {
        key.colors[0] = GetOrCreateRenderbuffer(colorFormat, width, height);
        key.colorCount = 1;
    }
    if (depthFormat != 0)
        key.depth = GetOrCreateRenderbuffer(depthFormat, width, height);
    return GetOrCreate(key);
}

void FramebufferCacheGLES30::RemoveSurface(const RenderSurfaceGLES30* surface)
{
    std::vector<FramebufferGLES30*> users;
    for (const auto& [key, record] : m_Framebuffers)
        if (key.Uses(surface))
            users.push_back(record);
    for (FramebufferGLES30* record : users)
    {
        m_Framebuffers.erase(record->key);
        FreeRecord(record);
    }
}

void FramebufferCacheGLES30::ForgetAll()
{
    for (auto& [key, record] : m_Framebuffers)
        record->framebuffer = 0;
    for (auto& [key, renderbuffer] : m_Renderbuffers)
        renderbuffer->renderbuffer = 0;
    DeleteAll();
}

void FramebufferCacheGLES30::DeleteAll()
{
    // Records are keyed by their own copy of the key: the map goes before the records.
    std::vector<FramebufferGLES30*> records;
    for (auto& [key, record] : m_Framebuffers)
        records.push_back(record);
    m_Framebuffers.clear();
    for (FramebufferGLES30* record : records)
        FreeRecord(record);
    for (auto& [key, renderbuffer] : m_Renderbuffers)
        DeleteSurfaceGLES30(renderbuffer);
    m_Renderbuffers.clear();
}

void BindFramebufferGLES30(FramebufferGLES30& framebuffer)
{
    const FramebufferKeyGLES30& key = framebuffer.key;
    const bool system = framebuffer.framebuffer == 0;
    GLenum drawBuffers[4];
    GLenum invalidate[6];
    int drawCount = 0, invalidateCount = 0;
    for (int j = 0; j < key.colorCount && j < 4; ++j)
    {
        RenderSurfaceGLES30* color = key.colors[j];
        // Draw buffer j must name attachment j or nothing.
        drawBuffers[drawCount++] = color != nullptr ? GL_COLOR_ATTACHMENT0 + static_cast<GLenum>(j) : GL_NONE;
        if (color == nullptr)
            continue;
        if (color->shouldDiscard)
        {
            invalidate[invalidateCount++] = system ? GLenum(GL_COLOR) : GL_COLOR_ATTACHMENT0 + static_cast<GLenum>(j);
            color->shouldDiscard = false;
        }
    }
    if (RenderSurfaceGLES30* depth = key.depth; depth != nullptr && depth->shouldDiscard && !depth->IsDummy())
    {
        invalidate[invalidateCount++] = system ? GLenum(GL_DEPTH) : GLenum(GL_DEPTH_ATTACHMENT);
        invalidate[invalidateCount++] = system ? GLenum(GL_STENCIL) : GLenum(GL_STENCIL_ATTACHMENT);
        depth->shouldDiscard = false;
    }
    const GLESDispatch& gl = GLES();
    gl.BindFramebuffer(GL_FRAMEBUFFER, framebuffer.framebuffer);
    // The default framebuffer (name 0) takes only GL_BACK as its draw buffer.
    if (system)
    {
        const GLenum back = GL_BACK;
        gl.DrawBuffers(1, &back);
    }
    else
        gl.DrawBuffers(drawCount, drawBuffers);
    if (invalidateCount > 0)
        gl.InvalidateFramebuffer(GL_FRAMEBUFFER, invalidateCount, invalidate);
}

void BindDefaultFramebufferGLES30()
{
    FramebufferGLES30* record = GetDefaultFramebufferGLES30();
    const GLESDispatch& gl = GLES();
    const GLuint name = record != nullptr ? record->framebuffer : 0;
    gl.BindFramebuffer(GL_FRAMEBUFFER, name);
    const GLenum buffer = name != 0 ? GLenum(GL_COLOR_ATTACHMENT0) : GLenum(GL_BACK);
    gl.DrawBuffers(1, &buffer);
}
