#include "Kits/Metal/MetalCommandEncoders.h"

#include "Kits/Metal/MetalBuffer.h"
#include "Kits/Metal/MetalCommandBuffer.h"
#include "Kits/Metal/MetalDebugLayer.h"
#include "Kits/Metal/MetalPipeline.h"
#include "Kits/Metal/MetalSampler.h"
#include "Kits/Metal/MetalTexture.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

namespace
{
uint8_t UnitToByte(double value)
{
    return static_cast<uint8_t>(std::lround(std::clamp(value, 0.0, 1.0) * 255.0));
}

// Fills every sample of the attachment's image with the clear value; formats without a
// written-out clear keep their contents.
void FillColor(MTLTexture& texture, uint32_t slice, uint32_t level, const MTLClearColor& color)
{
    std::vector<uint8_t>& image = texture.image(slice, level);
    const MTLPixelFormat format = texture.pixelFormat();
    uint8_t pixel[16];
    size_t pixelBytes = 0;
    if (format == MTLPixelFormatRGBA8Unorm || format == MTLPixelFormatRGBA8Unorm_sRGB)
    {
        const uint8_t value[4] = {UnitToByte(color.red), UnitToByte(color.green), UnitToByte(color.blue), UnitToByte(color.alpha)};
        std::memcpy(pixel, value, 4);
        pixelBytes = 4;
    }
    else if (format == MTLPixelFormatBGRA8Unorm || format == MTLPixelFormatBGRA8Unorm_sRGB)
    {
        const uint8_t value[4] = {UnitToByte(color.blue), UnitToByte(color.green), UnitToByte(color.red), UnitToByte(color.alpha)};
        std::memcpy(pixel, value, 4);
        pixelBytes = 4;
    }
    else if (format == MTLPixelFormatRGBA32Float)
    {
        const float value[4] = {float(color.red), float(color.green), float(color.blue), float(color.alpha)};
        std::memcpy(pixel, value, 16);
        pixelBytes = 16;
    }
    else if (format == MTLPixelFormatR8Unorm)
    {
        pixel[0] = UnitToByte(color.red);
        pixelBytes = 1;
    }
    else if (format == MTLPixelFormatA8Unorm)
    {
        pixel[0] = UnitToByte(color.alpha);
        pixelBytes = 1;
    }
    if (pixelBytes == 0)
        return;
    for (size_t offset = 0; offset + pixelBytes <= image.size(); offset += pixelBytes)
        std::memcpy(image.data() + offset, pixel, pixelBytes);
}

void FillDepth(MTLTexture& texture, uint32_t slice, uint32_t level, double depth)
{
    std::vector<uint8_t>& image = texture.image(slice, level);
    if (texture.pixelFormat() != MTLPixelFormatDepth32Float)
        return;
    const float value = static_cast<float>(depth);
    for (size_t offset = 0; offset + 4 <= image.size(); offset += 4)
        std::memcpy(image.data() + offset, &value, 4);
}

void FillStencil(MTLTexture& texture, uint32_t slice, uint32_t level, uint32_t stencil)
{
    if (texture.pixelFormat() == MTLPixelFormatStencil8)
    {
        std::vector<uint8_t>& image = texture.image(slice, level);
        std::fill(image.begin(), image.end(), static_cast<uint8_t>(stencil));
    }
}

bool AttachmentInRange(const MTLRenderPassAttachment& attachment, const char* name)
{
    if (attachment.texture == nullptr)
        return true;
    if (attachment.level >= attachment.texture->mipmapLevelCount() || attachment.slice >= attachment.texture->sliceCount())
    {
        MetalReportValidationError(std::string("renderCommandEncoderWithDescriptor: ") + name +
                                   " level or slice past its texture");
        return false;
    }
    return true;
}
} // namespace

