#pragma once

#include "Runtime/Gfx/GLES/RenderSurfaceGLES30.h"

#include <cstdint>
#include <map>
#include <tuple>

// The surfaces of one framebuffer: up to four colours, a depth and the cube face (-1 when
// not a cube face).
struct FramebufferKeyGLES30
{
    int32_t colorCount = 0;
    RenderSurfaceGLES30* colors[4] = {nullptr, nullptr, nullptr, nullptr};
    RenderSurfaceGLES30* depth = nullptr;
    int32_t face = -1;

    bool Uses(const RenderSurfaceGLES30* surface) const;
    friend bool operator==(const FramebufferKeyGLES30&, const FramebufferKeyGLES30&) = default;
};

// Ordered by colour count, depth address, face, then the colour addresses.
struct FramebufferKeyOrderGLES30
{
    bool operator()(const FramebufferKeyGLES30& a, const FramebufferKeyGLES30& b) const;
};

struct FramebufferGLES30
{
    uint32_t framebuffer = 0;
    // A framebuffer the shell made and owns: the cache names it but never deletes it.
    bool adopted = false;
    FramebufferKeyGLES30 key;

    // The first colour surface that is present and not a dummy; null when there is none.
    RenderSurfaceGLES30* FirstColorAttachment() const;
    int FirstColorAttachmentIndex() const;
};

// One framebuffer object per combination of surfaces and face, made on first use, and the
// one-sample auxiliary renderbuffers blits go through.
class FramebufferCacheGLES30
{
public:
    FramebufferCacheGLES30() = default;
    // Deletes every framebuffer and auxiliary renderbuffer it still names.
    ~FramebufferCacheGLES30();
    FramebufferCacheGLES30(const FramebufferCacheGLES30&) = delete;
    FramebufferCacheGLES30& operator=(const FramebufferCacheGLES30&) = delete;

    // With an existing name (not -1) the record takes it (an existing record too, since the
    // shell rebuilds its framebuffers under the same surfaces) and nothing is attached.
    FramebufferGLES30* GetOrCreate(const FramebufferKeyGLES30& key, int64_t existingName = -1);
    RenderBufferGLES30* GetOrCreateRenderbuffer(uint32_t internalFormat, int width, int height);
    FramebufferGLES30* GetOrCreateForFormats(uint32_t colorFormat, uint32_t depthFormat, int width, int height);
    // Deletes every framebuffer that uses the surface.
    void RemoveSurface(const RenderSurfaceGLES30* surface);
    // The context lost its objects: records are dropped without GL calls.
    void ForgetAll();
    size_t FramebufferCount() const { return m_Framebuffers.size(); }

private:
    void DeleteAll();

    std::map<FramebufferKeyGLES30, FramebufferGLES30*, FramebufferKeyOrderGLES30> m_Framebuffers;
    std::map<std::tuple<uint32_t, int, int>, RenderBufferGLES30*> m_Renderbuffers;
};

// Binds the record's framebuffer with its draw buffers, invalidating its surfaces whose
// contents were discarded.
void BindFramebufferGLES30(FramebufferGLES30& framebuffer);
// Binds the default framebuffer record's (the shell's back buffer), or framebuffer 0 without one.
void BindDefaultFramebufferGLES30();

// The status name logged for an incomplete framebuffer.
const char* FramebufferStatusNameGLES30(uint32_t status);
