#include "Runtime/Gfx/GLES/ConstantBuffersGLES.h"

#include "Runtime/Foundation/Memory/MemoryHub.h"
#include "Runtime/Gfx/GLES/GLESDispatch.h"
#include "Runtime/Gfx/GLES/GLESEntryPoints.h"

#include <algorithm>
#include <cstring>

namespace
{
using BindBufferBaseFunction = void (*)(GLenum, GLuint, GLuint);

const void* RecordKey(GLuint name)
{
    return reinterpret_cast<const void*>(static_cast<uintptr_t>(name | 0xB0000000u));
}
} // namespace

ConstantBuffersGLES::~ConstantBuffersGLES()
{
    Clear();
}

int ConstantBuffersGLES::IndexOf(uint64_t key) const
{
    const auto found = std::find(m_Keys.begin(), m_Keys.end(), key);
    return found == m_Keys.end() ? -1 : static_cast<int>(found - m_Keys.begin());
}

void ConstantBuffersGLES::Create(int32_t propertyID, int32_t size)
{
    const uint64_t key = KeyOf(propertyID, size);
    if (size <= 0 || IndexOf(key) >= 0)
        return;
    Buffer buffer;
    buffer.size = size;
    buffer.data = static_cast<uint8_t*>(MemoryAllocate(static_cast<size_t>(size), 16, kMemGfxDevice, 0, "", __LINE__));
    std::memset(buffer.data, 0, static_cast<size_t>(size));
    const GLESDispatch& gl = GLES();
    gl.GenBuffers(1, &buffer.name);
    gl.BindBuffer(GL_UNIFORM_BUFFER, buffer.name);
    gl.BufferData(GL_UNIFORM_BUFFER, size, nullptr, GL_STREAM_DRAW);
    RegisterExternalAllocation(RecordKey(buffer.name), static_cast<size_t>(size), this, "", __LINE__);
    buffer.dirty = true;
    m_Keys.push_back(key);
    m_Buffers.push_back(buffer);
}

int ConstantBuffersGLES::Find(int32_t propertyID, int bindingPoint, int32_t size)
{
    const int index = IndexOf(KeyOf(propertyID, size));
    if (index >= 0 && bindingPoint >= 0)
        m_Buffers[index].bindingPoint = static_cast<int16_t>(bindingPoint);
    return index;
}

void ConstantBuffersGLES::SetData(int index, int32_t offset, const void* data, int32_t length)
{
    if (index < 0 || index >= static_cast<int>(m_Buffers.size()) || data == nullptr)
        return;
    Buffer& buffer = m_Buffers[index];
    if (offset < 0 || length <= 0 || offset > buffer.size || length > buffer.size - offset)
        return;
    uint8_t* destination = buffer.data + offset;
    if (length == 4)
    {
        uint32_t oldWord, newWord;
        std::memcpy(&oldWord, destination, 4);
        std::memcpy(&newWord, data, 4);
        if (oldWord == newWord)
            return;
    }
    else if (std::memcmp(destination, data, static_cast<size_t>(length)) == 0)
        return;
    std::memcpy(destination, data, static_cast<size_t>(length));
    buffer.dirty = true;
}

void ConstantBuffersGLES::ResetBindings()
{
    for (Buffer& buffer : m_Buffers)
        buffer.bindingPoint = -1;
}

void ConstantBuffersGLES::UpdateAndBind()
{
    const GLESDispatch& gl = GLES();
    const auto bindBase = reinterpret_cast<BindBufferBaseFunction>(GetGLESEntryPoints().BindBufferBase);
    for (Buffer& buffer : m_Buffers)
    {
        if (buffer.dirty)
        {
            gl.BindBuffer(GL_UNIFORM_BUFFER, buffer.name);
            gl.BufferData(GL_UNIFORM_BUFFER, buffer.size, buffer.data, GL_STREAM_DRAW);
        }
        if (buffer.bindingPoint >= 0 && bindBase != nullptr)
        {
            bindBase(GL_UNIFORM_BUFFER, static_cast<GLuint>(buffer.bindingPoint), buffer.name);
            if (buffer.bindingPoint < kBindingPointCount)
                m_BoundBuffers[buffer.bindingPoint] = buffer.name;
        }
        buffer.dirty = false;
    }
}

void ConstantBuffersGLES::Clear()
{
    std::fill(std::begin(m_BoundBuffers), std::end(m_BoundBuffers), 0u);
    for (Buffer& buffer : m_Buffers)
    {
        MemoryFree(buffer.data, kMemGfxDevice);
        UnregisterExternalAllocation(RecordKey(buffer.name));
        GLES().DeleteBuffers(1, &buffer.name);
    }
    m_Buffers.clear();
    m_Keys.clear();
}

void ConstantBuffersGLES::ForgetAll()
{
    std::fill(std::begin(m_BoundBuffers), std::end(m_BoundBuffers), 0u);
    for (Buffer& buffer : m_Buffers)
    {
        MemoryFree(buffer.data, kMemGfxDevice);
        UnregisterExternalAllocation(RecordKey(buffer.name));
    }
    m_Buffers.clear();
    m_Keys.clear();
}