MTLRenderCommandEncoder::MTLRenderCommandEncoder(MTLCommandBuffer* commandBuffer, const MTLRenderPassSettings& pass)
    : m_CommandBuffer(commandBuffer), m_Pass(pass)
{
    MetalRetain(m_CommandBuffer);
    for (MTLRenderPassColorAttachment& color : m_Pass.colorAttachments)
    {
        m_CommandBuffer->KeepAlive(color.texture);
        m_CommandBuffer->KeepAlive(color.resolveTexture);
        if (color.texture != nullptr && AttachmentInRange(color, "colour attachment") &&
            color.loadAction == MTLLoadAction::Clear)
            FillColor(*color.texture, color.slice, color.level, color.clearColor);
        if (color.storeAction == MTLStoreAction::MultisampleResolve && color.texture != nullptr &&
            color.resolveTexture == nullptr)
            MetalReportValidationError("renderCommandEncoderWithDescriptor: MultisampleResolve without a resolve texture");
    }
    MTLRenderPassDepthAttachment& depth = m_Pass.depthAttachment;
    m_CommandBuffer->KeepAlive(depth.texture);
    if (depth.texture != nullptr && AttachmentInRange(depth, "depth attachment") && depth.loadAction == MTLLoadAction::Clear)
        FillDepth(*depth.texture, depth.slice, depth.level, depth.clearDepth);
    MTLRenderPassStencilAttachment& stencil = m_Pass.stencilAttachment;
    m_CommandBuffer->KeepAlive(stencil.texture);
    if (stencil.texture != nullptr && AttachmentInRange(stencil, "stencil attachment") &&
        stencil.loadAction == MTLLoadAction::Clear)
        FillStencil(*stencil.texture, stencil.slice, stencil.level, stencil.clearStencil);
    MTLCommandRecord record;
    record.kind = MTLCommandKind::BeginRenderPass;
    record.object = this;
    record.pass = m_Pass;
    m_CommandBuffer->Record(record);
}

MTLRenderCommandEncoder::~MTLRenderCommandEncoder()
{
    if (!m_Ended)
    {
        MetalReportValidationError("render command encoder freed without endEncoding");
        m_CommandBuffer->EncoderEnded(this);
    }
    MetalRelease(m_Pipeline);
    MetalRelease(m_CommandBuffer);
}

bool MTLRenderCommandEncoder::Usable(const char* selector) const
{
    if (m_Ended)
    {
        MetalReportValidationError(std::string(selector) + " after endEncoding");
        return false;
    }
    return m_CommandBuffer->CheckOpen(selector);
}

void MTLRenderCommandEncoder::setViewport(const MTLViewport& viewport)
{
    if (!Usable("setViewport:"))
        return;
    MTLCommandRecord record;
    record.kind = MTLCommandKind::SetViewport;
    record.viewport = viewport;
    m_CommandBuffer->Record(record);
}

void MTLRenderCommandEncoder::setScissorRect(const MTLScissorRect& rect)
{
    if (!Usable("setScissorRect:"))
        return;
    MTLCommandRecord record;
    record.kind = MTLCommandKind::SetScissorRect;
    record.scissor = rect;
    m_CommandBuffer->Record(record);
}

void MTLRenderCommandEncoder::setRenderPipelineState(MTLRenderPipelineState* state)
{
    if (!Usable("setRenderPipelineState:"))
        return;
    MetalAssign(m_Pipeline, state);
    m_CommandBuffer->KeepAlive(state);
    MTLCommandRecord record;
    record.kind = MTLCommandKind::SetRenderPipelineState;
    record.object = state;
    m_CommandBuffer->Record(record);
}

void MTLRenderCommandEncoder::setDepthStencilState(MTLDepthStencilState* state)
{
    if (!Usable("setDepthStencilState:"))
        return;
    m_CommandBuffer->KeepAlive(state);
    MTLCommandRecord record;
    record.kind = MTLCommandKind::SetDepthStencilState;
    record.object = state;
    m_CommandBuffer->Record(record);
}

void MTLRenderCommandEncoder::RecordValue(const char* selector, MTLCommandKind kind, uint32_t value, uint32_t highest)
{
    if (!Usable(selector))
        return;
    if (value > highest)
    {
        MetalReportValidationError(std::string(selector) + " value " + std::to_string(value) + " out of range");
        return;
    }
    MTLCommandRecord record;
    record.kind = kind;
    record.index = value;
    m_CommandBuffer->Record(record);
}

