#pragma once

#include "Runtime/Gfx/GLES/DataBufferGLES30.h"

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

// Recycles the GL buffers of the OpenGL ES 3.0 buffers. A given-back buffer waits until no
// draw of the last two frames can read it, then serves the next request of its kind whose size
// it covers by less than twice; buffers idle for long (sooner when large) are deleted at the
// collection every tenth frame. Used only on the thread that owns the context.
class BufferPoolGLES30
{
public:
    static constexpr int kCollectionInterval = 10;
    static constexpr float kCollectionScore = 59.0f;

    BufferPoolGLES30() = default;
    // Deletes the GL names of every buffer it still holds: destroy it while its context lives.
    ~BufferPoolGLES30();
    BufferPoolGLES30(const BufferPoolGLES30&) = delete;
    BufferPoolGLES30& operator=(const BufferPoolGLES30&) = delete;

    DataBufferGLES30* Acquire(int32_t size, uint32_t binding);
    void Release(DataBufferGLES30* buffer);
    // End of a frame: pending buffers the GPU is done with become free; every tenth frame
    // long-idle free buffers are deleted.
    void AdvanceFrame();
    // The context lost its objects: every pending and free buffer goes without a GL call.
    void ForgetAll();
    // Deletes every pending and free buffer with its GL name (the context is about to go).
    void DeleteAll();

    int32_t GetFrame() const { return m_Frame; }
    const std::vector<DataBufferGLES30*>& GetPending() const { return m_Pending; }
    // Free buffers of a binding by size, smallest first (equal sizes in order of release).
    using FreeSet = std::vector<std::pair<int32_t, DataBufferGLES30*>>;
    const FreeSet& GetFreeSet(uint32_t binding) const;
    size_t GetFreeCount() const;

private:
    void Collect();
    void InsertFree(DataBufferGLES30* buffer);

    int32_t m_Frame = 0;
    std::vector<DataBufferGLES30*> m_Pending;
    // One per binding, and one for the buffers of an invalid binding. Sorted vectors: a
    // release in a warm frame allocates nothing.
    FreeSet m_Free[kDataBufferBindingCount + 1];
};

// The process-wide pool of the OpenGL ES 3.0 buffers, made on first use and never destroyed.
BufferPoolGLES30& GetBufferPoolGLES30();
