#pragma once

struct MTLClass;

// The Metal descriptor classes, found by name in the run-time-loaded framework once, when the
// device is made; all descriptors of the Metal device are allocated from them. A class the
// framework does not have stays null, and whatever needs it is not made.
struct MetalDescriptorClasses
{
    const MTLClass* depthStencil = nullptr;
    const MTLClass* stencil = nullptr;
    const MTLClass* renderPipeline = nullptr;
    const MTLClass* renderPipelineColorAttachment = nullptr;
    const MTLClass* renderPass = nullptr;
    const MTLClass* renderPassAttachment = nullptr;
    const MTLClass* renderPassColorAttachment = nullptr;
    const MTLClass* renderPassDepthAttachment = nullptr;
    const MTLClass* renderPassStencilAttachment = nullptr;
    const MTLClass* sampler = nullptr;
    const MTLClass* vertex = nullptr;
    const MTLClass* vertexAttribute = nullptr;
    const MTLClass* vertexBufferLayout = nullptr;
    const MTLClass* texture = nullptr;
};

// Looks the classes up in the shell's framework bundle (all null without one).
void LoadMetalDescriptorClasses();
const MetalDescriptorClasses& GetMetalDescriptorClasses();
