#pragma once

#include "Runtime/Gfx/ShaderChannelMap.h"

#include <cstddef>
#include <cstdint>

constexpr int kMaxVertexStreams = 4;

// Where one vertex channel lives in the vertex data; dimension 0 means the channel is absent.
struct ChannelInfo
{
    uint8_t stream = 0;
    uint8_t offset = 0;
    uint8_t format = 0;
    uint8_t dimension = 0;
};

struct StreamInfo
{
    uint32_t channelMask = 0;
    uint32_t offset = 0;
    uint8_t stride = 0;
    uint8_t dividerOp = 0;
    uint16_t frequency = 0;
};

// A mesh's vertex data as handed to a vertex buffer upload.
struct VertexBufferData
{
    ChannelInfo channels[kShaderChannelCount];
    StreamInfo streams[kMaxVertexStreams];
    const uint8_t* buffer = nullptr;
    uint32_t bufferSize = 0;
    uint32_t vertexCount = 0;
};

// Defaults of each channel, used by dynamic buffers and batching where every channel has
// its default layout.
int GetDefaultChannelByteSize(int channel);
int GetDefaultChannelDimension(int channel);
int GetDefaultChannelFormat(int channel);
// Bytes of one vertex with the channels of the mask in their default layout.
int GetDefaultVertexStride(uint32_t channelMask);

// Writes (a, b, c, a, c, d) for each quad (a, b, c, d), as many quads as both the quad
// count and the room allow; returns the end of the written indices.
uint16_t* ExpandQuadsToTriangles(uint16_t* destination, size_t destinationBytes, const uint16_t* quads,
                                 size_t quadCount);
