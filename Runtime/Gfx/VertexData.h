#pragma once

#include "Runtime/Gfx/ShaderChannelMap.h"

#include <cstddef>
#include <cstdint>
#include <type_traits>

class Matrix4x4f;

constexpr int kMaxVertexStreams = 4;
constexpr uint32_t kAllShaderChannelsMask = (1u << kShaderChannelCount) - 1;

// Component formats of a vertex channel.
enum class VertexChannelFormat : uint8_t
{
    Float = 0,
    Float16 = 1,
    // A whole 32-bit colour as one component, read as four normalised unsigned bytes.
    Color = 2,
    // Bound as normalised signed bytes.
    Byte = 3,
};
constexpr int kVertexChannelFormatCount = 4;

// Bytes per component: 4, 2, 4 or 1; 0 for a value outside the enumeration.
int GetVertexFormatSize(int format);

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

// Which channels each of the four streams holds.
struct VertexStreamLayout
{
    uint32_t channelMasks[kMaxVertexStreams] = {};
};

// Everything in stream 0.
inline constexpr VertexStreamLayout SingleStreamLayout = {{kAllShaderChannelsMask, 0, 0, 0}};
// Position, normal and tangent in stream 0, the rest in stream 1, so that skinning rewrites only
// stream 0.
inline constexpr VertexStreamLayout SplitSkinStreamLayout = {{35, 28, 0, 0}};

struct ChannelFormat
{
    uint8_t format = 0;
    uint8_t dimension = 0;
};

// One (format, dimension) pair per channel, in channel order.
struct ChannelFormatSet
{
    ChannelFormat channels[kShaderChannelCount];
};

inline constexpr ChannelFormatSet FullPrecisionFormats = {{{0, 3}, {0, 3}, {2, 1}, {0, 2}, {0, 2}, {0, 4}}};
inline constexpr ChannelFormatSet HalfPrecisionFormats = {{{0, 3}, {1, 4}, {2, 1}, {1, 2}, {1, 2}, {1, 4}}};
inline constexpr ChannelFormatSet LowPrecisionFormats = {{{0, 3}, {3, 4}, {2, 1}, {1, 2}, {1, 2}, {3, 4}}};

// The set of a stream-compression setting: 1 half, 2 low, anything else full precision.
const ChannelFormatSet& GetChannelFormatSet(int setNumber);

// A channel walked vertex by vertex: the value in vertex 0 and the stream's stride. Null for an
// absent channel.
template <class T>
struct StridedChannel
{
    T* pointer = nullptr;
    uint32_t stride = 0;

    explicit operator bool() const { return pointer != nullptr; }
    T& operator[](size_t vertex) const
    {
        return *reinterpret_cast<T*>(reinterpret_cast<uint8_t*>(const_cast<std::remove_const_t<T>*>(pointer)) +
                                     vertex * stride);
    }
};

// The vertex store of a mesh: up to six channels in up to four interleaved streams that lie one
// after another in one block. The layout is always computed from the channel mask, the vertex
// count, the stream layout and the format set, never chosen field by field.
class VertexData
{
public:
    // Every stream starts on this boundary of the 32-byte aligned block; the spare bytes after
    // the data let vector code read whole lanes at the last vertex.
    static constexpr uint32_t kStreamAlignment = 16;
    static constexpr uint32_t kBlockAlignment = 32;
    static constexpr uint32_t kSpareBytes = 16;

    VertexData() = default;
    ~VertexData();
    VertexData(const VertexData&) = delete;
    VertexData& operator=(const VertexData&) = delete;

    // Recomputes every record, the vertex size, the channel mask, the vertex count and the data
    // size; the block is not touched.
    void ComputeLayout(uint32_t channelMask, uint32_t vertexCount, const VertexStreamLayout& layout,
                       const ChannelFormatSet& formats);
    // The new layout with a block to match; values of the channels and vertices both layouts
    // share are kept, added channels and vertices are left unset.
    void ChangeLayout(uint32_t vertexCount, uint32_t channelMask, const VertexStreamLayout& layout,
                      const ChannelFormatSet& formats);
    bool FitsStreamLayout(const VertexStreamLayout& layout) const;
    bool HasChannelFormats(const ChannelFormatSet& formats) const;
    ChannelFormatSet GetChannelFormats() const;
    void Swap(VertexData& other);
    // Frees the block; layout, mask and vertex count stay.
    void Deallocate();
    // A block of exactly dataSize (plus the spare bytes) for a reader to fill; the old block is freed.
    uint8_t* AllocateBlock(uint32_t dataSize);

