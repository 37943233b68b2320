#pragma once

#include "Kits/Metal/MetalObject.h"
#include "Kits/Metal/MetalTypes.h"

class MTLTexture;

// The attachments of a render pass and what happens to their contents at its start and end.
// The descriptor does not own its textures; the command buffer keeps them alive from the
// moment a pass is opened with it.
struct MTLRenderPassAttachment
{
    MTLTexture* texture = nullptr;
    MTLTexture* resolveTexture = nullptr;
    uint32_t level = 0;
    uint32_t slice = 0;
    MTLLoadAction loadAction = MTLLoadAction::DontCare;
    MTLStoreAction storeAction = MTLStoreAction::DontCare;
};

struct MTLRenderPassColorAttachment : MTLRenderPassAttachment
{
    MTLClearColor clearColor;
};

struct MTLRenderPassDepthAttachment : MTLRenderPassAttachment
{
    double clearDepth = 1.0;
};

struct MTLRenderPassStencilAttachment : MTLRenderPassAttachment
{
    uint32_t clearStencil = 0;
};

struct MTLRenderPassSettings
{
    static constexpr int kColorAttachmentCount = 4;
    MTLRenderPassColorAttachment colorAttachments[kColorAttachmentCount];
    MTLRenderPassDepthAttachment depthAttachment;
    MTLRenderPassStencilAttachment stencilAttachment;
};

class MTLRenderPassDescriptor final : public MTLObject
{
public:
    const char* className() const override { return "MTLRenderPassDescriptor"; }
    MTLRenderPassSettings settings;
};

// The attachment descriptor classes, for code that makes attachments on their own.
class MTLRenderPassAttachmentDescriptor final : public MTLObject
{
public:
    const char* className() const override { return "MTLRenderPassAttachmentDescriptor"; }
    MTLRenderPassAttachment settings;
};

class MTLRenderPassColorAttachmentDescriptor final : public MTLObject
{
public:
    const char* className() const override { return "MTLRenderPassColorAttachmentDescriptor"; }
    MTLRenderPassColorAttachment settings;
};

class MTLRenderPassDepthAttachmentDescriptor final : public MTLObject
{
public:
    const char* className() const override { return "MTLRenderPassDepthAttachmentDescriptor"; }
    MTLRenderPassDepthAttachment settings;
};

class MTLRenderPassStencilAttachmentDescriptor final : public MTLObject
{
public:
    const char* className() const override { return "MTLRenderPassStencilAttachmentDescriptor"; }
    MTLRenderPassStencilAttachment settings;
};
