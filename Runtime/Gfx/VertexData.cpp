#include "Runtime/Gfx/VertexData.h"

#include "Runtime/Foundation/Log/LogSink.h"
#include "Runtime/Foundation/Math/HalfToFloat.h"
#include "Runtime/Foundation/Math/Matrix4x4.h"
#include "Runtime/Foundation/Math/Vector3.h"
#include "Runtime/Foundation/Math/VertexKernels.h"
#include "Runtime/Foundation/Memory/MemoryHub.h"

#include <algorithm>
#include <cstring>
#include <iterator>
#include <utility>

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

// The vertex store ---------------------------------------------------------------------------

namespace
{
constexpr int kFormatSize[kVertexChannelFormatCount] = {4, 2, 4, 1};

uint32_t ChannelByteSize(const ChannelInfo& channel)
{
    return static_cast<uint32_t>(GetVertexFormatSize(channel.format)) * channel.dimension;
}

uint8_t* AllocateVertexBlock(uint32_t dataSize)
{
    return static_cast<uint8_t*>(MemoryAllocate(static_cast<size_t>(dataSize) + VertexData::kSpareBytes,
                                                VertexData::kBlockAlignment, kMemVertexData, 0, __FILE__, __LINE__));
}

bool SameRecords(const ChannelInfo* a, const ChannelInfo* b, const StreamInfo* c, const StreamInfo* d)
{
    return std::memcmp(a, b, sizeof(ChannelInfo) * kShaderChannelCount) == 0 &&
           std::memcmp(c, d, sizeof(StreamInfo) * kMaxVertexStreams) == 0;
}

template <size_t Size>
void CopyFixed(const uint8_t* source, uint32_t sourceStride, uint8_t* destination, uint32_t destinationStride,
               uint32_t vertexCount)
{
    for (uint32_t v = 0; v < vertexCount; ++v, source += sourceStride, destination += destinationStride)
        std::memcpy(destination, source, Size);
}

float ByteToFloat(uint8_t value)
{
    // The value the device sees for a normalised signed byte: -128 and -127 both give -1.
    return std::max(static_cast<float>(static_cast<int8_t>(value)) / 127.0f, -1.0f);
}

template <class Convert>
void ConvertToFloat(const uint8_t* source, uint32_t sourceStride, int sourceDimension, int componentSize,
                    uint8_t* destination, uint32_t destinationStride, int destinationDimension, uint32_t vertexCount,
                    Convert convert)
{
    const int common = std::min(sourceDimension, destinationDimension);
    for (uint32_t v = 0; v < vertexCount; ++v, source += sourceStride, destination += destinationStride)
    {
        float values[4] = {};
        for (int c = 0; c < common; ++c)
            values[c] = convert(source + c * componentSize);
        std::memcpy(destination, values, sizeof(float) * destinationDimension);
    }
}
} // namespace

int GetVertexFormatSize(int format)
{
    return format >= 0 && format < kVertexChannelFormatCount ? kFormatSize[format] : 0;
}

const ChannelFormatSet& GetChannelFormatSet(int setNumber)
{
    if (setNumber == 1)
        return HalfPrecisionFormats;
    if (setNumber == 2)
        return LowPrecisionFormats;
    return FullPrecisionFormats;
}

VertexData::~VertexData()
{
    Deallocate();
}

void VertexData::Deallocate()
{
    if (m_Data != nullptr)
        MemoryFree(m_Data, kMemVertexData);
    m_Data = nullptr;
}

uint8_t* VertexData::AllocateBlock(uint32_t dataSize)
{
    Deallocate();
    m_Data = AllocateVertexBlock(dataSize);
    return m_Data;
}