void MTLRenderCommandEncoder::setCullMode(MTLCullMode mode)
{
    RecordValue("setCullMode:", MTLCommandKind::SetCullMode, static_cast<uint32_t>(mode),
                static_cast<uint32_t>(MTLCullMode::Back));
}

void MTLRenderCommandEncoder::setFrontFacingWinding(MTLWinding winding)
{
    RecordValue("setFrontFacingWinding:", MTLCommandKind::SetFrontFacingWinding, static_cast<uint32_t>(winding),
                static_cast<uint32_t>(MTLWinding::CounterClockwise));
}

void MTLRenderCommandEncoder::setTriangleFillMode(MTLTriangleFillMode mode)
{
    RecordValue("setTriangleFillMode:", MTLCommandKind::SetTriangleFillMode, static_cast<uint32_t>(mode),
                static_cast<uint32_t>(MTLTriangleFillMode::Lines));
}

void MTLRenderCommandEncoder::setDepthBias(float bias, float slopeScale, float clamp)
{
    if (!Usable("setDepthBias:slopeScale:clamp:"))
        return;
    MTLCommandRecord record;
    record.kind = MTLCommandKind::SetDepthBias;
    record.viewport.originX = bias;
    record.viewport.originY = slopeScale;
    record.viewport.width = clamp;
    m_CommandBuffer->Record(record);
}

void MTLRenderCommandEncoder::setStencilReferenceValue(uint32_t value)
{
    if (!Usable("setStencilReferenceValue:"))
        return;
    MTLCommandRecord record;
    record.kind = MTLCommandKind::SetStencilReference;
    record.index = value;
    m_CommandBuffer->Record(record);
}

void MTLRenderCommandEncoder::SetBuffer(MTLBuffer* buffer, uint64_t offset, uint32_t index, bool fragment)
{
    const char* selector = fragment ? "setFragmentBuffer:offset:atIndex:" : "setVertexBuffer:offset:atIndex:";
    if (!Usable(selector))
        return;
    if (index > kMTLMaxBufferIndex)
    {
        MetalReportValidationError(std::string(selector) + " index " + std::to_string(index) + " above 30");
        return;
    }
    if (buffer != nullptr && offset >= buffer->length())
    {
        MetalReportValidationError(std::string(selector) + " offset " + std::to_string(offset) +
                                   " past a buffer of " + std::to_string(buffer->length()) + " bytes");
        return;
    }
    if (buffer != nullptr)
    {
        m_CommandBuffer->KeepAlive(buffer);
        // What a draw reads of a vertex buffer is known only when it draws.
        if (fragment)
            m_CommandBuffer->BindBufferRange(buffer, offset);
    }
    if (!fragment)
        m_VertexBuffers[index] = {buffer, offset};
    MTLCommandRecord record;
    record.kind = fragment ? MTLCommandKind::SetFragmentBuffer : MTLCommandKind::SetVertexBuffer;
    record.object = buffer;
    record.offset = offset;
    record.index = index;
    m_CommandBuffer->Record(record);
}

void MTLRenderCommandEncoder::setVertexBuffer(MTLBuffer* buffer, uint64_t offset, uint32_t index)
{
    SetBuffer(buffer, offset, index, false);
}

void MTLRenderCommandEncoder::setFragmentBuffer(MTLBuffer* buffer, uint64_t offset, uint32_t index)
{
    SetBuffer(buffer, offset, index, true);
}

void MTLRenderCommandEncoder::SetTexture(MTLTexture* texture, uint32_t index, bool fragment)
{
    const char* selector = fragment ? "setFragmentTexture:atIndex:" : "setVertexTexture:atIndex:";
    if (!Usable(selector))
        return;
    if (index > kMTLMaxTextureIndex)
    {
        MetalReportValidationError(std::string(selector) + " index " + std::to_string(index) + " above 30");
        return;
    }
    m_CommandBuffer->KeepAlive(texture);
    MTLCommandRecord record;
    record.kind = fragment ? MTLCommandKind::SetFragmentTexture : MTLCommandKind::SetVertexTexture;
    record.object = texture;
    record.index = index;
    m_CommandBuffer->Record(record);
}

