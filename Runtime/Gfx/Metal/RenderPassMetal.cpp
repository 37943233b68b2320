#include "Runtime/Gfx/Metal/RenderPassMetal.h"

#include "Kits/Metal/MetalCommandBuffer.h"
#include "Kits/Metal/MetalCommandEncoders.h"
#include "Kits/Metal/MetalDevice.h"
#include "Kits/Metal/MetalFrameworkBundle.h"
#include "Kits/Metal/MetalRenderPass.h"
#include "Kits/Metal/MetalTexture.h"
#include "Runtime/Gfx/Metal/AppShellMetal.h"

#include <algorithm>
#include <cstring>

namespace
{
struct RenderPassModuleMetal
{
    MTLDevice* device = nullptr;
    MTLCommandQueue* queue = nullptr;
    MTLCommandBuffer* commandBuffer = nullptr;
    MTLRenderCommandEncoder* encoder = nullptr;
    const MTLClass* renderPassDescriptorClass = nullptr;
    MetalTargetSet active{};
    int viewport[4] = {0, 0, 0, 0};
    int scissor[4] = {0, 0, 0, 0};
    MetalEncoderState encoderState = MetalEncoderState::TargetsSet;
    RenderSurfaceMetal backColor;
    RenderSurfaceMetal backDepth;
};

RenderPassModuleMetal g_Pass;

void ResetBackBufferRecords()
{
    for (RenderSurfaceMetal* record : {&g_Pass.backColor, &g_Pass.backDepth})
    {
        MetalRelease(record->texture);
        MetalRelease(record->secondTexture);
        *record = RenderSurfaceMetal();
        record->samples = 1;
        record->backBuffer = true;
        record->colorSurface = false;
    }
    g_Pass.backColor.colorSurface = true;
}

void ApplyViewportAndScissor()
{
    if (g_Pass.encoder == nullptr)
        return;
    MTLViewport viewport;
    viewport.originX = g_Pass.viewport[0];
    viewport.originY = g_Pass.viewport[1];
    viewport.width = g_Pass.viewport[2];
    viewport.height = g_Pass.viewport[3];
    viewport.znear = 0.0;
    viewport.zfar = 1.0;
    g_Pass.encoder->setViewport(viewport);
    MTLScissorRect scissor;
    scissor.x = static_cast<uint32_t>(std::max(g_Pass.scissor[0], 0));
    scissor.y = static_cast<uint32_t>(std::max(g_Pass.scissor[1], 0));
    scissor.width = static_cast<uint32_t>(std::max(g_Pass.scissor[2], 0));
    scissor.height = static_cast<uint32_t>(std::max(g_Pass.scissor[3], 0));
    g_Pass.encoder->setScissorRect(scissor);
}

MTLLoadAction LoadActionFor(bool clear, const RenderSurfaceMetal& surface)
{
    if (clear)
        return MTLLoadAction::Clear;
    return surface.loadAction == kMetalLoadDontCare ? MTLLoadAction::DontCare : MTLLoadAction::Load;
}

bool NoTargetSetCurrent()
{
    return g_Pass.active.colors[0] == nullptr && g_Pass.active.depth == nullptr;
}
} // namespace

MetalTargetSet MakeMetalTargetSet(int colorCount, RenderSurfaceMetal* const* colors, RenderSurfaceMetal* depth,
                                  int mipLevel, int face)
{
    MetalTargetSet set;
    std::memset(&set, 0, sizeof(set));
    colorCount = std::clamp(colorCount, 0, kMetalMaxColorTargets);
    for (int i = 0; i < colorCount; ++i)
        set.colors[i] = colors != nullptr ? colors[i] : nullptr;
    set.depth = depth;
    set.colorCount = colorCount;
    set.mipLevel = mipLevel;
    set.face = std::clamp(face, 0, 5);
    return set;
}