    template <class T>
    StridedChannel<T> ChannelBegin(int channel) const
    {
        if (!HasChannel(channel) || m_Data == nullptr)
            return {};
        const ChannelInfo& info = m_Channels[channel];
        const StreamInfo& stream = m_Streams[info.stream];
        return {reinterpret_cast<T*>(m_Data + stream.offset + info.offset), stream.stride};
    }
    template <class T>
    T* ChannelEnd(int channel) const
    {
        const StridedChannel<T> begin = ChannelBegin<T>(channel);
        if (!begin)
            return nullptr;
        return reinterpret_cast<T*>(reinterpret_cast<uint8_t*>(begin.pointer) +
                                    static_cast<size_t>(m_VertexCount) * begin.stride);
    }

    bool HasChannel(int channel) const { return channel >= 0 && channel < kShaderChannelCount && ((m_CurrentChannels >> channel) & 1u) != 0; }
    uint32_t GetChannelMask() const { return m_CurrentChannels; }
    uint32_t GetVertexCount() const { return m_VertexCount; }
    uint32_t GetDataSize() const { return m_DataSize; }
    uint64_t GetVertexSize() const { return m_VertexSize; }
    uint8_t* GetDataPtr() const { return m_Data; }
    const ChannelInfo* GetChannels() const { return m_Channels; }
    const StreamInfo* GetStreams() const { return m_Streams; }
    const ChannelInfo& GetChannel(int channel) const { return m_Channels[channel]; }
    const StreamInfo& GetStream(int stream) const { return m_Streams[stream]; }

    // For readers: the stored values as they come from a file. SetDataSize keeps the stored
    // size over the computed one.
    void SetRecords(const ChannelInfo* channels, const StreamInfo* streams);
    void SetDataSize(uint32_t dataSize) { m_DataSize = dataSize; }
    void SetStoredHeader(uint32_t channelMask, uint32_t vertexCount)
    {
        m_CurrentChannels = channelMask;
        m_VertexCount = vertexCount;
    }

private:
    ChannelInfo m_Channels[kShaderChannelCount];
    StreamInfo m_Streams[kMaxVertexStreams];
    uint64_t m_VertexSize = 0;
    uint8_t* m_Data = nullptr;
    uint32_t m_CurrentChannels = 0;
    uint32_t m_VertexCount = 0;
    uint32_t m_DataSize = 0;
};

// Copies the channels of the mask for the vertex count from one layout and block to another,
// converting Float16 and Byte sources to Float; any other format pair is an error that leaves
// the destination channel unset.
void CopyVertexChannels(uint32_t vertexCount, uint32_t channelMask, const StreamInfo* sourceStreams,
                        const ChannelInfo* sourceChannels, const uint8_t* sourceBlock,
                        const StreamInfo* destinationStreams, const ChannelInfo* destinationChannels,
                        uint8_t* destinationBlock);

// Per channel, the value in the first vertex to read and the stride; a null pointer marks an
// absent channel.
struct BatchVertexSource
{
    const void* channels[kShaderChannelCount] = {};
    int strides[kShaderChannelCount] = {};
};

// Writes the vertices transformed by the matrix, tightly packed: position, then the normal,
// colour, TexCoord0, TexCoord1 and tangent that are present. Sources are in full precision;
// multiStream is set when any source lies outside stream 0. Answers the end of what it wrote.
uint8_t* TransformVertices(const BatchVertexSource& sources, uint8_t* destination, const Matrix4x4f& matrix,
                           uint32_t vertexCount, bool multiStream);
// The same, always through the per-vertex loop; kept callable for comparison.
uint8_t* TransformVerticesGeneral(const BatchVertexSource& sources, uint8_t* destination, const Matrix4x4f& matrix,
                                  uint32_t vertexCount);
// Sprite vertices (position and TexCoord0, 20 bytes each) with the colour and, on request, the
// matrix's -z axis as normal and x axis as tangent (w -1); tangents come only with normals.
uint8_t* TransformSpriteVertices(uint8_t* destination, const Matrix4x4f& matrix, const void* source,
                                 uint32_t vertexCount, uint32_t color, bool withNormals, bool withTangents);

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
