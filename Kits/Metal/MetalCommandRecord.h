#pragma once

#include "Kits/Metal/MetalRenderPass.h"
#include "Kits/Metal/MetalTypes.h"

#include <cstdint>

class MTLObject;

// One call on a command buffer or one of its encoders, as the command buffer's log keeps it.
enum class MTLCommandKind : uint32_t
{
    BeginRenderPass,     // renderCommandEncoderWithDescriptor: (pass holds the descriptor)
    SetViewport,
    SetScissorRect,
    SetRenderPipelineState,
    SetDepthStencilState,
    SetCullMode,         // index = MTLCullMode
    SetFrontFacingWinding, // index = MTLWinding
    SetDepthBias,        // viewport.originX bias, originY slope scale, width clamp
    SetTriangleFillMode, // index = MTLTriangleFillMode
    SetStencilReference,
    SetVertexBuffer,     // object, offset, index
    SetFragmentBuffer,
    SetVertexTexture,    // object, index
    SetFragmentTexture,
    SetVertexSamplerState,
    SetFragmentSamplerState,
    DrawPrimitives,      // primitive, start (offset), count
    DrawIndexedPrimitives, // primitive, count, object = index buffer, offset
    EndRenderPass,       // endEncoding on a render encoder
    BeginBlit,
    GenerateMipmaps,     // object = texture
    CopyTexture,         // object = source, target = destination
    EndBlit,
    PresentDrawable,
    Commit,
};

struct MTLCommandRecord
{
    MTLCommandKind kind = MTLCommandKind::Commit;
    const MTLObject* object = nullptr;
    const MTLObject* target = nullptr;
    uint32_t index = 0;
    uint64_t offset = 0;
    uint64_t count = 0;
    MTLPrimitiveType primitive = MTLPrimitiveType::Triangle;
    MTLViewport viewport;
    MTLScissorRect scissor;
    MTLRenderPassSettings pass;
};