void MetalRenderPassStart(MTLDevice* device, const MTLClass* renderPassDescriptorClass)
{
    MetalAssign(g_Pass.device, device);
    g_Pass.renderPassDescriptorClass = renderPassDescriptorClass;
    std::memset(&g_Pass.active, 0, sizeof(g_Pass.active));
    g_Pass.encoderState = MetalEncoderState::TargetsSet;
    ResetBackBufferRecords();
}

void MetalRenderPassShutdown()
{
    if (g_Pass.encoder != nullptr)
    {
        g_Pass.encoder->endEncoding();
        MetalRelease(g_Pass.encoder);
        g_Pass.encoder = nullptr;
    }
    MetalRelease(g_Pass.commandBuffer);
    g_Pass.commandBuffer = nullptr;
    MetalRelease(g_Pass.queue);
    g_Pass.queue = nullptr;
    ResetBackBufferRecords();
    MetalRelease(g_Pass.device);
    g_Pass.device = nullptr;
    g_Pass.renderPassDescriptorClass = nullptr;
    std::memset(&g_Pass.active, 0, sizeof(g_Pass.active));
    g_Pass.encoderState = MetalEncoderState::TargetsSet;
}

void MetalEnsureCommandBuffer()
{
    MetalAssign(g_Pass.queue, ShellGetMetalCommandQueue());
    if (g_Pass.commandBuffer == nullptr && g_Pass.queue != nullptr)
        g_Pass.commandBuffer = g_Pass.queue->commandBuffer();
}

MTLCommandBuffer* MetalCurrentCommandBuffer()
{
    return g_Pass.commandBuffer;
}

MTLRenderCommandEncoder* MetalCurrentRenderEncoder()
{
    return g_Pass.encoderState == MetalEncoderState::PassOpen ? g_Pass.encoder : nullptr;
}

MTLCommandBuffer* MetalTakeCommandBuffer()
{
    MetalEndRenderPass();
    MTLCommandBuffer* buffer = g_Pass.commandBuffer;
    g_Pass.commandBuffer = nullptr;
    return buffer;
}

void MetalSetRenderTargetsDirect(const MetalTargetSet& set)
{
    MetalEndRenderPass();
    g_Pass.active = set;
    g_Pass.encoderState = MetalEncoderState::TargetsSet;
    const RenderSurfaceMetal* color = set.colors[0];
    const int width = color != nullptr ? color->width >> set.mipLevel : 0;
    const int height = color != nullptr ? color->height >> set.mipLevel : 0;
    const int full[4] = {0, 0, width, height};
    std::memcpy(g_Pass.viewport, full, sizeof(full));
    std::memcpy(g_Pass.scissor, full, sizeof(full));
}

const MetalTargetSet& MetalActiveTargetSet()
{
    return g_Pass.active;
}

MetalEncoderState MetalGetEncoderState()
{
    return g_Pass.encoderState;
}

void MetalEnsureRenderPass()
{
    if (g_Pass.encoderState != MetalEncoderState::PassOpen)
    {
        const float black[4] = {0.0f, 0.0f, 0.0f, 0.0f};
        MetalBeginRenderPass(0, black, 0, 1.0f);
    }
}

