#include "Runtime/Gfx/Metal/VertexDescriptorCacheMetal.h"

#include "Kits/Metal/MetalFrameworkBundle.h"
#include "Kits/Metal/MetalVertexDescriptor.h"
#include "Runtime/Gfx/Metal/MetalDescriptorClasses.h"
#include "Runtime/Gfx/Metal/MetalProgramParameters.h"

#include <algorithm>
#include <cstring>

namespace
{
constexpr int kFirstFixedFunctionInput = 1;
constexpr int kLastFixedFunctionInput = 12;
constexpr int kFirstStageCoordinateInput = 5;
constexpr uint32_t kDefaultAttributeStream = 4;
constexpr uint32_t kDefaultAttributeStride = 16;

struct VertexDescriptorBuilderMetal
{
    const MetalDescriptorClasses& classes = GetMetalDescriptorClasses();
    MTLVertexDescriptor* descriptor = MTLFrameworkBundle::Alloc<MTLVertexDescriptor>(classes.vertex);

    void Attribute(uint32_t index, MTLVertexFormat format, uint64_t offset, uint32_t bufferIndex)
    {
        MTLVertexAttributeDescriptor* attribute =
            MTLFrameworkBundle::Alloc<MTLVertexAttributeDescriptor>(classes.vertexAttribute);
        if (attribute == nullptr)
            return;
        attribute->setFormat(format);
        attribute->setOffset(offset);
        attribute->setBufferIndex(bufferIndex);
        descriptor->setAttributeAtIndexedSubscript(attribute, index);
        MetalRelease(attribute);
    }
    void Layout(uint32_t index, uint64_t stride, MTLVertexStepFunction step, uint64_t rate)
    {
        MTLVertexBufferLayoutDescriptor* layout =
            MTLFrameworkBundle::Alloc<MTLVertexBufferLayoutDescriptor>(classes.vertexBufferLayout);
        if (layout == nullptr)
            return;
        layout->setStride(stride);
        layout->setStepFunction(step);
        layout->setStepRate(rate);
        descriptor->setLayoutAtIndexedSubscript(layout, index);
        MetalRelease(layout);
    }
    void DefaultAttributeLayout()
    {
        Layout(VertexDescriptorCacheMetal::kDefaultAttributeBufferIndex, kDefaultAttributeStride,
               MTLVertexStepFunction::Constant, 0);
    }
};
} // namespace

uint32_t MetalVertexFormat(int channelFormat, int dimension)
{
    switch (static_cast<VertexChannelFormat>(channelFormat))
    {
    case VertexChannelFormat::Float:
        if (dimension >= 1 && dimension <= 4)
            return MTLVertexFormatFloat + static_cast<uint32_t>(dimension - 1);
        break;
    case VertexChannelFormat::Float16:
        if (dimension >= 2 && dimension <= 4)
            return MTLVertexFormatHalf2 + static_cast<uint32_t>(dimension - 2);
        break;
    case VertexChannelFormat::Color:
        return MTLVertexFormatUChar4Normalized;
    case VertexChannelFormat::Byte:
        if (dimension >= 2 && dimension <= 4)
            return MTLVertexFormatUChar2 + static_cast<uint32_t>(dimension - 2);
        break;
    }
    return MTLVertexFormatInvalid;
}

bool VertexDescriptorCacheMetal::LayoutKeyLess::operator()(const LayoutKey& a, const LayoutKey& b) const
{
    return std::memcmp(&a, &b, sizeof(LayoutKey)) < 0;
}

const VertexDescriptorEntryMetal* VertexDescriptorCacheMetal::GetDescriptor(
    const ShaderChannelMap& channels, const ChannelInfo (&vertexChannels)[kShaderChannelCount], uint32_t packedStrides,
    TexGenStageMasks texGen)
{
    // The key has no padding, so value-initialising it leaves no stray bytes to compare.
    LayoutKey key{};
    key.packedStrides = packedStrides;
    key.targetMask = channels.targetMask;
    key.sourceMask = channels.sourceMask;
    std::memcpy(key.sourceForTarget, channels.sourceForTarget, sizeof(key.sourceForTarget));
    key.standardLayout = channels.standardLayout ? 1 : 0;
    key.positionTexGen = texGen.position;
    key.normalTexGen = texGen.normal;
    std::memcpy(key.channels, vertexChannels, sizeof(key.channels));
    auto found = m_Descriptors.find(key);
    if (found != m_Descriptors.end())
        return &found->second;
    VertexDescriptorEntryMetal entry = BuildDescriptor(key);
    if (entry.descriptor == nullptr)
        return nullptr;
    return &m_Descriptors.emplace(key, entry).first->second;
}

