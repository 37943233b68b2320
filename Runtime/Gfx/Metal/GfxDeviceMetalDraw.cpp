// What every draw of the Metal device goes through: stream bindings, vertex descriptors, the
// pipeline key and its cache, the fixed-function program pair, and immediate mode on top.
#include "Runtime/Gfx/Metal/GfxDeviceMetal.h"

#include "Kits/Metal/MetalBuffer.h"
#include "Kits/Metal/MetalCommandEncoders.h"
#include "Kits/Metal/MetalDevice.h"
#include "Kits/Metal/MetalFrameworkBundle.h"
#include "Kits/Metal/MetalPipeline.h"
#include "Kits/Metal/MetalTexture.h"
#include "Runtime/Foundation/Log/Console.h"
#include "Runtime/Foundation/Log/FormatString.h"
#include "Runtime/Foundation/Log/LogSink.h"
#include "Runtime/Gfx/GpuProgramParamTable.h"
#include "Runtime/Gfx/Metal/DynamicMetalVBO.h"
#include "Runtime/Gfx/Metal/GpuProgramMetal.h"
#include "Runtime/Gfx/Metal/MetalDescriptorClasses.h"
#include "Runtime/Gfx/Metal/RenderPassMetal.h"
#include "Runtime/Gfx/Metal/RenderStateTablesMetal.h"

#include <algorithm>
#include <cstring>

namespace
{
constexpr int kColorChannel = 2;
constexpr int kColorInput = 2;

bool IsIdentityBlend(const GfxBlendState& blend)
{
    return blend.srcBlend == 1 && blend.dstBlend == 0 && blend.srcBlendAlpha == 1 && blend.dstBlendAlpha == 0 &&
           blend.blendOp == 0 && blend.blendOpAlpha == 0 && (blend.renderTargetWriteMask & 15u) == 15u;
}

std::string DescribeOptional(const std::optional<std::string>& text) { return text ? *text : std::string("(null)"); }
} // namespace

bool GfxDeviceMetal::RenderPipelineKeyLess::operator()(const RenderPipelineKey& a, const RenderPipelineKey& b) const
{
    return std::memcmp(&a, &b, sizeof(RenderPipelineKey)) < 0;
}

void GfxDeviceMetal::SetVertexBuffer(MTLBuffer* buffer, uint32_t offset, int stream)
{
    if (stream < 0 || stream >= kMaxVertexStreams)
        return;
    VertexBufferBinding& binding = m_VertexBufferBindings[stream];
    if (binding.buffer == buffer && binding.offset == offset)
        return;
    MetalEnsureRenderPass();
    MTLRenderCommandEncoder* encoder = MetalCurrentRenderEncoder();
    if (encoder == nullptr)
        return;
    encoder->setVertexBuffer(buffer, offset, static_cast<uint32_t>(stream + 1));
    // Held, so that a new buffer made at a freed one's address is never taken for it.
    MetalAssign(binding.buffer, buffer);
    binding.offset = offset;
}

void GfxDeviceMetal::ForgetVertexBufferBindings()
{
    for (VertexBufferBinding& binding : m_VertexBufferBindings)
    {
        MetalRelease(binding.buffer);
        binding = VertexBufferBinding();
    }
}

void GfxDeviceMetal::UnbindStreamsNotLaidOut(MTLRenderCommandEncoder& encoder, uint32_t streamMask)
{
    // A stream left bound by an earlier draw is not read by this one, but a bound buffer counts as
    // read by the frame from its offset on: the dynamic ring, which the next frame writes further
    // along, would then look rewritten while in flight.
    for (int stream = 0; stream < kMaxVertexStreams; ++stream)
    {
        VertexBufferBinding& binding = m_VertexBufferBindings[stream];
        if (binding.buffer == nullptr || (streamMask & (1u << stream)) != 0)
            continue;
        encoder.setVertexBuffer(nullptr, 0, static_cast<uint32_t>(stream + 1));
        MetalRelease(binding.buffer);
        binding = VertexBufferBinding();
    }
}

void GfxDeviceMetal::BindDefaultAttributeBuffer()
{
    MetalEnsureRenderPass();
    if (MTLRenderCommandEncoder* encoder = MetalCurrentRenderEncoder(); encoder != nullptr && m_DefaultAttributeBuffer)
        encoder->setVertexBuffer(m_DefaultAttributeBuffer, 0, VertexDescriptorCacheMetal::kDefaultAttributeBufferIndex);
}