void MetalBeginRenderPass(uint32_t clearFlags, const float clearColor[4], int clearStencil, float clearDepth)
{
    // After a pass ended no targets are current; the back buffer is what a pass then draws
    // into, rather than surfaces that are not there.
    if (NoTargetSetCurrent())
    {
        RenderSurfaceMetal* backColor = &g_Pass.backColor;
        MetalSetRenderTargetsDirect(MakeMetalTargetSet(1, &backColor, &g_Pass.backDepth, 0, 0));
    }
    MetalEnsureCommandBuffer();
    if (g_Pass.commandBuffer == nullptr)
        return;
    MTLRenderPassDescriptor* descriptor = MTLFrameworkBundle::Alloc<MTLRenderPassDescriptor>(g_Pass.renderPassDescriptorClass);
    if (descriptor == nullptr)
        return;
    MetalTargetSet& set = g_Pass.active;
    for (int i = 0; i < set.colorCount; ++i)
    {
        RenderSurfaceMetal* surface = set.colors[i];
        if (surface == nullptr || surface->texture == nullptr)
            continue;
        MTLRenderPassColorAttachment& attachment = descriptor->settings.colorAttachments[i];
        attachment.texture = surface->texture;
        attachment.slice = static_cast<uint32_t>(set.face);
        attachment.level = static_cast<uint32_t>(set.mipLevel);
        attachment.clearColor = MTLClearColor{clearColor[0], clearColor[1], clearColor[2], clearColor[3]};
        attachment.loadAction = LoadActionFor((clearFlags & 1) != 0, *surface);
        attachment.storeAction = surface->storeAction == kMetalStoreDontCare ? MTLStoreAction::DontCare : MTLStoreAction::Store;
        if (surface->samples >= 2)
        {
            // The multisampled image is only ever read through its resolve.
            attachment.storeAction = MTLStoreAction::MultisampleResolve;
            attachment.resolveTexture = surface->secondTexture;
        }
        surface->loadAction = 0;
        surface->storeAction = 0;
    }
    if (RenderSurfaceMetal* depth = set.depth)
    {
        const bool dontStore = depth->storeAction == kMetalStoreDontCare || depth->samples >= 2;
        if (depth->texture != nullptr)
        {
            MTLRenderPassDepthAttachment& attachment = descriptor->settings.depthAttachment;
            attachment.texture = depth->texture;
            attachment.slice = static_cast<uint32_t>(set.face);
            attachment.level = 0;
            attachment.clearDepth = clearDepth;
            attachment.loadAction = LoadActionFor((clearFlags & 2) != 0, *depth);
            attachment.storeAction = dontStore ? MTLStoreAction::DontCare : MTLStoreAction::Store;
        }
        if (depth->secondTexture != nullptr)
        {
            MTLRenderPassStencilAttachment& attachment = descriptor->settings.stencilAttachment;
            attachment.texture = depth->secondTexture;
            attachment.slice = static_cast<uint32_t>(set.face);
            attachment.clearStencil = static_cast<uint32_t>(clearStencil);
            attachment.loadAction = LoadActionFor((clearFlags & 4) != 0, *depth);
            attachment.storeAction = dontStore ? MTLStoreAction::DontCare : MTLStoreAction::Store;
        }
        depth->loadAction = 0;
        depth->storeAction = 0;
    }
    g_Pass.encoder = g_Pass.commandBuffer->renderCommandEncoderWithDescriptor(descriptor);
    MetalRelease(descriptor);
    if (g_Pass.encoder == nullptr)
        return;
    g_Pass.encoderState = MetalEncoderState::PassOpen;
    ApplyViewportAndScissor();
}

void MetalEndRenderPass()
{
    if (g_Pass.encoderState != MetalEncoderState::PassOpen)
        return;
    g_Pass.encoder->endEncoding();
    MetalRelease(g_Pass.encoder);
    g_Pass.encoder = nullptr;
    const RenderSurfaceMetal* color = g_Pass.active.colors[0];
    const uint32_t generate = kMetalSurfaceMipmapped | kMetalSurfaceGenerateMips;
    if (color != nullptr && color->texture != nullptr && (color->flags & generate) == generate &&
        g_Pass.commandBuffer != nullptr)
    {
        if (MTLBlitCommandEncoder* blit = g_Pass.commandBuffer->blitCommandEncoder())
        {
            blit->generateMipmapsForTexture(color->texture);
            blit->endEncoding();
            MetalRelease(blit);
        }
    }
    g_Pass.encoderState = MetalEncoderState::PassEnded;
    g_Pass.active.colors[0] = nullptr;
    g_Pass.active.depth = nullptr;
}