VertexDescriptorEntryMetal VertexDescriptorCacheMetal::BuildDescriptor(const LayoutKey& key) const
{
    VertexDescriptorBuilderMetal builder;
    VertexDescriptorEntryMetal entry;
    if (builder.descriptor == nullptr)
        return entry;
    const auto bound = [&](int input) { return key.sourceForTarget[input] < kShaderChannelCount; };
    // Programs that read fixed-function inputs number their attributes in the order the
    // generated fixed-function program declares them; the others read attribute inputs only.
    bool fixedFunctionStyle = false;
    for (int input = kFirstFixedFunctionInput; input <= kLastFixedFunctionInput; ++input)
        fixedFunctionStyle = fixedFunctionStyle || bound(input);
    const int first = fixedFunctionStyle ? kFirstFixedFunctionInput : kMetalFirstAttributeInput;
    const int last = fixedFunctionStyle ? kLastFixedFunctionInput : kVertexInputCount - 1;
    uint32_t attribute = 0;
    uint32_t usedStreams = 0;
    for (int input = first; input <= last; ++input)
    {
        int channel = bound(input) ? key.sourceForTarget[input] : -1;
        if (fixedFunctionStyle && input >= kFirstStageCoordinateInput)
        {
            const int stage = input - kFirstStageCoordinateInput;
            if ((key.positionTexGen >> stage) & 1)
                channel = static_cast<int>(ShaderChannel::Vertex);
            else if ((key.normalTexGen >> stage) & 1)
                channel = static_cast<int>(ShaderChannel::Normal);
        }
        if (channel < 0)
            continue;
        ChannelInfo info = key.channels[channel];
        if (info.dimension == 0)
        {
            info = ChannelInfo{static_cast<uint8_t>(kDefaultAttributeStream), 0,
                               static_cast<uint8_t>(VertexChannelFormat::Float), 4};
            entry.needsDefaultAttribute = true;
        }
        // A program's attribute input 13 + i is its attribute i, whichever others it reads.
        const uint32_t index = fixedFunctionStyle ? attribute++ : static_cast<uint32_t>(input - kMetalFirstAttributeInput);
        builder.Attribute(index, MetalVertexFormat(info.format, info.dimension), info.offset, info.stream + 1u);
        usedStreams |= 1u << info.stream;
    }
    for (uint32_t stream = 0; stream < kMaxVertexStreams; ++stream)
    {
        const uint32_t stride = (key.packedStrides >> (8 * stream)) & 0xFF;
        if (stride != 0 && (usedStreams & (1u << stream)) != 0)
        {
            builder.Layout(stream + 1, stride, MTLVertexStepFunction::PerVertex, 1);
            entry.streamMask |= static_cast<uint8_t>(1u << stream);
        }
    }
    if (entry.needsDefaultAttribute)
        builder.DefaultAttributeLayout();
    entry.descriptor = builder.descriptor;
    return entry;
}

const VertexDescriptorEntryMetal* VertexDescriptorCacheMetal::GetDescriptorForDefaultLayout(
    const ShaderChannelMap& channels, uint32_t channelMask, TexGenStageMasks texGen)
{
    ChannelInfo vertexChannels[kShaderChannelCount] = {};
    uint32_t offset = 0;
    for (int channel = 0; channel < kShaderChannelCount; ++channel)
    {
        if ((channelMask & (1u << channel)) == 0)
            continue;
        vertexChannels[channel] = ChannelInfo{0, static_cast<uint8_t>(offset),
                                              static_cast<uint8_t>(GetDefaultChannelFormat(channel)),
                                              static_cast<uint8_t>(GetDefaultChannelDimension(channel))};
        offset += static_cast<uint32_t>(GetDefaultChannelByteSize(channel));
    }
    return GetDescriptor(channels, vertexChannels, offset & 0xFF, texGen);
}

const VertexDescriptorEntryMetal* VertexDescriptorCacheMetal::GetImmediateDescriptor(int texCoordCount,
                                                                                     uint32_t channelMask,
                                                                                     TexGenStageMasks texGen,
                                                                                     const ShaderChannelMap* programInputs)
{
    AttributeChannels attributes;
    attributes.fill(ShaderChannelMap::kNoSource);
    if (programInputs != nullptr)
        for (int i = 0; i < kAttributeInputCount; ++i)
            attributes[i] = programInputs->sourceForTarget[kMetalFirstAttributeInput + i];
    const ImmediateKey key{texCoordCount, channelMask, texGen.position, texGen.normal, attributes};
    auto found = m_ImmediateDescriptors.find(key);
    if (found != m_ImmediateDescriptors.end())
        return &found->second;
    VertexDescriptorEntryMetal entry = BuildImmediateDescriptor(texCoordCount, channelMask, texGen, attributes);
    if (entry.descriptor == nullptr)
        return nullptr;
    return &m_ImmediateDescriptors.emplace(key, entry).first->second;
}

