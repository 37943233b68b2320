#pragma once

#include "Kits/Metal/MetalObject.h"

#include <cstdint>

// How a pipeline's vertex function reads its stage inputs: per attribute a format, an offset
// and a buffer index; per buffer a stride and a step function.

using MTLVertexFormat = uint32_t;
constexpr MTLVertexFormat MTLVertexFormatInvalid = 0;
constexpr MTLVertexFormat MTLVertexFormatUChar2 = 1;
constexpr MTLVertexFormat MTLVertexFormatUChar3 = 2;
constexpr MTLVertexFormat MTLVertexFormatUChar4 = 3;
constexpr MTLVertexFormat MTLVertexFormatUChar4Normalized = 9;
constexpr MTLVertexFormat MTLVertexFormatHalf2 = 25;
constexpr MTLVertexFormat MTLVertexFormatHalf3 = 26;
constexpr MTLVertexFormat MTLVertexFormatHalf4 = 27;
constexpr MTLVertexFormat MTLVertexFormatFloat = 28;
constexpr MTLVertexFormat MTLVertexFormatFloat2 = 29;
constexpr MTLVertexFormat MTLVertexFormatFloat3 = 30;
constexpr MTLVertexFormat MTLVertexFormatFloat4 = 31;

enum class MTLVertexStepFunction : uint32_t
{
    Constant = 0,
    PerVertex = 1,
};

struct MTLVertexAttributeSettings
{
    MTLVertexFormat format = MTLVertexFormatInvalid;
    uint64_t offset = 0;
    uint32_t bufferIndex = 0;
};

struct MTLVertexBufferLayoutSettings
{
    uint64_t stride = 0;
    MTLVertexStepFunction stepFunction = MTLVertexStepFunction::PerVertex;
    uint64_t stepRate = 1;
};

class MTLVertexAttributeDescriptor final : public MTLObject
{
public:
    const char* className() const override { return "MTLVertexAttributeDescriptor"; }
    void setFormat(MTLVertexFormat format) { settings.format = format; }
    void setOffset(uint64_t offset) { settings.offset = offset; }
    void setBufferIndex(uint32_t index) { settings.bufferIndex = index; }
    MTLVertexAttributeSettings settings;
};

class MTLVertexBufferLayoutDescriptor final : public MTLObject
{
public:
    const char* className() const override { return "MTLVertexBufferLayoutDescriptor"; }
    void setStride(uint64_t stride) { settings.stride = stride; }
    void setStepFunction(MTLVertexStepFunction function) { settings.stepFunction = function; }
    void setStepRate(uint64_t rate) { settings.stepRate = rate; }
    MTLVertexBufferLayoutSettings settings;
};

struct MTLVertexDescriptorSettings
{
    static constexpr uint32_t kAttributeCount = 31;
    static constexpr uint32_t kLayoutCount = 31;
    MTLVertexAttributeSettings attributes[kAttributeCount];
    MTLVertexBufferLayoutSettings layouts[kLayoutCount];
    // Bit i: attribute i was stored; bit i of the second mask: layout i was stored.
    uint32_t attributeMask = 0;
    uint32_t layoutMask = 0;
};

class MTLVertexDescriptor final : public MTLObject
{
public:
    const char* className() const override { return "MTLVertexDescriptor"; }
    // The array subscript stores of Metal: the descriptor's settings are copied at the index;
    // an index past the arrays is reported and ignored.
    void setAttributeAtIndexedSubscript(const MTLVertexAttributeDescriptor* attribute, uint32_t index);
    void setLayoutAtIndexedSubscript(const MTLVertexBufferLayoutDescriptor* layout, uint32_t index);
    MTLVertexDescriptorSettings settings;
};
