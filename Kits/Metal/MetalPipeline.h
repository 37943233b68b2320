#pragma once

#include "Kits/Metal/MetalObject.h"
#include "Kits/Metal/MetalTypes.h"
#include "Kits/Metal/MetalVertexDescriptor.h"

#include <optional>
#include <string>

// Libraries compiled from source, their functions, and the pipeline and depth-stencil states
// made from descriptors. Nothing is compiled: a library knows the names its source declares.

class MTLFunction final : public MTLObject
{
public:
    explicit MTLFunction(std::string name) : m_Name(std::move(name)) {}
    const char* className() const override { return "MTLFunction"; }
    const std::string& name() const { return m_Name; }

private:
    std::string m_Name;
};

// What a failed call hands back through its error out-parameter: either text may be absent.
class MTLCompileError final : public MTLObject
{
public:
    MTLCompileError(std::optional<std::string> description, std::optional<std::string> reason)
        : m_Description(std::move(description)), m_Reason(std::move(reason))
    {
    }
    const char* className() const override { return "NSError"; }
    const std::optional<std::string>& localizedDescription() const { return m_Description; }
    const std::optional<std::string>& localizedFailureReason() const { return m_Reason; }

private:
    std::optional<std::string> m_Description;
    std::optional<std::string> m_Reason;
};

// The compiler's checks, as the device runs them on a library's source: empty when the text
// passes, else "line:column: error: what" for the first fault. The checks are lexical (comments,
// literals, bracket nesting, a stage function or none); nothing is type-checked.
std::string MetalCheckLibrarySource(const std::string& source);

class MTLLibrary final : public MTLObject
{
public:
    explicit MTLLibrary(std::string source) : m_Source(std::move(source)) {}
    const char* className() const override { return "MTLLibrary"; }
    // A new function when the source declares the name (as a word followed by "("); null
    // otherwise.
    MTLFunction* newFunctionWithName(const std::string& name) const;

private:
    bool Declares(const std::string& name) const;
    std::string m_Source;
};

// Write mask bits as Metal numbers them: red 8, green 4, blue 2, alpha 1.
constexpr uint32_t MTLColorWriteMaskAll = 15;

struct MTLRenderPipelineColorAttachment
{
    MTLPixelFormat pixelFormat = MTLPixelFormatInvalid;
    bool blendingEnabled = false;
    uint32_t writeMask = MTLColorWriteMaskAll;
    MTLBlendOperation rgbBlendOperation = MTLBlendOperation::Add;
    MTLBlendOperation alphaBlendOperation = MTLBlendOperation::Add;
    MTLBlendFactor sourceRGBBlendFactor = MTLBlendFactor::One;
    MTLBlendFactor destinationRGBBlendFactor = MTLBlendFactor::Zero;
    MTLBlendFactor sourceAlphaBlendFactor = MTLBlendFactor::One;
    MTLBlendFactor destinationAlphaBlendFactor = MTLBlendFactor::Zero;
};

// One colour attachment of a pipeline descriptor, stored into it by index.
class MTLRenderPipelineColorAttachmentDescriptor final : public MTLObject
{
public:
    const char* className() const override { return "MTLRenderPipelineColorAttachmentDescriptor"; }
    MTLRenderPipelineColorAttachment settings;
};

struct MTLRenderPipelineSettings
{
    static constexpr int kColorAttachmentCount = 4;
    MTLRenderPipelineColorAttachment colorAttachments[kColorAttachmentCount];
    MTLPixelFormat depthAttachmentPixelFormat = MTLPixelFormatInvalid;
    MTLPixelFormat stencilAttachmentPixelFormat = MTLPixelFormatInvalid;
    uint32_t sampleCount = 1;
    std::string vertexFunction, fragmentFunction;
    bool hasVertexDescriptor = false;
    MTLVertexDescriptorSettings vertexDescriptor;
};

class MTLRenderPipelineDescriptor final : public MTLObject
{
public:
    const char* className() const override { return "MTLRenderPipelineDescriptor"; }
    void setVertexFunction(const MTLFunction* function) { settings.vertexFunction = function ? function->name() : ""; }
    void setFragmentFunction(const MTLFunction* function)
    {
        settings.fragmentFunction = function ? function->name() : "";
    }
    // Copies the vertex descriptor's settings, as Metal copies the descriptor; null removes it.
    void setVertexDescriptor(const MTLVertexDescriptor* descriptor)
    {
        settings.hasVertexDescriptor = descriptor != nullptr;
        settings.vertexDescriptor = descriptor != nullptr ? descriptor->settings : MTLVertexDescriptorSettings();
    }
    // colorAttachments[index] = attachment; an index past the attachments is reported and ignored.
    void setColorAttachmentAtIndexedSubscript(const MTLRenderPipelineColorAttachmentDescriptor* attachment,
                                              uint32_t index);
    MTLRenderPipelineSettings settings;
};

class MTLRenderPipelineState final : public MTLObject
{
public:
    explicit MTLRenderPipelineState(const MTLRenderPipelineSettings& settings) : m_Settings(settings) {}
    const char* className() const override { return "MTLRenderPipelineState"; }
    const MTLRenderPipelineSettings& settings() const { return m_Settings; }

private:
    MTLRenderPipelineSettings m_Settings;
};

struct MTLStencilSettings
{
    MTLCompareFunction stencilCompareFunction = MTLCompareFunction::Always;
    MTLStencilOperation stencilFailureOperation = MTLStencilOperation::Keep;
    MTLStencilOperation depthFailureOperation = MTLStencilOperation::Keep;
    MTLStencilOperation depthStencilPassOperation = MTLStencilOperation::Keep;
    uint32_t readMask = 0xFFFFFFFF;
    uint32_t writeMask = 0xFFFFFFFF;
};

// The stencil test of one face.
class MTLStencilDescriptor final : public MTLObject
{
public:
    const char* className() const override { return "MTLStencilDescriptor"; }
    MTLStencilSettings settings;
};

struct MTLDepthStencilSettings
{
    MTLCompareFunction depthCompareFunction = MTLCompareFunction::Always;
    bool depthWriteEnabled = false;
    // A face without a stencil descriptor does no stencil test.
    bool hasFrontFaceStencil = false;
    bool hasBackFaceStencil = false;
    MTLStencilSettings frontFaceStencil;
    MTLStencilSettings backFaceStencil;
};

class MTLDepthStencilDescriptor final : public MTLObject
{
public:
    const char* className() const override { return "MTLDepthStencilDescriptor"; }
    // The descriptor's settings are copied; null removes the face's stencil test.
    void setFrontFaceStencil(const MTLStencilDescriptor* stencil)
    {
        settings.hasFrontFaceStencil = stencil != nullptr;
        settings.frontFaceStencil = stencil != nullptr ? stencil->settings : MTLStencilSettings();
    }
    void setBackFaceStencil(const MTLStencilDescriptor* stencil)
    {
        settings.hasBackFaceStencil = stencil != nullptr;
        settings.backFaceStencil = stencil != nullptr ? stencil->settings : MTLStencilSettings();
    }
    MTLDepthStencilSettings settings;
};

class MTLDepthStencilState final : public MTLObject
{
public:
    explicit MTLDepthStencilState(const MTLDepthStencilSettings& settings) : m_Settings(settings) {}
    const char* className() const override { return "MTLDepthStencilState"; }
    const MTLDepthStencilSettings& settings() const { return m_Settings; }

private:
    MTLDepthStencilSettings m_Settings;
};
