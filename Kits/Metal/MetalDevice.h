#pragma once

#include "Kits/Metal/MetalCommandQueue.h"
#include "Kits/Metal/MetalObject.h"

#include <cstdint>
#include <string>

class MTLBuffer;
class MTLCompileError;
class MTLDepthStencilDescriptor;
class MTLDepthStencilState;
class MTLLibrary;
class MTLRenderPipelineDescriptor;
class MTLRenderPipelineState;
class MTLSamplerDescriptor;
class MTLSamplerState;
class MTLTexture;
class MTLTextureDescriptor;

// The GPU: makes queues, buffers, textures, samplers, libraries and states. Every "new..."
// call returns a retained object, or null when a failure was injected for its selector.
class MTLDevice final : public MTLObject
{
public:
    explicit MTLDevice(std::string name, MTLTimelineMode timelineMode);
    const char* className() const override { return "MTLDevice"; }
    const std::string& name() const { return m_Name; }

    MTLCommandQueue* newCommandQueue();
    MTLBuffer* newBufferWithLength(uint64_t length);
    MTLBuffer* newBufferWithBytes(const void* bytes, uint64_t length);
    // Null also for a descriptor a texture cannot be made from (size 0, no levels, pixel
    // format 0), with a validation error.
    MTLTexture* newTextureWithDescriptor(const MTLTextureDescriptor* descriptor);
    MTLSamplerState* newSamplerStateWithDescriptor(const MTLSamplerDescriptor* descriptor);
    // Null with an error (retained, for the caller) when the source fails the compiler's checks
    // (MetalCheckLibrarySource); error may be null.
    MTLLibrary* newLibraryWithSource(const std::string& source, MTLCompileError** error = nullptr);
    // Blending on a colour attachment of pixel format 0, a missing vertex function and a stored
    // vertex attribute of the invalid format are refused, as a debug layer does; a refused or
    // failed state hands back an error (retained, for the caller) when error is not null.
    MTLRenderPipelineState* newRenderPipelineStateWithDescriptor(const MTLRenderPipelineDescriptor* descriptor,
                                                                 MTLCompileError** error = nullptr);
    MTLDepthStencilState* newDepthStencilStateWithDescriptor(const MTLDepthStencilDescriptor* descriptor);

    MTLTimelineMode timelineMode() const { return m_TimelineMode; }

private:
    std::string m_Name;
    MTLTimelineMode m_TimelineMode;
};

// Libraries compiled by every device so far (calls of newLibraryWithSource that got as far as
// the compiler), so tests can see that a program is compiled once.
uint64_t MetalLibraryCompileCount();
// Buffers made by every device so far, so that tests and benchmarks see that a path makes none.
uint64_t MetalBufferCreationCount();

// The system's default device (retained by the caller); its queues complete command buffers on
// a thread of their own. Null when a failure was injected ("MTLCreateSystemDefaultDevice").
MTLDevice* MTLCreateSystemDefaultDevice();