void MTLRenderCommandEncoder::setVertexTexture(MTLTexture* texture, uint32_t index) { SetTexture(texture, index, false); }
void MTLRenderCommandEncoder::setFragmentTexture(MTLTexture* texture, uint32_t index) { SetTexture(texture, index, true); }

void MTLRenderCommandEncoder::SetSampler(MTLSamplerState* sampler, uint32_t index, bool fragment)
{
    const char* selector = fragment ? "setFragmentSamplerState:atIndex:" : "setVertexSamplerState:atIndex:";
    if (!Usable(selector))
        return;
    if (index > kMTLMaxSamplerIndex)
    {
        MetalReportValidationError(std::string(selector) + " index " + std::to_string(index) + " above 15");
        return;
    }
    m_CommandBuffer->KeepAlive(sampler);
    MTLCommandRecord record;
    record.kind = fragment ? MTLCommandKind::SetFragmentSamplerState : MTLCommandKind::SetVertexSamplerState;
    record.object = sampler;
    record.index = index;
    m_CommandBuffer->Record(record);
}

void MTLRenderCommandEncoder::setVertexSamplerState(MTLSamplerState* sampler, uint32_t index)
{
    SetSampler(sampler, index, false);
}

void MTLRenderCommandEncoder::setFragmentSamplerState(MTLSamplerState* sampler, uint32_t index)
{
    SetSampler(sampler, index, true);
}

bool MTLRenderCommandEncoder::CheckDraw(const char* selector) const
{
    if (!Usable(selector))
        return false;
    if (m_Pipeline == nullptr)
    {
        MetalReportValidationError(std::string(selector) + " without a render pipeline state");
        return false;
    }
    for (int i = 0; i < MTLRenderPassSettings::kColorAttachmentCount; ++i)
    {
        const MTLTexture* texture = m_Pass.colorAttachments[i].texture;
        const MTLPixelFormat expected = texture != nullptr ? texture->pixelFormat() : MTLPixelFormatInvalid;
        if (m_Pipeline->settings().colorAttachments[i].pixelFormat != expected)
        {
            MetalReportValidationError(std::string(selector) + " pipeline's colour attachment " + std::to_string(i) +
                                       " format " + std::to_string(m_Pipeline->settings().colorAttachments[i].pixelFormat) +
                                       " differs from the pass's " + std::to_string(expected));
            return false;
        }
    }
    return true;
}

void MTLRenderCommandEncoder::BindVertexRanges(uint64_t highestVertex)
{
    const MTLRenderPipelineSettings& pipeline = m_Pipeline->settings();
    for (uint32_t index = 0; index <= kMTLMaxBufferIndex; ++index)
    {
        const VertexBufferBinding& binding = m_VertexBuffers[index];
        if (binding.buffer == nullptr)
            continue;
        uint64_t length = 0;
        const bool described = pipeline.hasVertexDescriptor && index < MTLVertexDescriptorSettings::kLayoutCount &&
                               (pipeline.vertexDescriptor.layoutMask & (1u << index)) != 0;
        if (described)
        {
            const MTLVertexBufferLayoutSettings& layout = pipeline.vertexDescriptor.layouts[index];
            length = layout.stepFunction == MTLVertexStepFunction::PerVertex ? layout.stride * (highestVertex + 1)
                                                                                : layout.stride;
        }
        m_CommandBuffer->BindBufferRange(binding.buffer, binding.offset, length);
    }
}

void MTLRenderCommandEncoder::drawPrimitives(MTLPrimitiveType primitive, uint64_t vertexStart, uint64_t vertexCount)
{
    if (!CheckDraw("drawPrimitives:vertexStart:vertexCount:"))
        return;
    BindVertexRanges(vertexCount != 0 ? vertexStart + vertexCount - 1 : 0);
    MTLCommandRecord record;
    record.kind = MTLCommandKind::DrawPrimitives;
    record.primitive = primitive;
    record.offset = vertexStart;
    record.count = vertexCount;
    m_CommandBuffer->Record(record);
}

