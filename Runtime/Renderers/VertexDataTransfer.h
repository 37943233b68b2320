#pragma once

#include "Runtime/Gfx/VertexData.h"
#include "Runtime/Serialize/BinaryReadTransfer.h"
#include "Runtime/Serialize/SerializeTraits.h"

#include <vector>

// The serialized form of VertexData: the graphics library keeps the store, the renderers keep
// its file layout, as the store itself does not stand on serialization.

template <>
struct SerializeTraits<ChannelInfo>
{
    static constexpr uint32_t kMetaFlags = 0;
    static constexpr uint64_t kMinimumStreamSize = sizeof(ChannelInfo);
    static constexpr bool kIsBulkData = true;
    static const char* GetTypeString() { return "ChannelInfo"; }
    static const void* GetValueAddress(const ChannelInfo& data) { return &data; }
    template <class TransferFunction>
    static void Transfer(ChannelInfo& data, TransferFunction& transfer)
    {
        transfer.Transfer(data.stream, "stream");
        transfer.Transfer(data.offset, "offset");
        transfer.Transfer(data.format, "format");
        transfer.Transfer(data.dimension, "dimension");
    }
};

template <>
struct SerializeTraits<StreamInfo>
{
    static constexpr uint32_t kMetaFlags = 0;
    static constexpr uint64_t kMinimumStreamSize = sizeof(StreamInfo);
    static constexpr bool kIsBulkData = true;
    static const char* GetTypeString() { return "StreamInfo"; }
    static const void* GetValueAddress(const StreamInfo& data) { return &data; }
    template <class TransferFunction>
    static void Transfer(StreamInfo& data, TransferFunction& transfer)
    {
        transfer.Transfer(data.channelMask, "channelMask");
        transfer.Transfer(data.offset, "offset");
        transfer.Transfer(data.stride, "stride");
        transfer.Transfer(data.dividerOp, "dividerOp");
        transfer.Transfer(data.frequency, "frequency");
    }
};
static_assert(sizeof(StreamInfo) == 12);

// Why stored vertex data was refused.
enum class VertexDataReadResult
{
    Ok,
    BadRecords,
    ShortData,
};

// Reads the stored records, recomputes the layout from their masks and formats (the single
// stream, full precision layout of the stored mask when no stream masks were stored) and reads
// the block. Records out of range or a block shorter than the layout leave the vertex data
// empty and say why; the stream is read to its end either way.
VertexDataReadResult ReadVertexData(VertexData& data, BinaryReadTransfer& transfer);

template <>
struct SerializeTraits<VertexData>
{
    static constexpr uint32_t kMetaFlags = 0;
    static constexpr uint64_t kMinimumStreamSize = 20;
    static constexpr bool kIsBulkData = false;
    static const char* GetTypeString() { return "VertexData"; }
    static const void* GetValueAddress(const VertexData& data) { return &data; }
    template <class TransferFunction>
    static void Transfer(VertexData& data, TransferFunction& transfer)
    {
        if constexpr (TransferFunction::kIsReading)
        {
            ReadVertexData(data, transfer);
        }
        else if constexpr (!TransferFunction::kIsRemapping)
        {
            uint32_t channelMask = data.GetChannelMask();
            uint32_t vertexCount = data.GetVertexCount();
            std::vector<ChannelInfo> channels(data.GetChannels(), data.GetChannels() + kShaderChannelCount);
            std::vector<StreamInfo> streams(data.GetStreams(), data.GetStreams() + kMaxVertexStreams);
            transfer.Transfer(channelMask, "m_CurrentChannels", 1);
            transfer.Transfer(vertexCount, "m_VertexCount", 1);
            transfer.Transfer(channels, "m_Channels", 1);
            transfer.Transfer(streams, "m_Streams", 1);
            // A block freed after upload is written as no bytes.
            uint32_t dataSize = data.GetDataPtr() != nullptr ? data.GetDataSize() : 0;
            transfer.TransferTypeless(&dataSize, "m_DataSize", 1);
            transfer.TransferTypelessData(dataSize, data.GetDataPtr());
        }
    }
};
