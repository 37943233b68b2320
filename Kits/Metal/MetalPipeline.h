#pragma once

#include "Kits/Metal/MetalObject.h"
#include "Kits/Metal/MetalTypes.h"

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

class MTLLibrary final : public MTLObject
{
public:
    explicit MTLLibrary(std::string source) : m_Source(std::move(source)) {}
    const char* className() const override { return "MTLLibrary"; }
    // A new function when the source declares the name (followed by "("); null otherwise.
    MTLFunction* newFunctionWithName(const std::string& name) const;

private:
    std::string m_Source;
};

struct MTLRenderPipelineColorAttachment
{
    MTLPixelFormat pixelFormat = MTLPixelFormatInvalid;
    bool blendingEnabled = false;
    uint32_t writeMask = 15;
};

struct MTLRenderPipelineSettings
{
    static constexpr int kColorAttachmentCount = 4;
    MTLRenderPipelineColorAttachment colorAttachments[kColorAttachmentCount];
    MTLPixelFormat depthAttachmentPixelFormat = MTLPixelFormatInvalid;
    MTLPixelFormat stencilAttachmentPixelFormat = MTLPixelFormatInvalid;
    uint32_t sampleCount = 1;
    std::string vertexFunction, fragmentFunction;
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

struct MTLDepthStencilSettings
{
    uint32_t depthCompareFunction = 7; // always
    bool depthWriteEnabled = false;
};

class MTLDepthStencilDescriptor final : public MTLObject
{
public:
    const char* className() const override { return "MTLDepthStencilDescriptor"; }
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
