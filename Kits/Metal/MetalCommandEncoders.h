#pragma once

#include "Kits/Metal/MetalCommandRecord.h"
#include "Kits/Metal/MetalObject.h"
#include "Kits/Metal/MetalRenderPass.h"
#include "Kits/Metal/MetalTypes.h"

class MTLBuffer;
class MTLCommandBuffer;
class MTLDepthStencilState;
class MTLRenderPipelineState;
class MTLSamplerState;
class MTLTexture;

// Highest buffer and texture argument index, and highest sampler index, of a stage.
constexpr uint32_t kMTLMaxBufferIndex = 30;
constexpr uint32_t kMTLMaxTextureIndex = 30;
constexpr uint32_t kMTLMaxSamplerIndex = 15;

// Records one render pass. Clear load actions fill their attachments when the pass opens;
// a MultisampleResolve store copies sample 0 into the resolve texture when it ends. Draws are
// only recorded, after the checks a debug layer makes.
class MTLRenderCommandEncoder final : public MTLObject
{
public:
    MTLRenderCommandEncoder(MTLCommandBuffer* commandBuffer, const MTLRenderPassSettings& pass);
    ~MTLRenderCommandEncoder() override;
    const char* className() const override { return "MTLRenderCommandEncoder"; }

    void setViewport(const MTLViewport& viewport);
    void setScissorRect(const MTLScissorRect& rect);
    void setRenderPipelineState(MTLRenderPipelineState* state);
    void setDepthStencilState(MTLDepthStencilState* state);
    void setCullMode(MTLCullMode mode);
    void setFrontFacingWinding(MTLWinding winding);
    void setTriangleFillMode(MTLTriangleFillMode mode);
    void setDepthBias(float bias, float slopeScale, float clamp);
    void setStencilReferenceValue(uint32_t value);
    void setVertexBuffer(MTLBuffer* buffer, uint64_t offset, uint32_t index);
    void setFragmentBuffer(MTLBuffer* buffer, uint64_t offset, uint32_t index);
    void setVertexTexture(MTLTexture* texture, uint32_t index);
    void setFragmentTexture(MTLTexture* texture, uint32_t index);
    void setVertexSamplerState(MTLSamplerState* sampler, uint32_t index);
    void setFragmentSamplerState(MTLSamplerState* sampler, uint32_t index);
    void drawPrimitives(MTLPrimitiveType primitive, uint64_t vertexStart, uint64_t vertexCount);
    void drawIndexedPrimitives(MTLPrimitiveType primitive, uint64_t indexCount, MTLIndexType indexType,
                               MTLBuffer* indexBuffer, uint64_t indexBufferOffset);
    void endEncoding();

    const MTLRenderPassSettings& pass() const { return m_Pass; }
    bool ended() const { return m_Ended; }

private:
    bool Usable(const char* selector) const;
    void RecordValue(const char* selector, MTLCommandKind kind, uint32_t value, uint32_t highest);
    void SetBuffer(MTLBuffer* buffer, uint64_t offset, uint32_t index, bool fragment);
    void SetTexture(MTLTexture* texture, uint32_t index, bool fragment);
    void SetSampler(MTLSamplerState* sampler, uint32_t index, bool fragment);
    bool CheckDraw(const char* selector) const;
    // Marks what the draw reads of each bound vertex buffer: per the pipeline's vertex
    // descriptor, vertices up to highestVertex of a per-vertex layout, one element of a constant
    // layout, and the rest of the buffer where no layout says.
    void BindVertexRanges(uint64_t highestVertex);

    struct VertexBufferBinding
    {
        MTLBuffer* buffer = nullptr;
        uint64_t offset = 0;
    };
    VertexBufferBinding m_VertexBuffers[kMTLMaxBufferIndex + 1];

    MTLCommandBuffer* m_CommandBuffer;
    MTLRenderPassSettings m_Pass;
    MTLRenderPipelineState* m_Pipeline = nullptr;
    bool m_Ended = false;
};

// Records copies and mip generation and carries them out at once.
class MTLBlitCommandEncoder final : public MTLObject
{
public:
    explicit MTLBlitCommandEncoder(MTLCommandBuffer* commandBuffer);
    ~MTLBlitCommandEncoder() override;
    const char* className() const override { return "MTLBlitCommandEncoder"; }

    // Box-filters each level from the one above (8-bit four-channel formats; other formats are
    // recorded only).
    void generateMipmapsForTexture(MTLTexture* texture);
    void copyFromTexture(MTLTexture* source, uint32_t sourceSlice, uint32_t sourceLevel, MTLOrigin sourceOrigin,
                         MTLSize sourceSize, MTLTexture* destination, uint32_t destinationSlice,
                         uint32_t destinationLevel, MTLOrigin destinationOrigin);
    void endEncoding();
    bool ended() const { return m_Ended; }

private:
    bool Usable(const char* selector) const;

    MTLCommandBuffer* m_CommandBuffer;
    bool m_Ended = false;
};
