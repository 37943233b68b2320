#include "Kits/Metal/MetalFrameworkBundle.h"

#include "Kits/Metal/MetalDebugLayer.h"
#include "Kits/Metal/MetalPipeline.h"
#include "Kits/Metal/MetalRenderPass.h"
#include "Kits/Metal/MetalSampler.h"
#include "Kits/Metal/MetalTexture.h"

#include <cstring>

namespace
{
template <typename T>
MTLObject* AllocObject()
{
    return new T();
}

const MTLClass kClasses[] = {
    {"MTLRenderPassDescriptor", AllocObject<MTLRenderPassDescriptor>},
    {"MTLTextureDescriptor", AllocObject<MTLTextureDescriptor>},
    {"MTLSamplerDescriptor", AllocObject<MTLSamplerDescriptor>},
    {"MTLRenderPipelineDescriptor", AllocObject<MTLRenderPipelineDescriptor>},
    {"MTLDepthStencilDescriptor", AllocObject<MTLDepthStencilDescriptor>},
    {"MTLStencilDescriptor", AllocObject<MTLStencilDescriptor>},
    {"MTLRenderPipelineColorAttachmentDescriptor", AllocObject<MTLRenderPipelineColorAttachmentDescriptor>},
    {"MTLRenderPassAttachmentDescriptor", AllocObject<MTLRenderPassAttachmentDescriptor>},
    {"MTLRenderPassColorAttachmentDescriptor", AllocObject<MTLRenderPassColorAttachmentDescriptor>},
    {"MTLRenderPassDepthAttachmentDescriptor", AllocObject<MTLRenderPassDepthAttachmentDescriptor>},
    {"MTLRenderPassStencilAttachmentDescriptor", AllocObject<MTLRenderPassStencilAttachmentDescriptor>},
    {"MTLVertexDescriptor", AllocObject<MTLVertexDescriptor>},
    {"MTLVertexAttributeDescriptor", AllocObject<MTLVertexAttributeDescriptor>},
    {"MTLVertexBufferLayoutDescriptor", AllocObject<MTLVertexBufferLayoutDescriptor>},
};
} // namespace

const MTLClass* MTLFrameworkBundle::classNamed(const char* name) const
{
    if (name == nullptr || MetalShouldFail("classNamed:"))
        return nullptr;
    for (const MTLClass& cls : kClasses)
        if (std::strcmp(cls.name, name) == 0)
            return &cls;
    return nullptr;
}

MTLFrameworkBundle* MTLLoadFrameworkBundle(const char* path)
{
    if (path == nullptr || std::strcmp(path, kMetalFrameworkPath) != 0 || MetalShouldFail("bundleWithPath:"))
        return nullptr;
    return new MTLFrameworkBundle();
}
