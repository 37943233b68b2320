#include "Kits/Metal/MetalDevice.h"

#include "Kits/Metal/MetalBuffer.h"
#include "Kits/Metal/MetalDebugLayer.h"
#include "Kits/Metal/MetalPipeline.h"
#include "Kits/Metal/MetalSampler.h"
#include "Kits/Metal/MetalTexture.h"

#include <algorithm>
#include <atomic>
#include <cstring>

namespace
{
constexpr uint64_t kMaxBufferLength = 256ull * 1024 * 1024;
constexpr uint32_t kMaxTextureSize = 8192;
std::atomic<uint64_t> g_LibraryCompileCount{0};
std::atomic<uint64_t> g_BufferCreationCount{0};
} // namespace

uint64_t MetalBufferCreationCount()
{
    return g_BufferCreationCount.load();
}

uint64_t MetalLibraryCompileCount()
{
    return g_LibraryCompileCount.load();
}

MTLDevice::MTLDevice(std::string name, MTLTimelineMode timelineMode)
    : m_Name(std::move(name)), m_TimelineMode(timelineMode)
{
}

MTLCommandQueue* MTLDevice::newCommandQueue()
{
    if (MetalShouldFail("newCommandQueue"))
        return nullptr;
    return new MTLCommandQueue(this, m_TimelineMode);
}

MTLBuffer* MTLDevice::newBufferWithLength(uint64_t length)
{
    if (length == 0 || length > kMaxBufferLength)
    {
        MetalReportValidationError("newBufferWithLength: length " + std::to_string(length) + " out of range");
        return nullptr;
    }
    if (MetalShouldFail("newBufferWithLength:"))
        return nullptr;
    g_BufferCreationCount.fetch_add(1);
    return new MTLBuffer(length);
}

MTLBuffer* MTLDevice::newBufferWithBytes(const void* bytes, uint64_t length)
{
    if (length == 0 || length > kMaxBufferLength || bytes == nullptr)
    {
        MetalReportValidationError("newBufferWithBytes:length: no bytes or length out of range");
        return nullptr;
    }
    if (MetalShouldFail("newBufferWithBytes:length:"))
        return nullptr;
    g_BufferCreationCount.fetch_add(1);
    MTLBuffer* buffer = new MTLBuffer(length);
    std::memcpy(buffer->contents(), bytes, length);
    return buffer;
}

MTLTexture* MTLDevice::newTextureWithDescriptor(const MTLTextureDescriptor* descriptor)
{
    const char* selector = "newTextureWithDescriptor:";
    if (descriptor == nullptr)
        return nullptr;
    const MTLTextureSettings& settings = descriptor->settings;
    uint32_t maxLevels = 1;
    for (uint32_t size = std::max(settings.width, std::max(settings.height, settings.depth)); size > 1; size /= 2)
        ++maxLevels;
    std::string problem;
    if (settings.width == 0 || settings.height == 0 || settings.depth == 0 || settings.arrayLength == 0)
        problem = "empty size";
    else if (settings.width > kMaxTextureSize || settings.height > kMaxTextureSize || settings.depth > 2048)
        problem = "size above the device's limit";
    else if (settings.mipmapLevelCount == 0 || settings.mipmapLevelCount > maxLevels)
        problem = "mipmap level count " + std::to_string(settings.mipmapLevelCount) + " not in 1.." +
                  std::to_string(maxLevels);
    else if (MTLPixelFormatBytesPerBlock(settings.pixelFormat) == 0)
        problem = "pixel format " + std::to_string(settings.pixelFormat);
    else if (settings.sampleCount != 1 && settings.sampleCount != 2 && settings.sampleCount != 4)
        problem = "sample count " + std::to_string(settings.sampleCount);
    else if (settings.sampleCount > 1 &&
             (settings.textureType != MTLTextureType::Type2DMultisample || settings.mipmapLevelCount != 1))
        problem = "a multisampled texture must be 2D multisample with one level";
    if (!problem.empty())
    {
        MetalReportValidationError(std::string(selector) + " " + problem);
        return nullptr;
    }
    if (MetalShouldFail(selector))
        return nullptr;
    return new MTLTexture(settings);
}