void MTLRenderCommandEncoder::drawIndexedPrimitives(MTLPrimitiveType primitive, uint64_t indexCount,
                                                    MTLIndexType indexType, MTLBuffer* indexBuffer,
                                                    uint64_t indexBufferOffset)
{
    const char* selector = "drawIndexedPrimitives:indexCount:indexType:indexBuffer:indexBufferOffset:";
    if (!CheckDraw(selector))
        return;
    const uint64_t indexBytes = indexType == MTLIndexType::UInt16 ? 2 : 4;
    if (indexBuffer == nullptr || indexBufferOffset + indexCount * indexBytes > indexBuffer->length())
    {
        MetalReportValidationError(std::string(selector) + " indices past the index buffer");
        return;
    }
    m_CommandBuffer->KeepAlive(indexBuffer);
    m_CommandBuffer->BindBufferRange(indexBuffer, indexBufferOffset, indexCount * indexBytes);
    uint64_t highest = 0;
    const uint8_t* indices = static_cast<const uint8_t*>(indexBuffer->contents()) + indexBufferOffset;
    for (uint64_t i = 0; i < indexCount; ++i)
    {
        uint32_t index = 0;
        if (indexBytes == 2)
        {
            uint16_t value;
            std::memcpy(&value, indices + i * 2, 2);
            index = value;
        }
        else
            std::memcpy(&index, indices + i * 4, 4);
        highest = std::max<uint64_t>(highest, index);
    }
    BindVertexRanges(highest);
    MTLCommandRecord record;
    record.kind = MTLCommandKind::DrawIndexedPrimitives;
    record.primitive = primitive;
    record.object = indexBuffer;
    record.offset = indexBufferOffset;
    record.count = indexCount;
    m_CommandBuffer->Record(record);
}

void MTLRenderCommandEncoder::endEncoding()
{
    if (!Usable("endEncoding"))
        return;
    m_Ended = true;
    for (const MTLRenderPassColorAttachment& color : m_Pass.colorAttachments)
    {
        if (color.storeAction != MTLStoreAction::MultisampleResolve || color.texture == nullptr ||
            color.resolveTexture == nullptr)
            continue;
        MTLTexture& resolve = *color.resolveTexture;
        if (resolve.pixelFormat() != color.texture->pixelFormat() || resolve.width() != color.texture->width() ||
            resolve.height() != color.texture->height() || resolve.sampleCount() != 1)
        {
            MetalReportValidationError("endEncoding: resolve texture does not match its multisampled attachment");
            continue;
        }
        // A resolve here is sample 0: the layer draws nothing, so all samples are equal.
        std::vector<uint8_t>& target = resolve.image(color.slice, color.level);
        const std::vector<uint8_t>& source = color.texture->image(0, 0);
        std::memcpy(target.data(), source.data(), std::min(target.size(), source.size()));
    }
    MTLCommandRecord record;
    record.kind = MTLCommandKind::EndRenderPass;
    record.object = this;
    m_CommandBuffer->Record(record);
    m_CommandBuffer->EncoderEnded(this);
}

MTLBlitCommandEncoder::MTLBlitCommandEncoder(MTLCommandBuffer* commandBuffer) : m_CommandBuffer(commandBuffer)
{
    MetalRetain(m_CommandBuffer);
    MTLCommandRecord record;
    record.kind = MTLCommandKind::BeginBlit;
    record.object = this;
    m_CommandBuffer->Record(record);
}

MTLBlitCommandEncoder::~MTLBlitCommandEncoder()
{
    if (!m_Ended)
    {
        MetalReportValidationError("blit command encoder freed without endEncoding");
        m_CommandBuffer->EncoderEnded(this);
    }
    MetalRelease(m_CommandBuffer);
}

bool MTLBlitCommandEncoder::Usable(const char* selector) const
{
    if (m_Ended)
    {
        MetalReportValidationError(std::string(selector) + " after endEncoding");
        return false;
    }
    return m_CommandBuffer->CheckOpen(selector);
}

