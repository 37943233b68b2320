#include "Runtime/Gfx/Metal/MetalDescriptorClasses.h"

#include "Kits/Metal/MetalFrameworkBundle.h"
#include "Runtime/Gfx/Metal/AppShellMetal.h"

namespace
{
MetalDescriptorClasses g_MetalDescriptorClasses;
}

void LoadMetalDescriptorClasses()
{
    MetalDescriptorClasses classes;
    if (const MTLFrameworkBundle* bundle = ShellGetMetalFrameworkBundle())
    {
        classes.depthStencil = bundle->classNamed("MTLDepthStencilDescriptor");
        classes.stencil = bundle->classNamed("MTLStencilDescriptor");
        classes.renderPipeline = bundle->classNamed("MTLRenderPipelineDescriptor");
        classes.renderPipelineColorAttachment = bundle->classNamed("MTLRenderPipelineColorAttachmentDescriptor");
        classes.renderPass = bundle->classNamed("MTLRenderPassDescriptor");
        classes.renderPassAttachment = bundle->classNamed("MTLRenderPassAttachmentDescriptor");
        classes.renderPassColorAttachment = bundle->classNamed("MTLRenderPassColorAttachmentDescriptor");
        classes.renderPassDepthAttachment = bundle->classNamed("MTLRenderPassDepthAttachmentDescriptor");
        classes.renderPassStencilAttachment = bundle->classNamed("MTLRenderPassStencilAttachmentDescriptor");
        classes.sampler = bundle->classNamed("MTLSamplerDescriptor");
        classes.vertex = bundle->classNamed("MTLVertexDescriptor");
        classes.vertexAttribute = bundle->classNamed("MTLVertexAttributeDescriptor");
        classes.vertexBufferLayout = bundle->classNamed("MTLVertexBufferLayoutDescriptor");
        classes.texture = bundle->classNamed("MTLTextureDescriptor");
    }
    g_MetalDescriptorClasses = classes;
}

const MetalDescriptorClasses& GetMetalDescriptorClasses() { return g_MetalDescriptorClasses; }
