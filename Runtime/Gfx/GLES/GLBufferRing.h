#pragma once

#include <GLES2/gl2.h>

#include <cstddef>
#include <vector>

// A ring of GL buffers of one target that the dynamic buffer writes in turn: data is staged in
// client memory and uploaded into the next buffer on release, so that a write never waits for
// the GPU to finish with the buffer it drew from last. In mapped mode a single buffer is
// orphaned and written through a mapping instead.
class GLBufferRing
{
public:
    GLBufferRing(GLenum target, size_t size, size_t count, bool mapped);
    ~GLBufferRing();
    GLBufferRing(const GLBufferRing&) = delete;
    GLBufferRing& operator=(const GLBufferRing&) = delete;

    // Generates the names and, unless mapped, gives each its storage.
    void CreateBuffers();
    // The names died with the context: new ones with the same storage sizes.
    void RecreateBuffers();
    // Memory to write size bytes into; null when none can be had.
    void* Acquire(size_t size);
    // Uploads the used bytes (0: the size acquired) into the next buffer, which becomes current.
    void Release(size_t used);

    // The buffer holding the last released data; 0 before the first release.
    GLuint CurrentBuffer() const { return m_Current < m_Names.size() ? m_Names[m_Current] : 0; }
    // Bytes of storage the next buffer has now.
    size_t NextBufferSize() const { return m_Next < m_Sizes.size() ? m_Sizes[m_Next] : 0; }
    GLenum Target() const { return m_Target; }
    size_t BufferCount() const { return m_Names.size(); }
    GLuint Name(size_t index) const { return m_Names[index]; }

private:
    void* Map(size_t size);
    void ReleaseMapped(size_t used);
    void ReleaseToNextBuffer(size_t used);
    void DropRecords();
    bool MappingAvailable() const;

    GLenum m_Target;
    std::vector<GLuint> m_Names;
    std::vector<size_t> m_Sizes;
    bool m_Mapped;
    size_t m_Next = 0;
    size_t m_Current = static_cast<size_t>(-1);
    void* m_Staging = nullptr;
    size_t m_StagingCapacity = 0;
    size_t m_Requested = 0;
};