void VertexData::ComputeLayout(uint32_t channelMask, uint32_t vertexCount, const VertexStreamLayout& layout,
                               const ChannelFormatSet& formats)
{
    m_CurrentChannels = 0;
    m_VertexCount = vertexCount;
    m_VertexSize = 0;
    uint64_t offset = 0;
    for (int s = 0; s < kMaxVertexStreams; ++s)
    {
        StreamInfo& stream = m_Streams[s];
        stream = StreamInfo{};
        // A channel already placed in an earlier stream stays there.
        const uint32_t mask = channelMask & layout.channelMasks[s] & kAllShaderChannelsMask & ~m_CurrentChannels;
        if (mask == 0)
            continue;
        m_CurrentChannels |= mask;
        uint32_t stride = 0;
        for (int c = 0; c < kShaderChannelCount; ++c)
        {
            if ((mask & (1u << c)) == 0)
                continue;
            const ChannelFormat& format = formats.channels[c];
            ChannelInfo& channel = m_Channels[c];
            channel.stream = static_cast<uint8_t>(s);
            channel.offset = static_cast<uint8_t>(stride);
            channel.format = format.format;
            channel.dimension = format.dimension;
            stride += ChannelByteSize(channel);
        }
        offset = (offset + kStreamAlignment - 1) & ~uint64_t(kStreamAlignment - 1);
        stream.channelMask = mask;
        stream.offset = static_cast<uint32_t>(offset);
        stream.stride = static_cast<uint8_t>(stride);
        m_VertexSize += stride;
        offset += static_cast<uint64_t>(vertexCount) * stride;
    }
    for (int c = 0; c < kShaderChannelCount; ++c)
    {
        if ((m_CurrentChannels & (1u << c)) == 0)
            m_Channels[c] = ChannelInfo{};
    }
    m_DataSize = static_cast<uint32_t>(offset);
}

void VertexData::ChangeLayout(uint32_t vertexCount, uint32_t channelMask, const VertexStreamLayout& layout,
                              const ChannelFormatSet& formats)
{
    ChannelInfo oldChannels[kShaderChannelCount];
    StreamInfo oldStreams[kMaxVertexStreams];
    std::memcpy(oldChannels, m_Channels, sizeof(oldChannels));
    std::memcpy(oldStreams, m_Streams, sizeof(oldStreams));
    const uint32_t oldMask = m_CurrentChannels;
    const uint32_t oldVertexCount = m_VertexCount;
    uint8_t* oldData = m_Data;

    ComputeLayout(channelMask, vertexCount, layout, formats);
    if (oldData != nullptr && SameRecords(oldChannels, m_Channels, oldStreams, m_Streams))
    {
        m_Data = static_cast<uint8_t*>(MemoryReallocate(oldData, static_cast<size_t>(m_DataSize) + kSpareBytes,
                                                        kBlockAlignment, kMemVertexData, 0, __FILE__, __LINE__));
        return;
    }
    m_Data = AllocateVertexBlock(m_DataSize);
    if (oldData != nullptr)
    {
        CopyVertexChannels(std::min(oldVertexCount, vertexCount), oldMask & m_CurrentChannels, oldStreams,
                           oldChannels, oldData, m_Streams, m_Channels, m_Data);
        MemoryFree(oldData, kMemVertexData);
    }
}

bool VertexData::FitsStreamLayout(const VertexStreamLayout& layout) const
{
    for (int s = 0; s < kMaxVertexStreams; ++s)
    {
        if ((m_Streams[s].channelMask & ~layout.channelMasks[s]) != 0)
            return false;
    }
    return true;
}

bool VertexData::HasChannelFormats(const ChannelFormatSet& formats) const
{
    for (int c = 0; c < kShaderChannelCount; ++c)
    {
        const ChannelInfo& channel = m_Channels[c];
        if (channel.dimension != 0 &&
            (channel.format != formats.channels[c].format || channel.dimension != formats.channels[c].dimension))
            return false;
    }
    return true;
}

ChannelFormatSet VertexData::GetChannelFormats() const
{
    ChannelFormatSet formats;
    for (int c = 0; c < kShaderChannelCount; ++c)
        formats.channels[c] = {m_Channels[c].format, m_Channels[c].dimension};
    return formats;
}

void VertexData::Swap(VertexData& other)
{
    std::swap(m_Channels, other.m_Channels);
    std::swap(m_Streams, other.m_Streams);
    std::swap(m_VertexSize, other.m_VertexSize);
    std::swap(m_Data, other.m_Data);
    std::swap(m_CurrentChannels, other.m_CurrentChannels);
    std::swap(m_VertexCount, other.m_VertexCount);
    std::swap(m_DataSize, other.m_DataSize);
}

void VertexData::SetRecords(const ChannelInfo* channels, const StreamInfo* streams)
{
    if (channels != nullptr)
        std::memcpy(m_Channels, channels, sizeof(m_Channels));
    if (streams != nullptr)
        std::memcpy(m_Streams, streams, sizeof(m_Streams));
    else
        std::fill(std::begin(m_Streams), std::end(m_Streams), StreamInfo{});
}