void MTLBlitCommandEncoder::generateMipmapsForTexture(MTLTexture* texture)
{
    if (!Usable("generateMipmapsForTexture:") || texture == nullptr)
        return;
    m_CommandBuffer->KeepAlive(texture);
    const MTLPixelFormat format = texture->pixelFormat();
    const bool eightBitFour = format == MTLPixelFormatRGBA8Unorm || format == MTLPixelFormatRGBA8Unorm_sRGB ||
                              format == MTLPixelFormatBGRA8Unorm || format == MTLPixelFormatBGRA8Unorm_sRGB;
    if (eightBitFour && texture->textureType() != MTLTextureType::Type3D)
    {
        for (uint32_t slice = 0; slice < texture->sliceCount(); ++slice)
            for (uint32_t level = 1; level < texture->mipmapLevelCount(); ++level)
            {
                const std::vector<uint8_t>& above = texture->image(slice, level - 1);
                std::vector<uint8_t>& below = texture->image(slice, level);
                const uint32_t aboveWidth = texture->levelWidth(level - 1);
                const uint32_t aboveHeight = texture->levelHeight(level - 1);
                for (uint32_t y = 0; y < texture->levelHeight(level); ++y)
                    for (uint32_t x = 0; x < texture->levelWidth(level); ++x)
                        for (uint32_t c = 0; c < 4; ++c)
                        {
                            uint32_t sum = 0;
                            for (uint32_t dy = 0; dy < 2; ++dy)
                                for (uint32_t dx = 0; dx < 2; ++dx)
                                {
                                    const uint32_t sx = std::min(2 * x + dx, aboveWidth - 1);
                                    const uint32_t sy = std::min(2 * y + dy, aboveHeight - 1);
                                    sum += above[(uint64_t(sy) * aboveWidth + sx) * 4 + c];
                                }
                            below[(uint64_t(y) * texture->levelWidth(level) + x) * 4 + c] = static_cast<uint8_t>((sum + 2) / 4);
                        }
            }
    }
    MTLCommandRecord record;
    record.kind = MTLCommandKind::GenerateMipmaps;
    record.object = texture;
    m_CommandBuffer->Record(record);
}

void MTLBlitCommandEncoder::copyFromTexture(MTLTexture* source, uint32_t sourceSlice, uint32_t sourceLevel,
                                            MTLOrigin sourceOrigin, MTLSize sourceSize, MTLTexture* destination,
                                            uint32_t destinationSlice, uint32_t destinationLevel,
                                            MTLOrigin destinationOrigin)
{
    const char* selector = "copyFromTexture:...toTexture:";
    if (!Usable(selector) || source == nullptr || destination == nullptr)
        return;
    if (source->pixelFormat() != destination->pixelFormat() || MTLPixelFormatBlockWidth(source->pixelFormat()) != 1)
    {
        MetalReportValidationError(std::string(selector) + " formats differ or are compressed");
        return;
    }
    const uint32_t pixelBytes = MTLPixelFormatBytesPerBlock(source->pixelFormat());
    std::vector<uint8_t> rows(uint64_t(sourceSize.width) * sourceSize.height * pixelBytes);
    const size_t errorsBefore = MetalValidationErrors().size();
    source->getBytes(rows.data(), sourceSize.width * pixelBytes,
                     MTLRegion{sourceOrigin, {sourceSize.width, sourceSize.height, 1}}, sourceLevel, sourceSlice);
    if (MetalValidationErrors().size() != errorsBefore)
        return;
    m_CommandBuffer->KeepAlive(source);
    m_CommandBuffer->KeepAlive(destination);
    destination->replaceRegion(MTLRegion{destinationOrigin, {sourceSize.width, sourceSize.height, 1}}, destinationLevel,
                               destinationSlice, rows.data(), sourceSize.width * pixelBytes, 0);
    MTLCommandRecord record;
    record.kind = MTLCommandKind::CopyTexture;
    record.object = source;
    record.target = destination;
    m_CommandBuffer->Record(record);
}

void MTLBlitCommandEncoder::endEncoding()
{
    if (!Usable("endEncoding"))
        return;
    m_Ended = true;
    MTLCommandRecord record;
    record.kind = MTLCommandKind::EndBlit;
    record.object = this;
    m_CommandBuffer->Record(record);
    m_CommandBuffer->EncoderEnded(this);
}