TexGenStageMasks GfxDeviceMetal::GetTexGenStageMasks() const
{
    TexGenStageMasks masks;
    for (int stage = 0; stage < 8; ++stage)
    {
        masks.position |= static_cast<uint8_t>((m_Stages[stage].positionTexGen != 0 ? 1u : 0u) << stage);
        masks.normal |= static_cast<uint8_t>((m_Stages[stage].normalTexGen != 0 ? 1u : 0u) << stage);
    }
    return masks;
}

const VertexDescriptorEntryMetal* GfxDeviceMetal::GetVertexDescriptor(
    const ShaderChannelMap& channels, const ChannelInfo (&vertexChannels)[kShaderChannelCount], uint32_t packedStrides)
{
    return m_VertexDescriptors.GetDescriptor(channels, vertexChannels, packedStrides, GetTexGenStageMasks());
}

const VertexDescriptorEntryMetal* GfxDeviceMetal::GetVertexDescriptorForDefaultLayout(const ShaderChannelMap& channels,
                                                                                      uint32_t channelMask)
{
    return m_VertexDescriptors.GetDescriptorForDefaultLayout(channels, channelMask, GetTexGenStageMasks());
}

const VertexDescriptorEntryMetal* GfxDeviceMetal::GetImmediateVertexDescriptor(int texCoordCount, uint32_t channelMask,
                                                                               const ShaderChannelMap* programInputs)
{
    return m_VertexDescriptors.GetImmediateDescriptor(texCoordCount, channelMask, GetTexGenStageMasks(), programInputs);
}

void GfxDeviceMetal::FillPipelineTargets(RenderPipelineKey& key) const
{
    const MetalTargetSet& targets = MetalActiveTargetSet();
    const int colorCount = std::clamp(targets.colorCount, 0, kMetalMaxColorTargets);
    for (int i = 0; i < colorCount; ++i)
    {
        const RenderSurfaceMetal* surface = targets.colors[i];
        key.colorFormats[i] = surface != nullptr && surface->texture != nullptr ? surface->texture->pixelFormat() : 0;
    }
    if (const RenderSurfaceMetal* depth = targets.depth)
    {
        key.depthFormat = depth->texture != nullptr ? depth->texture->pixelFormat() : 0;
        key.stencilFormat = depth->secondTexture != nullptr ? depth->secondTexture->pixelFormat() : 0;
        key.hasStencil = depth->secondTexture != nullptr ? 1 : 0;
    }
    const RenderSurfaceMetal* first = colorCount > 0 ? targets.colors[0] : nullptr;
    key.sampleCount = first != nullptr ? static_cast<uint32_t>(std::max(first->samples, 1)) : 1;
}

bool GfxDeviceMetal::PrepareDraw(const VertexDescriptorEntryMetal* layout, const ShaderChannelMap& channels)
{
    if (layout == nullptr)
        return false;
    m_MeshHasVertexColor = channels.sourceForTarget[kColorInput] == kColorChannel;
    if (&channels != &m_ChannelMap)
        m_ChannelMap = channels;
    int fogMode = std::max(static_cast<int>(m_FogParams.mode), 0);
    if (m_UserPrograms[1] == nullptr)
        fogMode = 0;
    const bool fixedFunction = m_UserPrograms[1] == nullptr || m_UserPrograms[2] == nullptr;
    if (fixedFunction)
    {
        // The fog of a fixed-function pass is part of its generated programs.
        fogMode = 0;
        if (!BindFixedFunctionPrograms(channels))
            return false;
    }
    if (m_ConstantBuffer.IsBlockRefused())
        return false;

    RenderPipelineKey key;
    std::memset(&key, 0, sizeof(key));
    key.vertexProgram = static_cast<GpuProgramMetal*>(m_BoundPrograms[1]);
    key.fragmentProgram = static_cast<GpuProgramMetal*>(m_BoundPrograms[2]);
    key.layout = layout;
    key.blend = m_CurrentBlend;
    FillPipelineTargets(key);
    key.fogMode = fogMode;
    key.depthWrite = m_CurrentDepth != nullptr && m_CurrentDepth->sourceState.depthWrite ? 1 : 0;
    m_LastPipelineKey = key;
    MTLRenderPipelineState* pipeline = GetRenderPipelineState(key);
    // A key the device refused draws nothing (it was reported when it was first tried).
    if (pipeline == nullptr)
        return false;

    ApplyStateForDraw(false);
    MTLRenderCommandEncoder* encoder = MetalCurrentRenderEncoder();
    if (encoder == nullptr)
        return false;
    if (pipeline != m_CurrentPipeline)
    {
        MetalAssign(m_CurrentPipeline, pipeline);
        encoder->setRenderPipelineState(pipeline);
    }
    ApplyRenderStatesForDraw(*encoder);
    UnbindStreamsNotLaidOut(*encoder, layout->streamMask);
    if (fogMode > 0)
        BindFogBuffer(*encoder);
    return true;
}

