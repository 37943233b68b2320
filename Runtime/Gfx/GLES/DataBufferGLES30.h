#pragma once

#include <GLES3/gl3.h>

#include <cstdint>

class BufferPoolGLES30;

// What a pooled buffer holds; each kind has its own GL target and usage, and its own free set
// in the pool.
enum DataBufferBindingGLES30 : uint32_t
{
    kDataBufferStaticVertices = 0,
    kDataBufferDynamicVertices = 1,
    kDataBufferFeedbackOutput = 2,
    kDataBufferStaticIndices = 3,
    kDataBufferDynamicIndices = 4,
    kDataBufferStaticUniforms = 5,
    kDataBufferDynamicUniforms = 6,
};
constexpr int kDataBufferBindingCount = 7;

// Write, invalidate the buffer, no synchronisation: a recycled buffer is never one the GPU may
// still read (see BufferPoolGLES30).
constexpr GLbitfield kMapWriteInvalidateUnsynchronized = 0x2A;
// The same with an explicit flush of the written range.
constexpr GLbitfield kMapWriteInvalidateFlushUnsynchronized = 0x3A;

// One GL buffer object of the OpenGL ES 3.0 buffers, made and recycled by a BufferPoolGLES30.
// The GL name is generated on construction; storage is specified on first use.
class DataBufferGLES30
{
public:
    DataBufferGLES30(BufferPoolGLES30& pool, int32_t size, uint32_t binding);
    ~DataBufferGLES30();
    DataBufferGLES30(const DataBufferGLES30&) = delete;
    DataBufferGLES30& operator=(const DataBufferGLES30&) = delete;

    // The context lost its objects: the name is dropped without a GL call.
    void ForgetName();
    // glBufferData of size bytes (data may be null).
    void SetData(int32_t size, const void* data);
    void RecordStorage(int32_t size);
    // Storage of at least size bytes, keeping a larger one.
    void EnsureStorage(int32_t size);
    // Writes a range; the whole range of a buffer without storage is one glBufferData.
    void Update(int32_t offset, int32_t length, const void* data);
    // A mapping of the range (gives the buffer storage first); null when GL refuses.
    void* Map(int32_t offset, int32_t length, GLbitfield access);
    void FlushMappedRange(int32_t offset, int32_t length);
    void Unmap();
    void MarkUsedByGPU();
    // Drawn in this frame or the one before: the GPU may still read it.
    bool IsRecentlyUsed() const;
    // Back to the pool; the caller drops its pointer.
    void Release();

    BufferPoolGLES30& GetPool() const { return *m_Pool; }
    GLuint GetName() const { return m_Name; }
    int32_t GetSize() const { return m_Size; }
    uint32_t GetBinding() const { return m_Binding; }
    GLenum GetTarget() const { return m_Target; }
    GLenum GetUsage() const { return m_Usage; }
    bool HasStorage() const { return m_HasStorage; }
    int32_t GetGPUUseFrame() const { return m_GPUUseFrame; }

private:
    BufferPoolGLES30* m_Pool;
    GLuint m_Name = 0;
    int32_t m_Size;
    uint32_t m_Binding;
    GLenum m_Target;
    GLenum m_Usage;
    bool m_HasStorage = false;
    int32_t m_GPUUseFrame = 0;
};

// Frees a buffer object without giving it to its pool (its name deleted when not 0).
void DestroyDataBufferGLES30(DataBufferGLES30* buffer);
// Gives a held buffer back to its pool and clears the holder's pointer.
void ReleaseDataBufferGLES30(DataBufferGLES30*& buffer);
// The context lost the held buffer's name: frees the object without a GL call and clears the
// holder's pointer. Giving it to the pool would let a dead name be drawn from again.
void ForgetDataBufferGLES30(DataBufferGLES30*& buffer);