void CopyVertexChannels(uint32_t vertexCount, uint32_t channelMask, const StreamInfo* sourceStreams,
                        const ChannelInfo* sourceChannels, const uint8_t* sourceBlock,
                        const StreamInfo* destinationStreams, const ChannelInfo* destinationChannels,
                        uint8_t* destinationBlock)
{
    for (int c = 0; c < kShaderChannelCount; ++c)
    {
        if ((channelMask & (1u << c)) == 0)
            continue;
        const ChannelInfo& from = sourceChannels[c];
        const ChannelInfo& to = destinationChannels[c];
        const StreamInfo& fromStream = sourceStreams[from.stream];
        const StreamInfo& toStream = destinationStreams[to.stream];
        const uint8_t* source = sourceBlock + fromStream.offset + from.offset;
        uint8_t* destination = destinationBlock + toStream.offset + to.offset;
        const uint32_t sourceStride = fromStream.stride;
        const uint32_t destinationStride = toStream.stride;
        const auto fromFormat = static_cast<VertexChannelFormat>(from.format);
        const auto toFormat = static_cast<VertexChannelFormat>(to.format);
        if (fromFormat == toFormat)
        {
            // The destination has room for its own dimension only.
            const uint32_t size = static_cast<uint32_t>(GetVertexFormatSize(from.format)) *
                                  std::min(from.dimension, to.dimension);
            switch (size)
            {
            case 4: CopyFixed<4>(source, sourceStride, destination, destinationStride, vertexCount); break;
            case 8: CopyFixed<8>(source, sourceStride, destination, destinationStride, vertexCount); break;
            case 12: CopyFixed<12>(source, sourceStride, destination, destinationStride, vertexCount); break;
            default:
                for (uint32_t v = 0; v < vertexCount; ++v)
                    std::memcpy(destination + v * destinationStride, source + v * sourceStride, size);
                break;
            }
        }
        else if (fromFormat == VertexChannelFormat::Float16 && toFormat == VertexChannelFormat::Float)
        {
            ConvertToFloat(source, sourceStride, from.dimension, 2, destination, destinationStride, to.dimension,
                           vertexCount, [](const uint8_t* p) {
                               uint16_t half;
                               std::memcpy(&half, p, sizeof(half));
                               return HalfToFloat(half);
                           });
        }
        else if (fromFormat == VertexChannelFormat::Byte && toFormat == VertexChannelFormat::Float)
        {
            ConvertToFloat(source, sourceStride, from.dimension, 1, destination, destinationStride, to.dimension,
                           vertexCount, [](const uint8_t* p) { return ByteToFloat(*p); });
        }
        else
        {
            ReportLogMessage("Unsupported conversion of vertex formats", 0, __FILE__, __LINE__, kLogModeError, 0);
        }
    }
}

// Batch transforms ---------------------------------------------------------------------------

namespace
{
constexpr int kVertex = static_cast<int>(ShaderChannel::Vertex);
constexpr int kNormal = static_cast<int>(ShaderChannel::Normal);
constexpr int kColor = static_cast<int>(ShaderChannel::Color);
constexpr int kTexCoord0 = static_cast<int>(ShaderChannel::TexCoord0);
constexpr int kTexCoord1 = static_cast<int>(ShaderChannel::TexCoord1);
constexpr int kTangent = static_cast<int>(ShaderChannel::Tangent);

const uint8_t* At(const BatchVertexSource& sources, int channel, uint32_t vertex)
{
    return static_cast<const uint8_t*>(sources.channels[channel]) + static_cast<size_t>(vertex) * sources.strides[channel];
}

// The kernels read the normal right after the position and the copied bytes as one run, all
// with one stride; sources that do not lie like that take the general loop.
bool FitsKernel(const BatchVertexSource& sources, int& channelSet, int& wordCount, const void*& wordSource)
{
    const auto* position = static_cast<const uint8_t*>(sources.channels[kVertex]);
    const int stride = sources.strides[kVertex];
    const bool normal = sources.channels[kNormal] != nullptr;
    const bool tangent = sources.channels[kTangent] != nullptr;
    if (position == nullptr || (tangent && !normal))
        return false;
    if (sources.channels[kColor] != nullptr && sources.channels[kTexCoord1] != nullptr &&
        sources.channels[kTexCoord0] == nullptr)
        return false;
    for (int c = 0; c < kShaderChannelCount; ++c)
    {
        if (sources.channels[c] != nullptr && sources.strides[c] != stride)
            return false;
    }
    if (normal && static_cast<const uint8_t*>(sources.channels[kNormal]) != position + 12)
        return false;
    channelSet = tangent ? 2 : normal ? 1 : 0;
    wordCount = 0;
    wordSource = nullptr;
    const uint8_t* expected = nullptr;
    for (int c : {kColor, kTexCoord0, kTexCoord1})
    {
        const auto* source = static_cast<const uint8_t*>(sources.channels[c]);
        if (source == nullptr)
            continue;
        if (expected != nullptr && source != expected)
            return false;
        if (wordSource == nullptr)
            wordSource = source;
        const int bytes = GetDefaultChannelByteSize(c);
        expected = source + bytes;
        wordCount += bytes / 4;
    }
    return true;
}
} // namespace