MTLRenderPipelineState* GfxDeviceMetal::GetRenderPipelineState(const RenderPipelineKey& key)
{
    auto found = m_RenderPipelines.find(key);
    if (found != m_RenderPipelines.end())
        return found->second;
    const MetalDescriptorClasses& classes = GetMetalDescriptorClasses();
    MTLRenderPipelineDescriptor* descriptor = MTLFrameworkBundle::Alloc<MTLRenderPipelineDescriptor>(classes.renderPipeline);
    if (descriptor == nullptr || m_Device == nullptr || key.vertexProgram == nullptr || key.fragmentProgram == nullptr)
    {
        MetalRelease(descriptor);
        m_RenderPipelines.emplace(key, nullptr);
        return nullptr;
    }
    descriptor->settings.depthAttachmentPixelFormat = static_cast<MTLPixelFormat>(key.depthFormat);
    descriptor->settings.stencilAttachmentPixelFormat = static_cast<MTLPixelFormat>(key.stencilFormat);
    descriptor->settings.sampleCount = key.sampleCount;
    const int colorCount = std::clamp(MetalActiveTargetSet().colorCount, 0, kMetalMaxColorTargets);
    for (int i = 0; i < colorCount; ++i)
    {
        MTLRenderPipelineColorAttachmentDescriptor* attachment =
            MTLFrameworkBundle::Alloc<MTLRenderPipelineColorAttachmentDescriptor>(classes.renderPipelineColorAttachment);
        if (attachment == nullptr)
            continue;
        MTLRenderPipelineColorAttachment& color = attachment->settings;
        color.pixelFormat = static_cast<MTLPixelFormat>(key.colorFormats[i]);
        if (key.blend != nullptr && color.pixelFormat != MTLPixelFormatInvalid &&
            !IsIdentityBlend(key.blend->sourceState))
        {
            const GfxBlendState& blend = key.blend->sourceState;
            color.blendingEnabled = true;
            color.rgbBlendOperation = MetalBlendOperation(blend.blendOp);
            color.alphaBlendOperation = MetalBlendOperation(blend.blendOpAlpha);
            color.sourceRGBBlendFactor = MetalBlendFactor(blend.srcBlend);
            color.destinationRGBBlendFactor = MetalBlendFactor(blend.dstBlend);
            color.sourceAlphaBlendFactor = MetalBlendFactor(blend.srcBlendAlpha);
            color.destinationAlphaBlendFactor = MetalBlendFactor(blend.dstBlendAlpha);
            color.writeMask = blend.renderTargetWriteMask & 15u;
        }
        descriptor->setColorAttachmentAtIndexedSubscript(attachment, static_cast<uint32_t>(i));
        MetalRelease(attachment);
    }
    descriptor->setVertexFunction(key.vertexProgram->GetFunctionForFog(key.fogMode));
    descriptor->setFragmentFunction(key.fragmentProgram->GetFunctionForFog(key.fogMode));
    if (!key.fragmentProgram->GetLabel().empty())
        descriptor->setLabel(key.fragmentProgram->GetLabel());
    descriptor->setVertexDescriptor(key.layout->descriptor);
    MTLCompileError* error = nullptr;
    MTLRenderPipelineState* state = m_Device->newRenderPipelineStateWithDescriptor(descriptor, &error);
    if (error != nullptr)
    {
        ConsolePrintf("Metal: Error creating pipeline state: %s\n%s\n",
                      DescribeOptional(error->localizedDescription()).c_str(),
                      DescribeOptional(error->localizedFailureReason()).c_str());
        MetalRelease(error);
    }
    MetalRelease(descriptor);
    m_RenderPipelines.emplace(key, state);
    return state;
}