VertexDescriptorEntryMetal VertexDescriptorCacheMetal::BuildImmediateDescriptor(int texCoordCount,
                                                                                uint32_t channelMask,
                                                                                TexGenStageMasks texGen,
                                                                                const AttributeChannels& attributes) const
{
    constexpr uint32_t kBuffer = 1;
    constexpr uint64_t kNormalOffset = 12;
    constexpr uint64_t kColorOffset = 24;
    constexpr uint64_t kFirstCoordinateOffset = 28;
    constexpr uint64_t kCoordinateBytes = 12;
    constexpr int kMaxCoordinates = 4;
    VertexDescriptorBuilderMetal builder;
    VertexDescriptorEntryMetal entry;
    if (builder.descriptor == nullptr)
        return entry;
    const auto defaultAttribute = [&](uint32_t index) {
        builder.Attribute(index, MTLVertexFormatFloat4, 0, kDefaultAttributeBufferIndex);
        entry.needsDefaultAttribute = true;
    };
    const bool programOrder = std::any_of(attributes.begin(), attributes.end(),
                                          [](uint8_t channel) { return channel < kShaderChannelCount; });
    if (programOrder)
    {
        for (int i = 0; i < kAttributeInputCount; ++i)
        {
            const auto index = static_cast<uint32_t>(i);
            switch (static_cast<ShaderChannel>(attributes[i] < kShaderChannelCount ? attributes[i] : 0xFF))
            {
            case ShaderChannel::Vertex: builder.Attribute(index, MTLVertexFormatFloat3, 0, kBuffer); break;
            case ShaderChannel::Normal: builder.Attribute(index, MTLVertexFormatFloat3, kNormalOffset, kBuffer); break;
            case ShaderChannel::Color:
                builder.Attribute(index, MTLVertexFormatUChar4Normalized, kColorOffset, kBuffer);
                break;
            case ShaderChannel::TexCoord0:
            case ShaderChannel::TexCoord1:
                builder.Attribute(index, MTLVertexFormatFloat3,
                                  kFirstCoordinateOffset + kCoordinateBytes * (attributes[i] - 3u), kBuffer);
                break;
            case ShaderChannel::Tangent: defaultAttribute(index); break;
            default: break;
            }
        }
    }
    else
    {
        uint32_t attribute = 0;
        if (channelMask & 1u)
            builder.Attribute(attribute++, MTLVertexFormatFloat3, 0, kBuffer);
        if (channelMask & 4u)
            builder.Attribute(attribute++, MTLVertexFormatUChar4Normalized, kColorOffset, kBuffer);
        if (channelMask & 2u)
            builder.Attribute(attribute++, MTLVertexFormatFloat3, kNormalOffset, kBuffer);
        const auto coordinateOffset = [&](int stage) {
            if ((texGen.position >> stage) & 1)
                return uint64_t(0);
            if ((texGen.normal >> stage) & 1)
                return kNormalOffset;
            return kFirstCoordinateOffset + kCoordinateBytes * static_cast<uint64_t>(stage);
        };
        if (texCoordCount < 1)
        {
            for (int stage = 0; stage < 2; ++stage)
            {
                const bool generated = ((texGen.position | texGen.normal) >> stage) & 1;
                if ((channelMask & (8u << stage)) != 0 || generated)
                    builder.Attribute(attribute++, MTLVertexFormatFloat3, coordinateOffset(stage), kBuffer);
            }
        }
        else
        {
            for (int stage = 0; stage < texCoordCount && stage < kMaxCoordinates; ++stage)
                builder.Attribute(attribute++, MTLVertexFormatFloat3, coordinateOffset(stage), kBuffer);
        }
        if (channelMask & 32u)
            defaultAttribute(attribute++);
    }
    builder.Layout(kBuffer, kImmediateStride, MTLVertexStepFunction::PerVertex, 1);
    entry.streamMask = 1u << (kBuffer - 1);
    if (entry.needsDefaultAttribute)
        builder.DefaultAttributeLayout();
    entry.descriptor = builder.descriptor;
    return entry;
}

void VertexDescriptorCacheMetal::Clear()
{
    for (auto& item : m_Descriptors)
        MetalRelease(item.second.descriptor);
    for (auto& item : m_ImmediateDescriptors)
        MetalRelease(item.second.descriptor);
    m_Descriptors.clear();
    m_ImmediateDescriptors.clear();
}
