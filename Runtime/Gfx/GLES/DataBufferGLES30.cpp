#include "Runtime/Gfx/GLES/DataBufferGLES30.h"

#include "Runtime/Foundation/Log/Console.h"
#include "Runtime/Foundation/Memory/MemoryHub.h"
#include "Runtime/Gfx/GLES/BufferPoolGLES30.h"
#include "Runtime/Gfx/GLES/GLESDispatch.h"
#include "Runtime/Gfx/GLES/GLESEntryPoints.h"
#include "Runtime/Gfx/GLES/VBOGLES20.h"

#include <cstring>
#include <new>

namespace
{
struct BindingKind
{
    GLenum target;
    GLenum usage;
};

constexpr BindingKind kBindingKinds[kDataBufferBindingCount] = {
    {GL_ARRAY_BUFFER, GL_STATIC_DRAW},
    {GL_ARRAY_BUFFER, GL_DYNAMIC_DRAW},
    {GL_TRANSFORM_FEEDBACK_BUFFER, GL_STATIC_COPY},
    {GL_ELEMENT_ARRAY_BUFFER, GL_STATIC_DRAW},
    {GL_ELEMENT_ARRAY_BUFFER, GL_DYNAMIC_DRAW},
    {GL_UNIFORM_BUFFER, GL_STATIC_DRAW},
    {GL_UNIFORM_BUFFER, GL_DYNAMIC_DRAW},
};

// A target nothing else binds, so a buffer of an unknown kind still works.
constexpr BindingKind kInvalidBindingKind = {GL_COPY_WRITE_BUFFER, GL_DYNAMIC_DRAW};
} // namespace

DataBufferGLES30::DataBufferGLES30(BufferPoolGLES30& pool, int32_t size, uint32_t binding)
    : m_Pool(&pool), m_Size(size), m_Binding(binding)
{
    BindingKind kind = kInvalidBindingKind;
    if (binding < kDataBufferBindingCount)
        kind = kBindingKinds[binding];
    else
    {
        ConsolePrintfError("ERROR: Invalid DataBufferGLES30 binding: %d\n", static_cast<int>(binding));
        ConsolePrintfError("ERROR: Invalid DataBufferGLES30 usage: %d\n", static_cast<int>(binding));
    }
    m_Target = kind.target;
    m_Usage = kind.usage;
    GLES().GenBuffers(1, &m_Name);
}

DataBufferGLES30::~DataBufferGLES30()
{
    if (m_Name == 0)
        return;
    DropGLBufferStorageRecord(m_Name);
    GLES().DeleteBuffers(1, &m_Name);
}

void DataBufferGLES30::ForgetName()
{
    // The storage went with the context; only the memory record is ours to drop.
    if (m_HasStorage)
        DropGLBufferStorageRecord(m_Name);
    m_Name = 0;
    m_HasStorage = false;
}

void DataBufferGLES30::SetData(int32_t size, const void* data)
{
    const GLESDispatch& gl = GLES();
    gl.BindBuffer(m_Target, m_Name);
    gl.BufferData(m_Target, size, data, m_Usage);
    gl.BindBuffer(m_Target, 0);
    RecordStorage(size);
}

void DataBufferGLES30::RecordStorage(int32_t size)
{
    if (m_HasStorage)
        DropGLBufferStorageRecord(m_Name);
    m_Size = size;
    m_HasStorage = true;
    if (m_Name != 0)
        RecordGLBufferStorage(m_Name, static_cast<size_t>(size), this);
}

void DataBufferGLES30::EnsureStorage(int32_t size)
{
    if (!m_HasStorage || m_Size < size)
        SetData(size, nullptr);
}

void DataBufferGLES30::Update(int32_t offset, int32_t length, const void* data)
{
    if (!m_HasStorage)
    {
        if (offset == 0 && length == m_Size)
        {
            SetData(m_Size, data);
            return;
        }
        SetData(m_Size, nullptr);
    }
    // A range outside the storage would be refused by GL; nothing is written then.
    if (offset < 0 || length < 0 || offset > m_Size || length > m_Size - offset)
        return;
    const GLESDispatch& gl = GLES();
    gl.BindBuffer(m_Target, m_Name);
    gl.BufferSubData(m_Target, offset, length, data);
    gl.BindBuffer(m_Target, 0);
}

void* DataBufferGLES30::Map(int32_t offset, int32_t length, GLbitfield access)
{
    if (!m_HasStorage)
        SetData(m_Size, nullptr);
    const GLESEntryPoints& entries = GetGLESEntryPoints();
    if (entries.MapBufferRange == nullptr)
        return nullptr;
    const GLESDispatch& gl = GLES();
    gl.BindBuffer(m_Target, m_Name);
    void* pointer = entries.MapBufferRange(m_Target, offset, length, access);
    gl.BindBuffer(m_Target, 0);
    return pointer;
}

void DataBufferGLES30::FlushMappedRange(int32_t offset, int32_t length)
{
    const GLESEntryPoints& entries = GetGLESEntryPoints();
    if (entries.FlushMappedBufferRange == nullptr)
        return;
    const GLESDispatch& gl = GLES();
    gl.BindBuffer(m_Target, m_Name);
    entries.FlushMappedBufferRange(m_Target, offset, length);
    gl.BindBuffer(m_Target, 0);
}

void DataBufferGLES30::Unmap()
{
    const GLESEntryPoints& entries = GetGLESEntryPoints();
    if (entries.UnmapBuffer == nullptr)
        return;
    const GLESDispatch& gl = GLES();
    gl.BindBuffer(m_Target, m_Name);
    entries.UnmapBuffer(m_Target);
    gl.BindBuffer(m_Target, 0);
}

void DataBufferGLES30::MarkUsedByGPU()
{
    m_GPUUseFrame = m_Pool->GetFrame();
}

bool DataBufferGLES30::IsRecentlyUsed() const
{
    return static_cast<uint32_t>(m_Pool->GetFrame()) - static_cast<uint32_t>(m_GPUUseFrame) < 2u;
}

void DataBufferGLES30::Release()
{
    m_Pool->Release(this);
}

void DestroyDataBufferGLES30(DataBufferGLES30* buffer)
{
    if (buffer == nullptr)
        return;
    buffer->~DataBufferGLES30();
    MemoryFree(buffer, kMemGfxDevice);
}

void ReleaseDataBufferGLES30(DataBufferGLES30*& buffer)
{
    if (buffer != nullptr)
        buffer->Release();
    buffer = nullptr;
}

void ForgetDataBufferGLES30(DataBufferGLES30*& buffer)
{
    if (buffer == nullptr)
        return;
    buffer->ForgetName();
    DestroyDataBufferGLES30(buffer);
    buffer = nullptr;
}