void GfxDeviceMetal::ImmediateBegin(GfxPrimitiveType type)
{
    m_ImmediateType = type;
    m_ImmediateVertices.clear();
    m_ImmediateChannelMask = 0;
}

void GfxDeviceMetal::ImmediateVertex(float x, float y, float z)
{
    // Long primitives are drawn in pieces of whole triangles or quads, so that one draw stays
    // inside the dynamic buffer.
    const size_t count = m_ImmediateVertices.size();
    const size_t primitiveSize = m_ImmediateType == GfxPrimitiveType::Triangles ? 3 : 4;
    if (count >= kImmediateFlushVertexCount && count % primitiveSize == 0)
    {
        const uint32_t channels = m_ImmediateChannelMask;
        ImmediateEnd();
        ImmediateBegin(m_ImmediateType);
        m_ImmediateChannelMask = channels;
    }
    m_CurrentVertex.position[0] = x;
    m_CurrentVertex.position[1] = y;
    m_CurrentVertex.position[2] = z;
    m_ImmediateChannelMask |= 1u;
    m_ImmediateVertices.push_back(m_CurrentVertex);
}

void GfxDeviceMetal::ImmediateNormal(float x, float y, float z)
{
    m_CurrentVertex.normal[0] = x;
    m_CurrentVertex.normal[1] = y;
    m_CurrentVertex.normal[2] = z;
    m_ImmediateChannelMask |= 2u;
}

void GfxDeviceMetal::ImmediateColor(float r, float g, float b, float a)
{
    const float color[4] = {r, g, b, a};
    for (int i = 0; i < 4; ++i)
        m_CurrentVertex.color[i] = static_cast<uint8_t>(std::clamp(color[i], 0.0f, 1.0f) * 255.0f + 0.5f);
    m_ImmediateChannelMask |= 4u;
}

void GfxDeviceMetal::ImmediateTexCoordAll(float s, float t, float r)
{
    for (float* coordinate : m_CurrentVertex.texCoords)
    {
        coordinate[0] = s;
        coordinate[1] = t;
        coordinate[2] = r;
    }
    m_ImmediateChannelMask |= 8u | 16u;
}

void GfxDeviceMetal::ImmediateTexCoord(int unit, float s, float t, float r)
{
    constexpr int kLastUnit = 3;
    if (unit < 0 || unit > kLastUnit)
    {
        ReportLogMessage(
            FormatString("Invalid unit for GL texcoord (got %i but only 0..%i valid)", unit, kLastUnit).c_str(), 0, "",
            __LINE__, kLogModeError, 0);
        return;
    }
    m_CurrentVertex.texCoords[unit][0] = s;
    m_CurrentVertex.texCoords[unit][1] = t;
    m_CurrentVertex.texCoords[unit][2] = r;
    if (unit < 2)
        m_ImmediateChannelMask |= 8u << unit;
}

void GfxDeviceMetal::ImmediateEnd()
{
    if (m_ImmediateVertices.empty())
        return;
    // A pass program reads the inputs its channel map gives; generated programs read the
    // position, the coordinates of the active stages and, once a colour was given, the vertex
    // colours (without them every vertex would take the constant colour).
    int texCoordCount = 0;
    if (!IsShaderActive(1))
    {
        texCoordCount = std::clamp(m_ActiveTextureStageCount, 0, 8);
        m_ChannelMap = ShaderChannelMap();
        m_ChannelMap.Bind(static_cast<int>(ShaderChannel::Vertex), 1);
        if ((m_ImmediateChannelMask & 4u) != 0)
            m_ChannelMap.Bind(kColorChannel, kColorInput);
    }
    const ShaderChannelMap channels = m_ChannelMap;
    auto& dynamic = static_cast<DynamicMetalVBO&>(GetDynamicVBO());
    dynamic.DrawImmediateVertices(m_ImmediateType, texCoordCount, m_ImmediateChannelMask, channels,
                                  static_cast<uint32_t>(m_ImmediateVertices.size()), m_ImmediateVertices.data());
    m_ImmediateVertices.clear();
}
