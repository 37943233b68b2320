#include "Runtime/Gfx/GLES/GLBufferRing.h"

#include "Runtime/Foundation/Memory/MemoryHub.h"
#include "Runtime/Gfx/GLES/GLESDispatch.h"
#include "Runtime/Gfx/GLES/GLESEntryPoints.h"
#include "Runtime/Gfx/GLES/VBOGLES20.h"
#include "Runtime/Gfx/GraphicsCaps.h"

#include <cstring>

namespace
{
size_t RoundUpTo8(size_t size)
{
    return (size + 7) & ~static_cast<size_t>(7);
}
} // namespace

GLBufferRing::GLBufferRing(GLenum target, size_t size, size_t count, bool mapped)
    : m_Target(target), m_Mapped(mapped)
{
    size = RoundUpTo8(size);
    if (!(mapped && MappingAvailable()))
    {
        m_Staging = MemoryAllocate(size, 32, kMemDynamicGeometry, 0, "", __LINE__);
        std::memset(m_Staging, 0, size);
        m_StagingCapacity = size;
    }
    m_Names.assign(count, 0);
    m_Sizes.assign(count, size);
    CreateBuffers();
}

GLBufferRing::~GLBufferRing()
{
    DropRecords();
    if (!m_Names.empty())
        GLES().DeleteBuffers(static_cast<GLsizei>(m_Names.size()), m_Names.data());
    if (m_Staging != nullptr)
        MemoryFree(m_Staging, kMemDynamicGeometry);
}

bool GLBufferRing::MappingAvailable() const
{
    const GLESEntryPoints& entries = GetGLESEntryPoints();
    return GetGraphicsCaps().gles.hasMapBuffer && entries.MapBuffer != nullptr && entries.UnmapBuffer != nullptr;
}

void GLBufferRing::DropRecords()
{
    for (GLuint name : m_Names)
        DropGLBufferStorageRecord(name);
}

void GLBufferRing::CreateBuffers()
{
    const GLESDispatch& gl = GLES();
    gl.GenBuffers(static_cast<GLsizei>(m_Names.size()), m_Names.data());
    if (!m_Mapped)
    {
        for (size_t i = 0; i < m_Names.size(); ++i)
        {
            gl.BindBuffer(m_Target, m_Names[i]);
            gl.BufferData(m_Target, static_cast<GLsizeiptr>(m_Sizes[i]), m_Staging, GL_STREAM_DRAW);
            RecordGLBufferStorage(m_Names[i], m_Sizes[i], this);
        }
    }
    gl.BindBuffer(m_Target, 0);
}

void GLBufferRing::RecreateBuffers()
{
    DropRecords();
    std::fill(m_Names.begin(), m_Names.end(), 0);
    // The staging area may have grown past the sizes it can fill the new storage from.
    for (size_t& size : m_Sizes)
        size = std::min(size, m_StagingCapacity == 0 ? size : m_StagingCapacity);
    CreateBuffers();
}

void* GLBufferRing::Acquire(size_t size)
{
    m_Requested = size;
    if (m_Staging != nullptr && m_StagingCapacity < size)
    {
        const size_t capacity = RoundUpTo8(size);
        void* grown = MemoryReallocate(m_Staging, capacity, 32, kMemDynamicGeometry, 0, "", __LINE__);
        if (grown == nullptr)
            return nullptr;
        m_Staging = grown;
        m_StagingCapacity = capacity;
    }
    return m_Mapped ? Map(size) : m_Staging;
}

void* GLBufferRing::Map(size_t size)
{
    const GLESDispatch& gl = GLES();
    gl.BindBuffer(m_Target, m_Names.empty() ? 0 : m_Names[0]);
    if (MappingAvailable())
    {
        gl.BufferData(m_Target, static_cast<GLsizeiptr>(size), nullptr, GL_STREAM_DRAW);
        return GetGLESEntryPoints().MapBuffer(m_Target, GL_WRITE_ONLY_OES);
    }
    gl.BufferData(m_Target, 0, nullptr, GL_STREAM_DRAW);
    return m_Staging;
}

void GLBufferRing::Release(size_t used)
{
    if (used == 0)
        used = m_Requested;
    if (m_Mapped)
        ReleaseMapped(used);
    else
        ReleaseToNextBuffer(used);
    m_Requested = 0;
}

void GLBufferRing::ReleaseMapped(size_t used)
{
    const GLESDispatch& gl = GLES();
    gl.BindBuffer(m_Target, m_Names.empty() ? 0 : m_Names[0]);
    if (MappingAvailable())
        GetGLESEntryPoints().UnmapBuffer(m_Target);
    else
        gl.BufferData(m_Target, static_cast<GLsizeiptr>(used), m_Staging, GL_STREAM_DRAW);
    gl.BindBuffer(m_Target, 0);
    m_Next = m_Current = 0;
}

void GLBufferRing::ReleaseToNextBuffer(size_t used)
{
    if (m_Names.empty())
        return;
    // Never upload more than was staged.
    used = std::min(used, m_StagingCapacity);
    m_Current = m_Next;
    m_Next = (m_Next + 1) % m_Names.size();
    const GLESDispatch& gl = GLES();
    gl.BindBuffer(m_Target, m_Names[m_Current]);
    if (m_Sizes[m_Current] < used || GetGraphicsCaps().gles.forceFullBufferUploads)
    {
        DropGLBufferStorageRecord(m_Names[m_Current]);
        gl.BufferData(m_Target, static_cast<GLsizeiptr>(used), m_Staging, GL_STREAM_DRAW);
        m_Sizes[m_Current] = used;
        RecordGLBufferStorage(m_Names[m_Current], used, this);
    }
    else
        gl.BufferSubData(m_Target, 0, static_cast<GLsizeiptr>(used), m_Staging);
    gl.BindBuffer(m_Target, 0);
}