MTLSamplerState* MTLDevice::newSamplerStateWithDescriptor(const MTLSamplerDescriptor* descriptor)
{
    if (descriptor == nullptr || MetalShouldFail("newSamplerStateWithDescriptor:"))
        return nullptr;
    if (descriptor->settings.maxAnisotropy < 1 || descriptor->settings.maxAnisotropy > 16)
    {
        MetalReportValidationError("newSamplerStateWithDescriptor: maxAnisotropy " +
                                   std::to_string(descriptor->settings.maxAnisotropy) + " not in 1..16");
        return nullptr;
    }
    MTLSamplerState* sampler = new MTLSamplerState(descriptor->settings);
    sampler->setLabel(descriptor->label());
    return sampler;
}

MTLLibrary* MTLDevice::newLibraryWithSource(const std::string& source, MTLCompileError** error)
{
    if (error != nullptr)
        *error = nullptr;
    if (MetalShouldFail("newLibraryWithSource:options:error:"))
        return nullptr;
    g_LibraryCompileCount.fetch_add(1);
    const std::string problem = MetalCheckLibrarySource(source);
    if (!problem.empty())
    {
        if (error != nullptr)
        {
            // The texts are optional, as in the system's error objects; a test can take either
            // away by making its selector fail.
            std::optional<std::string> description = "Compilation failed";
            std::optional<std::string> reason = "program_source:" + problem;
            if (MetalShouldFail("localizedDescription"))
                description.reset();
            if (MetalShouldFail("localizedFailureReason"))
                reason.reset();
            *error = new MTLCompileError(std::move(description), std::move(reason));
        }
        return nullptr;
    }
    return new MTLLibrary(source);
}

MTLRenderPipelineState* MTLDevice::newRenderPipelineStateWithDescriptor(const MTLRenderPipelineDescriptor* descriptor,
                                                                        MTLCompileError** error)
{
    const char* selector = "newRenderPipelineStateWithDescriptor:error:";
    if (error != nullptr)
        *error = nullptr;
    if (descriptor == nullptr)
        return nullptr;
    const auto fail = [&](const std::string& reason) -> MTLRenderPipelineState* {
        MetalReportValidationError(std::string(selector) + " " + reason);
        if (error != nullptr)
            *error = new MTLCompileError(std::string("Pipeline creation failed"), reason);
        return nullptr;
    };
    for (int i = 0; i < MTLRenderPipelineSettings::kColorAttachmentCount; ++i)
    {
        const MTLRenderPipelineColorAttachment& color = descriptor->settings.colorAttachments[i];
        if (color.blendingEnabled && color.pixelFormat == MTLPixelFormatInvalid)
            return fail("blending on colour attachment " + std::to_string(i) + " of pixel format 0");
    }
    if (descriptor->settings.vertexFunction.empty())
        return fail("no vertex function");
    if (descriptor->settings.hasVertexDescriptor)
    {
        const MTLVertexDescriptorSettings& vertex = descriptor->settings.vertexDescriptor;
        for (uint32_t i = 0; i < MTLVertexDescriptorSettings::kAttributeCount; ++i)
            if ((vertex.attributeMask & (1u << i)) != 0 && vertex.attributes[i].format == MTLVertexFormatInvalid)
                return fail("vertex attribute " + std::to_string(i) + " has an invalid format");
    }
    if (MetalShouldFail(selector))
    {
        if (error != nullptr)
            *error = new MTLCompileError(std::string("Pipeline creation failed"), std::string("injected failure"));
        return nullptr;
    }
    MTLRenderPipelineState* state = new MTLRenderPipelineState(descriptor->settings);
    state->setLabel(descriptor->label());
    return state;
}

MTLDepthStencilState* MTLDevice::newDepthStencilStateWithDescriptor(const MTLDepthStencilDescriptor* descriptor)
{
    if (descriptor == nullptr || MetalShouldFail("newDepthStencilStateWithDescriptor:"))
        return nullptr;
    MTLDepthStencilState* state = new MTLDepthStencilState(descriptor->settings);
    state->setLabel(descriptor->label());
    return state;
}

MTLDevice* MTLCreateSystemDefaultDevice()
{
    if (MetalShouldFail("MTLCreateSystemDefaultDevice"))
        return nullptr;
    return new MTLDevice("Kesto Recording GPU", MTLTimelineMode::Thread);
}
