#include "Runtime/Renderers/VertexDataTransfer.h"

#include "Runtime/Serialize/BinaryReadTransfer.h"

#include <algorithm>

namespace
{
constexpr int kMaxDimension = 4;

bool RecordsInRange(const std::vector<ChannelInfo>& channels, const std::vector<StreamInfo>& streams)
{
    uint32_t seen = 0;
    for (const StreamInfo& stream : streams)
    {
        // A channel in two streams, or a bit past the last channel, has no layout.
        if ((stream.channelMask & ~kAllShaderChannelsMask) != 0 || (stream.channelMask & seen) != 0)
            return false;
        seen |= stream.channelMask;
    }
    for (size_t c = 0; c < channels.size(); ++c)
    {
        const ChannelInfo& channel = channels[c];
        if (channel.stream >= kMaxVertexStreams || channel.format >= kVertexChannelFormatCount ||
            channel.dimension > kMaxDimension)
            return false;
        const bool inStream = (seen >> c) & 1u;
        if (inStream && channel.dimension == 0)
            return false;
        if (channel.dimension != 0 && streams.size() == kMaxVertexStreams)
        {
            const StreamInfo& stream = streams[channel.stream];
            if (uint32_t(channel.offset) + uint32_t(GetVertexFormatSize(channel.format)) * channel.dimension > stream.stride)
                return false;
        }
    }
    return true;
}
} // namespace

VertexDataReadResult ReadVertexData(VertexData& data, BinaryReadTransfer& transfer)
{
    uint32_t channelMask = 0;
    uint32_t vertexCount = 0;
    std::vector<ChannelInfo> channels;
    std::vector<StreamInfo> streams;
    transfer.Transfer(channelMask, "m_CurrentChannels");
    transfer.Transfer(vertexCount, "m_VertexCount");
    transfer.Transfer(channels, "m_Channels");
    transfer.Transfer(streams, "m_Streams");
    uint32_t dataSize = 0;
    transfer.TransferTypeless(&dataSize, "m_DataSize", 0);

    data.Deallocate();
    const bool sixChannels = channels.size() == kShaderChannelCount;
    const bool fourStreams = streams.size() == kMaxVertexStreams;
    bool valid = RecordsInRange(sixChannels ? channels : std::vector<ChannelInfo>(), fourStreams ? streams : std::vector<StreamInfo>());
    data.SetRecords(sixChannels ? channels.data() : nullptr, fourStreams ? streams.data() : nullptr);
    VertexStreamLayout layout;
    uint32_t streamMasks = 0;
    for (int s = 0; s < kMaxVertexStreams; ++s)
    {
        layout.channelMasks[s] = data.GetStream(s).channelMask;
        streamMasks |= layout.channelMasks[s];
    }
    if (valid && streamMasks != 0)
    {
        // The channels kept from before must be in range as well when none were read.
        for (int c = 0; c < kShaderChannelCount && valid; ++c)
        {
            const ChannelInfo& channel = data.GetChannel(c);
            valid = channel.format < kVertexChannelFormatCount && channel.dimension <= kMaxDimension &&
                    (((streamMasks >> c) & 1u) == 0 || channel.dimension != 0);
        }
        if (valid)
            data.ComputeLayout(streamMasks, vertexCount, layout, data.GetChannelFormats());
    }
    else if (valid)
    {
        data.ComputeLayout(channelMask & kAllShaderChannelsMask, vertexCount, SingleStreamLayout, FullPrecisionFormats);
    }
    // The recomputed layout must fit the 32-bit size the format stores.
    if (valid && data.GetVertexSize() * vertexCount > 0xFFFFFFF0ull)
        valid = false;

    const uint32_t neededSize = valid ? data.GetDataSize() : 0;
    VertexDataReadResult result = valid ? VertexDataReadResult::Ok : VertexDataReadResult::BadRecords;
    if (valid && dataSize < neededSize)
        result = VertexDataReadResult::ShortData;
    if (result != VertexDataReadResult::Ok)
    {
        transfer.TransferTypelessData(dataSize, nullptr);
        VertexData empty;
        data.Swap(empty);
        return result;
    }
    // The stored size wins over the computed one.
    data.SetDataSize(dataSize);
    uint8_t* block = dataSize != 0 ? data.AllocateBlock(dataSize) : nullptr;
    transfer.TransferTypelessData(dataSize, block);
    return VertexDataReadResult::Ok;
}
