#pragma once

#include "Runtime/Gfx/ShaderChannelMap.h"
#include "Runtime/Gfx/VertexData.h"

#include <array>
#include <cstdint>
#include <map>
#include <tuple>

class MTLVertexDescriptor;

// A vertex descriptor with what its draws must bind besides the mesh's streams. The descriptor
// is the first member: the pipeline key holds the entry's address and builds from its first
// word.
struct VertexDescriptorEntryMetal
{
    MTLVertexDescriptor* descriptor = nullptr;
    // The descriptor reads inputs the vertex data lacks from the default attribute (four 1.0
    // floats at vertex-buffer index 5), which the draw then has to bind.
    bool needsDefaultAttribute = false;
    // Bit s: the descriptor lays out mesh stream s (vertex-buffer index s + 1). The draw reads no
    // other stream.
    uint8_t streamMask = 0;
};

// Which texture stages generate coordinates from the position or from the normal; the
// fixed-function inputs of those stages read that channel.
struct TexGenStageMasks
{
    uint8_t position = 0;
    uint8_t normal = 0;
};

// Metal vertex descriptors made from a program's channel map and the vertex data's layout, once
// per distinct layout, and those of the two layouts the device writes itself (the packed layout
// of dynamic geometry and the 76-byte immediate vertex). Entries live until Clear.
class VertexDescriptorCacheMetal
{
public:
    static constexpr uint32_t kImmediateStride = 76;
    static constexpr uint32_t kDefaultAttributeBufferIndex = 5;

    VertexDescriptorCacheMetal() = default;
    ~VertexDescriptorCacheMetal() { Clear(); }
    VertexDescriptorCacheMetal(const VertexDescriptorCacheMetal&) = delete;
    VertexDescriptorCacheMetal& operator=(const VertexDescriptorCacheMetal&) = delete;

    // packedStrides: byte s is the stride of stream s. Null when no descriptor can be made.
    const VertexDescriptorEntryMetal* GetDescriptor(const ShaderChannelMap& channels,
                                                    const ChannelInfo (&vertexChannels)[kShaderChannelCount],
                                                    uint32_t packedStrides, TexGenStageMasks texGen);
    // Every channel of the mask in stream 0, in channel order, in the default formats.
    const VertexDescriptorEntryMetal* GetDescriptorForDefaultLayout(const ShaderChannelMap& channels,
                                                                    uint32_t channelMask, TexGenStageMasks texGen);
    // The immediate vertex read in the order its program takes it: a pass program's attribute
    // inputs (programInputs, input 13 + i as attribute i), or without one the order of the
    // generated fixed-function program: position, colour, normal, then the coordinates.
    const VertexDescriptorEntryMetal* GetImmediateDescriptor(int texCoordCount, uint32_t channelMask,
                                                             TexGenStageMasks texGen,
                                                             const ShaderChannelMap* programInputs = nullptr);
    void Clear();

    size_t GetDescriptorCount() const { return m_Descriptors.size() + m_ImmediateDescriptors.size(); }

private:
    // Flat and free of padding, so that keys compare bytewise.
    struct LayoutKey
    {
        uint32_t packedStrides;
        uint32_t targetMask;
        uint32_t sourceMask;
        uint8_t sourceForTarget[kVertexInputCount];
        uint8_t standardLayout;
        uint8_t positionTexGen;
        uint8_t normalTexGen;
        ChannelInfo channels[kShaderChannelCount];
    };
    static_assert(sizeof(LayoutKey) == 12 + kVertexInputCount + 3 + 4 * kShaderChannelCount, "no padding");
    struct LayoutKeyLess
    {
        bool operator()(const LayoutKey& a, const LayoutKey& b) const;
    };
    static constexpr int kAttributeInputCount = 16;
    using AttributeChannels = std::array<uint8_t, kAttributeInputCount>;
    using ImmediateKey = std::tuple<int, uint32_t, uint8_t, uint8_t, AttributeChannels>;

    VertexDescriptorEntryMetal BuildDescriptor(const LayoutKey& key) const;
    VertexDescriptorEntryMetal BuildImmediateDescriptor(int texCoordCount, uint32_t channelMask,
                                                        TexGenStageMasks texGen,
                                                        const AttributeChannels& attributes) const;

    std::map<LayoutKey, VertexDescriptorEntryMetal, LayoutKeyLess> m_Descriptors;
    std::map<ImmediateKey, VertexDescriptorEntryMetal> m_ImmediateDescriptors;
};

// The Metal vertex format of a channel format and dimension; the invalid format (0) for a
// combination Metal cannot read.
uint32_t MetalVertexFormat(int channelFormat, int dimension);