uint8_t* TransformVerticesGeneral(const BatchVertexSource& sources, uint8_t* destination, const Matrix4x4f& matrix,
                                  uint32_t vertexCount)
{
    if (sources.channels[kVertex] == nullptr)
        return destination;
    const float length = Magnitude(matrix.GetAxisX());
    const float scale = length > 0.000001f ? 1.0f / length : 1.0f;
    Matrix4x4f direction = matrix;
    for (int i = 0; i < 12; ++i)
        direction[i] *= scale;
    for (uint32_t v = 0; v < vertexCount; ++v)
    {
        Vector3f value;
        std::memcpy(&value, At(sources, kVertex, v), sizeof(value));
        value = matrix.MultiplyPoint3(value);
        std::memcpy(destination, &value, sizeof(value));
        destination += sizeof(value);
        if (sources.channels[kNormal] != nullptr)
        {
            std::memcpy(&value, At(sources, kNormal, v), sizeof(value));
            value = direction.MultiplyVector3(value);
            std::memcpy(destination, &value, sizeof(value));
            destination += sizeof(value);
        }
        for (int c : {kColor, kTexCoord0, kTexCoord1})
        {
            if (sources.channels[c] == nullptr)
                continue;
            const int bytes = GetDefaultChannelByteSize(c);
            std::memcpy(destination, At(sources, c, v), bytes);
            destination += bytes;
        }
        if (sources.channels[kTangent] != nullptr)
        {
            const uint8_t* tangent = At(sources, kTangent, v);
            std::memcpy(&value, tangent, sizeof(value));
            value = direction.MultiplyVector3(value);
            std::memcpy(destination, &value, sizeof(value));
            std::memcpy(destination + sizeof(value), tangent + sizeof(value), sizeof(float));
            destination += 16;
        }
    }
    return destination;
}

uint8_t* TransformVertices(const BatchVertexSource& sources, uint8_t* destination, const Matrix4x4f& matrix,
                           uint32_t vertexCount, bool multiStream)
{
    if (vertexCount == 0)
        return destination;
    int channelSet = 0;
    int wordCount = 0;
    const void* wordSource = nullptr;
    if (multiStream || !FitsKernel(sources, channelSet, wordCount, wordSource))
        return TransformVerticesGeneral(sources, destination, matrix, vertexCount);
    const auto* position = static_cast<const uint8_t*>(sources.channels[kVertex]);
    const size_t stride = static_cast<size_t>(sources.strides[kVertex]);
    GetTransformVerticesStrided(channelSet, wordCount)(position, position + stride * vertexCount, wordSource, matrix,
                                                       destination, stride, sources.channels[kTangent]);
    return destination + TransformVerticesRecordSize(channelSet, wordCount) * vertexCount;
}

uint8_t* TransformSpriteVertices(uint8_t* destination, const Matrix4x4f& matrix, const void* source,
                                 uint32_t vertexCount, uint32_t color, bool withNormals, bool withTangents)
{
    const auto format = !withNormals ? SpriteVertexFormat::Plain
                        : withTangents ? SpriteVertexFormat::NormalTangent
                                       : SpriteVertexFormat::Normal;
    const auto* begin = static_cast<const uint8_t*>(source);
    SelectTransformSpriteVertices(withNormals, withTangents)(begin, begin + static_cast<size_t>(vertexCount) * 20,
                                                             matrix, destination, color);
    return destination + SpriteVertexRecordSize(format) * vertexCount;
}