void MetalEndPassKeepingTargets()
{
    for (RenderSurfaceMetal* surface : {g_Pass.active.colors[0], g_Pass.active.depth})
        if (surface != nullptr)
        {
            surface->loadAction = 0;
            surface->storeAction = 0;
        }
    if (g_Pass.encoder != nullptr)
    {
        if (g_Pass.encoderState == MetalEncoderState::PassOpen)
            g_Pass.encoder->endEncoding();
        MetalRelease(g_Pass.encoder);
        g_Pass.encoder = nullptr;
    }
    g_Pass.encoderState = MetalEncoderState::TargetsSet;
}

void MetalCommitAndWait()
{
    MTLCommandBuffer* buffer = g_Pass.commandBuffer;
    g_Pass.commandBuffer = nullptr;
    if (buffer != nullptr)
    {
        buffer->commit();
        buffer->waitUntilCompleted();
        MetalRelease(buffer);
    }
    MetalEnsureCommandBuffer();
}

void MetalSetViewport(const int rect[4])
{
    std::memcpy(g_Pass.viewport, rect, sizeof(g_Pass.viewport));
    if (MTLRenderCommandEncoder* encoder = MetalCurrentRenderEncoder())
    {
        MTLViewport viewport{double(rect[0]), double(rect[1]), double(rect[2]), double(rect[3]), 0.0, 1.0};
        encoder->setViewport(viewport);
    }
}

void MetalSetScissorRect(const int rect[4])
{
    std::memcpy(g_Pass.scissor, rect, sizeof(g_Pass.scissor));
    if (MTLRenderCommandEncoder* encoder = MetalCurrentRenderEncoder())
        encoder->setScissorRect(MTLScissorRect{static_cast<uint32_t>(std::max(rect[0], 0)),
                                               static_cast<uint32_t>(std::max(rect[1], 0)),
                                               static_cast<uint32_t>(std::max(rect[2], 0)),
                                               static_cast<uint32_t>(std::max(rect[3], 0))});
}

void MetalDisableScissor()
{
    const RenderSurfaceMetal* color = g_Pass.active.colors[0];
    if (color == nullptr)
        return;
    const int rect[4] = {0, 0, color->width >> g_Pass.active.mipLevel, color->height >> g_Pass.active.mipLevel};
    MetalSetScissorRect(rect);
}

void MetalGetViewport(int outRect[4]) { std::memcpy(outRect, g_Pass.viewport, sizeof(g_Pass.viewport)); }
void MetalGetScissorRect(int outRect[4]) { std::memcpy(outRect, g_Pass.scissor, sizeof(g_Pass.scissor)); }

int MetalCurrentTargetWidth()
{
    return g_Pass.active.colors[0] != nullptr ? g_Pass.active.colors[0]->width : 0;
}

int MetalCurrentTargetHeight()
{
    return g_Pass.active.colors[0] != nullptr ? g_Pass.active.colors[0]->height : 0;
}

void MetalSetBackBufferSurfaces(const RenderSurfaceMetal* color, const RenderSurfaceMetal* depth)
{
    const RenderSurfaceMetal* sources[2] = {color, depth};
    RenderSurfaceMetal* targets[2] = {&g_Pass.backColor, &g_Pass.backDepth};
    for (int i = 0; i < 2; ++i)
    {
        if (sources[i] == nullptr || sources[i] == targets[i])
            continue;
        MTLTexture* texture = targets[i]->texture;
        MTLTexture* second = targets[i]->secondTexture;
        static_cast<RenderSurfaceBase&>(*targets[i]) = *sources[i];
        targets[i]->loadAction = sources[i]->loadAction;
        targets[i]->storeAction = sources[i]->storeAction;
        targets[i]->texture = texture;
        targets[i]->secondTexture = second;
        MetalAssign(targets[i]->texture, sources[i]->texture);
        MetalAssign(targets[i]->secondTexture, sources[i]->secondTexture);
    }
}

RenderSurfaceMetal* MetalBackBufferColor() { return &g_Pass.backColor; }
RenderSurfaceMetal* MetalBackBufferDepth() { return &g_Pass.backDepth; }
