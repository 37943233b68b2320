#include "Runtime/Gfx/VBO.h"

#include "Runtime/Foundation/Memory/MemoryHub.h"

#include <cstring>

VBO::VBO()
{
    m_ListNode.owner = this;
}

VBO::~VBO()
{
    m_ListNode.Unlink();
}

BufferedVBO::~BufferedVBO()
{
    FreeCpuCopy();
}

void BufferedVBO::CopyVertexData(const VertexBufferData& data, const bool modeAllowed[3])
{
    std::memcpy(m_Channels, data.channels, sizeof(m_Channels));
    uint32_t runningOffset = 0;
    for (int s = 0; s < kMaxVertexStreams; ++s)
    {
        const StreamInfo& source = data.streams[s];
        const uint8_t mode = m_StreamModes[s];
        if (mode < 3 && modeAllowed[mode] && source.channelMask != 0)
        {
            m_CopyStreams[s] = StreamInfo{};
            m_CopyStreams[s].channelMask = source.channelMask;
            m_CopyStreams[s].offset = runningOffset;
            m_CopyStreams[s].stride = source.stride;
            runningOffset += (data.vertexCount * source.stride + 15u) & ~15u;
        }
        else
        {
            m_CopyStreams[s] = StreamInfo{};
        }
    }
    if (runningOffset + 16 != m_CopyAllocatedSize)
    {
        FreeCpuCopy();
        m_CopyData = static_cast<uint8_t*>(MemoryAllocate(runningOffset + 16, 32, kMemVertexData, 0, "", __LINE__));
        m_CopyAllocatedSize = runningOffset + 16;
    }
    m_CopyUsedSize = runningOffset;
    m_CopyVertexCount = data.vertexCount;
    for (int s = 0; s < kMaxVertexStreams; ++s)
    {
        const StreamInfo& copy = m_CopyStreams[s];
        if (copy.channelMask == 0 || data.buffer == nullptr)
            continue;
        const size_t bytes = static_cast<size_t>(data.vertexCount) * copy.stride;
        // Never read past the caller's data, whatever its stream table claims.
        if (data.streams[s].offset + bytes <= data.bufferSize)
            std::memcpy(m_CopyData + copy.offset, data.buffer + data.streams[s].offset, bytes);
    }
}

void BufferedVBO::CopyAllStreams(const VertexBufferData& data)
{
    const bool all[3] = {true, true, true};
    CopyVertexData(data, all);
}

void BufferedVBO::CopyNonStaticStreams(const VertexBufferData& data)
{
    const bool nonStatic[3] = {false, true, true};
    CopyVertexData(data, nonStatic);
}

bool BufferedVBO::MapStream(VertexStreamData& outData, int stream)
{
    if (m_StreamModes[stream] == static_cast<uint8_t>(VBOStreamMode::Static) || m_CopyData == nullptr)
        return false;
    outData.buffer = m_CopyData + m_CopyStreams[stream].offset;
    outData.channelMask = m_CopyStreams[stream].channelMask;
    outData.stride = m_CopyStreams[stream].stride;
    outData.vertexCount = m_CopyVertexCount;
    m_StreamMapped[stream] = 1;
    return true;
}

void BufferedVBO::UnmapStream(int stream)
{
    m_StreamMapped[stream] = 0;
}

void BufferedVBO::DropCpuVertexCopy()
{
    FreeCpuCopy();
}

int BufferedVBO::GetMemoryFootprint() const
{
    return m_CopyData ? static_cast<int>(m_CopyAllocatedSize) : 0;
}

void BufferedVBO::GetChannelPointers(const void* outPointers[kShaderChannelCount],
                                     int outStrides[kShaderChannelCount]) const
{
    for (int c = 0; c < kShaderChannelCount; ++c)
    {
        const ChannelInfo& channel = m_Channels[c];
        const StreamInfo& stream = m_CopyStreams[channel.stream];
        if (channel.dimension == 0 || m_CopyData == nullptr || stream.channelMask == 0)
        {
            outPointers[c] = nullptr;
            outStrides[c] = 0;
            continue;
        }
        outPointers[c] = m_CopyData + stream.offset + channel.offset;
        outStrides[c] = stream.stride;
    }
}

void BufferedVBO::GetChannelOffsets(uint32_t outOffsets[kShaderChannelCount],
                                    int outStrides[kShaderChannelCount]) const
{
    for (int c = 0; c < kShaderChannelCount; ++c)
    {
        const ChannelInfo& channel = m_Channels[c];
        const StreamInfo& stream = m_CopyStreams[channel.stream];
        if (channel.dimension == 0)
        {
            outOffsets[c] = 0;
            outStrides[c] = 0;
            continue;
        }
        outOffsets[c] = stream.offset + channel.offset;
        outStrides[c] = stream.stride;
    }
}

bool BufferedVBO::HasStreamWithMode(VBOStreamMode mode) const
{
    for (int s = 0; s < kMaxVertexStreams; ++s)
    {
        if (m_StreamModes[s] == static_cast<uint8_t>(mode) && m_Streams[s].channelMask != 0)
            return true;
    }
    return false;
}

void BufferedVBO::FreeCpuCopy()
{
    if (m_CopyData != nullptr)
        MemoryFree(m_CopyData, kMemVertexData);
    m_CopyData = nullptr;
    m_CopyUsedSize = 0;
    m_CopyAllocatedSize = 0;
}

int DynamicBlockTypeForTopology(GfxPrimitiveType topology)
{
    switch (topology)
    {
    case GfxPrimitiveType::TriangleStrip: return 3;
    case GfxPrimitiveType::Quads: return 6;
    case GfxPrimitiveType::Lines: return 4;
    case GfxPrimitiveType::LineStrip: return 0;
    case GfxPrimitiveType::Points: return 5;
    default: return 0;
    }
}
