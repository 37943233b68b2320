#include "Runtime/Gfx/VertexData.h"

#include <algorithm>

namespace
{
constexpr int kDefaultByteSize[kShaderChannelCount] = {12, 12, 4, 8, 8, 16};
constexpr int kDefaultDimension[kShaderChannelCount] = {3, 3, 1, 2, 2, 4};

bool ValidChannel(int channel)
{
    return channel >= 0 && channel < kShaderChannelCount;
}
} // namespace

int GetDefaultChannelByteSize(int channel)
{
    return ValidChannel(channel) ? kDefaultByteSize[channel] : 0;
}

int GetDefaultChannelDimension(int channel)
{
    return ValidChannel(channel) ? kDefaultDimension[channel] : 0;
}

int GetDefaultChannelFormat(int channel)
{
    return channel == static_cast<int>(ShaderChannel::Color) ? 2 : 0;
}

int GetDefaultVertexStride(uint32_t channelMask)
{
    int stride = 0;
    for (int channel = 0; channel < kShaderChannelCount; ++channel)
    {
        if (channelMask & (1u << channel))
            stride += kDefaultByteSize[channel];
    }
    return stride;
}

uint16_t* ExpandQuadsToTriangles(uint16_t* destination, size_t destinationBytes, const uint16_t* quads,
                                 size_t quadCount)
{
    const size_t count = std::min(destinationBytes / 12, quadCount);
    for (size_t q = 0; q < count; ++q, quads += 4)
    {
        *destination++ = quads[0];
        *destination++ = quads[1];
        *destination++ = quads[2];
        *destination++ = quads[0];
        *destination++ = quads[2];
        *destination++ = quads[3];
    }
    return destination;
}
