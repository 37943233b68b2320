#pragma once

#include <cstdint>

class MTLBuffer;
class MTLDevice;

// Index space for draws whose indices the device writes itself (quads turned into triangles,
// a caller's index array): one shared buffer that is only appended to. When a request does
// not fit behind the last one, a new buffer replaces the old one, which the command buffers
// that read it keep alive; so no index the GPU may still read is ever rewritten.
class QuadIndexRingMetal
{
public:
    // One request never takes more than this (64,000 16-bit indices).
    static constexpr uint32_t kMaxRequestBytes = 128000;
    static constexpr uint32_t kMinCapacity = 32768;

    QuadIndexRingMetal() = default;
    ~QuadIndexRingMetal() { Release(); }
    QuadIndexRingMetal(const QuadIndexRingMetal&) = delete;
    QuadIndexRingMetal& operator=(const QuadIndexRingMetal&) = delete;

    // Room for up to indexCount indices at the write offset: the pointer, with the bytes
    // granted (2 x indexCount, capped at kMaxRequestBytes) in outBytes. Null when no buffer
    // can be made. The caller advances the offset after writing.
    uint8_t* Reserve(MTLDevice& device, uint32_t indexCount, uint32_t& outBytes);
    void Advance(uint32_t bytes) { m_Offset += bytes; }
    void Release();

    MTLBuffer* GetBuffer() const { return m_Buffer; }
    uint32_t GetCapacity() const { return m_Capacity; }
    uint32_t GetOffset() const { return m_Offset; }

private:
    MTLBuffer* m_Buffer = nullptr;
    uint32_t m_Capacity = 0;
    uint32_t m_Offset = 0;
};
