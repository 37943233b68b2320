#pragma once

#include <GLES3/gl3.h>

#include <cstddef>
#include <cstdint>
#include <vector>

// The GL uniform buffers behind the uniform blocks of programs, one per distinct pair of block
// name and size, each with a CPU copy. Values are written into the copies at draw time; dirty
// copies are uploaded whole and bound to their blocks' binding points before the draw.
class ConstantBuffersGLES
{
public:
    static constexpr int kBindingPointCount = 16;

    ConstantBuffersGLES() = default;
    ~ConstantBuffersGLES();
    ConstantBuffersGLES(const ConstantBuffersGLES&) = delete;
    ConstantBuffersGLES& operator=(const ConstantBuffersGLES&) = delete;

    // A buffer for the block unless one of that name and size exists.
    void Create(int32_t propertyID, int32_t size);
    // Index of the block's buffer, or -1; a binding point of 0 or more is assigned to it.
    int Find(int32_t propertyID, int bindingPoint, int32_t size);
    // Marks the buffer dirty only when the bytes change. A range outside the block is ignored.
    void SetData(int index, int32_t offset, const void* data, int32_t length);
    void ResetBindings();
    // Uploads every dirty buffer and binds each buffer that has a binding point.
    void UpdateAndBind();
    // Frees every copy and deletes every GL buffer.
    void Clear();
    // The context lost its objects: everything goes without a GL call; programs made again
    // create their blocks' buffers again.
    void ForgetAll();

    size_t GetBufferCount() const { return m_Buffers.size(); }
    GLuint GetBufferName(int index) const { return m_Buffers[index].name; }
    int GetBindingPoint(int index) const { return m_Buffers[index].bindingPoint; }
    bool IsDirty(int index) const { return m_Buffers[index].dirty; }
    const uint8_t* GetData(int index) const { return m_Buffers[index].data; }

private:
    struct Buffer
    {
        uint8_t* data = nullptr;
        int32_t size = 0;
        GLuint name = 0;
        int16_t bindingPoint = -1;
        bool dirty = false;
    };

    // The property id and the block size side by side, so that neither truncates the other.
    static uint64_t KeyOf(int32_t propertyID, int32_t size)
    {
        return static_cast<uint64_t>(static_cast<uint32_t>(propertyID)) |
               (static_cast<uint64_t>(static_cast<uint32_t>(size)) << 32);
    }
    int IndexOf(uint64_t key) const;

    std::vector<uint64_t> m_Keys;
    std::vector<Buffer> m_Buffers;
    GLuint m_BoundBuffers[kBindingPointCount] = {};
};
